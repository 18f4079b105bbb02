/*
 * Checks how product families are saved and deleted, by running the catalogue functions against a
 * test database and reading the tables back with plain SQL. The fixture seeds families and
 * products and fixes the clock; a test then calls GuardaCategoria or EliminaCategoria and compares
 * rows turned into text, the stamp in Actu_Tablas, and the message and title carried by the
 * returned Status. In the two-terminal tests the main connection holds a transaction open while a
 * thread works through another one. There the order matters: start the thread, commit, join, and
 * only then read the thread's result.
 */
#include "data/catalogo/Catalogo.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <thread>

namespace familias_catalogo_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Status;
using platform::Transaction;

// The last second of a month's last day: a stamp pushed forward by a zone offset would read
// 2026-03-01.
const QDateTime kHoy(QDate(2026, 2, 28), QTime(23, 59, 59));

// Importe counts ten-thousandths, so a hundredth is 100 units: euros(3333) holds 333300 units, or
// 33.33. The values built with it here are percentages.
Importe euros(qint64 centimos)
{
    return Importe::fromUnits(centimos * 100);
}

// The remaining fields stay as a fresh FichaCategoria has them, and a change writes those too:
// saving family 3 from such a card replaces its seeded colours 1 and 15 with 15 and 0.
FichaCategoria familia(int codigo, const char *descripcion)
{
    FichaCategoria f;
    f.idCategoria = codigo;
    f.descripcion = QString::fromUtf8(descripcion);
    return f;
}

class CatalogoFamiliasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // The clock is shared by the whole process, so TearDown has to reset it or later tests
        // would run on this date.
        Clock::set(kHoy);
        // The rows differ on purpose. Family 3 has two products whose printers mix names, Null and
        // an empty string; family 4 has none, so it can be deleted; product 701 belongs to family
        // 7, which has no row in Categorias, and serves as the product that no save may touch.
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto) VALUES "
            "(3, 'Pescados', 1, 15), (4, 'Postres', 13, 15);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Impresora1, "
            "Impresora2, Impresora3, ImprimeCocina, DptoDest) VALUES "
            "(3, 301, 'Merluza', 0, 'Cocina;LPT1', NULL, 'Plancha;LPT3', 0, 1), "
            "(3, 302, 'Lubina', 1, NULL, 'Viejo;LPT9', '', 1, 1), "
            "(7, 701, 'Rioja', 1, NULL, NULL, NULL, 0, 0)"));
    }
    void TearDown() override
    {
        Clock::reset();
        test::DbTest::TearDown();
    }

    // The columns of every row, "|"-joined, Null as "-", in key order.
    QStringList filas(const QString &consulta)
    {
        QStringList out;
        auto r = db().query(consulta);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value()) {
            QStringList valores;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant v = f.value(i);
                // Null and an empty string must stay apart in the text: 302 starts with a Null
                // first printer, shown as "-", and an empty third one, shown as nothing between
                // two bars.
                valores << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << valores.join(u'|');
        }
        return out;
    }
    // Sorted by key, so positions are predictable: with 3, 4 and 5 stored, at(0) is family 3 and
    // at(2) is family 5.
    QStringList familias()
    {
        return filas(QStringLiteral(
            "SELECT IdCategoria, Descripcion, CFondo, CTexto, Personalizado, RGBFondoR, "
            "RGBFondoG, RGBFondoB, Impresora1, Impresora2, OrdenPlatoCocina, DptoProduccion "
            "FROM Categorias ORDER BY IdCategoria"));
    }
    // The order is 301, 302, 701, so value(1) is product 302. The family code leads the sort as it
    // leads the key.
    QStringList productos()
    {
        return filas(QStringLiteral(
            "SELECT IdCategoria, IdProducto, Tipo, Impresora1, Impresora2, Impresora3, "
            "ImprimeCocina, DptoDest, ActivoSelecTarifas, OrdenPlatoCocina, Unidad_Compra, "
            "NoEnviaConsumo FROM Productos ORDER BY IdCategoria, IdProducto"));
    }
    // Gives "-" as long as no save has stamped the families, which is what the tests of refused
    // and failed saves rely on.
    QString sello()
    {
        auto v = db().scalar(
            QStringLiteral("SELECT Modificado FROM Actu_Tablas WHERE TABLA = 'CATEGORIAS'"));
        return v->isNull() ? QStringLiteral("-") : Db::toDate(*v).toString(Qt::ISODate);
    }
};

