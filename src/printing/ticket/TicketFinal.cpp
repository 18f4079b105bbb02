#include "printing/ticket/TicketFinal.h"

#include "data/lookups/FormasPago.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/EnvioImpresora.h"
#include "printing/ImpresorasDpto.h"
#include "printing/PerfilImpresora.h"
#include "printing/ProgramasExternos.h"
#include "printing/bill/SeccionPie.h"
#include "printing/ticket/SeccionesTicketFinal.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QFile>

namespace kuz::printing::ticket {

using platform::Result;
using platform::Status;

namespace {

// Where the ticket goes: the printer string whose profile is loaded and the device the job is
// sent to.
struct Destino
{
    QString cadena;
    QString dispositivo;
};

Result<Destino> destino(int dpto)
{
    Destino d;
    if (!activo(Param.lImpresoraPred)) {
        auto cadena = DevuelveImpresoraDpto(dpto, 0);
        if (!cadena.ok())
            return Result<Destino>::failureOf(cadena);
        d.cadena = *cadena;
    } else if (Param.lImpresoraPred_MSTSC == 0) {
        d.cadena = platform::RawPrinter::shared().defaultPrinter();
    } else {
        // A remote desktop renames its printers with a suffix in parentheses: the department's
        // printer is the first whose name before "(" matches. The profile stays the stored one.
        auto cadena = DevuelveImpresoraDpto(dpto, 0);
        if (!cadena.ok())
            return Result<Destino>::failureOf(cadena);
        d.cadena = *cadena;
        d.dispositivo = ImpresoraEscritorioRemoto(d.cadena);
    }
    if (d.dispositivo.isEmpty())
        d.dispositivo = DispositivoImpresora(d.cadena);
    return d;
}

Status imprime(LlamadaTicketFinal &l)
{
    SeleccionDocumento seleccion = seleccionDocumento(l.numDocumento, l.numTicket, l.numAlbaran, 0);
    // A ticket asked for by number 0 would be every delivery note of the department.
    if (seleccion.numero == 0)
        seleccion = {};
    auto documento = LeeDocumentoCerrado(
        ConexionBD(), l.nDpto, seleccion, Agrupacion { .porPromocion = true });
    if (!documento.ok())
        return Status::failureOf(documento);
    if (documento->vacio())
        return {};
    // The number the document was closed under; a print never takes one.
    l.numDocumento = documento->numero;

    auto d = destino(l.nDpto);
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
    l.TieneDatosCliente = t.llamada.TieneDatosCliente;
    auto pie = EscribePieTicketFinal(t);
    if (!pie.ok())
        return Status::failureOf(pie);
    if (!*pie)
        return {};

    int copias = 1;
    if (lLeeDeTemporal) {
        auto c = data::CopiasFormaPago(t.primera().value(QStringLiteral("Fp0")).toInt(), l.nDpto);
        if (!c.ok())
            return Status::failureOf(c);
        copias = qMax(1, *c);
    }

    if (activo(Param.lTest)) {
        const QString copia = bill::CopiaPreticketParaProgramas(t.trabajo.bytes());
        if (!copia.isEmpty())
            AbreEnEditor(copia);
    }
    if (l.sinImpresion)
        return {};

    auto ruta = t.trabajo.escribe();
    if (!ruta.ok())
        return Status::failureOf(ruta);
    const bool paginado = Perfil.nImpLineas >= 1;
    l.enviado = printing::ReintentaImpresion(
        [&] {
            return paginado
                ? EnviaFicheroPaginado(d->dispositivo, *ruta, copias)
                : EnviaFicheroImpresora(d->dispositivo, QStringLiteral("Orbanza"), *ruta, copias);
        },
        QStringLiteral("Error de impresión"));
    // Given up: the file a refused send keeps for its retry is of no further use.
    if (!l.enviado)
        QFile::remove(*ruta);
    return {};
}

} // namespace

Status ImprimeTicketFinal(LlamadaTicketFinal &llamada)
{
    llamada.enviado = false;
    const Status st = imprime(llamada);
    if (st.ok())
        return st;
    const int numero = llamada.numDocumento != 0 ? llamada.numDocumento : llamada.numAlbaran;
    return Status::failure(
        QStringLiteral("No se ha podido imprimir el tiquet %1: %2").arg(numero).arg(st.error()));
}

} // namespace kuz::printing::ticket
