/*
 * Asks for a reason in a text box and hands it to a control that the caller picked beforehand. A
 * press on the box or on the Teclado key opens the on-screen keyboard with the box as its target.
 * Aceptar copies the text to the caller's control before it closes the dialog as accepted, so the
 * control is up to date by then.
 */
#include "sales/dialogs/frmMotivo.h"

#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

namespace kuz::sales {

using namespace platform;

frmMotivo::frmMotivo()
    : Form(QStringLiteral("frmMotivo"))
{
    setWindowTitle(QStringLiteral("Motivo de la Anulación"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setSizeTwips(8400, 2520);

    Frame1 = new QGroupBox(QStringLiteral("Introduzca el motivo de la Anulación"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 120, 120, 8160, 1200);
    auto *etiqueta = new QLabel(QStringLiteral("Motivo:"), Frame1);
    etiqueta->setObjectName(QStringLiteral("Label1"));
    placeTwips(etiqueta, 120, 480, 960, 360);
    txtMotivo = new TextField(QStringLiteral("txtMotivo"), Frame1);
    placeTwips(txtMotivo, 1140, 420, 5760, 480);
    txtMotivo->installEventFilter(this);
    bAlfaMotivo = new TouchButton(QStringLiteral("bAlfaMotivo"), QStringLiteral("Teclado"), Frame1);
    placeTwips(bAlfaMotivo, 7020, 360, 1020, 600);

    Command2 = new TouchButton(QStringLiteral("Command2"), QStringLiteral("Aceptar"), this);
    placeTwips(Command2, 4920, 1440, 1620, 900);
    Command1 = new TouchButton(QStringLiteral("Command1"), QString(), this);
    placeTwips(Command1, 6660, 1440, 1620, 900);

    connect(bAlfaMotivo, &TouchButton::activated, this, &frmMotivo::abreTeclado);
    connect(Command2, &TouchButton::activated, this, &frmMotivo::Command2_Click);
}

void frmMotivo::onActivate()
{
    centreOnScreen();
}

void frmMotivo::abreTeclado()
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = txtMotivo;
    Modal::run(*teclado);
}

bool frmMotivo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtMotivo && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        // Taken here, the press never reaches the box, so it does not move the cursor or drop a
        // selection.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmMotivo::Command2_Click()
{
    // Both casts give null for an unset target or for another kind of control. Nothing is written
    // then, yet the dialog still closes as accepted.
    if (auto *etiqueta = qobject_cast<Label *>(oControl.data()))
        etiqueta->setCaption(txtMotivo->text());
    else if (auto *caja = qobject_cast<QLineEdit *>(oControl.data()))
        caja->setText(txtMotivo->text());
    accept();
}

} // namespace kuz::sales
