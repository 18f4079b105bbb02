#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariantList>

#include <functional>

// What the panel store's writers share: a failure as the editors show it, one statement, one
// transaction, and the row lock that lets two terminals editing one thing take turns.
namespace kuz::sales::panel {

// The database's own description, or the shared wording of a lock wait that ran out.
template <typename R> platform::Status falloBd(const platform::Db &db, const R &fallo)
{
    if (db.lastError().kind == platform::DbErrorKind::Busy)
        return platform::Status::failure(
            platform::DbError::userText(platform::DbErrorKind::Busy), fallo.code());
    return platform::Status::failure(fallo.error(), fallo.code());
}

platform::Status ejecuta(platform::Db &db, const QString &sql, const QVariantList &valores);

// Runs `cuerpo` in one transaction, committed when it succeeds; inside the caller's open
// transaction it is part of that one, which its owner commits or rolls back.
platform::Status enTransaccion(platform::Db &db, const std::function<platform::Status()> &cuerpo);

// Locks the row `select` reads (a "SELECT .. WHERE .." without FOR UPDATE) on PostgreSQL, so a
// second writer waits for the first and then sees its rows; SQLite's writers are already one at
// a time. Tells whether the row exists.
platform::Result<bool> bloqueaFila(
    platform::Db &db, const QString &select, const QVariantList &valores);

} // namespace kuz::sales::panel
