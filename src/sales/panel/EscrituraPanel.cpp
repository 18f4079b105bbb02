/*
 * Runs the panel writers' SQL and turns database failures into a Status, mostly through falloBd,
 * with transactions that nest by joining the one already open.
 */
#include "sales/panel/EscrituraPanel.h"

namespace kuz::sales::panel {

using namespace platform;

Status ejecuta(Db &db, const QString &sql, const QVariantList &valores)
{
    auto r = db.exec(sql, valores);
    if (!r.ok())
        return falloBd(db, r);
    return {};
}

Status enTransaccion(Db &db, const std::function<Status()> &cuerpo)
{
    // A failure here undoes nothing by itself: the owner of the outer transaction must roll back.
    if (db.inTransaction())
        return cuerpo();
    Transaction t(db);
    if (!t.active()) {
        if (db.lastError().kind == DbErrorKind::Busy)
            return Status::failure(DbError::userText(DbErrorKind::Busy));
        return Status::failure(t.error(), db.lastError().code);
    }
    if (const Status s = cuerpo(); !s.ok())
        return s;
    if (const Status s = t.commit(); !s.ok())
        return falloBd(db, s);
    return {};
}

// Call it inside a transaction, since PostgreSQL releases the row lock when the transaction ends.
Result<bool> bloqueaFila(Db &db, const QString &select, const QVariantList &valores)
{
    const QString sql
        = db.engine() == Engine::PostgreSQL ? select + QStringLiteral(" FOR UPDATE") : select;
    auto r = db.query(sql, valores);
    if (!r.ok())
        return Result<bool>::failureOf(falloBd(db, r));
    return !r->isEmpty();
}

} // namespace kuz::sales::panel
