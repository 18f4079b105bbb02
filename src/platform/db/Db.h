#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlQuery;
struct pg_conn;

namespace kuz::platform {

enum class Engine { SQLite, PostgreSQL };

struct ConnectionSettings
{
    Engine engine = Engine::SQLite;
    QString dataSource; // SQLite: the database file; PostgreSQL: host, host:port or socket
                        // folder[:port]
    QString database; // PostgreSQL: the database (InitialCatalog)
    QString user;
    QString password;
    QString schema; // PostgreSQL: search_path (tests run each in a schema of their own)
    bool createIfMissing = false; // SQLite: only the database set-up creates a file (in WAL mode)
    int lockTimeoutMs = 10000; // the longest wait for a lock another connection holds
};

// Both name one database (engine, file or server, database, user and schema).
bool sameDatabase(const ConnectionSettings &a, const ConnectionSettings &b);

enum class DbErrorKind {
    None,
    Unreachable, // server not reached, database or file missing, not a database
    LoginRefused, // the server refused the user or the password
    ConnectionLost, // an open connection died under a statement
    Constraint, // a key, unique or foreign-key refusal
    Busy, // another connection held the lock for longer than the lock wait
    Other,
};

struct DbError
{
    DbErrorKind kind = DbErrorKind::None;
    QString text; // the driver's message
    QString code; // SQLSTATE on PostgreSQL, the result code on SQLite
    QString sql; // the statement that ran (never its bound values)
    QString describe() const;
    // A key or unique index refused a duplicate (23505 on PostgreSQL; SQLite's primary-key and
    // unique constraint codes): another terminal took the same key first.
    bool isUniqueViolation() const;
    // What to tell the user about a failure of this kind, in one shared wording.
    static QString userText(DbErrorKind kind);
    // What to tell the user about this failure, in Spanish whatever the driver said: by the
    // SQLSTATE class on PostgreSQL and the result code on SQLite (a text too long, a number out
    // of range, a key taken, a row in use...), else in the wording of its kind.
    QString userMessage() const;
    // The failure that describe() wrote somewhere inside `texto`, without the words a routine may
    // have put before it, or none when `texto` names no statement.
    static std::optional<DbError> fromDescription(const QString &texto);
    // `texto` as a window shows it: one that carries a statement's failure is logged whole and
    // keeps the words a routine put before the failure, the failure itself becoming its
    // userMessage(); any other text stands.
    static QString forPerson(const QString &texto);
};

// The current row of a read that builds no record (Db::visit): its values by position, date-times
// at the wall clock as in every other read.
class RowView
{
public:
    QVariant value(int i) const;
    bool isNull(int i) const;
    // What value(i).toInt(), toLongLong(), toDouble() and toString() give, and an amount as
    // Importe::fromVariant(value(i), ifNull) reads it. On PostgreSQL a column of that kind is read
    // from the text the server sent, without the driver's QVariant (a day's lines hold dozens of
    // values each).
    int toInt(int i) const;
    qint64 toLongLong(int i) const;
    double toDouble(int i) const;
    QString toString(int i) const;
    // toString(i), but `same` itself (shared, no text made) when the column holds its text and
    // it is not empty: for a text that repeats row after row (a shift, a table).
    QString toString(int i, const QString &same) const;
    Result<Importe> importe(int i, Importe ifNull) const;
    // The rows of the result this row came in, where the whole result is in hand (PostgreSQL's
    // Fetch::Whole), else 0: what a reader keeping every row may reserve.
    int rowsInResult() const;

private:
    friend class Db;
    RowView(const QSqlQuery &query, const std::vector<int> &dateTimes,
        const std::vector<int> *kinds = nullptr, const void *serverRow = nullptr, int rowIndex = 0,
        void *statement = nullptr)
        : m_query(query)
        , m_dateTimes(dateTimes)
        , m_kinds(kinds)
        , m_serverRow(serverRow)
        , m_rowIndex(rowIndex)
        , m_statement(statement)
    { }
    // Column i as the server sent it, when it reads as `kind`: Null, or its text.
    enum class Raw { Driver, Null, Text };
    Raw raw(int i, int kind, const char **text, int *length = nullptr) const;
    // SQLite: the storage class of column i in the row the statement stands on, or 0 when the
    // driver holds the row.
    int storage(int i) const;
    const QSqlQuery &m_query;
    const std::vector<int> &m_dateTimes;
    const std::vector<int> *m_kinds; // PostgreSQL: the type of each column as the driver reads it
    const void *m_serverRow; // PostgreSQL: the client library's result holding the row
    int m_rowIndex;
    void *m_statement; // SQLite: the driver's statement, stepped by Db::visit itself
    // SQLite: the row's column count and the storage class of its first columns, each asked of
    // the statement once (0: not yet): a reader asks a column whether it is Null, then reads it.
    mutable int m_columns = -1;
    mutable std::array<qint8, 32> m_storage {};
};

// A result set fetched whole (the client-side cursor of the original).
class Rows
{
public:
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    const QSqlRecord &at(int i) const { return m_rows[size_t(i)]; }
    const QSqlRecord &operator[](int i) const { return at(i); }
    QVariant value(int row, const QString &column) const { return at(row).value(column); }
    std::vector<QSqlRecord>::const_iterator begin() const { return m_rows.begin(); }
    std::vector<QSqlRecord>::const_iterator end() const { return m_rows.end(); }
    void append(QSqlRecord r) { m_rows.push_back(std::move(r)); }
    // The rows themselves, handed over: this set is left empty.
    std::vector<QSqlRecord> take() { return std::move(m_rows); }

private:
    std::vector<QSqlRecord> m_rows;
};

// One database connection over QtSql. Every value is bound; prepared statements are kept
// per SQL text; dates and times are written on both engines as one canonical local ISO text
// and read back with the same wall-clock fields, whatever the machine's time zone.
struct SqliteLockWait;

class Db
{
public:
    Db();
    ~Db();
    Db(const Db &) = delete;
    Db &operator=(const Db &) = delete;

