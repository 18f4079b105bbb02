#pragma once

#include "documents/SeleccionAnalisis.h"
#include "platform/core/Result.h"

namespace kuz::platform {
class Db;
} // namespace kuz::platform

namespace kuz::documents {

// PP: the closed lines (TiraZ's columns) of the last "Ver Datos" on this connection, which the
// invoice listings read. One table per connection, so that two terminals never rebuild each
// other's.

// Makes the table when this connection has none yet. Call it before a ReadTransaction begins:
// PostgreSQL makes no table inside a read-only transaction.
platform::Status creaPP(platform::Db &db);

// Empties PP and fills it with TiraZ's lines of the selection's hotel dates and department (the
// kind and the check boxes do not restrict it), in one INSERT .. SELECT; creaPP first. Inside
// the caller's ReadTransaction it reads the same snapshot as the grid.
platform::Status llenaPP(platform::Db &db, const SeleccionAnalisis &sel);

// Empties PP (a failed load leaves no stale selection behind).
platform::Status vaciaPP(platform::Db &db);

} // namespace kuz::documents
