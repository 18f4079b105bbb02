/*
 * Checks how tariffs are stored per family, product and department: loading and saving one,
 * applying it to a family, copying the sale price into it and two terminals saving at once. Those
 * tests share a fixture that seeds families 8 and 9 through SQL, then write with the catalogue's
 * functions and read back with carga and filas. A second suite builds a database from a schema
 * folder without the newest scripts, fills it with duplicates and upgrades it, so the scripts must
 * be held back before the install and added after the rows. The last suite reads the settings of
 * the demo data.
 */
#include "data/catalogo/Catalogo.h"
#include "platform/db/Db.h"
#include "platform/db/Schema.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <thread>

namespace tarifas_catalogo_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Db;
using platform::Importe;
using platform::Schema;
using platform::Status;
using platform::Transaction;

Importe euros(qint64 centimos)
{
    return Importe::fromUnits(centimos * 100);
}

// The five amounts all differ, so two columns swapped between the save and the load would break
// the comparison.
const TarifaEscandallo kTarifa { euros(300), euros(750), euros(600), euros(4500), euros(1050),
    true };

class CatalogoTarifasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base prepares the database that sql writes to, so it goes first.
        test::DbTest::SetUp();
        // Family 8 has one product on sale, one hidden and one withdrawn without a Precio3.
        // Product 901 of family 9 is the control that a change to family 8 must not reach.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ProdPrecio1) VALUES "
            "(2, 'Bar', 3), (4, 'Comedor', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, Precio3, "
            "NoVisible, Desactivado) VALUES "
            "(8, 801, 'Ron', 6.50, 7.10, 0, 0), (8, 802, 'Ginebra', 7.00, 8.20, 1, 0), "
            "(8, 803, 'Vodka', 5.00, NULL, 0, 1), (9, 901, 'Café', 1.30, 1.50, 0, 0)"));
    }

    // A failed read returns the same zeros as a key without a row. The EXPECT is what tells the
    // two apart, so a test expecting zeros still fails on a database error.
    TarifaEscandallo carga(int familia, int producto, int dpto)
    {
        auto r = CargaTarifasEscandallo(db(), familia, producto, dpto);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? *r : TarifaEscandallo {};
    }
    // The condition goes into the SQL text as it is; the default one counts the whole table.
    int filas(const char *where = "1 = 1")
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE %1")
                        .arg(QLatin1String(where)))
            ->toInt();
    }
    Importe combinado(int producto, int dpto) { return carga(8, producto, dpto).combinado; }
};

// No row reads as zeros; a save inserts one row for the key and the next one replaces it; each
// department keeps its own.
TEST_P(CatalogoTarifasTest, ATariffLoadsAndSavesByItsKey)
{
    EXPECT_EQ(carga(8, 801, 2), TarifaEscandallo {});
    ASSERT_TRUE(GrabaTarifasEscandallo(db(), 8, 801, 2, kTarifa).ok());
    EXPECT_EQ(carga(8, 801, 2), kTarifa);
    EXPECT_EQ(carga(8, 801, 4), TarifaEscandallo {});

    TarifaEscandallo otra = kTarifa;
    // Importe adds whole units, 1000 + 2000 = 3000, so the stored value must equal 0.30 exactly.
    // The same sum in doubles is not equal to 0.3.
    otra.chupito = euros(10) + euros(20); // 0.10 + 0.20
    // The flag was saved as true, so the replacement has to write false over it.
    otra.sumaRefresco = false;
    ASSERT_TRUE(GrabaTarifasEscandallo(db(), 8, 801, 2, otra).ok());
    ASSERT_TRUE(GrabaTarifasEscandallo(db(), 8, 801, 4, kTarifa).ok());
    EXPECT_EQ(carga(8, 801, 2), otra);
    EXPECT_EQ(carga(8, 801, 2).chupito, euros(30));
    EXPECT_EQ(carga(8, 801, 4), kTarifa);
    // Three saves over two keys: the second one for department 2 replaced its row instead of
    // adding another.
    EXPECT_EQ(filas(), 2);
}

// The frame's tariff for the whole family: hidden and withdrawn products too, and the product
// shown although it is not saved yet; another family is left alone.
TEST_P(CatalogoTarifasTest, TheFamilyGetsTheFramesTariff)
{
    // 810 has no row in Productos, so it gets its tariff from being passed as the shown product,
    // not from the family's list.
    ASSERT_TRUE(AplicaTarifaFamilia(db(), 8, 810, 2, kTarifa).ok());
    for (int producto : { 801, 802, 803, 810 })
        EXPECT_EQ(carga(8, producto, 2), kTarifa) << producto;
    // The three products of the family and 810, one row each.
    EXPECT_EQ(filas(), 4);
    EXPECT_EQ(filas("Categoria = 9"), 0);
}

