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
#include <QProgressBar>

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

namespace {
const QString kTituloCajon = QStringLiteral("Pantalla estado Cobro CashDro");
}

void frmCob2::creaPanelCajon()
{
    lEstadoCashDro = new QGroupBox(kTituloCajon, this);
    lEstadoCashDro->setObjectName(QStringLiteral("lEstadoCashDro"));
    placeTwips(lEstadoCashDro, 1320, 3900, 6360, 2280);
    // It stands over the payment keys: opaque and framed, so nothing shows through.
    lEstadoCashDro->setAutoFillBackground(true);
    lEstadoCashDro->setStyleSheet(QStringLiteral(
        "QGroupBox#lEstadoCashDro { background-color: palette(window); border: 2px solid "
        "palette(dark); margin-top: 0px; padding-top: 14px; } QGroupBox#lEstadoCashDro::title { "
        "subcontrol-origin: "
        "margin; left: 8px; padding: 0 4px; background-color: palette(window); }"));
    Label14 = new Label(QStringLiteral("Label14"), lEstadoCashDro);
    Label14->setCaption(QStringLiteral("Estado Operación: "));
    placeTwips(Label14, 240, 420, 2040, 420);
    txtEstado = new Label(QStringLiteral("txtEstado"), lEstadoCashDro);
    placeTwips(txtEstado, 2340, 420, 3840, 420);
    ProgressBar1 = new QProgressBar(lEstadoCashDro);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    placeTwips(ProgressBar1, 240, 960, 5940, 360);
    btnCancel = new TouchButton(
        QStringLiteral("btnCancel"), QStringLiteral("Cancelar Operación"), lEstadoCashDro);
    placeTwips(btnCancel, 1920, 1500, 2520, 600);
    lEstadoCashDro->hide();
    connect(btnCancel, &TouchButton::activated, this, &frmCob2::btnCancel_Click);
    connect(TimeOut, &FormTimer::timeout, this, &frmCob2::TimeOut_Timer);
    connect(Timer1, &FormTimer::timeout, this, &frmCob2::Timer1_Timer);
}

void frmCob2::muestraCajon(const CajonCobro &c)
{
    lEstadoCashDro->setTitle(kTituloCajon);
    btnCancel->setEnabled(true);
    txtEstado->setCaption(c.estado);
    ProgressBar1->setMaximum(c.maximo);
    ProgressBar1->setValue(std::min(c.progreso, c.maximo));
    if (c.visible) {
        lEstadoCashDro->show();
        lEstadoCashDro->raise();
    } else {
        lEstadoCashDro->hide();
    }
}

void frmCob2::muestraEspera(
    const QString &titulo, const QString &estado, std::function<void()> cancela)
{
    m_cancelaEspera = std::move(cancela);
    lEstadoCashDro->setTitle(titulo);
    txtEstado->setCaption(estado);
    // No measure of how long a fiscal service takes: the bar only shows the wait is alive.
    ProgressBar1->setRange(0, 0);
    btnCancel->setEnabled(bool(m_cancelaEspera));
    if (!m_enEspera) {
        m_enEspera = true;
        bloqueaTeclas(true);
    }
    lEstadoCashDro->show();
    lEstadoCashDro->raise();
    lEstadoCashDro->repaint();
}

void frmCob2::terminaEspera()
{
    if (!m_enEspera)
        return;
    m_enEspera = false;
    m_cancelaEspera = nullptr;
    lEstadoCashDro->hide();
    lEstadoCashDro->setTitle(kTituloCajon);
    ProgressBar1->setRange(0, 100);
    btnCancel->setEnabled(true);
    bloqueaTeclas(false);
}

void frmCob2::bloqueaTeclas(bool bloquea)
{
    if (!bloquea) {
        for (const QPointer<QWidget> &w : std::exchange(m_bloqueados, {}))
            if (w)
                w->setEnabled(true);
        return;
    }
    if (!m_bloqueados.isEmpty())
        return;
    // Everything but the panel: a key pressed meanwhile would write inside the close's
    // transaction or change the charge that the close has already taken.
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w != lEstadoCashDro && w->isEnabled()) {
            m_bloqueados << w;
            w->setEnabled(false);
        }
}

void frmCob2::btnCancel_Click()
{
    if (m_cajon) {
        m_cajon->cancela();
        return;
    }
    if (m_enEspera) {
        // Once: the wait ends through its close, which rolls back and says so.
        if (auto cancela = std::exchange(m_cancelaEspera, nullptr)) {
            btnCancel->setEnabled(false);
            txtEstado->setCaption(QStringLiteral("Cancelando..."));
            cancela();
        }
        return;
    }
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
    if (m_cajon || m_enEspera)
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
            cajon->alCambiar = [this, k = cajon.get()] { muestraCajon(*k); };
            return cajon;
        },
        [this](CajonCobro *c) {
            if (!c && m_cajon)
                muestraCajon(*m_cajon);
            m_cajon = c;
            // The wait runs the event loop: no second accept, no new tender meanwhile.
            bloqueaTeclas(c);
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
