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

// A discounted document's amount and discount, as both discount listings show them before
// their last field: with prices with VAT (figure `f` above 1) what was charged, `t` less `d` per
// cent to the cent (never a gross rebuilt from the net), and the discount on the net; at 100 %
// nothing charged and the whole net off; with prices without VAT `t` as it is and `d` per cent
// of it off.
struct DocumentoDescontado
{
    platform::Importe t;
    platform::Importe a;
};
DocumentoDescontado ConDescuentoDocumento(platform::Importe t, double d, double f);

} // namespace kuz::stats
