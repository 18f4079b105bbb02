/*
 * Runs a scripted HTTP server on loopback sockets, with OpenSSL on top when asked. One thread
 * loops in serve(), which polls the listening socket and the open connections; handle() reads a
 * whole request, records it, takes its answer from nextReply() and writes it. The test thread
 * changes the script and reads the records under m_mutex, while stopping and closing idle
 * connections go through atomic flags. The port and the TLS context are set before the thread
 * starts and are read without a lock.
 */
#include "support/HttpTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <vector>

namespace kuz::test {

namespace {

sockaddr_in loopback(quint16 port)
{
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// The port the kernel gave a socket bound to port 0, turned back from network to host byte order.
quint16 boundPort(int fd)
{
    sockaddr_in a = {};
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    return ntohs(a.sin_port);
}

// Waits for data on `fd` in short steps so that a stop request is seen; false when stopping.
bool waitReadable(int fd, const std::atomic<bool> &stop)
{
    // A stop is noticed within one step of 50 ms. A hang-up also counts as readable, and the read
    // that follows reports it.
    while (!stop) {
        pollfd p = { fd, POLLIN, 0 };
        const int n = ::poll(&p, 1, 50);
        if (n > 0)
            return true;
        if (n < 0 && errno != EINTR)
            return false;
    }
    return false;
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 201:
        return "Created";
    case 400:
        return "Bad Request";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// The first match wins, and a missing header gives the same empty value as one sent empty.
QByteArray HttpTestServer::Request::header(const QByteArray &name) const
{
    for (const auto &[n, v] : headers) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

HttpTestServer::Reply HttpTestServer::answer(
    int status, const QByteArray &body, const QByteArray &contentType)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    return r;
}

HttpTestServer::Reply HttpTestServer::closeWithoutAnswer()
{
    Reply r;
    r.mode = Reply::Mode::Close;
    return r;
}

HttpTestServer::Reply HttpTestServer::silent()
{
    Reply r;
    r.mode = Reply::Mode::Silent;
    return r;
}

HttpTestServer::HttpTestServer(Tls)
{
    // A client that goes away mid-answer must not end the tests through SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    // The folder must outlive this constructor because clients read the certificate through
    // caFile(), so the destructor removes it and not QTemporaryDir.
    QTemporaryDir dir;
    dir.setAutoRemove(false);
    m_tlsDir = dir.path();
    const QString cert = QDir(m_tlsDir).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(m_tlsDir).filePath(QStringLiteral("key.pem"));
    // Runs the openssl program and waits for it. -nodes leaves the key without a passphrase, so
    // loading it cannot stop to ask for one, and the subjectAltName is what a client checks when
    // it connects by IP address.
    const int made = QProcess::execute(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
            QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"), key,
            QStringLiteral("-out"), cert, QStringLiteral("-days"), QStringLiteral("1"),
            QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1") });
    SSL_CTX *ctx = SSL_CTX_new(TLS_server_method());
    // m_tls is set only when the certificate and the key both load; otherwise the server speaks
    // plain HTTP and caFile() is empty.
    if (made == 0 && ctx
        && SSL_CTX_use_certificate_file(ctx, cert.toLocal8Bit(), SSL_FILETYPE_PEM) == 1
        && SSL_CTX_use_PrivateKey_file(ctx, key.toLocal8Bit(), SSL_FILETYPE_PEM) == 1) {
        m_tls = ctx;
        m_caFile = cert;
    } else if (ctx) {
        SSL_CTX_free(ctx);
    }
    start();
}

HttpTestServer::HttpTestServer()
{
    start();
}

void HttpTestServer::start()
{
    m_default = answer(200, "{}");
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a = loopback(0);
    // On failure no thread starts and m_port stays 0. On success clients can connect as soon as
    // the constructor returns, because the kernel queues them until the thread accepts.
    if (::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::listen(m_listen, 16) != 0) {
        ::close(m_listen);
        m_listen = -1;
        return;
    }
    m_port = boundPort(m_listen);
    m_thread = std::thread([this] { serve(); });
}

// The thread is joined before anything it uses goes away: it still closes its own connections, and
// their SSL objects, on the way out.
HttpTestServer::~HttpTestServer()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_tls)
        SSL_CTX_free(static_cast<SSL_CTX *>(m_tls));
    if (!m_tlsDir.isEmpty())
        QDir(m_tlsDir).removeRecursively();
}

QString HttpTestServer::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_port);
}

void HttpTestServer::reply(const Reply &r)
{
    std::lock_guard lock(m_mutex);
    m_default = r;
}

void HttpTestServer::enqueue(const Reply &r)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(r);
}

