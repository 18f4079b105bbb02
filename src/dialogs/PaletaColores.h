#pragma once

#include <QColor>

class QWidget;

namespace kuz::app {

// The 16-colour palette in which the button panels keep their colours (Categorias.CFondo and
// CTexto): 7 is light grey, 8 dark grey. Any number wraps into it.
QColor colorPaleta(int numero);

// A panel button in palette colours: its background and its caption's text.
void pintaBoton(QWidget *boton, QWidget *rotulo, int fondo, int texto);
void pintaBotonRgb(QWidget *boton, QWidget *rotulo, const QColor &fondo, const QColor &texto);

// The palette index of a uniform random number in [0, 1): times 15, rounded halves to even,
// so 0 and 15 come half as often as the others.
int indiceColorAzar(double azar);

} // namespace kuz::app
