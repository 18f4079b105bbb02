#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kuz::test {

// A database of its own for a benchmark program: a file in a temporary folder (with
// KUZ_BENCH_DB set, that file, kept after the run), or a schema of its own on the KUZ_TEST_PG
// server (dropped at the end). With the whole schema (db/schema,
// as the tests build it) unless asked for an empty one. Nothing is opened on ConexionBD.
class BenchDatabase
{
public:
    enum class Content { Empty, Schema };
    // `nombre` tells the programs apart on a shared server.
    BenchDatabase(
        platform::Engine engine, const QString &nombre, Content content = Content::Schema);
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase &) = delete;
    BenchDatabase &operator=(const BenchDatabase &) = delete;

    bool ok() const { return m_problem.isEmpty(); }
    // Why it is not ready: no server given, or what failed.
    const QString &problem() const { return m_problem; }
    const platform::ConnectionSettings &settings() const { return m_settings; }
    platform::Status open(platform::Db &db) const;

private:
    void admin(const QString &statement);

    std::unique_ptr<QTemporaryDir> m_dir;
    platform::ConnectionSettings m_settings;
    QString m_problem;
};

// ANALYZE of the tables of `db`'s own schema (on SQLite, of its file). A database-wide ANALYZE on
// the shared server waits on the tables other programs lock in their schemas, up to the lock
// time-out, when benchmarks run side by side.
platform::Status analizaEsquema(platform::Db &db);

} // namespace kuz::test
