// The ticket register of past business days: a document's figures by its department's VAT
// figure and discount, the summary by rate, the page and totals breaks, the destinations, and
// the workbook's payment rows, totals, summary and options.
#include "documents/RelacionTickets.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using namespace kuz::stats;
using kuz::test::operator""_b;
using kuz::test::sp;

namespace relacion_tickets_tests {

const QDate kDia(2026, 3, 31);
const QString kNoDatos = QStringLiteral("Aviso: No existen datos que cumplan esa condición...");

struct Doc
{
    int dpto = 1;
    int tiquet = 1;
    int albaran = 0;
    const char *importe = "100.00";
    double dto = 0;
    const char *tips = "";
    int pax = 2;
    QList<std::pair<int, const char *>> pagos = { { 1, "100.00" } };
    QDate dia = kDia;
};

class RelacionTicketsTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
        terminal::Param.nCodDpto = 1;
        terminal::lIdiomaActual = 0;
        sql(QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('Hotel Playa')"));
        h = std::make_unique<test::HistoriaVentas>(db());
        h->familia(1, QStringLiteral("Cafés")).producto(1, 1, QStringLiteral("Café"));
    }
    void TearDown() override
    {
        platform::Clock::set({});
        h.reset();
        DbTest::TearDown();
    }

    void doc(const Doc &d)
    {
        test::LineaVenta l;
        l.departamento = d.dpto;
        l.familia = 1;
        l.codigo = 1;
        l.nTiquet = d.tiquet;
        l.albaran = d.albaran;
        l.importe = QString::fromLatin1(d.importe);
        l.dto = d.dto;
        l.tips = QString::fromLatin1(d.tips);
        l.comensales = d.pax;
        l.fecha = d.dia;
        for (const auto &[fp, imp] : d.pagos) {
            l.pagos << std::make_pair(fp, QString::fromLatin1(imp));
            l.pagosIva << QString::fromLatin1(imp);
        }
        h->cerrada(l);
    }

    static SeleccionEstadistica sel(const char *destino = "<< Por Pantalla >>",
        const char *ini = "", const char *fin = "", QDate desde = kDia, QDate hasta = kDia)
    {
        SeleccionEstadistica s;
        s.destino = DestinoListado::deTexto(QString::fromLatin1(destino));
        s.dptoIni = QString::fromLatin1(ini);
        s.dptoFin = QString::fromLatin1(fin);
        s.fechaIni = desde;
        s.fechaFin = hasta;
        return s;
    }

    std::unique_ptr<test::HistoriaVentas> h;
};

// The lines of the listing shown on screen.
QList<QByteArray> pantalla(stats::prueba::ContextoGrabado &ctx)
{
    QList<QByteArray> l = ctx.lineasPantalla();
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// One ticket of 100 per department and VAT figure, with no discount and with 10 % off:
// every rate in its row (a 10 % VAT-added department in "10,00% " with rate 10, 0.08 under
// it with rate 8, a 4 % VAT-included one in a row of its own after "21,00%"), and the sum row
// equal to the totals line.
TEST_P(RelacionTicketsTest, FiguresAndSummaryByRate)
{
    const char *figuras[] = { "0", "0.08", "0.10", "1.10", "1.21", "1.04" };
    for (int i = 0; i < 6; ++i) {
        h->departamento(
            i + 1, QStringLiteral("D%1").arg(figuras[i]), QString::fromLatin1(figuras[i]));
        doc({ .dpto = i + 1, .tiquet = 1 });
        doc({ .dpto = i + 1, .tiquet = 2, .dto = 10 });
    }
    stats::prueba::ContextoGrabado ctx(sel(), &db());
    ASSERT_TRUE(ImprimeRegistro(ctx).ok());
    const QList<QByteArray> l = pantalla(ctx);
    ASSERT_EQ(l.size(), 7 + 12 + 18);
    // The header: page, hotel and title centred in 65, today and the time, the headings and
    // a rule of 75.
    EXPECT_EQ(l.mid(0, 4),
        (QList<QByteArray> { sp(74) + "P\xe1g. 1"_b, sp(27) + "Hotel Playa" + sp(27),
            sp(23) + "REGISTRO TICKETS KUZ" + sp(22) + sp(5) + "01/04/2026",
            sp(72) + "09:05:07" }));
    EXPECT_EQ(l.mid(7, 12),
        (QList<QByteArray> {
            "31/03/26    1          2     100,00        0 %     0,00           100,00 D0           "
            "   ",
            "31/03/26    2          2      90,00        0 %     0,00            90,00 D0           "
            "   ",
            "31/03/26    1          2     100,00        8 %     8,00           108,00 D0.08        "
            "   ",
            "31/03/26    2          2      90,00        8 %     7,20            97,20 D0.08        "
            "   ",
            "31/03/26    1          2     100,00       10 %    10,00           110,00 D0.10        "
            "   ",
            "31/03/26    2          2      90,00       10 %     9,00            99,00 D0.10        "
            "   ",
            "31/03/26    1          2      90,91       10 %     9,09           100,00 D1.10        "
            "   ",
            "31/03/26    2          2      81,82       10 %     8,18            90,00 D1.10        "
            "   ",
            "31/03/26    1          2      82,64       21 %    17,36           100,00 D1.21        "
            "   ",
            "31/03/26    2          2      74,38       21 %    15,62            90,00 D1.21        "
            "   ",
            "31/03/26    1          2      96,15        4 %     3,85           100,00 D1.04        "
            "   ",
            "31/03/26    2          2      86,54        4 %     3,46            90,00 D1.04        "
            "   ",
        }));
    // The sum row equals the totals line: 1082,44, 91,76 and 1174,20.
    EXPECT_EQ(l.mid(19),
        (QList<QByteArray> {
            "-------------------------------------------------------------------------",
            "",
            "-------------------------------------------------------------------------",
            "Totales:              24    1082,44               91,76    0,00         1174,20 ",
            "-------------------------------------------------------------------------",
            "",
            "     * * * RESUMEN * * *  ",
            "",
            "     Base Imp.   % IVA   Total IVA   Total Factura ",
            "     -----------------------------------------------",
            "",
            "      190,00     0,00%      0,00       190,00   ",
            "      552,73     10,00%     51,47      604,20   ",
            "      157,02     21,00%     32,98      190,00   ",
            "      182,69     4,00%      7,31       190,00   ",
            "",
            "     -----------------------------------------------",
            "      1082,44               91,76      1174,20  ",
        }));
    EXPECT_EQ(ctx.pantallas.first().first, QStringLiteral("REGISTRO TICKETS KUZ"));
}

KUZ_INSTANTIATE_DB_TEST(RelacionTicketsTest);

} // namespace relacion_tickets_tests