    Status open(const ConnectionSettings &settings);
    // Closes and opens again with the kept settings. Never while a transaction is open:
    // the owner's next statement then fails and it rolls back instead of half-committing.
    Status reconnect();
    // Runs on this connection each time it is opened again, by reconnect() or after it was lost:
    // what the session kept (a session lock, a setting) is taken again there.
    void setOnReopen(std::function<void(Db &)> work) { m_onReopen = std::move(work); }
    void close();
    bool isOpen() const;
    Engine engine() const { return m_settings.engine; }
    const ConnectionSettings &settings() const { return m_settings; }
    const DbError &lastError() const { return m_lastError; }
    // What the user is told of a lost or unreachable connection (a failed statement's text):
    // the file, or the server and its port, to check; never the SQL nor the driver's words
    // (those go to the log).
    QString connectionNotice(const DbError &error) const;
    QSqlDatabase handle() const;

    // A read to be run together with others (a Transaction begun with its first reads).
    struct Read
    {
        QString sql;
        QVariantList params;
    };

    Result<Rows> query(const QString &sql, const QVariantList &params = {});
    // As query(), each row a copy of `shape` (a row of the same columns in the same order, read
    // before) holding this read's values: on SQLite the rows are stepped straight from the
    // statement, without the driver describing every column again on each run. Rows of another
    // column count, an empty shape or another engine read as query() reads them.
    Result<Rows> queryAs(
        const QSqlRecord &shape, const QString &sql, const QVariantList &params = {});
    // The first row, or nullopt when there is none.
    Result<std::optional<QSqlRecord>> first(const QString &sql, const QVariantList &params = {});
    // The first column of the first row; an invalid QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &params = {});
    // Rows affected.
    Result<int> exec(const QString &sql, const QVariantList &params = {});
    // A write that no other connection's lock may hold up, for bookkeeping a later moment redoes
    // (a text noted for translation): on SQLite outside a transaction it fails at once, as
    // "locked", while another connection writes, instead of waiting up to lockTimeoutMs; as
    // exec() anywhere else (PostgreSQL locks rows, not the database).
    Result<int> execWithoutWaiting(const QString &sql, const QVariantList &params = {});
    // Runs an INSERT .. RETURNING and gives the first returned column.
    Result<QVariant> insertReturning(const QString &sql, const QVariantList &params = {});
    // A write whose outcome its caller does not need before the connection's next statement:
    // on PostgreSQL, inside a transaction, it waits and goes to the server together with the
    // next statement that needs it to have run (all the waiting writes ahead of a read in one
    // round trip, in the read's own when visit() reads with columns this connection knows; ahead
    // of the COMMIT in the commit's own). Its failure then fails the
    // transaction as any statement's does, and shows at that statement or at the commit. A
    // roll-back drops the writes still waiting (of the savepoint rolled back to). Anywhere else,
    // and with a value the connection cannot send that way, it runs at once.
    Status deferExec(const QString &sql, const QVariantList &params = {});
    // Rows of `table` (each its values of `columns`; every name a plain identifier,
    // [A-Za-z_][A-Za-z0-9_]*, since it goes into the statement unquoted and keys the list folded
    // to lower case) written as deferExec() writes one: on PostgreSQL, inside a transaction, in one
    // statement that reads them in order from a list by the table's own row type, each value the
    // text its binding sends, so that the server runs one statement for all of them; anywhere else,
    // or with a value that cannot go that way, one INSERT a row.
    Status deferInsertRows(
        const QString &table, const QStringList &columns, const std::vector<QVariantList> &rows);
    // A read wanted right after the open transaction commits (or, asked outside one, the next
    // transaction), asked then with the same text and values: on PostgreSQL it goes to the
    // server in the COMMIT's own round trip, after it, and that asking (query() or visit(), outside
    // a transaction) is answered from what came back. A roll-back or a commit that fails drops it;
    // a write or a BEGIN on this connection drops what came back and was not asked for, and
    // dropReadsAfterCommit() both. On SQLite nothing: the read runs when it is asked. Only a read
    // this connection has run before (its columns are known) whose columns are numbers, texts,
    // dates or times is sent.
    void readAfterCommit(const QString &sql, const QVariantList &params = {});
    void dropReadsAfterCommit();
    // One write run once for each set of values, in order, giving the rows each affected: on
    // PostgreSQL, inside a transaction, all of them go to the server in one round trip (each is
    // still its own statement, with its own row count). The first failure fails the call as
    // exec() fails, and the statements after it do not run.
    Result<std::vector<int>> execEach(const QString &sql, const std::vector<QVariantList> &sets);
    // How visit() takes a PostgreSQL result: a row at a time, or whole for a read whose rows
    // the caller keeps anyway (a row at a time, the client library makes a result of each row,
    // its columns' descriptions copied again). SQLite steps its rows either way.
    enum class Fetch { Streamed, Whole };
    // A prepared read whose rows go to `row` by position, without a record for each: for reads
    // of many rows on the hot paths. As with forEach, `row` runs no statement on this
    // connection, and returns false to stop early.
    Status visit(const QString &sql, const QVariantList &params,
        const std::function<bool(const RowView &)> &row, Fetch fetch = Fetch::Streamed);
    // Hands the rows to `row` one at a time without keeping them (listings over months);
    // `row` returns false to stop early. A statement run on this connection from `row` is
    // refused (the PostgreSQL driver would drop the rest of the rows).
    Status forEach(const QString &sql, const QVariantList &params,
        const std::function<bool(const QSqlRecord &)> &row);

