// The family/article body with an outer level (a shift around the families): every change of
// an outer key closes the inner blocks first, and each block adds up into the next.
#include "ContextoGrabado.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::stats;

namespace listado_familia_articulo_tests {

TEST(ListadoFamiliaArticulo, AnOuterLevelClosesItsInnerBlocksFirst)
{
    SeleccionEstadistica sel;
    sel.destino = DestinoListado::deTexto(QStringLiteral("<< Por Pantalla >>"));
    prueba::ContextoGrabado c(sel);
    ListadoTexto &t = c.texto(QStringLiteral("PRUEBA"), true);
    FormatoFamiliaArticulo f;
    f.cifras = 1;
    f.campos = { { QStringLiteral("Uds"), 4, CampoFamiliaArticulo::Forma::Cuenta, 0 } };
    f.niveles = { { QStringLiteral("Turno: "), 54 }, { QStringLiteral("Familia: "), 54 } };
    f.margen = 0;
    f.anchoEtiqueta = 12;
    f.margenRegla = 0;
    f.largoRegla = 3;
    ListadoFamiliaArticulo cuerpo(t, f);
    const auto uno = [](int n) {
        return ListadoFamiliaArticulo::Cifras { platform::Importe::fromUnits(n * 10000) };
    };
    cuerpo.fila(
        { QStringLiteral("1"), QStringLiteral("Vinos"), QStringLiteral(" Rioja ") }, uno(2));
    cuerpo.fila({ QStringLiteral("1"), QStringLiteral("Vinos"), QStringLiteral("Rioja") }, uno(1));
    cuerpo.fila({ QStringLiteral("1"), QStringLiteral("Zumos"), QStringLiteral("Rioja") }, uno(4));
    cuerpo.fila({ QStringLiteral("2"), QStringLiteral("Zumos"), QStringLiteral("Rioja") }, uno(8));
    cuerpo.cierra();
    t.entrega();
    QList<QByteArray> l = c.lineasPantalla().mid(10);
    const QList<QByteArray> esperadas = { "Rioja           3 ", "---", "Familia: Vin    3 ", "---",
        "", "Rioja           4 ", "---", "Familia: Zum    4 ", "---", "", "---",
        "Turno: 1        7 ", "---", "", "Rioja           8 ", "---", "Familia: Zum    8 ", "---",
        "", "---", "Turno: 2        8 ", "---", "", "", "---", "Totales:       15 ", "---",
        "     Nota: Importes sin I.V.A.", "" };
    EXPECT_EQ(l, esperadas) << QByteArray(l.join('\n')).toStdString();
}

// What a line's cost price adds: to the cent, off the VAT figure above 1, pesetas at the rate
// without VAT, nothing for another currency or a line without cost price.
TEST(ListadoFamiliaArticulo, WhatALineCostPriceAdds)
{
    using platform::Importe;
    const auto i = &test::eur;
    const struct
    {
        const char *caso;
        std::optional<Importe> precio;
        double unidades;
        const char *moneda;
        double f;
        const char *coste;
    } casos[] = {
        { "EUR at 1.10", i("2.20"), 3, "EUR", 1.10, "6.00" },
        { "EUR at 0.10: as it stands", i("2.20"), 3, "EUR", 0.10, "6.60" },
        { "EUR with no figure", i("2.50"), 3, "EUR", 1, "7.50" },
        { "EUR at 1.21, to the cent", i("2.00"), 3, "EUR", 1.21, "4.96" },
        { "a negative price counts", i("-1.00"), 2, "EUR", 1, "-2.00" },
        { "PTA: at the rate, no VAT off", i("166.386"), 2, "PTA", 1.10, "2.00" },
        { "another currency", i("2.20"), 3, "USD", 1, "0.00" },
        { "no currency", i("2.20"), 3, "", 1, "0.00" },
        { "no cost price", std::nullopt, 3, "EUR", 1.10, "0.00" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(CosteLinea(c.precio, c.unidades, QString::fromLatin1(c.moneda), c.f), i(c.coste));
    }
}

} // namespace listado_familia_articulo_tests
