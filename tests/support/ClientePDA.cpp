/*
 * Drives a client socket from the test's own thread, spinning the event loop while it waits. Bytes
 * read by either wait gather in `recibido`, which recibe() hands over and empties.
 */
#include "support/ClientePDA.h"

#include <QDeadlineTimer>
#include <QTest>

namespace kuz::test {

QByteArray tramaPDA(const QByteArray &cuerpo)
{
    return QByteArray(1, '\x02') + cuerpo + QByteArray(1, '\x03');
}

bool ClientePDA::conecta(quint16 puerto, const QHostAddress &origen)
{
    if (!origen.isNull() && !socket.bind(origen))
        return false;
    socket.connectToHost(QHostAddress::LocalHost, puerto);
    return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
}

void ClientePDA::envia(const QByteArray &bytes)
{
    socket.write(bytes);
    socket.flush();
}

QByteArray ClientePDA::recibe(int ms, qsizetype n)
{
    QDeadlineTimer fin(ms);
    while (!fin.hasExpired()) {
        recibido += socket.readAll();
        if (recibido.size() >= n)
            break;
        QTest::qWait(1);
    }
    // Picks up what came in during the last wait; the result may hold more than `n` bytes, or
    // fewer on timeout.
    recibido += socket.readAll();
    QByteArray out = recibido;
    recibido.clear();
    return out;
}

bool ClientePDA::cerrada(int ms)
{
    return QTest::qWaitFor(
        [&] {
            // Draining here keeps a last answer sent before the close, for the next recibe().
            recibido += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        ms);
}

} // namespace kuz::test
