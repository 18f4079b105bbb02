#pragma once

#include "handheld/PdaServer.h"

#include <functional>

// A handheld's charge ("F"): the frame's amount and payment slots handed to the handheld close
// of the table, answered only once the close committed. What the close has to tell goes to the
// log and the status bar, never to a box that would hold the server.
namespace kuz::handheld {

// The close as the command calls it (the tests put theirs).
using CierreRemoto
    = std::function<bool(int dpto, int camarero, const QString &mesa, int &comensales,
        platform::Importe &total, platform::Importe &dto, const charging::PagosHandheld &pagos)>;

RespuestaPDA CobroRemoto(const CobroPDA &cobro, const CierreRemoto &cierre);
// The handheld close, with the slots checked against the staged lines.
RespuestaPDA CobroRemoto(const CobroPDA &cobro);
// What the status bar shows when the slots no longer pay the table.
const QString &avisoImporteCambiado();

} // namespace kuz::handheld
