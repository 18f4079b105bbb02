#include "platform/db/UnsyncedWrite.h"

namespace kuz::platform {

namespace {

Status inTransaction(Db &db, const std::function<Status()> &write, bool relax)
{
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    // As SET LOCAL, but a statement that can wait for the commit and go with it.
    if (relax)
        if (const Status st
            = db.deferExec(QStringLiteral("SELECT set_config('synchronous_commit', 'off', true)"));
            !st.ok())
            return st;
    if (const Status st = write(); !st.ok())
        return st;
    return t.commit();
}

} // namespace

Status writeUnsynced(Db &db, const std::function<Status()> &write)
{
    if (db.inTransaction())
        return write();
    if (db.engine() == Engine::PostgreSQL)
        return inTransaction(db, write, true);
    const auto before = db.scalar(QStringLiteral("PRAGMA synchronous"));
    // A failed read counts as 0, which leaves the setting alone; only levels above 1 (NORMAL) are
    // lowered, so 2 becomes 1 and then 2 again.
    const int level = before.ok() ? before->toInt() : 0;
    const bool relax = level > 1;
    if (relax)
        (void)db.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // The status is kept so that the level is restored after a failure too.
    const Status st = inTransaction(db, write, false);
    if (relax)
        (void)db.exec(QStringLiteral("PRAGMA synchronous = %1").arg(level));
    return st;
}

} // namespace kuz::platform
