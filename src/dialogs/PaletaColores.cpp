#include "dialogs/PaletaColores.h"

#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kuz::app {

QColor colorPaleta(int numero)
{
    static const QRgb paleta[16] = {
        qRgb(0, 0, 0),
        qRgb(0, 0, 128),
        qRgb(0, 128, 0),
        qRgb(0, 128, 128),
        qRgb(128, 0, 0),
        qRgb(128, 0, 128),
        qRgb(128, 128, 0),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(0, 0, 255),
        qRgb(0, 255, 0),
        qRgb(0, 255, 255),
        qRgb(255, 0, 0),
        qRgb(255, 0, 255),
        qRgb(255, 255, 0),
        qRgb(255, 255, 255),
    };
    return QColor(paleta[(numero % 16 + 16) % 16]);
}

void pintaBoton(QWidget *boton, QWidget *rotulo, int fondo, int texto)
{
    pintaBotonRgb(boton, rotulo, colorPaleta(fondo), colorPaleta(texto));
}

void pintaBotonRgb(QWidget *boton, QWidget *rotulo, const QColor &fondo, const QColor &texto)
{
    boton->setStyleSheet(QStringLiteral("background: %1;").arg(fondo.name().toUpper()));
    rotulo->setStyleSheet(QStringLiteral("color: %1;").arg(texto.name().toUpper()));
}

int indiceColorAzar(double azar)
{
    return std::clamp(int(std::nearbyint(azar * 15)), 0, 15);
}

} // namespace kuz::app
