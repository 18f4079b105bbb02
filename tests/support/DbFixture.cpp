#include "support/DbFixture.h"

#include "platform/db/Schema.h"
#include "terminal/Globals.h"
#include "support/TestEnvironment.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace kuz::test {

using namespace platform;

namespace {
QAtomicInt g_schemaCounter;

std::optional<ConnectionSettings> postgresSettings()
{
    const QString env = qEnvironmentVariable("KUZ_TEST_PG");
    if (env.isEmpty())
        return std::nullopt;
    return Db::parseTestSettings(env);
}
} // namespace

std::vector<Engine> engines()
{
    std::vector<Engine> e { Engine::SQLite };
    if (postgresSettings())
        e.push_back(Engine::PostgreSQL);
    return e;
}

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

TestDatabase::TestDatabase(Engine engine)
{
    if (engine == Engine::SQLite) {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        m_folder = dir.path();
        m_settings.engine = Engine::SQLite;
        m_settings.dataSource = m_folder + QStringLiteral("/kuz.db");
        Db create;
        ConnectionSettings s = m_settings;
        s.createIfMissing = true;
        const Status st = create.open(s);
        if (!st.ok())
            ADD_FAILURE() << "SQLite: " << st.error().toStdString();
        return;
    }
    m_settings = *postgresSettings();
    m_settings.schema = QStringLiteral("kuz_t_%1_%2")
                            .arg(QCoreApplication::applicationPid())
                            .arg(g_schemaCounter.fetchAndAddRelaxed(1));
    Db admin;
    ConnectionSettings s = m_settings;
    s.schema.clear();
    const Status st = admin.open(s);
    if (!st.ok()) {
        ADD_FAILURE() << "PostgreSQL: " << st.error().toStdString();
        return;
    }
    admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_settings.schema + QStringLiteral(" CASCADE"));
    auto r = admin.exec(QStringLiteral("CREATE SCHEMA ") + m_settings.schema);
    if (!r.ok())
        ADD_FAILURE() << "PostgreSQL: " << r.error().toStdString();
}

TestDatabase::~TestDatabase()
{
    if (m_settings.engine == Engine::SQLite) {
        QDir(m_folder).removeRecursively();
        return;
    }
    Db admin;
    ConnectionSettings s = m_settings;
    s.schema.clear();
    if (admin.open(s).ok())
        admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + m_settings.schema + QStringLiteral(" CASCADE"));
}

Status TestDatabase::open(Db &db) const
{
    return db.open(m_settings);
}

void DbTest::SetUp()
{
    m_database = std::make_unique<TestDatabase>(GetParam());
    const Status st = m_database->open(ConexionBD());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    const Status schema = Schema(sourceDir() + QStringLiteral("/db/schema")).install(ConexionBD());
    ASSERT_TRUE(schema.ok()) << schema.error().toStdString();
}

void DbTest::TearDown()
{
    ConexionBD().close();
    m_database.reset();
}

Db &DbTest::db()
{
    return ConexionBD();
}

void DbTest::loadDemo()
{
    const Status st = ConexionBD().applySchema(sourceDir() + QStringLiteral("/db/demo"));
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
}

void DbTest::sql(const QString &statements)
{
    const Status st = ConexionBD().runScript(statements);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
}

std::unique_ptr<Db> DbTest::secondConnection() const
{
    auto other = std::make_unique<Db>();
    const Status st = m_database->open(*other);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    return other;
}

} // namespace kuz::test
