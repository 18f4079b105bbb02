// The family reads of the catalogue windows: a family's name beside its code, and the family
// and products a window opens on.
#include "data/catalogo/AyudasCategoria.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::data;

namespace ayudas_categoria_tests {

// Adds nothing to DbTest; it gives the suite a name of its own. The using-declaration after the
// namespace brings that name out, because TEST_P and the instantiation at the end paste it into
// identifiers and need it unqualified.
class AyudasCategoriaTest : public test::DbTest
{
};

} // namespace ayudas_categoria_tests

using ayudas_categoria_tests::AyudasCategoriaTest;

TEST_P(AyudasCategoriaTest, NamesAFamilyByItsCode)
{
    // Read before any insert: an empty table is a successful read with an empty name, not an
    // error.
    auto vacia = TextoCategoria(db(), 1);
    ASSERT_TRUE(vacia.ok()) << vacia.error().toStdString();
    EXPECT_EQ(*vacia, QString()) << "no family at all";

    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Bebidas'), "
                       "(2, NULL), (3, '');"));
    // Only a Null description gets the placeholder. An empty one (3) stays empty, and so does a
    // code with no row (4, 0, -1), so an empty result does not tell a blank name from an unknown
    // family.
    const std::pair<int, QString> casos[] = {
        { 1, QStringLiteral("Bebidas") },
        { 2, QStringLiteral("Falta nombre...") },
        { 3, QString() },
        { 4, QString() },
        { 0, QString() },
        { -1, QString() },
    };
    for (const auto &[codigo, nombre] : casos) {
        auto r = TextoCategoria(db(), codigo);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, nombre) << codigo;
    }
}

TEST_P(AyudasCategoriaTest, OpensOnTheLowestFamilyWithItsVisibleProducts)
{
    // No family is a success without a value; a failed read is a different result, checked in the
    // last test.
    auto ninguna = CargaPrimeraCategoria(db());
    ASSERT_TRUE(ninguna.ok()) << ninguna.error().toStdString();
    EXPECT_FALSE(ninguna->has_value());

    // Inserted out of order: the first row stored is not the lowest code.
    sql(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (9, 'Postres'), (4, NULL);\n"
        "INSERT INTO Productos (IdCategoria, IdProducto, NoVisible) VALUES "
        "(4, 30, 0), (4, 2, 0), (4, 7, 1), (4, 11, 0), (9, 1, 0);\n"
        "INSERT INTO Productos (IdCategoria, IdProducto, NoVisible) VALUES (4, 5, NULL);"));
    // Family 4 wins over 9. Of its products 30, 2, 7, 11 and 5, number 7 is hidden and 5 has a
    // Null flag, which also keeps it out; the rest come back sorted by code.
    auto r = CargaPrimeraCategoria(db());
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ((*r)->idCategoria, 4);
    EXPECT_EQ((*r)->descripcion, QStringLiteral("Falta nombre..."));
    EXPECT_EQ((*r)->productos, std::vector<int>({ 2, 11, 30 }));

    // A first family with no visible product still opens, on an empty list.
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Vacía');\n"
                       "INSERT INTO Productos (IdCategoria, IdProducto, NoVisible) VALUES "
                       "(1, 1, 1);"));
    r = CargaPrimeraCategoria(db());
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ((*r)->idCategoria, 1);
    EXPECT_TRUE((*r)->productos.empty());
}

TEST_P(AyudasCategoriaTest, OnlyFamiliesOfTheAccessibleDepartmentsCount)
{
    sql(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, Descripcion, DptoProduccion) VALUES "
        "(1, 'Sin departamento', 0), (2, 'Cocina', 3), (3, 'Barra', 5), (4, 'Nulo', NULL);"));
    struct Caso
    {
        const char *nombre;
        // Without a value there is no filter; an empty list is a filter that no family passes.
        std::optional<std::vector<int>> dptos;
        int primera; // 0: none
    };
    // With {5, 3} families 3 and 2 both qualify and the lower code, 2, is opened: the order of the
    // departments does not matter. Families with department 0 or Null appear only when there is no
    // restriction.
    const Caso casos[] = {
        { "no restriction", std::nullopt, 1 },
        { "a list that names none", std::vector<int>(), 0 },
        { "one department", std::vector<int>({ 5 }), 3 },
        { "two departments", std::vector<int>({ 5, 3 }), 2 },
        { "a department no family is produced in", std::vector<int>({ 8 }), 0 },
    };
    for (const Caso &c : casos) {
        auto r = CargaPrimeraCategoria(db(), c.dptos);
        ASSERT_TRUE(r.ok()) << c.nombre << ": " << r.error().toStdString();
        EXPECT_EQ(r->has_value() ? (*r)->idCategoria : 0, c.primera) << c.nombre;
    }
}

TEST_P(AyudasCategoriaTest, AFailedReadIsHandedBack)
{
    // PostgreSQL refuses to drop a table that a view depends on, so the views go first.
    dropStatisticsViews();
    sql(QStringLiteral("DROP TABLE Categorias;"));
    EXPECT_FALSE(TextoCategoria(db(), 1).ok());
    EXPECT_FALSE(CargaPrimeraCategoria(db()).ok());
}

KUZ_INSTANTIATE_DB_TEST(AyudasCategoriaTest);