    // Runs every statement of a script (split at ";" outside literals and comments); DDL is
    // mapped to the engine first (IDENTITY, BLOB).
    Status runScript(const QString &script);
    Status applySchema(
        const QString &folder); // every *.sql file of a folder for this engine, in name order
    static QString mapDdl(const QString &ddl, Engine engine);
    Result<bool> tableExists(const QString &table);
    // The declared length of each text column of `table` that has one (VARCHAR(n), CHAR(n)), by
    // its name in lower case: read from the database's own catalogue on either engine.
    Result<QHash<QString, int>> textLengths(const QString &table);

    // Safe from any thread (a worker asks it of the windows' connection).
    bool inTransaction() const { return m_transactionDepth.load() > 0; }
    // SQLite: the open transaction holds the database's write lock (a Transaction takes it at its
    // BEGIN), so no other connection writes until it ends. False on PostgreSQL, which locks rows.
    bool holdsWriteLock() const;
    // A statement failed in the open transaction and no savepoint rolled it back: the
    // transaction can only be rolled back.
    bool transactionFailed() const
    {
        return !m_failedLevels.empty() && m_failedLevels.front().has_value();
    }
    // Runs `work` now, or when the open transaction ends (timers, handheld frames).
    void whenIdle(std::function<void()> work);

    // A list of whole numbers bound as one value: keysSelect() is a SELECT of its numbers, one
    // row each, with one "?" for keysValue(keys) (for IN (..) or INSERT .. SELECT).
    QString keysSelect() const;
    QVariant keysValue(const std::vector<qint64> &keys) const;

    // Trips to the server so far: each statement run, each statement prepared on PostgreSQL,
    // and each batch of deferred writes sent together (on SQLite, each statement).
    qint64 roundTrips() const { return m_roundTrips; }

