#pragma once

#include <QString>

namespace kuz::fiscal {

// Appends to a Spanish tax number its check letter: `texto` becomes itself without its outer
// blanks, "-" and the letter that the number written by its digits selects (every other
// character is kept as it stands and not read, so an NIE's X counts as a leading 0). An empty
// or blank text is left as it is. The result is always empty: the output is the argument.
QString LetraNIF(QString &texto);

} // namespace kuz::fiscal
