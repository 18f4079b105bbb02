/*
 * Prints what the sales screen asks of an open table, and opens its drawer. The bill key goes from
 * ImprimeCuentaMesa through the department's settings, the offer, the printer, the service line,
 * the printer profile and the copy limit to a layout, and ends in cierra. Choosing a layout is
 * kept apart from printing it: the Elige functions only read switches, and imprime maps their
 * answer to a bill type. State passes through the globals terminal::Param and printing::Perfil, so
 * the profile has to be loaded before its line count picks the layout. The dish-transfer bill and
 * the invoice key take shorter paths that skip cierra.
 */
#include "sales/BotonCuenta.h"

#include "charging/CobroPreticketAntiguo.h"
#include "common/Avisos.h"
#include "common/Numeros.h"
#include "common/Traduce.h"
#include "customers/frmClub.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Ofertas.h"
#include "data/lookups/Personal.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "data/tira/Servicio.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "printing/Cajon.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/TicketsDia.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PrefacturaLaser.h"
#include "printing/bill/PreticketAntiguo.h"
#include "printing/bill/PreticketComidaBebida.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketLaser.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/bill/ReciboTexto.h"
#include "printing/bill/SeccionLineas.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>

namespace kuz::sales {

using namespace platform;

namespace {

// The club prompt over the table on screen, before its bill is laid out.
void ofreceClub(const ContextoCuenta &c)
{
    customers::frmClub::muestra({ c.dpto, c.mesa, c.comensales, c.total });
}

// For the failures detected here; most layouts tell their own and don't come through it. The
// callers pass text already run through TextoFallo, then give up the print.
void avisaFallo(const QString &error)
{
    common::MuestraAviso(QStringLiteral("No se ha podido imprimir la cuenta: ") + error,
        QStringLiteral("Error"), QStringLiteral("Falso"));
}

// The printer string the profile is loaded with; switches the page printer where the terminal
// asks for it.
Result<QString> eligeImpresora(const ContextoCuenta &c, bool segundaImpresora)
{
    // Both flags are false for the dish-transfer screen, which passes no second printer and isn't
    // Ventas.
    return charging::ImpresoraCuenta(
        c.dpto, c.llamador == LlamadorCuenta::Ventas, segundaImpresora);
}

// The active offer's percentage (0 with none) into every line of the table.
Status aplicaOferta(const ContextoCuenta &c)
{
    // Returns before the UPDATE if either lookup fails, so the lines keep the discount they had.
    const auto oferta = data::OfertaActivaDpto(c.dpto);
    if (!oferta.ok())
        return Status::failureOf(oferta);
    double porcentaje = 0;
    if (*oferta > 0) {
        const auto p = data::PorcentajeOferta(*oferta);
        if (!p.ok())
            return Status::failureOf(p);
        porcentaje = *p;
    }
    // Runs with 0 as well: with an offer of 10 every line of the table gets Dto 10, and once no
    // offer is active the next bill puts them back to 0. A Dto that came from anywhere else is
    // overwritten too.
    const auto r = terminal::ConexionBD().exec(
        QStringLiteral("UPDATE TiraAbierta SET Dto = ? WHERE Departamento = ? AND Mesa = ?"),
        { porcentaje, c.dpto, c.mesa });
    return r.ok() ? Status() : Status::failureOf(r);
}

// Adds the department's service line to the table before its bill is printed. It succeeds without
// touching the table when either department setting is off; a failure stops the bill, so none is
// printed lacking a service line it should carry.
Status anadeServicio(const ContextoCuenta &c)
{
    const auto porcentaje = data::ServicioPorcentajeDpto(c.dpto);
    if (!porcentaje.ok())
        return Status::failureOf(porcentaje);
    const auto anade = data::AnadeServicioDpto(c.dpto);
    if (!anade.ok())
        return Status::failureOf(anade);
    if (!*porcentaje || !*anade)
        return {};
    data::PeticionServicio p;
    p.mesa = c.mesa;
    p.comensales = c.comensales;
    p.departamento = c.dpto;
    p.total = c.total;
    p.camarero = c.camarero;
    p.moneda = terminal::cMonedaDpto;
    p.idKuz = data::idKuzLinea();
    p.idLineaActual = c.idLinea;
    // Lives outside the lambda because the kind of change is needed after the write, while the
    // lambda can hand back only a Status. It starts as Ninguno so it holds a readable value even
    // if the lambda doesn't run.
    Result<data::CambioServicio> r = data::CambioServicio::Ninguno;
    const auto retenida = data::EscribeMesaRetenida(
        terminal::ConexionBD(), p.departamento, p.mesa, terminal::cIDKuz, [&] {
            r = data::AnadeLineaServicio(terminal::ConexionBD(), p);
            return r.ok() ? Status() : Status::failureOf(r);
        });
    if (!retenida.ok())
        return Status::failureOf(retenida);
    // Not an error of the database but a table held by someone else. It becomes a failure here so
    // that the caller tells it and prints nothing.
    if (!*retenida)
        return Status::failure(data::kMesaBloqueadaPorOtro);
    // The table list is refreshed only when the line really changed. The callback is optional, and
    // calling an empty std::function would throw.
    if (*r != data::CambioServicio::Ninguno && c.refrescaMesas)
        c.refrescaMesas();
    return {};
}

// The bill's arguments and the screen's values, for either bill layout.
void argumentos(printing::bill::Preticket &p, const ContextoCuenta &c, const EleccionCuenta &e)
{
    p.nDpto = c.dpto;
    p.cCodMesa = c.mesa;
    p.nCodCamarero = c.camarero;
    p.lImprimeNif = c.lNif;
    p.lRollo = e.cabecera;
    p.llamador = printing::bill::Llamador::Ventas;
    // The sale is copied whole, so fields of p.venta set one by one must come after this line or
    // they are lost. That is why codDpto is set below it, and why the standard bill sets its
    // customer flag after calling this function.
    p.venta = c.venta;
    p.datosCliente = printing::clienteTicket;
    p.venta.codDpto = c.dpto;
    p.refrescaMesas = c.refrescaMesas;
}

// A layout over the bill's state that tells its own failures.
// A page bill of the sales screen's table: the screen's values, its refresh, the charging
// dialog's second-printer toggle; the bill tells its own failures.
template <typename Llamada>
FinCuenta imprimePagina(ContextoCuenta &c, Llamada &ll, platform::Status (*imprimeBill)(Llamada &),
    printing::bill::Llamador origen = printing::bill::Llamador::Ventas)
{
    ll.IdDepartamento = c.dpto;
    ll.lNif = c.lNif;
    ll.Mesa = c.mesa;
    ll.Camarero = c.camarero;
    ll.origen = origen;
    // Copied before the two fields below, which replace the copy's department and customer flag
    // with those of the context.
    ll.venta = c.venta;
    ll.venta.codDpto = c.dpto;
    ll.venta.datosCliente = c.cDatosCliente;
    ll.cobro.segundaImpresora = SegundaImpresoraDelCobro();
    ll.refrescaMesas = c.refrescaMesas;
    (void)imprimeBill(ll);
    // The layout may change the tax-number flag while it prints; copying it back lets the caller
    // see the value the bill ended with.
    c.lNif = ll.lNif;
    // Impresa means that the layout ran: its Status is dropped above, so a bill that failed and
    // said so ends here too.
    return FinCuenta::Impresa;
}

// Prints a text bill of type Cuenta, which must derive from Preticket for argumentos to fill it.
// The layout's function is passed in because two layouts can share one type, as SoloPago and
// ComidaBebida do.
template <typename Cuenta>
FinCuenta imprimeCon(
    ContextoCuenta &c, const EleccionCuenta &eleccion, Status (*imprimeCuenta)(Cuenta &))
{
    Cuenta p;
    argumentos(p, c, eleccion);
    p.cobro.segundaImpresora = SegundaImpresoraDelCobro();
    (void)imprimeCuenta(p);
    c.lNif = p.lImprimeNif;
    return FinCuenta::Impresa;
}

// Hands the table to the chosen layout.
FinCuenta imprime(ContextoCuenta &c, const EleccionCuenta &eleccion)
{
    // No default: the compiler proves every layout has its print here.
    switch (eleccion.maqueta) {
    // Fills in only the department and the table, without argumentos: no waiter, customer or
    // tax-number flag is passed, and c.lNif is not written back.
    case MaquetaCuenta::EscribeLineas: {
        printing::bill::Preticket p;
        p.nDpto = c.dpto;
        p.cCodMesa = c.mesa;
        p.venta.codDpto = c.dpto;
        p.trabajo = printing::TrabajoTexto(printing::CodigoPaginaCargada());
        if (const Status st = printing::bill::EscribeLineasFiscalesPreticket(p); !st.ok()) {
            avisaFallo(common::TextoFallo(st.error()));
            return FinCuenta::Fallo;
        }
        return FinCuenta::Impresa;
    }
    // Unlike the layouts that go through imprimeCon, this one leaves its failure to the caller, so
    // it is told here and ends in Fallo. The shift and the charge values are added on top of the
    // common arguments.
    case MaquetaCuenta::PreticketAntiguo: {
        printing::bill::PreticketAntiguo p;
        argumentos(p, c, eleccion);
        p.cTurno = c.turno;
        charging::ValoresCobroAntiguo(p);
        if (const Status st = printing::bill::ImprimePreticketAntiguo(p); !st.ok()) {
            avisaFallo(common::TextoFallo(st.error()));
            return FinCuenta::Fallo;
        }
        c.lNif = p.lImprimeNif;
        return FinCuenta::Impresa;
    }
    case MaquetaCuenta::PreTicket:
        return imprimeCon<printing::bill::PreticketComprimido>(
            c, eleccion, &printing::bill::ImprimePreTicket);
    case MaquetaCuenta::SoloPago:
        return imprimeCon<printing::bill::PreticketSoloPago>(
            c, eleccion, &printing::bill::ImprimeTicketSoloPago);
    case MaquetaCuenta::ComidaBebida:
        return imprimeCon<printing::bill::PreticketSoloPago>(
            c, eleccion, &printing::bill::ImprimePreticketComidaBebida);
    case MaquetaCuenta::PreTicketNuevo: {
        printing::bill::LlamadaPreticketNuevo ll;
        ll.lPapelContinuo = true;
        return imprimePagina(c, ll, &printing::bill::ImprimePreTicketNuevo);
    }
    case MaquetaCuenta::Laser: {
        printing::bill::LlamadaPreticketLaser ll;
        ll.bSinNif = eleccion.cabecera; // the pre-invoice on a profile without page length
        return imprimePagina(c, ll, &printing::bill::ImprimePreticketLaser);
    }
    case MaquetaCuenta::LaserCundro: {
        printing::bill::LlamadaPreticketLaser ll;
        return imprimePagina(c, ll, &printing::bill::ImprimePreticketLaserCundro);
    }
    case MaquetaCuenta::LaserVoskel: {
        printing::bill::LlamadaPreticketLaser ll;
        return imprimePagina(c, ll, &printing::bill::ImprimePreticketLaserVoskel);
    }
    case MaquetaCuenta::PrefacturaLaser: {
        // Printed from the pre-invoice dialog, which has set the table's method: no pending
        // cash slot replaces it.
        printing::bill::LlamadaPrefacturaLaser ll;
        return imprimePagina(
            c, ll, &printing::bill::ImprimePrefacturaLaser, printing::bill::Llamador::Otro);
    }
    case MaquetaCuenta::SoloPagoMicros:
        return imprimeCon<printing::bill::ReciboTexto>(
            c, eleccion, &printing::bill::ImprimeTicketSoloPagoMicros);
    case MaquetaCuenta::Servicio:
        return imprimeCon<printing::bill::PreticketServicio>(
            c, eleccion, &printing::bill::ImprimePreticketServicio);
    case MaquetaCuenta::Estandar: {
        printing::bill::Preticket p;
        argumentos(p, c, eleccion);
        // Has to follow argumentos, which overwrites p.venta with the context's sale.
        p.venta.datosCliente = c.cDatosCliente;
        p.cobro.segundaImpresora = SegundaImpresoraDelCobro();
        // The bill tells its own failures.
        (void)printing::bill::ImprimePreticketEstandar(p);
        c.lNif = p.lImprimeNif;
        return FinCuenta::Impresa;
    }
    case MaquetaCuenta::Division:
    case MaquetaCuenta::DivisionLaser:
        // The split print's own layouts are not bills of the table; no chooser of the bill key
        // returns them.
        break;
    }
    // Reached only through the two split layouts, since every other case returns.
    common::AvisoOpcionNoDisponible(nombreMaquetaCuenta(eleccion.maqueta));
    return FinCuenta::SinCuenta;
}

// The bill printer's profile, and what a bill sets once it has one: a bill printed from the
// staging copy of a close is a reprint when the table was numbered; any other is offered to
// the club first. nullopt: it failed and said so; false: no profile (the loader told why).
std::optional<bool> preparaPerfil(ContextoCuenta &c, const QString &impresora)
{
    // With lImpDptoAll every table uses the profile of the terminal's own department: on a
    // terminal of department 1, a table of department 3 loads the profile of 1.
    const int dptoPerfil
        = terminal::activo(terminal::Param.lImpDptoAll) ? terminal::Param.nCodDpto : c.dpto;
    const auto perfil = printing::CargaImpresora(dptoPerfil, impresora);
    if (!perfil.ok()) {
        avisaFallo(common::TextoFallo(perfil.error()));
        return std::nullopt;
    }
    if (*perfil) {
        // The copy flag is global and is set on both branches, so a reprint's mark can't carry
        // over to the next bill. It is left alone when no profile loaded.
        if (terminal::lLeeDeTemporal) {
            terminal::lCopiaPreticket = c.edoLinea != QLatin1String("Abierta");
        } else {
            if (terminal::activo(terminal::Param.lTavon))
                ofreceClub(c);
            terminal::lCopiaPreticket = false;
        }
    }
    return *perfil;
}

// The dish-transfer screen's bill of its destination table.
FinCuenta imprimeTraspaso(ContextoCuenta &c)
{
    if (terminal::activo(terminal::Param.lNif))
        c.lNif = true;
    if (c.mesa.isEmpty() || !c.hayLineas)
        return FinCuenta::SinCuenta;
    const auto impresora = eligeImpresora(c, false);
    if (!impresora.ok()) {
        avisaFallo(common::TextoFallo(impresora.error()));
        return FinCuenta::Fallo;
    }
    // It tells the user itself why not.
    if (!printing::CompruebaImpresora(c.dpto))
        return FinCuenta::SinCuenta;
    const auto perfil = preparaPerfil(c, *impresora);
    if (!perfil)
        return FinCuenta::Fallo;
    // A profile that didn't load (false) still prints, unlike on the bill key. Fewer than 1 line
    // per page means continuous paper: 0 is continuous, 66 is paged.
    return imprime(c, EligeMaquetaTraspaso(*perfil, printing::Perfil.nImpLineas < 1));
}

// Runs after every bill, and after a table that had none to print.
void cierra(ContextoCuenta &c)
{
    if (terminal::Param.lEnviaCocinaAlCobrar != 0 && c.enviaCocina)
        c.enviaCocina();
    if (terminal::Param.lActivaGestionSpa != 0) {
        printing::DestinoTicket d;
        d.dptoVentas = c.dpto;
        d.segundaImpresoraCobro = SegundaImpresoraDelCobro();
        d.segundaImpresoraVentas = c.venta.segundaImpresora;
        d.noImpresion = c.venta.noImpresion;
        d.comensales = QString::number(c.comensales);
        if (const Status st = printing::ImprimeServiciosSpa(c.dpto, c.mesa, d); !st.ok())
            common::MuestraAviso(
                QStringLiteral("No se han podido imprimir los tiquets de servicio: ")
                    + common::TextoFallo(st.error()),
                QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
    }
    c.cDatosCliente = false;
    if (!terminal::lLeeDeTemporal && c.refrescaLineas)
        c.refrescaLineas();
}

} // namespace

// Must agree with the switch in imprime: a layout that ends there in the "not available" notice
// has to be false here.
bool MaquetaCuentaDisponible(MaquetaCuenta m)
{
    // The split print's own layouts are not bills of the table.
    return m != MaquetaCuenta::Division && m != MaquetaCuenta::DivisionLaser;
}

// The first switch that matches wins, so the order of the tests is the priority. Only the first
// three layouts follow the paper of the profile; the page layouts always carry false and the
// remaining ones true. With lLaser "0", desglosado true and no earlier switch on, the result is
// ComidaBebida with true, even on a paged profile.
EleccionCuenta EligeMaquetaCuenta(const QString &lLaser, bool desglosado, bool paginado)
{
    const bool rollo = !paginado;
    const bool laser = lLaser != QLatin1String("0");
    if (terminal::activo(terminal::Param.lQuensa))
        return { MaquetaCuenta::PreticketAntiguo, rollo };
    if (terminal::activo(terminal::Param.lTicketComp))
        return { MaquetaCuenta::PreTicket, rollo };
    if (terminal::Param.lImprimeSolopago == QLatin1String("1"))
        return { terminal::activo(terminal::Param.lImpresoraMicros) ? MaquetaCuenta::SoloPagoMicros
                                                                    : MaquetaCuenta::SoloPago,
            rollo };
    if (laser && terminal::activo(terminal::Param.lImpresionCundro))
        return { MaquetaCuenta::LaserCundro, false };
    if (laser && terminal::Param.lImpresionVOSKEL != 0)
        return { MaquetaCuenta::LaserVoskel, false };
    if (laser)
        return { MaquetaCuenta::Laser, false };
    // Tested after the page printer, so a department with the breakdown still gets a page layout
    // when lLaser is not "0".
    if (desglosado)
        return { MaquetaCuenta::ComidaBebida, true };
    if (terminal::activo(terminal::Param.lFormatoImpHestrava))
        return { MaquetaCuenta::Servicio, true };
    if (terminal::Param.ListarTiquetNuevo != 0)
        return { MaquetaCuenta::PreTicketNuevo, true };
    if (terminal::Param.lGeneraXMLFiscal != 0)
        return { MaquetaCuenta::EscribeLineas, true };
    return { MaquetaCuenta::Estandar, true };
}

// Never looks at lLaser, so a transfer bill is always one of the text layouts.
EleccionCuenta EligeMaquetaTraspaso(bool perfilCargado, bool continuo)
{
    // `continuo` is ignored here: the caller reads it from printing::Perfil, which says nothing
    // about a profile that didn't load. The bill is laid out as on a roll.
    if (!perfilCargado)
        return { terminal::activo(terminal::Param.lQuensa) ? MaquetaCuenta::PreticketAntiguo
                                                           : MaquetaCuenta::Estandar,
            true };
    if (terminal::activo(terminal::Param.lQuensa))
        return { MaquetaCuenta::PreticketAntiguo, continuo };
    if (terminal::activo(terminal::Param.lTicketComp))
        return { MaquetaCuenta::PreTicket, continuo };
    // The service bill is only for continuous paper; on a paged profile the same switch falls
    // through to the standard bill.
    if (continuo && terminal::activo(terminal::Param.lFormatoImpHestrava))
        return { MaquetaCuenta::Servicio, true };
    return { MaquetaCuenta::Estandar, continuo };
}

// Only prints: the offer, service line, printer profile, copy limit and closing steps of
// ImprimeCuentaMesa are not run, so the caller must have prepared whatever the layout needs.
FinCuenta ImprimeMaquetaCuenta(ContextoCuenta &c, const EleccionCuenta &eleccion)
{
    return imprime(c, eleccion);
}

FinCuenta ImprimeCuentaMesa(ContextoCuenta &c)
{
    if (c.llamador == LlamadorCuenta::TraspasoPlatos)
        return imprimeTraspaso(c);
    if (terminal::Param.lActivaTarifasTurno && c.activaTimerTarifas)
        c.activaTimerTarifas();

    auto laser = data::DptoTieneImpLaser(c.dpto);
    if (!laser.ok()) {
        avisaFallo(common::TextoFallo(laser.error()));
        return FinCuenta::Fallo;
    }
    // Stored in the terminal's parameters, not in a local, and not restored afterwards;
    // EligeMaquetaCuenta gets it from there further down.
    terminal::Param.lLaser = *laser;
    // With a default printer the terminal's own stored lLaser replaces the department's, so the
    // layout follows the printer of this terminal.
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        const auto propio = terminal::LeeParametro(QStringLiteral("lLaser"), terminal::cIDKuz);
        if (!propio.ok()) {
            avisaFallo(common::TextoFallo(propio.error()));
            return FinCuenta::Fallo;
        }
        terminal::Param.lLaser = *propio;
    }
    const auto desglosado = data::DptoImprimeTicketDesglosado(c.dpto);
    if (!desglosado.ok()) {
        avisaFallo(common::TextoFallo(desglosado.error()));
        return FinCuenta::Fallo;
    }
    if (terminal::activo(terminal::Param.lNif))
        c.lNif = true;
    if (terminal::Param.lActivadoOfertasPromocion != 0) {
        if (const Status st = aplicaOferta(c); !st.ok()) {
            avisaFallo(common::TextoFallo(st.error()));
            return FinCuenta::Fallo;
        }
    }

