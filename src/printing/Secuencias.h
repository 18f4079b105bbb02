#pragma once

#include <QChar>
#include <QString>

namespace kuz::printing {

// Evaluates a stored control-sequence expression, in place, and returns it:
// CHR(n)/CHR$(n) become the character n; then every " & ", " + " and double quote is removed;
// then STRING(count, c)/STRING$(...) and SPACE(count)/SPACE$(...) are expanded. Names in any
// letter case. An item that is not well formed (no closing bracket, no number, a code above
// 255) is left as it stands.
QString EvaluaSecuencia(QString &texto);

// The character that stands for the byte `codigo` (0 to 255) in a job written in CP1252, so
// that converting the text back to CP1252 gives that byte again.
QChar CaracterDeCodigo(int codigo);

} // namespace kuz::printing
