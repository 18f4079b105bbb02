/*
 * Checks the product lookups: flags, descriptions, destinations, food and drink shares, next
 * codes, components and combos. One product is seeded before each test, and the tests rewrite its
 * columns step by step, so a later check often relies on values an earlier one left behind. The
 * second concern is the reading scope, which loads rows once and then answers the lookups from
 * memory. Those tests either change the table behind the scope's back or compare the connection's
 * round-trip count before and after, to tell a kept answer from a fresh query.
 */
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Productos.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;

namespace {

// Product 7 of family 5; the swapped key (family 7, product 5) never exists, so a reader that
// mixes up its argument order finds nothing.
class ProductosLectura : public test::DbTest
{
protected:
    // Only the key and the description are filled in; a test that depends on another column sets
    // it first.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                           "VALUES (5, 7, 'Croquetas');"));
    }
    // The assignments are pasted in as SQL, so texts need their own quotes and NULL can be written
    // directly. Columns that are not named keep their earlier values.
    void fija(const QString &asignaciones)
    {
        sql(QStringLiteral("UPDATE Productos SET %1 WHERE IdCategoria = 5 AND IdProducto = 7;")
                .arg(asignaciones));
    }
    // A query that fails counts as no table, so the tests that ask are skipped rather than failed.
    bool hayTabla(const char *tabla)
    {
        return db().tableExists(QLatin1String(tabla)).valueOr(false);
    }
};

// One row of the flag table: the column to write, the lookup that reads it, and whether an empty
// column is a failure or simply false.
struct CasoFlagProducto
{
    const char *columna;
    // The table fixes the order as family, then product. Lookups that take them the other way
    // round are wrapped in a lambda without captures, which converts to this plain pointer type.
    Result<bool> (*lee)(int categoria, int producto);
    bool vacioEsError;
};

// An entry with its arguments the wrong way round is caught by the test: it would look for family
// 7, product 5, find nothing, and answer false where the column holds 1. To cover another flag it
// is enough to add a line here.
const CasoFlagProducto kFlagsProducto[] = {
    { "NoImprimir", ProductoNoImprimir, false },
    { "ResaltaTicket", ProductoResaltaTicket, false },
    { "ObligaDescripcion", ObligaDescripcionProducto, true },
    { "PrecioLibre", EsPrecioLibre, false },
    { "Agrupar", EsProductoAgrupado, false },
    { "Unidad_Compra", EsUnidadCompra, false },
    { "EsGrupoArticulos", EsProductoGrupoArticulos, false },
    { "ActivoSelecTarifas", [](int c, int p) { return ActivoSelecTarifasProducto(p, c); }, false },
    { "CargaPlatosMenu", CargaPlatosMenuProducto, false },
    { "EsCombinadoEspecial", [](int c, int p) { return EsProductoCombinadoEspecial(p, c); },
        false },
    { "DescLibre", [](int c, int p) { return EsDescripcionLibre(c, QString::number(p)); }, false },
    { "EsPlatoMenu", [](int c, int p) { return EsProductoPlatoMenu(p, c); }, false },
    { "Desactivado", [](int c, int p) { return ProductoDesactivado(p, c); }, false },
};

// Each flag goes through four states: 1, 0, empty and no such product. A missing product reads as
// false for every entry, even for the one whose empty value is an error.
TEST_P(ProductosLectura, FlagsReadSetClearEmptyAndMissing)
{
    for (const CasoFlagProducto &c : kFlagsProducto) {
        SCOPED_TRACE(c.columna);
        const QString col = QString::fromLatin1(c.columna);
        fija(col + QStringLiteral(" = 1"));
        auto set = c.lee(5, 7);
        ASSERT_TRUE(set.ok()) << set.error().toStdString();
        EXPECT_TRUE(*set);
        fija(col + QStringLiteral(" = 0"));
        EXPECT_FALSE(c.lee(5, 7).value());
        fija(col + QStringLiteral(" = NULL"));
        EXPECT_EQ(!c.lee(5, 7).ok(), c.vacioEsError);
        if (!c.vacioEsError) {
            EXPECT_FALSE(c.lee(5, 7).value());
        }
        // Set back to 1 before the missing product is asked for, so a lookup that ignored the key
        // would answer true and be noticed.
        fija(col + QStringLiteral(" = 1"));
        EXPECT_FALSE(c.lee(7, 5).value()); // no such product
    }
}

