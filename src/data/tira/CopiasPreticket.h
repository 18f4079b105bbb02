#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

namespace kuz::data {

// Checks the table's bill copies against the department's limit and counts one more, in one
// short transaction that holds the table's lines, so that two terminals never both pass the
// limit. The copies printed before this one, or -1 when no further copy is allowed.
platform::Result<int> ReservaCopiaPreticket(platform::Db &db, const QString &mesa, int dpto);

} // namespace kuz::data
