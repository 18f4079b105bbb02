#pragma once

#include "handheld/PdaServer.h"
#include "handheld/TicketsComandaRemota.h"
#include "printing/cocina/AjustesCocina.h"

#include <QString>

// A handheld's kitchen order: the table's unsent lines as the ten tickets of its own layout. One
// transaction claims each line read (a line another terminal claimed first is not this order's)
// and queues every ticket in ColaComandas; after the commit each ticket is tried once, with no
// question, and the handheld is answered only when every ticket was taken.
namespace kuz::handheld {

using printing::SlotTodoPorMesa;

// The "C" command over the frame's head fields.
RespuestaPDA ComandaRemota(const CabeceraPDA &c);

} // namespace kuz::handheld