    // A temporary table of this connection's session, made with `create` the first time it is
    // asked for. A roll-back (of the transaction or of a savepoint) that unmade it, and a
    // reconnect, make it be made again at the next call.
    Status sessionTable(const QString &name, const QString &create);
    // The caller emptied session table `name` with a DELETE. PostgreSQL never vacuums a
    // temporary table by itself, so its dead rows would pile up for as long as the terminal
    // stays connected and every scan of it would grow slower: every kEmptiedBeforeVacuum
    // emptyings the table is vacuumed, once no transaction is open. On a thread running its event
    // loop (the windows') the vacuum waits for the thread's next events, after the work that
    // emptied the table, its print and its repaint: nobody waits for it there. On any other
    // thread (a handheld worker) it runs when the transaction ends. A vacuum still waiting when
    // the connection is closed or opened again is dropped. Nothing on SQLite, whose
    // DELETE of a whole table frees its pages. With Keep the vacuum leaves the table's pages to
    // its next rows instead of giving them back to the file system: for a table each use fills to
    // about the same size (the close's staged copy), where cutting the file and growing it again
    // at the next fill was most of the vacuum's time.
    enum class SessionPages { GiveBack, Keep };
    void sessionTableEmptied(const QString &name, SessionPages pages = SessionPages::GiveBack);
    static constexpr int kEmptiedBeforeVacuum = 8;

    // Values read back as dates and times on both engines.
    static QDate toDate(const QVariant &v);
    static QTime toTime(const QVariant &v);
    static QDateTime toDateTime(const QVariant &v);

    static ConnectionSettings parseTestSettings(const QString &keyValues);

private:
    friend class Transaction;
    friend class Savepoint;
    Status openConnection();
    QSqlQuery *prepared(const QString &sql);
    bool usable(const QString &sql);
    // Db::visit on SQLite: steps the bound statement (`bound` the binding's result code).
    Status visitSqlite(QSqlQuery &q, void *statement, int bound, const QString &sql,
        const std::function<bool(const RowView &)> &row);
    bool run(QSqlQuery *q, const QString &sql, const QVariantList &params);
    void setError(const QSqlError &error, const QString &sql);
    void setFailure(const DbError &error);
    QString failureText() const;
    // Before a statement outside any transaction: a connection that was lost (the server ended
    // the session, the statement before found it dead) is opened again, at most once every
    // kReopenPauseMs while it cannot be. False, with the failure kept for `sql`, when it could
    // not be.
    bool reopenIfLost(const QString &sql);
    void endTransaction();
    Result<int> control(const QString &sql);
    struct ReadAfterCommit;
    // The writes waiting (deferExec), sent now; `tail` (the COMMIT, or a savepoint's RELEASE)
    // goes with them, and `tailDone` tells whether it was reached and succeeded. Without a tail,
    // `read` goes after them in the same round trip, its answer kept in it.
    bool sendDeferred(
        const QString &tail = {}, bool *tailDone = nullptr, ReadAfterCommit *read = nullptr);
    bool sendDeferredOneByOne(const QString &tail, bool *tailDone);
    // A write's values as the client library sends them, made once when it is deferred.
    struct WireValues
    {
        std::vector<QByteArray> data;
        std::vector<bool> nulls;
        std::vector<int> formats;
    };
    static std::optional<WireValues> toWire(const QVariantList &params);
    // Puts `sql` with `wire` on the pipeline of `conn`, after a PREPARE of it when neither this
    // session nor `madeHere` (the statements prepared earlier in the same pipeline) has it: false
    // when the client library could not send. `made` is then the name prepared, recorded by the
    // caller once the server answered for it.
    bool sendPrepared(::pg_conn *conn, const QString &sql, const WireValues &wire,
        QHash<QString, QByteArray> &madeHere, QByteArray &made);
    struct DeferredWrite
    {
        QString sql;
        QVariantList params; // for the driver, when the connection cannot take them together
        WireValues wire;
        size_t level = 0; // the open level (m_failedLevels) its failure fails
        size_t opens = 0; // a SAVEPOINT waiting with the writes: the level it opens
        bool control = false; // SAVEPOINT or RELEASE, sent as it is
        bool begins = false; // the transaction's BEGIN, waiting for its first statement
    };
    // Writes (and savepoints) can wait now instead of running at once.
    bool canDefer() const;
    // Some open level of the transaction has failed.
    bool anyLevelFailed() const;
    // A deferred statement failed: the level it ran at fails.
    void failLevel(size_t level, const DbError &error);
    std::vector<DeferredWrite> m_deferred;
    // Reads to go after the COMMIT (readAfterCommit), and what came back for them.
    struct ReadAfterCommit
    {
        QString sql;
        QVariantList params;
        WireValues wire;
        std::shared_ptr<void> result; // the client library's result, once it came back
        bool sent = false; // put on the pipeline (a read sent with the writes)
    };
    std::vector<ReadAfterCommit> m_readsAfterCommit;
    std::vector<ReadAfterCommit> m_readsBack;
    // The server's names of the statements sent by deferExec, per SQL text (this session's).
    QHash<QString, QByteArray> m_pipelineStatements;
    int m_pipelineNames = 0;
    qint64 m_roundTrips = 0;

