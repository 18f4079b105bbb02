/*
 * Picks the layout for a cancelling or new document and runs it on the department's printer. The
 * switches are read from the terminal or handed in, EligeMaquetaAnulacion turns them into a choice
 * (passing modifications on to EligeMaquetaModificacion), and ImprimeAnulacion turns that choice
 * into the context and call given to ImprimeDocumentoDpto. The process-wide terminal::nAlbaran is
 * shared state: it is read for the choice first and overwritten afterwards, so that order matters.
 */
#include "charging/anulacion/ImprimeAnulacion.h"

#include "charging/LogTicket.h"
#include "charging/ReimprimeDocumento.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using platform::Result;
using platform::Status;

Result<InterruptoresAnulacion> InterruptoresAnulacion::deTerminal(int departamento)
{
    // lLaser is the department's page-printer setting, as the close and the reprint leave it.
    auto laser = data::DptoTieneImpLaser(departamento);
    if (!laser.ok())
        return Result<InterruptoresAnulacion>::failureOf(laser);
    // Set before the split-ticket lookup, so the terminal keeps this department's value even when
    // that lookup fails and no switches are returned.
    terminal::Param.lLaser = *laser;
    InterruptoresAnulacion s;
    s.lQuensa = terminal::Param.lQuensa;
    s.lTicketComp = terminal::Param.lTicketComp;
    s.lLaser = terminal::Param.lLaser;
    s.lImpresoraMicros = terminal::Param.lImpresoraMicros;
    s.lFormatoImpHestrava = terminal::Param.lFormatoImpHestrava;
    s.ListarTiquetNuevo = terminal::Param.ListarTiquetNuevo != 0;
    s.ticketbai = terminal::Param.lActivadoConexionTicketBAI != 0;
    auto desglosado = data::DptoImprimeTicketDesglosado(departamento);
    if (!desglosado.ok())
        return Result<InterruptoresAnulacion>::failureOf(desglosado);
    s.lImprimeTicketDesglosado = *desglosado;
    return s;
}

// The letter also steers the choice: EligeMaquetaAnulacion sends "M" routines to the modification
// rules. A routine missing from this list prints as "A" and follows the cancellation rules.
QString ModoImpresion(RutinaAnulacion rutina)
{
    return rutina == RutinaAnulacion::ModificaTiquet || rutina == RutinaAnulacion::ModificaAlbaran
            || rutina == RutinaAnulacion::EdicionTiquet || rutina == RutinaAnulacion::EdicionAlbaran
        ? QStringLiteral("M")
        : QStringLiteral("A");
}

namespace {

// The new document of a modification: a delivery note by its Albaran, on the legacy layout or
// the standard one; a ticket on the first printer switch that is on, lTicketComp only as "1".
// The browser's edit also prints a delivery note compact under lTicketComp "1", and a ticket
// on the closed-ticket layout only as the cancellations do (TicketBAI on, not cash or card).
std::optional<EleccionAnulacion> EligeMaquetaModificacion(const InterruptoresAnulacion &s,
    bool albaran, bool edicion, int nuevo, int nAlbaranAntes, int tipoFormaPago)
{
    // A modification neither reads from the temporary nor leaves a trace, hence the two fixed
    // false values.
    const auto de = [](Maqueta m, int numTicket, int numAlbaran) {
        return EleccionAnulacion { m, numTicket, numAlbaran, false, false };
    };
    // `nuevo` is an Albaran here, so it goes in the second number and the ticket stays 0: new note
    // 57 gives numTicket 0, numAlbaran 57.
    if (albaran) {
        if (terminal::activo(s.lQuensa))
            return de(Maqueta::TicketAntiguo, 0, nuevo);
        if (edicion && s.lTicketComp == u"1")
            return de(Maqueta::ReimprimeTicket, 0, nuevo);
        return de(Maqueta::TicketFinal, 0, nuevo);
    }
    // The order of these tests is the priority. With both lImpresoraMicros and lLaser on, a
    // modified ticket takes TicketMicros, while a cancellation tests lLaser first and takes
    // TicketLaser.
    if (terminal::activo(s.lQuensa))
        return de(Maqueta::TicketAntiguo, nuevo, nAlbaranAntes);
    if (s.lTicketComp == u"1")
        return de(Maqueta::ReimprimeTicket, nuevo, 0);
    if (terminal::activo(s.lImpresoraMicros))
        return de(Maqueta::TicketMicros, nuevo, 0);
    if (terminal::activo(s.lLaser))
        return de(Maqueta::TicketLaser, nuevo, 0);
    if (terminal::activo(s.lFormatoImpHestrava))
        return de(Maqueta::TicketServicio, nuevo, 0);
    // With TicketBAI on, new ticket 120 paid by card prints nothing; paid by a method that is
    // neither cash nor card it takes TicketCerrado. With TicketBAI off it prints nothing whatever
    // the method.
    if (edicion && s.ListarTiquetNuevo) {
        if (!s.ticketbai || nuevo <= 0 || tipoFormaPago == data::Efectivo
            || tipoFormaPago == data::Tarjeta)
            return std::nullopt;
        return de(Maqueta::TicketCerrado, nuevo, 0);
    }
    return de(Maqueta::TicketFinal, nuevo, 0);
}

} // namespace