// The parameter picks the translation: "1" English, "2" French, "3" German, and other values the
// plain description. A NULL translation falls back to the description, but an empty text counts as
// a translation: "1" with '' gives an empty text, not Croquetas.
TEST_P(ProductosLectura, KitchenLanguageDescription)
{
    struct Caso
    {
        const char *parametro;
        // Kept as SQL literals, quotes included, so that NULL and the empty text '' stay two
        // different cases.
        const char *descripcion, *ingles, *aleman; // SQL values
        QString esperado;
    };
    const Caso casos[] = {
        { "0", "'Croquetas'", "'Croquettes'", "'Kroketten'", QStringLiteral("Croquetas") },
        { "1", "'Croquetas'", "'Croquettes'", "NULL", QStringLiteral("Croquettes") },
        { "1", "'Croquetas'", "''", "NULL", QString() }, // an empty translation stands
        { "3", "'Croquetas'", "NULL", "NULL", QStringLiteral("Croquetas") },
        { "3", "'Croquetas'", "NULL", "'Kroketten'", QStringLiteral("Kroketten") },
        { "3", "''", "NULL", "NULL", QString() },
        { "7", "'Croquetas'", "'Croquettes'", "'Kroketten'", QStringLiteral("Croquetas") },
        { "", "'Croquetas'", "'Croquettes'", "'Kroketten'", QStringLiteral("Croquetas") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.parametro) + " " + c.ingles + " " + c.aleman);
        Param.lImprimeComandaIdiomas = QString::fromLatin1(c.parametro);
        fija(QStringLiteral("Descripcion = %1, DescripcioIngles = %2, DescripcioAleman = %3")
                 .arg(QLatin1String(c.descripcion), QLatin1String(c.ingles),
                     QLatin1String(c.aleman)));
        auto r = DescripcionProductoIdioma(5, 7);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.esperado);
    }
    // French has no column in the table of cases, so it is tried here, on top of the values the
    // last case stored.
    Param.lImprimeComandaIdiomas = QStringLiteral("2");
    fija(QStringLiteral("DescripcioFrances = 'Croquettes maison'"));
    EXPECT_EQ(DescripcionProductoIdioma(5, 7).value(), QStringLiteral("Croquettes maison"));
    EXPECT_EQ(DescripcionProductoIdioma(7, 5).value(), QString());
    // The parameter is still "2" and the French text is still there, yet the lookup fails: the
    // plain description is required even when a translation could answer. A missing product, by
    // contrast, gives an empty text without an error.
    fija(QStringLiteral("Descripcion = NULL"));
    EXPECT_FALSE(DescripcionProductoIdioma(5, 7).ok());
    EXPECT_FALSE(DescripcionProducto(5, 7).ok());
    EXPECT_EQ(DescripcionProducto(7, 5).value(), QString());
}

