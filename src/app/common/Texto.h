#pragma once

#include <QString>
#include <QVariant>

namespace kuz::app {

// Fixed-width field of a printed column: code "I" left, "D" right, "C" centred (the odd
// spare character goes on the left). A text longer than the width is cut to it whatever
// the code; any other code gives "". `relleno` is the fill (its first character).
// This form trims the caller's variable in place, as the layouts expect.
QString AjustaTexto(QString &valor, const QString &codigo, int ancho, const QString &relleno);
// Any value (number, Null, temporary text): a Null counts as the empty text; a number is
// written with the decimal comma.
QString AjustaTexto(
    const QVariant &valor, const QString &codigo, int ancho, const QString &relleno);

// Trimmed, with its first two apostrophes removed (later ones stay).
QString QuitaComillas(const QString &texto);
// Every apostrophe becomes "/".
QString QuitaApostrofes(const QString &texto);
// Every apostrophe doubled. Kept for texts written to files in that form; SQL binds its values.
QString DobleComilla(const QString &texto);

// The text of a value as the terminal writes it: numbers with the decimal comma, Null as "".
QString TextoDeValor(const QVariant &valor);

} // namespace kuz::app
