#include "charging/frmFacts.h"

#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "common/Avisos.h"
#include "common/EstadoVentas.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"

// The modification of the current document without fiscal steps: the question, then the
// cancellation and the new document in one transaction (charging/anulacion), then its notices
// and the list read again.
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
    if (const Status anulable = CompruebaAnulable(ConexionBD(), *clave); !anulable.ok()) {
        app::MuestraAviso(anulable.error(), kTituloErrorAnulacion, kFalso);
        return;
    }
    if (app::PreguntaMensaje(QStringLiteral("¿Desea efectuar el asiento de anulación de esta "
                                            "factura?"),
            32, QStringLiteral("Anular Factura"))
        != -1)
        return;

    PeticionAnulacion p;
    p.clave = *clave;
    p.motivo = txtMotivoAnulacion->text();
    p.panel = m_desglose;
    p.camarero = app::CamareroVentas().trimmed().toInt();
    p.dptoTerminal = app::DptoVentas().trimmed().toInt();
    p.mesaVentas = app::MesaVentas();
    const ResultadoModificacion r = ModificaSinFiscal(ConexionBD(), p);
    // A failure leaves the panel open on the old document, which is still there.
    app::MuestraAviso(r.aviso);
    if (!r.hecha())
        return;
    if (!r.nuevo.aviso.isEmpty())
        app::MuestraAviso(r.nuevo.aviso, kTituloAvisoAnulacion, kFalso);
    // The modification stands whatever its print did.
    if (!r.avisosImpresion.isEmpty())
        app::MuestraAviso(
            r.avisosImpresion.join(u'\n'), QStringLiteral("Error de impresión"), kFalso);
    refresca();
    lCambio = false;
    bCancelar_Click();
}

} // namespace kuz::charging
