// The sales screen's one-touch cash charge: the table in use paid whole in the department's cash
// method, with the screen's cash-machine frame and its fiscal steps, then the screen made ready
// for the next table.
#include "sales/fKUZ.h"

#include "charging/CajonCashlogy.h"
#include "charging/CobroEfectivo.h"
#include "charging/PanelCajon.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "dialogs/Avisos.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "sales/TicketBaiCobro.h"
#include "sales/VerifactuCobro.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QScopeGuard>

namespace kuz::sales {

using namespace platform;

// Builds a request and a set of hooks, then hands both to CobraEfectivo, which decides the
// outcome. Only Cobrado goes on to reset the screen; the other outcomes leave the table in use.
void fKUZ::bCobroEfectivo_Click()
{
    if (!avisaSinMesa() || Data3->isEmpty() || lineasNoMostradas())
        return;
    // Captured once: a change of table while the machine waits charges nothing else.
    charging::PeticionEfectivo p;
    data::ContextoVenta &c = p.ctx;
    // Captions are text, so each number is trimmed and parsed: " 12 " gives 12, while an empty or
    // non-numeric caption gives 0 and raises no error.
    c.departamento = cCodDpto->caption().trimmed().toInt();
    c.mesa = cMesa->caption();
    c.camarero = cCamarero->caption().trimmed().toInt();
    c.comensales = cComensales->caption().trimmed().toInt();
    c.turno = cTurno->caption();
    c.totalVenta = data::totalDeTexto(lTotal->text());
    c.servicioHestrava = terminal::activo(terminal::Param.lFormatoImpHestrava);
    c.moneda = terminal::cMonedaDpto;
    c.produccion = SSDptoProduc->value();
    p.idKuz = data::idKuzLinea();
    p.sinImpresion = btnNoImpresion->value();
    p.segundaImpresoraVentas = SSImp2->value();
    p.dptoVentas = c.departamento;

    charging::GanchosEfectivo g;
    fiscal::ticketbai::PasoTicketBAI tbai;
    tbai.servicio = &fiscal::ticketbai::ServicioTicketBAI::deSocket(Winsock1);
    tbai.idCliente = terminal::nIdClienteTicket;
    fiscal::ticketbai::ServicioTicketBAI *servicio = tbai.servicio;
    charging::PanelCajon *panel = lEstadoCashDro;
    MuestraEstadoTicketBAI(*servicio, *panel);
    fiscal::ticketbai::ConectaTicketBAI(g.cierre, tbai);
    // Shared between the closing hook, which receives it here, and trasCierre below, which reads
    // preparado and avisos from the same object.
    auto verifactu = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
    g.cierre.verifactu
        = fiscal::verifactu::GanchoVerifactu(verifactu, EsperaVerifactuCobro(*panel, true));
    // Runs on every way out from here, the early return after an uncompleted charge included, so
    // the service keeps no status callback once the click is over.
    const auto finEsperas = qScopeGuard([&] {
        servicio->alEstado = nullptr;
        panel->terminaEspera();
    });

    if (terminal::Param.lActivaCajonCashlogy != 0) {
        g.cajon = [panel] {
            auto cajon = std::make_unique<charging::CajonCashlogy>(
                terminal::cRutaPeticionCashlogy, terminal::cRutaGuardadoCashlogy);
            cajon->unToque = true;
            cajon->mensaje = panel->mensaje;
            // k is a plain pointer to the machine that holds this callback. Moving the unique_ptr
            // below changes the owner and not the object's address, so k stays valid while the
            // machine lives.
            cajon->alCambiar = [panel, k = cajon.get()] { panel->muestraCajon(*k); };
            return std::unique_ptr<charging::CajonCobro>(std::move(cajon));
        };
    }
    // A machine locks the window and is remembered without being owned; null unlocks the window,
    // hides the panel and clears the pointer.
    g.enCurso = [this, panel](charging::CajonCobro *cajon) {
        m_cobroEfectivoCajon = cajon;
        // The wait runs the event loop: no second press, no other key meanwhile.
        panel->bloqueaVentana(cajon != nullptr);
        if (!cajon)
            panel->hide();
    };
    if (terminal::Param.lEnviaCocinaAlCobrar != 0 && enviaCocinaAlCobrar)
        g.enviaCocina = enviaCocinaAlCobrar;
    // Captures locals by reference, so it may run only while this method is still active.
    // TicketBAI is sent first; Verifactu follows only when its data is marked as prepared.
    g.trasCierre = [&](const charging::ResultadoEfectivo &) {
        fiscal::ticketbai::EnviaTrasCierre(terminal::ConexionBD(), tbai);
        if (verifactu->preparado) {
            fiscal::verifactu::EnviaCierreVerifactu(
                terminal::ConexionBD(), *verifactu, EsperaVerifactuCobro(*panel, false).get());
            for (const auto &a : verifactu->avisos)
                common::MuestraAviso(a.mensaje, a.titulo, QStringLiteral("Falso"));
        }
        panel->terminaEspera();
    };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const charging::ResultadoEfectivo r = charging::CobraEfectivo(terminal::ConexionBD(), p, g);
    QApplication::restoreOverrideCursor();
    m_cobroEfectivoCajon = nullptr;
    if (r.tipo == charging::ResultadoEfectivo::Fallido
        || r.tipo == charging::ResultadoEfectivo::Duplicado)
        fiscal::verifactu::AnotaCierreFallido(r.aviso.mensaje);
    if (r.tipo != charging::ResultadoEfectivo::Cobrado)
        return;

    // Committed: the screen is made ready for the next table.
    LeeMesas();
    // Must come before bNuevaMesa_Click, which compares the object name of frm with "fKUZ" when
    // deciding whether to ask for a waiter card.
    frm = this;
    // With an empty keypad this releases the table just charged; with "12" typed and a waiter set,
    // it tries to open table 12 instead.
    bNuevaMesa_Click();
    if (terminal::activo(terminal::Param.lTarjetaCamareroVornisk)) {
        cCamarero->setCaption(QString());
        cCamareroNombre->setCaption(QString());
    }
    terminal::nTotalCobroEfectivo = data::totalDeTexto(lTotal->text());
    if (terminal::activo(terminal::Param.lVerUltCobro))
        StatusBar1->setTexto(1, r.ultimoCobro);
    if (terminal::activo(terminal::Param.lLiberaCamarero) && !terminal::lCuentaDividida) {
        cCamarero->setCaption(QString());
        cCamareroNombre->setCaption(QString());
    }
    // Reached only after a completed charge; an early return leaves the flag as it was.
    terminal::lCuentaDividida = false;
}

} // namespace kuz::sales
