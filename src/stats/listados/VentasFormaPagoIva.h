#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "VENTAS POR FORMA DE PAGO" with VAT: the terminal's payment methods over every shift in one
// block, each document (department, ticket, delivery note) counted once, its slots as paid less
// the tip the charge took on one of them: a tip is no sale.
platform::Status VentasFormaPagoIva(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
