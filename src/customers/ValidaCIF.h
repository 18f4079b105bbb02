#pragma once

#include <QString>

namespace kuz::customers {

// A Spanish tax code checked by its kind, nine characters once blanks, dots and hyphens are
// left out, in any case:
// - a person's NIF (DNI): eight digits and the letter of their number's remainder by 23;
// - a foreigner's NIE: X, Y or Z (read as 0, 1 or 2 before the seven digits) and the letter of
//   that eight-digit number, as a DNI;
// - a company's CIF: the organisation's letter, seven digits and the control, a letter for
//   K, L, M, N, P, Q, R, S and W, a digit for A, B, E and H, either for C, D, F, G, J, U and V.
// Any other text is false.
bool ValidaCIF(const QString &cif);

} // namespace kuz::customers
