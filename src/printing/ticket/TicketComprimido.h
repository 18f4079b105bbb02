#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/TicketFinal.h"

#include <vector>

// The compact closed ticket: 35 columns on the department's receipt printer, one line per sold
// row without unit prices, the totals of the department's price mode, the payments and the
// closing texts the terminal's switches turn on. After a charge in a compressed department and
// from ticket management (lTicketComp).
namespace kuz::printing::ticket {

// Prints the document `llamada` names (see ImprimeDocumentoTexto): numDocumento comes back as
// the stored number and `enviado` says whether the job was taken. A print takes no number.
platform::Status ReimprimeTicket(LlamadaTicketFinal &llamada);

// The pieces the 35-column layouts share. The column titles between two rules.
void EscribeTitulosCompactos(TrabajoTexto &j);
// Every row as it was sold, ungrouped: the units in 3 columns ("#0", or with two decimals for a
// fraction when `fraccionesConDecimales`), a blank, the first 22 characters of its text, two
// blanks and its amount in 7; a row priced 0 only for a menu ("CARTA") when lTavon asks for it;
// its attribute under it; a rule after the last. With `cobrados` (CobradosDocumento over
// `filas`), each row's amount is the one its charge stored. Returns the printed rows' sum.
platform::Result<platform::Importe> EscribeLineasCompactas(TrabajoTexto &j,
    const platform::Rows &filas, bool fraccionesConDecimales,
    const std::vector<platform::Importe> *cobrados = nullptr);

} // namespace kuz::printing::ticket