    ConnectionSettings m_settings;
    QString m_connectionName;
    // SQLite: how this connection waits for another one's write lock (Db.cpp).
    std::shared_ptr<SqliteLockWait> m_lockWait;
    QHash<QString, QSqlQuery *> m_statements;
    // The columns of each prepared statement's result (on PostgreSQL, read once after its first
    // execution), and which of them are date-times.
    struct RowShape
    {
        QSqlRecord record;
        std::vector<int> dateTimes;
        std::vector<int> kinds; // each column's QMetaType
    };
    friend class RowReader;
    QHash<const QSqlQuery *, RowShape> m_shapes;
    const RowShape *keptShape(const QSqlQuery *q);
    // SQLite: a read-only statement's columns as the driver described them at its first run,
    // with their names as the statement gives them, so that a later run is stepped without the
    // driver describing them again. A run whose columns differ (the schema changed under a
    // `SELECT *`) goes through the driver and keeps the new ones.
    struct SqliteShape
    {
        QSqlRecord record;
        std::vector<QByteArray> names;
    };
    QHash<const QSqlQuery *, SqliteShape> m_sqliteShapes;
    void keepSqliteShape(QSqlQuery &q);
    // The rows of `q` stepped from the statement with its kept columns; none when it has none
    // kept or they no longer fit.
    std::optional<Result<Rows>> querySqliteKept(
        QSqlQuery &q, const QString &sql, const QVariantList &params);
    // The columns a kept answer of `sql` is read with: its prepared statement's, if known.
    const RowShape *keptShapeOf(const QString &sql) const;
    // A read sent without the driver: its columns known, each of a kind read from the client
    // library's result, and its values made for the wire. None when it cannot be.
    struct KeptRead
    {
        const RowShape *shape;
        WireValues wire;
    };
    std::optional<KeptRead> keptRead(const QString &sql, const QVariantList &params) const;
    // A kept answer (the client library's result) with the statement and the columns its rows
    // are read with.
    struct ReadBack
    {
        std::shared_ptr<void> result;
        const RowShape *shape;
        const QSqlQuery *query;
    };
    // The answer kept for `sql` with `params`, taken out of the kept ones; none when there is
    // none, or when its columns are not the statement's (what a write would make stale goes
    // first).
    std::optional<ReadBack> takeReadBack(const QString &sql, const QVariantList &params);
    // The rows of a kept answer, each a copy of the statement's record.
    Rows keptRows(const void *result, const RowShape &shape, const QSqlQuery &query) const;
    // Hands the rows of a kept answer to `row`, until it asks no more.
    void visitKept(const void *result, const RowShape &shape, const QSqlQuery &query,
        const std::function<bool(const RowView &)> &row);
    // A Transaction's BEGIN with its first reads in one round trip, on PostgreSQL at rest with
    // nothing waiting, when this connection has run each read before and its columns are of the
    // kinds a kept answer is read in. NotSent: nothing went (the caller runs them one by one);
    // Failed: the BEGIN or a read failed (m_lastError), with no transaction open on the server,
    // or FailedInside it, which only a roll-back ends.
    enum class Pipelined { NotSent, Begun, Failed, FailedInside };
    Pipelined beginWithReads(
        const QString &begin, const std::vector<Read> &reads, std::vector<Rows> &rows);
    DbError m_lastError;
    // Opened by open(), and not closed by the caller since: a lost connection is opened again.
    bool m_reopenable = false;
    std::function<void(Db &)> m_onReopen;
    qint64 m_lastReopenMs = -1; // when a reopening last failed (QDateTime msecs), or -1
    static constexpr qint64 kReopenPauseMs = 3000;
    // SQLite: the bound of each connection's page cache (64 MiB, a day's lines and the history
    // pages a Z writes).
    static constexpr int kSqliteCacheKiB = 64 * 1024;
    // Atomic: another thread may ask whether this connection is inside a transaction.
    std::atomic<int> m_transactionDepth { 0 };
    bool m_streaming = false;
    // One flag per open level (the transaction, then each savepoint): a statement failed there.
    std::vector<std::optional<DbError>> m_failedLevels;
    std::deque<std::function<void()>> m_idleWork;
    // Runs `work` once this thread next processes its events, after its pending repaints, when
    // the thread is in its event loop; else as whenIdle() does. Never after the Db is destroyed.
    void whenEventsProcessed(std::function<void()> work);
    class Housekeeping;
    std::unique_ptr<Housekeeping> m_housekeeping; // made at the first work posted
    // One more each time the connection is closed: work of an earlier session is dropped.
    quint64 m_session = 0;
    // Session tables known to exist, and those made inside the open transaction with the level
    // (count of open levels) they were made at, kept once it commits.
    QSet<QString> m_sessionTables;
    QHash<QString, int> m_sessionTablesEmptied;
    std::vector<std::pair<QString, size_t>> m_pendingSessionTables;
};

// RAII transaction: BEGIN IMMEDIATE on SQLite, BEGIN on PostgreSQL; rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Db &db);
    // The same, with `reads` run right after the BEGIN, their rows in `rows` (one set for each
    // read, in order): on PostgreSQL the BEGIN and the reads go in one round trip once this
    // connection has run each of them before, when their columns are numbers, texts, dates or
    // times (as a read after a commit). A read that fails leaves no transaction open
    // (active() false, error() says what failed), as a failed BEGIN does.
    Transaction(Db &db, const std::vector<Db::Read> &reads, std::vector<Rows> &rows);
    // On PostgreSQL the BEGIN may wait and go to the server with the transaction's first
    // statement, in its round trip; a transaction rolled back before any statement sends
    // nothing. SQLite's BEGIN IMMEDIATE takes the write lock at once, as ever.
    enum class Begin { Now, WithFirstStatement };
    Transaction(Db &db, Begin begin);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool active() const { return m_active; }
    const QString &error() const { return m_error; }
    Status commit();
    void rollback();

private:
    friend class ReadTransaction;
    Transaction(Db &db, const QString &begin);
    // Another transaction is open on the connection: this one is refused (error()).
    bool nested();
    // Open on the connection, with none of its levels failed.
    void opened();

