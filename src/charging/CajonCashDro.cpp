#include "charging/CajonCashDro.h"

#include "common/Rutas.h"
#include "platform/text/Json.h"
#include "terminal/ConfigFile.h"
#include "terminal/TerminalParams.h"

#include <QUrl>

namespace kuz::charging {

using platform::HttpRequest;
using platform::HttpResponse;
using platform::ValorJSON;

namespace {

const QString &kTitulo = kTituloCashDro;
const QString kSinConexion = QStringLiteral("Error no hay conexión con el Cajón CashDro");

QString codifica(const QString &v)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(v));
}

int segundosIni(const QString &clave, int defecto)
{
    bool ok = false;
    const int s = terminal::LeeIni(clave, QString::number(defecto)).trimmed().toInt(&ok);
    return ok && s > 0 ? s : defecto;
}

QString texto(const ValorJSON &v)
{
    if (v.isText())
        return v.toString();
    if (v.isNumber())
        return v.toDecimal().toString();
    return {};
}

} // namespace

QString ServicioWebCashDro::direccion(const QString &operacion, const Claves &claves) const
{
    QString url = base.trimmed() + QStringLiteral("?operation=") + codifica(operacion);
    for (const auto &[clave, valor] : claves)
        url += u'&' + clave + u'=' + codifica(valor);
    return url;
}

QString ServicioWebCashDro::direccionVisible(const QString &operacion, const Claves &claves) const
{
    QString url = base.trimmed() + QStringLiteral("?operation=") + codifica(operacion);
    for (const auto &[clave, valor] : claves)
        url += u'&' + clave + u'='
            + (clave == u"password" ? QString(std::max<qsizetype>(valor.size(), 1), u'*')
                                    : codifica(valor));
    return url;
}

ServicioWebCashDro::Claves ServicioWebCashDro::credenciales() const
{
    return { { QStringLiteral("name"), usuario }, { QStringLiteral("password"), clave } };
}

HttpResponse ServicioWebCashDro::llama(const QString &operacion, const Claves &claves) const
{
    HttpRequest r;
    r.url = direccion(operacion, claves);
    r.headers = { { "Content-Type", "text/json" } };
    r.caFile = certificados;
    r.connectTimeoutMs = std::min(conexionMs, esperaMs);
    r.timeoutMs = esperaMs;
    return platform::Http::send(r);
}

ServicioWebCashDro ServicioWebCashDro::deParametros()
{
    ServicioWebCashDro s;
    // "0", the value of a key never set, is no machine: nothing is sent to a host named "0".
    if (!common::ParametroSinIndicar(terminal::Param.lServidorWEBCashDro))
        s.base = terminal::Param.lServidorWEBCashDro.trimmed();
    s.usuario = terminal::Param.lUserCashDro.trimmed();
    s.clave = terminal::Param.lUserPasswordCashDro;
    s.certificados = terminal::LeeIni(QStringLiteral("CertificadosCashDro"), QString()).trimmed();
    s.conexionMs = segundosIni(QStringLiteral("ConexionCashDroSegundos"), 5) * 1000;
    s.esperaMs = segundosIni(QStringLiteral("EsperaCashDroSegundos"), 15) * 1000;
    return s;
}

RespuestaCashDro LeeRespuestaCashDro(const QByteArray &cuerpo)
{
    RespuestaCashDro r;
    const QString t = QString::fromUtf8(cuerpo).trimmed();
    if (!t.startsWith(u'{'))
        return r;
    const ValorJSON raiz = platform::LeeJSON(t);
    bool ok = false;
    r.code = raiz["code"].toLongLong(&ok);
    if (!raiz.isObject() || !ok)
        return r;
    r.leida = true;
    r.data = texto(raiz["data"]);
    return r;
}

bool FinalizaOperacionCashDro(
    const ServicioWebCashDro &s, qint64 id, const std::function<void(const QString &)> &mensaje)
{
    if (id == -1)
        return false;
    auto claves = s.credenciales();
    claves << std::pair { QStringLiteral("operationId"), QString::number(id) }
           << std::pair { QStringLiteral("type"), QStringLiteral("2") };
    const HttpResponse h = s.llama(QStringLiteral("finishOperation"), claves);
    if (!h.transportOk || h.status != 200)
        return false;
    const RespuestaCashDro r = LeeRespuestaCashDro(h.body);
    if (r.leida && r.code == 1)
        return true;
    if (mensaje)
        mensaje(QStringLiteral("No hay Conexion con el Cajón, verifique la Red"));
    return false;
}

