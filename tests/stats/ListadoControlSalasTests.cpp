// "Listado Control de Sala": the board services per date, shift, room and extras as a saved
// workbook (grid dumps of one row, of a shift across two dates, of extras 0 and 1, of the three
// shifts of a day), its formats, which rows the selection keeps, and the empty result.
#include "CorridaLibro.h"
#include "PartesZip.h"
#include "platform/core/Clock.h"
#include "stats/listado/LibroListado.h"
#include "stats/listados/ListadoControlSalas.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace listado_control_salas_tests {

using prueba::volcado;

// A registration of the board-service control.
struct Registro
{
    // Parsed as an ISO date by registros(); the listing is expected to show it as 14/03/2026.
    const char *fecha; // "2026-03-14"
    int departamento;
    // Goes through fromUtf8, unlike the date, time and room, because "Mañana" holds a letter
    // outside ASCII.
    const char *turno;
    int servicios;
    // Written with seconds, as QTime's default text format reads it; "08:15:00" is expected back
    // as 08:15.
    const char *hora;
    const char *hab;
    int extras = 0;
};

// Pins the clock, fills Desayunos and builds the selection for the tests below; the database
// itself comes from DbTest.
class ListadoControlSalasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal assertion in the base SetUp only returns from that function, so its
        // outcome has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        // One day after the period that seleccion() covers. The heading test expects this date in
        // its first row, and the "Día Actual" case relies on today lying outside March.
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(10, 0)));
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a skipped or failed SetUp, so the clock is reset
        // whether or not it was pinned, and no later test inherits the date.
        platform::Clock::set({});
        DbTest::TearDown();
    }
    // Returns void because ASSERT_TRUE needs it. A failed insert ends this helper only, not the
    // test that called it.
    void registros(const std::vector<Registro> &rs)
    {
        // The cases of one test share a database, so each call starts from an empty table and
        // counts just its own rows.
        sql(QStringLiteral("DELETE FROM Desayunos;"));
        for (const Registro &r : rs)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Desayunos (Fecha, Departamento, "
                                                 "Turno, CargosServidos, Hora, Hab, Extras) "
                                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {
                                    QDate::fromString(QString::fromLatin1(r.fecha), Qt::ISODate),
                                    r.departamento,
                                    QString::fromUtf8(r.turno),
                                    r.servicios,
                                    QTime::fromString(QString::fromLatin1(r.hora)),
                                    QString::fromLatin1(r.hab),
                                    r.extras,
                                })
                            .ok());
    }

public:
    // Static, so that the capture-less lambda in WhichRegistrationsCount can call it. The
    // departments are texts, as typed in the boxes; their names serve the heading.
    static SeleccionEstadistica seleccion(const char *destino = "<< Excel >>")
    {
        SeleccionEstadistica sel;
        sel.destino = DestinoListado::deTexto(QString::fromUtf8(destino));
        sel.dptoIni = QStringLiteral("1");
        sel.dptoFin = QStringLiteral("2");
        sel.txtDptoIni = QStringLiteral("Restaurante");
        sel.txtDptoFin = QStringLiteral("Bar");
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
};

// Rows 8 on: a data row per group, a subtotal two rows below the last of a shift, the total
// two rows below the last subtotal. A group is a run of one shift, across dates too; shifts in
// text order.
TEST_P(ListadoControlSalasTest, RowsSubtotalsAndTotal)
{
    const QString encabezados = QStringLiteral("Fecha|Turno|Cargos Servidos|Hora|Hab.|Extras");
    const struct
    {
        const char *caso;
        // Not always written in the order expected: the last case inserts Tarde, Noche, Mañana and
        // expects Mañana, Noche, Tarde, so the order must come from the listing.
        std::vector<Registro> registros;
        QStringList filas; // from row 9
    } casos[] = {
        { "one row", { { "2026-03-14", 1, "Mañana", 2, "08:15:00", "101", 1 } },
            { "14/03/2026|Mañana|2|08:15|101|1", "|||||", "TURNO: Mañana||2|||1", "|||||",
                "TOTAL SERVICIOS: ||2|||1" } },
        { "a shift across two dates: one group",
            { { "2026-03-14", 1, "Tarde", 2, "14:00:00", "101" },
                { "2026-03-15", 1, "Tarde", 3, "13:30:00", "102", 1 } },
            { "14/03/2026|Tarde|2|14:00|101|0", "15/03/2026|Tarde|3|13:30|102|1", "|||||",
                "TURNO: Tarde||5|||1", "|||||", "TOTAL SERVICIOS: ||5|||1" } },
        { "extras 0 and 1 add up; equal time, by room",
            { { "2026-03-14", 1, "Mañana", 1, "08:00:00", "102", 1 },
                { "2026-03-14", 1, "Mañana", 2, "08:00:00", "101", 0 } },
            { "14/03/2026|Mañana|2|08:00|101|0", "14/03/2026|Mañana|1|08:00|102|1", "|||||",
                "TURNO: Mañana||3|||1", "|||||", "TOTAL SERVICIOS: ||3|||1" } },
        { "three shifts of a day: Mañana, Noche, Tarde",
            { { "2026-03-14", 1, "Tarde", 1, "14:00:00", "101" },
                { "2026-03-14", 2, "Noche", 2, "21:00:00", "101" },
                { "2026-03-14", 1, "Mañana", 3, "08:00:00", "101", 2 } },
            { "14/03/2026|Mañana|3|08:00|101|2", "|||||", "TURNO: Mañana||3|||2",
                "14/03/2026|Noche|2|21:00|101|0", "|||||", "TURNO: Noche||2|||0",
                "14/03/2026|Tarde|1|14:00|101|0", "|||||", "TURNO: Tarde||1|||0", "|||||",
                "TOTAL SERVICIOS: ||6|||2" } },
    };
    // Traced for the three shifts: data in rows 9, 12 and 15, subtotals in 11, 14 and 17, the
    // total in 19 with 3 + 2 + 1 = 6 services and 2 + 0 + 0 = 2 extras.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registros(c.registros);
        prueba::CorridaLibro corrida(QStringLiteral("ListadoControlSalas"), seleccion(), &db());
        ASSERT_TRUE(corrida.ejecutado);
        EXPECT_EQ(corrida.contexto.dialogos, QStringList());
        ASSERT_TRUE(corrida.libro);
        // The dump is six columns wide and starts at the column titles of row 8; "|||||" is a row
        // of six empty cells.
        EXPECT_EQ(volcado(*corrida.libro, 6), QStringList { encabezados } + c.filas);
        corrida.guardadoIgual();
    }
}

