// "Listado Origen/Segmento Venta" over the closed history: one workbook row per ticket with an
// origin and a segment, its amounts without VAT and per cover, then the covers and the tickets
// of each origin and segment, read in one snapshot.
#include "ContextoGrabado.h"
#include "platform/core/Clock.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListadoOrigenSegmento.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::stats;

namespace listado_origen_segmento_tests {

// One closed line; a ticket's lines repeat its covers, discount and payments.
struct Linea
{
    // Tests name just the fields that matter to them: a bare Linea is ticket 1 of department 1 on
    // 14 March, with a known origin and segment and nothing charged. Designated initialisers must
    // follow the order of these fields.
    int dpto = 1;
    int tiquet = 1;
    const char *fecha = "2026-03-14";
    const char *hora = "13:00:00";
    const char *mesa = "5";
    int camarero = 3;
    // Kept as text because insercion() splices it unquoted: "NULL" becomes an SQL NULL, which an
    // int could not carry.
    const char *comensales = "2";
    int origen = 1;
    int segmento = 1;
    // The discount and the amounts are text too, so a figure like 12.345 reaches the SQL exactly
    // as written, without passing through a double.
    const char *dto = "0";
    const char *imp0 = "0";
    const char *imp1 = "0";
    int codigo = 1; // 1 food, 2 drink, 9 no product
    const char *importe = "0";
};

const QString kTitulo = QStringLiteral("LISTADO VENTAS POR SEGMENTO Y ORIGEN");

// Holds the master data shared by the tests: departments with different VAT, two named origins and
// segments, one food and one drink product. Each test adds its own closed lines, runs the listing
// against a recording context and reads back the recorded workbook calls.
class OrigenSegmentoListado : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only ends that function, so it is checked
        // here before any SQL runs.
        if (IsSkipped() || HasFatalFailure())
            return;
        // F 1.10, F 1.21, VAT not included (F 0.10) and no VAT (F 0).
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Bar', 1, 21), (3, 'Tienda', 2, 10), "
            "(4, 'Terraza', 1, 0);\n"
            "INSERT INTO Tipos_Origen (ID, DESC_ORIGEN) VALUES (1, 'Booking'), (2, 'Directo');\n"
            "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO) VALUES (1, 'Empresa'), (2, 'Ocio');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 1, 'Menu', 0), (1, 2, 'Vino', 1);\n"));
        // The day after the default ticket date. The title cell prints this day (15/03/2026) while
        // the rows print the 14th, so the two dates cannot be confused.
        Clock::set(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    void TearDown() override
    {
        // The clock is set through a static call, so the fixed hour is cleared here rather than
        // left behind for whatever test runs next.
        Clock::set({});
        DbTest::TearDown();
    }

public:
    // Returns the statement instead of running it, so that a second connection can insert the same
    // kind of line as linea() does.
    static QString insercion(const Linea &l)
    {
        // Each arg() call fills the lowest markers still left, so the calls below must keep the
        // order %1 to %14. The category is fixed at 1: with codigo 1 or 2 the line finds one of
        // the products of SetUp, with 9 it finds none.
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran, FechaHotel, Hora, "
            "Mesa, Camarero, Comensales, ID_OrigenVenta, ID_SegmentoVenta, Dto, "
            "Imp0Iva, Imp1Iva, Categoria, Codigo, Unidades, Importe) VALUES "
            "(%1, %2, 0, '%3', '%4', '%5', %6, %7, %8, %9, %10, %11, %12, 1, "
            "%13, 1, %14);\n")
            .arg(l.dpto)
            .arg(l.tiquet)
            .arg(QString::fromLatin1(l.fecha), QString::fromLatin1(l.hora),
                QString::fromLatin1(l.mesa))
            .arg(l.camarero)
            .arg(QString::fromLatin1(l.comensales))
            .arg(l.origen)
            .arg(l.segmento)
            .arg(QString::fromLatin1(l.dto), QString::fromLatin1(l.imp0),
                QString::fromLatin1(l.imp1))
            .arg(l.codigo)
            .arg(QString::fromLatin1(l.importe));
    }
    void linea(const Linea &l) { sql(insercion(l)); }

    // The department bounds are text, as in the selection itself, so a test can pass something
    // that is no number, such as "1x". By default the selection covers department 1 on 14 March
    // alone.
    static SeleccionEstadistica seleccion(const char *dptoIni = "1", const char *dptoFin = "1")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QStringLiteral("Epson;LPT1"));
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.fechaIni = sel.fechaFin = QDate(2026, 3, 14);
        return sel;
    }

    // The workbook calls of a run that must succeed.
    QStringList libro(const SeleccionEstadistica &sel)
    {
        // A fresh context for each run, so the calls returned belong to that run alone. The status
        // is checked with EXPECT because ASSERT cannot be used in a function that returns a value;
        // the caller always gets the list back.
        prueba::ContextoGrabado c(sel, &db());
        const Status st = ListadoOrigenSegmentoVenta(sel, c);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return c.llamadasLibro;
    }
};

