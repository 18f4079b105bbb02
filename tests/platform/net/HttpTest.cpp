#include "platform/net/Http.h"
#include "support/HttpTestServer.h"

#include <gtest/gtest.h>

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

} // namespace
