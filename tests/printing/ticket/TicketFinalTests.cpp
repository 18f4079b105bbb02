// The paid ticket on a spooled receipt printer, byte for byte: its totals and payment slots in
// both price modes, the donation, the whole ticket after a charge, bad documents and the send.
#include "printing/ticket/TicketFinal.h"

#include "data/tira/Totales.h"
#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "printing/ticket/TicketFinalFixture.h"
#include "support/DesgloseImpreso.h"
#include "support/Importes.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::ticket;
using namespace kuz::test;
using kuz::test::eur;

namespace {

// Takes a finished line whose size codes are already in it: those are ASCII bytes, which Latin-1
// maps one to one, so the code-page conversion leaves them as they are. Like oemT, the result ends
// with the NUL of a converted field, so expected lines built here and lines built from plain
// literals differ by that byte.
QByteArray oemB(const QByteArray &latin1)
{
    return printing::TrabajoTexto().oem(QString::fromLatin1(latin1));
}

// The bytes a section adds to the job.
QByteArray escrito(TicketFinal &t, Status (*seccion)(TicketFinal &))
{
    // Sections append to one shared job, so the size before the call marks where this section's
    // own bytes start. Whatever earlier sections wrote stays out of the comparison.
    const qsizetype antes = t.trabajo.bytes().size();
    const Status st = seccion(t);
    // EXPECT rather than ASSERT: ASSERT returns void and cannot be used in a helper with a return
    // value. After a failed section the bytes written so far are still returned, and the caller's
    // comparison shows them.
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    return t.trabajo.bytes().mid(antes);
}

// numDocumento and numTicket carry the same number, as in the fixture's ticket(); numAlbaran keeps
// its default. A call with numDocumento 0 and numTicket 5 finds nothing, so filling numTicket
// alone is not enough.
LlamadaTicketFinal llamadaTicket(int dpto, int numero)
{
    LlamadaTicketFinal l;
    l.nDpto = dpto;
    l.numDocumento = numero;
    l.numTicket = numero;
    return l;
}

// Three tapas of 1,15 and a wine of 2,20 that may be exempt from discounts.
std::vector<LineaDoc> tapasYVino(bool exento)
{
    // 3 x 1,15 + 2,20 = 5,65, the amount that the totals of both price modes start from. With the
    // wine exempt, the tapas' 3,45 is the part a percentage applies to.
    return { { "Tapa", 3, "1.15" }, { "Vino", 1, "2.20", exento } };
}

// Discounts, base, tax and total of both price modes, with the wine subject to the discounts
// or exempt from them. VAT included: a percentage comes off the total of the lines it applies
// to, the club discount counts the exempt line like any other. VAT added on top: the discounts
// leave it out and it joins the subtotal, the tax and the total as it is.
TEST_P(TicketFinalTest, TotalsByPriceModeDiscountAndExemptLine)
{
    // The two layouts indent their totals differently: 8 columns when VAT is included, 20 when it
    // is added. The shorter rule of 32 starts at column 20, so it ends where the 52-column RAYA
    // does.
    const QByteArray b8 = sp(8), b20 = sp(20);
    const QByteArray regla32 = b20 + QByteArray(32, '\xc4');
    // Builds the block of the VAT-included mode: the discount rows given in cabeza, then base,
    // tax, rule and total. An empty cabeza stands for a ticket with no discount rows.
    const auto incluido = [&](std::initializer_list<QByteArray> cabeza, const char *base,
                              const char *iva, const char *total) {
        QList<QByteArray> l(cabeza);
        // der pads by bytes, so the three bytes of S33 count among the 18 columns of the total:
        // 5,65 takes 7 bytes and gets 11 spaces. Moving the size code outside der would shift the
        // amount.
        l << b8 + "Base Imp. :" + der(base, 32) << b8 + "IVA 10%   :" + der(iva, 32) << RAYA
          << b8 + "Total Euros IVA 10,00% Inc:" + der(S33 + total, 18);
        QByteArray out;
        for (const QByteArray &x : l)
            out += x + "\r\n";
        return out;
    };
    // The VAT-added counterpart: subtotal, tax and total, each label of 11 characters followed by
    // 21 columns for the amount. The total here has no size code, so its padding equals the
    // visible width.
    const auto anadido = [&](std::initializer_list<QByteArray> cabeza, const char *subtotal,
                             const char *iva, const char *total) {
        QList<QByteArray> l(cabeza);
        l << b20 + "Subtotal  :" + der(subtotal, 21) << b20 + "IVA 10%   :" + der(iva, 21)
          << regla32 << b20 + "Total Eur.:" + der(total, 21);
        QByteArray out;
        for (const QByteArray &x : l)
            out += x + "\r\n";
        return out;
    };
    // Rows printed above the final figures when a percentage applies: the total and base before
    // the discount. Their 5,65 and 5,14 (5,65 / 1,10 = 5,136) are the same in each case that uses
    // them, exempt wine or not.
    const QByteArray totalSinDto = b8 + "Total Euros IVA 10%  Inc:" + der("5,65", 18);
    const QByteArray baseSinDto = b8 + "Base Imp. :" + der("5,14", 32);
    // With VAT included the club amount comes off the net: 5,14 - 1,00 = 4,14, tax 0,41, total
    // 4,55. DtoClub is stored on both rows of the document yet is taken once, not once per row.
    const QByteArray club = b8 + "Dto Com/Beb:" + der("1,00", 31);
    // With VAT added the club amount comes off the subtotal before the tax: 5,65 - 1,00 = 4,65,
    // tax 0,465 rounded to 0,47, total 5,12.
    const QByteArray clubFuera = b20 + "Dto. Club :" + der("1,00", 21);

    // One document and the totals block expected for it. dpto picks the price mode (1 included, 2
    // added) and columnas is an SQL SET list that documento applies to the rows of that
    // department.
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *columnas;
        bool exento;
        QByteArray esperado;
    };
    // How the 10 % cases round: the tapas' 0,345 leaves 3,10 of 3,45 and the wine's 0,22 leaves
    // 1,98, together 5,08; 5,08 / 1,10 gives the base 4,62. With the wine exempt it is 3,10 + 2,20
    // = 5,30, base 4,82, and the discount row is 5,14 - 4,82 = 0,32. The discount row is positive
    // with VAT included and carries a minus sign with VAT added.
    const Caso casos[] = {
        { "included, no discount", 1, "Dto = 0", false, incluido({}, "5,14", "0,51", "5,65") },
        { "included, no discount, exempt wine", 1, "Dto = 0", true,
            incluido({}, "5,14", "0,51", "5,65") },
        // 10 % of the total, 0,565, off the total: the lines that shared it add up to 5,08.
        // Between the bases the discount is its net, 5,14 - 4,62 (the gross 0,57 would not add
        // up).
        { "included, 10 %", 1, "Dto = 10", false,
            incluido({ totalSinDto, baseSinDto, b8 + "Descuento :" + der("0,52", 32) }, "4,62",
                "0,46", "5,08") },
        { "included, 10 % spares the exempt wine", 1, "Dto = 10", true,
            incluido({ totalSinDto, baseSinDto, b8 + "Descuento :" + der("0,32", 32) }, "4,82",
                "0,48", "5,30") },
        { "included, club", 1, "DtoClub = 1", false, incluido({ club }, "4,14", "0,41", "4,55") },
        { "included, club, exempt wine", 1, "DtoClub = 1", true,
            incluido({ club }, "4,14", "0,41", "4,55") },
        { "included, club and 10 %", 1, "DtoClub = 1, Dto = 10", false,
            incluido({ totalSinDto, baseSinDto, b8 + "Descuento :" + der("1,00", 32), club },
                "4,14", "0,41", "4,55") },
        { "included, club and 10 %, exempt wine", 1, "DtoClub = 1, Dto = 10", true,
            incluido({ totalSinDto, baseSinDto, b8 + "Descuento :" + der("1,00", 32), club },
                "4,14", "0,41", "4,55") },
        { "added, no discount", 2, "Dto = 0", false, anadido({}, "5,65", "0,57", "6,22") },
        { "added, no discount, exempt wine", 2, "Dto = 0", true,
            anadido({}, "5,65", "0,57", "6,22") },
        // The lines printed after their shares of the discount add up to the subtotal: no
        // discount row under them takes it off again.
        { "added, 10 %", 2, "Dto = 10", false, anadido({}, "5,08", "0,51", "5,59") },
        { "added, 10 % spares the exempt wine", 2, "Dto = 10", true,
            anadido({}, "5,30", "0,53", "5,83") },
        { "added, club", 2, "DtoClub = 1", false, anadido({ clubFuera }, "4,65", "0,47", "5,12") },
        { "added, club, exempt wine", 2, "DtoClub = 1", true,
            anadido({ clubFuera }, "4,65", "0,47", "5,12") },
        // The percentage first, then the club amount off what is left, as the charge takes them.
        { "added, club and 10 %", 2, "DtoClub = 1, Dto = 10", false,
            anadido(
                { b20 + "Descuento :" + der("-0,57", 21), clubFuera }, "4,08", "0,41", "4,49") },
        { "added, club and 10 % spare the exempt wine", 2, "DtoClub = 1, Dto = 10", true,
            anadido(
                { b20 + "Descuento :" + der("-0,35", 21), clubFuera }, "4,30", "0,43", "4,73") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case reuses ticket 100, and documento updates rows by department alone. Rows left
        // by the previous case would be read as part of the new document.
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 100, 0, tapasYVino(c.exento), {}, QString::fromLatin1(c.columnas));
        TicketFinal t = ticket(c.dpto, 100);
        // ticket() does not begin a document without rows, so the sections must not run on one;
        // the test stops here instead of reporting a misleading byte difference.
        ASSERT_FALSE(t.documento.vacio());
        // The sections run in ticket order, items before totals. The item bytes are dropped here,
        // and escrito measures the totals from where the items ended.
        escrito(t, EscribeLineasTicketFinal);
        EXPECT_EQ(escrito(t, EscribeTotalesTicketFinal), c.esperado);
    }
}

