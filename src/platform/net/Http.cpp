#include "platform/net/Http.h"

#include <QElapsedTimer>
#include <QThreadStorage>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace kuz::platform {

namespace {

struct Collector
{
    QByteArray *body = nullptr;
    qint64 max = 0;
    bool tooLarge = false;
};

// Keeps the reason phrase of the last status line (a redirect or "100 Continue" comes first).
size_t statusLine(char *data, size_t size, size_t count, void *target)
{
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> parts = line.split(' ');
        *static_cast<QString *>(target) = QString::fromLatin1(parts.mid(2).join(' '));
    }
    return size * count;
}

size_t collect(char *data, size_t size, size_t count, void *target)
{
    auto *c = static_cast<Collector *>(target);
    const qint64 n = qint64(size * count);
    if (c->body->size() + n > c->max) {
        c->tooLarge = true;
        return 0; // curl stops the transfer
    }
    c->body->append(data, qsizetype(n));
    return size * count;
}

QString tooLargeText(qint64 max)
{
    return QStringLiteral("La respuesta del servidor supera el tamaño máximo de %1 bytes").arg(max);
}

// Called by curl while it waits, about once a second when nothing moves: a non-zero answer
// aborts the transfer.
int progress(void *flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0;
}

// Called by curl right before each sending of the request: a second sending is curl retrying on a
// new connection because a kept one died after the request went out, which the server may
// already have acted on (a payment posted, an invoice registered). It is refused: the request
// ends as a connection cut by the server, as on a connection of its own, and the caller decides.
int beforeSending(void *sendings, char *, char *, int, int)
{
    return ++*static_cast<int *>(sendings) > 1 ? CURL_PREREQFUNC_ABORT : CURL_PREREQFUNC_OK;
}

QString cancelledText()
{
    return QStringLiteral("Operación cancelada por el usuario");
}

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString describe(CURLcode code, const char *detail)
{
    QString text;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        text = QStringLiteral("El servidor no ha respondido a tiempo");
        break;
    case CURLE_COULDNT_CONNECT:
        text = QStringLiteral("No se ha podido conectar con el servidor");
        break;
    case CURLE_COULDNT_RESOLVE_HOST:
        text = QStringLiteral("No se encuentra el servidor");
        break;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
        text = QStringLiteral("La dirección no es válida");
        break;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        text = QStringLiteral("El servidor ha cortado la comunicación");
        break;
    default:
        text = QStringLiteral("Error de comunicación");
        break;
    }
    const QString more = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    return text + QStringLiteral(" (") + more + u')';
}

// Easy handles kept between requests with their connection caches, so that a request to a server
// that kept the last connection open (keep-alive) goes on it: no new connection, no new TLS
// handshake. curl checks a kept connection before it reuses it and dials again when the server
// has closed it; it reuses one only for the same host, port and TLS settings (CA file included).
// A handle serves one request at a time (curl shares no connection between threads), and a
// request takes the handle that last spoke to its server when one is free. Under sendWaiting
// the connections are the calling thread's own (its multi handle's).
class Asas
{
public:
    CURL *toma(const QByteArray &origen)
    {
        {
            std::lock_guard lock(m_mutex);
            if (!m_libres.empty()) {
                auto it = std::find_if(m_libres.rbegin(), m_libres.rend(),
                    [&](const Libre &l) { return l.origen == origen; });
                const auto elegida
                    = it != m_libres.rend() ? std::prev(it.base()) : std::prev(m_libres.end());
                CURL *c = elegida->asa;
                m_libres.erase(elegida);
                return c;
            }
        }
        return curl_easy_init();
    }
    // Its options are cleared (they point at the finished request's buffers); its connections,
    // DNS and TLS session caches stay.
    void devuelve(CURL *c, const QByteArray &origen)
    {
        curl_easy_reset(c);
        {
            std::lock_guard lock(m_mutex);
            m_libres.push_back({ c, origen });
            if (m_libres.size() <= kMaximo)
                return;
            c = m_libres.front().asa;
            m_libres.erase(m_libres.begin());
        }
        curl_easy_cleanup(c);
    }

private:
    struct Libre
    {
        CURL *asa;
        QByteArray origen; // "scheme://host:port" of its last request
    };
    static constexpr size_t kMaximo = 8;
    std::mutex m_mutex;
    std::vector<Libre> m_libres; // the most recently used last
};

// "scheme://host:port" of an address, the part a kept connection is for.
QByteArray origenDe(const QByteArray &url)
{
    const qsizetype inicio = url.indexOf("://");
    const qsizetype fin = inicio < 0 ? -1 : url.indexOf('/', inicio + 3);
    return fin < 0 ? url : url.left(fin);
}

Asas &asas()
{
    static auto *a = new Asas; // never destroyed: a request may end after main()
    return *a;
}

// The thread's own multi handle for Http::sendWaiting: its connection cache keeps the thread's
// connections between its requests. A request made while another waits on the same thread
// (from inside `wait`) takes a handle of its own.
struct Multi
{
    CURLM *m = curl_multi_init();
    bool busy = false;
    ~Multi() { curl_multi_cleanup(m); }
};

