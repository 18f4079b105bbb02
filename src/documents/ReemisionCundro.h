#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"
#include "printing/ticket/DocumentoCerrado.h"

namespace kuz::printing {
class DispositivoPagina;
}

// The copy of a closed ticket of the history in the page layout of lImpresionCundro terminals:
// texts at fixed distances from the margins, the totals pushed down to the profile's page
// length, an optional logo at the sheet's origin.
namespace kuz::documents {

// The logo of the page copies when lImprimeEMF asks for it: the picture lRutaImagenEMF names,
// drawn at the sheet's origin (not at the margins), lAnchoImagenEMF × lAltoImagenEMF cm. A picture
// that cannot be read is left out, with a line in the log.
void DibujaLogoCundro(printing::DispositivoPagina &dispositivo);

// The copy's body from the device's current point on, after the header block: the number, the
// day of printing and the table, the lines, the totals, the payments, the discount and tips, the
// greeting. `dpto` is the ticket's department (VAT, currency, payment methods). The texts that
// have no place on the page in this layout (peseta totals, the summary of a ticket without
// payments, the other currency) are drawn one per line at 0. The document is not ended.
platform::Status DibujaTicketLaserCundro(printing::DispositivoPagina &dispositivo,
    const printing::ticket::DocumentoCerrado &documento, int dpto, int nTiquet);

// The page copy of ticket `nTiquet` of the window's department and hotel date (cFecha), on the
// window's printer (cImp; with lImpresoraPred on, the default printer), whose profile is loaded.
// No department: "Debes seleccionar un Departamento" and nothing printed. A ticket not found
// prints nothing. The page printer stays the current one (ObjImpresion), with the terminal's
// margins (nCabecera, nMargenIzq). A failure drops the page and comes back naming the ticket.
platform::Status ReemiteTicketLaserCundro(const SeleccionAnalisis &seleccion, int nTiquet);

// Puts the routine in the reprint table.
void registraReemisionCundro();

} // namespace kuz::documents
