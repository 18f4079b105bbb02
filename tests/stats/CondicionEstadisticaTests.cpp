// The selection fields a listing honours, as bound SQL run on both engines.
#include "stats/listado/CondicionEstadistica.h"

#include "support/DbFixture.h"

#include <QSqlRecord>
#include <QTime>

#include <functional>

#include <gtest/gtest.h>

namespace condicion_estadistica_tests {

using namespace kuz;
using namespace kuz::stats;
using C = CampoEstadistica;

// The columns the builder names, as the statistics views carry them, with rows that sit on
// each bound: month ends, midnight, a room with a quote and a "%".
class CondicionEstadisticaDb : public test::DbTest
{
protected:
    // Rebuilds the fixture for a test case. The rows differ in the very places the conditions must
    // tell apart: row 2 has FechaHotel 31 March but Fecha 1 April, and row 3 has them the other
    // way round, so a condition on the wrong date column returns other IDs.
    void SetUp() override
    {
        // The base fixture comes first because it supplies the sql() and db() that this class
        // works through.
        DbTest::SetUp();
        // Row 5 holds NULL in Tarifa, Camarero, Categoria, Codigo and Mesa. In SQL a comparison
        // with NULL is not true, so row 5 drops out as soon as a condition names one of those
        // columns and stays in when none does.
        sql(QStringLiteral(
            "CREATE TABLE CondicionPrueba (ID INTEGER, Departamento INTEGER, FechaHotel DATE, "
            "Fecha DATE, Tipo INTEGER, Tarifa VARCHAR(1), Camarero INTEGER, Categoria INTEGER, "
            "Codigo INTEGER, Hora TIME, Habitacion VARCHAR(20), Mesa VARCHAR(20));"
            "INSERT INTO CondicionPrueba VALUES "
            "(1, 1, '2026-03-01', '2026-03-01', 0, 'M', 2, 10, 100, '12:00:00', 'O''Hara%1', '5'),"
            "(2, 2, '2026-03-31', '2026-04-01', 1, 'T', 3, 11, 101, '14:59:59', 'O''Harb', '12'),"
            "(3, 3, '2026-04-01', '2026-03-31', 2, 'M', 4, 12, 102, '15:00:00', '101', '5'),"
            "(4, 4, '2026-02-28', '2026-03-01', 0, 'T', 2, 20, 200, '00:00:00', 'O''Hara%12', "
            "'50'),"
            "(5, 5, '2026-03-15', '2026-03-15', 3, NULL, NULL, NULL, NULL, '23:59:59', "
            "'O''HaraX1', NULL)"));
    }

