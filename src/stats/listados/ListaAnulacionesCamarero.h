#pragma once

#include "platform/core/Result.h"
#include "stats/listado/ListadoPorCamarero.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado Anulaciones x Camarero": the cancelled lines (total below zero) waiter by waiter,
// net of VAT, with ticket or delivery note and the first payment method; a page that says so
// when nothing was cancelled. Text only.
platform::Status ListaAnulacionesCamarero(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

// "Listado Tickets a 0 x Camarero": the tickets whose first payment slot is 0, one line per
// ticket and waiter, grouped by the waiter's name. Text only.
platform::Status ListadoTicketsaCero(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace anulaciones_camarero_interno {
const TablaCamarero &TablaAnulaciones();
const TablaCamarero &TablaTiquetsCero();
} // namespace anulaciones_camarero_interno

} // namespace kuz::stats
