// The bill's items byte for byte: every form of a grouped line, the rules that choose it, the
// course, invitation and split lines, and the running totals they leave for the totals block.
#include "printing/bill/SeccionLineas.h"

#include "printing/PerfilImpresora.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;
using kuz::test::eur;

namespace {

// A line passed through the printer's code page (it keeps the converted text's NUL).
QByteArray lineaOem(const QByteArray &texto)
{
    // The NUL is built by count because a literal starting with "\0" would be read as an empty C
    // string and the byte would be lost.
    return texto + QByteArray(1, '\0') + "\r\n";
}

// For lines that skip the conversion and so carry no NUL: the rules, the invitation's reason and
// the course lines.
QByteArray raw(const QByteArray &texto)
{
    return texto + "\r\n";
}

// The job as readable text for a failure's message.
std::string ver(const QByteArray &bytes)
{
    // A line feed shows as \n plus a real break, and other bytes outside 32 to 126 as two hex
    // digits, so ESC reads \x1b and the NUL \x00. The cast to unsigned keeps bytes such as 0xA4
    // from turning negative where char is signed.
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            out += "\\n\n";
        else if (u < 32 || u >= 127)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QChar(u'0')).toStdString();
        else
            out += c;
    }
    return out;
}

const QByteArray kRegla = raw(QByteArray(53, '\xC4'));
// Built from kRegla, so it must stay below it: globals of one source file are initialised in the
// order they are written.
const QByteArray kCabecera
    = kRegla + lineaOem("Uni  Descripci\xA2n                          P/U    Eur.") + kRegla;

// A booked line, with defaults for what a test doesn't care about. The amount is per unit and
// stays text, so no binary fraction gets in. A null desc makes the bill show the product's own
// description, tipoCargo "I" marks an invitation, noAplicaDto 1 keeps the line out of the
// discounts and orden is its course.
struct Linea
{
    int codigo;
    const char *importe;
    double unidades = 1;
    const char *desc = nullptr;
    const char *tipoCargo = "A";
    const char *motivo = nullptr;
    int noAplicaDto = 0;
    int orden = 0;
};

