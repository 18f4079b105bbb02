#include "handheld/PdaServer.h"

#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "handheld/LogPDA.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace kuz::handheld {

using platform::Result;

namespace {

const QString kSeccion = QStringLiteral("PDA");

// A value past `maximo` is bounded to it, with a warning: the server multiplies these (a wait in
// milliseconds, a read buffer of frames), and a product past an int's range would turn a half
// frame's wait negative or the buffer's size into nonsense.
int enteroIni(const QString &clave, int defecto, int minimo, int maximo)
{
    const QString texto = terminal::leeIniSeccion(kSeccion, clave).trimmed();
    bool ok = false;
    const qlonglong v = texto.toLongLong(&ok);
    if (!ok || v < minimo)
        return defecto;
    if (v > maximo) {
        qWarning("[PDA] %s: %s es demasiado grande; se usa %d", qPrintable(clave),
            qPrintable(texto), maximo);
        return maximo;
    }
    return int(v);
}

} // namespace

QList<QPair<QHostAddress, int>> LeePermitidos(const QString &lista)
{
    QList<QPair<QHostAddress, int>> out;
    for (const QString &parte : lista.split(u',', Qt::SkipEmptyParts)) {
        const QString p = parte.trimmed();
        if (p.isEmpty())
            continue;
        if (p.contains(u'/')) {
            const auto red = QHostAddress::parseSubnet(p);
            if (!red.first.isNull())
                out << red;
            else
                qWarning("[PDA] Permitidos: no se entiende \"%s\"", qPrintable(p));
            continue;
        }
        const QHostAddress a(p);
        if (a.isNull()) {
            qWarning("[PDA] Permitidos: no se entiende \"%s\"", qPrintable(p));
            continue;
        }
        out << qMakePair(a, a.protocol() == QAbstractSocket::IPv6Protocol ? 128 : 32);
    }
    return out;
}

AjustesPDA AjustesPDA::actuales()
{
    AjustesPDA a;
    const QString escucha = terminal::leeIniSeccion(kSeccion, QStringLiteral("Escucha")).trimmed();
    if (!escucha.isEmpty()) {
        const QHostAddress e(escucha);
        if (e.isNull())
            qWarning("[PDA] Escucha: no se entiende \"%s\"", qPrintable(escucha));
        else
            a.escucha = e;
    }
    // Only a whole number from 1 to 65535: anything else, "0" included, would leave the choice
    // of port to the system and the handhelds knocking at the one they were given.
    a.puertoLeido = terminal::Param.lPuertoServer.trimmed();
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,5}$"));
    const int puerto = digitos.match(a.puertoLeido).hasMatch() ? a.puertoLeido.toInt() : 0;
    a.puerto = puerto >= 1 && puerto <= 65535 ? quint16(puerto) : 0;
    a.permitidos = LeePermitidos(terminal::leeIniSeccion(
        kSeccion, QStringLiteral("Permitidos"), QStringLiteral("127.0.0.1, ::1")));
    a.maxConexiones = enteroIni(QStringLiteral("MaxConexiones"), a.maxConexiones, 1, 65535);
    a.maxPorDireccion = enteroIni(QStringLiteral("MaxPorDireccion"), a.maxPorDireccion, 1, 65535);
    a.maxPendientes
        = enteroIni(QStringLiteral("MaxPendientes"), a.maxPendientes, 1, kMaxPendientes);
    a.maxTrama = enteroIni(QStringLiteral("MaxTrama"), int(a.maxTrama), 16, kMaxTrama);
    a.esperaTramaMs
        = enteroIni(QStringLiteral("EsperaTrama"), a.esperaTramaMs / 1000, 1, kMaxEsperaTrama)
        * 1000;
    return a;
}

bool AjustesPDA::permitido(const QHostAddress &peer) const
{
    QHostAddress p = peer;
    bool v4 = false;
    const quint32 ip4 = peer.toIPv4Address(&v4);
    if (v4)
        p = QHostAddress(ip4);
    for (const auto &red : permitidos)
        if (p.isInSubnet(red))
            return true;
    return false;
}

