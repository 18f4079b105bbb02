#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Listado de Descuentos": the discounted documents of the department range and the period
// (the only fields it honours), one line each with its date, amount, percentage, staff
// discount and discount amount, then the totals; printed or on screen, no workbook form.
platform::Status ListadosDescuentos(const SeleccionEstadistica &sel, ContextoListado &contexto);

// A discounted document as both discount listings show it, from `antes`, its amount before
// any discount: what was charged, the club discount `club` off first and then `d` per cent of
// the rest, worked out as the charge does (the percentage rounded once, halves away from
// zero); and the discount given, `antes` less what was charged, so that the two add up to
// `antes` to the cent.
struct DocumentoDescontado
{
    platform::Importe t; // charged
    platform::Importe a; // the discount given
};
DocumentoDescontado ConDescuentoDocumento(
    platform::Importe antes, double d, platform::Importe club = {});

} // namespace kuz::stats
