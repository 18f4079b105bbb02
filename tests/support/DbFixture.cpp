#include "support/DbFixture.h"

#include "platform/db/Schema.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <atomic>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#ifndef KUZ_TEST_TEMPLATE_DIR
#define KUZ_TEST_TEMPLATE_DIR ""
#endif

namespace kuz::test {

using namespace platform;

namespace {

QAtomicInt g_databaseCounter;

// What this process knows of the templates.
struct Templates
{
    bool sqliteReady = false;
    bool postgresReady = false;
    bool ownsSqlite = false; // built by this process for itself: dropped at its end
    bool ownsPostgres = false;
    QString ownsSqliteDemo; // the demo templates this process built for itself
    QString ownsPostgresDemo;
    QString postgresDemoReady; // the demo template known whole on the server
    std::unique_ptr<Db> admin; // to the server's own database (KUZ_TEST_PG)
};
Templates g_templates;

// Names the templates after the schema files and the source tree: a changed schema never
// reuses an old template, and two checkouts sharing a server never share one.
// Every *.sql file of a folder of the source tree, by name and content.
void hashSqlFiles(QCryptographicHash &hash, const QString &folder)
{
    const QDir dir(sourceDir() + folder);
    for (const QString &name :
        dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        hash.addData(name.toUtf8());
        if (f.open(QIODevice::ReadOnly))
            hash.addData(f.readAll());
    }
}

QString templateKey()
{
    static const QString key = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(sourceDir().toUtf8());
        hashSqlFiles(hash, QStringLiteral("/db/schema"));
        return QString::fromLatin1(hash.result().toHex().left(12));
    }();
    return key;
}

QString sqliteTemplatePath()
{
    QString dir = QStringLiteral(KUZ_TEST_TEMPLATE_DIR);
    if (dir.isEmpty())
        dir = QDir::tempPath() + QStringLiteral("/kuz-test-templates");
    return dir + QStringLiteral("/kuz_tpl_") + templateKey() + QStringLiteral(".sqlite");
}

// The demo site's template: the schema's with db/demo applied, named after both and after the
// day (the demo dates its open tables and documents by the database's own date), so that a run
// past midnight makes a new one.
QString demoKey()
{
    static const QString key = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(templateKey().toUtf8());
        hashSqlFiles(hash, QStringLiteral("/db/demo"));
        return QString::fromLatin1(hash.result().toHex().left(8));
    }();
    return key + u'_' + QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
        + QDateTime::currentDateTimeUtc().date().toString(QStringLiteral("dd"));
}

QString sqliteDemoPath()
{
    const QFileInfo plantilla(sqliteTemplatePath());
    return plantilla.absolutePath() + QStringLiteral("/kuz_demo_") + templateKey() + u'_'
        + demoKey() + QStringLiteral(".sqlite");
}

QString postgresDemoPrefix()
{
    return QStringLiteral("kuz_dtpl_") + templateKey() + u'_';
}

QString postgresDemoName()
{
    return postgresDemoPrefix() + demoKey();
}

Status applyDemo(Db &db)
{
    return db.applySchema(sourceDir() + QStringLiteral("/db/demo"));
}

// Builds the file `path` under a name of its own, starting from a copy of `desde` (an empty
// database when there is none), then renames it into place, so that a process copying it never
// sees half a file.
Status buildSqliteFile(
    const QString &path, const QString &desde, const std::function<Status(Db &)> &llena)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString building
        = path + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(building);
    if (!desde.isEmpty() && !QFile::copy(desde, building))
        return Status::failure(QStringLiteral("SQLite: no se copió la plantilla ") + building);
    {
        Db db;
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        s.dataSource = building;
        s.createIfMissing = desde.isEmpty();
        Status st = db.open(s);
        if (st.ok())
            st = llena(db);
        // One self-contained file, no WAL beside it.
        if (st.ok() && !db.exec(QStringLiteral("PRAGMA journal_mode=DELETE")).ok())
            st = Status::failure(db.lastError().describe());
        db.close();
        if (!st.ok()) {
            QFile::remove(building);
            return Status::failure(QStringLiteral("SQLite: ") + st.error());
        }
    }
    std::error_code ec;
    std::filesystem::rename(building.toStdString(), path.toStdString(), ec);
    if (ec) {
        QFile::remove(building);
        return Status::failure(QStringLiteral("SQLite: ") + QString::fromStdString(ec.message()));
    }
    return {};
}