Result<bool> EsPersonal(int camarero)
{
    const auto r = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT 1 FROM Personal WHERE IdCodPersonal = ? LIMIT 1"), { camarero });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->isValid() && !r->isNull();
}

PdaServer::PdaServer(ComandosPDA comandos, QObject *parent)
    : QObject(parent)
    , m_comandos(std::move(comandos))
{ }

PdaServer::~PdaServer()
{
    para();
}

bool PdaServer::inicia(const AjustesPDA &ajustes, QString *error)
{
    para();
    m_ajustes = ajustes;
    m_server = new QTcpServer(this);
    // Pending connections are taken at once; the bound is ours (hazSitio).
    m_server->setMaxPendingConnections(64);
    connect(m_server, &QTcpServer::newConnection, this, &PdaServer::acepta);
    if (!m_server->listen(ajustes.escucha, ajustes.puerto)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    terminal::nConexionesServidor = 0;
    return true;
}

void PdaServer::para()
{
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    auto conexiones = std::move(m_conexiones);
    m_conexiones.clear();
    for (auto &[s, c] : conexiones) {
        c->cerrada = true;
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
            c->socket->deleteLater();
        }
    }
}

bool PdaServer::escuchando() const
{
    return m_server && m_server->isListening();
}

quint16 PdaServer::puerto() const
{
    return m_server ? m_server->serverPort() : 0;
}

void PdaServer::server_DataArrival(int, int) { }

void PdaServer::rechaza(const QString &quien, const QString &motivo)
{
    // Once a minute at most for the same peer or waiter, so a flood cannot fill the disk.
    constexpr qint64 kMinuto = 60000;
    const qint64 ahora = platform::Clock::now().toMSecsSinceEpoch();
    const auto it = m_rechazados.constFind(quien);
    if (it != m_rechazados.constEnd() && ahora - *it < kMinuto && ahora >= *it)
        return;
    // Many peers refused over the day must not grow the list without end.
    if (m_rechazados.size() >= 4096)
        m_rechazados.removeIf(
            [ahora](QHash<QString, qint64>::iterator e) { return ahora - e.value() >= kMinuto; });
    m_rechazados.insert(quien, ahora);
    EscribeLogPDA(QStringLiteral("RECHAZADO: ") + quien + motivo);
}

int PdaServer::abiertasDesde(const QString &peer) const
{
    return int(std::count_if(m_conexiones.begin(), m_conexiones.end(),
        [&peer](const auto &e) { return e.second->peer == peer; }));
}

namespace {

QString textoPeer(const QHostAddress &a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}

} // namespace

bool PdaServer::hazSitio()
{
    if (int(m_conexiones.size()) < m_ajustes.maxConexiones)
        return true;
    // The connection idle longest gives way; one in the middle of a frame or a command does not.
    ConexionPtr vieja;
    for (const auto &[s, c] : m_conexiones) {
        if (c->ocupada || !c->cola.empty() || c->lector.recogiendo())
            continue;
        if (!vieja || c->actividad < vieja->actividad)
            vieja = c;
    }
    if (!vieja)
        return false;
    cierra(vieja, QStringLiteral("demasiadas conexiones, cerrada la más antigua"));
    return true;
}