// Follows one product through its type, image and destination columns, each block starting from
// what the one before left. Types other than 0, 1 and 2, and an empty type, have no text and are
// not errors.
TEST_P(ProductosLectura, TypeTextImageAndDestinations)
{
    const struct
    {
        const char *tipo;
        QString texto;
    } tipos[] = { { "0", QStringLiteral("Comida") }, { "1", QStringLiteral("Bebida") },
        { "2", QStringLiteral("Com/Beb") }, { "3", QString() }, { "NULL", QString() } };
    for (const auto &t : tipos) {
        fija(QStringLiteral("Tipo = ") + QLatin1String(t.tipo));
        EXPECT_EQ(TipoProductoTexto(5, 7).value(), t.texto) << t.tipo;
    }
    EXPECT_EQ(TipoProductoTexto(7, 5).value(), QString());

    // The image path is stored but must not be returned while TieneImagen is 0. With the mark set,
    // an empty path is an empty text.
    fija(QStringLiteral("TieneImagen = 0, Imagen = 'fotos/croquetas.jpg'"));
    EXPECT_EQ(ImagenProducto(5, 7).value(), QString());
    fija(QStringLiteral("TieneImagen = 1"));
    EXPECT_EQ(ImagenProducto(5, 7).value(), QStringLiteral("fotos/croquetas.jpg"));
    fija(QStringLiteral("Imagen = NULL"));
    EXPECT_EQ(ImagenProducto(5, 7).value(), QString());

    // Grouped destination: -1 unless grouped, even with a department set.
    fija(QStringLiteral("Agrupar = 0, DptoDest = 12"));
    EXPECT_EQ(DptoDestinoAgrupado(5, 7).value(), -1);
    // This lookup returns text and does not look at Agrupar, so it gives 12 where the grouped one
    // gives -1.
    EXPECT_EQ(DptoDestinoProducto(5, 7).value(), QStringLiteral("12"));
    fija(QStringLiteral("Agrupar = 1"));
    EXPECT_EQ(DptoDestinoAgrupado(5, 7).value(), 12);
    EXPECT_EQ(DptoDestinoAgrupado(7, 5).value(), -1);
    // Agrupar is still 1, so the grouped lookup needs the department and fails without it, while
    // the text lookup answers "0".
    fija(QStringLiteral("DptoDest = NULL"));
    EXPECT_FALSE(DptoDestinoAgrupado(5, 7).ok());
    EXPECT_EQ(DptoDestinoProducto(5, 7).value(), QStringLiteral("0"));
    fija(QStringLiteral("DptoDest = 0"));
    EXPECT_EQ(DptoDestinoProducto(5, 7).value(), QStringLiteral("0"));
    EXPECT_EQ(DptoDestinoProducto(7, 5).value(), QStringLiteral("0"));
}

