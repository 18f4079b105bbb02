#pragma once

#include "platform/core/Importe.h"

// The sums the paid-ticket layouts share, as plain functions.
namespace kuz::printing::ticket {

// A payment one cent off the ticket's total, either way, prints as a cent closer to it: the
// difference is rounded to cents (half away from zero) and only exactly one cent moves the
// payment. The thermal and the page layouts apply it to the payment slots of VAT-inclusive
// tickets.
platform::Importe alineaCentimo(platform::Importe total, platform::Importe pago);

} // namespace kuz::printing::ticket
