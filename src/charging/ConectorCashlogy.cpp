#include "charging/ConectorCashlogy.h"

#include "common/Rutas.h"
#include "platform/core/Clock.h"
#include "platform/core/Shell.h"
#include "platform/core/Sistema.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/TerminalParams.h"

#include <QFileInfo>
#include <QProcess>

namespace kuz::charging {

namespace {

const QString kTitulo = QStringLiteral("Cajón Cashlogy");

std::optional<qint64> entero(const QString &t)
{
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || t.isEmpty() || t.startsWith(u'+') || t.startsWith(u' '))
        return std::nullopt;
    return n;
}

// A reply is whole once it ends in "#" with its fields: a result carries its paid and change
// amounts, the greeting "#0#2.01#" and the errors their own.
bool completa(const QString &r)
{
    if (!r.endsWith(u'#') || r.size() < 2)
        return false;
    const QStringList campos = r.mid(1, r.size() - 2).split(u'#');
    if (r.startsWith(QLatin1String("#0#")))
        return campos.size() >= 3 || (campos.size() == 2 && !entero(campos[1]));
    if (r.startsWith(QLatin1String("#ER:GENERIC#")))
        return campos.size() >= 2;
    return true;
}

} // namespace

QString PeticionVentaSocketCashlogy(int ticket, const QString &mesa, Importe efectivo)
{
    return QStringLiteral("#C#%1#%2#%3#0#0#0#0#1#1#0#0#")
        .arg(ticket)
        .arg(mesa.trimmed(), CentimosCajon(efectivo));
}

std::optional<ResultadoCashlogy> LeeResultadoCashlogy(const QString &s)
{
    if (!s.startsWith(QLatin1String("#0#")))
        return std::nullopt;
    const qsizetype p = s.indexOf(u'#', 3);
    if (p < 0)
        return std::nullopt;
    const QString resto = s.mid(p);
    const qsizetype q = resto.indexOf(u'#', 1);
    if (q < 0)
        return std::nullopt;
    const auto pagado = entero(s.mid(3, p - 3));
    const auto cambio = entero(resto.mid(1, q - 1));
    if (!pagado || !cambio)
        return std::nullopt;
    return ResultadoCashlogy { ImporteDeCentimos(*pagado), ImporteDeCentimos(*cambio) };
}

int IntervaloReconexionConector()
{
    bool ok = false;
    const int s
        = terminal::LeeIni(QStringLiteral("ReconexionConectorSegundos"), QStringLiteral("5"))
              .toInt(&ok);
    return ok && s >= 0 ? s : 5;
}