Status buildSqliteTemplate()
{
    return buildSqliteFile(sqliteTemplatePath(), QString(), &buildSchema);
}

Status ensureSqliteTemplate()
{
    if (g_templates.sqliteReady && QFile::exists(sqliteTemplatePath()))
        return {};
    if (!QFile::exists(sqliteTemplatePath())) {
        const Status st = buildSqliteTemplate();
        if (!st.ok())
            return st;
        g_templates.ownsSqlite = true;
    }
    g_templates.sqliteReady = true;
    return {};
}

// The demo templates of this source tree's schema, of any day.
void removeSqliteDemos()
{
    const QFileInfo plantilla(sqliteTemplatePath());
    const QDir dir(plantilla.absolutePath());
    for (const QString &name : dir.entryList(
             { QStringLiteral("kuz_demo_") + templateKey() + QStringLiteral("_*") }, QDir::Files))
        QFile::remove(dir.filePath(name));
}

// The schema's template copied, the demo applied.
Status buildSqliteDemo()
{
    return buildSqliteFile(sqliteDemoPath(), sqliteTemplatePath(), &applyDemo);
}

Status ensureSqliteDemo()
{
    const Status st = ensureSqliteTemplate();
    if (!st.ok() || QFile::exists(sqliteDemoPath()))
        return st;
    const Status built = buildSqliteDemo();
    if (built.ok())
        g_templates.ownsSqliteDemo = sqliteDemoPath();
    return built;
}

Db *admin(Status &status)
{
    if (g_templates.admin && g_templates.admin->isOpen())
        return g_templates.admin.get();
    g_templates.admin = std::make_unique<Db>();
    status = g_templates.admin->open(*postgresServer());
    if (!status.ok()) {
        status = Status::failure(QStringLiteral("PostgreSQL: ") + status.error());
        return nullptr;
    }
    return g_templates.admin.get();
}

Status adminExec(Db &db, const QString &sql, const QVariantList &params = {})
{
    auto r = db.exec(sql, params);
    if (!r.ok())
        return Status::failure(QStringLiteral("PostgreSQL: ") + r.error());
    return {};
}

Status dropDatabase(Db &db, const QString &name)
{
    // A template cannot be dropped; FORCE ends a connection a test left open.
    db.exec(QStringLiteral("ALTER DATABASE ") + name + QStringLiteral(" WITH IS_TEMPLATE false"));
    return adminExec(
        db, QStringLiteral("DROP DATABASE IF EXISTS ") + name + QStringLiteral(" WITH (FORCE)"));
}

// Drops the test databases of this source tree that an earlier process left behind (one
// killed at its time-out). Only at the start or the end of a run, when no test is running.
Status dropTestDatabases(Db &db)
{
    auto names = db.query(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ?"),
        { QStringLiteral("kuz\\_t\\_") + templateKey() + QStringLiteral("\\_%") });
    if (!names.ok())
        return Status::failure(QStringLiteral("PostgreSQL: ") + names.error());
    for (const QSqlRecord &row : *names) {
        const Status st = dropDatabase(db, row.value(0).toString());
        if (!st.ok())
            return st;
    }
    return {};
}

// Serialises the processes that build or drop the template; the lock goes with the session.
constexpr qint64 kTemplateLock = 0x4b555a54504c;

// Builds the template database `name` from `desde` (" TEMPLATE template0" or a template of
// ours), filled by `llena`; dropped again when it fails.
Status buildPostgresTemplateDb(
    Db &db, const QString &name, const QString &desde, const std::function<Status(Db &)> &llena)
{
    Status st = dropDatabase(db, name);
    if (st.ok())
        st = adminExec(db, QStringLiteral("CREATE DATABASE ") + name + desde);
    if (!st.ok())
        return st;
    {
        Db tpl;
        ConnectionSettings s = *postgresServer();
        s.database = name;
        st = tpl.open(s);
        if (st.ok())
            st = llena(tpl);
        tpl.close();
    }
    if (!st.ok()) {
        dropDatabase(db, name);
        return Status::failure(QStringLiteral("PostgreSQL: ") + st.error());
    }
    // Ready only once whole; nobody connects to it, so cloning never waits for a session.
    return adminExec(db,
        QStringLiteral("ALTER DATABASE ") + name
            + QStringLiteral(" WITH IS_TEMPLATE true ALLOW_CONNECTIONS false"));
}

Status buildPostgresTemplate(Db &db)
{
    return buildPostgresTemplateDb(
        db, postgresTemplateName(), QStringLiteral(" TEMPLATE template0"), &buildSchema);
}

