/*
 * Checks the price, cost and mixed-drink lookups against seeded rows on each database engine the
 * fixtures are instantiated for. A test rewrites the columns it is about with an UPDATE, calls the
 * lookup and compares the exact amount, so steps inside a test build on each other and their order
 * matters. Keys go family first, then product, and the swapped key 7/5 stands for a product that
 * does not exist. Two outcomes are kept apart throughout: a missing product is a success worth
 * zero, while a required value that is empty or unusable is a failed Result. The demo catalogue is
 * checked separately, on its own data.
 */
#include "LookupFixture.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Importe;
using test::euros;

namespace {

// Product 7 of family 5 priced 10, 11, ... 18 in tariffs 0 to 8; department 3 sells at
// ProdPrecio1, department 4 takes mixed drinks from its drinks tariff.
class PreciosLectura : public test::DbTest
{
protected:
    // The base set-up runs first because the inserts need its database. The parameter is set to
    // "0" because CosteCopaProducto answers 0 when it is "1" or empty, which would hide the costs.
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lPrecioInvitacionCero = QStringLiteral("0");
        // The amounts differ from one another, so a lookup that reads the wrong column gives a
        // wrong number instead of passing by chance. Department 3 has no row in
        // Tarifas_Escandallo; department 4 has one for this product.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio1, "
            "Precio2, "
            "Precio3, Precio4, Precio5, Precio6, Precio7, Precio8, PrecioCoste, Coste_Copa, "
            "ImporteCombinado, ImporteCombinadoFijo, SuplementoMenu) VALUES "
            "(5, 7, 'Ginebra', 10, 11, 12, 13, 14, 15, 16, 17, 18, 1.20, 0.35, 8.5, 12.5, 2.25);\n"
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ProdPrecio1, "
            "CogePreciosEscandallo) "
            "VALUES (3, 'Restaurante', 0, 0), (4, 'Bar', 0, 1);\n"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Combinado, "
            "Precio_CombinadoEspecial, SumaPrecioRefrescoCombinado) VALUES (5, 7, 4, 7.75, 10.25, "
            "1);"));
    }
    // The three texts go into the statement as they stand, so callers write SQL literals and can
    // pass NULL or several assignments at once.
    void fija(const QString &tabla, const QString &asignaciones, const QString &donde)
    {
        sql(QStringLiteral("UPDATE %1 SET %2 WHERE %3;").arg(tabla, asignaciones, donde));
    }
    // Columns not named keep what an earlier step of the same test left in them.
    void fijaProducto(const QString &asignaciones)
    {
        fija(QStringLiteral("Productos"), asignaciones,
            QStringLiteral("IdCategoria = 5 AND IdProducto = 7"));
    }
};

// Tariff 0 is Precio and tariff n is the column Precio n, so tariff 4 gives 10 + 1 * 4 = 14. A
// tariff outside 0 to 8 fails instead of falling back to Precio.
TEST_P(PreciosLectura, PriceByTariffPicksItsColumn)
{
    EXPECT_EQ(PrecioProducto(5, 7).value(), euros("10"));
    for (int tarifa = 0; tarifa <= 8; ++tarifa)
        EXPECT_EQ(PrecioProductoTarifa(5, 7, tarifa).value(), euros("10") + euros("1") * tarifa)
            << tarifa;
    for (int tarifa : { -1, 9 })
        EXPECT_FALSE(PrecioProductoTarifa(5, 7, tarifa).ok()) << tarifa;
    EXPECT_EQ(PrecioProducto(7, 5).value(), Importe());
    EXPECT_EQ(PrecioProductoTarifa(7, 5, 3).value(), Importe());
    // An empty price is an error for PrecioProducto but not for the tariff lookup. Tariff 5 is
    // read as well to show that the neighbouring column is not affected.
    fijaProducto(QStringLiteral("Precio = NULL, Precio4 = NULL"));
    EXPECT_FALSE(PrecioProducto(5, 7).ok());
    EXPECT_EQ(PrecioProductoTarifa(5, 7, 4).value(), Importe()); // a Null tariff price is 0
    EXPECT_EQ(PrecioProductoTarifa(5, 7, 5).value(), euros("15"));
}

