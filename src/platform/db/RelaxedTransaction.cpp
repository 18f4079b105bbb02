#include "platform/db/RelaxedTransaction.h"

namespace kuz::platform {

RelaxedTransaction::RelaxedTransaction(Db &db, bool relaxed)
    : m_db(db)
    , m_relaxed(relaxed)
{
    if (db.inTransaction()) {
        m_error = QStringLiteral("Ya hay una transacción abierta en esta conexión");
        return;
    }
    if (relaxed && db.engine() == Engine::SQLite) {
        // The setting cannot change inside a transaction: around it.
        const auto before = db.scalar(QStringLiteral("PRAGMA synchronous"));
        if (before.ok() && before->toInt() > 1
            && db.exec(QStringLiteral("PRAGMA synchronous = NORMAL")).ok())
            m_previousSynchronous = before->toInt();
    }
    m_transaction.emplace(db);
    if (!m_transaction->active()) {
        m_error = m_transaction->error();
        restore();
        return;
    }
    // As SET LOCAL, but a statement that can wait for the commit and go with it.
    if (relaxed && db.engine() == Engine::PostgreSQL)
        if (const Status st
            = db.deferExec(QStringLiteral("SELECT set_config('synchronous_commit', 'off', true)"));
            !st.ok())
            m_error = st.error(); // the commit then fails with it
}

RelaxedTransaction::~RelaxedTransaction()
{
    rollback();
}

QString RelaxedTransaction::error() const
{
    if (!m_error.isEmpty())
        return m_error;
    return m_transaction ? m_transaction->error() : QString();
}

Status RelaxedTransaction::commit()
{
    if (!active())
        return Status::failure(
            error().isEmpty() ? QStringLiteral("La transacción no está abierta") : error());
    const Status st = m_transaction->commit();
    restore();
    return st;
}

void RelaxedTransaction::rollback()
{
    if (m_transaction && m_transaction->active())
        m_transaction->rollback();
    restore();
}

bool RelaxedTransaction::waitForDisk()
{
    if (!active())
        return false;
    if (!m_relaxed)
        return true;
    // SQLite's connection already as relaxed as this: its commit is a plain one.
    if (m_db.engine() == Engine::SQLite)
        return m_previousSynchronous < 0;
    return m_db.deferExec(QStringLiteral("SELECT set_config('synchronous_commit', 'on', true)"))
        .ok();
}

void RelaxedTransaction::restore()
{
    if (m_previousSynchronous < 0 || m_db.inTransaction())
        return;
    (void)m_db.exec(QStringLiteral("PRAGMA synchronous = %1").arg(m_previousSynchronous));
    m_previousSynchronous = -1;
}

Status writeUnsynced(Db &db, const std::function<Status()> &write)
{
    if (db.inTransaction())
        return write();
    RelaxedTransaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    if (const Status st = write(); !st.ok())
        return st;
    return t.commit();
}

Status writeUnsynced(Db &db, const QList<UnsyncedWrite> &writes)
{
    if (writes.isEmpty())
        return {};
    if (db.engine() == Engine::PostgreSQL && !db.inTransaction()) {
        // Each write a data-modifying WITH of one statement, which runs every one of them to
        // its end; the setting, local to the statement's own transaction, holds for its commit.
        QString sql;
        QVariantList params;
        for (qsizetype i = 0; i < writes.size(); ++i) {
            sql += (i == 0 ? QStringLiteral("WITH w0 AS (") : QStringLiteral(", w%1 AS (").arg(i))
                + writes[i].sql + u')';
            params += writes[i].params;
        }
        sql += QStringLiteral(" SELECT set_config('synchronous_commit', 'off', true)");
        const auto r = db.scalar(sql, params);
        return r.ok() ? Status() : Status::failureOf(r);
    }
    return writeUnsynced(db, [&]() -> Status {
        for (const UnsyncedWrite &w : writes)
            if (const Status st = db.deferExec(w.sql, w.params); !st.ok())
                return st;
        return {};
    });
}

} // namespace kuz::platform