// Types 0, 1 and 3 put the whole product under food, drink or other. Type 2 splits it by the
// stored percentages, 60 / 100 = 0.6 and 40 / 100 = 0.4. An unknown or empty type has no share in
// any of them.
TEST_P(ProductosLectura, FoodDrinkAndOtherShares)
{
    struct Caso
    {
        const char *tipo;
        double comida, bebida, otros;
    };
    const Caso casos[] = {
        { "0", 1, 0, 0 },
        { "1", 0, 1, 0 },
        { "2", 0.6, 0.4, 0 },
        { "3", 0, 0, 1 },
        { "9", 0, 0, 0 },
        { "NULL", 0, 0, 0 },
    };
    // Stored once, as the loop changes nothing but Tipo. Types 0 and 1 must give 1 and 0 despite
    // the 60 and 40 in the row.
    fija(QStringLiteral("Por_Comida = 60, Por_Bebida = 40, Por_Otros = 0"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        fija(QStringLiteral("Tipo = ") + QLatin1String(c.tipo));
        EXPECT_NEAR(FraccionComida(5, 7).value(), c.comida, 1e-12);
        EXPECT_NEAR(FraccionBebida(5, 7).value(), c.bebida, 1e-12);
        EXPECT_NEAR(FraccionOtros(5, 7).value(), c.otros, 1e-12);
    }
    EXPECT_EQ(FraccionComida(7, 5).value(), 0);
    // A type-2 product without its share fails; other types do not read it.
    fija(QStringLiteral("Tipo = 2, Por_Bebida = NULL"));
    // Only the share that is asked for is needed: with the drink percentage empty, the food share
    // still answers 0.6.
    EXPECT_FALSE(FraccionBebida(5, 7).ok());
    EXPECT_NEAR(FraccionComida(5, 7).value(), 0.6, 1e-12);
    // The drink percentage is still NULL here, so the answer 1 shows that type 1 does not use it.
    fija(QStringLiteral("Tipo = 1"));
    EXPECT_EQ(FraccionBebida(5, 7).value(), 1);

    // The stored percentages whatever the type; 0 for a value not above 0 or empty.
    fija(QStringLiteral("Tipo = 0, Por_Comida = 25, Por_Bebida = -5, Por_Otros = NULL"));
    // Type 0 would make the food fraction 1, but this lookup gives the stored 25 / 100 = 0.25. The
    // -5 and the NULL both come out as 0.
    EXPECT_NEAR(PorComidaProducto(5, 7).value(), 0.25, 1e-12);
    EXPECT_EQ(PorBebidaProducto(5, 7).value(), 0);
    EXPECT_EQ(PorOtrosProducto(5, 7).value(), 0);
    EXPECT_EQ(PorComidaProducto(7, 5).value(), 0);
}

// A print reads the products of its table once: their readers are answered from that reading,
// other products from their own queries, and a change shows once the reading is over.
TEST_P(ProductosLectura, TheTablesProductsReadOnceAnswerTheirReaders)
{
    fija(QStringLiteral("NoImprimir = 1, ResaltaTicket = 0, Tipo = 2, Por_Comida = 60, "
                        "Por_Bebida = 40"));
    // Product 7 is on the table twice, and product 8 is on a table with the same number but in
    // department 2, so a preload that ignored the department would wrongly keep it.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoImprimir) "
                       "VALUES (5, 8, 'Pan', 1);\n"
                       "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo) "
                       "VALUES (1, '12', 1, 5, 7), (1, '12', 2, 5, 7), (2, '12', 1, 5, 8);"));
    platform::Db &d = ConexionBD();
    {
        lectura::LecturasRepetidas lecturas(lectura::kTablasAjustesImpresion);
        lecturas.precargaProductosMesa(1, QStringLiteral("12"));
        // Changed after the preload on purpose: from here the table says 0 and type 0, so answers
        // of true and 0.6 can only come from the reading already made.
        fija(QStringLiteral("NoImprimir = 0, Tipo = 0"));
        // Taken after the update so that only the lookups below are counted.
        const qint64 antes = d.roundTrips();
        EXPECT_TRUE(ProductoNoImprimir(5, 7).value());
        EXPECT_FALSE(ProductoResaltaTicket(5, 7).value());
        EXPECT_NEAR(FraccionComida(5, 7).value(), 0.6, 1e-12);
        EXPECT_EQ(d.roundTrips(), antes) << "a product of the table was read again";
        // Not on the table, or no product at all: each read on its own.
        EXPECT_TRUE(ProductoNoImprimir(5, 8).value());
        EXPECT_FALSE(ProductoNoImprimir(7, 5).value());
        // The count must rise here, which also shows that the equality above was not met by a
        // counter that stands still.
        EXPECT_GT(d.roundTrips(), antes);
    }
    // The scope closed with the block, so the lookups see the updated row: NoImprimir 0, and type
    // 0 with a food share of 1.
    EXPECT_FALSE(ProductoNoImprimir(5, 7).value());
    EXPECT_EQ(FraccionComida(5, 7).value(), 1);
}

