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

// A document's amount, food and drink and its discount per cent as a listing reads them: the
// three amounts before the discount from column `importes` on, the discount at `dto`, and what
// the charge stored of the three (SumaCobrada) from column `cobrados` on. Where it stored them,
// they are those, with no discount left to take.
struct ImportesDocumento
{
    platform::Importe total, comida, bebida;
    double dto = 0;
};
inline ImportesDocumento ImportesCobrados(
    const platform::RowView &fila, int importes, int dto, int cobrados, platform::Status &fallo)
{
    const bool cobrado = !fila.isNull(cobrados);
    const int k = cobrado ? cobrados : importes;
    return { ImporteLeido(fila.value(k), fallo), ImporteLeido(fila.value(k + 1), fallo),
        ImporteLeido(fila.value(k + 2), fallo), cobrado ? 0 : fila.value(dto).toDouble() };
}

} // namespace kuz::stats
