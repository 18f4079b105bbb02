#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {
class Db;
class RowView;
} // namespace kuz::platform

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
struct FilaVentasTmp;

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
// A row of the combined statement (kColumnasCombinados) as it comes: the mixer's family and
// article, its units, its part of the line per unit, the line's discount, the mixer's cost and
// the lines it stands for. A figure that is no amount goes to `fallo`.
FilaVentasTmp combinado(const platform::RowView &r, platform::Status &fallo);
} // namespace platos_familia_interno

} // namespace kuz::stats
