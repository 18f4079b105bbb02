// The service paid ticket on a spooled receipt printer, byte for byte: its header file, whole
// euro lines, the service totals with tips, the payments in both price modes, the block of a
// document without payments, the closing texts, which document a call picks, and the document's
// own department and figures whatever the sales screen shows.
#include "printing/ticket/TicketServicio.h"

#include "hotel/EnlaceHotel.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/EnlaceHotelFalso.h"

#include <QFile>

#include <map>
#include <memory>

namespace ticket_servicio_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::test;
using kuz::platform::Status;
using kuz::printing::ticket::ImprimeTicketServicio;
using kuz::printing::ticket::LlamadaTicketFinal;

// The guests of the rooms the test names; another room answers the link's text for it.
class EnlaceHuespedes : public EnlaceHotelFalso
{
public:
    // Answers from huespedes and logs the question first, so a test can check both what was
    // printed and what was asked. The department goes only into the log; the answer depends on the
    // room alone.
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        preguntas << QStringLiteral("%1/%2").arg(habitacion.toString()).arg(dpto);
        const auto it = huespedes.find(habitacion.toString());
        // A room not in the map gets this text and not an empty string, so to the service it looks
        // like a guest name and prints as one; the free room case of
        // TheRoomLineByWhatTheHotelAnswers relies on that.
        return it != huespedes.end() ? it->second
                                     : QStringLiteral("Habitación Libre o Inexistente");
    }
    // Keyed by the room as text. An entry may be blank on purpose: a name of two spaces is a
    // different answer from a room that is not there.
    std::map<QString, QString> huespedes;
    // One "room/department" entry per call, such as "101/2", in call order. It grows until
    // cleared, so a test that compares it has to clear it before each case.
    QStringList preguntas;
};

// The left margins of the blocks: 5 for the payment line, 8 for the VAT-included totals, 11 for
// the block of a document without payments, 20 for the service totals.
const QByteArray B5 = sp(5), B8 = sp(8), B11 = sp(11), B20 = sp(20);
// 20 spaces and 32 rule characters end at column 52, the width of an item line. The byte is
// written raw because the expected job is already in the printer's code page, where 0xC4 is the
// horizontal line.
const QByteArray REGLA32 = sp(20) + QByteArray(32, '\xc4');
// The end of a job on continuous paper: four empty lines to feed the paper, then the ESC i cut. A
// paged profile must print neither, which PagedProfileAndAPrinterNotReady checks.
const QByteArray FIN = lineasJob({ "", "", "", "", "\x1bi" });
// Must stay in step with the text SetUp writes to pie.txt; changing one without the other breaks
// nearly every expected ticket.
const QByteArray PIE = lineasJob({ S1 + "Vuelva pronto" });

// A service item line: units in `anchoUds` columns, the description in 32, price in 6, amount
// in 7.
QByteArray item(
    const char *uds, const char *desc, const char *pu, const char *sub, int anchoUds = 3)
{
    // The columns add up to 3 + 1 + 32 + 2 + 6 + 1 + 7 = 52, or 53 with four unit columns. The
    // description is read as UTF-8 and padded or cut as a QString before the conversion to the
    // printer's code page, so that "ñ" counts as one column and not two bytes.
    return printing::TrabajoTexto().oem(QString::fromLatin1(der(uds, anchoUds)) + u' '
        + QString::fromUtf8(desc).leftJustified(32, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(pu, 6)) + u' ' + QString::fromLatin1(der(sub, 7)));
}

// The service totals of a VAT-added department: subtotal, discount, the VAT line at 0, the
// service, total, tips, grand total and the service summary, all whole numbers.
QByteArray totalesServicio(const char *subtotal, const char *descuento, const char *servicio,
    const char *total, const char *propina, const char *granTotal, const char *tasa = "10")
{
    // Only the subtotal is padded to 20; the figures under it take 21. The tips take 24 because S1
    // goes inside the padded field. `servicio` prints twice, on the "IVA" line and in the closing
    // summary, while the "I.V.A" line stays at 0. The figures are passed in already rounded and
    // are not added up here, since the ticket's rounded figures need not add up.
    return lineasJob({ B20 + "Subtotal  :" + der(subtotal, 20),
        B20 + "Descuento :" + der(descuento, 21), B20 + "I.V.A     :" + der("0", 21),
        B20 + "IVA       :" + der(servicio, 21), REGLA32, B20 + "Total Euros.:" + der(total, 21),
        REGLA32, B20 + "Propina:" + der(S1 + propina, 24), B20 + QByteArray(33, '\xc4'),
        B20 + S33 + "TOTAL : " + granTotal, QByteArray(53, '\xc4'),
        sp(10) + S1 + "Total SERVICIO " + tasa + "%:" + der(servicio, 15), "" });
}

// The VAT-included totals without discounts.
QByteArray totalesIncluidos(const char *base, const char *iva, const char *total)
{
    // The caller gives three figures that belong together, such as 12,00 + 1,20 = 13,20. S33 sits
    // inside the total's 18 columns, so a total printed without it is padded differently and needs
    // its own expected line.
    return lineasJob({ B8 + "Base Imp. :" + der(base, 32), B8 + "IVA 10%   :" + der(iva, 32), RAYA,
        B8 + "Total Euros IVA 10%  Inc:" + der(S33 + total, 18) });
}

// 31 spaces and 21 rule characters, again up to column 52. It closes the payment block, so tests
// use it as the anchor between the payments and the closing texts.
const QByteArray SEPARADOR = lineasJob({ sp(31) + QByteArray(21, '\xc4') });

