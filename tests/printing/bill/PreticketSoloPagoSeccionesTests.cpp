// The payment-only ticket's sections byte for byte over a small table: the header forms, the
// order lines, the totals by VAT mode and currency, the payment slots and the closing lines,
// each as a first print and as a copy.
#include "printing/bill/PreticketSoloPago.h"

#include "charging/DivisionCuenta.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/ReciboTexto.h"
#include "printing/bill/SeccionLineas.h"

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

namespace {

using test::lineas;

// Built from a count and a character because a "\0" literal would be read as a C string of length
// zero and give an empty array.
const QByteArray kCero(1, '\0');
const QByteArray kR52(52, '\xC4');

QByteArray huecos(int n)
{
    return QByteArray(n, ' ');
}

// The text must parse, since the result is dereferenced at once. Amounts here are written with a
// decimal point, so a figure taken from the printed form needs its comma replaced first.
Importe dinero(const char *t)
{
    return *Importe::fromText(QString::fromLatin1(t));
}

// Shared setup for the section tests. Each case builds its own ticket with soloPago(), runs one
// section function on it and compares what that left in the ticket's trabajo. The Param switches,
// the printer profile and the rows of table '7' live outside the ticket, so a case that depends on
// one has to set it itself.
class SeccionSoloPagoTest : public test::SeccionPreticketTest
{
protected:
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the lines below would still run.
        if (IsSkipped())
            return;
        // The header prints the date and time, so the clock is held at the moment the expected
        // bytes spell out.
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        // These switches are globals that keep what an earlier test wrote. With all of them at
        // "0", a test states only the ones it turns on.
        for (QString *k : { &Param.lImpH5000, &Param.lAmpliaMesa, &Param.lMuestraPta,
                 &Param.lGracias, &Param.lFirma, &Param.lFirmaPreticket, &Param.lAlemán,
                 &Param.lDrumelo, &Param.lTextoDevolucion, &Param.l5000, &Param.PreFactura })
            *k = QStringLiteral("0");
        Param.cImpuesto = QStringLiteral("IVA");
        lLeeDeTemporal = false;
        // Leaves table '7' in TiraAbierta with no payment slots. Some tests only UPDATE that
        // table's rows and need them to exist already.
        mesa({});
    }
    // Googletest calls this even when SetUp skipped. Without the reset the fixed time would carry
    // over into later tests of the same process.
    void TearDown() override
    {
        Clock::reset();
        SeccionPreticketTest::TearDown();
    }
    // An order line: units in 3, the description in 32, price in 6 and amount in 7.
    static QByteArray linea(const char *u, const char *d, const char *pu, const char *t)
    {
        // The columns add up to 3 + 1 + 32 + 2 + 6 + 1 + 7 = 52, the width of kR52. Padding is
        // counted in bytes before the conversion by oem(), so a description with accented letters
        // would come out short; the ones used here are plain ASCII.
        return test::oem(QByteArray(u).rightJustified(3, ' ') + " "
            + QByteArray(d).leftJustified(32, ' ') + "  " + QByteArray(pu).rightJustified(6, ' ')
            + " " + QByteArray(t).rightJustified(7, ' '));
    }
    // The factor carries the VAT mode as well as the rate: 1.10 stands for prices that include 10
    // % and 0.10 for prices to which 10 % is added.
    PreticketSoloPago soloPago(double factor, const char *moneda = "EUR")
    {
        PreticketSoloPago p;
        // Assigns the base part alone and leaves the members of PreticketSoloPago at their
        // defaults. It has to come before the assignments below, because it overwrites every base
        // field, including any set earlier.
        static_cast<Preticket &>(p) = preticket(factor, "0", "0");
        p.moneda = MonedaDepartamento(QString::fromLatin1(moneda));
        p.nCodCamarero = 12;
        p.comensales = 4;
        p.nTiquet = 815;
        // A bill from the sales screen prints no cash line, so the default caller is another one
        // and a test asks for Ventas by name.
        p.llamador = Llamador::Otro;
        return p;
    }
};