Status withTemplateLock(Db &db, const std::function<Status()> &work)
{
    Status st = adminExec(db, QStringLiteral("SELECT pg_advisory_lock(?)"), { kTemplateLock });
    if (!st.ok())
        return st;
    st = work();
    db.exec(QStringLiteral("SELECT pg_advisory_unlock(?)"), { kTemplateLock });
    return st;
}

Status ensurePostgresTemplate()
{
    if (g_templates.postgresReady)
        return {};
    Status st;
    Db *db = admin(st);
    if (!db)
        return st;
    st = withTemplateLock(*db, [db] {
        auto ready = db->scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ? AND datistemplate"),
            { postgresTemplateName() });
        if (!ready.ok())
            return Status::failure(QStringLiteral("PostgreSQL: ") + ready.error());
        if (ready->toInt() > 0)
            return Status();
        // Missing, or half built by a process that died: build it here.
        const Status built = buildPostgresTemplate(*db);
        if (built.ok())
            g_templates.ownsPostgres = true;
        return built;
    });
    g_templates.postgresReady = st.ok();
    return st;
}

// Drops the demo templates of this source tree, of any day.
Status dropDemoTemplates(Db &db)
{
    auto names = db.query(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE ?"),
        { QString(postgresDemoPrefix()).replace(u'_', QStringLiteral("\\_")) + u'%' });
    if (!names.ok())
        return Status::failure(QStringLiteral("PostgreSQL: ") + names.error());
    for (const QSqlRecord &row : *names) {
        const Status st = dropDatabase(db, row.value(0).toString());
        if (!st.ok())
            return st;
    }
    return {};
}

// The schema's template copied, the demo applied, then made a template. Under the template lock.
Status buildPostgresDemo(Db &db)
{
    return buildPostgresTemplateDb(db, postgresDemoName(),
        QStringLiteral(" STRATEGY FILE_COPY TEMPLATE ") + postgresTemplateName(), &applyDemo);
}

Status ensurePostgresDemo()
{
    const QString name = postgresDemoName();
    if (g_templates.postgresDemoReady == name)
        return {};
    Status st = ensurePostgresTemplate();
    if (!st.ok())
        return st;
    Db *db = admin(st);
    if (!db)
        return st;
    st = withTemplateLock(*db, [db, &name] {
        auto ready = db->scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ? AND datistemplate"),
            { name });
        if (!ready.ok())
            return Status::failure(QStringLiteral("PostgreSQL: ") + ready.error());
        if (ready->toInt() > 0)
            return Status();
        // Missing (a run outside ctest, or past midnight): built here, for this process.
        const Status built = buildPostgresDemo(*db);
        if (built.ok())
            g_templates.ownsPostgresDemo = name;
        return built;
    });
    if (st.ok())
        g_templates.postgresDemoReady = name;
    return st;
}

} // namespace

Status buildSchema(Db &db)
{
    return Schema(sourceDir() + QStringLiteral("/db/schema")).install(db);
}

std::vector<Engine> engines()
{
    return { Engine::SQLite, Engine::PostgreSQL };
}

std::string engineName(const ::testing::TestParamInfo<Engine> &info)
{
    return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL";
}

std::optional<ConnectionSettings> postgresServer()
{
    const QString env = qEnvironmentVariable("KUZ_TEST_PG");
    if (env.isEmpty())
        return std::nullopt;
    return Db::parseTestSettings(env);
}

QString postgresTemplateName()
{
    return QStringLiteral("kuz_tpl_") + templateKey();
}

Status prepareTemplates()
{
    Status st = buildSqliteTemplate();
    removeSqliteDemos();
    if (st.ok())
        st = buildSqliteDemo();
    if (!st.ok() || !postgresServer())
        return st;
    Db *db = admin(st);
    if (!db)
        return st;
    return withTemplateLock(*db, [db] {
        Status left = dropTestDatabases(*db);
        if (left.ok())
            left = dropDemoTemplates(*db);
        if (left.ok())
            left = buildPostgresTemplate(*db);
        return left.ok() ? buildPostgresDemo(*db) : left;
    });
}

