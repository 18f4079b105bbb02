#include "handheld/PdaServer.h"

#include "charging/cierre/TurnoCierre.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "handheld/LogPDA.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "terminal/ConfigFile.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QThreadStorage>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <map>

namespace kuz::handheld {

using platform::Result;

namespace {

const QString kSeccion = QStringLiteral("PDA");
constexpr int kObreros = 4;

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

namespace {

QString textoPeer(const QHostAddress &a)
{
    bool v4 = false;
    const quint32 ip4 = a.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip4).toString() : a.toString();
}

} // namespace

// What the terminal's thread is given of a frame, and the way back to its connection.
struct PdaServer::Trabajo
{
    std::weak_ptr<void> conexion;
    std::shared_ptr<std::atomic<bool>> cerrada;
    QString peer;
    QChar letra;
    QString comando;
};

// Everything of the server that lives on its own thread.
class ServidorPDA : public QObject
{
public:
    ServidorPDA(PdaServer *pda, const AjustesPDA &ajustes)
        : m_pda(pda)
        , m_ajustes(ajustes)
    { }

    bool escucha(QString *error);
    void para();
    bool escuchando() const { return m_server && m_server->isListening(); }
    quint16 puerto() const { return m_server ? m_server->serverPort() : 0; }
    // The command of the connection's frame in the terminal's hands has ended.
    void terminado(const std::shared_ptr<void> &id, bool ok, int camareroRechazado);

private:
    struct Conexion
    {
        QPointer<QTcpSocket> socket;
        int slot = 0;
        QString peer;
        FrameReader lector;
        std::deque<QByteArray> cola;
        QTimer *espera = nullptr;
        quint64 actividad = 0;
        bool ocupada = false; // a frame of it is in the terminal's hands
        // Read by the terminal's thread: a command of a closed connection does not run.
        std::shared_ptr<std::atomic<bool>> cerrada = std::make_shared<std::atomic<bool>>(false);
    };
    using ConexionPtr = std::shared_ptr<Conexion>;

    void acepta();
    void llegada(const ConexionPtr &c);
    void siguiente(const ConexionPtr &c);
    void cierra(const ConexionPtr &c, const QString &motivo);
    void quita(QTcpSocket *s);
    bool hazSitio();
    // Logs a refusal of `quien` (a peer or a waiter), with `motivo` after it.
    void rechaza(const QString &quien, const QString &motivo = QString());
    int abiertasDesde(const QString &peer) const;
    void cuenta() { m_pda->m_conexiones.store(int(m_conexiones.size())); }

    PdaServer *m_pda; // only its atomics and queued calls are touched from here
    AjustesPDA m_ajustes;
    QTcpServer *m_server = nullptr;
    std::map<QTcpSocket *, ConexionPtr> m_conexiones;
    quint64 m_reloj = 0;
    int m_slots = 0;
    QHash<QString, qint64> m_rechazados; // peer or waiter -> last logged (ms since epoch)
};

bool ServidorPDA::escucha(QString *error)
{
    m_server = new QTcpServer(this);
    // Pending connections are taken at once; the bound is ours (hazSitio).
    m_server->setMaxPendingConnections(64);
    connect(m_server, &QTcpServer::newConnection, this, &ServidorPDA::acepta);
    if (!m_server->listen(m_ajustes.escucha, m_ajustes.puerto)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    return true;
}

void ServidorPDA::para()
{
    auto conexiones = std::move(m_conexiones);
    m_conexiones.clear();
    for (auto &[s, c] : conexiones) {
        c->cerrada->store(true);
        if (c->socket) {
            c->socket->disconnect(this);
            c->socket->abort();
        }
    }
    cuenta();
    // Its sockets go with it.
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}

void ServidorPDA::rechaza(const QString &quien, const QString &motivo)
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

int ServidorPDA::abiertasDesde(const QString &peer) const
{
    return int(std::count_if(m_conexiones.begin(), m_conexiones.end(),
        [&peer](const auto &e) { return e.second->peer == peer; }));
}

bool ServidorPDA::hazSitio()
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

void ServidorPDA::acepta()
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
        c->slot = ++m_slots;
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
        cuenta();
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
            const QString texto = QStringLiteral("Error: ") + QString::number(c->slot)
                + QStringLiteral("  - Description :") + c->socket->errorString();
            // A message box belongs to the terminal's thread.
            QMetaObject::invokeMethod(
                m_pda,
                [texto] {
                    if (terminal::Param.lTest != QLatin1String("0"))
                        platform::Modal::msgBox(texto, QString(), QMessageBox::NoIcon);
                },
                Qt::QueuedConnection);
        });
        if (s->bytesAvailable() > 0)
            llegada(c);
    }
}

