#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Ventas Total": every article sold in the department range and the period, by
// family, with units, amount with VAT (on top where a line's department's prices exclude it),
// average and cost, a block per family and the totals.
// For "<< Excel >>" the workbook of dish sales by family instead.
platform::Status ListVentasTotal(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace ventas_total_interno {
// The columns of the listing's two statements and what follows their condition (the
// benchmark's floor reads them bare).
extern const QString kColumnasVentas;
extern const QString kGrupoVentas;
extern const QString kColumnasCombinados;
extern const QString kGrupoCombinados;
} // namespace ventas_total_interno

} // namespace kuz::stats
