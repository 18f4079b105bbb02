#pragma once

#include "platform/core/Importe.h"

#include <QString>

namespace kuz::charging {

// The customer display's message: `secuencia` with its "@E"/"@P" markers (either letter case)
// replaced by the amount in euros and in whole units. Two markers that are both tokens take
// both values in the order of the first; a single token takes its value and a double quote
// closes the text; any other sequence goes as it is.
QString TextoVisor(const QString &secuencia, const QString &euros, const QString &unidades);

// The port number a display port text ends with ("COM12" is 12); 0 when it ends in no digit.
int PuertoVisor(const QString &ptoInput);

// Sends the amount of the table to the customer display configured in Configuracion
// (PtoInput, SecInput). False, after the notice, when the display is not configured; a port
// that does not open is told to the cashier and the charge goes on (true).
bool EnviaMensajeVisor(int departamento, platform::Importe totalVenta);

} // namespace kuz::charging
