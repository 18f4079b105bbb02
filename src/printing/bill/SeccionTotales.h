#pragma once

#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

namespace kuz::printing::bill {

// The bill's totals: slot 0's method and amount, the table's percentage and amount discounts
// applied to the total, then the gross, discount, tax base, VAT and final total lines of the
// department's VAT mode and currency. Leaves nTotalPreticket after the discounts (without VAT
// when VAT is added on top) for the payments and the foot.
platform::Status EscribeTotalesPreticket(Preticket &p);

} // namespace kuz::printing::bill
