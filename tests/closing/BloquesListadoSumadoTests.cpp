// The blocks of the closing listing summed over every department: their text lines as the
// receipt printer gets them and their page items, from plain values, and what they read.
#include "closing/BloquesListadoSumado.h"
#include "closing/ListadoSumado.h"
#include "closing/SitioCierre.h"
#include "common/Texto.h"
#include "platform/core/Codepage.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/DibujoPagina.h"
#include "printing/page/RegistroPagina.h"
#include "support/HistoriaVentas.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using platform::Importe;
using printing::RegistroPagina;

namespace {

using test::eur;
using test::lineasJob;

// Both rules are 56 characters wide, the line width of the full form. The compressed summary has
// 32, so the test for it builds its own rule and cannot use these.
const QString kSimple(56, QChar(0x2500)); // 196 in CP850
const QString kDoble(56, QChar(0x2550)); // 205 in CP850

// The switches every block reads, saved and put back.
struct Interruptores
{
    // Points at the live setting in Param, so writing through it changes what the blocks see on
    // their next run. The value in antes is a copy taken before the fixture touches it.
    QString *param;
    QString antes;
};

// Fixture that holds one hand-made set of data, d and t, which texto() and pagina() render in the
// two output forms. A test changes d, t or Param first and then renders, since nothing of the
// output is kept between two calls. Only the tests that read or print through db() depend on
// stored rows.
class BloquesListadoSumadoTest : public test::SitioCierre
{
protected:
    // Leaves the fixture in the full, uncompressed form with the optional blocks switched on, so a
    // test needs to change only the thing it is about.
    void SetUp() override
    {
        SitioCierre::SetUp();
        // A skip raised in the base SetUp only returns from that function, so this one has to stop
        // by itself. The list of saved switches is then still empty and TearDown has no setting to
        // put back.
        if (IsSkipped())
            return;
        // The eleven switches are saved before the two loops below overwrite them. A switch set by
        // a test but absent from this list would keep its value for the tests that run after it.
        for (QString *p : { &Param.lLaser, &Param.lCierreComprimido, &Param.lZelt,
                 &Param.lFormatoImpHestrava, &Param.lNoVerEstadisMesasCierre, &Param.lDonativo,
                 &Param.lPideTotalesCierre, &Param.lDesayunos, &Param.lControlPresencia,
                 &Param.lDetallaInfoCostesCierre, &Param.lImprimeResumenBeneficio })
            guardados.push_back({ p, *p });
        // These six at "0" give the plain listing: full width, hours shown, tips in one amount,
        // and cash without the card tips taken off.
        for (QString *p :
            { &Param.lLaser, &Param.lCierreComprimido, &Param.lZelt, &Param.lFormatoImpHestrava,
                &Param.lNoVerEstadisMesasCierre, &Param.lPideTotalesCierre })
            *p = QStringLiteral("0");
        // These five at "1" bring in the donations, the breakfasts, the staff cost with its detail
        // and the month summary. Together with the six above they cover the eleven saved switches.
        for (QString *p : { &Param.lDonativo, &Param.lDesayunos, &Param.lControlPresencia,
                 &Param.lDetallaInfoCostesCierre, &Param.lImprimeResumenBeneficio })
            *p = QStringLiteral("1");

        d.dpto.departamento = 1;
        // The position in this list is the column used in totalFormaPago and tiquetsFormaPago, so
        // a form added or moved here needs those filled to match. The third form is the
        // invitation, which has a row of its own but is left out of "Totales". The two longer
        // names are there to be cut: the text keeps 9 characters, as in "Invitació".
        d.dpto.formas = { { 1, 0, QStringLiteral("Efectivo") },
            { 2, 1, QStringLiteral("Visa Oro Plus") }, { 5, 3, QStringLiteral("Invitación") } };
        // Goes after the forms are set, because it takes the department, and before the amounts,
        // because it starts the totals afresh. Called after them it would wipe what the next lines
        // fill in.
        IniciaTotalesCierre(t, d.dpto);
        // First index is the shift, with 0 morning, 1 afternoon, 2 night and 3 the day; the second
        // is the form's position. Entry 3 is written by hand, so it has to be kept equal to the
        // sum of the shifts: 0.10 + 0.20 = 0.30 for cash. The day without the invitation's 20 is
        // 0.30 + 999.70 = 1000, a round production that makes the percentages easy to follow.
        t.totalFormaPago[0][0] = eur("0.10");
        t.totalFormaPago[1][0] = eur("0.20");
        t.totalFormaPago[3][0] = eur("0.30");
        t.totalFormaPago[2][1] = eur("999.70");
        t.totalFormaPago[3][1] = eur("999.70");
        t.totalFormaPago[1][2] = eur("20");
        t.totalFormaPago[3][2] = eur("20");
        // Three shifts and then their sum, the same layout as the payment totals. The 5.80 of the
        // third group is there to show the rounding to 6 in pesetas.
        t.comensales = { 3, 0, 2, 5 };
        t.comida = { eur("10"), Importe(), Importe(), eur("10") };
        t.bebida = { Importe(), eur("5"), Importe(), eur("5") };
        t.otros = { Importe(), Importe(), eur("5.80"), eur("5.80") };
        // Indexed by the hour in which the slot starts, so 15 is printed as "15-16". The entries
        // 0, 15 and 23 fall in the first, second and third column of the hours table and include
        // both ends of the day.
        t.tiquetsHora[0] = 1;
        t.tiquetsHora[15] = 12;
        t.tiquetsHora[23] = 3;

        DatosInforme &i = d.informe;
        i.departamento = 1;
        i.nombreDpto = QStringLiteral("Salón");
        i.fecha = QDate(2026, 12, 17);
        i.tiquetsFormaPago = { 100, 2, 1 };
        // Only the shifts are given here, unlike the totals above; the fourth column of "Total
        // Abonos" is worked out from them.
        i.abonos = { Importe(), eur("-12.30"), Importe() };
        i.mesasPendientes = 3;
        // In the order of the printed rows: lines voided, tables voided, tickets voided, tickets
        // modified. The 1 and the 2 differ so that two swapped rows would show.
        i.operaciones = { 1, 0, 2, 0 };
        // The amounts by shift and their sum, 1.50 + 0 + 2 = 3.50. The usual tips table prints
        // only the sum; the form by shift prints the others, rounded to whole numbers.
        i.tips = { { QStringLiteral("Visa"), { eur("1.50"), Importe(), eur("2") }, eur("3.50") } };
        i.caja = CajaDia { { { QStringLiteral("Efectivo"), eur("50") } }, eur("50") };
        i.donativos = eur("1.50");
        // Served and extras. The line prints the difference as served, 12 - 2 = 10, and the 2 as
        // not contracted.
        d.desayunos = DesayunosSala { 12, 2 };
        // The first stay is 8.5 hours at 10, so 85. The second leaves at 00:00, which counts as
        // still open and costs 0. The last person has no stay and still gets a heading line, but
        // no total.
        d.personal = { { QStringLiteral("María López"),
                           { { QTime(9, 0), QTime(17, 30), eur("10") },
                               { QTime(18, 0), QTime(0, 0), eur("10") } } },
            { QStringLiteral("Pepe"), {} } };
        // Three decimals on purpose: the service summary prints 333,333 while the month summary
        // rounds to 333,33. The profit is taken from the unrounded figure, 1000 - 333.333 - 85 =
        // 581.667, and rounded to 581,67 when printed.
        t.costeMateriaPrima[3] = eur("333.333");
        t.totalInvitaciones = eur("20");
    }
    // Runs after a failed ASSERT too, so the global settings go back even when a test stops half
    // way. The printer profile is reset as well because the compressed test sets a size template
    // in it. The base goes last, as the reverse of SetUp.
    void TearDown() override
    {
        for (const Interruptores &g : guardados)
            *g.param = g.antes;
        printing::ReiniciaPerfilImpresora();
        SitioCierre::TearDown();
    }
    // Worked out from the present d and t at each call, so a test that changes the staff or the
    // raw material gets matching costs without a further step.
    CostesListadoSumado costes() const { return costesListadoSumado(d, t); }
    // Renders with only the text target set, which is what selects the receipt form. The status is
    // checked with EXPECT, so a failure is recorded and the lines produced so far still reach the
    // caller.
    QStringList texto()
    {
        printing::TrabajoTexto j;
        SalidaListadoSumado s;
        s.texto = &j;
        const platform::Status st = imprimeBloquesListadoSumado(s, d, t, costes());
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return lineasJob(j.bytes());
    }
    // Same data and same call as texto(), with only the page target set. In the result a row is
    // its items as "text@column" joined by "|", and a drawn rule is "-from..to".
    QStringList pagina()
    {
        RegistroPagina r;
        SalidaListadoSumado s;
        s.pagina = &r;
        const platform::Status st = imprimeBloquesListadoSumado(s, d, t, costes());
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return test::dibujo(r);
    }

