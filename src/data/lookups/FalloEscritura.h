#pragma once

#include "platform/db/Db.h"

// A write that failed, as the windows tell it: a lock another terminal held beyond the wait in
// the shared wording, a statement the database refused in Spanish, with its number.
namespace kuz::data {

template <typename R, typename F> R falloEscritura(const platform::Db &db, const F &fallo)
{
    using platform::DbError;
    using platform::DbErrorKind;
    if (db.lastError().kind == DbErrorKind::Busy)
        return R::failure(DbError::userText(DbErrorKind::Busy), fallo.code());
    if (db.lastError().kind != DbErrorKind::None)
        return R::failure(db.lastError().userMessage(), fallo.code());
    return R::failure(fallo.error(), fallo.code());
}

} // namespace kuz::data
