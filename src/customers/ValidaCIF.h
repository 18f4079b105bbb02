#pragma once

#include <QString>

namespace kuz::customers {

// The control character of a Spanish company tax code (CIF) or of a foreigner's code that begins
// with "X": nine characters, a first one, seven digits and the control. Only the control and the
// digits decide: the first character is not checked against any list, so a personal tax number
// (eight digits and a letter) is refused. Any other text is false.
bool ValidaCIF(const QString &cif);

} // namespace kuz::customers
