#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

namespace kuz::platform {
class Db;
}

// The club discount as the bill reads it from a table's lines.
namespace kuz::charging {

// Writes `dtoClub` on every open line of the table, with payment slot 0 set to method 0 and the
// rest of `total` (VAT included) net of the department's VAT, in whole units with halves to
// even. One statement; a table without lines changes nothing.
platform::Status GrabaDtoClub(platform::Db &db, int departamento, const QString &mesa,
    platform::Importe total, platform::Importe dtoClub);

} // namespace kuz::charging
