#include "hotel/CanalNube.h"

namespace kuz::hotel {

using platform::Db;

ResultadoApunte CargaFrontNube(Db &db, const CargoFront &cargo)
{
    return EncolaApunte(db, cargo);
}

ResultadoApunte CargaFrontMesaNube(Db &db, const CargoLineaFront &linea)
{
    return EncolaApunte(db, CargoDeLinea(linea, linea.nombre));
}

} // namespace kuz::hotel
