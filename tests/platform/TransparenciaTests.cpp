/*
 * Checks how a window gets its shape from a picture and a key colour: RegionDesdeImagen gathers
 * the pixels that differ from the key, and HazTransparente makes that region the window's mask.
 * ColorDesdeVB is checked for plain and system colours, the latter read from the application
 * palette, so those tests keep a PaletaDePrueba alive while they run. Pictures are drawn as text
 * with dibujo(), and the regions are compared with ones built by hand. ApiCapasDisponible is
 * tested apart from the rest, on real shared libraries.
 */
#include "platform/forms/Transparencia.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

using namespace kuz::platform;

namespace {

// A picture from rows of text: '.' white, '#' dark blue, 'w' almost white (one blue step off),
// 'k' the key colour of the case.
QImage dibujo(const std::vector<const char *> &filas, QColor clave = Qt::magenta)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    const int ancho = int(qstrlen(filas.front()));
    QImage img(ancho, int(filas.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < ancho; ++x) {
            QColor c;
            switch (filas[size_t(y)][x]) {
            case '.':
                c = Qt::white;
                break;
            case 'w':
                c = QColor(255, 255, 254);
                break;
            case 'k':
                c = clave;
                break;
            default:
                c = QColor(0x1B, 0x4F, 0x72);
            }
            img.setPixelColor(x, y, c);
        }
    }
    return img;
}

QRegion rects(const std::vector<QRect> &r)
{
    QRegion out;
    for (const QRect &q : r)
        out += q;
    return out;
}

TEST(RegionDesdeImagen, RunsOfEachRow)
{
    const struct
    {
        const char *nombre;
        std::vector<const char *> filas;
        std::vector<QRect> esperado;
        // Compared only for pictures of one row. In "#..##." the pixel at x = 0 and the pair at x
        // = 3 and 4 are two runs, hence two rectangles.
        int rectangulosPrimeraFila;
    } casos[] = {
        { "todo blanco", { "....", "...." }, {}, 0 },
        { "hasta el borde derecho", { "..##" }, { QRect(2, 0, 2, 1) }, 1 },
        { "dos tramos", { "#..##." }, { QRect(0, 0, 1, 1), QRect(3, 0, 2, 1) }, 2 },
        { "casi blanco no es blanco", { ".w.." }, { QRect(1, 0, 1, 1) }, 1 },
        { "varias filas", { ".##.", "####", "...." }, { QRect(1, 0, 2, 1), QRect(0, 1, 4, 1) }, 1 },
    };
    for (const auto &c : casos) {
        const QRegion r = RegionDesdeImagen(dibujo(c.filas), Qt::white);
        // The exclusive or keeps the points that lie in just one of the two regions, so it is
        // empty only when both cover the same pixels.
        EXPECT_TRUE((r ^ rects(c.esperado)).isEmpty()) << c.nombre;
        EXPECT_EQ(r.isEmpty(), c.esperado.empty()) << c.nombre;
        if (c.filas.size() == 1) {
            EXPECT_EQ(r.rectCount(), c.rectangulosPrimeraFila) << c.nombre;
        }
    }
}

TEST(RegionDesdeImagen, AnyColourCanBeTheKeyAndAlphaIsNotLookedAt)
{
    EXPECT_TRUE((RegionDesdeImagen(dibujo({ "k.k#" }, Qt::magenta), Qt::magenta)
        ^ rects({ QRect(1, 0, 1, 1), QRect(3, 0, 1, 1) }))
                    .isEmpty());
    // Pixels 0 and 1 are both white, one fully transparent and one opaque, and both drop out.
    // Pixel 2 is fully transparent too but dark, and stays.
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixel(0, 0, qRgba(255, 255, 255, 0));
    img.setPixel(1, 0, qRgba(255, 255, 255, 255));
    img.setPixel(2, 0, qRgba(10, 20, 30, 0));
    EXPECT_TRUE((RegionDesdeImagen(img, Qt::white) ^ QRegion(2, 0, 1, 1)).isEmpty());
}

// The application palette is changed for the test and given back.
class PaletaDePrueba
{
public:
    PaletaDePrueba()
        : m_antes(QApplication::palette())
    {
        QPalette p = m_antes;
        // Each role gets a colour of its own, so a value mapped to the wrong role shows up.
        p.setColor(QPalette::Base, QColor(1, 2, 3));
        p.setColor(QPalette::Button, QColor(4, 5, 6));
        p.setColor(QPalette::Text, QColor(7, 8, 9));
        p.setColor(QPalette::ButtonText, QColor(10, 11, 12));
        QApplication::setPalette(p);
    }
    ~PaletaDePrueba() { QApplication::setPalette(m_antes); }

private:
    QPalette m_antes;
};

