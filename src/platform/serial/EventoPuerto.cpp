/*
 * Turns the number of a serial port event into the Spanish text to show for it, as a plain lookup
 * that keeps no state.
 */
#include "platform/serial/EventoPuerto.h"

namespace kuz::platform {

QString TextoEventoPuerto(int evento)
{
    using namespace EventoPuerto;
    switch (evento) {
    case Envio:
    case Recepcion:
    case CambioCTS:
    case CambioDSR:
    case CambioCD:
    case Llamada:
    case FinFichero:
    case Ruptura:
    case ErrorTrama:
    case Paridad:
        return {};
    case TiempoCTS:
        return QStringLiteral("Tiempo para CTS sobrepasado");
    case TiempoDSR:
        return QStringLiteral("Tiempo para DSR sobrepasado");
    case Sobrescritura:
        return QStringLiteral("Error de sobrescritura");
    case TiempoCD:
        return QStringLiteral("Tiempo para DCD sobrepasado");
    case RecepcionLlena:
        return QStringLiteral("Buffer de recepción lleno");
    case TransmisionLlena:
        return QStringLiteral("Buffer de transmisión lleno");
    // Desconocido (0) has no case of its own and ends here, as does a number the table does not
    // hold, such as 1005.
    default:
        return QStringLiteral("Error o suceso desconocido");
    }
}

} // namespace kuz::platform
