#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Operaciones Cierre": the X and Z closings of the user-operation log of the
// departments and days, by date and time. Always a workbook.
platform::Status ListadoOperacionesCierre(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

// "Listado Operaciones Camareros": every other logged operation (drawer openings aside) of the
// ticked waiters, or of the departments when none is ticked, over the days; each distinct
// line once, by department, waiter, date and time. Always a workbook.
platform::Status ListadosOperacionesCamareros(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace operaciones_interno {
// The listing's statement and its values.
platform::Result<CondicionSql> Sentencia(const SeleccionEstadistica &sel, bool camareros);
} // namespace operaciones_interno

} // namespace kuz::stats
