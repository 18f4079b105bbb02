/*
 * Exchanges requests with the signing service over a socket, waiting in a nested event loop so
 * that the thread's events go on being handled. SIGN, SEND and LIST go through intercambia, which
 * connects, writes and waits; RecibeRespuestaTBAI collects the arriving chunks and wakes the wait,
 * and the calling method then splits the bytes into fields. configura must come first, since
 * without a server and port an exchange ends as SinConexion. Exchanges on the application's thread
 * are also counted in state shared by the process, so that tasks can be put off until none runs.
 */
#include "fiscal/ticketbai/ServicioTicketBAI.h"

#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QXmlStreamReader>

#include <mutex>
#include <vector>

namespace kuz::fiscal::ticketbai {

namespace {

const QByteArray kFin = QByteArrayLiteral("<EOF>");
const QString kNsDsig = QStringLiteral("http://www.w3.org/2000/09/xmldsig#");
const QString kNsEmision = QStringLiteral("urn:ticketbai:emision");

// Gives the index of the first terminator, or -1. In "YEP\tid<eof>", 11 bytes long, the last index
// tried is 11 - 5 = 6, which is where it is found.
qsizetype posicionFin(const QByteArray &b)
{
    // Case-insensitive: a signer may end with "<eof>".
    for (qsizetype i = 0; i + kFin.size() <= b.size(); ++i)
        if (b[i] == '<' && qstrnicmp(b.constData() + i, kFin.constData(), kFin.size()) == 0)
            return i;
    return -1;
}

// Settings hold "0" for off, so both "0" and an empty text count as inactive.
bool activo(const QString &valor)
{
    return !valor.isEmpty() && valor != QLatin1String("0");
}

// The exchanges running on the windows' thread, and what waits for none to be: guarded, since
// every thread that signs asks. A worker's exchange runs on its own connection and holds nothing
// of the windows'.
struct EnCurso
{
    std::mutex m;
    // A count and not a flag: the nested event loop of one service's wait can start another
    // service's exchange on the same thread.
    int ventanas = 0;
    std::vector<std::function<void()>> libres;
};

EnCurso &enCurso()
{
    // Made once, on first use, and not deleted, so the mutex and the queue stay usable while the
    // program's static objects are destroyed.
    static EnCurso *e = new EnCurso;
    return *e;
}

bool enHiloVentanas()
{
    // Without an application object no thread counts as the windows' one, and the exchange is
    // treated as a worker's.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool ServicioTicketBAI::algunoEnCurso()
{
    std::lock_guard l(enCurso().m);
    return enCurso().ventanas > 0;
}

// A task that finds no exchange runs here, on the caller's thread and before the return; one that
// is queued runs later on the application's thread. It must be fit for both.
void ServicioTicketBAI::cuandoLibres(std::function<void()> tarea)
{
    {
        std::lock_guard l(enCurso().m);
        if (enCurso().ventanas > 0) {
            enCurso().libres.push_back(std::move(tarea));
            return;
        }
    }
    // Run with the lock released: the mutex is not recursive, and a task may itself ask
    // algunoEnCurso or start an exchange.
    tarea();
}

const QString ServicioTicketBAI::kConectando
    = QStringLiteral("Conectando con el servicio TicketBAI...");
const QString ServicioTicketBAI::kEsperandoFirma
    = QStringLiteral("Esperando la firma TicketBAI del ticket...");
const QString ServicioTicketBAI::kEsperandoHacienda
    = QStringLiteral("Esperando la respuesta de Hacienda...");

LimitesTBAI limitesTBAI()
{
    LimitesTBAI l;
    if (terminal::Param.lTimeOutTBAI > 0)
        l.conexionMs = terminal::Param.lTimeOutTBAI;
    if (terminal::Param.lTimeOutRespuestaTBAI > 0)
        l.respuestaMs = terminal::Param.lTimeOutRespuestaTBAI;
    return l;
}

bool TramaTBAI::anade(const QByteArray &trozo)
{
    // Checked before appending, so the buffer does not grow past 8 << 20 = 8388608 bytes; a reply
    // of exactly that size is still kept.
    if (m_bytes.size() + trozo.size() > kMaxBytes) {
        m_bytes.clear();
        return false;
    }
    m_bytes += trozo;
    return true;
}

bool TramaTBAI::completa() const
{
    return m_bytes.startsWith("YEP") && posicionFin(m_bytes) >= 0;
}

std::optional<QStringList> TramaTBAI::campos(int maximo) const
{
    const qsizetype fin = posicionFin(m_bytes);
    const QByteArray cuerpo = fin >= 0 ? m_bytes.left(fin) : m_bytes;
    // Stateless makes a character cut short at the end of the bytes an error, instead of state
    // kept for a next call. The error can be read only once the QString is built, because decode
    // does its work in that conversion.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(cuerpo);
    if (utf8.hasError())
        return std::nullopt;
    QStringList out;
    qsizetype desde = 0;
    // One field is held back for the rest of the text. With maximo 4, "YEP\ta\tb\tc\td" gives
    // "YEP", "a", "b" and "c\td"; with fewer TABs the list is shorter, but it has at least one
    // field.
    while (out.size() + 1 < maximo) {
        const qsizetype tab = texto.indexOf(u'\t', desde);
        if (tab < 0)
            break;
        out << texto.mid(desde, tab - desde);
        desde = tab + 1;
    }
    out << texto.mid(desde);
    return out;
}

QString sinTerminador(const QString &texto)
{
    // Found by its "<" and compared in place: a signed document holds none, and a
    // case-insensitive search over all of it costs more than the rest of its reading.
    const QLatin1StringView fin("<EOF>");
    QString t;
    qsizetype desde = 0;
    for (qsizetype i = texto.indexOf(u'<'); i >= 0; i = texto.indexOf(u'<', i + 1)) {
        if (QStringView(texto).sliced(i).startsWith(fin, Qt::CaseInsensitive)) {
            t += QStringView(texto).sliced(desde, i - desde);
            desde = i + fin.size();
            // The loop's own i + 1 then resumes the search right behind the removed terminator.
            // "a<EOF>b<eof>" matches at 1 and at 7 and gives "ab".
            i = desde - 1;
        }
    }
    if (desde == 0)
        return texto;
    t += QStringView(texto).sliced(desde);
    return t;
}

// Stops at the first SignatureValue in the XML-DSig namespace, whatever its prefix, and does not
// read what follows it. The value goes through firmaEnlaceTBAI, the form in which the next
// document links to it.
QString ExtraeSignatureTBAI(const QString &documento)
{
    QXmlStreamReader r(sinTerminador(documento));
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"SignatureValue"
            && r.namespaceUri() == kNsDsig) {
            const QString valor = r.readElementText(QXmlStreamReader::IncludeChildElements);
            if (r.hasError())
                return {};
            return firmaEnlaceTBAI(valor);
        }
    }
    return {};
}

std::array<QString, 5> LeeRespuestaTBAI(const QString &respuesta)
{
    // Stays empty and is returned on each failure; the values gather in leidos, so a reply that
    // breaks off halfway does not give some of its fields.
    std::array<QString, 5> out;
    QXmlStreamReader r(sinTerminador(respuesta));
    // The path of names below the root, while inside a TicketBaiResponse.
    QStringList ruta;
    bool dentro = false;
    std::array<QString, 5> leidos;
    std::array<bool, 5> vistos {};
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            if (!dentro) {
                if (r.name() != u"TicketBaiResponse" || r.namespaceUri() != kNsEmision)
                    return out;
                dentro = true;
                continue;
            }
            ruta << r.name().toString();
            // The whole path is compared because "Descripcion" occurs both directly under Salida
            // and under ResultadosValidacion.
            const QString camino = ruta.join(u'/');
            static const QString caminos[5] = {
                QStringLiteral("Salida/Estado"),
                QStringLiteral("Salida/FechaRecepcion"),
                QStringLiteral("Salida/Descripcion"),
                QStringLiteral("Salida/ResultadosValidacion/Codigo"),
                QStringLiteral("Salida/ResultadosValidacion/Descripcion"),
            };
            for (int i = 0; i < 5; ++i)
                if (!vistos[size_t(i)] && camino == caminos[i]) {
                    vistos[size_t(i)] = true;
                    leidos[size_t(i)] = r.readElementText().trimmed();
                    // readElementText has consumed the end tag too, so the loop will not see it
                    // and the name must come off the path here.
                    ruta.removeLast();
                    break;
                }
        } else if (t == QXmlStreamReader::EndElement && !ruta.isEmpty()) {
            ruta.removeLast();
        }
    }
    // A reply that is not XML, or has no state, answers nothing.
    if (r.hasError() || leidos[0].isEmpty())
        return out;
    return leidos;
}