    // Filled once in SetUp and only read later: by TearDown to restore, and by the switches test
    // as the list of settings to save around a case.
    std::vector<Interruptores> guardados;
    // Each test gets a new fixture object, so changes to d and t do not reach the next test.
    // Within a test they do stay, so a loop over cases has to restore or refill what it touched.
    DatosListadoSumado d;
    TotalesCierre t;
};
KUZ_INSTANTIATE_DB_TEST(BloquesListadoSumadoTest);

// Every block of the full text form in order, the open day's after the payment forms: the
// count cut to 2 ("10" for 100), the totals without the invitation, the credit notes in euros,
// the breakfasts, the staff cost (an open stay adds nothing), the profit before the ratio, and
// the service and month summaries (the month repeats the day without rows of its own).
TEST_P(BloquesListadoSumadoTest, TheFullTextFormPrintsEveryBlockInOrder)
{
    // The rule under the name and under the amount in the tips and cash tables, which is two of
    // these with a space between.
    const QString r15(15, QChar(0x2500));
    // Two percentages here have different bases. "Ratio %" is cost over production, (333.333 + 85)
    // / 1000 = 41,83, while the 58,17 % of the summaries is profit over production, 581.667 /
    // 1000. The adjoining kDoble or kSimple pairs are the end of one block and the start of the
    // next, so a block that leaves takes its own rules with it. The list has 92 lines, the base
    // for the line counts in the switches test.
    const QStringList esperado = { "Efectivo         0,10      0,20      0,00       0,30 100<0>",
        "Visa Oro         0,00      0,00    999,70      999,70 2 <0>",
        "Invitació        0,00     20,00      0,00       20,00 1 <0>", kSimple,
        "Totales          0,10      0,20    999,70     1000,00", kSimple,
        "Pax                 3         0         2           5",
        "Comida          10,00      0,00      0,00       10,00",
        "Bebida           0,00      5,00      0,00        5,00",
        "Otros            0,00      0,00      5,80        5,80",
        "Total Abonos     0,00    -12,30      0,00      -12,30", kSimple,
        "Mesas Abiertas Pendientes:        3", kSimple, "Lineas  Anuladas:                 1",
        "Mesas   Anuladas:                 0", "Tickets Anulados:                 2",
        "Tickets Modificados:              0", kSimple,
        "00-01:         1   08-09:          0   16-17:          0",
        "01-02:         0   09-10:          0   17-18:          0",
        "02-03:         0   10-11:          0   18-19:          0",
        "03-04:         0   11-12:          0   19-20:          0",
        "04-05:         0   12-13:          0   20-21:          0",
        "05-06:         0   13-14:          0   21-22:          0",
        "06-07:         0   14-15:          0   22-23:          0",
        "07-08:         0   15-16:         12   23-24:          3", kDoble, "Tips     ",
        QString(9, QChar(0x2500)), "Forma Pago              Importe", r15 + " " + r15,
        "Visa                       3,50", r15 + " " + r15, "          Total            3,50",
        "Caja del Dia", "            Forma Pago              Importe",
        "            " + r15 + " " + r15, "            Efectivo                  50,00",
        "            " + r15 + " " + r15, "            Total:                    50,00", kDoble,
        "Total Donativos:1,50", kDoble, kDoble, "* Serv. Servidos: 10  * Serv. NO Contratados: 2",
        kDoble, kDoble, " ****** Costes Camareros ******",
        "María López: ", "------ 09:00:00 > 17:30:00 : Total: 85,00 EUR",
        "------ 18:00:00 > 00:00:00 : Total: 0,00 EUR", "Total: 85,00 EUR",
        "*******************************", "Pepe: ", kDoble, "Total Costes Personal: 85,00 EUR",
        kDoble, "Total Beneficio: 581,67 EUR  Ratio % : 41,83", kSimple, "Resumen Servicio Salón",
        "", "Cierre Día : 17/12/2026", "",
        "               Producción:              ", "               1000 euros               ", "",
        "              Invitaciones:             ", "                20 euros                ", "",
        "          Coste materia Prima:          ", "              333,333 euros             ", "",
        "             Coste Personal:            ", "                85 euros                ", "",
        "               Beneficio:               ", "              581,67 euros              ",
        "                 58,17%                 ", kSimple, kSimple, "Resumen Servicio Salón", "",
        "Cierre Día : 17/12/2026", "", "                     [Cierre Hoy]       [Acumulado]", "",
        "Total Producción Día: 1000 EUR          1000 EUR",
        "Coste Materia Prima : 333,33 EUR 33,33 % 333,33 EUR 33,33 %",
        "Coste Total Personal: 85,00 EUR  8,5 % 85,00 EUR  8,50 %",
        "Total Beneficio Dia : 581,67 EUR 58,17 % 581,67 EUR 58,17 %",
        "Total Invitaciones  :   20 EUR            20 EUR" };
    const QStringList l = texto();
    // Has to be an ASSERT: the loop below indexes both lists with the same i, and a shorter
    // expected list would be read past its end.
    ASSERT_EQ(l.size(), esperado.size()) << l.join(u'\n').toStdString();
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i], esperado[i]) << "line " << i;
    EXPECT_EQ(l[0].size(), 56 + 3); // the row, its NUL shown as "<0>"
    // The day's percentage has one decimal and the month's two, and the row must still fill the 56
    // characters exactly. It is looked up by its text, so a line added higher up does not shift
    // the index; the sizes already match, so the index is valid in l.
    EXPECT_EQ(
        l[int(esperado.indexOf("Coste Total Personal: 85,00 EUR  8,5 % 85,00 EUR  8,50 %"))].size(),
        56);
}

