#pragma once

#include "platform/db/Db.h"

#include <QDate>
#include <QString>

#include <optional>

// The board-service register of a hotel outlet's dining room: services served to each room per
// calendar date and shift, counted against what the room's board covers. Nothing is charged to
// a ticket or a folio.
namespace kuz::charging {

using platform::Db;
using platform::Result;
using platform::Status;

// What the control window shows of the room and the shift, read as numbers.
struct EstadoSala
{
    QString departamento; // the window's department code
    QString turno; // "Mañana", "Tarde", "Noche"
    QString concepto; // the shift's service: "Desayunos", "Almuerzos", "Cenas"
    QString habitacion; // the room as typed
    QString reserva; // empty: the room may not be charged
    QString servicios; // the room's board concept
    int pax = 0; // persons of the room with the board
    int servidos = 0; // charged to the room in this shift today
    int pendientes = 0; // persons not yet served in this shift
    int extras = 0; // the room's extras in this shift
    int totalServidosHab = 0; // charged to the room today in all shifts
    int totalServiciosPension = 0; // what the board allows in this shift
    int totalServicios = 0; // the shift's contracted total
    int totalPendientes = 0; // the shift's contracted services not yet served
    int noContratados = 0; // the shift's services beyond the boards
    QString cargar = QStringLiteral("1"); // the amount to charge, as typed
};

// A room's row of one date and shift.
struct ServidosHabitacion
{
    int cargos = 0;
    int extras = 0;
};

// The room's row of `fecha` and `turno`, the room trimmed; none when it has none.
Result<std::optional<ServidosHabitacion>> LeeServidosTurno(
    Db &db, const QDate &fecha, const QString &turno, const QString &habitacion);

// The room's served, pending and extras in the shift today, and the amount to charge set to
// its pending persons; gives the served count.
Result<int> ServidosTurnoHabitacion(Db &db, EstadoSala &sala);

// Services charged to the room on `fecha` in all shifts and departments.
Result<int> TotalServidosHabitacion(Db &db, const QDate &fecha, const QString &habitacion);

// The services per person that board concept `concepto` gives in `turno` (concepts 1 to 8); 0
// when the shift has no row or the concept none of them.
Result<int> CargaConceptosDesayunoSala(Db &db, const QString &turno, const QString &concepto);

// The extras of charging `cargos` to a room with `pendientes` persons pending.
int ExtrasCargo(int cargos, int pendientes);

// The charge of the window's accept key. A room without reservation is refused; more than the
// pending persons, or a room at its board's maximum, asks first. The labels of `sala` follow
// the charge. Gives the status bar's text of the operation, whatever became of it.
QString CargaServicioSala(Db &db, EstadoSala &sala);

// The row of a charge, added to the one row of its date, room and shift in one statement, so
// that two terminals charging the same room at once both count.
struct CargoSala
{
    QDate fecha;
    QTime hora;
    QString departamento;
    QString turno;
    QString habitacion;
    int cargos = 0;
    int extras = 0;
    int contratados = 0;
    int pendientesNueva = 0; // the Pendientes of a new row
    int pendientesExiste = 0; // the Pendientes of an existing row
    QString concepto;
};
Status GrabaCargoSala(Db &db, const CargoSala &cargo);

} // namespace kuz::charging