std::optional<EleccionAnulacion> EligeMaquetaAnulacion(const InterruptoresAnulacion &s,
    RutinaAnulacion rutina, int nuevo, int nAlbaranAntes, int tipoFormaPago)
{
    const auto de = [](Maqueta m, int numTicket, int numAlbaran, bool temporal = false) {
        return EleccionAnulacion { m, numTicket, numAlbaran, temporal, false };
    };
    // Modifications leave here, so the rules below deal with cancelling documents alone.
    if (ModoImpresion(rutina) == u"M")
        return EligeMaquetaModificacion(s,
            rutina == RutinaAnulacion::ModificaAlbaran || rutina == RutinaAnulacion::EdicionAlbaran,
            rutina == RutinaAnulacion::EdicionTiquet || rutina == RutinaAnulacion::EdicionAlbaran,
            nuevo, nAlbaranAntes, tipoFormaPago);
    // A delivery note is read back by its new Albaran.
    if (rutina == RutinaAnulacion::Albaran) {
        if (terminal::activo(s.lTicketComp))
            return de(Maqueta::ReimprimeTicket, 0, nuevo, true);
        if (terminal::activo(s.lLaser))
            return de(Maqueta::TicketLaser, 0, nuevo);
        if (s.ListarTiquetNuevo)
            return de(Maqueta::TicketCerrado, 0, nuevo);
        return de(Maqueta::TicketFinal, 0, nuevo);
    }

    // Negative tickets skip the split and closed-ticket layouts and do not read from the
    // temporary. As the closed-ticket branch is the one that can choose no print, they end in some
    // layout whatever the switches.
    const bool negativos = rutina == RutinaAnulacion::TiquetNegativos;
    // The legacy layout alone runs under the delivery-note number there was.
    if (terminal::activo(s.lQuensa))
        return de(Maqueta::TicketAntiguo, nuevo, nAlbaranAntes);
    if (terminal::activo(s.lTicketComp))
        return de(Maqueta::ReimprimeTicket, nuevo, 0, !negativos);
    if (terminal::activo(s.lLaser))
        return de(Maqueta::TicketLaser, nuevo, 0);
    if (terminal::activo(s.lImpresoraMicros))
        return de(Maqueta::TicketMicros, nuevo, 0);
    // Tested after the page and Micros printers, so the split ticket is reached only when both are
    // off.
    if (!negativos && s.lImprimeTicketDesglosado)
        return de(Maqueta::ComidaBebida, nuevo, 0);
    if (terminal::activo(s.lFormatoImpHestrava))
        return de(Maqueta::TicketServicio, nuevo, 0);
    if (!negativos && s.ListarTiquetNuevo) {
        if (!s.ticketbai || nuevo <= 0 || tipoFormaPago == data::Efectivo
            || tipoFormaPago == data::Tarjeta)
            return std::nullopt;
        EleccionAnulacion e = de(Maqueta::TicketCerrado, nuevo, 0);
        // Set by hand because `de` leaves the trace off; this is the one choice that writes it.
        e.traza = true;
        return e;
    }
    return de(Maqueta::TicketFinal, nuevo, 0);
}

Status ImprimeAnulacion(const DocumentoImpresoAnulacion &d)
{
    auto s = InterruptoresAnulacion::deTerminal(d.departamento);
    if (!s.ok())
        return Status::failureOf(s);
    return ImprimeAnulacion(d, *s);
}

Status ImprimeAnulacion(const DocumentoImpresoAnulacion &d, const InterruptoresAnulacion &s)
{
    // nAlbaran is passed as it stood before this print, since the legacy layout keeps that number.
    const auto e
        = EligeMaquetaAnulacion(s, d.rutina, d.numero, terminal::nAlbaran, d.tipoFormaPago);
    if (!e) {
        // Printing nothing counts as success, yet nAlbaran is still cleared, so the previous
        // document's note does not linger.
        terminal::nAlbaran = 0;
        return {};
    }
    // Set before the layout runs and not restored afterwards. On the legacy layout, ticket 120
    // with nAlbaran 33 before leaves 33 here while the context below gets numAlbaran 0.
    terminal::nAlbaran = e->numAlbaran;
    ContextoImpresion c;
    c.nDpto = d.departamento;
    c.numTicket = e->numTicket;
    // The legacy layout is handed no delivery note of its own when it prints a ticket.
    c.numAlbaran = e->maqueta == Maqueta::TicketAntiguo && e->numTicket != 0 ? 0 : e->numAlbaran;
    LlamadaMaqueta l;
    l.maqueta = e->maqueta;
    // The call holds a pointer to the local context, so `c` has to live until ImprimeDocumentoDpto
    // returns.
    l.ctx = &c;
    l.cModo = ModoImpresion(d.rutina);
    l.numOriginal = d.anulado;
    if (e->traza)
        EscribeLogTicket(QStringLiteral("Entro impresión ticket") + QString::number(d.numero));
    // Declared outside the `if` so that the guard lasts until the function returns; built inside
    // it, it would be gone before the layout ran.
    std::optional<LecturaDeTemporal> temporal;
    if (e->leeDeTemporal)
        temporal.emplace();
    return ImprimeDocumentoDpto(d.departamento, l);
}

} // namespace kuz::charging
