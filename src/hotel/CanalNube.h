#pragma once

#include "hotel/EnlaceHotel.h"

// Postings to the cloud property-management service: one HTTP POST per posting to a folio.
namespace kuz::hotel {

// A ticket's payment.
ResultadoApunte CargaFrontNube(platform::Db &db, const CargoFront &cargo);
// A charged table's share, or its reversal.
ResultadoApunte CargaFrontMesaNube(platform::Db &db, const CargoLineaFront &linea);

} // namespace kuz::hotel
