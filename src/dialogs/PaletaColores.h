#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace kuz::dialogs {

// The 16-colour palette in which the button panels keep their colours (Categorias.CFondo and
// CTexto): 7 is light grey, 8 dark grey. Any number wraps into it.
QColor colorPaleta(int numero);

// A panel button in palette colours: its background and its caption's text.
void pintaBoton(QWidget *boton, QWidget *rotulo, int fondo, int texto);
void pintaBotonRgb(QWidget *boton, QWidget *rotulo, const QColor &fondo, const QColor &texto);
// A style sheet set on a control only when it is not the one the control has.
void ponEstilo(QWidget *control, const QString &estilo);
// A frame for a panel button, as style declarations (" border: none;"), kept after its
// background in the one sheet, and kept when the button is painted again.
void ponMarco(QWidget *boton, const QString &marco);

// The colours of a catalogue window's sample button: the background as a palette number or,
// when `personalizado`, as red, green and blue; the caption's text as a palette number.
struct ColoresMuestra
{
    int fondo = 0;
    int texto = 0;
    bool personalizado = false;
    int r = 0, g = 0, b = 0;

    QColor colorFondo() const;
    QColor colorTexto() const;
    // What the window keeps in the tags and the saves write: "r,g,b" or the number.
    QString tagFondo() const;
    QString tagTexto() const { return QString::number(texto); }
    bool operator==(const ColoresMuestra &) const = default;
};

// Paints the sample (the background of `bBoton`, the text of `lBoton`) and keeps the values, as
// text, in the tag of each control.
void pintaMuestra(QWidget *bBoton, QWidget *lBoton, const ColoresMuestra &colores);
// The sample as the tags keep it; an unreadable tag counts as 0.
ColoresMuestra leeMuestra(const QWidget *bBoton, const QWidget *lBoton);
// The text a control keeps in its tag.
QString tagControl(const QWidget *control);
void ponTag(QWidget *control, const QString &tag);

// Three texts that are each a whole number from 0 to 255 as a colour; anything else gives
// nothing.
std::optional<QColor> colorDeTextos(const QString &r, const QString &g, const QString &b);

// The palette index of a uniform random number in [0, 1): times 15, rounded halves to even,
// so 0 and 15 come half as often as the others.
int indiceColorAzar(double azar);

} // namespace kuz::dialogs
