#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace kuz::platform {

struct HttpRequest
{
    enum class Method { Get, Post, Delete };
    Method method = Method::Get;
    QString url;
    QList<QPair<QByteArray, QByteArray>> headers; // sent as given ("Name", "value")
    QByteArray body; // sent with any method when not empty (a GET with a body included)
    // Basic authentication, also answered on a challenge. Never logged.
    QString user;
    QString password;
    QString bearerToken; // "Authorization: Bearer ..." when set
    // A file of trusted certificates (PEM) in place of the system's, for a peer whose
    // certificate is its own; the server's certificate is verified either way.
    QString caFile;
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000; // the whole exchange
    // A larger answer stops the transfer with an error instead of filling the memory.
    qint64 maxResponseBytes = 16 * 1024 * 1024;
    // Set from another thread, it ends the exchange in flight (within about a second) as
    // cancelled; set before, nothing is sent.
    std::shared_ptr<const std::atomic<bool>> cancel;
};

struct HttpResponse
{
    bool transportOk = false; // an answer arrived (whatever its status)
    int status = 0; // HTTP status, 0 without an answer
    QByteArray body;
    QString statusText; // the reason phrase of the status line ("Service Unavailable")
    QString error; // why no answer came (time-out, refused, bad address...), in Spanish
    int errorCode = 0; // the client library's code for that failure, 0 when an answer came
    bool cancelled = false; // ended by the request's cancel flag
    bool ok() const { return transportOk && status >= 200 && status < 300; }
};

// A small synchronous HTTP client over libcurl. It blocks the calling thread until the
// answer ends or a time-out expires. Connections are kept open between requests (keep-alive)
// and reused by the next request to the same server: send's by any thread's, sendWaiting's by
// the same thread's.
class Http
{
public:
    static HttpResponse send(const HttpRequest &request);
    // The request on the calling thread without blocking it, for a window thread that goes on
    // painting: `sent` runs once, when the request is on its way, and `wait` every 15 ms while
    // the answer is awaited. The time-outs and the cancel flag bound it as send's.
    static HttpResponse sendWaiting(const HttpRequest &request, const std::function<void()> &sent,
        const std::function<void()> &wait);
    static HttpResponse get(
        const QString &url, const QString &user = {}, const QString &password = {});
    static HttpResponse post(
        const QString &url, const QByteArray &body, const QByteArray &contentType);
};

} // namespace kuz::platform
