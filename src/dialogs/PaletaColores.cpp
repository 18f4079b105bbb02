#include "dialogs/PaletaColores.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kuz::dialogs {

namespace {

// Where a panel button keeps its frame's declarations.
const char *const kMarcoBoton = "kuzMarco";
// Whether a control's sheet was last set while it was styled, and so is the one it shows.
const char *const kEstiloAplicado = "kuzEstiloAplicado";

// The sheet of a button painted in `fondo`: the background, then its frame.
QString estiloFondo(const QWidget *boton, const QColor &fondo)
{
    return QStringLiteral("background: %1;").arg(fondo.name().toUpper())
        + boton->property(kMarcoBoton).toString();
}

} // namespace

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

void ponEstilo(QWidget *control, const QString &estilo)
{
    // Each call parses the sheet and styles the control and its children again, the same sheet
    // too: a page of keys set them all at every tap. A sheet set on a control not yet styled is
    // stored without styling it, and the sheet Qt read for it before may stay in use: that one
    // is set again once the control is styled.
    const bool estilado = control->testAttribute(Qt::WA_WState_Polished);
    if (estilado && control->styleSheet() == estilo && control->property(kEstiloAplicado).toBool())
        return;
    control->setStyleSheet(estilo);
    if (control->property(kEstiloAplicado).toBool() != estilado)
        control->setProperty(kEstiloAplicado, estilado);
}

void ponMarco(QWidget *boton, const QString &marco)
{
    // The sheet is its background and the frame it had; the background stays.
    QString estilo = boton->styleSheet();
    const QString previo = boton->property(kMarcoBoton).toString();
    if (!previo.isEmpty() && estilo.endsWith(previo))
        estilo.chop(previo.size());
    boton->setProperty(kMarcoBoton, marco);
    ponEstilo(boton, estilo + marco);
}

void pintaBotonRgb(QWidget *boton, QWidget *rotulo, const QColor &fondo, const QColor &texto)
{
    ponEstilo(boton, estiloFondo(boton, fondo));
    ponEstilo(rotulo, QStringLiteral("color: %1;").arg(texto.name().toUpper()));
}

QColor ColoresMuestra::colorFondo() const
{
    return personalizado ? QColor(r, g, b) : colorPaleta(fondo);
}

QColor ColoresMuestra::colorTexto() const
{
    return colorPaleta(texto);
}

QString ColoresMuestra::tagFondo() const
{
    return personalizado ? QStringLiteral("%1,%2,%3").arg(r).arg(g).arg(b) : QString::number(fondo);
}

void pintaMuestra(QWidget *bBoton, QWidget *lBoton, const ColoresMuestra &colores)
{
    pintaBotonRgb(bBoton, lBoton, colores.colorFondo(), colores.colorTexto());
    ponTag(bBoton, colores.tagFondo());
    ponTag(lBoton, colores.tagTexto());
}

QString tagControl(const QWidget *control)
{
    return control->property("Tag").toString();
}

void ponTag(QWidget *control, const QString &tag)
{
    control->setProperty("Tag", tag);
}

namespace {

std::optional<int> componente(const QString &texto)
{
    const QString t = texto.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // toInt takes a sign; a component is digits only.
    if (!ok || t.isEmpty() || !t.front().isDigit() || v < 0 || v > 255)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<QColor> colorDeTextos(const QString &r, const QString &g, const QString &b)
{
    const auto cr = componente(r), cg = componente(g), cb = componente(b);
    if (!cr || !cg || !cb)
        return std::nullopt;
    return QColor(*cr, *cg, *cb);
}

ColoresMuestra leeMuestra(const QWidget *bBoton, const QWidget *lBoton)
{
    ColoresMuestra c;
    const QString fondo = tagControl(bBoton);
    const QStringList partes = fondo.split(QLatin1Char(','));
    if (partes.size() == 3) {
        if (auto rgb = colorDeTextos(partes[0], partes[1], partes[2])) {
            c.personalizado = true;
            c.r = rgb->red();
            c.g = rgb->green();
            c.b = rgb->blue();
        }
    } else {
        c.fondo = fondo.trimmed().toInt();
    }
    c.texto = tagControl(lBoton).trimmed().toInt();
    return c;
}

int indiceColorAzar(double azar)
{
    return std::clamp(int(std::nearbyint(azar * 15)), 0, 15);
}

} // namespace kuz::dialogs
