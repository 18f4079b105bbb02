#pragma once

#include "platform/core/Result.h"
#include "stats/listado/CondicionEstadistica.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "Ventas Por Forma de Pago": the closed tickets of the selection per payment method of the
// start department, shift by shift, net of VAT: slots, amount, covers and averages, a subtotal
// per shift and the totals. "<< Excel >>" gives the workbook instead (whatever the VAT flag
// says); "Mostrar con Iva Incluido" the single block with VAT.
platform::Status VentasFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace forma_pago_interno {
// The ticket condition (departments and period, on the business date) and the payment
// methods' (the departments on IdDepartamento).
platform::Result<CondicionSql> condicionTiquets(const SeleccionEstadistica &sel);
platform::Result<CondicionSql> condicionFormas(const SeleccionEstadistica &sel);
} // namespace forma_pago_interno

} // namespace kuz::stats