// A batch of copies reads the products of the closed documents of its hotel dates once, both
// ends of the period included; a product booked on another date is read on its own.
TEST_P(ProductosLectura, TheProductsOfAPeriodsDocumentsReadOnceAnswerTheirReaders)
{
    fija(QStringLiteral("NoImprimir = 1"));
    // The dates sit on and just outside the period: 29 February and 31 March are its two ends, 28
    // February and 1 April are one day too early and one too late. Product 8 is booked in
    // department 2, so the period reading must not be tied to one department.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, NoImprimir) "
                       "VALUES (5, 8, 'Pan', 1), (5, 9, 'Agua', 1), (5, 10, 'Vino', 1);\n"
                       "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "FechaHotel) VALUES (1, '1', 1, 5, 7, '2028-02-29'), "
                       "(2, '1', 1, 5, 8, '2028-03-31'), (1, '2', 1, 5, 9, '2028-02-28'), "
                       "(1, '3', 1, 5, 10, '2028-04-01');"));
    platform::Db &d = ConexionBD();
    lectura::LecturasRepetidas lecturas(lectura::kTablasAjustesImpresion);
    lecturas.precargaProductosHistorico(QDate(2028, 2, 29), QDate(2028, 3, 31));
    // Clears the flag for every product once the period is read. From here true means an answer
    // from the reading and false means a fresh query, as for products 9 and 10.
    sql(QStringLiteral("UPDATE Productos SET NoImprimir = 0"));
    const qint64 antes = d.roundTrips();
    EXPECT_TRUE(ProductoNoImprimir(5, 7).value());
    EXPECT_TRUE(ProductoNoImprimir(5, 8).value());
    EXPECT_EQ(d.roundTrips(), antes) << "a product of the period was read again";
    EXPECT_FALSE(ProductoNoImprimir(5, 9).value());
    EXPECT_FALSE(ProductoNoImprimir(5, 10).value());
    EXPECT_GT(d.roundTrips(), antes);
}

TEST_P(ProductosLectura, ExistenceAndNextCode)
{
    EXPECT_TRUE(ExisteProducto(5, 7).value());
    EXPECT_FALSE(ExisteProducto(7, 5).value());

    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                       "(9, 101, 'a'), (9, 150, 'b'), (9, 102, 'c'), (10, 900, 'd');"));
    // The next code is the highest of the family plus one: 150 + 1 = 151, whatever the order of
    // insertion, and the 900 of family 10 does not count. A family without products gives a
    // failure with a message, not a first code.
    EXPECT_EQ(SiguienteIdProducto(9).value(), 151);
    auto vacia = SiguienteIdProducto(11);
    ASSERT_FALSE(vacia.ok());
    EXPECT_FALSE(vacia.error().isEmpty());
}

// Asking for the next code reserves nothing, so both terminals get 7 + 1 = 8. It is the insert
// that settles it: the second one breaks the key of the table and is refused, and the first
// product stays as it was.
TEST_P(ProductosLectura, TwoTerminalsTakingTheSameNextCodeGetARefusal)
{
    const int codigo = SiguienteIdProducto(5).value();
    const int otroTerminal = SiguienteIdProducto(5).value();
    ASSERT_EQ(codigo, 8);
    ASSERT_EQ(otroTerminal, 8);
    const QString alta = QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES (?, ?, ?)");
    ASSERT_TRUE(db().exec(alta, { 5, codigo, QStringLiteral("Tortilla") }).ok());
    EXPECT_FALSE(db().exec(alta, { 5, otroTerminal, QStringLiteral("Tortilla de patatas") }).ok());
    // Read straight after the refused insert, before the next lookup uses the connection again.
    EXPECT_EQ(db().lastError().kind, platform::DbErrorKind::Constraint);
    EXPECT_EQ(DescripcionProducto(5, 8).value(), QStringLiteral("Tortilla"));
}

