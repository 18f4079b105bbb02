#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Productos por Panel": the departments of the range boxes, the tabs of each one's
// button panel in their order and the products on each tab's buttons (once per tab), with
// three prices and the type; a block where the department's or the tab's description changes.
// For "<< Excel >>" the workbook with the nine prices under the tariffs' names, cost, type,
// tab and department, then "Listado Terminado".
platform::Status ListadoProductosPanel(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
