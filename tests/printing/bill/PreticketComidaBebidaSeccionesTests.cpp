// The food and drink bill's sections byte for byte over small tables: the header forms with
// their translations and the waiter's field, the order-line table, the totals by VAT mode,
// currency and the charge's food and drink discounts, the payment slots and the closing lines.
#include "printing/bill/PreticketComidaBebida.h"

#include "platform/core/Clock.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/SeccionFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace secciones_comida_bebida {
namespace {

using test::lineas;

// Built from a count because a "\0" literal would be taken as an empty C string and the NUL lost.
// The payment lines hold such a byte after the method's name and at the end of the room lines.
const QByteArray kCero(1, '\0');
// 52 columns, one short of kRegla, so the two rules are not interchangeable: client block 2 is
// drawn with this one and client block 1 with kRegla.
const QByteArray kR52(52, '\xC4');

// Keeps the number of blanks readable in the expected lines, where a column too many or too few
// fails the comparison.
QByteArray huecos(int n)
{
    return QByteArray(n, ' ');
}

// Takes the amount with a decimal point, unlike the printed text with its comma. The parsed result
// is dereferenced unchecked, so pass only literals that are valid amounts.
Importe dinero(const char *t)
{
    return *Importe::fromText(QString::fromLatin1(t));
}

// Right-aligned in `w` columns, as the fields of the bill are.
QByteArray der(const QByteArray &t, int w)
{
    // A text longer than `w` comes back whole, not cut. Control bytes count as columns too:
    // der(kS33 + "11,00", 18) pads by the length of the escape sequence plus the five characters,
    // so it starts with fewer blanks than der("11,00", 18).
    return t.rightJustified(w, ' ');
}

QByteArray izq(const QByteArray &t, int w)
{
    // Pads only; a longer text keeps its full length. Where the bill cuts a description, the
    // expected value has to cut it first with left().
    return t.leftJustified(w, ' ');
}

// A hotel whose rooms all hold one guest, noting each room it is asked about.
class HuespedDePrueba : public test::EnlaceHotelFalso
{
public:
    // Each question is kept as "room/department", so a test can check which rooms were asked about
    // and how often. The name carries an umlaut so that its conversion to the printer's code page
    // is exercised as well.
    QString NombreHuespedHabitacion(const QVariant &habitacion, int dpto) override
    {
        preguntas << QStringLiteral("%1/%2").arg(habitacion.toString()).arg(dpto);
        return QStringLiteral("Müller, Hans");
    }
    // Not noted in `preguntas`, so asking for the language does not disturb the count of name
    // queries.
    QString IdiomaHabitacion(const QVariant &, int) override { return QStringLiteral("DE"); }
    QStringList preguntas;
};

// The sections read their switches from process-wide variables (Param, Perfil, lIdiomaActual and
// others) and their rows from the database. SetUp and TearDown therefore put that state back
// around each test, while the tests that loop over cases reset in the loop what their cases
// change.
class PreticketComidaBebidaSeccionTest : public test::SeccionPreticketTest
{
protected:
    // The base class comes first because it prepares the database or decides to skip; after a skip
    // nothing below may touch it. mesa({}) then leaves table 7 with lines but no payment, which
    // the header and totals tests use as it stands.
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        if (IsSkipped())
            return;
        // The header prints date and time, so the clock is pinned; the expected lines carry it as
        // "31-12-2026 / 23:59".
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        test::apagaInterruptoresCabecera();
        apaga();
        Param.cImpuesto = QStringLiteral("IVA");
        // This setting and cImpuesto are not among the switches that apaga() turns off, so they
        // get their values here.
        Param.lPrecioInvitacionCero = QStringLiteral("0");
        lLeeDeTemporal = false;
        mesa({});
    }
    // googletest calls this even when SetUp skipped. The globals outlive the test object, so a
    // language, a hotel link or an all-inclusive mark left behind would change the bills of the
    // next test. The base class is torn down last, the reverse of SetUp.
    void TearDown() override
    {
        Clock::reset();
        hotel::InstalaEnlaceHotel(nullptr);
        lIdiomaActual = 1;
        lDtoAbonadoAplicado = false;
        cHabitacionAllInc.clear();
        cTextoDonativo.clear();
        cIdioma1.clear();
        cNIF.clear();
        apaga();
        SeccionPreticketTest::TearDown();
    }
    // The switches these sections read, all off.
    static void apaga()
    {
        // The switches are texts, "0" or "1", hence the list of string pointers. A switch that a
        // case turns on must be listed here, or it stays on for the cases after it.
        for (QString *k : { &Param.lImpH5000, &Param.lAmpliaMesa, &Param.lGracias, &Param.lFirma,
                 &Param.lFirmaPreticket, &Param.lAlemán, &Param.lDrumelo, &Param.lTextoDevolucion,
                 &Param.l5000, &Param.PreFactura, &Param.lFenko, &Param.lYevro,
                 &Param.lTicketconTips, &Param.lDonativo, &Param.lLaser,
                 &Param.lImprimeNomCamareroTicket, &Param.lInviCoste, &Param.lBotonInvi,
                 &Param.lInvitacionSinIva, &Param.lTavon, &Param.lWostrin, &Param.lTIncluido })
            *k = QStringLiteral("0");
        // A path and not a switch: it is emptied so that no footer file is read unless a case
        // names one.
        Param.lRutaFicheroPie.clear();
    }
    // The factor chooses the VAT mode as well as the rate: 1.10 is 10 % already inside the prices,
    // 0.10 is 10 % added on top, and 0 is added mode without VAT.
    PreticketSoloPago cuenta(double factor, const char *moneda = "EUR")
    {
        PreticketSoloPago p;
        // Only the base part is assigned, and before the other fields, so that nothing set below
        // can be overwritten by it.
        static_cast<Preticket &>(p) = preticket(factor, "0", "0");
        p.moneda = MonedaDepartamento(QString::fromLatin1(moneda));
        // Waiter 12, 4 covers and ticket 815 are the numbers the expected headers show. The
        // waiter's code must match the Personal row that the header test inserts.
        p.nCodCamarero = 12;
        p.comensales = 4;
        p.nTiquet = 815;
        // Any caller but the sales screen; Llamador::Ventas drops payment lines, so the tests that
        // want it set it themselves.
        p.llamador = Llamador::Otro;
        return p;
    }
    // A section can succeed and still log a value it could not read as a number, so the tests
    // check this count apart from ok(). It runs over the whole table, which is why the loops using
    // it empty the table before each case.
    int errores()
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt();
    }
};

