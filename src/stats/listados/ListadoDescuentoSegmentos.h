#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Descuentos x Segmento": the discounted documents of the department range and the
// period (the only fields it honours) with the description their segment gives them, one line
// each with its date, paid total, percentage and discount amount, then the totals, the amounts
// as paid, with VAT. For "<< Excel >>" the same lines go into a workbook
// (DescuentoSegmentosExcel) and no text.
platform::Status ListadoDescuentoSegmentos(
    const SeleccionEstadistica &sel, ContextoListado &contexto);
platform::Status DescuentoSegmentosExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
