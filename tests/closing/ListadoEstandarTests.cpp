// The standard listing of a past department: its text form line by line as the receipt printer
// gets it, its page form as recorded items, and the month's figures of the service summary.
#include "closing/ListadoCierre.h"
#include "closing/ListadoEstandar.h"
#include "closing/RecorridoListado.h"
#include "closing/SitioCierre.h"
#include "platform/core/Codepage.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/DibujoPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/HistoriaVentas.h"
#include "support/Impresion.h"
#include "support/ImprimeTexto.h"
#include "terminal/TerminalParams.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;
using printing::RegistroPagina;

namespace {

using test::eur;
using test::lineasJob;

// Rules as they read once the job's bytes have been turned back into text. Their 56 characters are
// also the width of an hour row.
const QString kSimple(56, QChar(0x2500)); // 196 in CP850
const QString kDoble(56, QChar(0x2550)); // 205 in CP850

// Holds one department's figures in dpto, t and d, set by hand in SetUp. texto() and pagina() draw
// the same three members in the two forms, so a test changes a member or a setting and draws
// again. Some tests replace them with data read from the database.
class ListadoEstandarTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        SitioCierre::SetUp();
        // The base SetUp may have skipped the test; its return does not end this function, so the
        // check is needed here.
        if (IsSkipped())
            return;
        dpto.departamento = 1;
        dpto.formas = { { 1, 0, QStringLiteral("Efectivo") },
            { 2, 1, QStringLiteral("Visa Oro Plus") }, { 5, 3, QStringLiteral("Invitación") } };
        // Goes after the payment forms, whose codes it takes from dpto, and before the amounts,
        // since it clears what t held.
        IniciaTotalesCierre(t, dpto);
        // The first index is the shift (0 Mañana, 1 Tarde, 2 Noche, 3 the total) and the second
        // the place of the form in dpto.formas. So [1][2] is the afternoon of "Invitación", the
        // third form. The totals at index 3 are set by hand and must agree with the shifts: 0.10 +
        // 0.20 = 0.30.
        t.totalFormaPago[0][0] = eur("0.10");
        t.totalFormaPago[1][0] = eur("0.20");
        t.totalFormaPago[3][0] = eur("0.30");
        t.totalFormaPago[2][1] = eur("20.50");
        t.totalFormaPago[3][1] = eur("20.50");
        t.totalFormaPago[1][2] = eur("7");
        t.totalFormaPago[3][2] = eur("7");
        t.comensales = { 1234, 0, 2, 1236 };
        t.comida = { eur("10"), Importe(), Importe(), eur("10") };
        t.bebida = { Importe(), eur("5"), Importe(), eur("5") };
        t.otros = { Importe(), Importe(), eur("5.80"), eur("5.80") };
        // Only the morning has dates and tickets. The other shifts show "-" for a missing date and
        // 0 for a missing ticket number.
        t.fechaDesde[0] = QDate(2026, 12, 17);
        t.fechaHasta[0] = QDate(2026, 12, 18);
        t.tiquetDesde[0] = 7;
        t.tiquetHasta[0] = 9;
        // Delivery notes of the afternoon. They stay out of the listing until PreFacturaTexto is
        // on.
        t.albaranDesde[1] = 3;
        t.albaranHasta[1] = 4;
        t.tiquetsHora[7] = 1;
        // Indexed by the hour at which the interval starts. Hours 7, 15 and 23 are the last row of
        // each of the three columns of eight, so all three figures fall on one printed line.
        t.tiquetsHora[15] = 12;
        t.tiquetsHora[23] = 3;
        d.listado.departamento = 1;
        d.listado.nombreDpto = QStringLiteral("Salón");
        d.listado.camarero = QStringLiteral("4");
        // Three shifts and no total: the listing adds the -12,30 of the last column itself.
        d.listado.abonos = { Importe(), eur("-12.30"), Importe() };
        // Card tips by shift, 3.50 in all. They have no effect on the payment rows until lZelt is
        // on, when they are taken from the cash.
        d.listado.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
        d.fechaHotel = QDate(2026, 12, 17);
    }
    void TearDown() override
    {
        // These settings are global, so they go back to their values here even after a failed
        // assertion.
        Param.lZelt = QStringLiteral("0");
        Param.lFechaHotNo = QStringLiteral("0");
        Param.nCodDpto = dptoTerminal;
        SitioCierre::TearDown();
    }
    // Draws the text form in memory and splits it into lines. A failure is reported and then
    // yields an empty job, so the caller's comparison fails too instead of reading a missing
    // value.
    QStringList texto()
    {
        auto job = textoCierreEstandar(d, t, dpto);
        EXPECT_TRUE(job.ok()) << job.error().toStdString();
        return lineasJob(job.valueOr(QByteArray()));
    }
    // A listing of the 7th of March 2025 by waiter "4" to the receipt printer as text, every
    // printer spooling into the test's folder.
    PeticionListadoCierre aLaImpresora()
    {
        // "0" selects the text form, the one that goes through RawPrinter.
        Param.lLaser = QStringLiteral("0");
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        PeticionListadoCierre p;
        p.desde = p.hasta = QDate(2025, 3, 7);
        p.camarero = QStringLiteral("4");
        p.destino = QStringLiteral("Impresora Tickets");
        return p;
    }
    // Draws the page form on a recorder instead of a printer. Each row becomes one string in which
    // every text is followed by "@" and its position in centimetres, with "|" between the texts of
    // a row.
    QStringList pagina()
    {
        RegistroPagina r;
        const platform::Status st = dibujaCierreEstandar(r, d, t, dpto);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return test::dibujo(r);
    }

    DatosDpto dpto;
    TotalesCierre t;
    DatosEstandar d;
    // Initialised when the fixture is built, before SetUp and the test body run, so it keeps the
    // terminal's own department for TearDown to restore.
    const int dptoTerminal = Param.nCodDpto;
};
KUZ_INSTANTIATE_DB_TEST(ListadoEstandarTest);

