#include "dialogs/DialogosNombre.h"

#include "common/Avisos.h"
#include "platform/forms/Modal.h"

#include <map>

namespace kuz::app {

namespace {

std::map<QString, FabricaDialogo> &fabricas()
{
    static std::map<QString, FabricaDialogo> f;
    return f;
}

} // namespace

void RegistraDialogo(const QString &nombre, FabricaDialogo fabrica)
{
    if (fabrica)
        fabricas()[nombre] = std::move(fabrica);
    else
        fabricas().erase(nombre);
}

bool AbreDialogo(const QString &nombre, platform::Form *frm, QWidget *destino,
    const std::function<void(platform::Form &)> &prepara)
{
    const auto it = fabricas().find(nombre);
    if (it == fabricas().end()) {
        AvisoOpcionNoDisponible(nombre);
        return false;
    }
    std::unique_ptr<platform::Form> d = it->second();
    d->frm = frm;
    d->oControl = destino;
    if (prepara)
        prepara(*d);
    platform::Modal::run(*d);
    return true;
}

} // namespace kuz::app
