#pragma once

#include "data/tira/LineaTira.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QList>
#include <QString>

#include <optional>

// The split of one open line's units into several lines of the same table, so that each diner
// takes a share of one item (a bottle in three lines of a third).
namespace kuz::data {

// The most lines one line is split into.
constexpr int kMaxPartesApunte = 999;

// The count typed for a line split: a whole number from 1 to kMaxPartesApunte (blanks around it
// allowed); anything else (empty, "0", "-2", "2,5", "2.5", "dos") gives none.
std::optional<int> PartesApunte(const QString &texto);

struct ApunteDividido
{
    double unidades = 0; // the share the line and each new line but the last now hold
    double resto = 0; // the last share: the line's units less the others, exactly
    QList<LineaInsertada> nuevas; // the lines added, in order
};

// Divides the units of open line `idLinea` into `partes` lines: the line keeps its units divided
// by `partes` (two decimals, halves away from zero) and `partes` - 1 new lines follow it with
// that share, but for the last, which takes the rest (1 in 3: 0.33, 0.33, 0.34), so that the
// shares hold the line's units, and so its amount, exactly. A new line has the line's product,
// price, course, covers, room, numbers, state and kitchen flag, the next free line numbers of
// the table, currency "EUR" and no waiter, attribute or description. The update and the inserts
// are one transaction: a failure leaves the table as it was. A count outside 1 to
// kMaxPartesApunte, a share that rounds to zero or leaves no rest, or a line no longer open
// writes nothing and is refused with its reason.
platform::Result<ApunteDividido> DivideApunte(platform::Db &db, qint64 idLinea, int partes);

} // namespace kuz::data