QList<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

quint16 HttpTestServer::closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    const quint16 port = boundPort(fd);
    ::close(fd); // bound, never listened, now closed: a connection is refused
    return port;
}

void HttpTestServer::handler(std::function<Reply(const Request &)> h)
{
    std::lock_guard lock(m_mutex);
    m_handler = std::move(h);
}

// A queued answer goes first, then the handler, then the default. With one answer queued and a
// handler set, the first request takes the queued one and the second reaches the handler.
HttpTestServer::Reply HttpTestServer::nextReply(const Request &request)
{
    std::function<Reply(const Request &)> h;
    {
        std::lock_guard lock(m_mutex);
        if (!m_queue.empty()) {
            Reply r = m_queue.front();
            m_queue.pop_front();
            return r;
        }
        if (!m_handler)
            return m_default;
        // Copied so that it runs with the mutex released: a handler may call requests() or
        // enqueue(), which would otherwise lock the same non-recursive mutex twice.
        h = m_handler;
    }
    return h(request);
}

void HttpTestServer::serve()
{
    struct Abierta
    {
        int fd;
        SSL *ssl;
    };
    std::vector<Abierta> abiertas;
    const auto cierra = [](const Abierta &a) {
        if (a.ssl) {
            SSL_shutdown(a.ssl);
            SSL_free(a.ssl);
        }
        ::close(a.fd);
    };
    while (!m_stop) {
        // Done between requests, so no answer is cut off. The flag is cleared after the closing
        // because closeIdleConnections() waits for it.
        if (m_closeIdle) {
            for (const Abierta &a : abiertas)
                cierra(a);
            abiertas.clear();
            m_closeIdle = false;
        }
        // The listening socket first, then the connections kept open, one request at a time.
        std::vector<pollfd> p { { m_listen, POLLIN, 0 } };
        // TLS may already hold decrypted bytes that the socket no longer shows as readable. Then
        // the poll must not wait, or a request in that buffer would sit until the time-out.
        bool pendiente = false;
        for (const Abierta &a : abiertas) {
            p.push_back({ a.fd, POLLIN, 0 });
            pendiente = pendiente || (a.ssl && SSL_pending(a.ssl) > 0);
        }
        const int n = ::poll(p.data(), nfds_t(p.size()), pendiente ? 0 : 50);
        if (n < 0 && errno != EINTR)
            break;
        // Backwards, so that erasing entry i leaves the lower ones in step with p, where
        // connection i sits at i + 1 after the listening socket. Erasing entry 2 keeps 1 and 0
        // paired with p[2] and p[1].
        for (size_t i = abiertas.size(); i-- > 0;) {
            const Abierta a = abiertas[i];
            const bool listo = (p[i + 1].revents & (POLLIN | POLLHUP | POLLERR)) != 0
                || (a.ssl && SSL_pending(a.ssl) > 0);
            if (!listo)
                continue;
            if (!handle(a.fd, a.ssl)) {
                cierra(a);
                abiertas.erase(abiertas.begin() + qsizetype(i));
            }
        }
        if (p[0].revents & POLLIN) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Counted before the TLS handshake, so a client that refuses the certificate counts
            // too.
            ++m_connections;
            SSL *ssl = nullptr;
            if (m_tls) {
                ssl = SSL_new(static_cast<SSL_CTX *>(m_tls));
                SSL_set_fd(ssl, fd);
                if (SSL_accept(ssl) != 1) {
                    SSL_free(ssl);
                    ::close(fd); // a client that refused the certificate
                    continue;
                }
            }
            const Abierta a { fd, ssl };
            // The first request is read at once; handle() waits for it, and the other connections
            // wait meanwhile.
            if (handle(fd, ssl))
                abiertas.push_back(a);
            else
                cierra(a);
        }
    }
    for (const Abierta &a : abiertas)
        cierra(a);
}