// The whole text form of a department in euros: the header with the ranges (no delivery notes
// without PreFactura), one OEM row per form, "Totales  " without the invitation, the covers, the
// split, the credit notes of "Tarde" only, eight 56-character hour rows and the tips.
TEST_P(ListadoEstandarTest, TheTextFormPrintsEveryBlockInOrder)
{
    d.listado.tips
        = { { QStringLiteral("Visa"), eur("1.50") }, { QStringLiteral("Habitación"), eur("2") } };
    const QString r15(15, QChar(0x2500));
    // Form names are cut to nine characters, so "Visa Oro Plus" prints as "Visa Oro" and
    // "Invitación" as "Invitació". The 7,00 of the invitation has its row but stays out of
    // "Totales": 0,30 + 20,50 = 20,80.
    const QStringList esperado = { "Listado Cierre KUZ", kDoble, "Departamento: Salón<0>",
        "Camarero    : 4", "Fecha Hotel : 17/12/2026", "Fecha       : 18/12/2026",
        "Hora        : 23:15:30", kDoble, "",
        "Concepto       Mañana     Tarde     Noche          Total", kDoble,
        "De fecha     17/12/26         -         -", "A  fecha     18/12/26         -         -",
        "De tiquet           7         0         0", "A  tiquet           9         0         0",
        kSimple, "Efectivo         0,10      0,20      0,00        0,30<0>",
        "Visa Oro         0,00      0,00     20,50       20,50<0>",
        "Invitació        0,00      7,00      0,00        7,00<0>", kSimple,
        "Totales          0,10      0,20     20,50       20,80", kSimple,
        "Pax             1.234         0         2       1.236", "",
        "Comida          10,00      0,00      0,00       10,00",
        "Bebida           0,00      5,00      0,00        5,00",
        "Otros            0,00      0,00      5,80        5,80",
        "Total Abonos     0,00    -12,30      0,00      -12,30", "", kSimple,
        "00-01:         0   08-09:          0   16-17:          0",
        "01-02:         0   09-10:          0   17-18:          0",
        "02-03:         0   10-11:          0   18-19:          0",
        "03-04:         0   11-12:          0   19-20:          0",
        "04-05:         0   12-13:          0   20-21:          0",
        "05-06:         0   13-14:          0   21-22:          0",
        "06-07:         0   14-15:          0   22-23:          0",
        "07-08:         1   15-16:         12   23-24:          3", kDoble, "",
        "            Tips     ", "            " + QString(9, QChar(0x2500)), "",
        "            Forma Pago              Importe", "            " + r15 + " " + r15,
        "            Visa                       1,50",
        "            Habitación                 2,00", "            " + r15 + " " + r15,
        "                      Total            3,50", QString(28, u' ') + r15 };
    const QStringList l = texto();
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(l.size(), esperado.size()) << l.join(u'\n').toStdString();
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << "line " << i;
    const int hora7 = int(esperado.indexOf(
        QStringLiteral("07-08:         1   15-16:         12   23-24:          3")));
    // An hour row fills the full width of the rules, while an amount row ends at character 53,
    // where its total column closes.
    EXPECT_EQ(l[hora7].size(), 56);
    EXPECT_EQ(
        l[esperado.indexOf(QStringLiteral("Totales          0,10      0,20     20,50       20,80"))]
            .size(),
        53);
}

