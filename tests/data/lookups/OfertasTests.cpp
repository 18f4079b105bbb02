/*
 * Checks which offer is in force for a department at a given moment, and the readers around it:
 * the offer's percentage, the weekday calendar and the second time band. The departments are
 * seeded once per test, each with one peculiarity in its dates, hours or offer. The clock is then
 * set to the moment of each case before the reader is called, since the readers take no time as an
 * argument.
 */
#include "LookupFixture.h"
#include "terminal/Globals.h"
#include "data/lookups/Ofertas.h"
#include "platform/core/Clock.h"

using namespace kuz;
using namespace kuz::data;
using platform::Clock;

namespace {

// One row of Departamentos. All fields but the key are variants, so that any of them can be stored
// as Null.
struct Dpto
{
    int id;
    QVariant activar, desde, hasta, horaInicio, horaFin, oferta, franjaInicio, franjaFin;
};

// Fixes the year at 2026 and defaults to midnight, which is how a plain date is stored in these
// rows.
QDateTime at(int month, int day, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(h, m, s));
}

class OfferLookups : public test::LookupTest
{
protected:
    void SetUp() override
    {
        LookupTest::SetUp();
        const QVariant null;
        const QTime t17(17, 0), t19(19, 0);
        // Department 1 is the regular one, with an offer from 1 to 31 March, 17:00 to 19:00. The
        // others change a detail of it: 3 has hours past midnight, 4 is switched off, 5 has offer
        // 0, 6 to 10 each lack a value, and 11 has seconds in its hours.
        const Dpto rows[] = {
            { 1, 1, at(3, 1), at(3, 31), t17, t19, 4, QTime(8, 0), QTime(12, 0) },
            { 2, 1, at(3, 1, 10), at(3, 31), t17, t19, 4, null, null }, // start carries a time
            { 3, 1, at(3, 1), at(3, 31), QTime(22, 0), QTime(2, 0), 4, QTime(22, 0), QTime(2, 0) },
            { 4, 0, at(3, 1), at(3, 31), t17, t19, 4, null, null },
            { 5, 1, at(3, 1), at(3, 31), t17, t19, 0, null, null },
            { 6, 1, at(3, 1), at(3, 31), null, t19, 4, null, QTime(12, 0) },
            { 7, 1, null, at(3, 31), t17, t19, 4, null, null },
            { 8, 1, at(3, 1), null, t17, t19, 4, null, null },
            { 9, null, at(3, 1), at(3, 31), t17, t19, 4, null, null },
            { 10, 1, at(3, 1), at(3, 31), t17, t19, null, null, null },
            { 11, 1, at(3, 1), at(3, 31), QTime(17, 0, 45), QTime(19, 0, 30), 4, null, null },
        };
        for (const Dpto &d : rows) {
            auto r = db().exec(
                QStringLiteral(
                    "INSERT INTO Departamentos (IdDepartamento, ActivarOfertas, "
                    "FechaInicioOferta, FechaFinOferta, HoraInicioOferta, HoraFinOferta, "
                    "Pk_Oferta, FranjaInicioB, FranjaFinalB) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                { d.id, d.activar, d.desde, d.hasta, d.horaInicio, d.horaFin, d.oferta,
                    d.franjaInicio, d.franjaFin });
            // Stops the set-up at the first row that cannot be stored; later cases would otherwise
            // report a missing department.
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        // Offer 5 has a Null percentage, and only department 1 has a calendar, whose Tuesday is
        // Null.
        sql(QStringLiteral(
            "INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje) VALUES (4, 12.5), (5, NULL);\n"
            "INSERT INTO Calendario (Departamento, Lunes, Martes, Miercoles, Jueves, Viernes, "
            "Sabado, "
            "Domingo) VALUES (1, 1, NULL, 0, 0, 1, 0, 1);\n"));
    }
};

TEST_P(OfferLookups, OfferInForceBetweenDatesAndTimesWithoutWrapping)
{
    // Dates are compared as whole days: 31 March at 18:59:59 is inside although the end is stored
    // as midnight of that day. In department 2 the start is 1 March at 10:00, so that day, counted
    // from midnight, falls before it even at 18:00. Department 11 stores 17:00:45 to 19:00:30 but
    // works as 17:00 to 19:00, so 17:00:10 is in and 19:00:01 is out. The value -1 means no offer,
    // while department 5 is in force with offer number 0.
    struct Case
    {
        int dpto;
        QDateTime now;
        int expected;
        // Set for rows where a needed column is Null. Department 8, without an end date, fails,
        // but department 7, without a start date, just answers -1.
        bool fails = false;
    } cases[] = {
        { 1, at(3, 31, 18, 59, 59), 4 },
        { 1, at(3, 31, 19, 0, 0), 4 }, // the end minute itself is inside
        { 1, at(3, 31, 19, 0, 1), -1 },
        { 1, at(3, 1, 17, 0, 0), 4 },
        { 1, at(3, 15, 16, 59, 59), -1 },
        { 1, at(4, 1, 18, 0), -1 },
        { 1, at(2, 28, 18, 0), -1 },
        { 2, at(3, 1, 18, 0), -1 }, // the start day is lost to its time of day
        { 2, at(3, 2, 18, 0), 4 },
        { 3, at(3, 10, 23, 0), -1 }, // 22:00 to 02:00 never matches
        { 3, at(3, 10, 1, 0), -1 },
        { 4, at(3, 10, 18, 0), -1 },
        { 9, at(3, 10, 18, 0), -1 },
        { 5, at(3, 10, 18, 0), 0 },
        { 7, at(3, 10, 18, 0), -1 }, // no start date: outside
        { 11, at(3, 10, 17, 0, 10), 4 }, // hours count to the minute
        { 11, at(3, 10, 19, 0, 1), -1 },
        { 99, at(3, 10, 18, 0), -1 },
        { 6, at(3, 10, 18, 0), 0, true },
        { 6, at(5, 1, 9, 0), 0, true }, // an empty hour fails whatever the clock says
        { 8, at(3, 10, 18, 0), 0, true },
        { 10, at(3, 10, 18, 0), 0, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dpto) + " " + c.now.toString(Qt::ISODate).toStdString());
        // Has to precede the call, because the reader asks the clock for the current moment.
        Clock::set(c.now);
        auto r = OfertaActivaDpto(c.dpto);
        if (c.fails) {
            EXPECT_FALSE(r.ok());
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), c.expected);
    }
}

