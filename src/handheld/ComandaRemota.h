#pragma once

#include "handheld/PdaServer.h"
#include "handheld/TicketsComandaRemota.h"

#include <QString>

// A handheld's kitchen order: the table's unsent lines as the ten tickets of its own layout. One
// transaction claims each line read (a line another terminal claimed first is not this order's)
// and queues every ticket in ColaComandas; after the commit each ticket is tried once, with no
// question, and the handheld is answered only when every ticket was taken.
namespace kuz::handheld {

// The all-items printer by table number on sites that route it so (lRestPelmok): the slot
// ImpresoraTodo1 to 3 (0 to 2) of a numeric table code, or -1 to keep ImpresoraTodo1.
int SlotTodoPorMesa(const QString &mesa);

// The "C" command over the frame's head fields.
RespuestaPDA ComandaRemota(const CabeceraPDA &c);

} // namespace kuz::handheld
