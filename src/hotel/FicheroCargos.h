#pragma once

#include "hotel/EnlaceHotel.h"

// The front office's charges file (cFrontOutput), a dBase table this program only appends to.
namespace kuz::hotel {

// A ticket's payment: its charge, tips and donation records.
ResultadoApunte CargaFicheroCargos(platform::Db &db, const CargoFront &cargo);
// A charged table's share: its charge and tips records, or its queued rows.
ResultadoApunte CargaFrontMesaFichero(platform::Db &db, const CargoLineaFront &linea);
// Whether the charges file holds the charge of `documento` of `dpto` to `habitacion`.
Result<bool> CompruebaFicheroCargos(
    platform::Db &db, const QString &habitacion, const QString &dpto, const QString &documento);

} // namespace kuz::hotel
