// The charge key of the sales screen.
#include "sales/fKUZ.h"

#include "charging/frmCob2.h"
#include "data/tira/Totales.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmSegmento.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::sales {

using namespace platform;

void fKUZ::bCobro_Click()
{
    if (cMesa->caption().trimmed().isEmpty() || Data3->isEmpty())
        return;
    auto cobro = std::make_unique<charging::frmCob2>();
    charging::ContextoVenta &c = cobro->contexto;
    c.departamento = cCodDpto->caption().trimmed().toInt();
    c.mesa = cMesa->caption();
    c.camarero = cCamarero->caption().trimmed().toInt();
    c.comensales = cComensales->caption().trimmed().toInt();
    c.turno = cTurno->caption();
    c.totalVenta = data::totalDeTexto(lTotal->text());
    c.servicioHestrava = activo(Param.lFormatoImpHestrava);
    cobro->tecladoVentas = cPanta;
    // What the checks of the accept key read of this screen, and ask of it.
    charging::EntradaCierre &e = cobro->entrada;
    e.sinImpresion = btnNoImpresion->value();
    e.origenVenta = cOrigen->caption().trimmed().toInt();
    e.segmentoVenta = cSegmento->caption().trimmed().toInt();
    e.activaTimerTarifas = [this] { TimerTarifas->setEnabled(true); };
    charging::frmCob2 *ventana = cobro.get();
    e.pideSegmento = [this, ventana](charging::DesgloseCobro &d) {
        auto *segmento = Forms::get<frmSegmento>();
        segmento->frm = this;
        segmento->oControl = ventana->cOrigen;
        segmento->oControl1 = ventana->cSegmento;
        ventana->cOrigen->setCaption(QString::number(d.origen));
        ventana->cSegmento->setCaption(QString::number(d.segmento));
        Modal::run(*segmento);
        d.origen = ventana->cOrigen->caption().trimmed().toInt();
        d.segmento = ventana->cSegmento->caption().trimmed().toInt();
    };
    cobro->frm = this;
    if (Param.lKuz2Pantallas != 0) {
        charging::frmCob2::nCobroLeft = x();
        charging::frmCob2::nCobroTop = y();
    }
    // The charge sits at the sales screen's right edge, level with its top.
    cobro->move(x() + width() - cobro->width(), y());
    // The barcode focus and the shift clock wait while the table is charged, and the lines are
    // read again each time the window comes back.
    cobro->alActivar = [this] {
        Timer2->setEnabled(false);
        TimerTurno->setEnabled(false);
        for (RecordSet *r : { Data1, Data3 }) {
            if (const Status st = r->refresh(); !st.ok())
                qWarning("No se pudieron leer las líneas de la mesa: %s", qPrintable(st.error()));
        }
    };
    cobro->cierre = [this](charging::frmCob2 &v, const charging::ValoresCierre &valores) {
        cierraCobro(v, valores);
    };
    Modal::run(*cobro);
}

} // namespace kuz::sales
