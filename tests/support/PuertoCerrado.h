#pragma once

#include <QHostAddress>
#include <QTcpSocket>

namespace kuz::test {

// A loopback port that refuses every connection for as long as this lives: bound, never
// listening, and not shared, so no other process of a parallel run can take it meanwhile (a
// port found free and let go may be another test's server by the time this one connects).
class PuertoCerrado
{
public:
    PuertoCerrado()
    {
        m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress);
    }
    quint16 puerto() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

} // namespace kuz::test
