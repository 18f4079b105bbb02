#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "VENTAS X PLATOS FAMILIA" by shift: the lines of the selection and the combined
// articles they carry, summed per article text within each family and shift, net of the first
// department box's VAT figure, with their cost and ratio; a subtotal per family and per shift,
// the totals and the note. A workbook whatever the destination; the window's filters stay as
// they are.
platform::Status VentasFamiliaTurnoExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
