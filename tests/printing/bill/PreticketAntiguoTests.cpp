// The older 45-column bill, section by section, byte for byte: document lines, items per
// currency, the carry-forward line, both totals blocks, the payment slots and the foot.
#include "printing/bill/PreticketAntiguo.h"

#include "data/cobro/DescuentoTicket.h"
#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/DatosPreticket.h"
#include "printing/bill/SeccionFixture.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/CasosDescuento.h"
#include "support/Importes.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <numeric>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::eur;
using kuz::test::lineas;
using kuz::test::oem;
using kuz::test::sp;

namespace {

// Byte 0xC4 is the horizontal line character in CP850. The sections print the rule behind a margin
// of 10 or 11 spaces, so the margin is added where the rule is used.
const QByteArray kRegla45 = QByteArray(45, '\xC4');

// Converts through a fresh TrabajoTexto, so no state of an earlier job can leak into an expected
// text.
QByteArray oem(const QString &texto)
{
    return printing::TrabajoTexto().oem(texto);
}

// An item line: margin, then units, description in 23, gap and amount, converted as one.
QByteArray item(const char *uds, const char *desc, int hueco, const char *importe)
{
    // Padding is done in characters before the conversion, so "Caña" fills its 23 columns although
    // its ñ takes two bytes in UTF-8. leftJustified pads but does not cut: a longer description
    // has to be passed already shortened. With a gap of 2 and an amount of 6 the line is 10 + 3 +
    // 1 + 23 + 2 + 6 = 45 columns wide.
    return sp(10)
        + oem(QString::fromLatin1(uds) + u' ' + QString::fromUtf8(desc).leftJustified(23)
            + QString(hueco, u' ') + QString::fromLatin1(importe));
}

// Fixture for the section tests. Lines go into TiraAbierta through linea, cuenta reads them back
// into a PreticketAntiguo, and a test then runs one section on that object and compares the bytes
// left in its trabajo. Currency, parameters, exchange rate and printer profile are globals that
// the sections read, so a test has to set them before it calls a section.
class PreticketAntiguoTest : public test::SeccionPreticketTest
{
protected:
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before going on.
        if (IsSkipped())
            return;
        // The document lines print the current date and time, expected below as 19-12-2026 and
        // 13:05.
        Clock::set(QDateTime(QDate(2026, 12, 19), QTime(13, 5)));
        // Known starting values for the switches; a test turns on just what it is about.
        Param.lBotonInvi = QStringLiteral("0");
        Param.lMuestraPta = Param.lYevro = Param.lAlemán = Param.lFirma = Param.PreFactura
            = Param.l5000 = QStringLiteral("0");
        // At rate 0 the foot prints no amount in the other currency.
        nCambioEuro = 0;
        cNIF.clear();
        cHabitacionAllInc.clear();
    }
    void TearDown() override
    {
        // The fixture's own globals go back first and the base class is torn down last, the
        // reverse of SetUp. The currency matters to later tests because several cases leave it at
        // pesetas or dollars.
        Clock::reset();
        cMonedaDpto = QStringLiteral("EUR");
        nCambioEuro = 0;
        SeccionPreticketTest::TearDown();
    }

    // A line of table "9" of department 1.
    void linea(int secuencia, const char *desc, double unidades, const char *importe,
        const char *atributo = nullptr, const char *tipoCargo = "0", bool exenta = false)
    {
        // The amount is bound as text, so it does not pass through a double. A null importe or
        // atributo is stored as SQL NULL, which means a line without price or without attribute,
        // not one with 0 or an empty text.
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, \"Desc\", Unidades, Importe, Edo, N_Tiquet, Albaran, "
                           "Camarero, TipoCargo, Atributo, NoAplicaDto) VALUES (1, '9', ?, 1, "
                           "10, ?, ?, ?, 'Abierta', 0, 0, 3, ?, ?, ?)"),
            { secuencia, QString::fromUtf8(desc), unidades,
                importe ? QVariant(QString::fromLatin1(importe)) : QVariant(),
                QString::fromLatin1(tipoCargo),
                atributo ? QVariant(QString::fromUtf8(atributo)) : QVariant(), exenta ? 1 : 0 });
        // ASSERT leaves just this helper, not the test that called it, so after a failed insert
        // the test carries on and its comparisons fail as well.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The bill of table `mesa` as its sections see it.
    PreticketAntiguo cuenta(const char *mesa, double factor)
    {
        // The factor also tells the VAT mode: above 1 (1.10) the prices already hold the tax,
        // below 1 (0.10) the tax is added on top.
        PreticketAntiguo p;
        p.nDpto = 1;
        p.cCodMesa = QString::fromLatin1(mesa);
        p.venta.codDpto = 1;
        p.nFactorIva = factor;
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = p.cCodMesa;
        auto l = LeeLineasPreticket(db(), o);
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns the bill. On a read error the bill comes back without lines.
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        return p;
    }
};