void ServidorPDA::quita(QTcpSocket *s)
{
    const auto it = m_conexiones.find(s);
    if (it == m_conexiones.end())
        return;
    ConexionPtr c = it->second;
    m_conexiones.erase(it);
    cuenta();
    c->cerrada->store(true);
    c->cola.clear();
    if (c->socket) {
        c->socket->disconnect(this);
        c->socket->deleteLater();
    }
}

void ServidorPDA::cierra(const ConexionPtr &c, const QString &motivo)
{
    EscribeLogPDA(QStringLiteral("CERRADA: ") + c->peer + QStringLiteral(" - ") + motivo
        + QStringLiteral(" - ") + HoraLogPDA());
    QTcpSocket *s = c->socket;
    if (s)
        s->abort();
    quita(s);
    c->cerrada->store(true);
}

void ServidorPDA::llegada(const ConexionPtr &c)
{
    if (c->cerrada->load() || !c->socket)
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
    siguiente(c);
}

void ServidorPDA::siguiente(const ConexionPtr &c)
{
    while (!c->ocupada && !c->cerrada->load() && !c->cola.empty()) {
        const QString texto = decodificaCp1252(c->cola.front());
        c->cola.pop_front();
        const QChar letra = LetraComando(texto);
        if (letra.isNull())
            continue;
        auto t = std::make_shared<PdaServer::Trabajo>();
        t->conexion = c;
        t->cerrada = c->cerrada;
        t->peer = c->peer;
        t->letra = letra;
        t->comando = TextoComando(texto, letra);
        c->ocupada = true;
        if (m_pda->aparte(letra))
            m_pda->m_obreros->start([pda = m_pda, t] { pda->ejecutaAparte(t); });
        else
            QMetaObject::invokeMethod(
                m_pda, [pda = m_pda, t] { pda->ejecuta(t); }, Qt::QueuedConnection);
    }
}

void ServidorPDA::terminado(const std::shared_ptr<void> &id, bool ok, int camareroRechazado)
{
    const auto it = std::find_if(
        m_conexiones.begin(), m_conexiones.end(), [&id](const auto &e) { return e.second == id; });
    if (it == m_conexiones.end())
        return;
    const ConexionPtr c = it->second;
    c->ocupada = false;
    if (camareroRechazado >= 0)
        rechaza(QStringLiteral("camarero ") + QString::number(camareroRechazado));
    if (ok && c->socket) {
        c->socket->write("OK");
        c->socket->flush();
    }
    c->actividad = ++m_reloj;
    siguiente(c);
}

PdaServer::PdaServer(ComandosPDA comandos, QObject *parent)
    : QObject(parent)
    , m_comandos(std::move(comandos))
{ }

PdaServer::~PdaServer()
{
    para();
}

QObject *PdaServer::hilo() const
{
    return m_servidor;
}

