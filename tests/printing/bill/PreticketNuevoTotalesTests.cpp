// The page bill's totals: the page rows of the common case, the text lines of room charges,
// invitations, club discounts and tax on top, and the total to pay they leave.
#include "PaginaCuentaFixture.h"
#include "printing/bill/PreticketNuevoEstado.h"
#include "support/DesgloseImpreso.h"
#include "support/Impresion.h"

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::imp;
using kuz::test::lineas;
using kuz::test::sp;

namespace totales_preticket_nuevo {
namespace {

// The suite adds nothing to the page fixture it derives from. It exists because TEST_P and the
// instantiation at the end of the file need a type of their own to name.
class PreticketNuevoTotalesTest : public test::PaginaCuentaTest
{
};

// The explicit length keeps the zero byte: built from the literal alone, the array would end
// before it and hold two bytes. The number in each of these names is the decimal value of the
// third byte: 0, 33 for '!' and 56 for '8'.
const QByteArray S0("\x1b!\0", 3);
const QByteArray S33("\x1b!!");
const QByteArray S56("\x1b!8");
// The rule of the text lines, 48 characters wide. The page has its own rule, the "----" row.
const QByteArray U48(48, '_');

// One run of the block: the input that corre() copies into the state, then the expected output.
// Amounts are decimal texts, so 12.10 reaches imp() exactly and not as a rounded double. The cases
// use designated initializers, which must follow the order of declaration, so moving a member
// breaks every case that then names it out of order. The struct only borrows its const char
// pointers, so whatever they point to has to outlive the call.
struct Caso
{
    const char *nombre;
    // Carries the tax form as well as the rate. 1.21 means prices that already include 21 %, while
    // 0.10 means 10 % added on top. The tests tell the two apart by whether the factor is below 1.
    double factor;
    // EUR and EUI get printed totals. With tax included, PTA and USD leave only the rules on the
    // page. With tax on top, PTA prints whole pesetas ("1.100") and USD prints no more than the
    // club line.
    const char *moneda;
    const char *neto, *bruto;
    // A percentage, unlike the club discount, which is an amount taken off before tax: a club of 5
    // turns a base of 100 into 95, and 95 x 1.10 gives 104.50.
    double dto;
    const char *club;
    // In the cases here 2 is a room charge and 3 an invitation, both with their total in the text
    // lines when tax is included. With 0 or 1 that total goes on the page.
    int tipo; // the first slot's kind
    // Percentages as the dialog shows them, so text that has to read as a number. With "10" and
    // "20" they change only the label of the club line: the amount beside it stays the club's own.
    const char *comida = "0", *bebida = "0";
    // Set for the cases inside a close, where the total loses its larger size or changes its
    // label.
    bool staging = false;
    const char *sinIva = "0", *wostrin = "0";
    // An empty value is an expectation only where the test compares it.
    // PricesWithTaxPrintOnThePage compares both outputs in full, so leaving bytes out there
    // demands an empty print file. TextLinesByPaymentKindAndTaxForm never reads hoja, so its cases
    // leave it out even when the page does get rows.
    QStringList hoja {};
    QByteArray bytes {};
    // What nTotalBruto must hold after the block, which is not always the printed total. With tax
    // on top it stays without tax: 100 less 10 % leaves 90 here, while the paper says 99,00.
    // corre() does not look at it, so tests that check the total themselves pass an empty text.
    const char *total;
};

// What every block of prices with tax starts with, and the closing rule.
const QStringList kApertura { QStringLiteral("@0"), QStringLiteral("----") };
const QString kRaya = QStringLiteral("----");

// Takes the first list by value, so the shared kApertura stays as it is while the copy grows.
// Calls can be nested to join three parts.
QStringList con(QStringList a, const QStringList &b)
{
    a += b;
    return a;
}

// Copies a case into the state, runs the block once and expects it to succeed. It overwrites the
// factor given to estado() and both captions, so setting those beforehand has no effect. Fields it
// does not touch, such as nTotalDescontado, keep what the test put there and must be set before
// the call.
void corre(EstadoPreticketNuevo &e, const Caso &c)
{
    e.nFactorIva = c.factor;
    e.cMonedaDpto = QString::fromLatin1(c.moneda);
    e.nTotalNeto = imp(c.neto);
    e.nTotalBruto = imp(c.bruto);
    e.nDto = c.dto;
    e.nDtoClub = imp(c.club);
    e.nTipoFormaPago = c.tipo;
    e.cobro.captionComida = QString::fromLatin1(c.comida);
    e.cobro.captionBebida = QString::fromLatin1(c.bebida);
    e.lLeeDeTemporal = c.staging;
    // These two live in the global Param and not in the state. Writing them on every run, defaults
    // included, keeps a case that sets "1" from changing the cases after it.
    Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
    Param.lWostrin = QString::fromLatin1(c.wostrin);
    const Status st = TotalesPreticketNuevo(e);
    // A failure here does not stop the test, so the caller still compares its output and shows how
    // far the block got. The error text is read only when the check fails.
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
}

// Prices with tax, on the page: base, tax, total and the rules, nothing in the print file.
TEST_P(PreticketNuevoTotalesTest, PricesWithTaxPrintOnThePage)
{
    // The split of 12,10 at 21 %, shared by the two cases without a discount that print it. In the
    // expected rows a pair of asterisks encloses bold text, and {11} appears where the larger size
    // is expected.
    const QStringList base = { QStringLiteral("**Base Imp.:**@0 | 10,00@6.4TD"),
        QStringLiteral("**I.V.A./T.A.X21%**@0 | 2,10@6.4TD") };
    // With the 10 % discount, 10,00 less 1,00 leaves a base of 9,00, its tax is 1,89 and the total
    // 10,89. The room charge reaches the same figures but splits them: the first base and the
    // discount stay on the page, and the reduced base, tax and total move to the text lines. The
    // USD case has a discount too, yet its total stays at 12.10, so an unprinted currency is not
    // discounted either.
    const Caso casos[] = {
        { .nombre = "by card, no discount: the total larger and bold",
            .factor = 1.21,
            .moneda = "EUR",
            .neto = "10",
            .bruto = "12.10",
            .dto = 0,
            .club = "0",
            .tipo = 1,
            .hoja = con(con(kApertura, base),
                { kRaya, QStringLiteral("@0"),
                    QStringLiteral("**Total factura **@0{11} | **12,10**@6.4TD{11}"), kRaya }),
            .total = "12.10" },
        { .nombre = "inside a close: the total at the normal size, its label bold",
            .factor = 1.21,
            .moneda = "EUI",
            .neto = "10",
            .bruto = "12.10",
            .dto = 0,
            .club = "0",
            .tipo = 0,
            .staging = true,
            .hoja = con(con(kApertura, base),
                { kRaya, QStringLiteral("@0"), QStringLiteral("**Total factura **@0 | 12,10@6.4TD"),
                    kRaya }),
            .total = "12.10" },
        { .nombre = "pesetas: only the rules",
            .factor = 1.21,
            .moneda = "PTA",
            .neto = "10",
            .bruto = "12.10",
            .dto = 0,
            .club = "0",
            .tipo = 1,
            .hoja = con(kApertura, { kRaya }),
            .total = "12.10" },
        { .nombre = "another currency: only the rules",
            .factor = 1.21,
            .moneda = "USD",
            .neto = "10",
            .bruto = "12.10",
            .dto = 10,
            .club = "0",
            .tipo = 1,
            .hoja = con(kApertura, { kRaya }),
            .total = "12.10" },
        { .nombre = "a 10 % discount: the base before and after it",
            .factor = 1.21,
            .moneda = "EUR",
            .neto = "10",
            .bruto = "12.10",
            .dto = 10,
            .club = "0",
            .tipo = 1,
            .hoja = con(kApertura,
                { QStringLiteral("@0"), QStringLiteral("**Base Imp.:**@0 | 10,00@6.4TD"),
                    QStringLiteral("**Descuento:**@0 | 1,00@6.4TD"),
                    QStringLiteral("**Base Imp.:**@0 | 9,00@6.4TD"),
                    QStringLiteral("**I.V.A./T.A.X21%**@0 | 1,89@6.4TD"), kRaya,
                    QStringLiteral("@0"),
                    QStringLiteral("**Total factura **@0{11} | **10,89**@6.4TD{11}"), kRaya }),
            .total = "10.89" },
        { .nombre = "a room charge with a discount: its rows on the page, the rest as text",
            .factor = 1.21,
            .moneda = "EUR",
            .neto = "10",
            .bruto = "12.10",
            .dto = 10,
            .club = "0",
            .tipo = 2,
            .hoja = con(kApertura,
                { QStringLiteral("@0"), QStringLiteral("**Base Imp.:**@0 | 10,00@6.4TD"),
                    QStringLiteral("**Descuento:**@0 | 1,00@6.4TD"), kRaya }),
            .bytes = lineas({ S33 + "Base Imp. :" + S0 + sp(27) + "9,00",
                S33 + "I.V.A./T.A:" + S0 + sp(27) + "1,89", U48,
                sp(8) + "Total Euros I.V.A./T Inc:" + sp(10) + S33 + "10,89" }),
            .total = "10.89" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new state for each case, since the block changes the one it is given. The comparisons
        // below take in the whole page and the whole print file, so nothing from the previous case
        // may remain in them.
        EstadoPreticketNuevo e = estado(1.21);
        corre(e, c);
        EXPECT_EQ(ver(hoja()), ver(c.hoja));
        EXPECT_EQ(e.texto.bytes(), c.bytes);
        // nTotalBruto is input and output at once: corre() sets it to the gross before discounts,
        // and the block leaves the amount to pay in it.
        EXPECT_EQ(e.nTotalBruto, imp(c.total));
        // The payments start with the page in normal weight whatever the block left.
        if (c.tipo == 1 && c.dto == 0) {
            // Cases with a discount are not held to this: BothDiscountsComeOffTheBaseInTurn
            // expects bold to be still on after its discount row.
            EXPECT_FALSE(pagina->fuente().negrita);
        }
    }
}

// A table with both discounts: the club amount comes off after the percentage, and the
// "Descuento:" row shows what both took off the base; bold stays on after that row, as the rows
// below it are written.
TEST_P(PreticketNuevoTotalesTest, BothDiscountsComeOffTheBaseInTurn)
{
    EstadoPreticketNuevo e = estado(1.21);
    corre(e,
        { .nombre = "",
            .factor = 1.21,
            .moneda = "EUR",
            .neto = "10",
            .bruto = "12.10",
            .dto = 10,
            .club = "0.50",
            .tipo = 2,
            .total = "" });
    // The discount row adds up both parts, 1,00 for 10 % of 10,00 and 0,50 for the club. The
    // "****@0" row before it is an empty bold label, which the cases with only a percentage do not
    // have.
    EXPECT_EQ(ver(hoja()),
        ver(con(kApertura,
            { QStringLiteral("@0"), QStringLiteral("**Base Imp.:**@0 | 10,00@6.4TD"),
                QStringLiteral("****@0"), QStringLiteral("**Descuento:**@0 | 1,50@6.4TD"),
                kRaya })));
    EXPECT_TRUE(pagina->fuente().negrita);
    // (10 - 1.00 - 0.50) x 1.21 = 10.285, to the cent away from zero.
    EXPECT_EQ(e.nTotalBruto, imp("10.29"));
    EXPECT_EQ(e.nImporteDto, Importe());
}

// A percentage whose lines shared it (68,50 at 10 %, 61,65 charged): the total is theirs and
// the discount row shows what leaves its base (62,27 less 56,05), never 61,64 off the net.
TEST_P(PreticketNuevoTotalesTest, APercentageTotalsWhatTheLinesWereCharged)
{
    EstadoPreticketNuevo e = estado(1.1);
    // Set before corre(), which leaves this field alone. It carries the sum the lines were already
    // charged, and that sum has to win over a new calculation from the net.
    e.nTotalDescontado = imp("61.65");
    corre(e,
        { .nombre = "",
            .factor = 1.1,
            .moneda = "EUR",
            .neto = "62.27",
            .bruto = "68.50",
            .dto = 10,
            .club = "0",
            .tipo = 1,
            .total = "" });
    // The figures are chosen so that the two ways differ by a cent. From the net, 10 % of 62,27 is
    // 6,23, which leaves 56,04, and with 10 % tax that makes 61,64. The lines add up to 61,65.
    EXPECT_EQ(e.nTotalBruto, imp("61.65"));
    // Worked back from the total: 61,65 / 1.1 is 56,05 to the cent, and 62,27 less 56,05 is 6,22,
    // one cent under the plain 10 % of the net.
    EXPECT_EQ(e.nImporteDto, imp("6.22"));
    // Only the discount row is checked, wherever it stands on the page. The rows are joined by
    // line breaks in the message just to make a failure readable.
    EXPECT_TRUE(hoja().join(u'|').contains(QStringLiteral("**Descuento:**@0 | 6,22@6.4TD")))
        << hoja().join(u'\n').toStdString();
}

// Room charges, invitations and club discounts with prices with tax, and every form of tax on
// top, as text lines: the size codes count in the fields, the tax label is cut to its field.
TEST_P(PreticketNuevoTotalesTest, TextLinesByPaymentKindAndTaxForm)
{
    // Each of these lines is 48 bytes, control codes included: 3 + 11 + 3 + 25 + 6 for the base.
    // The six code bytes take up room without printing, so the paper shows 42 characters. Padding
    // worked out from the visible text alone would be wrong.
    const QByteArray r3 = S33 + "Base Imp. :" + S0 + sp(25) + "100,00";
    const QByteArray r4 = S33 + "I.V.A./T.A:" + S0 + sp(26) + "10,00";
    // The amount sits in a field of 18 bytes: 9 spaces, the 3 bytes of the size code and "110,00".
    // The same line without a size code, for an invitation without tax inside a close, needs 12
    // spaces to fill it.
    const QByteArray totalEuros = sp(8) + "Total Euros I.V.A./T Inc:" + sp(9) + S33 + "110,00";
    // Here the amount field is 23 bytes and holds two codes, the larger size before the figure and
    // the return to normal after it: 11 + 3 + 6 + 3. A shorter "10,40" gets 12 spaces.
    const QByteArray totalFactura = S33 + "Total factura " + sp(11) + S56 + "110,00" + S0;
    // The number in each name is the width of the field: 19 spaces and the five characters of
    // "-5,00" make 24. The width changes with the label that goes before it.
    const QByteArray d24 = sp(19) + "-5,00", d27 = sp(22) + "-5,00", d30 = sp(25) + "-5,00";
    // The club lines of a bill whose total goes on the page start at the left edge and carry no
    // size codes. A room charge prints the same figures with them, so these two cannot stand in
    // for its lines.
    const QByteArray clubBase = QByteArray("Base Imp. :") + sp(26) + "95,00";
    const QByteArray clubIva = QByteArray("I.V.A./T.A:") + sp(27) + "9,50";
    // With tax included, a club discount of 5 gives 95,00 + 9,50 = 104,50 for each kind that has
    // one. An invitation without tax shows the whole 110,00 as its base and 0,00 as tax, so the
    // total does not move. With tax on top, the discounts come off first and the tax is worked out
    // on what is left: 100 less 5 and 10 leaves 85,00, plus 8,50 makes 93,50. An invitation there
    // adds no tax at all and prints 100,00.
    const Caso casos[] = {
        { .nombre = "R3-R6, a room charge",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "0",
            .tipo = 2,
            .bytes = lineas({ r3, r4, U48, totalEuros }),
            .total = "110" },
        { .nombre = "R6 inside a close",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "0",
            .tipo = 2,
            .staging = true,
            .bytes = lineas({ r3, r4, U48, totalFactura }),
            .total = "110" },
        { .nombre = "R1-R2, a room charge with a club discount and no percentages",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 2,
            .bytes = lineas({ sp(8) + "Base Imp. :" + sp(26) + "100,00",
                sp(8) + "Dto 0 % Bebida:" + d27, S33 + "Base Imp. :" + S0 + sp(26) + "95,00",
                S33 + "I.V.A./T.A:" + S0 + sp(27) + "9,50", U48,
                sp(8) + "Total Euros I.V.A./T Inc:" + sp(9) + S33 + "104,50" }),
            .total = "104.50" },
        { .nombre = "R2 with the food percentage",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 2,
            .comida = "10",
            .bytes = lineas({ sp(8) + "Base Imp. :" + sp(26) + "100,00",
                sp(8) + "Dto 10 % Comida:" + d27, S33 + "Base Imp. :" + S0 + sp(26) + "95,00",
                S33 + "I.V.A./T.A:" + S0 + sp(27) + "9,50", U48,
                sp(8) + "Total Euros I.V.A./T Inc:" + sp(9) + S33 + "104,50" }),
            .total = "104.50" },
        { .nombre = "I1-I4, an invitation with tax",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "0",
            .tipo = 3,
            .bytes = lineas({ r3, r4, U48, totalFactura }),
            .total = "110" },
        { .nombre = "an invitation at 21 %: 10,40 is 8,60 + 1,80",
            .factor = 1.21,
            .moneda = "EUR",
            .neto = "8.60",
            .bruto = "10.40",
            .dto = 0,
            .club = "0",
            .tipo = 3,
            .bytes = lineas({ S33 + "Base Imp. :" + S0 + sp(27) + "8,60",
                S33 + "I.V.A./T.A:" + S0 + sp(27) + "1,80", U48,
                S33 + "Total factura " + sp(12) + S56 + "10,40" + S0 }),
            .total = "10.40" },
        { .nombre = "I1-I4, an invitation without tax",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "0",
            .tipo = 3,
            .sinIva = "1",
            .bytes = lineas({ sp(8) + "Base Imp. :" + sp(26) + "110,00",
                sp(8) + "I.V.A./T.A:" + sp(28) + "0,00", U48, totalEuros }),
            .total = "110" },
        { .nombre = "I4 without tax inside a close",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "0",
            .tipo = 3,
            .staging = true,
            .sinIva = "1",
            .bytes = lineas({ sp(8) + "Base Imp. :" + sp(26) + "110,00",
                sp(8) + "I.V.A./T.A:" + sp(28) + "0,00", U48,
                sp(8) + "Total Euros I.V.A./T Inc:" + sp(12) + "110,00" }),
            .total = "110" },
        { .nombre = "club discount, food and drink",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .comida = "10",
            .bebida = "20",
            .bytes = lineas({ sp(8) + "Dto 10% Com20% Beb:" + d24, clubBase, clubIva }),
            .total = "104.50" },
        { .nombre = "club discount, food",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .comida = "10",
            .bytes = lineas({ sp(8) + "Dto 10 % Comida:" + d27, clubBase, clubIva }),
            .total = "104.50" },
        { .nombre = "club discount, no percentages",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .bytes = lineas({ sp(8) + "Descuento % :" + d30, clubBase, clubIva }),
            .total = "104.50" },
        { .nombre = "club discount, no percentages, inside a close",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .staging = true,
            .bytes = lineas({ sp(8) + "Dto 0 % Bebida:" + d27, clubBase, clubIva }),
            .total = "104.50" },
        { .nombre = "P1-P3, pesetas with tax on top",
            .factor = 0.10,
            .moneda = "PTA",
            .neto = "1000",
            .bruto = "1000",
            .dto = 0,
            .club = "0",
            .tipo = 1,
            .bytes = lineas({ sp(20) + "Subtotal  :" + sp(16) + "1.000",
                sp(20) + "I.V.A./T.A.X10:" + sp(18) + "100",
                sp(20) + "Total Pts.:" + sp(16) + "1.100" }),
            .total = "1000" },
        { .nombre = "tax on top with a discount",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "100",
            .dto = 10,
            .club = "0",
            .tipo = 1,
            .bytes = lineas({ sp(20) + "Descuento :" + sp(15) + "-10,00",
                sp(20) + "Subtotal  :" + sp(16) + "90,00", sp(20) + "I.V.A./T.A:" + sp(17) + "9,00",
                U48, sp(20) + "Total Euros.:" + sp(11) + S33 + "99,00" }),
            .total = "90" },
        // The percentage comes off the lines before the club amount: 10,00, never 9,50.
        { .nombre = "tax on top, a club discount and a percentage",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "100",
            .dto = 10,
            .club = "5",
            .tipo = 1,
            .bytes = lineas({ sp(20) + "Descuento :" + sp(16) + "-5,00",
                sp(20) + "Descuento :" + sp(15) + "-10,00",
                sp(20) + "Subtotal  :" + sp(16) + "85,00", sp(20) + "I.V.A./T.A:" + sp(17) + "8,50",
                U48, sp(20) + "Total Euros.:" + sp(11) + S33 + "93,50" }),
            .total = "85" },
        { .nombre = "tax on top, a club discount, inside a close",
            .factor = 0.10,
            .moneda = "EUI",
            .neto = "100",
            .bruto = "100",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .staging = true,
            .bytes = lineas({ sp(20) + "Descuento :" + sp(16) + "-5,00",
                sp(20) + "Subtotal  :" + sp(16) + "95,00", sp(20) + "I.V.A./T.A:" + sp(17) + "9,50",
                U48, sp(20) + "Total Euros.:" + sp(13) + "104,50" }),
            .total = "95" },
        { .nombre = "tax on top, an invitation: one line",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "100",
            .dto = 0,
            .club = "0",
            .tipo = 3,
            .bytes = lineas({ sp(20) + "Total Euros.:" + sp(13) + "100,00" }),
            .total = "100" },
        { .nombre = "tax on top, no subtotal lines",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "100",
            .dto = 0,
            .club = "0",
            .tipo = 1,
            .wostrin = "1",
            .bytes = lineas({ sp(20) + "Total Euros.:" + sp(10) + S33 + "110,00" }),
            .total = "100" },
        { .nombre = "tax on top, a discount down to 0: the subtotal before it",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "10",
            .bruto = "10",
            .dto = 100,
            .club = "0",
            .tipo = 1,
            .bytes = lineas({ sp(20) + "Descuento :" + sp(15) + "-10,00",
                sp(20) + "Subtotal  :" + sp(16) + "10,00", sp(20) + "I.V.A./T.A:" + sp(17) + "0,00",
                U48, sp(20) + "Total Euros.:" + sp(12) + S33 + "0,00" }),
            .total = "0" },
        { .nombre = "tax on top, a percentage of exactly 1: the club twice, no discount line",
            .factor = 0.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "100",
            .dto = 10,
            .club = "5",
            .tipo = 1,
            .comida = "1",
            .bytes = lineas({ sp(20) + "Descuento :" + sp(16) + "-5,00",
                sp(20) + "Subtotal  :" + sp(16) + "90,00", sp(20) + "I.V.A./T.A:" + sp(17) + "9,00",
                U48, sp(20) + "Total Euros.:" + sp(11) + S33 + "99,00" }),
            .total = "90" },
        { .nombre = "tax on top, another currency: the club line only",
            .factor = 0.10,
            .moneda = "USD",
            .neto = "100",
            .bruto = "100",
            .dto = 0,
            .club = "5",
            .tipo = 1,
            .bytes = lineas({ sp(20) + "Descuento :" + sp(16) + "-5,00" }),
            .total = "95" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EstadoPreticketNuevo e = estado(c.factor);
        corre(e, c);
        EXPECT_EQ(e.texto.bytes(), c.bytes);
        EXPECT_EQ(e.nTotalBruto, imp(c.total));
        // With tax on top the page gets its two opening rows and nothing more, because the total
        // is a text line. For prices with tax this test leaves the page unchecked;
        // PricesWithTaxPrintOnThePage and AClubDiscountKeepsTheTotalOnThePage compare it.
        if (c.factor < 1) { // no closing rule
            EXPECT_EQ(ver(hoja()), ver(kApertura));
        }
    }
}

// Cash on the page, a room charge and an invitation print their total split as the fiscal
// records declare it: 10,40 at 21 % is 8,60 + 1,80, not 8,60 + 1,81, and three lines of 3,47
// are 8,60 + 1,81 of 10,41, not the lines' own 8,61 + 1,80.
TEST_P(PreticketNuevoTotalesTest, EveryPaymentKindPrintsTheFiscalSplitOfItsTotal)
{
    // One kind that prints its total on the page and two that print it as text, all given the same
    // totals, so the split cannot depend on where it is printed.
    for (const int tipo : { 1, 2, 3 }) {
        for (const test::CasoDesglose &c : test::kCasosDesglose) {
            SCOPED_TRACE(std::to_string(tipo) + ": " + c.total + " at " + std::to_string(c.tasa)
                + " %, " + std::to_string(c.lineas) + " lines");
            // The net handed over may differ from the base that has to be printed. Three lines of
            // 3,47 at 21 % are 2,87 each without tax, 8,61 together, while 10,41 / 1.21 is 8,60.
            // Printing the net as it comes would fail here.
            EstadoPreticketNuevo e = estado(c.factor);
            // The net lines as the body sums them, each to the cent.
            const QByteArray neto = test::BaseLineas(c).toSqlText().toLatin1();
            // The case keeps only a pointer into neto, so that array has to stay alive and
            // unchanged until the call returns.
            corre(e,
                { .nombre = "",
                    .factor = c.factor,
                    .moneda = "EUR",
                    .neto = neto.constData(),
                    .bruto = c.total,
                    .dto = 0,
                    .club = "0",
                    .tipo = tipo,
                    .total = c.total });
            // The split is looked for where this kind prints it: kind 1 on the page, the other two
            // in the text lines.
            const QByteArray impreso = tipo == 1 ? hoja().join(u'\n').toUtf8() : e.texto.bytes();
            // The tax has to be the total less the rounded base. For 10,40 the base is 8,60 and
            // the rest 1,80, whereas 21 % of 8,60 would round to 1,81 and the two parts would no
            // longer add up to the total.
            test::EsperaDesgloseFiscal(impreso, c.total, c.factor);
            EXPECT_EQ(e.nTotalBruto, imp(c.total));
        }
    }
}

// With club discounts the page keeps the rule, the total row and the closing rule.
TEST_P(PreticketNuevoTotalesTest, AClubDiscountKeepsTheTotalOnThePage)
{
    EstadoPreticketNuevo e = estado(1.10);
    // The page shows the total after the discount, 95 x 1.10 = 104,50, but no base, tax or
    // discount rows. For a club discount those are text lines, which
    // TextLinesByPaymentKindAndTaxForm checks with kind 1.
    corre(e,
        { .nombre = "",
            .factor = 1.10,
            .moneda = "EUR",
            .neto = "100",
            .bruto = "110",
            .dto = 0,
            .club = "5",
            .tipo = 0,
            .total = "" });
    EXPECT_EQ(ver(hoja()),
        ver(con(kApertura,
            { kRaya, QStringLiteral("@0"),
                QStringLiteral("**Total factura **@0{11} | **104,50**@6.4TD{11}"), kRaya })));
}

// A food percentage the dialog shows that is no number stops the block.
TEST_P(PreticketNuevoTotalesTest, ACaptionThatIsNoNumberFails)
{
    EstadoPreticketNuevo e = estado(1.10);
    // Set by hand and followed by a direct call, because corre() would replace the caption and
    // also expects the block to succeed.
    e.cobro.captionComida = QStringLiteral("x");
    EXPECT_FALSE(TotalesPreticketNuevo(e).ok());
}

// Tests written with TEST_P run only once their suite is instantiated, so without this line none
// of the tests above would be run.
KUZ_INSTANTIATE_DB_TEST(PreticketNuevoTotalesTest);

} // namespace
} // namespace totales_preticket_nuevo
