#pragma once

// The pieces the older bill's lines are made of: fields fitted as AjustaTexto fits them, the
// masks, the general number format and the department's currency.
#include "common/Texto.h"
#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Globals.h"

#include <QByteArray>
#include <QString>

namespace kuz::printing::bill::antiguo {

using platform::Importe;

inline constexpr int kAnchoAntiguo = 45;

inline bool pesetas()
{
    return terminal::cMonedaDpto == QLatin1String("PTA");
}

inline bool euros()
{
    return terminal::cMonedaDpto == QLatin1String("EUR");
}

// A value in `ancho` columns as AjustaTexto fits it: trimmed, cut to its first characters.
inline QByteArray campo(const QString &valor, const char *alineacion, int ancho)
{
    return TrabajoTexto::fit(
        TrabajoTexto::textoCargado(valor.trimmed()), QString::fromLatin1(alineacion), ancho);
}

inline QByteArray derecha(const QString &valor, int ancho)
{
    return campo(valor, "D", ancho);
}

inline QByteArray izquierda(const QString &valor, int ancho)
{
    return campo(valor, "I", ancho);
}

// The same fit for a piece of a converted text.
inline QString ajustado(const QString &valor, int ancho)
{
    return common::AjustaTexto(QVariant(valor), QStringLiteral("D"), ancho, QStringLiteral(" "));
}

inline QString mascara(Importe x, const char *m)
{
    return FormatoMascara(x, QString::fromLatin1(m));
}

// A number written in full, as VB's general format writes it ("7,5", "21").
inline QString general(double x)
{
    return common::TextoDeValor(QVariant(x));
}

// The text `texto` cut or padded to exactly 23 characters.
inline QString descripcion23(const QString &texto)
{
    return texto.left(23).leftJustified(23, u' ');
}

} // namespace kuz::printing::bill::antiguo
