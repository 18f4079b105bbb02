#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado de Descuentos": the discounted documents of the department range and the period
// (the only fields it honours), one line each with its date, amount, percentage, staff
// discount and discount amount, then the totals; printed or on screen, no workbook form.
platform::Status ListadosDescuentos(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
