#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado de Productos por Familias": every product that has a family, family by family, with
// its nine prices, cost price and type; a heading where the family's description changes (a
// family without description gets none). For "<< Excel >>" the same as a workbook with the
// type legend under it. Only the destination is read.
platform::Status ListProductosFamilia(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
