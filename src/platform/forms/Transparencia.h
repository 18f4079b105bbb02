#pragma once

#include <QColor>
#include <QRegion>
#include <QString>

class QImage;
class QWidget;

namespace kuz::platform {

// Windows shaped by their background picture: every pixel of one colour is left out of the
// window, so only the drawn part of the picture shows and takes the mouse.

// The region of `img` whose pixels are not `transparente`, row by row: each run of other
// pixels is one rectangle one pixel high. A pixel matches only when its red, green and blue
// all equal the colour's (alpha is not looked at). A picture all of that colour gives an
// empty region.
QRegion RegionDesdeImagen(const QImage &img, QColor transparente);

// Whether `biblioteca` can be loaded and exports `funcion`. A library that was not loaded
// before is unloaded again.
bool ApiCapasDisponible(const QString &funcion, const QString &biblioteca);

// A colour value as the designs give it: 0x00BBGGRR, or a system colour (high bit set, the
// low byte its index: 5 window background, 8 window text, 15 button face...) taken from the
// application's palette. An unknown system colour gives an invalid QColor.
QColor ColorDesdeVB(quint32 valor);

// Shapes `ventana` by its own background (what it paints without its child controls),
// leaving out the pixels of `colorVB`. There is no colour key for windows here, so the
// window is always masked. A background all of that colour leaves the window unshaped.
void HazTransparente(QWidget *ventana, quint32 colorVB);
// The same with the picture that the window shows as its background, drawn at its top left.
void HazTransparente(QWidget *ventana, const QImage &fondo, quint32 colorVB);

} // namespace kuz::platform
