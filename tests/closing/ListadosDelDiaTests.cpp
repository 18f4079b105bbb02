// One day of the restaurant charged, read by its X and then, closed by its Z, by the sales
// listings of the statistics window: the same lines give one total everywhere, to the cent.
#include "closing/DiaCierre.h"
#include "stats/ContextoGrabado.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QRegularExpression>

using namespace kuz;
using namespace kuz::test::dia;
using platform::Importe;

namespace listados_del_dia {

class ListadosDelDiaTest : public SitioDia
{
protected:
    void SetUp() override
    {
        SitioDia::SetUp();
        if (IsSkipped())
            return;
        stats::registraListados();
    }

    static stats::SeleccionEstadistica seleccion(bool libro)
    {
        stats::SeleccionEstadistica sel;
        sel.destino = stats::DestinoListado::deTexto(
            libro ? QStringLiteral("<< Excel >>") : QStringLiteral("<< Por Pantalla >>"));
        sel.departamentosMarcados = { 1 };
        sel.dptoIni = sel.dptoFin = QStringLiteral("1");
        sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
        sel.fechaIni = QDate(2026, 12, 1);
        sel.fechaFin = QDate(2026, 12, 31);
        return sel;
    }

    // The figures of a listing's totals line: on screen the amounts of its "Totales:" line,
    // in a workbook the amounts of the row whose first cell says so, by column.
    std::map<int, Importe> totales(const char *item, bool libro)
    {
        const auto sel = seleccion(libro);
        stats::prueba::ContextoGrabado c(sel, &db());
        EXPECT_TRUE(stats::ejecutaListado(QString::fromLatin1(item), sel, c));
        std::map<int, Importe> cifras;
        if (!libro) {
            for (const QByteArray &l : c.lineasPantalla()) {
                if (!l.contains("Totales:"))
                    continue;
                static const QRegularExpression importe(QStringLiteral("-?[0-9.]+,[0-9]{2}\\b"));
                int n = 0;
                for (const auto &m : importe.globalMatch(QString::fromLatin1(l)))
                    cifras[n++] = *Importe::fromText(m.captured().remove(u'.').replace(u',', u'.'));
                break;
            }
            return cifras;
        }
        QString fila;
        for (const QString &l : c.llamadasLibro) {
            static const QRegularExpression totales(QStringLiteral("^texto (\\d+),1 Totales:"));
            static const QRegularExpression importe(QStringLiteral("^importe (\\d+),(\\d+) (.*)$"));
            if (const auto m = totales.match(l); m.hasMatch())
                fila = m.captured(1);
            else if (const auto m = importe.match(l); m.hasMatch() && m.captured(1) == fila)
                cifras[m.captured(2).toInt()] = *Importe::fromText(m.captured(3));
        }
        return cifras;
    }
};
KUZ_INSTANTIATE_DB_TEST(ListadosDelDiaTest);

// A day of five tables, two waiters and three hours whose lines net alone give other cents than
// their sum (3 x 21,50 is 58,64 net, not 3 x 19,55; 0,10 + 0,20 of water), one table charged
// less 10 % whose discount is a half cent (64,85 less 6,49, not 6,485) beside a line that takes
// none (2,00 whole: 60,36): the X prints what was charged, and every sales listing over its
// closed lines prints the net of that total, or that total where it lists with VAT; where a
// listing splits its total in food and drink, they add up to it.
TEST_P(ListadosDelDiaTest, EveryListingOfTheDayTotalsWhatTheXTotals)
{
    tiquet(1, 1, { { kPlato, 3, "21.50" }, { kAgua, 2, "2.20" } }, { { 1, "68.90" } });
    tiquet(1, 2,
        { { kPlato, 1, "21.50", 1, "", 2 }, { kAgua, 1, "0.10", 1, "", 2 },
            { kAgua, 1, "0.20", 1, "", 2 } },
        { { 1, "21.80" } });
    tiquet(1, 3, { { kMenu, 2, "16.00" }, { kAgua, 3, "1.85" } }, { { 2, "37.55" } });
    tiquet(1, 4, { { kPlato, 2, "19.95", 1, "", 2 }, { kAgua, 1, "0.35", 1, "", 2 } },
        { { 1, "40.25" } });
    tiquet(1, 5,
        { { kPlato, 3, "21.50", 1, "", 2 }, { kAgua, 1, "0.10", 1, "", 2 },
            { kAgua, 1, "0.25", 1, "", 2 }, { kAgua, 1, "2.00", 1, "", 2 } },
        { { 1, "60.36" } }, QStringLiteral("7"), 10);
    // As the charge stored ticket 5: 10 % of 64,85 is 6,485, taken off as 6,49 shared over the
    // lines that take discounts (6,45 + 0,01 + 0,03, the last cent to the largest remainder);
    // the 2,00 water takes none.
    sql(QStringLiteral("UPDATE Tira SET DtoLinea = CASE Secuencia WHEN 1 THEN 58.05 WHEN 2 THEN "
                       "0.09 WHEN 3 THEN 0.22 ELSE 2.00 END, NoAplicaDto = CASE Secuencia WHEN 4 "
                       "THEN 1 ELSE 0 END WHERE N_Tiquet = 5"));
    sql(QStringLiteral("UPDATE Tira SET Hora = '14:10:00' WHERE N_Tiquet = 3; UPDATE Tira SET "
                       "Hora = '21:30:00' WHERE N_Tiquet = 4"));
    const auto x = cierre(1);
    const Importe bruto = *Importe::fromText(dia(x, "Totales").replace(u',', u'.'));
    EXPECT_EQ(bruto, test::eur("228.86"));
    const double f = data::DevuelveIva(1, false).valueOr(0);
    const Importe neto = stats::NetoDeBruto(bruto, f);
    cierre(1, true);

    const struct
    {
        const char *item;
        bool libro;
        bool conIva;
        int total; // the total's place among the figures (its column in a workbook)
        int comida = -1; // food and drink after it, where the listing splits them
    } casos[] = {
        { "VentasComensalesHoras", false, false, 0, 1 },
        { "VentasComensalesHoras", true, false, 4, 5 },
        { "VentasplatosFamilia", false, false, 1 },
        { "VentasplatosFamilia", true, false, 5 },
        { "ListaVentasxFamiliaExcelTurno", true, false, 5 },
        { "VentasPlatosTurno", true, false, 5 },
        { "ListVentasTotal", true, false, 5 },
        { "VentasProductoMasVendido", false, false, 0 },
        { "VentasProductoMasVendido", true, false, 3 },
        { "VentasProductosVendidoFamilia", false, false, 0 },
        { "VentasProductosVendidoFamilia", true, false, 3 },
        { "VentasProductosHoras", true, true, 3 },
        { "ListVentasTotal", false, true, 0 },
        { "VentasPlatosTurno", false, false, 0 },
        { "VentasArticulosDetallado", false, false, 0 },
        { "VentasArticulosDetallado", true, true, 6 },
        { "VentasProductosDiario", true, true, 5 },
        { "VentasxCamarero", false, false, 1 },
        { "VentasxCamarero", true, false, 3 },
        { "ListVentasFechas", false, false, 0, 1 },
        { "ProductosVendidosHoras", false, false, 0, 1 },
        { "VentasFormaPago", false, false, 1 },
        { "VentasFormaPago", true, false, 3 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.item) + (c.libro ? " en libro" : " en texto"));
        const std::map<int, Importe> t = totales(c.item, c.libro);
        ASSERT_TRUE(t.count(c.total)) << t.size();
        EXPECT_EQ(t.at(c.total), c.conIva ? bruto : neto);
        if (c.comida >= 0) {
            EXPECT_EQ(t.at(c.comida) + t.at(c.comida + 1), t.at(c.total));
        }
    }
}

} // namespace listados_del_dia
