#pragma once

#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

namespace kuz::printing::bill {

// The bill's items: the column heading between two rules, the split shares when the table is
// split, one form per grouped line (with course, invitation and reason lines) and the closing
// rule. Adds every grouped line, printed or not, to `nTotalPreticket` and `nTotalNeto`; sets
// `nFormaPago` and `nTipoPago` when invitations are billed at cost. A failed read stops it
// with the lines written so far left in the job.
platform::Status EscribeLineasPreticket(Preticket &p);

} // namespace kuz::printing::bill
