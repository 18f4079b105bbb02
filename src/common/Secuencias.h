#pragma once

#include "platform/core/Result.h"

#include <QByteArray>
#include <QChar>
#include <QString>

namespace kuz::common {

// How a control-sequence expression that is not well formed is read.
enum class Lectura {
    Tolerante, // the piece stays as written (translated texts, typed by hand)
    Estricta, // the evaluation fails (printer profiles)
};

// Evaluates a stored control-sequence expression: CHR(n)/CHR$(n) become the character n; then
// every " & ", " + " and double quote is removed (save the quotes of a STRING character);
// then STRING(count, c)/STRING$(...) and SPACE(count)/SPACE$(...) are expanded. Names in any
// letter case; what a replacement forms with the text after it is searched again. A CHR(
// with no ")" after it stays as written in either reading. The failure names the piece.
platform::Result<QString> EvaluaSecuencia(const QString &texto, Lectura lectura);

// The tolerant reading, rewriting `texto` in place, for texts that are printed as typed.
QString EvaluaSecuencia(QString &texto);

// The bytes of a list of decimal codes separated by single blanks ("27 112 0 25 250"); `texto`
// is trimmed in place. Two blanks in a row, or a code that is no whole number from 0 to 255,
// fail.
platform::Result<QByteArray> DecodificaSecuencia(QString &texto);

// A profile's size template with its first "~" replaced by `modo` in decimal: an expression
// to evaluate. "" for a blank template; a template without "~" as it is.
QString SecuenciaTamano(const QString &plantilla, int modo);

// The character that stands for the byte `codigo` (0 to 255) in a job written in CP1252, so
// that converting the text back to CP1252 gives that byte again.
QChar CaracterDeCodigo(int codigo);

} // namespace kuz::common
