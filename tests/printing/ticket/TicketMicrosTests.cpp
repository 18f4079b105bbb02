// The paid ticket for Micros printers on a spooled receipt printer, byte for byte: the document
// it picks, its heading and item lines, totals and payments in euros, pesetas or another
// currency, the closing texts, and the printer's notices.
#include "printing/ticket/TicketMicros.h"

#include "hotel/EnlaceHotel.h"
#include "printing/ticket/TicketFinalFixture.h"

#include <QDir>

#include <memory>

namespace ticket_micros_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;

// A hotel that knows the guest of room 101 and answers `libre` for any other room, the empty
// room included; it writes down every room it is asked about.
class HotelMicros : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        // Entries read "room/department". A document without a room leaves the first part empty,
        // so "/1" means that department 1 asked about the empty room.
        preguntas << QStringLiteral("%1/%2").arg(habitacion.toString()).arg(dpto);
        return habitacion.toString() == u"101" ? QStringLiteral("Juan O'Neil") : libre;
    }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    // Empty until a test sets it, and with an empty answer the heading has no room line. limpia()
    // does not reset it, so a table that uses it has to set it in every case.
    QString libre;
    QStringList preguntas;
};

// The rule line as wide as a euro item line. itemsDe and trasItemsDe find their way through a job
// by lines exactly equal to it, so a longer, shorter or prefixed rule does not count as one.
const QByteArray R33(33, '_');
// Two columns wider than R33 and printed after S1, so the search for rules passes over it.
const QByteArray R35(35, '_');

// The converted text ends in a NUL, which the expected lines must carry too: a line of 33 columns
// comes back as 34 bytes. The tests therefore compare byte arrays and never C strings.
QByteArray oemQ(const QString &t)
{
    return printing::TrabajoTexto().oem(t);
}
// A payment method's name as the slot lines carry it: converted, NUL and all, in 10 columns.
QByteArray metodo(const char *utf8)
{
    // The NUL takes up one of the 10 columns. "Efectivo" is 8 characters plus the NUL, so one
    // blank follows; "Invitación" fills all 10 by itself and the cut drops its NUL.
    return oemT(utf8).leftJustified(10, ' ', true);
}
// A euro item line: units in 3 columns, the description in 20, the amount in 7.
QByteArray itemEur(const char *uds, const char *desc, const char *importe)
{
    // The description is padded and cut before the conversion, so "ñ" counts as one column
    // although it takes two bytes in UTF-8. The widths add up to 3 + 1 + 20 + 2 + 7 = 33, and the
    // NUL comes after them.
    return oemQ(QString::fromLatin1(der(uds, 3)) + u' '
        + QString::fromUtf8(desc).leftJustified(20, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(importe, 7)));
}
// A peseta item line: units, description, unit price in 6 and amount in 7.
QByteArray itemPta(const char *uds, const char *desc, const char *precio, const char *importe)
{
    // The widths are 3 + 1 + 20 + 2 + 6 + 1 + 7 = 40 columns, so a peseta line is wider than the
    // R33 rules around it.
    return oemQ(QString::fromLatin1(der(uds, 3)) + u' '
        + QString::fromUtf8(desc).leftJustified(20, u' ', true) + QStringLiteral("  ")
        + QString::fromLatin1(der(precio, 6)) + u' ' + QString::fromLatin1(der(importe, 7)));
}
// Every line gets its own CR LF, the last one included. An empty list gives no bytes at all, while
// a list holding one empty text gives a blank line; the expected values below depend on that
// difference.
QByteArray unir(const QList<QByteArray> &ls)
{
    QByteArray out;
    for (const QByteArray &l : ls)
        out += l + "\r\n";
    return out;
}
// The lines of a job.
QList<QByteArray> lineasDe(const QByteArray &job)
{
    // A job that ends in a newline leaves an empty piece after the split, which has to go before
    // the loop takes one byte off each line. The loop assumes that every line ended in CR LF; a
    // last line without it would lose a real byte.
    QList<QByteArray> ls = job.split('\n');
    if (!ls.isEmpty() && ls.last().isEmpty())
        ls.removeLast();
    for (QByteArray &l : ls)
        l.chop(1); // the CR
    return ls;
}
// The item lines: between the column heading's closing rule and the rule after the lines.
QByteArray itemsDe(const QByteArray &job)
{
    const QList<QByteArray> ls = lineasDe(job);
    // Positions of the rules. In a heading without a room line they are at 4 and 6 around the
    // column titles; with one item at 7 the third is at 8, so the slice starts at 7 and takes 8 -
    // 6 - 1 = 1 line.
    QList<int> reglas;
    for (int i = 0; i < ls.size(); ++i)
        if (ls.at(i) == R33)
            reglas << i;
    // The text returned here matches no expected value, so a malformed job shows up as a failed
    // comparison instead of an index out of range.
    if (reglas.size() < 3)
        return "<no rules>";
    // Two rules in a row give a length of 0 and so an empty result, which is what the cases
    // without item lines expect.
    return unir(ls.mid(reglas.at(1) + 1, reglas.at(2) - reglas.at(1) - 1));
}
// What follows the item lines' closing rule.
QByteArray trasItemsDe(const QByteArray &job)
{
    const QList<QByteArray> ls = lineasDe(job);
    QList<int> reglas;
    for (int i = 0; i < ls.size(); ++i)
        if (ls.at(i) == R33)
            reglas << i;
    if (reglas.size() < 3)
        return "<no rules>";
    // Runs to the end of the job, so a comparison with it also covers the closing texts, the feed
    // and the cut, and any stray byte after them.
    return unir(ls.mid(reglas.at(2) + 1));
}

// The heading of a plain reprint of ticket `numero` on a Micros terminal, table B-12 at 13:05,
// with the room line `hab` when not empty.
QByteArray cabeza(const QByteArray &numero, const QByteArray &hab = {})
{
    // The order matters to the tests that pick single lines: the number is at index 2, the table
    // at 3, and at 4 comes the room line or, without one, the first rule.
    QList<QByteArray> ls { "\x1b@", oemT("Bar O'Neil"), numero, "Mesa: B-12 18-12-2026 / 13:05" };
    if (!hab.isEmpty())
        ls << hab;
    ls << R33 << oemT("Uni Descripción              Eur.") << R33;
    return unir(ls);
}
// Its three leading blanks are part of the text. The number lines add two more, three more or none
// before it, depending on the terminal and the document.
const QByteArray kCopia = "   ====COPIA====";
QByteArray tiquet(const char *n)
{
    return "Tiquet: " + der(n, 9) + "  " + kCopia;
}
// The end of continuous paper.
const QByteArray kFin = unir({ "", "", "", "", "\x1bi" });

