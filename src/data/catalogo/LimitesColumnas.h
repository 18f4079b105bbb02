#pragma once

#include "platform/core/Importe.h"

#include <QString>
#include <QStringList>

namespace kuz::platform {
class Db;
}

// The limits of the catalogue's number columns, one rule for every writer: the cards and panels
// (through their boxes' ranges), the workbook update and any import. A refusal names the box as
// the card captions it, and a writer that meets one writes nothing of that row.
namespace kuz::data {

enum class Limite {
    // An amount that is never negative: a cost, a ticket amount, a supplement.
    Importe,
    // A tariff's sale price: negative too, within the same size (a key that returns a deposit).
    Precio,
    // A rate such as a VAT: 0 to 100.
    Porcentaje,
    // A quantity moved into or out of stock: never negative.
    Cantidad,
};

// The largest amount both engines keep to the ten-thousandth (a NUMERIC(19,4) column is a real
// on SQLite, exact to about 15 digits).
constexpr double kImporteMaximo = 99999999999.9999;

struct Rango
{
    double minimo;
    double maximo;
};
Rango rango(Limite limite);

// The refusal of `valor` in the box `rotulo` ("«Normal» ha de estar entre …"); empty when it
// lies within `limite`.
QString fueraDeLimite(double valor, Limite limite, const QString &rotulo);
QString fueraDeLimite(const platform::Importe &valor, Limite limite, const QString &rotulo);

// The captions of the product card's nine sale tariffs (Precio, Precio1 .. Precio8): the site's
// names for them where it gives any, else the card's own.
QStringList RotulosTarifas(platform::Db &db);

} // namespace kuz::data
