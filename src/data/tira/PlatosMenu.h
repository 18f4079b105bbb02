#pragma once

#include "data/tira/Componentes.h"
#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {
class Db;
}

// The set-menu picker's working list: the dishes chosen for one menu line of an open table,
// kept in TiraAbiertaMenu until the picker is accepted and they are booked as lines of the
// table under the menu line.
namespace kuz::data {

// One row of the picker's list for the menu line `idMenu`, at the picker's tab + 1 (`orden`):
// a dish, or a message row (an option or a text chosen for a dish) printed with it.
struct PeticionPlatoTrabajo : PlatoMenuElegido
{
    qint64 idMenu = 0; // the menu line the list belongs to (the row's ID)
    QString atributo;
    bool esMensaje = true;
    // A dish's own values; a message row goes in at 1 unit and price 0.
    double unidades = 1;
    platform::Importe importe;
    int persona = 0;
};

// Writes the row unloaded, numbered after the list's last row, or for the list's first row as
// the table's lines + 1 (the number the table takes at the booking may differ); an empty
// description is written as none. With rows in the list it takes the covers and state of the
// menu line. Gives the working row's key (IDMenu).
platform::Result<qint64> InsertaPlatoTrabajo(platform::Db &db, const PeticionPlatoTrabajo &p);

// The rows of the menu line's list (booked or not).
platform::Result<int> FilasPlatosTrabajo(
    platform::Db &db, int departamento, const QString &mesa, qint64 idMenu);
// The list's dishes of course `orden` not booked yet (message rows are no dishes).
platform::Result<int> CuentaPlatosTrabajo(
    platform::Db &db, int departamento, const QString &mesa, qint64 idMenu, int orden);

// Takes a dish not booked yet out of the list (by its IDMenu) and, with it, every message row of
// its menu on the table (they are written for the menu, not for one dish). Gives the dish rows
// removed: 0 when it was booked meanwhile or is gone, and then nothing is deleted.
platform::Result<int> QuitaPlatoTrabajo(platform::Db &db, qint64 idMenuFila);

// Books the menu line's unloaded dishes as lines of the table, each at the next free number
// from its own, with the ticket, state and room of the menu line, and marks exactly those rows
// loaded (their number becomes the line's). One transaction: a failure books and marks
// nothing; a row another terminal booked meanwhile is passed over. A menu line that is gone
// books nothing and says so. Gives the lines booked.
// The lines carry the accepting terminal's `idKuz`.
platform::Result<int> CargaPlatosMenu(
    platform::Db &db, int departamento, const QString &mesa, qint64 idMenu, const QString &idKuz);

} // namespace kuz::data
