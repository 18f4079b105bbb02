#include "handheld/CuentaRemota.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/PreticketSoloPago.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QScopeGuard>

#include <optional>
#include <utility>

namespace kuz::handheld {

namespace {

ClubRemoto &club()
{
    static ClubRemoto c;
    return c;
}

} // namespace

void EstableceClubRemoto(ClubRemoto c)
{
    club() = std::move(c);
}

EleccionRemota EligeMaquetaRemota(int nImpLineas)
{
    const bool continuo = nImpLineas < 1;
    if (terminal::activo(terminal::Param.lQuensa))
        return { MaquetaRemota::Antiguo, continuo };
    if (terminal::activo(terminal::Param.lTicketComp))
        return { MaquetaRemota::PreTicket, continuo };
    if (nImpLineas > 0 && terminal::activo(terminal::lLaserActual()))
        return { MaquetaRemota::LaserPDA, false };
    if (nImpLineas > 0)
        return { MaquetaRemota::PDA, false };
    if (terminal::Param.ListarTiquetNuevo != 0)
        return { MaquetaRemota::Nuevo, true };
    return { MaquetaRemota::Estandar, true };
}

QString NombreMaquetaRemota(MaquetaRemota m)
{
    switch (m) {
    case MaquetaRemota::Antiguo:
        return QStringLiteral("ImprimePreticketAntiguo");
    case MaquetaRemota::PreTicket:
        return QStringLiteral("ImprimePreTicket");
    case MaquetaRemota::LaserPDA:
        return QStringLiteral("ImprimePreTicketLaserPDA");
    case MaquetaRemota::PDA:
        return QStringLiteral("ImprimePreTicketPDA");
    case MaquetaRemota::Nuevo:
        return QStringLiteral("ImprimePreTicketNuevo");
    case MaquetaRemota::Estandar:
        return QStringLiteral("ImprimePreticketEstandar");
    }
    return {};
}

RespuestaPDA CuentaRemota(const CabeceraPDA &c, bool &lNifPantalla, bool noImpresion)
{
    RespuestaPDA out;
    if (terminal::activo(terminal::Param.lNif))
        lNifPantalla = true;
    // The bill asks the department, its printer and each product of the table many times.
    std::optional<data::lectura::LecturasRepetidas> lecturas;
    const auto leeUnaVez = [&] {
        lecturas.emplace(data::lectura::kTablasAjustesImpresion);
        lecturas->precargaDepartamento(c.departamento);
        lecturas->precargaProductosMesa(c.departamento, c.mesa);
    };
    leeUnaVez();

    QString impresora;
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        impresora = platform::RawPrinter::shared().defaultPrinter();
    } else {
        const auto cadena = printing::DevuelveImpresoraDpto(c.departamento, 0);
        if (!cadena.ok()) {
            qWarning("Cuenta de terminal: %s", qPrintable(cadena.error()));
            return out;
        }
        impresora = *cadena;
    }
    const int dptoPerfil
        = terminal::activo(terminal::Param.lImpDptoAll) ? terminal::Param.nCodDpto : c.departamento;
    const auto perfil = printing::CargaImpresora(dptoPerfil, impresora);
    if (!perfil.ok()) {
        qWarning("Cuenta de terminal: %s", qPrintable(perfil.error()));
        return out;
    }
    // Without a profile the loader has told why; the bill still prints.
    if (*perfil) {
        if (!terminal::lLeeDeTemporal) {
            if (terminal::activo(terminal::Param.lTavon)) {
                // The club's window may change what the bill reads.
                lecturas.reset();
                // A window: on the windows' thread, the bill waiting for it.
                if (club())
                    terminal::enVentanas([&] { club()(c.departamento, c.mesa); });
                else
                    common::AvisoOpcionNoDisponible(QStringLiteral("frmClub"));
                leeUnaVez();
            }
            terminal::lCopiaPreticket = false;
        } else {
            // The copy flag of the frame's table, not of the one on screen.
            const auto edo = terminal::ConexionBD().scalar(
                QStringLiteral("SELECT Edo FROM TiraAbierta WHERE Departamento = ? AND Mesa = ? "
                               "ORDER BY Secuencia LIMIT 1"),
                { c.departamento, c.mesa });
            if (!edo.ok()) {
                qWarning("Cuenta de terminal: %s", qPrintable(edo.error()));
                return out;
            }
            terminal::lCopiaPreticket = edo->toString() != QLatin1String("Abierta");
        }
    }