void PdaServer::acepta()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket *s = m_server->nextPendingConnection();
        if (!s)
            break;
        const QString peer = textoPeer(s->peerAddress());
        if (!m_ajustes.permitido(s->peerAddress())) {
            rechaza(peer);
            s->abort();
            s->deleteLater();
            continue;
        }
        // One address cannot take every slot with frames it never ends, nor push out the idle
        // connections of other handhelds.
        if (abiertasDesde(peer) >= m_ajustes.maxPorDireccion) {
            rechaza(peer, QStringLiteral(" (demasiadas conexiones desde la dirección)"));
            s->abort();
            s->deleteLater();
            continue;
        }
        if (!hazSitio()) {
            rechaza(peer, QStringLiteral(" (demasiadas conexiones)"));
            s->abort();
            s->deleteLater();
            continue;
        }
        // The answer is two bytes: sent at once, not held back to join a later write.
        s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto c = std::make_shared<Conexion>();
        c->socket = s;
        c->slot = ++terminal::nConexionesServidor;
        c->peer = peer;
        c->lector = FrameReader(m_ajustes.maxTrama);
        c->actividad = ++m_reloj;
        c->espera = new QTimer(s);
        c->espera->setObjectName(QStringLiteral("EsperaTrama"));
        c->espera->setSingleShot(true);
        c->espera->setInterval(m_ajustes.esperaTramaMs);
        // What a connection may hold unread while its command runs: TCP holds back the rest.
        s->setReadBufferSize(qint64(m_ajustes.maxTrama) * (m_ajustes.maxPendientes + 2));
        m_conexiones.emplace(s, c);
        std::weak_ptr<Conexion> w = c;
        connect(c->espera, &QTimer::timeout, this, [this, w] {
            if (auto c = w.lock(); c && c->lector.recogiendo())
                cierra(c, QStringLiteral("trama incompleta"));
        });
        connect(s, &QTcpSocket::readyRead, this, [this, w] {
            if (auto c = w.lock())
                llegada(c);
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] { quita(s); });
        connect(s, &QTcpSocket::errorOccurred, this, [this, w](QAbstractSocket::SocketError e) {
            auto c = w.lock();
            // A peer's close is the end of a conversation, not an error to show.
            if (!c || e == QAbstractSocket::RemoteHostClosedError || !c->socket)
                return;
            if (terminal::Param.lTest != QLatin1String("0"))
                platform::Modal::msgBox(QStringLiteral("Error: ") + QString::number(c->slot)
                        + QStringLiteral("  - Description :") + c->socket->errorString(),
                    QString(), QMessageBox::NoIcon);
        });
        if (s->bytesAvailable() > 0)
            llegada(c);
    }
}

void PdaServer::quita(QTcpSocket *s)
{
    const auto it = m_conexiones.find(s);
    if (it == m_conexiones.end())
        return;
    ConexionPtr c = it->second;
    m_conexiones.erase(it);
    c->cerrada = true;
    c->cola.clear();
    if (c->socket) {
        c->socket->disconnect(this);
        c->socket->deleteLater();
    }
}

void PdaServer::cierra(const ConexionPtr &c, const QString &motivo)
{
    EscribeLogPDA(QStringLiteral("CERRADA: ") + c->peer + QStringLiteral(" - ") + motivo
        + QStringLiteral(" - ") + HoraLogPDA());
    QTcpSocket *s = c->socket;
    if (s)
        s->abort();
    quita(s);
    c->cerrada = true;
}

void PdaServer::llegada(const ConexionPtr &c)
{
    if (c->cerrada || !c->socket)
        return;
    const QByteArray datos = c->socket->readAll();
    c->actividad = ++m_reloj;
    FrameReader::Lectura l = c->lector.lee(datos);
    QByteArray recibido;
    for (const QByteArray &t : l.tramas)
        recibido += t;
    recibido += c->lector.pendiente();
    EscribeLogPDA(QStringLiteral("RECIBIDO: ") + RecortaLogPDA(decodificaCp1252(recibido))
        + QStringLiteral(" - ") + HoraLogPDA());
    for (QByteArray &t : l.tramas)
        c->cola.push_back(std::move(t));
    if (l.excedida) {
        c->cola.clear();
        cierra(c, QStringLiteral("trama demasiado larga"));
        return;
    }
    if (int(c->cola.size()) > m_ajustes.maxPendientes) {
        c->cola.clear();
        cierra(c, QStringLiteral("demasiadas tramas pendientes"));
        return;
    }
    if (c->lector.recogiendo()) {
        if (!c->espera->isActive())
            c->espera->start();
    } else {
        c->espera->stop();
    }
    // Commands run from the event loop, not inside this socket's data signal: Qt does not
    // signal it again while its handler waits, and later frames must reach the queue meanwhile.
    if (!c->cola.empty() && !c->programada && !c->ocupada) {
        c->programada = true;
        std::weak_ptr<Conexion> w = c;
        QMetaObject::invokeMethod(
            this,
            [this, w] {
                if (auto c = w.lock()) {
                    c->programada = false;
                    procesa(c);
                }
            },
            Qt::QueuedConnection);
    }
}

