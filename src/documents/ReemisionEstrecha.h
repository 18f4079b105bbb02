#pragma once

#include "documents/RutinasReemision.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/ticket/DocumentoCerrado.h"

#include <QString>

class QWidget;

// The narrow copy of a closed ticket or delivery note of the history: 35 columns for a narrow
// roll printer, every row as it was booked, the totals of the department's price mode, the
// payment slots, the discount, tips, thanks and signature. Its own layout, not a narrowed 52.
namespace kuz::documents {

// One narrow copy to write.
struct CopiaEstrecha
{
    const printing::ticket::DocumentoCerrado *documento = nullptr; // its rows by Secuencia
    int numero = 0; // the number asked for, as printed
    // DevuelveIva of the document's department: 1 or above, prices include VAT; below, the rate
    // added on top.
    double nIvaDpto = 0;
    QString destino; // the printer string, or "<< Por Pantalla >>" (the header's heading)
    QString cDpto = QStringLiteral("Todos"); // the history window's department name
};

// Writes the copy into `trabajo` (the profile's initialisation first, its cut last on
// continuous paper). Returns the copies the job goes out in: the profile's after a cash or card
// slot with VAT added, else 0 (one). A database failure comes back as a failure.
platform::Result<int> EscribeTicketEstrecho(
    const CopiaEstrecha &copia, printing::TrabajoTexto &trabajo);

// The history window's narrow reprint of peticion.tiquet: the first document (hotel date, then
// department) with that number from cFecha on, in the window's department when it names one.
ResultadoReemision ReemiteTicketEstrecho(QWidget *ventana, const PeticionReemision &peticion);

// Puts ReemiteTicketEstrecho in the reprint table.
void registraReemisionEstrecha();

} // namespace kuz::documents
