#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// The local room cache (PMS_LOBHABIT): a room's first row in HABITACION order decides.
namespace kuz::hotel {

// The deposit an occupied room holds, as a positive amount: minus the SALDO of the room's row
// when the room is occupied ("O"); 0 for a free or unknown room or an empty balance.
platform::Result<platform::Importe> SaldoFianzaHabitacion(const QString &habitacion);

// One occupied room as a rebuild writes it. A null value leaves the column as the table's
// default would (the room-list service knows no folio, board nor credit).
struct FilaCache
{
    QString habitacion;
    QString nombre1;
    int id = 0; // the cloud folio; also IDFOLIO, which the cloud postings read
    QDate entrada; // invalid: no date
    QDate salida;
    QVariant servicios1; // text, or null
    int pax1 = 0;
    int tieneCredito = 0;
    platform::Importe creditoDisponible;
};

// Replaces the whole cache with `filas` in one transaction of `db`: the lock row first, so that
// two terminals rebuilding at once take turns and each folio is stored once, then the delete
// and one insert per row. A row whose insert fails is skipped; any other failure rolls back and
// the previous list stays. Other terminals read the old list or the new one, never a part.
// Answers the rows stored.
platform::Result<int> ReconstruyeCacheHabitaciones(
    platform::Db &db, const std::vector<FilaCache> &filas);

// The one insert of a rebuild and its values for a row (the benchmarks run them bare).
const QString &SentenciaFilaCache();
QVariantList ValoresFilaCache(const FilaCache &fila);

// Inside a transaction of `db`: takes the cache's lock row until it ends, so that writers of the
// cache take turns (a rebuild and a cloud lookup's rows never mix).
platform::Status BloqueaCacheHabitaciones(platform::Db &db);

// Tests: runs inside every rebuild between its delete and its inserts (nothing when empty).
inline std::function<void()> ganchoReconstruccionCache;

} // namespace kuz::hotel
