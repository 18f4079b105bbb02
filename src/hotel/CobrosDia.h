#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>

// The day payments of a department (PMS_COBROS_DIA) posted to the cloud front office at its Z,
// and the folio of an occupied room that such a posting goes to.
namespace kuz::hotel {

// The cloud front office's folio of the room when it is occupied (local room cache, state
// 'O'); 0 otherwise.
platform::Result<int> IdFolioHabitacionPMS(platform::Db &db, const QString &habitacion);

struct FalloCobroDia
{
    QString codigo; // the HTTP status, or the client's error code
    QString aviso; // the notice, never with the password
};

// Posts the department's day payments of `fecha` not posted yet, in order; each accepted
// (200) row is marked at once in a short transaction of its own, so that a later refusal never
// posts it again. Every request ends within `esperaMs`. The first refusal, error or time-out
// stops and comes back; nothing else is written then. `moneda`: the department's currency.
platform::Result<bool> PublicaCobrosDia(platform::Db &db, int departamento, const QDate &fecha,
    const QString &moneda, int esperaMs, FalloCobroDia &fallo);

} // namespace kuz::hotel
