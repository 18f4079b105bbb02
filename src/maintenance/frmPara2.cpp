#include "maintenance/frmPara2.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"

namespace kuz::maintenance {

using namespace platform;

frmPara2::frmPara2()
    : Form(QStringLiteral("frmPara2"))
{
    setWindowTitle(QStringLiteral("Parámetros"));
    setSizeTwips(9600, 7200);

    auto etiqueta = [this](const QString &name, int left, int top, int width) {
        auto *l = new Label(name, this);
        placeTwips(l, left, top, width, 375);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        return l;
    };
    cCodDpto = etiqueta(QStringLiteral("cCodDpto"), 240, 240, 900);
    cDpto = etiqueta(QStringLiteral("cDpto"), 1200, 240, 4200);
    cDpto->setCaption(QStringLiteral("Todos"));
    cCodDpto2 = etiqueta(QStringLiteral("cCodDpto2"), 240, 720, 900);
    cNomDpto2 = etiqueta(QStringLiteral("cNomDpto2"), 1200, 720, 4200);
    cCodDpto1 = etiqueta(QStringLiteral("cCodDpto1"), 240, 1200, 900);
    cNomDpto = etiqueta(QStringLiteral("cNomDpto"), 1200, 1200, 4200);

    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 7800, 6240, 1560, 720);
    connect(bAceptar, &TouchButton::activated, this, &QDialog::accept);
}

void frmPara2::muestraModal()
{
    Forms::runOnce<frmPara2>();
}

} // namespace kuz::maintenance
