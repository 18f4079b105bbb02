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
    void SetUp() override
    {
        DbTest::SetUp();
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

    QList<int> filas(const CondicionSql &c)
    {
        const auto r = db().query(QStringLiteral("SELECT b.ID FROM CondicionPrueba b") + c.donde()
                + QStringLiteral(" ORDER BY b.ID"),
            c.valores);
        EXPECT_TRUE(r.ok()) << r.error().toStdString() << " in " << c.sql.toStdString();
        QList<int> ids;
        if (r.ok())
            for (const QSqlRecord &f : *r)
                ids << f.value(0).toInt();
        return ids;
    }
};

TEST_P(CondicionEstadisticaDb, EachFieldPresentOrBlank)
{
    const QString room = QStringLiteral("O'Hara%1");
    const QDate d1(2026, 3, 1), d31(2026, 3, 31), a1(2026, 4, 1);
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
                s.departamentosMarcados = { 1, 3 };
                s.dptoIni = s.dptoFin = QStringLiteral("2");
            },
            C::ListaDepartamentos | C::RangoDepartamentos, {}, "Departamento IN (?,?)", { 1, 3 },
            { 1, 3 } },
        { "ticks of a range-only listing",
            [](auto &s) {
                s.departamentosMarcados = { 1, 3 };
                s.dptoIni = s.dptoFin = QStringLiteral("2");
            },
            C::RangoDepartamentos, {}, "Departamento >= ? AND Departamento <= ?", { 2, 2 }, { 2 } },
        { "period",
            [&](auto &s) {
                s.fechaIni = d1;
                s.fechaFin = d31;
            },
            C::Periodo, {}, "FechaHotel >= ? AND FechaHotel <= ?", { d1, d31 }, { 1, 2, 5 } },
        { "period of the current day",
            [&](auto &s) {
                s.fechaIni = d1;
                s.fechaFin = d31;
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
                s.filtro = FiltroEstadistica::PorTarifa;
                s.tarifa = TarifaEstadistica::Tarifa2;
            },
            C::Tipo | C::Tarifa, {}, "Tarifa = ?", { QStringLiteral("T") }, { 2, 4 } },
        { "all tariffs", [](auto &s) { s.filtro = FiltroEstadistica::PorTarifa; }, C::Tarifa, {},
            {}, {}, todas },
        { "tariff left from another option",
            [](auto &s) {
                s.filtro = FiltroEstadistica::Comida;
                s.tarifa = TarifaEstadistica::Tarifa1;
            },
            C::Tarifa, {}, {}, {}, todas },
        { "ticked waiters",
            [](auto &s) {
                s.filtro = FiltroEstadistica::PorCamarero;
                s.camarerosMarcados = { 2, 4 };
            },
            C::Camareros, {}, "Camarero IN (?,?)", { 2, 4 }, { 1, 3, 4 } },
        { "families and codes",
            [](auto &s) {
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
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("10");
                s.famFin = QStringLiteral("12");
                s.codIni = QStringLiteral("100");
            },
            C::FamiliaCodigo, {}, {}, {}, todas },
        { "hours",
            [](auto &s) {
                s.porHoras = true;
                s.horaIni = QStringLiteral("12");
                s.horaFin = QStringLiteral("14");
            },
            C::Horas, {}, "Hora >= ? AND Hora <= ?", { QTime(12, 0), QTime(14, 59, 59) },
            { 1, 2 } },
        { "hours from midnight to the last",
            [](auto &s) {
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
        SeleccionEstadistica s;
        c.elige(s);
        const auto r = CondicionEstadistica(s, c.campos, c.prefijo);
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
             s.fechaIni = QDate(2026, 4, 1);
             s.fechaFin = QDate(2026, 3, 31);
         },
            C::Periodo, "La fecha final es anterior a la fecha inicial" },
        { [](auto &s) {
             s.porArticuloFamilia = true;
             s.famIni = QStringLiteral("1");
             s.famFin = QStringLiteral("2");
             s.codIni = QStringLiteral("x");
             s.codFin = QStringLiteral("9");
         },
            C::FamiliaCodigo, "El código inicial «x» no es un número entero" },
        { [](auto &s) {
             s.porHoras = true;
             s.horaIni = QStringLiteral("22");
             s.horaFin = QStringLiteral("24");
         },
            C::Horas, "Las horas van de 0 a 23" },
    };
    for (const Caso &c : casos) {
        SeleccionEstadistica s;
        c.elige(s);
        const auto r = CondicionEstadistica(s, c.campos);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
    }
    // A bad box of a field the listing does not honour is not read.
    SeleccionEstadistica s;
    s.dptoIni = QStringLiteral("Bar");
    EXPECT_TRUE(CondicionEstadistica(s, C::Periodo).ok());
}

KUZ_INSTANTIATE_DB_TEST(CondicionEstadisticaDb);

} // namespace condicion_estadistica_tests
