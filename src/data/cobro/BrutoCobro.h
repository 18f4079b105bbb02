#pragma once

#include "platform/core/Importe.h"

namespace kuz::data {

// A payment slot's gross as the charge stored it (ImpNIva), to the cent: what the customer paid
// and the ticket printed. A row that kept none (0 or Null while its net ImpN is not) has it
// rebuilt from the net times the department's VAT figure `figuraIva` (DevuelveIva with the flag
// off: a multiplier above 1, else a rate added to 1).
platform::Importe BrutoCobro(platform::Importe neto, platform::Importe bruto, double figuraIva);

} // namespace kuz::data
