#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "VENTAS X FORMA DE PAGO": a row per payment method and shift from row 9, the
// shift's subtotal on a row of its own under the same columns, then the totals and the note;
// every figure a number cell.
platform::Status VentasFormaPagoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