// The page: the forms and values at their columns, the totals twice between rules, the hours
// and tips as the X/Z draws them, and the blocks that only exist as text (the cash, the
// breakfasts, the staff heading, the month) one line each at the margin, without control codes.
TEST_P(BloquesListadoSumadoTest, ThePageFormPlacesRowsAtColumnsAndTextBlocksAtTheMargin)
{
    // Rules on the page are drawn and not text, and come in two lengths: 14.50 between the main
    // blocks and 13.00 around the tips, the donations and the staff total.
    const QString regla = QStringLiteral("-0.00..14.50"), corta = QStringLiteral("-0.00..13.00");
    const QString r15(15, QChar(0x2500));
    // The names are whole here, as "Visa Oro Plus", since the columns have fixed positions and no
    // cut to 9 characters is needed. The four counts of voided and modified items belong to the
    // text form only: after the open tables the page goes straight on to the hours.
    QStringList esperado = { "Efectivo@0.00|0,10@3.00|0,20@4.50|0,00@6.00|0,30@7.50|100@9.00",
        "Visa Oro Plus@0.00|0,00@3.00|0,00@4.50|999,70@6.00|999,70@7.50|2@9.00",
        "Invitación@0.00|0,00@3.00|20,00@4.50|0,00@6.00|20,00@7.50|1@9.00", regla,
        "Totales  @0.00|0,10@3.00|0,20@4.50|999,70@6.00|1000,00@7.50", regla,
        "Totales  @0.00|0,10@3.00|0,20@4.50|999,70@6.00|1000,00@7.50", regla,
        "Pax      @0.00|3@3.00|0@4.50|2@6.00|5@7.50",
        "Comida   @0.00|10,00@3.00|0,00@4.50|0,00@6.00|10,00@7.50",
        "Bebida   @0.00|0,00@3.00|5,00@4.50|0,00@6.00|5,00@7.50",
        "Otros    @0.00|0,00@3.00|0,00@4.50|5,80@6.00|5,80@7.50",
        "Total Abonos@0.00|0,00@3.00|-12,30@4.50|0,00@6.00|-12,30@7.50", regla,
        "Mesas Abiertas Pendientes: @0.00|3@6.00", regla };
    // Eight rows of three slots each, 8 hours apart. With i = 7 the row reads 07-08 with 0, 15-16
    // with 12 and 23-24 with 3. The hours are padded to two digits with zeros, the counts are not.
    for (int i = 0; i < 8; ++i)
        esperado << QStringLiteral("%1-%2:@0.00|%3@2.00|%4-%5:@4.50|%6@6.00|%7-%8:@7.50|%9@9.00")
                        .arg(i, 2, 10, QLatin1Char('0'))
                        .arg(i + 1, 2, 10, QLatin1Char('0'))
                        .arg(t.tiquetsHora[size_t(i)])
                        .arg(i + 8, 2, 10, QLatin1Char('0'))
                        .arg(i + 9, 2, 10, QLatin1Char('0'))
                        .arg(t.tiquetsHora[size_t(i + 8)])
                        .arg(i + 16, 2, 10, QLatin1Char('0'))
                        .arg(i + 17, 2, 10, QLatin1Char('0'))
                        .arg(t.tiquetsHora[size_t(i + 16)]);
    // The + binds tighter than <<, so a text and its "@0.00" are joined before they enter the
    // list. Amounts end in the euro sign on the page, where the receipt text has "EUR".
    esperado << regla << "Tips     @0.00" << corta << "Forma Pago              Importe@0.00"
             << corta << "Visa                       3,50@0.00" << corta
             << "          Total            3,50@0.00"
             << "Caja del Dia@0.00"
             << "            Forma Pago              Importe@0.00"
             << "            " + r15 + " " + r15 + "@0.00"
             << "            Efectivo                  50,00@0.00"
             << "            " + r15 + " " + r15 + "@0.00"
             << "            Total:                    50,00@0.00" << corta
             << "Total Donativos:1,50@0.00" << corta << kDoble + "@0.00"
             << "* Serv. Servidos: 10  * Serv. NO Contratados: 2@0.00" << kDoble + "@0.00"
             << kDoble + "@0.00"
             << " ****** Costes Camareros ******@0.00"
             << "María López: @0.00"
             << "------ 09:00:00 > 17:30:00 : Total: 85,00 €@0.00"
             << "------ 18:00:00 > 00:00:00 : Total: 0,00 €@0.00"
             << "Total: 85,00 €@0.00"
             << "*******************************@0.00"
             << "Pepe: @0.00" << corta << "Total Costes Personal: 85,00 €@0.00" << corta
             << "Total Beneficio: 581,67 €    Ratio % : 41,83@0.00";
    // The service summary's empty lines are a blank on the page, and it has no opening rule.
    const QStringList servicio = { "Resumen Servicio Salón", " ", "Cierre Día : 17/12/2026", " ",
        "               Producción:              ", "               1000 euros               ", " ",
        "              Invitaciones:             ", "                20 euros                ", " ",
        "          Coste materia Prima:          ", "              333,333 euros             ", " ",
        "             Coste Personal:            ", "                85 euros                ", " ",
        "               Beneficio:               ", "              581,67 euros              ",
        "                 58,17%                 " };
    for (const QString &l : servicio)
        esperado << l + "@0.00";
    // The service summary closes with a drawn rule, while the month summary opens with the 56
    // characters as a line of text. The two look alike on paper but are different items here.
    esperado << regla << kSimple + "@0.00";
    // Spacing differs from the text form, because the one-character sign leaves room to line up
    // the amounts. The lines are therefore written out again and not derived from the others.
    const QStringList mes = { "Resumen Servicio Salón", " ", "Cierre Día : 17/12/2026", " ",
        "                     [Cierre Hoy]       [Acumulado]", " ",
        "Total Producción Día:   1000 €            1000 €",
        "Coste Materia Prima : 333,33 € 33,33 %  333,33 € 33,33 %",
        "Coste Total Personal:  85,00 €   8,5 %   85,00 €  8,50 %",
        "Total Beneficio Dia : 581,67 € 58,17 %  581,67 € 58,17 %",
        "Total Invitaciones  :     20 €              20 €" };
    for (const QString &l : mes)
        esperado << l + "@0.00";
    // One comparison of the whole list, so the order, a missing item and an extra item all fail
    // here.
    EXPECT_EQ(pagina(), esperado);
}

