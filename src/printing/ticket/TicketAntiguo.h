#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/TicketFinal.h"

// The legacy paid ticket of lQuensa terminals: ungrouped rows behind a left margin, the shift
// and printing moment in the header, peseta and euro totals and payments, and the currency
// conversion line. Ticket management prints copies, cancellations and modifications with it.
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto): numDocumento comes back as
// the stored number and `enviado` says whether the job was taken. A print takes no number.
platform::Status ImprimeTicketAntiguo(LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