// What the options change in the text form, each against the euro listing above: the delivery
// notes' ranges, the hotel date, no payment forms, the cash row less the card tips (also in
// "Totales  ") and only for "Efectivo" exactly, the split
// in pesetas, a currency that is neither, the split's labels in the terminal's language, and
// the amounts wider than their fields.
TEST_P(ListadoEstandarTest, TheOptionsChangeTheirLinesOnly)
{
    // Taken before any option changes; the cases below are compared with these lines.
    const QStringList base = texto();
    // prepara switches the option on. quitadas are the lines of the plain listing that must
    // disappear and anadidas the ones that must appear, both in printed order.
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        QStringList quitadas, anadidas;
    };
    const QString aLinea(QStringLiteral("A  tiquet           9         0         0"));
    const std::vector<Caso> casos = {
        { "delivery notes with PreFactura", [&] { Param.PreFacturaTexto = QStringLiteral("1"); },
            {},
            { "De Albaran          0         3         0",
                "A  Albaran          0         4         0" } },
        { "no delivery notes when left out",
            [&] {
                Param.PreFacturaTexto = QStringLiteral("1");
                // Wins over PreFacturaTexto: with both set, the listing does not differ from the
                // plain one.
                d.listado.sinAlbaran = true;
            },
            {}, {} },
        { "today as the hotel date", [&] { Param.lFechaHotNo = QStringLiteral("1"); },
            { "Fecha Hotel : 17/12/2026" }, { "Fecha Hotel : 18/12/2026" } },
        { "lZelt", [&] { Param.lZelt = QStringLiteral("1"); },
            { "Efectivo         0,10      0,20      0,00        0,30<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0>",
                "Invitació        0,00      7,00      0,00        7,00<0>",
                "Totales          0,10      0,20     20,50       20,80" },
            { "Efec-Tips Ta    -0,90     -0,30     -2,00       -3,20<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0> ",
                "Invitació        0,00      7,00      0,00        7,00<0> ",
                "Totales         -0,90     -0,30     18,50       17,30" } },
        { "pesetas", [&] { dpto.moneda = QStringLiteral("PTA"); },
            { "Comida          10,00      0,00      0,00       10,00",
                "Bebida           0,00      5,00      0,00        5,00",
                "Total Abonos     0,00    -12,30      0,00      -12,30" },
            { "Comida             10         0         0          10",
                "Bebida              0         5         0           5" } },
        { "another currency", [&] { dpto.moneda = QStringLiteral("USD"); },
            { "Comida          10,00      0,00      0,00       10,00",
                "Bebida           0,00      5,00      0,00        5,00",
                "Otros            0,00      0,00      5,80        5,80",
                "Total Abonos     0,00    -12,30      0,00      -12,30" },
            {} },
        { "a department without payment forms", [&] { t.codigoFormaPago.fill(-1); },
            { "Efectivo         0,10      0,20      0,00        0,30<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0>",
                "Invitació        0,00      7,00      0,00        7,00<0>",
                "Totales          0,10      0,20     20,50       20,80" },
            { "Totales          0,00      0,00      0,00        0,00" } },
        { "lZelt and a cash form named \"Efectivo \"",
            [&] {
                Param.lZelt = QStringLiteral("1");
                // One trailing blank is enough for the row to lose the cash treatment: it keeps
                // its label and its 0,10. "Totales" is lowered by the card tips all the same.
                dpto.formas[0].descripcion = QStringLiteral("Efectivo ");
            },
            { "Efectivo         0,10      0,20      0,00        0,30<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0>",
                "Invitació        0,00      7,00      0,00        7,00<0>",
                "Totales          0,10      0,20     20,50       20,80" },
            { "Efectivo         0,10      0,20      0,00        0,30<0> ",
                "Visa Oro         0,00      0,00     20,50       20,50<0> ",
                "Invitació        0,00      7,00      0,00        7,00<0> ",
                "Totales         -0,90     -0,30     18,50       17,30" } },
        { "the split's labels translated",
            [&] {
                // The key is the label as the listing pads it, nine characters with the blanks,
                // and language 2 reads Idioma2.
                auto r = db().exec(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma1, Idioma2, "
                                                  "Idioma3, Idioma4, Idioma5) VALUES (?, '', "
                                                  "'Food', '', '', '')"),
                    { QStringLiteral("Comida   ") });
                ASSERT_TRUE(r.ok()) << r.error().toStdString();
                Param.lIdiomaActual = 2;
                // The labels are looked up when EtiquetasReparto is built. The language can
                // therefore go back to 0 at once, and the listing drawn later still says "Food".
                d.reparto = EtiquetasReparto();
                Param.lIdiomaActual = 0;
            },
            { "Comida          10,00      0,00      0,00       10,00" },
            { "Food            10,00      0,00      0,00       10,00" } },
        { "wide figures kept whole, out of the blanks",
            [&] {
                // The cash becomes 10001,10 - 1,00 = 10000,10, too wide for its field, so it ends
                // one character further right. The next two figures move with it, and the total
                // takes the extra character from its own blanks and still ends at 53. "Total
                // Abonos" does the same with -45,50.
                Param.lZelt = QStringLiteral("1");
                t.totalFormaPago[0][0] = eur("10001.10");
                t.totalFormaPago[3][0] = eur("10001.30");
                d.listado.abonos[0] = eur("-45.50");
            },
            { "Efectivo         0,10      0,20      0,00        0,30<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0>",
                "Invitació        0,00      7,00      0,00        7,00<0>",
                "Totales          0,10      0,20     20,50       20,80",
                "Total Abonos     0,00    -12,30      0,00      -12,30" },
            { "Efec-Tips Ta  10000,10     -0,30     -2,00    9997,80<0>",
                "Visa Oro         0,00      0,00     20,50       20,50<0> ",
                "Invitació        0,00      7,00      0,00        7,00<0> ",
                "Totales      10000,10     -0,30     18,50    10018,30",
                "Total Abonos    -45,50    -12,30      0,00     -57,80" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Copies of the three members, because prepara may change any of them and the next case
        // needs the plain figures.
        const DatosEstandar antes = d;
        const TotalesCierre totales = t;
        const DatosDpto datosDpto = dpto;
        c.prepara();
        const QStringList l = texto();
        // Everything is put back straight after drawing and before the comparison, so a failed
        // case does not spill into the next one.
        d = antes;
        t = totales;
        dpto = datosDpto;
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lFechaHotNo = QStringLiteral("0");
        Param.lZelt = QStringLiteral("0");
        QStringList quitadas, anadidas;
        // Lines are compared by content and not by position, so a line that merely moved goes
        // unnoticed. Where the delivery notes are placed is checked separately after the loop.
        for (const QString &s : base)
            if (!l.contains(s))
                quitadas << s;
        for (const QString &s : l)
            if (!base.contains(s))
                anadidas << s;
        EXPECT_EQ(quitadas, c.quitadas) << l.join(u'\n').toStdString();
        EXPECT_EQ(anadidas, c.anadidas) << l.join(u'\n').toStdString();
    }
    // The delivery notes follow the ticket lines, before the rule.
    Param.PreFacturaTexto = QStringLiteral("1");
    const QStringList l = texto();
    Param.PreFacturaTexto = QStringLiteral("0");
    const int i = int(l.indexOf(aLinea));
    // indexOf gives -1 when the line is missing, and the slice below would then start at the top
    // of the listing.
    ASSERT_GE(i, 0);
    EXPECT_EQ(l.mid(i + 1, 3),
        QStringList({ "De Albaran          0         3         0",
            "A  Albaran          0         4         0", kSimple }));
}