// What the switches and the department change, each against the full text form above: the
// split in pesetas (and no credit notes), a currency that is neither, the cash less the card
// tips with lZelt (also in every column of "Totales  "), the tips by shift, no hours, no staff
// detail, no staff cost, no month summary, no cash row and donations of 0.
TEST_P(BloquesListadoSumadoTest, TheSwitchesChangeTheirLinesOnly)
{
    // Taken before any case changes something. All the differences below are measured against this
    // listing.
    const QStringList base = texto();
    const QString r15(15, QChar(0x2500));
    // The staff cost's detail and the service summary, which both switches take away.
    const QStringList costes = { " ****** Costes Camareros ******",
        "María López: ", "------ 09:00:00 > 17:30:00 : Total: 85,00 EUR",
        "------ 18:00:00 > 00:00:00 : Total: 0,00 EUR", "Total: 85,00 EUR",
        "*******************************", "Pepe: ", "Total Costes Personal: 85,00 EUR",
        "Total Beneficio: 581,67 EUR  Ratio % : 41,83",
        "               Producción:              ", "               1000 euros               ",
        "              Invitaciones:             ", "                20 euros                ",
        "          Coste materia Prima:          ", "              333,333 euros             ",
        "             Coste Personal:            ", "                85 euros                ",
        "               Beneficio:               ", "              581,67 euros              ",
        "                 58,17%                 " };
    struct Caso
    {
        const char *nombre;
        // Changes d or Param in place through the captured fixture. The loop undoes it after
        // rendering, so a case must not touch anything else, t included.
        std::function<void()> prepara;
        // In listing order and with repeats: a base line that occurs twice and disappears is named
        // twice, like the rule of the tips table.
        QStringList quitadas, anadidas;
        int lineas; // the listing's lines in all
    };
    const std::vector<Caso> casos = {
        { "pesetas", [&] { d.dpto.moneda = QStringLiteral("PTA"); },
            { "Comida          10,00      0,00      0,00       10,00",
                "Bebida           0,00      5,00      0,00        5,00",
                "Otros            0,00      0,00      5,80        5,80",
                "Total Abonos     0,00    -12,30      0,00      -12,30" },
            { "Comida             10         0         0          10",
                "Bebida              0         5         0           5",
                "Otros               0         0         6           6" },
            91 },
        { "another currency", [&] { d.dpto.moneda = QStringLiteral("USD"); },
            { "Comida          10,00      0,00      0,00       10,00",
                "Bebida           0,00      5,00      0,00        5,00",
                "Otros            0,00      0,00      5,80        5,80",
                "Total Abonos     0,00    -12,30      0,00      -12,30" },
            {}, 88 },
        { "lZelt",
            [&] {
                // Card tips come off the cash, shift by shift: 0.10 - 1 = -0.90, 0.20 - 0.50 =
                // -0.30, 0 - 2 = -2.00, and 0.30 - 3.50 = -3.20 for the day. "Totales" drops by
                // the same amounts, so the day goes from 1000 to 996,50. The cash row also changes
                // its label and loses its ticket count.
                Param.lZelt = QStringLiteral("1");
                d.informe.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
            },
            { "Efectivo         0,10      0,20      0,00       0,30 100<0>",
                "Totales          0,10      0,20    999,70     1000,00" },
            { "Efec-Tips Tarj    -0,90     -0,30     -2,00       -3,20",
                "Totales         -0,90     -0,30    997,70      996,50" },
            92 },
        { "lZelt and a cash form named \"Efectivo \"",
            [&] {
                Param.lZelt = QStringLiteral("1");
                d.informe.tipsTarjeta = { eur("1"), eur("0.50"), eur("2") };
                // The trailing space means the name is no longer exactly "Efectivo", so its row
                // stays as it was. The totals still lose the tips, which shows that the two steps
                // do not depend on each other.
                d.dpto.formas[0].descripcion = QStringLiteral("Efectivo ");
            },
            { "Totales          0,10      0,20    999,70     1000,00" },
            { "Totales         -0,90     -0,30    997,70      996,50" }, 92 },
        { "tips by shift", [&] { Param.lFormatoImpHestrava = QStringLiteral("1"); },
            { "Forma Pago              Importe", QString("") + r15 + " " + r15 + "",
                "Visa                       3,50", QString("") + r15 + " " + r15 + "",
                "          Total            3,50" },
            { "Forma Pago       Mañana     Tarde     Noche      Total",
                "Visa                 2         0         2           4",
                "Total Propinas             3,50" },
            92 },
        { "no hours", [&] { Param.lNoVerEstadisMesasCierre = QStringLiteral("1"); },
            { "00-01:         1   08-09:          0   16-17:          0",
                "01-02:         0   09-10:          0   17-18:          0",
                "02-03:         0   10-11:          0   18-19:          0",
                "03-04:         0   11-12:          0   19-20:          0",
                "04-05:         0   12-13:          0   20-21:          0",
                "05-06:         0   13-14:          0   21-22:          0",
                "06-07:         0   14-15:          0   22-23:          0",
                "07-08:         0   15-16:         12   23-24:          3" },
            {}, 84 },
        { "no staff detail", [&] { Param.lDetallaInfoCostesCierre = QStringLiteral("0"); }, costes,
            {}, 59 },
        // Without the staff cost the month sees 0 for it and for the profit.
        { "no staff cost", [&] { Param.lControlPresencia = QStringLiteral("0"); },
            costes
                + QStringList { "Coste Total Personal: 85,00 EUR  8,5 % 85,00 EUR  8,50 %",
                    "Total Beneficio Dia : 581,67 EUR 58,17 % 581,67 EUR 58,17 %" },
            { "Coste Total Personal: 0,00 EUR     0 %  0,00 EUR  0,00 %",
                "Total Beneficio Dia :    0 EUR     0 %     0 EUR  0,00 %" },
            59 },
        { "no month summary", [&] { Param.lImprimeResumenBeneficio = QStringLiteral("0"); },
            { "                     [Cierre Hoy]       [Acumulado]",
                "Total Producción Día: 1000 EUR          1000 EUR",
                "Coste Materia Prima : 333,33 EUR 33,33 % 333,33 EUR 33,33 %",
                "Coste Total Personal: 85,00 EUR  8,5 % 85,00 EUR  8,50 %",
                "Total Beneficio Dia : 581,67 EUR 58,17 % 581,67 EUR 58,17 %",
                "Total Invitaciones  :   20 EUR            20 EUR" },
            {}, 80 },
        { "no cash row, donations of 0",
            [&] {
                // Two kinds of nothing. A cash row that is absent removes its six lines, while a
                // donation total that is present with the value 0 still prints "0,00".
                d.informe.caja.reset();
                d.informe.donativos = Importe();
            },
            { "Caja del Dia", "            Forma Pago              Importe",
                QString("            ") + r15 + " " + r15 + "",
                "            Efectivo                  50,00",
                QString("            ") + r15 + " " + r15 + "",
                "            Total:                    50,00", "Total Donativos:1,50" },
            { "Total Donativos:0,00" }, 86 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A full copy of d, so a case may change any part of it without listing what it changed.
        const DatosListadoSumado antes = d;
        std::vector<QString> valores;
        // Kept in the order of guardados, so the same index puts the value back in the right
        // setting below.
        for (const Interruptores &g : guardados)
            valores.push_back(*g.param);
        c.prepara();
        const QStringList l = texto();
        // Restored straight after rendering and before the checks, so the next case starts from
        // the base even when this one fails.
        d = antes;
        for (size_t i = 0; i < guardados.size(); ++i)
            *guardados[i].param = valores[i];
        QStringList quitadas, anadidas;
        // Looks for the text only, so a line that moved, or one of several equal lines that left,
        // is not seen here. The order is covered by the full form test and the copies by the count
        // below.
        for (const QString &s : base)
            if (!l.contains(s))
                quitadas << s;
        for (const QString &s : l)
            if (!base.contains(s))
                anadidas << s;
        EXPECT_EQ(quitadas, c.quitadas) << quitadas.join(u'\n').toStdString();
        EXPECT_EQ(anadidas, c.anadidas) << anadidas.join(u'\n').toStdString();
        // Catches what the two searches cannot: rules, blanks and headings that occur more than
        // once in the listing.
        EXPECT_EQ(l.size(), c.lineas);
    }
}

// What a stay costs: its span to the minute, overnight past midnight, nothing while it is open
// or when its times do not read, and the person's cost per hour (none costs nothing).
TEST_P(BloquesListadoSumadoTest, EachStayCostsItsHoursAtThePersonsRate)
{
    struct Caso
    {
        QTime entrada, salida;
        // An empty value is a person without a stored cost per hour, which gives 0 and not an
        // error. It is a different case from a stay that is still open.
        std::optional<Importe> costeHora;
        const char *fila; // after "------ "
        const char *total;
    };
    // The span is cut to whole minutes and then turned into hours with two decimals before it is
    // multiplied. For 10:00 to 10:40:59 that is 40 minutes, 0.67 hours, and 0.67 x 10 = 6,70;
    // without the rounding of the hours it would be 6,67. A leaving time before the arrival adds a
    // day, so 22:00 to 04:00 is 6 hours, but exactly 00:00 means still open. A time that does not
    // read prints as an empty text.
    const Caso casos[] = {
        { QTime(9, 0), QTime(17, 30), eur("10"), "09:00:00 > 17:30:00 : Total: 85,00 EUR",
            "85,00" },
        { QTime(8, 0), QTime(21, 0), eur("10"), "08:00:00 > 21:00:00 : Total: 130,00 EUR",
            "130,00" },
        { QTime(22, 0), QTime(4, 0), eur("10"), "22:00:00 > 04:00:00 : Total: 60,00 EUR", "60,00" },
        { QTime(10, 0), QTime(10, 40, 59), eur("10"), "10:00:00 > 10:40:59 : Total: 6,70 EUR",
            "6,70" },
        { QTime(10, 0), QTime(0, 0), eur("10"), "10:00:00 > 00:00:00 : Total: 0,00 EUR", "0,00" },
        { QTime(9, 0), QTime(17, 30), std::nullopt, "09:00:00 > 17:30:00 : Total: 0,00 EUR",
            "0,00" },
        { QTime(), QTime(17, 30), eur("10"), " > 17:30:00 : Total: 0,00 EUR", "0,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fila);
        // Replaces the whole staff by one person with one stay, so the stay's cost, the person's
        // total and the listing's staff total must be the same figure.
        d.personal = { { QStringLiteral("Ana"), { { c.entrada, c.salida, c.costeHora } } } };
        const QStringList l = texto();
        const int i = int(l.indexOf(QStringLiteral("Ana: ")));
        // The two checks after this one index from i, and a missing heading would give -1 and
        // compare unrelated lines.
        ASSERT_GE(i, 0) << l.join(u'\n').toStdString();
        EXPECT_EQ(l[i + 1], QStringLiteral("------ ") + QString::fromUtf8(c.fila));
        EXPECT_EQ(l[i + 2], QStringLiteral("Total: %1 EUR").arg(QString::fromUtf8(c.total)));
        EXPECT_TRUE(l.contains(
            QStringLiteral("Total Costes Personal: %1 EUR").arg(QString::fromUtf8(c.total))));
    }
}

// The profit over production: the day's line before the stock movements replace the raw
// material, then the service summary with the replaced one; a production of 0 gives 0 %.
TEST_P(BloquesListadoSumadoTest, TheProfitIsProductionLessRawMaterialAndStaff)
{
    struct Caso
    {
        const char *produccion, *materiaPrima;
        // Three states in practice: absent leaves the raw material as it is, and a value takes its
        // place in the service summary only. In the last case the day's line stays at 1000 - 300 -
        // 250 = 450, while the summary has 1000 - 100 - 250 = 650, which is 65%.
        std::optional<const char *> movimientos; // ActivaCalculoMPCierre: ALM_EntSal's cost
        bool personal; // 12,5 hours at 20,00: 250
        const char *linea; // "Total Beneficio: "
        const char *beneficio, *porcentaje; // the service summary's
    };
    // "Ratio %" is the cost side: (300 + 250) / 1000 = 55, next to a profit of 45%. In the second
    // case no staff is present, so 1000 - 333.333 = 666,67. With a production of 0 both
    // percentages are 0, since there is nothing to divide by, and the profit is still -10.
    const Caso casos[] = {
        { "1000", "300", std::nullopt, true, "450,00 EUR  Ratio % : 55,00", "450 euros", "45%" },
        { "1000", "333.333", std::nullopt, false, "666,67 EUR  Ratio % : 33,33", "666,67 euros",
            "66,67%" },
        { "0", "10", std::nullopt, false, "-10,00 EUR  Ratio % : 0,00", "-10 euros", "0%" },
        { "1000", "300", "100", true, "450,00 EUR  Ratio % : 55,00", "650 euros", "65%" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.materiaPrima);
        // Clears the fixture's amounts and those of the case before. Without it the 999.70 of the
        // card would remain and be added to the production.
        IniciaTotalesCierre(t, d.dpto);
        // The shift and the day are set together, because the totals do not add themselves up. The
        // whole production goes in the first form, which is not the invitation and so counts.
        t.totalFormaPago[0][0] = t.totalFormaPago[3][0] = eur(c.produccion);
        t.costeMateriaPrima[3] = eur(c.materiaPrima);
        // Emptied each time so that one case's stock movements cannot replace the raw material of
        // another.
        d.costeEntradasSalidas.reset();
        if (c.movimientos)
            d.costeEntradasSalidas = eur(*c.movimientos);
        // The fixture's two people would add their 85 to the cost, so the staff is emptied even
        // for the cases without any.
        d.personal.clear();
        if (c.personal)
            d.personal
                = { { QStringLiteral("Ana"), { { QTime(8, 0), QTime(20, 30), eur("20") } } } };
        const QStringList l = texto();
        EXPECT_TRUE(l.contains(QStringLiteral("Total Beneficio: ") + QString::fromUtf8(c.linea)))
            << l.join(u'\n').toStdString();
        // The label is centred in its 40 characters, and the padding is part of the search. That
        // keeps it apart from "Total Beneficio", which comes earlier in the listing.
        const int i = int(l.indexOf(QStringLiteral("               Beneficio:               ")));
        ASSERT_GE(i, 0);
        // Compared without trimming, so the centring is checked too: AjustaCampo with "C" and 40
        // pads the amount on both sides.
        EXPECT_EQ(l[i + 1],
            QString::fromUtf8(c.beneficio).trimmed().isEmpty()
                ? QString()
                : common::AjustaCampo(
                    QString::fromUtf8(c.beneficio), QStringLiteral("C"), 40, u' '));
        EXPECT_EQ(l[i + 2].trimmed(), QString::fromUtf8(c.porcentaje));
        // The line above trims the text, so the width of 40 has to be checked on its own.
        EXPECT_EQ(l[i + 2].size(), 40);
    }
}

// The month beside the day: the department's rows when there are some (an empty sum of
// invitations prints nothing before the sign), percentages of 0 over a month without
// production.
TEST_P(BloquesListadoSumadoTest, TheMonthColumnTakesTheStoredRowsOfTheMonth)
{
    // Production, raw material, staff, profit and invitations, in that order. Percentages are over
    // the month's own production: 500 / 2000 = 25, 100.50 / 2000 = 5,03 and 1399.50 / 2000 =
    // 69,98. The day's column keeps the figures of the fixture.
    d.mes = MesProduccion { eur("2000"), eur("500"), eur("100.50"), eur("1399.50"), std::nullopt };
    QStringList l = texto();
    // The month summary is the last block while nothing compressed is printed, so its rows can be
    // counted from the end of the listing.
    EXPECT_EQ(l.mid(l.size() - 5).join(u'\n').toStdString(),
        QStringList({ "Total Producción Día: 1000 EUR          2000 EUR",
                        "Coste Materia Prima : 333,33 EUR 33,33 % 500,00 EUR 25,00 %",
                        "Coste Total Personal: 85,00 EUR  8,5 % 100,50 EUR 5,03 %",
                        "Total Beneficio Dia : 581,67 EUR 58,17 % 1399,5 EUR 69,98 %",
                        "Total Invitaciones  :   20 EUR                 EUR" })
            .join(u'\n')
            .toStdString());
    // The profit is taken from the stored row and not worked out: with 0 produced and 5 of raw
    // material it prints 0 and not -5. The invitations have a value this time, so the 3 appears
    // where the case above had only the sign.
    d.mes = MesProduccion { Importe(), eur("5"), Importe(), Importe(), eur("3") };
    l = texto();
    EXPECT_EQ(l.mid(l.size() - 4).join(u'\n').toStdString(),
        QStringList({ "Coste Materia Prima : 333,33 EUR 33,33 %  5,00 EUR     0 %",
                        "Coste Total Personal: 85,00 EUR  8,5 %  0,00 EUR     0 %",
                        "Total Beneficio Dia : 581,67 EUR 58,17 %     0 EUR     0 %",
                        "Total Invitaciones  :   20 EUR             3 EUR" })
            .join(u'\n')
            .toStdString());
}

// The compressed summary for narrow paper: 32-character rules, four lines per form, the shift
// totals without the invitation and the cut, then the breakfasts and the costs; the page draws
// its lines at the margin without the size codes, and a size template wraps the forms' totals.
TEST_P(BloquesListadoSumadoTest, TheCompressedSummaryReplacesTheFullReportsBlocks)
{
    // Put back by TearDown, as this switch is among the saved ones.
    Param.lCierreComprimido = QStringLiteral("1");
    const QString doble(32, QChar(0x2550));
    // Names are cut or padded to 10 characters here, "Visa Oro P", one more than in the full form.
    // The invitation has its four lines, yet the day's total is 1000,00 without its 20. Five
    // heading lines, twelve for the forms, a blank and six for the totals make 24 lines.
    const QStringList resumen = { doble, "Listado X  17/12/2026", doble, "Departamento: Salón",
        doble, "Mañana Efectivo   Total: 0,10    ", "Tarde  Efectivo   Total: 0,20    ",
        "Noche  Efectivo   Total: 0,00    ", "Totales Efectivo  : 0,30      ",
        "Mañana Visa Oro P Total: 0,00    ", "Tarde  Visa Oro P Total: 0,00    ",
        "Noche  Visa Oro P Total: 999,70  ", "Totales Visa Oro P: 999,70    ",
        "Mañana Invitación Total: 0,00    ", "Tarde  Invitación Total: 20,00   ",
        "Noche  Invitación Total: 0,00    ", "Totales Invitación: 20,00     ", "", doble,
        "Totales Mañana:              0,10", "Totales Tarde :              0,20",
        "Totales Noche :            999,70", "Totales Dia   :           1000,00", doble };
    QStringList l = texto();
    // The slices below reach up to index 28: an empty first line, the 24 of the summary and four
    // more. Stopping here keeps a short listing from giving only a confusing difference.
    ASSERT_GE(l.size(), 30);
    // The text's descriptions carry the NUL of the receipt printer's conversion.
    QStringList sinNul = l.mid(1, resumen.size());
    for (QString &s : sinNul)
        s.remove(QStringLiteral("<0>"));
    EXPECT_EQ(sinNul.join(u'\n').toStdString(), resumen.join(u'\n').toStdString());
    EXPECT_EQ(l[0], QString());
    // What follows the summary: the cut command, a form feed, and then the breakfasts, whose
    // opening rule also has 32 characters. The blocks after the cut are therefore on a separate
    // piece of paper.
    EXPECT_EQ(l.mid(resumen.size() + 1, 4),
        QStringList({ QStringLiteral("\x1D"
                                     "VB<0>"),
            QStringLiteral("\x0C"), doble,
            QStringLiteral("* Serv. Servidos: 10  * Serv. NO Contratados: 2") }));
    // The cash and the open tables are blocks of the full form, so neither may come after the cut.
    EXPECT_FALSE(l.contains(QStringLiteral("Caja del Dia")));
    EXPECT_FALSE(l.contains(QStringLiteral("Mesas Abiertas Pendientes:        3")));
    // The cost blocks further down also take the narrow rule, not just the summary.
    EXPECT_TRUE(l.contains(QString(32, QChar(0x2500))));

    QStringList enPagina;
    // An empty text line becomes a single blank on the page, as in the full form.
    for (const QString &s : resumen)
        enPagina << (s.isEmpty() ? QStringLiteral(" ") : s) + "@0.00";
    // Unlike the text, the page starts with the summary itself, so the comparison begins at 0 and
    // not at 1.
    const QStringList p = pagina();
    EXPECT_EQ(
        p.mid(0, enPagina.size()).join(u'\n').toStdString(), enPagina.join(u'\n').toStdString());

    // The template is a text expression in which ~ stands for the size. The lines below show it
    // filled with 1 for the label and 33 for the amount; character 33 is "!", which is why the
    // amount is preceded by two of them. The profile is global and goes back to its start values
    // in TearDown.
    printing::Perfil.cImpTamano = QStringLiteral("CHR(27) & \"!\" & CHR(~)");
    l = texto();
    EXPECT_TRUE(l.contains(QStringLiteral("<ESC>!<1>Totales Efectivo  <0>: <ESC>!!0,30<ESC>!<1>")))
        << l.join(u'\n').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("<ESC>!<1>Totales Dia         <ESC>!!1000,00")));
}