// Tests book lines with linea, read them with lee, set the remaining fields of the bill and then
// write it with escribe. A line booked after lee is not on that bill.
class SeccionLineasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The size code takes the place of the ~, so 33 gives the bytes \x1b!! before a
        // highlighted line and 1 gives \x1b!\x01 after it.
        Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
        // These parameters are global and the tests below switch them on, so each test has to
        // start with them off.
        for (QString *p : { &Param.lImpH5000, &Param.lInviCoste, &Param.lInvitacionSinIva,
                 &Param.lBotonInvi, &Param.lNoImprimirPrecio0 })
            *p = QStringLiteral("0");
        // Most products exist for one rule: 11 is hidden, 12 highlighted, 17 has a free price and
        // no cost, 18 costs 1.25 and 19 is a drink (Tipo 1). The others are ordinary.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, NoImprimir, "
            "ResaltaTicket, PrecioLibre, PrecioCoste) VALUES "
            "(1, 10, 'Caña', 0, 0, 0, 0, 0), (1, 11, 'Servicio', 0, 1, 0, 0, 0), "
            "(1, 12, 'Paella', 0, 0, 1, 0, 0), (1, 13, 'Tarta', 0, 0, 0, 0, 0), "
            "(1, 14, 'Agua', 0, 0, 0, 0, 0), (1, 15, 'Pan', 0, 0, 0, 0, 0), "
            "(1, 16, 'Sidra', 0, 0, 0, 0, 0), (1, 17, 'Vino libre', 0, 0, 0, 1, 0), "
            "(1, 18, 'Copa', 0, 0, 0, 0, 1.25), (1, 19, 'Vermut', 1, 0, 0, 0, 0);"));
    }

    // Books one line on table 12; fp0 is the method of the table's first payment. The column
    // "Desc" is quoted because DESC is an SQL keyword.
    void linea(const Linea &l, int fp0 = 0)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Camarero, "
                           "\"Desc\", TipoCargo, MotivoInvitacion, NoAplicaDto, Orden, Fp0) "
                           "VALUES (1, '12', ?, 1, ?, ?, ?, 'Pendiente', 41, 0, 3, ?, ?, ?, ?, "
                           "?, ?)"),
            { ++m_secuencia, l.codigo, l.unidades, QString::fromLatin1(l.importe),
                l.desc ? QVariant(QString::fromUtf8(l.desc)) : QVariant(),
                QString::fromLatin1(l.tipoCargo),
                l.motivo ? QVariant(QString::fromUtf8(l.motivo)) : QVariant(), l.noAplicaDto,
                l.orden, fp0 });
        // On failure this leaves only the helper; the test that called it goes on.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // The bill of table 12 as the run leaves it before the items.
    Preticket lee(double factor = 1.10, bool ordenPlatos = false)
    {
        // venta.total stays at its default here. A test sets it when the rule for quantities of 0
        // matters, since that rule looks at it.
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = QStringLiteral("12");
        o.ordenPlatos = ordenPlatos;
        Preticket p;
        p.nDpto = 1;
        p.cCodMesa = o.mesa;
        p.venta.codDpto = 1;
        p.nFactorIva = factor;
        auto r = LeeLineasPreticket(db(), o);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // After a failure the bill comes back without lines.
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok())
            p.lineas = std::move(*r);
        return p;
    }

    // The items between the heading and the closing rule.
    static QByteArray cuerpo(const Preticket &p)
    {
        QByteArray b = p.trabajo.bytes();
        // The heading is three lines (rule, titles, rule), so the body starts after the third CR
        // LF. The closing rule is cut off the end by its size, which is why the job must end with
        // it.
        int inicio = 0;
        for (int i = 0; i < 3; ++i)
            inicio = int(b.indexOf("\r\n", inicio)) + 2;
        EXPECT_TRUE(b.endsWith(kRegla));
        return b.mid(inicio, b.size() - inicio - kRegla.size());
    }

    // Must return void for ASSERT to compile; a failure shows the section's own error text.
    static void escribe(Preticket &p)
    {
        const Status s = EscribeLineasPreticket(p);
        ASSERT_TRUE(s.ok()) << s.error().toStdString();
    }

    // Lets one test run several cases on the same table. The sequence numbers go on rising and are
    // not restarted.
    void vacia() { sql(QStringLiteral("DELETE FROM TiraAbierta;")); }

    // Last Secuencia used. It grows with each line so that lines keep the order they were booked
    // in; gtest builds a new object per test, so each starts at 0.
    int m_secuencia = 0;
};

// A bill of several lines: the normal, highlighted, fractional and invitation forms, a hidden
// product, a price of 0 left out and a quantity that adds up to 0; every group counts.
TEST_P(SeccionLineasTest, SeveralLinesPrintInTheirForms)
{
    Param.lNoImprimirPrecio0 = QStringLiteral("1");
    Param.lBotonInvi = QStringLiteral("1");
    linea({ 10, "0.10", 2 });
    linea({ 11, "0.20" });
    linea({ 12, "12.50" });
    linea({ 13, "1000", 1, "Tarta de la casa con nata y chocolate" });
    linea({ 14, "0" });
    linea({ 14, "0", 1, nullptr, "I", "Cumple" });
    linea({ 15, "3", 1 });
    linea({ 15, "3", -1 });
    linea({ 16, "2", 1.5 });
    Preticket p = lee();
    // The sum of all groups, the hidden Servicio included: 0.20 + 0.20 + 12.50 + 1000 + 3.00.
    // Being other than 0, it also lets the Pan group, 1 and -1, be left out.
    p.venta.total = eur("1015.90");
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));

    // The literal is split after \xA4 because a hex escape swallows every hex digit that follows,
    // and the "a" of Caña is one. The cake shows the column limits: its text is cut to 32
    // characters and its unit price loses the last digit, while the amount keeps both decimals.
    EXPECT_EQ(p.trabajo.bytes(),
        kCabecera
            + lineaOem("   2 Ca\xA4"
                       "a                                0,10    0,20")
            + lineaOem("\x1b!!1 Paella                             12,50   12,50\x1b!\x01")
            + lineaOem("   1 Tarta de la casa con nata y choc  1000,0 1000,00")
            + lineaOem("   1 Agua                                  INVITACION")
            + raw("    *Cumple*") + lineaOem("1,5 Sidra                               2,00    3,00")
            + kRegla);
    EXPECT_EQ(p.nTotalPreticket, eur("1015.90"));
    // 0.18 + 0.18 + 11.36 + 909.09 + 2.73, each rounded before it is added.
    EXPECT_EQ(p.nTotalNeto, eur("923.54"));
    // The lines have Fp0 0, which leaves the type at 0. A code that is looked up and not found
    // gives -1 instead, as the invitation at cost test checks.
    EXPECT_EQ(p.nTipoPago, 0);
}

