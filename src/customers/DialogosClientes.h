#pragma once

#include <QWidget>

#include <functional>

namespace kuz::charging {
class frmCob2;
}

namespace kuz::customers {

// The charging dialog the customer dialogs write into: the opener when it is one, else the one
// open on the screen; nullptr when none is.
charging::frmCob2 *CobroAbierto(QWidget *frm);

// Installs the customer dialog ("frmCli") and the loyalty-card dialog ("frmDto") for the windows
// that open them by name. `marcaDatosCliente` asks the sales screen to print the customer on its
// next ticket (a card read sets it).
void registraDialogosClientes(std::function<void()> marcaDatosCliente);

} // namespace kuz::customers
