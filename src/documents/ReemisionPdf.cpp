/*
 * Writes the PDF copy of a ticket or delivery note of the history. A request is turned into a
 * query, the document comes from those read ahead or from the database, and the copy is drawn on a
 * page device opened for a reserved file. That device becomes the shared page printer, with the
 * terminal's margins put aside meanwhile. What went wrong travels in CopiaPdf, and the registered
 * routine turns it into the reprint result: a message, and whether to stop.
 */
#include "documents/ReemisionPdf.h"

#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/VisorListado.h"
#include "documents/ReemisionTexto.h"
#include "documents/RutinasReemision.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/PdfReservado.h"
#include "printing/ticket/DocumentosAnticipados.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <optional>
#include <utility>

namespace kuz::documents {

using printing::ticket::DocumentoCerrado;

printing::ticket::ConsultaDocumento ConsultaCopiaPdf(
    int nTiquet, int nAlbaran, int nDpto, const SeleccionAnalisis &s, const QDate &fechaHotel)
{
    using namespace printing::ticket;
    ConsultaDocumento c;
    c.tabla = TablaDocumento::TiraZ;
    c.agrupacion = Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
        terminal::Param.lOrdenaArticulosxFamiliaOrden);
    // With no department at all the ticket number is sought on the window's date alone, and
    // nAlbaran is not looked at.
    if (nDpto == 0 && s.cCodDpto.isEmpty()) {
        c.seleccion = { SeleccionDocumento::Tiquet, nTiquet };
        c.fechas = FechasDocumento::rango(s.cFecha, s.cFecha);
    } else {
        c.departamento = nDpto;
        c.seleccion = !s.esTickets() && nAlbaran != 0
            ? SeleccionDocumento { SeleccionDocumento::Albaran, nAlbaran }
            : SeleccionDocumento { SeleccionDocumento::Tiquet, nTiquet };
    }
    // A valid hotel date wins over either branch. Without one, a search by department keeps the
    // query's default dates.
    if (fechaHotel.isValid())
        c.fechas = FechasDocumento::rango(fechaHotel, fechaHotel);
    return c;
}

QString TituloCopiaPdf(int departamento, int numero)
{
    return QStringLiteral("%1 - %2").arg(departamento).arg(numero);
}

CopiaPdf EscribeCopiaPdf(
    const QString &carpeta, const DocumentoCerrado &doc, int nTiquet, int nAlbaran)
{
    CopiaPdf copia;
    if (doc.vacio()) {
        copia.estado = CopiaPdf::NoEncontrado;
        return copia;
    }
    const auto fallida = [&](const QString &mensaje) {
        copia.estado = CopiaPdf::Fallida;
        copia.mensaje = mensaje;
        return copia;
    };
    // Taken from the first row and not from the request, which may have named no department; the
    // profile, the VAT and the title follow it.
    const int departamento = doc.filas.at(0).value(QStringLiteral("Departamento")).toInt();
    CopiaTiquet c;
    c.documento = &doc;
    // The delivery note's number wins when there is one: nAlbaran 57 with nTiquet 1250 gives copy
    // 57, in the title too.
    c.numero = nAlbaran != 0 ? nAlbaran : nTiquet;
    c.albaran = nAlbaran != 0;
    c.pagina = true;
    c.conCodigos = false;
    // Under lImpresoraPred the copy takes the default printer's profile; without one the
    // document is not written.
    if (terminal::activo(terminal::Param.lImpresoraPred)) {
        const auto cargada = printing::CargaImpresora(
            departamento, platform::RawPrinter::shared().defaultPrinter());
        if (!cargada.ok())
            return fallida(cargada.error());
        // The load went through but found no profile: the user is told at once, and the message
        // also goes back to the caller.
        if (!*cargada) {
            const QString sinPerfil = QStringLiteral(
                "La Impresora de tiquets para este departamento aún no está configurada...");
            common::MuestraAviso(
                sinPerfil, QStringLiteral("Error de impresión"), QStringLiteral("Falso"));
            return fallida(sinPerfil);
        }
    }
    const auto iva = data::DevuelveIva(departamento, false);
    if (!iva.ok())
        return fallida(iva.error());
    c.nIvaDpto = *iva;

    printing::PdfReservado pdf = printing::AbrePdfReservado(
        carpeta, c.numero, departamento, TituloCopiaPdf(departamento, c.numero));
    if (!pdf.dispositivo) {
        // A folder that cannot be written is kept apart from other failures because it makes the
        // registered routine ask to stop.
        copia.estado = pdf.fallo.carpeta ? CopiaPdf::CarpetaNoEscribible : CopiaPdf::Fallida;
        copia.mensaje = pdf.fallo.mensaje;
        return copia;
    }
    // The history copy's page set-up; the terminal's margins come back afterwards.
    printing::MargenesGuardados margenes;
    // The copy is the page printer's job, as every page copy is: the header block draws there.
    printing::ObjImpresion = std::move(pdf.dispositivo);
    // Must come after margenes, which would otherwise save the copy's margins and put those back
    // at the end.
    PreparaPaginaCopia(*printing::ObjImpresion);
    // The lines the page has no place for are left out: no job goes to a receipt printer.
    printing::TrabajoTexto aparte;
    const auto escrita = EscribeCopiaTiquet(c, kCopiaPdf, aparte, printing::ObjImpresion.get());
    if (!escrita.ok())
        return fallida(escrita.error()); // the copy dropped its page, and the reservation
    // Only the device was moved out of pdf, so the path is still there. No estado is set on
    // success: CopiaPdf has to start as Escrita, the value the registered routine tests.
    copia.ruta = pdf.ruta;
    // The test mode shows the job's print file, as the other reprints do; no other diagnostics.
    if (terminal::Param.lTest == QLatin1String("1"))
        dialogs::VisorListado::muestra(
            aparte.bytes(), aparte.codigoPagina(), QStringLiteral("Tiquet"));
    return copia;
}

