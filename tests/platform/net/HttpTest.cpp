#include "platform/net/Http.h"
#include "support/HttpTestServer.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace kuz;
using namespace kuz::platform;
using S = kuz::test::HttpTestServer;

namespace {

TEST(Http, PostsTheBodyWithItsHeadersAndReadsTheAnswer)
{
    S servidor;
    servidor.reply(S::answer(201, R"({"ok":true})"));
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = servidor.url() + QStringLiteral("/cargos?hab=101");
    r.body = R"({"importe":"12.50"})";
    r.headers.append({ QByteArray("Content-Type"), QByteArray("application/json") });
    r.headers.append({ QByteArray("X-Terminal"), QByteArray("KUZ01") });
    r.bearerToken = QStringLiteral("tok.en");

    const HttpResponse a = Http::send(r);

    EXPECT_TRUE(a.ok());
    EXPECT_EQ(a.status, 201);
    EXPECT_EQ(a.body, QByteArray(R"({"ok":true})"));
    ASSERT_EQ(servidor.requests().size(), 1);
    const auto &p = servidor.requests()[0];
    EXPECT_EQ(p.method, QByteArray("POST"));
    EXPECT_EQ(p.target, QByteArray("/cargos?hab=101"));
    EXPECT_EQ(p.body, r.body);
    EXPECT_EQ(p.header("X-Terminal"), QByteArray("KUZ01"));
    EXPECT_EQ(p.header("Authorization"), QByteArray("Bearer tok.en"));
}

TEST(Http, AnErrorStatusIsAnAnswerNotATransportFailure)
{
    S servidor;
    servidor.reply(S::answer(500, "fallo interno", "text/plain"));
    const HttpResponse a = Http::get(servidor.url(), QStringLiteral("u"), QStringLiteral("p"));
    EXPECT_TRUE(a.transportOk);
    EXPECT_FALSE(a.ok());
    EXPECT_EQ(a.status, 500);
    EXPECT_EQ(a.body, QByteArray("fallo interno"));
    EXPECT_TRUE(a.error.isEmpty());
}

TEST(Http, NoAnswerGivesTheReasonInsteadOfAStatus)
{
    S servidor;
    struct Caso
    {
        const char *nombre;
        QString url;
        S::Reply respuesta;
        QString motivo;
    };
    const Caso casos[] = {
        { "nobody listening", QStringLiteral("http://127.0.0.1:%1/").arg(S::closedPort()),
            S::answer(200), QStringLiteral("No se ha podido conectar con el servidor") },
        { "connection closed", servidor.url(), S::closeWithoutAnswer(),
            QStringLiteral("El servidor ha cortado la comunicación") },
        { "server silent", servidor.url(), S::silent(),
            QStringLiteral("El servidor no ha respondido a tiempo") },
        { "bad address", QStringLiteral("ftp://127.0.0.1/x"), S::answer(200),
            QStringLiteral("La dirección no es válida") },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        servidor.reply(caso.respuesta);
        HttpRequest r;
        r.url = caso.url;
        r.timeoutMs = 300; // the silent server never answers
        const HttpResponse a = Http::send(r);
        EXPECT_FALSE(a.transportOk);
        EXPECT_EQ(a.status, 0);
        EXPECT_NE(a.errorCode, 0);
        EXPECT_TRUE(a.error.startsWith(caso.motivo)) << a.error.toStdString();
    }
}

// An answer larger than the request's bound stops with a Spanish error and no body, whether
// the server announces its length or only closes the connection at the end; one of exactly
// the bound arrives whole. The default bound is 16 MB.
TEST(Http, AnswerBeyondTheSizeBoundStopsWithAnError)
{
    S servidor;
    struct Caso
    {
        const char *nombre;
        qint64 maximo; // 0: the default
        qsizetype tamano;
        bool anunciado;
        bool cabe;
    };
    constexpr qsizetype k16MB = 16 * 1024 * 1024;
    const Caso casos[] = {
        { "announced, one byte over", 1000, 1001, true, false },
        { "announced, exactly the bound", 1000, 1000, true, true },
        { "unannounced, one byte over", 1000, 1001, false, false },
        { "unannounced, far over", 1000, 4 * 1024 * 1024, false, false },
        { "unannounced, exactly the bound", 1000, 1000, false, true },
        { "default bound, announced", 0, k16MB + 1, true, false },
        { "default bound, unannounced", 0, k16MB + 1, false, false },
        { "default bound, exactly", 0, k16MB, false, true },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        S::Reply respuesta = S::answer(200, QByteArray(caso.tamano, 'x'), "text/plain");
        respuesta.announceLength = caso.anunciado;
        servidor.reply(respuesta);
        HttpRequest r;
        r.url = servidor.url();
        if (caso.maximo > 0)
            r.maxResponseBytes = caso.maximo;
        const HttpResponse a = Http::send(r);
        if (caso.cabe) {
            EXPECT_TRUE(a.ok()) << a.error.toStdString();
            EXPECT_EQ(a.body.size(), caso.tamano);
            continue;
        }
        EXPECT_FALSE(a.transportOk);
        EXPECT_NE(a.errorCode, 0);
        EXPECT_TRUE(a.body.isEmpty());
        const qint64 maximo = caso.maximo > 0 ? caso.maximo : k16MB;
        EXPECT_EQ(a.error,
            QStringLiteral("La respuesta del servidor supera el tamaño máximo de %1 bytes")
                .arg(maximo));
    }
}

} // namespace