TEST_P(ProductosLectura, ComponentsAndCombos)
{
    if (!hayTabla("Nexo") || !hayTabla("Combos"))
        GTEST_SKIP() << "Nexo y Combos llegan con el esquema del resto del catálogo";
    // With both tables still empty, every lookup must answer false without an error.
    EXPECT_FALSE(TieneNexoProducto(5, 7).value());
    EXPECT_FALSE(ExisteNexo(5, 7).value());
    EXPECT_FALSE(EsProductoCombo(5, 7).value());
    EXPECT_FALSE(EsComboAutomatico(5, 7).value());

    // Product 6/1 gets a component row but has no row in Productos, which is what tells ExisteNexo
    // and TieneNexoProducto apart below.
    sql(QStringLiteral(
        "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo) VALUES (5, 7, 1, 1), (6, 1, "
        "1, 1);"
        "\nINSERT INTO Combos (IdCategoria, IdProducto, Automatico) VALUES (5, 7, 1);"));
    EXPECT_TRUE(TieneNexoProducto(5, 7).value());
    EXPECT_TRUE(ExisteNexo(5, 7).value());
    // Components of a product that no longer exists: rows, but no composed product.
    EXPECT_TRUE(ExisteNexo(6, 1).value());
    EXPECT_FALSE(TieneNexoProducto(6, 1).value());
    EXPECT_TRUE(EsProductoCombo(5, 7).value());
    EXPECT_TRUE(EsComboAutomatico(5, 7).value());
    // The combo row stays; only its automatic mark is empty, and that reads as not automatic.
    sql(QStringLiteral("UPDATE Combos SET Automatico = NULL;"));
    EXPECT_FALSE(EsComboAutomatico(5, 7).value());
}

// The course of a dish comes from its family or its own row; a missing row or value is 0.
TEST_P(ProductosLectura, CourseAndComboFlags)
{
    // Asked before family 5 has a row and before the product has a course, so these zeros cover
    // the missing family and the unset values.
    EXPECT_EQ(OrdenPlatoCategoria(5).value(), 0);
    EXPECT_EQ(OrdenPlatoProducto(5, 7).value(), 0);
    EXPECT_FALSE(ProductoEsCombo(5, 7).value());
    sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, OrdenPlatoCocina) VALUES (5, 3), "
                       "(6, NULL);"
                       "UPDATE Productos SET OrdenPlatoCocina = 2, EsCombo = 1 WHERE IdCategoria "
                       "= 5 AND IdProducto = 7;"));
    EXPECT_EQ(OrdenPlatoCategoria(5).value(), 3);
    // Family 6 has a row with an empty course and family 99 has no row; both give 0, so a caller
    // cannot tell them apart.
    EXPECT_EQ(OrdenPlatoCategoria(6).value(), 0);
    EXPECT_EQ(OrdenPlatoCategoria(99).value(), 0);
    EXPECT_EQ(OrdenPlatoProducto(5, 7).value(), 2);
    EXPECT_EQ(OrdenPlatoProducto(5, 99).value(), 0);
    // This lookup follows the EsCombo column of the product. EsProductoCombo, tested above,
    // answers from the rows of Combos instead, and the two are set independently.
    EXPECT_TRUE(ProductoEsCombo(5, 7).value());
    EXPECT_FALSE(ProductoEsCombo(5, 99).value());
}

