#pragma once

#include "platform/core/Result.h"
#include "printing/ticket/DatosCobro.h"

#include <QByteArray>
#include <QString>

// The closed ticket on a page printer: a narrow column at the sheet's left edge with the
// establishment header, the fiscal QR, the lines, the totals and the payments of one closed
// document of Tira.
namespace kuz::printing {
class DispositivoPagina;
}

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
    // The sales screen is the active window (a close from it): cash, card and discount slots
    // of VAT-inclusive tickets are then left off, as the screen shows them.
    bool ventasDelante = false;
    // The sales screen's total box; 0 on a reprint. With the charge's total it decides whether
    // a line of no units is kept in the side lines.
    platform::Importe totalVentas;
};

// Prints the document on the department's page printer. Nothing is printed for a document
// without rows, or when all three numbers are 0. Null columns and missing rows print as
// their zero values, and a missing footer or top picture is left out; any other failure
// cancels the job (nothing reaches the printer) and comes back as a failure naming the
// document, for the caller to log and tell. The ticket draws with no margins of its own;
// the terminal's margins are as they were after the call.
platform::Status ImprimeTicketCerrado(LlamadaTicketCerrado &llamada);

// The same document drawn on `dispositivo`, already open, from the sheet's top-left corner
// with no margins (the terminal's are as they were after the call), and its document ended. The
// lines the page does not show (the side lines of the print file: totals of VAT-exclusive tickets,
// authorisations, the foot logo's codes) come back, in the loaded printer's code page. A document
// without rows draws nothing and leaves the device as it was; a failure cancels the device's
// document.
// The page printer of a department's tickets, opened on ObjImpresion with its document titled
// `nombreDoc`: the default printer under lImpresoraPred, else the department's first, its profile
// loaded, its paper bin set; the printer open before stays when the one named is not there. With
// `diagnostico`, the test mode names the device asked for and the one the job goes to.
platform::Result<DispositivoPagina *> AbreImpresoraTicket(
    int nDpto, const QString &nombreDoc, bool diagnostico = false);

platform::Result<QByteArray> DibujaTicketCerrado(
    DispositivoPagina &dispositivo, LlamadaTicketCerrado &llamada);

} // namespace kuz::printing::ticket
