#pragma once

#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QWidget>

namespace kuz::test {

// Saves `ventana` as it shows on a terminal's screen (1024 x 768 unless told): centred on an
// empty desktop, cut to its shape when it has one.
inline bool guardaEnPantalla(
    QWidget &ventana, const QString &nombre, const QSize &tamaño = QSize(1024, 768))
{
    QImage pantalla(tamaño, QImage::Format_RGB32);
    QPainter p(&pantalla);
    QLinearGradient g(0, 0, 0, pantalla.height());
    g.setColorAt(0, QColor(0x26, 0x31, 0x3D));
    g.setColorAt(1, QColor(0x3B, 0x4A, 0x5A));
    p.fillRect(pantalla.rect(), g);
    const QPoint origen(
        (pantalla.width() - ventana.width()) / 2, (pantalla.height() - ventana.height()) / 2);
    if (!ventana.mask().isEmpty())
        p.setClipRegion(ventana.mask().translated(origen));
    p.drawPixmap(origen, ventana.grab());
    p.end();
    return pantalla.save(QDir(carpetaCapturas()).filePath(nombre + QStringLiteral(".png")));
}

} // namespace kuz::test
