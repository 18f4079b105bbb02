/*
 * Takes a free text from a box, typed or through the touch keyboard, and hands it to the sales
 * screen's cDescLibre. Both buttons write through escribe before they close, and every close
 * passes through done, which empties the box for the next opening. The caller must set frm, since
 * without a sales screen nothing is written.
 */
#include "sales/dialogs/frmDesc.h"

#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/LlamadorVentas.h"

#include <QEvent>

namespace kuz::sales {

using namespace platform;

frmDesc::frmDesc()
    : Form(QStringLiteral("frmDesc"))
{
    setWindowTitle(QStringLiteral("Descripción Libre"));
    setSizeTwips(7200, 2280);

    lDesc = new Label(QStringLiteral("lDesc"), this);
    lDesc->setCaption(QStringLiteral("Descripción:"));
    placeTwips(lDesc, 120, 120, 2400, 300);
    connect(lDesc, &Label::clicked, this, &frmDesc::abreTeclado);
    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 120, 420, 6960, 480);
    cDescripción->setMaxLength(100);
    cDescripción->installEventFilter(this);

    bTeclado = new TouchButton(QStringLiteral("bTeclado"), QStringLiteral("Teclado"), this);
    placeTwips(bTeclado, 120, 1140, 1800, 840);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 3360, 1140, 1800, 840);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 5280, 1140, 1800, 840);

    connect(bTeclado, &TouchButton::activated, this, &frmDesc::abreTeclado);
    connect(bAceptar, &TouchButton::activated, this, [this] {
        // The text has to be taken before accept(), because accept() calls done() and that clears
        // the box.
        escribe(cDescripción->text());
        accept();
    });
    connect(bCancelar, &TouchButton::activated, this, [this] {
        escribe(QString());
        reject();
    });
}

void frmDesc::onActivate()
{
    // The sales screen would take the focus back to its barcode box while the text is typed.
    if (fKUZ *v = pantallaVentas(frm))
        v->Timer2->setEnabled(false);
    cDescripción->setFocus(Qt::OtherFocusReason);
}

void frmDesc::abreTeclado()
{
    auto *teclado = Forms::get<dialogs::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cDescripción;
    Modal::run(*teclado);
}

bool frmDesc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cDescripción && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        // The press is consumed, so the box does not also handle it once the keyboard has closed.
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmDesc::done(int resultado)
{
    cDescripción->clear();
    Form::done(resultado);
}

void frmDesc::escribe(const QString &texto)
{
    // A null string is turned into an empty one that is not null, so that the reader can tell
    // "asked for and left blank" from "not asked for" with isNull().
    if (fKUZ *v = pantallaVentas(frm))
        v->cDescLibre = texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace kuz::sales