// The header's forms by the switches, each as a first print and as a copy.
TEST_P(SeccionSoloPagoTest, HeaderFormsSoloPago)
{
    const QByteArray fecha = "31-12-2026 / 23:59";
    // "P/U" ends in column 44 and "Eur." in column 52, where linea() ends the price (3 + 1 + 32 +
    // 2 + 6) and the amount (+ 1 + 7). The margin form starts five columns further in and has that
    // many fewer spaces, which keeps the headings over their figures.
    const QByteArray uni = test::oem("Uni Descripción                          P/U    Eur.");
    struct Caso
    {
        const char *nombre;
        bool h5000, amplia, staging, albaran, copia;
        QByteArray esperado;
    };
    // A copy has as many lines as the first print of the same form, with text blanked instead of
    // removed. Some blanked lines hold one space and others nothing, and the comparison tells them
    // apart. The margin form still prints its text on a copy and blanks just the rules and, for a
    // delivery note, the line with its number stays too.
    const Caso casos[] = {
        { "plain", false, false, false, false, false,
            lineas({ "Tiquet    :       815  Camarero:  12  Pax:    4",
                "Mesa      :    7" + huecos(9) + fecha, kR52, uni, kR52 }) },
        { "plain copy", false, false, false, false, true, lineas({ "", " ", "", "", "" }) },
        { "margin", true, false, false, false, false,
            lineas({ huecos(5) + "Tiquet    :       815",
                huecos(5) + "Mesa      :    7" + huecos(9) + fecha,
                huecos(5) + "Camarero  :   12       Pax  :    4", kR52,
                huecos(5) + test::oem("Uni Descripción                     P/U    Eur."), kR52 }) },
        { "margin copy", true, false, false, false, true,
            lineas({ huecos(5) + "Tiquet    :       815",
                huecos(5) + "Mesa      :    7" + huecos(9) + fecha,
                huecos(5) + "Camarero  :   12       Pax  :    4", "",
                huecos(5) + test::oem("Uni Descripción                     P/U    Eur."), "" }) },
        { "enlarged", false, true, false, false, false,
            lineas({ "Tiquet    :       815  Camarero:  12  Pax:    4",
                "Mesa      : " + kS33 + "   7" + huecos(9) + kS1 + fecha + kS1, kR52, uni,
                kR52 }) },
        { "enlarged copy", false, true, false, false, true, lineas({ "", "", "", "", "" }) },
        { "in a close", false, false, true, false, false,
            lineas({ "Factura   :       815    Camarero:   12  Pax:    4",
                "Mesa      :    7" + huecos(9) + fecha, kR52, uni, kR52 }) },
        { "in a close, copy", false, false, true, false, true, lineas({ " ", " ", "", "", "" }) },
        { "delivery note", false, false, false, true, true,
            lineas({ "Albaran   :        33    Pax  :    4", " ", "", "", "" }) },
        { "delivery note in a close", false, false, true, true, false,
            lineas({ "Albaran   :        33", "Mesa      :    7" + huecos(9) + fecha, kR52, uni,
                kR52 }) },
    };
    // A failed ASSERT leaves the whole test, so later cases do not run, while a failed EXPECT goes
    // on to the next one. SCOPED_TRACE adds the case's name to either message.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both switches are written in both directions, since a "1" left by the margin case would
        // change the header of the cases after it.
        Param.lImpH5000 = QString::fromLatin1(c.h5000 ? "1" : "0");
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia ? "1" : "0");
        // A new ticket per case starts with an empty trabajo; reusing one would put the previous
        // header in front of the expected bytes.
        auto p = soloPago(1.10);
        p.staging = c.staging;
        p.albaran = c.albaran;
        // A delivery note prints this number, 33, in the place of the ticket number 815.
        p.nAlbaran = c.albaran ? 33 : 0;
        p.copia = c.copia;
        ASSERT_TRUE(EscribeCabeceraSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// The grouped lines by currency, units and copy: a copy in euros leaves an empty line for the
// ordinary and fractional forms; pesetas and lines at cost print in full. The sums take each
// line as priced and without VAT.
TEST_P(SeccionSoloPagoTest, OrderLinesSoloPago)
{
    // Replaces the fixture's rows with three lines chosen for their units: whole (2), fractional
    // (1.5) and zero. The cost of 1 differs from the prices, so a line taken at cost by mistake
    // would show: Agua would add 2,00 instead of 17,00.
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta; INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
        "Categoria, Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, Albaran, Camarero, "
        "TipoCargo, Fp0, Imp0) VALUES (1, '7', 1, 1, 10, 2, '8.50', 'Agua', 'Abierta', 0, 0, 3, "
        "'0', 6, '1'), (1, '7', 2, 1, 11, 1.5, '0.10', 'Pan', 'Abierta', 0, 0, 3, '0', 6, '1'), "
        "(1, '7', 3, 1, 12, 0, '0.20', 'Nada', 'Abierta', 0, 0, 3, '0', 6, '1');"
        "UPDATE Productos SET PrecioCoste = 1 WHERE IdCategoria = 1"));
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        bool copia, inviCoste;
        QByteArray esperado;
        // The sums the section leaves on the ticket: without VAT, and as priced.
        const char *base, *total;
    };
    // In euros 2 x 8,50 + 1,5 x 0,10 = 17,15, and 17,15 / 1.10 = 15,59 is the base; the line with
    // zero units is not printed. With 0.10 nothing is taken out, so base and total are equal.
    // Pesetas round each figure by itself: 8,50 shows as 9 and 1,5 units as 2, but Agua's amount
    // is 17 from the exact product, not 2 x 9 = 18. A currency that is neither prints nothing and
    // adds nothing.
    const Caso casos[] = {
        { "euros", "EUR", 1.10, false, false,
            lineas({ linea("2", "Agua", "8,50", "17,00"), linea("1,5", "Pan", "0,10", "0,15") }),
            "15,59", "17,15" },
        { "euros copy", "EUR", 1.10, true, false, lineas({ "", "" }), "15,59", "17,15" },
        { "pesetas copy", "PTA", 0.10, true, false,
            lineas({ linea("2", "Agua", "9", "17"), linea("2", "Pan", "0", "0"),
                linea("0", "Nada", "0", "0") }),
            "17,15", "17,15" },
        { "other currency", "USD", 1.10, false, false, QByteArray(), "0,00", "0,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lInviCoste = QString::fromLatin1(c.inviCoste ? "1" : "0");
        auto p = soloPago(c.factor, c.moneda);
        p.copia = c.copia;
        ASSERT_TRUE(EscribeLineasSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        // These two fields are what EscribeTotalesSoloPago later starts from, so an error here
        // would reach the printed totals even with correct lines.
        EXPECT_EQ(p.nBaseLineas.toString(2), QString::fromLatin1(c.base));
        EXPECT_EQ(p.nTotalLineas.toString(2), QString::fromLatin1(c.total));
    }
}

// The rows of the split this table is a part of, before its own lines: units, price and
// amount by currency, the attribute line, empty lines on a euro copy, and the short rule.
TEST_P(SeccionSoloPagoTest, SplitRowsSoloPago)
{
    // The split's rows sit under table 40 while the ticket is for table '7', whose own lines are
    // removed. No CobroDivision is given, so the rows print at their full units x price, 1,5 x
    // 2,00 = 3,00, and not as a share.
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta; DELETE FROM Escote; INSERT INTO Escote (Departamento, Mesa, "
        "Secuencia, \"Desc\", Categoria, Codigo, Unidades, Importe, Atributo) VALUES (1, '40', 1, "
        "'Agua', 1, 10, 1.5, 2.00, NULL), (1, '40', 2, 'Vino', 1, 11, 2, 12.00, 'Reserva')"));
    // The four spaces cover the units column and its gap, which puts the attribute under the
    // description. The line ends after the 32 columns, with no price or amount, and a euro copy
    // still prints it.
    const QByteArray atributo
        = test::oem(QByteArray("    ") + QByteArray("Reserva").leftJustified(32));
    const QByteArray regla = QByteArray(10, ' ') + QByteArray(20, '\xC4');
    struct Caso
    {
        const char *nombre, *moneda;
        bool copia;
        QByteArray esperado;
    };
    // In pesetas 1,5 units show as 2, but the amount is 3 because it comes from the unrounded 1,5
    // x 2,00; the rounded units would give 4.
    const Caso casos[] = {
        { "euros", "EUR", false,
            lineas({ linea("1,5", "Agua", "2,00", "3,00"), linea("2", "Vino", "12,00", "24,00"),
                atributo, regla }) },
        { "euros copy", "EUR", true, lineas({ "", "", atributo, "" }) },
        { "pesetas", "PTA", false,
            lineas({ linea("2", "Agua", "2", "3"), linea("2", "Vino", "12", "24"), atributo,
                regla }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = soloPago(1.10, c.moneda);
        p.copia = c.copia;
        p.escote = true;
        // Has to match the Mesa of the Escote rows above, or the section would find no split to
        // print.
        p.mesaEscote = 40;
        ASSERT_TRUE(EscribeLineasSoloPago(p).ok());
        // Checks the start alone, because the part of the section for the table's own lines comes
        // after the short rule and is covered by the previous test.
        EXPECT_TRUE(p.trabajo.bytes().startsWith(c.esperado)) << p.trabajo.bytes().toStdString();
    }
}

// A part's bill prints the split's rows as its share of what the part is charged, as the split
// stored it on the part's line: the rows of each part add up to its charge and the parts to the
// divided table's, in every layout (they printed the table's whole rows, 10,00 on each part).
TEST_P(SeccionSoloPagoTest, SplitRowsPrintThePartsStoredAmount)
{
    struct Fila
    {
        const char *desc;
        int unidades;
        const char *precio;
    };
    struct Caso
    {
        const char *nombre;
        std::vector<Fila> filas;
        // Amounts of the whole divided table: what is charged after the discount, and the discount
        // itself. In the second case 7,00 + 2 x 2,00 = 11,00 less 1,10 is 9,90.
        const char *cobro, *descuento;
        // Each part's rows, part by part.
        std::vector<std::vector<const char *>> importes;
        // The part's share of the discount, shown as within its rows; none when null.
        const char *incluido = nullptr;
    };
    // 10,00 does not divide by three, so the first part takes the spare cent: 3,34 + 3,33 + 3,33.
    // In the second case each part pays 9,90 / 3 = 3,30, shared by the rows' weight: 3,30 x 7/11 =
    // 2,10 and 3,30 x 4/11 = 1,20. Its share of the discount is 1,10 / 3 = 0,37.
    const Caso casos[] = {
        { "10,00 in 3", { { "Menu", 1, "10.00" } }, "10.00", "0",
            { { "3,34" }, { "3,33" }, { "3,33" } } },
        { "11,00 less 10 % in 3", { { "Paella", 1, "7.00" }, { "Vino", 2, "2.00" } }, "9.90",
            "1.10", { { "2,10", "1,20" }, { "2,10", "1,20" }, { "2,10", "1,20" } }, "0,37" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The rows of the previous case are under the same table and would be printed along with
        // these.
        sql(QStringLiteral("DELETE FROM Escote"));
        int secuencia = 1;
        for (const Fila &f : c.filas) {
            // The table's charge and discount are repeated on every row, so they are whole-table
            // figures and must not be added up over the rows.
            auto r = db().exec(QStringLiteral("INSERT INTO Escote (Departamento, Mesa, Secuencia, "
                                              "\"Desc\", Categoria, Codigo, Unidades, Importe, "
                                              "CobroDivision, DtoDivision) VALUES (1, '40', ?, ?, "
                                              "1, 10, ?, ?, ?, ?)"),
                { secuencia++, QString::fromLatin1(f.desc), f.unidades,
                    QString::fromLatin1(f.precio), QString::fromLatin1(c.cobro),
                    QString::fromLatin1(c.descuento) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        // Uses the real split instead of hand-written parts, so the test also covers that its
        // result and the printed rows agree. The whole charge is put in the first of the three
        // kinds, the one stored below as ComidaParte.
        const auto partes = charging::RepartoDeMesa(dinero(c.cobro), dinero(c.descuento),
            { dinero(c.cobro), Importe(), Importe() }, 3, QStringLiteral("EUR"), 1.10);
        // Must stop the test on a mismatch, because the loop uses the part's index to read
        // c.importes.
        ASSERT_EQ(partes.size(), c.importes.size());
        Importe mesa;
        for (size_t i = 0; i < partes.size(); ++i) {
            SCOPED_TRACE(i + 1);
            const data::ParteDivision &d = partes[i];
            mesa += d.total;
            // Table '7' plays each part in turn: its stored amounts are overwritten, and the five
            // layouts are then printed from the same rows.
            auto r = db().exec(QStringLiteral("UPDATE TiraAbierta SET Importe = ?, BaseParte = ?, "
                                              "ComidaParte = ?, BebidaParte = ?, OtrosParte = ? "
                                              "WHERE Mesa = '7'"),
                { d.total.toVariant(), d.base.toVariant(), d.partes[0].toVariant(),
                    d.partes[1].toVariant(), d.partes[2].toVariant() });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // The same rows in the two widths in use: 52 columns with the unit price, and 3 + 1 +
            // 21 + 2 + 7 = 34 without it for the compressed ticket. Units and price stay those of
            // the table; only the amount is the part's share, so 2 units at 2,00 can show 1,20.
            std::vector<QByteArray> largas, cortas;
            Importe filas;
            for (size_t k = 0; k < c.filas.size(); ++k) {
                const Fila &f = c.filas[k];
                const QByteArray precio = dinero(f.precio).toString(2).replace('.', ',').toLatin1();
                const QByteArray u = QByteArray::number(f.unidades);
                largas.push_back(
                    linea(u.constData(), f.desc, precio.constData(), c.importes[i][k]));
                cortas.push_back(test::oem(u.rightJustified(3, ' ') + " "
                    + QByteArray(f.desc).leftJustified(21, ' ') + "  "
                    + QByteArray(c.importes[i][k]).rightJustified(7, ' ')));
                filas += dinero(QByteArray(c.importes[i][k]).replace(',', '.').constData());
            }
            // Checks the expected figures themselves against the split, for example 2,10 + 1,20 =
            // 3,30, before any layout is compared with them.
            EXPECT_EQ(filas, d.total);
            auto solo = soloPago(1.10);
            solo.escote = true;
            solo.mesaEscote = 40;
            ASSERT_TRUE(EscribeLineasSoloPago(solo).ok());
            PreticketComprimido comprimido;
            // As in soloPago(), the base part is assigned first and the split fields after it, or
            // they would be overwritten.
            static_cast<Preticket &>(comprimido) = preticket(1.10, "0", "0");
            comprimido.moneda = MonedaComprimido::Euros;
            comprimido.escote = true;
            comprimido.mesaEscote = 40;
            ASSERT_TRUE(EscribeLineasComprimido(comprimido).ok());
            PreticketServicio servicio;
            static_cast<Preticket &>(servicio) = preticket(1.10, "0", "0");
            servicio.escote = true;
            servicio.mesaEscote = 40;
            ASSERT_TRUE(EscribeLineasServicio(servicio).ok());
            Preticket normal = preticket(1.10, "0", "0");
            normal.escote = true;
            normal.mesaEscote = 40;
            ASSERT_TRUE(EscribeLineasPreticket(normal).ok());
            ReciboTexto recibo;
            static_cast<Preticket &>(recibo) = preticket(1.10, "0", "0");
            recibo.moneda = MonedaDepartamento(QStringLiteral("EUR"));
            recibo.escote = true;
            recibo.mesaEscote = 40;
            ASSERT_TRUE(EscribeEscoteRecibo(recibo).ok());
            // Looks for each row anywhere in the output, since the layouts put different lines
            // around the rows.
            for (size_t k = 0; k < c.filas.size(); ++k) {
                EXPECT_TRUE(normal.trabajo.bytes().contains(largas[k]))
                    << normal.trabajo.bytes().toStdString();
                EXPECT_TRUE(recibo.trabajo.bytes().contains(largas[k]))
                    << recibo.trabajo.bytes().toStdString();
                EXPECT_TRUE(solo.trabajo.bytes().contains(largas[k]))
                    << solo.trabajo.bytes().toStdString();
                EXPECT_TRUE(comprimido.trabajo.bytes().contains(cortas[k]))
                    << comprimido.trabajo.bytes().toStdString();
                EXPECT_TRUE(servicio.trabajo.bytes().contains(largas[k]))
                    << servicio.trabajo.bytes().toStdString();
            }
            // Where a layout prints the discount under the rows, it reads as already in them:
            // the rows are the part's total, so no second reduction is printed.
            const QByteArray dto = QByteArray(c.incluido ? c.incluido : "").rightJustified(7, ' ');
            const QByteArray lineaNormal = test::oem("    "
                + QByteArray("Descuento incluido").leftJustified(32, ' ') + "  " + huecos(7) + dto);
            const QByteArray lineaCorta = test::oem(
                "    " + QByteArray("Descuento incluido").leftJustified(21, ' ') + "  " + dto);
            // Comparing with the condition tests both directions: the line must be there with a
            // discount and must not be there without one.
            EXPECT_EQ(normal.trabajo.bytes().contains(lineaNormal), c.incluido != nullptr)
                << normal.trabajo.bytes().toStdString();
            EXPECT_EQ(comprimido.trabajo.bytes().contains(lineaCorta), c.incluido != nullptr)
                << comprimido.trabajo.bytes().toStdString();
            // The spaces after the word matter: a separate discount line pads its label, while
            // "Descuento incluido" has a single space there and does not match. The casts give
            // both pointers one type, which the braced list needs.
            for (const Preticket *t : { static_cast<const Preticket *>(&normal),
                     static_cast<const Preticket *>(&comprimido) })
                EXPECT_FALSE(t->trabajo.bytes().contains("Descuento   "))
                    << t->trabajo.bytes().toStdString();
        }
        // The parts together must give back the table's charge to the cent: 3,34 + 3,33 + 3,33 =
        // 10,00, and 3 x 3,30 = 9,90.
        EXPECT_EQ(mesa, dinero(c.cobro));
    }
}

// The totals by VAT mode, currency, discount, invitation and copy, with the worked example:
// 44,00 at 1.10 less 10 % prints -4,40 (what leaves the lines' 44,00: the net 4,00 under gross
// lines would not add up), base 36,00, the tax 3,60 and 39,60 enlarged.
TEST_P(SeccionSoloPagoTest, TotalsSoloPago)
{
    const QByteArray b20 = huecos(20), b8 = huecos(8);
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        const char *total, *base, *club;
        // A percentage, unlike club, which is an amount of money.
        double dto;
        int fp0;
        bool copia, wostrin;
        QByteArray esperado;
        // What nTotalLineas holds afterwards: the total less the discounts but without any added
        // VAT. The club case prints 0,22 and leaves 0,20, and the payment section works from that
        // field.
        const char *totalFinal;
    };
    // The 21 % and 7 % cases sit on a rounding edge where base and tax must still add up to the
    // total. 10,93 / 1.07 is 10,21 and the tax 0,72; rounding the given base 10,215 up to 10,22
    // would make 10,94. With VAT added, the club discount comes off before the tax: 0,30 - 0,10 =
    // 0,20, and 10 % of it is 0,02. An invitation gets no tax added. Where kS33 is inside a padded
    // figure, its bytes count towards the width.
    const Caso casos[] = {
        { "worked example", "EUR", 1.10, "44", "40", "0", 10, 1, false, false,
            lineas({ kR52, huecos(19) + "Descuento :" + QByteArray("-4,40").rightJustified(22, ' '),
                b8 + "Base Imp. :" + QByteArray("36,00").rightJustified(32, ' '),
                b8 + "IVA10%    :" + QByteArray("3,60").rightJustified(32, ' '), kR52,
                b8 + "Total Euros IVA8%    Inc:" + (kS33 + "39,60").rightJustified(18, ' '),
                kS1 + kR52 }),
            "39,60" },
        { "worked example, copy", "EUR", 1.10, "44", "40", "0", 10, 1, true, false,
            lineas({ "", huecos(19) + "Descuento :" + QByteArray("-4,40").rightJustified(22, ' '),
                b8 + "Base Imp. :" + QByteArray("36,00").rightJustified(32, ' '),
                b8 + "IVA10%    :" + QByteArray("3,60").rightJustified(32, ' '), kR52,
                b8 + "Total Euros IVA8%    Inc:" + (kS33 + "39,60").rightJustified(18, ' '),
                kS1 + kR52 }),
            "39,60" },
        { "21 %: 10,40 is 8,60 + 1,80", "EUR", 1.21, "10.40", "8.595", "0", 0, 1, false, false,
            lineas({ kR52, b8 + "Base Imp. :" + QByteArray("8,60").rightJustified(32, ' '),
                b8 + "IVA21%    :" + QByteArray("1,80").rightJustified(32, ' '), kR52,
                b8 + "Total Euros IVA8%    Inc:" + (kS33 + "10,40").rightJustified(18, ' '),
                kS1 + kR52 }),
            "10,40" },
        { "7 %: 10,93 is 10,21 + 0,72", "EUR", 1.07, "10.93", "10.215", "0", 0, 1, false, false,
            lineas({ kR52, b8 + "Base Imp. :" + QByteArray("10,21").rightJustified(32, ' '),
                b8 + "IVA7%     :" + QByteArray("0,72").rightJustified(32, ' '), kR52,
                b8 + "Total Euros IVA8%    Inc:" + (kS33 + "10,93").rightJustified(18, ' '),
                kS1 + kR52 }),
            "10,93" },
        { "18 % ignores the discount", "EUR", 1.18, "11.80", "10", "0", 10, 1, false, false,
            lineas({ kR52,
                huecos(9)
                    + "Total Euros IVA18%     Inc:" + QByteArray("11,80").rightJustified(16, ' '),
                kS1 + kR52 }),
            "11,80" },
        { "added, club 0,10 off 0,30", "EUR", 0.10, "0.30", "0.30", "0.10", 0, 1, false, false,
            lineas({ kR52, b20 + "Descuento :" + QByteArray(" -0,10").rightJustified(21, ' '), "",
                b20 + "Subtotal  :" + QByteArray("0,20").rightJustified(21, ' '),
                b20 + "IVA16%    :" + QByteArray("0,02").rightJustified(21, ' '),
                b20 + QByteArray(32, '\xC4'),
                b20 + "Total Euros.:" + (kS33 + "0,22").rightJustified(19, ' ') }),
            "0,20" },
        { "added at 7 %, copy", "EUR", 0.07, "10", "10", "0.10", 0, 1, true, false,
            lineas({ "", "", "", "", "", "", "", "" }), "9,90" },
        { "added, lWostrin", "EUR", 0.07, "10", "10", "0", 0, 1, false, true,
            lineas({ kR52, b20 + "Total Euros.:" + (kS33 + "10,70").rightJustified(19, ' ') }),
            "10,00" },
        { "added invitation", "EUR", 0.10, "10", "10", "0", 0, 6, false, false,
            lineas({ kR52, b20 + "Total Euros.:" + QByteArray("10,00").rightJustified(19, ' ') }),
            "10,00" },
        { "added pesetas, copy too", "PTA", 0.25, "1000", "1000", "0", 0, 1, true, false,
            lineas({ "", b20 + "Subtotal  :" + QByteArray("1.000").rightJustified(21, ' '),
                b20 + "IVA7%         :" + QByteArray("250").rightJustified(21, ' '),
                b20 + "Total Pts.:" + QByteArray("1.250").rightJustified(21, ' ') }),
            "1.000,00" },
        { "included pesetas, copy", "PTA", 1.10, "1100", "1000", "0", 0, 1, true, false,
            lineas({ "", "", kS1 + kR52 }), "1.100,00" },
        { "other currency", "USD", 1.10, "10", "10", "0", 0, 1, false, false,
            lineas({ kR52, kS1 + kR52 }), "10,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The payment method is read from the table's stored line and not from the ticket, so the
        // invitation case (6) has to be set up in the database. Every case writes it, because the
        // row outlives the iteration.
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '7'").arg(c.fp0));
        Param.lWostrin = QString::fromLatin1(c.wostrin ? "1" : "0");
        auto p = soloPago(c.factor, c.moneda);
        p.copia = c.copia;
        // Stands in for EscribeLineasSoloPago, which normally fills both sums before the totals
        // are written. Setting them by hand allows bases such as 8.595 that fall on a rounding
        // edge.
        p.nTotalLineas = dinero(c.total);
        p.nBaseLineas = dinero(c.base);
        p.dtoClub = dinero(c.club);
        p.dto = c.dto;
        ASSERT_TRUE(EscribeTotalesSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        // The second argument groups the thousands, as in "1.100,00".
        EXPECT_EQ(p.nTotalLineas.toString(2, true), QString::fromLatin1(c.totalFinal));
    }
}

// The payment slots: a cash slot with VAT included prints the total when a cent away, a peseta
// slot with VAT added goes to the even whole, an invitation prints who authorised it and its
// kind, and the sales screen's bill prints no cash line.
TEST_P(SeccionSoloPagoTest, PaymentSlotsSoloPago)
{
    // The method's name fills a field of ten: "Efectivo" and its NUL make nine and one space
    // completes it, whereas the ten letters of "Invitación" leave no room for the NUL.
    const QByteArray efectivo = "Efectivo" + kCero + " ";
    const QByteArray invitacion = "Invitaci\xa2n"; // cut to 10, its NUL dropped
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        // An initializer_list does not own its elements. They live as long as casos, so a Caso
        // copied out of this test would be left pointing at nothing.
        std::initializer_list<test::SlotMesa> pagos;
        const char *total;
        Llamador llamador;
        QByteArray esperado;
    };
    // Slots hold amounts without VAT and print with it: 10,00 x 1.10 = 11,00. One cent from the
    // total 11,01 prints the total, two cents from 11,02 keeps 11,00. In pesetas 10 x 1.25 = 12,5
    // goes down to 12 and 14 x 1.25 = 17,5 up to 18. A second slot starts in column 20, below the
    // first method's name, since 5 + the 15 characters of "Forma de Pago: " make 20.
    const Caso casos[] = {
        { "included, a cent under the total", "EUR", 1.10, { { "10.00", 1 } }, "11.01",
            Llamador::Otro,
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + efectivo + ": "
                    + (kS33 + "11,01").rightJustified(21, ' '),
                "", "" }) },
        { "included, two cents over", "EUR", 1.10, { { "10.00", 1 } }, "11.02", Llamador::Otro,
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + efectivo + ": "
                    + (kS33 + "11,00").rightJustified(21, ' '),
                "", "" }) },
        { "added pesetas, halves to even", "PTA", 0.25, { { "10", 1 }, { "14", 1 } }, "24",
            Llamador::Otro,
            lineas({ huecos(5) + "Forma de Pago: " + efectivo + ": "
                    + QByteArray("12").rightJustified(21, ' '),
                huecos(20) + efectivo + ": " + QByteArray("18").rightJustified(21, ' '), "",
                "" }) },
        { "invitation", "EUR", 1.10, { { "5.00", 6, "7", "X~BENITO" } }, "5.50", Llamador::Otro,
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + invitacion + ":"
                    + (kS33 + "5,50").rightJustified(21, ' '),
                kS1 + huecos(5) + "Aut 7XBE NITO" + kCero, kS1 + huecos(5) + "Bono Personal", "",
                "" }) },
        { "from the sales screen", "EUR", 1.10, { { "10.00", 1 } }, "11.00", Llamador::Ventas,
            lineas({ "", "" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // SetUp has already written table '7', and the previous case its slots; they are removed
        // so that mesa() leaves this case's payments alone.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa(c.pagos);
        auto p = soloPago(c.factor, c.moneda);
        // The total the slots are compared with for the one-cent rule; in a full ticket the totals
        // section has left it here.
        p.nTotalLineas = dinero(c.total);
        p.llamador = c.llamador;
        ASSERT_TRUE(EscribePagosSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// The closing lines: the thanks by language on a first print and a copy, the bill's signature
// form, and the feed and cut by the profile and l5000.
TEST_P(SeccionSoloPagoTest, ClosingLinesSoloPago)
{
    // The profile is a global too. A recognisable cut command lets the expected bytes show where
    // the cut falls, and whether there is one.
    printing::Perfil.cImpCorte = QStringLiteral("\x1dV");
    const QByteArray corte = "\x1dV";
    const QByteArray es = kS33 + "    GRACIAS POR SU VISITA";
    struct Caso
    {
        const char *nombre, *gracias, *idioma, *firmaPreticket, *l5000;
        bool copia, staging;
        // Zero is a roll, which ends with the feed and the cut; 60 is a paged printer, which gets
        // neither from the profile.
        int lineasPerfil;
        QByteArray esperado;
    };
    // The ending on a roll: four empty lines to feed the paper and then the cut, in that order, so
    // that the last text is past the blade.
    const QByteArray fin = lineas({ "", "", "", "", corte });
    // An empty language counts as Spanish, like "1". A copy blanks the Spanish thanks but prints
    // the English one in full. On a paged printer l5000 adds four empty lines without a cut, and
    // inside a close neither they nor the signature form are printed, which leaves the section
    // empty.
    const Caso casos[] = {
        { "Spanish", "1", "", "0", "0", false, false, 0, lineas({ es }) + fin },
        { "Spanish copy", "1", "1", "0", "0", true, false, 0, lineas({ "" }) + fin },
        { "English copy", "1", "2", "0", "0", true, false, 0,
            lineas({ kS33 + "    THANKS FOR YOUR VISIT" }) + fin },
        { "signature form", "0", "", "1", "0", false, false, 60,
            lineas({ "", kS1 + "   Nombre/Name:" + QByteArray(35, '_'),
                "      \xDA" + QByteArray(25, '\xC4') + "\xBF", "", huecos(40) + "Hab:_____", "",
                "", kS1 + "      \xC0" + QByteArray(25, '\xC4') + "\xD9" }) },
        { "signature form in a close", "0", "", "1", "0", false, true, 60, QByteArray() },
        { "paged with l5000", "0", "", "0", "1", false, false, 60, lineas({ "", "", "", "" }) },
        { "paged with l5000 in a close", "0", "", "0", "1", false, true, 60, QByteArray() },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All the switches and the profile's line count are set for every case, so the order of
        // the cases does not affect the result.
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lFirmaPreticket = QString::fromLatin1(c.firmaPreticket);
        Param.l5000 = QString::fromLatin1(c.l5000);
        printing::Perfil.nImpLineas = c.lineasPerfil;
        auto p = soloPago(1.10);
        p.cIdiomaHuesped = QString::fromLatin1(c.idioma);
        p.copia = c.copia;
        p.staging = c.staging;
        ASSERT_TRUE(EscribeCierreSoloPago(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }
}

// TEST_P only registers a pattern; without this instantiation none of the tests above would run.
KUZ_INSTANTIATE_DB_TEST(SeccionSoloPagoTest);

} // namespace
