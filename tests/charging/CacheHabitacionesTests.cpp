#include "hotel/CacheHabitaciones.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using platform::Importe;

namespace {

class CacheHabitacionesTest : public test::DbTest
{
};

// A deposit is a negative balance of an occupied room; it prints as a positive amount.
TEST_P(CacheHabitacionesTest, TheDepositOfAnOccupiedRoom)
{
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, SALDO) VALUES "
                       "('101', 'O', 'O''Neil', -150.1), "
                       "('102', 'O', 'Pérez', 20), "
                       "('103', 'L', '', -80), "
                       "('104', 'O', 'Sin saldo', NULL), "
                       "('105', 'O', 'Céntimos', -0.3);"));
    struct Caso
    {
        const char *habitacion;
        const char *fianza;
    };
    const Caso casos[] = {
        { "101", "150,1" },
        { " 101 ", "150,1" }, // typed with blanks
        { "102", "-20" }, // the room owes: no deposit, printed as it stands
        { "103", "0" }, // free
        { "104", "0" },
        { "105", "0,3" },
        { "999", "0" },
        { "", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.habitacion);
        auto saldo = hotel::SaldoFianzaHabitacion(QString::fromUtf8(c.habitacion));
        ASSERT_TRUE(saldo.ok()) << saldo.error().toStdString();
        EXPECT_EQ(*saldo, Importe::fromText(QString::fromUtf8(c.fianza)).value());
    }
}

KUZ_INSTANTIATE_DB_TEST(CacheHabitacionesTest);

} // namespace
