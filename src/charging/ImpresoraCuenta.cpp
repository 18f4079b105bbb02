/*
 * Finds the printer for a table's bill by trying rules from the most particular to the most
 * general and returning at the first that holds. The terminal's switches are read at each call and
 * nothing is kept here, but the print dialog's branch can change the shared default printer. A
 * failed lookup is returned to the caller rather than passed on to the next rule.
 */
#include "charging/ImpresoraCuenta.h"

#include "charging/frmCob2.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmPrintOption.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using namespace platform;

namespace {

// Whether an installed printer has `dispositivo` as its device name.
bool instalada(const QString &dispositivo)
{
    for (const QString &p : RawPrinter::shared().printers())
        if (printing::DispositivoImpresora(p) == dispositivo)
            return true;
    return false;
}

} // namespace

bool SegundaImpresoraDelCobro()
{
    // The form may be missing or of another type, which the cast turns into null; a hidden one
    // does not count, whatever its toggle still holds.
    auto *cobro = dynamic_cast<frmCob2 *>(Forms::byName(QStringLiteral("frmCob2")));
    return cobro && cobro->isVisible() && cobro->desglose.bImpre2;
}

Result<QString> ImpresoraCuenta(int dpto, bool preguntaDestino, bool segundaImpresora)
{
    // Without the question the department is not read at all, so a failed reading cannot stop such
    // a bill.
    const auto doble = preguntaDestino ? data::DobleImpresoraDpto(dpto) : Result<bool>(false);
    if (!doble.ok())
        return Result<QString>::failureOf(doble);
    if (*doble) {
        dialogs::frmPrintOption dialogo;
        TextField elegida(QStringLiteral("txtImpSelec"));
        dialogo.oControl = &elegida;
        Modal::run(dialogo);
        const QString cadena = elegida.text();
        // The dialog hands "device;port"; the installed printers are known by device.
        const QString dispositivo = printing::DispositivoImpresora(cadena);
        if (!dispositivo.isEmpty() && instalada(dispositivo))
            RawPrinter::shared().setDefault(dispositivo);
        // The dialog's text is returned as it stands, even when no installed printer matched and
        // the default was left alone.
        return cadena;
    }
    if (segundaImpresora)
        return printing::DevuelveImpresoraDpto(dpto, 1);
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
    // Tested before the plain default printer, whose condition also holds here and would take this
    // case.
    if (terminal::activo(terminal::Param.lImpresoraPred)
        && terminal::Param.lImpresoraPred_MSTSC != 0) {
        // A remote desktop renumbers redirected printers: "Caja (redirigida 2)" is found as
        // whatever "Caja (...)" this session has.
        const auto propia = printing::DevuelveImpresoraDpto(terminal::Param.nCodDpto, 0);
        if (!propia.ok())
            return propia;
        (void)printing::ImpresoraEscritorioRemoto(*propia);
        // An empty string is a success here: the call above has dealt with the session's printer,
        // so no name is handed on.
        return QString();
    }
    if (terminal::activo(terminal::Param.lImpresoraPred))
        return RawPrinter::shared().defaultPrinter();
    return printing::DevuelveImpresoraDpto(dpto, 0);
}

} // namespace kuz::charging
