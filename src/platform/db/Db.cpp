#include "platform/db/Db.h"

#include "platform/db/EscritoresEsperando.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlScript.h"
#include "platform/db/WalCheckpoints.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>

namespace kuz::platform {

struct SqliteLockWait
{
    int timeoutMs = 0;
    QElapsedTimer since; // the current wait's start
};

namespace {

QAtomicInt g_connectionCounter;

// Digits laid out by hand: Qt's formatting of each bound date and time took a sixth of a write.
void digitos(char16_t *&p, int valor, int cifras)
{
    for (int i = cifras - 1; i >= 0; --i, valor /= 10)
        p[i] = char16_t(u'0' + valor % 10);
    p += cifras;
}

QString timeText(const QTime &t)
{
    char16_t texto[12];
    char16_t *p = texto;
    digitos(p, t.hour(), 2);
    *p++ = u':';
    digitos(p, t.minute(), 2);
    *p++ = u':';
    digitos(p, t.second(), 2);
    if (t.msec()) {
        *p++ = u'.';
        digitos(p, t.msec(), 3);
    }
    return QString(reinterpret_cast<const QChar *>(texto), p - texto);
}

// QDate::toString(Qt::ISODate), by hand for the years of four digits.
QString dateText(const QDate &d)
{
    if (d.year() < 1 || d.year() > 9999)
        return d.toString(Qt::ISODate);
    char16_t texto[10];
    char16_t *p = texto;
    digitos(p, d.year(), 4);
    *p++ = u'-';
    digitos(p, d.month(), 2);
    *p++ = u'-';
    digitos(p, d.day(), 2);
    return QString(reinterpret_cast<const QChar *>(texto), 10);
}

// Dates and times go in as the same wall-clock text on both engines: PostgreSQL casts it to
// DATE, TIME or TIMESTAMP as it is, where the driver's own binding would shift a date-time by
// the machine's UTC offset.
QVariant bindable(const QVariant &v)
{
    if (!v.isValid())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    case QMetaType::QString:
        // The drivers bind a null text as Null; "" must stay "" on both engines.
        return v.toString().isNull() ? QVariant(QStringLiteral("")) : v;
    case QMetaType::QDate:
        return v.toDate().isValid() ? QVariant(dateText(v.toDate())) : QVariant();
    case QMetaType::QTime:
        return v.toTime().isValid() ? QVariant(timeText(v.toTime())) : QVariant();
    case QMetaType::QDateTime: {
        // A time in the skipped spring hour is invalid for Qt 6.4 but keeps its fields: they
        // are stored as given, the same on both engines.
        const QDateTime dt = v.toDateTime();
        if (!dt.date().isValid() || !dt.time().isValid())
            return QVariant();
        return QString(dateText(dt.date()) + u' ' + timeText(dt.time()));
    }
    default:
        return v;
    }
}

// SQLite's own wait sleeps ever longer between tries, up to 100 ms each once it has waited a
// quarter of a second: a writer that has waited long takes the lock up to 100 ms after it was
// freed, or loses it to writers that came after it and try every few milliseconds. This one tries
// every millisecond, for as long as the connection's wait allows.
int waitForLock(void *wait, int tries)
{
    auto *w = static_cast<SqliteLockWait *>(wait);
    if (tries == 0)
        w->since.start();
    if (w->since.elapsed() >= w->timeoutMs)
        return 0;
    sqlite3_sleep(1);
    return 1;
}

// The connection's own handle, or null.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

// The driver's own statement of a prepared query, or null when the query is not SQLite's.
sqlite3_stmt *sqliteStatement(const QSqlQuery &q)
{
    const QVariant h = q.result() ? q.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(h.constData());
}

// SQLite: the driver's own statement of a prepared query, reset and bound with `params` as the
// driver binds them, for the db layer to step itself (the driver's binding names every value and
// its stepping copies every value of a row). Null when the query is not SQLite's or the values
// do not match its placeholders one to one: the driver then runs it and tells what is wrong.
sqlite3_stmt *boundStatement(QSqlQuery &q, const QVariantList &params, int &rc)
{
    rc = SQLITE_OK;
    auto *st = sqliteStatement(q);
    if (!st || sqlite3_bind_parameter_count(st) != params.size())
        return nullptr;
    const auto politica = q.numericalPrecisionPolicy();
    if (politica != QSql::LowPrecisionDouble && politica != QSql::HighPrecision)
        return nullptr;
    sqlite3_reset(st);
    for (int i = 0; i < params.size() && rc == SQLITE_OK; ++i) {
        const QVariant v = bindable(params[i]);
        const int n = i + 1;
        if (!v.isValid() || v.isNull()
            || (v.typeId() == QMetaType::QByteArray && v.toByteArray().isNull())) {
            rc = sqlite3_bind_null(st, n);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Int:
        case QMetaType::Bool:
            rc = sqlite3_bind_int(st, n, v.toInt());
            break;
        case QMetaType::Double:
            rc = sqlite3_bind_double(st, n, v.toDouble());
            break;
        case QMetaType::UInt:
        case QMetaType::LongLong:
            rc = sqlite3_bind_int64(st, n, v.toLongLong());
            break;
        default: {
            // Texts, and anything else as its text (bindable() has made dates and times texts).
            const QString t = v.toString();
            rc = sqlite3_bind_text16(
                st, n, t.utf16(), int(t.size() * sizeof(QChar)), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    return st;
}

// A failed binding or step of SQLite's, as the driver tells it: a generic error of a step takes
// its specific code from the reset that follows. Leaves the statement reset.
QSqlError sqliteError(sqlite3_stmt *st, int rc, bool step)
{
    if (step && (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT))
        rc = sqlite3_reset(st);
    QSqlError e(
        step ? QStringLiteral("Unable to fetch row") : QStringLiteral("Unable to bind parameters"),
        QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(sqlite3_db_handle(st)))),
        step ? QSqlError::ConnectionError : QSqlError::StatementError, QString::number(rc));
    sqlite3_reset(st);
    return e;
}

// A local date-time from its fields. A wall-clock time in the hour skipped when the clocks go
// forward (Qt 6.4 makes it invalid) is read with the offset in force before the change, as
// later Qt versions do: 02:30 on the last Sunday of March in Madrid is 03:30.
QDateTime localDateTime(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return {};
    const QDateTime dt(date, time);
    if (dt.isValid())
        return dt;
    return date.startOfDay().addMSecs(
        time.msecsSinceStartOfDay() - date.startOfDay().time().msecsSinceStartOfDay());
}

// The wall-clock fields of a date-time the PostgreSQL driver read. Qt 6.4 reads a TIMESTAMP
// (which has no zone) as local time; later versions read it as UTC. A value that carries an
// offset is a real instant.
QDateTime wallClockOf(const QDateTime &dt)
{
    switch (dt.timeSpec()) {
    case Qt::UTC:
        return localDateTime(dt.date(), dt.time());
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        return dt.toLocalTime();
    default:
        return dt.isValid() ? dt : localDateTime(dt.date(), dt.time());
    }
}

} // namespace

// The rows of an executed query as records. The drivers describe the columns afresh at every
// record(): the description is read once and each later row only gets its values. On
// PostgreSQL the date-time columns are set to the wall clock. `kept`, where given, is the
// prepared statement's description kept across its executions.
class RowReader
{
public:
    RowReader(Engine engine, const Db::RowShape *kept = nullptr)
        : m_engine(engine)
    {
        if (kept) {
            m_shape = *kept;
            m_described = true;
        }
    }

    // The current row of `q`.
    QSqlRecord row(const QSqlQuery &q)
    {
        QSqlRecord r;
        if (!m_described) {
            m_shape = shapeOf(q.record(), m_engine);
            m_described = true;
            r = m_shape.record;
        } else {
            r = m_shape.record;
            for (int i = 0; i < r.count(); ++i)
                r.setValue(i, q.value(i));
        }
        for (const int i : m_shape.dateTimes)
            if (const QVariant v = r.value(i); !v.isNull())
                r.setValue(i, wallClockOf(v.toDateTime()));
        return r;
    }

    // The description of a result: its record, and on PostgreSQL the date-time columns.
    static Db::RowShape shapeOf(const QSqlRecord &record, Engine engine)
    {
        Db::RowShape shape;
        shape.record = record;
        if (engine == Engine::PostgreSQL)
            for (int i = 0; i < record.count(); ++i) {
                shape.kinds.push_back(record.field(i).metaType().id());
                if (shape.kinds.back() == QMetaType::QDateTime)
                    shape.dateTimes.push_back(i);
            }
        return shape;
    }

private:
    Engine m_engine;
    bool m_described = false;
    Db::RowShape m_shape;
};

namespace {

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
            || containsAny(text,
                { "password authentication failed", "no pg_hba.conf entry", "authentication failed",
                    "no password supplied", "role \"" })) {
            if (opening || code.startsWith(QLatin1String("28")))
                return DbErrorKind::LoginRefused;
        }
        if (opening)
            return DbErrorKind::Unreachable;
        if (code.startsWith(QLatin1String("23")))
            return DbErrorKind::Constraint;
        // lock_timeout ran out, a deadlock was broken, a concurrent update must be retried.
        if (code == QLatin1String("55P03") || code == QLatin1String("40P01")
            || code == QLatin1String("40001"))
            return DbErrorKind::Busy;
        if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
            || containsAny(text,
                { "server closed the connection", "terminating connection",
                    "no connection to the server", "connection not open", "could not receive data",
                    "could not send data" }))
            return DbErrorKind::ConnectionLost;
        return DbErrorKind::Other;
    }
    if (opening)
        return DbErrorKind::Unreachable;
    if (containsAny(text, { "constraint failed", "UNIQUE constraint", "FOREIGN KEY" }))
        return DbErrorKind::Constraint;
    // SQLITE_BUSY and SQLITE_LOCKED, with their extended codes: the busy timeout ran out.
    bool numeric = false;
    const int primary = code.toInt(&numeric) & 0xff;
    if ((numeric && (primary == 5 || primary == 6))
        || containsAny(text, { "database is locked", "database table is locked" }))
        return DbErrorKind::Busy;
    if (containsAny(text,
            { "disk I/O error", "database disk image is malformed", "unable to open database" }))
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

// "?" placeholders as PostgreSQL's $1, $2 ... outside literals, quoted names and comments.
QByteArray numberedPlaceholders(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 32);
    int n = 0;
    enum { Plain, Literal, Name, Line, Block } state = Plain;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        switch (state) {
        case Plain:
            if (c == u'?') {
                out += u'$' + QString::number(++n);
                continue;
            }
            if (c == u'\'')
                state = Literal;
            else if (c == u'"')
                state = Name;
            else if (c == u'-' && next == u'-')
                state = Line;
            else if (c == u'/' && next == u'*')
                state = Block;
            break;
        case Literal: // a doubled quote leaves and enters again
            if (c == u'\'')
                state = Plain;
            break;
        case Name:
            if (c == u'"')
                state = Plain;
            break;
        case Line:
            if (c == u'\n')
                state = Plain;
            break;
        case Block:
            if (c == u'*' && next == u'/') {
                out += c;
                out += next;
                ++i;
                state = Plain;
                continue;
            }
            break;
        }
        out += c;
    }
    return out.toUtf8();
}

PGconn *clientConnection(const QSqlDatabase &db)
{
    const QVariant h = db.driver() ? db.driver()->handle() : QVariant();
    // The driver's handle names the client library's struct, PGconn's own name.
    if (!h.isValid()
        || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(h.constData());
}

} // namespace

bool sameDatabase(const ConnectionSettings &a, const ConnectionSettings &b)
{
    return a.engine == b.engine && a.dataSource == b.dataSource && a.database == b.database
        && a.user == b.user && a.schema == b.schema;
}

QString DbError::describe() const
{
    QString s = text.trimmed();
    if (!code.isEmpty())
        s += QStringLiteral(" [") + code + u']';
    if (!sql.isEmpty())
        s += QStringLiteral(" en: ") + sql.simplified();
    return s;
}

bool DbError::isUniqueViolation() const
{
    if (kind != DbErrorKind::Constraint)
        return false;
    // SQLSTATEs are five characters; SQLite's extended result codes are whole numbers.
    if (code == QLatin1String("23505"))
        return true;
    bool numeric = false;
    const int n = code.toInt(&numeric);
    constexpr int kPrimaryKey = 1555; // SQLITE_CONSTRAINT_PRIMARYKEY
    constexpr int kUnique = 2067; // SQLITE_CONSTRAINT_UNIQUE
    if (numeric && code.size() < 5)
        return n == kPrimaryKey || n == kUnique
            || (n == 19 && text.contains(QLatin1String("UNIQUE constraint failed")));
    return false;
}

