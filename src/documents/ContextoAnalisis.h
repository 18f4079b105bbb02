#pragma once

#include "documents/SeleccionAnalisis.h"
#include "stats/listado/ContextoListado.h"

#include <memory>

class QWidget;

namespace kuz::documents {

// The listing context of one command of the history window: the shared connection, the
// selection's destination and dates, the window's progress bar ("ProgressBar1") and its
// workbooks (saved under listados/ and opened).
std::unique_ptr<stats::ContextoListado> contextoAnalisis(
    QWidget *ventana, const SeleccionAnalisis &sel);

} // namespace kuz::documents
