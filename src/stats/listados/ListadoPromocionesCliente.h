#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Promociones x Cliente": the subscribers' loyalty operations of the department range
// and the period, one workbook row each by subscriber, date and time, a total of the amounts
// after each subscriber, then "Listado Terminado". Always a workbook, whatever the destination.
platform::Status ListadoPromocionesCliente(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
