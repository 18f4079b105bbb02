#pragma once

#include "platform/core/Result.h"
#include "printing/bill/PreticketSoloPago.h"

#include <QString>

// The food and drink bill of an open table on 53 columns: the order lines grouped by product
// type, a group closed by the table's food or drink share the first time it is due, with its
// own header, totals, payment and closing forms over the payment-only ticket's running values.
// Once the printer is chosen, a step that fails leaves its values as they were and one error
// row, and the bill goes on; only the numbering and the pending slot stop it.
namespace kuz::printing::bill {

// Prints the food and drink bill of the table in `p`, numbered and marked pending once before
// its first line is written; a failure of the numbering or of the pending slot, or a
// department without a ticket printer (no number is taken), is told and nothing is sent.
platform::Status ImprimePreticketComidaBebida(PreticketSoloPago &p);

// The sections, in the order the run calls them; each writes into `p.trabajo` and comes back
// ok after logging what it had to skip, except the pending slot.
// The document, table and room lines, the rule, the heading in euros and the rule.
platform::Status EscribeCabeceraComidaBebida(PreticketSoloPago &p);
// The split table's rows, then the grouped lines by type, each group followed by its rule, the
// food or drink subtotal and an empty line, each subtotal once (a group that would repeat one
// prints none); builds nBaseLineas and nTotalLineas.
platform::Status EscribeLineasComidaBebida(PreticketSoloPago &p);
// The rule, then the discounts, subtotal, tax and total by the VAT mode and the currency, with
// the charge's food and drink percentages; leaves nTotalLineas discounted.
platform::Status EscribeTotalesComidaBebida(PreticketSoloPago &p);
// The pending slot (from the sales screen or for an all-inclusive room) or the invitation at
// cost, on the rows the numbering read; the first row keeps the slots as read.
platform::Status GuardaPendienteComidaBebida(PreticketSoloPago &p);
// The slots as read at the start, or the lines of a table with no payment; then the
// all-inclusive, discount and other-services lines and an empty line.
platform::Status EscribePagosComidaBebida(PreticketSoloPago &p);
// Client block, received and change, free menu, donation, signature boxes, thanks, the payment
// method's footer file, feed and cut.
platform::Status EscribeCierreComidaBebida(PreticketSoloPago &p);

// A step of the bill that could not run: one error row naming it, and the bill goes on.
void AnotaPasoComidaBebida(const PreticketSoloPago &p, const QString &paso, const QString &error);

} // namespace kuz::printing::bill
