#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

// The local room cache (PMS_LOBHABIT): a room's first row in HABITACION order decides.
namespace kuz::hotel {

// The deposit an occupied room holds, as a positive amount: minus the SALDO of the room's row
// when the room is occupied ("O"); 0 for a free or unknown room or an empty balance.
platform::Result<platform::Importe> SaldoFianzaHabitacion(const QString &habitacion);

} // namespace kuz::hotel