// One grouped line always shows, in the normal or discounted form: hidden products, a price of
// 0 and invitations too. The narrow form takes every whole quantity.
TEST_P(SeccionLineasTest, TheRulesThatChooseALinesForm)
{
    struct Caso
    {
        const char *nombre;
        std::vector<Linea> lineas;
        // Runs between reading and writing, so it can change the bill as well as the global
        // parameters.
        std::function<void(Preticket &)> prepara;
        QByteArray esperado;
    };
    const auto ninguno = [](Preticket &) {};
    const auto estrecho = [](Preticket &) { Param.lImpH5000 = QStringLiteral("1"); };
    // The discount cases show that only the amount changes: with dto 10 an 11,00 line keeps 11,00
    // as its unit price and prints 9,90. A line with noAplicaDto prints 11,00 in both columns.
    const std::vector<Caso> casos = {
        { "a hidden product alone", { { 11, "0.20" } }, ninguno,
            lineaOem("   1 Servicio                            0,20    0,20") },
        { "a price of 0 alone", { { 14, "0" } }, ninguno,
            lineaOem("   1 Agua                                0,00    0,00") },
        { "an invitation alone", { { 14, "0", 1, nullptr, "I", "Cumple" } }, ninguno,
            lineaOem("   1 Agua                                0,00    0,00") },
        // A percentage is shared over the lines that take it, as the charge shares it.
        { "the ticket discount spares a line alone that takes no discount",
            { { 10, "11", 1, nullptr, "A", nullptr, 1 } }, [](Preticket &p) { p.dto = 10; },
            lineaOem("   1 Ca\xA4"
                     "a                               11,00   11,00") },
        { "the ticket discount alone", { { 10, "11", 1, nullptr, "A" } },
            [](Preticket &p) { p.dto = 10; },
            lineaOem("   1 Ca\xA4"
                     "a                               11,00    9,90") },
        { "the ticket discount on several lines",
            { { 10, "11", 1, nullptr, "A", nullptr, 1 }, { 13, "11" } },
            [](Preticket &p) { p.dto = 10; },
            lineaOem("   1 Ca\xA4"
                     "a                               11,00   11,00")
                + lineaOem("   1 Tarta                              11,00    9,90") },
        { "nothing booked on an empty table", { { 15, "1", 1 }, { 15, "1", -1 } }, ninguno,
            lineaOem("   0 Pan                                 1,00    0,00") },
        { "nothing booked on a table with a total", { { 15, "1", 1 }, { 15, "1", -1 } },
            [](Preticket &p) { p.venta.total = eur("0.30"); }, {} },
        { "a close reads the charge's total", { { 15, "1", 1 }, { 15, "1", -1 } },
            [](Preticket &p) {
                // The same 0.30 made the line vanish in the case before. With staging set this
                // total is not the one consulted, so the group of quantity 0 prints.
                p.venta.total = eur("0.30");
                p.staging = true;
            },
            lineaOem("   0 Pan                                 1,00    0,00") },
        { "narrow: cut to 25, hidden and nothing booked shown",
            { { 13, "0.10", 2, "Tarta de la casa con nata y chocolate" }, { 11, "0.20" },
                { 15, "1", 0 } },
            [](Preticket &p) {
                // The total of 0.40 would drop the Pan group in the normal form, and Servicio is a
                // hidden product. Both print here, which shows that the narrow form passes over
                // those two rules.
                Param.lImpH5000 = QStringLiteral("1");
                p.venta.total = eur("0.40");
            },
            lineaOem("   2 Tarta de la casa con nata    0,10    0,20")
                + lineaOem("   1 Servicio                     0,20    0,20")
                + lineaOem("   0 Pan                          1,00    0,00") },
        { "narrow keeps fractions in their own form", { { 16, "2", 1.5 } }, estrecho,
            lineaOem("1,5 Sidra                               2,00    3,00") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        vacia();
        // A narrow case leaves this on, so it is put back before each case.
        Param.lImpH5000 = QStringLiteral("0");
        // Both switches are on for every case, so the lines with a price of 0 above print in spite
        // of them.
        Param.lNoImprimirPrecio0 = QStringLiteral("1");
        Param.lBotonInvi = QStringLiteral("1");
        for (const Linea &l : c.lineas)
            linea(l);
        Preticket p = lee();
        c.prepara(p);
        escribe(p);
        SCOPED_TRACE(ver(p.trabajo.bytes()));
        EXPECT_EQ(cuerpo(p), c.esperado);
    }

    // The narrow heading: five blanks outside the translated text.
    vacia();
    Param.lImpH5000 = QStringLiteral("1");
    Preticket p = lee();
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));
    // A table without lines is no error: the closing rule simply follows the heading. The rules
    // keep their 53 characters in the narrow form too.
    EXPECT_EQ(p.trabajo.bytes(),
        kRegla + QByteArray("     ")
            + lineaOem("Uni  Descripci\xA2n                     P/U    Eur.") + kRegla + kRegla);
}

