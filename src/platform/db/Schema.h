#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kuz::platform {

// One file of a schema folder as the program holds it.
struct SchemaFile
{
    QString name; // the file name, which is also its key in the version table
    QString path;
    QString checksum; // SHA-256 (hex) of the bytes, CR LF read as LF
};

// What a database holds compared with the program's schema files.
struct SchemaState
{
    enum Kind {
        Current, // every file recorded, none unknown, none changed
        Outdated, // files to apply (an older version, or one made before versions were kept)
        Newer, // it holds files this program does not know
        Altered, // a recorded file whose bytes have changed since
        Foreign, // neither the version table nor the tables of a database made before it
    };
    Kind kind = Foreign;
    bool legacy = false; // our tables without the version table
    QStringList missing; // files to apply, in order
    QStringList unknown; // recorded, not among the program's files
    QStringList altered; // recorded with another checksum
};

// The engine a file named NNN_x.sqlite.sql or NNN_x.postgresql.sql is written for; nullopt for a
// portable file.
std::optional<Engine> engineOfFile(const QString &name);

// The schema files of a folder, applied once each and recorded with their checksum in the
// table VersionesEsquema (made by this code, not by a file). A file named NNN_x.sqlite.sql or
// NNN_x.postgresql.sql belongs to that engine only; the order is the whole file name's.
class Schema
{
public:
    // A database made before versions were recorded: it holds `tables`, and `files` were
    // the schema files of that time, applied then.
    struct Baseline
    {
        QStringList files;
        QStringList tables;
    };

    explicit Schema(QString folder, Baseline baseline = {});

    static const QString &versionTable();
    static QString checksum(const QByteArray &bytes);

    // The files that apply to `engine`, in order; a failure when the folder has none or one
    // cannot be read.
    Result<std::vector<SchemaFile>> files(Engine engine) const;

    // Reads only: safe on a database that is not ours.
    Result<SchemaState> check(Db &db) const;

    // Makes the version table, applies every file and records it. Runs in the caller's
    // transaction when one is open (the database set-up adds the demo site to it).
    Status install(Db &db) const;

    // Brings an outdated database up to date: records the baseline of a database made before
    // versions were kept, then applies each missing file in its own transaction. Refuses a
    // foreign, newer or altered database. Gives the files applied.
    Result<QStringList> upgrade(Db &db) const;

    // One write that is rolled back: whether the database takes writes now (a read-only file
    // or user, a lock held by another connection).
    static Status probeWritable(Db &db);

    // The other sessions on `db`'s database now, one description each ("el proceso 812",
    // "la conexión 4711 desde 10.0.0.12 (kuz)"): on PostgreSQL every other client of the same
    // database, on SQLite every other process that has the file open (the lock each one keeps on
    // its shared-memory file while it is open, as the system lists it in /proc/locks).
    static Result<QStringList> otherSessions(Db &db);

private:
    Status createVersionTable(Db &db) const;
    Status record(Db &db, const SchemaFile &file) const;
    Status apply(Db &db, const SchemaFile &file) const;

    QString m_folder;
    Baseline m_baseline;
};

} // namespace kuz::platform
