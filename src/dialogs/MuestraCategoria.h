#pragma once

#include "platform/core/Result.h"

class QWidget;

namespace kuz::dialogs {

// Paints the product window's sample in the colours of family `idCategoria` (a family with no
// row gives 0 on 0): the controls `bBoton` and `lBoton` of `ventana` take the colours and keep
// the numbers in their tags, and `bBoton` is disabled. Any other window than "frmProd" is left
// as it is. A failed read is handed back and paints nothing.
platform::Status MuestraColoresCategoria(QWidget &ventana, int idCategoria);

} // namespace kuz::dialogs
