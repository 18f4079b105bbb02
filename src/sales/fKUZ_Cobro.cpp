// The charge key of the sales screen.
#include "sales/fKUZ.h"

#include "charging/ConectorCashlogy.h"
#include "charging/Visor.h"
#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "data/lookups/Departamentos.h"
#include "data/mesas/Mesas.h"
#include "data/tira/Servicio.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmSegmento.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSet>

#include <algorithm>

namespace kuz::sales {

using namespace platform;

namespace {

// The charging window over the table in use, modal.
void abreCobro(fKUZ &v)
{
    auto cobro = std::make_unique<charging::frmCob2>();
    charging::ContextoVenta &c = cobro->contexto;
    c.departamento = v.cCodDpto->caption().trimmed().toInt();
    c.mesa = v.cMesa->caption();
    c.camarero = v.cCamarero->caption().trimmed().toInt();
    c.comensales = v.cComensales->caption().trimmed().toInt();
    c.turno = v.cTurno->caption();
    c.totalVenta = data::totalDeTexto(v.lTotal->text());
    c.servicioHestrava = terminal::activo(terminal::Param.lFormatoImpHestrava);
    c.moneda = terminal::cMonedaDpto;
    cobro->tecladoVentas = v.cPanta;
    cobro->conectorCashlogy = v.conectorCashlogy;
    // What the checks of the accept key read of this screen, and ask of it.
    charging::EntradaCierre &e = cobro->entrada;
    e.sinImpresion = v.btnNoImpresion->value();
    e.origenVenta = v.cOrigen->caption().trimmed().toInt();
    e.segmentoVenta = v.cSegmento->caption().trimmed().toInt();
    e.activaTimerTarifas = [&v] { v.TimerTarifas->setEnabled(true); };
    charging::frmCob2 *ventana = cobro.get();
    e.pideSegmento = [&v, ventana](charging::DesgloseCobro &d) {
        auto *segmento = Forms::get<frmSegmento>();
        segmento->frm = &v;
        segmento->oControl = ventana->cOrigen;
        segmento->oControl1 = ventana->cSegmento;
        ventana->cOrigen->setCaption(QString::number(d.origen));
        ventana->cSegmento->setCaption(QString::number(d.segmento));
        Modal::run(*segmento);
        d.origen = ventana->cOrigen->caption().trimmed().toInt();
        d.segmento = ventana->cSegmento->caption().trimmed().toInt();
    };
    cobro->frm = &v;
    if (terminal::Param.lKuz2Pantallas != 0) {
        charging::frmCob2::nCobroLeft = v.x();
        charging::frmCob2::nCobroTop = v.y();
    }
    // The charge sits at the sales screen's right edge, level with its top.
    cobro->move(v.x() + v.width() - cobro->width(), v.y());
    // The barcode focus and the shift clock wait while the table is charged, and the lines are
    // read again each time the window comes back.
    cobro->alActivar = [&v] {
        v.Timer2->setEnabled(false);
        v.TimerTurno->setEnabled(false);
        for (RecordSet *r : { v.Data1, v.Data3 }) {
            if (const Status st = r->refresh(); !st.ok())
                qWarning("No se pudieron leer las líneas de la mesa: %s", qPrintable(st.error()));
        }
    };
    cobro->cierre = [&v](charging::frmCob2 &w, const charging::ValoresCierre &valores) {
        v.cierraCobro(w, valores);
    };
    Modal::run(*cobro);
}

} // namespace

void fKUZ::cobraMesa()
{
    abreCobro(*this);
}

bool fKUZ::avisaSinMesa()
{
    if (!cMesa->caption().trimmed().isEmpty())
        return true;
    common::MuestraAviso(
        QStringLiteral("Seleccione una mesa."), QStringLiteral("KUZ"), QStringLiteral("Falso"));
    return false;
}

bool fKUZ::lineasNoMostradas()
{
    const QString mesa = cMesa->caption();
    if (mesa.trimmed().isEmpty())
        return false;
    auto ids
        = data::IdsLineasMesa(terminal::ConexionBD(), cCodDpto->caption().trimmed().toInt(), mesa);
    if (!ids.ok()) {
        // The charge reads the lines itself, and tells its own failure.
        qWarning("No se pudieron leer las líneas de la mesa %s: %s", qPrintable(mesa),
            qPrintable(ids.error()));
        return false;
    }
    QSet<qint64> mostradas;
    for (int i = 0; i < Data3->rowCount(); ++i)
        mostradas.insert(Data3->value(i, QStringLiteral("ID")).toLongLong());
    if (ids->isEmpty() && !mostradas.isEmpty()) {
        // Charged (or emptied) on another terminal since the screen read it: nothing is left to
        // charge here, and the screen lets the table go rather than show it empty.
        dejaMesa();
        LeeMesas();
        common::MuestraAviso(QStringLiteral("La mesa %1 ya no tiene líneas abiertas: otro terminal "
                                            "la ha cobrado o ha quitado sus líneas.")
                                 .arg(mesa.trimmed()),
            QStringLiteral("KUZ"), QStringLiteral("Falso"));
        return true;
    }
    const QSet<qint64> ahora(ids->begin(), ids->end());
    if (std::any_of(
            mostradas.begin(), mostradas.end(), [&](qint64 id) { return !ahora.contains(id); })) {
        RefrescaLineas();
        common::MuestraAviso(QStringLiteral("La mesa %1 ha cambiado en otro terminal: ya no tiene "
                                            "todas las líneas que se mostraban. Revísela y vuelva "
                                            "a cobrar.")
                                 .arg(mesa.trimmed()),
            QStringLiteral("KUZ"), QStringLiteral("Falso"));
        return true;
    }
    if (std::all_of(ids->begin(), ids->end(), [&](qint64 id) { return mostradas.contains(id); }))
        return false;
    RefrescaLineas();
    common::MuestraAviso(QStringLiteral("La mesa %1 tiene líneas que otro terminal ha añadido y "
                                        "que no se mostraban. Revíselas y vuelva a cobrar.")
                             .arg(mesa.trimmed()),
        QStringLiteral("KUZ"), QStringLiteral("Falso"));
    return true;
}

bool fKUZ::servicioAlCobrar()
{
    const int dpto = cCodDpto->caption().trimmed().toInt();
    const auto porcentaje = data::ServicioPorcentajeDpto(dpto);
    const auto anade = porcentaje.ok() && *porcentaje ? data::AnadeServicioDpto(dpto)
                                                      : platform::Result<bool>(false);
    if (!porcentaje.ok() || !anade.ok()) {
        // Charging without the service the department asks for would undercharge the table.
        common::MuestraAviso(
            common::TextoFallo(porcentaje.ok() ? anade.error() : porcentaje.error()),
            QStringLiteral("Línea de servicio"), QStringLiteral("Falso"));
        return false;
    }
    // A table showing nothing to pay has no percentage to charge (a zero total would ask for
    // the per-cover line instead).
    const Importe total = data::totalDeTexto(lTotal->text());
    if (*porcentaje && *anade && !total.isZero())
        anadeServicio(total);
    if (const Status st = Data1->refresh(); !st.ok())
        qWarning("No se pudieron leer las líneas de la mesa: %s", qPrintable(st.error()));
    return true;
}

void fKUZ::bCobro_Click()
{
    // Whatever the kitchen send does or says, the charge goes on.
    if (terminal::Param.lEnviaCocinaAlCobrar != 0 && enviaCocinaAlCobrar)
        enviaCocinaAlCobrar();

    if (cTurno->caption().isEmpty()) {
        common::MuestraAviso(QStringLiteral("Compruebe el Turno del KUZ"),
            QStringLiteral("Error Turno no elegido"), QStringLiteral("Falso"));
        return;
    }

    if (lineasNoMostradas() || !servicioAlCobrar())
        return;

    // With no table the press still ends as a charge does: the display and the floor plan.
    if (avisaSinMesa() && !Data3->isEmpty())
        abreCobro(*this);

    if (terminal::activo(terminal::Param.lVisorPantalla)
        && !charging::EnviaMensajeVisor(
            charging::MensajeVisor::Salida, terminal::nTotalCobroEfectivo))
        return;
    if (terminal::Param.lPlanoMesasActivo)
        abrePlanoMesas();
}

} // namespace kuz::sales
