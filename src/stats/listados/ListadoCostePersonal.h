#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "LISTADO COSTES PERSONAL": every attendance stay of the period with its user's
// name, entry and exit, hours and cost, and a total line per name. Every department; a workbook
// whatever the destination, a blank one when the period holds no stay.
platform::Status ListadoCostePersonal(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