void PdaServer::procesa(const ConexionPtr &c)
{
    if (c->ocupada || c->cerrada || c->aplazada)
        return;
    c->ocupada = true;
    using fiscal::ticketbai::ServicioTicketBAI;
    while (!c->cola.empty() && !c->cerrada) {
        // A transaction open on the terminal's connection (a close waiting at the screen)
        // finishes before any frame writes; so does a TicketBAI exchange waiting for its reply
        // (a close's SEND after its commit), which a charge run inside it would cut short.
        const bool transaccion = terminal::ConexionBD().inTransaction();
        if (transaccion || ServicioTicketBAI::algunoEnCurso()) {
            c->aplazada = true;
            QPointer<PdaServer> yo(this);
            std::weak_ptr<Conexion> w = c;
            const auto sigue = [yo, w] {
                if (!yo)
                    return;
                QTimer::singleShot(0, yo, [yo, w] {
                    auto c = w.lock();
                    if (!yo || !c)
                        return;
                    c->aplazada = false;
                    yo->procesa(c);
                });
            };
            if (transaccion)
                terminal::ConexionBD().whenIdle(sigue);
            else
                ServicioTicketBAI::cuandoLibres(sigue);
            break;
        }
        const QByteArray trama = std::move(c->cola.front());
        c->cola.pop_front();
        ejecuta(c, trama);
    }
    c->ocupada = false;
}

void PdaServer::ejecuta(const ConexionPtr &c, const QByteArray &trama)
{
    const QString texto = decodificaCp1252(trama);
    const QChar letra = LetraComando(texto);
    if (letra.isNull())
        return;
    const QString comando = TextoComando(texto, letra);

    if (m_comandos.muestraComando)
        m_comandos.muestraComando(comando);
    CabeceraPDA cabecera;
    CobroPDA cobro;
    if (letra == u'F') {
        cobro = LeeCobroPDA(comando);
        cabecera = cobro.cabecera;
    } else {
        cabecera = LeeCabeceraPDA(comando);
    }
    // Only the site's staff work on its tables.
    const auto personal = EsPersonal(cabecera.camarero);
    if (!personal.ok()) {
        qWarning("Terminal %s: no se puede comprobar el camarero: %s", qPrintable(c->peer),
            qPrintable(personal.error()));
        EscribeLogPDA(QStringLiteral("NO ENVIADO: ") + personal.error());
        return;
    }
    if (!*personal) {
        rechaza(QStringLiteral("camarero ") + QString::number(cabecera.camarero));
        return;
    }

    RespuestaPDA r;
    if (letra == u'T' && m_comandos.cuenta)
        r = m_comandos.cuenta(cabecera);
    else if (letra == u'F' && m_comandos.cobro)
        r = m_comandos.cobro(comando, cobro);
    else if (letra == u'C' && m_comandos.comanda)
        r = m_comandos.comanda(cabecera);
    if (r.ok && !c->cerrada && c->socket) {
        c->socket->write("OK");
        c->socket->flush();
    }
    if (!r.registro.isEmpty())
        EscribeLogPDA(r.registro);
    if (!r.estado.isEmpty() && m_comandos.muestraComando)
        m_comandos.muestraComando(r.estado);
}

} // namespace kuz::handheld
