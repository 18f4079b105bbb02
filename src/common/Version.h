#pragma once

#include <QString>

namespace kuz::common {

// "Versión 3.0.12/Ini BBDD": the program's own version numbers.
QString textoVersion();
// The numbers alone: "3.0.12".
QString numeroVersion();
// The version line of the sales screen's status bar: "M.m.r/Ini BBDD/id:" and the terminal.
QString lineaVersionTerminal();

} // namespace kuz::common