ServicioTicketBAI::ServicioTicketBAI(QTcpSocket *socket, bool leePropio, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    if (leePropio && socket)
        connect(socket, &QTcpSocket::readyRead, this,
            [this] { RecibeRespuestaTBAI(m_socket->readAll()); });
}

// Expects a socket that is not null. The service becomes the socket's child, which is how the next
// call finds it again and why it is destroyed with the socket.
ServicioTicketBAI &ServicioTicketBAI::deSocket(QTcpSocket *socket)
{
    if (auto *s = socket->findChild<ServicioTicketBAI *>(QString(), Qt::FindDirectChildrenOnly))
        return *s;
    return *new ServicioTicketBAI(socket, false, socket);
}

void ServicioTicketBAI::configura(const QString &servidor, const QString &puerto,
    const QString &indiceCertificado, LimitesTBAI limites)
{
    m_servidor = servidor.trimmed();
    m_puerto = puerto.trimmed();
    m_indice = indiceCertificado.trimmed();
    m_limites = limites;
}

void ServicioTicketBAI::estado(const QString &texto)
{
    if (alEstado)
        alEstado(texto);
}

// Has effect only during an exchange, because intercambia clears the flag as it starts.
// m_despierta is set only while espera runs.
void ServicioTicketBAI::cancela()
{
    m_cancelado = true;
    if (m_despierta)
        m_despierta();
}

