#include "hotel/CanalServicioJSON.h"

namespace kuz::hotel {

using platform::Db;

ResultadoApunte CargaFrontServicioJSON(Db &db, const CargoFront &cargo)
{
    return EncolaApunte(db, cargo);
}

} // namespace kuz::hotel
