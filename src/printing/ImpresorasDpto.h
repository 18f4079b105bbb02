#pragma once

#include "platform/core/Result.h"

#include <QString>
#include <QStringList>

namespace kuz::printing {

// The printer text ("device;port") of a department: selector 0 `Impresora1`, 1 and 2
// `Impresora2`, 3 to 7 `Impresora3` to `Impresora7`, 10 to 12 `ImpresoraTodo1` to
// `ImpresoraTodo3`, 13 `Impresora2Dpto`, 14 `ImpresoraAnulaciones`. "" for any other
// selector, a department that does not exist and an empty column. A failed read is the
// caller's to handle.
platform::Result<QString> DevuelveImpresoraDpto(int dpto, int selector);

// The printers this terminal prints to, as "name;port", read now: the [Impresoras] lines of its
// configuration (read again from the file, so a line added since counts), the print system's
// queues, and the site's printers (table Impresoras) that reach a route through a catch-all
// line. A failed read of the site's printers leaves them out.
QStringList ImpresorasTerminal();

} // namespace kuz::printing
