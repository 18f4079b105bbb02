#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Productos desactivados(NO VISIBLE)": the products taken off the sales screens
// (NoVisible), by family and code, with three prices and the type; the period is not read.
// For "<< Excel >>" the workbook with the nine prices under the tariffs' names, the cost and
// the type, holding only the products without a closed line in the period (a picker without
// a date filters nothing out), then "Listado Terminado".
platform::Status ListProductosNoVisible(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