namespace {

// A body goes with whatever method names it, and the status line's reason is read back.
TEST(Http, AnyMethodCarriesItsBodyAndTheStatusTextIsKept)
{
    S servidor;
    struct Caso
    {
        HttpRequest::Method metodo;
        QByteArray body;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { HttpRequest::Method::Get, R"({"month":3})", "GET" },
        { HttpRequest::Method::Delete, {}, "DELETE" },
        { HttpRequest::Method::Delete, R"({"id":7})", "DELETE" },
        { HttpRequest::Method::Post, {}, "POST" },
    };
    S::Reply r = S::answer(503, "ocupado", "text/plain");
    r.statusText = "Service Unavailable";
    servidor.reply(r);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString() + " " + c.body.toStdString());
        HttpRequest q;
        q.method = c.metodo;
        q.url = servidor.url() + QStringLiteral("/x");
        q.body = c.body;
        const HttpResponse a = Http::send(q);
        EXPECT_EQ(a.status, 503);
        EXPECT_EQ(a.statusText, QStringLiteral("Service Unavailable"));
        const auto p = servidor.requests().last();
        EXPECT_EQ(p.method, c.esperado);
        EXPECT_EQ(p.body, c.body);
    }
}

// The cancel flag ends a wait for a late answer long before its time-out, and a flag already
// set sends nothing.
TEST(Http, TheCancelFlagEndsTheExchangeInFlight)
{
    S servidor;
    S::Reply tarde = S::answer(200, "tarde");
    tarde.delayMs = 60000;
    servidor.reply(tarde);
    auto cancela = std::make_shared<std::atomic<bool>>(false);
    HttpRequest r;
    r.url = servidor.url() + QStringLiteral("/lento");
    r.timeoutMs = 120000;
    r.cancel = cancela;
    std::thread boton([cancela] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancela->store(true);
    });
    const HttpResponse a = Http::send(r);
    boton.join();
    EXPECT_FALSE(a.transportOk);
    EXPECT_TRUE(a.cancelled);
    EXPECT_EQ(a.error, QStringLiteral("Operación cancelada por el usuario"));
    EXPECT_EQ(servidor.requests().size(), 1);

    const HttpResponse b = Http::send(r);
    EXPECT_TRUE(b.cancelled);
    EXPECT_EQ(servidor.requests().size(), 1) << "a request cancelled beforehand is not sent";
}

} // namespace

namespace {

HttpResponse pide(const QString &url, const QString &caFile = {})
{
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = url;
    r.body = "{}";
    r.caFile = caFile;
    r.timeoutMs = 5000;
    return Http::send(r);
}

// Requests one after another to a server that keeps the connection open go on that one
// connection; one that closed it, idle or after its answer, is dialled again.
TEST(HttpKeepAlive, AKeptConnectionIsReusedAndAClosedOneRedialled)
{
    S servidor;
    servidor.reply(S::answer(200, "uno"));
    ASSERT_TRUE(pide(servidor.url() + QStringLiteral("/a")).ok());
    const HttpResponse b = pide(servidor.url() + QStringLiteral("/b"));
    EXPECT_TRUE(b.ok());
    EXPECT_EQ(b.body, QByteArray("uno"));
    EXPECT_EQ(servidor.connections(), 1);

    servidor.closeIdleConnections();
    const HttpResponse c = pide(servidor.url() + QStringLiteral("/c"));
    EXPECT_TRUE(c.ok()) << c.error.toStdString();
    EXPECT_EQ(servidor.connections(), 2);

    S::Reply cierra = S::answer(200, "adiós");
    cierra.keepAlive = false;
    servidor.enqueue(cierra);
    EXPECT_TRUE(pide(servidor.url() + QStringLiteral("/d")).ok());
    EXPECT_TRUE(pide(servidor.url() + QStringLiteral("/e")).ok());
    EXPECT_EQ(servidor.connections(), 3);
    // Each request reached the server once.
    ASSERT_EQ(servidor.requests().size(), 5);
    EXPECT_EQ(servidor.requests()[4].target, QByteArray("/e"));
}

// A kept connection that the server closes after reading the request (it may have acted on it):
// the request fails as on a connection of its own and is not sent again on a new one.
TEST(HttpKeepAlive, ARequestIsNeverSentTwiceWhenItsKeptConnectionDies)
{
    S servidor;
    servidor.reply(S::answer(200, "{}"));
    ASSERT_TRUE(pide(servidor.url() + QStringLiteral("/primero")).ok());
    servidor.enqueue(S::closeWithoutAnswer());
    const HttpResponse a = pide(servidor.url() + QStringLiteral("/cobro"));
    EXPECT_FALSE(a.transportOk);
    EXPECT_FALSE(a.cancelled);
    EXPECT_TRUE(a.error.startsWith(QStringLiteral("El servidor ha cortado la comunicación")))
        << a.error.toStdString();
    const auto r = servidor.requests();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[1].target, QByteArray("/cobro"));
    // The next request dials again and goes through.
    EXPECT_TRUE(pide(servidor.url() + QStringLiteral("/siguiente")).ok());
    EXPECT_EQ(servidor.requests().size(), 3);
}