// An invitation at cost goes out without VAT when invitations do: its cost is the base and the
// total, with no tax; a cash ticket under the same switch prints its fiscal split (another
// test's table).
TEST_P(TicketFinalTest, AnInvitationAtCostWithoutVatPrintsItsCostAsTheBase)
{
    // documento numbers its lines' Codigo from 1 in category 1, so this product is the one its
    // first line sells. Its cost gives 2 x 0,40 = 0,80, while the sale price of 1,50 would give
    // 3,00.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Coste_Copa) "
                       "VALUES (1, 1, 'Agua', 0.40);"));
    // The two switches act together: the first values the invitation at cost, the second takes the
    // VAT out of it. Method 6 is the department's invitation method, of type 3.
    Param.lInviCoste = QStringLiteral("1");
    Param.lInvitacionSinIva = QStringLiteral("1");
    documento(1, 100, 0, { { "Agua", 2, "1.50" } }, { { 6, "0.80", "0.80", "7", "C~Ana Ruiz" } });
    TicketFinal t = ticket(1, 100);
    ASSERT_FALSE(t.documento.vacio());
    escrito(t, EscribeLineasTicketFinal);
    const QByteArray totales = escrito(t, EscribeTotalesTicketFinal);
    // Put back before the assertions, because a failing ASSERT leaves the test at once and Param
    // is a global that outlives it.
    Param.lInviCoste = Param.lInvitacionSinIva = QStringLiteral("0");
    // The figures are read back from the printed bytes instead of being compared as a block, so
    // the test depends on the amounts and not on the layout of the rows. A breakdown that cannot
    // be read gives an empty optional, and the printed text is then shown.
    const auto leido = test::LeeDesgloseImpreso(totales);
    ASSERT_TRUE(leido.has_value()) << totales.toStdString();
    EXPECT_EQ(leido->base, eur("0.80")) << totales.toStdString();
    EXPECT_EQ(leido->cuota, Importe()) << totales.toStdString();
    EXPECT_EQ(leido->total, eur("0.80")) << totales.toStdString();
}

// One VAT band's base and VAT: the total over 1,10 rounded once, the VAT the rest, whatever the
// lines' own bases round to (30,81 and 3,89 summed line by line). The paid ticket, the
// Verifactu record and the TicketBAI breakdown all carry the same pair.
TEST_P(TicketFinalTest, VatPerBandOnTheTicketAndTheFiscalDocuments)
{
    // Lines of one 10 % band with the total, base and tax expected for them. The amounts use the
    // decimal comma of the printed ticket and are converted where a number is needed.
    struct Caso
    {
        std::vector<LineaDoc> lineas;
        const char *total, *base, *cuota;
    };
    // First band: 33,90 / 1,10 = 30,818, so 30,82 and a rest of 3,08; by lines it would be 0,05 +
    // 30,76 = 30,81. Second: 4,29 / 1,10 = 3,90 exactly, while 0,06 netted per unit gives 2 x 0,05
    // + 3,79 = 3,89. Third: 0,30 / 1,10 = 0,27, the same as 0,09 + 0,18 by lines.
    const Caso casos[] = {
        { { { "Tapa", 1, "0.06" }, { "Menu", 1, "33.84" } }, "33,90", "30,82", "3,08" },
        { { { "Tapa", 2, "0.06" }, { "Cafe", 1, "4.17" } }, "4,29", "3,90", "0,39" },
        { { { "Agua", 1, "0.10" }, { "Pan", 1, "0.20" } }, "0,30", "0,27", "0,03" },
    };
    const QByteArray b8 = sp(8);
    // eur is given amounts with a decimal point throughout these tests, while the table holds them
    // with a comma for comparison with the print.
    const auto punto = [](const char *t) { return QString::fromLatin1(t).replace(u',', u'.'); };
    // Returns the text of the first element with exactly this tag, without prefix or attributes. A
    // missing element gives an empty string, which then fails the comparison with the expected
    // amount.
    const auto elemento = [](const QString &xml, const char *nombre) {
        const QRegularExpression re(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(nombre)));
        return re.match(xml).captured(1);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.total);
        // The pointer from constData() belongs to a temporary byte array that lives until the end
        // of the full expression. The call has to stay nested like this; storing the pointer first
        // would leave it dangling.
        const Importe total = eur(punto(c.total).toLatin1().constData());
        // The shared split is checked against the table first, so that the documents below can be
        // compared with iva itself. A failure here points at the split, a later one at the
        // document that departs from it.
        const data::BaseCuota iva = data::DesglosaIva(total, 1.1);
        EXPECT_EQ(iva.base, eur(punto(c.base).toLatin1().constData()));
        EXPECT_EQ(iva.cuota, eur(punto(c.cuota).toLatin1().constData()));

        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(1, 100, 0, c.lineas);
        TicketFinal t = ticket(1, 100);
        ASSERT_FALSE(t.documento.vacio());
        escrito(t, EscribeLineasTicketFinal);
        const QByteArray totales = escrito(t, EscribeTotalesTicketFinal);
        // Base and tax are matched as two adjacent rows in one search, so a matching amount
        // elsewhere in the block cannot satisfy the check.
        EXPECT_TRUE(totales.contains(b8 + "Base Imp. :" + der(c.base, 32) + "\r\n" + b8
            + "IVA 10%   :" + der(c.cuota, 32) + "\r\n"))
            << totales.toStdString();
        EXPECT_TRUE(totales.contains(der(S33 + c.total, 18))) << totales.toStdString();

        // The record's figures are doubles compared without tolerance: they match when they come
        // from the same rounded cents, and an unrounded 30,818 would fail.
        const auto cifras = fiscal::verifactu::CalculaCifras(total, Importe(), 1.1);
        EXPECT_EQ(cifras.taxBase, iva.base.toDouble());
        EXPECT_EQ(cifras.taxAmount, iva.cuota.toDouble());

        // The request carries the total and the VAT factor as well as the lines, so the breakdown
        // could be worked out either way. The cases whose lines round differently show that it
        // must follow the total.
        fiscal::ticketbai::PeticionTBAI p;
        p.serie = QStringLiteral("0126");
        p.numero = 1;
        p.expedicion = QDateTime(QDate(2026, 12, 18), QTime(13, 5));
        p.total = total;
        p.factorIva = 1.1;
        // Descriptions are read as Latin-1 here, which fits because the table above has plain
        // ASCII names and no null ones. An accented name would need fromUtf8, as documento uses.
        for (const LineaDoc &l : c.lineas)
            p.lineas.push_back({ QString::fromLatin1(l.desc), l.unidades, eur(l.importe) });
        const auto documento = fiscal::ticketbai::DocumentoTicketBAI(p);
        ASSERT_TRUE(documento.ok()) << documento.error().toStdString();
        const QString xml = QString::fromUtf8(*documento);
        EXPECT_EQ(elemento(xml, "BaseImponible"), fiscal::ticketbai::importeTBAI(iva.base));
        EXPECT_EQ(elemento(xml, "CuotaImpuesto"), fiscal::ticketbai::importeTBAI(iva.cuota));
    }
}

