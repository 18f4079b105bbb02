// The cash-machine status panel of the charging window, its cancel button and timers, and the
// hooks through which the close has a machine collect the cash.
#include "charging/frmCob2.h"

#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/ConectorCashlogy.h"
#include "charging/GanchoCajon.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/forms/Modal.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QApplication>

#include <utility>

namespace kuz::charging {

using namespace platform;

QString TextoEstadoSocket(QAbstractSocket::SocketState estado, bool conError)
{
    switch (estado) {
    case QAbstractSocket::BoundState:
        return QStringLiteral("Abierto");
    case QAbstractSocket::ListeningState:
        return QStringLiteral("Escuchando");
    case QAbstractSocket::ConnectingState:
        return QStringLiteral("Conectando...");
    case QAbstractSocket::ConnectedState:
        return QStringLiteral("Conectado");
    case QAbstractSocket::ClosingState:
        return QStringLiteral("Cerrando Conexión...");
    case QAbstractSocket::UnconnectedState:
        return conError ? QStringLiteral("* Error *") : QStringLiteral("Otro error");
    default:
        return QStringLiteral("Otro error");
    }
}

void frmCob2::creaPanelCajon()
{
    lEstadoCashDro = new PanelCajon(*this);
    placeTwips(lEstadoCashDro, 1320, 3900, 6360, 2280);
    Label14 = lEstadoCashDro->Label14;
    txtEstado = lEstadoCashDro->txtEstado;
    ProgressBar1 = lEstadoCashDro->ProgressBar1;
    btnCancel = lEstadoCashDro->btnCancel;
    lEstadoCashDro->alCancelar = [this] { btnCancel_Click(); };
    connect(TimeOut, &FormTimer::timeout, this, &frmCob2::TimeOut_Timer);
    connect(Timer1, &FormTimer::timeout, this, &frmCob2::Timer1_Timer);
}

void frmCob2::btnCancel_Click()
{
    if (m_cajon) {
        m_cajon->cancela();
        return;
    }
    if (lEstadoCashDro->cancelaEspera())
        return;
    // No sale in hand: the machine is told all the same where it listens.
    if (Param.lActivaCajonCashDro != 0 && Param.lActivaCajonCashlogy == 0) {
        CajonCashDro cajon(ServicioWebCashDro::deParametros());
        cajon.mensaje = mensajeCajon();
        cajon.cancela();
    } else if (Param.lActivaCajonCashlogySocket != 0 && Param.lActivaCajonCashlogy == 0
        && conectorCashlogy && conectorCashlogy->socket()
        && conectorCashlogy->socket()->state() == QAbstractSocket::ConnectedState) {
        conectorCashlogy->socket()->write("#!#");
    }
    lEstadoCashDro->hide();
}

void frmCob2::reject()
{
    if (m_cajon || enEspera())
        return;
    Form::reject();
}

void frmCob2::TimeOut_Timer()
{
    lTiempoAgotado = true;
    AvisoPrueba(QStringLiteral("Time Out"), windowTitle());
}

void frmCob2::Timer1_Timer()
{
    QApplication::processEvents();
    QTcpSocket *s = conectorCashlogy ? conectorCashlogy->socket() : nullptr;
    txtZoom->setCaption(s
            ? TextoEstadoSocket(s->state(), s->error() != QAbstractSocket::UnknownSocketError)
            : TextoEstadoSocket(QAbstractSocket::UnconnectedState, false));
}

std::function<int(
    const QString &, const QString &, QMessageBox::Icon, QMessageBox::StandardButtons)>
frmCob2::mensajeCajon()
{
    return [](const QString &t, const QString &titulo, QMessageBox::Icon i,
               QMessageBox::StandardButtons b) { return Modal::msgBox(t, titulo, i, b); };
}

data::Gancho frmCob2::ganchoCajon(std::function<std::unique_ptr<CajonCobro>()> fabrica)
{
    return GanchoCajon(
        [this, fabrica] {
            std::unique_ptr<CajonCobro> cajon = fabrica();
            cajon->mensaje = mensajeCajon();
            cajon->alCambiar = [this, k = cajon.get()] { lEstadoCashDro->muestraCajon(*k); };
            return cajon;
        },
        [this](CajonCobro *c) {
            if (!c && m_cajon)
                lEstadoCashDro->muestraCajon(*m_cajon);
            m_cajon = c;
            // The wait runs the event loop: no second accept, no new tender meanwhile.
            lEstadoCashDro->bloqueaVentana(c);
        });
}

void frmCob2::ponGanchosCajon(data::GanchosCierre &g)
{
    if (Param.lActivaCajonCashlogy != 0) {
        g.cajonCashlogy = ganchoCajon([] {
            return std::make_unique<CajonCashlogy>(cRutaPeticionCashlogy, cRutaGuardadoCashlogy);
        });
    } else if (Param.lActivaCajonCashDro != 0) {
        g.cajonCashDro = ganchoCajon([] {
            auto c = std::make_unique<CajonCashDro>(ServicioWebCashDro::deParametros());
            c->modoPrueba = activo(Param.lTest);
            return c;
        });
    } else if (Param.lActivaCajonCashlogySocket != 0 && conectorCashlogy) {
        g.cajonSocket = ganchoCajon(
            [this] { return std::make_unique<CajonCashlogySocket>(*conectorCashlogy); });
    }
}

} // namespace kuz::charging
