#pragma once

#include "hotel/EnlaceHotel.h"

// Invitation payments posted to the front office with the person who authorised them: through
// the hotel database, the charges file or the queue.
namespace kuz::hotel {

ResultadoApunte ApuntaInvitacionFront(platform::Db &db, const CargoFront &cargo);
ResultadoApunte ApuntaInvitacionFront2(platform::Db &db, const CargoLineaFront &linea);

} // namespace kuz::hotel
