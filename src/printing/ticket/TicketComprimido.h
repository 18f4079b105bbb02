#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/TicketFinal.h"

// The compact closed ticket: 35 columns on the department's receipt printer, one line per sold
// row without unit prices, the totals of the department's price mode, the payments and the
// closing texts the terminal's switches turn on. After a charge in a compressed department and
// from ticket management (lTicketComp).
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto): numDocumento comes back as
// the stored number and `enviado` says whether the job was taken. A print takes no number.
platform::Status ReimprimeTicket(LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