// A kept TLS connection is reused only under the same trust: without the server's certificate
// among the trusted ones the request fails, as it does on a connection of its own.
TEST(HttpKeepAlive, AKeptTlsConnectionServesOnlyARequestThatTrustsItsServer)
{
    S servidor { S::Tls {} };
    ASSERT_FALSE(servidor.caFile().isEmpty());
    servidor.reply(S::answer(200, "seguro"));
    EXPECT_TRUE(pide(servidor.url(), servidor.caFile()).ok());
    EXPECT_TRUE(pide(servidor.url(), servidor.caFile()).ok());
    EXPECT_EQ(servidor.connections(), 1) << "the second request pays no new handshake";
    const HttpResponse sinConfianza = pide(servidor.url());
    EXPECT_FALSE(sinConfianza.transportOk);
    EXPECT_EQ(servidor.requests().size(), 2);
}

// The cancel flag still ends an exchange in flight on a kept connection: the window's cancel
// key, pressed while the thread waits.
TEST(HttpKeepAlive, TheCancelFlagEndsAnExchangeOnAKeptConnection)
{
    S servidor;
    servidor.enqueue(S::answer(200, "pronto"));
    S::Reply tarde = S::answer(200, "tarde");
    tarde.delayMs = 60000;
    servidor.reply(tarde);
    HttpRequest r;
    r.url = servidor.url() + QStringLiteral("/pronto");
    ASSERT_TRUE(Http::sendWaiting(r, {}, {}).ok());
    auto cancela = std::make_shared<std::atomic<bool>>(false);
    r.url = servidor.url() + QStringLiteral("/lento");
    r.timeoutMs = 120000;
    r.cancel = cancela;
    QElapsedTimer reloj;
    reloj.start();
    const HttpResponse a = Http::sendWaiting(r, {}, [&] {
        if (reloj.elapsed() > 300)
            cancela->store(true);
    });
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_TRUE(a.cancelled);
    EXPECT_EQ(a.error, QStringLiteral("Operación cancelada por el usuario"));
    EXPECT_EQ(servidor.connections(), 1);
    EXPECT_EQ(servidor.requests().size(), 2);
}

// sendWaiting keeps the thread going while the answer is awaited: `sent` once, then `wait`
// over and over until the answer; a request made from inside `wait` (a repaint that asks too)
// ends on its own; the thread's next requests go on the connection kept.
TEST(HttpKeepAlive, SendWaitingKeepsTheThreadGoingAndItsConnection)
{
    S lento;
    S::Reply tarde = S::answer(200, "lento");
    tarde.delayMs = 400;
    lento.enqueue(tarde);
    lento.reply(S::answer(200, "rápido"));
    S otro;
    otro.reply(S::answer(200, "otro"));
    HttpRequest r;
    r.method = HttpRequest::Method::Post;
    r.url = lento.url();
    r.body = "{}";
    int enviada = 0, esperas = 0, esperasAlEnviar = -1;
    QByteArray anidada;
    const HttpResponse a = Http::sendWaiting(
        r,
        [&] {
            ++enviada;
            esperasAlEnviar = esperas;
        },
        [&] {
            if (++esperas == 3) {
                HttpRequest q;
                q.url = otro.url();
                anidada = Http::sendWaiting(q, {}, {}).body;
            }
        });
    EXPECT_TRUE(a.ok()) << a.error.toStdString();
    EXPECT_EQ(a.body, QByteArray("lento"));
    EXPECT_EQ(enviada, 1);
    EXPECT_EQ(esperasAlEnviar, 0);
    EXPECT_GE(esperas, 5);
    EXPECT_EQ(anidada, QByteArray("otro"));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Http::sendWaiting(r, {}, {}).body, QByteArray("rápido"));
    EXPECT_EQ(lento.connections(), 1);
    EXPECT_EQ(lento.requests().size(), 4);
}

} // namespace
