#pragma once

#include "platform/forms/Controls.h"
#include "support/Dialogos.h"

#include <QDialog>
#include <QList>
#include <QStringList>

namespace kuz::test {

// A notice or question of the closing's windows kept as "title: text" in `avisos`; a question
// takes the next of `respuestas` (Aceptar when none is left).
inline void respondeAviso(QDialog &d, QStringList &avisos, QList<bool> &respuestas)
{
    avisos << textoDialogo(d);
    const bool pregunta = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
    const bool si = !pregunta || respuestas.isEmpty() || respuestas.takeFirst();
    if (auto *b = d.findChild<platform::TouchButton *>(
            si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
        b->press();
    if (d.isVisible())
        si ? d.accept() : d.reject();
}

} // namespace kuz::test