// The eight document-line cases and the delivery note's two forms, each with what the column
// heading adds after it.
TEST_P(PreticketAntiguoTest, DocumentLinesAndHeading)
{
    const QByteArray fecha = "19-12-2026";
    // The column heading sits between two rules. In the table below it follows the document lines
    // just where the paper is neither pre-printed (rotulado), a copy nor a delivery note.
    const QByteArray cabecera = lineas({ sp(10) + kRegla45,
        sp(10) + oem("Uni Descripción                ") + sp(10) + "Eur.", sp(10) + kRegla45 });
    const QByteArray camarero
        = sp(10) + "Camarero: 3   " + "   " + " Tarde" + "   Paxs: 4" + "    Mesa: 7";
    struct Caso
    {
        // The expected bytes depend on these four flags together; the rows below give them in this
        // order.
        bool albaran, staging, rotulado, copia;
        QByteArray esperado;
    };
    // A copy of a ticket or invoice gives blank lines in place of its texts, five with staging and
    // rotulado set and two otherwise, so the paper still advances. The copied delivery note is
    // different: its row prints number, date and the rest in full.
    const Caso casos[] = {
        { true, true, true, false,
            lineas({ sp(7) + "         12 " + fecha + "     3 " + "          Tarde" + "     4"
                    + "       7",
                "", "", "" }) },
        { true, false, false, true,
            lineas({ sp(5) + "       12 " + fecha + "   3 " + "  Tarde" + "     4" + "       7",
                "" }) },
        { false, true, true, false,
            lineas({ sp(10) + "Factura: 345    " + "   " + fecha + "  13:05", camarero, "", "",
                "" }) },
        { false, true, true, true, lineas({ "", "", "", "", "" }) },
        { false, true, false, false,
            lineas(
                { sp(7) + "      345 " + fecha + "   3 " + "  Tarde" + "     4" + "       7", "" })
                + cabecera },
        { false, true, false, true, lineas({ "", "" }) },
        { false, false, false, false,
            lineas({ sp(10) + "Tiquet: 345       " + "   " + fecha + "  13:05", camarero, "" })
                + cabecera },
        { false, false, true, false,
            lineas({ sp(10) + "Tiquet: 345       " + "   " + fecha + "  13:05", camarero, "", "",
                "" }) },
        { false, false, false, true, lineas({ "", "" }) },
    };
    // The cases have no names, so their position identifies a failure.
    int n = 0;
    for (const Caso &c : casos) {
        // Built by hand, without cuenta: this section is given no item lines and no query result,
        // just the fields set here.
        PreticketAntiguo p;
        p.albaran = c.albaran;
        p.staging = c.staging;
        p.rotulado = c.rotulado;
        p.copia = c.copia;
        // One of the two numbers is 0 in each case, so a form that took the wrong one would not
        // match the expected 12 or 345.
        p.nAlbaran = c.albaran ? 12 : 0;
        p.nNumeroTiquet = c.albaran ? 0 : 345;
        p.nCodCamarero = 3;
        p.cTurno = QStringLiteral("Tarde");
        p.comensales = 4;
        p.cCodMesa = QStringLiteral("7");
        EscribeDocumentoAntiguo(p);
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << "case " << n;
        ++n;
    }
}

// An item line per currency and layout: the units in 3, the description in exactly 23, the
// amount cut to its field; an invitation's word; a copy's blank line; a currency that prints
// nothing still counts. The lines end with the rule and leave the first slot read.
TEST_P(PreticketAntiguoTest, ItemLinesPerCurrencyAndLayout)
{
    // 2 x 4938.27 = 9876.54 does not fit the six columns of the amount: in euros it is cut to
    // "9876,5", in pesetas rounded to "9.877". The description is longer than 23 characters and is
    // cut after "miel".
    linea(1, "Cordero asado a la miel de romero", 2, "4938.27", "Poco hecho");
    // Charge type "I" marks the invitation. Its amount gives way to the word INVITACION in euros
    // with lBotonInvi at "1"; the peseta row has the same switch on and still expects 2.
    linea(2, "Agua", 1, "2.00", nullptr, "I");
    linea(3, "", 1, "1234");
    // A line with a NULL price is left out and not counted unless lTIncluido is "1"; then it
    // prints as 0,00.
    linea(4, "Sin precio", 1, nullptr);
    struct Caso
    {
        const char *moneda;
        bool copia, rotulado;
        const char *invitaciones, *todoIncluido;
        QByteArray esperado;
    };
    // The attribute has a line of its own under its item, without units or amount. It is expected
    // in each case below, on a copy and in dollars too.
    const QByteArray cordero = sp(11) + oem(QStringLiteral("    Poco hecho").leftJustified(27));
    const char *kCordero = "Cordero asado a la miel";
    // Pre-printed paper (rotulado) widens the gap before the amount from 2 to 11, except on the
    // line without price, which keeps 2. On a copy each item line and the closing rule become
    // blank lines; in dollars the item lines are missing altogether.
    const Caso casos[] = {
        { "EUR", false, false, "1", "0",
            lineas({ item("  2", kCordero, 2, "9876,5"), cordero,
                item("  1", "Agua", 2, "    INVITACION"), item("  1", "", 2, "1234,0"),
                sp(11) + kRegla45 }) },
        { "PTA", false, false, "1", "0",
            lineas({ item("  2", kCordero, 2, " 9.877"), cordero, item("  1", "Agua", 2, "     2"),
                item("  1", "", 2, " 1.234"), sp(11) + kRegla45 }) },
        { "EUR", false, true, "0", "1",
            lineas({ item("  2", kCordero, 11, "9876,5"), cordero,
                item("  1", "Agua", 11, "  2,00"), item("  1", "", 11, "1234,0"),
                item("  1", "Sin precio", 2, "  0,00"), sp(11) + kRegla45 }) },
        { "EUR", true, false, "0", "0", lineas({ "", cordero, "", "", "" }) },
        { "USD", false, false, "0", "0", lineas({ cordero, sp(11) + kRegla45 }) },
    };
    // Currency and switches are set before the bill is read, so the read and the section see the
    // same values.
    for (const Caso &c : casos) {
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lBotonInvi = QString::fromLatin1(c.invitaciones);
        Param.lTIncluido = QString::fromLatin1(c.todoIncluido);
        auto p = cuenta("9", 1.10);
        p.copia = c.copia;
        p.rotulado = c.rotulado;
        ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.moneda << c.copia << c.rotulado;
        // 9876.54 + 2 + 1234 over 1.10, each rounded; the total as priced.
        EXPECT_EQ(p.nTotalNeto, eur("8978.67") + eur("1.82") + eur("1121.82")) << c.moneda;
        // The invited 2.00 stays in the total even where the word is printed in place of the
        // amount: 9876.54 + 2.00 + 1234.00 = 11112.54.
        EXPECT_EQ(p.nTotalPreticket, eur("11112.54"));
        // Attributes count as lines: three priced items and one attribute make 4, and the line
        // without price makes 5 when all-inclusive lets it in.
        EXPECT_EQ(p.nLineasPreticket, std::string(c.todoIncluido) == "1" ? 5 : 4);
    }
}

