#pragma once

#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <utility>

namespace kuz::test {

// The Cashlogy connector program on loopback: it takes the terminal's connections, keeps what
// it was sent, and answers by what it was sent, each answer an arrival of its own.
class ConectorCashlogyFalso : public QObject
{
public:
    ConectorCashlogyFalso()
    {
        m_servidor.listen(QHostAddress::LocalHost);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
                ++m_conexiones;
                m_lado = s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { lee(s); });
            }
        });
    }

    quint16 puerto() const { return m_servidor.serverPort(); }
    int conexiones() const { return m_conexiones; }
    QByteArray recibido() const { return m_recibido; }
    void olvida() { m_recibido.clear(); }

    // Once what it was sent ends with `tras`, `respuestas` go out one after another.
    void alRecibir(const QByteArray &tras, const QList<QByteArray> &respuestas)
    {
        m_reglas << std::pair { tras, respuestas };
    }
    void envia(const QByteArray &datos)
    {
        if (m_lado) {
            m_lado->write(datos);
            m_lado->flush();
        }
    }
    // The program drops the connection it holds.
    void cierra()
    {
        if (m_lado)
            m_lado->disconnectFromHost();
    }

    bool esperaRecibido(const QByteArray &fin)
    {
        return QTest::qWaitFor([&] { return m_recibido.endsWith(fin); }, 5000);
    }
    bool esperaConexiones(int n)
    {
        return QTest::qWaitFor([&] { return m_conexiones >= n; }, 5000);
    }

private:
    void lee(QTcpSocket *s)
    {
        m_recibido += s->readAll();
        for (const auto &[tras, respuestas] : std::as_const(m_reglas)) {
            if (!m_recibido.endsWith(tras))
                continue;
            int retraso = 0;
            for (const QByteArray &r : respuestas) {
                QPointer<QTcpSocket> lado = s;
                QTimer::singleShot(retraso, this, [lado, r] {
                    if (lado)
                        lado->write(r), lado->flush();
                });
                retraso += 50;
            }
        }
    }

    QTcpServer m_servidor;
    QPointer<QTcpSocket> m_lado;
    int m_conexiones = 0;
    QByteArray m_recibido;
    QList<std::pair<QByteArray, QList<QByteArray>>> m_reglas;
};

} // namespace kuz::test
