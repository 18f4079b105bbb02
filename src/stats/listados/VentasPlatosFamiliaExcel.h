#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// The workbook "VENTAS X PLATOS FAMILIA" of the selection: what "Listado Ventas Total" and
// "Ventas por Platos(Familias)" give for "<< Excel >>".
platform::Status VentasPlatosFamiliaExcel(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
