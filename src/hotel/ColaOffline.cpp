/*
 * Turns front-office charges into rows of the posting log by handing each one to EncolaApunte. A
 * payment takes one of two routes, chosen by the offline switch, while a table line takes the
 * charges-database route. That route rounds the amount to cents and passes a ModoCola with the
 * department's business date.
 */
#include "hotel/ColaOffline.h"

#include "common/FechaHotel.h"
#include "common/Rutas.h"
#include "hotel/CanalSQL.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <cmath>

namespace kuz::hotel {

using platform::Db;

QDate FechaColaFront(int dpto)
{
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    return common::LeeFechaHotelDBF(common::ExtraeCarpeta(rutas.frontPara),
        common::ExtraeNombreSinExtension(rutas.frontPara), QStringLiteral("dBase III;"),
        QString::number(dpto));
}

ResultadoApunte EncolaCargoOffline(Db &db, const CargoFront &cargo)
{
    // Tested first, so offline mode wins over the charges-database route.
    if (terminal::Param.lActivaModoOffline != 0)
        return EncolaApunte(db, cargo);
    CargoFront redondeado = cargo;
    redondeado.importe = cargo.importe.redondea(2);
    ModoCola modo;
    modo.fecha = FechaColaFront(cargo.dpto);
    modo.baseCargos = true;
    return EncolaApunte(db, redondeado, kTituloApunteFront, modo);
}

ResultadoApunte EncolaLineaFront(Db &db, const CargoLineaFront &linea)
{
    // The units and per-unit amounts the SQL link would send, so that the replay sends them.
    const PeticionFront p = PeticionFront::deLinea(linea);
    CargoFront c = CargoDeLinea(linea, linea.nombre);
    // Set after CargoDeLinea so that these figures replace its own; 3.456 is queued as 3.46.
    c.importe = p.importe.redondea(2);
    c.comida = p.comida;
    c.bebida = p.bebida;
    c.otros = p.otros;
    c.observaciones = linea.texto;
    ModoCola modo;
    modo.fecha = FechaColaFront(linea.dptoCargo);
    modo.baseCargos = true;
    modo.unidades = int(std::lround(p.cantidad));
    return EncolaApunte(db, c, kTituloApunteFront, modo);
}

} // namespace kuz::hotel
