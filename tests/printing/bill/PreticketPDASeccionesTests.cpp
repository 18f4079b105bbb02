// The handheld's text bill, byte for byte where it parts from the payment-only ticket whose
// run it shares: the totals' labels and rules, the first euro payment line of a paged profile,
// the discount and club lines of a table without payments, and the boxes and paper end after
// the thanks.
#include "printing/bill/PreticketSoloPago.h"

#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/SeccionFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

// Named: the test files are compiled in batches, and the ticket's own helpers share these names.
namespace seccion_pda {

using test::lineas;

// Built from a size and a byte because a NUL inside a string literal would end the text there.
// Expected bytes carry this NUL where a printed field keeps its terminator, as after "Efectivo".
const QByteArray kCero(1, '\0');
// The longer rule is used once below, between the tax line and the total of the card bill. The
// room bill and the invitation in a close expect the 52-byte rule in that place, so the two must
// not be merged.
const QByteArray kR52(52, '\xC4');
const QByteArray kR53(53, '\xC4');

QByteArray huecos(int n)
{
    return QByteArray(n, ' ');
}

// Pads on the left and never cuts: a text longer than w comes back whole. The width counts bytes,
// so a prefix such as kS33 uses up part of the column, and der(kS33 + "99,00", 18) has fewer
// blanks than der("99,00", 18).
QByteArray der(const QByteArray &t, int w)
{
    return t.rightJustified(w, ' ');
}

// Reads amounts with a decimal point, as "12.10", while the expected bytes have a comma. The
// result is dereferenced unchecked, so the case tables must hold only texts that parse.
Importe dinero(const char *t)
{
    return *Importe::fromText(QString::fromLatin1(t));
}

class SeccionPDATest : public test::SeccionPreticketTest
{
protected:
    // The base runs first and may skip the test. A skip there only leaves the base's own SetUp, so
    // IsSkipped has to be asked again before this one touches the table.
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        // Param is global and keeps what an earlier test wrote, so these switches start at "0" and
        // a test sets only those it is about. lWostrin is not among them: the totals test writes
        // it in every case.
        for (QString *k :
            { &Param.lImpH5000, &Param.lAmpliaMesa, &Param.lMuestraPta, &Param.lGracias,
                &Param.lFirma, &Param.lYevro, &Param.lFirmaPreticket, &Param.lFenko, &Param.lAlemán,
                &Param.lDrumelo, &Param.lTextoDevolucion, &Param.l5000, &Param.PreFactura })
            *k = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA");
        lLeeDeTemporal = false;
        // A table without payments is the common starting point. The totals test later changes its
        // rows with an UPDATE, which would do nothing on an empty TiraAbierta.
        mesa({});
    }
    // GoogleTest calls this even when SetUp skipped, so it must work without the clock having been
    // set. The fixed time goes first, then the base's own clearing.
    void TearDown() override
    {
        Clock::reset();
        SeccionPreticketTest::TearDown();
    }
    // The cast assigns only the Preticket part and leaves the members that PreticketSoloPago adds
    // at their defaults. It comes first because it overwrites that whole part; a field of it set
    // earlier would be lost. Both amounts start at "0", and each test fills in what it needs.
    PreticketSoloPago pda(double factor, const char *moneda = "EUR")
    {
        PreticketSoloPago p;
        static_cast<Preticket &>(p) = preticket(factor, "0", "0");
        p.pda = true;
        p.moneda = MonedaDepartamento(QString::fromLatin1(moneda));
        p.nCodCamarero = 12;
        p.comensales = 4;
        p.nTiquet = 815;
        p.llamador = Llamador::Otro;
        return p;
    }
};