    // Stays SinCuenta when there is no table, no lines or no profile; those cases still reach
    // cierra.
    FinCuenta fin = FinCuenta::SinCuenta;
    if (!c.mesa.isEmpty() && c.hayLineas) {
        const bool segunda = SegundaImpresoraDelCobro();
        const auto impresora = eligeImpresora(c, segunda);
        if (!impresora.ok()) {
            avisaFallo(common::TextoFallo(impresora.error()));
            return FinCuenta::Fallo;
        }
        // Comes after the printer is resolved, so a failed printer lookup doesn't leave a new
        // service line on the table.
        if (const Status st = anadeServicio(c); !st.ok()) {
            avisaFallo(common::TextoFallo(st.error()));
            return FinCuenta::Fallo;
        }
        const auto perfil = preparaPerfil(c, *impresora);
        if (!perfil)
            return FinCuenta::Fallo;
        if (*perfil) {
            // Reserved only once the profile has loaded, so a missing profile doesn't use up a
            // copy, and before printing, so a refused bill never reaches the printer. Bills read
            // from the staging copy don't count.
            if (!terminal::lLeeDeTemporal && terminal::activo(terminal::Param.lCopiasPretickets)) {
                const auto n
                    = ReservaCopiaPreticket(terminal::ConexionBD(), c.mesaLinea, c.dptoLinea);
                if (!n.ok()) {
                    avisaFallo(common::TextoFallo(n.error()));
                    return FinCuenta::Fallo;
                }
                // A negative number is the refusal; 0 or more lets the bill print.
                if (*n < 0) {
                    Modal::msgBox(QStringLiteral("No se puede volver a reimprimir este Ticket"),
                        QStringLiteral("Bloqueo Pretickets"), QMessageBox::Information);
                    return FinCuenta::Bloqueada;
                }
            }
            fin = imprime(c,
                EligeMaquetaCuenta(
                    terminal::Param.lLaser, *desglosado, printing::Perfil.nImpLineas > 0));
        }
    }
    // The early returns above skip this: after Fallo or Bloqueada there is no kitchen send or spa
    // ticket, and the customer flag stays set.
    cierra(c);
    return fin;
}

// The two switches add up: with lSertolu on and lYevro "1" the slots printed are 1, 0 and 1, and
// only the first print sees nPideFactura 1. With both off nothing is printed.
void FacturaMesa(const std::function<void(int slot)> &imprime)
{
    terminal::nPideFactura = 0;
    // Both globals are set before the callback and put back after it, so the prints below run as
    // ordinary bills.
    if (terminal::activo(terminal::Param.lSertolu)) {
        terminal::Param.l5000 = QStringLiteral("1");
        terminal::nPideFactura = 1;
        imprime(1);
        // "0" whatever the terminal had: the paged send has switched the paper station.
        terminal::Param.l5000 = QStringLiteral("0");
        terminal::nPideFactura = 0;
    }
    if (common::ConvierteNumero(terminal::Param.lYevro) == 0)
        return;
    imprime(0);
    imprime(1);
}

void ImprimeFacturaMesa(ContextoCuenta &c, int slot)
{
    if (c.mesa.isEmpty() || !c.hayLineas)
        return;
    auto impresora = printing::DevuelveImpresoraDpto(c.dpto, slot);
    if (!impresora.ok()) {
        avisaFallo(common::TextoFallo(impresora.error()));
        return;
    }
    // Loaded for the department on screen even with lImpDptoAll, unlike in preparaPerfil.
    auto perfil = printing::CargaImpresora(c.dpto, *impresora);
    if (!perfil.ok()) {
        avisaFallo(common::TextoFallo(perfil.error()));
        return;
    }
    if (*perfil && !terminal::lLeeDeTemporal && terminal::activo(terminal::Param.lTavon))
        ofreceClub(c);
    printing::bill::Preticket p;
    EleccionCuenta e;
    // The line count is read only if this slot's profile loaded. A loaded profile of 66 lines
    // gives false; one of 0 lines, or none loaded, gives true.
    e.cabecera = !(*perfil && printing::Perfil.nImpLineas > 0);
    argumentos(p, c, e);
    p.venta.datosCliente = c.cDatosCliente;
    // The bill tells its own failures.
    (void)printing::bill::ImprimePreticketEstandar(p);
    // A later slot printed over the same context starts from the flag this bill left.
    c.lNif = p.lImprimeNif;
}

void AbreCajonVentas(int dpto, int camarero)
{
    // A failed lookup counts as a refusal: it is told and the drawer gets no pulse.
    auto bloqueo = data::TieneBloqueoCajonManual(dpto, camarero);
    if (!bloqueo.ok()) {
        common::MuestraFallo(QString(), bloqueo.error(), QStringLiteral("Error"));
    } else if (*bloqueo) {
        QString texto = QStringLiteral("Acceso Denegado");
        Modal::msgBox(common::Traduce(texto, terminal::lIdiomaActual), QStringLiteral("KUZ"),
            QMessageBox::Information);
    } else {
        // Its own notices tell what kept the drawer shut; the opening is logged all the same.
        (void)printing::AbreCajonDpto(printing::LlamadorCajon::PantallaVentas, dpto, 0);
    }
    // Outside the branches on purpose: a refused attempt and a failed lookup leave the same entry
    // as an opening, so the log alone doesn't prove that the drawer opened.
    const auto log = data::RegistraOperacion(terminal::ConexionBD(), camarero, dpto,
        QStringLiteral("APERTURA CAJON"), QStringLiteral("0"), 0, 0, 0, 0, QString());
    if (!log.ok())
        common::MuestraFallo(QString(), log.error(), QStringLiteral("Error"));
}

} // namespace kuz::sales
