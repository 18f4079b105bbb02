#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QVariant>

namespace kuz::stats {

// An amount read from a listing's row, a Null as 0. A value that is no amount reads as 0 and
// leaves its failure in `fallo`, unless an earlier one is there: the run then reports the
// first.
inline platform::Importe ImporteLeido(
    const platform::Result<platform::Importe> &leido, platform::Status &fallo)
{
    if (!leido.ok() && fallo.ok())
        fallo = platform::Status::failureOf(leido);
    return leido.valueOr(platform::Importe());
}

inline platform::Importe ImporteLeido(const QVariant &valor, platform::Status &fallo)
{
    return ImporteLeido(platform::Importe::fromVariant(valor, platform::Importe()), fallo);
}

// The same of column `i` of a row, read in place (RowView::importe): a long listing reads
// thousands of amounts.
inline platform::Importe ImporteLeido(const platform::RowView &fila, int i, platform::Status &fallo)
{
    return ImporteLeido(fila.importe(i, platform::Importe()), fallo);
}

} // namespace kuz::stats
