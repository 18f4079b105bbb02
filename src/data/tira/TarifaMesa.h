#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The all-inclusive tariff of a room guest: every open line of the table goes back to its
// product's base price before the bill prints.
namespace kuz::data {

// Sets the unit price of every open line of the table (TiraAbierta, by line number) to its
// product's Precio, 0 when the product has no row, whatever the line's tariff, combined drink
// or manual price. Each line is saved on its own, as the waiter accepted the tariff for all of
// them: a failure (a line without family or code, a product without a price, a failed save)
// stops at that line and the lines before it keep their new price. A table without lines is a
// success that changes nothing.
platform::Status AplicaTarifaMesa(platform::Db &db, int idDepartamento, const QString &mesa);

} // namespace kuz::data