void ServicioTicketBAI::RecibeRespuestaTBAI(const QByteArray &trozo)
{
    if (activo(terminal::Param.lTest))
        qInfo("TicketBAI: %s", trozo.left(2000).constData());
    // Nothing is waiting: a reply that came too late is dropped here.
    if (!m_activo)
        return;
    if (!m_trama.anade(trozo)) {
        qWarning("TicketBAI: respuesta de más de %lld bytes sin terminar; se descarta",
            qlonglong(TramaTBAI::kMaxBytes));
        return;
    }
    // LIST answers with anything: its first chunk ends the wait.
    if (m_modo == Modo::Lista || m_trama.completa()) {
        m_listo = true;
        if (m_despierta)
            m_despierta();
    }
}

// Waits for the connection or for the reply, for at most ms, in a local event loop. Slots and
// timers of this thread therefore run meanwhile, and may call back into this object.
FinEspera ServicioTicketBAI::espera(bool conexion, int ms)
{
    if (m_cancelado)
        return FinEspera::Cancelado;
    QEventLoop bucle;
    bool plazo = false, caida = false;
    QTimer reloj;
    reloj.setSingleShot(true);
    connect(&reloj, &QTimer::timeout, &bucle, [&] {
        plazo = true;
        bucle.quit();
    });
    QList<QMetaObject::Connection> enlaces;
    if (conexion) {
        enlaces << connect(m_socket, &QTcpSocket::connected, &bucle, &QEventLoop::quit);
        enlaces << connect(m_socket, &QTcpSocket::errorOccurred, &bucle, [&] {
            caida = true;
            bucle.quit();
        });
    } else {
        enlaces << connect(m_socket, &QTcpSocket::disconnected, &bucle, [&] {
            caida = true;
            bucle.quit();
        });
    }
    m_despierta = [&bucle] { bucle.quit(); };
    m_esperando = true;
    reloj.start(ms);
    if (alEsperar)
        alEsperar();
    const auto hecho = [&] {
        return m_cancelado
            || (conexion ? m_socket->state() == QAbstractSocket::ConnectedState : m_listo);
    };
    // alEsperar may already have cancelled, or a signal may have come before the loop runs; a quit
    // given before exec would be lost and the wait would last its whole time.
    if (!hecho() && !caida)
        bucle.exec();
    m_esperando = false;
    // It refers to the local loop, so it must not outlive this call.
    m_despierta = nullptr;
    for (const auto &e : enlaces)
        disconnect(e);
    // A cancel wins even over a reply that is already complete.
    if (m_cancelado)
        return FinEspera::Cancelado;
    // Decided by the socket's state and not by what ended the loop: a refusal and an expired time
    // both give SinConexion.
    if (conexion)
        return m_socket->state() == QAbstractSocket::ConnectedState ? FinEspera::Respondido
                                                                    : FinEspera::SinConexion;
    // A service that answers in full and then closes the connection has still answered.
    if (m_listo)
        return FinEspera::Respondido;
    Q_UNUSED(plazo);
    return FinEspera::SinRespuesta;
}

