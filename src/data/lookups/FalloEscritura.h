#pragma once

#include "platform/db/Db.h"

// A write that failed, as the windows tell it: a lock another terminal held beyond the wait in
// the shared wording, anything else with the driver's description and number.
namespace kuz::data {

template <typename R, typename F> R falloEscritura(const platform::Db &db, const F &fallo)
{
    using platform::DbError;
    using platform::DbErrorKind;
    if (db.lastError().kind == DbErrorKind::Busy)
        return R::failure(DbError::userText(DbErrorKind::Busy), fallo.code());
    return R::failure(fallo.error(), fallo.code());
}

} // namespace kuz::data