// The carry-forward line prints once, after the 31st counted line when that is an item line,
// with the plain sum so far; when the 31st is an attribute line it prints nowhere.
TEST_P(PreticketAntiguoTest, TheCarryForwardLineFollowsThe31stLineOnlyWhenItIsAnItem)
{
    // Without attributes the line number equals the item number, so the carry-forward falls after
    // item 31 with 31 x 0,10 = 3,10, and two more items follow it.
    for (int s = 1; s <= 33; ++s)
        linea(s, "Caña", 1, "0.10");
    auto p = cuenta("9", 1.10);
    ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
    // The expected text is built line by line, with its line ends written out, because the
    // carry-forward has to land between two given items.
    QByteArray esperado;
    for (int s = 1; s <= 33; ++s) {
        esperado += item("  1", "Caña", 2, "  0,10") + "\r\n";
        if (s == 31)
            esperado += sp(10) + oem("Suma y Sigue: 3,10") + "\r\n";
    }
    EXPECT_EQ(p.trabajo.bytes(), esperado + sp(11) + kRegla45 + "\r\n");

    // 15 lines with an attribute each: the 31st counted line is the 16th item, the 30th and
    // 32nd are attributes.
    sql(QStringLiteral("DELETE FROM TiraAbierta"));
    // Fifteen items with their attributes use up counts 1 to 30. Item 16 is then the 31st line and
    // the sum so far is 16 x 0,10 = 1,60.
    for (int s = 1; s <= 17; ++s)
        linea(s, "Caña", 1, "0.10", s <= 15 ? "Con limón" : nullptr);
    p = cuenta("9", 1.10);
    ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
    EXPECT_TRUE(p.trabajo.bytes().contains("Suma y Sigue: 1,60"));

    // The first line alone, then an attribute on each: the 31st is the 16th line's attribute.
    sql(QStringLiteral("DELETE FROM TiraAbierta"));
    for (int s = 1; s <= 20; ++s)
        linea(s, "Caña", 1, "0.10", s > 1 ? "Con limón" : nullptr);
    p = cuenta("9", 1.10);
    ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
    EXPECT_FALSE(p.trabajo.bytes().contains("Suma y Sigue"));
    EXPECT_EQ(p.nLineasPreticket, 39);
}