// What is read for the department and the hotel date: its stays joined to the staff of that
// department (every person listed, in code order), today's breakfasts of every department,
// the hotel date's stock movements when the department asks for them, and its month's rows.
TEST_P(BloquesListadoSumadoTest, TheReaderTakesTheDepartmentsStaysBreakfastsStockAndMonth)
{
    // Global state, so it is kept aside and emptied just for the first read.
    const QString frontInput = terminal::cFrontInput;
    terminal::cFrontInput.clear();
    // An ASSERT inside a lambda leaves only the lambda. A statement that fails marks the test as
    // failed, but the lines after the call still run.
    auto sql = [&](const QString &q, const QVariantList &v = {}) {
        auto r = db().exec(q, v);
        ASSERT_TRUE(r.ok()) << r.error().toStdString() << " " << q.toStdString();
    };
    // Two dates, because the reader uses both: stays, stock and month go by the hotel date, the
    // breakfasts by today.
    const QDate dia(2026, 12, 17), hoy(2026, 12, 18);
    const QString presencia = QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, "
                                             "FK_Camarero, Fecha, HoraEntrada, HoraSalida, Turno) "
                                             "VALUES (?, ?, ?, ?, ?, 'Mañana')");
    // Stored in the wrong order on purpose, the later stay first, so that the check on
    // estancias[0] proves the sorting by time of arrival.
    sql(presencia, { 1, 2, dia, QTime(22, 0), QTime(4, 0) });
    sql(presencia, { 1, 2, dia, QTime(9, 0), QTime(9, 40) });
    sql(presencia, { 2, 2, dia, QTime(10, 0), QTime(11, 0) }); // another department
    sql(presencia, { 1, 3, dia, QTime(10, 0), QTime(11, 0) }); // Jorge is of department 2
    sql(presencia, { 1, 2, dia.addDays(-1), QTime(10, 0), QTime(11, 0) });
    // Gives the person with the two stays no cost per hour, which has to arrive as an empty value
    // and not as 0.
    sql(QStringLiteral("UPDATE Personal SET CostePersonal = NULL WHERE IdCodPersonal = 2"));
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeControlSala = 1, ActivaCalculoMPCierre = 1 "
                       "WHERE IdDepartamento = 1"));
    const QString desayuno
        = QStringLiteral("INSERT INTO Desayunos (Fecha, Departamento, Turno, Hab, "
                         "CargosServidos, Extras) VALUES (?, ?, 'D', ?, ?, ?)");
    // Two departments on the same day add up: 3 + 4 = 7 served and 1 + 0 = 1 extra. The row of the
    // hotel date holds 9 and 9, so it would stand out if the wrong date were used.
    sql(desayuno, { hoy, 1, QStringLiteral("101"), 3, 1 });
    sql(desayuno, { hoy, 2, QStringLiteral("102"), 4, 0 });
    sql(desayuno, { dia, 1, QStringLiteral("101"), 9, 9 });
    const QString movimiento
        = QStringLiteral("INSERT INTO ALM_EntSal (Id_Departamento, Fecha, Coste) VALUES (?, ?, ?)");
    // Only the first two rows belong to both the department and the hotel date, 10.5 + 2 = 12.5.
    // Either of the 100s in the sum would mean that one of the two conditions is missing.
    sql(movimiento, { 1, dia, QStringLiteral("10.5") });
    sql(movimiento, { 1, dia, QStringLiteral("2") });
    sql(movimiento, { 1, hoy, QStringLiteral("100") });
    sql(movimiento, { 2, dia, QStringLiteral("100") });
    // The invitations are NULL in all the rows, so their sum has no value either and must come
    // back empty, not as 0.
    const QString produccion = QStringLiteral(
        "INSERT INTO TotalProducciones (Departamento, Fecha, Produccion, CosteMateriaPrima, "
        "CostePersonal, BeneficioEuros, Invitaciones) VALUES (?, ?, ?, ?, ?, ?, NULL)");
    // The first and the last day of December both count, the 31st too although the hotel date is
    // the 17th: the month is the calendar month and does not stop at the date. Production is 100 +
    // 200.10 = 300.10, and the NULL staff cost of the second row is passed over, which leaves 5.
    sql(produccion,
        { 1, QDate(2026, 12, 1), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("5"),
            QStringLiteral("85") });
    sql(produccion,
        { 1, QDate(2026, 12, 31), QStringLiteral("200.10"), QStringLiteral("20"), QVariant(),
            QStringLiteral("180") });
    // One day before the month begins, and below it another department in the same month. Both
    // have 999 so that a wrong filter is plain in the sum.
    sql(produccion,
        { 1, QDate(2026, 11, 30), QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1") });
    sql(produccion,
        { 2, QDate(2026, 12, 5), QStringLiteral("999"), QStringLiteral("1"), QStringLiteral("1"),
            QStringLiteral("1") });

    TotalesCierre totales;
    EntradaListadoSumado e;
    e.departamento = 1;
    e.fechaHotel = dia;
    // Passed as a pointer, so totales must live as long as e is used, which includes the second
    // read at the end of the test.
    e.totales = &totales;
    int entre = 0;
    // Counts the calls the reader makes between blocks; the check below wants exactly one for this
    // read.
    e.entreBloques = [&] { ++entre; };
    auto leido = leeDatosListadoSumado(db(), e);
    // Put back before the ASSERT, which may leave the test and would otherwise let the empty value
    // reach other tests.
    terminal::cFrontInput = frontInput;
    ASSERT_TRUE(leido.ok()) << leido.error().toStdString();
    EXPECT_EQ(entre, 1);
    // Refers to the value held in leido. The second read assigns to leido again, so the checks
    // after it go through leido and no longer through r.
    const DatosListadoSumado &r = *leido;
    auto persona = std::find_if(r.personal.begin(), r.personal.end(),
        [](const PersonalListado &p) { return p.nombre == u"María López"; });
    ASSERT_NE(persona, r.personal.end());
    // The lowest code comes first, and a person without any stay is still in the list.
    EXPECT_EQ(r.personal.front().nombre, QStringLiteral("Administrador"));
    EXPECT_TRUE(r.personal.front().estancias.empty());
    // Exactly two: the stay in the other department and the one of the day before have been left
    // out.
    ASSERT_EQ(persona->estancias.size(), 2u);
    EXPECT_EQ(persona->estancias[0].entrada, QTime(9, 0));
    EXPECT_EQ(persona->estancias[0].salida, QTime(9, 40));
    EXPECT_EQ(persona->estancias[1].entrada, QTime(22, 0));
    EXPECT_EQ(persona->estancias[1].salida, QTime(4, 0));
    EXPECT_FALSE(persona->estancias[0].costeHora.has_value());
    // The stay stored in this department for someone of another one must not be attached to
    // anybody here.
    for (const PersonalListado &p : r.personal)
        if (p.nombre != u"María López") {
            EXPECT_TRUE(p.estancias.empty()) << p.nombre.toStdString();
        }
    ASSERT_TRUE(r.desayunos.has_value());
    EXPECT_EQ(r.desayunos->servidos, 7);
    EXPECT_EQ(r.desayunos->extras, 1);
    ASSERT_TRUE(r.costeEntradasSalidas.has_value());
    EXPECT_EQ(*r.costeEntradasSalidas, eur("12.5"));
    ASSERT_TRUE(r.mes.has_value());
    EXPECT_EQ(r.mes->produccion, eur("300.10"));
    EXPECT_EQ(r.mes->costeMateriaPrima, eur("30"));
    EXPECT_EQ(r.mes->costePersonal, eur("5"));
    EXPECT_EQ(r.mes->beneficio, eur("265"));
    EXPECT_FALSE(r.mes->invitaciones.has_value());
    EXPECT_EQ(r.informe.nombreDpto, QStringLiteral("Restaurante"));

    // Switched off, or a department that does not ask, nothing of it is read.
    sql(QStringLiteral("UPDATE Departamentos SET ImprimeControlSala = 0, ActivaCalculoMPCierre = 0 "
                       "WHERE IdDepartamento = 1"));
    // The breakfast switch itself stays at "1" from SetUp, so it is the department's own flag that
    // stops the breakfasts below. The staff and the month are stopped by these two settings.
    Param.lControlPresencia = Param.lImprimeResumenBeneficio = QStringLiteral("0");
    leido = leeDatosListadoSumado(db(), e);
    ASSERT_TRUE(leido.ok()) << leido.error().toStdString();
    EXPECT_FALSE(leido->desayunos.has_value());
    EXPECT_FALSE(leido->costeEntradasSalidas.has_value());
    EXPECT_FALSE(leido->mes.has_value());
    // With the staff cost off the list is empty, so not even the names without stays are read.
    EXPECT_TRUE(leido->personal.empty());
}

// The whole summed listing of a range as the receipt printer gets it: the opening, the header
// over every department ("TODOS"), the two departments' lines summed (their tickets 7 two
// documents), the open day's blocks of the last department and its staff cost, and the cut.
TEST_P(BloquesListadoSumadoTest, TheWholeListingOfARangeGoesToTheReceiptPrinterAsOneJob)
{
    // The "*" entry sends the printers to a folder of this test, where the jobs can be read back
    // from files instead of reaching a device.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    // Leaves out the breakfasts and the month, so the expected listing ends with the service
    // summary and the cut.
    Param.lDesayunos = Param.lImprimeResumenBeneficio = QStringLiteral("0");
    auto sql = [&](const QString &q, const QVariantList &v = {}) {
        auto r = db().exec(q, v);
        ASSERT_TRUE(r.ok()) << r.error().toStdString() << " " << q.toStdString();
    };
    // The open day's counts stand at 0: the demo's closed tickets of the day leave.
    sql(QStringLiteral("DELETE FROM Tira"));
    // Both departments use ticket number 7, in different shifts. The heading then shows 7 under
    // both and the amounts stay apart, 2,00 and 5,10, with 7,10 for the day. The hours 12:05 and
    // 16:40 fall in the slots 12-13 and 16-17.
    const std::tuple<int, int, const char *, QTime, const char *> lineas[] = {
        { 1, 7, "Mañana", QTime(12, 5), "2" },
        { 2, 7, "Tarde", QTime(16, 40), "5.10" },
    };
    for (const auto &[dpto, tiquet, turno, hora, importe] : lineas) {
        test::LineaVenta l;
        l.departamento = dpto;
        l.nTiquet = tiquet;
        l.fecha = QDate(2025, 3, 7);
        l.hora = hora;
        l.turno = QString::fromUtf8(turno);
        l.importe = QString::fromLatin1(importe);
        l.comensales = 2;
        l.descripcion = QStringLiteral("Menú");
        test::HistoriaVentas(db()).cerrada(l);
    }
    // Puts the sales under cash, so the whole 7,10 appears in the first payment row and the other
    // rows are 0.
    sql(QStringLiteral("UPDATE TiraZ SET Formadepago = 1"));
    // A stay of 13 hours that costs 130, so the profit is 7.10 - 130 = -122,90. Cost over
    // production gives 1830,99 and profit over production -1730,99%, so percentages beyond 100 and
    // below 0 have to print too.
    sql(QStringLiteral("INSERT INTO ControlPresencia (FK_Departamento, FK_Camarero, Fecha, "
                       "HoraEntrada, HoraSalida, Turno) VALUES (2, 3, ?, ?, ?, 'Mañana')"),
        { QDate(2026, 12, 18), QTime(8, 0), QTime(21, 0) });

    PeticionListadoCierre p;
    p.desde = QDate(2025, 3, 7);
    p.hasta = QDate(2025, 3, 8);
    p.camarero = QStringLiteral("1");
    p.destino = QStringLiteral("Impresora Tickets");
    EntornoListadoSumado e;
    e.avisos = entorno.avisos;
    auto leidas = ImprimeListadoCierre(db(), p, e);
    ASSERT_TRUE(leidas.ok()) << leidas.error().toStdString();
    EXPECT_EQ(*leidas, 2);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    // The spool has a folder per printer, so the folder's name tells where a job went. It is put
    // in front of the job's text for the checks below.
    QDir cola(carpeta.path());
    QStringList trabajos;
    for (const QFileInfo &f : cola.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray &job : test::trabajosEnCola(f.filePath()))
            trabajos << f.fileName() + QStringLiteral(": ") + lineasJob(job).join(u'\n');
    // Department 2's first printer; the payment rows are every department's forms, one row per
    // description and type: department 1's nine, then department 2's card, which department 1
    // has not; the open tables are those of every department.
    const QStringList esperado = { "<ESC>!<1>" + kDoble, "<ESC>!!Restaurante Demo KUZ<ESC>!<1>",
        "<ESC>!!Dpto: TODOS<ESC>!<1>", "<ESC>!<1>", kDoble, "Listado Cierre KUZ", kDoble,
        "Departamento: TODOS ", "Camarero    : Administrador", "Fecha Hotel : 18/12/2026", "",
        "Hora        : 23:15:30", kDoble,
        "Concepto       Mañana     Tarde     Noche      Total  Nº", kDoble,
        "De fecha     07/03/25  07/03/25         -", "A  fecha     07/03/25  07/03/25         -",
        "De tiquet           7         7         0", "A  tiquet           7         7         0",
        kSimple, "Efectivo         2,00      5,10      0,00        7,10 0 <0>",
        "Visa             0,00      0,00      0,00        0,00 0 <0>",
        "Mastercar        0,00      0,00      0,00        0,00 0 <0>",
        "Habitació        0,00      0,00      0,00        0,00 0 <0>",
        "Invitació        0,00      0,00      0,00        0,00 0 <0>",
        "Descuento        0,00      0,00      0,00        0,00 0 <0>",
        "Ticket Re        0,00      0,00      0,00        0,00 0 <0>",
        "Cuenta Em        0,00      0,00      0,00        0,00 0 <0>",
        "Cheque Re        0,00      0,00      0,00        0,00 0 <0>",
        "Tarjeta          0,00      0,00      0,00        0,00 0 <0>", kSimple,
        "Totales          2,00      5,10      0,00        7,10", kSimple,
        "Pax                 2         2         0           4",
        "Comida           0,00      0,00      0,00        0,00",
        "Bebida           0,00      0,00      0,00        0,00",
        "Otros            0,00      0,00      0,00        0,00",
        "Total Abonos     0,00      0,00      0,00        0,00", kSimple,
        "Mesas Abiertas Pendientes:        5", kSimple, "Lineas  Anuladas:                 0",
        "Mesas   Anuladas:                 0", "Tickets Anulados:                 0",
        "Tickets Modificados:              0", kSimple,
        "00-01:         0   08-09:          0   16-17:          1",
        "01-02:         0   09-10:          0   17-18:          0",
        "02-03:         0   10-11:          0   18-19:          0",
        "03-04:         0   11-12:          0   19-20:          0",
        "04-05:         0   12-13:          1   20-21:          0",
        "05-06:         0   13-14:          0   21-22:          0",
        "06-07:         0   14-15:          0   22-23:          0",
        "07-08:         0   15-16:          0   23-24:          0", kDoble, kDoble,
        "Total Donativos:0,00", kDoble, kDoble, " ****** Costes Camareros ******",
        "Administrador: ", "María López: ", "Jorge Martín: ",
        "------ 08:00:00 > 21:00:00 : Total: 130,00 EUR", "Total: 130,00 EUR",
        "*******************************", "Lucía Gómez: ", "Carmen Ruiz: ", kDoble,
        "Total Costes Personal: 130,00 EUR", kDoble,
        "Total Beneficio: -122,90 EUR  Ratio % : 1830,99", kSimple, "Resumen Servicio Bar", "",
        "Cierre Día : 18/12/2026", "",
        "               Producción:              ", "                7,1 euros               ", "",
        "              Invitaciones:             ", "                 0 euros                ", "",
        "          Coste materia Prima:          ", "                 0 euros                ", "",
        "             Coste Personal:            ", "                130 euros               ", "",
        "               Beneficio:               ", "              -122,9 euros              ",
        "                -1730,99%               ", kSimple, "",
        "\x1D"
        "VB<0>" };
    // One job in all the folders together: the listing must not be split into several, nor sent to
    // a second printer.
    ASSERT_EQ(trabajos.size(), 1) << trabajos.join(u'\n').toStdString();
    ASSERT_TRUE(trabajos[0].startsWith(QStringLiteral("Impresora Barra: ")));
    // Skips the 17 characters of the printer's name with its colon and space, "Impresora Barra: ",
    // checked on the line above.
    const QStringList l = trabajos[0].mid(17).split(u'\n');
    // Stops on a different length, since the loop below uses one index for both lists.
    ASSERT_EQ(l.size(), esperado.size()) << l.join(u'\n').toStdString();
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i].toStdString(), esperado[i].toStdString()) << "line " << i;
}

