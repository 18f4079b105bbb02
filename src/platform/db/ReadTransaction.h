#pragma once

#include "platform/db/Db.h"

#include <QString>

#include <memory>

namespace kuz::platform {

// Several reads that see one state of the database, for a listing whose detail and totals must
// agree while other terminals go on writing: every read inside sees the data as it stood at the
// first read. SQLite: a deferred BEGIN (in WAL mode one snapshot, and no write lock: other
// terminals write meanwhile). PostgreSQL: REPEATABLE READ READ ONLY, which refuses any write to
// a table of the database.
//
// Work tables: make them (Db::sessionTable) before it begins, as PostgreSQL makes no table in a
// read-only transaction; inside it they take rows on both engines, and keep them at end().
//
// Inside an open transaction (a Transaction, or another ReadTransaction) it joins it: its reads
// are the owner's, its own writes included, and its end leaves the owner's transaction open.
// A Transaction cannot begin inside a ReadTransaction.
class ReadTransaction
{
public:
    explicit ReadTransaction(Db &db);
    ~ReadTransaction(); // end()
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

    // Its reads see one state: its own snapshot, or the owner's transaction it joined.
    bool active() const { return m_joined || (m_transaction && m_transaction->active()); }
    bool joined() const { return m_joined; }
    QString error() const;
    // Lets the snapshot go. A statement that failed inside fails it (as a commit would). Joined:
    // nothing happens to the owner's transaction.
    Status end();

private:
    std::unique_ptr<Transaction> m_transaction;
    bool m_joined = false;
};

} // namespace kuz::platform
