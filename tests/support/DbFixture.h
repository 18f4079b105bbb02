#pragma once

#include "platform/db/Db.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kuz::test {

// The engines the database tests run on: SQLite always, PostgreSQL when KUZ_TEST_PG holds a
// connection ("host=... port=... dbname=... user=... password=...").
std::vector<platform::Engine> engines();
std::string engineName(const ::testing::TestParamInfo<platform::Engine> &info);

// A fresh, empty database: a file in a temporary folder, or a schema of its own on the
// PostgreSQL test server (dropped at the end).
class TestDatabase
{
public:
    explicit TestDatabase(platform::Engine engine);
    ~TestDatabase();
    const platform::ConnectionSettings &settings() const { return m_settings; }
    // Opens `db` on this database.
    platform::Status open(platform::Db &db) const;

private:
    platform::ConnectionSettings m_settings;
    QString m_folder;
};

// Base of the database tests: ConexionBD() is open on a fresh database holding the whole
// schema (db/schema), on each engine in turn.
class DbTest : public ::testing::TestWithParam<platform::Engine>
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::Db &db();
    platform::Engine engine() const { return GetParam(); }
    bool isPostgres() const { return GetParam() == platform::Engine::PostgreSQL; }
    const TestDatabase &database() const { return *m_database; }
    // Adds the demo site (db/demo).
    void loadDemo();
    // Runs SQL that sets up a case; fails the test when it fails.
    void sql(const QString &statements);
    // A second connection to the same database (another terminal).
    std::unique_ptr<platform::Db> secondConnection() const;

private:
    std::unique_ptr<TestDatabase> m_database;
};

} // namespace kuz::test

#define KUZ_INSTANTIATE_DB_TEST(Suite)                                                             \
    INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(::kuz::test::engines()),              \
                             ::kuz::test::engineName)
