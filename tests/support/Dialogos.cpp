/*
 * Answers the program's dialogs for a test by reading their text and pressing their own keys,
 * using up the caller's lists of answers and typed texts from the front.
 */
#include "support/Dialogos.h"

#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"

#include <QMessageBox>

namespace kuz::test {

QString textoDialogo(QDialog &d)
{
    // The object name alone picks the cast, which is unchecked: a dialog named so must be of that
    // class.
    if (d.objectName() == u"MsgBox")
        return d.windowTitle() + QStringLiteral(": ") + static_cast<QMessageBox &>(d).text();
    if (d.objectName() == u"frmAviso")
        return d.windowTitle() + QStringLiteral(": ")
            + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
    if (d.objectName() == u"frmMsgBox")
        return d.windowTitle() + QStringLiteral(": ")
            + static_cast<dialogs::frmMsgBox &>(d).cMsg->caption();
    return d.objectName();
}

void respondeDialogos(
    QStringList &dialogos, QList<bool> &respuestas, const std::function<void()> &alPreguntar)
{
    // Both lists are held by reference and must outlive the script; `alPreguntar` is copied.
    platform::Modal::script([&dialogos, &respuestas, alPreguntar](QDialog &d) {
        dialogos << textoDialogo(d);
        const bool pregunta = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
        // Runs before the answer is taken, so an answer it appends still counts.
        if (pregunta && alPreguntar)
            alPreguntar();
        // Only a question uses up an answer: with {true}, a notice leaves it, the first question
        // accepts and the second cancels.
        const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
        auto *boton = d.findChild<platform::TouchButton *>(
            si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"));
        // Without the chosen key the dialog is rejected.
        if (boton)
            boton->press();
        else
            d.reject();
    });
}

bool tecleaSiEsTeclado(QDialog &d, QStringList &tecleos)
{
    // Called only once the dialog's type matches, so other dialogs use up no text.
    const auto siguiente
        = [&tecleos] { return tecleos.isEmpty() ? QString() : tecleos.takeFirst(); };
    if (auto *k = qobject_cast<dialogs::frmTeclado *>(&d)) {
        k->setText(siguiente(), 0);
        k->pressAceptar();
        return true;
    }
    if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
        k->cPanta->setText(siguiente());
        k->bAceptar->press();
        return true;
    }
    return false;
}

} // namespace kuz::test