// A new family with a custom colour, then a change that pushes its printers, department and
// type onto its products, each in one statement; the other families' products stay.
TEST_P(CatalogoFamiliasTest, SavingAFamilyWritesItsRowTheChosenProductChangesAndTheStamp)
{
    FichaCategoria nueva = familia(5, "Refrescos");
    // Three numbers make a custom colour: Personalizado becomes 1, the parts go to the RGB columns
    // and CFondo is written as 0.
    nueva.fondo = QStringLiteral("5,200,30");
    nueva.cTexto = 0;
    nueva.impresoras[0] = QStringLiteral("Barra;LPT2");
    nueva.ordenPlatoCocina = 2;
    auto s = GuardaCategoria(db(), nueva, ModoFicha::Alta, {});
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    // Its printers as the card gave them.
    EXPECT_EQ(familias().at(2), QStringLiteral("5|Refrescos|0|0|1|5|200|30|Barra;LPT2|-|2|0"));
    EXPECT_EQ(sello(), QStringLiteral("2026-02-28"));

    FichaCategoria pescados = familia(3, "Pescados y mariscos");
    // Only the second printer is named. On the products it replaces Null in 301 and "Viejo;LPT9"
    // in 302, while their first and third printers stay as they were.
    pescados.impresoras[1] = QStringLiteral("Cocina 2;LPT2");
    pescados.ordenPlatoCocina = 3;
    pescados.dptoProduccion = 2;
    CambiosFamilia cambios;
    // Carries the family's printer, kitchen order and department to its products: DptoDest goes
    // from 1 to 2, OrdenPlatoCocina becomes 3 and, as a printer is named, ImprimeCocina of 301
    // goes from 0 to 1.
    cambios.aplicaATodos = true;
    cambios.selecTarifas = true;
    cambios.cambiaTipo = true;
    // Stored as type 2 on the products; "Comida" further down is stored as 0.
    cambios.tipo = QStringLiteral("Otros");
    // The shares add up to exactly 100: 33.33 + 33.33 + 33.34.
    cambios.porcentajes = { euros(3333), euros(3333), euros(3334) };
    cambios.unidadCompra = true;
    cambios.preguntaUnidad = true;
    cambios.noEnviaConsumos = true;
    s = GuardaCategoria(db(), pescados, ModoFicha::Modificacion, cambios);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(
        familias().at(0), QStringLiteral("3|Pescados y mariscos|15|0|0|0|0|0||Cocina 2;LPT2|3|2"));
    const QStringList esperados = {
        QStringLiteral("3|301|2|Cocina;LPT1|Cocina 2;LPT2|Plancha;LPT3|1|2|1|3|1|1"),
        QStringLiteral("3|302|2|-|Cocina 2;LPT2||1|2|1|3|1|1"),
        QStringLiteral("7|701|1|-|-|-|0|0|0|0|0|0"),
    };
    EXPECT_EQ(productos(), esperados);
    EXPECT_EQ(filas(QStringLiteral("SELECT Por_Comida, Por_Bebida, Por_Otros FROM Productos "
                                   "WHERE IdProducto = 301"))
                  .value(0),
        QStringLiteral("33.33|33.33|33.34"));

    // No printer named: each product keeps its kitchen flag; "Comida" leaves the percentages.
    FichaCategoria sinImpresoras = familia(3, "Pescados");
    // Flags left false do not all act alike. With aplicaATodos set, selecTarifas writes its 0 over
    // the 1 saved before, and the card's department and kitchen order go out as 0; unidadCompra
    // and noEnviaConsumos leave the products' 1 alone.
    CambiosFamilia soloTipo;
    soloTipo.aplicaATodos = true;
    soloTipo.cambiaTipo = true;
    soloTipo.tipo = QStringLiteral("Comida");
    // The first save left this flag at 1. Setting it to 0 by hand makes a save that switched it on
    // again visible.
    sql(QStringLiteral("UPDATE Productos SET ImprimeCocina = 0 WHERE IdProducto = 302"));
    ASSERT_TRUE(GuardaCategoria(db(), sinImpresoras, ModoFicha::Modificacion, soloTipo).ok());
    EXPECT_EQ(productos().value(1), QStringLiteral("3|302|0|-|Cocina 2;LPT2||0|0|0|0|1|1"));
    EXPECT_EQ(
        filas(QStringLiteral("SELECT Por_Otros FROM Productos WHERE IdProducto = 302")).value(0),
        QStringLiteral("33.34"));
}

