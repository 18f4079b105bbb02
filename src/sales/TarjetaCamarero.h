#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The waiter card as the sales screen's serial reader sends it: the frame, the port's
// notifications and what each one does.
namespace kuz::sales {

// The event numbers by which the serial port tells the kind of each notification.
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

// The staff code a serial card frame carries in its characters 2 to 5, in plain digits ("0012"
// gives "12", "0000" gives "0"); nothing when the frame is no card. Only digits, with blanks
// around them, read as a number: no sign, separator, exponent or control character.
std::optional<QString> CamareroDeTramaSerie(const QByteArray &trama);

// The error text of port event `evento`; empty for the events that are no error.
QString TextoEventoPuerto(int evento);

// What one notification of the reader does.
struct LecturaTarjetaCamarero
{
    std::optional<QString> camarero; // the new waiter code, when the frame was a card
    // The port error to show with a beep, asking whether to leave (Cancel closes the port);
    // empty: nothing to show.
    QString error;
};

// Notification `evento` with `trama`, everything read with it: a card only on a reception, an
// error shown only when nothing was read (what was read with an error is dropped).
LecturaTarjetaCamarero AtiendeTarjetaCamarero(int evento, const QByteArray &trama);

} // namespace kuz::sales
