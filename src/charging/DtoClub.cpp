/*
 * Turns a table's total and club discount into one UPDATE over its open lines, once the
 * department's VAT figure is known; a failed lookup returns before anything is written.
 */
#include "charging/DtoClub.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "platform/db/Db.h"

namespace kuz::charging {

using platform::Importe;
using platform::Status;

Status GrabaDtoClub(
    platform::Db &db, int departamento, const QString &mesa, Importe total, Importe dtoClub)
{
    const auto f = data::DevuelveIva(departamento, false);
    if (!f.ok())
        return Status::failureOf(f);
    // A figure above 1 already holds the 1 of the price with VAT; a rate alone does not.
    const double v = *f > 1 ? *f : *f + 1;
    // A rate of 0,10 becomes 1,10 above, so 30,00 less 3,00 gives 27,00 / 1,10 = 24,54..., stored
    // in Imp0 as 25.
    const double neto = common::RedondeaPar((total - dtoClub).toDouble() / v, 0);
    const auto r = db.exec(QStringLiteral("UPDATE TiraAbierta SET DtoClub = ?, Fp0 = 0, Imp0 = ? "
                                          "WHERE Departamento = ? AND Mesa = ?"),
        { dtoClub.toVariant(), Importe::fromDouble(neto).valueOr(Importe()).toVariant(),
            departamento, mesa });
    return r.ok() ? Status() : Status::failureOf(r);
}

} // namespace kuz::charging
