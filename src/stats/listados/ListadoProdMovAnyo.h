#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Productos Sin Movimiento Año": every product of the catalogue without a closed line
// whose business date falls between the two dates (both included; a first date after the last
// lists them all), by family and code, with three prices and the type. For "<< Excel >>" the
// workbook with the nine prices under the tariffs' names, cost and type, then "Listado
// Terminado".
platform::Status ListadoProdMovAnyo(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
