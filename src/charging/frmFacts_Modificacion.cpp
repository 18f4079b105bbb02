#include "charging/frmFacts.h"

#include "charging/ChequeoModificacion.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

// The modification of the current document: from the edit's accept after its checks, or from
// the hidden key after its question; the cancellation and the new document in one transaction
// (charging/anulacion), then its notices and the list read again.
namespace kuz::charging {

using namespace platform;

namespace {

const QString kFalso = QStringLiteral("Falso");

} // namespace

void frmFacts::bAceptar2_Click()
{
    const auto clave = claveActual();
    if (!clave)
        return;
    if (const Status anulable = CompruebaAnulable(terminal::ConexionBD(), *clave); !anulable.ok()) {
        common::MuestraFallo(QString(), anulable.error(), kTituloErrorAnulacion);
        return;
    }
    // Nothing is asked for a modification the tax links refuse.
    if (const data::AvisoCobro a = RehusaSinPasosFiscales({}); !a.mensaje.isEmpty()) {
        common::MuestraAviso(a);
        return;
    }
    if (common::PreguntaMensaje(QStringLiteral("¿Desea efectuar el asiento de anulación de esta "
                                               "factura?"),
            32, QStringLiteral("Anular Factura"))
        != -1)
        return;

    modificaDocumento(*clave, txtMotivoAnulacion->text(), false);
}

void frmFacts::bAceptar_Click()
{
    // The key belongs to the edit; in the list it is hidden.
    if (!editando())
        return;
    const auto clave = claveActual();
    if (!clave)
        return;
    const auto chequeo = ChequeaModificacion(m_desglose, contextoDocumento());
    if (!chequeo.ok()) {
        common::MuestraFallo(QString(), chequeo.error(), QStringLiteral("Error"));
        return;
    }
    if (chequeo->esAlbaran)
        terminal::lEsAlbaran = *chequeo->esAlbaran;
    if (chequeo->aviso)
        common::MuestraAviso(*chequeo->aviso);
    if (chequeo->rechazo) {
        // The panel stays as typed, for the user to correct and accept again.
        pintaDesglose();
        common::MuestraAviso(*chequeo->rechazo);
        return;
    }
    // The room key has nothing to look up while the modification runs.
    bConHab->setEnabled(false);
    modificaDocumento(*clave, QString(), true);
}

void frmFacts::modificaDocumento(
    const data::ClaveDocumento &clave, const QString &motivo, bool desdeEdicion)
{
    PeticionAnulacion p;
    p.desdeEdicion = desdeEdicion;
    p.clave = clave;
    p.motivo = motivo;
    p.panel = m_desglose;
    p.camarero = common::CamareroVentas().trimmed().toInt();
    p.dptoTerminal = common::DptoVentas().trimmed().toInt();
    p.mesaVentas = common::MesaVentas();
    p.panelCajon = lEstadoCashDro;
    // The panel's keys do nothing while the modification runs.
    lCambio = true;
    // The edit reports both documents to the tax links; the hidden key makes none, and is refused
    // while a link is on.
    FiscalModificacion fiscal;
    const ResultadoModificacion r = ModificaSinFiscal(terminal::ConexionBD(), p,
        desdeEdicion ? PasosFiscales(p, fiscal) : PasosFiscalesModificacion {});
    lCambio = false;
    // A failure leaves the panel open on the old document, which is still there.
    common::MuestraAviso(r.aviso);
    if (!r.hecha())
        return;
    if (!r.nuevo.aviso.isEmpty())
        common::MuestraAviso(r.nuevo.aviso, kTituloAvisoAnulacion, kFalso);
    for (const auto &a : fiscal.avisosVerifactu)
        Modal::msgBox(
            a.mensaje, a.titulo, a.error ? QMessageBox::Critical : QMessageBox::Information);
    // The modification stands whatever its print did.
    if (!r.avisosImpresion.isEmpty())
        common::MuestraAviso(
            r.avisosImpresion.join(u'\n'), QStringLiteral("Error de impresión"), kFalso);
    refresca();
    lCambio = false;
    bCancelar_Click();
}

} // namespace kuz::charging
