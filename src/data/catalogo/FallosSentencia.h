#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

// How the maintenance writers hand a refused statement back to their windows.
namespace kuz::data {

// The statement the database refused: its description under "Error: " and its number; the error
// also left in `fallo` for the window's own notices.
inline platform::Status falloSentencia(const platform::Db &db, platform::DbError *fallo = nullptr)
{
    const platform::DbError &e = db.lastError();
    if (fallo)
        *fallo = e;
    return platform::Status::failure(e.text, QStringLiteral("Error: ") + e.code);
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

} // namespace kuz::data
