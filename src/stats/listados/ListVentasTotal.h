#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Ventas Total": every article sold in the department range and the period, by
// family, with units, amount with VAT, average and cost, a block per family and the totals.
// For "<< Excel >>" the workbook of dish sales by family instead.
platform::Status ListVentasTotal(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
