#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/TicketFinal.h"

// The paid ticket for Micros receipt printers (lImpresoraMicros): 33 columns, every text in the
// printer's code page, peseta and euro lines. Ticket management prints copies, cancellations
// and modifications with it.
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto): numDocumento comes back as
// the stored number and `enviado` says whether the job was taken. A print takes no number.
platform::Status ImprimeTicketMicros(LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
