#include "dialogs/DialogosNombre.h"

#include "common/Avisos.h"
#include "common/RegistroPorNombre.h"
#include "platform/forms/Modal.h"

namespace kuz::dialogs {

namespace {

common::RegistroPorNombre<FabricaDialogo> &fabricas()
{
    static common::RegistroPorNombre<FabricaDialogo> f;
    return f;
}

} // namespace

void RegistraDialogo(const QString &nombre, FabricaDialogo fabrica)
{
    fabricas().pon(nombre, std::move(fabrica));
}

bool AbreDialogo(const QString &nombre, platform::Form *frm, QWidget *destino,
    const std::function<void(platform::Form &)> &prepara)
{
    const auto fabrica = fabricas().busca(nombre);
    if (!fabrica) {
        common::AvisoOpcionNoDisponible(nombre);
        return false;
    }
    std::unique_ptr<platform::Form> d = (*fabrica)();
    d->frm = frm;
    d->oControl = destino;
    if (prepara)
        prepara(*d);
    platform::Modal::run(*d);
    return true;
}

bool MuestraDialogo(const QString &nombre, platform::Form *frm)
{
    const auto fabrica = fabricas().busca(nombre);
    if (!fabrica) {
        common::AvisoOpcionNoDisponible(nombre);
        return false;
    }
    platform::Form *d = (*fabrica)().release();
    d->frm = frm;
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->showForm();
    return true;
}

} // namespace kuz::dialogs
