#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The writes of the customers and their loyalty cards.
namespace kuz::customers {

// The six texts of a customer row as the customer dialog writes them.
struct FichaCliente
{
    QString nombre;
    QString direccion;
    QString cpostal;
    QString poblacion;
    QString nif;
    QString pais; // the country's name
};

// Stores customer `idCliente` with its card `idTarjeta`, in one transaction (a part of the
// caller's when one is open): the row
// is rewritten when it exists, otherwise a new one is inserted and takes the id the database
// gives it. Card 0 writes no card row. The customer's card row takes the number (its discount
// code stays); without one a new row is made with discount 0 and today's date. A card another
// customer holds is refused ("La tarjeta n ya pertenece a otro cliente") and nothing is written.
// Gives the stored customer's id.
platform::Result<int> GrabaCliente(
    platform::Db &db, int idCliente, const FichaCliente &ficha, int idTarjeta);

} // namespace kuz::customers