// The day's cash runs with any of lZelt, lPideTotalesCierre and lDonativo, the donations with
// lDonativo alone: the department's cash row of the day, and its open tickets' donations, each
// ticket once.
TEST_P(BloquesListadoSumadoTest, TheCashAndDonationsFollowTheirThreeSwitches)
{
    auto sql = [&](const QString &q, const QVariantList &v = {}) {
        auto r = db().exec(q, v);
        ASSERT_TRUE(r.ok()) << r.error().toStdString() << " " << q.toStdString();
    };
    const QDate hoy(2026, 12, 18);
    // The row stores pairs of form and amount. The second pair has an amount of 0 and must not
    // appear, which is why a single form is expected below.
    sql(QStringLiteral("INSERT INTO TotalDia (Departamento, Fecha, Fp0, Imp0, Fp1, Imp1) VALUES "
                       "(1, ?, 1, 50.10, 2, 0)"),
        { hoy });
    // The other department's 9 on the same day; if it were added, the total would be 59.10 and not
    // 50.10.
    sql(QStringLiteral("INSERT INTO TotalDia (Departamento, Fecha, Fp0, Imp0) VALUES (2, ?, 1, 9)"),
        { hoy });
    // Ticket 31 has two lines and ticket 32 one, so a sum over lines and a sum over tickets give
    // different results.
    for (int tiquet : { 31, 31, 32 }) {
        test::LineaVenta l;
        l.nTiquet = tiquet;
        l.fecha = hoy;
        l.descripcion = QStringLiteral("Café");
        test::HistoriaVentas(db()).delDia(l);
    }
    // The donation is repeated on both lines of the ticket. Adding lines would give 0.10 + 0.10 +
    // 0.20 = 0.40; counted once per ticket it is 0.30.
    sql(QStringLiteral("UPDATE Tira SET Donativo = 0.10 WHERE N_Tiquet = 31"));
    sql(QStringLiteral("UPDATE Tira SET Donativo = 0.20 WHERE N_Tiquet = 32"));
    TotalesCierre totales;
    EntradaListadoSumado e;
    e.departamento = 1;
    e.fechaHotel = hoy;
    e.totales = &totales;
    struct Caso
    {
        const char *zelt, *pide, *donativo;
        bool caja, donativos;
    };
    // All three off, then each one on alone. Any of them brings the cash, but only the last brings
    // the donations.
    const Caso casos[] = {
        { "0", "0", "0", false, false },
        { "1", "0", "0", true, false },
        { "0", "1", "0", true, false },
        { "0", "0", "1", true, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.zelt) + c.pide + c.donativo);
        // Set before the read, because the reader looks at the switches while it runs. TearDown
        // puts them back, and each case sets the three, so no case depends on the one before.
        Param.lZelt = QString::fromLatin1(c.zelt);
        Param.lPideTotalesCierre = QString::fromLatin1(c.pide);
        Param.lDonativo = QString::fromLatin1(c.donativo);
        auto leido = leeDatosListadoSumado(db(), e);
        ASSERT_TRUE(leido.ok()) << leido.error().toStdString();
        const DatosInforme &i = leido->informe;
        // An ASSERT, because the checks that follow open the optional value.
        ASSERT_EQ(i.caja.has_value(), c.caja);
        if (c.caja) {
            ASSERT_EQ(i.caja->formas.size(), 1u);
            EXPECT_EQ(i.caja->formas[0].descripcion, QStringLiteral("Efectivo"));
            EXPECT_EQ(i.caja->total, eur("50.10"));
        }
        // With the switch off the donations are absent, not 0, and so their line is not printed as
        // "0,00".
        ASSERT_EQ(i.donativos.has_value(), c.donativos);
        if (c.donativos) {
            EXPECT_EQ(*i.donativos, eur("0.30"));
        }
    }
}

} // namespace
