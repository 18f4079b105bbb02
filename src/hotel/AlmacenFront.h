#pragma once

#include "hotel/EnlaceHotel.h"

// The hotel back office's stock files: a ticket's summary in BCF.DBF and its lines in BLI.DBF
// (with their NTX indexes), or their queue tables when the hotel takes them from the database.
namespace kuz::hotel {

ResultadoApunte ApuntaAlmacenBCF(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBCF2(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBLI(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBLI2(platform::Db &db, const RegistroAlmacen &registro);

} // namespace kuz::hotel