CancelacionCashDro CancelaOperacionCashDro(const ServicioWebCashDro &s,
    const std::function<void(const QString &, QMessageBox::Icon)> &mensaje)
{
    const auto di = [&](const QString &t, QMessageBox::Icon i) {
        if (mensaje)
            mensaje(t, i);
    };
    const QString ilegible = QStringLiteral("El Cajón CashDro ha dado una respuesta que no se "
                                            "puede leer: la operación no se ha cancelado.");
    const HttpResponse h = s.llama(QStringLiteral("askOperationExecuting"), s.credenciales());
    qint64 id = 0;
    if (h.transportOk && h.status == 200) {
        const RespuestaCashDro r = LeeRespuestaCashDro(h.body);
        const ValorJSON datos = platform::LeeJSON(r.data);
        if (!r.leida || !datos.isObject()) {
            di(ilegible, QMessageBox::Critical);
            return CancelacionCashDro::Ilegible;
        }
        id = datos["OperationId"].toLongLong();
    }
    if (id == -1)
        return CancelacionCashDro::SinOperacion;
    auto claves = s.credenciales();
    claves << std::pair { QStringLiteral("operationId"), QString::number(id) }
           << std::pair { QStringLiteral("type"), QStringLiteral("2") };
    const HttpResponse fin = s.llama(QStringLiteral("finishOperation"), claves);
    if (!fin.transportOk)
        return CancelacionCashDro::SinRespuesta;
    if (fin.status != 200)
        return CancelacionCashDro::SinEstado200;
    const RespuestaCashDro r = LeeRespuestaCashDro(fin.body);
    if (!r.leida) {
        di(ilegible, QMessageBox::Critical);
        return CancelacionCashDro::Ilegible;
    }
    if (r.code == 1) {
        di(QStringLiteral("Cancelacion Correcta"), QMessageBox::Warning);
        return CancelacionCashDro::Cancelada;
    }
    di(QStringLiteral("Se ha producido un error al Cancelar la Operacion"), QMessageBox::Critical);
    const QString motivo = r.code == -1 ? QStringLiteral("Usuario/password incorrectos")
        : r.code == -2                  ? QStringLiteral("No hay operacion ejecutandose")
        : r.code == -99                 ? QStringLiteral("Parametro incorrectos")
        : r.code == -999                ? QStringLiteral("El Servicio CashDro está parado")
                                        : QString();
    if (!motivo.isEmpty())
        di(motivo, QMessageBox::Critical);
    return CancelacionCashDro::Rehusada;
}

CajonCashDro::CajonCashDro(ServicioWebCashDro servicio)
    : m_s(std::move(servicio))
{
    m_sondeo.setSingleShot(true);
    connect(&m_sondeo, &QTimer::timeout, this, &CajonCashDro::sondea);
}

void CajonCashDro::falla(const QString &aviso)
{
    m_fallida = true;
    if (m_aviso.isEmpty())
        m_aviso = aviso;
    oculta();
}

void CajonCashDro::inicia(const PeticionCajon &p)
{
    progreso = 0;
    maximo = 100;
    OperacionAnulada = false;
    m_id = -1;
    m_terminada = false;
    panel(QStringLiteral("Conectando con Cajón..."));
    (void)m_s.llama(QStringLiteral("doTest"), m_s.credenciales());

    panel(QStringLiteral("Peticion Venta..."));
    auto claves = m_s.credenciales();
    claves << std::pair { QStringLiteral("type"), QStringLiteral("4") }
           << std::pair { QStringLiteral("posid"), QStringLiteral("Terminal1") }
           << std::pair { QStringLiteral("parameters"),
                  QStringLiteral("{\"amount\":\"%1\"}").arg(CentimosCajon(p.efectivo)) }
           << std::pair { QStringLiteral("posuser"), QStringLiteral("Zorvik") };
    const HttpResponse inicio = m_s.llama(QStringLiteral("startOperation"), claves);
    if (!inicio.transportOk) {
        falla(kSinConexion);
        return acaba();
    }
    if (inicio.status != 200) {
        falla({});
        return acaba();
    }
    if (modoPrueba)
        muestraMensaje(QStringLiteral("Envio: ")
                + m_s.direccionVisible(QStringLiteral("startOperation"), claves)
                + QStringLiteral("        Respuesta: ") + QString::fromUtf8(inicio.body),
            kTitulo);
    const RespuestaCashDro r = LeeRespuestaCashDro(inicio.body);
    if (!r.leida) {
        falla(kSinConexion);
        return acaba();
    }
    bool ok = false;
    const qint64 id = r.data.trimmed().toLongLong(&ok);
    if (r.code != 1 || !ok) {
        falla(QStringLiteral("Fallo en la venta:") + r.data);
        return acaba();
    }
    m_id = id;
    avanza(25);

    auto ack = m_s.credenciales();
    ack << std::pair { QStringLiteral("operationId"), QString::number(m_id) };
    const HttpResponse acuse = m_s.llama(QStringLiteral("acknowledgeOperationId"), ack);
    // The operation runs on the machine from here: an acknowledge that got no answer, or one
    // that does not read, is no refusal, and polling follows it as it follows any other status.
    if (acuse.transportOk && acuse.status == 200) {
        const RespuestaCashDro a = LeeRespuestaCashDro(acuse.body);
        if (a.leida && a.code == 1) {
            avanza(25);
        } else if (a.leida) {
            FinalizaOperacionCashDro(m_s, m_id,
                [this](const QString &t) { muestraMensaje(t, kTitulo, QMessageBox::Critical); });
            falla(QStringLiteral("Fallo en la venta:") + a.data);
            return acaba();
        }
    }
    sondea();
}

