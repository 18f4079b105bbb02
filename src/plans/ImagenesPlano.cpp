/*
 * Turns stored shape numbers into pictures in two steps: a number and a state give a key, and the
 * key gives an SVG drawn at the wanted size. Parsed drawings are kept by key and finished pixmaps
 * by key and pixel size, so repeated redraws cost a lookup. Both caches are static and have no
 * lock, so calls belong on the GUI thread.
 */
#include "plans/ImagenesPlano.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>

namespace kuz::plans {

namespace {

constexpr int kTwipsPorPixel = 15;

// Picture n stands at position n - 1. kReglas refers to these numbers, so a change of order
// changes the picture of each state.
const std::array<const char *, kImagenesMesa> kClavesMesa = {
    "Mesa2pax",
    "Mesa4pax",
    "Mesa4paxc",
    "Mesa6pax",
    "MesaBarra",
    "Mesita2Ocupada",
    "Mesa4Abierta",
    "Mesa4Ocupada",
    "Mesa2Abierta",
    "Mesita4Abierta",
    "Mesita4Ocupada",
    "Mesa6Abierta",
    "Mesa6Ocupada",
    "MesaBarraAbierta",
    "MesaBarraOcupada",
    "Mesa2Girada",
    "Mesa2GiradaAbierta",
    "Mesa2GiradaOcupada",
    "MesaSimple",
    "MesaSimpleAbierta",
    "MesaSimpleOcupada",
};

const std::array<const char *, kImagenesDecoracion> kClavesDecoracion
    = { "Planta1", "Planta2", "Jarron1", "Jarron2", "Jarron3", "printer" };

// Picture numbers, counted from 1, for one shape. The first rule reads: free is 1 (Mesa2pax), open
// is 9 (Mesa2Abierta), any other state is 6 (Mesita2Ocupada).
struct Regla
{
    int libre;
    int abierta;
    int otra;
};

// By shape 1 to 7; 16 and 19 draw as 6 and 7.
constexpr std::array<Regla, 7> kReglas = { {
    { 1, 9, 6 },
    { 2, 7, 8 },
    { 3, 10, 11 },
    { 4, 12, 13 },
    { 5, 14, 15 },
    { 16, 17, 18 },
    { 19, 20, 21 },
} };

// A key that fails to load is kept as a null pointer, so it is tried once. The drawings stay alive
// in the static table, and callers must not delete them.
QSvgRenderer *dibujo(const QString &clave)
{
    static QHash<QString, QSvgRenderer *> dibujos;
    auto it = dibujos.find(clave);
    if (it != dibujos.end())
        return *it;
    auto *r = new QSvgRenderer(QStringLiteral(":/plans/") + clave + QStringLiteral(".svg"));
    if (!r->isValid()) {
        delete r;
        r = nullptr;
    }
    dibujos.insert(clave, r);
    return r;
}

} // namespace

// Shape 16 becomes rule 6, whose pictures are 16 free, 17 open and 18 otherwise. Shape 12 has no
// rule and returns 12 whatever the state.
int ImagenEstadoMesa(int forma, const std::optional<QString> &estado)
{
    int regla = forma;
    if (forma == 16)
        regla = 6;
    else if (forma == 19)
        regla = 7;
    if (regla < 1 || regla > int(kReglas.size()))
        return forma;
    const Regla &r = kReglas[size_t(regla - 1)];
    if (!estado)
        return r.libre;
    // An empty state text is still a state and gives the third picture; no state at all was
    // handled above.
    return estado->trimmed() == QLatin1String("Abierta") ? r.abierta : r.otra;
}

QString ClaveImagenMesa(int numero)
{
    if (numero < 1 || numero > kImagenesMesa)
        return {};
    return QLatin1String(kClavesMesa[size_t(numero - 1)]);
}

QString ClaveDecoracion(int numero)
{
    if (numero < 1 || numero > kImagenesDecoracion)
        return {};
    return QLatin1String(kClavesDecoracion[size_t(numero - 1)]);
}

// A drawing of 40 by 30 pixels measures 600 by 450 twips. An unknown key gives an invalid size,
// which callers test with isEmpty().
QSize TamanoTwips(const QString &clave)
{
    QSvgRenderer *r = clave.isEmpty() ? nullptr : dibujo(clave);
    return r ? r->defaultSize() * kTwipsPorPixel : QSize();
}

QPixmap ImagenPlano(const QString &clave)
{
    return ImagenPlano(clave, 1.0);
}

QPixmap ImagenPlano(const QString &clave, double escala)
{
    QSvgRenderer *r = clave.isEmpty() ? nullptr : dibujo(clave);
    if (!r)
        return {};
    // At least one pixel each way, since a small scale could round to an empty pixmap.
    const QSize tamano(std::max(1, int(std::lround(r->defaultSize().width() * escala))),
        std::max(1, int(std::lround(r->defaultSize().height() * escala))));
    static QHash<QString, QPixmap> hechas;
    // Keyed by pixel size and not by scale: a width of 40 at 1.0 and at 1.01 rounds to 40 both
    // times and shares one entry.
    const QString llave
        = QStringLiteral("%1@%2x%3").arg(clave).arg(tamano.width()).arg(tamano.height());
    auto it = hechas.constFind(llave);
    if (it != hechas.constEnd())
        return *it;
    QPixmap imagen(tamano);
    // A new pixmap starts with undefined contents, so it is cleared before the drawing goes on
    // top.
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    r->render(&p);
    p.end();
    hechas.insert(llave, imagen);
    return imagen;
}

} // namespace kuz::plans
