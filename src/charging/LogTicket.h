#pragma once

#include "platform/core/Result.h"

#include <QString>

// The trace of a closed document's modification: a text file in the program folder named after
// the document's N_Tiquet (".log"), appended to, one step per line, kept for whoever looks into
// a failed or doubtful modification. Written only while the terminal's lCreaFicheroLog is 1; one
// trace is open at a time.
namespace kuz::charging {

// Opens the trace of document number `nTiquet` (0 for every delivery note) and writes its first
// line, "Entrando modificación...". Nothing while the switch is off.
platform::Status AbreLogTicket(int nTiquet);
// One line into the open trace; nothing while the switch is off or no trace is open.
void EscribeLogTicket(const QString &linea);
void CierraLogTicket();
bool LogTicketAbierto();
// The file of document `nTiquet`.
QString RutaLogTicket(int nTiquet);

} // namespace kuz::charging
