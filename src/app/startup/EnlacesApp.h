#pragma once

namespace kuz::app {

// Connects the terminal's state to the lookups and windows it must call on.
void instalaEnlacesTerminal();
// Registers the opener of every area window the main menu can open.
void registraVentanasMenu();

} // namespace kuz::app
