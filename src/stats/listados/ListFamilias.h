#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado de Familias": every family in its display order with its code, description and
// order, printed, on screen or as a workbook. Only the destination is read.
platform::Status ListFamilias(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
