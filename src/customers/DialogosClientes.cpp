#include "customers/DialogosClientes.h"

#include "charging/frmCob2.h"
#include "customers/frmCli.h"
#include "customers/frmDto.h"
#include "dialogs/DialogosNombre.h"

#include <QApplication>

namespace kuz::customers {

charging::frmCob2 *CobroAbierto(QWidget *frm)
{
    if (auto *cobro = qobject_cast<charging::frmCob2 *>(frm))
        return cobro;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *cobro = qobject_cast<charging::frmCob2 *>(w);
        if (cobro && cobro->isVisible())
            return cobro;
    }
    return nullptr;
}

void registraDialogosClientes(std::function<void()> marcaDatosCliente)
{
    app::RegistraDialogo(QStringLiteral("frmCli"), [] { return std::make_unique<frmCli>(); });
    app::RegistraDialogo(QStringLiteral("frmDto"), [marca = std::move(marcaDatosCliente)] {
        auto d = std::make_unique<frmDto>();
        d->marcaDatosCliente = marca;
        return d;
    });
}

} // namespace kuz::customers
