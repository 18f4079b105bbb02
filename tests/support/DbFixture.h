#pragma once

#include "platform/db/Db.h"
#include "terminal/SesionTerminal.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kuz::test {

// The engines the database tests run on. Both always: a test list read while no server was
// given still holds the PostgreSQL variants, which then skip instead of vanishing.
std::vector<platform::Engine> engines();
std::string engineName(const ::testing::TestParamInfo<platform::Engine> &info);
// The PostgreSQL test server from KUZ_TEST_PG ("host=... port=... dbname=... user=...
// password=..."), or nothing when none is given.
std::optional<platform::ConnectionSettings> postgresServer();

// Makes the whole schema (db/schema) in an empty database: the one place that knows how.
platform::Status buildSchema(platform::Db &db);

// The schema every database test starts from is built once per run into a template (an SQLite
// file under the build folder, a template database on the server) and copied for each test.
// Run start: builds the templates afresh and drops test databases an earlier run left behind.
platform::Status prepareTemplates();
// Run end: drops the templates and whatever test databases are left.
platform::Status dropTemplates();
// Process end: drops the templates this process had to build for itself (run outside ctest).
void releaseTemplates();
// The template's name on the server (tests of the fixture itself).
QString postgresTemplateName();

// A database of its own for one test: a file in a temporary folder, or a database on the
// PostgreSQL test server; removed at the end.
class TestDatabase
{
public:
    enum class Content { Empty, Schema };
    explicit TestDatabase(platform::Engine engine, Content content = Content::Empty);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    bool ok() const { return m_ok; }
    const platform::ConnectionSettings &settings() const { return m_settings; }
    // Opens `db` on this database.
    platform::Status open(platform::Db &db) const;
    // Makes this database a copy of the demo site's template (the schema with db/demo applied,
    // built once per run). Every connection to it must be closed first.
    platform::Status reemplazaPorDemo();

private:
    platform::ConnectionSettings m_settings;
    QString m_folder;
    bool m_ok = false;
};

// Base of the database tests: ConexionBD() is open on a fresh copy of the whole schema
// (db/schema), on each engine in turn. The PostgreSQL variant skips when no server is given.
class DbTest : public ::testing::TestWithParam<platform::Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Db &db();
    platform::Engine engine() const { return GetParam(); }
    bool isPostgres() const { return GetParam() == platform::Engine::PostgreSQL; }
    // Another terminal: `trabajo` on a connection of its own, on a thread the caller joins. Back
    // once it has started and, on PostgreSQL, waits on a lock (this one's, in a race) or a while
    // has passed; on SQLite at once, its writer waiting at its start.
    std::thread otroTerminal(std::function<void(platform::Db &)> trabajo);
    const TestDatabase &database() const { return *m_database; }
    // Adds the demo site (db/demo).
    void loadDemo();
    // Runs SQL that sets up a case; fails the test when it fails.
    void sql(const QString &statements);
    // From now on the database refuses, with `mensaje`, each row of `tabla` that `evento`
    // ("INSERT", "UPDATE" or "DELETE") would write while `cuando` holds (always when empty): a
    // statement that fails halfway through an action, on either engine. `cuando` is an SQL
    // condition over NEW or OLD and may hold a subquery. Calls add up; `dejaDeRehusar` ends them.
    void rehusa(const char *evento, const QString &tabla, const QString &cuando = {},
        const QString &mensaje = QStringLiteral("prueba de fallo"));
    void dejaDeRehusar();
    // The rows of `consultas` in turn, each as "value|value" (trimmed; "Null" for Null).
    QStringList filas(std::initializer_list<const char *> consultas);
    // Drops the statistics views, which read the line and catalogue tables: for a test that
    // takes one of those tables or columns away (PostgreSQL refuses while a view reads it).
    void dropStatisticsViews();
    // A second connection to the same database (another terminal).
    std::unique_ptr<platform::Db> secondConnection();
    // Terminal `idKuz`, another terminal played by this test, runs until the test ends: its
    // session lock is kept, so that the hold test counts its holds.
    void terminalEnMarcha(const QString &idKuz);
    // The connection dies under ConexionBD(): the server ends its session (PostgreSQL, even
    // inside a transaction), or it is closed (SQLite).
    void cutConnection();

private:
    std::unique_ptr<TestDatabase> m_database;
    // Nothing has used the copy since the set-up: the demo may replace it whole.
    bool m_intacta = false;
    QStringList m_rehusos; // "name table" of each refusing trigger
    std::vector<std::unique_ptr<terminal::SesionTerminal>> m_sesiones;
};

// The IDs of Tira's lines that `donde` (a WHERE clause of the test's own, or nothing) keeps, in
// ID order: the keys a Z is asked to move.
std::vector<qint64> IdsTira(platform::Db &db, const QString &donde = {});

// Settings of a database that no connection opens (a file in a folder that does not exist).
platform::ConnectionSettings AjustesSinBase();

} // namespace kuz::test

#define KUZ_INSTANTIATE_DB_TEST(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                      \
        Db, Suite, ::testing::ValuesIn(::kuz::test::engines()), ::kuz::test::engineName)
