/*
 * Drives a cash machine's web service one operation at a time, from buttons that send requests and
 * show what came back. Requests go through pide, which turns the HTTP answer into a Respuesta;
 * callers test contestada before they use the parsed part. The test sale is the one flow with
 * state: Command1_Click starts the operation, keeps its id in m_operacion and enables tEspera,
 * whose ticks poll until the machine reports the end or the countdown runs out. The enabled timer
 * is itself the sign that a sale is waiting, so the paths that cancel stop it through
 * terminaEspera before they call cancelaEnMaquina.
 */
#include "maintenance/frmCashDro.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "terminal/ConfigFile.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <curl/curl.h>

namespace kuz::maintenance {

using charging::RespuestaCashDro;
using charging::ServicioWebCashDro;
using platform::Label;
using platform::Modal;
using platform::TouchButton;

namespace {

const QString kPosId = QStringLiteral("Terminal1");
const QString kOperador = QStringLiteral("Zorvik");
const QString kErrorCancelar = QStringLiteral("Se ha producido un error al Cancelar la Operacion");
const QString kSinCashDro = QStringLiteral("No hay CashDro configurado");

// What the machine's refusal of a cancel means, "" for a code it does not explain.
QString motivoCancelacion(qint64 codigo)
{
    // The texts are UTF-8, one of them with an accent, so they are converted with fromUtf8 and not
    // as Latin-1. A code not in the table, such as -3, falls through to the empty string, and the
    // callers then leave the reason out.
    static const std::pair<qint64, const char *> kCodigos[] = {
        { -1, "Usuario/password incorrectos" },
        { -2, "No hay operacion ejecutandose" },
        { -99, "Parametro incorrectos" },
        { -999, "El Servicio CashDro está parado" },
    };
    for (const auto &[c, texto] : kCodigos)
        if (c == codigo)
            return QString::fromUtf8(texto);
    return {};
}

// Why no answer came, in the person's words: one text for each kind of failure of the HTTP
// client, never its own English.
QString faltaRespuesta(const platform::HttpResponse &h)
{
    if (h.cancelled)
        return QStringLiteral("Petición al CashDro cancelada");
    switch (h.errorCode) {
    case CURLE_OPERATION_TIMEDOUT:
        return QStringLiteral("El CashDro no ha respondido a tiempo");
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("No se ha podido conectar con el CashDro: compruebe que está "
                              "encendido y en la red");
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return QStringLiteral("No se encuentra el CashDro en la red: revise su dirección");
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        return QStringLiteral("La dirección del CashDro no es válida");
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return QStringLiteral("No se ha podido establecer la conexión segura con el CashDro: "
                              "revise su certificado");
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        return QStringLiteral("El CashDro ha cortado la comunicación");
    default:
        return QStringLiteral("Error de comunicación con el CashDro");
    }
}

std::pair<QString, QString> clave(const char *nombre, const QString &valor)
{
    return { QLatin1String(nombre), valor };
}

int caja(const QString &texto, QMessageBox::Icon icono = QMessageBox::NoIcon)
{
    return Modal::msgBox(texto, QCoreApplication::applicationName(), icono);
}

} // namespace

// Only declared in the header and completed here, so the layout of an answer can change without
// touching the window's users. A default one means that no valid answer came, which is what pide
// returns when no address is configured.
struct frmCashDro::Respuesta
{
    bool contestada = false; // status 200 and a JSON object with its "code"
    QString cuerpo;
    RespuestaCashDro leida;
};

frmCashDro::frmCashDro()
    : platform::Form(QStringLiteral("frmCashDro"))
    , m_servicio(ServicioWebCashDro::deParametros())
{
    setWindowTitle(QStringLiteral("Prueba CashDro"));
    setSizeTwips(10800, 6240);
    bool ok = false;
    // The longest wait, in seconds, is configurable. Text that is not a number, 0 and negatives
    // fall back to 120, while " 45 " is trimmed and gives 45. The value doubles as a count of
    // ticks, since the timer fires once a second.
    const int espera
        = terminal::LeeIni(QStringLiteral("EsperaOperacionCashDroSegundos"), QStringLiteral("120"))
              .trimmed()
              .toInt(&ok);
    m_esperaMaxima = ok && espera > 0 ? espera : 120;

    // Builds one button of the left column and ties it to its handler. The tops passed below step
    // by 720 twips, 600 of button and 120 of gap.
    auto boton
        = [this](const char *nombre, const QString &texto, int top, void (frmCashDro::*f)()) {
              auto *b = new TouchButton(QLatin1String(nombre), texto, this);
              placeTwips(b, 240, top, 4800, 600);
              connect(b, &TouchButton::activated, this, f);
              return b;
          };
    Command1 = boton(
        "Command1", QStringLiteral("Prueba Venta 0,20€ "), 240, &frmCashDro::Command1_Click);
    Command2 = boton("Command2", QStringLiteral("RETIRADA"), 960, &frmCashDro::Command2_Click);
    Command3 = boton("Command3", QStringLiteral("CONSULTAR OPERACION EN EJECUCION"), 1680,
        &frmCashDro::Command3_Click);
    Command4 = boton("Command4", QStringLiteral("CONSULTAR OPERACIONES PENDIENTES"), 2400,
        &frmCashDro::Command4_Click);
    Command5 = boton(
        "Command5", QStringLiteral("Test Diagnostico CashDro"), 3120, &frmCashDro::Command5_Click);
    Command6 = boton(
        "Command6", QStringLiteral("CANCELAR OPERACION"), 3840, &frmCashDro::Command6_Click);
    Command7
        = boton("Command7", QStringLiteral("Prueba Código"), 4560, &frmCashDro::Command7_Click);
    nOperacion = new platform::TextField(QStringLiteral("nOperacion"), this);
    placeTwips(nOperacion, 5280, 3900, 1800, 480);
    bCancelaEspera = new TouchButton(
        QStringLiteral("bCancelaEspera"), QStringLiteral("Cancelar Espera"), this);
    placeTwips(bCancelaEspera, 5280, 240, 2400, 600);
    bCancelaEspera->setEnabled(false);
    connect(bCancelaEspera, &TouchButton::activated, this, &frmCashDro::bCancelaEspera_Click);
    txtResultado = new platform::TextField(QStringLiteral("txtResultado"), this);
    txtResultado->setReadOnly(true);
    placeTwips(txtResultado, 240, 5400, 10320, 480);
    if (m_servicio.base.isEmpty())
        txtResultado->setText(kSinCashDro);
    // A touch terminal has no other way out.
    bSalir = new TouchButton(QStringLiteral("bSalir"), QStringLiteral("Salir"), this);
    placeTwips(bSalir, 8160, 4560, 2400, 600);
    connect(bSalir, &TouchButton::activated, this, &frmCashDro::reject);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    placeTwips(Frame1, 5280, 960, 5280, 2760);
    auto fila = [this](const QString &titulo, const char *nombre, const QString &valor, int top) {
        auto *t = new Label(QStringLiteral("t") + QLatin1String(nombre), Frame1);
        t->setCaption(titulo);
        placeTwips(t, 120, top, 1200, 300);
        auto *v = new Label(QLatin1String(nombre), Frame1);
        v->setCaption(valor);
        placeTwips(v, 1380, top, 3780, 300);
        return v;
    };
    // The password stays out of sight.
    lIp = fila(QStringLiteral("Ip CashDro"), "lIp", m_servicio.base, 300);
    // The address under its caption, across the frame.
    placeTwips(lIp, 120, 600, 5040, 300);
    lUser = fila(QStringLiteral("User"), "lUser", m_servicio.usuario, 1140);
    lPassword = fila(QStringLiteral("Password"), "lPassword", QStringLiteral("****"), 1680);
    lPosID = fila(QStringLiteral("PosID"), "lPosID", kPosId, 2220);

    tEspera = new platform::FormTimer(QStringLiteral("tEspera"), this);
    tEspera->setInterval(1000);
    connect(tEspera, &platform::FormTimer::timeout, this, &frmCashDro::tEspera_Timer);
    centreOnScreen();
}

// Sends one operation and sorts the outcome into three: no answer, an answer that cannot be read,
// and a valid one. Only the last sets contestada. A code that reports a refusal still counts as
// answered, so callers that care compare leida.code with 1.
frmCashDro::Respuesta frmCashDro::pide(
    const QString &operacion, const ServicioWebCashDro::Claves &claves, bool resultado)
{
    Respuesta r;
    if (m_servicio.base.isEmpty()) {
        // Without an address the request would go to no machine at all.
        txtResultado->setText(kSinCashDro);
        caja(kSinCashDro, QMessageBox::Warning);
        return r;
    }
    const auto h = m_servicio.llama(operacion, claves);
    r.cuerpo = QString::fromUtf8(h.body);
    if (h.transportOk && h.status == 200) {
        r.leida = charging::LeeRespuestaCashDro(h.body);
        r.contestada = r.leida.leida;
    }
    // Passing false leaves the earlier text in view, as the once-a-second polls do. A 404 shows as
    // "404", a good answer as "200", and a 200 whose body cannot be read gets its own text.
    if (resultado) {
        if (!h.transportOk)
            txtResultado->setText(faltaRespuesta(h));
        else if (h.status == 200 && !r.contestada)
            txtResultado->setText(QStringLiteral("200 - La respuesta del CashDro no es válida"));
        else
            txtResultado->setText(QString::number(h.status));
    }
    return r;
}

void frmCashDro::cajaRespuesta(const Respuesta &r)
{
    if (r.contestada)
        caja(r.cuerpo);
}

void frmCashDro::Command1_Click()
{
    if (esperando())
        return;
    auto claves = m_servicio.credenciales();
    // The value of parameters is itself JSON text. Its amount 020 is the 0,20 € named on the
    // button.
    claves << clave("type", QStringLiteral("4")) << clave("posid", kPosId)
           << clave("parameters", QStringLiteral("{\"amount\":\"020\"}"))
           << clave("posuser", kOperador);
    const Respuesta inicio = pide(QStringLiteral("startOperation"), claves, true);
    // Without an operation there is nothing to wait for.
    if (!inicio.contestada)
        return;
    m_operacion = inicio.leida.data.trimmed().toLongLong();
    auto acuse = m_servicio.credenciales();
    acuse << clave("operationId", QString::number(m_operacion));
    cajaRespuesta(pide(QStringLiteral("acknowledgeOperationId"), acuse, false));
    // The countdown starts only after the acknowledgement has been sent, and the timer is enabled
    // last, once the id and the count are set for the first tick.
    m_esperaRestante = m_esperaMaxima;
    Command1->setEnabled(false);
    bCancelaEspera->setEnabled(true);
    tEspera->setEnabled(true);
}

// One poll per tick. A poll that fails is not fatal: it uses up one tick of the countdown and the
// next one tries again.
void frmCashDro::tEspera_Timer()
{
    if (!esperando())
        return;
    ServicioWebCashDro::Claves claves { clave("operationId", QString::number(m_operacion)) };
    claves << m_servicio.credenciales();
    const Respuesta r = pide(QStringLiteral("askOperation"), claves, false);
    // The data field holds JSON text of its own, parsed here a second time:
    // {"operation":{"state":"F"}} ends the wait. Any other state, or no object at all, counts as
    // still running.
    const auto operacion = platform::LeeJSON(r.leida.data)["operation"];
    if (r.contestada && operacion.isObject() && operacion["state"].toString() == u"F") {
        // Stopped before the next request and its box, so no further tick can poll an operation
        // that has already ended.
        terminaEspera();
        auto importada = m_servicio.credenciales();
        importada << clave("operationId", u' ' + QString::number(m_operacion));
        cajaRespuesta(pide(QStringLiteral("setoperationImported"), importada, false));
        return;
    }
    // With 120 the first 119 ticks return here, and the 120th brings the count to 0 and gives the
    // sale up.
    if (--m_esperaRestante > 0)
        return;
    terminaEspera();
    cancelaEnMaquina();
    caja(QStringLiteral("La operación %1 no ha terminado tras %2 segundos de espera")
             .arg(m_operacion)
             .arg(m_esperaMaxima),
        QMessageBox::Warning);
}

void frmCashDro::bCancelaEspera_Click()
{
    terminaEspera();
    cancelaEnMaquina();
}

void frmCashDro::cancelaEnMaquina()
{
    // The machine would go on waiting for the test sale's coins.
    auto claves = m_servicio.credenciales();
    claves << clave("operationId", QString::number(m_operacion))
           << clave("type", QStringLiteral("2"));
    const Respuesta r = pide(QStringLiteral("finishOperation"), claves, true);
    if (!r.contestada)
        return;
    // Code 1 is the machine's acceptance. Any other adds its reason if there is one: -2 for
    // operation 57 reads "No se ha podido cancelar la operación 57 en el CashDro: No hay operacion
    // ejecutandose".
    if (r.leida.code == 1) {
        txtResultado->setText(
            QStringLiteral("Operación %1 cancelada en el CashDro").arg(m_operacion));
        return;
    }
    QString texto
        = QStringLiteral("No se ha podido cancelar la operación %1 en el CashDro").arg(m_operacion);
    const QString motivo = motivoCancelacion(r.leida.code);
    if (!motivo.isEmpty())
        texto += QStringLiteral(": ") + motivo;
    caja(texto, QMessageBox::Critical);
}

// Undoes the three settings made at the end of Command1_Click and tells the machine nothing.
// Afterwards esperando() is false, so a late tick or a second exit does nothing; m_operacion stays
// set for the cancel that may follow.
void frmCashDro::terminaEspera()
{
    tEspera->setEnabled(false);
    bCancelaEspera->setEnabled(false);
    Command1->setEnabled(true);
}

// The operation started here is neither stored nor polled, so m_operacion and the timer remain the
// test sale's alone.
void frmCashDro::Command2_Click()
{
    auto claves = m_servicio.credenciales();
    claves << clave("type", QStringLiteral("4")) << clave("posid", kPosId)
           << clave("posuser", kOperador);
    cajaRespuesta(pide(QStringLiteral("startOperation"), claves, false));
}

void frmCashDro::Command3_Click()
{
    cajaRespuesta(pide(QStringLiteral("askOperationExecuting"), m_servicio.credenciales(), true));
}

void frmCashDro::Command4_Click()
{
    // The test goes first: without a valid answer to it the pending operations are not asked for.
    // The second request leaves txtResultado alone, so it goes on showing the status of the test.
    const Respuesta prueba = pide(QStringLiteral("doTest"), m_servicio.credenciales(), true);
    if (!prueba.contestada)
        return;
    cajaRespuesta(prueba);
    auto claves = m_servicio.credenciales();
    claves << clave("terminal", kPosId) << clave("importManualOperations", QStringLiteral("False"));
    cajaRespuesta(pide(QStringLiteral("askPendingOperations"), claves, false));
}

void frmCashDro::Command5_Click()
{
    cajaRespuesta(pide(QStringLiteral("getDiagnosis"), {}, true));
}

void frmCashDro::Command6_Click()
{
    auto claves = m_servicio.credenciales();
    // The id is the text typed in nOperacion, sent as it is, so an operation other than the test
    // sale's can be cancelled.
    claves << clave("operationId", nOperacion->text()) << clave("type", QStringLiteral("2"));
    const Respuesta r = pide(QStringLiteral("finishOperation"), claves, false);
    if (!r.contestada)
        return;
    if (r.leida.code == 1) {
        caja(QStringLiteral("Cancelacion Correcta"), QMessageBox::Warning);
        return;
    }
    caja(kErrorCancelar, QMessageBox::Critical);
    const QString motivo = motivoCancelacion(r.leida.code);
    if (!motivo.isEmpty())
        caja(motivo, QMessageBox::Critical);
}

void frmCashDro::Command7_Click()
{
    const Respuesta r = pide(QStringLiteral("getDiagnosis"), {}, true);
    if (!r.contestada)
        return;
    cajaRespuesta(r);
    caja(QString::number(r.leida.code));
    if (r.leida.code != 1)
        caja(QStringLiteral("No hay Conexion con el Cajón, verifique la Red"),
            QMessageBox::Critical);
}

// Closing the window and the Salir button arrive by different functions, and both must give up the
// wait. If one leads to the other, the second call finds the timer stopped and does not cancel
// again.
void frmCashDro::closeEvent(QCloseEvent *event)
{
    dejaLaEspera();
    Form::closeEvent(event);
}

void frmCashDro::reject()
{
    dejaLaEspera();
    Form::reject();
}

void frmCashDro::dejaLaEspera()
{
    // Leaving the window while the test sale waits cancels it, as "Cancelar Espera" does.
    if (!esperando())
        return;
    terminaEspera();
    cancelaEnMaquina();
}

void frmCashDro::muestraModal(QWidget *frm)
{
    platform::Forms::runOnce<frmCashDro>(frm);
}

} // namespace kuz::maintenance
