#pragma once

#include "platform/core/Result.h"

#include <QString>

// The kitchen's notice that a whole table moved: a red title and both table codes in large
// print, on the first printer of the sales screen's department.
namespace kuz::printing {

// Prints the notice for the move of table `origen` to table `destino` when lMulbre is not "0"
// and lImprimeInfoTraspMesa is on; otherwise writes nothing. Department and waiter are the
// sales screen's. A refused send asks the retry question until it goes or the person declines.
// The move it reports is never undone: the status is only what happened to the paper (a
// failure when it could not be written or was given up).
platform::Status ImprimeAvisoCambioMesa(const QString &origen, const QString &destino);

} // namespace kuz::printing
