#pragma once

#include "charging/frmCob2.h"

#include <QWidget>

#include <functional>

namespace kuz::customers {

// The charging dialog the customer dialogs write into.
using charging::CobroAbierto;

// Installs the customer dialog ("frmCli") and the loyalty-card dialog ("frmDto") for the windows
// that open them by name. `marcaDatosCliente` asks the sales screen to print the customer on its
// next ticket (a card read sets it).
void registraDialogosClientes(std::function<void()> marcaDatosCliente);

} // namespace kuz::customers