bool PreguntaEsperaOcupado()
{
    return platform::Modal::msgBox(QStringLiteral("EL CAJÓN ESTA OCUPADO CON OTRA OPERACION"),
               QStringLiteral("DESEA ESPERAR A QUE TERMINE LA OPERACION?"), QMessageBox::NoIcon,
               QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

ConectorCashlogy::ConectorCashlogy(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    if (!m_socket)
        return;
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        if (!std::exchange(m_saludoPendiente, false))
            return;
        m_socket->write("#I#");
        m_socket->flush();
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this,
        [this](QAbstractSocket::SocketError) { m_saludoPendiente = false; });
}

void ConectorCashlogy::llegada(const QByteArray &datos)
{
    // The connector's replies are a few fields long: one that grows past any of them with no
    // closing mark is no reply, and is not kept.
    if (m_pendiente.size() + datos.size() > kMaxRespuesta) {
        qWarning("Conector Cashlogy: respuesta de más de %d caracteres sin terminar; se descarta",
            int(kMaxRespuesta));
        m_pendiente.clear();
        return;
    }
    m_pendiente += QString::fromLatin1(datos);
    // A fragment that does not begin a reply is the tail of one already read.
    if (!m_pendiente.startsWith(u'#')) {
        qWarning("Conector Cashlogy: resto de respuesta descartado: %s", qPrintable(m_pendiente));
        m_pendiente.clear();
        return;
    }
    if (!completa(m_pendiente))
        return;
    replica(std::exchange(m_pendiente, QString()));
}

bool ConectorCashlogy::enIntervalo(const QDateTime &ultimo) const
{
    if (!ultimo.isValid())
        return false;
    // A clock set back counts as the interval gone.
    const qint64 pasado = ultimo.msecsTo(platform::Clock::now());
    return pasado >= 0 && pasado < qint64(intervaloReconexion) * 1000;
}

bool ConectorCashlogy::conecta()
{
    if (!m_socket)
        return false;
    switch (m_socket->state()) {
    case QAbstractSocket::ConnectedState:
    case QAbstractSocket::HostLookupState:
    case QAbstractSocket::ConnectingState:
        return false;
    default:
        break;
    }
    if (enIntervalo(m_ultimoIntento))
        return false;
    bool ok = false;
    const int puerto = terminal::Param.lPuertoCajonCashlogy.trimmed().toInt(&ok);
    if (!ok || puerto <= 0 || puerto > 65535) {
        qWarning("Conector del cajón: puerto no válido \"%s\"",
            qPrintable(terminal::Param.lPuertoCajonCashlogy));
        return false;
    }
    m_ultimoIntento = platform::Clock::now();
    // "0" would reach this very machine (0.0.0.0), not the connector.
    if (common::ParametroSinIndicar(terminal::Param.lIpCajonCashlogy)) {
        qWarning("Conector del cajón: sin dirección (lIpCajonCashlogy)");
        return false;
    }
    m_socket->abort();
    conectado = false;
    m_saludoPendiente = true;
    m_socket->connectToHost(terminal::Param.lIpCajonCashlogy.trimmed(), quint16(puerto));
    return true;
}

void ConectorCashlogy::abandona()
{
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write("#E#");
        m_socket->flush();
    }
    emit abandonado();
}

void ConectorCashlogy::replica(const QString &r)
{
    auto estado = [this](const char *t) {
        if (alEstado)
            alEstado(QString::fromLatin1(t));
    };
    if (!conectado) {
        if (r == u"#ER:GENERIC#2.01#")
            estado("NO CONECTADO CASHLOGY");
        else if (r == u"#0#2.01#")
            conectado = true;
    }
    if (r.startsWith(QLatin1String("#0#"))) {
        RespuestaCashlogy = r;
        lCobroCashlogyOK = true;
        estado("CONECTADO CASHLOGY");
        emit respuesta(r);
        return;
    }
    if (r.startsWith(QLatin1String("#ER:BUSY#"))) {
        if (alOcupado)
            alOcupado();
        else if (!PreguntaEsperaOcupado())
            abandona();
        return;
    }
    lCobroCashlogyOK = false;
    estado("NO CONECTADO CASHLOGY");
    const QStringList orden = QProcess::splitCommand(programa);
    if (!orden.isEmpty() && !platform::ProcesoActivo(QFileInfo(orden.first()).fileName())) {
        // Started at most once an interval: a program that dies at once is not restarted at
        // every reply.
        if (enIntervalo(m_ultimoArranque))
            return;
        m_ultimoArranque = platform::Clock::now();
        if (!platform::LanzaDesacoplado(orden.first(), orden.mid(1))) {
            qWarning("Conector Cashlogy: no se puede iniciar %s", qPrintable(orden.first()));
            return;
        }
    }
    // A connector that answers on an open connection is there: connecting again would only
    // greet it into the same answer, over and over.
    conecta();
}

CajonCashlogySocket::CajonCashlogySocket(ConectorCashlogy &conector)
    : m_conector(conector)
{
    connect(&m_gira, &QTimer::timeout, this, [this] { avanza(); });
    m_trasCancelar.setSingleShot(true);
    connect(&m_trasCancelar, &QTimer::timeout, this, [this] { finCancelado({}); });
    connect(&m_conector, &ConectorCashlogy::respuesta, this, &CajonCashlogySocket::resultado);
    connect(&m_conector, &ConectorCashlogy::abandonado, this, [this] {
        if (fin())
            return;
        m_gira.stop();
        oculta();
        finCancelado({});
    });
}

