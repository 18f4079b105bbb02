#pragma once

#include <functional>

namespace kuz::common {

// Ends the process at once (no window's closing handling runs). Tests replace the hook: the
// caller then returns instead.
void terminaProceso(int codigo);
void setExitHook(std::function<void(int)> hook);

} // namespace kuz::common
