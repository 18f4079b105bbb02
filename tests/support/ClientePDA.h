#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace kuz::test {

// STX + `cuerpo` + ETX.
QByteArray tramaPDA(const QByteArray &cuerpo);

// A handheld on loopback. The server's commands run on this thread, so every wait processes
// events.
class ClientePDA
{
public:
    // Connects from `origen` (any when null); true once connected.
    bool conecta(quint16 puerto, const QHostAddress &origen = QHostAddress());
    void envia(const QByteArray &bytes);
    // What arrived within `ms`, stopping early once `n` bytes are in.
    QByteArray recibe(int ms, qsizetype n = 2);
    // Whether the server closed the connection within `ms`.
    bool cerrada(int ms);

    QTcpSocket socket;
    QByteArray recibido;
};

} // namespace kuz::test