bool PdaServer::inicia(const AjustesPDA &ajustes, QString *error)
{
    para();
    terminal::nConexionesServidor = 0;
    // A charge's ticket printed on a worker reads which window is in front from a copy.
    terminal::SigueVentanaDelante();
    m_ajustesBD = terminal::ConexionBD().settings();
    m_parando = false;
    m_obreros = std::make_unique<QThreadPool>();
    // A few, so that one order waiting for a printer or a lock does not hold the others; each
    // keeps its connection for as long as the server runs.
    m_obreros->setMaxThreadCount(kObreros);
    m_obreros->setExpiryTimeout(-1);
    m_hilo = std::make_unique<QThread>();
    m_hilo->setObjectName(QStringLiteral("ServidorPDA"));
    m_servidor = new ServidorPDA(this, ajustes);
    m_servidor->moveToThread(m_hilo.get());
    m_hilo->start();
    bool ok = false;
    QString motivo;
    QMetaObject::invokeMethod(
        m_servidor,
        [this, &ok, &motivo] {
            ok = m_servidor->escucha(&motivo);
            m_puerto = m_servidor->puerto();
        },
        Qt::BlockingQueuedConnection);
    if (!ok) {
        if (error)
            *error = motivo;
        para();
        return false;
    }
    return true;
}

void PdaServer::para()
{
    if (!m_hilo)
        return;
    // A bill waiting for a question at the windows (this thread) gives up before the wait.
    m_parando = true;
    QMetaObject::invokeMethod(
        m_servidor, [s = m_servidor] { s->para(); }, Qt::BlockingQueuedConnection);
    // The orders under way end first: they answer through the server's object. Their threads go
    // with the pool, and each one's connection with its thread.
    m_obreros->waitForDone();
    m_hilo->quit();
    m_hilo->wait();
    delete m_servidor;
    m_servidor = nullptr;
    m_obreros.reset();
    m_hilo.reset();
    m_puerto = 0;
}

bool PdaServer::escuchando() const
{
    return m_servidor && m_puerto != 0;
}

void PdaServer::server_DataArrival(int, int) { }

void PdaServer::ejecuta(const std::shared_ptr<Trabajo> &t)
{
    if (t->cerrada->load())
        return;
    using fiscal::ticketbai::ServicioTicketBAI;
    // A transaction open on the terminal's connection (a close waiting at the screen)
    // finishes before any frame writes; so does a TicketBAI exchange waiting for its reply
    // (a close's SEND after its commit), which a charge run inside it would cut short.
    const bool transaccion = terminal::ConexionBD().inTransaction();
    if (transaccion || ServicioTicketBAI::algunoEnCurso()) {
        QPointer<PdaServer> yo(this);
        const auto sigue = [yo, t] {
            if (!yo)
                return;
            QTimer::singleShot(0, yo, [yo, t] {
                if (yo)
                    yo->ejecuta(t);
            });
        };
        if (transaccion)
            terminal::ConexionBD().whenIdle(sigue);
        else
            ServicioTicketBAI::cuandoLibres(sigue);
        return;
    }

    corre(t, m_comandos.muestraComando);
}

namespace {

// A worker's connection, opened at its first order. Qt deletes it as the thread finishes, before
// a wait for the thread returns (the pool's waitForDone lets its threads go): a thread_local one
// would close later, on the thread's way out, while the stop went on to the next database or the
// process's exit to its statics.
QThreadStorage<platform::Db *> t_conexion;

} // namespace