TEST(ColorDesdeVB, ColourValuesAndSystemColours)
{
    PaletaDePrueba paleta;
    const struct
    {
        // Red is in the lowest byte: 0x0080FFFF has red FF, green FF and blue 80, which is (255,
        // 255, 128). With the top bit set, the rest is the number of a system colour, and an
        // unknown number gives an invalid QColor.
        quint32 valor;
        QColor color;
    } casos[] = {
        { 0x000000FF, QColor(255, 0, 0) }, { 0x0080FFFF, QColor(255, 255, 128) },
        { 0x00FF0000, QColor(0, 0, 255) }, { 0x00FFFFFF, QColor(255, 255, 255) },
        { 0x80000005, QColor(1, 2, 3) }, // window background
        { 0x8000000F, QColor(4, 5, 6) }, // button face
        { 0x80000008, QColor(7, 8, 9) }, // window text
        { 0x80000012, QColor(10, 11, 12) }, // button text
        { 0x800000FF, QColor() }, // no such system colour
    };
    for (const auto &c : casos)
        EXPECT_EQ(ColorDesdeVB(c.valor), c.color) << std::hex << c.valor;
}

// A window that paints its background picture through its palette, as a form with a picture.
class VentanaConFondo : public QWidget
{
public:
    explicit VentanaConFondo(const QImage &fondo)
    {
        setWindowFlag(Qt::FramelessWindowHint);
        // The window is as large as its picture, so mask and picture share the same coordinates.
        resize(fondo.size());
        QPalette p = palette();
        p.setBrush(QPalette::Window, QBrush(fondo));
        setPalette(p);
        setAutoFillBackground(true);
    }
};

TEST(HazTransparente, MasksTheWindowByItsOwnBackground)
{
    // A white child control inside the shape stays: only the window's own picture counts.
    const QImage fondo = dibujo({ "..##..", ".####.", "..##.." });
    VentanaConFondo ventana(fondo);
    auto *hijo = new QWidget(&ventana);
    // The child covers (2, 1) and (3, 1), both dark in the picture. If the mask were taken from
    // the window as drawn, its white would cut a hole there.
    hijo->setGeometry(2, 1, 2, 1);
    hijo->setStyleSheet(QStringLiteral("background: white;"));
    hijo->setAutoFillBackground(true);
    HazTransparente(&ventana, 0x00FFFFFF);
    EXPECT_TRUE((ventana.mask() ^ RegionDesdeImagen(fondo, Qt::white)).isEmpty());
    EXPECT_FALSE(ventana.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(ventana.mask().contains(QPoint(2, 1)));
}

TEST(HazTransparente, SystemColourKeyAndTheGivenPicture)
{
    PaletaDePrueba paleta;
    QWidget ventana;
    ventana.resize(4, 1);
    const QImage fondo = dibujo({ "k#k." }, QColor(1, 2, 3));
    // The key resolves to the palette's Base, (1, 2, 3), the colour 'k' is drawn in. Of "k#k."
    // pixels 1 and 3 stay; white is not the key here.
    HazTransparente(&ventana, fondo, 0x80000005);
    EXPECT_TRUE((ventana.mask() ^ rects({ QRect(1, 0, 1, 1), QRect(3, 0, 1, 1) })).isEmpty());

    // All of the key colour: no empty shape, the window stays whole.
    HazTransparente(&ventana, dibujo({ "kk" }, QColor(1, 2, 3)), 0x80000005);
    // The previous call left a mask on this same window, so this also shows that the old one is
    // taken off.
    EXPECT_TRUE(ventana.mask().isEmpty());
}

bool cargada(const char *fichero)
{
    // RTLD_NOLOAD gives a handle only if the library is already loaded. That handle counts as a
    // reference, so it is closed again to leave the count as it was.
    void *h = ::dlopen(fichero, RTLD_LAZY | RTLD_NOLOAD);
    if (h)
        ::dlclose(h);
    return h != nullptr;
}

TEST(ApiCapasDisponible, LooksTheFunctionUpAndLeavesTheLibraryAsItWas)
{
    const struct
    {
        const char *funcion;
        const char *biblioteca;
        const char *fichero; // as the loader names it; nullptr: not on this system
        bool disponible;
    } casos[] = {
        { "SetLayeredWindowAttributes", "user32", nullptr, false },
        { "SetLayeredWindowAttributes", "sodium", "libsodium.so", false },
        { "crypto_pwhash", "sodium", "libsodium.so", true },
        // Installed with the build's packages; this program does not link it.
        { "QRcode_encodeString", "qrencode", "libqrencode.so", true },
        { "SetLayeredWindowAttributes", "qrencode", "libqrencode.so", false },
    };
    for (const auto &c : casos) {
        // The state before the call is the measure: a library that was loaded must remain so, and
        // one that was not must be gone again after the look-up.
        const bool antes = c.fichero && cargada(c.fichero);
        EXPECT_EQ(
            ApiCapasDisponible(QString::fromLatin1(c.funcion), QString::fromLatin1(c.biblioteca)),
            c.disponible)
            << c.funcion << " en " << c.biblioteca;
        if (c.fichero) {
            EXPECT_EQ(cargada(c.fichero), antes) << c.biblioteca;
        }
    }
}

} // namespace
