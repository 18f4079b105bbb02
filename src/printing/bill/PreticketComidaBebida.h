#pragma once

#include "platform/core/Result.h"
#include "printing/bill/PreticketSoloPago.h"

// The food and drink bill of an open table: the payment-only ticket's header, totals, pending
// slot, payments and closing on 53 columns, with the order lines grouped by product type and
// each group closed by the table's food or drink share.
namespace kuz::printing::bill {

// Prints the food and drink bill of the table in `p`, numbered and marked pending once before
// its first line is written; a failure is told and nothing is sent.
platform::Status ImprimePreticketComidaBebida(PreticketSoloPago &p);

// The split table's rows, then the grouped lines by type, each group followed by its rule, the
// food or drink subtotal and an empty line; builds nBaseLineas and nTotalLineas. A step that
// fails leaves its values and one error row, and the lines go on.
platform::Status EscribeLineasComidaBebida(PreticketSoloPago &p);

} // namespace kuz::printing::bill
