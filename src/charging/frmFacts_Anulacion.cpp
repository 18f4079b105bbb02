/*
 * Cancels the current document in stages, where each refusal returns before AnulaDocumento is
 * called. bBaja_Click starts it and uses the state anulaActual returns to decide whether the list
 * is read again. The request is gathered from the window and the sales screen: the payment rows in
 * m_desglose, the reason box, and the waiter, department and table in use. A table reopened
 * afterwards is reported through m_recuperado, and its outcome does not change the state returned.
 */
#include "charging/frmFacts.h"

#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Personal.h"
#include "dialogs/DialogosNombre.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "hotel/DesvioPMS.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

// The cancellation of the current document from the window: the checks and questions that come
// before any write, the cancellation itself (one transaction, charging/anulacion), then its
// notices and the table's reopening.
namespace kuz::charging {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

} // namespace

void frmFacts::bBaja_Click()
{
    // Rehusada counts as one of the other ends, so a refused document also makes the list be read
    // afresh.
    const EstadoAnulacion e = anulaActual();
    // A cancellation that failed leaves the list as it was; any other end reads it again.
    if (e != EstadoAnulacion::Fallida)
        refresca();
}

EstadoAnulacion frmFacts::anulaActual()
{
    const auto clave = claveActual();
    if (!clave)
        return EstadoAnulacion::Rehusada;
    const int camarero = common::CamareroVentas().trimmed().toInt();
    const int dptoVentas = common::DptoVentas().trimmed().toInt();
    // With Verifactu on, a lookup that fails refuses the cancellation just as an answer of no
    // does; only the message differs.
    if (terminal::Param.lActivadoConexionVeriFactu != 0) {
        const auto puede = fiscal::verifactu::PuedeAnularseVerifactu(
            terminal::ConexionBD(), clave->departamento, clave->serie, clave->nTiquet);
        if (!puede.ok() || !*puede) {
            Modal::msgBox(puede.ok() ? QStringLiteral("No se puede anular una factura con error")
                                     : common::TextoFallo(puede.error()),
                QStringLiteral("KUZ"), QMessageBox::Critical);
            return EstadoAnulacion::Rehusada;
        }
    }
    const auto lectura = data::EsSoloLectura(camarero, departamento());
    if (lectura.ok() && *lectura) {
        common::MuestraAviso(
            QStringLiteral("Opción No Disponible"), QStringLiteral("Derechos de Usuario"), kFalso);
        return EstadoAnulacion::Rehusada;
    }
    // A document cancelled already, or one that cancels another, is refused before the question.
    if (const Status anulable = CompruebaAnulable(terminal::ConexionBD(), *clave); !anulable.ok()) {
        common::MuestraFallo(QString(), anulable.error(), kTituloErrorAnulacion);
        return EstadoAnulacion::Rehusada;
    }
    // Only -1 goes on; any other answer ends here, with the reason not yet asked.
    if (common::PreguntaMensaje(QStringLiteral("¿Desea efectuar el asiento de anulación de esta "
                                               "factura?"),
            32, QStringLiteral("Anular Factura"))
        != -1)
        return EstadoAnulacion::Rehusada;
    // Closing the reason box keeps the reason the box already holds.
    dialogs::AbreDialogo(QStringLiteral("frmMotivo"), this, txtMotivoAnulacion);

    // Only the first payment row is tested for a room charge. The diversion of its payment method
    // is applied to this window's routes before the room is queried. A query that fails does not
    // stop the cancellation; a reply of free or unknown room does.
    if (tipoFila(0) == data::Habitacion) {
        const int codigo = m_desglose.filas[0].codigo.trimmed().toInt();
        hotel::TomaDesvioFormaPago(m_rutasHotel.rutas(), departamento(), codigo);
        const auto huesped = hotel::ConsultaHabitacion(txtHab[0]->text(), dptoVentas);
        if (huesped.ok()
            && (*huesped == hotel::kHabitacionLibre || *huesped == hotel::kHabitacionInexistente)) {
            common::MuestraAviso(
                QStringLiteral("La habitación ya no esta Disponible, no se puede Anular."),
                QStringLiteral("Check-Out"), kFalso);
            return EstadoAnulacion::Rehusada;
        }
    }

    PeticionAnulacion p;
    p.clave = *clave;
    p.motivo = txtMotivoAnulacion->text();
    p.panel = m_desglose;
    p.camarero = camarero;
    p.dptoTerminal = dptoVentas;
    p.mesaVentas = common::MesaVentas();
    p.panelCajon = lEstadoCashDro;
    const ResultadoAnulacion r = AnulaDocumento(terminal::ConexionBD(), p);
    // The notice is shown for success and failure alike. The state of an unfinished cancellation
    // goes back unchanged, because bBaja_Click tells Fallida from the rest.
    common::MuestraAviso(r.aviso);
    if (!r.hecha())
        return r.estado;
    for (const auto &a : r.avisosVerifactu)
        Modal::msgBox(
            a.mensaje, a.titulo, a.error ? QMessageBox::Critical : QMessageBox::Information);
    // The cancellation stands whatever its print did.
    if (!r.avisosImpresion.isEmpty())
        common::MuestraAviso(
            r.avisosImpresion.join(u'\n'), QStringLiteral("Error de impresión"), kFalso);

    // Reached only once the cancellation is done, so a table that cannot be reopened leaves it
    // standing: the operator sees the notice, m_recuperado keeps its value and the result is still
    // Hecha.
    if (terminal::Param.lRecuperaMesaAnularTicket != 0
        && Modal::msgBox(QStringLiteral("Atención! ¿Desea recuperar la Mesa? (Si / No)"),
               QStringLiteral("KUZ"), QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
        const ResultadoRecuperacion reabierta = ReabreMesaAnulada(terminal::ConexionBD(), *clave);
        if (reabierta.ok())
            m_recuperado = true;
        else if (!reabierta.aviso.isEmpty())
            common::MuestraAviso(reabierta.aviso, reabierta.titulo, kFalso);
    }
    Modal::msgBox(
        QStringLiteral("Proceso Terminado."), QStringLiteral("KUZ"), QMessageBox::Information);
    return EstadoAnulacion::Hecha;
}

} // namespace kuz::charging