// The printing code reads globals (Param, nCambioEuro, the sales screen's variables) and an
// installed hotel link. The fixture sets them before each test and puts back those it touches
// afterwards; a test with several cases calls reinicia and nuevo between them itself.
class TicketServicio : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        // The base goes first: the code below needs its folder, and reinicia its switches.
        TicketFinalTest::SetUp();
        // A skip in the base's SetUp returns only from that function. Without this check the rest
        // would run on a fixture that was not set up.
        if (IsSkipped())
            return;
        // A new link for each test, so guests and logged questions do not carry over. The fixture
        // keeps its own pointer to fill in guests and read the questions while the service uses
        // the installed one.
        enlace = std::make_shared<EnlaceHuespedes>();
        hotel::InstalaEnlaceHotel(enlace);
        // The footer file has to exist before any ticket prints: when it is missing, the service
        // shows a notice and prints nothing.
        QFile pie(carpeta.filePath(QStringLiteral("pie.txt")));
        ASSERT_TRUE(pie.open(QIODevice::WriteOnly));
        pie.write("Vuelva pronto\r\n");
        pie.close();
        // Written for every test, though its lines print only when the document's department has
        // ImprimeCabeceraTicket set. Most tests therefore also show that an unmarked department
        // leaves the file out.
        QFile cabecera(carpeta.filePath(QStringLiteral("cabecera.txt")));
        ASSERT_TRUE(cabecera.open(QIODevice::WriteOnly));
        cabecera.write("Terraza del puerto\r\nAbierto de 9 a 24\r\n");
        cabecera.close();
        reinicia();
    }
    void TearDown() override
    {
        // Removes the link before the fixture goes away, so that code run later does not ask a
        // link that belongs to a finished test.
        hotel::InstalaEnlaceHotel(nullptr);
        // These globals outlive the fixture; a rate left here would add a currency line to the
        // next test's tickets.
        nCambioEuro = 0;
        nDptoElegido = 0;
        nTotalCobroEfectivo = platform::Importe();
        TicketFinalTest::TearDown();
    }

    // The switches as loaded, with a footer and a header file there and plain ticket numbers.
    void reinicia()
    {
        // Must come first: it resets the switches, and the lines below override some of them. In
        // the other order the file paths and the ticket numbering would be lost.
        reiniciaInterruptores();
        // Both are set together, here and wherever a test turns pre-invoicing on. At "0" the
        // document is picked by ticket number and its line reads "Ticket".
        Param.PreFactura = Param.PreFacturaTexto = QStringLiteral("0");
        Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("pie.txt"));
        Param.lRutaFicheroCabecera = carpeta.filePath(QStringLiteral("cabecera.txt"));
        // Without a rate no conversion line prints, so the expected tickets need not allow for
        // one.
        nCambioEuro = 0;
    }
    void nuevo()
    {
        // Lets the next case store its document under 7001 again. Printer profiles, departments
        // and Param are not touched here: a case that changes those has to put them back by other
        // means.
        sql(QStringLiteral("DELETE FROM Tira;"));
        // Empties the spool, so trabajos() returns only the jobs of the next print and its size is
        // the number of copies.
        QDir(cola()).removeRecursively();
        dialogos.clear();
    }

    // The start of every ticket up to the column heading: the number line as given.
    static QByteArray cabeceraJob(
        const QByteArray &numero, std::initializer_list<QByteArray> extra = {})
    {
        // `extra` goes between the business name and the number line, which is where the header
        // file prints. The room line is not part of this: it comes after the waiter, so tests
        // append it to the result.
        QByteArray out = lineasJob({ "\x1b@", oemT("Bar O'Neil") });
        for (const QByteArray &l : extra)
            out += l + "\r\n";
        // The 12:40 is why documents here are stored with Hora = '12:40:00'; another time would
        // not match this line.
        return out
            + lineasJob(
                { numero, "Mesa      : B-12" + sp(9) + "18-12-2026 / 12:40", "Camarero  :    3" });
    }
    // Ends with the rule above the first item, so encabezado() + items + RAYA pins the whole list
    // of items: an extra or a missing row breaks the match.
    static QByteArray encabezado() { return lineasJob({ RAYA, encabezadoColumnas(), RAYA }); }

    // Prints document `numero` by ticket and returns the call as the service left it, `enviado`
    // included. An ok status does not mean that something was printed: with a missing footer file
    // the status is ok and `enviado` is false, so tests check both.
    LlamadaTicketFinal imprime(int dpto, int numero, Status *estado = nullptr)
    {
        // The number goes into both fields, which selects by ticket even with PreFactura on. A
        // test that needs them to differ builds the call by hand.
        LlamadaTicketFinal l;
        l.nDpto = dpto;
        l.numDocumento = numero;
        l.numTicket = numero;
        const Status st = ImprimeTicketServicio(l);
        // A caller that passes `estado` judges the result itself; otherwise a failure is reported
        // here, without stopping the test, and the call is still returned.
        if (estado)
            *estado = st;
        else
            EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return l;
    }
    int errores()
    {
        // Counts the whole table, which nuevo does not empty, so within one test the count adds up
        // over its blocks.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }

    std::shared_ptr<EnlaceHuespedes> enlace;
};

