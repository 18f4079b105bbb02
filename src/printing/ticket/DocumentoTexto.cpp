/*
 * Prints a closed document through a text layout supplied as a callback, handling everything
 * around the layout's own lines. A normal print chooses the document number, resolves the printer,
 * loads its profile, reads the document, lets the callback write the job and sends it. A history
 * reprint reads the document first, because its department decides the printer, and may end on the
 * screen or in a page form without sending. Printer profile and terminal parameters are shared
 * state, so the profile has to be loaded before the job is created and sent.
 */
#include "printing/ticket/DocumentoTexto.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/SeccionPie.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>

namespace kuz::printing::ticket {

using platform::Result;
using platform::Status;

// Take numDocumento 50, numAlbaran 31 and numTicket 0. With PreFactura "0" every layout picks
// ticket 50; otherwise Comprimido and ComidaBebida pick delivery note 31, and the others delivery
// note 50. Any numTicket other than 0 leads back to ticket 50.
SeleccionDocumento SeleccionMaquetaTexto(
    MaquetaTexto maqueta, const QString &preFactura, const LlamadaTicketFinal &l)
{
    const bool conAlbaran = preFactura != QLatin1String("0");
    if (maqueta == MaquetaTexto::Comprimido || maqueta == MaquetaTexto::ComidaBebida) {
        if (!conAlbaran || l.numTicket != 0)
            return { SeleccionDocumento::Tiquet, l.numDocumento };
        return { SeleccionDocumento::Albaran, l.numAlbaran };
    }
    if (conAlbaran && l.numTicket == 0)
        return { SeleccionDocumento::Albaran, l.numDocumento };
    return { SeleccionDocumento::Tiquet, l.numDocumento };
}

// cadena and dispositivo are kept apart because the profile is looked up by the stored string
// while the job may go to a device of another name. A branch that leaves dispositivo empty gets it
// from cadena at the end.
Result<DestinoTicket> DestinoTicketDpto(int dpto, bool predeterminada)
{
    DestinoTicket d;
    if (!predeterminada || !terminal::activo(terminal::Param.lImpresoraPred)) {
        auto cadena = DevuelveImpresoraDpto(dpto, 0);
        if (!cadena.ok())
            return Result<DestinoTicket>::failureOf(cadena);
        d.cadena = *cadena;
    } else if (terminal::Param.lImpresoraPred_MSTSC == 0) {
        d.cadena = platform::RawPrinter::shared().defaultPrinter();
    } else {
        // A remote desktop renames its printers with a suffix in parentheses: the department's
        // printer is the first whose name before "(" matches. The profile stays the stored one.
        auto cadena = DevuelveImpresoraDpto(dpto, 0);
        if (!cadena.ok())
            return Result<DestinoTicket>::failureOf(cadena);
        d.cadena = *cadena;
        // If this yields an empty name, the check below falls back to the device named in the
        // stored string.
        d.dispositivo = ImpresoraEscritorioRemoto(d.cadena);
    }
    if (d.dispositivo.isEmpty())
        d.dispositivo = DispositivoImpresora(d.cadena);
    return d;
}

// The first rules read a department printer directly and so bypass the terminal's default printer;
// only the last return can still choose it. Selector 1 asks for the second printer, 0 for the
// ticket printer.
Result<DestinoTicket> DestinoTicketCobro(int dpto, bool segunda)
{
    const auto de = [](int d, int selector) -> Result<DestinoTicket> {
        auto cadena = DevuelveImpresoraDpto(d, selector);
        if (!cadena.ok())
            return Result<DestinoTicket>::failureOf(cadena);
        return DestinoTicket { *cadena, DispositivoImpresora(*cadena) };
    };
    // Tested before lImpDptoAll, so a second-printer request stays with the document's department
    // even when that switch would redirect tickets to the terminal's own.
    if ((terminal::activo(terminal::Param.lSertolu) && terminal::nPideFactura == 1) || segunda)
        return de(dpto, 1);
    if (terminal::activo(terminal::Param.lImpDptoAll))
        return de(terminal::Param.nCodDpto, 0);
    return DestinoTicketDpto(dpto, true);
}

void PrevisualizaTicketTexto(const TrabajoTexto &trabajo)
{
    // The editor gets a copy: the send deletes the print file at once.
    if (terminal::activo(terminal::Param.lTest)) {
        // An empty path means there is no copy to open; the print itself goes on regardless.
        const QString copia = bill::CopiaPreticketParaProgramas(trabajo.bytes());
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }
}

Result<bool> EnviaTicketTexto(const TrabajoTexto &trabajo, const DestinoTicket &d, int copias)
{
    PrevisualizaTicketTexto(trabajo);
    return EnviaTrabajoTexto(trabajo, d, copias);
}

// The job is written to a file once and every retry sends that same file. Perfil is read here
// rather than passed in, so the destination's profile must have been loaded beforehand.
Result<bool> EnviaTrabajoTexto(
    const TrabajoTexto &trabajo, const DestinoTicket &d, int copias, bool guardaAlRendirse)
{
    auto ruta = trabajo.escribe();
    if (!ruta.ok())
        return Result<bool>::failureOf(ruta);
    // Zero or negative counts become 1.
    const int n = qMax(1, copias);
    // A profile with at least one line per page goes out page by page; 0 sends the file whole.
    const bool paginado = Perfil.nImpLineas >= 1;
    const bool enviado = ReintentaImpresion(
        [&] {
            return paginado
                ? EnviaFicheroPaginado(d.dispositivo, *ruta, n)
                : EnviaFicheroImpresora(d.dispositivo, QStringLiteral("Orbanza"), *ruta, n);
        },
        QStringLiteral("Error de impresión"));
    // Given up: the file a refused send keeps for its retry is of no further use.
    if (!enviado && !guardaAlRendirse)
        QFile::remove(*ruta);
    return enviado;
}

namespace {

// The estado word completes the sentence, so it must be a feminine participle such as "definida"
// or "configurada".
void avisoImpresora(const char *estado)
{
    common::MuestraAviso(
        QStringLiteral("La Impresora de tiquets para este departamento aún no está ")
            + QString::fromUtf8(estado) + QStringLiteral("..."),
        QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
}

// The history's destination for a document of `dpto`; an empty string when none is named (the
// notice has been shown).
Result<std::optional<DestinoTicket>> destinoHistoria(const ReemisionHistoria &h, int dpto)
{
    using R = Result<std::optional<DestinoTicket>>;
    DestinoTicket d;
    // The default printer overrides whatever the window chose and returns before CargaImpresora,
    // so the profile loaded earlier stays in force.
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        d.cadena = platform::RawPrinter::shared().defaultPrinter();
        d.dispositivo = DispositivoImpresora(d.cadena);
        return std::optional(d);
    }
    // Text that is neither a "device;port" string nor empty leaves cadena empty and ends in the
    // "definida" notice below. The screen's label lands here too when conPantalla is false.
    if (h.cImp.contains(u';'))
        d.cadena = h.cImp;
    else if (h.cImp.isEmpty()) {
        auto cadena = DevuelveImpresoraDpto(dpto, 0);
        if (!cadena.ok())
            return R::failureOf(cadena);
        d.cadena = *cadena;
    }
    if (d.cadena.trimmed().isEmpty()) {
        avisoImpresora("definida");
        return std::optional<DestinoTicket>();
    }
    // The page form draws on the device whole; the raw job goes to the device whose profile is
    // loaded.
    if (h.conPagina && terminal::lLaserActual() == QLatin1String("1")) {
        d.dispositivo = d.cadena;
        return std::optional(d);
    }
    // False means that no profile was found, which is told to the user and is not a failure; a
    // failed load goes back as an error.
    auto perfil = CargaImpresora(dpto, d.cadena);
    if (!perfil.ok())
        return R::failureOf(perfil);
    if (!*perfil) {
        avisoImpresora("configurada");
        return std::optional<DestinoTicket>();
    }
    d.dispositivo = DispositivoImpresora(d.cadena);
    return std::optional(d);
}

// Shares its later steps with imprime, but reads the document before anything else: the department
// is known only from its first row.
Status imprimeHistoria(
    LlamadaTicketFinal &l, const ReemisionHistoria &h, const EscribeDocumentoTexto &escribe)
{
    auto documento = LeeDocumentoCerrado(terminal::ConexionBD(), h.consulta);
    if (!documento.ok())
        return Status::failureOf(documento);
    if (documento->vacio()) {
        common::MuestraAviso(
            QStringLiteral("No existe ese Tiquet"), QStringLiteral("KUZ"), QString());
        return {};
    }
    const int dpto = documento->filas.at(0).value(QStringLiteral("Departamento")).toInt();
    const bool pantalla = h.conPantalla && h.cImp == kPorPantalla;
    // Stays empty only for the screen, and that case returns before the send dereferences it.
    std::optional<DestinoTicket> destino;
    if (!pantalla) {
        auto d = destinoHistoria(h, dpto);
        if (!d.ok())
            return Status::failureOf(d);
        if (!*d)
            return {};
        destino = **d;
    }

    auto iva = data::DevuelveIva(dpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    DocumentoTexto d;
    d.llamada = &l;
    d.albaran = h.consulta.seleccion.clave == SeleccionDocumento::Albaran;
    d.documento = std::move(*documento);
    d.nValorIva = *iva;
    // Must come after destinoHistoria, which may have loaded a profile and with it the code page
    // the job is encoded in.
    d.trabajo = TrabajoTexto(CodigoPaginaCargada());
    if (destino)
        d.destino = *destino;
    // The call is updated before the callback runs, so a layout reading it through d.llamada sees
    // the department the document was found in, not the one the caller passed.
    l.nDpto = dpto;
    l.numDocumento = h.consulta.seleccion.numero;

    auto escrito = escribe(d);
    if (!escrito.ok())
        return Status::failureOf(escrito);
    if (!*escrito)
        return {};
    // Here lTest has to be exactly "1", and an unset muestra is skipped, since calling an empty
    // std::function throws.
    if ((pantalla || terminal::Param.lTest == QLatin1String("1")) && h.muestra)
        h.muestra(d.trabajo);
    // Nothing is sent for the screen or the page form, so enviado stays false although the status
    // is ok.
    if (pantalla || (h.conPagina && terminal::lLaserActual() == QLatin1String("1")))
        return {};
    auto enviado = EnviaTrabajoTexto(d.trabajo, *destino, d.copias, true);
    if (!enviado.ok())
        return Status::failureOf(enviado);
    l.enviado = *enviado;
    return {};
}

// Returns ok with enviado false whenever there was nothing to send or a notice has been shown;
// only real errors give a failed status.
Status imprime(LlamadaTicketFinal &l, const OpcionesTexto &o, const EscribeDocumentoTexto &escribe)
{
    if (o.historia)
        return imprimeHistoria(l, *o.historia, escribe);
    const SeleccionDocumento seleccion
        = SeleccionMaquetaTexto(o.maqueta, terminal::Param.PreFacturaTexto, l);
    // Number 0 would pick every unnumbered row of the department.
    if (seleccion.numero == 0)
        return Status::failure(QStringLiteral("El documento 0 no tiene líneas que imprimir"));

    auto destino = o.destinoCobro ? DestinoTicketCobro(l.nDpto, l.segundaImpresora)
                                  : DestinoTicketDpto(l.nDpto, o.impresoraPredeterminada);
    if (!destino.ok())
        return Status::failureOf(destino);
    if (destino->cadena.trimmed().isEmpty()) {
        avisoImpresora("definida");
        return {};
    }
    // The profile has to be loaded before the TrabajoTexto below takes its code page, and before
    // EnviaTrabajoTexto checks whether it is paged.
    auto perfil = CargaImpresora(l.nDpto, destino->cadena);
    if (!perfil.ok())
        return Status::failureOf(perfil);
    if (!*perfil) {
        avisoImpresora("configurada");
        return {};
    }

    auto iva = data::DevuelveIva(l.nDpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    auto documento = LeeDocumentoCerrado(terminal::ConexionBD(), l.nDpto, seleccion, o.agrupacion);
    if (!documento.ok())
        return Status::failureOf(documento);
    if (documento->vacio())
        return {};

    DocumentoTexto d;
    d.llamada = &l;
    d.documento = std::move(*documento);
    d.albaran = seleccion.clave == SeleccionDocumento::Albaran;
    d.nValorIva = *iva;
    d.trabajo = TrabajoTexto(CodigoPaginaCargada());
    // The number the document was picked by; a print never takes one.
    l.numDocumento = seleccion.numero;

    // The callback may also set d.copias, which is why the count is read only after it returns.
    auto escrito = escribe(d);
    if (!escrito.ok())
        return Status::failureOf(escrito);
    if (!*escrito)
        return {};
    auto enviado = EnviaTicketTexto(d.trabajo, *destino, d.copias);
    if (!enviado.ok())
        return Status::failureOf(enviado);
    l.enviado = *enviado;
    return {};
}

} // namespace

Status ImprimeDocumentoTexto(
    LlamadaTicketFinal &l, const OpcionesTexto &opciones, const EscribeDocumentoTexto &escribe)
{
    // Cleared first because the early returns do not touch it; a value left from a previous print
    // would look like a sent job.
    l.enviado = false;
    const Status st = imprime(l, opciones, escribe);
    if (st.ok())
        return st;
    // Names the number in numDocumento, which is the caller's until the document has been read and
    // the selected one afterwards. With numDocumento 0 and numAlbaran 31 the message says 31.
    const int numero = l.numDocumento != 0 ? l.numDocumento : l.numAlbaran;
    return Status::failure(
        QStringLiteral("No se ha podido imprimir el tiquet %1: %2").arg(numero).arg(st.error()));
}

} // namespace kuz::printing::ticket