TEST_P(PreciosLectura, DepartmentPriceFollowsTariffThenProdPrecio1)
{
    struct Caso
    {
        int departamento;
        // Held as SQL text so that a case can store NULL as well as a number.
        const char *prodPrecio1;
        int tarifa;
        const char *esperado; // nullptr: a failure
    };
    const Caso casos[] = {
        { 3, "2", 3, "13" }, // a tariff wins over the department's column
        { 3, "2", 0, "12" }, // tariff 0: the department's column
        { 3, "0", 0, "10" },
        { 3, "8", 0, "18" },
        { 99, "2", 0, "10" }, // no department row: Precio
        { 99, "2", 6, "16" },
        { 3, "NULL", 0, nullptr },
        { 3, "9", 0, nullptr }, // names no column
        { 3, "0", 9, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::to_string(c.departamento) + "/" + c.prodPrecio1 + "/" + std::to_string(c.tarifa));
        fija(QStringLiteral("Departamentos"),
            QStringLiteral("ProdPrecio1 = ") + QLatin1String(c.prodPrecio1),
            QStringLiteral("IdDepartamento = 3"));
        // Alone, and inside a booking's readings, where the rows read whole answer it with no
        // round trip.
        for (const bool lecturas : { false, true }) {
            SCOPED_TRACE(lecturas ? "read whole" : "alone");
            // Optional, so that only the second pass opens a scope. It ends with each pass, before
            // the next case updates the department; a scope left open would go on answering with
            // the old ProdPrecio1.
            std::optional<lectura::LecturasRepetidas> ambito;
            if (lecturas) {
                ambito.emplace(TablasReserva());
                ambito->precargaDepartamento(c.departamento, false);
                PrecargaProductoReserva(5, 7);
            }
            // Counted after the preloads, whose own round trips must not be charged to the lookup.
            const qint64 antes = ConexionBD().roundTrips();
            auto r = PrecioProductoDpto(5, 7, c.departamento, c.tarifa);
            // An assertion that fails leaves the test here, so the amount below is not taken from
            // a failed Result.
            ASSERT_EQ(r.ok(), c.esperado != nullptr) << r.error().toStdString();
            if (c.esperado) {
                EXPECT_EQ(*r, euros(c.esperado));
            }
            // Department 99 has no row to keep, so no count is demanded for it. For department 3
            // the failing cases must also be answered without a query.
            if (lecturas && c.departamento == 3) {
                EXPECT_EQ(ConexionBD().roundTrips(), antes);
            }
        }
    }
    // The last case left ProdPrecio1 at 0, a usable column, so the zero comes from the missing
    // product. It must be the same inside a scope where nothing was preloaded.
    EXPECT_EQ(PrecioProductoDpto(7, 5, 3, 0).value(), Importe());
    lectura::LecturasRepetidas ambito(TablasReserva());
    EXPECT_EQ(PrecioProductoDpto(7, 5, 3, 0).value(), Importe());
}

TEST_P(PreciosLectura, LineCost)
{
    struct Caso
    {
        const char *coste, *copa, *invitacionCero, *esperado;
    };
    const Caso casos[] = {
        { "1.20", "0.35", "0", "0,35" },
        { "1.20", "0", "0", "1,20" },
        { "1.20", "NULL", "0", "1,20" },
        { "1.20", "0.00001", "0", "1,20" }, // a glass cost below the ten-thousandth is none
        { "NULL", "0.35", "0", "0" },
        { "1.20", "0.35", "1", "0" },
        { "1.20", "0.35", "", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.coste) + "/" + c.copa + "/" + c.invitacionCero);
        fijaProducto(QStringLiteral("PrecioCoste = %1, Coste_Copa = %2")
                         .arg(QLatin1String(c.coste), QLatin1String(c.copa)));
        Param.lPrecioInvitacionCero = QString::fromLatin1(c.invitacionCero);
        EXPECT_EQ(CosteCopaProducto(5, 7).value(), euros(c.esperado));
    }
    // The last case left the parameter empty, which gives 0 by itself. Back at "0", the zero below
    // can only be due to the missing product.
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    EXPECT_EQ(CosteCopaProducto(7, 5).value(), Importe());
}

