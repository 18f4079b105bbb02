#include "platform/forms/Transparencia.h"

#include <QApplication>
#include <QImage>
#include <QLibrary>
#include <QPalette>
#include <QWidget>

#include <vector>

namespace kuz::platform {

namespace {

constexpr quint32 kColorSistema = 0x80000000u;

struct ColorSistema
{
    quint8 indice;
    QPalette::ColorGroup grupo;
    QPalette::ColorRole papel;
};

// The system colours of the designs and the palette roles that play their part here.
constexpr ColorSistema kColoresSistema[] = {
    { 0, QPalette::Active, QPalette::Mid }, // scroll bars
    { 1, QPalette::Active, QPalette::Window }, // desktop
    { 2, QPalette::Active, QPalette::Highlight }, // active title bar
    { 3, QPalette::Inactive, QPalette::Highlight }, // inactive title bar
    { 4, QPalette::Active, QPalette::Window }, // menu bar
    { 5, QPalette::Active, QPalette::Base }, // window background
    { 6, QPalette::Active, QPalette::Shadow }, // window frame
    { 7, QPalette::Active, QPalette::WindowText }, // menu text
    { 8, QPalette::Active, QPalette::Text }, // window text
    { 9, QPalette::Active, QPalette::HighlightedText }, // active title text
    { 10, QPalette::Active, QPalette::Window }, // active border
    { 11, QPalette::Inactive, QPalette::Window }, // inactive border
    { 12, QPalette::Active, QPalette::Dark }, // application workspace
    { 13, QPalette::Active, QPalette::Highlight }, // selected item
    { 14, QPalette::Active, QPalette::HighlightedText }, // selected item text
    { 15, QPalette::Active, QPalette::Button }, // button face
    { 16, QPalette::Active, QPalette::Dark }, // button shadow
    { 17, QPalette::Disabled, QPalette::Text }, // grey text
    { 18, QPalette::Active, QPalette::ButtonText }, // button text
    { 19, QPalette::Inactive, QPalette::HighlightedText }, // inactive title text
    { 20, QPalette::Active, QPalette::Light }, // button highlight
    { 21, QPalette::Active, QPalette::Shadow }, // 3D dark shadow
    { 22, QPalette::Active, QPalette::Midlight }, // 3D light
    { 23, QPalette::Active, QPalette::ToolTipText }, // tip text
    { 24, QPalette::Active, QPalette::ToolTipBase }, // tip background
    { 26, QPalette::Active, QPalette::Link }, // hot-tracked item
    { 27, QPalette::Active, QPalette::Highlight }, // active title gradient
    { 28, QPalette::Inactive, QPalette::Highlight }, // inactive title gradient
    { 29, QPalette::Active, QPalette::Highlight }, // menu highlight
    { 30, QPalette::Active, QPalette::Window }, // menu bar (flat menus)
};

// What the widget paints itself, without its child controls, at one pixel per pixel.
QImage fondoPropio(QWidget *ventana)
{
    QImage img(ventana->size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    ventana->render(&img, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return img;
}

} // namespace

QRegion RegionDesdeImagen(const QImage &img, QColor transparente)
{
    if (img.isNull())
        return {};
    const QImage pixeles = img.convertToFormat(QImage::Format_ARGB32);
    const QRgb clave = transparente.rgb() & RGB_MASK;
    const int ancho = pixeles.width();
    const int alto = pixeles.height();
    // Rows top to bottom, runs left to right: already the banded order setRects wants.
    std::vector<QRect> tramos;
    for (int y = 0; y < alto; ++y) {
        const auto *fila = reinterpret_cast<const QRgb *>(pixeles.constScanLine(y));
        int x = 0;
        while (x < ancho) {
            while (x < ancho && (fila[x] & RGB_MASK) == clave)
                ++x;
            if (x >= ancho)
                break;
            const int inicio = x;
            while (x < ancho && (fila[x] & RGB_MASK) != clave)
                ++x;
            tramos.emplace_back(inicio, y, x - inicio, 1);
        }
    }
    QRegion region;
    if (!tramos.empty())
        region.setRects(tramos.data(), int(tramos.size()));
    return region;
}

bool ApiCapasDisponible(const QString &funcion, const QString &biblioteca)
{
    if (funcion.isEmpty() || biblioteca.isEmpty())
        return false;
    // A library already in the process only gains and loses one reference here.
    QLibrary libreria(biblioteca);
    if (!libreria.load())
        return false;
    const bool hay = libreria.resolve(funcion.toLatin1().constData()) != nullptr;
    libreria.unload();
    return hay;
}

QColor ColorDesdeVB(quint32 valor)
{
    if (valor & kColorSistema) {
        const quint32 indice = valor & 0xFFu;
        const QPalette paleta = QApplication::palette();
        for (const ColorSistema &c : kColoresSistema) {
            if (c.indice == indice)
                return paleta.color(c.grupo, c.papel);
        }
        return {};
    }
    return QColor(int(valor & 0xFFu), int((valor >> 8) & 0xFFu), int((valor >> 16) & 0xFFu));
}

void HazTransparente(QWidget *ventana, quint32 colorVB)
{
    Q_ASSERT(ventana);
    HazTransparente(ventana, fondoPropio(ventana), colorVB);
}

void HazTransparente(QWidget *ventana, const QImage &fondo, quint32 colorVB)
{
    Q_ASSERT(ventana);
    const QColor color = ColorDesdeVB(colorVB);
    if (!color.isValid()) {
        qWarning("Color transparente %08x desconocido: la ventana %s queda sin recortar", colorVB,
            qPrintable(ventana->objectName()));
        return;
    }
    const QRegion region = RegionDesdeImagen(fondo, color);
    if (region.isEmpty()) {
        // An empty mask would mean no mask at all here.
        qWarning("El fondo de la ventana %s es todo transparente: queda sin recortar",
            qPrintable(ventana->objectName()));
        ventana->clearMask();
        return;
    }
    ventana->setMask(region);
}

} // namespace kuz::platform