// The percentage is asked for -1 as well, the answer of OfertaActivaDpto when nothing is in force,
// so its result can be passed straight on and gives 0.
TEST_P(OfferLookups, PercentageCalendarAndBand)
{
    const QVariant fails;
    test::checkReaderCases({
        { "PorcentajeOferta", [] { return test::asVariant(PorcentajeOferta(4)); }, 12.5 },
        { "PorcentajeOferta -1", [] { return test::asVariant(PorcentajeOferta(-1)); }, 0.0 },
        { "PorcentajeOferta missing", [] { return test::asVariant(PorcentajeOferta(9)); }, 0.0 },
        { "PorcentajeOferta Null", [] { return test::asVariant(PorcentajeOferta(5)); }, fails },
        // 2 March 2026 is a Monday, 1 March a Sunday.
        { "Monday", [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 2), 1)); },
            true },
        { "Sunday", [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 1), 1)); },
            true },
        { "Tuesday Null", [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 3), 1)); },
            false },
        { "Wednesday off",
            [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 4), 1)); }, false },
        { "Friday", [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 6), 1)); },
            true },
        { "No calendar", [] { return test::asVariant(DiaActivoCalendario(QDate(2026, 3, 2), 2)); },
            false },
    });

    // The band includes both ends to the second: with 8:00 to 12:00, 12:00:00 is in and 12:00:01
    // is out. A band from 22:00 to 02:00 does not wrap, so 23:00 is out. A department without a
    // row is out too, but a Null start fails.
    struct Case
    {
        int dpto;
        QTime now;
        bool expected;
        bool fails = false;
    } band[] = {
        { 1, QTime(8, 0, 0), true },
        { 1, QTime(12, 0, 0), true },
        { 1, QTime(12, 0, 1), false },
        { 1, QTime(7, 59, 59), false },
        { 3, QTime(23, 0), false },
        { 99, QTime(9, 0), false },
        { 6, QTime(9, 0), false, true },
    };
    for (const Case &c : band) {
        SCOPED_TRACE(std::to_string(c.dpto) + " " + c.now.toString().toStdString());
        // The date is the same for every case; only the time of day varies.
        Clock::set(QDateTime(QDate(2026, 3, 10), c.now));
        auto r = EnFranjaHorariaB(c.dpto);
        if (c.fails) {
            EXPECT_FALSE(r.ok());
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), c.expected);
    }
}

KUZ_INSTANTIATE_DB_TEST(OfferLookups);

} // namespace
