/*
 * Inserts departments and open-table rows, then groups cDepartamentos by department and checks the
 * count, description and currency that come out. The query uses a plain COUNT, so repeated rows of
 * one table must already be merged in cDepartamentos.
 */
#include "support/DbFixture.h"

using namespace kuz;

namespace {

class VistaDepartamentos : public test::DbTest
{
};

// The department list counts each open table once, and keeps departments without any.
TEST_P(VistaDepartamentos, CountsOpenTablesPerDepartment)
{
    // Table '5' of department 1 has two Secuencia rows, so with '12' the count is 2, not 3.
    // Department 9 is not in Departamentos and must add no row.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda) VALUES (1, 'Restaurante', "
        "'EUR');\n"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda) VALUES (2, 'Bar', "
        "'EUR');\n"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda) VALUES (3, 'Terraza', "
        "NULL);\n"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (1, '5', 1);\n"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (1, '5', 2);\n"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (1, '12', 1);\n"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (3, 'B1', 1);\n"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia) VALUES (9, 'X', 1);"));
    // COUNT(Mesa) skips NULL, so department 2, which has no open table, counts 0 where COUNT(*)
    // would give 1.
    auto rows = db().query(
        QStringLiteral("SELECT IdDepartamento, Descripcion, COUNT(Mesa) AS CuentaDeMesa, Moneda "
                       "FROM cDepartamentos GROUP BY IdDepartamento, Descripcion, Moneda "
                       "ORDER BY IdDepartamento"));
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    // Stops the test here on a wrong size, since the loop below reads rows 0 to 2.
    ASSERT_EQ(rows->size(), 3);
    const int cuentas[] = { 2, 0, 1 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows->value(i, QStringLiteral("IdDepartamento")).toInt(), i + 1);
        EXPECT_EQ(rows->value(i, QStringLiteral("CuentaDeMesa")).toInt(), cuentas[i]);
    }
    EXPECT_EQ(rows->value(1, QStringLiteral("Descripcion")).toString(), QStringLiteral("Bar"));
    EXPECT_TRUE(rows->value(2, QStringLiteral("Moneda")).isNull());
}

KUZ_INSTANTIATE_DB_TEST(VistaDepartamentos);

} // namespace