void CajonCashlogySocket::inicia(const PeticionCajon &p)
{
    m_conector.lCobroCashlogyOK = false;
    m_pedido = p.efectivo.redondea(2);
    QTcpSocket *s = m_conector.socket();
    const QByteArray peticion
        = PeticionVentaSocketCashlogy(p.ticket, p.mesa, p.efectivo).toLatin1();
    if (!s || s->state() != QAbstractSocket::ConnectedState
        || s->write(peticion) != peticion.size()) {
        FinCajon f;
        f.aviso = { QStringLiteral("No hay conexión con el conector del cajón Cashlogy: el tique "
                                   "no se ha cerrado."),
            kTitulo };
        termina(f);
        // Nothing else reaches out while the socket is down: the next sale may find it up.
        m_conector.conecta();
        return;
    }
    s->flush();
    progreso = 0;
    maximo = 100000;
    panel(QStringLiteral("Esperando el cobro..."));
    m_gira.start(intervaloMs);
}

void CajonCashlogySocket::resultado(const QString &r)
{
    if (fin())
        return;
    const QStringList campos = r.mid(1).split(u'#');
    // The greeting, or a reply of no sale, is not the result of this request.
    if (campos.size() < 4)
        return;
    m_gira.stop();
    const auto leido = LeeResultadoCashlogy(r);
    if (m_cancelado) {
        // Whatever it reports, the ticket stays open; money kept (or a reply that cannot be
        // read) is logged by the close.
        FinCajon f;
        f.tipo = FinCajon::Cancelado;
        if (!leido) {
            f.dineroMovido = true;
            f.aviso = { QStringLiteral("El cajón Cashlogy ha respondido \"%1\" a la cancelación, "
                                       "que no se puede leer. Compruebe el cajón.")
                            .arg(r),
                kTitulo };
        } else if ((leido->pagado - leido->cambio).redondea(2) != Importe()) {
            f.dineroMovido = true;
            f.pagado = leido->pagado;
            f.cambio = leido->cambio;
            f.aviso = { QStringLiteral("OPERACION CANCELADA"), kTitulo };
        }
        finCancelado(f);
        return;
    }
    FinCajon f;
    if (!leido) {
        f.dineroMovido = true;
        f.aviso = { QStringLiteral("El cajón Cashlogy ha respondido \"%1\", que no se puede leer: "
                                   "el tique no se ha cerrado. Compruebe el cajón.")
                        .arg(r),
            kTitulo };
        progreso = 0;
        termina(f);
        return;
    }
    f.pagado = leido->pagado;
    f.cambio = leido->cambio;
    if (leido->pagado >= m_pedido) {
        if ((leido->pagado - leido->cambio).redondea(2) == m_pedido) {
            f.tipo = FinCajon::Pagado;
            termina(f);
            return;
        }
        f.aviso
            = { QStringLiteral("Error devolución importe no coincide con la operación"), kTitulo };
    } else {
        f.aviso = { QStringLiteral("Error operación Importe introducido en el cajón con el total "
                                   "del ticket"),
            kTitulo };
    }
    f.dineroMovido = !leido->pagado.isZero() || !leido->cambio.isZero();
    progreso = 0;
    termina(f);
}

void CajonCashlogySocket::cancela()
{
    if (fin() || m_cancelado)
        return;
    m_gira.stop();
    oculta();
    QTcpSocket *s = m_conector.socket();
    if (!s || s->state() != QAbstractSocket::ConnectedState) {
        finCancelado({});
        return;
    }
    s->write("#!#");
    s->flush();
    m_cancelado = true;
    m_trasCancelar.start(esperaTrasCancelarMs);
}

void CajonCashlogySocket::finCancelado(FinCajon f)
{
    m_trasCancelar.stop();
    f.tipo = FinCajon::Cancelado;
    termina(std::move(f));
}

void CajonCashlogySocket::agotado(int segundos)
{
    if (m_cancelado) {
        finCancelado({});
        return;
    }
    if (QTcpSocket *s = m_conector.socket(); s && s->state() == QAbstractSocket::ConnectedState)
        s->write("#!#"), s->flush();
    m_gira.stop();
    CajonCobro::agotado(segundos);
}

} // namespace kuz::charging