// Runs the prints against the fixture's database with a fake hotel link. The switches, the
// exchange rate and the other settings it touches are globals, so SetUp puts them at a known start
// and a test that changes one must reckon with what runs after it.
class TicketMicros : public TicketFinalTest
{
protected:
    void SetUp() override
    {
        TicketFinalTest::SetUp();
        // A skip inside the base SetUp returns only from that function. Without this check the SQL
        // below would run with the fixture not set up.
        if (IsSkipped())
            return;
        // The starting point is a terminal that sells by ticket and has the Micros switch on;
        // tests of other settings overwrite these two.
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lImpresoraMicros = QStringLiteral("1");
        nCambioEuro = 0;
        lCopiaPreticket = false;
        // The profiles' own copies, which the methods' (CopiasImp) never replace here.
        sql(QStringLiteral("UPDATE Impresoras SET Copias = 2;"));
        // The test keeps its own pointer to the installed link, so it can set the answer for rooms
        // without a guest and read back the questions asked.
        hotel_ = std::make_shared<HotelMicros>();
        hotel::InstalaEnlaceHotel(hotel_);
    }
    void TearDown() override
    {
        // gtest calls TearDown after a skipped SetUp as well, so this also runs when no
        // HotelMicros was installed.
        hotel::ReiniciaEnlaceHotel();
        nCambioEuro = 0;
        lCopiaPreticket = false;
        // TheDocumentsDepartmentAndOwnLinesArePrinted leaves this in pesetas, and a later test
        // would otherwise start with that currency.
        cMonedaDpto = QStringLiteral("EUR");
        TicketFinalTest::TearDown();
    }

