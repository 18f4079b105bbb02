#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

using namespace kuz;
using namespace kuz::platform;

namespace {

// The databases the tests run on: a copy of a template built once per run.
class BaseDePruebas : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && !test::postgresServer())
            GTEST_SKIP() << "KUZ_TEST_PG no está definido";
    }

    static QStringList tablas(Db &db)
    {
        const QString sql = db.engine() == Engine::SQLite
            ? QStringLiteral(
                "SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'view') "
                "AND name NOT LIKE 'sqlite%' ORDER BY 1")
            : QStringLiteral("SELECT lower(table_name) FROM information_schema.tables "
                             "WHERE table_schema = current_schema() ORDER BY 1");
        QStringList nombres;
        auto filas = db.query(sql);
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (filas.ok())
            for (const QSqlRecord &r : *filas)
                nombres << r.value(0).toString();
        return nombres;
    }

    // Other tests make and drop databases of their own meanwhile: only this name counts.
    static bool existeEnElServidor(const QString &nombre)
    {
        Db admin;
        EXPECT_TRUE(admin.open(*test::postgresServer()).ok());
        return admin
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                       { nombre })
                   .value()
                   .toInt()
            > 0;
    }
};

TEST_P(BaseDePruebas, EveryCopyHoldsTheWholeSchemaAndKeepsItsRowsToItself)
{
    // What building the schema on an empty database gives.
    test::TestDatabase vacia(GetParam());
    ASSERT_TRUE(vacia.ok());
    Db referencia;
    ASSERT_TRUE(vacia.open(referencia).ok());
    ASSERT_TRUE(tablas(referencia).isEmpty());
    const Status st = test::buildSchema(referencia);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const QStringList esquema = tablas(referencia);
    ASSERT_TRUE(esquema.contains(QStringLiteral("departamentos")));

    test::TestDatabase una(GetParam(), test::TestDatabase::Content::Schema);
    ASSERT_TRUE(una.ok());
    Db primera;
    ASSERT_TRUE(una.open(primera).ok());
    EXPECT_EQ(tablas(primera), esquema);
    ASSERT_TRUE(primera
                    .exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) "
                                         "VALUES (1, 'Sala')"))
                    .ok());

    // A copy made while the first one is open and holds a row: the whole schema, no rows.
    test::TestDatabase otra(GetParam(), test::TestDatabase::Content::Schema);
    ASSERT_TRUE(otra.ok());
    Db segunda;
    ASSERT_TRUE(otra.open(segunda).ok());
    EXPECT_EQ(tablas(segunda), esquema);
    EXPECT_EQ(
        segunda.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos")).value().toInt(), 0);
    EXPECT_EQ(
        primera.scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos")).value().toInt(), 1);
}

TEST_P(BaseDePruebas, NothingIsLeftBehindEvenWithAConnectionStillOpen)
{
    Db olvidada;
    ConnectionSettings ajustes;
    for (const auto contenido :
        { test::TestDatabase::Content::Empty, test::TestDatabase::Content::Schema }) {
        {
            test::TestDatabase base(GetParam(), contenido);
            ASSERT_TRUE(base.ok());
            ajustes = base.settings();
            // A test that forgets a connection must not keep its database alive.
            ASSERT_TRUE(base.open(olvidada).ok());
        }
        if (GetParam() == Engine::SQLite) {
            EXPECT_FALSE(QFile::exists(ajustes.dataSource));
        } else {
            EXPECT_FALSE(existeEnElServidor(ajustes.database)) << ajustes.database.toStdString();
        }
        olvidada.close();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motores, BaseDePruebas, ::testing::ValuesIn(test::engines()), test::engineName);

// A test list read while no server was given still holds the PostgreSQL variants, so a later
// run with a server cannot leave them out; they skip when there is none.
TEST(MotoresDePrueba, BothEnginesAreListedWithOrWithoutAServer)
{
    const QByteArray servidor = qgetenv("KUZ_TEST_PG");
    for (const bool conServidor : { false, true }) {
        if (conServidor)
            qputenv("KUZ_TEST_PG", "host=/nowhere port=1 dbname=x user=y password=z");
        else
            qunsetenv("KUZ_TEST_PG");
        const auto motores = test::engines();
        EXPECT_NE(std::find(motores.begin(), motores.end(), Engine::SQLite), motores.end());
        EXPECT_NE(std::find(motores.begin(), motores.end(), Engine::PostgreSQL), motores.end())
            << (conServidor ? "con servidor" : "sin servidor");
    }
    if (servidor.isEmpty())
        qunsetenv("KUZ_TEST_PG");
    else
        qputenv("KUZ_TEST_PG", servidor);
}

} // namespace