TEST_P(CatalogoFamiliasTest, RefusedFamilySavesWriteNothing)
{
    FichaCategoria colorMalo = familia(6, "Cervezas");
    // 300 is above 255, the top of a colour part; the other two parts are valid, so the range
    // alone is tested.
    colorMalo.fondo = QStringLiteral("5,300,30");
    FichaCategoria colorTexto = familia(6, "Cervezas");
    colorTexto.fondo = QStringLiteral("rojo");
    struct Caso
    {
        FichaCategoria ficha;
        ModoFicha modo;
        const char *aviso;
        const char *titulo;
    };
    // Codes 6 and 9 are free. That makes 9 fail as a change, and leaves the description or the
    // colour as the only thing wrong with the cards for 6.
    const Caso casos[] = {
        { familia(3, "Otra vez"), ModoFicha::Alta, "El código 3 ya existe...", "Error de código" },
        { familia(9, "Borrada"), ModoFicha::Modificacion, "La familia 9 ya no existe...",
            "Error de código" },
        { familia(6, "  "), ModoFicha::Alta, "La Descripción es obligatoria...",
            "Error en la Descripción" },
        { colorMalo, ModoFicha::Alta, "El color no es válido: 5,300,30", "Error" },
        { colorTexto, ModoFicha::Alta, "El color no es válido: rojo", "Error" },
    };
    const QStringList antes = familias();
    CambiosFamilia todo;
    // A marker: the seeded products hold 0 here, so if a refused save still reached them, the
    // count at the end would not be 0.
    todo.noEnviaConsumos = true;
    for (const Caso &c : casos) {
        auto s = GuardaCategoria(db(), c.ficha, c.modo, todo);
        ASSERT_FALSE(s.ok()) << c.aviso;
        EXPECT_EQ(s.error(), QString::fromUtf8(c.aviso));
        // A Status carries the text of the warning in error() and its window title in code().
        EXPECT_EQ(s.code(), QString::fromUtf8(c.titulo));
    }
    EXPECT_EQ(familias(), antes);
    EXPECT_EQ(sello(), QStringLiteral("-"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE NoEnviaConsumo = 1")),
        QStringList { QStringLiteral("0") });
}

// The products' update refused by the database: the family row goes back too, new or changed.
TEST_P(CatalogoFamiliasTest, AFailingProductUpdateTakesTheFamilyBack)
{
    rehusa("UPDATE", QStringLiteral("Productos"), {}, QStringLiteral("rehusado"));
    const QStringList familiasAntes = familias();
    const QStringList productosAntes = productos();
    CambiosFamilia cambios;
    // The type change alone is enough to bring the products into the save; aplicaATodos is not
    // needed.
    cambios.cambiaTipo = true;
    cambios.tipo = QStringLiteral("Bebida");
    auto cambio = GuardaCategoria(db(), familia(3, "Cambiada"), ModoFicha::Modificacion, cambios);
    ASSERT_FALSE(cambio.ok());
    EXPECT_TRUE(cambio.error().contains(QStringLiteral("rehusado")))
        << cambio.error().toStdString();
    // Database failures have a title that begins with "Error: ", unlike the fixed titles of
    // refusals such as "Error de código".
    EXPECT_TRUE(cambio.code().startsWith(QStringLiteral("Error: ")));
    // A new family normally has no products, so its save would find no row to update. Giving
    // family 8 a product beforehand makes the refusal happen after the family row is written.
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) "
                       "VALUES (8, 801, 'Ron')"));
    EXPECT_FALSE(GuardaCategoria(db(), familia(8, "Licores"), ModoFicha::Alta, cambios).ok());

    EXPECT_EQ(familias(), familiasAntes);
    // Takes out the product added by this test, so that the comparison with the earlier list is
    // about the saves alone.
    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 8"));
    EXPECT_EQ(productos(), productosAntes);
    EXPECT_EQ(sello(), QStringLiteral("-"));
}

TEST_P(CatalogoFamiliasTest, AFamilyWithProductsIsNotDeleted)
{
    auto s = EliminaCategoria(db(), 3);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(),
        QStringLiteral("No puede eliminar esta categoría ya que tiene productos asociados..."));
    EXPECT_EQ(s.code(), QStringLiteral("Error de Integridad"));
    EXPECT_TRUE(EliminaCategoria(db(), 4).ok());
    // Family 7 never had a row, so once 4 is gone only 3 remains.
    EXPECT_EQ(filas(QStringLiteral("SELECT IdCategoria FROM Categorias ORDER BY IdCategoria")),
        QStringList { QStringLiteral("3") });
    EXPECT_TRUE(EliminaCategoria(db(), 4).ok()); // gone already: nothing to do
}