// A booking reads its product once: its row, its combined options, combo rows, attributes and
// family's course then answer their readers with no query, as their own queries would have; a
// product that does not exist is left to them.
TEST_P(ProductosLectura, ABookingsProductReadOnceAnswersItsReaders)
{
    if (!hayTabla("Nexo") || !hayTabla("Combos"))
        GTEST_SKIP() << "Nexo y Combos llegan con el esquema del resto del catálogo";
    // Each product covers a different mix: 5/7 has components and a family with course 3; 6/1 is a
    // disabled combo with attributes whose family has an empty course; 8/1 has no family row at
    // all. Product 7/5 is left out so that one case has nothing to preload.
    sql(QStringLiteral(
        "INSERT INTO Categorias (IdCategoria, OrdenPlatoCocina) VALUES (5, 3), (6, NULL);"
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Desactivado) VALUES "
        "(6, 1, 'Menú', 1), (8, 1, 'Sin familia', 0);"
        "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo) VALUES (5, 7, 1, 1);"
        "INSERT INTO Combos (IdCategoria, IdProducto, Automatico) VALUES (6, 1, 1);"
        "INSERT INTO Atributos (IdCategoria, IdProducto) VALUES (6, 1);"));
    struct Caso
    {
        int categoria;
        int producto;
        bool nexo, combo, atributos, desactivado;
        int orden;
        bool leidoYa; // answered from the booking's reading
    };
    const Caso casos[] = {
        { 5, 7, true, false, false, false, 3, true },
        { 6, 1, false, true, true, true, 0, true },
        { 8, 1, false, false, false, false, 0, true },
        { 7, 5, false, false, false, false, 0, false },
    };
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, AñadeServicio) VALUES (4, 1)"));
    platform::Db &d = ConexionBD();
    // The product alone, and with the department in the same statement: department 4, and 99,
    // which has no row.
    {
        // Prepared once before the counts: PostgreSQL's PREPARE is a round trip of its own.
        lectura::LecturasRepetidas previa(TablasReserva());
        // The scope ends with the block, so the rows it kept are dropped and only the prepared
        // statements remain for the cases below.
        PrecargaReserva(4, 5, 7);
    }
    // Every product is crossed with every department, 4 * 3 = 12 runs. Department 0 is not looked
    // up: it marks the runs that preload the product alone.
    std::vector<std::pair<Caso, int>> lecturasDe;
    for (const Caso &c : casos)
        for (const int dpto : { 0, 4, 99 })
            lecturasDe.emplace_back(c, dpto);
    for (const auto &[c, dpto] : lecturasDe) {
        SCOPED_TRACE(testing::Message() << c.categoria << "/" << c.producto << " dpto " << dpto);
        // A new scope for each run, so that no row kept for an earlier product or department can
        // answer for this one.
        lectura::LecturasRepetidas lecturas(TablasReserva());
        const qint64 inicio = d.roundTrips();
        if (dpto == 0) {
            PrecargaProductoReserva(c.categoria, c.producto);
        } else {
            PrecargaReserva(dpto, c.categoria, c.producto);
            // The exact count is demanded only for department 4, which has a row. For 99 the value
            // alone is checked: no row means no service charge.
            if (dpto == 4) {
                EXPECT_EQ(d.roundTrips(), inicio + 1) << "one statement for both";
                EXPECT_TRUE(AnadeServicioDpto(dpto).value());
                EXPECT_EQ(d.roundTrips(), inicio + 1) << "the department asked again";
            } else {
                EXPECT_FALSE(AnadeServicioDpto(dpto).value());
            }
        }
        // Counted again from here, because the preload and the department lookup above may have
        // made queries of their own.
        const qint64 antes = d.roundTrips();
        EXPECT_EQ(ExisteNexo(c.categoria, c.producto).value(), c.nexo);
        EXPECT_EQ(EsProductoCombo(c.categoria, c.producto).value(), c.combo);
        EXPECT_EQ(TieneAtributos(c.categoria, c.producto).value(), c.atributos);
        EXPECT_EQ(ProductoDesactivado(c.producto, c.categoria).value(), c.desactivado);
        EXPECT_EQ(OrdenPlatoCategoria(c.categoria).value(), c.orden);
        // For 7/5 the preload found no product, so the lookups must go to the database; for the
        // other three a single extra round trip is a failure.
        if (c.leidoYa)
            EXPECT_EQ(d.roundTrips(), antes) << "a reader asked again";
        else
            EXPECT_GT(d.roundTrips(), antes);
    }
    // No scope: nothing kept, every reader asks.
    PrecargaProductoReserva(5, 7);
    // Taken after the preload call, so the rise measured below belongs to ExisteNexo alone.
    const qint64 antes = d.roundTrips();
    EXPECT_TRUE(ExisteNexo(5, 7).value());
    EXPECT_GT(d.roundTrips(), antes);
}

// Runs the whole set once for each database parameter; without it none of the tests above would be
// executed.
KUZ_INSTANTIATE_DB_TEST(ProductosLectura);

} // namespace
