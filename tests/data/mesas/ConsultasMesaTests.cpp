/*
 * Checks two table queries against a real database and a text parser that needs none. The database
 * tests write lines into TiraAbierta through one helper, then walk an array of cases, calling the
 * query once per case and comparing the value. Neighbouring rows in other tables and departments
 * are there to expose a filter that is too wide. The parser test walks its cases the same way, on
 * plain strings.
 */
#include "data/mesas/ConsultasMesa.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::data;

namespace {

class ConsultasMesaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // Only departments 1 and 2 exist; the case that asks for department 3 relies on that.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda) "
                           "VALUES (1, 'Salón', 'EUR'), (2, 'Terraza', 'EUR');"));
    }

    // One open line; an invalid `edo` is Null.
    void linea(int dpto, const QString &mesa, int secuencia, const QVariant &edo, int orden = 0,
        int idOrigen = 0, int esMensaje = 0)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                          "Secuencia, Edo, Orden, ID_Origen, EsMensaje) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { dpto, mesa, secuencia, edo, orden, idOrigen, esMensaje });
        // ASSERT_TRUE needs a void function, and a failure returns from this helper only, not from
        // the calling test.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
};

TEST_P(ConsultasMesaTest, TableStateInItsDepartment)
{
    const QString abierta = QStringLiteral("Abierta");
    linea(1, QStringLiteral("5"), 1, QStringLiteral("Pendiente"));
    linea(1, QStringLiteral("7"), 1, QVariant());
    // The quote in the name would break a query that pasted it into its SQL text.
    linea(1, QStringLiteral("O'Brien"), 1, abierta);
    linea(2, QStringLiteral("9"), 1, abierta);
    struct Caso
    {
        const char *mesa;
        int dpto;
        const char *estado;
    };
    const Caso casos[] = {
        { "8", 1, "Inexistente" }, { "7", 1, "Abierta" }, // state Null
        { "5", 1, "Pendiente" }, { "O'Brien", 1, "Abierta" },
        { "9", 1, "Inexistente" }, // open in the other department only
        { "9", 2, "Abierta" }, { "5", 3, "Inexistente" }, // no such department
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mesa) + " en " + std::to_string(c.dpto));
        // A table with no line in that department is a successful answer, "Inexistente", not an
        // error.
        auto r = EstadoMesa(db(), QString::fromUtf8(c.mesa), c.dpto);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), QString::fromUtf8(c.estado));
    }
}

TEST_P(ConsultasMesaTest, DishesOfOneCourseOfOneMenu)
{
    // Menu line 10 of table 5: two dishes of course 1, a message of course 1, one dish of
    // course 2; menu line 11 on the same table; the same keys on other tables.
    linea(1, QStringLiteral("5"), 1, QStringLiteral("Abierta"), 1, 10);
    linea(1, QStringLiteral("5"), 2, QStringLiteral("Abierta"), 1, 10);
    linea(1, QStringLiteral("5"), 3, QStringLiteral("Abierta"), 1, 10, 1);
    linea(1, QStringLiteral("5"), 4, QStringLiteral("Abierta"), 2, 10);
    linea(1, QStringLiteral("5"), 5, QStringLiteral("Abierta"), 1, 11);
    // This line and the next differ from the first only in table or department; a count that
    // ignored either key would give 3 instead of 2.
    linea(1, QStringLiteral("6"), 1, QStringLiteral("Abierta"), 1, 10);
    linea(2, QStringLiteral("5"), 1, QStringLiteral("Abierta"), 1, 10);
    linea(1, QStringLiteral("O'Brien"), 1, QStringLiteral("Abierta"), 1, 12);
    struct Caso
    {
        int dpto;
        const char *mesa;
        int orden;
        int idMenu;
        int platos;
    };
    const Caso casos[] = {
        { 1, "5", 1, 10, 2 },
        { 1, "5", 2, 10, 1 },
        { 1, "5", 3, 10, 0 },
        { 1, "5", 1, 11, 1 },
        { 1, "5", 1, 12, 0 },
        { 1, "O'Brien", 1, 12, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.mesa) + " orden " + std::to_string(c.orden) + " menú "
            + std::to_string(c.idMenu));
        auto r = CuentaPlatosMenu(db(), c.dpto, QString::fromUtf8(c.mesa), c.orden, c.idMenu);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), c.platos);
    }
}

TEST_P(ConsultasMesaTest, DatabaseFailureReachesTheCaller)
{
    // EstadoMesa depends on this view, so without it the query must fail rather than answer
    // "Inexistente".
    sql(QStringLiteral("DROP VIEW cDepartamentos;"));
    auto r = EstadoMesa(db(), QStringLiteral("5"), 1);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.code().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(ConsultasMesaTest);

TEST(ExtraeReserva, NumberAfterTheLastMarker)
{
    struct Caso
    {
        const char *texto;
        // Presence matters, not the value: 0 is a success, for text with no marker.
        std::optional<int> reserva; // nothing: a failure
        const char *recortado;
    };
    // Both "(" and "~" mark a number, and the last marker wins: "Ana (3) (45)" gives 45. A marker
    // without digits fails, as does 99999999999, which is past the int range.
    const Caso casos[] = {
        { "Pérez (512)", 512, "Pérez (512)" },
        { "Pérez", 0, "Pérez" },
        { "  Pérez (512)  ", 512, "Pérez (512)" },
        { "Ana~77)", 77, "Ana~77)" },
        { "Ana (3) (45)", 45, "Ana (3) (45)" },
        { "", 0, "" },
        { "Pérez (abc)", std::nullopt, "Pérez (abc)" },
        { "Pérez (", std::nullopt, "Pérez (" },
        { "Pérez ()", std::nullopt, "Pérez ()" },
        { "Pérez (99999999999)", std::nullopt, "Pérez (99999999999)" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        // A fresh, modifiable copy for each case, because ExtraeReserva trims its argument in
        // place.
        QString texto = QString::fromUtf8(c.texto);
        auto r = ExtraeReserva(texto);
        // Compared ahead of the result, so the text is checked for failures too.
        EXPECT_EQ(texto, QString::fromUtf8(c.recortado));
        if (c.reserva) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(r.value(), *c.reserva);
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_FALSE(r.error().isEmpty());
        }
    }
}

} // namespace
