#pragma once

#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

#include <QCoreApplication>
#include <QString>

namespace kuz::test {

// The sales screen of the demo restaurant at 1024x768 on table `mesa`, waiter 1, first shift,
// its keypad empty and its tables read.
inline sales::fKUZ *abrePantallaDemo(const QString &mesa)
{
    auto *v = platform::Forms::get<sales::fKUZ>();
    v->setWindowState(Qt::WindowNoState);
    v->show();
    v->resize(1024, 768);
    v->lPosicionandoMesa = true;
    v->cCodDpto->setCaption(QStringLiteral("1"));
    v->cCamarero->setCaption(QStringLiteral("1"));
    v->cTurno->setCaption(QStringLiteral("1"));
    v->cPanta->setText(QString());
    v->cMesa->setCaption(mesa);
    v->lPosicionandoMesa = false;
    v->LeeMesas();
    QCoreApplication::processEvents();
    return v;
}

} // namespace kuz::test
