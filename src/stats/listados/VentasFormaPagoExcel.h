#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "VENTAS X FORMA DE PAGO": a row per payment method and shift from row 9, the
// shift's subtotal in columns G to L of its last row, then the totals and the note.
platform::Status VentasFormaPagoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
