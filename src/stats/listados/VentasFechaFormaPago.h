#pragma once

#include "platform/core/Result.h"

namespace kuz::stats {

class ContextoListado;
struct SeleccionEstadistica;

// "VENTAS x FECHA y Forma de Pago": the first payment slot of the closed documents of the
// selection as charged, with its VAT, one line per business date and one column per payment
// method (in description order); a slot stored without its VAT (an older document) is its net
// times the VAT factor of the first department box (department 1 when blank; a rate gets 1
// added); every column totalled, then the note. Unpaged text. No menu item runs it.
platform::Status VentasFechaFormaPago(const SeleccionEstadistica &sel, ContextoListado &contexto);

} // namespace kuz::stats