Status dropTemplates()
{
    QFile::remove(sqliteTemplatePath());
    removeSqliteDemos();
    Status st;
    if (postgresServer()) {
        if (Db *db = admin(st)) {
            st = withTemplateLock(*db, [db] {
                const Status left = dropTestDatabases(*db);
                const Status demo = dropDemoTemplates(*db);
                const Status tpl = dropDatabase(*db, postgresTemplateName());
                return !left.ok() ? left : !demo.ok() ? demo : tpl;
            });
        }
    }
    if (g_templates.admin)
        g_templates.admin->close();
    g_templates = {};
    return st;
}

void releaseTemplates()
{
    if (g_templates.ownsSqlite)
        QFile::remove(sqliteTemplatePath());
    if (!g_templates.ownsSqliteDemo.isEmpty())
        QFile::remove(g_templates.ownsSqliteDemo);
    if (g_templates.ownsPostgres || !g_templates.ownsPostgresDemo.isEmpty()) {
        Status st;
        if (Db *db = admin(st))
            withTemplateLock(*db, [db] {
                if (!g_templates.ownsPostgresDemo.isEmpty())
                    dropDatabase(*db, g_templates.ownsPostgresDemo);
                return g_templates.ownsPostgres ? dropDatabase(*db, postgresTemplateName())
                                                : Status();
            });
    }
    if (g_templates.admin)
        g_templates.admin->close();
    g_templates = {};
}

TestDatabase::TestDatabase(Engine engine, Content content)
{
    if (engine == Engine::SQLite) {
        QTemporaryDir dir;
        dir.setAutoRemove(false);
        m_folder = dir.path();
        m_settings.engine = Engine::SQLite;
        m_settings.dataSource = m_folder + QStringLiteral("/kuz.db");
        if (content == Content::Schema) {
            Status st = ensureSqliteTemplate();
            if (st.ok() && !QFile::copy(sqliteTemplatePath(), m_settings.dataSource)) {
                // Dropped meanwhile by the process that built it: build it again.
                g_templates.sqliteReady = false;
                st = ensureSqliteTemplate();
                if (st.ok() && !QFile::copy(sqliteTemplatePath(), m_settings.dataSource))
                    st = Status::failure(
                        QStringLiteral("SQLite: no se copió la plantilla ") + sqliteTemplatePath());
            }
            if (!st.ok()) {
                ADD_FAILURE() << st.error().toStdString();
                return;
            }
            m_ok = true;
            return;
        }
        Db create;
        ConnectionSettings s = m_settings;
        s.createIfMissing = true;
        const Status st = create.open(s);
        if (!st.ok()) {
            ADD_FAILURE() << "SQLite: " << st.error().toStdString();
            return;
        }
        m_ok = true;
        return;
    }
    const auto server = postgresServer();
    if (!server) {
        ADD_FAILURE() << "PostgreSQL: KUZ_TEST_PG no está definido";
        return;
    }
    m_settings = *server;
    const QString name = QStringLiteral("kuz_t_%1_%2_%3")
                             .arg(templateKey())
                             .arg(QCoreApplication::applicationPid())
                             .arg(g_databaseCounter.fetchAndAddRelaxed(1));
    Status st;
    Db *db = admin(st);
    if (!db) {
        ADD_FAILURE() << st.error().toStdString();
        return;
    }
    const QString create = QStringLiteral("CREATE DATABASE ") + name;
    if (content == Content::Schema) {
        st = ensurePostgresTemplate();
        if (st.ok()) {
            st = adminExec(*db,
                create + QStringLiteral(" STRATEGY FILE_COPY TEMPLATE ") + postgresTemplateName());
            if (!st.ok()) {
                // Dropped meanwhile by the process that built it: build it again.
                g_templates.postgresReady = false;
                st = ensurePostgresTemplate();
                if (st.ok())
                    st = adminExec(*db,
                        create + QStringLiteral(" STRATEGY FILE_COPY TEMPLATE ")
                            + postgresTemplateName());
            }
        }
    } else {
        st = adminExec(*db, create + QStringLiteral(" TEMPLATE template0"));
    }
    if (!st.ok()) {
        ADD_FAILURE() << st.error().toStdString();
        return;
    }
    m_settings.database = name;
    m_ok = true;
}

TestDatabase::~TestDatabase()
{
    if (m_settings.engine == Engine::SQLite) {
        if (!m_folder.isEmpty())
            QDir(m_folder).removeRecursively();
        return;
    }
    if (!m_ok)
        return;
    Status st;
    if (Db *db = admin(st))
        st = dropDatabase(*db, m_settings.database);
    if (!st.ok())
        ADD_FAILURE() << st.error().toStdString();
}

