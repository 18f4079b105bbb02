#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas Productos más Vendido/ Familia": the products of the selection ranked by units
// within each family (families in code order), one row per department and description (its
// ticket discounts together), the amount net of VAT and of the discounts where the
// department's prices include VAT; department and family headings without subtotals, the
// grand total and the note. As text (paged) or as a workbook.
platform::Status VentasProductosVendidoFamilia(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
