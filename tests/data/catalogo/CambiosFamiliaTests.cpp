// What the products window does beyond the card: a product deleted with its panel buttons and
// its log row, all or nothing; the card's kitchen settings copied onto the family; a product
// moved into another family with its buttons and history, or refused with nothing changed.
#include "data/catalogo/Catalogo.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

namespace cambios_familia_tests {

using namespace kuz;
using namespace kuz::data;
using test::lista;

// Family 3 with products 12 and 13, family 4 with product 9, family 6 with product 10; each
// product has a panel button, product 12 two; each has a history line and a line of the day.
class CambiosFamiliaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (3, 'Carnes'), (4, "
            "'Vinos'), (6, 'Cavas');"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (3, 12, "
            "'Entrecot'), (3, 13, 'Solomillo'), (4, 9, 'Rioja'), (6, 10, 'Brut');"
            "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
            "IdProducto) VALUES (1, 1, 1, 3, 12), (1, 2, 5, 3, 12), (1, 1, 2, 3, 13), (1, 1, 3, "
            "4, 9), (1, 1, 4, 6, 10);"
            "INSERT INTO TiraZ (Departamento, Mesa, Categoria, Codigo, Unidades, Importe) VALUES "
            "(1, '1', 3, 12, 1, 1), (1, '1', 4, 9, 1, 1), (1, '1', 6, 9, 1, 1);"
            "INSERT INTO Tira (Departamento, Mesa, Categoria, Codigo, Unidades, Importe) VALUES "
            "(1, '1', 4, 9, 1, 1);"));
    }
    QStringList estado()
    {
        return filas({ "SELECT 'P', IdCategoria, IdProducto FROM Productos ORDER BY IdCategoria, "
                       "IdProducto",
            "SELECT 'B', IdCodigoPestana, IdCodigoBoton, IdCategoria, IdProducto FROM Botones "
            "ORDER BY IdCodigoPestana, IdCodigoBoton",
            "SELECT 'Z', Categoria, Codigo FROM TiraZ ORDER BY Categoria, Codigo",
            "SELECT 'T', Categoria, Codigo FROM Tira",
            "SELECT Operacion, Total, Departamento, Camarero, Mesa FROM Operaciones_Usuarios" });
    }
};

// Done: deleting product 12 of family 3 logs "BORRADO ARTICULO: 12/3" and removes its buttons;
// its history stays.
TEST_P(CambiosFamiliaTest, ADeletedProductTakesItsButtonsAndLogsItself)
{
    ASSERT_TRUE(BorraProducto(db(), 3, 12, 9).ok());
    EXPECT_EQ(lista(estado()),
        lista({ "P|3|13", "P|4|9", "P|6|10", "B|1|2|3|13", "B|1|3|4|9", "B|1|4|6|10", "Z|3|12",
            "Z|4|9", "Z|6|9", "T|4|9", "BORRADO ARTICULO: 12/3|1|0|9|0" }));
}

// A statement that fails after the log row undoes the whole deletion: no log row, the product
// and its buttons still there.
TEST_P(CambiosFamiliaTest, AFailedDeletionLeavesNothingLogged)
{
    const QStringList antes = estado();
    rehusa("DELETE", QStringLiteral("Botones"), {}, QStringLiteral("prueba"));
    const platform::Status st = BorraProducto(db(), 3, 12, 9);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(lista(estado()), lista(antes));
}

// The card's kitchen settings reach every product of the family and no other: an empty first or
// second printer is Null, an empty later one the empty text.
TEST_P(CambiosFamiliaTest, TheKitchenSettingsGoToTheWholeFamily)
{
    CocinaFamilia c;
    c.imprimeCocina = true;
    c.impresoras[0] = QStringLiteral("Cocina");
    c.impresoras[4] = QStringLiteral("Barra");
    ASSERT_TRUE(AplicaCocinaFamilia(db(), 3, c).ok());
    EXPECT_EQ(lista(filas({ "SELECT IdProducto, ImprimeCocina, EnviaPredCocina, Impresora1, "
                            "Impresora2, Impresora3, Impresora5, Impresora9 FROM Productos WHERE "
                            "IdCategoria IN (3, 4) ORDER BY IdProducto" })),
        lista({ "9|0|0|Null|Null|Null|Null|Null", "12|1|0|Cocina|Null||Barra|",
            "13|1|0|Cocina|Null||Barra|" }));
}

// Done: product 9 of family 4 moves into family 6 (which has a history line of its own code 9
// and no product 9) with its button and history; the day's line keeps family 4. An empty, a
// non-numeric or an unknown destination, or one that already has the code, changes nothing.
TEST_P(CambiosFamiliaTest, AMovedProductTakesItsButtonsAndHistory)
{
    const QStringList antes = estado();
    for (const char *destino : { "", " ", "abc", "77", "4" }) {
        SCOPED_TRACE(destino);
        auto r = TraspasaProducto(db(), 4, 9, QString::fromLatin1(destino));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_FALSE(*r);
        EXPECT_EQ(lista(estado()), lista(antes));
    }
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (3, "
                       "9, 'Chuletón')"));
    auto ocupada = TraspasaProducto(db(), 4, 9, QStringLiteral("3"));
    ASSERT_TRUE(ocupada.ok());
    EXPECT_FALSE(*ocupada);
    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 3 AND IdProducto = 9"));

    auto r = TraspasaProducto(db(), 4, 9, QStringLiteral(" 6"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_TRUE(*r);
    EXPECT_EQ(lista(estado()),
        lista({ "P|3|12", "P|3|13", "P|6|9", "P|6|10", "B|1|1|3|12", "B|1|2|3|13", "B|1|3|6|9",
            "B|1|4|6|10", "B|2|5|3|12", "Z|3|12", "Z|6|9", "Z|6|9", "T|4|9" }));
}

KUZ_INSTANTIATE_DB_TEST(CambiosFamiliaTest);

} // namespace cambios_familia_tests
