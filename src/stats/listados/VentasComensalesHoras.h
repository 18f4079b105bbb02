#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "VENTAS POR COMENSALES Y HORAS": per hour of the day with documents, the tables, covers and
// amounts net of VAT and of the ticket discount, then the totals, the averages per table and
// per cover and the covers per day, as one unpaged text. The ticked departments win over the
// range. For "<< Excel >>" the workbook form instead.
platform::Status VentasComensalesHoras(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
