#pragma once

#include "platform/core/Importe.h"

#include <QString>

namespace kuz::charging {

// The customer display's message: `secuencia` with its "@E"/"@P" markers (either letter case)
// replaced by the amount in euros and in whole units. Two markers that are both tokens take
// both values in the order of the first; a single token takes its value and a double quote
// closes the text; any other sequence goes as it is.
QString TextoVisor(const QString &secuencia, const QString &euros, const QString &unidades);

// The charge-exit message: only the first "@" of `secuencia` counts. With "@E"/"@e" after it the
// pair becomes `euros`, with "@P"/"@p" `unidades`; any other character after it, or none, leaves
// the text as it is. A later "@" goes out as text.
QString TextoVisorSalida(const QString &secuencia, const QString &euros, const QString &unidades);

// The port number a display port text ends with ("COM12" is 12); 0 when it ends in no digit.
int PuertoVisor(const QString &ptoInput);

// Sends the amount of the table to the customer display configured in Configuracion
// (PtoInput, SecInput). False, after the notice, when the display is not configured; a port
// that does not open is told to the cashier and the charge goes on (true).
bool EnviaMensajeVisor(int departamento, platform::Importe totalVenta);

enum class MensajeVisor {
    Entrada, // the charging window opens: the amount due (PtoInput, SecInput)
    Salida, // the charge key, once the window has closed: the last charge (PtoOutput, SecOutput)
};

// Sends one of the display's messages with `importe`; `departamento` is read by the entry
// message only. The exit message reads PtoOutput, SecOutput and CambioEuro from the table at
// each call: an empty port or template gets the notice and false, and nothing is sent; a Null
// one passes and counts as empty (a Null port writes nothing, a Null template opens the port
// and writes nothing). A port that does not open is told and the result is still true: the
// charge is done by then.
bool EnviaMensajeVisor(MensajeVisor mensaje, platform::Importe importe, int departamento = 0);

} // namespace kuz::charging