// The club amount (5,00 net) with a drink percentage comes off the drink line that takes
// discounts, so that the lines add up to what the charge takes: (30 - 5) x 1,1 = 27,50. The
// running totals stay those of the lines as booked.
TEST_P(SeccionLineasTest, TheClubAmountComesOffTheDrinkLines)
{
    // Each line is 10 net. The first is a drink that takes discounts, the second is no drink and
    // the third is a drink with noAplicaDto, so the whole 5 falls on the first: (10 - 5) x 1.1 =
    // 5.50.
    linea({ 19, "11" });
    linea({ 10, "11" });
    linea({ 19, "11", 1, nullptr, "A", nullptr, 1 });
    Preticket p = lee();
    p.dtoClub = eur("5");
    p.cobro.captionBebida = QStringLiteral("10");
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));
    EXPECT_EQ(cuerpo(p),
        lineaOem("   1 Vermut                             11,00    5,50")
            + lineaOem("   1 Ca\xA4"
                       "a                               11,00   11,00")
            + lineaOem("   1 Vermut                             11,00   11,00"));
    EXPECT_EQ(p.nTotalPreticket, eur("33"));
    EXPECT_EQ(p.nTotalNeto, eur("30"));
    // The sum of the amounts printed, 5.50 + 11 + 11, kept in a field of its own beside the 33
    // booked.
    EXPECT_EQ(p.nTotalDescontado, std::optional<Importe>(eur("27.50")));
}