    Db &m_db;
    bool m_active = false;
    QString m_error;
};

// A statement that may fail without ending the owner's transaction ("log and go on").
// Only inside an open Transaction; savepoints nest and end in the reverse order.
// release() fails, and rolls back to the savepoint, when a statement under it failed.
class Savepoint
{
public:
    Savepoint(Db &db, const QString &name);
    ~Savepoint();
    bool active() const { return m_active; }
    const QString &error() const { return m_error; }
    Status release();
    // Ends the savepoint keeping what it covers without a round trip of its own: on PostgreSQL
    // its RELEASE waits with the writes, and a write under it that fails then fails the
    // transaction, as any deferred write outside a savepoint does. Anywhere else, release().
    Status releaseLater();
    void rollback();

private:
    void end();

    Db &m_db;
    QString m_name;
    QString m_error;
    size_t m_level = 0;
    bool m_active = false;
};

// The transaction of a routine that may run inside a caller's: a Transaction of its own when
// none is open, else a Savepoint in the caller's, so that it never commits what it did not begin
// (commit() then only releases the savepoint; the caller's commit keeps the work).
class JoinedTransaction
{
public:
    JoinedTransaction(Db &db, const QString &savepoint);
    JoinedTransaction(const JoinedTransaction &) = delete;
    JoinedTransaction &operator=(const JoinedTransaction &) = delete;

    bool active() const;
    const QString &error() const;
    Status commit();

private:
    std::optional<Transaction> m_own;
    std::optional<Savepoint> m_savepoint;
};

// `text` (UTF-8) as the inside of a JSON string a statement's value carries. It ends at its
// first NUL, as the client library sends a text bound alone, so that a list stores what single
// rows store (and PostgreSQL refuses \u0000 when it reads the list).
void appendJsonText(QByteArray &json, const QByteArray &text);

} // namespace kuz::platform
