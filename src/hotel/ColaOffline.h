#pragma once

#include "hotel/EnlaceHotel.h"

// Postings kept as rows of the posting log for a later replay through the hotel database: the
// offline mode and the charges-database mode of the dBase link.
namespace kuz::hotel {

// A ticket's payment (offline mode, or the charges-database mode).
ResultadoApunte EncolaCargoOffline(platform::Db &db, const CargoFront &cargo);
// A charged table's share (the charges-database mode of the file channel).
ResultadoApunte EncolaLineaFront(platform::Db &db, const CargoLineaFront &linea);

} // namespace kuz::hotel
