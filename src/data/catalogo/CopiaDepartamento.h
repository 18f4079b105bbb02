#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

// Setting up a new outlet from another one: its payment methods and its waiters copied over.
namespace kuz::data {

// Adds to department `destino` a copy of every payment method of `origen`, with its code and
// every other column unchanged, in one transaction of its own: all or nothing. When a code is
// already taken in `destino` nothing is added and the failure comes back as the windows show
// it (the driver's text, caption "Error: " and its number). Equal departments copy nothing.
platform::Status CopiaFormasPago(platform::Db &db, int origen, int destino);

// Lets every waiter of department `origen` serve in `destino` too; those who already do stay as
// they are. Equal departments copy nothing.
platform::Status CopiaCamareros(platform::Db &db, int origen, int destino);

} // namespace kuz::data
