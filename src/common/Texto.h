#pragma once

#include <QString>
#include <QVariant>

#include <algorithm>

namespace kuz::common {

// Fixed-width field of a printed column: code "I" left, "D" right, "C" centred (the odd
// spare character goes on the left). A text longer than the width is cut to it whatever
// the code; any other code gives "". `relleno` is the fill (its first character).
// This form trims the caller's variable in place, as the layouts expect.
QString AjustaTexto(QString &valor, const QString &codigo, int ancho, const QString &relleno);
// Any value (number, Null, temporary text): a Null counts as the empty text; a number is
// written with the decimal comma.
QString AjustaTexto(
    const QVariant &valor, const QString &codigo, int ancho, const QString &relleno);

// The rule of AjustaTexto over any run of one-column units, text or a printer's bytes: cut
// to the width, or filled on the side the code says; "" for an unknown code. No trimming.
template <typename S, typename C>
S AjustaCampo(const S &texto, const QString &codigo, int ancho, C relleno)
{
    const int n = int(texto.size());
    if (ancho < 0)
        ancho = 0;
    if (ancho < n)
        return texto.left(ancho);
    const int spare = ancho - n;
    int before = 0;
    if (codigo == QLatin1String("D"))
        before = spare;
    else if (codigo == QLatin1String("C"))
        before = spare - spare / 2;
    else if (codigo != QLatin1String("I"))
        return S();
    // One allocation: long listings fit every field of every line.
    S r(ancho, relleno);
    std::copy(texto.begin(), texto.end(), r.begin() + before);
    return r;
}

// Trimmed, with its first two apostrophes removed (later ones stay).
QString QuitaComillas(const QString &texto);
// The text up to its first CR LF (a lone CR or LF does not cut); the whole text without one.
QString PrimeraLineaTexto(const QString &texto);
// Every apostrophe becomes "/".
QString QuitaApostrofes(const QString &texto);
// Every apostrophe doubled. Kept for texts written to files in that form; SQL binds its values.
QString DobleComilla(const QString &texto);

// The text of a value as the terminal writes it: numbers with the decimal comma, Null as "".
QString TextoDeValor(const QVariant &valor);

// A typed text sought as itself by `LIKE .. ESCAPE '\'`: its "%", "_" and "\" match themselves.
QString TextoLiteralLike(const QString &texto);

} // namespace kuz::common
