#pragma once

#include "platform/core/Result.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listados/ListCargosInvitados.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas All Inclusive": the consumption of the selection by family and dish, with units,
// amount net of VAT by each line's department, average, cost and its food and drink parts; a
// block per family, the totals and the note. With a department or date condition the lines of
// tariff "M", without one the all-inclusive lines. Text only: "<< Excel >>" is a printer of that
// name.
platform::Status VentasAllInclusive(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace all_inclusive_interno {

// What a line adds to its dish at VAT figure `f`: units, amount, cost (to the cent, no VAT
// off), food cost and drink cost (euro lines with a cost price above 0, unrounded: food for
// kind 0, drink for any other kind or none).
ListadoFamiliaArticulo::Cifras cifras(const cargos_invitados_interno::LineaCargo &linea, double f);

// The listing's body: dish lines with average, family lines with none (the amount again where
// a family has no units), the last family's and the totals' own forms.
FormatoFamiliaArticulo formato();

} // namespace all_inclusive_interno

} // namespace kuz::stats
