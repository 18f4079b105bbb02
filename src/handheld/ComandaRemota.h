#pragma once

#include "handheld/PdaServer.h"
#include "printing/cocina/EnvioCocina.h"

#include <QString>

#include <array>
#include <vector>

// A handheld's kitchen order: the table's unsent lines go to the department's kitchen printers
// through the kitchen key's send (one claim per line, every ticket queued in the same
// transaction, paper after the commit), each ticket tried once with no question, and the
// handheld is answered only when every ticket was taken.
namespace kuz::handheld {

// The all-items printer by table number on sites that route it so (lRestPelmok): the slot
// ImpresoraTodo1 to 3 (0 to 2) of a numeric table code, or -1 to keep ImpresoraTodo1.
int SlotTodoPorMesa(const QString &mesa);

// The printers the tickets of a handheld order go to: the all-items ticket by table range, and
// the second and third all-items tickets only with highlighting on and no table range.
void DestinosComandaRemota(printing::DatosComanda &d, int dpto, const QString &mesa);

// The counters line of the log for each line read, with the counts of the order so far: the
// default ticket's "nCont:0", the kitchen tickets 1 to 6, then the line's lImpreso as read. A
// line that takes the kitchen printers' path writes it twice.
QStringList LineasContadores(const std::vector<printing::LineaComanda> &leidas,
    const std::vector<qlonglong> &propias, const printing::ImpresorasComanda &impresoras);

// The "C" command over the frame's head fields.
RespuestaPDA ComandaRemota(const CabeceraPDA &c);

} // namespace kuz::handheld