FinEspera ServicioTicketBAI::intercambia(
    Modo modo, const QString &comando, const QByteArray &peticion)
{
    // A second exchange would abort the first one's socket and empty its reply: a SEND already
    // delivered would end unanswered and its document stay queued as never sent.
    if (m_enCurso) {
        qWarning("TicketBAI: %s rechazado, el servicio espera la respuesta de %s",
            qPrintable(comando), qPrintable(m_comando));
        return FinEspera::Ocupado;
    }
    m_enCurso = true;
    const bool ventanas = enHiloVentanas();
    if (ventanas) {
        std::lock_guard l(enCurso().m);
        ++enCurso().ventanas;
    }
    // Runs on every return below, so the service is freed and the count lowered also when the
    // connection fails. Only the exchange that brings the count to 0 takes the queued tasks.
    const auto libre = qScopeGuard([this, ventanas] {
        m_enCurso = false;
        if (!ventanas)
            return;
        std::vector<std::function<void()>> tareas;
        {
            std::lock_guard l(enCurso().m);
            if (--enCurso().ventanas > 0)
                return;
            tareas = std::move(enCurso().libres);
            enCurso().libres.clear();
        }
        // From the event loop: the caller still has this exchange's reply to read.
        if (!tareas.empty())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [tareas = std::move(tareas)] {
                    for (const auto &t : tareas)
                        t();
                },
                Qt::QueuedConnection);
    });
    m_comando = comando;
    m_modo = modo;
    m_cancelado = false;
    m_listo = false;
    m_activo = false;
    m_trama.vacia();
    // The pointer turns null when the owner destroys the socket.
    if (!m_socket)
        return FinEspera::SinConexion;
    bool ok = false;
    const int puerto = m_puerto.toInt(&ok);
    // A fresh connection per exchange: whatever the previous one left unread dies with it.
    m_socket->abort();
    // Texts such as "abc", "0" or "70000" are no port, and the exchange ends before any connection
    // is tried.
    if (m_servidor.isEmpty() || !ok || puerto <= 0 || puerto > 65535)
        return FinEspera::SinConexion;
    estado(kConectando);
    m_socket->connectToHost(m_servidor, quint16(puerto));
    FinEspera fin = espera(true, m_limites.conexionMs);
    if (fin != FinEspera::Respondido) {
        m_socket->abort();
        return fin;
    }
    estado(modo == Modo::Envio ? kEsperandoHacienda : kEsperandoFirma);
    // Armed before the write: a reply in the write's own event pass is not lost.
    m_activo = true;
    m_socket->write(peticion);
    m_socket->flush();
    fin = espera(false, m_limites.respuestaMs);
    m_activo = false;
    // Closes the connection so that a late reply has no way in; after a good reply it stays open
    // until the next exchange aborts it.
    if (fin != FinEspera::Respondido)
        m_socket->abort();
    return fin;
}

// Sends the certificate index and the document. The reply's four fields are "YEP", the identifier,
// the QR address and the signed document, which as the last field keeps its TABs.
RespuestaFirma ServicioTicketBAI::FirmaTicketBAI(const QByteArray &documento)
{
    QByteArray peticion = "SIGN\t" + m_indice.toUtf8() + '\t' + documento + kFin;
    RespuestaFirma r;
    r.fin = intercambia(Modo::Firma, QStringLiteral("SIGN"), peticion);
    if (r.fin != FinEspera::Respondido)
        return r;
    const auto campos = m_trama.campos(4);
    m_trama.vacia();
    if (!campos || campos->size() < 4) {
        // Not UTF-8, or fields missing: no signature to take.
        r.fin = FinEspera::SinRespuesta;
        return r;
    }
    r.huella = campos->at(1).trimmed();
    r.urlQr = campos->at(2).trimmed();
    r.xmlFirmado = sinTerminador(campos->at(3));
    return r;
}

RespuestaEnvio ServicioTicketBAI::EnviaTicketBAI(
    const QString &xmlFirmado, const QString &segundoCampo)
{
    // Terminators already in the document are removed first, as one inside it could end the
    // request early.
    const QByteArray peticion
        = "SEND\t" + segundoCampo.toUtf8() + '\t' + sinTerminador(xmlFirmado).toUtf8() + kFin;
    RespuestaEnvio r;
    r.fin = intercambia(Modo::Envio, QStringLiteral("SEND"), peticion);
    if (r.fin != FinEspera::Respondido)
        return r;
    const auto campos = m_trama.campos(2);
    m_trama.vacia();
    if (!campos || campos->size() < 2) {
        r.fin = FinEspera::SinRespuesta;
        return r;
    }
    r.respuesta = sinTerminador(campos->at(1));
    return r;
}

// An empty text and nothing differ: "YEP\ta\tb" gives "b", "YEP\ta" gives an empty text because
// the service did answer, and no answer or bytes that are not UTF-8 give nothing.
std::optional<QString> ServicioTicketBAI::prueba()
{
    if (intercambia(Modo::Lista, QStringLiteral("LIST"), QByteArrayLiteral("LIST"))
        != FinEspera::Respondido)
        return std::nullopt;
    const auto campos = m_trama.campos(1 << 20);
    m_trama.vacia();
    if (!campos)
        return std::nullopt;
    return campos->size() > 2 ? campos->at(2) : QString();
}

} // namespace kuz::fiscal::ticketbai
