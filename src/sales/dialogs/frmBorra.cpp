#include "sales/dialogs/frmBorra.h"

#include "sales/dialogs/LlamadorVentas.h"

namespace kuz::sales {

using namespace platform;

const QString frmBorra::kTitulo = QStringLiteral("Eliminar");

frmBorra::frmBorra()
    : Form(QStringLiteral("frmBorra"))
{
    setWindowTitle(kTitulo);
    setSizeTwips(6840, 1800);
    bLinea = new TouchButton(QStringLiteral("bLinea"), QStringLiteral("Línea"), this);
    placeTwips(bLinea, 120, 240, 2100, 1200);
    bCuenta = new TouchButton(QStringLiteral("bCuenta"), QStringLiteral("Cuenta"), this);
    placeTwips(bCuenta, 2370, 240, 2100, 1200);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 4620, 240, 2100, 1200);
    for (TouchButton *b : { bLinea, bCuenta, bCancelar })
        connect(b, &TouchButton::activated, this, &frmBorra::elige);
}

void frmBorra::onActivate()
{
    if (fKUZ *v = pantallaVentas(frm)) {
        v->Timer2->setEnabled(false);
        v->TimerTurno->setEnabled(false);
    }
}

void frmBorra::elige()
{
    accept();
}

} // namespace kuz::sales
