#pragma once

#include "platform/core/Result.h"

#include <QString>

namespace kuz::printing {

// The printer text ("device;port") of a department: selector 0 `Impresora1`, 1 and 2
// `Impresora2`, 3 to 7 `Impresora3` to `Impresora7`, 10 to 12 `ImpresoraTodo1` to
// `ImpresoraTodo3`, 13 `Impresora2Dpto`, 14 `ImpresoraAnulaciones`. "" for any other
// selector, a department that does not exist and an empty column. A failed read is the
// caller's to handle.
platform::Result<QString> DevuelveImpresoraDpto(int dpto, int selector);

} // namespace kuz::printing
