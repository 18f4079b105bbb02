#include "sales/dialogs/frmMesa.h"

#include "platform/forms/Modal.h"
#include "platform/forms/RecordSet.h"
#include "sales/dialogs/EtiquetasDialogo.h"
#include "sales/dialogs/LlamadorVentas.h"
#include "sales/transfer/frmTrasp.h"

namespace kuz::sales {

using namespace platform;

frmMesa::frmMesa()
    : Form(QStringLiteral("frmMesa"))
{
    setWindowTitle(QStringLiteral("Datos de la Mesa"));
    setSizeTwips(6240, 3600);
    placeTwips(etiqueta("Label1", QStringLiteral("Mesa:"), this), 240, 240, 1680, 420);
    cMesa = valor("cMesa", this);
    placeTwips(cMesa, 1980, 240, 1800, 420);
    placeTwips(etiqueta("Label2", QStringLiteral("Estado:"), this), 240, 780, 1680, 420);
    cEdo = valor("cEdo", this);
    placeTwips(cEdo, 1980, 780, 1800, 420);
    placeTwips(etiqueta("Label3", QStringLiteral("Departamento:"), this), 240, 1320, 1680, 420);
    cCodDpto = valor("cCodDpto", this);
    placeTwips(cCodDpto, 1980, 1320, 600, 420);
    cDpto = valor("cDpto", this);
    placeTwips(cDpto, 2640, 1320, 3360, 420);
    bTraspaso = new TouchButton(QStringLiteral("bTraspaso"), QStringLiteral("Traspaso"), this);
    placeTwips(bTraspaso, 240, 2040, 2040, 1200);
    bSalir = new TouchButton(QStringLiteral("bSalir"), QStringLiteral("Salir"), this);
    placeTwips(bSalir, 3960, 2040, 2040, 1200);

    connect(bTraspaso, &TouchButton::activated, this, &frmMesa::bTraspaso_Click);
    connect(bSalir, &TouchButton::activated, this, &frmMesa::reject);

    centreOnScreen();
}

fKUZ *frmMesa::ventas() const
{
    return pantallaVentas(frm);
}

void frmMesa::onActivate()
{
    fKUZ *v = ventas();
    if (!v)
        return;
    v->Timer2->setEnabled(false);
    v->TimerTurno->setEnabled(false);
    // Read on the first showing; the transfer dialog's closing activates it again.
    if (!cMesa->caption().isEmpty())
        return;
    cMesa->setCaption(v->cMesa->caption());
    const QString edo
        = v->Data3->isEmpty() ? QString() : v->Data3->value(0, QStringLiteral("Edo")).toString();
    cEdo->setCaption(edo.trimmed().isEmpty() ? QStringLiteral("Abierta") : edo.trimmed());
    cCodDpto->setCaption(v->cCodDpto->caption());
    cDpto->setCaption(v->cDpto->caption());
}

void frmMesa::bTraspaso_Click()
{
    frmTrasp traspaso;
    traspaso.frm = this;
    traspaso.cMesa->setCaption(cMesa->caption());
    traspaso.cEdo->setCaption(cEdo->caption());
    traspaso.cCodDpto->setCaption(cCodDpto->caption());
    traspaso.cDepartamento->setCaption(cDpto->caption());
    traspaso.cCodDpto2->setCaption(cCodDpto->caption());
    traspaso.cDepartamento2->setCaption(cDpto->caption());
    Modal::run(traspaso);
    accept();
}

} // namespace kuz::sales
