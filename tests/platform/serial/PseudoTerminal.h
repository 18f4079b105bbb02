#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace kuz::test {

// A pseudo-terminal pair standing for a serial device: the program opens the slave path, the
// test reads what arrived on the master side. The test keeps its own slave descriptor open so
// that the program closing the port does not hang the line up before it was read.
class PseudoTerminal
{
public:
    PseudoTerminal()
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        if (const char *nombre = ptsname(m_master))
            m_esclavo = QString::fromLocal8Bit(nombre);
        m_fdEsclavo = ::open(qPrintable(m_esclavo), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal()
    {
        if (m_fdEsclavo >= 0)
            ::close(m_fdEsclavo);
        if (m_master >= 0)
            ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool valido() const { return m_master >= 0 && m_fdEsclavo >= 0; }
    QString esclavo() const { return m_esclavo; }

    // Everything that arrives until nothing more comes for `calmaMs`.
    QByteArray lee(int calmaMs = 300)
    {
        QByteArray out;
        pollfd p { m_master, POLLIN, 0 };
        while (::poll(&p, 1, calmaMs) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            out.append(buf, qsizetype(n));
        }
        return out;
    }

    // Sends `bytes` to the program's side, as the device would.
    bool escribe(const QByteArray &bytes)
    {
        return ::write(m_master, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

private:
    int m_master = -1;
    int m_fdEsclavo = -1;
    QString m_esclavo;
};

} // namespace kuz::test