Status TestDatabase::open(Db &db) const
{
    return db.open(m_settings);
}

Status TestDatabase::reemplazaPorDemo()
{
    if (m_settings.engine == Engine::SQLite) {
        Status st = ensureSqliteDemo();
        if (!st.ok())
            return st;
        for (const char *cola : { "", "-wal", "-shm", "-journal" })
            QFile::remove(m_settings.dataSource + QLatin1String(cola));
        if (!QFile::copy(sqliteDemoPath(), m_settings.dataSource)) {
            // Dropped meanwhile by the process that built it: build it again.
            st = buildSqliteDemo();
            if (st.ok() && !QFile::copy(sqliteDemoPath(), m_settings.dataSource))
                st = Status::failure(
                    QStringLiteral("SQLite: no se copió la plantilla ") + sqliteDemoPath());
        }
        return st;
    }
    Status st = ensurePostgresDemo();
    if (!st.ok())
        return st;
    Db *db = admin(st);
    if (!db)
        return st;
    st = dropDatabase(*db, m_settings.database);
    const QString crea = QStringLiteral("CREATE DATABASE ") + m_settings.database
        + QStringLiteral(" STRATEGY FILE_COPY TEMPLATE ");
    if (st.ok()) {
        st = adminExec(*db, crea + postgresDemoName());
        if (!st.ok()) {
            // Dropped meanwhile by the process that built it: build it again.
            g_templates.postgresDemoReady.clear();
            st = ensurePostgresDemo();
            if (st.ok())
                st = adminExec(*db, crea + postgresDemoName());
        }
    }
    if (!st.ok())
        m_ok = false;
    return st;
}

void DbTest::SetUp()
{
    // With no server the PostgreSQL variant skips; its suite's own set-up still runs (GoogleTest
    // goes on with a derived SetUp after a skip), so it gets an SQLite copy to run against.
    const bool noServer = isPostgres() && !postgresServer();
    m_database = std::make_unique<TestDatabase>(
        noServer ? Engine::SQLite : GetParam(), TestDatabase::Content::Schema);
    ASSERT_TRUE(m_database->ok());
    const Status st = m_database->open(terminal::ConexionBD());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    m_intacta = !noServer;
    if (noServer)
        GTEST_SKIP() << "PostgreSQL: KUZ_TEST_PG no está definido (scripts/test arranca un "
                        "servidor de pruebas)";
}

void DbTest::TearDown()
{
    m_sesiones.clear();
    terminal::ConexionBD().close();
    m_database.reset();
}

void DbTest::terminalEnMarcha(const QString &idKuz)
{
    auto sesion = std::make_unique<terminal::SesionTerminal>();
    const Status st = sesion->toma(database().settings(), idKuz);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    m_sesiones.push_back(std::move(sesion));
}

Db &DbTest::db()
{
    m_intacta = false;
    return terminal::ConexionBD();
}

void DbTest::loadDemo()
{
    // Over a copy nothing has touched yet, the demo is the run's demo template copied in:
    // replaying db/demo in every test was most of the demo tests' time.
    bool intacta = std::exchange(m_intacta, false);
    if (intacta && engine() == Engine::SQLite) {
        auto cambios = terminal::ConexionBD().scalar(QStringLiteral("SELECT total_changes()"));
        intacta = cambios.ok() && cambios->toLongLong() == 0;
    }
    if (intacta) {
        terminal::ConexionBD().close();
        Status st = m_database->reemplazaPorDemo();
        if (st.ok())
            st = m_database->open(terminal::ConexionBD());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        return;
    }
    const Status st = applyDemo(terminal::ConexionBD());
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
}

void DbTest::sql(const QString &statements)
{
    m_intacta = false;
    const Status st = terminal::ConexionBD().runScript(statements);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
}

void DbTest::rehusa(
    const char *evento, const QString &tabla, const QString &cuando, const QString &mensaje)
{
    const QString nombre = QStringLiteral("rehusa_%1").arg(m_rehusos.size() + 1);
    QString texto = mensaje;
    texto.replace(u'\'', QStringLiteral("''"));
    const QString condicion = cuando.isEmpty() ? QStringLiteral("TRUE") : cuando;
    const QString ev = QString::fromLatin1(evento);
    if (isPostgres()) {
        // The condition goes in the body: a trigger's WHEN takes no subquery.
        sql(QStringLiteral(
            "CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "IF %2 THEN RAISE EXCEPTION '%3'; END IF; "
            "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $$;\n"
            "CREATE TRIGGER %1 BEFORE %4 ON %5 FOR EACH ROW EXECUTE FUNCTION %1();\n")
                .arg(nombre, condicion, texto, ev, tabla));
    } else {
        sql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN "
                           "SELECT RAISE(ABORT, '%5'); END;\n")
                .arg(nombre, ev, tabla, cuando.isEmpty() ? QStringLiteral("1") : cuando, texto));
    }
    m_rehusos << nombre + u' ' + tabla;
}

