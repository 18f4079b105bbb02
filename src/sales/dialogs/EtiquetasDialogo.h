#pragma once

#include "platform/forms/Controls.h"

#include <QString>
#include <QWidget>

// The labels of the sales screen's small dialogs: a caption, and a framed value.
namespace kuz::sales {

inline platform::Label *etiqueta(const char *nombre, const QString &texto, QWidget *padre)
{
    auto *l = new platform::Label(QString::fromUtf8(nombre), padre);
    l->setCaption(texto);
    return l;
}

// A value label: framed, so that an empty one still shows where it stands.
inline platform::Label *valor(const char *nombre, QWidget *padre)
{
    auto *l = etiqueta(nombre, QString(), padre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace kuz::sales
