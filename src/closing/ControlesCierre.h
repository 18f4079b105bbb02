#pragma once

#include "platform/forms/Controls.h"

#include <QApplication>
#include <QString>
#include <QStyle>

// The labels and picture keys of the closing windows, drawn alike.
namespace kuz::closing {

// A label; `blanca`: the white boxed field a choice is written into.
inline platform::Label *etiquetaCierre(
    QWidget *padre, const char *nombre, const QString &texto, bool blanca)
{
    auto *l = new platform::Label(QString::fromLatin1(nombre), padre);
    l->setCaption(texto);
    if (blanca)
        l->setStyleSheet(QStringLiteral("background: white; border: 1px solid #808080;"));
    return l;
}

// A white key with the style's picture, or with `texto` when one is given.
inline platform::TouchButton *botonCierre(
    QWidget *padre, const char *nombre, QStyle::StandardPixmap icono, const QString &texto = {})
{
    auto *b = new platform::TouchButton(QString::fromLatin1(nombre), texto, padre);
    if (texto.isEmpty()) {
        b->setIcon(QApplication::style()->standardIcon(icono));
        b->setIconSize(QSize(32, 32));
    }
    b->setStyleSheet(QStringLiteral("background: white;"));
    return b;
}

} // namespace kuz::closing