TEST_P(PreciosLectura, CostAndSupplementAreZeroWhenEmpty)
{
    // Both columns are read with values first, so the zeros further down are known to come from
    // the NULLs.
    EXPECT_EQ(PrecioCosteProducto(5, 7).value(), euros("1,20"));
    EXPECT_EQ(SuplementoMenuProducto(5, 7).value(), euros("2,25"));
    fijaProducto(QStringLiteral("PrecioCoste = NULL, SuplementoMenu = NULL"));
    EXPECT_EQ(PrecioCosteProducto(5, 7).value(), Importe());
    EXPECT_EQ(SuplementoMenuProducto(5, 7).value(), Importe());
    EXPECT_EQ(PrecioCosteProducto(7, 5).value(), Importe());
    EXPECT_EQ(SuplementoMenuProducto(7, 5).value(), Importe());
}

// Without a drinks tariff the buttons do not count. With one, the first pressed button decides: 0
// or none gives the drinks tariff, 7,75, while 1 and 2 give the product's own Precio1 and Precio2,
// 11 and 12.
TEST_P(PreciosLectura, MixedDrinkByDepartmentAndPressedTariff)
{
    struct Caso
    {
        int departamento;
        EstadoTarifas botones;
        const char *esperado;
    };
    const Caso casos[] = {
        { 3, { false, false, true }, "8,5" }, // no drinks tariff: ImporteCombinado always
        { 3, { true, false, false }, "8,5" },
        { 4, { false, false, false }, "7,75" }, // none pressed: the drinks tariff
        { 4, { true, true, true }, "7,75" }, // 0 first
        { 4, { false, true, true }, "11" }, // Precio1
        { 4, { false, false, true }, "12" }, // Precio2
        { 99, { false, true, false }, "8,5" }, // no department: no drinks tariff
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.departamento) + " " + std::to_string(c.botones[0])
            + std::to_string(c.botones[1]) + std::to_string(c.botones[2]));
        auto r = PrecioCombinado(5, 7, c.departamento, c.botones);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, euros(c.esperado));
    }
    EXPECT_EQ(PrecioCombinado(7, 5, 3, { false, false, false }).value(), Importe());
    EXPECT_EQ(PrecioCombinado(7, 5, 4, { false, false, false }).value(), Importe());
    // Tested with department 3 because its mixed drinks are priced from this column.
    fijaProducto(QStringLiteral("ImporteCombinado = NULL"));
    EXPECT_FALSE(PrecioCombinado(5, 7, 3, { false, false, false }).ok());
}

TEST_P(PreciosLectura, SpecialMixedDrinkIgnoresTheButtons)
{
    EXPECT_EQ(PrecioCombinadoEspecial(5, 7, 3).value(), euros("12,5"));
    EXPECT_EQ(PrecioCombinadoEspecial(5, 7, 4).value(), euros("10,25"));
    // Department 4 is still marked as taking drinks prices from its tariff, so with the row gone
    // the answer is 0 and not the product's own 12,5.
    sql(QStringLiteral("DELETE FROM Tarifas_Escandallo;"));
    EXPECT_EQ(PrecioCombinadoEspecial(5, 7, 4).value(), Importe());
    EXPECT_EQ(PrecioCombinadoEspecial(7, 5, 3).value(), Importe());
}

