// The cash-machine status panel of the charging window, its cancel button and timers, and the
// hooks through which the close has a machine collect the cash.
#include "charging/frmCob2.h"

#include "charging/CajonCashDro.h"
#include "charging/ConectorCashlogy.h"
#include "platform/forms/Modal.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/TerminalParams.h"

#include <QApplication>

#include <utility>

namespace kuz::charging {

using namespace platform;

// Gives the caption for a socket state. conError matters only for an unconnected socket, where it
// tells a failed connection from one with no error on record. States without a case, such as the
// host lookup, take the default text.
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
    // The panel comes first because the four pointers below are taken from it: they refer to the
    // panel's own widgets, not to copies.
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
    // Cancelling goes from the nearest to the farthest: a collection under way, then a wait, then
    // the machine itself. The first two return without hiding the panel.
    if (CajonCobro *c = lEstadoCashDro->cajonEnCurso()) {
        c->cancela();
        return;
    }
    if (lEstadoCashDro->cancelaEspera())
        return;
    // No sale in hand: the machine is told all the same where it listens.
    if (terminal::Param.lActivaCajonCashDro != 0 && terminal::Param.lActivaCajonCashlogy == 0) {
        // Built from the parameters just for this cancel, and gone at the end of the branch.
        CajonCashDro cajon(ServicioWebCashDro::deParametros());
        cajon.mensaje = mensajeCajon();
        cajon.cancela();
    } else if (terminal::Param.lActivaCajonCashlogySocket != 0
        && terminal::Param.lActivaCajonCashlogy == 0 && conectorCashlogy
        && conectorCashlogy->socket()
        && conectorCashlogy->socket()->state() == QAbstractSocket::ConnectedState) {
        // Reached only with a connector, a socket and the connected state, so nothing is written
        // to a socket that is still connecting or closing.
        conectorCashlogy->socket()->write("#!#");
    }
    lEstadoCashDro->hide();
}

void frmCob2::reject()
{
    // While a machine is collecting or a wait is open, a request to close the window is ignored.
    if (lEstadoCashDro->cajonEnCurso() || enEspera())
        return;
    Form::reject();
}

void frmCob2::TimeOut_Timer()
{
    lTiempoAgotado = true;
    terminal::AvisoPrueba(QStringLiteral("Time Out"), windowTitle());
}

void frmCob2::Timer1_Timer()
{
    // Pending events run before the connector is read, so the caption shows the state they leave.
    // They may also run other handlers of this window.
    QApplication::processEvents();
    QTcpSocket *s = conectorCashlogy ? conectorCashlogy->socket() : nullptr;
    // Qt reports UnknownSocketError when no error has occurred, hence that comparison.
    txtZoom->setCaption(s
            ? TextoEstadoSocket(s->state(), s->error() != QAbstractSocket::UnknownSocketError)
            : TextoEstadoSocket(QAbstractSocket::UnconnectedState, false));
}

std::function<int(
    const QString &, const QString &, QMessageBox::Icon, QMessageBox::StandardButtons)>
frmCob2::mensajeCajon()
{
    // Captures nothing, so the function stays valid after this window is gone.
    return [](const QString &t, const QString &titulo, QMessageBox::Icon i,
               QMessageBox::StandardButtons b) { return Modal::msgBox(t, titulo, i, b); };
}

void frmCob2::ponGanchosCajon(data::GanchosCierre &g)
{
    lEstadoCashDro->ponGanchosCajon(g, conectorCashlogy);
}

} // namespace kuz::charging
