#pragma once

#include <QString>

namespace kuz::closing {

// Shows a finished closing listing in the program's viewer from the copy at `ruta`, which it
// then removes: a UTF-8 listing as such, a report in the code page of the printer loaded for it.
void muestraListadoCierre(const QString &ruta);

} // namespace kuz::closing
