#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Productos por Departamento": the products on the buttons of each department in the
// range boxes, once per button, by department and product description, with three prices
// and the type; a block where the department's description changes. For "<< Excel >>" the
// workbook with the nine prices, the cost price and the type.
platform::Status ListProductosDepartamento(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
