// The ticket register of past business days: a document's figures by its department's VAT
// figure and discount, the summary by rate, the page and totals breaks, the destinations, and
// the workbook's payment rows, totals, summary and options.
#include "documents/RelacionTickets.h"
#include "platform/core/Clock.h"
#include "platform/printing/RawPrinter.h"
#include "stats/ContextoGrabado.h"
#include "stats/PartesZip.h"
#include "stats/listado/ListadoExcel.h"
#include "support/DbFixture.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "support/ProgramasFalsos.h"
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

// The line under a discounted document: its discount, negative, under the total.
QByteArray descuento(const char *importe)
{
    const QByteArray i(importe);
    return sp(12) + "Descuento" + sp(43) + sp(8 - int(i.size())) + i + ' ';
}

// One ticket of 100 per department and VAT figure, with no discount and with 10 % off, each
// paid what it was charged: every rate in its row (a 10 % VAT-added department in "10,00% "
// with rate 10, 0.08 under it with rate 8, a 4 % VAT-included one in a row of its own after
// "21,00%"), each discount under its ticket, and the sum row equal to the totals line.
TEST_P(RelacionTicketsTest, FiguresAndSummaryByRate)
{
    const struct
    {
        const char *figura, *cobrado, *conDto;
    } dptos[] = { { "0", "100.00", "90.00" }, { "0.08", "108.00", "97.20" },
        { "0.10", "110.00", "99.00" }, { "1.10", "100.00", "90.00" }, { "1.21", "100.00", "90.00" },
        { "1.04", "100.00", "90.00" } };
    for (int i = 0; i < 6; ++i) {
        const QString figura = QString::fromLatin1(dptos[i].figura);
        h->departamento(i + 1, QStringLiteral("D") + figura, figura);
        doc({ .dpto = i + 1, .tiquet = 1, .pagos = { { 1, dptos[i].cobrado } } });
        doc({ .dpto = i + 1, .tiquet = 2, .dto = 10, .pagos = { { 1, dptos[i].conDto } } });
    }
    stats::prueba::ContextoGrabado ctx(sel(), &db());
    ASSERT_TRUE(ImprimeRegistro(ctx).ok());
    const QList<QByteArray> l = pantalla(ctx);
    ASSERT_EQ(l.size(), 7 + 18 + 18);
    // The header: page, hotel and title centred in 65, today and the time, the headings and
    // a rule of 75.
    EXPECT_EQ(l.mid(0, 4),
        (QList<QByteArray> { sp(74) + "P\xe1g. 1"_b, sp(27) + "Hotel Playa" + sp(27),
            sp(23) + "REGISTRO TICKETS KUZ" + sp(22) + sp(5) + "01/04/2026",
            sp(72) + "09:05:07" }));
    EXPECT_EQ(l.mid(7, 18),
        (QList<QByteArray> {
            "31/03/26    1          2     100,00        0 %     0,00           100,00 D0           "
            "   ",
            "31/03/26    2          2      90,00        0 %     0,00            90,00 D0           "
            "   ",
            descuento("-10,00"),
            "31/03/26    1          2     100,00        8 %     8,00           108,00 D0.08        "
            "   ",
            "31/03/26    2          2      90,00        8 %     7,20            97,20 D0.08        "
            "   ",
            descuento("-10,80"),
            "31/03/26    1          2     100,00       10 %    10,00           110,00 D0.10        "
            "   ",
            "31/03/26    2          2      90,00       10 %     9,00            99,00 D0.10        "
            "   ",
            descuento("-11,00"),
            "31/03/26    1          2      90,91       10 %     9,09           100,00 D1.10        "
            "   ",
            "31/03/26    2          2      81,82       10 %     8,18            90,00 D1.10        "
            "   ",
            descuento("-10,00"),
            "31/03/26    1          2      82,64       21 %    17,36           100,00 D1.21        "
            "   ",
            "31/03/26    2          2      74,38       21 %    15,62            90,00 D1.21        "
            "   ",
            descuento("-10,00"),
            "31/03/26    1          2      96,15        4 %     3,85           100,00 D1.04        "
            "   ",
            "31/03/26    2          2      86,54        4 %     3,46            90,00 D1.04        "
            "   ",
            descuento("-10,00"),
        }));
    // The sum row equals the totals line: 1082,44, 91,76 and 1174,20.
    EXPECT_EQ(l.mid(25),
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

// The page breaks: 50 detail lines on the first page, the 51st behind a form feed and
// "Pág. 2"; with 52 to 54 lines counted at the end the closing rule ends the page and the
// totals start the next; above 54 the closing rule starts it.
TEST_P(RelacionTicketsTest, PageAndTotalsBreaks)
{
    h->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"));
    struct Caso
    {
        int tiquets;
        int salto; // the form feed's line, -1 without one
        QByteArray antes; // the line before it: a ticket's or the closing rule
        QByteArray despues; // the first line after the second page's header
    };
    const QByteArray regla(73, '-');
    const auto tiquet = [](int n) { return "31/03/26    " + QByteArray::number(n); };
    const Caso casos[] = {
        { 42, -1, {}, {} },
        { 45, 7 + 45 + 1, regla, "" },
        { 50, 7 + 50, tiquet(50), regla },
        { 51, 7 + 50, tiquet(50), tiquet(51) },
    };
    int hechos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tiquets);
        for (; hechos < c.tiquets; ++hechos)
            doc({ .tiquet = hechos + 1 });
        stats::prueba::ContextoGrabado ctx(sel(), &db());
        ASSERT_TRUE(ImprimeRegistro(ctx).ok());
        const QList<QByteArray> l = pantalla(ctx);
        QList<int> saltos;
        for (int i = 0; i < l.size(); ++i)
            if (l[i] == "\x0C")
                saltos << i;
        if (c.salto < 0) {
            EXPECT_TRUE(saltos.isEmpty());
            continue;
        }
        ASSERT_EQ(saltos, QList<int> { c.salto });
        EXPECT_TRUE(l[c.salto - 1].startsWith(c.antes)) << l[c.salto - 1].constData();
        EXPECT_EQ(l[c.salto + 1], sp(74) + "P\xe1g. 2"_b);
        EXPECT_TRUE(l[c.salto + 8].startsWith(c.despues)) << l[c.salto + 8].constData();
    }
}