// The document and table lines by the switches: the "Factura" lines translate their three
// labels and give the waiter 4 columns, the "Tiquet" lines translate only their first and give
// 3; the margin form is never translated and shows the waiter's code; the heading names euros
// in pesetas too and is translated as one text.
TEST_P(PreticketComidaBebidaSeccionTest, HeaderFormsComidaBebida)
{
    // The keys must match the printed labels to the last blank. Only Idioma2 is filled, so
    // language 2 translates and language 1 leaves the Spanish text. The waiter and covers labels
    // have rows too, which makes their staying Spanish on the ticket line a result of the form and
    // not of an absent translation.
    sql(QStringLiteral(
        "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (12, 'Pedro Gil');"
        "INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, Idioma5) VALUES "
        "('Tiquet    : ', '', 'Ticket    : ', '', '', ''),"
        "('Factura   : ', '', 'Invoice   : ', '', '', ''),"
        "('Camarero: ', '', 'Waiter  : ', '', '', ''),"
        "('  Pax: ', '', '  Cov: ', '', '', ''),"
        "('Mesa      : ', '', 'Table     : ', '', '', ''),"
        "('Uni  Descripción                          P/U    Eur.', '', "
        "'Qty  Description                          P/U    Eur.', '', '', ''),"
        "('Uni  Descripción                     P/U    Eur.', '', "
        "'Qty  Description                     P/U    Eur.', '', '', '')"));
    const QByteArray fecha = "31-12-2026 / 23:59";
    // This local hides the fixture's mesa() method, which therefore cannot be called by its plain
    // name in this test.
    const QByteArray mesa = "Mesa      :    7" + huecos(9) + fecha;
    // The accented letter takes two bytes in the source's UTF-8 but one column on paper, so the
    // expected text goes through the same conversion as the bill.
    const QByteArray uni = test::oem("Uni  Descripción                          P/U    Eur.");
    // The margin form shifts the heading right by 5 and takes 5 blanks out of the description
    // column, so the price and amount headings stay in the same columns.
    const QByteArray uniMargen
        = huecos(5) + test::oem("Uni  Descripción                     P/U    Eur.");
    const QByteArray margen = huecos(5) + "Mesa      :    7" + huecos(9) + fecha;
    const QByteArray camareroMargen = huecos(5) + "Camarero  :   12       Pax  :    4";
    // h5000 selects the margin form, amplia the enlarged table number, porNombre the waiter's name
    // instead of the code, staging a bill printed inside a close, and albaran a delivery note,
    // which shows its own number in place of the ticket's.
    struct Caso
    {
        const char *nombre;
        bool h5000, amplia, porNombre, staging, albaran;
        int idioma;
        const char *moneda;
        QByteArray esperado;
    };
    // The waiter's field shows the width: "Pedro Gil" becomes "Ped" on a ticket and "Pedr" in a
    // close, and code 12 gets one or two blanks in front. A delivery note has no waiter, and in a
    // close no covers either. In language 2 the margin form translates the ticket label and the
    // heading, while its table and waiter lines stay Spanish.
    const Caso casos[] = {
        { "by code", false, false, false, false, false, 1, "EUR",
            lineas(
                { "Tiquet    :       815  Camarero:  12  Pax:    4", mesa, kRegla, uni, kRegla }) },
        { "by name, cut to 3", false, false, true, false, false, 1, "EUR",
            lineas(
                { "Tiquet    :       815  Camarero: Ped  Pax:    4", mesa, kRegla, uni, kRegla }) },
        { "in a close by name, cut to 4", false, false, true, true, false, 1, "EUR",
            lineas({ "Factura   :       815    Camarero: Pedr  Pax:    4", mesa, kRegla, uni,
                kRegla }) },
        { "in a close by code", false, false, false, true, false, 1, "EUR",
            lineas({ "Factura   :       815    Camarero:   12  Pax:    4", mesa, kRegla, uni,
                kRegla }) },
        { "margin keeps the code", true, false, true, false, false, 1, "EUR",
            lineas({ huecos(5) + "Tiquet    :       815", margen, camareroMargen, kRegla, uniMargen,
                kRegla }) },
        { "enlarged table", false, true, false, false, false, 1, "EUR",
            lineas({ "Tiquet    :       815  Camarero:  12  Pax:    4",
                "Mesa      : " + kS33 + "   7" + huecos(9) + kS1 + fecha + kS1, kRegla, uni,
                kRegla }) },
        { "delivery note", false, false, false, false, true, 1, "EUR",
            lineas({ "Albaran   :        33    Pax  :    4", mesa, kRegla, uni, kRegla }) },
        { "delivery note in a close", false, false, false, true, true, 2, "EUR",
            lineas({ "Albaran   :        33", "Table     :    7" + huecos(9) + fecha, kRegla,
                test::oem("Qty  Description                          P/U    Eur."), kRegla }) },
        { "pesetas still in euros", false, false, false, false, false, 1, "PTA",
            lineas(
                { "Tiquet    :       815  Camarero:  12  Pax:    4", mesa, kRegla, uni, kRegla }) },
        { "translated ticket", false, false, false, false, false, 2, "EUR",
            lineas({ "Ticket    :       815  Camarero:  12  Pax:    4",
                "Table     :    7" + huecos(9) + fecha, kRegla,
                test::oem("Qty  Description                          P/U    Eur."), kRegla }) },
        { "translated invoice", false, false, false, true, false, 2, "EUR",
            lineas({ "Invoice   :       815    Waiter  :   12  Cov:    4",
                "Table     :    7" + huecos(9) + fecha, kRegla,
                test::oem("Qty  Description                          P/U    Eur."), kRegla }) },
        { "translated margin", true, false, false, false, false, 2, "EUR",
            lineas({ huecos(5) + "Ticket    :       815", margen, camareroMargen, kRegla,
                huecos(5) + test::oem("Qty  Description                     P/U    Eur."),
                kRegla }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every switch and the language that the cases vary are written on each pass, with "0" as
        // well as "1", so no case inherits a setting from the one before it.
        Param.lImpH5000 = QString::fromLatin1(c.h5000 ? "1" : "0");
        Param.lAmpliaMesa = QString::fromLatin1(c.amplia ? "1" : "0");
        Param.lImprimeNomCamareroTicket = QString::fromLatin1(c.porNombre ? "1" : "0");
        lIdiomaActual = c.idioma;
        auto p = cuenta(1.10, c.moneda);
        p.staging = c.staging;
        p.albaran = c.albaran;
        // The note's number goes with its flag; 33 replaces 815 on the first line of a delivery
        // note.
        p.nAlbaran = c.albaran ? 33 : 0;
        ASSERT_TRUE(EscribeCabeceraComidaBebida(p).ok());
        // The whole output is compared, so an extra escape byte or blank line fails as surely as a
        // wrong figure.
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
    }

    // The room line after the table line, indented in the margin form; the guest's language
    // is kept for the closing block. A table without a room asks the hotel nothing.
    auto hotel = std::make_shared<HuespedDePrueba>();
    // The local variable does not get in the way of the namespace: a name before :: is looked up
    // only among namespaces and types. The test keeps its own shared pointer in order to read
    // `preguntas` at the end.
    hotel::InstalaEnlaceHotel(hotel);
    // The last case above left language 2 on, and the room line is checked in Spanish.
    lIdiomaActual = 1;
    Param.lImprimeNomCamareroTicket = QStringLiteral("0");
    Param.lAmpliaMesa = QStringLiteral("0");
    const QByteArray huesped = test::oem("Hab: 101 - Müller, Hans");
    for (const bool margen : { false, true }) {
        SCOPED_TRACE(margen ? "room, margin" : "room");
        Param.lImpH5000 = QString::fromLatin1(margen ? "1" : "0");
        auto p = cuenta(1.10);
        // The room is put into the rows the bill has already loaded, not into the database.
        // front() needs at least one row, which the fixture's mesa({}) in SetUp provided.
        p.lineas.filas.front().setValue(QStringLiteral("Habitacion"), QStringLiteral("101"));
        ASSERT_TRUE(EscribeCabeceraComidaBebida(p).ok());
        // Lines end in CR LF, so splitting at LF leaves the CR on each piece; that is why '\r' is
        // added to the expected text. The size is asserted before l[3] is read.
        const QList<QByteArray> l = p.trabajo.bytes().split('\n');
        ASSERT_GE(l.size(), 4);
        // The room follows the table line: index 2 after the ticket and table lines, index 3 in
        // the margin form, which puts a separate waiter line in between.
        EXPECT_EQ(l[margen ? 3 : 2], (margen ? huecos(5) : QByteArray()) + huesped + '\r');
        EXPECT_EQ(p.cIdiomaHuesped, QStringLiteral("DE"));
    }
    auto p = cuenta(1.10);
    // An empty room must count as no room at all, so neither the label nor a question to the hotel
    // may appear.
    p.lineas.filas.front().setValue(QStringLiteral("Habitacion"), QString());
    ASSERT_TRUE(EscribeCabeceraComidaBebida(p).ok());
    EXPECT_FALSE(p.trabajo.bytes().contains("Hab: "));
    // One question for each of the two bills with a room, 101 in department 1. A third entry would
    // mean that the bill without a room, or a second lookup for the same bill, had reached the
    // hotel.
    EXPECT_EQ(hotel->preguntas, QStringList(2, QStringLiteral("101/1")));
}

// An order line: units in `anchoUds`, the description in 32 (or cut), price in 6, amount in 7.
QByteArray pedido(int anchoUds, const char *u, const QByteArray &d, const char *pu, const char *t)
{
    // With 4 columns for the units the line adds up to 4 + 1 + 32 + 2 + 6 + 1 + 7 = 53, the width
    // of kRegla; with 3 it is 52. Padding is by bytes and done before the conversion, which suits
    // the ASCII texts used here.
    return test::oem(der(u, anchoUds) + " " + d + "  " + der(pu, 6) + " " + der(t, 7));
}

// The form of whole units on a euro bill, zero included.
QByteArray linea4(const char *u, const char *d, const char *pu, const char *t)
{
    return pedido(4, u, izq(d, 32), pu, t);
}

// The form of fractional units, of peseta bills and of the split table's rows, the last even when
// their units are whole.
QByteArray linea3(const char *u, const char *d, const char *pu, const char *t)
{
    return pedido(3, u, izq(d, 32), pu, t);
}

// The grouped lines' forms by currency, units, the invitation at cost, the margin form, zero
// units and the invitation key, with what each adds to the sums; then the split table's rows,
// in euros whatever the currency. The rows printed before the first group's rule are compared.
TEST_P(PreticketComidaBebidaSeccionTest, OrderLineTableComidaBebida)
{
    // Three products tell the cost rules apart: Ensalada has a cost of 1, Pan has no cost and a
    // fixed price, and Tarta has no cost but a free price. The fixture's own lines are removed so
    // that only a case's rows are summed.
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta;"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, PrecioCoste, "
        "PrecioLibre) VALUES (1, 10, 'Ensalada', 0, 1, 0), (1, 11, 'Pan', 0, 0, 0), "
        "(1, 12, 'Tarta', 0, 0, 1)"));
    // One row of the open table. Units and amount stay as text until the database takes them, and
    // a tipoCargo of "I" marks the line as an invitation.
    struct Fila
    {
        int codigo;
        const char *unidades, *importe, *desc, *tipoCargo;
    };
    // The cases fill this by position, so the settings between fp0 and totalPantalla must be
    // written out, in this order, even where they equal the defaults. base and total are the sums
    // the section must leave in the bill: the net with 4 decimals and the total with 2.
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        std::vector<Fila> filas;
        const char *fp0 = "1"; // 6 is the invitation
        const char *inviCoste = "0", *h5000 = "0", *botonInvi = "0", *sinIva = "0";
        const char *totalPantalla = "10";
        QList<QByteArray> esperado;
        const char *base, *total;
    };
    // 38 characters, longer than either limit: the normal form cuts it to 32 and the margin form
    // to 25.
    const char *largo = "Ensalada de la casa con queso de cabra";
    // Lines round their net before it is summed: 17,00 / 1,10 = 15,4545 and 0,10 / 1,10 = 0,0909
    // make 15,5454, where 17,10 / 1,10 at once would give 15,5455. Pesetas round only what is
    // shown: 8,50 prints as 9, yet two units make 17. A line printed as INVITACION still adds its
    // 17,00. The margin form prints 17,00 at cost but sums 2 x 1,00 = 2,00. Another currency
    // prints nothing and totals 0,00, though its net still sums.
    const Caso casos[] = {
        { "euros whole and fractional", "EUR", 1.10,
            { { 10, "2", "8.50", "Ensalada", "" }, { 11, "1.5", "0.10", "Pan", "" } }, "1", "0",
            "0", "0", "0", "10",
            { linea4("2", "Ensalada", "8,50", "17,00"), linea3("1,5", "Pan", "0,10", "0,15") },
            "15,5909", "17,15" },
        { "pesetas", "PTA", 1.10, { { 10, "2", "8.50", "Ensalada", "" } }, "1", "0", "0", "0", "0",
            "10", { linea3("2", "Ensalada", "9", "17") }, "15,4545", "17,00" },
        { "a description cut to 32, a price cut to 6", "EUR", 1.10,
            { { 10, "1", "8765.25", largo, "" } }, "1", "0", "0", "0", "0", "10",
            { pedido(4, "1", QByteArray(largo).left(32), "8765,2", "8765,25") }, "7968,4091",
            "8765,25" },
        { "at cost, VAT included", "EUR", 1.10,
            { { 10, "2", "8.50", "Ensalada", "" }, { 11, "1.5", "0.10", "Pan", "" } }, "6", "1",
            "0", "0", "0", "10",
            { linea4("2", "Ensalada", "1,00", "2,00"), linea3("1,5", "Pan", "0,00", "0,00") },
            "2,0000", "2,00" },
        { "at cost, a free price without cost at its price", "EUR", 1.10,
            { { 12, "1", "4.00", "Tarta", "" } }, "6", "1", "0", "0", "0", "10",
            { linea4("1", "Tarta", "4,00", "4,00") }, "4,0000", "4,00" },
        { "at cost without VAT, a free price at 0", "EUR", 1.10,
            { { 12, "1", "4.00", "Tarta", "" } }, "6", "1", "0", "0", "1", "10",
            { linea4("1", "Tarta", "0,00", "0,00") }, "0,0000", "0,00" },
        { "at cost, VAT added, no cost: its price", "EUR", 0.10, { { 11, "2", "1.25", "Pan", "" } },
            "6", "1", "0", "0", "0", "10", { linea4("2", "Pan", "1,25", "2,50") }, "2,5000",
            "2,50" },
        { "margin form: its price even at cost", "EUR", 1.10,
            { { 10, "2", "8.50", largo, "" }, { 11, "1.5", "0.10", "Pan", "" } }, "6", "1", "1",
            "0", "0", "10",
            { pedido(4, "2", QByteArray(largo).left(25), "8,50", "17,00"),
                linea3("1,5", "Pan", "0,00", "0,00") },
            "2,0000", "2,00" },
        { "zero units hidden while the table shows a total", "EUR", 1.10,
            { { 10, "0", "8.50", "Ensalada", "" }, { 11, "1", "0.10", "Pan", "" } }, "1", "0", "0",
            "0", "0", "10", { linea4("1", "Pan", "0,10", "0,10") }, "0,0909", "0,10" },
        { "zero units shown on a table worth 0", "EUR", 1.10,
            { { 10, "0", "8.50", "Ensalada", "" } }, "1", "0", "0", "0", "0", "0",
            { linea4("0", "Ensalada", "8,50", "0,00") }, "0,0000", "0,00" },
        { "zero units in pesetas", "PTA", 1.10, { { 10, "0", "8.50", "Ensalada", "" } }, "1", "0",
            "0", "0", "0", "10", { linea3("0", "Ensalada", "9", "0") }, "0,0000", "0,00" },
        { "an invitation among other lines", "EUR", 1.10,
            { { 10, "2", "8.50", "Ensalada", "I" }, { 11, "1", "0.10", "Pan", "" } }, "1", "0", "0",
            "1", "0", "10",
            { test::oem(der("2", 4) + " " + izq("Ensalada", 32) + "  " + "    INVITACION"),
                linea4("1", "Pan", "0,10", "0,10") },
            "15,5454", "17,10" },
        { "another currency prints no line, VAT added still sums", "USD", 0.10,
            { { 10, "2", "8.50", "Ensalada", "" } }, "1", "0", "0", "0", "0", "10", {}, "17,0000",
            "0,00" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Rows go in before cuenta() builds the bill, and the table is emptied first so that no
        // line of the previous case is counted.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        int secuencia = 0;
        for (const Fila &f : c.filas) {
            // Department 1 and table 7 are the ones the bill prints, and the state has to be open.
            // The sequence starts again at 1 for each case and keeps the rows in the order they
            // are written.
            auto r = db().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, "
                               "Albaran, Camarero, TipoCargo, Fp0, Imp0) VALUES (1, '7', ?, 1, "
                               "?, ?, ?, ?, 'Abierta', 0, 0, 3, ?, ?, '1')"),
                { ++secuencia, f.codigo, QString::fromLatin1(f.unidades),
                    QString::fromLatin1(f.importe), QString::fromLatin1(f.desc),
                    QString::fromLatin1(f.tipoCargo), QString::fromLatin1(c.fp0) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        Param.lInviCoste = QString::fromLatin1(c.inviCoste);
        Param.lImpH5000 = QString::fromLatin1(c.h5000);
        Param.lBotonInvi = QString::fromLatin1(c.botonInvi);
        Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
        auto p = cuenta(c.factor, c.moneda);
        // The total shown on screen, independent of the rows. It decides whether a line of zero
        // units prints: at 10 the line is hidden on a euro bill, at 0 it appears.
        p.venta.total = dinero(c.totalPantalla);
        ASSERT_TRUE(EscribeLineasComidaBebida(p).ok());
        QList<QByteArray> filas = p.trabajo.bytes().split('\n');
        QList<QByteArray> pedidos;
        for (QByteArray &l : filas) {
            // Drops the CR left by the split at LF. The loop works on references because it
            // changes the pieces in place; on the empty piece after the last line chop does
            // nothing.
            l.chop(1);
            // The first rule closes the lines of the group; what comes after it is left out of
            // this comparison.
            if (l == kRegla)
                break;
            pedidos << l;
        }
        EXPECT_EQ(pedidos, c.esperado) << p.trabajo.bytes().toStdString();
        // Four decimals, since the net carries more than cents and a difference in the third or
        // fourth place would later shift a total.
        EXPECT_EQ(p.nBaseLineas.toString(4), QString::fromLatin1(c.base));
        EXPECT_EQ(p.nTotalLineas.toString(2), QString::fromLatin1(c.total));
    }

    // The split table's rows, in euros on a peseta bill, with their attribute, then the short
    // separator before the bill's own lines.
    sql(QStringLiteral(
        "DELETE FROM TiraAbierta; DELETE FROM Escote; INSERT INTO TiraAbierta (Departamento, "
        "Mesa, Secuencia, Categoria, Codigo, Unidades, Importe, \"Desc\", Edo, N_Tiquet, "
        "Albaran, Camarero, Escote, MesaEscote) VALUES (1, '7', 1, 1, 11, 1, '0.10', 'Pan', "
        "'Abierta', 0, 0, 3, 1, 40);"
        "INSERT INTO Escote (Departamento, Mesa, Secuencia, \"Desc\", Categoria, Codigo, "
        "Unidades, Importe, Atributo) VALUES (1, '40', 1, 'Agua', 1, 10, 1.5, 2.00, NULL), "
        "(1, '40', 2, 'Vino', 1, 11, 2, 12.00, 'Reserva')"));
    auto p = cuenta(1.10, "PTA");
    // The flag and the table number are set on the bill by hand, because cuenta() leaves them
    // alone.
    p.escote = true;
    p.mesaEscote = 40;
    ASSERT_TRUE(EscribeLineasComidaBebida(p).ok());
    // Agua is 1,5 x 2,00 = 3,00 and Vino 2 x 12,00 = 24,00, with decimals although the bill is in
    // pesetas. The bill's own Pan at 0,10 follows the peseta form and rounds to 0. Only the
    // beginning is compared; the rule and sums after it are free.
    EXPECT_TRUE(p.trabajo.bytes().startsWith(lineas({ linea3("1,5", "Agua", "2,00", "3,00"),
        linea3("2", "Vino", "12,00", "24,00"), test::oem("    " + izq("Reserva", 32)),
        huecos(10) + QByteArray(20, '\xC4'), linea3("1", "Pan", "0", "0") })))
        << p.trabajo.bytes().toStdString();
}

// The totals by VAT mode, currency, club discount and percentage, with the charge's food and
// drink percentages: every tax label with the department's own rate; with VAT included a club
// discount is a food or drink line and the total is worked afresh from the net sum; with VAT
// added a food or drink percentage of 1 takes nothing off again.
TEST_P(PreticketComidaBebidaSeccionTest, TotalsComidaBebida)
{
    // The two VAT modes have their own layout: the lines with VAT included start at column 8,
    // those with VAT added at column 20.
    const QByteArray b20 = huecos(20), b8 = huecos(8);
    const auto base = [&](const char *t) { return b8 + "Base Imp. :" + der(t, 32); };
    // The label is the tax name joined to the rate taken from the factor, as in "IVA21%" for 1.21,
    // padded to 10 columns before the colon.
    const auto iva
        = [&](const char *etq, const char *t) { return b8 + izq(etq, 10) + ":" + der(t, 32); };
    // Takes a QByteArray because the final total may carry kS33 in front. Those bytes use up part
    // of the 18 columns, so the enlarged figure has fewer blanks before it.
    const auto total = [&](const char *etq, const QByteArray &t) {
        return b8 + "Total Euros " + izq(etq, 8) + " Inc:" + der(t, 18);
    };
    // The amount is passed with its minus sign. This is the percentage's line, and the club's too
    // when both apply.
    const auto descuento = [&](const char *t) { return b8 + "Descuento :" + der(t, 32); };
    const auto sub = [&](const char *t) { return b20 + "Subtotal  :" + der(t, 21); };
    const auto ivaA
        = [&](const char *etq, const char *t) { return b20 + izq(etq, 10) + ":" + der(t, 21); };
    // The total of the added mode has no tax label and gives its amount 19 columns instead of 18.
    const auto totalA = [&](const QByteArray &t) { return b20 + "Total Euros.:" + der(t, 19); };
    // total and base are the sums the order lines would have left, club is an amount net of VAT
    // and dto a percentage. fp0 is the payment method: 1 cash, 3 room, 6 invitation. comida and
    // bebida are the charge's percentages as typed, so they can be no number at all. totalFinal is
    // what the bill must hold afterwards, and errores the count of logged errors.
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        const char *total, *base, *club;
        double dto;
        int fp0;
        const char *comida, *bebida;
        bool staging;
        const char *sinIva, *wostrin;
        QByteArray esperado;
        const char *totalFinal;
        int errores;
    };
    // With VAT included the total is worked from the net: 10 x 1,10 gives 11,00 although 11,01
    // came in, and 40 less 10 % is 36, or 39,60. The printed parts must add up: 10,215 alone would
    // round to 10,22 and miss 10,93 by a cent beside 0,72. With VAT added the bill keeps the net:
    // 0,30 less 0,10 leaves 0,20 while 0,22 is printed. Pesetas with VAT included ignore both
    // discounts.
    const Caso casos[] = {
        { "included, nothing off: the net sum times the figure", "EUR", 1.10, "11.01", "10", "0", 0,
            1, "0", "0", false, "0", "0",
            lineas({ kRegla, base("10,00"), iva("IVA10%", "1,00"), kRegla,
                total("IVA10%", kS33 + "11,00"), kCierre }),
            "11,00", 0 },
        { "included at 21 %: 10,40 is 8,60 + 1,80", "EUR", 1.21, "10.40", "8.595", "0", 0, 1, "0",
            "0", false, "0", "0",
            lineas({ kRegla, base("8,60"), iva("IVA21%", "1,80"), kRegla,
                total("IVA21%", kS33 + "10,40"), kCierre }),
            "10,40", 0 },
        { "included at 7 %: 10,93 is 10,21 + 0,72", "EUR", 1.07, "10.93", "10.215", "0", 0, 1, "0",
            "0", false, "0", "0",
            lineas({ kRegla, base("10,21"), iva("IVA7%", "0,72"), kRegla,
                total("IVA7%", kS33 + "10,93"), kCierre }),
            "10,93", 0 },
        { "included, in a close: no enlarged total", "EUR", 1.10, "11", "10", "0", 0, 1, "0", "0",
            true, "0", "0",
            lineas({ kRegla, base("10,00"), iva("IVA10%", "1,00"), kRegla, total("IVA10%", "11,00"),
                kCierre }),
            "11,00", 0 },
        { "included, a percentage", "EUR", 1.10, "44", "40", "0", 10, 1, "0", "0", false, "0", "0",
            lineas({ kRegla, total("IVA10%", "44,00"), base("40,00"), descuento("-4,00"),
                base("36,00"), iva("IVA10%", "3,60"), kRegla, total("IVA10%", kS33 + "39,60"),
                kCierre }),
            "39,60", 0 },
        { "included, a club discount of the food percentage", "EUR", 1.10, "44", "40", "4", 0, 1,
            "10", "0", false, "0", "0",
            lineas({ kRegla, total("IVA10%", "44,00"), base("40,00"),
                b8 + "Dto 10 % Comida:" + der("-4,00", 27), base("36,00"), iva("IVA10%", "3,60"),
                kRegla, total("IVA10%", kS33 + "39,60"), kCierre }),
            "39,60", 0 },
        { "included, a club discount with no food percentage: the drink's", "EUR", 1.10, "44", "40",
            "4", 0, 1, "0", "5", false, "0", "0",
            lineas({ kRegla, total("IVA10%", "44,00"), base("40,00"),
                b8 + "Dto 5 % Bebida:" + der("-4,00", 27), base("36,00"), iva("IVA10%", "3,60"),
                kRegla, total("IVA10%", kS33 + "39,60"), kCierre }),
            "39,60", 0 },
        // 40,00 less 10 % (4,00) less the club's 4,00 is 32,00, 35,20 with VAT, as the charge
        // takes it.
        { "included, club and percentage", "EUR", 1.10, "44", "40", "4", 10, 1, "10", "0", false,
            "0", "0",
            lineas({ kRegla, total("IVA10%", "44,00"), base("40,00"), descuento("-4,00"),
                descuento("-4,00"), total("IVA10%", "35,20"), base("32,00"),
                b8 + "Dto 10 % Comida:" + der("-4,00", 27), base("32,00"), iva("IVA10%", "3,20"),
                kRegla, total("IVA10%", kS33 + "35,20"), kCierre }),
            "35,20", 0 },
        { "included, a food percentage that is no number: the food line", "EUR", 1.10, "44", "40",
            "4", 0, 1, "x", "0", false, "0", "0",
            lineas({ kRegla, total("IVA10%", "44,00"), base("40,00"),
                b8 + "Dto x % Comida:" + der("-4,00", 27), base("36,00"), iva("IVA10%", "3,60"),
                kRegla, total("IVA10%", kS33 + "39,60"), kCierre }),
            "39,60", 1 },
        { "included, a room charge keeps its total", "EUR", 1.10, "44", "40", "4", 0, 3, "0", "0",
            false, "0", "0",
            lineas({ kRegla, base("40,00"), iva("IVA10%", "4,00"), kRegla,
                total("IVA10%", kS33 + "44,00"), kCierre }),
            "44,00", 0 },
        { "included, an invitation without VAT", "EUR", 1.10, "44", "40", "0", 0, 6, "0", "0",
            false, "1", "0",
            lineas({ kRegla, base("44,00"), iva("IVA10%", "0,00"), kRegla,
                total("IVA10%", kS33 + "44,00"), kCierre }),
            "44,00", 0 },
        { "included pesetas", "PTA", 1.10, "1100", "1000", "50", 10, 1, "0", "0", false, "0", "0",
            lineas({ kRegla, b8 + "Total Ptas " + izq("IVA10%", 14) + " Inc:" + der("1.100", 19),
                kCierre }),
            "1.100,00", 0 },
        { "included, another currency", "USD", 1.10, "11", "10", "1", 0, 1, "0", "0", false, "0",
            "0", lineas({ kRegla, kCierre }), "11,00", 0 },
        { "added, a club discount", "EUR", 0.10, "0.30", "0.30", "0.10", 0, 1, "0", "0", false, "0",
            "0",
            lineas({ kRegla, b20 + "Base Imp. :" + der("0,30", 21),
                b20 + "Descuento :" + der(" -0,10", 21), sub("0,20"), ivaA("IVA10%", "0,02"),
                kReglaCorta, totalA(kS33 + "0,22") }),
            "0,20", 0 },
        { "added, a percentage", "EUR", 0.10, "10", "10", "0", 10, 1, "0", "0", false, "0", "0",
            lineas({ kRegla, b20 + "Descuento :" + der("-1,00", 21), sub("9,00"),
                ivaA("IVA10%", "0,90"), kReglaCorta, totalA(kS33 + "9,90") }),
            "9,00", 0 },
        { "added, all off: the subtotal before it", "EUR", 0.10, "10", "10", "0", 100, 1, "0", "0",
            false, "0", "0",
            lineas({ kRegla, b20 + "Descuento :" + der("-10,00", 21), sub("10,00"),
                ivaA("IVA10%", "0,00"), kReglaCorta, totalA(kS33 + "0,00") }),
            "0,00", 0 },
        { "added, a food percentage of 1 takes the club off once", "EUR", 0.10, "10", "10", "1", 10,
            1, "1", "0", false, "0", "0",
            lineas({ kRegla, b20 + "Base Imp. :" + der("10,00", 21),
                b20 + "Descuento :" + der(" -1,00", 21), sub("9,00"), ivaA("IVA10%", "0,90"),
                kReglaCorta, totalA(kS33 + "9,90") }),
            "9,00", 0 },
        { "added, a drink percentage that is no number takes nothing", "EUR", 0.10, "10", "10", "0",
            10, 1, "0", "", false, "0", "0",
            lineas({ kRegla, sub("10,00"), ivaA("IVA10%", "1,00"), kReglaCorta,
                totalA(kS33 + "11,00") }),
            "10,00", 1 },
        { "added, an invitation", "EUR", 0.10, "10", "10", "0", 0, 6, "0", "0", false, "0", "0",
            lineas({ kRegla, totalA("10,00") }), "10,00", 0 },
        { "added, lWostrin", "EUR", 0.07, "10", "10", "0", 0, 1, "0", "0", false, "0", "1",
            lineas({ kRegla, totalA(kS33 + "10,70") }), "10,00", 0 },
        { "added, no VAT", "EUR", 0, "10", "10", "0", 0, 1, "0", "0", true, "0", "0",
            lineas({ kRegla, sub("10,00"), ivaA("IVA0%", "0,00"), kReglaCorta, totalA("10,00") }),
            "10,00", 0 },
        { "added pesetas", "PTA", 0.25, "1000", "1000", "0", 0, 1, "0", "0", false, "0", "0",
            lineas({ kRegla, b20 + "Subtotal  :" + der("1.000", 21),
                b20 + izq("IVA25%", 14) + ":" + der("250", 21),
                b20 + "Total Pts.:" + der("1.250", 21) }),
            "1.000,00", 0 },
        { "added, another currency: only the club", "USD", 0.10, "10", "10", "1", 0, 1, "0", "0",
            false, "0", "0",
            lineas({ kRegla, b20 + "Base Imp. :" + der("10,00", 21),
                b20 + "Descuento :" + der(" -1,00", 21) }),
            "9,00", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The payment method is changed in the rows before cuenta() builds the bill. The rows are
        // those of mesa({}) in SetUp, so the update has something to act on. Errors are emptied
        // here for the count at the end of the pass.
        sql(QStringLiteral("DELETE FROM OperacionesErrores;"
                           "UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '7'")
                .arg(c.fp0));
        Param.lInvitacionSinIva = QString::fromLatin1(c.sinIva);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        auto p = cuenta(c.factor, c.moneda);
        p.staging = c.staging;
        // Stands for what the order-line section would have summed, so the totals can be tested
        // without printing any lines.
        p.nTotalLineas = dinero(c.total);
        p.nBaseLineas = dinero(c.base);
        p.dtoClub = dinero(c.club);
        p.dto = c.dto;
        // Kept as text, exactly as the charge holds them: "x" and "" have to reach the section
        // unparsed to produce the logged error.
        p.cobro.captionComida = QString::fromLatin1(c.comida);
        p.cobro.captionBebida = QString::fromLatin1(c.bebida);
        ASSERT_TRUE(EscribeTotalesComidaBebida(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        // The second argument groups thousands, hence "1.100,00". The sum is checked apart from
        // the paper because the two differ with VAT added, where the bill keeps the net and prints
        // the gross.
        EXPECT_EQ(p.nTotalLineas.toString(2, true), QString::fromLatin1(c.totalFinal));
        EXPECT_EQ(errores(), c.errores);
    }
}

// A percentage with a club amount (net of VAT) totals what the charge takes, the percentage off
// the lines' net to the cent, the club off what it left, the VAT put on once: 20,00 + 10,00
// less 10 % for a member at 5 % (1,23) is 25,64 with VAT inside (27,27 less 2,73 less 1,23) and
// 25,77 net with tax on top; 0,10 + 0,20 with a club of 0,05 is 0,21 inside and 0,22 net on top.
TEST_P(PreticketComidaBebidaSeccionTest, APercentageWithAClubAmountTotalsWhatTheChargeTakes)
{
    // The inputs of the totals test without the captions and the paper; only the final sum matters
    // here.
    struct Caso
    {
        const char *nombre;
        double factor;
        const char *total, *base, *club, *totalFinal;
    };
    // First inside: 27,27 - 2,73 = 24,54, less 1,23 is 23,31, and 23,31 x 1,10 = 25,64. The small
    // one: 10 % of 0,27 is 0,03, leaving 0,24, less 0,05 is 0,19, with VAT 0,21. On top: 30 - 3 -
    // 1,23 = 25,77 and 0,30 - 0,03 - 0,05 = 0,22, both still net.
    const Caso casos[] = {
        { "20,00 + 10,00 inside", 1.10, "30", "27.27", "1.23", "25,64" },
        { "0,10 + 0,20 inside", 1.10, "0.30", "0.27", "0.05", "0,21" },
        { "20,00 + 10,00 on top", 0.10, "30", "30", "1.23", "25,77" },
        { "0,10 + 0,20 on top", 0.10, "0.30", "0.30", "0.05", "0,22" },
    };
    // Cash for all cases: a room charge or an invitation follows its own rule for the total.
    sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = 1 WHERE Mesa = '7'"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto p = cuenta(c.factor, "EUR");
        p.nTotalLineas = dinero(c.total);
        p.nBaseLineas = dinero(c.base);
        p.dtoClub = dinero(c.club);
        p.dto = 10;
        ASSERT_TRUE(EscribeTotalesComidaBebida(p).ok());
        // Only the sum is compared; the printed bytes go into the failure message to show which
        // step went astray.
        EXPECT_EQ(p.nTotalLineas.toString(2, true), QString::fromLatin1(c.totalFinal))
            << p.trabajo.bytes().toStdString();
    }
}

// The payment slots as read, by kind, VAT mode, currency, caller and lTavon; the table with
// no payment; then the all-inclusive, discount and other-services lines.
TEST_P(PreticketComidaBebidaSeccionTest, PaymentLinesComidaBebida)
{
    // The method's name fills a field of 10: the 8 letters of "Efectivo", a NUL and one blank. The
    // NUL reaches the printer, so it belongs in the expected bytes.
    const QByteArray D = "Efectivo" + kCero + " ";
    // The name is exactly 10 characters, which leaves no room for the NUL. \xa2 is the accented o
    // in the printer's code page; the escape ends there because n is no hexadecimal digit.
    const QByteArray Dinv = "Invitaci\xa2n"; // cut to 10, its NUL dropped
    // The first slot of a euro bill, with the heading "Forma de Pago". The escape bytes of kS33
    // count within the 21 columns.
    const auto P2 = [&](const char *a) {
        return kS1 + huecos(5) + "Forma de Pago: " + D + ": " + der(kS33 + a, 21);
    };
    const auto despues
        = [&](const char *a) { return kS1 + huecos(20) + D + ": " + der(kS33 + a, 21); };
    // The room slot prints its room number in place of the method's name.
    const QByteArray sala = "Hab./Sal.  101 :";
    // A room in the first slot has neither kS1 nor the indent, gives its amount 19 columns and
    // ends in a NUL after the figure; R4 is the same slot further down, with 10 blanks and 21
    // columns.
    const auto R2
        = [&](const char *a) { return "Forma de Pago: " + sala + der(kS33 + a, 19) + kCero; };
    const auto R4 = [&](const char *a) { return huecos(10) + sala + der(kS33 + a, 21) + kCero; };
    // The two lines that go with an invitation slot holding "X~BENITO". They print even where the
    // slot's own payment line is left out, as with pesetas or under lTavon.
    const QByteArray A1 = kS1 + huecos(5) + "Aut 7XBE NITO" + kCero;
    const QByteArray K1 = kS1 + huecos(5) + "Bono Personal";
    // Amount net of VAT, method 6, and the two texts that belong to it. The "7" is also what the
    // bill keeps as the guest's name when the invitation is printed as the first slot.
    const test::SlotMesa invitacion { "5.00", 6, "7", "X~BENITO" };
    // The 10,00 is fixed because the discount cases here set dto to 10; another percentage needs
    // another helper.
    const auto pct
        = [&](const char *etq) { return kS1 + huecos(11) + etq + der("10,00", 21) + "%"; };
    using Ajuste = std::function<void(PreticketSoloPago &)>;
    // The slot lists refer to arrays that live only because the cases are brace-initialized in
    // place inside `casos`. Copying a case elsewhere would copy the reference and not the slots.
    // total is the bill's sum when the payments are written, and huesped the guest's name expected
    // afterwards.
    struct Caso
    {
        const char *nombre, *moneda;
        double factor;
        std::initializer_list<test::SlotMesa> pagos;
        const char *total;
        QByteArray esperado;
        Ajuste ajusta = {};
        const char *huesped = "";
    };
    // For cases that print from the sales screen: there cash prints no line, and with VAT added
    // not even a room does.
    const Ajuste ventas = [](PreticketSoloPago &p) { p.llamador = Llamador::Ventas; };
    // Slots hold net amounts, so both modes put the VAT on: 10,00 prints as 11,00. A result within
    // a cent of the bill's total shows the total, 11,01, but at two cents it stays 11,00. An
    // invitation first shows the bill, 5,50, or the slot's 5,00 without VAT. In peseta bills 14 x
    // 1,25 = 17,5 prints as 18.
    const Caso casos[] = {
        { "included, a cent under the total", "EUR", 1.10, { { "10.00", 1 } }, "11.01",
            lineas({ P2("11,01"), "", "" }) },
        { "included, two cents over", "EUR", 1.10, { { "10.00", 1 } }, "11.02",
            lineas({ P2("11,00"), "", "" }) },
        { "included pesetas, first and later", "PTA", 1.16, { { "1000", 1 }, { "500", 1 } }, "1740",
            lineas({ kS1 + huecos(4) + "Forma de Pago: " + D + ": " + der("1.160", 21),
                kS1 + huecos(20) + D + ": " + der("580", 21), "", "" }) },
        { "included, a room first in 19 columns", "EUR", 1.10, { { "20.00", 3, "101" } }, "22",
            lineas({ R2("22,00"), "", "" }) },
        { "included, a room later", "EUR", 1.10, { { "10.00", 1 }, { "20.00", 3, "101" } }, "33",
            lineas({ P2("11,00"), R4("22,00"), "", "" }) },
        { "included, an invitation first shows the bill", "EUR", 1.10, { invitacion }, "5.50",
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + Dinv + ":" + der(kS33 + "5,50", 21), A1,
                K1, "", "" }),
            {}, "7" },
        { "included, an invitation without VAT shows the slot", "EUR", 1.10, { invitacion }, "5.50",
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + Dinv + ":" + der(kS33 + "5,00", 21), A1,
                K1, "", "" }),
            [](PreticketSoloPago &) { Param.lInvitacionSinIva = QStringLiteral("1"); }, "7" },
        { "included, an invitation later shows the bill", "EUR", 1.10,
            { { "10.00", 1 }, invitacion }, "16.50",
            lineas({ P2("11,00"), kS1 + huecos(20) + Dinv + ":" + der(kS33 + "16,50", 21), A1, K1,
                "", "" }) },
        { "included pesetas, an invitation first: no line", "PTA", 1.10,
            { { "500", 6, "7", "X~BENITO" } }, "500", lineas({ A1, K1, "", "" }) },
        { "added, cash first and later", "EUR", 0.10, { { "10.00", 1 }, { "20.00", 1 } }, "30",
            lineas({ P2("11,00"), despues("22,00"), "", "" }) },
        { "added, an invitation of 20,00 first", "EUR", 0.10, { { "20.00", 6, "7", "X~BENITO" } },
            "20",
            lineas({ kS1 + huecos(5) + "Forma de Pago: " + Dinv + ":" + der(kS33 + "20,00", 21), A1,
                K1, "", "" }),
            {}, "7" },
        { "added, an invitation of 20,00 later", "EUR", 0.10,
            { { "10.00", 1 }, { "20.00", 6, "7", "X~BENITO" } }, "30",
            lineas({ P2("11,00"), kS1 + huecos(20) + Dinv + ":" + der(kS33 + "22,00", 21), A1, K1,
                "", "" }) },
        { "added, a room later converted once", "EUR", 0.10,
            { { "10.00", 1 }, { "20.00", 3, "101" } }, "30",
            lineas({ P2("11,00"), kS1 + R4("22,00"), "", "" }) },
        { "added pesetas later", "PTA", 0.25, { { "10", 1 }, { "14", 1 } }, "24",
            lineas({ P2("12,50"), huecos(20) + D + ": " + der("18", 21), "", "" }) },
        { "sales screen, included: no cash line", "EUR", 1.10, { { "10.00", 1 } }, "11",
            lineas({ "", "" }), ventas },
        { "sales screen, included: the room still prints", "EUR", 1.10, { { "20.00", 3, "101" } },
            "22", lineas({ R2("22,00"), "", "" }), ventas },
        { "sales screen, added: nothing", "EUR", 0.10, { { "20.00", 3, "101" } }, "20",
            lineas({ "", "" }), ventas },
        { "lTavon before a charge: only the invitation's lines", "EUR", 1.10, { invitacion },
            "5.50", lineas({ A1, K1, "", "" }),
            [](PreticketSoloPago &) { Param.lTavon = QStringLiteral("1"); } },
        { "lTavon inside a close", "EUR", 1.10, { { "10.00", 1 } }, "11",
            lineas({ P2("11,00"), "", "" }),
            [](PreticketSoloPago &p) {
                // Set together with staging, because lTavon silences the payment lines only
                // outside a close.
                Param.lTavon = QStringLiteral("1");
                p.staging = true;
            } },
        { "an empty slot ends the loop", "EUR", 1.10, { { "10.00", 1 }, { "0", 0 }, { "5.00", 1 } },
            "11", lineas({ P2("11,00"), "", "" }) },
        { "no payment, included: the club discount", "EUR", 1.10, {}, "0",
            lineas({ kS1 + huecos(20) + "Dto. Club :" + der("2,20", 21) + " -", "" }),
            [](PreticketSoloPago &p) { p.dtoClub = dinero("2"); } },
        // 0,10 + 0,20 less 10 %: 0,24 x 1,1 = 0,26 without the club, 0,19 x 1,1 = 0,21 with it;
        // its VAT put on apart gave 0,06.
        { "no payment, included: the club after a percentage", "EUR", 1.10, {}, "0",
            lineas({ kS1 + huecos(20) + "Dto. Club :" + der("0,05", 21) + " -",
                huecos(5) + "Forma de Pago: " + QByteArray(10, '\0') + ":" + der(kS33 + "0,00", 21),
                "", kS1 + huecos(20) + "Descuento :" + der("10,00", 21) + "%", "", "" }),
            [](PreticketSoloPago &p) {
                // The net has to be given here, since the club's line is worked from what the
                // percentage leaves of it: 0,27 less 0,03 is 0,24, and the club takes it to 0,19.
                // The line shows 0,26 - 0,21 = 0,05.
                p.nBaseLineas = dinero("0.27");
                p.dto = 10;
                p.dtoClub = dinero("0.05");
            } },
        { "no payment, added pesetas: the screen's total", "PTA", 0.10, {}, "0",
            lineas({ huecos(11) + "Sub   Total        :" + der("90", 21),
                huecos(11) + "I.V.A./T (" + der("10,00", 5) + "%)  :" + der("9", 21),
                huecos(11)
                    + "\x1b"
                      "E Pts  I.V.A Incl.  :"
                    + der("99", 21),
                "" }),
            [](PreticketSoloPago &p) {
                // A tax name longer than its fields: it prints as "I.V.A./T" on the tax line and
                // as "I.V.A" on the total.
                Param.cImpuesto = QStringLiteral("I.V.A./T.A.X");
                // The profile holds an expression, which must come out as the two bytes ESC and E.
                // In the expected text the literal is split after \x1b, because E is a hexadecimal
                // digit and would otherwise join the escape.
                printing::Perfil.cImpNegrillaON = QStringLiteral("Chr(27) + \"E\"");
                // The sums come from the screen's total, not from the lines: 100 less the club's
                // 10 is 90, 10 % of it is 9, together 99.
                p.venta.total = dinero("100");
                p.dtoClub = dinero("10");
            } },
        { "no payment, added euros: an invitation at cost", "EUR", 0.10,
            { { "0", 6, "7", "X~BENITO" } }, "0", lineas({ A1, K1, "" }),
            [](PreticketSoloPago &p) {
                // The slot's amount is 0, so the payment loop alone would print nothing; the
                // invitation's two lines come from its being at cost.
                Param.lInviCoste = QStringLiteral("1");
                p.nTipoPago0 = 3;
                p.venta.total = dinero("10");
            } },
        { "all inclusive", "EUR", 1.10, { { "20.00", 3, "101" } }, "22",
            lineas({ R2("22,00"), "", huecos(5) + "Forma de Pago: All Inclusive" + der("22,00", 19),
                "" }),
            [](PreticketSoloPago &) { cHabitacionAllInc = QStringLiteral("S"); } },
        { "a discount before a charge, food at 1", "EUR", 1.10, { { "20.00", 1 } }, "22",
            lineas({ P2("22,00"), "",
                huecos(5) + "Forma de Pago: " + D + ":" + der(kS33 + "19,80", 21), "",
                pct("Descuento Comida :"), "", "" }),
            [](PreticketSoloPago &p) {
                // Before a charge the discounted amount gets a payment line of its own, 22,00 less
                // 10 % = 19,80; inside a close only the percentage line is added.
                p.dto = 10;
                p.cobro.captionComida = QStringLiteral("1");
            } },
        { "a discount inside a close, drink at 1", "EUR", 1.10, { { "20.00", 1 } }, "22",
            lineas({ P2("22,00"), "", "", pct("Descuento Bebida :"), "", "" }),
            [](PreticketSoloPago &p) {
                p.dto = 10;
                p.staging = true;
                // The caption equal to 1 names the discount. Food at 10 and drink at 1 give the
                // drink label, and with neither at 1 the plain label prints.
                p.cobro.captionComida = QStringLiteral("10");
                p.cobro.captionBebida = QStringLiteral("1");
            } },
        { "a discount, neither at 1", "EUR", 1.10, { { "20.00", 1 } }, "22",
            lineas({ P2("22,00"), "", "", pct("         Descuento :"), "", "" }),
            [](PreticketSoloPago &p) {
                p.dto = 10;
                p.staging = true;
                p.cobro.captionComida = QStringLiteral("10");
            } },
        { "other services", "EUR", 1.10, { { "10.00", 1 } }, "11",
            lineas({ P2("11,00"), "", "",
                kS1 + huecos(11) + "Otros Servicios   : " + der("2,50", 21), "", "" }),
            [this](PreticketSoloPago &p) {
                // The bill has already loaded its rows when this runs, so the tips go both to the
                // table and to the loaded row, and the two agree.
                sql(QStringLiteral("UPDATE TiraAbierta SET Tips = 2.50"));
                p.lineas.filas.front().setValue(QStringLiteral("Tips"), 2.5);
            } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The rows are built anew for each case because the slots are part of them. The switches
        // go off before the case's own adjustment turns some on.
        sql(QStringLiteral("DELETE FROM TiraAbierta"));
        mesa(c.pagos);
        apaga();
        // Two values that a case below may change and that apaga() does not reset.
        Param.cImpuesto = QStringLiteral("IVA");
        cHabitacionAllInc.clear();
        auto p = cuenta(c.factor, c.moneda);
        // Set before the adjustment, so that a case can still override it.
        p.nTotalLineas = dinero(c.total);
        if (c.ajusta)
            c.ajusta(p);
        // An empty std::function throws when called, so the cases without an adjustment are told
        // apart before this point; by now the bill is in the state the case describes.
        ASSERT_TRUE(EscribePagosComidaBebida(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        EXPECT_EQ(p.cNombreHuesped, QString::fromLatin1(c.huesped));
        // The bold sequence set by the peseta case lives in the global profile and would show up
        // in the cases after it.
        printing::Perfil.cImpNegrillaON.clear();
    }
}

// Printed from the sales screen the table's slots become one pending cash slot of the lines
// without VAT less the club discount, while this print's payment lines show the slots as read.
TEST_P(PreticketComidaBebidaSeccionTest, ThePendingSlotLeavesThePrintsSlotsAsRead)
{
    sql(QStringLiteral("DELETE FROM TiraAbierta"));
    // The second argument gives the table two lines, so the test also sees that both of them
    // receive the new slot.
    mesa({ { "20.00", 3, "101" } }, 2);
    auto p = cuenta(1.10);
    p.llamador = Llamador::Ventas;
    p.nTotalLineas = dinero("22");
    p.nBaseLineas = dinero("20");
    p.dtoClub = dinero("2.50");
    // Must come before the payments are written: the point is that storing the pending slot
    // changes the table but not the slots this bill has already loaded.
    ASSERT_TRUE(GuardaPendienteComidaBebida(p).ok());
    // 20 less 2,50 is 17,5, now in cash (method 1) instead of the room's 3. The second slot is 0,
    // and both rows are marked pending.
    EXPECT_EQ(filas({ "SELECT Imp0, Fp0, Imp1, Edo FROM TiraAbierta WHERE Mesa = '7'" }),
        QStringList(2, QStringLiteral("17.5|1|0|Pendiente")));
    ASSERT_TRUE(EscribePagosComidaBebida(p).ok());
    // Still the room and 20,00 x 1,10 = 22,00, although the table now holds 17,5 in cash.
    EXPECT_EQ(p.trabajo.bytes(),
        lineas({ "Forma de Pago: Hab./Sal.  101 :" + der(kS33 + "22,00", 19) + kCero, "", "" }));
}

// The closing lines: client blocks with their rules, received and change, the free menu, the
// donation before and inside a charge, the signature boxes, the thanks by lGracias, the payment
// method's footer file, and the feed and cut.
TEST_P(PreticketComidaBebidaSeccionTest, ClosingLinesComidaBebida)
{
    // A recognisable cut sequence, so that its presence or absence at the end can be checked.
    printing::Perfil.cImpCorte = QStringLiteral("\x1dV");
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    const QString pie = carpeta.filePath(QStringLiteral("pie.txt"));
    {
        // The block closes the file, which flushes it, before a section opens it to read.
        QFile f(pie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file's own line ends are not doubled: the three lines come out as three, with no
        // blank one after the last.
        f.write("Uno\r\nDos\r\nTres\r\n");
    }
    // The tail of an unpaged bill, four empty lines and the cut. With l5000 and a page length the
    // cut is left out, and inside a close the empty lines go too.
    const QByteArray fin = lineas({ "", "", "", "", "\x1dV" });
    // A box 27 columns wide with its corners, drawn with the line characters of the printer's code
    // page; the tests compare these raw bytes.
    const QByteArray arriba = "      \xDA" + QByteArray(25, '\xC4') + "\xBF";
    const QByteArray abajo = "      \xC0" + QByteArray(25, '\xC4') + "\xD9";
    const QByteArray nombre = kS1 + "   Nombre/Name:" + QByteArray(35, '_');
    const QByteArray habitacion = huecos(40) + "Hab:_____";
    // The signature form printed ahead of the client blocks. The box under lFenko differs from it
    // by an empty line in front and kS1 before the bottom edge.
    const QByteArray formulario = lineas({ nombre, arriba, "", habitacion, "", "", abajo });
    // Four empty lines inside, against three in `caja`: the room for signing depends on whether
    // the name and room fields are printed below the box.
    const QByteArray cajaSencilla = lineas({ kS1 + arriba, "", "", "", "", kS1 + abajo });
    const QByteArray caja = lineas({ kS1 + arriba, "", "", "", kS1 + abajo });
    const QByteArray campos = lineas({ kS1 + "   Nombre/Name :___________________________________",
        "", kS1 + "   Hab/Room    :_____", "" });
    const QByteArray total = kS1 + huecos(25) + "Importe TOTAL: ";
    using Ajuste = std::function<void(PreticketSoloPago &)>;
    // Takes the switch by reference and changes the global itself; apaga() at the start of the
    // next pass undoes it.
    const auto activa = [](QString &k) { k = QStringLiteral("1"); };
    // ajusta is called without a check, so every case has to give one, even if it does nothing.
    struct Caso
    {
        const char *nombre;
        Ajuste ajusta;
        QByteArray esperado;
        int errores = 0;
    };
    // The closing lines have no common input, so each case turns on just what it needs and expects
    // its own block followed by `fin`. The first case shows that `fin` alone is left when nothing
    // is asked for.
    const Caso casos[] = {
        { "nothing asked", [](PreticketSoloPago &) {}, fin },
        { "client block 1 between rules of 53", [&](PreticketSoloPago &) { Param.lDrumelo = "1"; },
            formulario
                + lineas({ kS1 + kRegla, kS1 + "  ", kS1 + huecos(12), kS1 + huecos(12),
                    kS1 + huecos(6) + "CIF B123" + huecos(6), kS1 + kRegla })
                + fin },
        { "client block 2 between rules of 52", [&](PreticketSoloPago &) { Param.lDrumelo = "2"; },
            formulario
                + lineas({ kS1 + kR52, kS1 + huecos(12), kS1 + huecos(12), kS1 + huecos(12),
                    kS1 + huecos(6) + "CIF B123" + huecos(6), kS1 + kR52 })
                + fin },
        { "received and change inside a close",
            [&](PreticketSoloPago &p) {
                // The received amount and the change print as the charge holds them, without being
                // worked out again here.
                activa(Param.lTextoDevolucion);
                p.staging = true;
                p.cobro.recibido = QStringLiteral("50,00");
                p.cobro.cambio = QStringLiteral("12,30");
            },
            lineas(
                { kS1 + huecos(5) + "Recibido: 50,00   " + test::texto("Devolución: 12,30"), "" })
                + fin },
        { "free menu", [](PreticketSoloPago &) { lDtoAbonadoAplicado = true; },
            lineas({ kS1 + huecos(5) + test::texto(" * Menú Gratis * "), "" }) + fin },
        { "a donation of 1 before the charge",
            [&](PreticketSoloPago &p) {
                activa(Param.lDonativo);
                // Before a charge nobody has typed a donation, so 1 is taken: 20 + 1 = 21,00.
                // Inside a close the typed 2 gives 22,00 and prints as typed, without decimals.
                p.nImportePago0 = dinero("20");
            },
            lineas({ kS1 + "  Donativo: 1,00", kS1 + kRegla, total + der(kS33 + "21,00", 9),
                kS1 + kRegla })
                + fin },
        { "the donation typed inside a close",
            [&](PreticketSoloPago &p) {
                activa(Param.lDonativo);
                p.staging = true;
                p.cobro.donativo = QStringLiteral("2");
                p.nImportePago0 = dinero("20");
            },
            lineas({ kS1 + "  Donativo: 2", kS1 + kRegla, total + der(kS33 + "22,00", 9),
                kS1 + kRegla })
                + fin },
        { "a donation typed that is no number: no total",
            [&](PreticketSoloPago &p) {
                activa(Param.lDonativo);
                p.staging = true;
                // An empty donation cannot be added, so the total line is dropped and one error is
                // logged, but both rules still print.
                p.cobro.donativo.clear();
            },
            lineas({ kS1 + "  Donativo: ", kS1 + kRegla, kS1 + kRegla }) + fin, 1 },
        { "the bill's signature box", [&](PreticketSoloPago &) { activa(Param.lFenko); },
            lineas({ "", nombre, arriba, "", habitacion, "", "", kS1 + abajo }) + fin },
        { "the bill's signature box is not for a close",
            [&](PreticketSoloPago &p) {
                // With staging on, the same switch prints no box; the case before it shows the box
                // on a bill outside a close.
                activa(Param.lFenko);
                p.staging = true;
            },
            fin },
        { "pre-bill block of a pre-invoice without a guest: two boxes",
            [&](PreticketSoloPago &) {
                // Without a guest on the bill the pre-invoice gives two boxes, one after the
                // other.
                activa(Param.lFirmaPreticket);
                activa(Param.PreFactura);
            },
            lineas({ kS1 }) + cajaSencilla + cajaSencilla + lineas({ "" }) + fin },
        { "pre-bill block under lFenko: the bill's box and one more",
            [&](PreticketSoloPago &) {
                activa(Param.lFirmaPreticket);
                activa(Param.PreFactura);
                // The box of lFenko takes the place of one of the two, so the bill still carries
                // two in all.
                activa(Param.lFenko);
            },
            lineas({ "", nombre, arriba, "", habitacion, "", "", kS1 + abajo, kS1 }) + cajaSencilla
                + lineas({ "" }) + fin },
        { "pre-bill block with its fields and tips",
            [&](PreticketSoloPago &) {
                // With lYevro the box is the shorter one and the name and room fields follow it;
                // lTicketconTips adds the tips line after them.
                activa(Param.lFirmaPreticket);
                activa(Param.lYevro);
                activa(Param.lTicketconTips);
            },
            lineas({ kS1 }) + caja + lineas({ "" }) + campos
                + lineas({ kS1 + "   Propina/Tips:_____", "", "" }) + fin },
        { "a room guest's charge",
            [&](PreticketSoloPago &p) {
                activa(Param.lYevro);
                p.staging = true;
                // The guest's name, which the payment section fills in, is what asks for a
                // signature inside a close. lYevro only adds the room field to that box.
                p.cNombreHuesped = QStringLiteral("Ana");
            },
            lineas({ "", kS1 + arriba, "", habitacion, "", "", kS1 + abajo }) + fin },
        { "a room guest's charge, plain",
            [&](PreticketSoloPago &p) {
                p.staging = true;
                p.cNombreHuesped = QStringLiteral("Ana");
            },
            lineas({ "", kS1 + arriba, "", "", "", "", kS1 + abajo }) + fin },
        { "German thanks", [&](PreticketSoloPago &) { activa(Param.lAlemán); },
            lineas({ kS33 + test::oem("    DANKE FÜR IHREN BESUCH") }) + fin },
        { "thanks in the first extra language",
            [&](PreticketSoloPago &) {
                Param.lGracias = QStringLiteral("1");
                // lGracias at 1 takes the thanks from cIdioma1, so the text and the switch are set
                // together.
                cIdioma1 = QStringLiteral("Gracias y hasta pronto");
            },
            lineas({ kS33 + "Gracias y hasta pronto" }) + fin },
        { "no thanks for a guest of a known language",
            [&](PreticketSoloPago &p) {
                Param.lGracias = QStringLiteral("3");
                // The language kept by the header section decides here: with "2" the Spanish
                // thanks are left out, though lGracias is the same 3 as in the next case.
                p.cIdiomaHuesped = QStringLiteral("2");
            },
            fin },
        { "the Spanish thanks", [&](PreticketSoloPago &) { Param.lGracias = QStringLiteral("3"); },
            lineas({ kS33 + "    GRACIAS POR SU VISITA", "" }) + fin },
        { "the profile's thanks under lLaser",
            [&](PreticketSoloPago &) {
                Param.lGracias = QStringLiteral("3");
                activa(Param.lLaser);
                // Stays set for the cases after this one, none of which prints any thanks.
                printing::Perfil.cImpTextoGracias = QStringLiteral("Hasta pronto");
            },
            lineas({ kS33 + "Hasta pronto" }) + fin },
        { "the footer file of a method that prints it",
            [&](PreticketSoloPago &p) {
                Param.lRutaFicheroPie = pie;
                // The footer depends on the first slot's method: 1 prints the file, while 2, with
                // the same path, does not.
                p.nFormaPago0 = 1;
            },
            lineas({ "Uno", "Dos", "Tres" }) + fin },
        { "a footer file missing",
            [&](PreticketSoloPago &p) {
                // A path that names no file leaves the bill without a footer and logs no error.
                Param.lRutaFicheroPie = carpeta.filePath(QStringLiteral("no.txt"));
                p.nFormaPago0 = 1;
            },
            fin },
        { "a method without the footer",
            [&](PreticketSoloPago &p) {
                Param.lRutaFicheroPie = pie;
                p.nFormaPago0 = 2;
            },
            fin },
        { "paged with l5000",
            [&](PreticketSoloPago &) {
                activa(Param.l5000);
                // l5000 needs a page length above 0 to count as paged; the loop sets it back to 0
                // for each case.
                printing::Perfil.nImpLineas = 60;
            },
            lineas({ "", "", "", "" }) },
        { "paged with l5000 inside a close",
            [&](PreticketSoloPago &p) {
                activa(Param.l5000);
                printing::Perfil.nImpLineas = 60;
                p.staging = true;
            },
            QByteArray() },
    };
    // Set once for all cases, since apaga() does not touch them; TearDown clears both.
    cTextoDonativo = QStringLiteral("Donativo");
    cNIF = QStringLiteral("B123");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Everything a case may have changed is put back before the bill is built: the error log,
        // the switches, the free-menu mark and the page length.
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
        apaga();
        lDtoAbonadoAplicado = false;
        printing::Perfil.nImpLineas = 0;
        auto p = cuenta(1.10);
        // Runs after apaga() and after the bill is built, so what it sets on either is what the
        // section sees.
        c.ajusta(p);
        ASSERT_TRUE(EscribeCierreComidaBebida(p).ok());
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        EXPECT_EQ(errores(), c.errores);
    }
}

// TEST_P only declares the bodies; this supplies their parameter and makes them run. Without it
// none of the tests above would be executed.
KUZ_INSTANTIATE_DB_TEST(PreticketComidaBebidaSeccionTest);

} // namespace
} // namespace secciones_comida_bebida
