#pragma once

#include "platform/serial/EventoPuerto.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The waiter card as the sales screen's serial reader sends it: the frame, the port's
// notifications and what each one does.
namespace kuz::sales {

// The serial port's event numbers and their error texts, shared with the other card readers.
namespace EventoPuerto = platform::EventoPuerto;
using platform::TextoEventoPuerto;

// The staff code a serial card frame carries in its characters 2 to 5, in plain digits ("0012"
// gives "12", "0000" gives "0"); nothing when the frame is no card. Only digits, with blanks
// around them, read as a number: no sign, separator, exponent or control character.
std::optional<QString> CamareroDeTramaSerie(const QByteArray &trama);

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