// The cell texts of the calls on row `fila`, "column value" each, in call order.
QStringList fila(const QStringList &llamadas, int n)
{
    // The kind of call is matched but dropped: "importe 4,10 60.00" gives "10 60.00" for row 4.
    // Calls such as "bordes 7,1:7,3" or "ancho 1 15" do not match, so a row that has only borders
    // counts as empty. An empty text still matches and leaves the column and a blank, "1 ".
    QStringList r;
    const QRegularExpression re(
        QStringLiteral("^(texto|importe|numero|fecha) (\\d+),(\\d+) (.*)$"));
    for (const QString &l : llamadas) {
        const auto m = re.match(l);
        if (m.hasMatch() && m.captured(2).toInt() == n)
            r << m.captured(3) + u' ' + m.captured(4);
    }
    return r;
}

// Fixes the layout the other tests rely on: title in row 1, headings in row 3, tickets from row 4,
// a separator row, the totals row, then the origin and segment rows. With n tickets the totals are
// in row 5 + n and the first pair in row 6 + n.
TEST_P(OrigenSegmentoListado, TwoTicketsThenTheTotalsRowAndOneRowPerOriginAndSegment)
{
    // Ticket 10: 2 covers paid 66,00 (40 food, 26 drink) at F 1.10, its last line at 14:35.
    linea({ .tiquet = 10, .hora = "13:00:00", .imp0 = "66", .codigo = 1, .importe = "40" });
    linea({ .tiquet = 10, .hora = "14:35:00", .imp0 = "66", .codigo = 2, .importe = "26" });
    // Ticket 11, later in the day: 3 covers, 12,5 % off, paid 0,10 + 0,20.
    linea({ .tiquet = 11,
        .hora = "21:10:00",
        .mesa = "T2",
        .camarero = 7,
        .comensales = "3",
        .origen = 2,
        .segmento = 2,
        .dto = "12.5",
        .imp0 = "0.10",
        .imp1 = "0.20",
        .codigo = 9,
        .importe = "0.30" });

    // Whatever the destination, a workbook and nothing on screen.
    const SeleccionEstadistica sel = seleccion();
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ListadoOrigenSegmentoVenta(sel, c).ok());
    EXPECT_TRUE(c.pantallas.isEmpty());
    EXPECT_EQ(c.titulosLibro, QStringList { kTitulo });
    const QStringList &w = c.llamadasLibro;

    for (const char *esperada : { "texto 1,1 LISTADO VENTAS POR SEGMENTO Y ORIGEN   15/03/2026",
             "centra 1,1:1,5", "fuente 1,1 255 14 negrita", "bordes 3,1:3,15", "texto 3,1 Fecha",
             "texto 3,6 Cubiertos", "texto 3,10 Importe Total sin Iva",
             "texto 3,15 Bebida media x Cliente", "ancho 1 15", "ancho 2 20", "ancho 3 8",
             "ancho 10 18", "ancho 15 22" })
        EXPECT_TRUE(w.contains(QString::fromUtf8(esperada))) << esperada << "\n"
                                                             << w.join(u'\n').toStdString();
    EXPECT_TRUE(fila(w, 2).isEmpty());

    // 66 / 1.10 = 60.00; the food is 40 / 1.10 = 36.36 and the drink 26 / 1.10 = 23.64, which add
    // up to it. The last three cells are the same figures over 2 covers.
    EXPECT_EQ(fila(w, 4),
        (QStringList { "1 2026-03-14", "2 14:35", "3 5", "4 3", "5 Restaurante", "6 2", "7 Booking",
            "8 Empresa", "9 0", "10 60.00", "11 36.36", "12 23.64", "13 30.00", "14 18.18",
            "15 11.82" }));
    // The two payments are added before the VAT comes off: 0.30 / 1.10 = 0.27, and 0.09 for each
    // of 3 covers. Code 9 has no product, so the ticket has a total but neither food nor drink.
    EXPECT_EQ(fila(w, 5),
        (QStringList { "1 2026-03-14", "2 21:10", "3 T2", "4 7", "5 Restaurante", "6 3",
            "7 Directo", "8 Ocio", "9 12.5", "10 0.27", "11 0.00", "12 0.00", "13 0.09", "14 0.00",
            "15 0.00" }));
    // The separator row is written too, as one empty text in column 1, which is why it is not an
    // empty list.
    EXPECT_EQ(fila(w, 6), QStringList { "1 " });
    EXPECT_TRUE(w.contains(QStringLiteral("bordes 7,1:7,3")));
    // Covers are added once per ticket, 2 + 3 = 5, although ticket 10 repeats its 2 covers on both
    // of its lines.
    EXPECT_EQ(fila(w, 7), (QStringList { "2 TOTALES", "6 5" }));
    EXPECT_TRUE(w.contains(QStringLiteral("bordes 8,1:8,3")));
    // The last figure counts tickets, not lines or covers: ticket 10 has two lines and 2 covers
    // but counts 1.
    EXPECT_EQ(fila(w, 8), (QStringList { "1 Booking", "2 Empresa", "3 1" }));
    EXPECT_EQ(fila(w, 9), (QStringList { "1 Directo", "2 Ocio", "3 1" }));
    EXPECT_TRUE(fila(w, 10).isEmpty());
    EXPECT_EQ(w.back(), QStringLiteral("guardaYAbre"));

    EXPECT_EQ(c.progresos, (QStringList { "1/2", "1/2", "2/2" }));
    EXPECT_EQ(c.dialogos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
}