// The page form: texts at the margin and the shift columns at 3, 4.5, 6 and 7.5 cm, rules to
// 13 cm, the totals and covers as page rows; no hours and no tips.
TEST_P(ListadoEstandarTest, ThePageFormPlacesTheRowsAtTheShiftColumns)
{
    // Given on purpose: the page form must leave the tips out even when there are some.
    d.listado.tips = { { QStringLiteral("Visa"), eur("1.50") } };
    // A recorded rule is a dash followed by its start and its end, so this one runs from 0.00 to
    // 13.00; the dash is not a minus sign.
    const QString regla = QStringLiteral("-0.00..13.00");
    // The forms keep their whole names here, as each text has its own position and no
    // nine-character field. The header and the rows of dates and tickets are still single lines of
    // padded text at the margin.
    const QStringList esperado = { "Listado Cierre KUZ@0.00", regla, "Departamento: Salón@0.00",
        "              (SIN BORRADO)@0.00", "Camarero    : 4@0.00", "Fecha Hotel : 17/12/2026@0.00",
        "Fecha       : 18/12/2026@0.00", regla,
        "Concepto       Mañana     Tarde     Noche      Total  Nº@0.00", regla,
        "De fecha     17/12/26         -         -@0.00",
        "A  fecha     18/12/26         -         -@0.00",
        "De tiquet           7         0         0@0.00",
        "A  tiquet           9         0         0@0.00", regla,
        "Efectivo@0.00|0,10@3.00|0,20@4.50|0,00@6.00|0,30@7.50",
        "Visa Oro Plus@0.00|0,00@3.00|0,00@4.50|20,50@6.00|20,50@7.50",
        "Invitación@0.00|0,00@3.00|7,00@4.50|0,00@6.00|7,00@7.50", regla,
        "Totales  @0.00|0,10@3.00|0,20@4.50|20,50@6.00|20,80@7.50", regla,
        "Pax      @0.00|1.234@3.00|0@4.50|2@6.00|1.236@7.50",
        "Comida   @0.00|10,00@3.00|0,00@4.50|0,00@6.00|10,00@7.50",
        "Bebida   @0.00|0,00@3.00|5,00@4.50|0,00@6.00|5,00@7.50",
        "Otros    @0.00|0,00@3.00|0,00@4.50|5,80@6.00|5,80@7.50", regla,
        "Total Abonos     0,00    -12,30      0,00      -12,30@0.00" };
    EXPECT_EQ(pagina(), esperado);

    // The rows that only exist as text are one line at the margin, without control codes: the
    // cash less the card tips, and the split in pesetas; "Totales  " is then the page row of
    // the forms as they are.
    Param.lZelt = QStringLiteral("1");
    dpto.moneda = QStringLiteral("PTA");
    const QStringList l = pagina();
    // Two rows after the last ticket line, past that line and the rule under it, the payment forms
    // begin.
    const int desde
        = int(esperado.indexOf(QStringLiteral("A  tiquet           9         0         0@0.00")))
        + 2;
    // "Totales" stays at 0,10 and 20,80 although the cash row above it is less the tips, unlike
    // the text form, which lowers both. The list ends at "Otros" because pesetas drop the credit
    // notes row.
    EXPECT_EQ(l.mid(desde),
        QStringList({ "Efec-Tips Ta    -0,90     -0,30     -2,00       -3,20@0.00",
            "Visa Oro         0,00      0,00     20,50       20,50 @0.00",
            "Invitació        0,00      7,00      0,00        7,00 @0.00", regla,
            "Totales  @0.00|0,10@3.00|0,20@4.50|20,50@6.00|20,80@7.50", regla,
            "Pax      @0.00|1.234@3.00|0@4.50|2@6.00|1.236@7.50",
            "Comida             10         0         0          10@0.00",
            "Bebida              0         5         0           5@0.00",
            "Otros            0,00      0,00      5,80        5,80@0.00" }));
}

