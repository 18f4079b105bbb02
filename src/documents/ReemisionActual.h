#pragma once

#include "documents/RutinasReemision.h"
#include "platform/core/Result.h"
#include "printing/ticket/DocumentoCerrado.h"

// The history window's reprint of a closed ticket or delivery note in today's page layout, on the
// department's page printer.
namespace kuz::documents {

// The document a reprint names, read from the history: a ticket of the window's department (or
// the request's, which the window then shows), a delivery note of that department when CmbTipo
// is not "Tickets", or with no department a ticket of the window's first date. Its department
// comes back in `departamento` (the document's own; 0 when nothing was found).
platform::Result<printing::ticket::DocumentoCerrado> LeeDocumentoReemision(
    const PeticionReemision &peticion, CambiosAnalisis &cambios, int &departamento);

// Prints the document; a number that names none prints nothing and says nothing. A failure drops
// the page, leaves one error row naming the document and tells it.
ResultadoReemision ReemiteTiquetNuevo(QWidget *ventana, const PeticionReemision &peticion);

} // namespace kuz::documents
