// The department's kitchen settings, read at every call, and the blank lines of the tickets.
#include "printing/cocina/AjustesCocina.h"

#include "printing/cocina/TicketCocina.h"
#include "terminal/TerminalParams.h"

#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::printing;

namespace {

// Checks the readers of the kitchen settings against two seeded departments, one with mixed values
// and one mostly at 1, 0 or Null, and a number 99 that has no row. The readers take the department
// as an argument and go to the database at each call, so a test changes a row and simply reads
// again. OpcionesComandaActuales joins those settings with the terminal's global parameters, which
// the last test therefore resets when it ends.
class AjustesCocina : public test::DbTest
{
protected:
    // The base SetUp comes first because the insert needs its database. Columns left out on
    // purpose, such as nCopiasCocina2 and PitidoImpresora3, show what the table's defaults give.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, CopiasImpCocina, "
            "nCopiasCocina1, nCopiasCocina3, nCopiasCocina5, PitidoImpresora1, PitidoImpresora2, "
            "PitidoImpresora6, ResaltarPlatosCocina, ImpComanda1Color) VALUES "
            "(1, 'Restaurante', 0, 2, 3, NULL, 1, NULL, 1, 1, 1), "
            "(2, 'Terraza', NULL, 1, 1, 1, 0, 0, 0, NULL, NULL);"));
    }
};

// Copies by kitchen printer number: the general count for 0 and below, the printer's own for
// 1 to 5, 0 as stored; 1 for a missing department or a Null. Buzzer and switches: a Null or
// a missing department is off.
TEST_P(AjustesCocina, ReadersTable)
{
    struct Caso
    {
        int dpto, n;
        std::optional<int> copias; // nullopt: refused
        // nullopt: refused for a printer above 6, or simply not asked in the rows where n is below
        // 1.
        std::optional<bool> pitido;
        bool resalta, unColor;
    };
    // Copies stop at printer 5 but buzzers go up to 6, so department 1 with printer 6 refuses the
    // first and answers the second. A stored 0 stays 0, while a Null becomes 1: compare the
    // general counts of departments 1 and 2.
    const Caso casos[] = {
        { 1, 0, 0, std::nullopt, true, true },
        { 1, -1, 0, std::nullopt, true, true },
        { 1, 1, 2, true, true, true },
        { 1, 2, 1, false, true, true }, // nCopiasCocina2 keeps its default; a Null buzzer
        { 1, 3, 3, false, true, true },
        { 1, 5, 1, false, true, true },
        { 1, 6, std::nullopt, true, true, true },
        { 1, 7, std::nullopt, std::nullopt, true, true },
        { 2, 0, 1, std::nullopt, false, false },
        { 2, 1, 1, false, false, false },
        { 99, 0, 1, std::nullopt, false, false },
        { 99, 3, 1, false, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.dpto << "/" << c.n);
        const auto copias = DevuelveCopiasCocina(c.dpto, c.n);
        // Success is compared first, and the value is read only when both sides have one, so a
        // wrong refusal fails here without reading a missing value.
        EXPECT_EQ(copias.ok(), c.copias.has_value());
        if (copias.ok() && c.copias) {
            EXPECT_EQ(*copias, *c.copias);
        }
        if (c.n >= 1) {
            const auto pitido = DptoPitidoImpresora(c.dpto, c.n);
            EXPECT_EQ(pitido.ok(), c.pitido.has_value());
            if (pitido.ok() && c.pitido) {
                EXPECT_EQ(*pitido, *c.pitido);
            }
        }
        // These two depend on the department alone, so they must give the same answer whatever the
        // printer number of the row.
        EXPECT_EQ(DptoResaltaPlatosCocina(c.dpto).value(), c.resalta);
        EXPECT_EQ(DptoComanda1Color(c.dpto).value(), c.unColor);
    }
    EXPECT_FALSE(DptoPitidoImpresora(1, 0).ok());
}

// A setting saved by another terminal counts from the next read.
TEST_P(AjustesCocina, AChangeCountsFromTheNextRead)
{
    // This first read matters: a reader that kept its value would answer 3 again after the update.
    EXPECT_EQ(DevuelveCopiasCocina(1, 3).value(), 3);
    auto otro = secondConnection();
    ASSERT_TRUE(otro->exec(QStringLiteral(
                               "UPDATE Departamentos SET nCopiasCocina3 = 4, PitidoImpresora3 = 1 "
                               "WHERE IdDepartamento = 1"))
                    .ok());
    EXPECT_EQ(DevuelveCopiasCocina(1, 3).value(), 4);
    EXPECT_TRUE(DptoPitidoImpresora(1, 3).value());
}

TEST_P(AjustesCocina, BlankLinesAroundTheTickets)
{
    EXPECT_EQ(LineasBlancoComanda().value(), 0) << "no configuration row";
    const struct
    {
        const char *valor;
        int lineas;
    } casos[] = { { "NULL", 0 }, { "-2", 0 }, { "0", 0 }, { "3", 3 } };
    // A Null, a negative number and 0 all give no blank lines; only a positive number is taken as
    // it is.
    for (const auto &c : casos) {
        // The old row goes first so that one configuration row is left to read. The value is put
        // in as SQL text, which makes "NULL" a real Null and not a word.
        sql(QStringLiteral("DELETE FROM Configuracion; "
                           "INSERT INTO Configuracion (nLineasBlancoImpComandas) VALUES (%1);")
                .arg(QLatin1String(c.valor)));
        EXPECT_EQ(LineasBlancoComanda().value(), c.lineas) << c.valor;
    }
}

// The ticket options as the terminal has them: only lNoEnviaCorteCocina 1 drops the cut.
TEST_P(AjustesCocina, TicketOptionsFromTheTerminal)
{
    sql(QStringLiteral("INSERT INTO Configuracion (nLineasBlancoImpComandas) VALUES (2);"));
    struct Caso
    {
        int dpto, sinCorte, cliente, grande;
        bool corte, muestraCliente, atributoGrande, resaltar;
    };
    // lNoEnviaCorteCocina 2 still cuts, while lVisualizaClienteComanda 2 does show the customer,
    // so the two are not read alike. Highlighting comes from the department: on for 1, off for the
    // Null of 2 and for the missing 99.
    const Caso casos[] = {
        { 2, 0, 0, 0, true, false, false, false },
        { 1, 1, 2, 1, false, true, true, true },
        { 99, 2, 0, 0, true, false, false, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.dpto);
        Param.lNoEnviaCorteCocina = c.sinCorte;
        Param.lVisualizaClienteComanda = c.cliente;
        Param.lTamañoAtributoGrande = c.grande;
        // The second argument comes back as porPersona; the blank lines come from the
        // configuration row, the same 2 for every department.
        const auto o = OpcionesComandaActuales(c.dpto, true);
        ASSERT_TRUE(o.ok()) << o.error().toStdString();
        EXPECT_EQ(o->lineasBlanco, 2);
        EXPECT_EQ(o->corte, c.corte);
        EXPECT_EQ(o->muestraCliente, c.muestraCliente);
        EXPECT_EQ(o->atributoGrande, c.atributoGrande);
        EXPECT_EQ(o->resaltar, c.resaltar);
        EXPECT_TRUE(o->porPersona);
        EXPECT_EQ(o->textoOrden, QStringLiteral("*******  Orden:"));
    }
    // Param belongs to the process and not to this test, so its values would otherwise reach the
    // tests that run next.
    resetProcessState();
}

// Gives the TEST_P cases above the parameters they need to run.
KUZ_INSTANTIATE_DB_TEST(AjustesCocina);

} // namespace