void DbTest::dejaDeRehusar()
{
    for (const QString &r : std::as_const(m_rehusos)) {
        const QString nombre = r.section(u' ', 0, 0), tabla = r.section(u' ', 1);
        sql(isPostgres()
                ? QStringLiteral("DROP TRIGGER %1 ON %2; DROP FUNCTION %1();").arg(nombre, tabla)
                : QStringLiteral("DROP TRIGGER %1;").arg(nombre));
    }
    m_rehusos.clear();
}

QStringList DbTest::filas(std::initializer_list<const char *> consultas)
{
    QStringList r;
    for (const char *c : consultas) {
        auto q = db().query(QString::fromLatin1(c));
        EXPECT_TRUE(q.ok()) << q.error().toStdString();
        for (const QSqlRecord &f : q.valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i)
                v << (f.value(i).isNull() ? QStringLiteral("Null")
                                          : f.value(i).toString().trimmed());
            r << v.join(u'|');
        }
    }
    return r;
}

void DbTest::dropStatisticsViews()
{
    // Dependents first: PostgreSQL refuses to drop a view another reads, and SQLite refuses
    // to alter a table while a view reads a view that is gone.
    sql(QStringLiteral(
        "DROP VIEW Base_Invi; DROP VIEW Hora; DROP VIEW Base_Dtos_Seg; DROP VIEW Base_Dtos; "
        "DROP VIEW Base_Esta; DROP VIEW Base_Esta_Dia;"));
}

std::unique_ptr<Db> DbTest::secondConnection()
{
    m_intacta = false;
    auto other = std::make_unique<Db>();
    const Status st = m_database->open(*other);
    EXPECT_TRUE(st.ok()) << st.error().toStdString();
    return other;
}

void DbTest::cutConnection()
{
    if (!isPostgres()) {
        db().close();
        return;
    }
    auto pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()"));
    ASSERT_TRUE(pid.ok()) << pid.error().toStdString();
    auto other = secondConnection();
    // Waits until the session is gone, so that the next statement meets a dead connection.
    auto fin = other->scalar(
        QStringLiteral("SELECT pg_terminate_backend(CAST(? AS INTEGER), 10000)"), { pid->toInt() });
    ASSERT_TRUE(fin.ok()) << fin.error().toStdString();
    ASSERT_TRUE(fin->toBool());
}

std::thread DbTest::otroTerminal(std::function<void(platform::Db &)> trabajo)
{
    m_intacta = false;
    std::atomic<bool> empezado { false };
    std::thread t([this, &empezado, trabajo = std::move(trabajo)] {
        platform::Db segunda;
        const platform::Status abierta = database().open(segunda);
        empezado = true;
        if (!abierta.ok()) {
            ADD_FAILURE() << "the other terminal could not connect: "
                          << abierta.error().toStdString();
            return;
        }
        trabajo(segunda);
    });
    while (!empezado)
        std::this_thread::yield();
    if (!isPostgres())
        return t;
    for (int i = 0; i < 100000; ++i) {
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                            "wait_event_type = 'Lock' AND datname = "
                                            "current_database()"));
        if (!n.ok() || n->toInt() > 0)
            break;
        std::this_thread::yield();
    }
    return t;
}

platform::ConnectionSettings AjustesSinBase()
{
    platform::ConnectionSettings s;
    s.dataSource = QDir::temp().filePath(QStringLiteral("kuz-no-existe/kuz.db"));
    return s;
}

std::vector<qint64> IdsTira(platform::Db &db, const QString &donde)
{
    auto r
        = db.query(QStringLiteral("SELECT ID FROM Tira ") + donde + QStringLiteral(" ORDER BY ID"));
    EXPECT_TRUE(r.ok()) << (r.ok() ? std::string() : r.error().toStdString());
    std::vector<qint64> v;
    if (r.ok())
        for (const QSqlRecord &f : *r)
            v.push_back(f.value(0).toLongLong());
    return v;
}

} // namespace kuz::test