// The department's first sale tariff becomes each product's mixed-drink price: Precio3 for
// ProdPrecio1 3, Precio for 0 and for a department without a row; a Null price writes 0.
TEST_P(CatalogoTarifasTest, TheSaleTariffIsCopiedAsTheMixedDrinkPrice)
{
    struct Caso
    {
        int dpto;
        Importe ron, ginebra, vodka;
    };
    // Department 2 reads Precio3: 7.10, 8.20 and, for the Null of 803, zero. Department 4 reads
    // Precio: 6.50, 7.00 and 5.00. Department 6 is not in Departamentos and must give the same as
    // 4.
    const Caso casos[] = {
        { 2, euros(710), euros(820), Importe() },
        { 4, euros(650), euros(700), euros(500) },
        { 6, euros(650), euros(700), euros(500) },
    };
    for (const Caso &c : casos) {
        ASSERT_TRUE(CopiaTarifaVentaACombinado(db(), 8, c.dpto, kTarifa).ok()) << c.dpto;
        EXPECT_EQ(combinado(801, c.dpto), c.ron) << c.dpto;
        EXPECT_EQ(combinado(802, c.dpto), c.ginebra) << c.dpto;
        EXPECT_EQ(combinado(803, c.dpto), c.vodka) << c.dpto;
        // With the mixed-drink price put back to the frame's, comparing the whole struct proves
        // that the other fields were saved as given.
        TarifaEscandallo resto = carga(8, 801, c.dpto);
        resto.combinado = kTarifa.combinado;
        EXPECT_EQ(resto, kTarifa) << c.dpto;
    }
    EXPECT_EQ(filas("Categoria = 9"), 0);
}

// Two terminals saving one key at once leave one row, the later values.
TEST_P(CatalogoTarifasTest, TwoTerminalsSavingOneKeyLeaveOneRow)
{
    // Only botella differs, 48.00, which is enough to tell whose save is the one left in the row.
    TarifaEscandallo suya = kTarifa;
    suya.botella = euros(4800);
    Status otro;
    // Declared outside the block so that it can be joined after the transaction has ended. Joining
    // before the commit could wait for ever if the second save is itself waiting for the first
    // one's lock.
    std::thread otra;
    {
        // The first save stays uncommitted while the other terminal's thread is started, so the
        // two can overlap on a key that has no row yet.
        Transaction t(db());
        ASSERT_TRUE(GrabaTarifasEscandallo(db(), 8, 801, 2, kTarifa).ok());
        otra = otroTerminal(
            [&](Db &segunda) { otro = GrabaTarifasEscandallo(segunda, 8, 801, 2, suya); });
        ASSERT_TRUE(t.commit().ok());
    }
    // The thread writes otro, so its value may be read only once the thread has finished.
    otra.join();
    ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(carga(8, 801, 2), suya);
}

KUZ_INSTANTIATE_DB_TEST(CatalogoTarifasTest);

// A site made before the catalogue's maintenance is brought up to date: its duplicate tariff
// rows collapse to the oldest one before the key is made unique, and its data stays.
class CatalogoActualizacionTest : public ::testing::TestWithParam<platform::Engine>
{
};