void CajonCashDro::sondea()
{
    if (fin())
        return;
    QList<std::pair<QString, QString>> claves { { QStringLiteral("operationId"),
        QString::number(m_id) } };
    claves << m_s.credenciales();
    const HttpResponse h = m_s.llama(QStringLiteral("askOperation"), claves);
    // The customer may be feeding cash while a poll goes unanswered (a dropped connection, a
    // reply past EsperaCashDroSegundos) or answers what does not read: the operation still
    // runs on the machine, so the next poll asks again, up to the wait's own bound.
    if (h.transportOk && h.status == 200) {
        const RespuestaCashDro r = LeeRespuestaCashDro(h.body);
        const ValorJSON operacion = platform::LeeJSON(r.data)["operation"];
        const QString estadoOp
            = r.leida && operacion.isObject() ? texto(operacion["state"]) : QString();
        if (estadoOp == u"F") {
            m_terminada = true;
            panel(QStringLiteral("Venta "));
            avanza(25);
            return acaba();
        }
        if (estadoOp == u"I") {
            falla(QStringLiteral("Id Operacion: %1 / Operacion Inexistente").arg(m_id));
            return acaba();
        }
    }
    // Still running, or no answer worth reading: the next poll after a pause, in which the
    // cancel button can run.
    m_sondeo.start(intervaloMs);
}

void CajonCashDro::acaba()
{
    if (fin())
        return;
    if (modoPrueba)
        muestraMensaje(
            QStringLiteral("Estado: True Id_operacion: %1   OperacionAnulada : %2")
                .arg(m_id)
                .arg(OperacionAnulada ? QStringLiteral("True") : QStringLiteral("False")),
            kTitulo);
    FinCajon f;
    if (OperacionAnulada) {
        oculta();
        f.tipo = FinCajon::Cancelado;
        f.aviso = { QStringLiteral("Cancelacion Correcta: el tique no se ha cerrado."), kTitulo };
        return termina(f);
    }
    // Only an operation the machine reported finished is taken over: one still running would
    // be finished by the machine with the money and no sale to hold it.
    if (m_terminada) {
        auto claves = m_s.credenciales();
        // The service reads the id after one blank.
        claves << std::pair { QStringLiteral("operationId"),
            QLatin1Char(' ') + QString::number(m_id) };
        const HttpResponse h = m_s.llama(QStringLiteral("setoperationImported"), claves);
        if (modoPrueba)
            muestraMensaje(m_s.direccionVisible(QStringLiteral("setoperationImported"), claves)
                    + QStringLiteral("\nEstado: ") + QString::number(h.status),
                kTitulo);
        if (h.transportOk && h.status == 200) {
            const RespuestaCashDro r = LeeRespuestaCashDro(h.body);
            if (modoPrueba)
                muestraMensaje(QStringLiteral("Respuesta: ") + QString::fromUtf8(h.body)
                        + QStringLiteral("        Code: ") + QString::number(r.code),
                    kTitulo);
            if (r.leida && r.code == 1) {
                avanza(25);
                if (modoPrueba && !m_fallida)
                    muestraMensaje(QStringLiteral("Cobro OK"), kTitulo);
            } else {
                if (modoPrueba)
                    muestraMensaje(QStringLiteral("Cobro ERROR "), kTitulo);
                falla(QStringLiteral("El cajón CashDro no ha dado el cobro por bueno: el tique no "
                                     "se ha cerrado."));
            }
        }
    }
    if (m_fallida) {
        f.tipo = FinCajon::Rehusado;
        f.aviso = { m_aviso, kTitulo };
        return termina(f);
    }
    f.tipo = FinCajon::Pagado;
    termina(f);
}

void CajonCashDro::cancela()
{
    const CancelacionCashDro r = CancelaOperacionCashDro(
        m_s, [this](const QString &t, QMessageBox::Icon i) { muestraMensaje(t, kTitulo, i); });
    if (r == CancelacionCashDro::Cancelada) {
        oculta();
        OperacionAnulada = true;
    }
}

void CajonCashDro::agotado(int segundos)
{
    // Polling is given up: the operation is finished at the machine, so that it takes no more
    // cash for a sale that will not close.
    m_sondeo.stop();
    if (!FinalizaOperacionCashDro(m_s, m_id) && m_id != -1)
        qWarning("Cajón CashDro: la operación %lld no se ha podido terminar en el cajón", m_id);
    CajonCobro::agotado(segundos);
}

} // namespace kuz::charging
