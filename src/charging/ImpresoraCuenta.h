#pragma once

#include "platform/core/Result.h"

#include <QString>

// The printer a table's bill goes to, for every window that prints one before the charge.
namespace kuz::charging {

// The second-printer toggle of a charge in progress; none open, none pressed.
bool SegundaImpresoraDelCobro();

// The printer string the bill's profile is loaded with, the first rule that holds: the
// print-destination dialog when the department asks for two printers and `preguntaDestino` is
// set (the page printer of that name becomes the default one); the department's second printer
// with `segundaImpresora`; the terminal's own department's printer with lImpDptoAll; the
// default printer with lImpresoraPred; else the department's ticket printer.
platform::Result<QString> ImpresoraCuenta(int dpto, bool preguntaDestino, bool segundaImpresora);

} // namespace kuz::charging
