#pragma once

#include <QColor>

class QWidget;

namespace kuz::sales {

// The 16-colour palette in which the button panels keep their colours (Categorias.CFondo and
// CTexto): 7 is light grey, 8 dark grey. Any number wraps into it.
QColor colorPaleta(int numero);

// A panel button in palette colours: its background and its caption's text.
void pintaBoton(QWidget *boton, QWidget *rotulo, int fondo, int texto);

} // namespace kuz::sales
