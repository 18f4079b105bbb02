#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/ticket/DatosCobro.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QString>

// The paid ticket on the department's receipt printer: header, lines, totals, payments and the
// closing texts of one closed document of Tira, after a charge or as a copy.
namespace kuz::printing::ticket {

struct LlamadaTicketFinal
{
    int nDpto = 0; // the document's department: selection, printer, tax, payments and copies
    int numDocumento = 0; // in: the ticket number; out: the number printed (the stored one)
    int numOriginal = 0; // the cancelled or rectified number, in the mode suffix
    QString cModo; // "A" cancellation, "M" rectification; anything else prints no suffix
    int numTicket = 0; // not 0: the document is the ticket numDocumento
    int numAlbaran = 0; // else the delivery note of this number
    platform::Importe lRecibido; // what the customer handed over (a charge only)
    platform::Importe lCambio; // the change given back
    bool TieneDatosCliente = false; // in/out: set when the document has a customer
    int nTarjetaAbonado = 0; // the subscriber whose balance the promotion box shows
    platform::Importe nDtoPromo; // the promotion discount of the charge
    bool sinImpresion = false; // the sales screen's no-print switch (btnNoImpresion) is down
    // The charge's second-printer toggle, what the charging window shows (zeros elsewhere), the
    // sales screen's all-inclusive tariff key (bTarifa(2)) and whether that screen is in front.
    bool segundaImpresora = false;
    DatosCobro cobro;
    bool tarifaTodoIncluido = false;
    bool ventasDelante = false;
    bool cobroDelante = false; // the charging dialog (frmCob2) is the active window
    bool enviado = false; // out: the job reached the printer
};

// Prints the document. A print takes no number: the number printed and returned is the one the
// document was closed under. Nothing is printed for a document without rows (all three numbers
// 0 included), with the no-print switch down, when the payment method's footer file is missing
// (after its notice) or when the person declines to retry a printer that is not ready; none of
// these is a failure. Any failure of a lookup, the profile or the print file ends the print with
// nothing sent and comes back naming the document, for the caller to log and tell.
platform::Status ImprimeTicketFinal(LlamadaTicketFinal &llamada);
// The document the print of `llamada` reads.
ConsultaDocumento ConsultaTicketFinal(const LlamadaTicketFinal &llamada);

} // namespace kuz::printing::ticket
