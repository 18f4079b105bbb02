#pragma once

#include <QDialog>
#include <QString>

namespace kuz::test {

// What a notice or message box that a test answers says, as "title: text"; any other dialog by
// its name.
QString textoDialogo(QDialog &d);

} // namespace kuz::test
