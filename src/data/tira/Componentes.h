#pragma once

#include "platform/core/Result.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace kuz::platform {
class Db;
}

// The lines a product brings along without a dialog: the components of an automatic combo and
// the attribute set of a product that loads all its dishes, booked after the product's own line.
namespace kuz::data {

enum class ListaComponentes {
    Combo, // the product's Combos rows: no description of their own
    Atributos, // its Atributos rows: "*" + description + "*", no room
};

struct PeticionComponentes
{
    int departamento = 0;
    QString mesa;
    int camarero = 0;
    QString comensales; // the covers typed for the table; empty counts as 1
    QString atributo;
    QString moneda;
    // The product's own line: the units of the first component without units of its own.
    qint64 idLineaProducto = 0;
    // The lines grid showed no line before the product's own: the first component takes the
    // typed covers, ticket 0 and "Abierta" rather than the table's last line's.
    bool sinLineasAntes = false;
};

struct ComponentesInsertados
{
    int lineas = 0;
    QString descLibre; // the last line's free description ("Null" for a combo)
    QString idKuz; // the terminal identifier the lines carry
};

// The room a set-menu dish takes from its reference line: Null for a Null, empty or "Null" one.
QVariant habitacionDeReferencia(const QVariant &habitacion);

// The course of a combo row by the tens of its order: 0-9 is 1, ..., 30-39 is 4; any other
// order is the course itself.
int OrdenPorDecenas(int orden);

// One open line per row of the product's list, in the rows' order, each at price 0 and tariff
// "N", numbered after the table's lines as they stood before the first (a number another
// terminal took meanwhile is passed over). Each component takes the covers, ticket and state
// of the line before it, or of the service-charge line that stays the table's last. Each line
// is its own statement: a failure stops at its row and keeps those before.
platform::Result<ComponentesInsertados> InsertaComponentes(platform::Db &db, ListaComponentes lista,
    int idCategoria, int idProducto, const PeticionComponentes &p);

// A dish chosen for a set-menu line: the table, the waiter and the dish.
struct PlatoMenuElegido
{
    int departamento = 0;
    QString mesa;
    int camarero = 0;
    QString comensales; // the covers typed for the table; empty counts as 1
    QString moneda;
    int categoria = 0;
    int producto = 0;
    qint64 idOrigen = 0; // the set-menu line
    QString descripcion; // as it shows, between asterisks; apostrophes become "/"
    int orden = 0;
};

// One dish chosen for a set-menu line, booked on the table as a message line under it.
struct PeticionPlatoMenu : PlatoMenuElegido
{
    platform::Importe importe;
    int unidades = 0;
    int persona = 0;
    // After the selected line `idLineaActual` (its number + 1) rather than after the table's
    // last line; either is the reference line whose covers, ticket, state and room it takes.
    bool trasLineaActual = false;
    qint64 idLineaActual = 0;
    bool sinLineas = false; // the grid showed no line: number 2, ticket 0, "Abierta", no room
    // The most set-menu dishes (products marked EsPlatoMenu) that may hang from the menu line
    // `idOrigen`, this one included; none: no limit.
    std::optional<int> limitePlatos;
};

// The dish's line, NoImprimir and EsMensaje set, its number settled as insertOpenLine does.
// With a limit the menu line is locked, its dishes counted and the dish booked in one
// transaction, so two terminals never book past it; a dish past the limit writes nothing and
// gives ID 0. A menu line gone meanwhile gives "La línea ya no existe".
platform::Result<LineaInsertada> InsertaPlatoMenu(platform::Db &db, const PeticionPlatoMenu &p);

} // namespace kuz::data
