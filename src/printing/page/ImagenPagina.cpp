/*
 * Loads a picture file into a QImage and places it on a page device. The first bytes, not the file
 * extension, choose the path: an EMF is converted to SVG and rendered, an SVG is rendered
 * directly, and the rest goes to Qt's image reader. Every failure ends as a null image or an early
 * return, reported with one message that names the path.
 */
#include "printing/page/ImagenPagina.h"

#include "printing/page/DispositivoPagina.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <emf2svg.h>

#include <cstdlib>
#include <cstring>

namespace kuz::printing {

using platform::Result;

namespace {

Result<QImage> fallo(const QString &ruta)
{
    return Result<QImage>::failure(QStringLiteral("No se puede leer la imagen «%1»").arg(ruta));
}

// An EMF starts with the EMR_HEADER record (type 1) and has " EMF" at offset 40.
bool esEmf(const QByteArray &datos)
{
    return datos.size() >= 44 && static_cast<unsigned char>(datos[0]) == 1 && datos[1] == 0
        && datos[2] == 0 && datos[3] == 0 && datos.mid(40, 4) == QByteArrayLiteral(" EMF");
}

bool esSvg(const QByteArray &datos)
{
    return datos.left(1024).contains("<svg");
}

// Falls back on the view box when the default size is empty; with neither there is nothing to
// scale from, and a null image is returned.
QImage dibujaSvg(const QByteArray &svg, int ladoMinimo)
{
    QSvgRenderer render(svg);
    if (!render.isValid())
        return {};
    QSizeF tam = render.defaultSize();
    if (tam.isEmpty())
        tam = render.viewBoxF().size();
    if (tam.isEmpty())
        return {};
    // Enlarges but never shrinks: a 100 × 50 drawing with ladoMinimo 400 is scaled by 4 to 400 ×
    // 200, and one 800 wide keeps its size.
    const double escala = std::max(1.0, ladoMinimo / std::max(tam.width(), tam.height()));
    QImage imagen(tam.toSize() * escala, QImage::Format_ARGB32_Premultiplied);
    if (imagen.isNull())
        return {};
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    render.render(&p);
    p.end();
    return imagen;
}

// Takes its own copy because the converter wants a writable buffer. An empty result means the
// conversion failed.
QByteArray emfASvg(QByteArray datos)
{
    generatorOptions opciones {};
    opciones.nameSpace = const_cast<char *>("");
    opciones.verbose = false;
    opciones.emfplus = true;
    opciones.svgDelimiter = true;
    char *salida = nullptr;
    size_t largo = 0;
    const int ok
        = emf2svg(datos.data(), static_cast<size_t>(datos.size()), &salida, &largo, &opciones);
    QByteArray svg;
    if (ok && salida)
        svg = QByteArray(salida, static_cast<qsizetype>(largo));
    // The converter's buffer belongs to the caller; its bytes were copied into svg above, and
    // freeing null does nothing.
    std::free(salida);
    return svg;
}

} // namespace

Result<QImage> CargaImagenPagina(const QString &ruta, int ladoMinimo)
{
    QFile f(ruta);
    if (ruta.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly))
        return fallo(ruta);
    const QByteArray datos = f.readAll();
    if (datos.isEmpty())
        return fallo(ruta);
    QImage imagen;
    if (esEmf(datos)) {
        const QByteArray svg = emfASvg(datos);
        if (!svg.isEmpty())
            imagen = dibujaSvg(svg, ladoMinimo);
    } else if (esSvg(datos)) {
        imagen = dibujaSvg(datos, ladoMinimo);
    } else {
        QBuffer b;
        b.setData(datos);
        QImageReader lector(&b);
        // Bitmaps keep their own pixel size; ladoMinimo applies only to the vector formats.
        imagen = lector.read();
    }
    if (imagen.isNull())
        return fallo(ruta);
    return imagen;
}

// An unreadable picture is logged under the name in que and draws nothing, so the caller can carry
// on with the page.
bool PintaImagenPagina(DispositivoPagina &d, const QString &ruta, double x, double y, double ancho,
    double alto, const char *que)
{
    const auto imagen = CargaImagenPagina(ruta);
    if (!imagen.ok()) {
        qWarning("%s no legible: %s", que, qUtf8Printable(ruta));
        return false;
    }
    d.paintPicture(*imagen, x, y, ancho, alto);
    return true;
}

} // namespace kuz::printing
