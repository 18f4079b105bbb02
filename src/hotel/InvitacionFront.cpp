#include "hotel/InvitacionFront.h"

namespace kuz::hotel {

using platform::Db;

ResultadoApunte ApuntaInvitacionFront(Db &db, const CargoFront &cargo)
{
    return EncolaApunte(db, cargo, kTituloApunteInvitacion);
}

ResultadoApunte ApuntaInvitacionFront2(Db &db, const CargoLineaFront &linea)
{
    return EncolaApunte(db, CargoDeLinea(linea, linea.invitado));
}

} // namespace kuz::hotel
