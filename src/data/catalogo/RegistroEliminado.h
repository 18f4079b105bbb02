#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

namespace kuz::data {

// A change by key that found no row: another terminal deleted the record meanwhile. The writer
// returns this before writing anything else, so its transaction rolls back whole; `fallo` is left
// empty, the notice being this text and no statement's.
inline QString textoRegistroEliminado()
{
    return QStringLiteral(
        "Otro terminal ha borrado este registro mientras se editaba: no se ha guardado nada.");
}
inline platform::Status registroEliminado(platform::DbError *fallo = nullptr)
{
    if (fallo)
        *fallo = {};
    return platform::Status::failure(textoRegistroEliminado(), QStringLiteral("Error"));
}
inline bool esRegistroEliminado(const platform::Status &s)
{
    return !s.ok() && s.error() == textoRegistroEliminado();
}

} // namespace kuz::data