namespace {

// Where a driver's message starts inside the words before a described statement: at the start,
// or after the words a routine put before it (ending in ": " or a line break). A driver speaks
// first in one of these ways: the server's severity, the client's and Qt's own words, SQLite's
// messages, and this class's own texts.
qsizetype inicioTextoDriver(const QString &antes)
{
    static const char *const aperturas[]
        = { "ERROR:", "FATAL:", "PANIC:", "QPSQL:", "QSQLITE:", "server closed", "no connection",
              "could not", "connection ", "terminating connection", "SSL ", "no such ", "near \"",
              "UNIQUE constraint", "NOT NULL constraint", "CHECK constraint",
              "FOREIGN KEY constraint", "PRIMARY KEY", "constraint failed", "database ", "disk I/O",
              "string or blob", "datatype mismatch", "attempt to ", "table ", "index ", "view ",
              "trigger ", "cannot ", "unable to ", "Unable to ", "file is not", "out of memory",
              "interrupted", "SQL logic error", "too many ", "incomplete input", "sub-select",
              "ambiguous column", "bad parameter", "misuse", "authorization denied", "column ",
              "unrecognized token", "duplicate column", "wrong number of", "integer overflow",
              "Parameter count mismatch", "No query", "Driver not loaded",
              "La conexión no está abierta", "No existe la base de datos " };
    const auto abre = [&](qsizetype desde) {
        const QStringView resto = QStringView(antes).mid(desde);
        for (const char *a : aperturas) {
            if (resto.startsWith(QString::fromUtf8(a)))
                return true;
        }
        return false;
    };
    if (abre(0))
        return 0;
    for (qsizetype i = 0; i < antes.size(); ++i) {
        const bool corte = antes.at(i) == u'\n'
            || (antes.at(i) == u':' && i + 1 < antes.size() && antes.at(i + 1) == u' ');
        if (!corte)
            continue;
        qsizetype desde = i + 1;
        while (desde < antes.size() && antes.at(desde).isSpace())
            ++desde;
        if (abre(desde))
            return desde;
    }
    // No driver's opening found: the whole text is the failure's, as it was read.
    return 0;
}

// A described statement's failure inside `texto`, and the words a routine put before it.
std::optional<std::pair<QString, DbError>> leeDescripcion(const QString &texto)
{
    // describe()'s shape: the driver's text, " [code]" when there is one, " en: " and the SQL.
    static const QRegularExpression forma(
        QStringLiteral("^(.*?)(?: \\[([^\\]\\s]+)\\])? en: ((?:SELECT|INSERT|UPDATE|DELETE|WITH|"
                       "BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE|CREATE|DROP|ALTER|PRAGMA|SET|"
                       "LOCK|VALUES|TRUNCATE)\\b.*)$"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QString antes = m.captured(1);
    const qsizetype inicio = inicioTextoDriver(antes);
    DbError e;
    e.text = antes.mid(inicio).trimmed();
    e.code = m.captured(2);
    e.sql = m.captured(3);
    bool numeric = false;
    const int n = e.code.toInt(&numeric);
    constexpr int kSqliteBusy = 5;
    constexpr int kSqliteConstraint = 19;
    if (e.code.startsWith(QLatin1String("23"))
        || (numeric && e.code.size() < 5 && (n & 0xff) == kSqliteConstraint))
        e.kind = DbErrorKind::Constraint;
    else if (e.code == QLatin1String("55P03") || (numeric && (n & 0xff) == kSqliteBusy))
        e.kind = DbErrorKind::Busy;
    else
        e.kind = DbErrorKind::Other;
    return std::pair { antes.left(inicio), e };
}

} // namespace

std::optional<DbError> DbError::fromDescription(const QString &texto)
{
    auto leido = leeDescripcion(texto);
    if (!leido)
        return std::nullopt;
    return leido->second;
}

QString DbError::forPerson(const QString &texto)
{
    const auto leido = leeDescripcion(texto);
    if (!leido)
        return texto;
    // The driver's words and the SQL are for whoever reads the log; the routine's own words
    // before them stand.
    qWarning("%s", qPrintable(texto));
    return leido->first + leido->second.userMessage();
}

QString DbError::userText(DbErrorKind kind)
{
    switch (kind) {
    case DbErrorKind::None:
        return {};
    case DbErrorKind::Unreachable:
        return QStringLiteral("No se puede abrir la base de datos. Revise las conexiones.");
    case DbErrorKind::LoginRefused:
        return QStringLiteral("La base de datos no acepta el usuario o la contraseña.");
    case DbErrorKind::ConnectionLost:
        return QStringLiteral(
            "Se ha perdido la conexión con la base de datos. Vuelva a intentarlo.");
    case DbErrorKind::Constraint:
        return QStringLiteral("La base de datos no admite el cambio: los datos ya existen o "
                              "están en uso.");
    case DbErrorKind::Busy:
        return QStringLiteral("Otro terminal está usando estos datos. Vuelva a intentarlo.");
    case DbErrorKind::Other:
        break;
    }
    return QStringLiteral("Error en la base de datos.");
}

namespace {

// A rule's own message as the database raised it (a trigger's RAISE, a function's EXCEPTION):
// without the words Qt's driver adds ("Unable to fetch row", "QPSQL: Unable to create query")
// nor the server's "ERROR:" and context lines.
QString mensajeDeRegla(const QString &texto)
{
    static const QRegularExpression driver(
        QStringLiteral("(?<=\\S)\\s+(?:QPSQL: |QSQLITE: )?(?:Unable to|No es posible) [^\\n]*$"));
    QString t = texto;
    t.remove(driver);
    t = t.trimmed();
    if (t.startsWith(QLatin1String("ERROR:")))
        t = t.mid(6).trimmed();
    const qsizetype linea = t.indexOf(u'\n');
    return (linea < 0 ? t : t.left(linea)).trimmed();
}

} // namespace

QString DbError::userMessage() const
{
    switch (kind) {
    case DbErrorKind::None:
        return {};
    case DbErrorKind::Unreachable:
    case DbErrorKind::LoginRefused:
    case DbErrorKind::ConnectionLost:
    case DbErrorKind::Busy:
        return userText(kind);
    case DbErrorKind::Constraint:
    case DbErrorKind::Other:
        break;
    }
    const QString tooLong = QStringLiteral("Un texto es más largo de lo que admite su campo.");
    const QString outOfRange = QStringLiteral("Un número está fuera de lo que admite su campo.");
    const QString badValue = QStringLiteral("Un valor no es válido para su campo.");
    const QString keyTaken = QStringLiteral("Ya existe un registro con esa clave.");
    const QString inUse = QStringLiteral(
        "El registro está en uso en otros datos, o falta el registro al que se refiere.");
    const QString missing = QStringLiteral("Falta un dato obligatorio.");
    const QString refused = QStringLiteral("Un valor no cumple las condiciones de su campo.");
    const QString general = userText(DbErrorKind::Other);
    if (isUniqueViolation())
        return keyTaken;
    bool numeric = false;
    const int n = code.toInt(&numeric);
    if (code.size() == 5) {
        // SQLSTATE (SQLite's codes are shorter): the class is its first two characters.
        if (code == QLatin1String("P0001"))
            return mensajeDeRegla(text); // a rule of the database raised its own message
        if (code == QLatin1String("22001"))
            return tooLong;
        if (code == QLatin1String("22003"))
            return outOfRange;
        if (code == QLatin1String("22007") || code == QLatin1String("22008"))
            return QStringLiteral("Una fecha o una hora no es válida.");
        if (code == QLatin1String("23503"))
            return inUse;
        if (code == QLatin1String("23502"))
            return missing;
        if (code == QLatin1String("23514"))
            return refused;
        const QString clase = code.left(2);
        if (clase == QLatin1String("22"))
            return badValue;
        if (clase == QLatin1String("23"))
            return userText(DbErrorKind::Constraint);
        if (clase == QLatin1String("42"))
            return QStringLiteral("La base de datos no reconoce la instrucción: puede que le "
                                  "falte una actualización.");
        if (clase == QLatin1String("53"))
            return QStringLiteral("El servidor de la base de datos no tiene recursos para la "
                                  "operación.");
        if (clase == QLatin1String("57"))
            return QStringLiteral("El servidor de la base de datos ha cancelado la operación.");
        return general;
    }
    if (numeric && code.size() < 5) {
        // SQLite's extended result codes; the primary code is the low byte.
        switch (n) {
        case 1811: // SQLITE_CONSTRAINT_TRIGGER: a rule of the database raised its own message
            return mensajeDeRegla(text);
        case 787: // SQLITE_CONSTRAINT_FOREIGNKEY
            return inUse;
        case 1299: // SQLITE_CONSTRAINT_NOTNULL
            return missing;
        case 275: // SQLITE_CONSTRAINT_CHECK
            return refused;
        default:
            break;
        }
        switch (n & 0xff) {
        case 1: // SQLITE_ERROR: no such table or column, a syntax the engine does not know
            return QStringLiteral("La base de datos no reconoce la instrucción: puede que le "
                                  "falte una actualización.");
        case 18: // SQLITE_TOOBIG
            return tooLong;
        case 20: // SQLITE_MISMATCH
        case 25: // SQLITE_RANGE
            return badValue;
        case 19: // SQLITE_CONSTRAINT
            return userText(DbErrorKind::Constraint);
        case 13: // SQLITE_FULL
            return QStringLiteral("No queda espacio para la base de datos.");
        case 8: // SQLITE_READONLY
            return QStringLiteral("La base de datos es de solo lectura.");
        default:
            break;
        }
    }
    return kind == DbErrorKind::Constraint ? userText(DbErrorKind::Constraint) : general;
}

// Receives the work posted to its thread's events. Owned by its Db: deleting it takes the work
// still waiting along, so none runs on a destroyed Db.
class Db::Housekeeping : public QObject
{
public:
    struct Work : QEvent
    {
        explicit Work(std::function<void()> w)
            : QEvent(kind())
            , work(std::move(w))
        { }
        static QEvent::Type kind()
        {
            static const auto type = QEvent::Type(QEvent::registerEventType());
            return type;
        }
        std::function<void()> work;
    };
    // Below a window's repaint (Qt::LowEventPriority), which then goes first.
    static constexpr int kPriority = Qt::LowEventPriority - 1;

protected:
    bool event(QEvent *e) override
    {
        if (e->type() != Work::kind())
            return QObject::event(e);
        static_cast<Work *>(e)->work();
        return true;
    }
};

Db::Db()
    : m_connectionName(QStringLiteral("kuz-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
{ }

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

bool Db::holdsWriteLock() const
{
    if (m_settings.engine != Engine::SQLite || !inTransaction() || !isOpen())
        return false;
    sqlite3 *h = sqliteHandle(handle());
    return h && sqlite3_txn_state(h, "main") == SQLITE_TXN_WRITE;
}

Status Db::open(const ConnectionSettings &settings)
{
    close();
    m_settings = settings;
    const Status st = openConnection();
    m_reopenable = st.ok();
    m_lastReopenMs = -1;
    return st;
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
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                     .arg(qMax(0, m_settings.lockTimeoutMs)));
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
            // Keepalives end a half-open link to the server as a lost connection instead of
            // a wait for ever; lock_timeout bounds the wait for another connection's locks
            // (0 would mean no bound at all).
            QString options
                = QStringLiteral("connect_timeout=10;keepalives=1;keepalives_idle=30;"
                                 "keepalives_interval=10;keepalives_count=3;"
                                 "tcp_user_timeout=60000;"
                                 "options='-c client_min_messages=warning -c lock_timeout=%1")
                      .arg(qMax(1, m_settings.lockTimeoutMs));
            if (!m_settings.schema.isEmpty())
                options += QStringLiteral(" -c search_path=%1").arg(m_settings.schema);
            options += u'\'';
            db.setConnectOptions(options);
        }
        db.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            m_lastError
                = { classify(e, m_settings.engine, true), e.text(), e.nativeErrorCode(), {} };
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
        // Opening writes nothing to a file that may not be ours; the journal mode is chosen
        // when the database is made, and the file keeps it.
        if (m_settings.createIfMissing)
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // SQLite's default cache of 2 MB holds little of a day's lines and of the history's
        // indexes, so that a Z or a listing reads its pages again from the file. The cache
        // grows only as pages are read, up to this bound.
        exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kSqliteCacheKiB));
        if (!m_lockWait)
            m_lockWait = std::make_shared<SqliteLockWait>();
        m_lockWait->timeoutMs = qMax(0, m_settings.lockTimeoutMs);
        sqlite3_busy_handler(sqliteHandle(handle()), &waitForLock, m_lockWait.get());
        // A commit no longer waits for the copy of the log into the file.
        wal::checkpointsApart(sqliteHandle(handle()));
    } else {
        exec(QStringLiteral(
            "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    }
    return {};
}

void Db::close()
{
    ++m_session;
    m_reopenable = false;
    m_deferred.clear();
    m_readsAfterCommit.clear();
    m_readsBack.clear();
    m_pipelineStatements.clear();
    qDeleteAll(m_statements);
    m_statements.clear();
    m_shapes.clear();
    m_sqliteShapes.clear();
    m_sessionTables.clear();
    m_sessionTablesEmptied.clear();
    m_pendingSessionTables.clear();
    m_transactionDepth = 0;
    m_failedLevels.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (m_settings.engine == Engine::SQLite && db.isOpen())
                wal::closing(sqliteHandle(db));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

Status Db::reconnect()
{
    if (inTransaction())
        return Status::failure(QStringLiteral(
            "No se reconecta con una transacción abierta: la transacción se deshará"));
    close();
    const Status st = openConnection();
    m_reopenable = st.ok();
    if (st.ok() && m_onReopen)
        m_onReopen(*this);
    return st;
}

bool Db::reopenIfLost(const QString &sql)
{
    if (!m_reopenable || inTransaction() || m_streaming)
        return true;
    bool lost = !isOpen() || m_lastError.kind == DbErrorKind::ConnectionLost;
    if (!lost && m_settings.engine == Engine::PostgreSQL) {
        // A session the server ended left its last words and the closed socket behind: read
        // without waiting (the words, then the end), they tell the connection is dead before a
        // statement is sent on it.
        if (PGconn *conn = clientConnection(handle())) {
            for (int i = 0; i < 2 && PQstatus(conn) == CONNECTION_OK && !PQisBusy(conn); ++i)
                PQconsumeInput(conn);
            lost = PQstatus(conn) == CONNECTION_BAD;
            if (lost)
                m_lastError = { DbErrorKind::ConnectionLost,
                    QString::fromUtf8(PQerrorMessage(conn)).trimmed(), {}, sql };
        }
    }
    if (!lost)
        return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastReopenMs >= 0 && now - m_lastReopenMs < kReopenPauseMs && !isOpen()) {
        m_lastError.sql = sql;
        return false;
    }
    qWarning("Conexión con la base de datos perdida; se abre de nuevo (%s)",
        qPrintable(m_lastError.describe()));
    close();
    const Status st = openConnection();
    // Still to be opened again at a later statement, whatever this attempt gave.
    m_reopenable = true;
    if (!st.ok()) {
        m_lastReopenMs = now;
        qWarning("No se puede abrir de nuevo la conexión con la base de datos: %s",
            qPrintable(st.error()));
        if (m_lastError.kind != DbErrorKind::LoginRefused)
            m_lastError.kind = DbErrorKind::Unreachable;
        m_lastError.sql = sql;
        return false;
    }
    m_lastReopenMs = -1;
    qInfo("Conexión con la base de datos abierta de nuevo");
    if (m_onReopen)
        m_onReopen(*this);
    return true;
}

QString Db::connectionNotice(const DbError &error) const
{
    if (m_settings.engine == Engine::SQLite)
        return QStringLiteral("Se ha perdido el acceso a la base de datos SQLite \"%1\": "
                              "compruebe que el fichero exista y que este equipo pueda leerlo y "
                              "escribirlo, y vuelva a intentarlo.")
            .arg(m_settings.dataSource);
    QString host = m_settings.dataSource;
    QString port = QStringLiteral("5432");
    static const QRegularExpression portRe(QStringLiteral(":(\\d+)$"));
    if (const auto m = portRe.match(host); m.hasMatch()) {
        port = m.captured(1);
        host.chop(m.capturedLength());
    }
    if (host.isEmpty())
        host = QStringLiteral("local");
    const QString que = error.kind == DbErrorKind::ConnectionLost
        ? QStringLiteral("Se ha perdido la conexión con el servidor PostgreSQL")
        : QStringLiteral("No se puede conectar con el servidor PostgreSQL");
    return QStringLiteral("%1 \"%2\", puerto %3: compruebe que el servidor esté en marcha y que "
                          "este equipo lo alcance por la red, y vuelva a intentarlo.")
        .arg(que, host, port);
}

QSqlQuery *Db::prepared(const QString &sql)
{
    if (QSqlQuery *q = m_statements.value(sql))
        return q;
    auto *q = new QSqlQuery(handle());
    q->setForwardOnly(true);
    if (m_settings.engine == Engine::PostgreSQL)
        ++m_roundTrips; // the driver's PREPARE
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
    setFailure(
        { classify(error, m_settings.engine, false), error.text(), error.nativeErrorCode(), sql });
    // The user is told what to check; what the driver said, and of which statement, is logged.
    if (m_lastError.kind == DbErrorKind::ConnectionLost)
        qWarning("Conexión con la base de datos perdida: %s", qPrintable(m_lastError.describe()));
}

void Db::setFailure(const DbError &error)
{
    m_lastError = error;
    // PostgreSQL refuses everything after a failure until the transaction (or the savepoint
    // before it) is rolled back, and SQLite would commit the rest: both fail the commit.
    if (!m_failedLevels.empty() && !m_failedLevels.back())
        m_failedLevels.back() = error;
}

void Db::failLevel(size_t level, const DbError &error)
{
    m_lastError = error;
    if (level < m_failedLevels.size() && !m_failedLevels[level])
        m_failedLevels[level] = error;
}

QString Db::failureText() const
{
    if (m_lastError.kind == DbErrorKind::ConnectionLost
        || m_lastError.kind == DbErrorKind::Unreachable)
        return connectionNotice(m_lastError);
    return m_lastError.describe();
}

bool Db::usable(const QString &sql)
{
    if (m_streaming) {
        // The PostgreSQL driver would drop the rest of the rows being streamed.
        qWarning("Db: statement refused while a streamed read is running: %s", qPrintable(sql));
        setFailure({ DbErrorKind::Other,
            QStringLiteral("No se puede ejecutar otra instrucción durante una lectura "
                           "por filas"),
            {}, sql });
        return false;
    }
    if (!reopenIfLost(sql))
        return false;
    if (!isOpen()) {
        setFailure({ DbErrorKind::ConnectionLost, QStringLiteral("La conexión no está abierta"), {},
            sql });
        return false;
    }
    // The writes waiting go first: this statement may read what they wrote.
    return m_deferred.empty() || sendDeferred();
}

bool Db::run(QSqlQuery *q, const QString &sql, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        q->bindValue(i, bindable(params[i]));
    ++m_roundTrips;
    if (!q->exec()) {
        setError(q->lastError(), sql);
        q->finish();
        // A statement that failed because the connection died must be prepared again.
        if (m_lastError.kind == DbErrorKind::ConnectionLost && m_statements.value(sql) == q) {
            m_statements.remove(sql);
            m_shapes.remove(q);
            m_sqliteShapes.remove(q);
            delete q;
        }
        return false;
    }
    m_lastError = {};
    return true;
}

namespace {

// Whether a statement only reads: anything else makes an answer kept from before stale.
bool onlyReads(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*SELECT\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// A vacuum or an analysis changes no row.
bool changesNoRow(const QString &sql)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(VACUUM|ANALYZE)\\b"), QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}

// The kinds of column a kept answer is read in, from the server's text as the driver reads
// them (RowView::value).
bool keptKind(int kind)
{
    switch (kind) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

} // namespace

bool Db::anyLevelFailed() const
{
    return std::any_of(m_failedLevels.begin(), m_failedLevels.end(),
        [](const auto &f) { return f.has_value(); });
}

void Db::readAfterCommit(const QString &sql, const QVariantList &params)
{
    if (m_settings.engine != Engine::PostgreSQL
        || anyLevelFailed())
        return;
    auto kept = keptRead(sql, params);
    if (!kept)
        return;
    m_readsAfterCommit.push_back({ sql, params, std::move(kept->wire), {} });
}

void Db::dropReadsAfterCommit()
{
    m_readsAfterCommit.clear();
    m_readsBack.clear();
}

const Db::RowShape *Db::keptShapeOf(const QString &sql) const
{
    const QSqlQuery *q = m_statements.value(sql);
    if (!q)
        return nullptr;
    const auto it = m_shapes.constFind(q);
    return it == m_shapes.constEnd() ? nullptr : &*it;
}

std::optional<Db::KeptRead> Db::keptRead(const QString &sql, const QVariantList &params) const
{
    const RowShape *shape = keptShapeOf(sql);
    if (!shape || !std::all_of(shape->kinds.begin(), shape->kinds.end(), [](int k) {
            return keptKind(k);
        }))
        return std::nullopt;
    auto wire = toWire(params);
    if (!wire)
        return std::nullopt;
    return KeptRead { shape, std::move(*wire) };
}

std::optional<Db::ReadBack> Db::takeReadBack(const QString &sql, const QVariantList &params)
{
    if (m_readsBack.empty() || m_streaming)
        return std::nullopt;
    // A transaction reads what it locks.
    if (inTransaction()) {
        m_readsBack.clear();
        return std::nullopt;
    }
    for (auto it = m_readsBack.begin(); it != m_readsBack.end(); ++it)
        if (it->sql == sql && it->params == params) {
            const std::shared_ptr<void> result = std::move(it->result);
            m_readsBack.erase(it);
            // Read with its statement's columns, while this connection keeps them.
            const RowShape *shape = keptShapeOf(sql);
            if (!shape
                || PQnfields(static_cast<const PGresult *>(result.get()))
                    != int(shape->kinds.size()))
                return std::nullopt;
            return ReadBack { result, shape, m_statements.value(sql) };
        }
    if (!onlyReads(sql))
        m_readsBack.clear();
    return std::nullopt;
}

Rows Db::keptRows(const void *result, const RowShape &shape, const QSqlQuery &query) const
{
    const auto *r = static_cast<const PGresult *>(result);
    Rows rows;
    for (int row = 0; row < PQntuples(r); ++row) {
        const RowView v(query, shape.dateTimes, &shape.kinds, r, row);
        QSqlRecord record = shape.record;
        for (int i = 0; i < record.count(); ++i)
            record.setValue(i, v.value(i));
        rows.append(std::move(record));
    }
    return rows;
}

void Db::visitKept(const void *result, const RowShape &shape, const QSqlQuery &query,
    const std::function<bool(const RowView &)> &row)
{
    const auto *r = static_cast<const PGresult *>(result);
    m_lastError = {};
    m_streaming = true;
    for (int i = 0; i < PQntuples(r); ++i)
        if (!row(RowView(query, shape.dateTimes, &shape.kinds, r, i)))
            break;
    m_streaming = false;
}

namespace {

// A copy of `shape` (the same columns in the same order) holding the row's values.
QSqlRecord rowInShape(const QSqlRecord &shape, const RowView &v)
{
    QSqlRecord r = shape;
    for (int i = 0; i < r.count(); ++i)
        r.setValue(i, v.value(i));
    return r;
}

} // namespace

Result<Rows> Db::queryAs(const QSqlRecord &shape, const QString &sql, const QVariantList &params)
{
    if (m_settings.engine != Engine::SQLite || shape.isEmpty())
        return query(sql, params);
    Rows rows;
    bool fits = true;
    const Status st = visit(sql, params, [&](const RowView &v) {
        // A statement's columns are the same on every row: counted on the first.
        if (rows.isEmpty()) {
            const int columns = v.m_statement
                ? sqlite3_data_count(static_cast<sqlite3_stmt *>(v.m_statement))
                : v.m_query.record().count();
            if (columns != shape.count()) {
                fits = false;
                return false;
            }
        }
        rows.append(rowInShape(shape, v));
        return true;
    });
    if (!st.ok())
        return Result<Rows>::failureOf(st);
    if (!fits)
        return query(sql, params);
    return rows;
}

Result<Rows> Db::query(const QString &sql, const QVariantList &params)
{
    if (const auto back = takeReadBack(sql, params)) {
        m_lastError = {};
        return keptRows(back->result.get(), *back->shape, *back->query);
    }
    if (!usable(sql))
        return Result<Rows>::failure(failureText(), m_lastError.code);
    QSqlQuery *q = prepared(sql);
    if (!q)
        return Result<Rows>::failure(failureText(), m_lastError.code);
    const bool sqlite = m_settings.engine == Engine::SQLite;
    if (sqlite)
        if (auto kept = querySqliteKept(*q, sql, params))
            return std::move(*kept);
    if (!run(q, sql, params))
        return Result<Rows>::failure(failureText(), m_lastError.code);
    if (sqlite && !m_sqliteShapes.contains(q))
        keepSqliteShape(*q);
    Rows rows;
    RowReader reader(m_settings.engine, keptShape(q));
    while (q->next())
        rows.append(reader.row(*q));
    if (q->lastError().isValid()) {
        setError(q->lastError(), sql);
        q->finish();
        return Result<Rows>::failure(failureText(), m_lastError.code);
    }
    q->finish();
    return rows;
}

void Db::keepSqliteShape(QSqlQuery &q)
{
    // Only a statement that reads: stepping a write behind the driver would leave its row
    // count and last id unread.
    auto *st = sqliteStatement(q);
    const QSqlRecord record = q.record();
    if (!st || !sqlite3_stmt_readonly(st) || record.isEmpty()
        || sqlite3_column_count(st) != record.count())
        return;
    SqliteShape shape { record, {} };
    for (int i = 0; i < record.count(); ++i)
        shape.names.emplace_back(sqlite3_column_name(st, i));
    m_sqliteShapes.insert(&q, std::move(shape));
}

std::optional<Result<Rows>> Db::querySqliteKept(
    QSqlQuery &q, const QString &sql, const QVariantList &params)
{
    const auto it = m_sqliteShapes.constFind(&q);
    if (it == m_sqliteShapes.constEnd())
        return std::nullopt;
    int rc = SQLITE_OK;
    sqlite3_stmt *st = boundStatement(q, params, rc);
    if (!st)
        return std::nullopt;
    const SqliteShape &shape = *it;
    Rows rows;
    bool fits = true;
    const Status s = visitSqlite(q, st, rc, sql, [&](const RowView &v) {
        // SQLite prepares a statement again when the schema changed, its columns with it.
        if (rows.isEmpty()) {
            fits = sqlite3_data_count(st) == int(shape.names.size());
            for (int i = 0; fits && i < int(shape.names.size()); ++i)
                fits = shape.names[size_t(i)] == sqlite3_column_name(st, i);
            if (!fits)
                return false;
        }
        rows.append(rowInShape(shape.record, v));
        return true;
    });
    if (!s.ok())
        return Result<Rows>::failureOf(s);
    if (!fits) {
        m_sqliteShapes.remove(&q);
        return std::nullopt;
    }
    return Result<Rows>(std::move(rows));
}

const Db::RowShape *Db::keptShape(const QSqlQuery *q)
{
    // PostgreSQL fixes the columns of a prepared statement (a change of them is an error, not a
    // new shape), so their description serves every execution. SQLite's driver keeps its own.
    if (m_settings.engine != Engine::PostgreSQL)
        return nullptr;
    auto it = m_shapes.find(q);
    if (it == m_shapes.end())
        it = m_shapes.insert(q, RowReader::shapeOf(q->record(), m_settings.engine));
    return &*it;
}

int RowView::storage(int i) const
{
    auto *st = static_cast<sqlite3_stmt *>(m_statement);
    if (!st)
        return 0;
    if (m_columns < 0)
        m_columns = sqlite3_data_count(st);
    if (i < 0 || i >= m_columns)
        return 0;
    if (size_t(i) >= m_storage.size())
        return sqlite3_column_type(st, i);
    // The class as stored: SQLite leaves it undefined once a read has converted the value.
    qint8 &k = m_storage[size_t(i)];
    if (k == 0)
        k = qint8(sqlite3_column_type(st, i));
    return k;
}

bool RowView::isNull(int i) const
{
    if (m_statement) {
        const int k = storage(i);
        return k == SQLITE_NULL || k == 0;
    }
    // PostgreSQL: the row in hand, as the driver would ask it.
    if (const auto *result = static_cast<const PGresult *>(m_serverRow);
        result && i >= 0 && i < PQnfields(result))
        return PQgetisnull(result, m_rowIndex, i);
    return m_query.isNull(i);
}

namespace {

// A number of the server's text, whole: nullopt when the text is anything else.
template <typename T> std::optional<T> number(const char *text, int length)
{
    const char *end = text + length;
    T v {};
    const auto [at, ec] = std::from_chars(text, end, v);
    if (ec != std::errc() || at != end)
        return std::nullopt;
    return v;
}

// A date of the stored text "yyyy-MM-dd", digits only, read by hand as Qt reads it (QDate
// checks the day); nullopt for any other text. `exacta`: the text is the date and nothing more,
// else a longer text's first ten characters.
template <typename C>
std::optional<QDate> isoDate(const C *c, qsizetype length, bool exacta)
{
    if (length < 10 || (exacta && length != 10) || c[4] != C('-') || c[7] != C('-'))
        return std::nullopt;
    const auto cifras = [c](int desde, int n) {
        int valor = 0;
        for (int k = desde; k < desde + n; ++k) {
            if (c[k] < C('0') || c[k] > C('9'))
                return -1;
            valor = valor * 10 + int(c[k] - C('0'));
        }
        return valor;
    };
    const int y = cifras(0, 4), m = cifras(5, 2), d = cifras(8, 2);
    if (y <= 0 || m < 0 || d < 0)
        return std::nullopt;
    return QDate(y, m, d);
}

} // namespace

QVariant RowView::value(int i) const
{
    // SQLite: the value the driver would have cached for the row, by its storage class (the
    // connection reads reals as doubles).
    if (m_statement) {
        auto *st = static_cast<sqlite3_stmt *>(m_statement);
        switch (storage(i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(st, i)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(st, i));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QByteArray(
                static_cast<const char *>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
        case SQLITE_TEXT: {
            // As UTF-8, the database's own encoding: SQLite's conversion to UTF-16 is slower.
            const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            return QString::fromUtf8(texto, sqlite3_column_bytes(st, i));
        }
        default:
            return QVariant(); // no such column
        }
    }
    // PostgreSQL: whole numbers, reals, texts, dates and times straight from the server's text,
    // as the driver converts them; anything else (date-times, flags) through the driver.
    const char *t = nullptr;
    int length = 0;
    const int kind = m_kinds && i >= 0 && size_t(i) < m_kinds->size() ? (*m_kinds)[size_t(i)] : 0;
    if (kind == QMetaType::Int || kind == QMetaType::LongLong || kind == QMetaType::Double
        || kind == QMetaType::QString || kind == QMetaType::QDate || kind == QMetaType::QTime) {
        switch (raw(i, kind, &t, &length)) {
        case Raw::Null:
            return QVariant(QMetaType(kind));
        case Raw::Text:
            if (kind == QMetaType::QString)
                return QString::fromUtf8(t, length);
            if (kind == QMetaType::QDate) {
                // The server's ISO form read by hand, as Qt reads it; any other by Qt.
                if (const auto d = isoDate(t, length, true))
                    return *d;
                return QDate::fromString(QString::fromLatin1(t, length), Qt::ISODate);
            }
            if (kind == QMetaType::QTime)
                return QTime::fromString(QString::fromLatin1(t, length), Qt::ISODate);
            if (kind == QMetaType::Int) {
                if (const auto n = number<int>(t, length))
                    return *n;
            } else if (kind == QMetaType::LongLong) {
                // As the driver: unsigned unless negative.
                if (t[0] == '-') {
                    if (const auto n = number<qlonglong>(t, length))
                        return *n;
                } else if (const auto n = number<qulonglong>(t, length)) {
                    return *n;
                }
            } else if (const auto n = number<double>(t, length)) {
                return *n;
            }
            break;
        case Raw::Driver:
            break;
        }
    }
    QVariant v = m_query.value(i);
    if (!v.isNull() && std::find(m_dateTimes.begin(), m_dateTimes.end(), i) != m_dateTimes.end())
        v = wallClockOf(v.toDateTime());
    return v;
}

int RowView::rowsInResult() const
{
    const auto *result = static_cast<const PGresult *>(m_serverRow);
    const int rows = result ? PQntuples(result) : 0;
    return rows > 1 ? rows : 0;
}

RowView::Raw RowView::raw(int i, int kind, const char **text, int *length) const
{
    if (!m_serverRow || !m_kinds || i < 0 || size_t(i) >= m_kinds->size()
        || (*m_kinds)[size_t(i)] != kind)
        return Raw::Driver;
    const auto *result = static_cast<const PGresult *>(m_serverRow);
    if (PQgetisnull(result, m_rowIndex, i))
        return Raw::Null;
    *text = PQgetvalue(result, m_rowIndex, i);
    if (length)
        *length = PQgetlength(result, m_rowIndex, i);
    return Raw::Text;
}

// Each reads a Null as the driver's null value converts: 0, an empty number, a null text.
int RowView::toInt(int i) const
{
    if (m_statement) {
        const int k = storage(i);
        if (k == SQLITE_INTEGER)
            return int(sqlite3_column_int64(static_cast<sqlite3_stmt *>(m_statement), i));
        if (k == SQLITE_NULL)
            return 0;
        return value(i).toInt();
    }
    const char *t = nullptr;
    int length = 0;
    switch (raw(i, QMetaType::Int, &t, &length)) {
    case Raw::Null:
        return 0;
    case Raw::Text:
        if (const auto n = number<int>(t, length))
            return *n;
        break;
    case Raw::Driver:
        break;
    }
    return value(i).toInt();
}

qint64 RowView::toLongLong(int i) const
{
    if (m_statement) {
        const int k = storage(i);
        if (k == SQLITE_INTEGER)
            return sqlite3_column_int64(static_cast<sqlite3_stmt *>(m_statement), i);
        if (k == SQLITE_NULL)
            return 0;
        return value(i).toLongLong();
    }
    const char *t = nullptr;
    int length = 0;
    Raw r = raw(i, QMetaType::LongLong, &t, &length);
    if (r == Raw::Driver)
        r = raw(i, QMetaType::Int, &t, &length);
    if (r == Raw::Null)
        return 0;
    if (r == Raw::Text)
        if (const auto n = number<qint64>(t, length))
            return *n;
    return value(i).toLongLong();
}

double RowView::toDouble(int i) const
{
    if (m_statement) {
        const int k = storage(i);
        if (k == SQLITE_FLOAT || k == SQLITE_INTEGER)
            return sqlite3_column_double(static_cast<sqlite3_stmt *>(m_statement), i);
        if (k == SQLITE_NULL)
            return 0;
        return value(i).toDouble();
    }
    const char *t = nullptr;
    int length = 0;
    switch (raw(i, QMetaType::Double, &t, &length)) {
    case Raw::Null:
        return 0;
    case Raw::Text:
        if (const auto n = number<double>(t, length))
            return *n;
        break;
    case Raw::Driver:
        break;
    }
    return value(i).toDouble();
}

QString RowView::toString(int i) const
{
    return toString(i, QString());
}

QString RowView::toString(int i, const QString &same) const
{
    // The text's bytes as the row holds them, lent when they are `same`'s.
    const auto texto = [&same](const char *t, int length) {
        if (!same.isEmpty() && QAnyStringView::equal(QUtf8StringView(t, length), same))
            return same;
        return QString::fromUtf8(t, length);
    };
    if (m_statement) {
        const int k = storage(i);
        if (k == SQLITE_NULL)
            return QString();
        if (k == SQLITE_TEXT) {
            auto *st = static_cast<sqlite3_stmt *>(m_statement);
            return texto(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                sqlite3_column_bytes(st, i));
        }
        return value(i).toString();
    }
    const char *t = nullptr;
    int length = 0;
    switch (raw(i, QMetaType::QString, &t, &length)) {
    case Raw::Null:
        return QString();
    case Raw::Text:
        return texto(t, length);
    case Raw::Driver:
        break;
    }
    return value(i).toString();
}

Result<Importe> RowView::importe(int i, Importe ifNull) const
{
    if (m_statement) {
        const int k = storage(i);
        if (k == SQLITE_NULL)
            return ifNull;
        if (k == SQLITE_FLOAT)
            return Importe::fromDouble(
                sqlite3_column_double(static_cast<sqlite3_stmt *>(m_statement), i));
        // A whole amount (a NUMERIC column keeps 12.0 as 12); one out of range is told as
        // fromVariant tells it.
        qint64 unidades = 0;
        if (k == SQLITE_INTEGER
            && !__builtin_mul_overflow(
                sqlite3_column_int64(static_cast<sqlite3_stmt *>(m_statement), i), Importe::kEscala,
                &unidades)
            && unidades > std::numeric_limits<qint64>::min())
            return Importe::fromUnits(unidades);
        return Importe::fromVariant(value(i), ifNull);
    }
    // The driver reads an amount as a double (the connection's low-precision policy).
    const char *t = nullptr;
    int length = 0;
    switch (raw(i, QMetaType::Double, &t, &length)) {
    case Raw::Null:
        return ifNull;
    case Raw::Text:
        if (const auto n = number<double>(t, length))
            return Importe::fromDouble(*n);
        break;
    case Raw::Driver:
        break;
    }
    return Importe::fromVariant(value(i), ifNull);
}

Status Db::visitSqlite(QSqlQuery &q, void *statement, int bound, const QString &sql,
    const std::function<bool(const RowView &)> &row)
{
    auto *st = static_cast<sqlite3_stmt *>(statement);
    ++m_roundTrips;
    if (bound != SQLITE_OK) {
        setError(sqliteError(st, bound, false), sql);
        return Status::failure(failureText(), m_lastError.code);
    }
    static const std::vector<int> none;
    m_streaming = true;
    int rc = sqlite3_step(st);
    while (rc == SQLITE_ROW) {
        if (!row(RowView(q, none, nullptr, nullptr, 0, st))) {
            rc = SQLITE_DONE;
            break;
        }
        rc = sqlite3_step(st);
    }
    m_streaming = false;
    if (rc != SQLITE_DONE) {
        setError(sqliteError(st, rc, true), sql);
        return Status::failure(failureText(), m_lastError.code);
    }
    sqlite3_reset(st);
    m_lastError = {};
    return {};
}

Status Db::visit(const QString &sql, const QVariantList &params,
    const std::function<bool(const RowView &)> &row, Fetch fetch)
{
    if (const auto back = takeReadBack(sql, params)) {
        visitKept(back->result.get(), *back->shape, *back->query, row);
        return {};
    }
    // Inside a transaction on PostgreSQL the writes waiting and a read this connection knows the
    // columns of go to the server together, in one round trip.
    if (!m_deferred.empty() && canDefer() && !m_streaming)
        if (auto kept = keptRead(sql, params)) {
            const RowShape *shape = kept->shape;
            ReadAfterCommit read { sql, params, std::move(kept->wire), {} };
            if (!sendDeferred({}, nullptr, &read))
                return Status::failure(failureText(), m_lastError.code);
            const auto *r = static_cast<const PGresult *>(read.result.get());
            // Sent one statement at a time (the connection could not take them together),
            // the read runs below; sent with them, it ran there and is not run again.
            if (read.sent && (!r || PQnfields(r) != int(shape->kinds.size()))) {
                setFailure({ DbErrorKind::Other,
                    QStringLiteral("La lectura no devolvió las columnas esperadas"), {}, sql });
                return Status::failure(failureText(), m_lastError.code);
            }
            if (r) {
                visitKept(r, *shape, *m_statements.value(sql), row);
                return {};
            }
        }
    if (!usable(sql))
        return Status::failure(failureText(), m_lastError.code);
    QSqlQuery *q = prepared(sql);
    if (!q)
        return Status::failure(failureText(), m_lastError.code);
    // On SQLite the rows are stepped here and read straight from the statement.
    if (m_settings.engine == Engine::SQLite) {
        int rc = SQLITE_OK;
        if (sqlite3_stmt *st = boundStatement(*q, params, rc))
            return visitSqlite(*q, st, rc, sql, row);
    }
    // The statement is kept for every later read of it, which streams unless told otherwise.
    const bool whole = fetch == Fetch::Whole && m_settings.engine == Engine::PostgreSQL;
    if (whole)
        q->setForwardOnly(false);
    const auto streamAgain = qScopeGuard([&] {
        if (whole)
            q->setForwardOnly(true);
    });
    if (!run(q, sql, params))
        return Status::failure(failureText(), m_lastError.code);
    // Only PostgreSQL's date-times need the description.
    static const std::vector<int> none;
    const RowShape *shape = keptShape(q);
    const std::vector<int> &dateTimes = shape ? shape->dateTimes : none;
    m_streaming = true;
    while (q->next()) {
        // On PostgreSQL the row's values are read from the client library's result as well: the
        // whole result, or in single-row mode one result a row.
        const PGresult *serverRow = nullptr;
        int rowIndex = 0;
        if (shape) {
            const QVariant h = q->result()->handle();
            // Named as the client library's struct or as its PGresult.
            if (h.isValid()
                && (qstrcmp(h.typeName(), "pg_result*") == 0
                    || qstrcmp(h.typeName(), "PGresult*") == 0)) {
                serverRow = *static_cast<PGresult *const *>(h.constData());
                rowIndex = serverRow && PQntuples(serverRow) == 1 ? 0 : q->at();
                if (serverRow && (rowIndex < 0 || rowIndex >= PQntuples(serverRow)))
                    serverRow = nullptr;
            }
        }
        if (!row(RowView(*q, dateTimes, shape ? &shape->kinds : nullptr, serverRow, rowIndex))) {
            m_streaming = false;
            q->finish();
            return {};
        }
    }
    m_streaming = false;
    if (q->lastError().isValid()) {
        setError(q->lastError(), sql);
        q->finish();
        return Status::failure(failureText(), m_lastError.code);
    }
    q->finish();
    return {};
}

Status Db::forEach(const QString &sql, const QVariantList &params,
    const std::function<bool(const QSqlRecord &)> &row)
{
    if (!usable(sql))
        return Status::failure(failureText(), m_lastError.code);
    // A query of its own, forward only: SQLite steps through the rows and the PostgreSQL
    // driver reads them one at a time (single-row mode) instead of the whole result.
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (m_settings.engine == Engine::PostgreSQL)
        ++m_roundTrips;
    if (!q.prepare(sql)) {
        setError(q.lastError(), sql);
        return Status::failure(failureText(), m_lastError.code);
    }
    if (!run(&q, sql, params))
        return Status::failure(failureText(), m_lastError.code);
    m_streaming = true;
    RowReader reader(m_settings.engine);
    while (q.next()) {
        if (!row(reader.row(q))) {
            m_streaming = false;
            q.finish();
            return {};
        }
    }
    m_streaming = false;
    if (q.lastError().isValid()) {
        setError(q.lastError(), sql);
        q.finish();
        return Status::failure(failureText(), m_lastError.code);
    }
    q.finish();
    return {};
}

Result<std::optional<QSqlRecord>> Db::first(const QString &sql, const QVariantList &params)
{
    auto rows = query(sql, params);
    if (!rows.ok())
        return Result<std::optional<QSqlRecord>>::failureOf(rows);
    if (rows->isEmpty())
        return std::optional<QSqlRecord>();
    return std::optional<QSqlRecord>(rows->at(0));
}

Result<QVariant> Db::scalar(const QString &sql, const QVariantList &params)
{
    auto row = first(sql, params);
    if (!row.ok())
        return Result<QVariant>::failureOf(row);
    if (!row.value())
        return QVariant();
    return row.value()->value(0);
}

Result<int> Db::exec(const QString &sql, const QVariantList &params)
{
    if (!m_readsBack.empty() && !changesNoRow(sql))
        m_readsBack.clear();
    if (!usable(sql))
        return Result<int>::failure(failureText(), m_lastError.code);
    if (params.isEmpty() && isUtility(sql)) {
        // Transaction control and settings cannot be prepared on PostgreSQL.
        QSqlQuery q(handle());
        ++m_roundTrips;
        if (!q.exec(sql)) {
            setError(q.lastError(), sql);
            return Result<int>::failure(failureText(), m_lastError.code);
        }
        m_lastError = {};
        return 0;
    }
    QSqlQuery *q = prepared(sql);
    if (!q)
        return Result<int>::failure(failureText(), m_lastError.code);
    if (m_settings.engine == Engine::SQLite) {
        // One step, as the driver's exec takes: a write is done by then.
        int rc = SQLITE_OK;
        if (sqlite3_stmt *st = boundStatement(*q, params, rc)) {
            ++m_roundTrips;
            if (rc != SQLITE_OK) {
                setError(sqliteError(st, rc, false), sql);
                return Result<int>::failure(failureText(), m_lastError.code);
            }
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
                setError(sqliteError(st, rc, true), sql);
                return Result<int>::failure(failureText(), m_lastError.code);
            }
            const int affected = sqlite3_changes(sqlite3_db_handle(st));
            sqlite3_reset(st);
            m_lastError = {};
            return affected;
        }
    }
    if (!run(q, sql, params))
        return Result<int>::failure(failureText(), m_lastError.code);
    const int affected = q->numRowsAffected();
    q->finish();
    return affected;
}

Result<int> Db::execWithoutWaiting(const QString &sql, const QVariantList &params)
{
    if (engine() != Engine::SQLite || inTransaction() || !m_lockWait)
        return exec(sql, params);
    m_lockWait->timeoutMs = 0;
    auto r = exec(sql, params);
    m_lockWait->timeoutMs = qMax(0, m_settings.lockTimeoutMs);
    return r;
}

// A statement's values as the client library takes them: texts the server reads by the
// statement's own parameter types, as the driver's EXECUTE of literals does; bytes as bytes.
// Nothing for a value only the driver's own binding sends (a non-finite number, an unusual type).
std::optional<Db::WireValues> Db::toWire(const QVariantList &params)
{
    const size_t n = size_t(params.size());
    WireValues out;
    out.data.assign(n, QByteArray());
    out.nulls.assign(n, true);
    out.formats.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const QVariant v = bindable(params[qsizetype(i)]);
        if (!v.isValid() || v.isNull())
            continue;
        QByteArray text;
        bool bytes = false;
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
            text = QByteArray::number(v.toLongLong());
            break;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            text = QByteArray::number(v.toULongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            const double d = v.toDouble();
            if (!std::isfinite(d))
                return std::nullopt;
            text = QString::number(d, 'g', QLocale::FloatingPointShortest).toLatin1();
        } break;
        case QMetaType::QString:
            text = v.toString().toUtf8();
            break;
        case QMetaType::QByteArray:
            text = v.toByteArray();
            bytes = true;
            break;
        default:
            return std::nullopt;
        }
        out.data[i] = text;
        out.nulls[i] = false;
        out.formats[i] = bytes ? 1 : 0;
    }
    return out;
}

namespace {

// The most writes that wait together: the server answers each of them only after all were sent,
// and answers that outgrow the socket's buffers would leave both sides waiting for each other.
constexpr size_t kMostDeferred = 1000;

} // namespace

QString Db::keysSelect() const
{
    return m_settings.engine == Engine::PostgreSQL
        ? QStringLiteral("SELECT unnest(CAST(? AS BIGINT[]))")
        : QStringLiteral("SELECT value FROM json_each(?)");
}

QVariant Db::keysValue(const std::vector<qint64> &keys) const
{
    QByteArray text;
    text.reserve(qsizetype(keys.size() * 8 + 2));
    const bool pg = m_settings.engine == Engine::PostgreSQL;
    text += pg ? '{' : '[';
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0)
            text += ',';
        text += QByteArray::number(keys[i]);
    }
    text += pg ? '}' : ']';
    return QString::fromLatin1(text);
}

