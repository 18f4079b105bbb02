/*
 * Reprints a closed document in today's layout: it works out which document the request names,
 * reads it, and draws it on the page printer of the document's own department. The reading step
 * hands that department back, and the printer and the drawing depend on it. Failures after the
 * request go through one local function that records and tells them, using the best number and
 * name known at that moment.
 */
#include "documents/ReemisionActual.h"

#include "common/Avisos.h"
#include "data/tira/Operaciones.h"
#include "printing/page/DispositivoPagina.h"
#include "printing/ticket/TicketCerrado.h"
#include "printing/ticket/TiquetNuevo.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::documents {

using platform::Result;
using printing::ticket::DocumentoCerrado;

Result<DocumentoCerrado> LeeDocumentoReemision(
    const PeticionReemision &p, CambiosAnalisis &cambios, int &departamento)
{
    using namespace printing::ticket;
    const SeleccionAnalisis &s = p.seleccion;
    ConsultaDocumento c;
    c.tabla = TablaDocumento::TiraZ;
    c.agrupacion = Agrupacion::reemision(terminal::Param.lOrdenarArticulosTicketxOrden,
        terminal::Param.lOrdenaArticulosxFamiliaOrden);
    // The layout's club discount passes over the lines that take none.
    c.agrupacion.porDescuentoLinea = true;
    const bool conDpto = !s.cCodDpto.isEmpty() || p.departamento != 0;
    c.seleccion.clave = SeleccionDocumento::Tiquet;
    c.seleccion.numero = p.tiquet;
    if (conDpto) {
        int dpto = p.departamento;
        // The window's department wins over the request's. A text there that gives no department
        // becomes -1 instead of falling back to the request.
        if (!s.cCodDpto.isEmpty())
            dpto = s.departamento().value_or(-1);
        else if (s.esTickets())
            cambios.cCodDpto = QString::number(p.departamento);
        if (!s.esTickets())
            c.seleccion.clave = SeleccionDocumento::Albaran;
        // With a department the number is searched without a date; the branch below has no
        // department and narrows by the window's first date instead.
        c.departamento = dpto;
    } else {
        c.fechas = FechasDocumento::rango(s.cFecha, s.cFecha);
    }
    auto doc = LeeDocumentoCerrado(terminal::ConexionBD(), c);
    departamento = doc.ok() && !doc->vacio()
        ? doc->filas.at(0).value(QStringLiteral("Departamento")).toInt()
        : 0;
    return doc;
}

ResultadoReemision ReemiteTiquetNuevo(QWidget *, const PeticionReemision &peticion)
{
    using namespace printing::ticket;
    ResultadoReemision r;
    r.albaran = peticion.albaran;
    int dpto = 0;
    auto doc = LeeDocumentoReemision(peticion, r.cambios, dpto);
    // Starts from the request's numbers so that a failed read still has something to record; the
    // document's own numbers replace them below.
    NumerosTiquetNuevo num { peticion.tiquet, peticion.albaran };
    QString nombre = QStringLiteral("Tiquet %1").arg(peticion.tiquet);
    // Captures by reference: `num` and `nombre` are read when it is called, not here. The result
    // of the recording is dropped on purpose, so the notice appears even when the error row cannot
    // be written.
    const auto falla = [&](const platform::Status &s) {
        terminal::AvisoPrueba(QStringLiteral("ERROR: ") + s.error());
        (void)data::registraErrorOperacion(
            terminal::ConexionBD(), s.code(), s.error(), num.nTiquet, num.nAlbaran);
        common::MuestraAviso(
            QStringLiteral("No se ha podido imprimir %1: %2").arg(nombre, s.error()),
            QStringLiteral("Listado de Tickets Emitidos"), QStringLiteral("Falso"));
        return r;
    };
    if (!doc.ok())
        return falla(platform::Status::failureOf(doc));
    if (doc->vacio())
        return r;
    num = NumerosDocumento(*doc);
    r.albaran = num.nAlbaran;
    nombre = NombreTiquetNuevo(*doc);

    auto impresora = AbreImpresoraTicket(dpto, QStringLiteral("Orbanza"), true);
    if (!impresora.ok())
        return falla(platform::Status::failureOf(impresora));
    ContextoTiquetNuevo cx;
    cx.nDpto = dpto;
    auto dibujo = DibujaTiquetNuevo(**impresora, *doc, cx);
    if (!dibujo.ok()) {
        // The drawing names the document already.
        const QString prefijo = nombre + QStringLiteral(": ");
        // The notice puts the name in front itself. With the name "Tiquet 125", an error "Tiquet
        // 125: sin papel" is cut to "sin papel", and the name is told once.
        QString error = dibujo.error();
        if (error.startsWith(prefijo))
            error.remove(0, prefijo.size());
        return falla(platform::Status::failure(error, dibujo.code(), dibujo.reference()));
    }
    return r;
}

} // namespace kuz::documents