// Both totals blocks over their cases.
TEST_P(PreticketAntiguoTest, TotalsBlocks)
{
    // A table without payments; cuenta("7") reads it again for each case.
    mesa({});
    const QByteArray r45 = sp(11) + kRegla45;
    struct Caso
    {
        // total is what the lines left and totalDespues what the section must leave in
        // nTotalPreticket. The club amount is given net of VAT, the discount as a percentage.
        const char *nombre;
        double factor;
        const char *moneda;
        bool copia;
        const char *club, *dto, *total;
        QByteArray esperado;
        const char *totalDespues;
    };
    // The club case fixes the rounding order. 100 - 10.555 = 89.445 gives 89,45, although the club
    // line itself shows 10,56; the tax is then taken from the rounded 89.45 (8.945 to 8,95) and
    // the sum is 98,40. With VAT inside the club amount is raised first: 100 x 1.18 = 118, and
    // 11800 - 118 = 11682. A copy on top takes nothing off, while a copy with VAT inside still
    // prints the club line and lowers the total from 110.00 to 99.00.
    const Caso casos[] = {
        { "on top, euros, discount 10", 0.10, "EUR", false, "0", "10", "100.00",
            lineas({ sp(22) + "Subtotal  :" + sp(15) + "100,00",
                sp(11) + "Subtotal - 10% Dto   :" + sp(16) + "90,00",
                sp(22) + "I.V.A./T.A.X 7%:" + sp(12) + "9,00", sp(22) + QByteArray(34, '\xC4'),
                sp(22) + "Total Euros.:" + sp(14) + "99,00", "", "", "" }),
            "90.00" },
        { "on top, euros, club", 0.10, "EUR", false, "10.555", "0", "100.00",
            lineas({ sp(20) + "Dto. Club :" + sp(16) + "10,56 -",
                sp(22) + "Subtotal  :" + sp(16) + "89,45", "",
                sp(22) + "I.V.A./T.A.X 7%:" + sp(12) + "8,95", sp(22) + QByteArray(34, '\xC4'),
                sp(22) + "Total Euros.:" + sp(14) + "98,40", "", "", "" }),
            "89.45" },
        { "on top, pesetas", 0.16, "PTA", false, "100", "0", "10000",
            lineas({ sp(20) + "Dto. Club :" + sp(18) + "100 -",
                sp(22) + "Subtotal  :" + sp(16) + "9.900",
                sp(22) + "I.V.A./T.A.X7%:" + sp(16) + "1.584", sp(22) + QByteArray(32, '\xC4'),
                sp(22) + "Total Pts.:" + sp(15) + "11.484", "", "", "" }),
            "9900" },
        { "on top, copy", 0.10, "EUR", true, "5", "0", "100.00",
            lineas({ "", "", "", "", "", "", "", "", "", "" }), "100.00" },
        { "on top, other currency", 0.10, "USD", false, "5", "0", "100.00", QByteArray(),
            "100.00" },
        { "included 1.18, euros", 1.18, "EUR", false, "0", "0", "118.00",
            lineas(
                { sp(9) + "Total Euros " + "I.V.A./T.A.X 1" + " Inc:" + sp(11) + "118,00", r45 }),
            "118.00" },
        { "included 1.21, euros", 1.21, "EUR", false, "0", "0", "121.00",
            lineas({ sp(11) + "Total Euros " + "I.V.A./T.A.X21%" + " Inc:" + "     121,00", r45 }),
            "121.00" },
        { "included 1.10, euros, discount 10", 1.10, "EUR", false, "0", "10", "110.00",
            lineas({ sp(5) + "SubTotal: 100 + " + "I.V.A./T.A.X7%" + " Inc:" + sp(11) + "110,00",
                sp(5) + "SubTotal: 100 - 10% Dto     :" + sp(12) + "99,00", r45 }),
            "99.00" },
        { "included 1.18, pesetas, club", 1.18, "PTA", false, "100", "0", "11800",
            lineas({ sp(20) + "Dto. Club :" + sp(18) + "118 -",
                sp(9) + "Total Ptas " + "I.V.A./T.A.X16" + " Inc:" + sp(11) + "11.682", r45 }),
            "11682" },
        { "included 1.10, pesetas", 1.10, "PTA", false, "0", "0", "11000",
            lineas({ sp(9) + "Total Ptas " + "I.V.A./T.A.X7%" + " Inc:" + sp(11) + "11.000", r45 }),
            "11000" },
        { "included, copy keeps the club line", 1.10, "EUR", true, "10", "0", "110.00",
            lineas({ sp(20) + "Dto. Club :" + sp(16) + "11,00 -", "", "" }), "99.00" },
        { "included, other currency", 1.10, "USD", false, "10", "0", "110.00", lineas({ r45 }),
            "110.00" },
    };
    for (const Caso &c : casos) {
        cMonedaDpto = QString::fromLatin1(c.moneda);
        auto p = cuenta("7", c.factor);
        p.copia = c.copia;
        p.dtoClub = eur(c.club);
        p.cDto = QString::fromLatin1(c.dto);
        // EscribeLineasAntiguo is not run here, so the two sums it would leave are set by hand.
        // With 1.18 a total of 118.00 gives 100.00 net; with tax on top the total is already net.
        p.nTotalPreticket = eur(c.total);
        // The lines' net, as they leave it.
        p.nTotalNeto = c.factor > 1 ? p.nTotalPreticket.divide(c.factor, 2) : p.nTotalPreticket;
        ASSERT_TRUE(EscribeTotalesAntiguo(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
        // With tax on top the stored total stays without the tax: the first case prints 99,00 and
        // keeps 90.00.
        EXPECT_EQ(p.nTotalPreticket, eur(c.totalDespues)) << c.nombre;
    }
}

// A percentage totals what the table is charged, with prices holding VAT and with tax on top:
// the discount taken once off the lines that take it (68,50 at 10 % is 61,65), a line that
// takes none keeping its amount (68,50 + 3,00 exempt at 10 % is 64,65, not 64,35), and tax on
// top reckoned on that; the 16 % form's one total line too.
TEST_P(PreticketAntiguoTest, APercentageTotalsWhatTheTableIsCharged)
{
    // One factor for each layout of the total: 1.10 has a separate discount line, 1.18 a single
    // total line, and 0.10 adds the tax below the subtotal.
    for (const double factor : { 1.10, 1.18, 0.10 }) {
        for (const test::CasoDescuento &c : test::casosDescuentoConExenta()) {
            for (const char *pct : test::kPorcentajesDescuento) {
                SCOPED_TRACE(
                    std::string(c.nombre) + " at " + pct + " %, factor " + std::to_string(factor));
                // The line numbers start again at 1, so the lines of the previous round have to go
                // first.
                sql(QStringLiteral("DELETE FROM TiraAbierta"));
                std::vector<Importe> importes;
                std::vector<bool> aplica;
                // importes and aplica run in parallel: position k in both belongs to the same
                // line, and an exempt line is written as false.
                for (size_t k = 0; k < c.precios.size(); ++k) {
                    linea(int(k) + 1, "Paella", 1, c.precios[k], nullptr, "0", c.exenta(k));
                    importes.push_back(eur(c.precios[k]));
                    aplica.push_back(!c.exenta(k));
                }
                // The expected sum comes from data::LineasConDescuento and not from figures
                // written here, so the bill is held to that function's rounding line by line.
                const std::vector<Importe> cobradas
                    = data::LineasConDescuento(importes, aplica, eur(pct));
                const Importe neto = std::accumulate(cobradas.begin(), cobradas.end(), Importe());
                // With VAT inside, the discounted sum is already what is charged. On top the tax
                // is put on once, on the sum: 61,65 x 1,10 = 67,815, rounded to cents.
                const Importe cobrado = factor > 1 ? neto : neto.multiplica(1 + factor, 2);

                auto p = cuenta("9", factor);
                p.cDto = QString::fromLatin1(pct);
                ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
                // Empties the job but keeps the sums and lines in p, which the totals need. The
                // search below then cannot hit text from the item lines.
                p.trabajo = printing::TrabajoTexto();
                ASSERT_TRUE(EscribeTotalesAntiguo(p).ok());
                const QList<QByteArray> filas = p.trabajo.bytes().split('\n');
                const QByteArray total
                    = printing::TrabajoTexto::textoCargado(cobrado.toString(2).replace(u'.', u','));
                // The line that carries the final amount differs by layout. The spaces in "% Dto
                // :" belong to the search: the discount line with tax on top has fewer of them
                // before its colon.
                const char *rotulo = factor == 1.18 ? "Total Euros "
                    : factor > 1                    ? "% Dto     :"
                                                    : "Total Euros.:";
                const auto fila = std::find_if(filas.begin(), filas.end(),
                    [&](const QByteArray &f) { return f.contains(rotulo); });
                // ASSERT, because the next check dereferences the iterator.
                ASSERT_NE(fila, filas.end()) << p.trabajo.bytes().toStdString();
                // trimmed removes the carriage return left by splitting at '\n'. The space before
                // the amount forces a match of the whole number: 161,65 does not pass for 61,65.
                EXPECT_TRUE(fila->trimmed().endsWith(" " + total))
                    << fila->toStdString() << " / " << total.toStdString();
                // neto and not cobrado: even with tax on top the bill keeps the amount before tax.
                EXPECT_EQ(p.nTotalPreticket, neto);
            }
        }
    }
}

// A percentage with a club amount (net of VAT) totals what the charge takes, with prices holding
// VAT and with tax on top: the percentage off the lines' net to the cent, the club off what it
// left, the VAT put on once. 20,00 + 10,00 less 10 % for a member at 5 % (1,23): 25,64 with VAT
// inside, 30,00 less 3,00 less 1,23, 25,77 and 28,35 with tax on top; 0,10 + 0,20 with a club of
// 0,05: 0,21 inside, 0,22 and 0,24 on top.
TEST_P(PreticketAntiguoTest, APercentageWithAClubAmountTotalsWhatTheChargeTakes)
{
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *primera, *segunda, *club;
        const char *neto, *total; // what the bill keeps and what it prints
    };
    // With VAT inside, each line is made net first: 18.18 + 9.09 = 27.27, less 10 % (2.73) is
    // 24.54, less 1.23 is 23.31, and x 1.10 gives 25.64. The small one goes 0.09 + 0.18 = 0.27,
    // 0.24, 0.19 and 0.209, so 0.21. On top, 25.77 x 1.10 = 28.347 prints as 28,35.
    const Caso casos[] = {
        { "20,00 + 10,00 inside", 1.10, "20.00", "10.00", "1.23", "25.64", "25,64" },
        { "0,10 + 0,20 inside", 1.10, "0.10", "0.20", "0.05", "0.21", "0,21" },
        { "20,00 + 10,00 on top", 0.10, "20.00", "10.00", "1.23", "25.77", "28,35" },
        { "0,10 + 0,20 on top", 0.10, "0.10", "0.20", "0.05", "0.22", "0,24" },
    };
    cMonedaDpto = QStringLiteral("EUR");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        linea(1, "Paella", 1, c.primera);
        linea(2, "Agua", 1, c.segunda);
        auto p = cuenta("9", c.factor);
        p.cDto = QStringLiteral("10");
        p.dtoClub = eur(c.club);
        // The lines section has to run first: it leaves the net sum, rounded line by line, from
        // which the totals section takes percentage and club.
        ASSERT_TRUE(EscribeLineasAntiguo(p).ok());
        p.trabajo = printing::TrabajoTexto();
        ASSERT_TRUE(EscribeTotalesAntiguo(p).ok());
        const QList<QByteArray> filas = p.trabajo.bytes().split('\n');
        const char *rotulo = c.factor > 1 ? "% Dto     :" : "Total Euros.:";
        const auto fila = std::find_if(
            filas.begin(), filas.end(), [&](const QByteArray &f) { return f.contains(rotulo); });
        ASSERT_NE(fila, filas.end()) << p.trabajo.bytes().toStdString();
        EXPECT_TRUE(fila->trimmed().endsWith(QByteArray(" ") + c.total)) << fila->toStdString();
        // With VAT inside, the kept amount equals the printed one; on top it is the amount before
        // tax, 25.77 against a printed 28,35.
        EXPECT_EQ(p.nTotalPreticket, eur(c.neto));
    }
}

