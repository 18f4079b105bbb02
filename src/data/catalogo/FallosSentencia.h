#pragma once

#include "data/catalogo/RegistroEliminado.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

// How the maintenance writers hand a refused statement back to their windows.
namespace kuz::data {

// The statement the database refused: its Spanish notice under "Error: " and its number; the
// error also left in `fallo` for the window's own notices.
inline platform::Status falloSentencia(const platform::Db &db, platform::DbError *fallo = nullptr)
{
    const platform::DbError &e = db.lastError();
    if (fallo)
        *fallo = e;
    return platform::Status::failure(e.userMessage(), QStringLiteral("Error: ") + e.code);
}

// The same with `texto` as the description, and a lock held too long elsewhere in the shared
// "busy" wording.
inline platform::Status falloBd(const platform::Db &db, const QString &texto)
{
    if (db.lastError().kind == platform::DbErrorKind::Busy)
        return platform::Status::failure(
            platform::DbError::userText(platform::DbErrorKind::Busy), QStringLiteral("Error"));
    return platform::Status::failure(texto, QStringLiteral("Error: ") + db.lastError().code);
}

// The outcome of an UPDATE by key: refused by the database as falloSentencia, and refused too
// when it touched no row.
inline platform::Status cambioPorClave(
    const platform::Db &db, const platform::Result<int> &hecho, platform::DbError *fallo = nullptr)
{
    if (!hecho.ok())
        return falloSentencia(db, fallo);
    if (*hecho == 0)
        return registroEliminado(fallo);
    if (fallo)
        *fallo = {};
    return {};
}

// Locks the row a delete is about to check and remove (`donde`, a WHERE clause of the code with
// bound values), so a write on another terminal waits for it: FOR UPDATE on PostgreSQL, a write of
// the row on SQLite, whose writers then queue. `tabla` and `columna` are names of the code.
inline bool bloqueaFicha(platform::Db &db, const QString &tabla, const QString &columna,
    const QString &donde, const QVariantList &valores)
{
    const QString sql = db.engine() == platform::Engine::PostgreSQL
        ? QStringLiteral("SELECT %1 FROM %2 WHERE %3 FOR UPDATE").arg(columna, tabla, donde)
        : QStringLiteral("UPDATE %2 SET %1 = %1 WHERE %3").arg(columna, tabla, donde);
    return db.exec(sql, valores).ok();
}

} // namespace kuz::data
