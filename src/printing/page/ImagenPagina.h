#pragma once

#include "platform/core/Result.h"

#include <QImage>
#include <QString>

// The one loader of the pictures page layouts paint (logos, footer pictures): PNG, JPEG and BMP
// as Qt reads them, SVG drawn by QtSvg, and EMF converted to SVG by libemf2svg first.
namespace kuz::printing {

// The picture of the file `ruta`, by its content (an EMF by its header, an SVG by its root
// element), as an image of at least `ladoMinimo` pixels on its longer side for the vector
// forms. A missing, unreadable or empty file fails with the path in the message.
platform::Result<QImage> CargaImagenPagina(const QString &ruta, int ladoMinimo = 1200);

class DispositivoPagina;
// The picture of `ruta` painted into the box (x, y, ancho × alto cm) of `d`; one that cannot be
// read is left out with a line in the log naming `que` and the path. False when left out.
bool PintaImagenPagina(DispositivoPagina &d, const QString &ruta, double x, double y, double ancho,
    double alto, const char *que);

} // namespace kuz::printing
