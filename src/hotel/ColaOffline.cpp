#include "hotel/ColaOffline.h"

namespace kuz::hotel {

using platform::Db;

ResultadoApunte EncolaCargoOffline(Db &db, const CargoFront &cargo)
{
    return EncolaApunte(db, cargo);
}

ResultadoApunte EncolaLineaFront(Db &db, const CargoLineaFront &linea)
{
    return EncolaApunte(db, CargoDeLinea(linea, linea.nombre));
}

} // namespace kuz::hotel
