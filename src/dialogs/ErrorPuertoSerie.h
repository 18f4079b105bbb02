#pragma once

#include <QString>

namespace kuz::dialogs {

// A line error of a serial reader, told with a beep in the box that asks whether to leave the
// reader: true on Cancel (the caller closes its port), false on OK (it goes on reading).
bool PreguntaErrorPuerto(const QString &texto);

} // namespace kuz::dialogs
