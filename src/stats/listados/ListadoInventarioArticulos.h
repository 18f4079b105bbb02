#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "LISTADO INVENTARIO ARTICULOS": every stock row of `Listado_Inventario` by the
// article's description, with its date, codes, cost, closing stock, entries and exits (a Null
// leaves its cell empty). No selection applies; a workbook whatever the destination, with its
// headings when there is no row.
platform::Status ListadoInventarioArticulos(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
