#pragma once

#include "common/Secuencias.h"
#include "common/Texto.h"
#include "common/Traduce.h"
#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Globals.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// The pieces the paid tickets' lines are made of, on the receipt and on the page: fields of a
// fixed width, amounts with two decimals, the program's texts in the ticket's language and the
// printer's line characters.
namespace kuz::printing::ticket::texto {

inline constexpr char kRaya = char(0xC4);

// Text in the printer's code page.
inline QByteArray A(const QString &texto)
{
    return TrabajoTexto::textoCargado(texto);
}
inline QByteArray A(const char *utf8)
{
    return TrabajoTexto::textoCargado(QString::fromUtf8(utf8));
}
// A control code of the printer's profile, its bytes kept.
inline QByteArray C(const QString &codigos)
{
    return TrabajoTexto::ansi(codigos);
}
inline QByteArray blancos(int n)
{
    return QByteArray(qMax(n, 0), ' ');
}
inline QByteArray raya(int n = 52)
{
    return TrabajoTexto::rule(n, kRaya);
}

// A value right- or left-aligned in `ancho` columns, trimmed first, its first columns kept when
// longer. Bytes (a size code with its amount) are fitted as they are.
inline QByteArray R(const QString &valor, int ancho)
{
    return TrabajoTexto::fit(A(valor.trimmed()), QStringLiteral("D"), ancho);
}
inline QByteArray R(const QByteArray &bytes, int ancho)
{
    return TrabajoTexto::fit(bytes, QStringLiteral("D"), ancho);
}
inline QByteArray L(const QString &valor, int ancho)
{
    return TrabajoTexto::fit(A(valor.trimmed()), QStringLiteral("I"), ancho);
}
// The same on text, for lines converted as a whole afterwards.
inline QString RT(const QString &valor, int ancho)
{
    return common::AjustaCampo(valor.trimmed(), QStringLiteral("D"), ancho, QChar(u' '));
}

inline QString Fmt(platform::Importe x, const char *mascara = "0.00")
{
    return FormatoMascara(x, QLatin1String(mascara));
}
inline QString Fmt(double x, const char *mascara)
{
    return FormatoMascara(x, QLatin1String(mascara));
}

// A column as text: a Null is empty whatever the column's type (a Null number is no "0").
inline QString S(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The program's text in the current language, for the printer.
inline QByteArray T(const QString &texto, int idioma = terminal::lIdiomaActual)
{
    QString copia = texto;
    return A(common::Traduce(copia, idioma));
}
// The same as text, for lines converted as a whole afterwards.
inline QString TQ(const QString &texto, int idioma = terminal::lIdiomaActual)
{
    QString copia = texto;
    return common::Traduce(copia, idioma);
}
inline QByteArray T(const char *utf8)
{
    return T(QString::fromUtf8(utf8));
}

} // namespace kuz::printing::ticket::texto
