#pragma once

namespace kuz::app {

// Rebuilds the best-seller tab (999) of a department from yesterday's sales.
void RegeneraPestanaTop40(int dpto);

} // namespace kuz::app