// Row 4's amounts (J to O) and covers (F) for one ticket of the department.
TEST_P(OrigenSegmentoListado, AmountsWithoutVatAndPerCover)
{
    // Each figure can be followed by hand: 121 / 1.21 = 100.00, over 4 covers 25.00; 55 / 1.10 =
    // 50.00, with averages of 0.00 when there are no covers to divide by. In department 3 nothing
    // is taken off: 12.345 shows as 12.35 and a third of it as 4.12.
    const struct
    {
        const char *caso;
        Linea linea;
        QStringList celdas; // F, then J to O
    } casos[] = {
        { "4 covers paid 121 at F 1.21",
            { .dpto = 2, .comensales = "4", .imp0 = "121", .codigo = 1, .importe = "121" },
            { "6 4", "10 100.00", "11 100.00", "12 0.00", "13 25.00", "14 25.00", "15 0.00" } },
        { "paid in two slots, 60 and 61",
            { .dpto = 2,
                .comensales = "4",
                .imp0 = "60",
                .imp1 = "61",
                .codigo = 2,
                .importe = "121" },
            { "6 4", "10 100.00", "11 0.00", "12 100.00", "13 25.00", "14 0.00", "15 25.00" } },
        { "no covers: the averages are 0",
            { .comensales = "0", .imp0 = "55", .codigo = 1, .importe = "55" },
            { "6 0", "10 50.00", "11 50.00", "12 0.00", "13 0.00", "14 0.00", "15 0.00" } },
        { "covers left empty count as none",
            { .comensales = "NULL", .imp0 = "55", .codigo = 1, .importe = "55" },
            { "6 0", "10 50.00", "11 50.00", "12 0.00", "13 0.00", "14 0.00", "15 0.00" } },
        { "VAT not included: as stored, to hundredths",
            { .dpto = 3, .comensales = "3", .imp0 = "12.345", .codigo = 1, .importe = "12.345" },
            { "6 3", "10 12.35", "11 12.35", "12 0.00", "13 4.12", "14 4.12", "15 0.00" } },
        { "no VAT: 0,10 + 0,20 as stored",
            { .dpto = 4,
                .comensales = "1",
                .imp0 = "0.10",
                .imp1 = "0.20",
                .codigo = 2,
                .importe = "0.30" },
            { "6 1", "10 0.30", "11 0.00", "12 0.30", "13 0.30", "14 0.00", "15 0.30" } },
        { "a department with no row: as stored",
            { .dpto = 9, .comensales = "2", .imp0 = "66", .codigo = 1, .importe = "66" },
            { "6 2", "10 66.00", "11 66.00", "12 0.00", "13 33.00", "14 33.00", "15 0.00" } },
        { "a third per cover, to hundredths",
            { .comensales = "3", .imp0 = "1.1", .codigo = 1, .importe = "1.1" },
            { "6 3", "10 1.00", "11 1.00", "12 0.00", "13 0.33", "14 0.33", "15 0.00" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case reuses ticket number 1 and reads row 4, so the lines of the case before must
        // go first.
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        linea(c.linea);
        // Named so that its bytes outlive the call that reads them through constData(). Both
        // bounds are the department of the case, which leaves its ticket alone in the listing.
        const QByteArray d = QByteArray::number(c.linea.dpto);
        const QStringList w = libro(seleccion(d.constData(), d.constData()));
        QStringList celdas;
        // Keeps column 6 (the covers) and columns 10 to 15 (the amounts); the other cells of the
        // row are checked elsewhere.
        for (const QString &celda : fila(w, 4))
            if (celda.startsWith(QStringLiteral("6 ")) || celda.section(u' ', 0, 0).toInt() >= 10)
                celdas << celda;
        EXPECT_EQ(celdas, c.celdas) << w.join(u'\n').toStdString();
    }
}

// Three tickets of 1,85 of food are 1,68 each net alone and 5,05 together: the rows' amounts
// are their shares of the net of them all (the cent left to the first), so they add up to it;
// a ticket's food and drink are what was charged, less its discount (20,00 of food less 10 %
// is 16,36 net, as paid, not 18,18).
TEST_P(OrigenSegmentoListado, TheTicketsAddUpToTheNetOfThemAll)
{
    // The first case in numbers: 5.55 / 1.10 rounds to 5.05, but three times 1.68 is 5.04, so the
    // first row takes 1.69. Its food moves with it, since the whole ticket is food. In the second,
    // 20 less 10 % is 18, and 18 / 1.10 = 16.36.
    const struct
    {
        const char *caso;
        std::vector<Linea> lineas;
        QStringList celdas; // J and K of each row
    } casos[] = {
        { "three tickets of 1,85",
            { { .tiquet = 1, .imp0 = "1.85", .codigo = 1, .importe = "1.85" },
                { .tiquet = 2, .imp0 = "1.85", .codigo = 1, .importe = "1.85" },
                { .tiquet = 3, .imp0 = "1.85", .codigo = 1, .importe = "1.85" } },
            { "10 1.69", "11 1.69", "10 1.68", "11 1.68", "10 1.68", "11 1.68" } },
        { "a discount of 10 %",
            { { .tiquet = 4, .dto = "10", .imp0 = "18", .codigo = 1, .importe = "20" } },
            { "10 16.36", "11 16.36" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (const Linea &l : c.lineas)
            linea(l);
        const QStringList w = libro(seleccion());
        QStringList celdas;
        // One row for each entry of lineas holds only because every line here is a ticket of its
        // own; two lines of one ticket would share a row.
        for (int f = 4; f < 4 + int(c.lineas.size()); ++f)
            for (const QString &celda : fila(w, f))
                if (celda.startsWith(QStringLiteral("10 "))
                    || celda.startsWith(QStringLiteral("11 ")))
                    celdas << celda;
        EXPECT_EQ(celdas, c.celdas) << w.join(u'\n').toStdString();
    }
}

// Two departments: the first row's department names and divides every row.
TEST_P(OrigenSegmentoListado, TheFirstDepartmentServesEveryRow)
{
    // Ticket 20 is earlier in the day but belongs to department 2, so it comes second: the
    // department orders the rows before the hour does. Its 121 becomes 110.00, that is 121 / 1.10,
    // where its own department's 1.21 would have given 100.00.
    linea({ .dpto = 2, .tiquet = 20, .hora = "10:00:00", .imp0 = "121" });
    linea({ .dpto = 1, .tiquet = 21, .hora = "23:00:00", .imp0 = "110" });
    const QStringList w = libro(seleccion("1", "2"));
    EXPECT_TRUE(w.contains(QStringLiteral("texto 4,5 Restaurante")));
    EXPECT_TRUE(w.contains(QStringLiteral("importe 4,10 100.00")));
    EXPECT_TRUE(w.contains(QStringLiteral("texto 5,5 Restaurante")));
    EXPECT_TRUE(w.contains(QStringLiteral("importe 5,10 110.00"))) << w.join(u'\n').toStdString();
    EXPECT_EQ(fila(w, 8), (QStringList { "1 Booking", "2 Empresa", "3 2" }));
}

// Only the department range and the business-date period choose the tickets, and only those
// with a known origin and segment; the summary counts the same tickets.
TEST_P(OrigenSegmentoListado, TheRangeAndThePeriodChooseTheTickets)
{
    // Tables A and B are inside the default choice of this test. Each of the others misses it for
    // one reason: C by its date, D by its department, E and F by an origin or segment of 0, G by
    // an origin that has no row in Tipos_Origen.
    linea({ .dpto = 1, .tiquet = 1, .mesa = "A", .imp0 = "11" });
    linea({ .dpto = 2, .tiquet = 2, .hora = "14:00:00", .mesa = "B", .imp0 = "11" });
    linea({ .dpto = 1, .tiquet = 3, .fecha = "2026-03-13", .mesa = "C", .imp0 = "11" });
    linea({ .dpto = 3, .tiquet = 4, .hora = "15:00:00", .mesa = "D", .imp0 = "11" });
    linea({ .tiquet = 5, .mesa = "E", .origen = 0, .imp0 = "11" });
    linea({ .tiquet = 6, .mesa = "F", .segmento = 0, .imp0 = "11" });
    linea({ .tiquet = 7, .mesa = "G", .origen = 5, .imp0 = "11" }); // an origin with no name

    const auto sinCotas = [](SeleccionEstadistica &s) {
        s.dptoIni.clear();
        s.dptoFin.clear();
        s.fechaIni.reset();
        s.fechaFin.reset();
    };
    // An empty bound leaves that side open: without a last department, D of department 3 comes in.
    // With no bounds C joins as well, ahead of A although its ticket number is higher, because its
    // date is earlier. E, F and G stay out in every case.
    const struct
    {
        const char *caso;
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList mesas;
    } casos[] = {
        { "departments 1 to 2 on the 14th", [](SeleccionEstadistica &) {}, { "A", "B" } },
        { "the other fields do not apply",
            [](SeleccionEstadistica &s) {
                // Each of these would change the result if it were applied: the current day is the
                // 15th, which has no tickets, department 3 holds only D, and the table filter
                // would leave B alone.
                s.diaActual = true;
                s.departamentosMarcados = { 3 };
                s.filtro = FiltroEstadistica::Bebida;
                s.filtroMesa = true;
                s.mesa = QStringLiteral("B");
            },
            { "A", "B" } },
        { "no last department", [](SeleccionEstadistica &s) { s.dptoFin.clear(); },
            { "A", "B", "D" } },
        { "no bounds at all", sinCotas, { "C", "A", "B", "D" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Built anew for each case, so the changes of one case do not carry into the next.
        SeleccionEstadistica sel = seleccion("1", "2");
        c.cambia(sel);
        const QStringList w = libro(sel);
        QStringList mesas;
        int fila0 = 4;
        // A ticket row has 15 cells and the separator row has one, so the loop stops on the
        // separator and leaves fila0 there. The third cell is the table, "3 A", and mid(2) drops
        // its column number.
        for (; !fila(w, fila0).isEmpty() && fila(w, fila0).size() == 15; ++fila0)
            mesas << fila(w, fila0).at(2).mid(2);
        EXPECT_EQ(mesas, c.mesas) << w.join(u'\n').toStdString();
        // Two rows below the separator, past the totals. All the tickets that can be listed share
        // origin 1 and segment 1, so this single row must count them all.
        EXPECT_EQ(fila(w, fila0 + 2),
            (QStringList { "1 Booking", "2 Empresa", "3 " + QString::number(c.mesas.size()) }));
    }
}

// An empty choice is a success with a notice, not an error. The notice comes instead of the
// workbook: no title, no cell and no progress step is recorded.
TEST_P(OrigenSegmentoListado, NothingToListMakesNoWorkbook)
{
    linea({ .origen = 0, .imp0 = "11" });
    linea({ .tiquet = 2, .fecha = "2026-03-13", .imp0 = "11" });
    const SeleccionEstadistica sel = seleccion();
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ListadoOrigenSegmentoVenta(sel, c).ok());
    EXPECT_EQ(c.dialogos, QStringList { QStringLiteral("KUZ: No existen datos que mostrar") });
    EXPECT_TRUE(c.titulosLibro.isEmpty());
    EXPECT_TRUE(c.llamadasLibro.isEmpty());
    EXPECT_TRUE(c.progresos.isEmpty());
}

TEST_P(OrigenSegmentoListado, ADepartmentBoxThatIsNoNumberStopsIt)
{
    // A ticket that would fit the range is there, so the run stops because of the box and not for
    // want of data. The error must quote the text typed, and no workbook call may have been made
    // by then.
    linea({ .imp0 = "11" });
    const SeleccionEstadistica sel = seleccion("1x", "2");
    prueba::ContextoGrabado c(sel, &db());
    const Status st = ListadoOrigenSegmentoVenta(sel, c);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("1x"))) << st.error().toStdString();
    EXPECT_TRUE(c.llamadasLibro.isEmpty());
}

// A Z closed on another terminal between the two reads shows in neither: the tickets listed
// are the tickets counted.
TEST_P(OrigenSegmentoListado, AZClosedBetweenTheReadsLeavesThemAgreeing)
{
    // As a site's database is made (the test copies keep one file, without WAL).
    if (!isPostgres()) {
        // With SQLite's write-ahead log a writer on another connection can commit while a read
        // transaction is open. With the rollback journal the reader's lock would hold that commit
        // back, and the insert below could not succeed.
        ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
    }
    linea({ .tiquet = 30, .mesa = "A", .imp0 = "11" });
    auto otro = secondConnection();
    // Proves that the hook really ran, and only once; without this count the test would also pass
    // if nothing had been closed between the reads.
    int cierres = 0;
    // The hook is a global that captures locals of this test by reference, so it must be cleared
    // before they go out of scope.
    origen_segmento_interno::entreLecturas = [&] {
        ++cierres;
        const auto z = otro->exec(
            insercion({ .tiquet = 31, .hora = "20:00:00", .mesa = "Z", .imp0 = "22" }));
        EXPECT_TRUE(z.ok()) << z.error().toStdString();
    };
    const QStringList w = libro(seleccion());
    // Cleared before the second run below as well, which would otherwise insert ticket 31 again.
    origen_segmento_interno::entreLecturas = nullptr;
    EXPECT_EQ(cierres, 1);
    // value() gives an empty string when the row is shorter than expected, so a wrong layout fails
    // the comparison instead of stopping the program as at() could.
    EXPECT_EQ(fila(w, 4).value(2), QStringLiteral("3 A"));
    // Row 5 is already the separator: ticket 31 was committed before the second read, yet it is
    // neither listed here nor counted in row 7.
    EXPECT_EQ(fila(w, 5), QStringList { QStringLiteral("1 ") }) << w.join(u'\n').toStdString();
    EXPECT_EQ(fila(w, 7), (QStringList { "1 Booking", "2 Empresa", "3 1" }));

    // The next run sees the ticket closed meanwhile.
    const QStringList despues = libro(seleccion());
    // With two tickets everything below moves down one row, so the count is now in row 8.
    EXPECT_EQ(fila(despues, 5).value(2), QStringLiteral("3 Z"));
    EXPECT_EQ(fila(despues, 8), (QStringList { "1 Booking", "2 Empresa", "3 2" }));
}

// Goes through the registry by name instead of calling the function, so it covers both the
// registration and the name the menu uses.
TEST_P(OrigenSegmentoListado, ItsMenuItemRunsIt)
{
    linea({ .imp0 = "11" });
    registraListados();
    const SeleccionEstadistica sel = seleccion();
    prueba::ContextoGrabado c(sel, &db());
    ASSERT_TRUE(ejecutaListado(QStringLiteral("ListadoOrigenSegmentoVenta"), sel, c));
    EXPECT_EQ(c.titulosLibro, QStringList { kTitulo });
    EXPECT_EQ(c.llamadasLibro.back(), QStringLiteral("guardaYAbre"));
}

// Through the real workbook: the kinds and formats of its cells, saved and opened.
TEST_P(OrigenSegmentoListado, TheSavedWorkbookKeepsDatesNumbersAndFormats)
{
    linea({ .tiquet = 10, .hora = "14:35:00", .imp0 = "66", .codigo = 1, .importe = "66" });
    // Created before the run, so that the call to xdg-open is caught and its arguments can be read
    // afterwards.
    test::ProgramasFalsos falsos;
    const SeleccionEstadistica sel = seleccion();
    prueba::ContextoGrabado c(sel, &db());
    // Filled in through conLibroReal and tested for null after the run, before any cell is read
    // through it.
    ListadoExcel *excel = nullptr;
    prueba::conLibroReal(c, excel, QStringLiteral("ListadoOrigenSegmentoVenta"));
    ASSERT_TRUE(ListadoOrigenSegmentoVenta(sel, c).ok());
    ASSERT_NE(excel, nullptr);
    const auto &celdas = excel->celdas();
    // Looks the cell up by row and column without adding it to the map, and reports a cell that
    // was not written as Vacia.
    const auto tipo = [&](int f, int col) {
        const auto i = celdas.find({ f, col });
        return i == celdas.end() ? TipoCelda::Vacia : i->second.tipo;
    };
    EXPECT_EQ(tipo(4, 1), TipoCelda::Fecha);
    // The date is stored as a date and shown day first; the hour next to it is plain text.
    EXPECT_EQ(excel->textoCelda(4, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(tipo(4, 2), TipoCelda::Texto);
    EXPECT_EQ(tipo(4, 6), TipoCelda::Numero);
    EXPECT_EQ(tipo(4, 10), TipoCelda::Importe);
    EXPECT_EQ(excel->textoCelda(4, 10), QStringLiteral("60.00"));
    // With one ticket the separator is row 5, the totals row 6 and the only origin and segment row
    // 7, which is therefore the last row.
    EXPECT_EQ(tipo(6, 6), TipoCelda::Numero);
    EXPECT_EQ(excel->textoCelda(6, 2), QStringLiteral("TOTALES"));
    EXPECT_TRUE(excel->formato(6, 3).bordes);
    EXPECT_TRUE(excel->formato(6, 3).negrita);
    // The borders of the totals row stop at column 3, although its covers stand further right in
    // column 6.
    EXPECT_FALSE(excel->formato(6, 4).bordes);
    EXPECT_TRUE(excel->formato(3, 15).bordes);
    EXPECT_FALSE(excel->formato(4, 1).bordes); // no other border
    EXPECT_TRUE(excel->formato(1, 5).centraSeleccion);
    EXPECT_FALSE(excel->formato(1, 6).centraSeleccion);
    EXPECT_EQ(excel->formato(1, 1).color, LibroListado::kRojo);
    EXPECT_EQ(excel->anchos().at(11), 22);
    EXPECT_EQ(excel->ultimaFila(), 7);

    // The workbook must be opened exactly once, from a real file whose name starts with that of
    // the listing.
    const QStringList abiertos = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos.front().contains(QStringLiteral("listados/ListadoOrigenSegmentoVenta_")));
    EXPECT_TRUE(QFile::exists(abiertos.front()));
    // The listing leaves its file on disk for the program that opens it, so the test removes it.
    QFile::remove(abiertos.front());
}

// The TEST_P bodies above run only through this instantiation; isPostgres() tells them which kind
// of database they are running on.
KUZ_INSTANTIATE_DB_TEST(OrigenSegmentoListado);

} // namespace listado_origen_segmento_tests
