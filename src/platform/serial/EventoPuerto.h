#pragma once

#include <QString>

namespace kuz::platform {

// The event numbers by which a serial port tells the kind of each notification, as the readers
// of cards sort them.
namespace EventoPuerto {
constexpr int Envio = 1;
constexpr int Recepcion = 2;
constexpr int CambioCTS = 3;
constexpr int CambioDSR = 4;
constexpr int CambioCD = 5;
constexpr int Llamada = 6;
constexpr int FinFichero = 7;
constexpr int Ruptura = 1001;
constexpr int TiempoCTS = 1002;
constexpr int TiempoDSR = 1003;
constexpr int ErrorTrama = 1004;
constexpr int Sobrescritura = 1006;
constexpr int TiempoCD = 1007;
constexpr int RecepcionLlena = 1008;
constexpr int Paridad = 1009;
constexpr int TransmisionLlena = 1010;
// An error of the port that the table does not name (every error Linux reports).
constexpr int Desconocido = 0;
} // namespace EventoPuerto

// The error text of port event `evento`; empty for the events that are no error.
QString TextoEventoPuerto(int evento);

} // namespace kuz::platform