// The totals by VAT mode, currency, figure, the first slot's kind, lWostrin and a close: the
// handheld's labels ("16%" for exactly 1.16 and above 7 % added, "7%" otherwise), the
// department's rate on the included total, the longer rule of a bill not charged to a room.
TEST_P(SeccionPDATest, TotalsPDA)
{
    // The margins of the two layouts: 8 blanks for most lines with VAT included, 20 with VAT
    // added. Amounts are meant to end at the rule's right edge: 20 blanks, an 11-byte label and a
    // 21-byte column make 52.
    const QByteArray b8 = huecos(8), b20 = huecos(20);
    struct Caso
    {
        // The factor tells the VAT mode: 1.10 means prices include 10 %, 0.10 means it is added at
        // the end. The total and base are what the lines summed to before any discount; club is an
        // amount and dto a percentage.
        const char *nombre, *moneda;
        double factor;
        const char *total, *base, *club;
        double dto;
        int fp0; // 1 cash, 2 card, 3 room, 6 invitation
        bool wostrin, staging;
        QByteArray esperado;
        // What nTotalLineas holds after the call, since the function writes the discounted total
        // back. With VAT added it stays net: the 0,30 bill prints 0,22 but leaves 0,20.
        const char *totalFinal;
    };
    // Included, card: 10 % of 110 is 11, leaving 99,00, split into 90,00 net and 9,00 tax. Pesetas
    // with club 100: the line shows the net 100, but the total drops by 110, as (1000 - 100) x
    // 1.10 = 990. Added at 10 %: 0,30 - 0,10 = 0,20, tax 0,02, total 0,22. With lWostrin: (10 - 1)
    // x 1.04 = 9,36, without subtotal or tax lines.
    const Caso casos[] = {
        { "included, a card, 10 % off 100", "EUR", 1.10, "110", "100", "0", 10, 2, false, false,
            lineas({ kR52, huecos(19) + "Descuento :" + der("-11,00", 22),
                b8 + "Base Imp. :" + der("90,00", 32), b8 + "IVA10%    :" + der("9,00", 32), kR53,
                b8 + "Total Euros IVA10%   Inc:" + der(kS33 + "99,00", 18), kS1 + kR52 }),
            "99,00" },
        { "included, a room: 7 % on the tax line", "EUR", 1.10, "11", "10", "0", 0, 3, false, false,
            lineas(
                { kR52, b8 + "Base Imp. :" + der("10,00", 32), b8 + "IVA7%     :" + der("1,00", 32),
                    kR52, b8 + "Total Euros IVA10%   Inc:" + der(kS33 + "11,00", 18), kS1 + kR52 }),
            "11,00" },
        { "included in a close: no enlarged total", "EUR", 1.21, "12.10", "10", "0", 0, 6, false,
            true,
            lineas(
                { kR52, b8 + "Base Imp. :" + der("10,00", 32), b8 + "IVA7%     :" + der("2,10", 32),
                    kR52, b8 + "Total Euros IVA21%   Inc:" + der("12,10", 18), kS1 + kR52 }),
            "12,10" },
        { "exactly 1.16 ignores the discount", "EUR", 1.16, "11.60", "10", "0", 10, 2, false, false,
            lineas(
                { kR52, huecos(9) + "Total Euros IVA16%     Inc:" + der("11,60", 16), kS1 + kR52 }),
            "11,60" },
        { "included pesetas at 1.16", "PTA", 1.16, "1160", "1000", "0", 0, 1, false, false,
            lineas({ kR52, b8 + "Total Ptas IVA16%         Inc:" + der("1.160", 19), kS1 + kR52 }),
            "1.160,00" },
        { "included pesetas at 1.10, club 100", "PTA", 1.10, "1100", "1000", "100", 0, 1, false,
            false,
            lineas({ kR52, b20 + "Descuento :" + der("100", 21) + " -",
                b8 + "Total Ptas IVA7%          Inc:" + der("990", 19), kS1 + kR52 }),
            "990,00" },
        { "added at 10 %: 16 %, club 0,10 off 0,30", "EUR", 0.10, "0.30", "0.30", "0.10", 0, 1,
            false, false,
            lineas({ kR52, b20 + "Descuento :" + der(" -0,10", 21),
                b20 + "Subtotal  :" + der("0,20", 21), b20 + "IVA16%    :" + der("0,02", 21),
                b20 + QByteArray(32, '\xC4'), b20 + "Total Euros.:" + der(kS33 + "0,22", 19) }),
            "0,20" },
        { "added at 7 %", "EUR", 0.07, "10", "10", "0", 0, 1, false, false,
            lineas({ kR52, b20 + "Subtotal  :" + der("10,00", 21),
                b20 + "IVA7%     :" + der("0,70", 21), b20 + QByteArray(32, '\xC4'),
                b20 + "Total Euros.:" + der(kS33 + "10,70", 19) }),
            "10,00" },
        { "added, lWostrin, 10 % off", "EUR", 0.04, "10", "10", "0", 10, 1, true, false,
            lineas({ kR52, b20 + "Descuento :" + der("-1,00", 21),
                b20 + "Total Euros.:" + der(kS33 + "9,36", 19) }),
            "9,00" },
        { "added invitation: the net total only", "EUR", 0.10, "10", "10", "0", 0, 6, false, false,
            lineas({ kR52, b20 + "Total Euros.:" + der("10,00", 19) }), "10,00" },
        { "added pesetas: 7 % whatever the rate", "PTA", 0.25, "1000", "1000", "0", 0, 1, false,
            false,
            lineas({ kR52, b20 + "Subtotal  :" + der("1.000", 21),
                b20 + "IVA7%         :" + der("250", 21), b20 + "Total Pts.:" + der("1.250", 21) }),
            "1.000,00" },
        { "included, another currency", "USD", 1.10, "10", "10", "0", 0, 1, false, false,
            lineas({ kR52, kS1 + kR52 }), "10,00" },
        { "added, another currency", "USD", 0.10, "10", "10", "0", 0, 1, false, false,
            lineas({ kR52 }), "10,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The payment kind is not a field set on the ticket here; the case puts it in the table's
        // first slot.
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '7'").arg(c.fp0));
        Param.lWostrin = QString::fromLatin1(c.wostrin ? "1" : "0");
        auto p = pda(c.factor, c.moneda);
        p.staging = c.staging;
        p.nTotalLineas = dinero(c.total);
        p.nBaseLineas = dinero(c.base);
        p.dtoClub = dinero(c.club);
        p.dto = c.dto;
        // A failed ASSERT leaves the whole test, so later cases do not run, while a failed EXPECT
        // lets them go on. The trace above names the case in either message.
        ASSERT_TRUE(EscribeTotalesSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        // Two decimals whatever the currency, so a peseta total reads "1.160,00" here although the
        // bill prints "1.160".
        EXPECT_EQ(p.nTotalLineas.toString(2, true), QString::fromLatin1(c.totalFinal));
    }
}

// The payment block where it differs: the first euro cash line of VAT added on a paged
// profile in 28 columns; without payments only the club discount (with VAT in its currency
// after the normal size, net in whole units otherwise); a discount with no slot read names the
// method with ten NULs.
TEST_P(SeccionPDATest, PaymentsAndLinesWithoutPaymentPDA)
{
    // Eight letters, the NUL and a blank make ten bytes, as long as the full name of the
    // invitation in the gates test and as the ten NULs expected when no slot was read.
    const QByteArray efectivo = "Efectivo" + kCero + " ";
    const QByteArray dtoLinea = kS1 + huecos(11) + "         Descuento :" + der("10,00", 21) + "%";
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        // An initializer_list does not own its elements. Braces written in the table keep the
        // array alive as long as casos; a Caso copied to outlive it would point at a dead array.
        std::initializer_list<test::SlotMesa> pagos;
        const char *club;
        double dto;
        int lineasPerfil;
        QByteArray esperado;
    };
    // Slots hold net amounts: 10.00 at a factor of 0.10 prints as 11,00. The club's 2 becomes 2 x
    // 1.10 = 2,20 with VAT included and stays a bare 2 with VAT added. Only the profile's line
    // count differs between the 28 and 21 column cases.
    const Caso casos[] = {
        { "added, paged: 28 columns", "EUR", 0.10, { { "10.00", 1 } }, "0", 0, 60,
            lineas(
                { kS1 + huecos(5) + "Forma de Pago: " + efectivo + ": " + der(kS33 + "11,00", 28),
                    "", "" }) },
        { "added, a roll: 21 columns", "EUR", 0.10, { { "10.00", 1 } }, "0", 0, 0,
            lineas(
                { kS1 + huecos(5) + "Forma de Pago: " + efectivo + ": " + der(kS33 + "11,00", 21),
                    "", "" }) },
        { "no payment, included club 2 at 1.10", "EUR", 1.10, {}, "2", 0, 60,
            lineas({ kS1 + huecos(20) + "Dto. Club :" + der("2,20", 21) + " -", "" }) },
        { "no payment, added club 2: whole units", "EUR", 0.10, {}, "2", 0, 60,
            lineas({ huecos(20) + "Dto. Club :" + der("2", 21) + " -", "" }) },
        { "no payment, included another currency", "USD", 1.10, {}, "2", 0, 60, lineas({ "" }) },
        { "no payment, no club", "EUR", 1.10, {}, "0", 0, 60, lineas({ "" }) },
        { "no payment, 10 % off", "EUR", 1.10, {}, "0", 10, 60,
            lineas({ huecos(5) + "Forma de Pago: " + QByteArray(10, '\0') + ":"
                    + der(kS33 + "0,00", 21),
                "", dtoLinea, "", "" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removes the rows of SetUp and of the case before, so only this case's slots are read.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa(c.pagos);
        printing::Perfil.nImpLineas = c.lineasPerfil;
        auto p = pda(c.factor, c.moneda);
        p.nTotalLineas = dinero("11");
        p.dtoClub = dinero(c.club);
        p.dto = c.dto;
        ASSERT_TRUE(EscribePagosSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// After the thanks: the guest's box outside a close, the German thanks, the pre-ticket boxes
// by lFenko, the pre-invoice mode, the guest and a close, and the paper end by profile and
// l5000.
TEST_P(SeccionPDATest, ClosingLinesPDA)
{
    // A recognisable cut command, so the expected bytes show whether it was sent. Only the roll
    // case has it.
    printing::Perfil.cImpCorte = QStringLiteral("\x1dV");
    // Bytes of the OEM line-drawing set: corners \xDA, \xBF, \xC0 and \xD9 around 25 dashes \xC4.
    const QByteArray arriba = "      \xDA" + QByteArray(25, '\xC4') + "\xBF";
    const QByteArray abajo = "      \xC0" + QByteArray(25, '\xC4') + "\xD9";
    const QByteArray nombre = kS1 + "   Nombre/Name:" + QByteArray(35, '_');
    const QByteArray hab = huecos(40) + "Hab:_____";
    // Both boxes are six lines high; in cajaHab the room field takes the place of the second blank
    // line, so the height stays the same.
    const QByteArray caja = lineas({ kS1 + arriba, "", "", "", "", kS1 + abajo });
    const QByteArray cajaHab = lineas({ kS1 + arriba, "", hab, "", "", kS1 + abajo });
    const QByteArray cuatro = lineas({ "", "", "", "" });
    struct Caso
    {
        const char *nombre, *gracias, *fenko, *aleman, *firmaPreticket, *firma, *prefactura, *l5000;
        const char *huesped;
        bool staging;
        int lineasPerfil;
        QByteArray esperado;
    };
    // "GR\xC0" and "CIES" are separate literals because C is a hex digit and the escape would
    // swallow it. The box cases use a paged profile, and those with l5000 at "0" get no feed, so
    // their bytes end with the boxes. With lFenko "0" and no guest the pre-invoice gives two
    // boxes; with "1" the guest's box comes first and only one follows.
    const Caso casos[] = {
        { "Catalan thanks on a roll: feed and cut", "2", "0", "0", "0", "0", "0", "0", "", false, 0,
            lineas({ kS33 + "    GR\xC0" + "CIES PER LA SEVA VISITA", "", "", "", "", "\x1dV" }) },
        { "paged, l5000 off: neither", "0", "0", "0", "0", "0", "0", "0", "", false, 60,
            QByteArray() },
        { "paged, l5000 in a close: no feed", "0", "0", "0", "0", "0", "0", "1", "", true, 60,
            QByteArray() },
        { "guest box and German thanks", "0", "2", "1", "0", "0", "0", "1", "", false, 60,
            lineas({ "", nombre, arriba, "", hab, "", "", kS1 + abajo,
                kS33 + test::oem("    DANKE FÜR IHREN BESUCH") })
                + cuatro },
        { "guest box not in a close", "0", "2", "0", "0", "0", "0", "0", "", true, 60,
            QByteArray() },
        { "pre-invoice without guest: two boxes", "0", "0", "0", "1", "0", "1", "0", "", false, 60,
            lineas({ kS1 }) + caja + caja + lineas({ "" }) },
        { "with a guest: one box with the room field", "0", "0", "0", "1", "1", "0", "0", "Ana",
            false, 60, lineas({ kS1 }) + cajaHab + lineas({ "" }) },
        { "lFenko 1: only the box of no guest", "0", "1", "0", "1", "0", "1", "0", "", false, 60,
            lineas({ "", nombre, arriba, "", hab, "", "", kS1 + abajo, kS1 }) + caja
                + lineas({ "" }) },
        { "a guest in a close without pre-ticket boxes", "0", "0", "0", "0", "0", "0", "0", "Ana",
            true, 60, lineas({ "" }) + caja },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every switch is written in every case, as a value left by the previous one would change
        // the next bill.
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lFenko = QString::fromLatin1(c.fenko);
        Param.lAlemán = QString::fromLatin1(c.aleman);
        Param.lFirmaPreticket = QString::fromLatin1(c.firmaPreticket);
        Param.lFirma = QString::fromLatin1(c.firma);
        Param.PreFactura = QString::fromLatin1(c.prefactura);
        Param.l5000 = QString::fromLatin1(c.l5000);
        printing::Perfil.nImpLineas = c.lineasPerfil;
        auto p = pda(1.10);
        p.cNombreHuesped = QString::fromLatin1(c.huesped);
        p.staging = c.staging;
        ASSERT_TRUE(EscribeCierreSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// The gates of a handheld's payment lines (no sales screen behind it): lTavon outside a close
// holds back every payment, room and invitation line, and with VAT included an invitation's
// authorisation lines still print; inside a close they all print. The other currency of a
// peseta bill paid 1000 at 166,386 is 6,01 euros.
TEST_P(SeccionPDATest, PaymentGatesAndTheOtherCurrencyPDA)
{
    // \xa2 is the accented o of the OEM code page; the received line further down expects \xf3,
    // its CP1252 byte.
    const QByteArray invitacion = "Invitaci\xa2n";
    const QByteArray aut = kS1 + huecos(5) + "Aut 7XBE NITO" + kCero;
    const QByteArray bono = kS1 + huecos(5) + "Bono Personal";
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        std::initializer_list<test::SlotMesa> pagos;
        const char *tavon, *muestraPta;
        bool staging;
        QByteArray esperado;
    };
    // The invitation of 5.00 at 1.10 prints as 5,50. A payment line held back still leaves the two
    // empty lines that end the block, so a silent case is not an empty job.
    const Caso casos[] = {
        { "lTavon, included invitation: only its authorisation", "EUR", 1.10,
            { { "5.00", 6, "7", "X~BENITO" } }, "1", "0", false, lineas({ aut, bono, "", "" }) },
        { "lTavon, added invitation: nothing", "EUR", 0.10, { { "5.00", 6, "7", "X~BENITO" } }, "1",
            "0", false, lineas({ "", "" }) },
        { "lTavon in a close: the line prints", "EUR", 1.10, { { "5.00", 6, "7", "X~BENITO" } },
            "1", "0", true,
            lineas(
                { kS1 + huecos(5) + "Forma de Pago: " + invitacion + ":" + der(kS33 + "5,50", 21),
                    aut, bono, "", "" }) },
        { "lTavon, a cash slot: no line", "EUR", 1.10, { { "10.00", 1 } }, "1", "0", false,
            lineas({ "", "" }) },
        { "pesetas paid 1000 in euros", "PTA", 0.0, { { "1000", 1 } }, "0", "1", false,
            lineas({ huecos(5) + "Forma de Pago: Efectivo" + kCero + " : " + der("1.000", 21), "",
                kS1 + huecos(20) + "Euros     : " + der("6,01", 20), "" }) },
    };
    // Pesetas to one euro: 1000 / 166.386 = 6.0101, printed as 6,01. The ticket's total is 5.50 in
    // that case too, so the figure can only come from the amount paid.
    terminal::nCambioEuro = 166.386;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa(c.pagos);
        Param.lTavon = QString::fromLatin1(c.tavon);
        Param.lMuestraPta = QString::fromLatin1(c.muestraPta);
        auto p = pda(c.factor, c.moneda);
        p.staging = c.staging;
        p.nTotalLineas = dinero("5.50");
        ASSERT_TRUE(EscribePagosSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
    // The rate is a global, put back so that later tests do not see it.
    terminal::nCambioEuro = 0;
}

// The received and change line, in CP1252, prints only inside a close, with lTextoDevolucion,
// for a received text that reads as a number other than 0: an empty text or one that is no
// number prints none and the bill goes on.
TEST_P(SeccionPDATest, TheReceivedLineOnlyForANumberPDA)
{
    Param.lTextoDevolucion = QStringLiteral("1");
    struct Caso
    {
        const char *nombre, *recibido;
        bool staging;
        QByteArray esperado;
    };
    // Received and change are texts and print as they came.
    const Caso casos[] = {
        { "a number in a close", "20,00", true,
            lineas({ kS1 + huecos(5) + "Recibido: 20,00   Devoluci\xf3n: 4,50", "" }) },
        { "empty", "", true, QByteArray() },
        { "no number", "veinte", true, QByteArray() },
        { "zero", "0", true, QByteArray() },
        { "a number outside a close", "20,00", false, QByteArray() },
    };
    // Paged, with l5000 at "0", so no feed or cut follows and a case without the line expects no
    // bytes at all.
    printing::Perfil.nImpLineas = 60;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = pda(1.10);
        p.staging = c.staging;
        p.cobro.recibido = QString::fromLatin1(c.recibido);
        // The change is filled in for every case, so a missing line is due to the received text or
        // to staging.
        p.cobro.cambio = QStringLiteral("4,50");
        ASSERT_TRUE(EscribeCierreSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// TEST_P only defines the tests; without an instantiation none of the five above would run.
KUZ_INSTANTIATE_DB_TEST(SeccionPDATest);

} // namespace seccion_pda
