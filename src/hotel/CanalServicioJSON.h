#pragma once

#include "hotel/EnlaceHotel.h"

// Postings to the hotel's JSON room-charge service: the ticket's products and quantities.
namespace kuz::hotel {

ResultadoApunte CargaFrontServicioJSON(platform::Db &db, const CargoFront &cargo);

} // namespace kuz::hotel
