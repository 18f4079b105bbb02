/*
 * Prints the current row's document again: bImp_Click checks the waiter's right, asks for a
 * language when the terminal is set to, lets eligeImpresora pick the printer and hands row and
 * printer to ReimprimeDocumento. A failed read ends the run with a message before anything is
 * printed. The language travels in the terminal globals, so it is put back on the way out.
 */
#include "charging/frmFacts.h"

#include "charging/ReimprimeDocumento.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Personal.h"
#include "dialogs/frmIdioma.h"
#include "dialogs/frmPrintOption.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QScopeGuard>

// The reprint of the current row's document.
namespace kuz::charging {

using namespace platform;

namespace {

void avisoError(const QString &que, const QString &error)
{
    common::MuestraFallo(que, error, QStringLiteral("Error"));
}

// The department's second printer as the person chose it, made the page printer when it is
// installed; empty when the department has one printer only.
Result<QString> eligeImpresora(int dpto)
{
    auto doble = data::DobleImpresoraDpto(dpto);
    if (!doble.ok())
        return Result<QString>::failureOf(doble);
    // Empty here is a success, not a failure: the caller passes it on to ReimprimeDocumento.
    if (!*doble)
        return QString();
    dialogs::frmPrintOption opcion;
    TextField txtImpSelec(QStringLiteral("txtImpSelec"));
    opcion.oControl = &txtImpSelec;
    Modal::run(opcion);
    const QString cadena = txtImpSelec.text();
    // Both sides are reduced to their device before comparing. A choice matching no installed
    // printer is still returned, but the page printer stays as it was.
    const QString dispositivo = printing::DispositivoImpresora(cadena);
    if (!dispositivo.isEmpty())
        for (const QString &instalada : RawPrinter::shared().printers())
            if (printing::DispositivoImpresora(instalada) == dispositivo) {
                printing::EstableceImpresoraPred(dispositivo);
                break;
            }
    return cadena;
}

} // namespace

void frmFacts::bImp_Click()
{
    const bool idiomas = terminal::Param.lPideCopiaTicketIdiomas != 0;
    // The language asked for lasts this run only, refusals included.
    const auto vuelveIdioma = qScopeGuard([idiomas] {
        if (idiomas)
            terminal::lIdiomaActual = terminal::lIdiomaAnterior;
    });

    // Text that is empty or not a number becomes waiter 0.
    const int camarero = common::CamareroVentas().trimmed().toInt();
    auto bloqueo = data::TieneBloqueoCopiaTicket(departamento(), camarero);
    if (!bloqueo.ok()) {
        avisoError(
            QStringLiteral("No se han podido leer los derechos del camarero."), bloqueo.error());
        return;
    }
    if (*bloqueo) {
        common::MuestraAviso(QStringLiteral("Opción No Disponible"),
            QStringLiteral("Derechos de Usuario"), QStringLiteral("Falso"));
        return;
    }
    if (Data1->isEmpty() || Data1->currentRow() < 0)
        return;
    // Copied before the dialogs open, so the document printed is the one that was current at the
    // press.
    const QSqlRecord fila = Data1->record(Data1->currentRow());

    if (idiomas) {
        SelecIdioma->setText(QString::number(terminal::lIdiomaActual));
        dialogs::EligeIdiomaImpresion(this, SelecIdioma);
        // Saved before it is overwritten, because the scope guard restores from it: with 1 current
        // and 3 chosen, the print runs in 3 and leaving sets 1 again.
        terminal::lIdiomaAnterior = terminal::lIdiomaActual;
        terminal::lIdiomaActual = SelecIdioma->text().trimmed().toInt();
    }

    auto impresora = eligeImpresora(departamento());
    if (!impresora.ok()) {
        avisoError(QStringLiteral("No se han podido leer las impresoras del departamento."),
            impresora.error());
        return;
    }
    const Status st = ReimprimeDocumento(departamento(), fila, *impresora);
    if (!st.ok())
        common::MuestraAviso(QStringLiteral("No se ha podido reimprimir el documento.\n")
                + common::TextoFallo(st.error()),
            QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
}

} // namespace kuz::charging