// The service summary closes both forms: the day's takings beside the month's figures, the
// plain numbers cut to their fields; the day's raw material is 0, its staff cost and profit
// the currency sign alone.
TEST_P(ListadoEstandarTest, TheServiceSummaryPrintsTheDayBesideTheMonth)
{
    struct Caso
    {
        const char *produccion;
        // Without the padding on the left, which is added when the expected line is built.
        const char *dia; // the day field of "Total Producción Día: "
        const char *lineaCp850; // that line on the CP850 printer
    };
    // The day's field has eight characters. "987,65 €" fills it exactly, "98765,43" leaves no room
    // for the sign, and 0.30 prints as "0,3 €" with blanks before it.
    const Caso casos[] = {
        { "987.65", "987,65 €", "Total Producción Día: 987,65 EUR        1234,5 EUR" },
        { "98765.43", "98765,43", "Total Producción Día: 98765,43          1234,5 EUR" },
        { "0.30", "  0,3 €", "Total Producción Día:  0,3 EUR          1234,5 EUR" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.produccion);
        // Clears the figures of the previous case along with those of SetUp; the cash set next is
        // then the day's whole production.
        IniciaTotalesCierre(t, dpto);
        t.totalFormaPago[0][0] = t.totalFormaPago[3][0] = eur(c.produccion);
        // Production, raw material, staff cost and profit of the month, in that order. A value
        // here is what makes both forms print the summary.
        d.resumen = ResumenMes { eur("1234.5"), eur("0.10"), Importe(), eur("-7") };
        const QStringList fin = { "Resumen Servicio Salón", "", "Cierre Día : 17/12/2026", "",
            "                     [Cierre Hoy]         [Acumulado]", "",
            QStringLiteral("Total Producción Día: %1            1234,5 €")
                .arg(QString::fromUtf8(c.dia).rightJustified(8)),
            "Coste Materia Prima :      0 €               0,1 €",
            "Coste Total Personal:        €                 0 €",
            "Total Beneficio Dia :        €                -7 €" };
        const QStringList l = texto();
        // Keeps the start of the slice below from going negative.
        ASSERT_GE(l.size(), fin.size() + 1);
        // In CP850 the euro sign has no byte: "EUR" stands for it, in blanks of its line.
        QStringList esperado = fin;
        // "EUR" is two characters longer than the sign, and the line keeps its width by giving up
        // blanks. In the first case the twelve blanks between the day and the month shrink to
        // eight, two for each amount. In the third the day's amount takes its two from the blanks
        // before it.
        esperado[6] = QString::fromUtf8(c.lineaCp850);
        esperado[7] = QStringLiteral("Coste Materia Prima :    0 EUR             0,1 EUR");
        esperado[8] = QStringLiteral("Coste Total Personal:        EUR             0 EUR");
        esperado[9] = QStringLiteral("Total Beneficio Dia :        EUR            -7 EUR");
        // Starts one line earlier than the summary, so it also checks the single rule above it.
        EXPECT_EQ(l.mid(l.size() - fin.size() - 1), QStringList { kSimple } + esperado)
            << l.join(u'\n').toStdString();
        // The page form does not pass through CP850, so the sign itself is expected here.
        const QStringList p = pagina();
        QStringList enPagina { QStringLiteral("-0.00..13.00") };
        for (const QString &s : fin)
            enPagina << s + QStringLiteral("@0.00");
        EXPECT_EQ(p.mid(p.size() - enPagina.size()), enPagina) << p.join(u'\n').toStdString();
    }
}

