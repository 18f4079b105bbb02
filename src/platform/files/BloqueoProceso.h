#pragma once

#include "platform/core/Result.h"

#include <QDeadlineTimer>
#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// Locks the system drops with the process that holds them, however it ends: the key of an
// advisory lock named by a text, and the whole-file lock of a file beside the database.
namespace kuz::platform {

// The key of an advisory lock named by `nombre`: FNV-1a of its UTF-8 bytes.
qint32 claveBloqueo(const QString &nombre);

// Opens `ruta` for a whole-file lock, closed in a program started from here: -1 with errno set on
// failure. flock, not a record lock: every open is a lock of its own, so that threads and probes
// of one process meet the holder as another process would.
int abreFicheroBloqueo(const QString &ruta, int modo);

// The failure code of tomaBloqueoFichero while another open keeps the lock.
inline constexpr QLatin1String kBloqueoOcupado { "busy" };

// The exclusive lock of file `ruta` (made when missing), tried every `pausaMs` until `plazo`
// expires: the open file, whose closing drops the lock. Refused with code kBloqueoOcupado when
// another open kept it; a failure naming the file when it could not be opened.
Result<int> tomaBloqueoFichero(const QString &ruta, const QDeadlineTimer &plazo, int pausaMs);

} // namespace kuz::platform