bool Db::canDefer() const
{
    return m_settings.engine == Engine::PostgreSQL && inTransaction()
        && !anyLevelFailed();
}

Status Db::deferExec(const QString &sql, const QVariantList &params)
{
    m_readsBack.clear();
    std::optional<WireValues> wire;
    if (canDefer() && !isUtility(sql))
        wire = toWire(params);
    if (!wire) {
        auto r = exec(sql, params);
        return r.ok() ? Status() : Status::failureOf(r);
    }
    if (m_streaming || !isOpen()) {
        usable(sql);
        return Status::failure(failureText(), m_lastError.code);
    }
    if (m_deferred.size() >= kMostDeferred && !sendDeferred())
        return Status::failure(failureText(), m_lastError.code);
    m_deferred.push_back({ sql, params, std::move(*wire), m_failedLevels.size() - 1 });
    return {};
}

void appendJsonText(QByteArray &json, const QByteArray &text)
{
    for (const char c : text) {
        if (c == '\0')
            break;
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            json += QByteArrayLiteral("\\u00");
            json += QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
        } else {
            json += c;
        }
    }
}

namespace {

// A name goes into the statement unquoted and keys the list folded to lower case: a quoted or
// mixed-case one would store Null.
bool plainName(const QString &name)
{
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return kPlain.match(name).hasMatch();
}

} // namespace