// The month of the hotel date, its first and last days included, from the production rows of
// the department's Zs; empty sums are 0, and so is a month without rows.
TEST_P(ListadoEstandarTest, TheMonthFiguresAreThoseOfTheHotelDatesMonth)
{
    // Adds one production row with 0.10 of raw material. BeneficioEuros is stored as NULL and the
    // staff cost is not given, which leaves those two sums without a value to add.
    auto fila = [&](int dpto, const QDate &fecha, const char *produccion) {
        auto r = db().exec(QStringLiteral("INSERT INTO TotalProducciones (Departamento, Fecha, "
                                          "Produccion, CosteMateriaPrima, BeneficioEuros) "
                                          "VALUES (?, ?, ?, ?, NULL)"),
            { dpto, fecha, QString::fromLatin1(produccion), QStringLiteral("0.10") });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    };
    // The rows of 28 February and 1 April lie one day outside March, and the one of the 15th
    // belongs to department 2. Counting any of them would be plain from its size: 1000, 2000 or
    // 500 against an expected 0.30.
    fila(1, QDate(2025, 2, 28), "1000");
    fila(1, QDate(2025, 3, 1), "0.10");
    fila(1, QDate(2025, 3, 31), "0.20");
    fila(2, QDate(2025, 3, 15), "500");
    fila(1, QDate(2025, 4, 1), "2000");
    auto m = leeResumenMes(db(), 1, QDate(2025, 3, 7));
    ASSERT_TRUE(m.ok()) << m.error().toStdString();
    // 0.10 + 0.20 must equal 0.30 exactly, which binary floating point would not give.
    EXPECT_EQ(m->produccion, eur("0.30"));
    EXPECT_EQ(m->costeMateriaPrima, eur("0.20"));
    // A sum over NULLs is NULL in SQL; the reader has to turn it into 0.
    EXPECT_EQ(m->costePersonal, Importe());
    EXPECT_EQ(m->beneficio, Importe());
    auto vacio = leeResumenMes(db(), 1, QDate(2025, 5, 31));
    ASSERT_TRUE(vacio.ok());
    EXPECT_EQ(vacio->produccion, Importe());
}