// The heading rows, the counts as numbers, and the formats of a subtotal and the total.
TEST_P(ListadoControlSalasTest, HeadingAndFormats)
{
    // One registration fixes the layout that the checks below count on: data in row 9, subtotal in
    // 11, total in 13.
    registros({ { "2026-03-14", 1, "Mañana", 2, "08:15:00", "101", 1 } });
    // "<< Por Pantalla >>" is no destination of this listing: the workbook all the same.
    prueba::CorridaLibro c(
        QStringLiteral("ListadoControlSalas"), seleccion("<< Por Pantalla >>"), &db());
    ASSERT_TRUE(c.libro);
    EXPECT_TRUE(c.contexto.pantallas.isEmpty());
    EXPECT_EQ(c.contexto.titulosLibro, QStringList { QStringLiteral("LISTADO CONTROL SALA") });
    const ListadoExcel &l = *c.libro;
    EXPECT_EQ(l.textoCelda(1, 1), QStringLiteral("     01/04/2026"));
    EXPECT_EQ(l.textoCelda(2, 1), QStringLiteral("ESTADISTICA"));
    EXPECT_EQ(l.textoCelda(3, 1), QStringLiteral("LISTADO CONTROL SALA"));
    EXPECT_EQ(l.textoCelda(5, 1), QStringLiteral("Dpto  Del: Restaurante al: Bar"));
    EXPECT_EQ(l.textoCelda(6, 1), QStringLiteral("Fecha Del: 01/03/2026 al: 31/03/2026"));
    for (int fila = 1; fila <= 8; ++fila)
        EXPECT_TRUE(l.formato(fila, 1).centraSeleccion) << fila;
    for (int col = 1; col <= 6; ++col) {
        EXPECT_TRUE(l.formato(8, col).bordes && l.formato(8, col).negrita) << col;
        for (int fila : { 11, 13 })
            EXPECT_TRUE(l.formato(fila, col).bordes && l.formato(fila, col).negrita) << fila;
    }
    // A data row has no borders, so those of rows 11 and 13 belong to the summary rows and not to
    // the whole table.
    EXPECT_FALSE(l.formato(9, 1).bordes);
    for (int fila : { 11, 13 }) {
        const FormatoCelda a = l.formato(fila, 1);
        EXPECT_TRUE(a.conColor && a.color == LibroListado::kAzul && a.puntos == 12) << fila;
        // The label spans columns 1 and 2, which is why the dumps show an empty second cell after
        // "TURNO: Mañana".
        EXPECT_NE(std::find(l.combinadas().begin(), l.combinadas().end(),
                      RangoLibro { fila, 1, fila, 2 }),
            l.combinadas().end())
            << fila;
    }
    // Services and extras, in the data, subtotal and total rows. A number stored as text would
    // look the same in a dump, so the cell type is checked.
    for (auto [fila, col] : { std::pair { 9, 3 }, { 9, 6 }, { 11, 3 }, { 13, 6 } })
        EXPECT_EQ(l.celdas().at({ fila, col }).tipo, TipoCelda::Numero) << fila << "," << col;
    EXPECT_EQ(l.celdas().at({ 9, 1 }).tipo, TipoCelda::Fecha);
    c.guardadoIgual();
}