// Each slot by payment type, price mode and place: the first carries the label, the others are
// indented; VAT included, a payment one cent from the total prints the total; an invitation
// names who authorised it; a method the department lacks prints nothing; an empty slot ends
// the block.
TEST_P(TicketFinalTest, PaymentSlotsByTypeModeAndPlace)
{
    // The label of the first slot with VAT included, with its size code between the indent and the
    // text. The VAT-added cases spell the label out without S1, since that layout does not write
    // it.
    const QByteArray pago = sp(5) + S1 + "Forma de Pago: ";
    // The line under an invitation slot, made from its room 12 and its name I~Gerente. It goes
    // through oem, so it ends with the NUL of a converted field, while the method's own
    // description below has none.
    const QByteArray aut = oemT("Aut 12IGe rente");
    // Method names fill 10 columns before the colon: Efectivo, Visa and Contado are padded, and
    // Invitación fits exactly.
    const QByteArray invitacion = "Invitaci\xa2n"_b; // CP850
    // Slots in the order they are stored (Fp0, Fp1 and so on) and the lines they should print. The
    // empty string that ends a non-empty list is the blank line that closes the block.
    struct Caso
    {
        const char *nombre;
        int dpto;
        const char *sinIva; // lInvitacionSinIva
        const char *total; // the ticket total the slots are printed against
        std::vector<SlotDoc> pagos;
        std::vector<QByteArray> lineas;
    };
    // The totals used with this slot differ from both of its amounts, so the figure printed tells
    // its source: 13,30 is the ticket total, 12,00 the net and 13,20 the gross.
    const SlotDoc invita { 6, "12.00", "13.20", "12", "I~Gerente" };
    // Rules the table fixes: the label goes by slot position, so a Visa in the second slot is
    // indented without it even when the first slot prints nothing. The one-cent adjustment
    // compares a slot with the total: 13,19 becomes 13,20, but 8,19 after a cash payment of 5,00
    // stays. With VAT added the stored gross wins (5,00, though 4,55 x 1,1 = 5,005 rounds to
    // 5,01), and the net with VAT is used when the gross is 0.
    const Caso casos[] = {
        { "included: cash one cent short prints the total", 1, "0", "13.20",
            { { 1, "12.00", "13.19" } }, { pago + "Efectivo  : " + der(S33 + "13,20", 16), "" } },
        { "included: a card after cash", 1, "0", "13.20",
            { { 1, "4.55", "5.00" }, { 2, "7.45", "8.19" } },
            { pago + "Efectivo  : " + der(S33 + "5,00", 16),
                sp(10) + S1 + "Visa      : " + der("8,19", 21), "" } },
        { "included: a room first, its amount with VAT", 1, "0", "13.20",
            { { 3, "12.00", "13.20", "101", "Juan O'Neil" } },
            { "", pago + oemB("Hab:  101 :" + der(S33 + "13,20", 21)), "" } },
        { "included: a room second", 1, "0", "13.20",
            { { 1, "2.00", "2.20" }, { 3, "10.00", "11.00", "7", "Juan O'Neil" } },
            { pago + "Efectivo  : " + der(S33 + "2,20", 16),
                oemB(sp(10) + S1 + "Hab./Sal.    7 :" + der("11,00", 21)), "" } },
        { "included: an invitation first shows the total", 1, "0", "13.30", { invita },
            { pago + invitacion + ":" + der("13,30", 21), aut, "" } },
        { "included: an invitation first without VAT shows its amount", 1, "1", "13.30", { invita },
            { pago + invitacion + ":" + der("12,00", 21), aut, "" } },
        { "included: an invitation second", 1, "0", "13.20",
            { { 1, "2.00", "2.20" }, { 6, "10.00", "11.00", "12", "I~Gerente" } },
            { pago + "Efectivo  : " + der(S33 + "2,20", 16),
                sp(20) + invitacion + ":" + der("10,00", 21), aut, "" } },
        { "a method the department lacks prints nothing", 1, "0", "13.20",
            { { 9, "2.00", "2.20" }, { 2, "10.00", "11.00" } },
            { sp(10) + S1 + "Visa      : " + der("11,00", 21), "" } },
        { "nothing after an empty slot", 1, "0", "13.20",
            { { 1, "12.00", "13.20" }, { 2, "0", "0" }, { 2, "1.00", "1.10" } },
            { pago + "Efectivo  : " + der(S33 + "13,20", 16), "" } },
        { "nothing paid: no block", 1, "0", "13.20", {}, {} },
        { "added: cash first with VAT", 2, "0", "10.00", { { 1, "10.00", "11.00" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("11,00", 21), "" } },
        { "added: a card second, rounded half away", 2, "0", "10.05",
            { { 1, "5.00", "5.50" }, { 2, "5.05", "5.56" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("5,50", 21),
                sp(20) + "Tarjeta   : " + der("5,56", 21), "" } },
        { "added: a room first", 2, "0", "10.00", { { 3, "10.00", "11.00", "101" } },
            { "Forma de Pago: " + oemB("Hab./Sal.  101 :" + der("11,00", 21)), "" } },
        { "added: a room second", 2, "0", "12.00",
            { { 1, "2.00", "2.20" }, { 3, "10.00", "11.00", "7" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("2,20", 21),
                oemB(sp(10) + "Hab./Sal.    7 :" + der("11,00", 21)), "" } },
        { "added: an invitation first with VAT", 2, "0", "9.90",
            { { 6, "10.00", "11.00", "12", "I~Gerente" } },
            { sp(5) + "Forma de Pago: " + invitacion + ":" + der("11,00", 21), aut, "" } },
        { "added: an invitation first without VAT shows the total", 2, "1", "9.90",
            { { 6, "10.00", "11.00", "12", "I~Gerente" } },
            { sp(5) + "Forma de Pago: " + invitacion + ":" + der("9,90", 21), aut, "" } },
        { "added: an invitation second", 2, "0", "12.00",
            { { 1, "2.00", "2.20" }, { 6, "10.00", "11.00", "12", "I~Gerente" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("2,20", 21),
                sp(20) + invitacion + ":" + der("11,00", 21), aut, "" } },
        // The gross the charge stored, where the net x 1,1 would be a cent over.
        { "added: cash as charged", 2, "0", "4.55", { { 1, "4.55", "5.00" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("5,00", 21), "" } },
        { "added: a room first as charged", 2, "0", "112.55", { { 3, "112.55", "123.80", "101" } },
            { "Forma de Pago: " + oemB("Hab./Sal.  101 :" + der("123,80", 21)), "" } },
        { "added: a row that kept no gross, its net with VAT", 2, "0", "4.55",
            { { 1, "4.55", "0" } },
            { sp(5) + "Forma de Pago: Contado   : " + der("5,01", 21), "" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Set in each case, since the switch decides which amount an invitation in the first slot
        // prints and would otherwise carry over from the case before.
        Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(c.dpto, 100, 0, { { "Caña", 1, "13.20" } }, c.pagos);
        TicketFinal t = ticket(c.dpto, 100);
        ASSERT_FALSE(t.documento.vacio());
        // The payment section runs alone, so the total it works against is set by hand. The
        // document's one line of 13,20 does not matter to the result.
        t.nTotal = eur(c.total);
        QByteArray esperado;
        for (const QByteArray &l : c.lineas)
            esperado += l + "\r\n";
        // The whole section is compared, so an extra line fails as surely as a missing one. For a
        // document with no payments the expected text is empty, without even the blank line.
        EXPECT_EQ(escrito(t, EscribePagosTicketFinal), esperado);
    }
}

// The paid ticket's translated labels, method descriptions and guests go out in the printer's
// code page (CP850 here), as the dish names do; its size codes keep their bytes.
TEST_P(TicketFinalTest, PrintCodePageOfLabelsAndSlots)
{
    // Three adapters with one signature, so that the table can name the section each case runs.
    const auto pagos = [](TicketFinal &t) { return escrito(t, EscribePagosTicketFinal); };
    const auto cabecera = [](TicketFinal &t) { return escrito(t, EscribeCabeceraTicketFinal); };
    // The footer does not fit escrito, whose sections return a plain Status: this one returns a
    // result with a value. The local named escrito hides the helper inside this lambda. All of the
    // job's bytes are returned, which is the footer alone because nothing was written before it.
    const auto pie = [](TicketFinal &t) {
        const auto escrito = EscribePieTicketFinal(t);
        EXPECT_TRUE(escrito.ok()) << escrito.error().toStdString();
        return t.trabajo.bytes();
    };
    // prepara runs after the document has been read and just before the section, so it can set
    // switches the section consults while printing.
    struct Caso
    {
        const char *nombre;
        std::vector<SlotDoc> pagos;
        std::function<void()> prepara;
        std::function<QByteArray(TicketFinal &)> seccion; // what the section writes
        QByteArray linea; // one whole line of it
    };
    // Expected bytes in CP850: \xa2 is ó, \x82 is é, \xa4 is ñ and \xb7 is À. The thanks literal
    // is split after \xb7 because the C that follows would be read as another digit of the escape.
    // In the room line the guest's text ends with the NUL of a converted field, and S1 comes after
    // it.
    const Caso casos[] = {
        { "an invitation slot", { { 6, "12.00", "13.20", "12", "I~Gerente" } }, [] {}, pagos,
            sp(5) + S1 + "Forma de Pago: Invitaci\xa2n:" + der("13,20", 21) },
        { "an invitation after cash",
            { { 1, "2.00", "2.20" }, { 6, "10.00", "11.00", "12", "I~Gerente" } }, [] {}, pagos,
            sp(20) + "Invitaci\xa2n:" + der("10,00", 21) },
        { "the Catalan thanks", {}, [] { Param.lGracias = QStringLiteral("2"); }, pie,
            S33
                + "    GR\xb7"
                  "CIES PER LA SEVA VISITA"_b },
        { "the room label, its size code and the guest",
            { { 3, "12.00", "13.20", "101", "José Muñoz" } }, [] {}, cabecera,
            "Habitaci\xa2n  : "_b + S33 + "101 - Jos\x82 Mu\xa4oz"_b + '\0' + S1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Puts Param back to its defaults, so that a switch set by one case's prepara, such as the
        // Catalan thanks, does not reach the next.
        reiniciaInterruptores();
        Param.lInvitacionSinIva = QStringLiteral("0");
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(1, 100, 0, { { "Caña", 1, "13.20" } }, c.pagos);
        TicketFinal t = ticket(1, 100);
        ASSERT_FALSE(t.documento.vacio());
        t.nTotal = eur("13.20");
        c.prepara();
        // Splitting at LF leaves the CR on each piece, so the expected line gets a CR too. This
        // asks for one complete line: a match inside a longer line does not count.
        const QList<QByteArray> lineas = c.seccion(t).split('\n');
        // A failure is shown in hex because escape codes, NULs and CP850 letters would not be
        // readable as text.
        EXPECT_TRUE(lineas.contains(c.linea + '\r')) << c.linea.toHex(' ').toStdString() << "\nin\n"
                                                     << lineas.join('\n').toHex(' ').toStdString();
    }
}

// The donation's total is the donation and every slot printed, not the last slot alone.
TEST_P(TicketFinalTest, TheDonationTotalAddsEverySlotPrinted)
{
    Param.lDonativo = QStringLiteral("1");
    // The slots' gross amounts are 5,00 and 8,20 and the donation 2,00, so the footer's total must
    // be 15,20. With the last slot alone it would be 10,20.
    documento(1, 100, 0, { { "Caña", 3, "4.40" } },
        { { 1, "4.55", "5.00" }, { 2, "7.45", "8.20" } }, QStringLiteral("Donativo = 2"));
    TicketFinal t = ticket(1, 100);
    ASSERT_FALSE(t.documento.vacio());
    t.nTotal = eur("13.20");
    // The payments must be written before the footer, because the donation's total is made up of
    // the slots this section prints.
    escrito(t, EscribePagosTicketFinal);
    // The job already holds the payment block, so the footer's bytes are taken from this point on.
    const qsizetype antes = t.trabajo.bytes().size();
    auto pie = EscribePieTicketFinal(t);
    ASSERT_TRUE(pie.ok()) << pie.error().toStdString();
    EXPECT_TRUE(*pie);
    // The donation rows come before the thanks, each starting with S1. In the total, the size
    // code's three bytes count in the width of 9: with the five of 15,20 they leave one space.
    EXPECT_EQ(t.trabajo.bytes().mid(antes),
        lineasJob({ S1 + "  Donativo ONG: 2,00", S1 + RAYA,
            S1 + sp(25) + "Importe TOTAL: " + der(S33 + "15,20", 9), S1 + RAYA, "",
            S33 + "    GRACIAS POR SU VISITA", "", "", "", "", "\x1bi" }));
}

// The closing texts each switch and value brings, in their order, up to the feed and cut.
TEST_P(TicketFinalTest, ClosingTextsBySwitchAndValue)
{
    // Fixes today for the balance below: of the subscriber's three credits, the one that expired
    // on 2026-12-17 is out and 0,10 + 0,20 = 0,30 remains. The fixture's TearDown puts the clock
    // back.
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(13, 5)));
    sql(QStringLiteral("INSERT INTO DetalleCargosAbonados (FK_IDABONADO, IMPORTE_OPERACION, "
                       "FECHA_CADUCIDAD, UTILIZADA) VALUES (9, 0.10, '2027-01-31', 0), "
                       "(9, 0.20, '2027-01-31', 0), (9, 5, '2026-12-17', 0);"));
    const QByteArray gracias = S33 + "    GRACIAS POR SU VISITA";
    // The end of each ticket: four blank lines to feed the paper, then the cut code from the
    // printer's profile.
    const QByteArray fin = lineasJob({ "", "", "", "", "\x1bi" });
    // Box borders in CP850 line-drawing characters: a corner, 50 strokes and a corner make 52
    // columns, the width of RAYA.
    const QByteArray arriba = "\xda"_b + QByteArray(50, '\xc4') + "\xbf";
    const QByteArray abajo = "\xc0"_b + QByteArray(50, '\xc4') + "\xd9";
    // prepara receives the call because some texts depend on its fields (money received, change,
    // subscriber card) and others on the global switches; columnas sets what comes from the
    // document itself.
    struct Caso
    {
        const char *nombre;
        std::function<void(LlamadaTicketFinal &)> prepara;
        const char *columnas;
        QByteArray esperado;
    };
    // Formats worth knowing: the change and the balance drop trailing zeros (6,80 prints as 6,8
    // and 0,30 as 0,3), while the note for the discount and the services keeps two decimals. The
    // promotion's expiry, 18/03/2027, is three months after 18-12-2026 and is not the date stored
    // with the credits.
    const Caso casos[] = {
        { "nothing switched on", [](LlamadaTicketFinal &) {}, "Dto = 0",
            lineasJob({ "", gracias }) + fin },
        { "discount note and other services", [](LlamadaTicketFinal &) {}, "Dto = 12.5, Tips = 1.5",
            lineasJob({ "", sp(11) + "         Descuento :" + der("12,50", 21) + "%", "", "",
                sp(5) + S1 + "Otros Servicios: " + der("1,50", 21), "", "", gracias })
                + fin },
        { "received and change of a charge",
            [](LlamadaTicketFinal &l) {
                Param.lTextoDevolucion = QStringLiteral("1");
                // This global lies outside Param; reiniciaInterruptores sets it to false again
                // before the next case.
                lLeeDeTemporal = true;
                l.lRecibido = eur("20");
                l.lCambio = eur("6.80");
            },
            "Dto = 0",
            lineasJob(
                { S1 + sp(5) + "Recibido: 20   " + textoT("Devolución: 6,8"), "", "", gracias })
                + fin },
        { "tips to fill in",
            [](LlamadaTicketFinal &) { Param.lTicketconTips = QStringLiteral("1"); }, "Dto = 0",
            lineasJob({ "", S1 + sp(30) + "Propina/Tips:_____", "", "", gracias }) + fin },
        { "Catalan thanks", [](LlamadaTicketFinal &) { Param.lGracias = QStringLiteral("2"); },
            "Dto = 0",
            lineasJob({ "",
                S33
                    + "    GR\xb7"
                      "CIES PER LA SEVA VISITA"_b })
                + fin },
        { "German thanks after the Spanish",
            [](LlamadaTicketFinal &) {
                // Both switches are on: the German text is added after the Spanish one and does
                // not replace it.
                Param.lGracias = QStringLiteral("1");
                Param.lAlemán = QStringLiteral("1");
            },
            "Dto = 0", lineasJob({ "", gracias, S33 + oemT("    DANKE FÜR IHREN BESUCH") }) + fin },
        { "a signature box for the guest",
            [](LlamadaTicketFinal &) { Param.lFirma = QStringLiteral("1"); },
            "Nom0 = 'Juan O''Neil'",
            lineasJob({ "", gracias, S1, sp(6) + "\xda" + QByteArray(25, '\xc4') + "\xbf", "", "",
                "", "", sp(6) + "\xc0" + QByteArray(25, '\xc4') + "\xd9", "" })
                + fin },
        { "the promotion credit with the subscriber's balance",
            [](LlamadaTicketFinal &l) {
                Param.lTarjetaAbonado = QStringLiteral("1");
                // Subscriber 9 owns the three credits inserted above, so the balance in the box is
                // the sum of those that have not expired.
                l.nTarjetaAbonado = 9;
            },
            "ImporteAbononadoPromocion = 1.25",
            lineasJob({ "", gracias, arriba, " Esta compra le ha generado la cantida de 1,25 euros",
                "", " Su saldo actual acumulado es de  0,3 euros, ",
                " dispone hasta el 18/03/2027 fecha de caducidad.", abajo })
                + fin },
        { "the deposit of a room with none",
            [](LlamadaTicketFinal &) { Param.lImprimeSaldoFianzaTicket = 1; }, "Habitacion = '101'",
            lineasJob({ "", gracias, arriba, "Saldo disponible actual Fianza: 0 euros", abajo })
                + fin },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        reiniciaInterruptores();
        sql(QStringLiteral("DELETE FROM Tira;"));
        documento(1, 100, 0, { { "Caña", 1, "2.20" } }, {}, QString::fromLatin1(c.columnas));
        TicketFinal t = ticket(1, 100);
        ASSERT_FALSE(t.documento.vacio());
        // The call is changed on the ticket already begun, since the footer reads both the
        // switches and the call when it is written.
        c.prepara(t.llamada);
        auto pie = EscribePieTicketFinal(t);
        ASSERT_TRUE(pie.ok()) << pie.error().toStdString();
        // No section ran before the footer, so the job's complete bytes are the footer's.
        EXPECT_EQ(t.trabajo.bytes(), c.esperado);
    }
}

// A charge's ticket 4711: VAT-inclusive 10 %, one line of 3 × 4,40 and its cash slot stored a
// cent short, printed from the charge (lLeeDeTemporal): every byte, as many jobs as the cash
// method's copies, each named "Orbanza"; the stored number comes back and no counter moves.
TEST_P(TicketFinalTest, TheChargedTicketPrintsByteForByteWithItsMethodsCopies)
{
    // 3 x 4,40 = 13,20 against a stored gross of 13,19: the printed payment must read 13,20, as
    // the total does. Cash in department 1 has two copies.
    documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.19" } });
    // Printing from the charge also changes the label of the number: Factura here, while tickets
    // printed with this flag false are labelled Ticket.
    lLeeDeTemporal = true;
    // Not const: the print takes the call by reference and reports back through it, in enviado and
    // numDocumento.
    LlamadaTicketFinal l = llamadaTicket(1, 4711);
    const Status st = ImprimeTicketFinal(l);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();

    // The layout from top to bottom: start code and heading from the printer's profile, document
    // data, items between rules, totals, payment, two blank lines, thanks, feed and cut. The
    // heading and the item lines end in the NUL of a converted field, so they are built with the
    // fixture's helpers.
    const QByteArray esperado = lineasJob({
        "\x1b@",
        oemT("Bar O'Neil"),
        "Factura   :      4711   ",
        "Mesa      : B-12" + sp(9) + "18-12-2026 / 13:05",
        "Camarero  :    3      Pax:    2",
        RAYA,
        encabezadoColumnas(),
        RAYA,
        lineaItem("3", "Caña", "4,40", "13,20"),
        RAYA,
        sp(8) + "Base Imp. :" + der("12,00", 32),
        sp(8) + "IVA 10%   :" + der("1,20", 32),
        RAYA,
        sp(8) + "Total Euros IVA 10,00% Inc:" + der("13,20", 18),
        sp(5) + S1 + "Forma de Pago: Efectivo  : " + der(S33 + "13,20", 16),
        "",
        "",
        S33 + "    GRACIAS POR SU VISITA",
        "",
        "",
        "",
        "",
        "\x1bi",
    });
    // Each copy is a job of its own with identical bytes, not one job holding the ticket twice.
    EXPECT_EQ(trabajos(), QList<QByteArray>({ esperado, esperado }));
    // The job's name becomes the end of the spool file's name, which is how it can be checked
    // here.
    for (const QString &n : nombresTrabajos())
        EXPECT_TRUE(n.endsWith(QStringLiteral("-Orbanza.prn"))) << n.toStdString();
    EXPECT_TRUE(l.enviado);
    EXPECT_EQ(l.numDocumento, 4711);
    // The counters still hold the values the fixture inserted: printing a closed document uses the
    // number stored in its rows.
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    // The temporary folder belongs to this test, so an empty one shows that the print removed its
    // own files.
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// The header of a cancelling ticket printed from ticket management: the suffix naming the
// cancelled number, the rooms of the slots, and a customer on the document flags the call.
TEST_P(TicketFinalTest, TheHeaderNamesTheCancelledTicketAndTheRooms)
{
    // The second slot has room 7 and an empty guest name. The expected header has one room row,
    // for 101, and nothing for that slot.
    documento(1, 4712, 0, { { "Caña", 3, "4.40" } },
        { { 3, "6.00", "6.60", "101", "Juan O'Neil" }, { 3, "6.00", "6.60", "7", "" } },
        QStringLiteral("Fk_IdCliente = 55"));
    TicketFinal t = ticket(1, 4712);
    ASSERT_FALSE(t.documento.vacio());
    // The mode and the cancelled number belong to the call, not to the stored document, so they
    // are set after reading it and before the header is written.
    t.llamada.cModo = QStringLiteral("A");
    t.llamada.numOriginal = 4711;
    // The room row passes through the conversion together with its size code, so the NUL falls
    // after the guest's name and before the S1 that restores the normal size.
    EXPECT_EQ(escrito(t, EscribeCabeceraTicketFinal),
        lineasJob({ "\x1b@", oemT("Bar O'Neil"),
            "Ticket    :      4712      Anula Ticket:      4711",
            "Mesa      : B-12" + sp(9) + "18-12-2026 / 13:05", "Camarero  :    3      Pax:    2",
            printing::TrabajoTexto().oem(QStringLiteral("Habitación  : ") + QLatin1String(S33)
                + QStringLiteral("101 - Juan O'Neil"))
                + S1,
            RAYA, encabezadoColumnas(), RAYA }));
    // The test never sets this flag itself: it comes from the customer 55 stored in Fk_IdCliente.
    EXPECT_TRUE(t.llamada.TieneDatosCliente);
}

// The item lines by the rule that decides each: the first row's units choose the format, a
// zero-unit line and a product not to print show nothing, a club discount shows the line's own
// discounted amount, an enlarged product keeps its units.
TEST_P(TicketFinalTest, ItemLinesByTheRuleThatDecidesThem)
{
    // Product 2 is marked not to print and product 3 to be enlarged. A case reaches them by
    // setting Codigo in its columnas.
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoImprimir, ResaltaTicket) "
        "VALUES (1, 2, 'Pan', 1, 0), (1, 3, 'Chuletón', 0, 1);"));
    const QByteArray s1 = S1;
    // columnas runs as an UPDATE over all the rows, so a Codigo given there replaces the code of
    // each line of the case.
    struct Caso
    {
        const char *nombre;
        std::vector<LineaDoc> lineas;
        const char *columnas;
        std::vector<QByteArray> esperado;
    };
    // Worked amounts: 0,35 x 30,00 = 10,50, with the units written 0,35 and cut to 0,3, and 2,00
    // cut to 2,0 because the first row set the format. A club document prints the stored DtoLinea,
    // 1,04. A percentage ignores that column: 2,30 - 0,23 = 2,07.
    const Caso casos[] = {
        { "whole units", { { "Caña", 2, "1.15" } }, "Dto = 0",
            { lineaItem("2", "Caña", "1,15", "2,30") } },
        { "a fraction first: every line with two decimals, cut to three columns",
            { { "Pulpo", 0.35, "30.00" }, { "Caña", 2, "1.15" } }, "Dto = 0",
            { lineaItem("0,3", "Pulpo", "30,00", "10,50"),
                lineaItem("2,0", "Caña", "1,15", "2,30") } },
        { "no units, a product not to print: nothing",
            { { "Caña", 0, "1.15" }, { nullptr, 1, "0.50" } }, "Codigo = 2", {} },
        { "club: the line's discounted amount", { { "Caña", 2, "1.15", false, "1.04" } },
            "DtoClub = 0.23", { lineaItem("2", "Caña", "1,15", "1,04") } },
        // 2,30 less 10 % of it, not twice a discounted price (2,08).
        { "percentage: the line's amount after its share of the discount",
            { { "Caña", 2, "1.15", false, "1.04" } }, "Dto = 10",
            { lineaItem("2", "Caña", "1,15", "2,07") } },
        { "enlarged product: the size code before its units", { { nullptr, 1, "24.50" } },
            "Codigo = 3", { S33 + lineaItem("1", "Chuletón", "24,50", "24,50") + s1 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira;"));
        int secuencia = 0;
        for (const LineaDoc &l : c.lineas) {
            ++secuencia;
            // The rows are inserted here and not through documento, which numbers Codigo from 1: a
            // second line would then be product 2 and vanish from the ticket. Adding 10 keeps the
            // codes clear of both products unless columnas sets one.
            auto r = db().exec(
                QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Categoria, "
                               "Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, "
                               "TicketInvitacion, NoAplicaDto, DtoLinea, Edo) VALUES (1, 'B-12', "
                               "?, 1, ?, ?, ?, ?, 100, 0, 0, 0, ?, 'Cobrado')"),
                { secuencia, secuencia + 10,
                    l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(), // Null
                    l.unidades, QString::fromLatin1(l.importe), QString::fromLatin1(l.dtoLinea) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        // There is no WHERE because the table holds this case's rows and no others after the
        // DELETE above.
        sql(QStringLiteral("UPDATE Tira SET %1;").arg(QLatin1String(c.columnas)));
        TicketFinal t = ticket(1, 100);
        ASSERT_FALSE(t.documento.vacio());
        QByteArray esperado;
        for (const QByteArray &l : c.esperado)
            esperado += l + "\r\n";
        // The closing rule is expected even when no item line prints, so an empty list still
        // leaves one row of output.
        EXPECT_EQ(escrito(t, EscribeLineasTicketFinal), esperado + RAYA + "\r\n");
    }
}

// Documents that are not what a ticket expects print what they can, or nothing; none takes a
// number, writes a row or leaves a print file behind.
TEST_P(TicketFinalTest, BadDocumentsPrintWhatTheyCanOrNothing)
{
    lLeeDeTemporal = true;
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (1, 1, 'Agua');"));
    // Takes the call by value and returns it as the print left it, so a caller can look at enviado
    // or numDocumento. Success is expected each time: an odd document or a missing footer is not
    // reported as a failure.
    const auto imprime = [&](LlamadaTicketFinal l) {
        const Status st = ImprimeTicketFinal(l);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return l;
    };
    // Rows, spooled jobs and dialogs are cleared together, so each block below counts what it
    // caused itself. Switches are not reset, so the footer path set further down stays in force
    // until the end.
    const auto nuevo = [&] {
        sql(QStringLiteral("DELETE FROM Tira;"));
        QDir(cola()).removeRecursively();
        dialogos.clear();
    };

    {
        SCOPED_TRACE("Null columns print as empty values; a Null description is the product's");
        nuevo();
        // The null description falls back to product 1, Agua, because documento gives the first
        // line Codigo 1 in category 1.
        documento(1, 100, 0, { { nullptr, 2, "1.50" } });
        sql(QStringLiteral(
            "UPDATE Tira SET Mesa = NULL, Camarero = NULL, Comensales = NULL, Fecha = NULL, "
            "HoraCierreTicket = NULL, Dto = NULL, DtoClub = NULL, Tips = NULL, Donativo = NULL, "
            "Fp0 = NULL, Imp0 = NULL, Imp0Iva = NULL, DtoLinea = NULL, "
            "ImporteAbononadoPromocion = NULL, Fk_IdCliente = NULL, NoAplicaDto = 0;"));
        imprime(llamadaTicket(1, 100));
        // Null fields keep their places: table, waiter and diners become four spaces, and the date
        // and time leave just the slash between them. The amounts still work out: 2 x 1,50 = 3,00,
        // base 2,73, tax 0,27.
        EXPECT_EQ(trabajos(),
            QList<QByteArray>({ lineasJob({ "\x1b@", oemT("Bar O'Neil"), "Factura   :       100   ",
                "Mesa      : " + sp(4) + sp(9) + " / ",
                "Camarero  : " + sp(4) + "      Pax: " + sp(4), RAYA, encabezadoColumnas(), RAYA,
                lineaItem("2", "Agua", "1,50", "3,00"), RAYA,
                sp(8) + "Base Imp. :" + der("2,73", 32), sp(8) + "IVA 10%   :" + der("0,27", 32),
                RAYA, sp(8) + "Total Euros IVA 10,00% Inc:" + der("3,00", 18), "",
                S33 + "    GRACIAS POR SU VISITA", "", "", "", "", "\x1bi" }) }));
    }
    {
        SCOPED_TRACE("a method the department lacks: no slot line, one copy");
        nuevo();
        documento(1, 100, 0, { { "Caña", 1, "2.20" } }, { { 9, "2.00", "2.20" } });
        imprime(llamadaTicket(1, 100));
        // One job, where the department's cash method would give two copies: an unknown method has
        // no copy count to apply.
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_FALSE(trabajos().at(0).contains("Forma de Pago"));
    }
    {
        SCOPED_TRACE("a currency neither PTA nor EUR: no item lines, the totals still add up");
        nuevo();
        // The screen's department is in euros: the document's own currency counts.
        sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'USD' WHERE IdDepartamento = 1"));
        documento(1, 100, 0, { { "Caña", 3, "4.40" } });
        imprime(llamadaTicket(1, 100));
        // Restored before the assertions, since the blocks that follow print from department 1
        // again and expect item lines.
        sql(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR' WHERE IdDepartamento = 1"));
        ASSERT_EQ(trabajos().size(), 1);
        // The two rules one after the other show that no item line was written between them, while
        // 3 x 4,40 still reaches the base: 13,20 / 1,10 = 12,00.
        EXPECT_TRUE(trabajos().at(0).contains(
            RAYA + "\r\n" + RAYA + "\r\n" + sp(8) + "Base Imp. :" + der("12,00", 32) + "\r\n"));
        EXPECT_FALSE(trabajos().at(0).contains(lineaItem("3", "Caña", "4,40", "13,20")));
    }
    {
        SCOPED_TRACE("a description of 33 characters is cut to 32");
        nuevo();
        documento(1, 100, 0, { { "Ensalada templada de queso O'Neil", 1, "9.95" } });
        imprime(llamadaTicket(1, 100));
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_TRUE(trabajos().at(0).contains(
            lineaItem("1", "Ensalada templada de queso O'Nei", "9,95", "9,95") + "\r\n"));
    }
    {
        SCOPED_TRACE("the method's footer file is missing: the notice, nothing sent");
        nuevo();
        // Method 7 is the one marked to print the footer file, and the fixture points the path at
        // a name that does not exist.
        documento(1, 100, 0, { { "Caña", 1, "2.20" } }, { { 7, "2.00", "2.20" } });
        const LlamadaTicketFinal l = imprime(llamadaTicket(1, 100));
        EXPECT_FALSE(l.enviado);
        EXPECT_TRUE(trabajos().isEmpty());
        // The notice has no Cancelar button, so the fixture's script accepts it without taking an
        // answer from respuestas.
        EXPECT_EQ(dialogos,
            QStringList({ QStringLiteral("No se encuentra archivo: Debes configurar el parámetro "
                                         "de la ruta del fichero pie.txt") }));
    }
    {
        SCOPED_TRACE("the footer file there: its lines after the payments");
        nuevo();
        QFile pie(carpeta.filePath(QStringLiteral("pie.txt")));
        ASSERT_TRUE(pie.open(QIODevice::WriteOnly));
        pie.write("Vuelva pronto\r\nIVA incluido\r\n");
        // Closing writes out what is still buffered; the print opens the file by its path and
        // could otherwise find it empty.
        pie.close();
        Param.lRutaFicheroPie = pie.fileName();
        documento(1, 100, 0, { { "Caña", 1, "2.20" } }, { { 7, "2.00", "2.20" } });
        imprime(llamadaTicket(1, 100));
        ASSERT_EQ(trabajos().size(), 1);
        // Each line of the file gets its own size code. The feed and the cut follow directly, with
        // no thanks line between them and the file's text.
        EXPECT_TRUE(trabajos().at(0).contains(
            S1 + "Vuelva pronto\r\n" + S1 + "IVA incluido\r\n\r\n\r\n\r\n\r\n\x1bi\r\n"));
    }
    {
        SCOPED_TRACE("all three numbers 0, or a ticket asked for by number 0: nothing");
        nuevo();
        // A closed delivery note has ticket number 0, so a search by ticket 0 would match this
        // row. The document is there to show that it is not picked up.
        documento(1, 0, 12, { { "Caña", 1, "2.20" } });
        // The second pair has a ticket number but a document number of 0, and it still prints
        // nothing.
        for (const auto &[numDocumento, numTicket] : { std::pair(0, 0), std::pair(0, 5) }) {
            LlamadaTicketFinal l;
            l.nDpto = 1;
            l.numDocumento = numDocumento;
            l.numTicket = numTicket;
            EXPECT_EQ(imprime(l).numDocumento, 0);
        }
        EXPECT_TRUE(trabajos().isEmpty());
    }
    // Checked once for all the blocks: nothing above may have moved a counter, logged an error or
    // left a file.
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt(), 0);
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
}

// The document's own department gives its methods' names and copies, whatever the screen
// shows; a delivery note prints the number it was closed under and no counter moves.
TEST_P(TicketFinalTest, TheDocumentsDepartmentAndStoredNumberArePrinted)
{
    {
        SCOPED_TRACE("department 2's cash method: its name and its three copies");
        // Method 1 exists in both departments: Contado with three copies in department 2, Efectivo
        // with two in department 1. The name and the job count show which one was read.
        documento(2, 7001, 0, { { "Caña", 1, "10.00" } }, { { 1, "10.00", "11.00" } });
        lLeeDeTemporal = true;
        LlamadaTicketFinal l = llamadaTicket(2, 7001);
        ASSERT_TRUE(ImprimeTicketFinal(l).ok());
        // Back to false for the cases below, whose labels are Albaran and Ticket; with the flag
        // on, the number is labelled Factura.
        lLeeDeTemporal = false;
        ASSERT_EQ(trabajos().size(), 3);
        EXPECT_TRUE(trabajos().at(0).contains(
            sp(5) + "Forma de Pago: Contado   : " + der("11,00", 21) + "\r\n"));
    }
    struct Caso
    {
        const char *nombre;
        const char *preFactura;
        QByteArray linea;
    };
    const Caso casos[] = {
        { "pre-invoice mode: the delivery note's label", "1", "Albaran   :        12   " },
        { "plain mode: the ticket label over the stored number", "0", "Ticket    :        12   " },
    };
    // A delivery note: ticket number 0 and note number 12. It has no payments, so one job is
    // expected.
    documento(1, 0, 12, { { "Caña", 1, "2.20" } });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        // Removes the jobs already spooled, the three of department 2 or the previous case's,
        // which would upset the count below.
        QDir(cola()).removeRecursively();
        LlamadaTicketFinal l;
        l.nDpto = 1;
        l.numAlbaran = 12;
        ASSERT_TRUE(ImprimeTicketFinal(l).ok());
        // The call asked by numAlbaran alone, and the print fills in numDocumento with the number
        // it printed.
        EXPECT_EQ(l.numDocumento, 12);
        ASSERT_EQ(trabajos().size(), 1);
        EXPECT_TRUE(trabajos().at(0).contains("\r\n" + c.linea + "\r\n"));
    }
    EXPECT_EQ(contador(1, "Tiquet"), 5000);
    EXPECT_EQ(contador(1, "Albaran"), 40);
    EXPECT_EQ(contador(2, "Tiquet"), 7000);
}

// Remote-desktop printers carry a session suffix: the job goes to the printer whose name before
// "(" is the department's, which becomes the default; the profile is the stored printer's.
TEST_P(TicketFinalTest, ARemoteDesktopPrinterIsMatchedByItsNameBeforeTheSuffix)
{
    // The stored name gets a profile of its own whose cut is a form feed, CHR(12), unlike the ESC
    // i of the fixture's profile, so the last bytes of the job tell which profile was used.
    sql(QStringLiteral(
        "UPDATE Departamentos SET Impresora1 = 'Caja (de PC1);TS001' WHERE IdDepartamento = 1;"
        "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Tamaño, Corte) "
        "VALUES (1, 'Caja (de PC1);TS001', 1, 0, 'Chr(27) + \"!\" + Chr(~)', 'CHR(12)');"));
    // The settings under which the printer is looked up by the part of its name before the suffix.
    Param.lImpresoraPred = QStringLiteral("2");
    Param.lImpresoraPred_MSTSC = 1;
    // The session suffix, PC7, differs from the stored PC1, so no name matches in full. Cocina is
    // listed first, so simply taking the first printer would send the job to the wrong queue;
    // separate folders make that visible.
    RawPrinter::shared().configure(
        { { QStringLiteral("Cocina (de PC7)"), QStringLiteral("spool:") + cola() + "/cocina" },
            { QStringLiteral("Caja (de PC7)"), QStringLiteral("spool:") + cola() + "/caja" } });
    documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } });
    LlamadaTicketFinal l = llamadaTicket(1, 4711);
    ASSERT_TRUE(ImprimeTicketFinal(l).ok());
    EXPECT_TRUE(l.enviado);
    EXPECT_TRUE(trabajosEnCola(cola() + "/cocina").isEmpty());
    const QList<QByteArray> caja = trabajosEnCola(cola() + "/caja");
    // One job, although cash has two copies here: lLeeDeTemporal is false, and the tests that get
    // a method's copies set it to true.
    ASSERT_EQ(caja.size(), 1);
    EXPECT_TRUE(caja.at(0).endsWith("\r\n\x0c\r\n")) << "the stored printer's cut";
    // Only the start of the name is compared, so text that may follow the printer's name does not
    // matter.
    EXPECT_TRUE(RawPrinter::shared().defaultPrinter().startsWith(QStringLiteral("Caja (de PC7)")));
}

// The sales screen's no-print switch down: no job, no question, no print file.
TEST_P(TicketFinalTest, TheNoPrintSwitchSendsNothing)
{
    documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } });
    LlamadaTicketFinal l = llamadaTicket(1, 4711);
    l.sinImpresion = true;
    // Switching the print off is a normal outcome: the call succeeds, and enviado is what tells
    // the caller that nothing went out.
    ASSERT_TRUE(ImprimeTicketFinal(l).ok());
    EXPECT_FALSE(l.enviado);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// A printer that does not take the job: Aceptar sends it again, Cancelar gives up; two
// attempts, nothing printed, no print file left.
TEST_P(TicketFinalTest, APrinterNotReadyIsRetriedWhileThePersonAccepts)
{
    documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } });
    // Takes away the printer that the fixture set up, so each attempt to send finds none.
    RawPrinter::shared().configure({});
    // One answer for each question: accept the first retry, then give up. Notices do not use up
    // answers.
    respuestas = { true, false };
    LlamadaTicketFinal l = llamadaTicket(1, 4711);
    ASSERT_TRUE(ImprimeTicketFinal(l).ok());
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString reintentar
        = QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...");
    // Each attempt shows the notice and then the question, so two attempts make four dialogs in
    // this order.
    EXPECT_EQ(dialogos, QStringList({ noDisponible, reintentar, noDisponible, reintentar }));
    EXPECT_FALSE(l.enviado);
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(ficherosSueltos().isEmpty()) << ficherosSueltos().join(u' ').toStdString();
}

// A failing lookup ends the print with nothing sent and a failure that names the document.
TEST_P(TicketFinalTest, AFailureEndsThePrintAndNamesTheDocument)
{
    documento(1, 4711, 0, { { "Caña", 3, "4.40" } }, { { 1, "12.00", "13.20" } });
    // Clears the name of method 1 in both departments. The method still exists, unlike the unknown
    // code 9, which just leaves its slot out, and reading it without a name makes the print fail.
    sql(QStringLiteral("UPDATE Formas_Pago SET Descripcion = NULL WHERE IdCodFormaPago = 1;"));
    LlamadaTicketFinal l = llamadaTicket(1, 4711);
    const Status st = ImprimeTicketFinal(l);
    ASSERT_FALSE(st.ok());
    // Only the fixed start of the message is compared; the cause of the failure follows it.
    EXPECT_TRUE(st.error().startsWith(QStringLiteral("No se ha podido imprimir el tiquet 4711: ")))
        << st.error().toStdString();
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_TRUE(ficherosSueltos().isEmpty());
}

// TEST_P defines patterns, and a suite without an instantiation runs none of them. This line
// supplies the parameters for all the tests above.
KUZ_INSTANTIATE_DB_TEST(TicketFinalTest);

} // namespace