Status Db::deferInsertRows(
    const QString &table, const QStringList &columns, const std::vector<QVariantList> &rows)
{
    Q_ASSERT(plainName(table));
    Q_ASSERT(std::all_of(columns.begin(), columns.end(), plainName));
    if (rows.empty())
        return {};
    const QString list = columns.join(QStringLiteral(", "));
    if (canDefer()) {
        // The keys as the server names the columns: plain names fold to lower case.
        std::vector<QByteArray> keys;
        for (const QString &c : columns)
            keys.push_back('"' + c.toLower().toUtf8() + QByteArrayLiteral("\":"));
        QByteArray json;
        json.reserve(qsizetype(rows.size() * size_t(columns.size()) * 16));
        json += '[';
        bool asList = true;
        for (size_t i = 0; asList && i < rows.size(); ++i) {
            const std::optional<WireValues> wire = toWire(rows[i]);
            if (!wire || rows[i].size() != columns.size()) {
                asList = false;
                break;
            }
            json += i == 0 ? "{" : ",{";
            for (size_t k = 0; k < keys.size(); ++k) {
                if (wire->formats[k] != 0) {
                    asList = false;
                    break;
                }
                if (k > 0)
                    json += ',';
                json += keys[k];
                if (wire->nulls[k]) {
                    json += "null";
                } else {
                    json += '"';
                    appendJsonText(json, wire->data[k]);
                    json += '"';
                }
            }
            json += '}';
        }
        json += ']';
        if (asList)
            return deferExec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM "
                                            "json_populate_recordset(NULL::%1, CAST(? AS JSON))")
                                 .arg(table, list),
                { QString::fromUtf8(json) });
    }
    QString marks;
    for (qsizetype k = 0; k < columns.size(); ++k)
        marks += k == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, list, marks);
    for (const QVariantList &row : rows)
        if (Status st = deferExec(sql, row); !st.ok())
            return st;
    return {};
}

