#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/DatosCobro.h"

#include <QString>

// The closed ticket on a page printer: a narrow column at the sheet's left edge with the
// establishment header, the fiscal QR, the lines, the totals and the payments of one closed
// document of Tira.
namespace kuz::printing::ticket {

struct LlamadaTicketCerrado
{
    int nDpto = 0; // the document's department: selection, printer, tax and payments
    int numDocumento = 0; // in: the ticket number; out: the number printed
    int numOriginal = 0; // the cancelled or rectified number (not printed by this layout)
    QString cModo; // "A", "M" or empty (not used by this layout)
    int numTicket = 0;
    int numAlbaran = 0;
    int numInvitacion = 0;
    // Kept in the call for its callers; the QR and the fingerprint come from what the document
    // stored when it was reported.
    QString cHuellaFirma;
    QString cTextoQR;
    QString cFormOrigen;
    DatosCobro cobro;
};

// Prints the document on the department's page printer. Nothing is printed for a document
// without rows, or when all three numbers are 0. Null columns and missing rows print as
// their zero values, and a missing footer or top picture is left out; any other failure
// cancels the job (nothing reaches the printer) and comes back as a failure naming the
// document, for the caller to log and tell.
platform::Status ImprimeTicketCerrado(LlamadaTicketCerrado &llamada);

} // namespace kuz::printing::ticket
