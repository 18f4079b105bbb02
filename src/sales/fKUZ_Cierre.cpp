// The close of a charged table, from the charging window's accept key: the transaction, then
// the screen's final steps and the paid ticket, after the commit.
#include "sales/fKUZ.h"

#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "charging/frmCob2.h"
#include "common/Avisos.h"
#include "data/tira/LineaTira.h"
#include "dialogs/Avisos.h"
#include "fiscal/Qr.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "sales/TicketBaiCobro.h"
#include "sales/VerifactuCobro.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QScopeGuard>

namespace kuz::sales {

using namespace platform;

void fKUZ::cierraCobro(charging::frmCob2 &cobro, const charging::ValoresCierre &valores)
{
    data::EntradaCierre e;
    e.ctx = cobro.contexto;
    e.ctx.produccion = SSDptoProduc->value();
    e.desglose = cobro.desglose;
    e.esAlbaran = terminal::lEsAlbaran;
    e.idKuz = data::idKuzLinea();
    e.idCliente = terminal::nIdClienteTicket;
    e.ganchos = charging::ganchosCobro();
    cobro.ponGanchosCobro(e.ganchos);
    fiscal::ticketbai::PasoTicketBAI tbai = PasoTicketBAICobro(Winsock1, cobro, e.idCliente);
    fiscal::ticketbai::ConectaTicketBAI(e.ganchos, tbai);
    auto verifactu = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
    e.ganchos.verifactu = fiscal::verifactu::GanchoVerifactu(
        verifactu, EsperaVerifactuCobro(*cobro.lEstadoCashDro, true));
    // The signer's service belongs to the socket: its panel goes with this close.
    const auto finEsperas = qScopeGuard([&] {
        tbai.servicio->alEstado = nullptr;
        cobro.terminaEspera();
    });

    // Postings a rolled-back close left unconfirmed are settled before the close's locks.
    if (const platform::Status s = hotel::ConfirmaApuntesSinConfirmar(
            terminal::ConexionBD(), e.ctx.departamento, e.ctx.mesa);
        !s.ok()) {
        common::MuestraFallo(QString(), s.error(), hotel::kTituloApunteFront);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const data::ResultadoCierre r = charging::CierraMesa(terminal::ConexionBD(), e);
    QApplication::restoreOverrideCursor();
    cobro.terminaEspera();
    switch (r.tipo) {
    case data::ResultadoCierre::SinLineas:
        return;
    case data::ResultadoCierre::Rehusado:
    case data::ResultadoCierre::Cancelado:
        common::MuestraAviso(r.aviso);
        // A line booked since the window read the table refuses the close: the window shows it.
        cobro.releeTotal();
        return;
    case data::ResultadoCierre::Fallido:
        // Rolled back and logged: the table is as it was and the rows stay as typed.
        fiscal::verifactu::AnotaCierreFallido(r.error);
        common::MuestraAviso(charging::AvisoCierreFallido(e.ctx.mesa, r.error)
                + (r.aviso.mensaje.isEmpty() ? QString() : QLatin1Char('\n') + r.aviso.mensaje),
            QStringLiteral("Error en el cobro"), QStringLiteral("Falso"));
        return;
    case data::ResultadoCierre::Cerrado:
        break;
    }

    // Committed: from here on nothing reopens the table, and the drawer may open.
    r.estado.aplica();
    if (const Status cajon = charging::AbreCajonCobro(printing::LlamadorCajon::Cobro,
            e.ctx.departamento, valores.formaPagoCajon, e.ctx.camarero);
        !cajon.ok())
        common::MuestraFallo(QStringLiteral("No se ha podido anotar la apertura del cajón."),
            cajon.error(), QStringLiteral("Error"));
    fiscal::ticketbai::EnviaTrasCierre(terminal::ConexionBD(), tbai);
    cobro.terminaEspera();
    if (verifactu->preparado) {
        cobro.muestraQr(fiscal::GeneraQR(verifactu->urlValidacion, fiscal::NivelQr::M));
        fiscal::verifactu::EnviaCierreVerifactu(terminal::ConexionBD(), *verifactu,
            EsperaVerifactuCobro(*cobro.lEstadoCashDro, false).get());
        for (const auto &a : verifactu->avisos)
            common::MuestraAviso(a.mensaje, a.titulo, QStringLiteral("Falso"));
    }
    cobro.muestraAvisosTrasCierre();
    terminal::lLeeDeTemporal = true;
    lNif = false;
    const Importe total = cobro.desglose.total;

    LeeMesas();
    frm = &cobro;
    if (terminal::Param.lTarjetaCamareroVornisk != QLatin1String("0"))
        cCamarero->setCaption(QString());
    // lEsAlbaran stays the kind of this document, which its print follows; the next table's
    // bill and charge decide their own.
    terminal::nTotalCobroEfectivo = total;
    if (terminal::Param.lVerUltCobro != QLatin1String("0"))
        StatusBar1->setTexto(1, charging::TextoUltimoCobro(terminal::nTiquetActual, total));
    if (terminal::Param.lLiberaCamarero != QLatin1String("0") && !terminal::lCuentaDividida)
        cCamarero->setCaption(QString());
    terminal::lCuentaDividida = false;
    if (terminal::Param.NoDejarActivadoBtnTarifas != 0) {
        bTarifa(1)->setValue(false);
        bTarifa(2)->setValue(false);
    }
    if (terminal::Param.lBotonTraspProduccion != 0)
        SSDptoProduc->setValue(false);

    // Paper, after the commit: the ticket, then the offer's voucher with the final number.
    charging::ContextoImpresion p;
    p.nDpto = e.ctx.departamento;
    p.numTicket = terminal::nTiquetActual;
    p.numAlbaran = terminal::nAlbaranActual;
    p.lRecibido = valores.recibido;
    p.lCambio = valores.cambio;
    p.TieneDatosCliente = valores.datosCliente;
    p.nTarjetaAbonado = cobro.TarjAbonado->text().trimmed().toInt();
    p.nDtoPromo = cobro.desglose.dtoPromo;
    if (tbai.corrio)
        p.ResultadoXML_Firma = tbai.firma.huella;
    charging::ValoresCobroImpresion(p, cobro.desglose);
    p.cobro.lblRecibido = cobro.lblRecibido->caption();
    p.cobro.lblCambio = cobro.lblCambio->caption();
    p.mesa = e.ctx.mesa;
    p.camarero = e.ctx.camarero;
    p.dptoVentas = cCodDpto->caption().trimmed().toInt();
    p.segundaImpresora = cobro.bImpre2->value();
    p.sinImpresion = btnNoImpresion->value();
    p.segundaImpresoraVentas = SSImp2->value();
    p.comensales = cComensales->caption();
    p.ventana = &cobro;
    p.activaTimerTarifas = [this] { TimerTarifas->setEnabled(true); };
    p.limpiaDatosCliente = [this] { cDatosCliente = false; };
    p.refrescaLineas = [this] { RefrescaLineas(); };
    QStringList fallos = charging::ImprimeTicket(p);
    if (r.ofertaBono != -1) {
        if (const Status st
            = charging::ImprimeBonoOferta(terminal::nTiquetActual, p.nDpto, r.ofertaBono);
            !st.ok())
            charging::AnotaFalloImpresion(fallos, QStringLiteral("Bono de oferta"), st.error(),
                terminal::nTiquetActual, terminal::nAlbaranActual);
    }
    // The staged copy served the print; it goes now.
    if (const Status st = data::vaciaStaging(terminal::ConexionBD()); !st.ok())
        qWarning("No se pudo vaciar la copia del cobro: %s", qPrintable(st.error()));
    if (!fallos.isEmpty())
        common::MuestraAviso(QStringLiteral("La mesa está cobrada y el documento %1 cerrado, pero "
                                            "no se ha podido imprimir:\n")
                                 .arg(terminal::nTiquetActual != 0 ? terminal::nTiquetActual
                                                                   : terminal::nAlbaranActual)
                + fallos.join(QLatin1Char('\n')),
            QStringLiteral("Impresión del tique"), QStringLiteral("Falso"));

    cPanta->clear();
    bNuevaMesa_Click();
    cobro.accept();
    terminal::lLeeDeTemporal = false;
}

} // namespace kuz::sales