CURLcode performWaiting(
    CURL *c, const std::function<void()> &sent, const std::function<void()> &wait)
{
    // Qt deletes a thread's as the thread finishes, before a wait for it returns, so its
    // connections are closed by then (a thread_local one would close them on the way out).
    static QThreadStorage<Multi *> propios;
    if (!propios.hasLocalData())
        propios.setLocalData(new Multi);
    Multi &own = *propios.localData();
    std::unique_ptr<Multi> nested;
    Multi *multi = &own;
    if (own.busy) {
        nested = std::make_unique<Multi>();
        multi = nested.get();
    }
    if (!multi->m)
        return CURLE_OUT_OF_MEMORY;
    multi->busy = true;
    if (curl_multi_add_handle(multi->m, c) != CURLM_OK) {
        multi->busy = false;
        return CURLE_FAILED_INIT;
    }
    int running = 0;
    curl_multi_perform(multi->m, &running);
    if (sent)
        sent();
    CURLcode result = CURLE_OK;
    // `wait` every 15 ms, not at each turn: a quick answer does not wait for the window's events.
    QElapsedTimer sinceWait;
    sinceWait.start();
    for (;;) {
        bool done = false;
        int left = 0;
        while (CURLMsg *msg = curl_multi_info_read(multi->m, &left)) {
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) {
                result = msg->data.result;
                done = true;
            }
        }
        if (done)
            break;
        curl_multi_poll(multi->m, nullptr, 0, 15, nullptr);
        curl_multi_perform(multi->m, &running);
        if (wait && sinceWait.elapsed() >= 15) {
            wait();
            sinceWait.restart();
        }
    }
    curl_multi_remove_handle(multi->m, c);
    multi->busy = false;
    return result;
}

// One request on a handle kept between requests, `perform` running the transfer.
// `kept`: on a handle of the pool, with its connections; else on a handle of its own, whose
// connections are those of the multi handle that runs it.
HttpResponse exchange(
    const HttpRequest &request, bool kept, const std::function<CURLcode(CURL *)> &perform)
{
    initialiseOnce();
    HttpResponse response;
    if (request.cancel && request.cancel->load()) {
        response.error = cancelledText();
        response.errorCode = int(CURLE_ABORTED_BY_CALLBACK);
        response.cancelled = true;
        return response;
    }
    const QByteArray url = request.url.toUtf8();
    const QByteArray origen = origenDe(url);
    const auto devuelve = [&origen, kept](CURL *c) {
        if (kept)
            asas().devuelve(c, origen);
        else
            curl_easy_cleanup(c);
    };
    std::unique_ptr<CURL, decltype(devuelve)> curl(
        kept ? asas().toma(origen) : curl_easy_init(), devuelve);
    if (!curl) {
        response.error = QStringLiteral("No se ha podido crear el cliente HTTP");
        response.errorCode = -1;
        return response;
    }
    CURL *c = curl.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, long(request.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, long(request.timeoutMs));
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    const QByteArray caFile = request.caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    Collector collector { &response.body, std::max<qint64>(request.maxResponseBytes, 0) };
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &collector);
    // An announced length beyond the bound is refused before the body comes.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(collector.max));

    if (request.cancel) {
        curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(c, CURLOPT_XFERINFODATA,
            const_cast<void *>(static_cast<const void *>(request.cancel.get())));
        curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    }

    int sendings = 0;
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, beforeSending);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &sendings);

    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, statusLine);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &response.statusText);

    if (request.method == HttpRequest::Method::Post || !request.body.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }
    // The method named over the body's POST: a GET or a DELETE may carry one.
    if (request.method == HttpRequest::Method::Delete)
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "DELETE");
    else if (request.method == HttpRequest::Method::Get && !request.body.isEmpty())
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "GET");

    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    if (!request.user.isEmpty() || !request.password.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    const QByteArray bearer = request.bearerToken.toUtf8();
    if (!bearer.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_HTTPAUTH, long(CURLAUTH_BEARER));
        curl_easy_setopt(c, CURLOPT_XOAUTH2_BEARER, bearer.constData());
    }

    curl_slist *headers = nullptr;
    for (const auto &[name, value] : request.headers) {
        const QByteArray line = name + ": " + value;
        headers = curl_slist_append(headers, line.constData());
    }
    // An empty Expect stops curl from waiting for "100 Continue" on larger bodies.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

    const CURLcode code = perform(c);
    curl_slist_free_all(headers);
    if (code != CURLE_OK) {
        const bool resent = sendings > 1;
        const CURLcode told = resent ? CURLE_GOT_NOTHING : code;
        response.cancelled = told == CURLE_ABORTED_BY_CALLBACK;
        response.error = response.cancelled                         ? cancelledText()
            : collector.tooLarge || code == CURLE_FILESIZE_EXCEEDED ? tooLargeText(collector.max)
            : resent ? describe(told, "la conexión se cerró tras enviar la petición")
                     : describe(told, errorBuffer);
        response.errorCode = int(told);
        response.body.clear();
        response.statusText.clear();
        return response;
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    response.transportOk = true;
    response.status = int(status);
    return response;
}

} // namespace

HttpResponse Http::send(const HttpRequest &request)
{
    return exchange(request, true, [](CURL *c) { return curl_easy_perform(c); });
}

HttpResponse Http::sendWaiting(const HttpRequest &request, const std::function<void()> &sent,
    const std::function<void()> &wait)
{
    return exchange(request, false, [&](CURL *c) { return performWaiting(c, sent, wait); });
}

HttpResponse Http::get(const QString &url, const QString &user, const QString &password)
{
    HttpRequest r;
    r.url = url;
    r.user = user;
    r.password = password;
    return send(r);
}

HttpResponse Http::post(const QString &url, const QByteArray &body, const QByteArray &contentType)
{
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = body;
    r.headers.append({ QByteArrayLiteral("Content-Type"), contentType });
    return send(r);
}

} // namespace kuz::platform
