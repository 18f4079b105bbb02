#include "platform/db/Db.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace kuz::platform {

namespace {

QAtomicInt g_connectionCounter;

QVariant bindable(const QVariant &v, Engine engine)
{
    if (!v.isValid())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QDate:
        if (engine == Engine::SQLite)
            return v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : QVariant();
        return v;
    case QMetaType::QTime:
        if (engine == Engine::SQLite)
            return v.toTime().isValid() ? QVariant(v.toTime().toString(QStringLiteral("HH:mm:ss")))
                                        : QVariant();
        return v;
    case QMetaType::QDateTime:
        if (engine == Engine::SQLite) {
            const QDateTime dt = v.toDateTime();
            if (!dt.isValid())
                return QVariant();
            return dt.toString(dt.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                                : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return v;
    default:
        return v;
    }
}

bool containsAny(const QString &text, std::initializer_list<const char *> needles)
{
    for (const char *n : needles) {
        if (text.contains(QLatin1String(n), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

DbErrorKind classify(const QSqlError &e, Engine engine, bool opening)
{
    const QString text = e.databaseText() + u' ' + e.driverText();
    const QString code = e.nativeErrorCode();
    if (engine == Engine::PostgreSQL) {
        if (code == QLatin1String("28P01") || code == QLatin1String("28000")
            || containsAny(text, { "password authentication failed", "no pg_hba.conf entry",
                                   "authentication failed", "role \"" })) {
            if (opening || code.startsWith(QLatin1String("28")))
                return DbErrorKind::LoginRefused;
        }
        if (opening)
            return DbErrorKind::Unreachable;
        if (code.startsWith(QLatin1String("23")))
            return DbErrorKind::Constraint;
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
            || containsAny(text, { "server closed the connection", "terminating connection",
                                   "no connection to the server", "connection not open",
                                   "could not receive data", "could not send data" }))
            return DbErrorKind::ConnectionLost;
        return DbErrorKind::Other;
    }
    if (opening)
        return DbErrorKind::Unreachable;
    if (containsAny(text, { "constraint failed", "UNIQUE constraint", "FOREIGN KEY" }))
        return DbErrorKind::Constraint;
    if (containsAny(text, { "disk I/O error", "database disk image is malformed",
                            "unable to open database" }))
        return DbErrorKind::ConnectionLost;
    return DbErrorKind::Other;
}

bool isUtility(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|SET|PRAGMA|CREATE|DROP|ALTER|"
                       "LOCK|VACUUM|ANALYZE|TRUNCATE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

} // namespace

QString DbError::describe() const
{
    QString s = text.trimmed();
    if (!code.isEmpty())
        s += QStringLiteral(" [") + code + u']';
    if (!sql.isEmpty())
        s += QStringLiteral(" en: ") + sql.simplified();
    return s;
}

Db::Db()
    : m_connectionName(QStringLiteral("kuz-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{
}

Db::~Db()
{
    close();
}

QSqlDatabase Db::handle() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

bool Db::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && handle().isOpen();
}

Status Db::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    return openConnection();
}

Status Db::openConnection()
{
    m_lastError = {};
    {
        QSqlDatabase db;
        if (m_settings.engine == Engine::SQLite) {
            const QString file = m_settings.dataSource;
            const QFileInfo info(file);
            if (!m_settings.createIfMissing && (!info.exists() || !info.isFile())) {
                m_lastError = { DbErrorKind::Unreachable,
                                QStringLiteral("No existe la base de datos ") + file, {}, {} };
                return Status::failure(m_lastError.describe());
            }
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
            db.setDatabaseName(QStringLiteral("file:") + info.absoluteFilePath()
                               + (m_settings.createIfMissing ? QStringLiteral("?mode=rwc")
                                                             : QStringLiteral("?mode=rw")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"));
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
            QString host = m_settings.dataSource;
            static const QRegularExpression portRe(QStringLiteral(":(\\d+)$"));
            const auto m = portRe.match(host);
            if (m.hasMatch()) {
                db.setPort(m.captured(1).toInt());
                host.chop(m.capturedLength());
            }
            db.setHostName(host);
            db.setDatabaseName(m_settings.database);
            db.setUserName(m_settings.user);
            db.setPassword(m_settings.password);
            QString options = QStringLiteral("connect_timeout=10;options='-c client_min_messages=warning");
            if (!m_settings.schema.isEmpty())
                options += QStringLiteral(" -c search_path=%1").arg(m_settings.schema);
            options += u'\'';
            db.setConnectOptions(options);
        }
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            m_lastError = { classify(e, m_settings.engine, true), e.text(), e.nativeErrorCode(), {} };
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            return Status::failure(m_lastError.describe());
        }
    }
    if (m_settings.engine == Engine::SQLite) {
        // A file that is no database opens fine and fails at the first read.
        auto probe = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!probe.ok()) {
            m_lastError.kind = DbErrorKind::Unreachable;
            const DbError keep = m_lastError;
            close();
            m_lastError = keep;
            return Status::failure(keep.describe());
        }
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    } else {
        exec(QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
    return {};
}

void Db::close()
{
    qDeleteAll(m_statements);
    m_statements.clear();
    m_transactionDepth = 0;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

Status Db::reconnect()
{
    if (inTransaction())
        return Status::failure(
            QStringLiteral("No se reconecta con una transacción abierta: la transacción se deshará"));
    close();
    return openConnection();
}

QSqlQuery *Db::prepared(const QString &sql)
{
    if (QSqlQuery *q = m_statements.value(sql))
        return q;
    auto *q = new QSqlQuery(handle());
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        setError(q->lastError(), sql);
        delete q;
        return nullptr;
    }
    m_statements.insert(sql, q);
    return q;
}

void Db::setError(const QSqlError &error, const QString &sql)
{
    m_lastError = { classify(error, m_settings.engine, false), error.text(), error.nativeErrorCode(),
                    sql };
}

QString Db::failureText() const
{
    return m_lastError.describe();
}

bool Db::run(QSqlQuery *q, const QString &sql, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, bindable(params[i], m_settings.engine));
    if (!q->exec()) {
        setError(q->lastError(), sql);
        q->finish();
        // A statement that failed because the connection died must be prepared again.
        if (m_lastError.kind == DbErrorKind::ConnectionLost) {
            m_statements.remove(sql);
            delete q;
        }
        return false;
    }
    m_lastError = {};
    return true;
}

Result<Rows> Db::query(const QString &sql, const QVariantList &params)
{
    if (!isOpen()) {
        m_lastError = { DbErrorKind::ConnectionLost, QStringLiteral("La conexión no está abierta"), {}, sql };
        return Result<Rows>::failure(failureText());
    }
    QSqlQuery *q = prepared(sql);
    if (!q || !run(q, sql, params))
        return Result<Rows>::failure(failureText());
    Rows rows;
    while (q->next())
        rows.append(q->record());
    q->finish();
    return rows;
}

Result<std::optional<QSqlRecord>> Db::first(const QString &sql, const QVariantList &params)
{
    auto rows = query(sql, params);
    if (!rows.ok())
        return Result<std::optional<QSqlRecord>>::failure(rows.error());
    if (rows->isEmpty())
        return std::optional<QSqlRecord>();
    return std::optional<QSqlRecord>(rows->at(0));
}

Result<QVariant> Db::scalar(const QString &sql, const QVariantList &params)
{
    auto row = first(sql, params);
    if (!row.ok())
        return Result<QVariant>::failure(row.error());
    if (!row.value())
        return QVariant();
    return row.value()->value(0);
}

Result<int> Db::exec(const QString &sql, const QVariantList &params)
{
    if (!isOpen()) {
        m_lastError = { DbErrorKind::ConnectionLost, QStringLiteral("La conexión no está abierta"), {}, sql };
        return Result<int>::failure(failureText());
    }
    if (params.isEmpty() && isUtility(sql)) {
        // Transaction control and settings cannot be prepared on PostgreSQL.
        QSqlQuery q(handle());
        if (!q.exec(sql)) {
            setError(q.lastError(), sql);
            return Result<int>::failure(failureText());
        }
        m_lastError = {};
        return 0;
    }
    QSqlQuery *q = prepared(sql);
    if (!q || !run(q, sql, params))
        return Result<int>::failure(failureText());
    const int affected = q->numRowsAffected();
    q->finish();
    return affected;
}

Result<QVariant> Db::insertReturning(const QString &sql, const QVariantList &params)
{
    return scalar(sql, params);
}

QString Db::mapDdl(const QString &ddl, Engine engine)
{
    QString out = ddl;
    static const QRegularExpression identity(QStringLiteral("\\bIDENTITY\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    out.replace(identity, engine == Engine::SQLite
                              ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                              : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    return out;
}

Status Db::runScript(const QString &script)
{
    // Drop comments, then split at a ";" that ends a line.
    QStringList cleaned;
    for (const QString &line : script.split(u'\n')) {
        const int comment = line.indexOf(QStringLiteral("--"));
        cleaned << (comment >= 0 ? line.left(comment) : line);
    }
    static const QRegularExpression separator(QStringLiteral(";\\s*(\\n|$)"));
    const QStringList statements = cleaned.join(u'\n').split(separator, Qt::SkipEmptyParts);
    for (const QString &raw : statements) {
        const QString sql = mapDdl(raw.trimmed(), m_settings.engine);
        if (sql.isEmpty())
            continue;
        QSqlQuery q(handle());
        if (!q.exec(sql)) {
            setError(q.lastError(), sql);
            return Status::failure(failureText());
        }
    }
    // Table shapes changed: statements prepared before may no longer fit.
    qDeleteAll(m_statements);
    m_statements.clear();
    return {};
}

Status Db::applySchema(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return Status::failure(QStringLiteral("No hay ficheros SQL en ") + folder);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return Status::failure(QStringLiteral("No se puede leer ") + f.fileName());
        const Status s = runScript(QString::fromUtf8(f.readAll()));
        if (!s.ok())
            return Status::failure(name + QStringLiteral(": ") + s.error());
    }
    return {};
}

Result<bool> Db::tableExists(const QString &table)
{
    const QString sql = m_settings.engine == Engine::SQLite
        ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND lower(name) = lower(?)")
        : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = current_schema() AND lower(table_name) = lower(?)");
    auto n = scalar(sql, { table });
    if (!n.ok())
        return Result<bool>::failure(n.error());
    return n->toInt() > 0;
}

void Db::whenIdle(std::function<void()> work)
{
    if (!inTransaction()) {
        work();
        return;
    }
    m_idleWork.push_back(std::move(work));
}

void Db::endTransaction()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    while (!inTransaction() && !m_idleWork.empty()) {
        auto work = std::move(m_idleWork.front());
        m_idleWork.pop_front();
        work();
    }
}

QDate Db::toDate(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString();
    return QDate::fromString(s.left(10), Qt::ISODate);
}

QTime Db::toTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().time();
    QString s = v.toString();
    if (s.size() > 10 && s.at(10) == u' ')
        s = s.mid(11);
    else if (s.size() > 10 && s.at(10) == u'T')
        s = s.mid(11);
    QTime t = QTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(s, Qt::ISODate);
    return t;
}

QDateTime Db::toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    QString s = v.toString();
    if (s.size() > 10 && s.at(10) == u' ')
        s[10] = u'T';
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(s, Qt::ISODate);
    if (!dt.isValid() && s.size() == 10)
        dt = QDate::fromString(s, Qt::ISODate).startOfDay();
    return dt;
}

ConnectionSettings Db::parseTestSettings(const QString &keyValues)
{
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    QString host, port;
    for (const QString &part : keyValues.split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = part.left(eq), value = part.mid(eq + 1);
        if (key == QLatin1String("host"))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
    }
    s.dataSource = port.isEmpty() ? host : host + u':' + port;
    return s;
}

Transaction::Transaction(Db &db) : m_db(db)
{
    if (db.inTransaction()) {
        m_error = QStringLiteral("Ya hay una transacción abierta en esta conexión");
        return;
    }
    auto r = db.exec(db.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                                   : QStringLiteral("BEGIN"));
    if (!r.ok()) {
        m_error = r.error();
        return;
    }
    m_active = true;
    ++db.m_transactionDepth;
}

Transaction::~Transaction()
{
    rollback();
}

Status Transaction::commit()
{
    if (!m_active)
        return Status::failure(m_error.isEmpty() ? QStringLiteral("La transacción no está abierta")
                                                 : m_error);
    auto r = m_db.exec(QStringLiteral("COMMIT"));
    if (!r.ok()) {
        m_error = r.error();
        rollback();
        return Status::failure(m_error);
    }
    m_active = false;
    m_db.endTransaction();
    return {};
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    if (m_db.isOpen())
        m_db.exec(QStringLiteral("ROLLBACK"));
    m_db.endTransaction();
}

Savepoint::Savepoint(Db &db, const QString &name) : m_db(db), m_name(name)
{
    Q_ASSERT(!name.isEmpty() && name.at(0).isLetter());
    m_active = db.exec(QStringLiteral("SAVEPOINT ") + name).ok();
}

Savepoint::~Savepoint()
{
    rollback();
}

Status Savepoint::release()
{
    if (!m_active)
        return Status::failure(QStringLiteral("El punto de guardado no está activo"));
    m_active = false;
    auto r = m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    return r.ok() ? Status() : Status::failure(r.error());
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

} // namespace kuz::platform