TEST_P(CatalogoActualizacionTest, AnOlderSiteIsUpgradedKeepingTheOldestTariffRow)
{
    // PostgreSQL needs a server to connect to; without one this case is skipped and the other
    // engine's still runs.
    if (GetParam() == platform::Engine::PostgreSQL && !test::postgresServer())
        GTEST_SKIP() << "KUZ_TEST_PG no está definido";
    test::TestDatabase base(GetParam());
    ASSERT_TRUE(base.ok());
    Db db;
    ASSERT_TRUE(base.open(db).ok());
    // Stands for the site's schema folder: first without the new scripts, later with them.
    QTemporaryDir carpeta;
    const QDir esquema(test::sourceDir() + QStringLiteral("/db/schema"));
    QStringList nuevos;
    // QDir lists by name, so nuevos keeps the order of the script names, which the upgrade's
    // answer is compared with below.
    for (const QString &nombre : esquema.entryList({ QStringLiteral("*.sql") }, QDir::Files)) {
        if (nombre.startsWith(QLatin1String("998zc_")))
            nuevos << nombre;
        else
            ASSERT_TRUE(QFile::copy(esquema.filePath(nombre), carpeta.filePath(nombre)));
    }
    // If no script had the prefix, the install would already be complete and the upgrade would
    // have nothing to prove.
    ASSERT_FALSE(nuevos.isEmpty());
    auto instalado = Schema(carpeta.path()).install(db);
    ASSERT_TRUE(instalado.ok()) << instalado.error().toStdString();
    // Key 8/801/2 gets three rows, 3.00, 3.50 and 3.75, the last one apart from the others. This
    // is possible only while the key is not unique, so it has to come before the upgrade.
    ASSERT_TRUE(
        db.runScript(QStringLiteral(
                         "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                         "(8, 801, 'Ron');"
                         "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
                         "Precio_Chupito) VALUES (8, 801, 2, 3.00), (8, 801, 2, 3.50), "
                         "(8, 801, 4, 2.00), (8, 802, 2, 4.00), (8, 801, 2, 3.75)"))
            .ok());

    for (const QString &nombre : nuevos)
        ASSERT_TRUE(QFile::copy(esquema.filePath(nombre), carpeta.filePath(nombre)));
    // The folder now holds the installed scripts and the new ones. The list returned must have the
    // new ones alone, so those already installed are not applied again.
    auto aplicados = Schema(carpeta.path()).upgrade(db);
    ASSERT_TRUE(aplicados.ok()) << aplicados.error().toStdString();
    EXPECT_EQ(*aplicados, nuevos);

    auto filas = db.query(QStringLiteral("SELECT Producto, FK_IDDepartamento, Precio_Chupito "
                                         "FROM Tarifas_Escandallo ORDER BY Producto, "
                                         "FK_IDDepartamento"));
    ASSERT_TRUE(filas.ok());
    QStringList vistas;
    // Each row becomes "product/department price", with the decimal comma of Importe's text.
    for (const QSqlRecord &f : *filas)
        vistas << QStringLiteral("%1/%2 %3")
                      .arg(f.value(0).toInt())
                      .arg(f.value(1).toInt())
                      .arg(Importe::fromVariant(f.value(2))->toString());
    EXPECT_EQ(vistas,
        (QStringList { QStringLiteral("801/2 3,00"), QStringLiteral("801/4 2,00"),
            QStringLiteral("802/2 4,00") }));
    // 8/802/2 is still in the table after the collapse, so repeating it must now be refused by the
    // unique key, and for that reason rather than another.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Tarifas_Escandallo (Categoria, Producto, "
                                        "FK_IDDepartamento) VALUES (8, 802, 2)"))
                     .ok());
    EXPECT_TRUE(db.lastError().isUniqueViolation());
    auto ficha = LeeFichaProducto(db, 8, 801);
    ASSERT_TRUE(ficha.ok()) << ficha.error().toStdString();
    EXPECT_EQ((*ficha)->descripcion, QStringLiteral("Ron"));
    // The product was inserted without a unit, and the upgrade must leave it without one instead
    // of making one up.
    EXPECT_EQ((*ficha)->unidadMedida, std::nullopt);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Actu_Tablas"))->toInt(), 2);
    db.close();
}

// A TEST_P runs only once its suite has been given parameters; here, one run for each engine,
// named after it.
INSTANTIATE_TEST_SUITE_P(
    Db, CatalogoActualizacionTest, ::testing::ValuesIn(test::engines()), test::engineName);

// The demo site's catalogue settings.
class CatalogoDemoTest : public test::DbTest
{
};

TEST_P(CatalogoDemoTest, TheDemoHasUnitsTariffNamesStampsAndTheBarsLiquorTariffs)
{
    loadDemo();
    auto unidades = db().query(QStringLiteral("SELECT Unidad FROM Unidad_Medida ORDER BY ID"));
    ASSERT_TRUE(unidades.ok());
    QStringList nombres;
    for (const QSqlRecord &f : *unidades)
        nombres << f.value(0).toString();
    EXPECT_EQ(nombres,
        (QStringList { QStringLiteral("Unidad"), QStringLiteral("Kg"), QStringLiteral("Litro") }));
    // The query can succeed and still find no row, so both levels are checked before the values
    // are read.
    auto textos = db().first(
        QStringLiteral("SELECT TextoTarifa0, TextoTarifa1, TextoTarifa2 FROM Configuracion"));
    ASSERT_TRUE(textos.ok() && textos->has_value());
    EXPECT_EQ((*textos)->value(0).toString(), QStringLiteral("Normal"));
    EXPECT_EQ((*textos)->value(1).toString(), QStringLiteral("Terraza"));
    EXPECT_EQ((*textos)->value(2).toString(), QStringLiteral("Noche"));
    // Rows without a stamp are left out of the count, so both tables must carry one.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Actu_Tablas WHERE Modificado "
                                         "IS NOT NULL"))
                  ->toInt(),
        2);
    // Only the presence of tariffs is asked for, so the demo can gain or lose some without
    // breaking this.
    EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE "
                                         "Categoria = 8 AND FK_IDDepartamento = 2"))
                  ->toInt(),
        0);
}

KUZ_INSTANTIATE_DB_TEST(CatalogoDemoTest);

} // namespace tarifas_catalogo_tests
