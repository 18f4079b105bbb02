/*
 * Picks a layout for a document already closed and sends it to a printer, handing back the first
 * failure met on the way. The entry point at the end refreshes the page-printer setting, copies
 * the terminal's switches, lets a decision function without side effects choose layout and fiscal
 * system from that copy, and looks up the QR only for the closed-ticket layout. Control then
 * passes to the routine that settles printer and profile before printing. Part of the data travels
 * in globals, which have to be set before the layout runs.
 */
#include "charging/ReimprimeDocumento.h"

#include "data/lookups/Departamentos.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::charging {

using platform::Result;
using printing::ticket::BloqueQr;
using printing::ticket::SistemaFiscal;

InterruptoresReimpresion InterruptoresReimpresion::deTerminal()
{
    InterruptoresReimpresion s;
    s.lQuensa = terminal::Param.lQuensa;
    s.lTicketComp = terminal::Param.lTicketComp;
    s.lImprimeSolopago = terminal::Param.lImprimeSolopago;
    s.lImpresoraMicros = terminal::Param.lImpresoraMicros;
    s.lLaser = terminal::Param.lLaser;
    s.lImpresionCundro = terminal::Param.lImpresionCundro;
    s.lFormatoImpHestrava = terminal::Param.lFormatoImpHestrava;
    s.ListarTiquetNuevo = terminal::Param.ListarTiquetNuevo != 0;
    s.verifactu = terminal::Param.lActivadoConexionVeriFactu != 0;
    s.ticketbai = terminal::Param.lActivadoConexionTicketBAI != 0;
    return s;
}

// The tests run in priority order and the first match wins, so moving one changes what is printed.
// The two kinds rank them differently: with the laser setting and lTicketComp both on, a delivery
// note gets TicketLaser but a ticket gets ReimprimeTicket.
EleccionReimpresion EligeMaquetaReimpresion(const InterruptoresReimpresion &s, bool albaran)
{
    const auto de = [](Maqueta m, SistemaFiscal qr = SistemaFiscal::Ninguno) {
        return EleccionReimpresion { m, qr };
    };
    // An empty lLaser (a department without a row) is a page printer too.
    const bool laser = terminal::activo(s.lLaser);
    if (albaran) {
        if (terminal::activo(s.lQuensa))
            return de(Maqueta::TicketAntiguo);
        if (laser)
            return de(Maqueta::TicketLaser);
        if (terminal::activo(s.lTicketComp))
            return de(Maqueta::ReimprimeTicket);
        if (!s.ListarTiquetNuevo)
            return de(Maqueta::TicketFinal);
        // With both fiscal switches on this test wins, so the note carries no QR even though
        // ticketbai is set.
        if (s.verifactu)
            return de(Maqueta::TicketCerrado);
        if (s.ticketbai)
            return de(Maqueta::TicketCerrado, SistemaFiscal::TicketBai);
        return de(Maqueta::TicketFinal);
    }
    if (terminal::activo(s.lQuensa))
        return de(Maqueta::TicketAntiguo);
    if (terminal::activo(s.lTicketComp))
        return de(Maqueta::ReimprimeTicket);
    // lImpresoraMicros matters only together with lImprimeSolopago; once the latter is "1", the
    // laser tests below are not reached.
    if (s.lImprimeSolopago == QLatin1String("1") && s.lImpresoraMicros == QLatin1String("1"))
        return de(Maqueta::TicketMicros);
    if (s.lImprimeSolopago == QLatin1String("1"))
        return de(Maqueta::TicketFinal);
    // Has to precede the plain laser test, which would otherwise take its cases.
    if (laser && terminal::activo(s.lImpresionCundro))
        return de(Maqueta::ReimprimeLaserCundro);
    if (laser)
        return de(Maqueta::TicketLaser);
    if (terminal::activo(s.lFormatoImpHestrava))
        return de(Maqueta::TicketServicio);
    if (!s.ListarTiquetNuevo)
        return de(Maqueta::TicketFinal);
    if (s.verifactu)
        return de(Maqueta::TicketCerrado, SistemaFiscal::Verifactu);
    if (s.ticketbai)
        return de(Maqueta::TicketCerrado, SistemaFiscal::TicketBai);
    return de(Maqueta::TicketCerrado);
}

