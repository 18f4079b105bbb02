// The family/article body with an outer level (a shift around the families): every change of
// an outer key closes the inner blocks first, and each block adds up into the next.
#include "ContextoGrabado.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"

#include <gtest/gtest.h>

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

} // namespace listado_familia_articulo_tests
