/*
 * Ties two dialog names to functions that build the dialogs, so a window can open them without
 * knowing their classes.
 */
#include "customers/DialogosClientes.h"

#include "charging/frmCob2.h"
#include "customers/frmCli.h"
#include "customers/frmDto.h"
#include "dialogs/DialogosNombre.h"

namespace kuz::customers {

void registraDialogosClientes(std::function<void()> marcaDatosCliente)
{
    dialogs::RegistraDialogo(QStringLiteral("frmCli"), [] { return std::make_unique<frmCli>(); });
    // The callback stays in the factory; each new frmDto gets its own copy.
    dialogs::RegistraDialogo(QStringLiteral("frmDto"), [marca = std::move(marcaDatosCliente)] {
        auto d = std::make_unique<frmDto>();
        d->marcaDatosCliente = marca;
        return d;
    });
}

} // namespace kuz::customers
