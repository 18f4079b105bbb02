/*
 * Gives a benchmark a database of its own, as a SQLite file or a PostgreSQL schema, and gathers
 * table statistics on request. The constructor prepares it and records the first failure in
 * m_problem instead of throwing, so callers check ok() before use. open() then connects any Db
 * with the stored settings, and the destructor drops the schema.
 */
#include "support/BenchDatabase.h"

#include "support/DbFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QStringList>

namespace kuz::test {

using namespace platform;

namespace {

// With KUZ_BENCH_DB set, the SQLite file a database named `nombre` is kept in: that file for the
// program's first name, the same name with "-<nombre>" before its extension for any other (a
// program with two sites keeps both, neither overwriting the other). Empty without it.
QString ficheroConservado(const QString &nombre)
{
    const QString fichero = qEnvironmentVariable("KUZ_BENCH_DB");
    if (fichero.isEmpty())
        return {};
    // Fixed by the first call that finds the variable set, and kept for the life of the process.
    static QString primero;
    if (primero.isEmpty())
        primero = nombre;
    if (nombre == primero)
        return fichero;
    // With /tmp/ventas.db and the name otro this gives /tmp/ventas-otro.db.
    const QFileInfo info(fichero);
    const QString extension = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    return info.dir().filePath(info.completeBaseName() + u'-' + nombre + extension);
}

} // namespace

BenchDatabase::BenchDatabase(Engine engine, const QString &nombre, Content content)
{
    if (engine == Engine::SQLite) {
        m_settings.engine = Engine::SQLite;
        m_settings.dataSource = ficheroConservado(nombre);
        if (m_settings.dataSource.isEmpty()) {
            m_dir = std::make_unique<QTemporaryDir>();
            m_settings.dataSource = m_dir->filePath(QStringLiteral("bench.db"));
        } else {
            // Made afresh, as a temporary one would be, and left for a person to read.
            for (const char *resto : { "", "-wal", "-shm" })
                QFile::remove(m_settings.dataSource + QLatin1String(resto));
        }
        m_settings.createIfMissing = true;
    } else {
        const auto server = postgresServer();
        if (!server) {
            m_problem = QStringLiteral("KUZ_TEST_PG is not set");
            return;
        }
        m_settings = *server;
        // The process id keeps two runs of the same program apart on one server.
        m_settings.schema
            = QStringLiteral("kuz_bench_%1_%2").arg(nombre).arg(QCoreApplication::applicationPid());
        admin(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_settings.schema));
        admin(QStringLiteral("CREATE SCHEMA %1").arg(m_settings.schema));
        if (!ok())
            return;
    }
    Db db;
    Status st = db.open(m_settings);
    if (st.ok() && content == Content::Schema)
        st = buildSchema(db);
    if (!st.ok())
        m_problem = st.error();
    // The database exists by now, so later calls of open() ask only for an existing one.
    m_settings.createIfMissing = false;
}

BenchDatabase::~BenchDatabase()
{
    // The schema name is empty when no server was given, and then there is nothing to drop.
    if (m_settings.engine == Engine::PostgreSQL && !m_settings.schema.isEmpty())
        admin(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_settings.schema));
}

Status BenchDatabase::open(Db &db) const
{
    if (!ok())
        return Status::failure(m_problem);
    return db.open(m_settings);
}

void BenchDatabase::admin(const QString &statement)
{
    Db db;
    ConnectionSettings s = m_settings;
    // Connects without the schema, which may not exist yet or is about to be dropped.
    s.schema.clear();
    Status st = db.open(s);
    if (st.ok()) {
        auto r = db.exec(statement);
        if (!r.ok())
            st = Status::failure(r.error());
    }
    // The first problem is kept, as later failures often follow from it.
    if (!st.ok() && m_problem.isEmpty())
        m_problem = st.error();
}

Status analizaEsquema(Db &db)
{
    QString sql = QStringLiteral("ANALYZE");
    if (db.engine() == Engine::PostgreSQL) {
        // quote_ident quotes the names that need it, so they can go into the statement as they
        // come.
        auto tablas = db.query(QStringLiteral("SELECT quote_ident(tablename) FROM pg_tables "
                                              "WHERE schemaname = current_schema() ORDER BY 1"));
        if (!tablas.ok())
            return Status::failure(tablas.error());
        QStringList nombres;
        for (const QSqlRecord &fila : *tablas)
            nombres << fila.value(0).toString();
        // A bare ANALYZE would cover the whole database, so a schema without tables ends here as a
        // success.
        if (nombres.isEmpty())
            return {};
        sql += u' ' + nombres.join(QStringLiteral(", "));
    }
    auto r = db.exec(sql);
    return r.ok() ? Status() : Status::failure(r.error());
}

} // namespace kuz::test