// The worked service ticket: department 2 adds 10 % on top; lines worth 1000, a 10 % discount,
// 50 of tips, paid cash. Every byte, in the profile's two copies (not the method's three).
TEST_P(TicketServicio, TheServiceTotalsOfAWholeTicket)
{
    sql(QStringLiteral("UPDATE Impresoras SET Copias = 2 WHERE IdCodigoImpresora = 2;"));
    // 2 × 450 + 100 = 1000, less 10 % leaves the 900 printed as subtotal; 10 % of service on that
    // is 90, which makes 990, and the tips bring it to 1.040.
    documento(2, 7001, 0, { { "Menú degustación", 2, "450.00" }, { "Vino", 1, "100.00" } },
        { { 1, "990.00", "990.00" } }, QStringLiteral("Hora = '12:40:00', Dto = 10, Tips = 50"));
    const LlamadaTicketFinal l = imprime(2, 7001);

    // The discount shows twice: as the amount 100 among the totals and, after the separator, as
    // the percentage 10,00 of the document's Dto. The other tickets here, with Dto unset, have a
    // single empty line at that place.
    const QByteArray esperado = cabeceraJob("Ticket    :      7001   ") + encabezado()
        + lineasJob(
            { item("2", "Menú degustación", "450", "900"), item("1", "Vino", "100", "100"), RAYA })
        + totalesServicio("900", "100", "90", "990", "50", "1.040")
        + lineasJob({ B5 + "Forma de Pago: Contado   ", "" }) + SEPARADOR
        + lineasJob({ "", B11 + "         Descuento :" + der("10,00", 21) + "%", "", "" }) + PIE
        + FIN;
    // Each copy is a separate job in the spool, and the two must be the same to the byte.
    EXPECT_EQ(trabajos(), QList<QByteArray>({ esperado, esperado }));
    EXPECT_TRUE(l.enviado);
    EXPECT_EQ(l.numDocumento, 7001);
    // Joined only for the failure message, so that an unexpected dialog shows its text.
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// Each kind of payment in both price modes, byte for byte from the totals on: cash with the
// cent correction, a room with its guest and signature box, an invitation with who authorised
// it, two slots with a donation (the donation's total is every slot printed), and none.
TEST_P(TicketServicio, PaymentsByPriceModeAndType)
{
    // One ticket of 3 × 4,40 = 13,20 paid in different ways, so a difference between cases comes
    // from the payment, the price mode or the switches.
    struct Caso
    {
        const char *nombre;
        int dpto;
        // A slot is the method, the net amount, the amount with tax and, for rooms and
        // invitations, the number and name behind them. The last two amounts differ by the 10 %,
        // except where a case says otherwise.
        std::vector<SlotDoc> pagos;
        // Further column assignments for the stored rows, joined after Hora with a comma. It must
        // be "" and not null when there are none, as the loop reads its first character.
        const char *columnas;
        // Runs after reinicia, so the switches it sets survive, and before the document is stored
        // and printed.
        std::function<void()> prepara;
        QByteArray cabeceraExtra; // the room line
        QByteArray esperado; // from the rule after the lines to the footer file
        // The profile's copies count only where cash is the payment in department 2: printer 2 is
        // set to three, yet the room and invitation cases on it expect one job.
        int copias;
    };
    const QByteArray lineas1 = lineasJob({ item("3", "Caña", "4", "13"), RAYA });
    // 13,20 at 10 % included: the base is 13,20 / 1,1 = 12,00 and the VAT 1,20.
    const QByteArray incluidos = totalesIncluidos("12,00", "1,20", "13,20");
    // 13,20 prints as 13, its service 1,32 as 1 and the total 14,52 as 15. Each figure is rounded
    // from its exact value; adding the rounded ones would give 14.
    const QByteArray servicio = totalesServicio("13", "0", "1", "15", "0", "15");
    // A frame of line-drawing characters with four empty lines inside for the signature. The room
    // case turns it on with lFirma.
    const QByteArray firma = lineasJob({ S1, sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "",
        "", "", "", sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "" });
    const QByteArray gracias
        = lineasJob({ S33 + "    GRACIAS POR SU VISITA", S33 + "    THANKS FOR YOUR VISIT" });
    // Amounts to watch: the cash slot stored as 13,19 prints 13,20, but the room slot stored as
    // 14,50 prints as stored, although 13,19 × 1,1 rounds to 14,51. With the donation the total is
    // 6,60 + 6,60 + 2,00 = 15,20. In department 2 two cash slots give one "Contado" line without
    // an amount.
    const Caso casos[] = {
        { "included, cash stored a cent short: corrected to the total", 1,
            { { 1, "11.99", "13.19" } }, "", [] {}, {},
            incluidos + lineasJob({ B5 + "Forma de Pago: Efectivo  : " + der("13,20", 21), "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        { "added, cash: the method alone, in the profile's copies", 2, { { 1, "13.20", "14.52" } },
            "", [] {}, {},
            servicio + lineasJob({ B5 + "Forma de Pago: Contado   ", "" }) + SEPARADOR
                + lineasJob({ "" }),
            3 },
        { "included, a room with its guest: the room line and the signature box", 1,
            { { 3, "12.00", "13.20", "101", "Juan O'Neil" } }, "Habitacion = '101'",
            [] { Param.lFirma = QStringLiteral("1"); }, oemT("Habitación  : 101 - Juan O'Neil"),
            incluidos
                + lineasJob({ "Forma de Pago: " + oemT("Hab./Sal.  101 :" + sp(16) + "13,20"), "" })
                + SEPARADOR + lineasJob({ "" }) + firma,
            1 },
        { "added, a room slot: its amount with the service", 2,
            { { 3, "13.20", "14.52", "101", "Juan O'Neil" } }, "", [] {}, {},
            servicio
                + lineasJob({ "Forma de Pago: " + oemT("Hab./Sal.  101 :" + sp(16) + "14,52"), "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        // The gross the charge stored, a cent under 13,19 x 1,1.
        { "added, a room slot as charged", 2, { { 3, "13.19", "14.50", "101", "Juan O'Neil" } }, "",
            [] {}, {},
            servicio
                + lineasJob({ "Forma de Pago: " + oemT("Hab./Sal.  101 :" + sp(16) + "14,50"), "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        { "included, an invitation: the amount with VAT and who authorised it", 1,
            { { 6, "12.00", "13.20", "7", "C~Ana Ruiz" } }, "", [] {}, {},
            incluidos
                + lineasJob({ B5 + textoT("Forma de Pago: Invitación:") + der("13,20", 21),
                    oemT("Aut 7CAn a Ruiz"), "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        { "added, an invitation without VAT: the ticket's total", 2,
            { { 6, "13.20", "13.20", "7", "C~Ana Ruiz" } }, "",
            [] { Param.lInvitacionSinIva = QStringLiteral("1"); }, {},
            servicio
                + lineasJob({ B5 + textoT("Forma de Pago: Invitación:") + der("13,20", 21),
                    oemT("Aut 7CAn a Ruiz"), "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        { "included, two slots and a donation: the donation and both slots", 1,
            { { 1, "6.00", "6.60" }, { 2, "6.00", "6.60" } }, "Donativo = 2",
            [] { Param.lDonativo = QStringLiteral("1"); }, {},
            incluidos
                + lineasJob({ B5 + "Forma de Pago: Efectivo  : " + der("6,60", 21),
                    B20 + "Visa      : " + der("6,60", 21), "" })
                + SEPARADOR
                + lineasJob({ S1 + "  Donativo ONG: 2,00", S1 + RAYA,
                    S1 + sp(25) + "Importe TOTAL: " + der(S33 + "15,20", 9), S1 + RAYA, "" }),
            1 },
        { "included, cash then a room: the room's amount with VAT too", 1,
            { { 1, "6.00", "6.60" }, { 3, "6.00", "6.60", "102", "" } }, "", [] {}, {},
            incluidos
                + lineasJob({ B5 + "Forma de Pago: Efectivo  : " + der("6,60", 21),
                    printing::TrabajoTexto().oem(QString(10, u' ')
                        + QStringLiteral("Hab./Sal.  102 :") + QString(17, u' ')
                        + QStringLiteral("6,60")),
                    "" })
                + SEPARADOR + lineasJob({ "" }),
            1 },
        { "added, two cash slots: one line, the profile's copies", 2,
            { { 1, "6.60", "7.26" }, { 2, "6.60", "7.26" } }, "", [] {}, {},
            servicio + lineasJob({ B5 + "Forma de Pago: Contado   ", "" }) + SEPARADOR
                + lineasJob({ "" }),
            3 },
        { "thanks in both languages, and German", 1, { { 1, "12.00", "13.20" } }, "",
            [] {
                // Value 1 gives the Spanish and English lines; value 2, in the next case, gives
                // the Catalan line alone.
                Param.lGracias = QStringLiteral("1");
                // Adds its line after the other two and does not replace them.
                Param.lAlemán = QStringLiteral("1");
            },
            {},
            incluidos + lineasJob({ B5 + "Forma de Pago: Efectivo  : " + der("13,20", 21), "" })
                + SEPARADOR + lineasJob({ "" }) + gracias
                + lineasJob({ S33 + oemT("    DANKE FÜR IHREN BESUCH") }),
            1 },
        { "Catalan thanks", 1, { { 1, "12.00", "13.20" } }, "",
            [] { Param.lGracias = QStringLiteral("2"); }, {},
            incluidos + lineasJob({ B5 + "Forma de Pago: Efectivo  : " + der("13,20", 21), "" })
                + SEPARADOR + lineasJob({ "", S33 + textoT("    GRÀCIES PER LA SEVA VISITA") }),
            1 },
        { "a discount method: nothing for it", 1, { { 9, "12.00", "13.20" } }, "", [] {}, {},
            incluidos + lineasJob({ "" }) + SEPARADOR + lineasJob({ "" }), 1 },
    };
    // Printer 2 gets three copies to tell the profile's count from a plain single job. Method 9,
    // of type 4, is added to department 1 for the last case, where a slot exists but no payment
    // line prints.
    sql(QStringLiteral("UPDATE Impresoras SET Copias = 3 WHERE IdCodigoImpresora = 2;"
                       "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo, CopiasImp, ImprimePieTicket) VALUES (1, 9, 'Vale', 4, 1, 0);"));
    // Only the case that stores Habitacion = '101' prints a room line. The other room cases name
    // the room in the slot alone, which gives a payment line and nothing in the header.
    enlace->huespedes[QStringLiteral("101")] = QStringLiteral("Juan O'Neil");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The order matters: reinicia clears the previous case's switches, nuevo its document and
        // jobs, and only then does the case set its own.
        reinicia();
        nuevo();
        c.prepara();
        QString columnas = QStringLiteral("Hora = '12:40:00'");
        if (*c.columnas)
            columnas += QStringLiteral(", ") + QString::fromUtf8(c.columnas);
        documento(c.dpto, 7001, 0, { { "Caña", 3, "4.40" } }, c.pagos, columnas);
        imprime(c.dpto, 7001);
        QByteArray esperado = cabeceraJob("Ticket    :      7001   ");
        if (!c.cabeceraExtra.isEmpty())
            esperado += c.cabeceraExtra + "\r\n";
        esperado += encabezado() + lineas1 + c.esperado + PIE + FIN;
        // Fatal, because the next line reads the first job and would go out of range on an empty
        // spool.
        ASSERT_EQ(trabajos().size(), c.copias);
        EXPECT_EQ(trabajos().at(0), esperado);
    }
}

// The item lines by the rule that decides each, and the exact line sum the block of a document
// without payments shows: free rows are dropped but for invitations and, with lTavon, menu
// ("carta") rows; euro prices and amounts print whole; a fraction first gives two decimals cut
// to three columns; rows that differ only in their line discount are one line; pesetas are
// grouped; another currency prints no lines.
TEST_P(TicketServicio, ItemLinesByTheRuleThatDecidesThem)
{
    // Documents in this test have no payments, so the ticket ends in the block whose first line is
    // the exact line sum. Each case can then check the rounded rows against the unrounded total.
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<LineaDoc> lineas;
        // Runs once the rows are stored, for values the case changes directly in the tables. The
        // updates of Tira need no document filter, since nuevo has left only this document in it.
        const char *despues; // SQL run on the rows
        std::function<void()> prepara;
        std::vector<QByteArray> items;
        QByteArray suma; // the no-payment block's first line
    };
    const auto sub = [](const char *x) { return B11 + "Sub   Total       : " + der(x, 21); };
    // Rows print rounded, the sum does not: 3 × 2,50 shows 3 and 8, while 7,50 + 0,10 + 0,20 gives
    // 7,80. With a fraction first, 0,50 and 2,00 units are cut to "0,5" and "2,0", and 15,00 +
    // 2,30 gives 17,30. The rows with different line discounts add up at the price, 2 × 1,15 =
    // 2,30. Pesetas are grouped in the rows (3.000) but not in the sum (3000,00).
    const Caso casos[] = {
        { "free rows dropped, an invitation and a menu row kept", 2,
            { { "Caña", 2, "1.50" }, { "Pan", 1, "0" }, { "Chupito", 1, "0" },
                { "Menú a la Carta", 1, "0" } },
            "UPDATE Tira SET TipoCargo = 'I' WHERE Secuencia = 3",
            [] { Param.lTavon = QStringLiteral("1"); },
            { item("2", "Caña", "2", "3"), item("1", "Chupito", "0", "0"),
                item("1", "Menú a la Carta", "0", "0") },
            sub("3,00") },
        { "without lTavon the menu row goes too", 2,
            { { "Caña", 2, "1.50" }, { "Menú a la Carta", 1, "0" } }, "", [] {},
            { item("2", "Caña", "2", "3") }, sub("3,00") },
        { "3 × 2,50 prints whole, the sum keeps the cents", 2,
            { { "Tapa", 3, "2.50" }, { "Agua", 1, "0.10" }, { "Pan", 1, "0.20" } }, "", [] {},
            { item("3", "Tapa", "3", "8"), item("1", "Agua", "0", "0"),
                item("1", "Pan", "0", "0") },
            sub("7,80") },
        { "the invitation key: the row reads INVITACION", 2,
            { { "Caña", 1, "1.50" }, { "Chupito", 1, "0" } },
            "UPDATE Tira SET TipoCargo = 'I' WHERE Secuencia = 2",
            [] { Param.lBotonInvi = QStringLiteral("1"); },
            { item("1", "Caña", "2", "2"),
                printing::TrabajoTexto().oem(QStringLiteral("  1 Chupito").leftJustified(38)
                    + QStringLiteral("    INVITACION")) },
            sub("1,50") },
        { "a fraction first: two decimals cut to three columns", 2,
            { { "Pulpo", 0.5, "30.00" }, { "Caña", 2, "1.15" } }, "", [] {},
            { item("0,5", "Pulpo", "30", "15"), item("2,0", "Caña", "1", "2") }, sub("17,30") },
        { "no units: no line", 2, { { "Caña", 0, "1.15" }, { "Vino", 1, "2.20" } }, "", [] {},
            { item("1", "Vino", "2", "2") }, sub("2,20") },
        { "rows apart only by their line discount print as one", 2,
            { { "Caña", 1, "1.15", false, "1.00" }, { "Caña", 1, "1.15", true, "0.90" } },
            "UPDATE Tira SET Codigo = 1", [] {}, { item("2", "Caña", "1", "2") }, sub("2,30") },
        { "a Null description is the product's", 2, { { nullptr, 2, "1.25" } }, "", [] {},
            { item("2", "Agua", "1", "3") }, sub("2,50") },
        { "pesetas grouped", 2, { { "Menú", 2, "1500" } },
            "UPDATE Departamentos SET Moneda = 'PTA' WHERE IdDepartamento = 2", [] {},
            { item("2", "Menú", "1.500", "3.000") }, sub("3000,00") },
        { "another currency: no lines, the sum still counts", 2, { { "Menú", 2, "15" } },
            "UPDATE Departamentos SET Moneda = 'USD' WHERE IdDepartamento = 2", [] {}, {},
            sub("30,00") },
        { "VAT included: the sum with VAT", 1, { { "Caña", 3, "4.40" } }, "", [] {},
            { item("3", "Caña", "4", "13") }, B11 + " Euro  IVA      Incl.: " + der("13,20", 21) },
    };
    // The product the row with a Null description falls back to. Rows with a description of their
    // own keep it, whatever product they point to.
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 1, 'Agua');"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reinicia();
        nuevo();
        // Puts back what the currency cases change; nuevo leaves departments alone, so pesetas
        // would otherwise stay on for the next case.
        sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR';"));
        c.prepara();
        documento(c.dpto, 7001, 0, c.lineas, {}, QStringLiteral("Hora = '12:40:00'"));
        // After documento, as most of these statements update the rows it has just stored, and
        // after the currency reset above, which would undo a case's own currency.
        if (*c.despues)
            sql(QString::fromUtf8(c.despues) + u';');
        imprime(c.dpto, 7001);
        ASSERT_EQ(trabajos().size(), 1);
        QByteArray items;
        for (const QByteArray &l : c.items)
            items += l + "\r\n";
        // Held between the heading and the closing rule, so dropped rows really are absent. With
        // no items the two rules must follow each other directly, as in the case of another
        // currency.
        EXPECT_TRUE(trabajos().at(0).contains(encabezado() + items + RAYA + "\r\n"))
            << trabajos().at(0).toStdString();
        // The line breaks on both sides make this a whole-line match: more text before or after
        // the amount would fail.
        EXPECT_TRUE(trabajos().at(0).contains("\r\n" + c.suma + "\r\n"))
            << trabajos().at(0).toStdString();
    }
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR';"));
}

// The totals block of each price mode and discount, from the lines' closing rule to the
// payment line. VAT included: the gross sum, then the figures after the discount; a club
// discount repeats the figures before it. VAT added on top: the club discount's own line, the
// service figures rounded once to whole numbers (a half rounds up).
TEST_P(TicketServicio, TotalsByPriceModeAndDiscount)
{
    // The total line without S33. It serves for the gross sum above a discount and for the total
    // printed from ticket management.
    const auto inc
        = [](const char *total) { return B8 + "Total Euros IVA 10%  Inc:" + der(total, 18); };
    const auto base = [](const char *x) { return B8 + "Base Imp. :" + der(x, 32); };
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<LineaDoc> lineas;
        std::vector<SlotDoc> pagos;
        const char *columnas;
        std::function<void()> prepara;
        // Starts right after the rule under the items and ends at the payment line, since the
        // closing texts are covered elsewhere.
        QByteArray esperado;
    };
    // 3 × 1,15 + 2,20 = 5,65 with VAT included, whose base is 5,14.
    const std::vector<LineaDoc> tapasYVino = { { "Tapa", 3, "1.15" }, { "Vino", 1, "2.20" } };
    const std::vector<LineaDoc> menus = { { "Menú", 3, "15.00" } };
    // Included, 10 %: 0,565 rounds to 0,57, leaving 5,08; the discount line shows the difference
    // of the bases, 5,14 - 4,62 = 0,52. Added, club and 10 %: 45 - 4,50 - 5 = 35,50 prints 36, its
    // service 3,55 prints 4, the total 39,05 prints 39, the tip 0,50 prints 1, and 39,55 prints
    // 40. The payment line shows the slot's stored amount, so it can differ from the total above
    // it.
    const Caso casos[] = {
        // 10 % of 5,65 is 0,57, as charged: 5,08, whose base is 4,62.
        { "included, 10 %: the gross sum, then after the discount", 1, tapasYVino,
            { { 1, "5.14", "5.65" } }, "Dto = 10", [] {},
            lineasJob({ inc("5,65"), base("5,14"), B8 + "Descuento :" + der("0,52", 32),
                base("4,62"), B8 + "IVA 10%   :" + der("0,46", 32), RAYA,
                B8 + "Total Euros IVA 10%  Inc:" + der(S33 + "5,08", 18),
                B5 + "Forma de Pago: Efectivo  : " + der("5,65", 21) }) },
        { "included, club: the figures before it repeated", 1, tapasYVino,
            { { 1, "4.14", "4.55" } }, "DtoClub = 1", [] {},
            lineasJob({ inc("5,65"), base("5,14"), B8 + "Dto Com/Beb:" + der("1,00", 31),
                base("4,14"), B8 + "IVA 10%   :" + der("0,41", 32), RAYA,
                B8 + "Total Euros IVA 10%  Inc:" + der(S33 + "4,55", 18),
                B5 + "Forma de Pago: Efectivo  : " + der("4,55", 21) }) },
        { "included, club and 10 %", 1, tapasYVino, { { 1, "4.14", "4.55" } },
            "DtoClub = 1, Dto = 10", [] {},
            lineasJob({ inc("5,65"), base("5,14"), B8 + "Descuento :" + der("1,00", 32),
                inc("4,55"), base("4,14"), B8 + "Dto Com/Beb:" + der("1,00", 31), base("4,14"),
                B8 + "IVA 10%   :" + der("0,41", 32), RAYA,
                B8 + "Total Euros IVA 10%  Inc:" + der(S33 + "4,55", 18),
                B5 + "Forma de Pago: Efectivo  : " + der("4,55", 21) }) },
        { "included, printed from ticket management: no size code on the total", 1, tapasYVino,
            { { 1, "5.14", "5.65" } }, "", [] { lLeeDeTemporal = true; },
            lineasJob({ base("5,14"), B8 + "IVA 10%   :" + der("0,51", 32), RAYA, inc("5,65"),
                B5 + "Forma de Pago: Efectivo  : " + der("5,65", 21) }) },
        // The percentage first (4,50), then the club amount off what is left, as the charge
        // takes them: 35,50.
        { "added, club and 10 %: a half rounds up", 2, menus, { { 1, "35.50", "39.05" } },
            "DtoClub = 5, Dto = 10, Tips = 0.50", [] {},
            lineasJob({ B20 + "Dto. Club :" + der("5,00", 21) + " -" })
                + totalesServicio("36", "5", "4", "39", "1", "40")
                + lineasJob({ B5 + "Forma de Pago: Contado   " }) },
        { "added, no discount: 4,50 of service is 5", 2, menus, { { 1, "45.00", "49.50" } }, "",
            [] {},
            totalesServicio("45", "0", "5", "50", "0", "50")
                + lineasJob({ B5 + "Forma de Pago: Contado   " }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reinicia();
        nuevo();
        c.prepara();
        QString columnas = QStringLiteral("Hora = '12:40:00'");
        if (*c.columnas)
            columnas += QStringLiteral(", ") + QString::fromUtf8(c.columnas);
        documento(c.dpto, 7001, 0, c.lineas, c.pagos, columnas);
        imprime(c.dpto, 7001);
        // Cleared right after printing and before the assertions, because a failed ASSERT leaves
        // the test and would leave this global on for the tests that follow.
        lLeeDeTemporal = false;
        ASSERT_FALSE(trabajos().isEmpty());
        const QByteArray job = trabajos().at(0);
        // Anchored to the rule under the items, so nothing may print between the last item and the
        // totals. Only the first copy is looked at; the number of copies is not under test here.
        EXPECT_TRUE(job.contains(RAYA + "\r\n" + c.esperado)) << job.toStdString();
    }
}

// With VAT included the ticket prints its total split as the fiscal records declare it: three
// lines of 3,47 at 21 % are 8,60 + 1,81 of 10,41, not their own 8,61 + 1,80, and 10,40 at 21 %
// is 8,60 + 1,80.
TEST_P(TicketServicio, TheTotalPrintsItsFiscalSplit)
{
    // Different names keep the lines apart, since equal rows are merged into one. A case can have
    // at most as many lines as there are names here.
    const char *platos[] = { "Menú", "Vino", "Café" };
    for (const CasoDesglose &c : kCasosDesglose) {
        SCOPED_TRACE(std::string(c.total) + " at " + std::to_string(c.tasa) + " %, "
            + std::to_string(c.lineas) + " lines");
        reinicia();
        nuevo();
        // The rate is bound as a parameter and belongs to department 1, the one with VAT included;
        // each case overwrites the rate of the one before.
        auto r
            = db().exec(QStringLiteral("UPDATE Departamentos SET IVA = ? WHERE IdDepartamento = 1"),
                { c.tasa });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // A named variable and not a temporary: the lines hold the pointer from constData(), which
        // must stay valid until documento has stored them. The same goes for `neto` below.
        const QByteArray precio = PrecioLinea(c).toSqlText().toLatin1();
        std::vector<LineaDoc> lineas;
        for (int i = 0; i < c.lineas; ++i)
            lineas.push_back({ platos[i], 1, precio.constData() });
        // The slot's net amount as the charge stores it: the total's base.
        const QByteArray neto = TotalDe(c).divide(c.factor, 2).toSqlText().toLatin1();
        // For three lines of 3,47 the slot stores 10,41 / 1,21 = 8,60. Rounding line by line would
        // give 3 × 2,87 = 8,61, the cent this test tells apart.
        documento(1, 7001, 0, lineas, { { 1, neto.constData(), c.total } },
            QStringLiteral("Hora = '12:40:00'"));
        imprime(1, 7001);
        ASSERT_FALSE(trabajos().isEmpty());
        EsperaDesgloseFiscal(trabajos().at(0), c.total, c.factor);
    }
}

// An invitation at cost: its lines in four unit columns with the cost's cents, and only its
// total before the invitation's slot.
TEST_P(TicketServicio, AnInvitationAtCostPrintsItsCost)
{
    // The cost differs from the sale price of 1,50, so a ticket that used the price would show
    // 3,00 where 0,80 is expected.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Coste_Copa) "
                       "VALUES (1, 1, 'Agua', 0.40);"));
    Param.lInviCoste = QStringLiteral("1");
    // Codigo = 1 ties the row to the product above, which gives both its cost and, the description
    // being Null, its name.
    documento(2, 7001, 0, { { nullptr, 2, "1.50" } }, { { 6, "0.80", "0.88", "7", "C~Ana Ruiz" } },
        QStringLiteral("Hora = '12:40:00', Codigo = 1"));
    imprime(2, 7001);
    ASSERT_EQ(trabajos().size(), 1);
    // 2 × 0,40 = 0,80: the unit price keeps its cents, the amount prints whole as 1, and "Total
    // Eur." shows the exact 0,80. The invitation line takes the slot's amount with tax, 0,88. The
    // usual block of service totals is absent.
    EXPECT_EQ(trabajos().at(0),
        cabeceraJob("Ticket    :      7001   ") + encabezado()
            + lineasJob(
                { item("2", "Agua", "0,40", "1", 4), RAYA, B20 + "Total Eur.:" + der("0,80", 21),
                    B5 + textoT("Forma de Pago: Invitación:") + der("0,88", 21),
                    oemT("Aut 7CAn a Ruiz"), "" })
            + SEPARADOR + lineasJob({ "" }) + PIE + FIN);
}

// Everything comes from the document's department while the sales screen shows department 1 in
// pesetas with 99,00 on it: department 2's header mark and file, its VAT mode (the service
// totals), its euro lines, its method's name; and a document without payments shows its own
// line sum before the discounts, in its department's VAT mode.
TEST_P(TicketServicio, TheDocumentsDepartmentAndLinesWhateverTheScreenShows)
{
    // Fills the globals with values that would show if the service read them: pesetas would group
    // the item prices as 1.234, and 99,00 would replace the line sum.
    const auto pantalla = [] {
        cMonedaDpto = QStringLiteral("PTA");
        nDptoElegido = 1;
        nTotalCobroEfectivo = *platform::Importe::fromText(QStringLiteral("99.00"));
    };
    // The two lines SetUp writes to cabecera.txt, each printed after S1.
    const QByteArray cabeceraFichero[] = { S1 + "Terraza del puerto", S1 + "Abierto de 9 a 24" };
    {
        SCOPED_TRACE("department 2 marked to print the header file, the screen's not");
        sql(QStringLiteral(
            "UPDATE Departamentos SET ImprimeCabeceraTicket = 1 WHERE IdDepartamento = 2;"));
        pantalla();
        documento(2, 7001, 0, { { "Menú", 1, "1234.00" } }, { { 1, "1234.00", "1357.40" } },
            QStringLiteral("Hora = '12:40:00'"));
        imprime(2, 7001);
        ASSERT_EQ(trabajos().size(), 1);
        // Euro items print ungrouped, 1234, while the totals are grouped, 1.234. The service is
        // 123,40, printed 123, and the total 1.357,40, printed 1.357.
        EXPECT_EQ(trabajos().at(0),
            cabeceraJob("Ticket    :      7001   ", { cabeceraFichero[0], cabeceraFichero[1] })
                + encabezado() + lineasJob({ item("1", "Menú", "1234", "1234"), RAYA })
                + totalesServicio("1.234", "0", "123", "1.357", "0", "1.357")
                + lineasJob({ B5 + "Forma de Pago: Contado   ", "" }) + SEPARADOR
                + lineasJob({ "" }) + PIE + FIN);
    }
    {
        SCOPED_TRACE("the screen's department marked, the document's not: no header file");
        nuevo();
        // 1 - x swaps the mark in both departments at once: 2 loses the one the first block gave
        // it and 1 gains it. This block therefore depends on the first having run; the screen's
        // values are still in place from there too.
        sql(QStringLiteral("UPDATE Departamentos SET ImprimeCabeceraTicket = 1 - "
                           "ImprimeCabeceraTicket WHERE IdDepartamento IN (1, 2);"));
        documento(2, 7001, 0, { { "Menú", 1, "1234.00" } }, { { 1, "1234.00", "1357.40" } },
            QStringLiteral("Hora = '12:40:00'"));
        imprime(2, 7001);
        ASSERT_EQ(trabajos().size(), 1);
        // The column heading follows the waiter's line directly and the number line follows the
        // business name, so no line of the header file can have slipped in.
        EXPECT_TRUE(
            trabajos().at(0).startsWith(cabeceraJob("Ticket    :      7001   ") + encabezado()));
    }
    struct Caso
    {
        const char *nombre;
        int dpto;
        QByteArray bloque;
    };
    // 2 × 450 + 100 = 1000. The document has a 10 % discount, yet both blocks show the full 1000.
    // In department 2 the 100,00 of service goes on top, giving 1100,00; in department 1 the sum
    // already holds the VAT and only the rate is named.
    const Caso casos[] = {
        { "added on top: the lines' 1000, its service and total, not the screen's 99", 2,
            lineasJob({ B11 + "Sub   Total       : " + der("1000,00", 21),
                B11 + "IVA   (10,00%)     :" + der("100,00", 21), "",
                B11 + " Pts  IVA       Incl. :" + der("1100,00", 21) }) },
        { "included: the lines' 1000 with VAT and the rate", 1,
            lineasJob(
                { B11 + " Euro  IVA      Incl.: " + der("1000,00", 21), B11 + "IVA   (10,00%)" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevo();
        pantalla();
        documento(c.dpto, 7001, 0, { { "Menú", 2, "450.00" }, { "Vino", 1, "100.00" } }, {},
            QStringLiteral("Hora = '12:40:00', Dto = 10"));
        imprime(c.dpto, 7001);
        ASSERT_EQ(trabajos().size(), 1);
        // From a line start up to the separator, so the block is complete: no further total may
        // follow it.
        EXPECT_TRUE(trabajos().at(0).contains("\r\n" + c.bloque + SEPARADOR))
            << trabajos().at(0).toStdString();
    }
}

// Which document a call prints: by delivery note when PreFactura is on and the call names no
// ticket, else by ticket, the number always numDocumento; the label by the selection, or
// "Factura" from ticket management; a cancellation or modification prints as a plain copy. A
// selection of number 0 prints nothing and fails naming the document. No counter moves.
TEST_P(TicketServicio, TheDocumentACallPicksAndItsNumberLine)
{
    documento(2, 7001, 0, { { "Caña", 1, "1.50" } }, {}, QStringLiteral("Hora = '12:40:00'"));
    // A row with delivery note 71 and no ticket number, stored by hand beside ticket 7001. Its
    // product differs from the ticket's, so the item printed tells which of the two was picked.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "\"Desc\", Unidades, Importe, N_Tiquet, Albaran, TicketInvitacion, "
                       "Camarero, Fecha, Hora, Edo) VALUES (2, 'B-12', 9, 1, 9, 'Agua', 1, 2.00, "
                       "0, 71, 0, 3, '2026-12-18', '12:40:00', 'Cobrado');"));
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        // The selection uses numDocumento, and numTicket only decides between ticket and delivery
        // note. The 999 in numAlbaran matches no row, so reading it would print nothing.
        int numDocumento, numTicket, numAlbaran;
        bool temporal;
        const char *modo;
        // Also selects the branch of the checks: an empty text means that the call must succeed
        // without sending a job.
        QByteArray numero; // "": nothing printed
        const char *linea;
    };
    // Number 71 exists only as a delivery note. With PreFactura on and no ticket named it prints
    // "Agua"; in the last case the same number is looked up as a ticket and finds nothing.
    const Caso casos[] = {
        { "plain: by ticket", "0", 7001, 0, 0, false, "", "Ticket    :      7001   ", "Caña" },
        { "pre-invoice without a ticket: by delivery note, numAlbaran unread", "1", 71, 0, 999,
            false, "", "Albaran   :        71   ", "Agua" },
        { "pre-invoice naming a ticket: by ticket", "1", 7001, 7001, 71, false, "",
            "Ticket    :      7001   ", "Caña" },
        { "from ticket management: Factura", "1", 71, 0, 0, true, "", "Factura   :        71   ",
            "Agua" },
        { "a cancellation prints as a copy", "0", 7001, 7001, 0, false, "A",
            "Ticket    :      7001   ", "Caña" },
        { "a modification prints as a copy", "1", 71, 0, 0, true, "M", "Factura   :        71   ",
            "Agua" },
        { "by ticket 71: no such ticket, nothing", "0", 71, 0, 0, false, "", "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reinicia();
        // Only the spool is emptied. Calling nuevo would delete the two documents that all the
        // cases share.
        QDir(cola()).removeRecursively();
        // After reinicia, which sets both to "0".
        Param.PreFactura = Param.PreFacturaTexto = QString::fromLatin1(c.preFactura);
        lLeeDeTemporal = c.temporal;
        LlamadaTicketFinal l;
        l.nDpto = 2;
        l.numDocumento = c.numDocumento;
        l.numTicket = c.numTicket;
        l.numAlbaran = c.numAlbaran;
        // A number of its own that no line may show: the check for "7000" below fails if a
        // cancellation or modification names its original.
        l.numOriginal = 7000;
        l.cModo = QString::fromLatin1(c.modo);
        const Status st = ImprimeTicketServicio(l);
        lLeeDeTemporal = false;
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(l.numDocumento, c.numDocumento);
        // Finding no rows under a number other than 0 is not an error: the status is ok, nothing
        // is spooled and `enviado` stays false.
        if (c.numero.isEmpty()) {
            EXPECT_TRUE(trabajos().isEmpty());
            EXPECT_FALSE(l.enviado);
            continue;
        }
        ASSERT_EQ(trabajos().size(), 1);
        const QByteArray job = trabajos().at(0);
        // The number line must stand between the business name and the table line, which also
        // rules out an extra line for a cancellation there.
        EXPECT_TRUE(job.contains(oemT("Bar O'Neil") + "\r\n" + c.numero + "\r\nMesa"))
            << job.toStdString();
        // One expectation serves both documents: 1,50 rounds to 2 and 2,00 prints as 2.
        EXPECT_TRUE(job.contains(item("1", c.linea, "2", "2")));
        EXPECT_FALSE(job.contains("7000"));
        EXPECT_TRUE(l.enviado);
    }
    {
        SCOPED_TRACE("number 0 would pick the unnumbered rows: a failure, nothing printed");
        reinicia();
        QDir(cola()).removeRecursively();
        // numDocumento keeps its default of 0. The delivery note's row has N_Tiquet 0, so a search
        // by ticket 0 would find it and print the wrong document; the service has to fail instead.
        LlamadaTicketFinal l;
        l.nDpto = 2;
        const Status st = ImprimeTicketServicio(l);
        ASSERT_FALSE(st.ok());
        EXPECT_EQ(st.error(),
            QStringLiteral("No se ha podido imprimir el tiquet 0: El documento 0 no tiene líneas "
                           "que imprimir"));
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_FALSE(l.enviado);
    }
    // Checked once after all the calls: printing takes its number from the call and must not use
    // up a ticket or delivery note number in either department.
    for (int d : { 1, 2 })
        EXPECT_EQ(std::pair(contador(d, "Tiquet"), contador(d, "Albaran")),
            d == 1 ? std::pair(5000, 40) : std::pair(7000, 70));
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// Files that cannot be read: a missing header file leaves its lines out and one error row names
// it, and the ticket prints; a missing footer file shows its notice and nothing prints.
TEST_P(TicketServicio, HeaderAndFooterFilesThatAreMissing)
{
    sql(QStringLiteral(
        "UPDATE Departamentos SET ImprimeCabeceraTicket = 1 WHERE IdDepartamento = 2;"));
    documento(2, 7001, 0, { { "Caña", 1, "1.50" } }, {}, QStringLiteral("Hora = '12:40:00'"));
    {
        SCOPED_TRACE("header file missing");
        const QString ruta = carpeta.filePath(QStringLiteral("no-hay-cabecera.txt"));
        Param.lRutaFicheroCabecera = ruta;
        const LlamadaTicketFinal l = imprime(2, 7001);
        EXPECT_TRUE(l.enviado);
        ASSERT_EQ(trabajos().size(), 1);
        // The ticket starts as if the department were not marked, without an empty line where the
        // file would have gone.
        EXPECT_TRUE(
            trabajos().at(0).startsWith(cabeceraJob("Ticket    :      7001   ") + encabezado()));
        auto filas = db().query(
            QStringLiteral("SELECT Descripcion, Ticket, Albaran FROM OperacionesErrores"));
        ASSERT_TRUE(filas.ok());
        ASSERT_EQ(filas->size(), 1);
        EXPECT_TRUE(filas->at(0).value(0).toString().contains(ruta))
            << filas->at(0).value(0).toString().toStdString();
        // The row carries the ticket's number, and 0 as delivery note because the document was
        // picked by ticket.
        EXPECT_EQ(filas->at(0).value(1).toInt(), 7001);
        EXPECT_EQ(filas->at(0).value(2).toInt(), 0);
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    }
    {
        SCOPED_TRACE("footer file missing");
        // Brings back a header path that exists, so this block fails on the footer alone and adds
        // no second row for the header.
        reinicia();
        QDir(cola()).removeRecursively();
        Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no-hay-pie.txt"));
        const LlamadaTicketFinal l = imprime(2, 7001);
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
        EXPECT_EQ(dialogos,
            QStringList({ QStringLiteral("No se encuentra archivo: Debes configurar el parámetro "
                                         "de la ruta del fichero pie.txt") }));
        // Still the row from the header block: a missing footer is told by dialog and writes none
        // of its own.
        EXPECT_EQ(errores(), 1);
    }
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
}

// The currency line: pesetas paid shown in euros, euros in pesetas with lMuestraPta, grouped;
// nothing without a rate.
TEST_P(TicketServicio, TheCurrencyConversionLine)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *moneda;
        double cambio;
        const char *muestraPta;
        QByteArray linea; // "": none
    };
    // 1100,00 pesetas / 166,386 = 6,61 euros, taken from the slot's amount with service and not
    // from the 1000,00. 13,20 euros × 166,386 = 2196,30 pesetas, printed whole and grouped as
    // 2.196.
    const Caso casos[] = {
        { "pesetas: the slot with its service in euros", 2, "PTA", 166.386, "0",
            B20 + "Euros     : " + der("6,61", 20) },
        { "euros with lMuestraPta: in pesetas, grouped", 1, "EUR", 166.386, "1",
            B20 + "Ptas      : " + der("2.196", 20) },
        { "euros without lMuestraPta: none", 1, "EUR", 166.386, "0", "" },
        { "no rate: none", 2, "PTA", 0, "1", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reinicia();
        nuevo();
        sql(QStringLiteral("UPDATE Departamentos SET Moneda = '%1';").arg(QLatin1String(c.moneda)));
        // After reinicia, which sets the rate to 0.
        nCambioEuro = c.cambio;
        Param.lMuestraPta = QString::fromLatin1(c.muestraPta);
        if (c.dpto == 2)
            documento(2, 7001, 0, { { "Menú", 1, "1000" } }, { { 1, "1000.00", "1100.00" } },
                QStringLiteral("Hora = '12:40:00'"));
        else
            documento(1, 7001, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } },
                QStringLiteral("Hora = '12:40:00'"));
        imprime(c.dpto, 7001);
        ASSERT_FALSE(trabajos().isEmpty());
        // The conversion line comes right after the separator, with an empty line before the
        // footer. Without a conversion the empty line follows the separator, so an unexpected line
        // breaks the match.
        const QByteArray tras
            = SEPARADOR + (c.linea.isEmpty() ? QByteArray() : c.linea + "\r\n") + "\r\n" + PIE;
        EXPECT_TRUE(trabajos().at(0).contains(tras)) << trabajos().at(0).toStdString();
    }
    sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR';"));
}

// A paged profile: the job goes page by page, without the feed and cut of continuous paper.
// A printer that refuses the job: Aceptar sends it again, Cancelar gives up with nothing sent.
TEST_P(TicketServicio, PagedProfileAndAPrinterNotReady)
{
    documento(1, 7001, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } },
        QStringLiteral("Hora = '12:40:00'"));
    {
        SCOPED_TRACE("paged");
        // Department 1 prints on this profile. A page length above 0 makes it paged; it goes back
        // to 0 straight after printing, so the next block runs on continuous paper.
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = 40 WHERE IdCodigoImpresora = 1;"));
        const LlamadaTicketFinal l = imprime(1, 7001);
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = 0 WHERE IdCodigoImpresora = 1;"));
        EXPECT_TRUE(l.enviado);
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_TRUE(trabajos().at(0).contains(PIE));
        EXPECT_FALSE(trabajos().at(0).contains(PIE + FIN));
        EXPECT_FALSE(trabajos().at(0).contains("\x1bi"));
    }
    {
        SCOPED_TRACE("not ready");
        QDir(cola()).removeRecursively();
        // An empty configuration leaves the service no printer to send to.
        platform::RawPrinter::shared().configure({});
        // The answers in the order they are used: retry once, then give up.
        respuestas = { true, false };
        const LlamadaTicketFinal l = imprime(1, 7001);
        const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
        const QString reintentar
            = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
        // Two attempts, each with a notice and then a question. Two answers are enough for four
        // dialogs because the notice takes none.
        EXPECT_EQ(dialogos, QStringList({ noDisponible, reintentar, noDisponible, reintentar }));
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
    }
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
}

// The room line and the signature box by what the hotel link answers for the document's room,
// asked with the document's department: a guest, the link's text for a free room, or a blank.
TEST_P(TicketServicio, TheRoomLineByWhatTheHotelAnswers)
{
    enlace->huespedes[QStringLiteral("101")] = QStringLiteral("Juan O'Neil");
    // Blank but not empty: too little for a room line, yet enough for the signature box. Room 309
    // is left out of the map, so it gets the link's own text.
    enlace->huespedes[QStringLiteral("102")] = QStringLiteral("  ");
    const QByteArray caja = lineasJob({ S1, sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "",
        "", "", "", sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "" });
    struct Caso
    {
        const char *nombre;
        const char *habitacion; // nullptr: Null
        QByteArray linea; // "": no room line
        QByteArray firma;
    };
    // lFirma is on in all four cases, so what decides the box is the name. Without a room only S1
    // and an empty line print in its place.
    const Caso casos[] = {
        { "a guest: the line and the box", "101", oemT("Habitación  : 101 - Juan O'Neil"), caja },
        { "a free room: the link's text", "309",
            oemT("Habitación  : 309 - Habitación Libre o Inexistente"), caja },
        { "a blank answer: neither line, the box for the untrimmed name", "102", "", caja },
        { "no room: the link is not asked", nullptr, "", lineasJob({ S1, "" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reinicia();
        nuevo();
        // The link lives for the whole test, so each case starts its own log; the comparison below
        // then shows that the room is asked about exactly once.
        enlace->preguntas.clear();
        Param.lFirma = QStringLiteral("1");
        documento(2, 7001, 0, { { "Caña", 1, "1.50" } }, {}, QStringLiteral("Hora = '12:40:00'"));
        // Set after the document is stored and bound as a parameter. With nullptr the update is
        // skipped and the room stays Null.
        if (c.habitacion) {
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Tira SET Habitacion = ?"),
                                { QString::fromLatin1(c.habitacion) })
                            .ok());
        }
        imprime(2, 7001);
        ASSERT_EQ(trabajos().size(), 1);
        const QByteArray job = trabajos().at(0);
        EXPECT_TRUE(job.startsWith(cabeceraJob("Ticket    :      7001   ")
            + (c.linea.isEmpty() ? QByteArray() : c.linea + "\r\n") + encabezado()))
            << job.toStdString();
        // The box goes between the empty line after the separator and the footer file, with
        // nothing else in between.
        EXPECT_TRUE(job.contains(SEPARADOR + "\r\n" + c.firma + PIE)) << job.toStdString();
        EXPECT_EQ(enlace->preguntas,
            c.habitacion ? QStringList({ QString::fromLatin1(c.habitacion) + "/2" })
                         : QStringList());
    }
}

// With lImpresoraPred the ticket goes to the terminal's default printer, with the fixed
// profile of the default printer.
TEST_P(TicketServicio, TheDefaultPrinterWithLImpresoraPred)
{
    // This profile differs from the others here in its cut, a form feed, so the end of the job
    // shows which profile was used.
    sql(QStringLiteral(
        "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Tamaño, Corte) "
        "VALUES (900, 'Caja;USB02', 1, 0, 'Chr(27) + \"!\" + Chr(~)', 'CHR(12)');"));
    // Each printer gets its own spool folder, so the test can see where the job went as well as
    // that it went.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() + "/tickets" },
            { QStringLiteral("Caja"), QStringLiteral("spool:") + cola() + "/caja" } });
    ASSERT_TRUE(platform::RawPrinter::shared().setDefault(QStringLiteral("Caja")));
    Param.lImpresoraPred = QStringLiteral("1");
    documento(2, 7001, 0, { { "Caña", 1, "1.50" } }, {}, QStringLiteral("Hora = '12:40:00'"));
    const LlamadaTicketFinal l = imprime(2, 7001);
    EXPECT_TRUE(l.enviado);
    // The ticket must not also reach the printer of the document's department.
    EXPECT_TRUE(trabajosEnCola(cola() + "/tickets").isEmpty());
    const QList<QByteArray> caja = trabajosEnCola(cola() + "/caja");
    ASSERT_EQ(caja.size(), 1);
    // The same four-line feed as FIN, but closed by the byte 0x0C that CHR(12) in the profile
    // stands for, in place of ESC i.
    EXPECT_TRUE(caja.at(0).endsWith(PIE + "\r\n\r\n\r\n\r\n\x0c\r\n")) << "the fixed profile's cut";
}

// A TEST_P suite has no runs until it is instantiated; without this line none of the tests above
// would execute.
KUZ_INSTANTIATE_DB_TEST(TicketServicio);

} // namespace ticket_servicio_tests