void PdaServer::ejecutaAparte(const std::shared_ptr<Trabajo> &t)
{
    if (t->cerrada->load())
        return;
    // The status bar is the screen's: told of what changed, on its own thread.
    QPointer<PdaServer> yo(this);
    const auto muestra = [yo](const QString &texto) {
        QMetaObject::invokeMethod(
            yo.data(),
            [yo, texto] {
                if (yo && yo->m_comandos.muestraComando)
                    yo->m_comandos.muestraComando(texto);
            },
            Qt::QueuedConnection);
    };
    platform::Db *conexion = t_conexion.localData();
    if (!conexion || !conexion->isOpen()) {
        auto db = std::make_unique<platform::Db>();
        if (const platform::Status st = db->open(m_ajustesBD); !st.ok()) {
            qWarning("Terminal %s: sin conexión para la comanda: %s", qPrintable(t->peer),
                qPrintable(st.error()));
            EscribeLogPDA(QStringLiteral("NO ENVIADO: ") + st.error());
            corre(t, {}, false);
            return;
        }
        conexion = db.release();
        t_conexion.setLocalData(conexion); // the closed one before goes
    }
    terminal::ConexionDelHilo propia(*conexion);
    if (t->letra == u'C') {
        corre(t, muestra);
        return;
    }
    const auto parado = [this, t] { return m_parando.load() || t->cerrada->load(); };
    // A charge runs after the close the screen has under way (or any transaction open on the
    // terminal's connection, a Z) rather than wait on its locks. It looks for its turn again
    // shortly, leaving this worker to other handhelds' orders and bills meanwhile; a stopping
    // server leaves it unrun.
    if (t->letra == u'F' && !charging::TurnoCierre::libre()) {
        if (parado()) {
            corre(t, {}, false);
            return;
        }
        QMetaObject::invokeMethod(
            m_servidor,
            [this, t] {
                QTimer::singleShot(charging::TurnoCierre::kMiradaMs, m_servidor, [this, t] {
                    if (!m_parando.load())
                        m_obreros->start([this, t] { ejecutaAparte(t); });
                });
            },
            Qt::QueuedConnection);
        return;
    }
    // The bill's and the charge's page-printer switch is their own; what they must ask (the
    // club's window, the printer's retry) is asked at the windows while the server runs.
    terminal::LaserDelHilo laser;
    terminal::VentanasDelHilo ventanas(parado);
    // The kind of document a charge leaves is its own: the worker's next bill starts as before.
    const bool albaran = terminal::lEsAlbaran;
    const auto vuelve = qScopeGuard([albaran] { terminal::lEsAlbaran = albaran; });
    corre(t, muestra);
}

void PdaServer::corre(const std::shared_ptr<Trabajo> &t,
    const std::function<void(const QString &)> &muestra, bool conComando)
{
    bool ok = false;
    int camareroRechazado = -1;
    const auto devuelve = [this, &t, &ok, &camareroRechazado] {
        // The server's thread writes the answer and hands on the connection's next frame.
        if (ServidorPDA *s = m_servidor; s && !t->cerrada->load())
            QMetaObject::invokeMethod(
                s,
                [s, id = t->conexion, ok, camareroRechazado] {
                    if (const auto c = id.lock())
                        s->terminado(c, ok, camareroRechazado);
                },
                Qt::QueuedConnection);
    };
    if (!conComando) {
        devuelve();
        return;
    }

    if (muestra)
        muestra(t->comando);
    CabeceraPDA cabecera;
    CobroPDA cobro;
    if (t->letra == u'F') {
        cobro = LeeCobroPDA(t->comando);
        cabecera = cobro.cabecera;
    } else {
        cabecera = LeeCabeceraPDA(t->comando);
    }
    // Only the site's staff work on its tables.
    const auto personal = EsPersonal(cabecera.camarero);
    if (!personal.ok()) {
        qWarning("Terminal %s: no se puede comprobar el camarero: %s", qPrintable(t->peer),
            qPrintable(personal.error()));
        EscribeLogPDA(QStringLiteral("NO ENVIADO: ") + personal.error());
        devuelve();
        return;
    }
    if (!*personal) {
        camareroRechazado = cabecera.camarero;
        devuelve();
        return;
    }

    RespuestaPDA r;
    if (t->letra == u'T' && m_comandos.cuenta)
        r = m_comandos.cuenta(cabecera);
    else if (t->letra == u'F' && m_comandos.cobro)
        r = m_comandos.cobro(t->comando, cobro);
    else if (t->letra == u'C' && m_comandos.comanda)
        r = m_comandos.comanda(cabecera);
    ok = r.ok;
    if (!r.registro.isEmpty())
        EscribeLogPDA(r.registro);
    if (!r.estado.isEmpty() && muestra)
        muestra(r.estado);
    devuelve();
}

} // namespace kuz::handheld
