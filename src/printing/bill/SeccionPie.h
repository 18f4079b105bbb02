#pragma once

#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

#include <functional>

// The end of the bill: what stands in for the payment lines of a table with nothing paid, the
// closing blocks, signatures, thanks, logo, footer file, feed and cut, and the send with its
// copies and retries.
namespace kuz::printing::bill {

// For a table with no payment recorded (first row's Imp0 0 or empty, lTIncluido not "1"): the
// invitation's authorisation lines, or the peseta subtotal, tax and total; nothing otherwise.
// Takes the bill total from the sales screen's total (less the club discount).
platform::Status EscribeSinPagoPreticket(Preticket &p);

// The closing blocks, signature block, thanks, foot logo, footer file of the payment method,
// feed and cut and the extra foot lines. A payment method that prints the footer file on a
// terminal without one shows "Debes configurar el parámetro de la ruta del fichero pie.txt"
// and stops the bill there (`p.sinEnvio`): nothing more is written and nothing is sent.
platform::Status EscribePiePreticket(Preticket &p);

// How many copies a try sends: the payment method's copies `formaPago` against the profile's
// `perfil`, the copies the bill held before (`previas`), and a discounted table that always
// takes two (`copiaDto`); never less than one.
int CopiasPreticket(int formaPago, int perfil, int previas, bool copiaDto);

// A copy of the bill's bytes in the temporary folder for the outside programs (logo, editor),
// which may still read it after the send has deleted the print file; this terminal's copies of
// earlier bills are removed first, so they do not pile up. Empty when it cannot be written.
QString CopiaPreticketParaProgramas(const QByteArray &bytes);
// The bill's copy for the foot logo's program (`logo`) and, in test mode (lTest "1"), the editor.
void EntregaProgramasPreticket(const QByteArray &bytes, bool logo);

// The bill's job written into a new print file, and in test mode a copy of it opened in the
// editor; an empty path (no file) when there is neither a device nor test mode.
platform::Result<QString> FicheroCuenta(const Preticket &p);
// Sends the print file `ruta` to `p.cDispositivoPreticket`, whole or paged as ModoEnvioAntiguo
// says, asking to retry while the printer refuses it; the paged send honours the sales screen's
// no-print toggle, the whole send does not look at it. `copias` gives each try's copies. True
// when the printer took the file.
bool EnviaFicheroCuenta(
    const Preticket &p, const QString &ruta, const std::function<int()> &copias);

// Writes the bill into its print file and sends it to `p.cDispositivoPreticket`, whole on a
// roll or paged, asking to retry while the printer refuses it. The foot logo's program and, in
// test mode, the editor get one copy of the file (CopiaPreticketParaProgramas). Nothing is sent
// without a device, with the sales screen's no-print toggle on, or after the foot stopped the bill;
// the print file stays in the temporary folder in the first two cases.
platform::Status EnviaPreticket(Preticket &p);

} // namespace kuz::printing::bill