// The flag belongs to the drinks tariff of product and department: no row, as for department 3,
// and an empty value both mean that nothing is added.
TEST_P(PreciosLectura, SoftDrinkAddedToTheMixedDrink)
{
    EXPECT_TRUE(SumaRefrescoCombinado(5, 7, 4).value());
    EXPECT_FALSE(SumaRefrescoCombinado(5, 7, 3).value());
    fija(QStringLiteral("Tarifas_Escandallo"), QStringLiteral("SumaPrecioRefrescoCombinado = NULL"),
        QStringLiteral("FK_IDDepartamento = 4"));
    EXPECT_FALSE(SumaRefrescoCombinado(5, 7, 4).value());
}

// Prices that binary floating point cannot hold read the same on both engines: SQLite keeps
// 1.23456 and 0.1 as reals, PostgreSQL keeps 1.2346.
TEST_P(PreciosLectura, PricesAreExactAndAlikeOnBothEngines)
{
    // Amounts are held to four decimals with halves rounded away from zero: 1.23456 becomes
    // 1,2346, 0.00005 becomes 0,0001 and -0.00005 becomes -0,0001, while 2.675 fits as it is.
    fijaProducto(QStringLiteral("Precio = 0.1, Precio1 = 0.2, Precio2 = 1.23456, "
                                "Precio3 = 0.00005, Precio4 = -0.00005, Precio5 = 2.675"));
    // In doubles 0.1 + 0.2 is not equal to 0.3 and 0.2 * 3 is not equal to 0.6, so these
    // equalities hold only if the amounts are exact before the arithmetic.
    EXPECT_EQ(PrecioProducto(5, 7).value() + PrecioProductoTarifa(5, 7, 1).value(), euros("0,3"));
    EXPECT_EQ(PrecioProductoDpto(5, 7, 3, 1).value() * 3, euros("0,6"));
    const char *const esperados[] = { "1,2346", "0,0001", "-0,0001", "2,675" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PrecioProductoTarifa(5, 7, 2 + i).value(), euros(esperados[i])) << i;
    if (!isPostgres()) {
        // Only SQLite takes a text into a NUMERIC column: it is refused, not read as 0.
        fijaProducto(QStringLiteral("Precio6 = 'doce'"));
        auto r = PrecioProductoTarifa(5, 7, 6);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), QStringLiteral("El valor de Precio6 no es un importe válido"));
    }
}

// The demo site loads on both engines and answers as a restaurant and a bar should.
class CatalogoDemo : public test::DbTest
{
};

// Drink 801 costs 8 in department 1 and 7,5 in department 2, which is the one that takes its
// drinks tariff. The tax comes back as a factor, 1.10, not as a percentage, and is compared with a
// tolerance because it is a double.
TEST_P(CatalogoDemo, RestaurantAndBarAnswer)
{
    loadDemo();
    EXPECT_EQ(LeeDepartamento(1).value(), QStringLiteral("Restaurante"));
    EXPECT_EQ(LeeDepartamento(2).value(), QStringLiteral("Bar"));
    EXPECT_EQ(cMonedaDpto, QStringLiteral("EUR"));
    EXPECT_NEAR(DevuelveIva(1, false).value(), 1.10, 1e-9);
    EXPECT_TRUE(CogePreciosEscandalloDpto(2).value());
    EXPECT_GT(PrecioProductoTarifa(2, 201, 1).value(), PrecioProducto(2, 201).value());
    EXPECT_EQ(PrecioCombinado(8, 801, 1, { false, false, false }).value(), euros("8"));
    EXPECT_EQ(PrecioCombinado(8, 801, 2, { false, false, false }).value(), euros("7,5"));
    EXPECT_EQ(PrecioCombinadoEspecial(8, 802, 2).value(), euros("12,5"));
}

// The parameterised tests above run only through these lines, and each fixture needs its own.
KUZ_INSTANTIATE_DB_TEST(PreciosLectura);
KUZ_INSTANTIATE_DB_TEST(CatalogoDemo);

} // namespace