CopiaPdf ReemiteTiquetPDF(platform::Db &db, int nTiquet, int nAlbaran, int nDpto,
    const SeleccionAnalisis &seleccion, const QString &carpeta, const QDate &fechaHotel)
{
    CopiaPdf copia;
    const auto consulta = ConsultaCopiaPdf(nTiquet, nAlbaran, nDpto, seleccion, fechaHotel);
    // Read ahead when the batch reads its documents so, else here.
    const DocumentoCerrado *anticipado = nullptr;
    if (auto *anticipados = printing::ticket::DocumentosAnticipados::actual())
        anticipado = anticipados->toma(consulta);
    std::optional<DocumentoCerrado> propio;
    if (!anticipado) {
        auto leido = LeeDocumentoCerrado(db, consulta);
        if (!leido.ok()) {
            copia.estado = CopiaPdf::Fallida;
            copia.mensaje = leido.error();
            return copia;
        }
        propio = std::move(*leido);
    }
    const DocumentoCerrado &doc = anticipado ? *anticipado : *propio;
    // Only a ticket found through a named department, in a window without one, sends that
    // department back: nDpto 3 gives cCodDpto "3".
    if (!doc.vacio() && nDpto != 0 && seleccion.esTickets() && seleccion.cCodDpto.isEmpty())
        copia.cambios.cCodDpto = QString::number(nDpto);
    // EscribeCopiaPdf returns a new CopiaPdf that replaces copia whole, so the changes are set
    // aside and put back.
    const CambiosAnalisis cambios = copia.cambios;
    copia = EscribeCopiaPdf(carpeta, doc, nTiquet, nAlbaran);
    copia.cambios = cambios;
    return copia;
}

void registraReemisionPdf()
{
    registraRutinaReemision(kReemiteTiquetPDF, [](QWidget *, const PeticionReemision &p) {
        const CopiaPdf copia = ReemiteTiquetPDF(terminal::ConexionBD(), p.tiquet, p.albaran,
            p.departamento, p.seleccion,
            p.carpetaPdf.isEmpty() ? printing::CarpetaTicketsPDF() : p.carpetaPdf, p.fechaHotel);
        ResultadoReemision r;
        r.cambios = copia.cambios;
        r.albaran = p.albaran;
        // NoEncontrado comes without a message, so an empty one becomes the not-found text.
        if (copia.estado != CopiaPdf::Escrita)
            r.fallo
                = copia.mensaje.isEmpty() ? QStringLiteral("No existe ese Tiquet") : copia.mensaje;
        r.detiene = copia.estado == CopiaPdf::CarpetaNoEscribible;
        return r;
    });
}

} // namespace kuz::documents
