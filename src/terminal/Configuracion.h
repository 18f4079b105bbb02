#pragma once

#include "platform/core/Result.h"

namespace kuz::terminal {

// Copies the configuration row into the process-wide values (Globals.h). With no row, or
// without the front-office input and output paths, the parameters dialog opens instead and
// nothing is loaded. A Null where a value is required stops the load at that column: the
// values before it are filled, the rest keep what they held, and the failure goes back.
platform::Status CargaConfiguracion();

} // namespace kuz::terminal
