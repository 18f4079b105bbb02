#pragma once

namespace kuz {

// Connects the terminal's state to the lookups and windows it must call on.
void instalaEnlacesTerminal();

} // namespace kuz