// Not to be called from a handler: that runs on the very thread this waits for.
void HttpTestServer::closeIdleConnections()
{
    m_closeIdle = true;
    while (m_closeIdle && m_thread.joinable())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Blocks the server's thread until the client has sent a complete request, hangs up or the server
// stops. A failed read or write also gives false, and the caller then closes the connection.
bool HttpTestServer::handle(int fd, void *tls)
{
    SSL *ssl = static_cast<SSL *>(tls);
    const auto leer = [&](char *buf, size_t n) -> ssize_t {
        return ssl ? SSL_read(ssl, buf, int(n)) : ::read(fd, buf, n);
    };
    const auto listo = [&] { return (ssl && SSL_pending(ssl) > 0) || waitReadable(fd, m_stop); };
    QByteArray data;
    qsizetype headerEnd = -1;
    qsizetype length = 0;
    char buffer[4096];
    for (;;) {
        // Complete means the headers, the 4 bytes of the blank line and the body: with the headers
        // ending at 60 and Content-Length 10 that is 74 bytes. Without that header the length
        // stays 0 and the request ends at the blank line.
        if (headerEnd >= 0 && data.size() >= headerEnd + 4 + length)
            break;
        if (!listo())
            return false;
        const ssize_t n = leer(buffer, sizeof buffer);
        if (n <= 0)
            return false;
        data.append(buffer, n);
        if (headerEnd < 0) {
            headerEnd = data.indexOf("\r\n\r\n");
            if (headerEnd >= 0) {
                const QList<QByteArray> lines = data.left(headerEnd).split('\n');
                for (const QByteArray &line : lines) {
                    const qsizetype colon = line.indexOf(':');
                    if (colon > 0
                        && line.left(colon).trimmed().compare("Content-Length", Qt::CaseInsensitive)
                            == 0)
                        length = line.mid(colon + 1).trimmed().toLongLong();
                }
            }
        }
    }

    Request request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.append(
                { lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed() });
    }
    request.body = data.mid(headerEnd + 4, length);
    {
        // Recorded before the answer is chosen, so a request left without an answer shows up in
        // requests() and a handler finds its own request there.
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
    }

    const Reply r = nextReply(request);
    // In steps of 10 ms, so that a stop cuts it short; a delay of 25 takes three steps, 30 ms.
    for (int waited = 0; waited < r.delayMs && !m_stop; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (r.mode == Reply::Mode::Close)
        return false;
    if (r.mode == Reply::Mode::Silent) {
        // Hold the connection until the client gives up or the server stops.
        while (listo()) {
            if (leer(buffer, sizeof buffer) <= 0)
                return false;
        }
        return false;
    }
    // Kept open for the client's next request unless the body ends with the connection, the
    // reply says so or the client asked to close.
    const bool sigue = r.announceLength && r.keepAlive
        && request.header("Connection").compare("close", Qt::CaseInsensitive) != 0;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + ' '
        + (r.statusText.isEmpty() ? reason(r.status) : r.statusText)
        + "\r\nContent-Type: " + r.contentType;
    // Without the length a client finds the body's end only when the connection closes, so sigue
    // is false then.
    if (r.announceLength)
        out += "\r\nContent-Length: " + QByteArray::number(r.body.size());
    out += QByteArray(sigue ? "\r\nConnection: keep-alive" : "\r\nConnection: close") + "\r\n\r\n"
        + r.body;
    const char *p = out.constData();
    qsizetype left = out.size();
    // One write may take only part of the answer.
    while (left > 0) {
        // A client that stops reading must not end the test process with SIGPIPE.
        const ssize_t n
            = ssl ? SSL_write(ssl, p, int(left)) : ::send(fd, p, size_t(left), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return sigue;
}

} // namespace kuz::test
