/*
 * Prints the paper of a charge: it reads the switches of the department and the terminal, settles
 * the printer, loads its profile, chooses one layout and calls it with arguments built from the
 * print's context. ImprimeTicket runs that path and gathers failures in a list instead of stopping
 * at the first. ImpresionLeeCopia and LecturasImpresion forecast the same choice beforehand,
 * through the same helpers, so a change to the choice must keep both sides alike. Layouts either
 * print the table's staging copy or read the closed document back. Functions installed in a
 * registry take precedence over the built-in layouts.
 */
#include "charging/ImprimeTicket.h"

#include "charging/CobroPreticketAntiguo.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "common/Numeros.h"
#include "common/Traduce.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmPrintOption.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/TicketsDia.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/bill/ReciboTexto.h"
#include "printing/bill/SeccionLineas.h"
#include "printing/bill/SeccionPie.h"
#include "printing/ticket/TicketAntiguo.h"
#include "printing/ticket/TicketCerrado.h"
#include "printing/ticket/TicketComidaBebida.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketLaser.h"
#include "printing/ticket/TicketMicros.h"
#include "printing/ticket/TicketServicio.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QSqlRecord>
#include <QThread>

#include <map>

namespace kuz::charging {

using platform::Clock;
using platform::Db;
using platform::Result;
using printing::TrabajoTexto;

// The name becomes the step in a print failure's text and log row. There is no default case, so a
// compiler that warns about unhandled enumerators can point at a layout added without a name.
QString nombreMaqueta(Maqueta m)
{
    switch (m) {
    case Maqueta::PreticketAntiguo:
        return QStringLiteral("ImprimePreticketAntiguo");
    case Maqueta::ReimprimeTicket:
        return QStringLiteral("ReimprimeTicket");
    case Maqueta::SoloPagoMicros:
        return QStringLiteral("ImprimeTicketSoloPagoMicros");
    case Maqueta::SoloPago:
        return QStringLiteral("ImprimeTicketSoloPago");
    case Maqueta::LaserCundro:
        return QStringLiteral("ImprimePreticketLaserCundro");
    case Maqueta::LaserVoskel:
        return QStringLiteral("ImprimeTicketLaserVoskel");
    case Maqueta::TicketCerrado:
        return QStringLiteral("ImprimeTicketCerrado");
    case Maqueta::TicketLaser:
        return QStringLiteral("ImprimeTicketLaser");
    case Maqueta::ComidaBebida:
        return QStringLiteral("ImprimeTicketComidaBebida");
    case Maqueta::PreticketServicio:
        return QStringLiteral("ImprimePreticketServicio");
    case Maqueta::EscribeLineas:
        return QStringLiteral("EscribeLineasPreticket");
    case Maqueta::TicketFinal:
        return QStringLiteral("ImprimeTicketFinal");
    case Maqueta::PreticketEstandar:
        return QStringLiteral("ImprimePreticketEstandar");
    case Maqueta::BonoOferta:
        return QStringLiteral("ImprimeBonoOferta");
    case Maqueta::TicketAntiguo:
        return QStringLiteral("ImprimeTicketAntiguo");
    case Maqueta::TicketMicros:
        return QStringLiteral("ImprimeTicketMicros");
    case Maqueta::TicketServicio:
        return QStringLiteral("ImprimeTicketServicio");
    case Maqueta::ReimprimeLaserCundro:
        return QStringLiteral("ReimprimeTicketLaserCundro");
    }
    return {};
}

// The cases listed are the layouts that ImprimeConMaqueta hands to printing::ticket, which read
// the closed document. The table's bills, the fiscal lines and the voucher give false, and so does
// a new layout until it is listed here.
bool MaquetaCargaImpresora(Maqueta m)
{
    switch (m) {
    case Maqueta::ComidaBebida:
    case Maqueta::TicketFinal:
    case Maqueta::TicketCerrado:
    case Maqueta::ReimprimeTicket:
    case Maqueta::TicketAntiguo:
    case Maqueta::TicketServicio:
    case Maqueta::TicketMicros:
    case Maqueta::TicketLaser:
    case Maqueta::LaserVoskel:
    case Maqueta::ReimprimeLaserCundro:
        return true;
    default:
        return false;
    }
}

// Depends on nothing but the switches passed in, which lets the forecast and the print share it.
// An empty result means that nothing is to be printed, not that the choice failed.
std::optional<LlamadaMaqueta> EligeMaqueta(const Interruptores &s)
{
    // deMesa marks a layout that prints from the table's staging copy, which is what
    // ImpresionLeeCopia reports. The header flag reaches the receipt bills as lRollo.
    const auto mesa = [](Maqueta m, bool cabecera) {
        LlamadaMaqueta l;
        l.maqueta = m;
        l.deMesa = true;
        l.cabecera = cabecera;
        return l;
    };
    // deMesa keeps its default here. conCobro decides whether imprimeTicketTexto copies the
    // amounts of the charge; the page-printer calls do not look at it.
    const auto ticket = [](Maqueta m, bool conCobro) {
        LlamadaMaqueta l;
        l.maqueta = m;
        l.conCobro = conCobro;
        return l;
    };
    // A positive number of lines per page means a paged printer; 0 means a continuous roll.
    const bool paginas = s.nImpLineas > 0;
    // Without a profile the lines per page and the other switches are not consulted: one of the
    // two table bills is chosen, with its header.
    if (!s.perfilCargado)
        return kuz::terminal::activo(s.lQuensa) ? mesa(Maqueta::PreticketAntiguo, true)
                                                : mesa(Maqueta::PreticketEstandar, true);
    // The first row that applies, in this order.
    if (s.lQuensa != QLatin1String("0"))
        return mesa(Maqueta::PreticketAntiguo, !paginas);
    // A compressed ticket outranks the payment-only and page-printer rows, so a department with
    // both compression and a page printer still gets ReimprimeTicket.
    if (s.comprimido)
        return ticket(Maqueta::ReimprimeTicket, true);
    // This narrower pair has to come before the plain payment-only row, which would otherwise take
    // its cases.
    if (s.lImprimeSolopago == QLatin1String("1") && s.lImpresoraMicros != QLatin1String("0"))
        return mesa(Maqueta::SoloPagoMicros, false);
    if (s.lImprimeSolopago == QLatin1String("1"))
        return mesa(Maqueta::SoloPago, !paginas);
    // An empty lLaser (a department without a row) is a page printer too.
    const bool laser = s.lLaser != QLatin1String("0");
    // This row and the next two also need a paged profile. With lLaser "1" and nImpLineas 0 all
    // three are passed over and the choice ends at TicketLaser; with nImpLineas 60 and only
    // ListarTiquetNuevo set it is TicketCerrado.
    if (laser && paginas && s.lImpresionCundro != QLatin1String("0"))
        return mesa(Maqueta::LaserCundro, false);
    if (laser && paginas && s.lImpresionVOSKEL)
        return ticket(Maqueta::LaserVoskel, false);
    if (laser && paginas && s.ListarTiquetNuevo)
        return ticket(Maqueta::TicketCerrado, false);
    // Takes the page printers left over, so for the rows after this one lLaser is known to be "0".
    if (laser)
        return ticket(Maqueta::TicketLaser, false);
    if (s.lImprimeTicketDesglosado)
        return ticket(Maqueta::ComidaBebida, true);
    if (s.lFormatoImpHestrava != QLatin1String("0"))
        return mesa(Maqueta::PreticketServicio, true);
    // TicketCerrado again, this time for a department without a page printer. This is the one row
    // that looks at sinImpresion; the others choose their layout whether or not printing is off.
    if (s.ListarTiquetNuevo) {
        if (s.sinImpresion)
            return std::nullopt;
        return ticket(Maqueta::TicketCerrado, false);
    }
    if (s.lGeneraXMLFiscal)
        return mesa(Maqueta::EscribeLineas, true);
    // The ordinary case: with a profile loaded and the switches above off, the paid ticket is
    // printed with the amounts of the charge.
    return ticket(Maqueta::TicketFinal, true);
}

namespace {

// The closed document's fields of a ticket layout's call.
void documentoTicket(const ContextoImpresion &c, printing::ticket::LlamadaTicketFinal &t)
{
    t.nDpto = c.nDpto;
    // The document's number is the ticket's, or the delivery note's when there is no ticket:
    // numTicket 0 and numAlbaran 12 give 12.
    t.numDocumento = c.numTicket != 0 ? c.numTicket : c.numAlbaran;
    t.numTicket = c.numTicket;
    t.numAlbaran = c.numAlbaran;
}

// The map is created on first use, so a layout installed during another unit's static
// initialisation already finds it built.
std::map<Maqueta, FuncionMaqueta> &maquetas()
{
    static std::map<Maqueta, FuncionMaqueta> m;
    return m;
}

// The table's bill arguments from the print's context.
void argumentos(printing::bill::Preticket &p, const LlamadaMaqueta &l)
{
    // The context is read through a bare pointer, so ctx must be set before a table layout is
    // called and must outlive the call.
    p.nDpto = l.ctx->nDpto;
    p.cCodMesa = l.ctx->mesa;
    p.nCodCamarero = l.ctx->camarero;
    p.lImprimeNif = l.nif;
    p.venta.noImpresion = l.ctx->sinImpresion;
}

// The charge's values as the bill layouts read them: the discount's food and drink shares,
// the total, the amount received and the change as the charging window shows them, and the
// donation.
printing::bill::ContextoCobro contextoCobro(const ContextoImpresion &c)
{
    printing::bill::ContextoCobro out;
    out.enCobro = true;
    out.datosCliente = c.TieneDatosCliente;
    // The shares and the donation are turned into text here, while the total, the amount received
    // and the change are passed on in the form the context holds them.
    out.captionComida = common::ImporteLlano(c.cobro.lComida);
    out.captionBebida = common::ImporteLlano(c.cobro.lBebida);
    out.total = c.cobro.lTotal;
    out.recibido = c.cobro.lblRecibido;
    out.cambio = c.cobro.lblCambio;
    out.donativo = common::ImporteLlano(c.donativo);
    out.tips = c.cobro.tips;
    out.habitacion0 = c.habitacion0;
    out.nombre0 = c.nombre0;
    return out;
}

// The standard bill of the table, read from the close's staging copy.
Status imprimePreticketEstandar(const LlamadaMaqueta &l)
{
    printing::bill::Preticket p;
    argumentos(p, l);
    // Differs from the other table bills in two ways: it calls itself the sales screen's, not the
    // charge's, and it takes the charged department even when dptoVentas is set.
    p.llamador = printing::bill::Llamador::Ventas;
    p.venta.codDpto = l.ctx->nDpto;
    p.cobro = contextoCobro(*l.ctx);
    return printing::bill::ImprimePreticketEstandar(p);
}

// The older bill of the table, read from the close's staging copy.
Status imprimePreticketAntiguo(const LlamadaMaqueta &l)
{
    printing::bill::PreticketAntiguo p;
    argumentos(p, l);
    // The header flag doubles as the roll flag. With a profile loaded, EligeMaqueta sets it to the
    // opposite of "paged" for this bill, so a printer with 60 lines per page gets false.
    p.lRollo = l.cabecera;
    p.llamador = printing::bill::Llamador::Cobro;
    // A dptoVentas of 0 means that there is no separate sales department: 0 with nDpto 3 gives 3,
    // and 5 with nDpto 3 gives 5.
    p.venta.codDpto = l.ctx->dptoVentas ? l.ctx->dptoVentas : l.ctx->nDpto;
    // This bill takes the charge's values through its own helper instead of contextoCobro.
    ValoresCobroAntiguo(p, true);
    return printing::bill::ImprimePreticketAntiguo(p);
}

// A receipt bill of the table (the service bill, the payment-only tickets), read from the
// close's staging copy with the charge's values.
template <typename Cuenta>
Status imprimeDesdeCobro(const LlamadaMaqueta &l, Status (*imprime)(Cuenta &))
{
    // The type is deduced from the layout's parameter, so each layout receives its own call
    // structure. One that lacks a field set below does not compile.
    Cuenta p;
    argumentos(p, l);
    p.lRollo = l.cabecera;
    p.llamador = printing::bill::Llamador::Cobro;
    p.venta.codDpto = l.ctx->dptoVentas ? l.ctx->dptoVentas : l.ctx->nDpto;
    p.cobro = contextoCobro(*l.ctx);
    // Has to follow the assignment of cobro, which replaces the whole structure and would wipe a
    // toggle set earlier.
    p.cobro.segundaImpresora = l.ctx->segundaImpresora;
    return imprime(p);
}

// The Cundro page bill of the table, read from the close's staging copy with the charge's
// values; the table total shown stands in for the sales screen's.
Status imprimeCundro(const LlamadaMaqueta &l)
{
    printing::bill::LlamadaPreticketLaser ll;
    ll.IdDepartamento = l.ctx->nDpto;
    ll.lNif = l.nif;
    ll.Mesa = l.ctx->mesa;
    ll.Camarero = l.ctx->camarero;
    ll.origen = printing::bill::Llamador::Cobro;
    ll.venta.codDpto = l.ctx->dptoVentas ? l.ctx->dptoVentas : l.ctx->nDpto;
    ll.venta.noImpresion = l.ctx->sinImpresion;
    ll.cobro = contextoCobro(*l.ctx);
    // Set after contextoCobro for the same reason as in imprimeDesdeCobro: the assignment above
    // overwrites the whole structure.
    ll.cobro.segundaImpresora = l.ctx->segundaImpresora;
    // Reads the total out of cobro, so it must stay after cobro has been filled.
    ll.venta.total = ll.cobro.total;
    return printing::bill::ImprimePreticketLaserCundro(ll);
}

// The fiscal variant's items of the table, numbered; nothing is sent.
Status escribeLineasFiscales(const LlamadaMaqueta &l)
{
    // argumentos is not used here: the waiter, the tax-number flag and the no-print flag are left
    // at their defaults.
    printing::bill::Preticket p;
    p.nDpto = l.ctx->nDpto;
    p.cCodMesa = l.ctx->mesa;
    p.venta.codDpto = l.ctx->dptoVentas ? l.ctx->dptoVentas : l.ctx->nDpto;
    // The lines are written into a job supplied from here, in the code page of the printer whose
    // profile is loaded; the profile therefore has to be loaded first.
    p.trabajo = printing::TrabajoTexto(printing::CodigoPaginaCargada());
    return printing::bill::EscribeLineasFiscalesPreticket(p);
}

// A closed document on the department's receipt printer, read back from Tira by a layout of
// the paid ticket's call; the layout picks its printer as its own rules say.
using LayoutTicket = Status (*)(printing::ticket::LlamadaTicketFinal &);

// One builder serves the receipt layouts that share this call structure; the layout comes as a
// function pointer. Without conCobro the received amount, change, customer flag, season-ticket
// card, promotion discount and charge values stay at the structure's defaults.
Status imprimeTicketTexto(const LlamadaMaqueta &l, LayoutTicket layout)
{
    const ContextoImpresion &c = *l.ctx;
    printing::ticket::LlamadaTicketFinal t;
    documentoTicket(c, t);
    t.cModo = l.cModo;
    t.numOriginal = l.numOriginal;
    if (l.conCobro) {
        t.lRecibido = c.lRecibido;
        // The change is optional in the context; when absent it is passed as a zero amount.
        t.lCambio = c.lCambio.value_or(Importe());
        t.TieneDatosCliente = c.TieneDatosCliente;
        t.nTarjetaAbonado = c.nTarjetaAbonado;
        t.nDtoPromo = c.nDtoPromo;
    }
    t.sinImpresion = c.sinImpresion;
    t.segundaImpresora = c.segundaImpresora;
    t.tarifaTodoIncluido = common::TarifaTodoIncluidoVentas();
    if (l.conCobro)
        t.cobro = c.cobro;
    // The front window is read once so that both flags below describe the same moment; at most one
    // of them can be true.
    const QString delante = terminal::VentanaDelante();
    t.ventasDelante = delante == u"fKUZ";
    t.cobroDelante = delante == u"frmCob2";
    return layout(t);
}

// The closed ticket on the department's page printer, read back from Tira.
Status imprimeTicketCerrado(const LlamadaMaqueta &l)
{
    const ContextoImpresion &c = *l.ctx;
    printing::ticket::LlamadaTicketCerrado t;
    t.nDpto = c.nDpto;
    // No fallback as in documentoTicket: the document number is the ticket's even when that is 0,
    // and the delivery note travels in its own field.
    t.numDocumento = c.numTicket;
    t.numTicket = c.numTicket;
    t.numAlbaran = c.numAlbaran;
    t.cModo = l.cModo;
    t.numOriginal = l.numOriginal;
    t.cHuellaFirma = c.ResultadoXML_Firma;
    t.cTextoQR = l.textoQr;
    t.cFormOrigen = l.formOrigen;
    // The charge values are always passed here; conCobro has no say in this layout.
    t.cobro = c.cobro;
    t.ventasDelante = terminal::VentanaDelante() == u"fKUZ";
    return printing::ticket::ImprimeTicketCerrado(t);
}

// The paid ticket on the department's page printer, read back from Tira, in the form asked.
using FormaLaser = Status (*)(printing::ticket::LlamadaTicketLaser &);

Status imprimeTicketLaser(const LlamadaMaqueta &l, FormaLaser forma)
{
    const ContextoImpresion &c = *l.ctx;
    printing::ticket::LlamadaTicketLaser t;
    t.IdDepartamento = c.nDpto;
    t.nNumTiquet = c.numTicket;
    // The same ticket is given both as the number and as the selection.
    t.nTiquetSeleccion = c.numTicket;
    t.nNumAlbaran = c.numAlbaran;
    t.cModo = l.cModo;
    t.nNumOriginal = l.numOriginal;
    t.segundaImpresora = c.segundaImpresora;
    // Passed as it stands, 0 included; the table bills replace a 0 with the charged department,
    // this call leaves that to the layout.
    t.dptoVentas = c.dptoVentas;
    t.sinImpresion = c.sinImpresion;
    return forma(t);
}

} // namespace

// Installing over an existing entry replaces it. An empty function takes the entry out, which
// brings the built-in layout back.
void InstalaMaqueta(Maqueta m, FuncionMaqueta f)
{
    if (f)
        maquetas()[m] = std::move(f);
    else
        maquetas().erase(m);
}

// Drops every installed function, so the built-in layouts serve again; the voucher then uses its
// own printing code.
void ReiniciaMaquetas()
{
    maquetas().clear();
}

// Expects a filled call, context included, since the builders read through ctx.
Status ImprimeConMaqueta(const LlamadaMaqueta &l)
{
    // An installed function replaces the built-in layout completely: its status is returned and
    // the switch below is not reached.
    if (const auto it = maquetas().find(l.maqueta); it != maquetas().end())
        return it->second(l);
    switch (l.maqueta) {
    case Maqueta::ComidaBebida:
        return imprimeTicketTexto(l, &printing::ticket::ImprimeTicketComidaBebida);
    case Maqueta::PreticketEstandar:
        return imprimePreticketEstandar(l);
    case Maqueta::EscribeLineas:
        return escribeLineasFiscales(l);
    case Maqueta::PreticketAntiguo:
        return imprimePreticketAntiguo(l);
    case Maqueta::SoloPagoMicros:
        return imprimeDesdeCobro(l, &printing::bill::ImprimeTicketSoloPagoMicros);
    case Maqueta::PreticketServicio:
        return imprimeDesdeCobro(l, &printing::bill::ImprimePreticketServicio);
    case Maqueta::SoloPago:
        return imprimeDesdeCobro(l, &printing::bill::ImprimeTicketSoloPago);
    case Maqueta::LaserCundro:
        return imprimeCundro(l);
    case Maqueta::TicketCerrado:
        return imprimeTicketCerrado(l);
    case Maqueta::TicketFinal:
        return imprimeTicketTexto(l, &printing::ticket::ImprimeTicketFinal);
    case Maqueta::ReimprimeTicket:
        return imprimeTicketTexto(l, &printing::ticket::ReimprimeTicket);
    case Maqueta::TicketAntiguo:
        return imprimeTicketTexto(l, &printing::ticket::ImprimeTicketAntiguo);
    case Maqueta::TicketServicio:
        return imprimeTicketTexto(l, &printing::ticket::ImprimeTicketServicio);
    case Maqueta::TicketMicros:
        return imprimeTicketTexto(l, &printing::ticket::ImprimeTicketMicros);
    case Maqueta::TicketLaser:
        return imprimeTicketLaser(l, &printing::ticket::ImprimeTicketLaser);
    case Maqueta::LaserVoskel:
        return imprimeTicketLaser(l, &printing::ticket::ImprimeTicketLaserVoskel);
    case Maqueta::ReimprimeLaserCundro:
        return imprimeTicketLaser(l, &printing::ticket::ReimprimeTicketLaserCundro);
    case Maqueta::BonoOferta:
        // The voucher has its own entry, ImprimeBonoOferta, with the offer it prints.
        break;
    }
    // With no function installed, the voucher ends here as a failure that names it, not as a
    // silent success.
    return Status::failure(
        QStringLiteral("Maqueta sin impresión propia: ") + nombreMaqueta(l.maqueta));
}

// Success does not mean that paper came out. An offer without a row, a printer without a profile
// or a device name, and a retry given up also return success; failures are readings or the print
// file that could not be done.
Status ImprimeBonoOferta(int ticket, int dpto, int oferta)
{
    // The context lives in this function and the call only points at it, so an installed function
    // must not keep that pointer.
    ContextoImpresion c;
    c.nDpto = dpto;
    c.numTicket = ticket;
    LlamadaMaqueta l;
    l.maqueta = Maqueta::BonoOferta;
    l.ctx = &c;
    // Read before the installed function is looked up because that function receives it; a failed
    // lookup ends the voucher in either case.
    auto impresora = printing::DevuelveImpresoraDpto(dpto, 0);
    if (!impresora.ok())
        return Status::failureOf(impresora);
    l.impresora = *impresora;
    if (const auto it = maquetas().find(Maqueta::BonoOferta); it != maquetas().end())
        return it->second(l);

    auto oferta_ = terminal::ConexionBD().first(
        QStringLiteral("SELECT DescripcionOferta FROM DetalleOfertas WHERE Pk_Oferta = ?"),
        { oferta });
    // A failed query is returned to the caller; a query that worked but found no such offer ends
    // quietly below.
    if (!oferta_.ok())
        return Status::failureOf(oferta_);
    if (!oferta_->has_value())
        return {};
    const QString descripcion = oferta_->value().value(0).toString();
    auto nombreDpto = data::DescripcionDepartamento(dpto);
    if (!nombreDpto.ok())
        return Status::failureOf(nombreDpto);

    // The document's own department and printer, and that printer's own cut.
    auto perfil = printing::CargaImpresora(dpto, *impresora);
    if (!perfil.ok())
        return Status::failureOf(perfil);
    // A reading that worked but found no profile: the person is told in a box, and the caller gets
    // a success so that it is not told twice.
    if (!*perfil) {
        common::MuestraAviso(QStringLiteral("La Impresora de tiquets para este departamento aún no "
                                            "está configurada..."),
            QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
        return {};
    }
    // The device name is taken out of the printer string only to see whether there is one; the
    // sends below get the full string.
    const QString dispositivo = printing::DispositivoImpresora(*impresora);
    if (dispositivo.trimmed().isEmpty())
        return {};

    // No initialisation or size codes; the texts in the code page of the printer just loaded.
    const QByteArray asteriscos(40, '*');
    // One reading of the clock serves both date and time, so a voucher printed at midnight cannot
    // pair the old day with the new hour.
    const QDateTime ahora = Clock::now();
    TrabajoTexto t(printing::CodigoPaginaCargada());
    t.linea(asteriscos);
    t.linea(t.texto(terminal::cCabeceraBono));
    t.linea(asteriscos);
    t.linea(t.texto(
        QStringLiteral("Cif.: ") + terminal::cNIF + QStringLiteral("   Dpto: ") + *nombreDpto));
    t.linea(t.texto(QStringLiteral("Fecha: ") + ahora.date().toString(QStringLiteral("dd/MM/yyyy"))
        + QStringLiteral("  Hora: ") + ahora.time().toString(QStringLiteral("HH:mm:ss"))));
    t.linea(t.texto(QStringLiteral("Ticket : ") + QString::number(ticket)));
    t.linea(asteriscos);
    t.linea(t.texto(QStringLiteral("Oferta:")));
    t.linea(t.texto(descripcion));
    t.linea(asteriscos);
    // Blank lines feed the last text past the cutter before the cut code that follows.
    for (int i = 0; i < 4; ++i)
        t.linea();
    t.linea(TrabajoTexto::ansi(printing::Perfil.cImpCorte));
    // The preview of the test mode gets a copy: the send deletes the print file at once.
    if (terminal::Param.lTest == QLatin1String("1")) {
        // No copy means no preview, and the print goes on regardless.
        const QString copia = printing::bill::CopiaPreticketParaProgramas(t.bytes());
        if (!copia.isEmpty())
            printing::AbreEnEditor(copia);
    }
    auto fichero = t.escribe();
    if (!fichero.ok())
        return Status::failureOf(fichero);
    // An unset count of 0 still prints one voucher; a profile with 3 prints three.
    const int copias = printing::Perfil.nImpCopias != 0 ? printing::Perfil.nImpCopias : 1;
    // A profile with lines per page goes through the paged send, the others through the plain one,
    // which also takes a job name.
    const bool paginado = printing::Perfil.nImpLineas > 0;
    // Giving up at the retry question is the person's answer, not a failure to tell again.
    printing::ReintentaImpresion(
        [&] {
            return paginado ? printing::EnviaFicheroPaginado(*impresora, *fichero, copias)
                            : printing::EnviaFicheroImpresora(
                                *impresora, QStringLiteral("Orbanza"), *fichero, copias);
        },
        QStringLiteral("Error de impresión"));
    return {};
}

void AnotaFalloImpresion(
    QStringList &fallos, const QString &paso, const QString &error, int ticket, int albaran)
{
    // Two wordings of one failure: the log gets the step and the raw error, as in "Impresora:
    // timeout", while the list gets the step with the error put through TextoFallo.
    const QString texto = paso + QStringLiteral(": ") + error;
    // The person reads it in Spanish; the error log keeps the statement.
    fallos << paso + QStringLiteral(": ") + common::TextoFallo(error);
    // The log's own failure must not hide the one it reports.
    (void)data::registraErrorOperacion(
        terminal::ConexionBD(), QStringLiteral("IMPRESION"), texto, ticket, albaran);
}

void ValoresCobroImpresion(ContextoImpresion &ctx, const data::DesgloseCobro &d)
{
    // The two shares are percentages, not amounts, although the layouts receive them through the
    // same plain-number text as the donation.
    ctx.cobro.lComida = d.pctComida;
    ctx.cobro.lBebida = d.pctBebida;
    ctx.cobro.lTotal = d.total;
    ctx.cobro.tips = d.tips;
    // The donation is kept twice, as text for the ticket layouts and as an amount from which
    // contextoCobro makes its own text.
    ctx.cobro.cDonativo = common::ImporteLlano(d.donativo);
    ctx.donativo = d.donativo;
    // The room and the name come from the first payment row; a room charge on a later row does not
    // reach these two fields.
    ctx.habitacion0 = d.filas[0].habitacion;
    ctx.nombre0 = d.filas[0].nombre;
}

namespace {

// Where the print takes its printer from, in this order.
enum class OrigenImpresora {
    Pregunta, // the department's two printers: the person picks one
    Segunda, // the window's second-printer toggle
    TerminalDpto, // lImpDptoAll: the terminal's department's printer
    EscritorioRemoto, // the terminal's department's printer, set up on the remote desktop
    Predeterminada, // the system's default printer
    Dpto, // the charged department's printer
};

// The caller passes the two-printer answer because a failed reading is treated differently:
// ImprimeTicket takes it as no and goes on, while maquetaPrevista gives up.
OrigenImpresora origenImpresora(const ContextoImpresion &c, bool doble)
{
    if (doble)
        return OrigenImpresora::Pregunta;
    if (c.segundaImpresora)
        return OrigenImpresora::Segunda;
    if (terminal::Param.lImpDptoAll != QLatin1String("0"))
        return OrigenImpresora::TerminalDpto;
    // lImpresoraPred opens both cases and lImpresoraPred_MSTSC picks between them; the latter has
    // no effect on its own.
    if (terminal::Param.lImpresoraPred != QLatin1String("0"))
        return terminal::Param.lImpresoraPred_MSTSC != 0 ? OrigenImpresora::EscritorioRemoto
                                                         : OrigenImpresora::Predeterminada;
    return OrigenImpresora::Dpto;
}

// The department and the selector of the printer of `origen` (neither Pregunta nor
// Predeterminada).
std::pair<int, int> impresoraDeOrigen(const ContextoImpresion &c, OrigenImpresora origen)
{
    switch (origen) {
    case OrigenImpresora::Segunda:
        // The second printer belongs to the sales department when there is one. With dptoVentas 4
        // and nDpto 3, the lookup is for department 4.
        return { c.dptoVentas ? c.dptoVentas : c.nDpto, 13 };
    case OrigenImpresora::TerminalDpto:
    case OrigenImpresora::EscritorioRemoto:
        return { terminal::Param.nCodDpto, 0 };
    // Reached by Dpto. Pregunta and Predeterminada would land here as well, so callers deal with
    // those two first.
    default:
        return { c.nDpto, 0 };
    }
}

// The profile's department follows lImpDptoAll alone, not the printer's source. With the
// second-printer toggle on, lImpDptoAll "1", nCodDpto 2, nDpto 5 and no dptoVentas, the printer is
// looked up in department 5 and the profile in department 2.
int dptoPerfil(const ContextoImpresion &c)
{
    return terminal::Param.lImpDptoAll != QLatin1String("0") ? terminal::Param.nCodDpto : c.nDpto;
}

// The parameters are the values that the forecast and the print obtain by different means; the
// rest is read here from the terminal and the context, so both sides see the same switches.
Interruptores interruptores(const ContextoImpresion &c, const QString &lLaser, bool comprimido,
    bool desglosado, bool cargado, int nImpLineas)
{
    Interruptores s;
    s.perfilCargado = cargado;
    s.lQuensa = terminal::Param.lQuensa;
    s.comprimido = comprimido;
    s.lImprimeSolopago = terminal::Param.lImprimeSolopago;
    s.lImpresoraMicros = terminal::Param.lImpresoraMicros;
    s.lLaser = lLaser;
    s.nImpLineas = nImpLineas;
    s.lImpresionCundro = terminal::Param.lImpresionCundro;
    s.lImpresionVOSKEL = terminal::Param.lImpresionVOSKEL != 0;
    s.ListarTiquetNuevo = terminal::Param.ListarTiquetNuevo != 0;
    s.lImprimeTicketDesglosado = desglosado;
    s.lFormatoImpHestrava = terminal::Param.lFormatoImpHestrava;
    s.lGeneraXMLFiscal = terminal::Param.lGeneraXMLFiscal != 0;
    s.sinImpresion = c.sinImpresion;
    return s;
}

} // namespace

namespace {

// The layout ImprimeTicket(c) will choose (none: no print), read as it will read it but asking,
// loading and telling nothing; unknown where the print asks or sets up its printer, the spa
// tickets, or a reading failed.
std::optional<std::optional<LlamadaMaqueta>> maquetaPrevista(const ContextoImpresion &c)
{
    // The spa tickets print from the table as well.
    if (terminal::Param.lActivaGestionSpa != 0)
        return std::nullopt;
    // Stricter than the print: a failed reading of the two printers, the page-printer switch or
    // the department's printer makes the forecast unknown, because the print would carry on with a
    // substitute value.
    const auto doble = data::DobleImpresoraDpto(c.nDpto);
    if (!doble.ok())
        return std::nullopt;
    const OrigenImpresora origen = origenImpresora(c, *doble);
    if (origen == OrigenImpresora::Pregunta || origen == OrigenImpresora::EscritorioRemoto)
        return std::nullopt;
    const auto laser = data::DptoTieneImpLaser(c.nDpto);
    if (!laser.ok())
        return std::nullopt;
    // These two follow the print's own rule instead: a failed reading counts as no, so it does not
    // make the choices differ.
    const auto desglosado = data::DptoImprimeTicketDesglosado(c.nDpto);
    const auto comprimido = data::ComprimidoDpto(c.nDpto);
    QString impresora;
    if (origen == OrigenImpresora::Predeterminada) {
        impresora = platform::RawPrinter::shared().defaultPrinter();
    } else {
        const auto [dpto, selector] = impresoraDeOrigen(c, origen);
        auto r = printing::DevuelveImpresoraDpto(dpto, selector);
        if (!r.ok())
            return std::nullopt;
        impresora = *r;
    }
    // The profile is read into a local value. The print's CargaImpresora fills the shared
    // printing::Perfil, which a forecast must leave untouched.
    const auto perfil = printing::LeePerfilImpresora(dptoPerfil(c), impresora);
    // A missing profile and an unreadable one both count as not loaded, as they do in
    // ImprimeTicket.
    const bool cargado = perfil.ok() && perfil->has_value();
    // The outer value is always built here, even round an empty choice. An empty outer means
    // unknown; an empty inner means that nothing will be printed, and callers rely on the
    // difference.
    return std::optional<std::optional<LlamadaMaqueta>>(std::in_place,
        EligeMaqueta(interruptores(c, *laser, comprimido.ok() && *comprimido,
            desglosado.ok() && *desglosado, cargado, cargado ? (*perfil)->nImpLineas : 0)));
}

} // namespace

// Three answers: none when the choice cannot be foreseen, true when the layout will print from the
// table's copy, and false for a layout that reads the closed document or for no print.
std::optional<bool> ImpresionLeeCopia(const ContextoImpresion &c)
{
    const auto eleccion = maquetaPrevista(c);
    if (!eleccion)
        return std::nullopt;
    // The inner test guards the access: with nothing to print there is no layout to ask, and the
    // answer is false.
    return *eleccion && (*eleccion)->deMesa;
}

// Lists statements with their values in the order the print will run them, without running any. An
// empty list means only that nothing can be foretold.
std::vector<std::pair<QString, QVariantList>> LecturasImpresion(const ContextoImpresion &c)
{
    std::vector<std::pair<QString, QVariantList>> out;
    if (c.numTicket == 0 && c.numAlbaran == 0)
        return out;
    const auto eleccion = maquetaPrevista(c);
    // An unknown choice and a known "no print" end alike here, unlike in ImpresionLeeCopia.
    if (!eleccion || !*eleccion)
        return out;
    // ImprimeTicket's own read of the document's products, then the layout's.
    out.push_back(data::lectura::LecturasRepetidas::lecturaProductosDocumento(
        c.nDpto, c.numTicket, c.numAlbaran));
    // Only the built-in paid ticket has its reads listed. An installed function in its place may
    // read other things, so then just the products' statement is returned.
    if ((*eleccion)->maqueta == Maqueta::TicketFinal
        && maquetas().find(Maqueta::TicketFinal) == maquetas().end()) {
        printing::ticket::LlamadaTicketFinal t;
        // The same helper fills the document's fields for the real print, so the statements are
        // built from the same numbers.
        documentoTicket(c, t);
        for (auto &l :
            printing::ticket::LecturasDocumentoCerrado(printing::ticket::ConsultaTicketFinal(t)))
            out.emplace_back(std::move(l.sql), std::move(l.valores));
    }
    return out;
}

// No failure cuts this short: each is noted through falla and the next step still runs, down to
// the screen callbacks at the end. The order matters, since the layout depends on the page-printer
// switch, the printer and the profile settled before it.
QStringList ImprimeTicket(const ContextoImpresion &c)
{
    // A ticket asks each fact of its department, its methods, its products and its labels
    // once, however many lines ask it.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustesImpresion);
    // The caches are locals of this function, so they last until it returns and also cover the spa
    // tickets after the layout.
    lecturas.precargaDepartamento(c.nDpto);
    // With both numbers 0 there is no closed document whose products could be loaded.
    if (c.numTicket != 0 || c.numAlbaran != 0)
        lecturas.precargaProductosDocumento(c.nDpto, c.numTicket, c.numAlbaran);
    common::TraduccionesRepetidas traducciones;
    QStringList fallos;
    const auto falla = [&](const QString &paso, const QString &error) {
        AnotaFalloImpresion(fallos, paso, error, c.numTicket, c.numAlbaran);
    };
    // The department printer of `selector`; none, the failure told, when it cannot be read.
    const auto impresoraDe = [&](int dpto, int selector) -> std::optional<QString> {
        auto r = printing::DevuelveImpresoraDpto(dpto, selector);
        if (r.ok())
            return *r;
        falla(QStringLiteral("Impresora"), r.error());
        return std::nullopt;
    };

    // The callbacks of the context are optional. Calling an empty std::function throws, so each is
    // tested first.
    if (terminal::Param.lActivaTarifasTurno && c.activaTimerTarifas)
        c.activaTimerTarifas();

    // The page-printer switch of this print's thread: a handheld's charge prints on a worker.
    auto laser = data::DptoTieneImpLaser(c.nDpto);
    // When the reading fails, the switch keeps the value it had, and that value is the one the
    // layout choice uses below.
    if (laser.ok())
        terminal::fijaLaser(*laser);
    else
        falla(QStringLiteral("Impresora del departamento"), laser.error());
    // Failures of this reading and of the compressed switch are not told; they count as no.
    auto desglosado = data::DptoImprimeTicketDesglosado(c.nDpto);
    const bool ticketDesglosado = desglosado.ok() && *desglosado;
    const bool nif = terminal::Param.lNif != QLatin1String("0");
    auto comprimido = data::ComprimidoDpto(c.nDpto);

    // The printer.
    QString impresora;
    // A failed reading counts as one printer, so the person is not asked and the next rules
    // decide.
    const auto doble = data::DobleImpresoraDpto(c.nDpto);
    const OrigenImpresora origen = origenImpresora(c, doble.ok() && *doble);
    if (origen == OrigenImpresora::Pregunta) {
        // Asked at the windows, the print waiting; unasked, nothing is printed. The page-printer
        // choice the question makes is this print's, not the screen's when asked for a worker.
        const bool deVentanas = terminal::hiloDeVentanas();
        // Starts from the current switch, so there is a sound value even if the question is not
        // run.
        QString laserElegido = terminal::lLaserActual();
        terminal::enVentanas([&] {
            const QString propio = terminal::Param.lLaser;
            dialogs::frmPrintOption opcion;
            platform::TextField caja(QStringLiteral("txtImpSelec"));
            opcion.oControl = &caja;
            platform::Modal::run(opcion);
            impresora = caja.text();
            // The dialog leaves its choice in Param.lLaser. It must be taken out before the next
            // step gives the screen its own value back.
            laserElegido = terminal::Param.lLaser;
            if (!deVentanas)
                terminal::Param.lLaser = propio;
        });
        // Done outside the block above, which runs on the windows' thread: the switch belongs to
        // the thread that prints.
        terminal::fijaLaser(laserElegido);
    } else if (origen == OrigenImpresora::Predeterminada) {
        impresora = platform::RawPrinter::shared().defaultPrinter();
    } else {
        const auto [dpto, selector] = impresoraDeOrigen(c, origen);
        const auto elegida = impresoraDe(dpto, selector);
        // An unreadable printer has already been told by impresoraDe; the print goes on with an
        // empty name. On the remote desktop the name stays empty on purpose, as the call below
        // sets the printer up.
        if (origen != OrigenImpresora::EscritorioRemoto)
            impresora = elegida.value_or(QString());
        else if (elegida)
            printing::ImpresoraEscritorioRemoto(*elegida);
    }

    // The profile (its loader tells a missing one).
    auto perfil = printing::CargaImpresora(dptoPerfil(c), impresora);
    if (!perfil.ok())
        falla(QStringLiteral("Perfil de impresora"), perfil.error());
    // Both a failed and a missing profile give false, which leaves EligeMaqueta only the older and
    // the standard table bill: the choice is still made and printed.
    const bool cargado = perfil.ok() && *perfil;
    // The club step and the reset of lCopiaPreticket need a loaded profile, and both come before
    // the layout runs. They are skipped while lLeeDeTemporal is set.
    if (cargado && !terminal::lLeeDeTemporal) {
        if (terminal::Param.lTavon != QLatin1String("0") && c.club)
            c.club();
        terminal::lCopiaPreticket = false;
    }

    // Must come after the printer question and CargaImpresora, since it reads the thread's switch
    // and the shared profile they leave. With no profile loaded the line count has no effect on
    // the choice.
    const Interruptores s = interruptores(c, terminal::lLaserActual(),
        comprimido.ok() && *comprimido, ticketDesglosado, cargado, printing::Perfil.nImpLineas);
    // An empty choice prints nothing and is not a failure.
    if (auto eleccion = EligeMaqueta(s)) {
        eleccion->impresora = impresora;
        eleccion->nif = nif;
        // Points at the caller's context, which is enough because the layout runs to its end
        // within this block.
        eleccion->ctx = &c;
        const Status st = ImprimeConMaqueta(*eleccion);
        if (!st.ok())
            falla(nombreMaqueta(eleccion->maqueta), st.error());
    }

    // Independent of the layout: the spa tickets are printed even when none was chosen or its
    // print failed.
    if (terminal::Param.lActivaGestionSpa != 0) {
        printing::DestinoTicket d;
        d.dptoVentas = c.dptoVentas ? c.dptoVentas : c.nDpto;
        d.segundaImpresoraCobro = c.segundaImpresora;
        d.segundaImpresoraVentas = c.segundaImpresoraVentas;
        d.noImpresion = c.sinImpresion;
        d.comensales = c.comensales;
        if (const Status st = printing::ImprimeServiciosSpa(c.nDpto, c.mesa, d); !st.ok())
            falla(QStringLiteral("Tiquets de servicio"), st.error());
    }

    // The customer's data is cleared only after both prints.
    if (c.limpiaDatosCliente)
        c.limpiaDatosCliente();
    if (!terminal::lLeeDeTemporal && c.refrescaLineas)
        c.refrescaLineas();
    // An empty list means that no failure was noted, not that paper came out: a print with no
    // layout also returns one.
    return fallos;
}

} // namespace kuz::charging
