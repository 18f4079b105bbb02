/*
 * Prints one closed document as text on the department's receipt printer, or previews it when the
 * no-print switch is down. ImprimeTicketFinal clears the sent flag, runs the private imprime and
 * puts the document number into any error. The work goes in a fixed order: read the document, find
 * the printer and load its profile, let the section writers fill a TicketFinal, then send it. A
 * document without rows, or a foot that answers false, ends the print early with success and
 * nothing sent.
 */
#include "printing/ticket/TicketFinal.h"

#include "data/lookups/FormasPago.h"
#include "printing/PerfilImpresora.h"
#include "printing/ticket/DocumentoTexto.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "terminal/Globals.h"

namespace kuz::printing::ticket {

using platform::Status;

namespace {

Status imprime(LlamadaTicketFinal &l)
{
    auto documento = LeeDocumentoCerrado(terminal::ConexionBD(), ConsultaTicketFinal(l));
    if (!documento.ok())
        return Status::failureOf(documento);
    if (documento->vacio())
        return {};
    // The number the document was closed under; a print never takes one.
    l.numDocumento = documento->numero;

    auto d = DestinoTicketDpto(l.nDpto, true);
    if (!d.ok())
        return Status::failureOf(d);
    // A missing profile has been told; the ticket goes with the profile loaded last.
    if (auto perfil = CargaImpresora(l.nDpto, d->cadena); !perfil.ok())
        return Status::failureOf(perfil);

    TicketFinal t;
    t.llamada = l;
    t.documento = std::move(*documento);
    for (const auto &paso : { IniciaTicketFinal, EscribeCabeceraTicketFinal,
             EscribeLineasTicketFinal, EscribeTotalesTicketFinal, EscribePagosTicketFinal }) {
        if (const Status st = paso(t); !st.ok())
            return st;
    }
    // t works on its own copy of the call, so what the sections learn about the customer must be
    // copied back for the caller to see it.
    l.TieneDatosCliente = t.llamada.TieneDatosCliente;
    auto pie = EscribePieTicketFinal(t);
    if (!pie.ok())
        return Status::failureOf(pie);
    if (!*pie)
        return {};

    // One copy goes out unless lLeeDeTemporal is set; then the first payment method decides, and a
    // configured 0 still prints 1.
    int copias = 1;
    if (terminal::lLeeDeTemporal) {
        auto c = data::CopiasFormaPago(t.primera().value(QStringLiteral("Fp0")).toInt(), l.nDpto);
        if (!c.ok())
            return Status::failureOf(c);
        copias = qMax(1, *c);
    }

    if (l.sinImpresion) {
        PrevisualizaTicketTexto(t.trabajo);
        return {};
    }
    auto enviado = EnviaTicketTexto(t.trabajo, *d, copias);
    if (!enviado.ok())
        return Status::failureOf(enviado);
    l.enviado = *enviado;
    return {};
}

} // namespace

ConsultaDocumento ConsultaTicketFinal(const LlamadaTicketFinal &l)
{
    ConsultaDocumento c;
    c.departamento = l.nDpto;
    c.seleccion = seleccionDocumento(l.numDocumento, l.numTicket, l.numAlbaran, 0);
    // A ticket asked for by number 0 would be every delivery note of the department.
    if (c.seleccion.numero == 0)
        c.seleccion = {};
    c.agrupacion = Agrupacion { .porPromocion = true };
    return c;
}

Status ImprimeTicketFinal(LlamadaTicketFinal &llamada)
{
    llamada.enviado = false;
    const Status st = imprime(llamada);
    if (st.ok())
        return st;
    // imprime may already have replaced numDocumento with the stored number, so a late failure
    // names that one; numAlbaran serves only while numDocumento is 0.
    const int numero = llamada.numDocumento != 0 ? llamada.numDocumento : llamada.numAlbaran;
    return Status::failure(
        QStringLiteral("No se ha podido imprimir el tiquet %1: %2").arg(numero).arg(st.error()));
}

} // namespace kuz::printing::ticket
