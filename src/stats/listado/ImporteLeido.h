#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QVariant>

namespace kuz::stats {

// An amount read from a listing's row, a Null as 0. A value that is no amount reads as 0 and
// leaves its failure in `fallo`, unless an earlier one is there: the run then reports the
// first.
inline platform::Importe ImporteLeido(const QVariant &valor, platform::Status &fallo)
{
    auto i = platform::Importe::fromVariant(valor, platform::Importe());
    if (!i.ok() && fallo.ok())
        fallo = platform::Status::failureOf(i);
    return i.valueOr(platform::Importe());
}

} // namespace kuz::stats
