#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/TicketFinal.h"

// The paid ticket with food and drink subtotals: the document's lines grouped by product type,
// a subtotal after the food and after the drink group, the totals of the department's price
// mode, its payments and the closing texts. After a charge in a department that asks for the
// breakdown (ImprimeTicketDesglosado), and for the documents that cancel a ticket.
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto) on the department's receipt
// printer, the charge's second printer or the invoice printer as the charge asks. numDocumento
// comes back as the number the document was closed under (its ticket, else its delivery note);
// a print takes no number. A lookup of the layout's own that fails leaves its line out and is
// logged (OperacionesErrores, "IMPRESION"); the print goes on.
platform::Status ImprimeTicketComidaBebida(LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
