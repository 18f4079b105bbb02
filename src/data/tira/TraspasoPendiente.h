#pragma once

#include "data/tira/MueveLineas.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>
#include <QTime>

#include <vector>

// A billed (numbered) table never loses its lines: moving it copies them to the destination as
// new open lines and balances the origin with cancelling lines, which leaves it at zero to be
// closed. Both run inside the caller's transaction over the line IDs it holds and commit nothing.
namespace kuz::data {

struct CopiaPendiente
{
    int departamento = 0; // the destination
    QString mesa;
    int dptoOrigen = 0;
    // Within one department the copies take the destination's covers, waiter and order number
    // and leave the first payment slot and the service date and time empty; into another
    // department they keep their own.
    bool mismoDepartamento = true;
    int nMesaOrden = 0;
    int comensales = 0;
    int camarero = 0;
};

// Inserts a copy of each line of `ids` on the destination: "Abierta", no ticket number, in
// their number order after the destination's last line (the service-charge line keeps 99 when
// the destination has none; no other line takes it).
platform::Result<LineasMovidas> copiaLineasPendientes(
    platform::Db &db, const std::vector<qint64> &ids, const CopiaPendiente &copia);

// Inserts, on the lines' own table, a cancelling line for each line of `ids`: the same line
// with its units negated, stamped `hora`, numbered after the table's highest number in their
// order. `conServicio` carries the service date and time over, as the other-department copy
// does. A `tipoCargo` given is the copies' charge type; else each keeps its line's.
platform::Result<LineasMovidas> anulaLineasPendientes(platform::Db &db,
    const std::vector<qint64> &ids, const MesaDeLineas &mesa, const QTime &hora, bool conServicio,
    const QString &tipoCargo = {});

} // namespace kuz::data
