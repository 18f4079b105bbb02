#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

// The room lookup of the board-service window: who stays in the room, which of its board codes
// the shift serves and for how many persons. From the cloud PMS (through the room cache
// PMS_LOBHABIT) when the cloud link is on, else from the front office's room table LobHabit.
namespace kuz::hotel {

inline const QString kServicioNoContratado
    = QStringLiteral("Habitación con Servicio No Contratado");

// What the window's room labels show after a lookup.
struct PensionConsultada
{
    QString nombre;
    QString servicios; // the codes that apply, joined by ", "
    int pax = 0;
    QString reserva;
    std::optional<QString> tipoHabitacion; // none: the label keeps its text
};

// Looks `habitacion` up exactly as the room field holds it, against the shift's ten board
// codes. `limpia` empties the window's room fields and its room field; the cloud lookup calls
// it for a room the PMS does not know by that code, before it asks for the code as a folio.
// The lookup tells its own failures.
PensionConsultada ConsultaPensionHabitacion(const QString &habitacion,
    const std::array<QString, 10> &conceptosTurno, const std::function<void()> &limpia);

// The cache row one folio of a cloud answer writes. The folio-code request (`porFolio`) writes
// neither the board code nor the persons.
struct FilaPension
{
    QString habitacion; // the folio's code
    QString nombre;
    int id = 0;
    qint64 reserva = 0;
    QString servicios;
    int pax = 0;
    int tieneCredito = 0;
    platform::Importe credito;
    bool porFolio = false;
};

// Writes the row on `db`: the row cached under that code is updated, else one is inserted,
// behind the cache's lock row, so that two terminals looking the same code up at once leave one
// row. In a transaction of its own, or under a savepoint of the caller's.
platform::Status EscribeFilaPension(platform::Db &db, const FilaPension &fila);

} // namespace kuz::hotel