// What the selection takes: the departments and business dates of the boxes, a delivery note
// under its own number, two departments' ticket 7 each on its line; a department box that is
// no number is refused naming it, reversed bounds list nothing.
TEST_P(RelacionTicketsTest, SelectionOfDepartmentsAndDates)
{
    h->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
        .departamento(2, QStringLiteral("Bar"), QStringLiteral("1.10"))
        .departamento(3, QStringLiteral("Terraza"), QStringLiteral("1.10"));
    doc({ .dpto = 1, .tiquet = 7 });
    doc({ .dpto = 2, .tiquet = 7 });
    doc({ .dpto = 2, .tiquet = 0, .albaran = 12 });
    doc({ .dpto = 3, .tiquet = 8 });
    doc({ .dpto = 1, .tiquet = 6, .dia = kDia.addDays(-1) });
    doc({ .dpto = 1, .tiquet = 9, .dia = kDia.addDays(1) });
    struct Caso
    {
        const char *nombre;
        SeleccionEstadistica sel;
        QStringList filas; // date, number and department of each line
    };
    const Caso casos[] = {
        { "one day, every department", sel(),
            { "31/03/26 7 Restaurante", "31/03/26 12 Bar", "31/03/26 7 Bar",
                "31/03/26 8 Terraza" } },
        { "up to department 2", sel("<< Por Pantalla >>", "", "2"),
            { "31/03/26 7 Restaurante", "31/03/26 12 Bar", "31/03/26 7 Bar" } },
        { "from department 2 to 2", sel("<< Por Pantalla >>", "2", "2"),
            { "31/03/26 12 Bar", "31/03/26 7 Bar" } },
        { "three days of department 1",
            sel("<< Por Pantalla >>", "1", "1", kDia.addDays(-1), kDia.addDays(1)),
            { "30/03/26 6 Restaurante", "31/03/26 7 Restaurante", "01/04/26 9 Restaurante" } },
        { "departments reversed", sel("<< Por Pantalla >>", "3", "1"), {} },
        { "dates reversed", sel("<< Por Pantalla >>", "", "", kDia, kDia.addDays(-1)), {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        stats::prueba::ContextoGrabado ctx(c.sel, &db());
        ASSERT_TRUE(ImprimeRegistro(ctx).ok());
        if (c.filas.isEmpty()) {
            EXPECT_EQ(ctx.dialogos, QStringList { kNoDatos });
            EXPECT_TRUE(ctx.pantallas.isEmpty());
            continue;
        }
        const QList<QByteArray> l = pantalla(ctx);
        QStringList filas;
        for (int i = 7; i < 7 + c.filas.size(); ++i) {
            const QStringList campos = QString::fromLatin1(l[i]).simplified().split(u' ');
            filas << campos[0] + u' ' + campos[1] + u' ' + campos.last();
        }
        EXPECT_EQ(filas, c.filas);
        EXPECT_TRUE(l[7 + c.filas.size()].startsWith("-----"));
        EXPECT_TRUE(ctx.dialogos.isEmpty());
    }
    stats::prueba::ContextoGrabado ctx(sel("<< Por Pantalla >>", "1x"), &db());
    const platform::Status st = ImprimeRegistro(ctx);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error(), QStringLiteral("El departamento inicial «1x» no es un número entero"));
    EXPECT_TRUE(ctx.pantallas.isEmpty());
}

// On a printer the same listing as one job with rules of byte 0xC4; without a hotel name the
// notice and a blank line in the header; with nothing selected only the notice, no job.
TEST_P(RelacionTicketsTest, PrinterRulesHotelNameAndNothingToList)
{
    h->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"));
    doc({ .tiquet = 7, .tips = "1.50" });
    QTemporaryDir cola;
    // The listings as written, CP1252: a printer of that page takes them unchanged.
    platform::RawPrinter::shared().configure({ { QStringLiteral("Listados"),
        QStringLiteral("spool:") + cola.filePath("l") + QStringLiteral(" CP1252") } });
    stats::prueba::ContextoGrabado pant(sel(), &db());
    ASSERT_TRUE(ImprimeRegistro(pant).ok());
    stats::prueba::ContextoGrabado imp(sel("Listados;LPT1"), &db());
    ASSERT_TRUE(ImprimeRegistro(imp).ok());
    const QList<QByteArray> trabajos = test::trabajosEnCola(cola.filePath("l"));
    ASSERT_EQ(trabajos.size(), 1);
    QByteArray esperado = pant.pantallas.first().second;
    esperado.replace('-', char(0xC4));
    EXPECT_EQ(trabajos.first(), esperado);
    EXPECT_FALSE(pant.pantallas.first().second.contains(char(0xC4)));
    // The tip as stored, apart from the total; in the totals line.
    EXPECT_TRUE(pant.lineasPantalla()[7].contains("    1,5   100,00 Restaurante"));
    EXPECT_TRUE(pant.lineasPantalla()[11].contains(" 1,50 "));

    sql(QStringLiteral("UPDATE Configuracion SET NomHotel = NULL"));
    stats::prueba::ContextoGrabado sinNombre(sel(), &db());
    ASSERT_TRUE(ImprimeRegistro(sinNombre).ok());
    EXPECT_EQ(sinNombre.dialogos,
        QStringList { QStringLiteral(
            "Configuración: No esta configurado el Nombre del Hotel en los Parametros") });
    EXPECT_EQ(sinNombre.lineasPantalla()[1], sp(65));

    stats::prueba::ContextoGrabado vacio(
        sel("Listados;LPT1", "", "", kDia.addDays(1), kDia.addDays(1)), &db());
    ASSERT_TRUE(ImprimeRegistro(vacio).ok());
    EXPECT_EQ(vacio.dialogos.last(), kNoDatos);
    EXPECT_EQ(test::trabajosEnCola(cola.filePath("l")).size(), 1);
    platform::RawPrinter::shared().configure({});
}

// Ticket 119's lines are 79,30 and it was paid 75,80 (a club discount of 3,50): the register
// lists it at 75,80 with its discount under it, and the day adds up to 318,30 with ticket 118,
// as the closing and the ticket history do; the same in the workbook, its discount in column N.
TEST_P(RelacionTicketsTest, ADiscountedTicketIsListedAtWhatWasPaid)
{
    h->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
        .formaPago(1, 1, QStringLiteral("Efectivo"));
    doc({ .tiquet = 118, .importe = "242.50", .pagos = { { 1, "242.50" } } });
    doc({ .tiquet = 119, .importe = "79.30", .pagos = { { 1, "75.80" } } });

    stats::prueba::ContextoGrabado ctx(sel(), &db());
    ASSERT_TRUE(ImprimeRegistro(ctx).ok());
    const QList<QByteArray> l = pantalla(ctx);
    ASSERT_GE(l.size(), 14);
    EXPECT_EQ(l.mid(7, 3),
        (QList<QByteArray> {
            "31/03/26    118        2     220,45       10 %    22,05           242,50 Restaurante "
            "    ",
            "31/03/26    119        2      68,91       10 %     6,89            75,80 Restaurante "
            "    ",
            descuento("-3,50") }));
    EXPECT_EQ(l[13],
        "Totales:          " + sp(5) + "4" + ' ' + sp(4) + "289,36" + ' ' + sp(14) + "28,94" + ' '
            + sp(3) + "0,00" + ' ' + sp(9) + "318,30" + ' ');

    test::ProgramasFalsos falsos;
    stats::prueba::ContextoGrabado libroCtx(sel("<< Excel >>"), &db());
    ListadoExcel *libro = nullptr;
    stats::prueba::conLibroReal(libroCtx, libro, QStringLiteral("Registro"));
    ASSERT_TRUE(ListadoRegistro(libroCtx, {}).ok());
    ASSERT_TRUE(libro);
    EXPECT_EQ(libro->textoCelda(8, 14), QStringLiteral("Dto."));
    const QStringList filas = {
        "31/03/2026|118||2|220.45|10|22.05||242.50|Efectivo|||Restaurante|",
        "31/03/2026|119||2|68.91|10|6.89||75.80|Efectivo|||Restaurante|-3.50",
    };
    for (int f = 0; f < 2; ++f) {
        QStringList celdas;
        for (int c = 1; c <= 14; ++c)
            celdas << libro->textoCelda(9 + f, c);
        EXPECT_EQ(celdas.join(u'|'), filas[f]);
    }
    EXPECT_EQ(libro->textoCelda(13, 9), QStringLiteral("318.30"));
    EXPECT_EQ(libro->textoCelda(13, 14), QStringLiteral("-3.50"));
}

// Rows 1 to the last, columns A to M.
QStringList hoja(const ListadoExcel &l)
{
    QStringList filas;
    for (int f = 1; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= 13; ++c)
            celdas << l.textoCelda(f, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

// The workbook: a delivery note under its number, a ticket paid in slots 0, 1 and 3 on three
// rows, a department above 8 with a tip; "Totales:" after two empty rows, the summary after
// three more with every department whose base is not 0; the payment filter, "Solo Efec/Tarj"
// and "Suma Tips en Total"; the saved file holds the grid.
TEST_P(RelacionTicketsTest, WorkbookRowsTotalsAndSummary)
{
    h->departamento(1, QStringLiteral("Restaurante"), QStringLiteral("1.10"))
        .departamento(12, QStringLiteral("Terraza"), QStringLiteral("0.10"))
        .formaPago(1, 1, QStringLiteral("Efectivo"))
        .formaPago(1, 2, QStringLiteral("Tarjeta"))
        .formaPago(1, 3, QStringLiteral("Visa"))
        .formaPago(12, 1, QStringLiteral("Efectivo"));
    doc({ .tiquet = 0, .albaran = 4, .importe = "5.50", .pagos = { { 1, "5.50" } } });
    doc({ .tiquet = 7, .pagos = { { 1, "30.00" }, { 2, "20.00" }, { 1, "0" }, { 3, "50.00" } } });
    doc({ .dpto = 12,
        .tiquet = 8,
        .importe = "10.00",
        .tips = "2.00",
        .pagos = { { 1, "11.00" } } });
    const QString vacia(12, u'|');
    struct Caso
    {
        const char *nombre;
        OpcionesRegistro op;
        QStringList filas; // from row 9
    };
    const QString cabeza = QStringLiteral(
        "Fecha|Ticket|Hab|Pax|Base Imp.|% IVA|Cuota IVA|Tips|Total|F.Pago|CIF|Cliente|Dpto");
    const Caso casos[] = {
        { "everything", {},
            { "31/03/2026|4||2|5.00|10|0.50||5.50|Efectivo|||Restaurante",
                "31/03/2026|7||2|90.91|10|9.09||30.00|Efectivo|||Restaurante",
                "||||||||20.00|Tarjeta|||Restaurante", "||||||||50.00|Visa|||Restaurante",
                "31/03/2026|8||2|10.00|10|1.00|2.00|11.00|Efectivo|||Terraza", vacia, vacia,
                "Totales:|||6|105.91||10.59|2.00|116.50||||", vacia, vacia, vacia,
                "* * * RESUMEN * * *||BASE IMP.|TOTAL IVA|TOTAL FACTURA||||||||",
                "Restaurante||95.91|9.59|105.50||||||||", "Terraza||10.00|1.00|11.00||||||||" } },
        { "a payment method and no delivery notes, tips inside the totals",
            { .pago = QStringLiteral("Tarjeta"), .soloEfecTarj = true, .sumaTips = true },
            { "31/03/2026|7||2|90.91|10|9.09||30.00|Efectivo|||Restaurante",
                "||||||||20.00|Tarjeta|||Restaurante", "||||||||50.00|Visa|||Restaurante", vacia,
                vacia, "Totales:|||2|90.91||9.09|0.00|100.00||||", vacia, vacia, vacia,
                "* * * RESUMEN * * *||BASE IMP.|TOTAL IVA|TOTAL FACTURA||||||||",
                "Restaurante||90.91|9.09|100.00||||||||" } },
        { "tips inside a one-payment total", { .sumaTips = true },
            { "31/03/2026|4||2|5.00|10|0.50||5.50|Efectivo|||Restaurante",
                "31/03/2026|7||2|90.91|10|9.09||30.00|Efectivo|||Restaurante",
                "||||||||20.00|Tarjeta|||Restaurante", "||||||||50.00|Visa|||Restaurante",
                "31/03/2026|8||2|10.00|10|1.00|2.00|13.00|Efectivo|||Terraza", vacia, vacia,
                "Totales:|||6|105.91||10.59|2.00|118.50||||", vacia, vacia, vacia,
                "* * * RESUMEN * * *||BASE IMP.|TOTAL IVA|TOTAL FACTURA||||||||",
                "Restaurante||95.91|9.59|105.50||||||||", "Terraza||10.00|1.00|13.00||||||||" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        test::ProgramasFalsos falsos;
        stats::prueba::ContextoGrabado ctx(sel("<< Excel >>", "", ""), &db());
        ListadoExcel *libro = nullptr;
        stats::prueba::conLibroReal(ctx, libro, QStringLiteral("Registro"));
        const platform::Status st = ListadoRegistro(ctx, c.op);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_TRUE(libro);
        EXPECT_TRUE(ctx.pantallas.isEmpty());
        const QStringList filas = hoja(*libro);
        EXPECT_EQ(filas.mid(0, 6),
            (QStringList { "Hotel Playa     01/04/2026" + vacia, "ESTADISTICA" + vacia,
                "REGISTRO TICKETS KUZ" + vacia, vacia, "Dpto  Del: Todos al: Todos" + vacia,
                "Fecha Del: 31/03/2026 al: 31/03/2026" + vacia }));
        EXPECT_EQ(filas[7], cabeza);
        EXPECT_EQ(filas.mid(8), c.filas);
        EXPECT_TRUE(libro->formato(8, 13).bordes);
        int totales = 9;
        while (totales - 9 < c.filas.size() && !c.filas[totales - 9].startsWith(u"Totales:"))
            ++totales;
        EXPECT_EQ(libro->formato(totales, 1).color, LibroListado::kRojo);
        EXPECT_TRUE(libro->formato(totales, 9).bordes);
        EXPECT_TRUE(libro->formato(totales + 4, 9).bordes);
        const QStringList abiertos = falsos.argumentos(QStringLiteral("xdg-open"));
        ASSERT_EQ(abiertos.size(), 1);
        const auto celdas = stats::prueba::celdasGuardadas(abiertos.front());
        EXPECT_TRUE(stats::prueba::distintasDeGuardadas(*libro, celdas).isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(RelacionTicketsTest);

} // namespace relacion_tickets_tests
