/*
 * Compares a folder of .sql files with the rows of VersionesEsquema to tell how a database stands,
 * and runs the files it lacks. check() works out the state from names and checksums; upgrade()
 * acts on that state, while install() starts where there is no version table yet. Both run files
 * through apply(), which executes a script and then records it but opens no transaction: the
 * caller's transaction keeps script and row together. The remaining functions use no schema file:
 * they test whether the database takes a write and list who else is connected to it.
 */
#include "platform/db/Schema.h"

#include "platform/core/Clock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace kuz::platform {

// The engine is the part of the name just before ".sql", in any case: "02_indices.sqlite.sql"
// gives SQLite. A plain "02_indices.sql" gives no engine, which files() takes as a file for both.
std::optional<Engine> engineOfFile(const QString &name)
{
    static const QRegularExpression re(
        QStringLiteral("\\.(sqlite|postgresql)\\.sql$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(name);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0
        ? Engine::SQLite
        : Engine::PostgreSQL;
}

Schema::Schema(QString folder, Baseline baseline)
    : m_folder(std::move(folder))
    , m_baseline(std::move(baseline))
{ }

// The SQL texts below spell this name out themselves, so a change here has to be made in them too.
const QString &Schema::versionTable()
{
    static const QString name = QStringLiteral("VersionesEsquema");
    return name;
}

QString Schema::checksum(const QByteArray &bytes)
{
    // A checkout on Windows must not turn every file into a changed one.
    QByteArray lf = bytes;
    // Text with CRLF and the same text with LF give one sum; a lone CR stays and counts. The hex
    // digest has 64 characters, the exact width of the Suma column.
    lf.replace("\r\n", "\n");
    return QString::fromLatin1(QCryptographicHash::hash(lf, QCryptographicHash::Sha256).toHex());
}

Result<std::vector<SchemaFile>> Schema::files(Engine engine) const
{
    using R = Result<std::vector<SchemaFile>>;
    const QDir dir(m_folder);
    // This name order is the order in which the files are applied. It compares text, not numbers:
    // "10_x.sql" comes before "2_x.sql", so numeric prefixes need leading zeros.
    const QStringList names = dir.entryList({ QStringLiteral("*.sql") }, QDir::Files, QDir::Name);
    if (names.isEmpty())
        return R::failure(QStringLiteral("No hay ficheros de esquema en ") + m_folder);
    std::vector<SchemaFile> out;
    for (const QString &name : names) {
        const auto own = engineOfFile(name);
        // A folder that holds files for the other engine alone passes the test above and gives an
        // empty list, not a failure.
        if (own && *own != engine)
            continue;
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return R::failure(QStringLiteral("No se puede leer ") + f.fileName());
        out.push_back({ name, f.fileName(), checksum(f.readAll()) });
    }
    return out;
}

// Reads without changing anything. A failed query is a failure of the result; a database that
// doesn't match is a normal result, told by the state's kind and lists.
Result<SchemaState> Schema::check(Db &db) const
{
    using R = Result<SchemaState>;
    auto own = files(db.engine());
    if (!own.ok())
        return R::failure(own.error());
    auto versions = db.tableExists(versionTable());
    if (!versions.ok())
        return R::failure(versions.error());
    SchemaState state;
    if (!versions.value()) {
        // With no version table, the baseline's tables are what can identify the database. If it
        // names none, or one of them is absent, the state goes back just as it was constructed.
        if (m_baseline.tables.isEmpty())
            return state;
        for (const QString &table : m_baseline.tables) {
            auto exists = db.tableExists(table);
            if (!exists.ok())
                return R::failure(exists.error());
            if (!exists.value())
                return state;
        }
        // The tables predate the version table. The kind is Outdated even when no file is missing,
        // because upgrade() still has to create the table and record the baseline files.
        state.kind = SchemaState::Outdated;
        state.legacy = true;
        for (const SchemaFile &f : own.value()) {
            if (!m_baseline.files.contains(f.name))
                state.missing << f.name;
        }
        return state;
    }
    auto rows
        = db.query(QStringLiteral("SELECT Fichero, Suma FROM VersionesEsquema ORDER BY Fichero"));
    if (!rows.ok())
        return R::failure(rows.error());
    QHash<QString, QString> recorded;
    for (const QSqlRecord &r : rows.value())
        recorded.insert(r.value(0).toString(), r.value(1).toString());
    QSet<QString> known;
    for (const SchemaFile &f : own.value()) {
        known.insert(f.name);
        const auto it = recorded.constFind(f.name);
        if (it == recorded.constEnd())
            state.missing << f.name;
        else if (it.value() != f.checksum)
            state.altered << f.name;
    }
    // The opposite direction: rows whose file isn't in the folder, or is there for the other
    // engine, since files() left those out.
    for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it) {
        if (!known.contains(it.key()))
            state.unknown << it.key();
    }
    // A QHash has no fixed iteration order; sorting keeps the list the same from one run to the
    // next.
    state.unknown.sort();
    // The worst finding decides the kind, though all three lists stay filled. With one altered
    // file and two missing ones the kind is Altered, so upgrade() refuses instead of running the
    // two.
    if (!state.altered.isEmpty())
        state.kind = SchemaState::Altered;
    else if (!state.unknown.isEmpty())
        state.kind = SchemaState::Newer;
    else if (!state.missing.isEmpty())
        state.kind = SchemaState::Outdated;
    else
        state.kind = SchemaState::Current;
    return state;
}

Status Schema::createVersionTable(Db &db) const
{
    // The primary key on Fichero makes a second record of the same file fail. The statement has no
    // IF NOT EXISTS, so it also fails where the table is already there.
    return db.runScript(QStringLiteral("CREATE TABLE VersionesEsquema (\n"
                                       "    Fichero VARCHAR(200) PRIMARY KEY,\n"
                                       "    Suma VARCHAR(64) NOT NULL,\n"
                                       "    Aplicado TIMESTAMP NOT NULL\n"
                                       ");\n"));
}

Status Schema::record(Db &db, const SchemaFile &file) const
{
    auto r = db.exec(
        QStringLiteral("INSERT INTO VersionesEsquema (Fichero, Suma, Aplicado) VALUES (?, ?, ?)"),
        { file.name, file.checksum, Clock::now() });
    return r.ok() ? Status() : Status::failure(file.name + QStringLiteral(": ") + r.error());
}

// `file` carries the checksum taken when files() listed the folder; the content is read again here
// and has to match it. The row is written after the script has succeeded, so a failed script
// leaves no record.
Status Schema::apply(Db &db, const SchemaFile &file) const
{
    QFile f(file.path);
    if (!f.open(QIODevice::ReadOnly))
        return Status::failure(QStringLiteral("No se puede leer ") + file.path);
    const QByteArray bytes = f.readAll();
    // The bytes run must be the bytes recorded.
    if (checksum(bytes) != file.checksum)
        return Status::failure(file.name
            + QStringLiteral(": el fichero ha cambiado mientras se "
                             "aplicaba el esquema"));
    const Status s = db.runScript(QString::fromUtf8(bytes));
    if (!s.ok()) {
        // The driver's words are for the log; the user is told the file and what to look at.
        qWarning("El fichero de esquema %s no se ha podido aplicar: %s", qPrintable(file.name),
            qPrintable(s.error()));
        const DbError &e = db.lastError();
        const QString texto = e.text + u' ' + s.error();
        QString causa;
        // The first alternative is SQLite's wording, the second PostgreSQL's in English. One group
        // is filled and the other is empty: "duplicate column name: Notas" puts Notas in group 1.
        static const QRegularExpression columna(
            QStringLiteral("(?:duplicate column name: *\"?([^\\s\"]+)|column \"([^\"]+)\" of "
                           "relation \"[^\"]+\" already exists)"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch duplicada = columna.match(texto);
        // This test goes before the "already exists" one, because PostgreSQL's message for a
        // column contains those words too and would be reported as a table. With the server's
        // messages in another language the code still matches, but there is no column name to
        // give.
        if (e.code == QLatin1String("42701") || duplicada.hasMatch()) {
            const QString nombre = duplicada.hasMatch()
                ? (duplicada.captured(1).isEmpty() ? duplicada.captured(2) : duplicada.captured(1))
                : QString();
            causa = nombre.isEmpty()
                ? QStringLiteral("una columna que añade ya existe en su tabla")
                : QStringLiteral("la columna %1 que añade ya existe en su tabla").arg(nombre);
        } else if (e.code == QLatin1String("42P07") || e.code == QLatin1String("42710")
            || texto.contains(QLatin1String("already exists"), Qt::CaseInsensitive))
            causa = QStringLiteral("una tabla, vista o índice que crea ya existe en la base de "
                                   "datos");
        else if (e.code == QLatin1String("42501")
            || texto.contains(QLatin1String("permission denied"), Qt::CaseInsensitive))
            causa = QStringLiteral("el usuario de la base de datos no tiene permiso para crear "
                                   "o cambiar tablas en ella");
        else if (e.kind == DbErrorKind::Busy)
            causa = QStringLiteral("otra conexión está usando la base de datos; detenga los "
                                   "terminales");
        else
            causa = QStringLiteral("una de sus sentencias falla (la causa está en el registro)");
        return Status::failure(QStringLiteral("El fichero de esquema %1 no se ha podido aplicar: "
                                              "%2. Los ficheros anteriores quedan aplicados; "
                                              "corrija la causa y repita la actualización.")
                                   .arg(file.name, causa),
            e.code);
    }
    return record(db, file);
}

// All the files go in one transaction, so a failure leaves none of them. Inside a transaction of
// the caller's it joins that one, and the commit or rollback is then the caller's to do.
Status Schema::install(Db &db) const
{
    auto own = files(db.engine());
    if (!own.ok())
        return Status::failure(own.error());
    std::optional<Transaction> mine;
    if (!db.inTransaction()) {
        mine.emplace(db);
        if (!mine->active())
            return Status::failure(mine->error());
    }
    // Made before any script runs, as apply() inserts its row here after each file.
    Status s = createVersionTable(db);
    for (const SchemaFile &f : own.value()) {
        if (!s.ok())
            break;
        s = apply(db, f);
    }
    if (!s.ok())
        return s;
    return mine ? mine->commit() : Status();
}

// Returns the names of the files run, in order; the list is empty when the database was already
// current. Baseline files that are just recorded aren't in it.
Result<QStringList> Schema::upgrade(Db &db) const
{
    using R = Result<QStringList>;
    if (db.inTransaction())
        return R::failure(
            QStringLiteral("El esquema se actualiza fuera de toda transacción: cada fichero en "
                           "la suya"));
    auto state = check(db);
    if (!state.ok())
        return R::failure(state.error());
    switch (state->kind) {
    case SchemaState::Foreign:
        return R::failure(QStringLiteral("La base de datos no tiene las tablas del programa"));
    case SchemaState::Altered:
        return R::failure(QStringLiteral("Ficheros de esquema modificados después de aplicarse: "
                                         "%1. Un fichero aplicado no se cambia; el cambio va en "
                                         "un fichero nuevo.")
                              .arg(state->altered.join(QStringLiteral(", "))));
    case SchemaState::Newer:
        return R::failure(QStringLiteral("La base de datos tiene ficheros de esquema que este "
                                         "programa no conoce (%1): es de una versión más "
                                         "reciente. Instale en este terminal la versión más "
                                         "reciente del programa, la que la actualizó.")
                              .arg(state->unknown.join(QStringLiteral(", "))));
    case SchemaState::Current:
    case SchemaState::Outdated:
        break;
    }
    auto own = files(db.engine());
    if (!own.ok())
        return R::failure(own.error());
    // The baseline files are recorded without being run, since their tables exist. Table and rows
    // commit together: if this fails, the next check() still finds no version table and takes the
    // same path again.
    if (state->legacy) {
        Transaction t(db);
        if (!t.active())
            return R::failure(t.error());
        Status s = createVersionTable(db);
        for (const SchemaFile &f : own.value()) {
            if (s.ok() && m_baseline.files.contains(f.name))
                s = record(db, f);
        }
        if (s.ok())
            s = t.commit();
        if (!s.ok())
            return R::failure(s.error());
    }
    QStringList applied;
    for (const SchemaFile &f : own.value()) {
        if (!state->missing.contains(f.name))
            continue;
        // One transaction for each file: if the third of five fails, the first two stay applied
        // and recorded, and the next upgrade starts at the third.
        Transaction t(db);
        if (!t.active())
            return R::failure(t.error());
        Status s = apply(db, f);
        if (s.ok())
            s = t.commit();
        if (!s.ok())
            return R::failure(s.error());
        applied << f.name;
    }
    return applied;
}

// Tries a real insert and undoes it, so it needs the version table to exist and no transaction to
// be open. The key used doesn't end in ".sql", so it can't clash with the row of a schema file.
Status Schema::probeWritable(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    auto r = db.exec(
        QStringLiteral("INSERT INTO VersionesEsquema (Fichero, Suma, Aplicado) VALUES (?, ?, ?)"),
        { QStringLiteral("~prueba de escritura"), QStringLiteral("-"), Clock::now() });
    if (!r.ok())
        return Status::failure(r.error());
    t.rollback();
    return {};
}

namespace {

// The processes other than this one that hold a lock on `fichero`, as /proc/locks lists them
// ("1: POSIX  ADVISORY  READ 812 08:01:393223 128 128"; a waiter's line has "->" first).
QList<qint64> procesosConBloqueo(const QString &fichero)
{
    QList<qint64> pids;
    struct stat st
    {
    };
    // Here and below, an empty list also covers a file that doesn't exist or a lock table that
    // can't be read; the caller gets no error for either.
    if (::stat(QFile::encodeName(fichero).constData(), &st) != 0)
        return pids;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return pids;
    const qint64 propio = QCoreApplication::applicationPid();
    // Major and minor device numbers are hexadecimal and the inode is decimal; the three together
    // identify the file whatever path it was opened by.
    static const QRegularExpression dispositivo(
        QStringLiteral("^([0-9a-fA-F]+):([0-9a-fA-F]+):(\\d+)$"));
    for (const QByteArray &linea : locks.readAll().split('\n')) {
        const QList<QByteArray> campos = linea.simplified().split(' ');
        // The device field is found by its shape, not its position, as a waiter's "->" shifts the
        // columns. In the sample line it is field 5, counting from 0, and field 4 before it is the
        // pid, 812. Starting at 1 keeps i - 1 in range.
        for (qsizetype i = 1; i < campos.size(); ++i) {
            const auto m = dispositivo.match(QString::fromLatin1(campos[i]));
            if (!m.hasMatch())
                continue;
            bool ok = false;
            const qint64 pid = campos[i - 1].toLongLong(&ok);
            // An owner that isn't a positive number names no process, as the -1 shown for open
            // file description locks. A process may hold several locks on the file, so each pid is
            // added once.
            if (ok && pid > 0 && pid != propio
                && m.captured(1).toUInt(nullptr, 16) == major(st.st_dev)
                && m.captured(2).toUInt(nullptr, 16) == minor(st.st_dev)
                && m.captured(3).toULongLong() == quint64(st.st_ino) && !pids.contains(pid))
                pids << pid;
            break;
        }
    }
    return pids;
}

} // namespace

// Gives texts for the user, one for each session found. The SQLite branch names processes, so
// several connections of one process count as one and those of this process don't appear;
// PostgreSQL's lists each connection but this one.
Result<QStringList> Schema::otherSessions(Db &db)
{
    using R = Result<QStringList>;
    QStringList otras;
    if (db.engine() == Engine::SQLite) {
        // Every connection keeps a shared lock on the database's shared-memory file while it is
        // open (write-ahead log mode), and drops it when it closes or its process dies.
        for (const qint64 pid : procesosConBloqueo(
                 QFileInfo(db.settings().dataSource).absoluteFilePath() + QStringLiteral("-shm")))
            otras << QStringLiteral("el proceso %1").arg(pid);
        return otras;
    }
    // The backend_type filter leaves out the server's own workers. client_addr is null for a
    // connection through a local socket; COALESCE turns that into an empty text, and the "desde"
    // part is then dropped.
    auto filas = db.query(QStringLiteral(
        "SELECT pid, COALESCE(CAST(client_addr AS VARCHAR(64)), ''), COALESCE(application_name, "
        "'') FROM pg_stat_activity WHERE datname = current_database() AND pid <> "
        "pg_backend_pid() AND backend_type = 'client backend' ORDER BY pid"));
    if (!filas.ok())
        return R::failureOf(filas);
    for (const QSqlRecord &f : *filas) {
        QString texto = QStringLiteral("la conexión %1").arg(f.value(0).toLongLong());
        if (const QString desde = f.value(1).toString(); !desde.isEmpty())
            texto += QStringLiteral(" desde ") + desde;
        if (const QString programa = f.value(2).toString(); !programa.isEmpty())
            texto += QStringLiteral(" (%1)").arg(programa);
        otras << texto;
    }
    return otras;
}

} // namespace kuz::platform