// A delete and a product insert into the family on two terminals, each order: one wins and no
// product is left without its family.
TEST_P(CatalogoFamiliasTest, ADeleteRacingAProductInsertLeavesNoOrphan)
{
    FichaProducto tarta;
    tarta.idCategoria = 4;
    tarta.idProducto = 401;
    tarta.descripcion = QStringLiteral("Tarta");

    Status borrado;
    // Declared outside the block because the join must wait until the transaction has ended.
    std::thread otra;
    {
        // The product's save holds the family while the other terminal deletes it.
        Transaction t(db());
        QString lee = QStringLiteral("SELECT IdCategoria FROM Categorias WHERE IdCategoria = 4");
        // On PostgreSQL a plain read does not lock. FOR SHARE keeps the row from being deleted by
        // others until this transaction ends.
        if (isPostgres())
            lee += QStringLiteral(" FOR SHARE");
        ASSERT_TRUE(db().first(lee).ok());
        ASSERT_TRUE(InsertaFichaProducto(db(), tarta).ok());
        otra = otroTerminal([&](Db &segunda) { borrado = EliminaCategoria(segunda, 4); });
        // Commit before joining: the delete may be waiting for this row, and waiting for its
        // thread first would block both.
        ASSERT_TRUE(t.commit().ok());
    }
    otra.join();
    ASSERT_FALSE(borrado.ok());
    EXPECT_EQ(borrado.code(), QStringLiteral("Error de Integridad"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Categorias WHERE IdCategoria = 4")),
        QStringList { QStringLiteral("1") });

    // Removes 401, so that the family is free to be deleted in the second half.
    sql(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 4"));
    Status alta;
    {
        // The delete holds the family while the other terminal adds a product to it.
        Transaction t(db());
        QString lee = QStringLiteral("SELECT IdCategoria FROM Categorias WHERE IdCategoria = 4");
        // The lock a deleter takes is the exclusive one, which also shuts out readers asking for
        // FOR SHARE.
        if (isPostgres())
            lee += QStringLiteral(" FOR UPDATE");
        ASSERT_TRUE(db().first(lee).ok());
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Categorias WHERE IdCategoria = 4")).ok());
        otra = otroTerminal(
            [&](Db &segunda) { alta = GuardaProducto(segunda, tarta, ModoFicha::Alta, 1, {}, 2); });
        ASSERT_TRUE(t.commit().ok());
    }
    otra.join();
    ASSERT_FALSE(alta.ok());
    EXPECT_EQ(alta.error(), QStringLiteral("La familia 4 ya no existe..."));
    EXPECT_EQ(alta.code(), QStringLiteral("Error de código"));
    // Counts products without a family. Family 7 is left out because its product was seeded that
    // way.
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM Productos p WHERE NOT EXISTS (SELECT 1 "
                                   "FROM Categorias c WHERE c.IdCategoria = p.IdCategoria) "
                                   "AND p.IdCategoria <> 7")),
        QStringList { QStringLiteral("0") });
}

// Two terminals creating family 5 at once: one is saved, the other told.
TEST_P(CatalogoFamiliasTest, TwoTerminalsCreatingOneFamilyGetOne)
{
    Status otro;
    std::thread otra;
    {
        Transaction t(db());
        // Written with plain SQL and not yet committed, so the other terminal cannot see the row
        // by reading, yet code 5 is already taken. Its save must still end in the ordinary "ya
        // existe" message, not in a raw database error.
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) "
                                             "VALUES (5, 'Refrescos')"))
                        .ok());
        otra = otroTerminal([&](Db &segunda) {
            otro = GuardaCategoria(segunda, familia(5, "Zumos"), ModoFicha::Alta, {});
        });
        ASSERT_TRUE(t.commit().ok());
    }
    otra.join();
    ASSERT_FALSE(otro.ok());
    EXPECT_EQ(otro.error(), QStringLiteral("El código 5 ya existe..."));
    EXPECT_EQ(otro.code(), QStringLiteral("Error de código"));
    EXPECT_EQ(filas(QStringLiteral("SELECT Descripcion FROM Categorias WHERE IdCategoria = 5")),
        QStringList { QStringLiteral("Refrescos") });
}

KUZ_INSTANTIATE_DB_TEST(CatalogoFamiliasTest);

} // namespace familias_catalogo_tests
