#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/CondicionEstadistica.h"

#include <optional>

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas Por Forma de Pago": the closed tickets of the selection per payment method, each slot
// under its own department's method and the rows by description and kind (the start
// department's first), shift by shift, net of VAT: slots, amount, covers and averages, a
// subtotal per shift and the totals. "<< Excel >>" gives the workbook instead (whatever the VAT
// flag says); "Mostrar con Iva Incluido" the single block with VAT.
platform::Status VentasFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace forma_pago_interno {
// The ticket condition (departments and period, on the business date) and the payment
// methods' (the departments on IdDepartamento).
platform::Result<CondicionSql> condicionTiquets(const SeleccionEstadistica &sel);
platform::Result<CondicionSql> condicionFormas(const SeleccionEstadistica &sel);
// The methods of the start department and of the tickets' departments, and the net ticket rows of
// the text and workbook forms: nothing after a notice (the start department is no number, or there
// is no ticket).
platform::Result<std::optional<CobrosFormaPago::Lectura>> lee(
    const SeleccionEstadistica &sel, ContextoListado &contexto);
} // namespace forma_pago_interno

} // namespace kuz::stats
