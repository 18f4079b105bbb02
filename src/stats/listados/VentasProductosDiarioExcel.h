#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas Productos Diario": the workbook "VENTAS X PLATOS DETALLADO" of the units and amount
// of each article per business day and department, with the totals and the note; amounts as
// charged with their VAT (on top where the department's prices exclude it), rounded once over
// the rows. Always a workbook.
platform::Status VentasProductosDiarioExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