// Courses 0, 1, 1, 2 write a course line before 1 and before 2; a close's staging copy none.
TEST_P(SeccionLineasTest, ACourseLineEachTimeTheCourseChanges)
{
    Param.lPonOrdenPlatosxArticulo = 1;
    linea({ 15, "1", 1, nullptr, "A", nullptr, 0, 0 });
    // Course 2 is booked before the two lines of course 1, so the expected order proves that the
    // read sorts by course. Within course 1, Caña and Tarta keep their booking order.
    linea({ 12, "12.50", 1, nullptr, "A", nullptr, 0, 2 });
    linea({ 10, "0.10", 1, nullptr, "A", nullptr, 0, 1 });
    linea({ 13, "0.20", 1, nullptr, "A", nullptr, 0, 1 });
    Preticket p = lee(1.10, true);
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));
    const QByteArray pan = lineaOem("   1 Pan                                 1,00    1,00");
    const QByteArray cana = lineaOem("   1 Ca\xA4"
                                     "a                                0,10    0,10");
    const QByteArray tarta = lineaOem("   1 Tarta                               0,20    0,20");
    const QByteArray paella
        = lineaOem("\x1b!!1 Paella                             12,50   12,50\x1b!\x01");
    EXPECT_EQ(
        cuerpo(p), pan + raw("*******  Orden:1") + cana + tarta + raw("*******  Orden:2") + paella);

    // Read again because p already holds a written job. Only the course lines go in staging; the
    // items stay sorted by course.
    Preticket temporal = lee(1.10, true);
    temporal.staging = true;
    escribe(temporal);
    SCOPED_TRACE(ver(temporal.trabajo.bytes()));
    EXPECT_EQ(cuerpo(temporal), pan + cana + tarta + paella);
}

// A table whose first payment is an invitation is billed at cost: a free-price product without
// cost at its price, others at their cost, never divided by the VAT factor.
TEST_P(SeccionLineasTest, AnInvitationAtCostPrintsAndAddsTheCost)
{
    Param.lInviCoste = QStringLiteral("1");
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    // Type 3 makes method 7 an invitation and type 0 makes 8 an ordinary payment. Code 99 is left
    // undefined for the last case.
    sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                       "Tipo) VALUES (1, 7, 'Invitación', 3), (1, 8, 'Efectivo', 0);"));
    struct Caso
    {
        int fp0;
        int tipo;
        QByteArray esperado;
        const char *total;
        const char *neto;
    };
    // With method 7, Copa drops from 3 to its cost of 1.25, while Vino libre has no cost and keeps
    // 4.50: 9.00 + 2.50 = 11.50, also as net. With 8 the net is 8.18 + 5.45 = 13.63, each group
    // rounded first; 15 / 1.1 in one step would give 13.64.
    const Caso casos[] = {
        { 7, 3,
            lineaOem("   2 Vino libre                          4,50    9,00")
                + lineaOem("   2 Copa                                1,25    2,50"),
            "11.50", "11.50" },
        { 8, 0,
            lineaOem("   2 Vino libre                          4,50    9,00")
                + lineaOem("   2 Copa                                3,00    6,00"),
            "15", "13.63" },
        { 99, -1, // a method that does not exist
            lineaOem("   2 Vino libre                          4,50    9,00")
                + lineaOem("   2 Copa                                3,00    6,00"),
            "15", "13.63" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fp0);
        vacia();
        linea({ 17, "4.50", 2 }, c.fp0);
        linea({ 18, "3", 2 }, c.fp0);
        Preticket p = lee();
        escribe(p);
        SCOPED_TRACE(ver(p.trabajo.bytes()));
        EXPECT_EQ(cuerpo(p), c.esperado);
        // The code is kept as booked even when no such method exists; only the type tells that it
        // was not found.
        EXPECT_EQ(p.nFormaPago, c.fp0);
        EXPECT_EQ(p.nTipoPago, c.tipo);
        EXPECT_EQ(p.nTotalPreticket, eur(c.total));
        EXPECT_EQ(p.nTotalNeto, eur(c.neto));
    }
}

