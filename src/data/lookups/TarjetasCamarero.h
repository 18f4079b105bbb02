#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QVariantList>

// The cards of a waiter in a department (TarjetasCamarero), as the waiter cards window keeps
// them. A card number is the table's key: one holder on the whole site.
namespace kuz::data {

// The list of the waiter's cards in the department: only while his Personal row carries it.
QString SqlTarjetasCamarero();
QVariantList ParametrosTarjetasCamarero(int camarero, int departamento);

// A card number as typed: a whole number of the card prompt's range, blanks around; nothing
// for an empty, blank or non-numeric text.
std::optional<int> LeeNumeroTarjeta(const QString &texto);

platform::Status AltaTarjetaCamarero(platform::Db &db, int departamento, int camarero, int tarjeta);
// The card `anterior` of the waiter in the department takes the number `tarjeta`.
platform::Status CambiaTarjetaCamarero(
    platform::Db &db, int departamento, int camarero, int anterior, int tarjeta);
// Every row holding the number goes, whatever its waiter and department.
platform::Status EliminaTarjetaCamarero(platform::Db &db, int tarjeta);

} // namespace kuz::data