Result<BloqueQr> QrReimpresion(const QSqlRecord &fila, int departamento, SistemaFiscal sistema)
{
    printing::ticket::DocumentoCerrado documento;
    documento.filas.append(fila);
    auto bloque = printing::ticket::bloqueQr(documento, departamento, sistema);
    if (!bloque.ok())
        return Result<BloqueQr>::failureOf(bloque);
    // A missing block becomes an empty one, so the caller copies its fields without testing for
    // presence.
    return bloque->value_or(BloqueQr());
}

LecturaDeTemporal::LecturaDeTemporal()
{
    terminal::lLeeDeTemporal = true;
}

// Writes false rather than the value found at construction, so two of these must not be alive at
// once.
LecturaDeTemporal::~LecturaDeTemporal()
{
    terminal::lLeeDeTemporal = false;
}

// `l` is a copy: the printer filled in here does not reach the caller's variable, though the
// context pointer still leads to the caller's object.
platform::Status ImprimeDocumentoDpto(int departamento, LlamadaMaqueta l)
{
    if (l.impresora.isEmpty()) {
        auto dpto = printing::DevuelveImpresoraDpto(departamento, 0);
        if (!dpto.ok())
            return platform::Status::failureOf(dpto);
        l.impresora = *dpto;
    }
    if (!MaquetaCargaImpresora(l.maqueta)) {
        auto perfil = printing::CargaImpresora(departamento, l.impresora);
        if (!perfil.ok())
            return platform::Status::failureOf(perfil);
    }
    return ImprimeConMaqueta(l);
}

platform::Status ReimprimeDocumento(
    int departamento, const QSqlRecord &fila, const QString &impresora)
{
    // Declared first so that it outlives the printing in the final return and is undone on the
    // early ones.
    LecturaDeTemporal temporal;
    auto laser = data::DptoTieneImpLaser(departamento);
    if (!laser.ok())
        return platform::Status::failureOf(laser);
    // Must come before deTerminal(), which copies lLaser out of Param.
    terminal::Param.lLaser = *laser;

    const int nTiquet = fila.value(QStringLiteral("N_Tiquet")).toInt();
    const int albaranFila = fila.value(QStringLiteral("Albaran")).toInt();
    // A row with N_Tiquet 0 and Albaran 57 is delivery note 57, unless PreFacturaTexto is "0":
    // then it is handled as a ticket numbered 0.
    const bool albaran = terminal::Param.PreFacturaTexto != QLatin1String("0") && nTiquet == 0;
    const InterruptoresReimpresion s = InterruptoresReimpresion::deTerminal();
    const EleccionReimpresion e = EligeMaquetaReimpresion(s, albaran);
    // The legacy layout is handed the delivery note's number itself.
    terminal::nAlbaran = albaran && e.maqueta != Maqueta::TicketAntiguo ? albaranFila : 0;

    ContextoImpresion c;
    c.nDpto = departamento;
    c.numTicket = nTiquet;
    c.numAlbaran = albaran ? albaranFila : 0;
    c.mesa = fila.value(QStringLiteral("Mesa")).toString();
    LlamadaMaqueta l;
    l.maqueta = e.maqueta;
    l.ctx = &c;
    // `l.ctx` already points at `c`, so the identifier set here still reaches the layout. If the
    // QR lookup fails, nothing is printed.
    if (e.maqueta == Maqueta::TicketCerrado) {
        auto qr = QrReimpresion(fila, departamento, e.qr);
        if (!qr.ok())
            return platform::Status::failureOf(qr);
        l.textoQr = qr->texto;
        c.ResultadoXML_Firma = qr->huella;
        l.formOrigen = QStringLiteral("frmFacts");
    }
    l.impresora = impresora;
    return ImprimeDocumentoDpto(departamento, l);
}

} // namespace kuz::charging
