#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/TicketFinal.h"

// The service paid ticket of lFormatoImpHestrava terminals: the header file, the grouped lines,
// the service charge and tips in the totals, and the payment method without amount in the
// profile's copies. Ticket management prints copies, cancellations and modifications with it.
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto): numDocumento comes back as
// the stored number and `enviado` says whether the job was taken. A print takes no number.
platform::Status ImprimeTicketServicio(LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
