#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {
class Db;
}

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas por Platos(Familias)": the articles sold in the selection by family, with units,
// amount net of VAT (by the divisor of the first department typed), average and cost, a block
// per family and the totals. For "<< Excel >>" the workbook of dish sales by family instead.
platform::Status ProcesaVentasPlatosFamilia(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

class VentasTmp;
class SeleccionVentas;

namespace platos_familia_interno {
// The run's work rows of the selection at VAT divisor `f`; false in `hayVentas` when nothing
// was sold (the combined articles alone are no sale).
platform::Status llena(
    const SeleccionVentas &s, platform::Db &db, double f, VentasTmp &tmp, bool &hayVentas);
// The columns of the listing's two statements and what follows their condition (the
// benchmark's floor reads them bare).
extern const QString kColumnasVentas;
extern const QString kGrupoVentas;
extern const QString kColumnasCombinados;
extern const QString kGrupoCombinados;
} // namespace platos_familia_interno

} // namespace kuz::stats
