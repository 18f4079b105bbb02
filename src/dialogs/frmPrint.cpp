#include "dialogs/frmPrint.h"

#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"

#include <QAbstractButton>

namespace kuz::dialogs {

using namespace platform;

frmPrint::frmPrint()
    : platform::Form(QStringLiteral("frmPrint"))
{
    setWindowTitle(QStringLiteral("Impresoras"));
    setSizeTwips(4800, 4200);
    lstImpresoras = new platform::ListBox(QStringLiteral("lstImpresoras"), this);
    placeTwips(lstImpresoras, 120, 120, 4560, 3000);
    bAceptar
        = new platform::TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    placeTwips(bAceptar, 120, 3240, 2160, 735);
    bCancelar
        = new platform::TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    placeTwips(bCancelar, 2520, 3240, 2160, 735);
    connect(bAceptar, &platform::TouchButton::activated, this, &frmPrint::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmPrint::reject);
    connect(lstImpresoras, &QListWidget::itemDoubleClicked, this, &frmPrint::aceptar);
}

void frmPrint::onLoad()
{
    lstImpresoras->clearItems();
    lstImpresoras->addItem(QStringLiteral("<< Por Pantalla >>"));
    lstImpresoras->addItem(QStringLiteral("<< Excel >>"));
    for (const QString &p : platform::RawPrinter::shared().printers())
        lstImpresoras->addItem(p);
    lstImpresoras->setListIndex(0);
    centreOnScreen();
}

void frmPrint::aceptar()
{
    const int i = lstImpresoras->listIndex();
    if (i < 0)
        return;
    const QString elegida = lstImpresoras->item(i)->text();
    platform::setControlValue(oControl, elegida);
    if (auto *pred = qobject_cast<QAbstractButton *>(oControl2.data()))
        pred->setChecked(false);
    if (i >= 2)
        printing::EstableceImpresoraPred(printing::DispositivoImpresora(elegida));
    accept();
}

} // namespace kuz::dialogs
