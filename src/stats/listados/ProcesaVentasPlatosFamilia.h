#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas por Platos(Familias)": the articles sold in the selection by family, with units,
// amount net of VAT (by the divisor of the first department typed), average and cost, a block
// per family and the totals. For "<< Excel >>" the workbook of dish sales by family instead.
platform::Status ProcesaVentasPlatosFamilia(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace platos_familia_interno {
// The columns of the listing's two statements and what follows their condition (the
// benchmark's floor reads them bare).
extern const QString kColumnasVentas;
extern const QString kGrupoVentas;
extern const QString kColumnasCombinados;
extern const QString kGrupoCombinados;
} // namespace platos_familia_interno

} // namespace kuz::stats
