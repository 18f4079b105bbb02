#pragma once

#include "hotel/TramaTarjetaHabitacion.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The room card reader on the serial port of the board-service register: what each of the
// port's notifications does to the room field.
namespace kuz::charging {

// What one notification of the reader does.
struct LecturaSerieSala
{
    // The room to write into the room field; an empty text empties it, none leaves it.
    std::optional<QString> habitacion;
    // A frame that does not carry a whole room: told, and the field left as it is.
    QString aviso;
    // The port error to show with a beep, asking whether to leave (Cancel closes the port).
    QString error;
};

// Notification `evento` (platform::EventoPuerto) with `trama`, everything read with it. A
// reception, with lTarjetaSalto "1", cuts the room of the reader kind lTarjetaSaltoTrama ("SALTO"
// or "DRAVIK") after loading that kind's settings into `config`; any other reception empties the
// field. An error is shown only when nothing was read.
LecturaSerieSala AtiendeTramaSala(
    int evento, const QByteArray &trama, hotel::ConfigLectorTarjetas &config);

} // namespace kuz::charging
