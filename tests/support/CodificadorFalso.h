#pragma once

#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <mutex>

namespace kuz::test {

// The hotel's key-card encoder on loopback: it answers every read request as contesta() told
// it (an empty read until then). With KUZ_TEST_ARTIFACTS set it keeps each request it read as
// encoder-<n>.txt: the request line, the headers and the body.
class CodificadorFalso
{
public:
    CodificadorFalso()
    {
        m_servidor.handler([this](const HttpTestServer::Request &p) {
            guarda(p);
            std::lock_guard bloqueo(m_mutex);
            return m_respuesta;
        });
    }

    void contesta(const HttpTestServer::Reply &r)
    {
        std::lock_guard bloqueo(m_mutex);
        m_respuesta = r;
    }

    // A reply of status 200 with this XML.
    static HttpTestServer::Reply xml(const QByteArray &documento)
    {
        return HttpTestServer::answer(200, documento, "text/xml");
    }

    // The encoder's answer to a read, its attributes written as given.
    static QByteArray lectura(const QByteArray &error, const QByteArray &mensaje,
        const QByteArray &rc, const QByteArray &habitacion, const QByteArray &informacion)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<ReadKeyRS Error=\"" + error
            + "\" Message=\"" + mensaje + "\"><Read RC=\"" + rc + "\" Room=\"" + habitacion
            + "\" Information=\"" + informacion + "\"/></ReadKeyRS>";
    }

    // The terminal's encoder setting for this fake.
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_servidor.port()); }
    QList<HttpTestServer::Request> peticiones() const { return m_servidor.requests(); }

private:
    static void guarda(const HttpTestServer::Request &p)
    {
        static std::atomic<int> numero { 0 };
        QByteArray texto = p.method + ' ' + p.target + " HTTP/1.1\r\n";
        for (const auto &[nombre, valor] : p.headers)
            texto += nombre + ": " + valor + "\r\n";
        texto += "\r\n" + p.body;
        guardaArtefacto(QStringLiteral("encoder-%1.txt").arg(++numero), texto);
    }

    std::mutex m_mutex;
    HttpTestServer::Reply m_respuesta = xml(lectura("0", "", "", "", ""));
    HttpTestServer m_servidor; // last: its thread stops before the answer goes
};

} // namespace kuz::test
