#include "dialogs/frmSerie.h"

#include <QGroupBox>

namespace kuz::dialogs {

using namespace platform;

frmSerie::frmSerie()
    : platform::Form(QStringLiteral("frmSerie"))
{
    setWindowTitle(QStringLiteral("Impresora en Puerto Serie"));
    setSizeTwips(4560, 3000);
    auto *puertos = new QGroupBox(QStringLiteral("Seleccione el puerto"), this);
    placeTwips(puertos, 120, 60, 4320, 1500);
    for (int i = 0; i < 4; ++i) {
        bSerie[size_t(i)] = new QRadioButton(QStringLiteral("Com%1:").arg(i + 1), puertos);
        bSerie[size_t(i)]->setObjectName(QStringLiteral("bSerie%1").arg(i));
        placeTwips(bSerie[size_t(i)], 240 + (i % 2) * 2040, 360 + (i / 2) * 480, 1800, 375);
    }
    bSerie[0]->setChecked(true);
    auto *acciones = new QGroupBox(QStringLiteral("Acciones"), this);
    placeTwips(acciones, 120, 1620, 4320, 1260);
    bAceptar = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), acciones);
    placeTwips(bAceptar, 240, 300, 1860, 780);
    bCancelar = new TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), acciones);
    placeTwips(bCancelar, 2220, 300, 1860, 780);
    connect(bAceptar, &TouchButton::activated, this, &frmSerie::aceptar);
    connect(bCancelar, &TouchButton::activated, this, &frmSerie::reject);
}

QString frmSerie::textoPuerto(int i)
{
    return QStringLiteral("Puerto Serie COM%1:").arg(i + 1);
}

void frmSerie::onActivate()
{
    const QString actual = oControl ? controlValue(oControl) : QString();
    for (int i = 0; i < 4; ++i) {
        if (actual == textoPuerto(i)) {
            bSerie[size_t(i)]->setChecked(true);
            bSerie[size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void frmSerie::aceptar()
{
    for (int i = 0; i < 4; ++i) {
        if (bSerie[size_t(i)]->isChecked()) {
            setControlValue(oControl, textoPuerto(i));
            break;
        }
    }
    accept();
}

} // namespace kuz::dialogs
