/*
 * Supplies the small steps from which the bill's sections build their output, in two families.
 * Text lines are made of bytes: a text is translated, converted to the print file's code page,
 * padded and joined with size codes. Page rows are drawn from Unicode text, and the last argument
 * of ImprimeTexto ends the row, so a row is a run of calls with false closed by one with true.
 * Font changes stay on the device until the next change.
 */
#include "printing/bill/PreticketNuevoPiezas.h"

#include "common/Texto.h"
#include "common/Traduce.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"

#include <algorithm>

namespace kuz::printing::bill::nuevo {

QString F(platform::Importe x, const char *mascara)
{
    return FormatoMascara(x, QString::fromLatin1(mascara));
}

QString F(double x, const char *mascara)
{
    return FormatoMascara(x, QString::fromLatin1(mascara));
}

QString A(const QString &valor, const char *alineacion, int ancho)
{
    // Fits a copy, so the caller's text stays as it was.
    QString v = valor;
    return common::AjustaTexto(v, QString::fromLatin1(alineacion), ancho, QStringLiteral(" "));
}

QByteArray A(const QByteArray &codigo, const QString &valor, const char *alineacion, int ancho)
{
    return TrabajoTexto::fit(
        codigo + TrabajoTexto::ansi(valor.trimmed()), QString::fromLatin1(alineacion), ancho);
}

QByteArray B(int n)
{
    // Zero or a negative count gives an empty array.
    return QByteArray(qMax(n, 0), ' ');
}

QByteArray T(const EstadoPreticketNuevo &e, const QString &texto)
{
    return e.texto.texto(texto);
}

QString TrTexto(const char *utf8)
{
    // The language is the terminal's current one at the moment of the call, so it must be set
    // before a section starts.
    QString texto = QString::fromUtf8(utf8);
    return common::Traduce(texto, terminal::lIdiomaActual);
}

QByteArray Tr(const EstadoPreticketNuevo &e, const char *utf8)
{
    return T(e, TrTexto(utf8));
}

platform::Result<QByteArray> CodigoTamano(int n)
{
    return TrabajoTexto::size(n);
}

void Negrita(DispositivoPagina &d, bool negrita)
{
    // Changes one attribute of the current font, so the size and face in use survive.
    FuentePagina f = d.fuente();
    f.negrita = negrita;
    d.setFuente(f);
}

void Tamano(DispositivoPagina &d, double puntos)
{
    // Lasts until changed again: a caller that enlarges one row has to save the old size and put
    // it back.
    FuentePagina f = d.fuente();
    f.tamano = puntos;
    d.setFuente(f);
}

void Fila(DispositivoPagina &d, const QString &etiqueta, const QString &importe)
{
    ImprimeTexto(d, etiqueta, QString(), 0, false);
    ImprimeTexto(d, importe, QStringLiteral("TD"), 6.4, true);
}

void FilaVacia(DispositivoPagina &d)
{
    ImprimeTexto(d, QString(), QString(), 0, true);
}

void Regla(DispositivoPagina &d)
{
    ImprimeLinea(d, 0, TamanoLineaLaser(), 0.01);
}

namespace {

double anchoTinta(const DispositivoPagina &d, const QString &texto)
{
    // Trailing blanks do not count, so padded text is placed by its visible part; text of blanks
    // alone measures as empty.
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1).isSpace())
        --n;
    return d.textWidth(texto.left(n));
}

// `texto` without its trailing blanks, cut to `ancho` cm in the current face; whole when it fits.
QString ajusta(const DispositivoPagina &d, const QString &texto, double ancho)
{
    if (anchoTinta(d, texto) <= ancho)
        return texto;
    QString t = texto;
    // Measures again after every character dropped, because widths vary by letter. A zero or
    // negative width ends in an empty text.
    while (!t.isEmpty() && anchoTinta(d, t) > ancho)
        t.chop(1);
    // The cut may fall just after a space, which would widen the gap before the price.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

} // namespace

void Renglon::item(const QString &texto, double x, bool etiqueta, bool fin)
{
    Negrita(m_d, etiqueta);
    // The blank is measured after the bold is set, in this item's face. With x 3.0, the previous
    // end at 3.2 and a blank of 0.1, the item starts at 3.3.
    const double desde = m_fin < 0 ? x : std::max(x, m_fin + m_d.textWidth(QStringLiteral(" ")));
    ImprimeTexto(m_d, texto, QString(), desde, fin);
    // Measured before the bold is switched off, or a label's end would come out too short. Ending
    // the row does not reset m_fin, so a new row needs a new Renglon.
    m_fin = desde + anchoTinta(m_d, texto);
    if (etiqueta)
        Negrita(m_d, false);
}

void FilaArticulo(DispositivoPagina &d, const QString &uds, const QString &desc,
    const QString &precio, double xPrecio, const QString &importe, double xImporte)
{
    // Worked out from right to left. With the amount 1.0 wide ending at 6.4, it starts at 5.4; a
    // price 0.8 wide keeps its end at 5.0, and with a blank of 0.1 the description must end by
    // 4.1. An amount 1.6 wide starts at 4.8 and moves the price's end to 4.7.
    const double blanco = d.textWidth(QStringLiteral(" "));
    const double inicioImporte = xImporte - anchoTinta(d, importe);
    const double finPrecio = std::min(xPrecio, inicioImporte - blanco);
    const double finDesc
        = (precio.isEmpty() ? inicioImporte : finPrecio - anchoTinta(d, precio)) - blanco;
    // Descriptions line up at 0.8 unless the units are wide enough to push them right.
    const double xDesc = std::max(0.8, 0.2 + anchoTinta(d, uds) + blanco);
    ImprimeTexto(d, uds, QString(), 0.2, false);
    ImprimeTexto(d, ajusta(d, desc, finDesc - xDesc), QString(), xDesc, false);
    if (!precio.isEmpty())
        ImprimeTexto(d, precio, QStringLiteral("TD"), finPrecio, false);
    ImprimeTexto(d, importe, QStringLiteral("TD"), xImporte, true);
}

platform::Status EstadoPagina(const DispositivoPagina &d)
{
    if (d.error().isEmpty())
        return {};
    return platform::Status::failure(d.error());
}

} // namespace kuz::printing::bill::nuevo
