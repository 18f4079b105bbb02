#pragma once

#include "platform/db/Db.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kuz::platform {

// A short write transaction whose commit does not wait for the disk: PostgreSQL's
// synchronous_commit off for this transaction alone, SQLite's synchronous NORMAL around it (then
// put back). Only for writes whose loss in a crash of the server or the machine a retry makes
// good (a queue's account, a reply the queue will ask for again), never for a write a document
// depends on. A crash of the program loses nothing. Not nested: outside any transaction only.
class RelaxedTransaction
{
public:
    // With `relaxed` false, a plain transaction whose commit waits for the disk (for a caller
    // that knows only at run time whether its writes may wait).
    explicit RelaxedTransaction(Db &db, bool relaxed = true);
    ~RelaxedTransaction();
    RelaxedTransaction(const RelaxedTransaction &) = delete;
    RelaxedTransaction &operator=(const RelaxedTransaction &) = delete;

    bool active() const { return m_transaction && m_transaction->active(); }
    QString error() const;
    Status commit();
    void rollback();
    // From here the commit waits for the disk (a write a document depends on turned up
    // inside): true when it will. PostgreSQL's setting goes with the next
    // statement; SQLite's cannot change inside a transaction (false where it was relaxed: start
    // again in a plain one).
    bool waitForDisk();

private:
    void restore();
    Db &m_db;
    std::optional<Transaction> m_transaction;
    bool m_relaxed = true;
    int m_previousSynchronous = -1; // SQLite's setting to put back
    QString m_error;
};

// Runs `write` in a RelaxedTransaction of its own; inside an open transaction `write` runs in it,
// as the owner's commit decides.
Status writeUnsynced(Db &db, const std::function<Status()> &write);

// One write statement (INSERT, UPDATE or DELETE, with no WITH of its own) and its values.
struct UnsyncedWrite
{
    QString sql;
    QVariantList params;
};
// The writes, all or none, as writeUnsynced's. None may read what another writes: on PostgreSQL
// outside a transaction they go as one statement, its own transaction, in one round trip
// (where a transaction of their own costs a round trip for its BEGIN).
Status writeUnsynced(Db &db, const QList<UnsyncedWrite> &writes);

} // namespace kuz::platform
