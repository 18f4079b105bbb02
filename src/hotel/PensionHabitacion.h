#pragma once

#include "hotel/FuentesHabitacion.h"

#include <QString>

// The board booked for a room's stay, as the room dialog shows it under the guest: read from
// the front office's room table LobHabit of the hotel's dBase folder.
namespace kuz::hotel {

// The hotel's dBase folder: the folder of cFrontInput without its last character (for a path
// that ends in "\", its parent folder); empty when there is none.
QString CarpetaDBaseHotel();

// The board text of an occupied room's record: the services that carry persons, the stay's
// dates and the second and third guests, lines joined by CR LF.
QString TextoPension(const FichaHabitacion &ficha);

// What the board display does with its text box.
struct PensionHabitacion
{
    enum class Accion {
        Vacia, // no such room, or the table could not be read
        Deja, // the room is free: the box keeps what it showed
        Muestra, // `texto`
    };
    Accion accion = Accion::Vacia;
    QString texto;
};

// The board of `habitacion` from LobHabit. A table out of reach (folder or file) is told in
// the box "Error Consultando Pensiones", a table without one of the fields read under the same
// title naming the field; both leave the box empty.
PensionHabitacion LeePensionHabitacion(const QString &habitacion);

} // namespace kuz::hotel
