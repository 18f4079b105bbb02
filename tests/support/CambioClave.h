#pragma once

#include "maintenance/frmCPass.h"

#include <QDialog>
#include <QStringList>

namespace kuz::test {

// Answers the password change dialog when `d` is one: `clave` holds the old and the new
// password (typed twice); empty cancels it. A refused Aceptar ends in Cancelar. False for any
// other dialog. Its name goes into `vistos` first, ahead of the notices its keys raise.
inline bool respondeCambioClave(QDialog &d, const QStringList &clave, QStringList &vistos)
{
    auto *c = qobject_cast<maintenance::frmCPass *>(&d);
    if (!c)
        return false;
    vistos << d.objectName();
    if (clave.isEmpty()) {
        c->bCancelar->press();
        return true;
    }
    c->cPassAnt->setText(clave.value(0));
    c->cPassNueva->setText(clave.value(1));
    c->cPass2->setText(clave.value(1));
    c->bAceptar->press();
    if (c->result() != QDialog::Accepted)
        c->bCancelar->press();
    return true;
}

} // namespace kuz::test