namespace {

// The failure a pipelined statement answered with (the server skips everything after it up to
// the sync, answering PIPELINE_ABORTED).
DbError falloEnCadena(PGresult *r, const QString &sql)
{
    const QString code = QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE));
    const QString text = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    const QSqlError e(QString(), text, QSqlError::StatementError, code);
    return DbError { classify(e, Engine::PostgreSQL, false), text, code, sql };
}

// Reads the sync's answer and leaves pipeline mode; results left over (a connection that broke
// mid-way) are dropped so that the driver finds the connection as it left it.
void cierraCadena(PGconn *conn, bool sending)
{
    if (sending)
        if (PGresult *r = PQgetResult(conn)) // the sync
            PQclear(r);
    if (PQexitPipelineMode(conn) != 1) {
        while (PGresult *r = PQgetResult(conn))
            PQclear(r);
        PQexitPipelineMode(conn);
    }
}

// Reads the answers of the `count` statements put on the pipeline, in order: each result of the
// i-th goes to `answer(i, r)`, which says whether it keeps `r` (freed otherwise) and records a
// failure in `failure`. Then leaves pipeline mode. A pipeline that could not be sent, or a
// connection that broke on the way, fails for `sql` as a lost connection.
template <typename Answer>
void leeCadena(PGconn *conn, bool sending, size_t count, Answer &&answer,
    std::optional<DbError> &failure, const QString &sql)
{
    for (size_t i = 0; sending && i < count; ++i) {
        while (PGresult *r = PQgetResult(conn)) {
            if (!answer(i, r))
                PQclear(r);
            if (PQstatus(conn) == CONNECTION_BAD)
                break;
        }
    }
    cierraCadena(conn, sending);
    if (!failure && (!sending || PQstatus(conn) == CONNECTION_BAD))
        failure = DbError { DbErrorKind::ConnectionLost,
            QString::fromUtf8(PQerrorMessage(conn)).trimmed(), {}, sql };
    if (failure && PQstatus(conn) == CONNECTION_BAD)
        failure->kind = DbErrorKind::ConnectionLost;
}

} // namespace

