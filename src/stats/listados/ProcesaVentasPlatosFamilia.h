#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas por Platos(Familias)": the articles sold in the selection by family, with units,
// amount net of VAT (by the divisor of the first department typed), average and cost, a block
// per family and the totals. For "<< Excel >>" the workbook of dish sales by family instead.
platform::Status ProcesaVentasPlatosFamilia(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