    // Runs a built condition against the table and returns the matching IDs, so a case checks what
    // the SQL selects as well as how it is spelled.
    QList<int> filas(const CondicionSql &c)
    {
        // The alias b lets the same query serve conditions built with the "b." prefix and those
        // without it. The text of donde() follows the table name directly, so it must bring its
        // own WHERE, or nothing when the condition is empty. ORDER BY makes the list comparable
        // with the expected one.
        const auto r = db().query(QStringLiteral("SELECT b.ID FROM CondicionPrueba b") + c.donde()
                + QStringLiteral(" ORDER BY b.ID"),
            c.valores);
        // EXPECT rather than ASSERT, because a fatal GoogleTest assertion cannot be used in a
        // function that returns a value. The check on r.ok() below then keeps a failed result from
        // being dereferenced, and the caller gets an empty list.
        EXPECT_TRUE(r.ok()) << r.error().toStdString() << " in " << c.sql.toStdString();
        QList<int> ids;
        if (r.ok())
            for (const QSqlRecord &f : *r)
                ids << f.value(0).toInt();
        return ids;
    }
};

// Each case fills a selection, names the fields the listing honours, and states the exact SQL, the
// bound values in placeholder order and the IDs expected from the table.
TEST_P(CondicionEstadisticaDb, EachFieldPresentOrBlank)
{
    const QString room = QStringLiteral("O'Hara%1");
    const QDate d1(2026, 3, 1), d31(2026, 3, 31), a1(2026, 4, 1);
    // A case with empty sql and valores expects no condition at all, and therefore all five rows.
    struct Caso
    {
        const char *nombre;
        std::function<void(SeleccionEstadistica &)> elige;
        CamposEstadistica campos;
        QString prefijo;
        QString sql;
        QVariantList valores;
        QList<int> filas;
    };
    const QList<int> todas { 1, 2, 3, 4, 5 };
    // Fills many fields at once. The first case honours none of them and must get no condition.
    // The last honours some and must get just those, in a fixed order: department, date, waiter,
    // room, table.
    const auto todo = [&](SeleccionEstadistica &s) {
        s.departamentosMarcados = { 2, 3 };
        s.dptoIni = QStringLiteral("1");
        s.dptoFin = QStringLiteral("3");
        s.fechaIni = d1;
        s.filtro = FiltroEstadistica::PorCamarero;
        s.camarerosMarcados = { 2 };
        s.filtroHabitacion = true;
        s.habitacion = room;
        s.filtroMesa = true;
        s.mesa = QStringLiteral("5");
    };
    const Caso casos[] = {
        { "nothing honoured", todo, {}, {}, {}, {}, todas },
        { "department range",
            [](auto &s) {
                // The spaces around 2 are dropped and the box is bound as the integer 2, not as
                // text.
                s.dptoIni = QStringLiteral(" 2 ");
                s.dptoFin = QStringLiteral("3");
            },
            C::RangoDepartamentos, {}, "Departamento >= ? AND Departamento <= ?", { 2, 3 },
            { 2, 3 } },
        { "upper department only", [](auto &s) { s.dptoFin = QStringLiteral("2"); },
            C::RangoDepartamentos, {}, "Departamento <= ?", { 2 }, { 1, 2 } },
        { "blank department boxes", [](auto &) {}, C::RangoDepartamentos, {}, {}, {}, todas },
        { "ticked departments win",
            [](auto &s) {
                // Ticks and range disagree on purpose: ticks 1 and 3 give rows 1 and 3, the range
                // 2 to 2 would give row 2. With both fields honoured the list replaces the range
                // instead of being joined to it.
                s.departamentosMarcados = { 1, 3 };
                s.dptoIni = s.dptoFin = QStringLiteral("2");
            },
            C::ListaDepartamentos | C::RangoDepartamentos, {}, "Departamento IN (?,?)", { 1, 3 },
            { 1, 3 } },
        { "ticks of a range-only listing",
            [](auto &s) {
                // The same selection as the case above, but without ListaDepartamentos among the
                // honoured fields. The ticks are ignored and the range applies, giving row 2.
                s.departamentosMarcados = { 1, 3 };
                s.dptoIni = s.dptoFin = QStringLiteral("2");
            },
            C::RangoDepartamentos, {}, "Departamento >= ? AND Departamento <= ?", { 2, 2 }, { 2 } },
        { "period",
            [&](auto &s) {
                // Both ends are inclusive: rows 1 and 2 sit on 1 and 31 March and are kept, while
                // row 3 on 1 April and row 4 on 28 February fall just outside.
                s.fechaIni = d1;
                s.fechaFin = d31;
            },
            C::Periodo, {}, "FechaHotel >= ? AND FechaHotel <= ?", { d1, d31 }, { 1, 2, 5 } },
        { "period of the current day",
            [&](auto &s) {
                s.fechaIni = d1;
                s.fechaFin = d31;
                // This flag moves the period from FechaHotel to Fecha. With the same dates, row 2
                // now drops out on 1 April, and rows 3 and 4 come in on 31 March and 1 March.
                s.diaActual = true;
            },
            C::Periodo, {}, "Fecha >= ? AND Fecha <= ?", { d1, d31 }, { 1, 3, 4, 5 } },
        { "period start only", [&](auto &s) { s.fechaIni = a1; }, C::Periodo, {}, "FechaHotel >= ?",
            { a1 }, { 3 } },
        { "drink", [](auto &s) { s.filtro = FiltroEstadistica::Bebida; }, C::Tipo, {}, "Tipo = ?",
            { 1 }, { 2 } },
        { "everything", [](auto &s) { s.filtro = FiltroEstadistica::Todo; }, C::Tipo | C::Tarifa,
            {}, {}, {}, todas },
        { "tariff 2",
            [](auto &s) {
                // Tarifa2 is bound as the letter T. Tipo is honoured here too, yet adds nothing,
                // since the filter chosen is the tariff and not a kind.
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa2;
            },
            C::Tipo | C::Tarifa, {}, "Tarifa = ?", { QStringLiteral("T") }, { 2, 4 } },
        { "all tariffs", [](auto &s) { s.filtro = FiltroEstadistica::PorTarifa; }, C::Tarifa, {},
            {}, {}, todas },
        { "tariff left from another option",
            [](auto &s) {
                // The tariff is read only while the filter is PorTarifa, so a value left over from
                // an earlier choice must not narrow a food listing. Comida itself adds nothing
                // here because Tipo is not honoured.
                s.filtro = FiltroEstadistica::Comida;
                s.tarifa = TarifaEstadistica::Tarifa1;
            },
            C::Tarifa, {}, {}, {}, todas },
        { "ticked waiters",
            [](auto &s) {
                // One placeholder is written per ticked waiter. Row 5 has a NULL waiter and is
                // left out.
                s.filtro = FiltroEstadistica::PorCamarero;
                s.camarerosMarcados = { 2, 4 };
            },
            C::Camareros, {}, "Camarero IN (?,?)", { 2, 4 }, { 1, 3, 4 } },
        { "families and codes",
            [](auto &s) {
                // The two ranges must both hold. Families 10 to 12 admit rows 1, 2 and 3, then
                // codes 100 to 101 remove row 3, whose code is 102.
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("10");
                s.famFin = QStringLiteral("12");
                s.codIni = QStringLiteral("100");
                s.codFin = QStringLiteral("101");
            },
            C::FamiliaCodigo, {},
            "Categoria >= ? AND Categoria <= ? AND Codigo >= ? AND Codigo <= ?",
            { 10, 12, 100, 101 }, { 1, 2 } },
        { "a family box blank",
            [](auto &s) {
                // The four boxes count as a group: with codFin blank, the complete family range is
                // dropped as well. Department and date bounds differ, since each of those works
                // without its partner.
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("10");
                s.famFin = QStringLiteral("12");
                s.codIni = QStringLiteral("100");
            },
            C::FamiliaCodigo, {}, {}, {}, todas },
        { "hours",
            [](auto &s) {
                // A bare closing hour covers that whole hour, so 14 is bound as 14:59:59. Row 2 at
                // that second is kept and row 3 at 15:00:00 is not.
                s.porHoras = true;
                s.horaIni = QStringLiteral("12");
                s.horaFin = QStringLiteral("14");
            },
            C::Horas, {}, "Hora >= ? AND Hora <= ?", { QTime(12, 0), QTime(14, 59, 59) },
            { 1, 2 } },
        { "hours from midnight to the last",
            [](auto &s) {
                // Hour 0 is a real bound and must not be taken for a blank box. Rows 4 and 5 sit
                // on the first and last second of the day.
                s.porHoras = true;
                s.horaIni = QStringLiteral("0");
                s.horaFin = QStringLiteral("23");
            },
            C::Horas, {}, "Hora >= ? AND Hora <= ?", { QTime(0, 0), QTime(23, 59, 59) }, todas },
        { "hours unticked",
            [](auto &s) {
                s.horaIni = QStringLiteral("12");
                s.horaFin = QStringLiteral("14");
            },
            C::Horas, {}, {}, {}, todas },
        { "room with a quote and a percent",
            [&](auto &s) {
                // The room is bound twice, once for its length and once for the comparison, so the
                // percent sign is plain text. Row 4, O'Hara%12, begins with it and matches. Row 5,
                // O'HaraX1, does not, though a LIKE pattern would have accepted it.
                s.filtroHabitacion = true;
                s.habitacion = room;
            },
            C::Habitacion, {}, "substr(Habitacion, 1, length(?)) = ?", { room, room }, { 1, 4 } },
        { "room prefix",
            [](auto &s) {
                s.filtroHabitacion = true;
                s.habitacion = QStringLiteral("O'Har");
            },
            C::Habitacion, {}, "substr(Habitacion, 1, length(?)) = ?",
            { QStringLiteral("O'Har"), QStringLiteral("O'Har") }, { 1, 2, 4, 5 } },
        { "room unticked", [](auto &s) { s.habitacion = QStringLiteral("101"); }, C::Habitacion, {},
            {}, {}, todas },
        { "table",
            [](auto &s) {
                // The table is compared whole, unlike the room: row 4 has table 50, which a prefix
                // test on 5 would have let in.
                s.filtroMesa = true;
                s.mesa = QStringLiteral("5");
            },
            C::Mesa, {}, "Mesa = ?", { QStringLiteral("5") }, { 1, 3 } },
        { "all honoured, qualified", todo,
            C::RangoDepartamentos | C::Periodo | C::Camareros | C::Habitacion | C::Mesa,
            QStringLiteral("b."),
            "b.Departamento >= ? AND b.Departamento <= ? AND b.FechaHotel >= ? AND "
            "b.Camarero IN (?) AND substr(b.Habitacion, 1, length(?)) = ? AND b.Mesa = ?",
            { 1, 3, d1, 2, room, room, QStringLiteral("5") }, { 1 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A fresh selection per case, so no field set by one case leaks into the next.
        SeleccionEstadistica s;
        c.elige(s);
        const auto r = CondicionEstadistica(s, c.campos, c.prefijo);
        // ASSERT stops here on an error, because the lines below dereference the result.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->sql, c.sql);
        EXPECT_EQ(r->valores, c.valores);
        EXPECT_EQ(filas(*r), c.filas);
    }
}

// A box that holds no whole number, or a period that ends before it starts, stops the
// listing with a reason naming it.
TEST_P(CondicionEstadisticaDb, BadBoxesAreRefused)
{
    // Each case gives the exact message, which must name the box at fault and quote its text as
    // typed.
    struct Caso
    {
        std::function<void(SeleccionEstadistica &)> elige;
        CamposEstadistica campos;
        const char *error;
    };
    const Caso casos[] = {
        { [](auto &s) { s.dptoIni = QStringLiteral("Bar"); }, C::RangoDepartamentos,
            "El departamento inicial «Bar» no es un número entero" },
        { [](auto &s) { s.dptoFin = QStringLiteral("2,5"); },
            C::ListaDepartamentos | C::RangoDepartamentos,
            "El departamento final «2,5» no es un número entero" },
        { [](auto &s) {
             // Both dates are valid alone; the refusal comes from comparing them, with the end one
             // day before the start.
             s.fechaIni = QDate(2026, 4, 1);
             s.fechaFin = QDate(2026, 3, 31);
         },
            C::Periodo, "La fecha final es anterior a la fecha inicial" },
        { [](auto &s) {
             // The family boxes are good, so the message has to move on to the first code box that
             // fails.
             s.porArticuloFamilia = true;
             s.famIni = QStringLiteral("1");
             s.famFin = QStringLiteral("2");
             s.codIni = QStringLiteral("x");
             s.codFin = QStringLiteral("9");
         },
            C::FamiliaCodigo, "El código inicial «x» no es un número entero" },
        { [](auto &s) {
             // 22 is accepted and 24 is refused. Because 24 is a number in the right shape but out
             // of range, the message goes on to state the limits, which the one for 9h does not.
             s.porHoras = true;
             s.horaIni = QStringLiteral("22");
             s.horaFin = QStringLiteral("24");
         },
            C::Horas, "La hora final «24» no es una hora: las horas van de 0 a 23" },
        { [](auto &s) {
             s.porHoras = true;
             s.horaIni = QStringLiteral("9h");
             s.horaFin = QStringLiteral("15");
         },
            C::Horas, "La hora inicial «9h» no es una hora" },
        { [](auto &s) {
             s.porHoras = true;
             // The shape is right and the hour is valid, so the message blames the minutes and
             // gives their range.
             s.horaIni = QStringLiteral("9:60");
             s.horaFin = QStringLiteral("15");
         },
            C::Horas, "La hora inicial «9:60» no es una hora: los minutos van de 0 a 59" },
        { [](auto &s) {
             // The department is needed for this case: with SoloConBase the family boxes count
             // only beside a department or date, and department 1 makes them be read and 1a be
             // refused.
             s.dptoIni = QStringLiteral("1");
             s.porArticuloFamilia = true;
             s.famIni = QStringLiteral("1a");
             s.famFin = QStringLiteral("2");
             s.codIni = QStringLiteral("1");
             s.codFin = QStringLiteral("9");
         },
            C::RangoDepartamentos | C::FamiliaCodigo | C::SoloConBase,
            "La familia inicial «1a» no es un número entero" },
    };
    for (const Caso &c : casos) {
        SeleccionEstadistica s;
        c.elige(s);
        const auto r = CondicionEstadistica(s, c.campos);
        ASSERT_FALSE(r.ok());
        // The expected texts hold guillemets and accented letters, so they are decoded as UTF-8
        // before comparing.
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
    }
    // A bad box of a field the listing does not honour is not read.
    SeleccionEstadistica s;
    s.dptoIni = QStringLiteral("Bar");
    EXPECT_TRUE(CondicionEstadistica(s, C::Periodo).ok());
}

// The sales listings' rules: the kind, the tariff and the family and code ranges only beside
// a department or date condition, the hours and the room on their own; hours to the minute;
// the columns of another statement.
TEST_P(CondicionEstadisticaDb, NarrowingFieldsNeedADepartmentOrADate)
{
    // The extra columns carry shifted values, so a condition on the wrong column selects other
    // rows. IdDepartamento runs backwards: departments 1 to 5 become 5 to 1. Row 5 keeps NULL in
    // the two combined columns, as NULL plus 1 is NULL.
    sql(QStringLiteral("ALTER TABLE CondicionPrueba ADD COLUMN CatCombinado INTEGER;"
                       "ALTER TABLE CondicionPrueba ADD COLUMN CodCombinado INTEGER;"
                       "ALTER TABLE CondicionPrueba ADD COLUMN IdDepartamento INTEGER;"
                       "UPDATE CondicionPrueba SET CatCombinado = Categoria + 1, "
                       "CodCombinado = Codigo + 1, IdDepartamento = 6 - Departamento"));
    const QDate d1(2026, 3, 1), d31(2026, 3, 31);
    // ListaDepartamentos is absent here, so the case about ticked departments adds it through its
    // own campos.
    const CamposEstadistica ventas = C::RangoDepartamentos | C::Periodo | C::Tipo | C::Tarifa
        | C::FamiliaCodigo | C::Horas | C::Habitacion | C::SoloConBase;
    // The narrowing part shared by many cases. On its own it would select rows 1 and 4, the ones
    // of Tipo 0 within both ranges, so a result of all five rows shows that it was held back.
    const auto estrecha = [](SeleccionEstadistica &s) {
        s.filtro = FiltroEstadistica::Comida;
        s.porArticuloFamilia = true;
        s.famIni = QStringLiteral("10");
        s.famFin = QStringLiteral("20");
        s.codIni = QStringLiteral("100");
        s.codFin = QStringLiteral("200");
    };
    // Returns a setter for the two hour boxes. The pointers are captured by value because ini and
    // fin are gone once the outer lambda returns; the string literals they point to last for the
    // whole program. Only one box filled, as in 15 and a blank, gives no hour condition.
    const auto horas = [](const char *ini, const char *fin) {
        return [ini, fin](SeleccionEstadistica &s) {
            s.porHoras = true;
            s.horaIni = QString::fromLatin1(ini);
            s.horaFin = QString::fromLatin1(fin);
        };
    };
    ColumnasCondicion combinado;
    combinado.familia = QStringLiteral("CatCombinado");
    combinado.codigo = QStringLiteral("CodCombinado");
    combinado.departamento = QStringLiteral("IdDepartamento");
    combinado.fecha = QStringLiteral("FECHA");
    // The last two members have defaults so that most cases can omit them: plain column names, and
    // an empty campos that the loop replaces with ventas.
    struct Caso
    {
        const char *nombre;
        std::function<void(SeleccionEstadistica &)> elige;
        QString sql;
        QVariantList valores;
        QList<int> filas;
        ColumnasCondicion columnas = {};
        CamposEstadistica campos = {};
    };
    const Caso casos[] = {
        { "no department or date: the kind and ranges wait", estrecha, {}, {}, { 1, 2, 3, 4, 5 } },
        { "no department or date: the room stands alone",
            [&](auto &s) {
                // The room needs no department or date, so it is applied while the kind and the
                // ranges beside it are still held back.
                estrecha(s);
                s.filtroHabitacion = true;
                s.habitacion = QStringLiteral("101");
            },
            "substr(Habitacion, 1, length(?)) = ?",
            { QStringLiteral("101"), QStringLiteral("101") }, { 3 } },
        { "one empty range box is a base",
            [&](auto &s) {
                estrecha(s);
                // A single bound is enough to release the rest. Departments up to 4 leave rows 1
                // to 4, and Tipo 0 reduces them to 1 and 4.
                s.dptoFin = QStringLiteral("4");
            },
            "Departamento <= ? AND Tipo = ? AND Categoria >= ? AND Categoria <= ? AND Codigo >= ? "
            "AND Codigo <= ?",
            { 4, 0, 10, 20, 100, 200 }, { 1, 4 } },
        { "one date bound is a base",
            [&](auto &s) {
                estrecha(s);
                s.fechaIni = d1;
                // A box with only a space counts as blank and drops the family and code ranges,
                // while the kind stays because it does not depend on them. Row 4 has Tipo 0 too,
                // but its FechaHotel is 28 February.
                s.codFin = QStringLiteral(" ");
            },
            "FechaHotel >= ? AND Tipo = ?", { d1, 0 }, { 1 } },
        { "ticked departments win and are a base",
            [&](auto &s) {
                estrecha(s);
                // The ticks serve as the base and also replace the range, so dptoIni leaves no
                // trace in the SQL. Of departments 2 and 4, only row 4 has Tipo 0.
                s.departamentosMarcados = { 2, 4 };
                s.dptoIni = QStringLiteral("1");
            },
            "Departamento IN (?,?) AND Tipo = ? AND Categoria >= ? AND Categoria <= ? AND "
            "Codigo >= ? AND Codigo <= ?",
            { 2, 4, 0, 10, 20, 100, 200 }, { 4 }, {}, ventas | C::ListaDepartamentos },
        { "current day on the calendar date",
            [&](auto &s) {
                s.fechaIni = d1;
                s.fechaFin = d31;
                // Row 3 is the only one of Tipo 2. It is found through its Fecha of 31 March; its
                // FechaHotel of 1 April would have excluded it.
                s.diaActual = true;
                s.filtro = FiltroEstadistica::Otros;
            },
            "Fecha >= ? AND Fecha <= ? AND Tipo = ?", { d1, d31, 2 }, { 3 } },
        { "tariff 1 beside a department",
            [](auto &s) {
                s.dptoIni = QStringLiteral("1");
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa1;
            },
            "Departamento >= ? AND Tarifa = ?", { 1, QStringLiteral("M") }, { 1, 3 } },
        { "tariff alone waits",
            [](auto &s) {
                // The tariff needs a department or date just as the kind does, so without one no
                // condition is built and all rows come back.
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa2;
            },
            {}, {}, { 1, 2, 3, 4, 5 } },
        { "hours 9 to 14 alone", horas("9", "14"), "Hora >= ? AND Hora <= ?",
            { QTime(9, 0), QTime(14, 59, 59) }, { 1, 2 } },
        { "hours 9:00 to 14:59", horas("9:00", "14:59"), "Hora >= ? AND Hora <= ?",
            { QTime(9, 0), QTime(14, 59, 59) }, { 1, 2 } },
        { "hours 12,00 to 14:30 from the keypad", horas("12,00", "14:30"),
            "Hora >= ? AND Hora <= ?", { QTime(12, 0), QTime(14, 30, 59) }, { 1 } },
        { "one hour box empty", horas("15", " "), {}, {}, { 1, 2, 3, 4, 5 } },
        { "hour 23", horas("23", "23"), "Hora >= ? AND Hora <= ?",
            { QTime(23, 0), QTime(23, 59, 59) }, { 5 } },
        { "midnight's minute", horas("0:00", "00:00"), "Hora >= ? AND Hora <= ?",
            { QTime(0, 0), QTime(0, 0, 59) }, { 4 } },
        { "columns of the combined articles",
            [&](auto &s) {
                // Rows 1 and 2 pass on the replaced columns: IdDepartamento 5 and 4, families 11
                // and 12, codes 101 and 102. Row 3 fails with code 103. On the plain columns the
                // same boxes would have selected row 3 alone.
                estrecha(s);
                s.dptoIni = QStringLiteral("3");
                s.fechaIni = d1;
                s.filtro = FiltroEstadistica::Todo;
                s.famIni = QStringLiteral("11");
                s.codFin = QStringLiteral("102");
            },
            "b.IdDepartamento >= ? AND b.FECHA >= ? AND b.CatCombinado >= ? AND b.CatCombinado "
            "<= ? AND b.CodCombinado >= ? AND b.CodCombinado <= ?",
            { 3, d1, 11, 20, 100, 102 }, { 1, 2 }, combinado },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        SeleccionEstadistica s;
        c.elige(s);
        // The case with replaced columns is recognised by a family name that differs from the
        // default, and it is the one built with the "b." prefix.
        const bool calificado = c.columnas.familia != ColumnasCondicion().familia;
        const auto r = CondicionEstadistica(s, c.campos ? c.campos : ventas,
            calificado ? QStringLiteral("b.") : QString(), c.columnas);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->sql, c.sql);
        EXPECT_EQ(r->valores, c.valores);
        EXPECT_EQ(filas(*r), c.filas);
    }
    // Without the flag the landed listings keep narrowing on their own.
    SeleccionEstadistica s;
    // With SoloConBase left out, the kind applies even though no department or date is set. The
    // ranges are missing because only Tipo is honoured.
    estrecha(s);
    EXPECT_EQ(CondicionEstadistica(s, C::Tipo)->sql, QStringLiteral("Tipo = ?"));
}

// The hour box as the listings read it and write it back.
TEST(HoraEstadistica, TheBoxGivesItsSecondsAndItsText)
{
    // The same start can mean two spans: 9 covers the whole hour to 9:59:59, while 9:00 covers one
    // minute to 9:00:59. Both are written back as 9:00, without a leading zero and with a colon
    // even when a comma was typed.
    const struct
    {
        const char *texto;
        QTime desde, hasta;
        const char *completa;
    } casos[] = {
        { "9", QTime(9, 0), QTime(9, 59, 59), "9:00" },
        { " 09 ", QTime(9, 0), QTime(9, 59, 59), "9:00" },
        { "9:00", QTime(9, 0), QTime(9, 0, 59), "9:00" },
        { "14:30", QTime(14, 30), QTime(14, 30, 59), "14:30" },
        { "14,30", QTime(14, 30), QTime(14, 30, 59), "14:30" },
        { "0", QTime(0, 0), QTime(0, 59, 59), "0:00" },
        { "23:59", QTime(23, 59), QTime(23, 59, 59), "23:59" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // The second argument is the name of the box, which opens the error message when the text
        // is refused.
        const auto h = LeeHoraEstadistica(QString::fromLatin1(c.texto), QStringLiteral("La hora"));
        ASSERT_TRUE(h.ok()) << h.error().toStdString();
        // There are two layers to check: the result may be an error, and a good result may still
        // hold no hour. Both must be settled before the double dereference below.
        ASSERT_TRUE(h->has_value());
        EXPECT_EQ((*h)->desde, c.desde);
        EXPECT_EQ((*h)->hasta, c.hasta);
        EXPECT_EQ((*h)->texto, QLatin1String(c.completa));
    }
    // A blank box is not an error: the result is good but empty, which lets the callers tell it
    // from hour 0.
    EXPECT_FALSE(LeeHoraEstadistica(QStringLiteral("  "), QStringLiteral("La hora"))->has_value());
    // Minutes need two digits, a dot does not separate them, and seconds, signs and exponent
    // notation are refused, so 1e1 is not read as 10.
    for (const char *malo : { "9h", "-1", "9:5", "9.30", "9:00:00", "24", "9:60", "1e1" }) {
        SCOPED_TRACE(malo);
        const auto h
            = LeeHoraEstadistica(QString::fromLatin1(malo), QStringLiteral("La hora final"));
        ASSERT_FALSE(h.ok());
        // Only the start is compared, because the range errors for 24 and 9:60 continue with the
        // permitted limits.
        EXPECT_TRUE(h.error().startsWith(
            QStringLiteral("La hora final «%1» no es una hora").arg(QLatin1String(malo))))
            << h.error().toStdString();
    }
}

// GoogleTest runs TEST_P cases only once their suite is instantiated. The HoraEstadistica test is
// a plain TEST without a database and does not depend on this line.
KUZ_INSTANTIATE_DB_TEST(CondicionEstadisticaDb);

} // namespace condicion_estadistica_tests