// A slot's amount as printed and summed, by type, currency and VAT mode; whole pesetas round
// half to even.
TEST(ConvierteSlotAntiguo, ConversionTable)
{
    // slot counts from 0. propinas matters in the rows of type 2, and incluido decides whether the
    // amount is multiplied by factor or by 1 + factor.
    struct Caso
    {
        const char *importe;
        int tipo, slot;
        const char *moneda;
        bool incluido;
        double factor;
        bool propinas;
        const char *esperado;
    };
    // Types 0 and 1 are converted in euros and pesetas: 9.08 x 1.10 = 9.988 gives 9.99, 10 x 1.21
    // gives 12.10. Rounding to whole pesetas shows with tax on top, while 1000.25 x 1.16 keeps its
    // 1160.29. Type 2 in euros is converted when propinas is set, or in slot 0 with VAT inside; in
    // pesetas it stays at 10, as do type 3 and the dollar row.
    const Caso casos[] = {
        { "100.5", 0, 0, "PTA", false, 0, false, "100" },
        { "101.5", 0, 1, "PTA", false, 0, false, "102" },
        { "1000", 1, 0, "PTA", false, 0.16, false, "1160" },
        { "1000.25", 0, 0, "PTA", true, 1.16, false, "1160.29" },
        { "9.08", 0, 0, "EUR", true, 1.10, false, "9.99" },
        { "10", 1, 1, "EUR", false, 0.21, false, "12.10" },
        { "10", 2, 0, "PTA", true, 1.10, true, "10" },
        { "10", 2, 0, "EUR", true, 1.10, false, "11.00" },
        { "10", 2, 1, "EUR", true, 1.10, false, "10" },
        { "10", 2, 1, "EUR", true, 1.10, true, "11.00" },
        { "10", 2, 0, "EUR", false, 0.10, false, "10" },
        { "10", 2, 2, "EUR", false, 0.10, true, "11.00" },
        { "10", 3, 0, "EUR", true, 1.10, true, "10" },
        { "10", 0, 0, "USD", true, 1.10, false, "10" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ConvierteSlotAntiguo(eur(c.importe), c.tipo, c.slot,
                      QString::fromLatin1(c.moneda), c.incluido, c.factor, c.propinas),
            eur(c.esperado))
            << c.importe << " " << c.tipo << " " << c.moneda;
}

// The payment lines over the condition table: where each type prints and adds, the slots
// stopping at the first 0, the authorisation line.
TEST_P(PreticketAntiguoTest, PaymentSlots)
{
    const QByteArray g = kS33; // large print
    // The method's description converted and cut to 10: its NUL falls off.
    const QByteArray kInvitacion("Invitaci\xA2n");
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *moneda;
        Llamador llamador;
        const char *tavon;
        // An initializer_list does not own its elements, so the cases are read in place through a
        // reference; a copy of a case that outlived the table would point at dead payments.
        std::initializer_list<test::SlotMesa> pagos;
        QByteArray esperado;
        const char *suma;
    };
    // In the first case the slot with 0 ends the list: 100 + 102 = 202, and the 50 behind it is
    // neither printed nor added. Cash and room amounts get the VAT, invitations do not: 20 x 1.10
    // + 5 = 27. What is added may go unprinted: on the sales screen with tax on top the 10 in cash
    // counts as 11 without a line, and with lTavon at "1" the sum is 11 + 5 = 16 with just the
    // authorisation line on paper.
    const Caso casos[] = {
        { "pesetas on top at factor 0", 0, "PTA", Llamador::Cobro, "0",
            { { "100.5", 1 }, { "101.5", 1 }, { "0", 1 }, { "50", 1 } },
            lineas({ sp(11) + "Forma de Pago: " + oem("Efectivo").leftJustified(10, ' ') + ": "
                    + sp(13) + "100",
                sp(11) + oem("Efectivo").leftJustified(10, ' ') + ": " + sp(12) + "102", "", "" }),
            "202" },
        { "an invitation away, on top", 0.10, "EUR", Llamador::Cobro, "0",
            { { "20", 6, "7", "x~ABCDE" } },
            lineas({ sp(11) + "Forma de Pago: " + kInvitacion + ":" + sp(13) + g + "20,00",
                sp(11) + oem("Aut 7xAB CDE"), "", "" }),
            "20" },
        { "the sales screen, on top: no room, no invitation", 0.10, "EUR", Llamador::Ventas, "0",
            { { "20", 3, "101" }, { "5", 6, "7", "x~AB" }, { "10", 1 } }, lineas({ "", "" }),
            "11" },
        { "the sales screen, included: room and invitation", 1.10, "EUR", Llamador::Ventas, "0",
            { { "20", 3, "101" }, { "5", 6, "7", "x~AB" } },
            lineas({ sp(11) + "Forma de Pago: " + oem("Hab./Sal.  101 :   \x1b!!22,00"),
                sp(11) + kInvitacion + ":" + sp(14) + g + "5,00", sp(11) + oem("Aut 7xAB "), "",
                "" }),
            "27" },
        { "lTavon outside a charge, included", 1.10, "EUR", Llamador::Cobro, "1",
            { { "10", 1 }, { "5", 6, "7", "x~AB" } }, lineas({ sp(11) + oem("Aut 7xAB "), "", "" }),
            "16" },
    };
    for (const Caso &c : casos) {
        // Removes the previous case's table, so its payments cannot show up in this one.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa(c.pagos);
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lTavon = QString::fromLatin1(c.tavon);
        auto p = cuenta("7", c.factor);
        p.llamador = c.llamador;
        ASSERT_TRUE(EscribePagosAntiguo(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
        EXPECT_EQ(p.nSumaPagos, eur(c.suma)) << c.nombre;
    }
}

// With nothing paid, the sales screen's total less the percentage and the club discount as the
// charge takes them, in euros and in whole pesetas, with its tax lines by VAT mode and currency:
// 11.000 (10.000 net) less 10 % and 500 is 8.500 x 1,10 = 9.350 pesetas, where the bill took
// 550 off the total and never the percentage.
TEST_P(PreticketAntiguoTest, NoPaymentBlock)
{
    mesa({});
    // The literal is split because a hex escape takes in each hex digit that follows; joined, the
    // E would become part of the \x1b escape.
    printing::Perfil.cImpNegrillaON = QStringLiteral("\x1b"
                                                     "E\x01");
    const QByteArray b("\x1b"
                       "E\x01");
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *moneda, *club, *total;
        QByteArray esperado;
        // Last and with a default, so the cases without a percentage can leave it out.
        const char *dto = "0";
    };
    // The club amount is printed with VAT when the prices hold it (500 x 1,10 = 550) and as given
    // when the tax goes on top. 10.000 less 10 % is 9.000, plus 1.440 tax is 10.440. With a total
    // of 0, or in dollars, the section stops after the club line and two blank lines.
    const Caso casos[] = {
        { "included, pesetas, 10 % and club", 1.10, "PTA", "500", "11000",
            lineas({ sp(20) + "Dto. Club :" + sp(18) + "550 -",
                sp(11) + b + " Pts  I.V.A./T.A.X   Incl.: " + sp(16) + "9.350",
                sp(11) + "I.V.A./T.A.X  (10,00%)", "" }),
            "10" },
        { "on top, pesetas, 10 %", 0.16, "PTA", "0", "10000",
            lineas({ sp(11) + "Sub   Total        :" + sp(16) + "9.000",
                sp(11) + "I.V.A./T.A.X  (16,00%)  :" + sp(16) + "1.440",
                sp(11) + b + " Pts  I.V.A./T.A.X  Incl.  :" + sp(15) + "10.440", "", "" }),
            "10" },
        { "included, euros, club", 1.10, "EUR", "10", "110",
            lineas({ sp(20) + "Dto. Club :" + sp(16) + "11,00 -",
                sp(11) + b + " Pts  I.V.A./T.A.X   Incl.: " + sp(16) + "99,00",
                sp(11) + "I.V.A./T.A.X  (10,00%)", "" }) },
        { "on top, pesetas", 0.16, "PTA", "0", "10000",
            lineas({ sp(11) + "Sub   Total        :" + sp(15) + "10.000",
                sp(11) + "I.V.A./T.A.X  (16,00%)  :" + sp(16) + "1.600",
                sp(11) + b + " Pts  I.V.A./T.A.X  Incl.  :" + sp(15) + "11.600", "", "" }) },
        { "on top, euros, nothing left after the club", 0.10, "EUR", "5", "0",
            lineas({ sp(20) + "Dto. Club :" + sp(20) + "5 -", "", "" }) },
        { "on top, another currency", 0.10, "USD", "5", "100",
            lineas({ sp(20) + "Dto. Club :" + sp(20) + "5 -", "", "" }) },
    };
    for (const Caso &c : casos) {
        cMonedaDpto = QString::fromLatin1(c.moneda);
        auto p = cuenta("7", c.factor);
        p.llamador = Llamador::Cobro;
        p.dtoClub = eur(c.club);
        p.cDto = QString::fromLatin1(c.dto);
        // This block starts from the sale's total, not from nTotalPreticket, which the test leaves
        // alone.
        p.venta.total = eur(c.total);
        // The lines' net as the items left it.
        p.nTotalNeto = c.factor > 1 ? eur(c.total).divide(c.factor, 2) : eur(c.total);
        ASSERT_TRUE(EscribePagosAntiguo(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
    }
}

// The amount in the other currency over its table of cases, always followed by one blank line.
TEST_P(PreticketAntiguoTest, OtherCurrencyLine)
{
    mesa({});
    printing::Perfil.nImpLineas = 40; // no feed
    // 16638.6 / 166.386 = 100,00 euros, and the other way round 10 x 166.386 = 1663.86, printed as
    // 1.664 without decimals.
    const QByteArray euros = sp(20) + "Euros     : " + sp(9) + "100,00";
    const QByteArray pesetas = sp(20) + "Ptas      : " + sp(10) + "1.664";
    struct Caso
    {
        const char *nombre;
        double cambio, factor;
        const char *moneda;
        bool nif, huesped, copia;
        const char *muestraPta, *suma;
        QByteArray esperado;
    };
    // A bill in pesetas shows its euros even with lMuestraPta at "0"; one in euros with tax on top
    // needs "1" to show pesetas. With VAT inside, a tax number and a guest bring the peseta line
    // out at "0" as well. Some copies get an extra blank line in its place, so the expected count
    // of blank lines varies from one to two.
    const Caso casos[] = {
        { "pesetas on top", 166.386, 0.16, "PTA", false, false, true, "0", "16638.6",
            lineas({ euros, "" }) },
        { "euros on top, pesetas shown", 166.386, 0.10, "EUR", false, false, false, "1", "10",
            lineas({ pesetas, "" }) },
        { "euros on top, pesetas not shown", 166.386, 0.10, "EUR", false, false, false, "0", "10",
            lineas({ "" }) },
        { "no exchange rate", 0, 0.16, "PTA", false, false, false, "1", "16638.6", lineas({ "" }) },
        { "included, tax number, guest, copy", 166.386, 1.16, "PTA", true, true, true, "1",
            "16638.6", lineas({ "" }) },
        { "on top, tax number, guest, copy", 166.386, 0.10, "USD", true, true, true, "1", "10",
            lineas({ "", "" }) },
        { "on top, tax number, no guest, copy, other currency", 166.386, 0.10, "USD", true, false,
            true, "1", "10", lineas({ "" }) },
        { "included euros, copy", 166.386, 1.10, "EUR", false, false, true, "1", "10",
            lineas({ "", "" }) },
        { "included euros, tax number, guest", 166.386, 1.10, "EUR", true, true, false, "0", "10",
            lineas({ sp(22) + "Ptas      : " + sp(15) + "1.664", "" }) },
    };
    for (const Caso &c : casos) {
        nCambioEuro = c.cambio;
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Param.lMuestraPta = QString::fromLatin1(c.muestraPta);
        auto p = cuenta("7", c.factor);
        p.lImprimeNif = c.nif;
        p.cNombreHuesped = c.huesped ? QStringLiteral("Sr. Pérez") : QString();
        p.copia = c.copia;
        // The foot converts the sum of the payments. It is set by hand because the payments
        // section is not run here.
        p.nSumaPagos = eur(c.suma);
        ASSERT_TRUE(EscribePieAntiguo(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
    }
}

// Other services, the client block, the thanks, the signature box, the feed and the cut.
TEST_P(PreticketAntiguoTest, FootBlocks)
{
    mesa({});
    // No split is needed in this literal, since V is not a hex digit and ends the escape.
    printing::Perfil.cImpCorte = QStringLiteral("\x1dVB");
    cNIF = QStringLiteral("B12345678");
    const QByteArray s1 = kS1, s33 = kS33;
    const QByteArray r52(52, '\xC4');
    struct Caso
    {
        const char *nombre;
        // Changes the bill or the globals for one case. It is called after the defaults are set
        // again and before the foot is written.
        std::function<void(PreticketAntiguo &)> ajusta;
        QByteArray esperado;
    };
    // The first blank line belongs to the currency line, so the feed itself is four lines, as the
    // paged profile with its single blank shows. The box needs a guest's name: with lFirma alone
    // just the kS1 code comes out. In the client block '|' separates the rows, the left column is
    // 16 wide, and the tax number takes the left side of the fourth row.
    const Caso casos[] = {
        { "feed and cut on a roll", [](PreticketAntiguo &) {},
            lineas({ "", "", "", "", "", "\x1dVB" }) },
        { "a paged profile: neither", [](PreticketAntiguo &) { printing::Perfil.nImpLineas = 40; },
            lineas({ "" }) },
        { "roll and slip printer inside a close: the feed, no cut",
            [](PreticketAntiguo &p) {
                Param.l5000 = QStringLiteral("1");
                p.staging = true;
            },
            lineas({ "", "", "", "", "" }) },
        { "signature without a box",
            [](PreticketAntiguo &) {
                printing::Perfil.nImpLineas = 40;
                Param.lFirma = QStringLiteral("1");
            },
            lineas({ "", sp(11) + s1, "" }) },
        { "client block, thanks and the guest's box",
            [](PreticketAntiguo &p) {
                printing::Perfil.nImpLineas = 40;
                Param.lFirma = Param.lYevro = Param.lAlemán = QStringLiteral("1");
                Param.cBloqueClienteIzq = QStringLiteral("Hotel Sol|Calle Luna 3|Madrid");
                Param.cBloqueClienteDer = QStringLiteral("Hotel Mar|Paseo 9|Cádiz|Tel. 912");
                p.cNombreHuesped = QStringLiteral("Sr. Pérez");
            },
            lineas({ "", r52, sp(6) + "Hotel Sol       " + sp(6) + "Hotel Mar",
                sp(6) + "Calle Luna 3    " + sp(6) + "Paseo 9",
                sp(6) + "Madrid          " + sp(6)
                    + "C\xA0" // CP850
                      "diz",
                sp(6) + "CIF B12345678" + sp(8) + "Tel. 912", r52,
                sp(11) + s33 + oem("    DANKE FÜR IHREN BESUCH"), sp(11) + s1,
                sp(11) + "\xDA" + QByteArray(25, '\xC4') + "\xBF", "", sp(40) + "Hab:_____", "", "",
                sp(11) + "\xC0" + QByteArray(25, '\xC4') + "\xD9", "" }) },
    };
    for (const Caso &c : casos) {
        // The cases change the global profile and switches, so both are set back each time;
        // otherwise a 40 from one case would suppress the feed of the next.
        printing::Perfil.nImpLineas = 0;
        Param.l5000 = Param.lFirma = Param.lYevro = Param.lAlemán = QStringLiteral("0");
        auto p = cuenta("7", 1.10);
        c.ajusta(p);
        ASSERT_TRUE(EscribePieAntiguo(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
    }

    // The first row's tips, in euros whatever the currency.
    Param.lFirma = Param.lYevro = Param.lAlemán = QStringLiteral("0");
    // Pesetas on purpose: the 2,50 must keep its cents, which an amount in whole pesetas would
    // lose.
    cMonedaDpto = QStringLiteral("PTA");
    printing::Perfil.nImpLineas = 40;
    // Written straight into the table's rows, and before cuenta, so that the reading and the foot
    // both find it.
    sql(QStringLiteral("UPDATE TiraAbierta SET Tips = '2.50' WHERE Mesa = '7'"));
    auto p = cuenta("7", 1.10);
    ASSERT_TRUE(EscribePieAntiguo(p).ok());
    EXPECT_EQ(p.trabajo.bytes(),
        lineas({ "", sp(11) + "Otros Servicios   : " + sp(17) + "2,50", "", "" }));
}

// Value-parameterised tests do not run until their suite is instantiated, so without this line the
// TEST_P cases above would be left out. The slot conversion is a plain TEST and does not depend on
// it.
KUZ_INSTANTIATE_DB_TEST(PreticketAntiguoTest);

} // namespace