    // The frame's department chooses the page printer, as the bill key does; not whatever
    // the last print left.
    const auto laser = data::DptoTieneImpLaser(c.departamento);
    if (!laser.ok()) {
        qWarning("Cuenta de terminal: %s", qPrintable(laser.error()));
        return out;
    }
    terminal::fijaLaser(*laser);
    // The layouts write lines and totals in the currency of the screen's department: the bill
    // takes the frame's, whatever department the screen shows, or none.
    const auto moneda = data::MonedaDpto(c.departamento);
    if (!moneda.ok()) {
        qWarning("Cuenta de terminal: %s", qPrintable(moneda.error()));
        return out;
    }
    const QString monedaPantalla = std::exchange(terminal::cMonedaDpto, *moneda);
    const auto vuelveMoneda = qScopeGuard([&] { terminal::cMonedaDpto = monedaPantalla; });
    // A bill of no line is no bill: the handheld is not told it printed.
    const auto lineas = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
        { c.departamento, c.mesa });
    if (!lineas.ok()) {
        qWarning("Cuenta de terminal: %s", qPrintable(lineas.error()));
        return out;
    }
    if (lineas->toInt() == 0) {
        out.registro
            = QStringLiteral("CUENTA RECHAZADA: la mesa %1 no tiene líneas").arg(c.mesa.trimmed());
        return out;
    }
    const EleccionRemota e = EligeMaquetaRemota(printing::Perfil.nImpLineas);
    const auto argumentos = [&](printing::bill::Preticket &p) {
        p.nDpto = c.departamento;
        p.cCodMesa = c.mesa;
        p.nCodCamarero = c.camarero;
        p.lImprimeNif = lNifPantalla;
        p.lRollo = e.continuo;
        p.lNoRefrescaMesas = true;
        p.venta.codDpto = c.departamento;
    };
    platform::Status st;
    if (e.maqueta == MaquetaRemota::PDA) {
        // A close's forms are not this table's: the bill reads the open lines. No charge is
        // open behind a handheld: no received amount, no second printer.
        const bool temporal = terminal::lLeeDeTemporal;
        terminal::lLeeDeTemporal = false;
        printing::bill::PreticketSoloPago p;
        argumentos(p);
        p.llamador = printing::bill::Llamador::Otro;
        p.venta.noImpresion = noImpresion;
        p.cobro.recibido.clear();
        st = printing::bill::ImprimePreTicketPDA(p);
        terminal::lLeeDeTemporal = temporal;
    } else if (e.maqueta == MaquetaRemota::LaserPDA) {
        // A close's forms are not this table's: the bill reads the open lines.
        const bool temporal = terminal::lLeeDeTemporal;
        terminal::lLeeDeTemporal = false;
        printing::bill::LlamadaPreticketLaser ll;
        ll.IdDepartamento = c.departamento;
        ll.lNif = lNifPantalla;
        ll.Mesa = c.mesa;
        ll.Camarero = c.camarero;
        ll.origen = printing::bill::Llamador::Otro;
        ll.venta.codDpto = c.departamento;
        st = printing::bill::ImprimePreTicketLaserPDA(ll);
        terminal::lLeeDeTemporal = temporal;
    } else if (e.maqueta == MaquetaRemota::Antiguo) {
        // No charging dialog behind a handheld: no shift, discount or tips marks of its own.
        printing::bill::PreticketAntiguo p;
        argumentos(p);
        st = printing::bill::ImprimePreticketAntiguo(p);
    } else if (e.maqueta == MaquetaRemota::PreTicket) {
        // A handheld is no window of the screen's: its bill stores no pending cash slot.
        printing::bill::PreticketComprimido p;
        argumentos(p);
        p.llamador = printing::bill::Llamador::Otro;
        st = printing::bill::ImprimePreTicket(p);
    } else if (e.maqueta == MaquetaRemota::Nuevo) {
        // A handheld is no window of the screen's: its bill stores no pending cash slot.
        printing::bill::LlamadaPreticketNuevo ll;
        ll.IdDepartamento = c.departamento;
        ll.lNif = lNifPantalla;
        ll.Mesa = c.mesa;
        ll.Camarero = c.camarero;
        ll.lPapelContinuo = true;
        ll.origen = printing::bill::Llamador::Otro;
        ll.venta.codDpto = c.departamento;
        st = printing::bill::ImprimePreTicketNuevo(ll);
    } else {
        printing::bill::Preticket p;
        argumentos(p);
        st = printing::bill::ImprimePreticketEstandar(p);
    }
    if (!st.ok()) {
        qWarning("Cuenta de terminal: %s", qPrintable(st.error()));
        return out;
    }
    out.ok = true;
    return out;
}

} // namespace kuz::handheld