// The split shares of the screen's department, in their order, then a short rule; they add
// nothing to the totals.
TEST_P(SeccionLineasTest, TheSplitSharesPrintBeforeTheItems)
{
    // The shares are inserted with Secuencia 2 before 1 to show that they are sorted. The first
    // has no text and takes its product's; the other names a product that does not exist and
    // prints its own. An empty Atributo adds no line. The last two rows belong to another
    // department and another table and must not appear.
    sql(QStringLiteral(
        "INSERT INTO Escote (Departamento, Mesa, Secuencia, Categoria, Codigo, \"Desc\", "
        "Unidades, Importe, Atributo) VALUES "
        "(1, '3', 2, 1, 10, NULL, 3, 0.10, ''), (1, '3', 1, 1, 99, 'Cafe', 1.5, 2, "
        "'Sin azucar'), (2, '3', 1, 1, 10, 'Otro departamento', 1, 5, NULL), "
        "(1, '4', 1, 1, 10, 'Otra mesa', 1, 5, NULL);"));
    linea({ 15, "0.20" });
    Preticket p = lee();
    p.escote = true;
    p.mesaEscote = 3;
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));
    const QByteArray corta = raw(QByteArray(10, ' ') + QByteArray(20, '\xC4'));
    EXPECT_EQ(cuerpo(p),
        lineaOem("1,5 Cafe                                2,00    3,00")
            + lineaOem("    Sin azucar                      ")
            + lineaOem("  3 Ca\xA4"
                       "a                                0,10    0,30")
            + corta + lineaOem("   1 Pan                                 0,20    0,20"));
    EXPECT_EQ(p.nTotalPreticket, eur("0.20"));

    p = lee();
    p.escote = true;
    // Table 5 has no shares, yet the short rule still prints: it depends on escote and not on what
    // was found.
    p.mesaEscote = 5;
    escribe(p);
    SCOPED_TRACE(ver(p.trabajo.bytes()));
    EXPECT_EQ(cuerpo(p), corta + lineaOem("   1 Pan                                 0,20    0,20"));
}

// Cents add up exactly; the net total divides only where prices include VAT.
TEST_P(SeccionLineasTest, RunningTotalsInBothVatModes)
{
    linea({ 10, "0.10" });
    linea({ 13, "0.20" });
    linea({ 15, "0.10" });
    const QByteArray lineas = lineaOem("   1 Ca\xA4"
                                       "a                                0,10    0,10")
        + lineaOem("   1 Tarta                               0,20    0,20")
        + lineaOem("   1 Pan                                 0,10    0,10");
    // With 1.10 each line is divided and rounded: 0.09 + 0.18 + 0.09 = 0.36. A factor of 0.21 or 0
    // leaves the net equal to the total, so 0 never becomes a divisor.
    const struct
    {
        double factor;
        const char *neto;
    } casos[] = { { 1.10, "0.36" }, { 0.21, "0.40" }, { 0, "0.40" } };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.factor);
        Preticket p = lee(c.factor);
        p.nTotalNeto = eur("99"); // the heading starts it again
        escribe(p);
        SCOPED_TRACE(ver(p.trabajo.bytes()));
        // The job is the same for all three factors, as the lines print the prices as booked.
        EXPECT_EQ(p.trabajo.bytes(), kCabecera + lineas + kRegla);
        EXPECT_EQ(p.nTotalPreticket, eur("0.40"));
        EXPECT_EQ(p.nTotalNeto, eur(c.neto));
    }
}

// A failed read stops the section with what it wrote so far.
TEST_P(SeccionLineasTest, AFailedReadStopsTheSection)
{
    linea({ 10, "0.10" });
    Preticket p = lee();
    // Makes the section read Escote, the table dropped next. The bill's own lines were read before
    // that, so the failure comes from inside the section.
    p.escote = true;
    sql(QStringLiteral("DROP TABLE Escote;"));
    // Called directly because escribe would assert success.
    const Status s = EscribeLineasPreticket(p);
    EXPECT_FALSE(s.ok());
    // The heading goes out before the shares are read, so it stays in the job, with no item and no
    // closing rule after it.
    EXPECT_EQ(p.trabajo.bytes(), kCabecera);
}

} // namespace

// Runs every TEST_P of the suite with the parameters the macro supplies. Without it the tests
// would compile but their bodies would not run.
KUZ_INSTANTIATE_DB_TEST(SeccionLineasTest);