    // A closed document as the fixture writes it, its rows at 13:05.
    void doc(int dpto, int ticket, int albaran, const std::vector<LineaDoc> &lineas,
        const std::vector<SlotDoc> &pagos = {}, const QString &columnas = {})
    {
        documento(dpto, ticket, albaran, lineas, pagos, columnas);
        // Sets the time on all rows of the department, earlier documents included. It makes the
        // "13:05" of the table line independent of when the test runs.
        auto r = db().exec(QStringLiteral("UPDATE Tira SET Hora = ? WHERE Departamento = ?"),
            { QTime(13, 5), dpto });
        // In a helper, ASSERT leaves only the helper: the failure is recorded, but the calling
        // test carries on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    void moneda(int dpto, const char *codigo)
    {
        // Changes the department's currency in the database, where the print looks it up for the
        // document, and not the sales screen's cMonedaDpto. Callers put EUR back after printing.
        auto r = db().exec(
            QStringLiteral("UPDATE Departamentos SET Moneda = ? WHERE IdDepartamento = ?"),
            { QString::fromLatin1(codigo), dpto });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // Prints the copy of ticket `numero` of `dpto`; its status must be a success.
    LlamadaTicketFinal imprime(int dpto, int numero, const char *modo = "", int original = 0)
    {
        // Both numbers are filled in, so the ticket is selected whatever PreFactura says. The call
        // is returned for its `enviado` flag: a missing or refusing printer still gives a success
        // status, and only the flag tells that nothing was sent.
        LlamadaTicketFinal l;
        l.nDpto = dpto;
        l.numDocumento = numero;
        l.numTicket = numero;
        l.cModo = QString::fromLatin1(modo);
        l.numOriginal = original;
        const Status st = ImprimeTicketMicros(l);
        // EXPECT and not ASSERT, because gtest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return l;
    }
    void limpia()
    {
        // Removes the rows of every department, which lets the cases of a table reuse ticket
        // number 100. The print queue goes too, so that trabajos() counts only what the current
        // case sends. Switches and currencies stay as they are.
        sql(QStringLiteral("DELETE FROM Tira;"));
        QDir(cola()).removeRecursively();
        dialogos.clear();
        hotel_->preguntas.clear();
    }
    void contadoresIntactos()
    {
        // The fixture's starting numbers for both departments. Printing a copy must not use up a
        // ticket or delivery note number, so they have to be the same after any number of prints.
        EXPECT_EQ(contador(1, "Tiquet"), 5000);
        EXPECT_EQ(contador(1, "Albaran"), 40);
        EXPECT_EQ(contador(2, "Tiquet"), 7000);
        EXPECT_EQ(contador(2, "Albaran"), 70);
    }

    std::shared_ptr<HotelMicros> hotel_;
};

// The euro line of 2 × 3,50 "Caña": units, the description in 20 columns, two blanks and the
// amount, 33 columns converted with "ñ" as 0xA4, then the converted text's NUL. The whole copy
// of ticket 4711 paid cash, every byte: one copy, whatever the profile's, with VAT included,
// and printed with the sales screen's no-print switch down too.
TEST_P(TicketMicros, TheEuroLineAndTheWholeCopyOfACashTicket)
{
    // The literal is split after "\xa4" because a hex escape takes in every hex digit that
    // follows, and the "a" of "Caña" is one. "Caña" and 16 blanks make the 20 columns. The NUL
    // needs the _b literal, since adding a plain "\0" would add nothing.
    const QByteArray linea = "  2 Ca\xa4"
                             "a"
        + sp(16) + "  " + "   7,00" + "\0"_b;
    // 3 + 1 + 20 + 2 + 7 = 33 columns and the NUL. This also proves that the NUL made it into the
    // hand-written line.
    EXPECT_EQ(linea.size(), 34);
    EXPECT_EQ(itemEur("2", "Caña", "7,00"), linea);

    // 2 × 3,50 = 7,00 with VAT included. At the fixture's 10 % the base is 7,00 / 1,1 = 6,36 and
    // the tax 0,64, the same base as the payment slot stores.
    doc(1, 4711, 0, { { "Caña", 2, "3.50" } }, { { 1, "6.36", "7.00" } });
    const LlamadaTicketFinal l = imprime(1, 4711);
    const QByteArray esperado = cabeza(tiquet("4711")) + linea + "\r\n"
        + unir(
            { R33, sp(8) + "Base Imp. :" + der("6,36", 32), sp(8) + "IVA 7%    :" + der("0,64", 32),
                RAYA, sp(8) + "Total Euros IVA 7%   Inc:" + der(S33 + "7,00", 18), S1 + R35,
                sp(5) + "Forma de Pago: " + metodo("Efectivo") + ": " + der("7,00", 21), "", "" })
        + kFin;
    // Comparing the whole list checks the number of jobs as well: one, although SetUp gave every
    // profile two copies.
    EXPECT_EQ(trabajos(), QList<QByteArray>({ esperado }));
    for (const QString &n : nombresTrabajos())
        EXPECT_TRUE(n.endsWith(QStringLiteral("-Orbanza.prn"))) << n.toStdString();
    EXPECT_TRUE(l.enviado);
    EXPECT_EQ(l.numDocumento, 4711);
    {
        SCOPED_TRACE("the sales screen's no-print switch is not consulted");
        // Calls the function directly, as imprime() has no way to set sinImpresion.
        LlamadaTicketFinal otra;
        otra.nDpto = 1;
        otra.numDocumento = otra.numTicket = 4711;
        otra.sinImpresion = true;
        ASSERT_TRUE(ImprimeTicketMicros(otra).ok());
        EXPECT_TRUE(otra.enviado);
        // The queue was not emptied in between, so the first job is still there and the second
        // must equal it byte for byte.
        EXPECT_EQ(trabajos(), QList<QByteArray>({ esperado, esperado }));
        // The second print asked the hotel again. Dropping that entry leaves what the first print
        // asked, which the next check expects to be exactly one question.
        hotel_->preguntas.removeLast();
    }
    EXPECT_EQ(hotel_->preguntas, QStringList({ QStringLiteral("/1") }))
        << "the guest is asked for without a room too";
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
    contadoresIntactos();
}

// Totals and payments by price mode, currency and payment: what follows the item lines, and the
// copies sent (the profile's two only for a cash or card slot with VAT added on top).
TEST_P(TicketMicros, TotalsAndPaymentsByPriceModeCurrencyAndSlot)
{
    const QByteArray b5 = sp(5), b8 = sp(8), b10 = sp(10), b11 = sp(11), b20 = sp(20);
    const QByteArray c4x32 = QByteArray(32, '\xc4');
    // The five lines of a department with VAT included. The total is padded together with S33, so
    // the bytes of that size code count towards the 18 columns. For 3 × 1,15 = 3,45 the base is
    // 3,45 / 1,1 = 3,14 and the tax 0,31.
    const auto incluidoEur = [&](const char *base, const char *iva, const char *total) {
        return QList<QByteArray> { b8 + "Base Imp. :" + der(base, 32),
            b8 + "IVA 7%    :" + der(iva, 32), RAYA,
            b8 + "Total Euros IVA 7%   Inc:" + der(S33 + total, 18), S1 + R35 };
    };
    // The four lines of a department that adds VAT on top: 7,00 and 3,00 make a subtotal of 10,00,
    // a tax of 1,00 and a total of 11,00.
    const auto anadidoEur = [&](const char *sub, const char *iva, const char *total) {
        return QList<QByteArray> { b5 + "Subtotal  :" + der(sub, 17),
            b5 + "IVA       :" + der(iva, 17), b5 + R33.left(28),
            b5 + "Total Eur.:" + der(total, 17) };
    };
    // Takes the first list by value, so appending to it leaves the caller's list alone and calls
    // can be nested.
    const auto con = [](QList<QByteArray> a, const QList<QByteArray> &b) { return a << b; };
    // The invitation slots below hold "7" and "1~Pepe Ruiz". The expected line runs them together
    // without the "~" and with a blank after "Pe".
    const QByteArray aut = oemT("Aut 71Pe pe Ruiz");

    struct Caso
    {
        const char *nombre;
        // Department 1 sells with VAT included and department 2 adds it, so this number also
        // chooses the layout of the totals.
        int dpto;
        const char *moneda;
        std::vector<LineaDoc> lineas;
        // Payment method, net amount, amount with VAT and, for rooms and invitations, a code and a
        // name. An empty list is a document that nobody has paid, which prints its own lines in
        // place of payment lines.
        std::vector<SlotDoc> pagos;
        // Extra column values in SQL form, such as "Dto = 10". The loop also reads this text to
        // decide whether a discount note is due.
        const char *columnas;
        QList<QByteArray> esperado; // after the item lines' rule, before the closing texts
        int copias;
        // The expected item lines without the last CR LF, which the loop adds. Empty means that no
        // item line may be printed, and then nothing is added.
        QByteArray items;
    };
    // The club discount comes off the net amount: 23,10 / 1,1 = 21,00, less 1,00 is 20,00, plus
    // 2,00 of tax is 22,00, the sum of the two room slots. With 10 % off 3,45 the discount prints
    // as 0,35 and the payment as 3,45 - 0,35 = 3,10, although the slot stores 3,11. In pesetas 15
    // × 1,1 = 16,5 prints as 17 in the total and as 16 in the cash line.
    const Caso casos[] = {
        { "included, euros, cash paid a cent short: the cent correction", 1, "EUR",
            { { "Tapa", 3, "1.15" } }, { { 1, "3.13", "3.45" } }, "",
            con(incluidoEur("3,14", "0,31", "3,45"),
                { b5 + "Forma de Pago: " + metodo("Efectivo") + ": " + der("3,45", 21), "" }),
            1, itemEur("3", "Tapa", "3,45") },
        { "included, euros, 10 %: the total before the discount, the payment a cent off the "
          "discounted total",
            1, "EUR", { { "Tapa", 3, "1.15" } }, { { 1, "2.83", "3.11" } }, "Dto = 10",
            con({ b8 + "Base Imp. :" + der("3,14", 32), b8 + "IVA 7%    :" + der("0,31", 32), RAYA,
                    b8 + "Total Euros IVA 7%   Inc:" + der(S33 + "3,45", 18),
                    sp(19) + "Descuento :" + der("0,35", 22), S1 + R35 },
                { b5 + "Forma de Pago: " + metodo("Efectivo") + ": " + der("3,10", 21), "" }),
            1, itemEur("3", "Tapa", "3,45") },
        { "included, euros, club discount and two room slots: the second without the label", 1,
            "EUR", { { "Menú", 1, "23.10" } },
            { { 3, "10.00", "11.00", "101", "Juan O'Neil" }, { 3, "10.00", "11.00", "102" } },
            "DtoClub = 1",
            con({ b20 + "Dto. Club :" + der("1,00", 21) + " -" },
                con(incluidoEur("20,00", "2,00", "22,00"),
                    { "Forma de Pago: "
                            + oemQ(QStringLiteral("Hab./Sal.  101 :") + QString(16, u' ')
                                + QStringLiteral("11,00")),
                        oemQ(QString(10, u' ') + QStringLiteral("Hab./Sal.  102 :")
                            + QString(16, u' ') + QStringLiteral("11,00")),
                        "" })),
            1, itemEur("1", "Menú", "23,10") },
        { "included, euros, invitation: the net amount and who authorised it", 1, "EUR",
            { { "Caña", 2, "3.50" } }, { { 6, "6.36", "7.00", "7", "1~Pepe Ruiz" } }, "",
            con(incluidoEur("6,36", "0,64", "7,00"),
                { b5 + "Forma de Pago: " + metodo("Invitación") + ":" + der("6,36", 21), aut, "" }),
            1, itemEur("2", "Caña", "7,00") },
        { "added, euros, cash and card: F.Pago, the profile's copies", 2, "EUR",
            { { "Caña", 2, "3.50" }, { "Tapa", 3, "1.00" } },
            { { 1, "7.00", "7.70" }, { 2, "3.00", "3.30" } }, "",
            con(anadidoEur("10,00", "1,00", "11,00"),
                { b5 + "F.Pago: " + metodo("Contado") + ": " + der("7,70", 7),
                    b20 + metodo("Tarjeta") + ": " + der("3,30", 21), "" }),
            2, itemEur("2", "Caña", "7,00") + "\r\n" + itemEur("3", "Tapa", "3,00") },
        { "added, euros, 10 %: the discount before the subtotal", 2, "EUR",
            { { "Caña", 2, "3.50" } }, { { 2, "6.30", "6.93" } }, "Dto = 10",
            con({ b5 + "Descuento :" + der("0,70", 17) },
                con(anadidoEur("6,30", "0,63", "6,93"),
                    { b5 + "F.Pago: " + metodo("Tarjeta") + ": " + der("6,93", 7), "" })),
            2, itemEur("2", "Caña", "7,00") },
        { "added, euros, room: the amount with VAT in 7 columns, one copy", 2, "EUR",
            { { "Caña", 2, "3.50" } }, { { 3, "7.00", "7.70", "101", "Juan O'Neil" } }, "",
            con(anadidoEur("7,00", "0,70", "7,70"),
                { "F.Pago: " + oemQ(QStringLiteral("Hab./Sal.  101 :   7,70")), "" }),
            1, itemEur("2", "Caña", "7,00") },
        // The room paid 5,00 as the charge stored it, not 4,55 x 1,1.
        { "added, euros, room as charged", 2, "EUR", { { "Caña", 1, "4.55" } },
            { { 3, "4.55", "5.00", "101", "Juan O'Neil" } }, "",
            con(anadidoEur("4,55", "0,46", "5,01"),
                { "F.Pago: " + oemQ(QStringLiteral("Hab./Sal.  101 :   5,00")), "" }),
            1, itemEur("1", "Caña", "4,55") },
        { "added, euros, invitation", 2, "EUR", { { "Caña", 2, "3.50" } },
            { { 6, "7.00", "7.70", "7", "1~Pepe Ruiz" } }, "",
            con(anadidoEur("7,00", "0,70", "7,70"),
                { b5 + "F.Pago: " + metodo("Invitación") + ":" + der("7,70", 21), aut, "" }),
            1, itemEur("2", "Caña", "7,00") },
        { "included, pesetas: the gross slot unrounded, no base or tax", 1, "PTA",
            { { "Caña", 2, "350" } }, { { 1, "636.36", "700" } }, "",
            { b10 + "Total Pts IVA    Inc:" + der("700", 21), b10 + QByteArray(42, '\xc4'),
                b5 + "Forma de Pago: " + metodo("Efectivo") + ": " + der("700", 21), "" },
            1, itemPta("2", "Caña", "350", "700") },
        { "added, pesetas: 16,5 pesetas paid print 16, the total 17", 2, "PTA",
            { { "Caña", 1, "15" } }, { { 1, "15", "16.5" }, { 3, "10", "11", "101" } }, "",
            { b20 + "Subtotal  :" + der("15", 21), b20 + "IVA       :" + der("2", 21), b20 + c4x32,
                b20 + "Total Pts.:" + der("17", 21),
                b5 + "Forma de Pago: " + metodo("Contado") + ": " + der("16", 21),
                oemQ(QStringLiteral("Hab./Sal.  101 :     11")), "" },
            2, itemPta("1", "Caña", "15", "15") },
        { "another currency: no amount lines; an invitation's authorisation stays", 1, "USD",
            { { "Caña", 2, "3.50" } },
            { { 1, "3.18", "3.50" }, { 6, "3.18", "3.50", "7", "1~Pepe Ruiz" } }, "Dto = 0",
            { aut, "" }, 1, "" },
        { "a method the department lacks: nothing printed, nothing added", 1, "EUR",
            { { "Caña", 2, "3.50" } }, { { 9, "6.36", "7.00" } }, "",
            con(incluidoEur("6,36", "0,64", "7,00"), { "" }), 1, itemEur("2", "Caña", "7,00") },
        { "no payment, included, euros: the document's own lines", 1, "EUR",
            { { "Caña", 2, "3.50" } }, {}, "",
            con(incluidoEur("6,36", "0,64", "7,00"),
                { b11 + " Euro  IVA      Incl.: " + der("7,00", 21), b11 + "IVA   (10,00%)" }),
            1, itemEur("2", "Caña", "7,00") },
        { "no payment, added, pesetas", 2, "PTA", { { "Caña", 1, "15" } }, {}, "",
            { b20 + "Subtotal  :" + der("15", 21), b20 + "IVA       :" + der("2", 21), b20 + c4x32,
                b20 + "Total Pts.:" + der("17", 21), b11 + "Sub   Total       : " + der("15", 21),
                b11 + "IVA   (10,00%)     :" + der("2", 21), "",
                b11 + " Pts  IVA       Incl. :" + der("17", 21) },
            1, itemPta("1", "Caña", "15", "15") },
        { "no payment, another currency: nothing", 2, "USD", { { "Caña", 1, "15" } }, {}, "", {}, 1,
            "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Has to come before doc(), as it deletes the rows of all documents.
        limpia();
        moneda(c.dpto, c.moneda);
        doc(c.dpto, 100, 0, c.lineas, c.pagos, QString::fromLatin1(c.columnas));
        imprime(c.dpto, 100);
        // The other currency is needed only for the print. It is undone before the first ASSERT,
        // which could end the test here.
        moneda(c.dpto, "EUR");
        const QList<QByteArray> t = trabajos();
        // Fatal, because the lines below index into the list.
        ASSERT_EQ(t.size(), c.copias);
        EXPECT_EQ(itemsDe(t.at(0)), c.items.isEmpty() ? QByteArray() : c.items + "\r\n");
        // With the closing switches off, one blank line stands between the payments and the paper
        // feed.
        QByteArray cierre = "\r\n" + kFin;
        // Matches "Dto = 10" but neither "Dto = 0" nor "DtoClub = 1": only the percentage discount
        // has a note at the end, and a club discount shows just in the totals.
        if (QString::fromLatin1(c.columnas).startsWith(u"Dto = 1"))
            cierre = unir({ "", "  Descuento :  10,00%", "" }) + cierre;
        EXPECT_EQ(trasItemsDe(t.at(0)), unir(c.esperado) + cierre);
        if (c.copias == 2) {
            // The second copy must not differ in any byte, so it has no mark of its own.
            EXPECT_EQ(t.at(0), t.at(1));
        }
    }
    contadoresIntactos();
}

// The lines the item pass prints or skips, and how it writes them.
TEST_P(TicketMicros, ItemLinesByTheRuleThatDecidesThem)
{
    // The product behind the case with a Null description, which must print "Pan".
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 1, 'Pan');"));
    struct Caso
    {
        const char *nombre;
        std::vector<LineaDoc> lineas;
        const char *tavon;
        // Unlike the items of the totals test, this value includes the CR LF of every line, the
        // last one too.
        QByteArray esperado;
    };
    // With lTavon on, a free item prints only if its first 20 characters contain "carta"; in "Vino
    // de la casa tinto carta" the word starts after 22, so the line is dropped, and "Agua" has no
    // such word. After a fraction the quantities are written "1,50" and "2,00" and then cut to
    // "1,5" and "2,0"; the amounts still use the full quantity, 1,5 × 30,00 = 45,00.
    const Caso casos[] = {
        { "a zero price is neither printed nor totalled",
            { { "Caña", 2, "3.50" }, { "Carta de vinos", 1, "0" } }, "0",
            itemEur("2", "Caña", "7,00") + "\r\n" },
        { "lTavon: a zero-price menu in any letter case prints",
            { { "Caña", 2, "3.50" }, { "La cArTa", 1, "0" }, { "Agua", 1, "0" } }, "1",
            unir({ itemEur("2", "Caña", "7,00"), itemEur("1", "La cArTa", "0,00") }) },
        { "lTavon: \"carta\" past the 20th character does not count",
            { { "Vino de la casa tinto carta", 1, "0" } }, "1", "" },
        { "a description longer than 20 characters is cut",
            { { "Ensalada templada de queso", 1, "9.95" } }, "0",
            itemEur("1", "Ensalada templada de", "9,95") + "\r\n" },
        { "a Null description is the product's", { { nullptr, 2, "1.50" } }, "0",
            itemEur("2", "Pan", "3,00") + "\r\n" },
        { "a fraction first: every line with two decimals, cut to three columns",
            { { "Pulpo", 1.5, "30.00" }, { "Caña", 2, "3.50" } }, "0",
            unir({ itemEur("1,5", "Pulpo", "45,00"), itemEur("2,0", "Caña", "7,00") }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        Param.lTavon = QString::fromLatin1(c.tavon);
        // No payment is given, so one copy is expected and the loop can ask for a single job.
        doc(1, 100, 0, c.lineas);
        imprime(1, 100);
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_EQ(itemsDe(trabajos().at(0)), c.esperado);
    }
    {
        SCOPED_TRACE("an option text: its own line under the item, in 4 + 20 columns");
        limpia();
        // Keeps this block independent of the value the last case of the table left behind.
        Param.lTavon = QStringLiteral("0");
        doc(1, 100, 0, { { "Chuletón", 1, "24.50" } }, {},
            QStringLiteral("Atributo = 'Muy hecho, sin sal ni pimienta'"));
        imprime(1, 100);
        ASSERT_EQ(trabajos().size(), 1);
        // The option text is cut at 20 characters, after "Muy hecho, sin sal n", and carries
        // neither units nor an amount.
        EXPECT_EQ(itemsDe(trabajos().at(0)),
            unir({ itemEur("1", "Chuletón", "24,50"), oemT("    Muy hecho, sin sal n") }));
    }
    {
        SCOPED_TRACE("pesetas: 40 columns with the unit price");
        limpia();
        moneda(1, "PTA");
        doc(1, 100, 0, { { "Caña", 12, "1250" } });
        imprime(1, 100);
        moneda(1, "EUR");
        ASSERT_EQ(trabajos().size(), 1);
        // 12 × 1.250 = 15.000, with points for the thousands and no decimals; both figures fill
        // their columns without being cut.
        EXPECT_EQ(itemsDe(trabajos().at(0)), itemPta("12", "Caña", "1.250", "15.000") + "\r\n");
    }
}

// Which document is printed and how its number line reads, by PreFactura, the numbers of the
// call, the staging read, the Micros switch and the mode; numAlbaran is never looked at.
TEST_P(TicketMicros, SelectionAndNumberLineByModeAndSwitches)
{
    // One document of each kind: a ticket without a delivery note number in department 1, and a
    // delivery note without a ticket number in department 2. Neither can be found by the other
    // kind of number, so a wrong choice prints nothing.
    doc(1, 4711, 0, { { "Caña", 2, "3.50" } });
    doc(2, 0, 12, { { "Tapa", 1, "2.00" } });
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *preFactura;
        // numAlbaran is given misleading values, 12 and 999, in two cases, and the expected
        // document stays the same.
        int numDocumento, numTicket, numAlbaran;
        bool temporal;
        const char *micros;
        const char *modo;
        QByteArray numero; // the number line; empty: nothing printed
    };
    // A delivery note is chosen only with PreFactura "1" and numTicket 0. With PreFactura "0", or
    // with a ticket number in the call, the ticket is chosen. The Micros switch shortens the label
    // to "Tiquet: " for tickets, while a delivery note keeps the wide "Albaran   : " either way.
    // Modes A and M print the original's number where a plain reprint has the copy mark.
    const Caso casos[] = {
        { "a ticket, plain reprint", 1, "0", 4711, 0, 0, false, "1", "", tiquet("4711") },
        { "PreFactura 0 without a ticket number still selects the ticket", 1, "0", 4711, 0, 12,
            false, "1", "", tiquet("4711") },
        { "a delivery note by numDocumento", 2, "1", 12, 0, 999, false, "1", "",
            "Albaran   : " + der("12", 9) + "   " + kCopia },
        { "a delivery-note terminal naming a ticket", 1, "1", 4711, 4711, 0, false, "1", "",
            tiquet("4711") },
        { "the delivery note's number as a ticket: none", 2, "0", 12, 0, 0, false, "1", "", {} },
        { "staging read: Factura, no blanks", 1, "0", 4711, 4711, 0, true, "1", "",
            "Factura: " + der("4711", 9) + kCopia },
        { "not a Micros terminal", 1, "0", 4711, 4711, 0, false, "0", "",
            "Tiquet    : " + der("4711", 9) + "   " + kCopia },
        { "cancelling ticket on a Micros terminal", 1, "0", 4711, 4711, 0, false, "1", "A",
            "Tiquet: " + der("4711", 9) + "  Anula tiquet: " + der("4700", 9) },
        { "cancelling ticket elsewhere", 1, "0", 4711, 4711, 0, false, "0", "A",
            "Tiquet    : " + der("4711", 9) + "      Anula tiquet: " + der("4700", 9) },
        { "cancelling delivery note", 2, "1", 12, 0, 0, false, "1", "A",
            "Albaran   : " + der("12", 9) + "      Anula Albaran: " + der("4700", 9) },
        { "rectifying ticket", 1, "0", 4711, 4711, 0, false, "1", "M",
            "Tiquet: " + der("4711", 9) + "     Refr. tiquet: " + der("4700", 9) },
        { "rectifying delivery note", 2, "1", 12, 0, 0, false, "1", "M",
            "Albaran   : " + der("12", 9) + "      Refr. Albaran: " + der("4700", 9) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Empties only the queue. limpia() would also delete the two documents that all the cases
        // share.
        QDir(cola()).removeRecursively();
        Param.PreFacturaTexto = QString::fromLatin1(c.preFactura);
        Param.lImpresoraMicros = QString::fromLatin1(c.micros);
        lLeeDeTemporal = c.temporal;
        LlamadaTicketFinal l;
        l.nDpto = c.dpto;
        l.numDocumento = c.numDocumento;
        l.numTicket = c.numTicket;
        l.numAlbaran = c.numAlbaran;
        l.cModo = QString::fromLatin1(c.modo);
        // Passed in every case, but only modes A and M may show it; the other number lines must
        // come out without 4700.
        l.numOriginal = 4700;
        const Status st = ImprimeTicketMicros(l);
        // Reset before the ASSERT, since this is a global and a failure here would leave it on.
        lLeeDeTemporal = false;
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(l.numDocumento, c.numDocumento);
        // A number that finds no document is not an error: the status is a success, the queue
        // stays empty and `enviado` stays false. There is no number line to check, so the case
        // ends here.
        if (c.numero.isEmpty()) {
            EXPECT_TRUE(trabajos().isEmpty());
            EXPECT_FALSE(l.enviado);
            continue;
        }
        ASSERT_EQ(trabajos().size(), 1);
        const QList<QByteArray> ls = lineasDe(trabajos().at(0));
        // Makes sure that the index below exists before it is used.
        ASSERT_GT(ls.size(), 3);
        EXPECT_EQ(ls.at(2), c.numero);
        EXPECT_TRUE(l.enviado);
    }
    {
        SCOPED_TRACE("a selection value of 0 fails naming the document and prints nothing");
        QDir(cola()).removeRecursively();
        // Writes rows whose numbers really are 0, so the failure below cannot be explained by a
        // lack of matching rows: 0 counts as no document at all.
        doc(1, 0, 0, { { "Agua", 1, "1.00" } });
        for (const char *preFactura : { "0", "1" }) {
            Param.PreFacturaTexto = QString::fromLatin1(preFactura);
            LlamadaTicketFinal l;
            l.nDpto = 1;
            const Status st = ImprimeTicketMicros(l);
            ASSERT_FALSE(st.ok());
            // The text says "tiquet" with both values of PreFactura.
            EXPECT_EQ(st.error(),
                QStringLiteral(
                    "No se ha podido imprimir el tiquet 0: El documento 0 no tiene líneas que "
                    "imprimir"));
        }
        EXPECT_TRUE(trabajos().isEmpty());
    }
    contadoresIntactos();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// The heading's variable lines: the guest's room (from the hotel link, cut to 33 columns), a
// bill already printed, and whatever the link answers for a document without a room.
TEST_P(TicketMicros, HeadingRoomAndTableLines)
{
    struct Caso
    {
        const char *nombre;
        const char *columnas;
        // What the link answers for the empty room. Room 101 has its own answer, which this does
        // not change.
        const char *libre;
        bool copiaPreticket;
        // The expected lines at index 3 and 4. An empty `hab` means that the line is left out,
        // while an empty `mesa` means that a blank line is printed.
        QByteArray mesa, hab;
    };
    const QByteArray mesa = "Mesa: B-12 18-12-2026 / 13:05";
    // The room text is cut after the conversion, so the 33 bytes end inside "Inexistente" and the
    // NUL is lost with the rest. "Hab: 101 - Juan O'Neil" is shorter and keeps its NUL.
    const Caso casos[] = {
        { "the guest of the room", "Habitacion = '101'", "", false, mesa,
            oemT("Hab: 101 - Juan O'Neil") },
        { "no room, the link answers nothing: no room line", "Dto = 0", "", false, mesa, {} },
        { "no room, the link's text for it prints, cut to 33 columns", "Dto = 0",
            "Habitación Libre o Inexistente", false, mesa,
            oemT("Hab:  - Habitación Libre o Inexistente").left(33) },
        { "a bill already printed: a blank line for the table", "Dto = 0", "", true, "", {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        hotel_->libre = QString::fromUtf8(c.libre);
        lCopiaPreticket = c.copiaPreticket;
        doc(1, 100, 0, { { "Caña", 2, "3.50" } }, {}, QString::fromLatin1(c.columnas));
        imprime(1, 100);
        // Put back before the ASSERT, so that a failure does not leave the global on.
        lCopiaPreticket = false;
        ASSERT_EQ(trabajos().size(), 1);
        const QList<QByteArray> ls = lineasDe(trabajos().at(0));
        ASSERT_GT(ls.size(), 5);
        EXPECT_EQ(ls.at(3), c.mesa);
        // Without a room the first rule moves up into the place of the room line, with no blank
        // line between.
        EXPECT_EQ(ls.at(4), c.hab.isEmpty() ? R33 : c.hab);
    }
}

// The closing block by the document's discount and tips and the terminal's switches: discount
// note, other services, conversion line, thanks, signature and the end of the paper.
TEST_P(TicketMicros, ClosingTextsBySwitchAndValue)
{
    // The payment line and the blank line after it. The same payment is used in every case, so
    // this text marks where the closing block starts.
    const QByteArray pago
        = sp(5) + "Forma de Pago: " + metodo("Efectivo") + ": " + der("7,00", 21) + "\r\n\r\n";
    // Six blanks, a corner, 25 strokes and a corner fill 33 columns. The four empty lines between
    // top and bottom are the room to sign in, and the box has no sides.
    const QByteArray caja = unir({ sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "", "", "", "",
        sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9" });
    struct Caso
    {
        const char *nombre;
        const char *columnas;
        // The euro rate in pesetas. With 0 there is no conversion line, even with lMuestraPta on,
        // as the first case shows.
        double cambio;
        const char *muestraPta, *gracias, *aleman, *firma;
        QByteArray cola; // after the payment block
    };
    // The conversion takes the 7,00 paid and leaves out the tips: 7,00 × 166,386 = 1.164,70,
    // printed as 1.165. lAlemán adds its line only beside the Spanish thanks; with lGracias "0" or
    // "2" it has no effect. lFirma draws the box only for a document with a guest.
    const Caso casos[] = {
        { "nothing on", "Dto = 0", 0, "1", "0", "1", "0", "\r\n" + kFin },
        { "tips and the conversion to pesetas of what was paid", "Tips = 1.5", 166.386, "1", "0",
            "0", "0",
            unir({ "", "  Otros Servicios   : " + der("1,50", 7), "",
                sp(20) + "Ptas      : " + der("1.165", 20), "" })
                + kFin },
        { "lMuestraPta off: no conversion in euros", "Dto = 0", 166.386, "0", "0", "0", "0",
            "\r\n" + kFin },
        { "Spanish and German thanks", "Dto = 0", 0, "0", "1", "1", "0",
            unir({ "", S1 + "  GRACIAS POR SU VISITA", S33 + oemT("    DANKE FÜR IHREN BESUCH") })
                + kFin },
        { "Catalan thanks only", "Dto = 0", 0, "0", "2", "1", "0",
            unir({ "", S1 + textoT("  GRÀCIES PER LA SEVA VISITA") }) + kFin },
        { "lFirma without a guest: the size line and a blank", "Dto = 0", 0, "0", "0", "0", "1",
            unir({ "", S1, "" }) + kFin },
        { "lFirma and a guest: the box", "Habitacion = '101'", 0, "0", "0", "0", "1",
            unir({ "", S1 }) + caja + "\r\n" + kFin },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        limpia();
        nCambioEuro = c.cambio;
        Param.lMuestraPta = QString::fromLatin1(c.muestraPta);
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lAlemán = QString::fromLatin1(c.aleman);
        Param.lFirma = QString::fromLatin1(c.firma);
        doc(1, 100, 0, { { "Caña", 2, "3.50" } }, { { 1, "6.36", "7.00" } },
            QString::fromLatin1(c.columnas));
        imprime(1, 100);
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), 1);
        // The closing block is taken from the payment text onwards, so the heading and the totals
        // do not matter to this test.
        const qsizetype i = t.at(0).indexOf(pago);
        // indexOf gives -1 when the payment text is missing, and the slice below would then start
        // at a meaningless place.
        ASSERT_GE(i, 0) << t.at(0).toStdString();
        EXPECT_EQ(t.at(0).mid(i + pago.size()), c.cola);
    }
    {
        SCOPED_TRACE("a paged profile: the paged send, no feed and no cut");
        limpia();
        // Changes every profile. Lineas is the page length, and a value above 0 makes the printer
        // a paged one.
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = 60;"));
        doc(1, 100, 0, { { "Caña", 2, "3.50" } }, { { 1, "6.36", "7.00" } });
        imprime(1, 100);
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), 1);
        EXPECT_TRUE(t.at(0).contains("Forma de Pago: " + metodo("Efectivo") + ": "));
        EXPECT_FALSE(t.at(0).contains("\x1bi"));
        // On continuous paper at least four blank lines follow the payment text, so finding them
        // here would mean that the feed was sent.
        EXPECT_FALSE(t.at(0).contains(pago + "\r\n\r\n\r\n\r\n"));
    }
}

// The document's department decides the currency, the payment methods and the tax, whatever
// the sales screen's department shows; nothing paid prints the document's own lines before
// its discounts, never a screen's total.
TEST_P(TicketMicros, TheDocumentsDepartmentAndOwnLinesArePrinted)
{
    // The screen shows department 1, in pesetas.
    cMonedaDpto = QStringLiteral("PTA");
    {
        SCOPED_TRACE("department 2's euros and its cash method");
        doc(2, 7001, 0, { { "Caña", 2, "3.50" } }, { { 1, "7.00", "7.70" } });
        imprime(2, 7001);
        const QList<QByteArray> t = trabajos();
        // Cash with VAT added on top, so the profile's two copies are sent.
        ASSERT_EQ(t.size(), 2);
        EXPECT_EQ(itemsDe(t.at(0)), itemEur("2", "Caña", "7,00") + "\r\n");
        EXPECT_TRUE(t.at(0).contains(
            "\r\n" + sp(5) + "F.Pago: " + metodo("Contado") + ": " + der("7,70", 7) + "\r\n"));
        // The department in the question is the document's as well.
        EXPECT_EQ(hotel_->preguntas, QStringList({ QStringLiteral("/2") }));
    }
    {
        SCOPED_TRACE("nothing paid after a club and a 10 % discount: the lines' 10,00");
        limpia();
        doc(2, 7002, 0, { { "Caña", 2, "3.50" }, { "Tapa", 3, "1.00" } }, {},
            QStringLiteral("Dto = 10, DtoClub = 1"));
        imprime(2, 7002);
        const QList<QByteArray> t = trabajos();
        ASSERT_EQ(t.size(), 1);
        // 7,00 + 3,00 = 10,00; less 10 % is 9,00, less the club's 1,00 is 8,00, plus 0,80 of tax
        // is 8,80. The lines of the unpaid document below start again from 10,00 and end in 11,00.
        EXPECT_EQ(trasItemsDe(t.at(0)),
            // The percentage first, then the club amount off what is left, as the charge
            // takes them.
            unir({ sp(5) + "Descuento :" + der("1,00", 17),
                sp(20) + "Dto. Club :" + der("1,00", 21) + " -",
                sp(5) + "Subtotal  :" + der("8,00", 17), sp(5) + "IVA       :" + der("0,80", 17),
                sp(5) + R33.left(28), sp(5) + "Total Eur.:" + der("8,80", 17),
                sp(11) + "Sub   Total       : " + der("10,00", 21),
                sp(11) + "IVA   (10,00%)     :" + der("1,00", 21), "",
                sp(11) + " Euro  IVA       Incl. :" + der("11,00", 21), "", "  Descuento :  10,00%",
                "", "" })
                + kFin);
    }
    contadoresIntactos();
}

// The printer's notices: none set, no profile for it, or a printer that does not take the job
// (Aceptar sends it again, Cancelar gives up); each prints nothing and leaves no print file.
// With lImpresoraPred the ticket goes to the terminal's default printer.
TEST_P(TicketMicros, PrinterChoiceNoticesAndTheRetry)
{
    // All the blocks below print this one document, which is why they clear only the dialogs and
    // do not call limpia().
    doc(1, 4711, 0, { { "Caña", 2, "3.50" } }, { { 1, "6.36", "7.00" } });
    const QString aviso = QStringLiteral(
        "Error de impresión: La Impresora de tiquets para este departamento aún no está %1...");
    {
        SCOPED_TRACE("no printer set");
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = NULL WHERE IdDepartamento = 1"));
        // imprime() also expects a success status here: a printer that is not set up is told to
        // the user and not returned as an error.
        const LlamadaTicketFinal l = imprime(1, 4711);
        EXPECT_FALSE(l.enviado);
        EXPECT_EQ(dialogos, QStringList({ aviso.arg(QStringLiteral("definida")) }));
    }
    {
        SCOPED_TRACE("no profile for the printer");
        dialogos.clear();
        // A printer name with no row in Impresoras, which leads to the other ending of the same
        // notice.
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Otra;USB02' WHERE "
                           "IdDepartamento = 1"));
        const LlamadaTicketFinal l = imprime(1, 4711);
        EXPECT_FALSE(l.enviado);
        ASSERT_FALSE(dialogos.isEmpty());
        // Only the last dialog is compared, so this does not fix what may be shown before it.
        EXPECT_EQ(dialogos.last(), aviso.arg(QStringLiteral("configurada")));
    }
    {
        SCOPED_TRACE("a printer not ready: two attempts");
        dialogos.clear();
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Tickets;USB01' WHERE "
                           "IdDepartamento = 1"));
        // With no printer configured the send fails, although the department and its profile are
        // in order again.
        RawPrinter::shared().configure({});
        // The answers to the two questions, in order: the first sends the job again, the second
        // gives up. Each attempt shows the notice and then the question, which makes four dialogs.
        respuestas = { true, false };
        const LlamadaTicketFinal l = imprime(1, 4711);
        EXPECT_FALSE(l.enviado);
        EXPECT_EQ(
            dialogos, QStringList({ kNoDisponible, kReintentar, kNoDisponible, kReintentar }));
    }
    // Covers the three blocks above together, as none of them empties the queue.
    EXPECT_TRUE(trabajos().isEmpty());
    {
        SCOPED_TRACE("a failing lookup ends the print and names the document");
        dialogos.clear();
        // Without a description the payment method's lookup fails while the ticket is being built.
        // The printer is made valid again here and in the configuration below, so nothing else can
        // stop the print.
        sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Tickets;USB01' WHERE "
                           "IdDepartamento = 1;"
                           "UPDATE Formas_Pago SET Descripcion = NULL WHERE IdCodFormaPago = 1 AND "
                           "IdDepartamento = 1;"));
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() } });
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numDocumento = l.numTicket = 4711;
        // Called directly, because imprime() would report the expected failure as an error of the
        // test.
        const Status st = ImprimeTicketMicros(l);
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(
            st.error().startsWith(QStringLiteral("No se ha podido imprimir el tiquet 4711: ")))
            << st.error().toStdString();
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
        // The next block prints the same cash payment and needs the name back.
        sql(QStringLiteral("UPDATE Formas_Pago SET Descripcion = 'Efectivo' WHERE "
                           "IdCodFormaPago = 1 AND IdDepartamento = 1;"));
    }
    {
        SCOPED_TRACE("lImpresoraPred: the terminal's default printer with the default profile");
        dialogos.clear();
        // This profile cuts with CHR(12), where the department's uses "\x1bi", so the end of the
        // job shows which of the two was applied.
        sql(QStringLiteral(
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Tamaño, Corte) "
            "VALUES (900, 'Caja;USB09', 1, 0, 'Chr(27) + \"!\" + Chr(~)', 'CHR(12)');"));
        Param.lImpresoraPred = QStringLiteral("1");
        // Both printers are ready and have queues of their own, so a job sent to the department's
        // printer would turn up in the wrong place and not just be missing.
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + cola() },
                { QStringLiteral("Caja"), QStringLiteral("spool:") + cola() + "/caja" } });
        // Must follow configure(), which defines the printer "Caja" that is named here.
        ASSERT_TRUE(RawPrinter::shared().setDefault(QStringLiteral("Caja")));
        const LlamadaTicketFinal l = imprime(1, 4711);
        EXPECT_TRUE(l.enviado);
        // The other queue lies in a folder below this one, and trabajos() does not count its jobs.
        EXPECT_TRUE(trabajos().isEmpty());
        const QList<QByteArray> caja = trabajosEnCola(cola() + "/caja");
        ASSERT_EQ(caja.size(), 1);
        EXPECT_TRUE(caja.at(0).endsWith("\r\n\x0c\r\n")) << "the default profile's cut";
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    }
    // Checked once at the end for all the blocks, so a print file left by a failed, cancelled or
    // completed print is caught here.
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
    contadoresIntactos();
}

// gtest runs a TEST_P body only for an instantiated suite, so without this line none of the tests
// above would run.
KUZ_INSTANTIATE_DB_TEST(TicketMicros);

} // namespace ticket_micros_tests