// A listing of two days prints the credit notes, the tips and, with lZelt, the card tips taken
// from the cash of both days, as every other figure of it covers both; the day after the range
// counts in none.
TEST_P(ListadoEstandarTest, ARangeListsTheCreditNotesAndTipsOfEveryDay)
{
    Param.lZelt = QStringLiteral("1");
    const QDate d7(2025, 3, 7), d8(2025, 3, 8), d9(2025, 3, 9);
    // Tickets 20 and 21 fall within the range and 22 on the day after it. The credit notes listed
    // must be -3,00 - 4,50 = -7,50; with ticket 22 they would be -16,50.
    const std::tuple<int, QDate, const char *> abonos[]
        = { { 20, d7, "-3.00" }, { 21, d8, "-4.50" }, { 22, d9, "-9.00" } };
    for (const auto &[tiquet, fecha, importe] : abonos) {
        test::LineaVenta l;
        l.departamento = 1;
        l.nTiquet = tiquet;
        l.fecha = fecha;
        l.importe = QString::fromLatin1(importe);
        // Puts the three tickets in the second column, where the expected lines have their
        // figures.
        l.turno = QStringLiteral("Tarde");
        l.descripcion = QStringLiteral("Abono");
        test::HistoriaVentas(db()).cerrada(l);
    }
    // The first statement has no WHERE and marks all the rows of TiraZ as credit notes. The others
    // give each ticket a tip paid with form 2, which the listing must show under "Visa" as 0,10 +
    // 0,20 = 0,30; the 5 of ticket 22 must not count.
    for (const auto &sql : { "UPDATE TiraZ SET TicketAbona = 1",
             "UPDATE TiraZ SET Tips = 0.10, FpTips = 0, Fp0 = 2, Imp0 = 1 WHERE N_Tiquet = 20",
             "UPDATE TiraZ SET Tips = 0.20, FpTips = 0, Fp0 = 2, Imp0 = 1 WHERE N_Tiquet = 21",
             "UPDATE TiraZ SET Tips = 5, FpTips = 0, Fp0 = 2, Imp0 = 1 WHERE N_Tiquet = 22" }) {
        auto r = db().exec(QString::fromLatin1(sql));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    PeticionListadoCierre p;
    p.desde = d7;
    p.hasta = d8;
    p.camarero = QStringLiteral("4");
    auto dd = leeDatosDptoListado(db(), 1);
    ASSERT_TRUE(dd.ok()) << dd.error().toStdString();
    // The month's figures are read only when the summary is asked for: those of the hotel
    // date's month (the site's hotel date is today's).
    for (const auto &[fecha, produccion] :
        { std::pair { QDate(2026, 11, 30), "1000" }, std::pair { QDate(2026, 12, 1), "0.10" },
            std::pair { QDate(2026, 12, 31), "0.20" } }) {
        auto r = db().exec(QStringLiteral("INSERT INTO TotalProducciones (Departamento, Fecha, "
                                          "Produccion) VALUES (1, ?, ?)"),
            { fecha, QString::fromLatin1(produccion) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    auto sinResumen = leeDatosEstandar(db(), p, *dd, EtiquetasReparto());
    ASSERT_TRUE(sinResumen.ok()) << sinResumen.error().toStdString();
    // With the option off the summary is absent, not a set of zeros.
    EXPECT_FALSE(sinResumen->resumen);
    Param.lImprimeResumenBeneficio = QStringLiteral("1");
    auto datos = leeDatosEstandar(db(), p, *dd, EtiquetasReparto());
    // Switched off before the assertion, which could otherwise leave the test with the global
    // option still on.
    Param.lImprimeResumenBeneficio = QStringLiteral("0");
    ASSERT_TRUE(datos.ok()) << datos.error().toStdString();
    EXPECT_EQ(datos->fechaHotel, QDate(2026, 12, 18));
    ASSERT_TRUE(datos->resumen);
    EXPECT_EQ(datos->resumen->produccion, eur("0.30"));
    // The fixture's hand-made data give way to what was read, since texto() draws these members.
    dpto = *dd;
    d = *datos;
    IniciaTotalesCierre(t, dpto);
    // Cash of the afternoon and its total. With lZelt the tips of both days come off it: 10,00 -
    // 0,30 = 9,70.
    t.totalFormaPago[1][0] = t.totalFormaPago[3][0] = eur("10");
    const QStringList l = texto();
    for (const char *linea : { "Efec-Tips Ta     0,00      9,70      0,00        9,70<0>",
             "Totales          0,00      9,70      0,00        9,70",
             "Total Abonos     0,00     -7,50      0,00       -7,50",
             "            Visa                       0,30",
             "                      Total            0,30" })
        EXPECT_TRUE(l.contains(QString::fromUtf8(linea))) << linea << "\n"
                                                          << l.join(u'\n').toStdString();
}

// The text form of a run's department as one job: the header's detail lines of the listed
// department (not the sales screen's), the blocks and the cut, sent to the chosen printer; for
// the screen the file is shown and nothing is sent; a printer not ready is asked about after
// every failure (Aceptar twice, then Cancelar) and the file stays.
TEST_P(ListadoEstandarTest, TheTextListingGoesToItsDestination)
{
    // The detail lines are switched off everywhere and then on for department 1 alone.
    for (const char *sql : { "UPDATE Departamentos SET DetalleCabeceraTicket = 0",
             "UPDATE Departamentos SET DetalleCabeceraTicket = 1 WHERE IdDepartamento = 1",
             "UPDATE Configuracion SET LinDetalleTicket0 = 'Hotel Playa'" }) {
        auto r = db().exec(QString::fromLatin1(sql));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Makes the terminal's own department one without detail lines. The header can then show
    // "Hotel Playa" only if it is taken from the listed department. TearDown restores the value.
    Param.nCodDpto = 2;
    PeticionListadoCierre p = aLaImpresora();
    const QString cola = carpeta.path() + QStringLiteral("/Impresora Tickets");
    auto dd = leeDatosDptoListado(db(), 1);
    ASSERT_TRUE(dd.ok()) << dd.error().toStdString();
    IniciaTotalesCierre(t, *dd);
    // Expects success in all three runs below, including the one the printer refuses: giving up at
    // the question does not make the listing fail.
    auto imprime = [&] {
        const platform::Status st
            = ImprimeCierreEstandar(db(), p, *dd, t, entorno.avisos, EtiquetasReparto());
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
    };

    imprime();
    // Draws the body a second time from freshly read data to have something to compare with. It
    // matches because the site's clock stands still, as the body carries the time of printing.
    auto datos = leeDatosEstandar(db(), p, *dd, EtiquetasReparto());
    ASSERT_TRUE(datos.ok());
    auto cuerpo = textoCierreEstandar(*datos, t, *dd);
    ASSERT_TRUE(cuerpo.ok());
    const QList<QByteArray> trabajos = test::trabajosEnCola(cola);
    ASSERT_EQ(trabajos.size(), 1);
    const QByteArray &job = trabajos[0];
    // A job is the header, the body and the trailer, in that order. What remains in front of the
    // two known parts is the header.
    EXPECT_TRUE(job.endsWith(*cuerpo + finListadoTexto())) << job.toStdString();
    const QByteArray cabecera = job.left(job.size() - cuerpo->size() - finListadoTexto().size());
    EXPECT_TRUE(cabecera.contains("Hotel Playa")) << cabecera.toStdString();
    EXPECT_TRUE(mostrados.isEmpty());
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();

    // The screen: shown, nothing sent.
    p.destino = kPorPantalla;
    imprime();
    // Still the one job of the first run.
    EXPECT_EQ(test::trabajosEnCola(cola).size(), 1);
    ASSERT_EQ(mostrados.size(), 1);
    QFile vista(mostrados[0]);
    ASSERT_TRUE(vista.open(QIODevice::ReadOnly));
    // The file shown is byte for byte the job that was sent, with the header and the trailer
    // included.
    EXPECT_EQ(vista.readAll(), job);

    // A printer not ready.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("tcp://127.0.0.1:1") } });
    // The previous run went to the screen, so the printer has to be chosen again.
    p.destino = QStringLiteral("Impresora Tickets");
    int preguntas = 0;
    // Takes the place of the fixture's own question. It accepts twice and refuses the third time,
    // and notes the title and the text joined by "? ".
    entorno.avisos.pregunta = [&](const QString &m, const QString &titulo) {
        vistos << titulo + QStringLiteral("? ") + m;
        return ++preguntas < 3;
    };
    vistos.clear();
    imprime();
    EXPECT_EQ(preguntas, 3);
    // The shared constant holds title and message joined by a colon, so its first section is the
    // title alone.
    EXPECT_EQ(vistos.count(test::kReintentar.section(u':', 0, 0) + QStringLiteral("? ")
                  + QStringLiteral("Impresora no preparada desea reintentar...")),
        3)
        << vistos.join(u'\n').toStdString();
}

// The form's standard routine is this listing: a department's job on the chosen printer.
TEST_P(ListadoEstandarTest, TheFormsStandardRoutineIsThisListing)
{
    const PeticionListadoCierre p = aLaImpresora();
    auto dd = leeDatosDptoListado(db(), 1);
    ASSERT_TRUE(dd.ok()) << dd.error().toStdString();
    IniciaTotalesCierre(t, *dd);
    // The routines as the form receives them. The call takes just the request, the department and
    // the totals, without a connection or notices.
    const RutinasListado rutinas = rutinasListadoCierre();
    // Calling an empty std::function throws, so its presence is asserted first.
    ASSERT_TRUE(rutinas.estandar);
    const platform::Status st = rutinas.estandar(p, *dd, t);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Tickets"));
    ASSERT_EQ(trabajos.size(), 1);
    // The title line must end in CR LF, the line end the printer's job uses.
    EXPECT_TRUE(trabajos[0].contains("Listado Cierre KUZ\r\n")) << trabajos[0].toStdString();
    EXPECT_TRUE(trabajos[0].endsWith(finListadoTexto()));
}

} // namespace
