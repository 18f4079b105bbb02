/*
 * Stacks two arrow buttons that fill the widget and passes their clicks on as spinUp and spinDown,
 * with no count or limit kept here.
 */
#include "platform/forms/SpinButton.h"

#include <QVBoxLayout>

namespace kuz::platform {

SpinButton::SpinButton(const QString &name, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    arriba = new QToolButton(this);
    arriba->setObjectName(QStringLiteral("arriba"));
    arriba->setArrowType(Qt::UpArrow);
    abajo = new QToolButton(this);
    abajo->setObjectName(QStringLiteral("abajo"));
    abajo->setArrowType(Qt::DownArrow);
    for (QToolButton *b : { arriba, abajo }) {
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        // An arrow held down keeps emitting clicked, so the owner gets one spin signal per repeat.
        b->setAutoRepeat(true);
        // Both expand alike, so they share the height at whatever size the owner gives.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    auto *caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->setSpacing(0);
    caja->addWidget(arriba);
    caja->addWidget(abajo);
    connect(arriba, &QToolButton::clicked, this, &SpinButton::spinUp);
    connect(abajo, &QToolButton::clicked, this, &SpinButton::spinDown);
}

} // namespace kuz::platform
