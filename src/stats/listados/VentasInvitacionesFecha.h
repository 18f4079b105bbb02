#pragma once

#include "platform/core/Result.h"

#include <functional>

namespace kuz::stats {

class ContextoListado;
class VentasPorTicket;
struct SeleccionEstadistica;

// "VENTAS POR FECHA" of the invitation tickets: one line per business day with invitation
// tickets of the department range, with their tables, covers and amounts net of VAT and of each
// ticket's discount; the totals, the averages per table and per cover and the covers per day
// of the period. Text only: "<< Excel >>" is a printer of that name.
platform::Status VentasInvitacionesFecha(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace invitaciones_fecha_interno {
// The period's documents the listing reads, with their conditions (the benchmark's floor reads
// them bare).
VentasPorTicket documentos(const SeleccionEstadistica &sel);
// Called between the invitation codes' read and the documents' (tests let another terminal
// run its listing there).
extern std::function<void()> trasCodigos;
} // namespace invitaciones_fecha_interno

} // namespace kuz::stats