Result<std::vector<int>> Db::execEach(const QString &sql, const std::vector<QVariantList> &sets)
{
    m_readsBack.clear();
    using Filas = Result<std::vector<int>>;
    std::vector<int> affected;
    affected.reserve(sets.size());
    std::vector<WireValues> wires;
    bool pipeline = sets.size() > 1 && canDefer() && !isUtility(sql);
    for (size_t i = 0; pipeline && i < sets.size(); ++i) {
        auto w = toWire(sets[i]);
        if (!w)
            pipeline = false;
        else
            wires.push_back(std::move(*w));
    }
    if (pipeline && !usable(sql)) // the writes waiting go first
        return Filas::failure(failureText(), m_lastError.code);
    PGconn *conn = pipeline ? clientConnection(handle()) : nullptr;
    if (!conn || PQisBusy(conn) || PQtransactionStatus(conn) != PQTRANS_INTRANS
        || PQpipelineStatus(conn) != PQ_PIPELINE_OFF) {
        for (const QVariantList &v : sets) {
            auto r = exec(sql, v);
            if (!r.ok())
                return Filas::failureOf(r);
            affected.push_back(*r);
        }
        return affected;
    }

    bool sending = PQenterPipelineMode(conn) == 1;
    ++m_roundTrips;
    QHash<QString, QByteArray> madeHere;
    QByteArray made;
    for (const WireValues &w : wires) {
        QByteArray name;
        sending = sending && sendPrepared(conn, sql, w, madeHere, name);
        if (!name.isEmpty())
            made = name;
    }
    sending = sending && PQpipelineSync(conn) == 1;

    std::optional<DbError> failure;
    const size_t answers = wires.size() + (made.isEmpty() ? 0 : 1);
    leeCadena(
        conn, sending, answers,
        [&](size_t a, PGresult *r) {
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
                if (!made.isEmpty() && a == 0)
                    m_pipelineStatements.insert(sql, made);
                else
                    affected.push_back(QByteArray(PQcmdTuples(r)).toInt());
            } else if (st == PGRES_FATAL_ERROR && !failure) {
                failure = falloEnCadena(r, sql);
            }
            return false;
        },
        failure, sql);
    if (failure) {
        setFailure(*failure);
        return Filas::failure(failureText(), m_lastError.code);
    }
    m_lastError = {};
    return affected;
}

bool Db::sendPrepared(PGconn *conn, const QString &sql, const WireValues &wire,
    QHash<QString, QByteArray> &madeHere, QByteArray &made)
{
    QByteArray name = m_pipelineStatements.value(sql, madeHere.value(sql));
    if (name.isEmpty()) {
        name = "kuz_w" + QByteArray::number(++m_pipelineNames);
        made = name;
        madeHere.insert(sql, name);
        if (PQsendPrepare(conn, name.constData(), numberedPlaceholders(sql).constData(), 0, nullptr)
            != 1)
            return false;
    }
    const size_t n = wire.data.size();
    std::vector<const char *> values(n, nullptr);
    std::vector<int> lengths(n, 0);
    for (size_t k = 0; k < n; ++k)
        if (!wire.nulls[k]) {
            values[k] = wire.data[k].constData();
            lengths[k] = int(wire.data[k].size());
        }
    return PQsendQueryPrepared(conn, name.constData(), int(n), values.data(), lengths.data(),
               wire.formats.data(), 0)
        == 1;
}

bool Db::sendDeferredOneByOne(const QString &tail, bool *tailDone)
{
    const std::vector<DeferredWrite> writes = std::move(m_deferred);
    m_deferred.clear();
    for (const DeferredWrite &w : writes) {
        if (w.control) {
            if (!control(w.sql).ok()) {
                failLevel(w.level, m_lastError);
                return false;
            }
            continue;
        }
        // The write fails its own level, which may be below the open one.
        const bool openFailed = m_failedLevels.back().has_value();
        if (!exec(w.sql, w.params).ok()) {
            if (!openFailed && w.level + 1 < m_failedLevels.size()) {
                m_failedLevels.back().reset();
                failLevel(w.level, m_lastError);
            }
            return false;
        }
    }
    if (tail.isEmpty())
        return true;
    const bool ok = control(tail).ok();
    if (tailDone)
        *tailDone = ok;
    return ok;
}