// Which registrations count, in date order: the ticked departments over the range boxes, each
// box alone, neither; both days of the period included.
TEST_P(ListadoControlSalasTest, WhichRegistrationsCount)
{
    // Each registration has its own room, which identifies it in the results: 101 and 102 on the
    // first and last day of March, 103 in a department outside the range, 104 on the pinned today,
    // after the period.
    registros({ { "2026-03-01", 1, "Mañana", 1, "08:00:00", "101" },
        { "2026-03-31", 2, "Mañana", 1, "08:00:00", "102" },
        { "2026-03-15", 3, "Mañana", 1, "08:00:00", "103" },
        { "2026-04-01", 1, "Mañana", 1, "08:00:00", "104" } });
    // Applies one change to a fresh default selection, so that a case states only what differs
    // from it.
    const auto con = [](auto cambia) {
        SeleccionEstadistica sel = seleccion();
        cambia(sel);
        return sel;
    };
    const struct
    {
        const char *caso;
        SeleccionEstadistica sel;
        QStringList habitaciones;
    } casos[] = {
        { "range 1 to 2, the month", seleccion(), { "101", "102" } },
        { "from 2 up", con([](SeleccionEstadistica &s) {
             // An empty end box leaves the range open upwards, which lets department 3 in.
             s.dptoIni = QStringLiteral("2"), s.dptoFin.clear();
         }),
            { "103", "102" } },
        { "up to 1", con([](SeleccionEstadistica &s) {
             // A box holding only a blank counts as empty.
             s.dptoIni = QStringLiteral(" ");
             s.dptoFin = QStringLiteral("1");
         }),
            { "101" } },
        { "no department", con([](SeleccionEstadistica &s) {
             s.dptoIni.clear();
             s.dptoFin.clear();
         }),
            { "101", "103", "102" } },
        { "ticked 3 and 1, whatever the boxes", con([](SeleccionEstadistica &s) {
             // Department 3 counts although the boxes still say 1 to 2, and the order of the ticks
             // does not matter: 101 of 1 March comes before 103 of 15 March.
             s.departamentosMarcados = { 3, 1 };
         }),
            { "101", "103" } },
        { "one day",
            con([](SeleccionEstadistica &s) { s.fechaIni = s.fechaFin = QDate(2026, 3, 31); }),
            { "102" } },
        { "\"Día Actual\" changes nothing",
            con([](SeleccionEstadistica &s) { s.diaActual = true; }), { "101", "102" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        prueba::CorridaLibro corrida(QStringLiteral("ListadoControlSalas"), c.sel, &db());
        ASSERT_TRUE(corrida.libro);
        QStringList habs;
        // Only data rows have the bare shift in column 2; subtotals carry it in column 1 after
        // "TURNO: ", so they are passed over.
        for (int fila = 9; fila <= corrida.libro->ultimaFila(); ++fila)
            if (corrida.libro->textoCelda(fila, 2) == QStringLiteral("Mañana"))
                habs << corrida.libro->textoCelda(fila, 5);
        EXPECT_EQ(habs, c.habitaciones);
    }
}

// Nothing registered: the notice and an empty workbook, saved and opened; a box that is no
// number and an end date before the start: the reason, no workbook.
TEST_P(ListadoControlSalasTest, EmptyResultAndRefusals)
{
    // The table is not empty: its one row falls after 31 March, so it is the selection that finds
    // nothing.
    registros({ { "2026-04-02", 1, "Mañana", 1, "08:00:00", "101" } });
    {
        prueba::CorridaLibro c(QStringLiteral("ListadoControlSalas"), seleccion(), &db());
        EXPECT_EQ(c.contexto.dialogos,
            QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
        ASSERT_TRUE(c.libro);
        // Not even the heading rows are written.
        EXPECT_EQ(c.libro->ultimaFila(), 0);
        EXPECT_EQ(c.falsos.argumentos(QStringLiteral("xdg-open")).size(), 1);
        // With no progress recorded, value(-1) yields an empty string, so the check fails without
        // reading out of range.
        EXPECT_EQ(
            c.contexto.progresos.value(c.contexto.progresos.size() - 1), QStringLiteral("0/0"));
    }
    for (const char *caja : { "dpto", "fecha" }) {
        SCOPED_TRACE(caja);
        SeleccionEstadistica sel = seleccion();
        // Wrapped in QByteArray to compare the text; two bare char pointers would compare
        // addresses.
        if (QByteArray(caja) == "dpto")
            sel.dptoFin = QStringLiteral("dos");
        else
            sel.fechaFin = QDate(2026, 2, 28);
        prueba::CorridaLibro c(QStringLiteral("ListadoControlSalas"), sel, &db());
        // Just the number of dialogs is checked, not the wording of the reason.
        ASSERT_EQ(c.contexto.dialogos.size(), 1);
        // No title was recorded, so the refusal comes before any workbook is begun.
        EXPECT_TRUE(c.contexto.titulosLibro.isEmpty());
        EXPECT_EQ(c.libro, nullptr);
    }
}

// TEST_P bodies run only once their suite is instantiated, so this line must stay for the tests
// above to run.
KUZ_INSTANTIATE_DB_TEST(ListadoControlSalasTest);

} // namespace listado_control_salas_tests
