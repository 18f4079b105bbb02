#pragma once

#include "platform/core/Result.h"
#include "stats/listado/ListadoPorCamarero.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas por Camarero": the sold lines of the selection waiter by waiter, net of VAT, with a
// subtotal per waiter and the totals; on a printer, on screen, or the workbook "LISTADO VENTAS
// x CAMARERO". Asks first whether the tickets paid with the first department's invitation
// method are left out.
platform::Status VentasxCamarero(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace ventas_camarero_interno {
const TablaCamarero &Tabla();
} // namespace ventas_camarero_interno

} // namespace kuz::stats
