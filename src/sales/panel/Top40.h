#pragma once

#include "platform/core/Result.h"

#include <functional>

namespace kuz::platform {
class Db;
}

namespace kuz::sales::panel {

// Rebuilds the best-seller tab (999) of a department from yesterday's sales. A failure is
// logged and leaves the tab as it was; the start-up goes on either way.
void RegeneraPestanaTop40(int dpto);

// The rebuild on a given connection, all or nothing. `afterButtonDelete` runs inside the
// transaction once the old buttons are gone (tests inject a failure there).
platform::Status regeneraPestanaTop40(
    platform::Db &db, int dpto, const std::function<platform::Status()> &afterButtonDelete = {});

} // namespace kuz::sales::panel
