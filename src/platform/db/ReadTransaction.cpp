#include "platform/db/ReadTransaction.h"

namespace kuz::platform {

ReadTransaction::ReadTransaction(Db &db)
{
    if (db.inTransaction()) {
        m_joined = true;
        return;
    }
    // Made here: the constructor that takes the BEGIN is Transaction's own, for this class.
    m_transaction.reset(new Transaction(db,
        db.engine() == Engine::SQLite
            ? QStringLiteral("BEGIN")
            : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")));
}

ReadTransaction::~ReadTransaction()
{
    (void)end();
}

QString ReadTransaction::error() const
{
    return m_transaction ? m_transaction->error() : QString();
}

Status ReadTransaction::end()
{
    if (m_joined) {
        m_joined = false;
        return {};
    }
    if (!m_transaction || !m_transaction->active())
        return {};
    // Nothing of the database's to keep, only the work tables' rows: a commit keeps those.
    return m_transaction->commit();
}

} // namespace kuz::platform