bool Db::sendDeferred(const QString &tail, bool *tailDone, ReadAfterCommit *read)
{
    if (tailDone)
        *tailDone = false;
    PGconn *conn = m_settings.engine == Engine::PostgreSQL && isOpen() && !m_streaming
        ? clientConnection(handle())
        : nullptr;
    // Only a connection at rest inside its transaction: rows of a read the driver still holds
    // would be lost. The driver leaves the end of its last answer unread until its next
    // statement: reading what has arrived (PQisBusy) first lets the library see it.
    const bool busy = conn && PQisBusy(conn);
    // A transaction whose BEGIN waits here is still idle on the server.
    const PGTransactionStatusType estado
        = m_deferred.empty() || !m_deferred.front().begins ? PQTRANS_INTRANS : PQTRANS_IDLE;
    if (!conn || busy || PQtransactionStatus(conn) != estado
        || PQpipelineStatus(conn) != PQ_PIPELINE_OFF)
        return sendDeferredOneByOne(tail, tailDone);

    const std::vector<DeferredWrite> writes = std::move(m_deferred);
    m_deferred.clear();
    struct Sent
    {
        int write; // -1: the tail (COMMIT or RELEASE), or a read after it
        QByteArray prepared; // a statement made here, recorded once the server made it
        int read = -1; // a read after the COMMIT (m_readsAfterCommit)
        bool setting = false; // the plan mode set around those reads, whose answer says nothing
        bool asked = false; // `read`, the statement that asked for the writes to go
    };
    std::vector<ReadAfterCommit> reads;
    if (tail == QLatin1String("COMMIT")) {
        reads = std::move(m_readsAfterCommit);
        m_readsAfterCommit.clear();
    }
    std::vector<Sent> sent;
    QHash<QString, QByteArray> madeHere;
    bool sending = PQenterPipelineMode(conn) == 1;
    ++m_roundTrips;
    for (size_t i = 0; sending && i < writes.size(); ++i) {
        const DeferredWrite &w = writes[i];
        if (w.control) {
            const QByteArray text = w.sql.toUtf8();
            sending = PQsendQueryParams(
                          conn, text.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
                == 1;
            sent.push_back({ int(i), {} });
            continue;
        }
        QByteArray made;
        sending = sendPrepared(conn, w.sql, w.wire, madeHere, made);
        if (!made.isEmpty())
            sent.push_back({ int(i), made });
        sent.push_back({ int(i), {} });
    }
    if (sending && read && tail.isEmpty()) {
        QByteArray made;
        sending = sendPrepared(conn, read->sql, read->wire, madeHere, made);
        read->sent = true;
        if (!made.isEmpty())
            sent.push_back({ -1, made, -1, false, true });
        sent.push_back({ -1, {}, -1, false, true });
    }
    const QByteArray tailText = tail.toUtf8();
    if (sending && !tail.isEmpty()) {
        sending = PQsendQueryParams(
                      conn, tailText.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
            == 1;
        sent.push_back({ -1, {} });
    }
    // The reads wanted after the COMMIT, in its round trip. They read a document just written
    // by its keys, which the planner's statistics have not seen yet: the estimate for them is
    // then below the one without them, and PostgreSQL would plan each afresh (0.15 ms a read)
    // rather than take the plan it keeps. Set for these reads only: the SET, the reads and the
    // RESET are one implicit transaction, which undoes the SET if any of them fails.
    const auto ajusta = [&](const char *sql) {
        sending = sending
            && PQsendQueryParams(conn, sql, 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
        sent.push_back({ -1, {}, -1, true });
    };
    const bool leeTrasCommit = !tail.isEmpty() && !reads.empty();
    if (leeTrasCommit)
        ajusta("SET plan_cache_mode = force_generic_plan");
    for (size_t i = 0; sending && !tail.isEmpty() && i < reads.size(); ++i) {
        QByteArray made;
        sending = sendPrepared(conn, reads[i].sql, reads[i].wire, madeHere, made);
        if (!made.isEmpty())
            sent.push_back({ -1, made, int(i) });
        sent.push_back({ -1, {}, int(i) });
    }
    if (leeTrasCommit)
        ajusta("RESET plan_cache_mode");
    sending = sending && PQpipelineSync(conn) == 1;

    std::optional<DbError> failure;
    size_t failedLevel = m_failedLevels.empty() ? 0 : m_failedLevels.size() - 1;
    bool failedAtTail = false;
    bool tailRan = false;
    const auto sqlOf = [&](int write) { return write < 0 ? tail : writes[size_t(write)].sql; };
    leeCadena(
        conn, sending, sent.size(),
        [&](size_t i, PGresult *r) {
            const Sent &s = sent[i];
            const ExecStatusType st = PQresultStatus(r);
            if (s.setting) {
                // Nothing to keep: a failure there only leaves the reads unkept.
            } else if (s.asked) {
                // Inside the transaction: its failure is the transaction's, as any read's.
                if (st == PGRES_COMMAND_OK && !s.prepared.isEmpty())
                    m_pipelineStatements.insert(read->sql, s.prepared);
                else if (st == PGRES_TUPLES_OK && s.prepared.isEmpty()) {
                    read->result = std::shared_ptr<void>(
                        r, [](void *p) { PQclear(static_cast<PGresult *>(p)); });
                    return true;
                } else if (st == PGRES_FATAL_ERROR && !failure) {
                    failure = falloEnCadena(r, read->sql);
                    failedLevel = m_failedLevels.size() - 1;
                }
            } else if (s.read >= 0) {
                // After the COMMIT: a read that fails fails nothing, it is only not kept.
                if (st == PGRES_COMMAND_OK && !s.prepared.isEmpty())
                    m_pipelineStatements.insert(reads[size_t(s.read)].sql, s.prepared);
                else if (st == PGRES_TUPLES_OK && tailRan && s.prepared.isEmpty()) {
                    reads[size_t(s.read)].result = std::shared_ptr<void>(
                        r, [](void *p) { PQclear(static_cast<PGresult *>(p)); });
                    return true;
                }
            } else if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
                if (!s.prepared.isEmpty())
                    m_pipelineStatements.insert(writes[size_t(s.write)].sql, s.prepared);
                else if (s.write < 0)
                    tailRan = true;
            } else if (st == PGRES_FATAL_ERROR && !failure) {
                failure = falloEnCadena(r, sqlOf(s.write));
                failedAtTail = s.write < 0;
                if (s.write >= 0)
                    failedLevel = writes[size_t(s.write)].level;
            }
            return false;
        },
        failure, sqlOf(sent.empty() ? -1 : sent.front().write));
    if (failure) {
        if (failedAtTail)
            m_lastError = *failure; // the caller handles its own statement's failure
        else
            failLevel(failedLevel, *failure);
        return false;
    }
    m_lastError = {};
    if (tailDone)
        *tailDone = tailRan;
    for (ReadAfterCommit &rd : reads)
        if (rd.result)
            m_readsBack.push_back(std::move(rd));
    return true;
}

Db::Pipelined Db::beginWithReads(
    const QString &begin, const std::vector<Read> &reads, std::vector<Rows> &rows)
{
    PGconn *conn = m_settings.engine == Engine::PostgreSQL && isOpen() && !m_streaming
            && m_deferred.empty() && !reads.empty()
        ? clientConnection(handle())
        : nullptr;
    if (!conn || PQisBusy(conn) || PQtransactionStatus(conn) != PQTRANS_IDLE
        || PQpipelineStatus(conn) != PQ_PIPELINE_OFF)
        return Pipelined::NotSent;
    // Each read is read with its statement's columns, known once it ran on this connection.
    std::vector<WireValues> wires;
    std::vector<const RowShape *> shapes;
    for (const Read &read : reads) {
        auto kept = keptRead(read.sql, read.params);
        if (!kept)
            return Pipelined::NotSent;
        shapes.push_back(kept->shape);
        wires.push_back(std::move(kept->wire));
    }
    m_readsBack.clear();
    rows.assign(reads.size(), Rows());

    struct Sent
    {
        int read; // -1: the BEGIN
        QByteArray prepared; // a statement made here, recorded once the server made it
    };
    std::vector<Sent> sent;
    QHash<QString, QByteArray> madeHere;
    bool sending = PQenterPipelineMode(conn) == 1;
    ++m_roundTrips;
    const QByteArray beginText = begin.toUtf8();
    sending = sending
        && PQsendQueryParams(conn, beginText.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0)
            == 1;
    sent.push_back({ -1, {} });
    for (size_t i = 0; sending && i < reads.size(); ++i) {
        QByteArray made;
        sending = sendPrepared(conn, reads[i].sql, wires[i], madeHere, made);
        if (!made.isEmpty())
            sent.push_back({ int(i), made });
        sent.push_back({ int(i), {} });
    }
    sending = sending && PQpipelineSync(conn) == 1;

    std::optional<DbError> failure;
    leeCadena(
        conn, sending, sent.size(),
        [&](size_t i, PGresult *r) {
            const Sent &s = sent[i];
            const ExecStatusType st = PQresultStatus(r);
            const QString &sql = s.read < 0 ? begin : reads[size_t(s.read)].sql;
            if (st == PGRES_COMMAND_OK && !s.prepared.isEmpty())
                m_pipelineStatements.insert(sql, s.prepared);
            else if (st == PGRES_TUPLES_OK && s.read >= 0 && !failure)
                rows[size_t(s.read)] = keptRows(
                    r, *shapes[size_t(s.read)], *m_statements.value(reads[size_t(s.read)].sql));
            else if (st == PGRES_FATAL_ERROR && !failure)
                failure = falloEnCadena(r, sql);
            return false;
        },
        failure, begin);
    if (failure) {
        m_lastError = *failure;
        rows.assign(reads.size(), Rows());
        const PGTransactionStatusType t = PQtransactionStatus(conn);
        return t == PQTRANS_INTRANS || t == PQTRANS_INERROR ? Pipelined::FailedInside
                                                            : Pipelined::Failed;
    }
    m_lastError = {};
    return Pipelined::Begun;
}

Result<QVariant> Db::insertReturning(const QString &sql, const QVariantList &params)
{
    return scalar(sql, params);
}

QString Db::mapDdl(const QString &ddl, Engine engine)
{
    QString out = ddl;
    // The column type IDENTITY; PostgreSQL's own "AS IDENTITY" (an engine's file) stays.
    static const QRegularExpression identity(
        QStringLiteral("(?<!\\bAS\\s)\\bIDENTITY\\b"), QRegularExpression::CaseInsensitiveOption);
    out.replace(identity,
        engine == Engine::SQLite
            ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
            : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    // Raw bytes (print jobs): PostgreSQL has no BLOB type.
    if (engine == Engine::PostgreSQL) {
        static const QRegularExpression blob(
            QStringLiteral("\\bBLOB\\b"), QRegularExpression::CaseInsensitiveOption);
        out.replace(blob, QStringLiteral("BYTEA"));
    }
    return out;
}

Status Db::runScript(const QString &script)
{
    m_readsBack.clear();
    if (!usable(QStringLiteral("(script)")))
        return Status::failure(failureText(), m_lastError.code);
    for (const QString &statement : splitSqlScript(script)) {
        const QString sql = mapDdl(statement, m_settings.engine);
        QSqlQuery q(handle());
        ++m_roundTrips;
        if (!q.exec(sql)) {
            setError(q.lastError(), sql);
            return Status::failure(failureText(), m_lastError.code);
        }
    }
    // Table shapes changed: statements prepared before may no longer fit.
    qDeleteAll(m_statements);
    m_statements.clear();
    m_shapes.clear();
    m_sqliteShapes.clear();
    return {};
}

Status Db::applySchema(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return Status::failure(QStringLiteral("No hay ficheros SQL en ") + folder);
    for (const QString &name : files) {
        // As the schema's: a file written for one engine is left out on the other.
        if (const auto own = engineOfFile(name); own && *own != engine())
            continue;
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
        ? QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN ('table','view') AND "
                         "lower(name) = lower(?)")
        : QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                         "current_schema() AND lower(table_name) = lower(?)");
    auto n = scalar(sql, { table });
    if (!n.ok())
        return Result<bool>::failure(n.error());
    return n->toInt() > 0;
}

Result<QHash<QString, int>> Db::textLengths(const QString &table)
{
    QHash<QString, int> lengths;
    if (m_settings.engine == Engine::SQLite) {
        auto rows = query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), { table });
        if (!rows.ok())
            return Result<QHash<QString, int>>::failureOf(rows);
        static const QRegularExpression declared(
            QStringLiteral("^\\s*(VARCHAR|CHAR|CHARACTER VARYING|CHARACTER|NVARCHAR|NCHAR)\\s*"
                           "\\(\\s*(\\d+)\\s*\\)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QSqlRecord &r : *rows) {
            const auto m = declared.match(r.value(1).toString());
            if (m.hasMatch())
                lengths.insert(r.value(0).toString().toLower(), m.captured(2).toInt());
        }
        return lengths;
    }
    auto rows = query(QStringLiteral("SELECT column_name, character_maximum_length FROM "
                                     "information_schema.columns WHERE table_schema = "
                                     "current_schema() AND lower(table_name) = lower(?) AND "
                                     "character_maximum_length IS NOT NULL"),
        { table });
    if (!rows.ok())
        return Result<QHash<QString, int>>::failureOf(rows);
    for (const QSqlRecord &r : *rows)
        lengths.insert(r.value(0).toString().toLower(), r.value(1).toInt());
    return lengths;
}

Status Db::sessionTable(const QString &name, const QString &create)
{
    const QString key = name.toLower();
    if (m_sessionTables.contains(key))
        return {};
    for (const auto &pending : m_pendingSessionTables)
        if (pending.first == key)
            return {};
    auto made = exec(create);
    if (!made.ok())
        return Status::failureOf(made);
    if (inTransaction())
        m_pendingSessionTables.emplace_back(key, m_failedLevels.size());
    else
        m_sessionTables.insert(key);
    return {};
}

void Db::sessionTableEmptied(const QString &name, SessionPages pages)
{
    if (m_settings.engine != Engine::PostgreSQL)
        return;
    const QString key = name.toLower();
    // Only a table this session made: the name then is one the program wrote.
    if (!m_sessionTables.contains(key))
        return;
    int &emptied = m_sessionTablesEmptied[key];
    if (++emptied < kEmptiedBeforeVacuum)
        return;
    emptied = 0;
    // A temporary table: only this connection can vacuum it.
    whenEventsProcessed([this, key, pages, session = m_session] {
        whenIdle([this, key, pages, session] {
            if (session != m_session || !m_sessionTables.contains(key))
                return; // closed or opened again since: gone, or a new, empty table
            // Housekeeping: a failure leaves the table as it was, and the next round tries again.
            const DbError keep = m_lastError;
            (void)exec((pages == SessionPages::Keep ? QStringLiteral("VACUUM (TRUNCATE false) ")
                                                    : QStringLiteral("VACUUM "))
                + key);
            m_lastError = keep;
        });
    });
}

void Db::whenIdle(std::function<void()> work)
{
    if (!inTransaction()) {
        work();
        return;
    }
    m_idleWork.push_back(std::move(work));
}

void Db::whenEventsProcessed(std::function<void()> work)
{
    // A thread out of its event loop (a pool's worker has a dispatcher, yet never processes
    // its events) would never get to it.
    QThread *thread = QThread::currentThread();
    if (thread->loopLevel() == 0 || (m_housekeeping && m_housekeeping->thread() != thread)) {
        whenIdle(std::move(work));
        return;
    }
    if (!m_housekeeping)
        m_housekeeping = std::make_unique<Housekeeping>();
    QCoreApplication::postEvent(
        m_housekeeping.get(), new Housekeeping::Work(std::move(work)), Housekeeping::kPriority);
}

void Db::endTransaction()
{
    if (m_transactionDepth > 0)
        --m_transactionDepth;
    if (!inTransaction())
        m_failedLevels.clear();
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
        return wallClockOf(v.toDateTime()).date();
    // Read in place: listings take thousands of dates from their stored text. The stored form
    // (ten ASCII digits and dashes) is read by hand, as Qt reads it; any other text by Qt.
    const QString s = v.toString();
    if (const auto d = isoDate(reinterpret_cast<const char16_t *>(s.utf16()), s.size(), false))
        return *d;
    return QDate::fromString(QStringView(s).left(10), Qt::ISODate);
}

QTime Db::toTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    if (v.typeId() == QMetaType::QDateTime)
        return wallClockOf(v.toDateTime()).time();
    QString s = v.toString();
    if (s.size() > 10 && (s.at(10) == u' ' || s.at(10) == u'T'))
        return toDateTime(v).time(); // a date-time read as a time, as PostgreSQL gives it
    // "HH:MM:SS", as every time is stored, read by hand (a day's lines hold thousands); any other
    // text as Qt reads it.
    if (s.size() == 8 && s.at(2) == u':' && s.at(5) == u':') {
        const auto dos = [&s](int i) {
            const char16_t a = s.at(i).unicode(), b = s.at(i + 1).unicode();
            return a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9' ? (a - u'0') * 10 + (b - u'0')
                                                                    : -1;
        };
        const int h = dos(0), m = dos(3), seg = dos(6);
        if (h >= 0 && m >= 0 && seg >= 0 && QTime::isValid(h, m, seg))
            return QTime(h, m, seg);
    }
    QTime t = QTime::fromString(s, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QTime::fromString(s, Qt::ISODate);
    return t;
}

QDateTime Db::toDateTime(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return wallClockOf(v.toDateTime());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    const QString s = v.toString();
    if (s.size() == 10)
        return QDate::fromString(s, Qt::ISODate).startOfDay();
    if (s.size() < 19 || (s.at(10) != u' ' && s.at(10) != u'T'))
        return {};
    return localDateTime(QDate::fromString(s.left(10), Qt::ISODate), toTime(s.mid(11)));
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

Result<int> Db::control(const QString &sql)
{
    if (!m_readsBack.empty() && !changesNoRow(sql))
        m_readsBack.clear();
    if (!m_streaming && !reopenIfLost(sql))
        return Result<int>::failure(failureText(), m_lastError.code);
    if (m_streaming || !isOpen()) {
        m_lastError = { DbErrorKind::ConnectionLost, QStringLiteral("La conexión no está abierta"),
            {}, sql };
        return Result<int>::failure(failureText(), m_lastError.code);
    }
    QSqlQuery q(handle());
    ++m_roundTrips;
    if (!q.exec(sql)) {
        const QSqlError e = q.lastError();
        m_lastError = { classify(e, m_settings.engine, false), e.text(), e.nativeErrorCode(), sql };
        return Result<int>::failure(failureText(), m_lastError.code);
    }
    return 0;
}

Transaction::Transaction(Db &db)
    : Transaction(db,
        db.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"))
{ }

namespace {
// The connections of this process inside SQLite's BEGIN IMMEDIATE, waiting for the lock.
std::atomic<int> g_escritoresEsperando { 0 };

// Counts its connection among the waiting writers while a BEGIN IMMEDIATE is sent.
class EsperaEscritura
{
public:
    explicit EsperaEscritura(bool escritura)
        : m_escritura(escritura)
    {
        if (m_escritura)
            ++g_escritoresEsperando;
    }
    ~EsperaEscritura()
    {
        if (m_escritura)
            --g_escritoresEsperando;
    }
    EsperaEscritura(const EsperaEscritura &) = delete;
    EsperaEscritura &operator=(const EsperaEscritura &) = delete;

private:
    bool m_escritura;
};

bool esEscrituraSQLite(const Db &db, const QString &begin)
{
    return db.engine() == Engine::SQLite && begin.contains(u"IMMEDIATE");
}
} // namespace

int escritoresEsperando()
{
    return g_escritoresEsperando.load();
}

bool Transaction::nested()
{
    if (!m_db.inTransaction())
        return false;
    m_error = QStringLiteral("Ya hay una transacción abierta en esta conexión");
    return true;
}

void Transaction::opened()
{
    m_active = true;
    ++m_db.m_transactionDepth;
    m_db.m_failedLevels.assign(1, std::nullopt);
}

Transaction::Transaction(Db &db, const QString &begin)
    : m_db(db)
{
    if (nested())
        return;
    // A BEGIN that waits with the writes finds the connection as one sent now would: opened
    // again if it was lost. Where it cannot wait it goes now, and fails as one sent now.
    if (begin.isEmpty() && !db.m_streaming && db.reopenIfLost(QStringLiteral("BEGIN"))
        && db.isOpen()) {
        db.m_readsBack.clear();
        db.m_deferred.push_back({ QStringLiteral("BEGIN"), {}, {}, 0, 0, true, true });
    } else {
        const EsperaEscritura espera(esEscrituraSQLite(db, begin));
        if (auto r = db.control(begin.isEmpty() ? QStringLiteral("BEGIN") : begin); !r.ok()) {
            m_error = r.error();
            return;
        }
    }
    db.m_lastError = {};
    opened();
}

Transaction::Transaction(Db &db, const std::vector<Db::Read> &reads, std::vector<Rows> &rows)
    : m_db(db)
{
    rows.assign(reads.size(), Rows());
    if (nested())
        return;
    const QString begin
        = db.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    const Db::Pipelined enCadena = db.beginWithReads(begin, reads, rows);
    if (enCadena == Db::Pipelined::Failed) {
        m_error = db.failureText();
        return;
    }
    if (enCadena == Db::Pipelined::NotSent) {
        const EsperaEscritura espera(esEscrituraSQLite(db, begin));
        auto r = db.control(begin);
        if (!r.ok()) {
            m_error = r.error();
            return;
        }
        db.m_lastError = {};
    }
    // Open as far as the server is concerned, even where a read failed after the BEGIN: the
    // roll-back below ends it.
    opened();
    if (enCadena == Db::Pipelined::FailedInside) {
        const DbError failure = db.m_lastError;
        m_error = db.failureText();
        rollback();
        db.m_lastError = failure;
        return;
    }
    for (size_t i = 0; enCadena == Db::Pipelined::NotSent && i < reads.size(); ++i) {
        auto r = db.query(reads[i].sql, reads[i].params);
        if (!r.ok()) {
            const DbError failure = db.m_lastError;
            m_error = r.error();
            rollback();
            rows.assign(reads.size(), Rows());
            db.m_lastError = failure;
            return;
        }
        rows[i] = std::move(*r);
    }
}

Transaction::Transaction(Db &db, Begin begin)
    : Transaction(db,
        begin == Begin::WithFirstStatement && db.engine() == Engine::PostgreSQL
            ? QString()
            : (db.engine() == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE")
                                             : QStringLiteral("BEGIN")))
{ }

JoinedTransaction::JoinedTransaction(Db &db, const QString &savepoint)
{
    if (db.inTransaction())
        m_savepoint.emplace(db, savepoint);
    else
        m_own.emplace(db);
}

bool JoinedTransaction::active() const
{
    return m_own ? m_own->active() : m_savepoint->active();
}

const QString &JoinedTransaction::error() const
{
    return m_own ? m_own->error() : m_savepoint->error();
}

Status JoinedTransaction::commit()
{
    return m_own ? m_own->commit() : m_savepoint->release();
}

Transaction::~Transaction()
{
    rollback();
}

Status Transaction::commit()
{
    if (!m_active)
        return Status::failure(
            m_error.isEmpty() ? QStringLiteral("La transacción no está abierta") : m_error);
    // The writes still waiting go with the COMMIT, in its round trip.
    bool committed = false;
    bool commitSent = false;
    if ((!m_db.m_deferred.empty() || !m_db.m_readsAfterCommit.empty())
        && !m_db.transactionFailed()) {
        m_db.sendDeferred(QStringLiteral("COMMIT"), &committed);
        commitSent = !m_db.transactionFailed();
    }
    m_db.m_readsAfterCommit.clear();
    if (m_db.transactionFailed()) {
        const DbError failure = *m_db.m_failedLevels.front();
        const bool conexion = failure.kind == DbErrorKind::ConnectionLost
            || failure.kind == DbErrorKind::Unreachable;
        m_error
            = QStringLiteral("Se deshace la transacción: falló una instrucción dentro de ella: ")
            + (conexion ? m_db.connectionNotice(failure) : failure.describe());
        rollback();
        m_db.m_lastError = failure; // the caller tells the user what failed, not the rollback
        return Status::failure(m_error, failure.code);
    }
    if (!commitSent)
        committed = m_db.control(QStringLiteral("COMMIT")).ok();
    if (!committed) {
        m_error = m_db.failureText();
        const DbError failure = m_db.m_lastError;
        rollback();
        m_db.m_lastError = failure;
        return Status::failure(m_error, failure.code);
    }
    m_active = false;
    for (const auto &pending : m_db.m_pendingSessionTables)
        m_db.m_sessionTables.insert(pending.first);
    m_db.m_pendingSessionTables.clear();
    m_db.endTransaction();
    return {};
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    // A BEGIN still waiting never reached the server: nothing there to roll back.
    const bool begun = m_db.m_deferred.empty() || !m_db.m_deferred.front().begins;
    m_db.m_deferred.clear();
    m_db.m_readsAfterCommit.clear();
    m_db.m_readsBack.clear();
    const DbError keep = m_db.m_lastError;
    if (begun && m_db.isOpen())
        m_db.control(QStringLiteral("ROLLBACK"));
    m_db.m_lastError = keep;
    m_db.m_pendingSessionTables.clear();
    m_db.endTransaction();
}

Savepoint::Savepoint(Db &db, const QString &name)
    : m_db(db)
    , m_name(name)
{
    Q_ASSERT(!name.isEmpty() && name.at(0).isLetter());
    // Outside a transaction SQLite would open one of its own that nobody commits, and
    // PostgreSQL would autocommit whatever follows.
    if (!db.inTransaction()) {
        m_error
            = QStringLiteral("El punto de guardado %1 necesita una transacción abierta").arg(name);
        return;
    }
    const QString savepoint = QStringLiteral("SAVEPOINT ") + name;
    if (db.canDefer() && (db.m_deferred.size() < kMostDeferred || db.sendDeferred())) {
        // It waits with the writes, and goes to the server with them: a savepoint rolled back
        // before anything was sent costs no round trip at all.
        db.m_deferred.push_back(
            { savepoint, {}, {}, db.m_failedLevels.size() - 1, db.m_failedLevels.size(), true });
        db.m_failedLevels.push_back(std::nullopt);
        m_level = db.m_failedLevels.size() - 1;
        m_active = true;
        return;
    }
    // A write waiting fails the transaction, not what this savepoint covers.
    if (!db.m_deferred.empty())
        db.sendDeferred();
    auto r = db.control(savepoint);
    if (!r.ok()) {
        m_error = r.error();
        db.setFailure(db.m_lastError); // PostgreSQL has aborted the transaction
        return;
    }
    db.m_failedLevels.push_back(std::nullopt);
    m_level = db.m_failedLevels.size() - 1;
    m_active = true;
}

Savepoint::~Savepoint()
{
    rollback();
}

Status Savepoint::release()
{
    if (!m_active)
        return Status::failure(
            m_error.isEmpty() ? QStringLiteral("El punto de guardado no está activo") : m_error);
    Q_ASSERT(m_level + 1 == m_db.m_failedLevels.size()); // savepoints end in reverse order
    // The writes still waiting go with the RELEASE, in its round trip.
    const QString release = QStringLiteral("RELEASE SAVEPOINT ") + m_name;
    bool released = false;
    bool releaseSent = false;
    if (!m_db.m_deferred.empty() && m_db.m_deferred.back().opens == m_level) {
        // Nothing under it: the savepoint never needs to reach the server.
        m_db.m_deferred.pop_back();
        end();
        return {};
    }
    if (!m_db.m_deferred.empty() && !m_db.m_failedLevels.back()) {
        m_db.sendDeferred(release, &released);
        releaseSent = !m_db.m_failedLevels.back();
    }
    // A write from before the savepoint failed on its way with it: the transaction has failed,
    // and the savepoint, which the server never made, with it.
    for (size_t l = 0; releaseSent && !released && l < m_level; ++l)
        if (const auto &failure = m_db.m_failedLevels[l]) {
            m_error = failure->describe();
            const DbError keep = *failure;
            end();
            m_db.m_lastError = keep;
            return Status::failure(m_error, keep.code);
        }
    if (const auto &failure = m_db.m_failedLevels.back()) {
        // What failed under the savepoint is undone, so the transaction can go on on both
        // engines (PostgreSQL would refuse the release).
        m_error = QStringLiteral("Se deshace hasta el punto de guardado %1: ").arg(m_name)
            + failure->describe();
        const DbError keep = *failure;
        rollback();
        m_db.m_lastError = keep;
        return Status::failure(m_error, keep.code);
    }
    if (!releaseSent)
        released = m_db.control(release).ok();
    if (!released) {
        m_error = m_db.failureText();
        const DbError keep = m_db.m_lastError;
        rollback();
        m_db.m_lastError = keep;
        return Status::failure(m_error, keep.code);
    }
    end();
    return {};
}

Status Savepoint::releaseLater()
{
    if (!m_active || !m_db.canDefer() || m_db.m_deferred.size() >= kMostDeferred)
        return release();
    Q_ASSERT(m_level + 1 == m_db.m_failedLevels.size()); // savepoints end in reverse order
    auto &waiting = m_db.m_deferred;
    if (!waiting.empty() && waiting.back().opens == m_level) {
        waiting.pop_back(); // nothing under it
        end();
        return {};
    }
    // What waits under it now fails the level it returns to.
    for (auto &w : waiting)
        w.level = std::min(w.level, m_level - 1);
    waiting.push_back(
        { QStringLiteral("RELEASE SAVEPOINT ") + m_name, {}, {}, m_level - 1, 0, true });
    end();
    return {};
}

void Savepoint::rollback()
{
    if (!m_active)
        return;
    auto &waiting = m_db.m_deferred;
    const auto mark = std::find_if(
        waiting.rbegin(), waiting.rend(), [&](const auto &w) { return w.opens == m_level; });
    if (mark != waiting.rend()) {
        // Never sent: the savepoint and what it covers are dropped here.
        waiting.erase(std::prev(mark.base()), waiting.end());
        std::erase_if(
            m_db.m_pendingSessionTables, [&](const auto &p) { return p.second > m_level; });
        end();
        return;
    }
    // Whatever waits was written under this savepoint (it was sent with the writes before it).
    waiting.clear();
    const DbError keep = m_db.m_lastError;
    auto r = m_db.control(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    // What was made under this savepoint is gone.
    std::erase_if(m_db.m_pendingSessionTables, [&](const auto &p) { return p.second > m_level; });
    if (r.ok())
        r = m_db.control(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    const DbError failure = m_db.m_lastError;
    end();
    // A savepoint that cannot be rolled back leaves the transaction unsound.
    if (!r.ok())
        m_db.setFailure(failure);
    m_db.m_lastError = r.ok() ? keep : failure;
}

void Savepoint::end()
{
    m_active = false;
    // The transaction may have ended first (a rollback through its owner).
    if (m_db.inTransaction() && m_level < m_db.m_failedLevels.size())
        m_db.m_failedLevels.resize(m_level);
}

} // namespace kuz::platform
