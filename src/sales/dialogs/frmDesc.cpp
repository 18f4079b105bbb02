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
    setSizeTwips(7200, 2100);

    cDescripción = new TextField(QStringLiteral("cDescripción"), this);
    placeTwips(cDescripción, 120, 240, 6960, 480);
    cDescripción->setMaxLength(100);
    cDescripción->installEventFilter(this);

    bAlfa = new TouchButton(QStringLiteral("bAlfa"), QStringLiteral("Teclado"), this);
    placeTwips(bAlfa, 120, 960, 1800, 840);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 3360, 960, 1800, 840);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 5280, 960, 1800, 840);

    connect(bAlfa, &TouchButton::activated, this, &frmDesc::abreTeclado);
    connect(bAceptar, &TouchButton::activated, this, [this] {
        escribe(cDescripción->text());
        accept();
    });
    connect(bCancelar, &TouchButton::activated, this, &frmDesc::reject);
}

void frmDesc::onActivate()
{
    cDescripción->setFocus(Qt::OtherFocusReason);
}

void frmDesc::abreTeclado()
{
    auto *teclado = Forms::get<app::frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cDescripción;
    Modal::run(*teclado);
}

bool frmDesc::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cDescripción && event->type() == QEvent::MouseButtonPress) {
        abreTeclado();
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmDesc::reject()
{
    escribe(QString());
    Form::reject();
}

void frmDesc::escribe(const QString &texto)
{
    if (fKUZ *v = pantallaVentas(frm))
        v->cDescLibre = texto.isNull() ? QStringLiteral("") : texto;
}

} // namespace kuz::sales
