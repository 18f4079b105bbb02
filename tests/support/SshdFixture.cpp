/*
 * Runs a private sshd on a loopback port for as long as the object lives, with its keys,
 * configuration and log in the fixture's own folder. The constructor does all the work in order:
 * keys, authorized_keys, configuration, start, and a wait until a connection succeeds. A failure
 * leaves its reason in m_error, and m_port is set only once the server answers. The known-hosts
 * methods build on that port and the generated keys.
 */
#include "support/SshdFixture.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kuz::test {

namespace {

// Absolute because sshd re-executes itself and refuses to start from a relative path.
const char *const kSshd = "/usr/sbin/sshd";

// Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The port is
// free again on return, so another process may take it before sshd does; the constructor retries
// for that reason.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

bool accepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

SshdFixture::SshdFixture()
{
    if (!QFile::exists(QString::fromLatin1(kSshd))) {
        m_error = QStringLiteral("sshd is not installed");
        return;
    }
    if (const passwd *pw = ::getpwuid(::geteuid()))
        m_user = QString::fromLocal8Bit(pw->pw_name);
    // sshd started as root insists on its privilege-separation folder (normally made by the
    // service manager at boot).
    if (::geteuid() == 0)
        ::mkdir("/run/sshd", 0755);

    const QString hostKey = m_dir.filePath(QStringLiteral("host_ed25519"));
    // sshd is given the host key and the client's public key. The "other" key is never given to it
    // and serves only otherKnownHostsLine().
    if (!keygen(hostKey) || !keygen(clientKey())
        || !keygen(m_dir.filePath(QStringLiteral("other_ed25519")))) {
        m_error = QStringLiteral("ssh-keygen failed");
        return;
    }
    QFile authorized(m_dir.filePath(QStringLiteral("authorized_keys")));
    if (!authorized.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write authorized_keys");
        return;
    }
    authorized.write(publicKey(clientKey()) + '\n');
    authorized.close();

    const QString config = m_dir.filePath(QStringLiteral("sshd_config"));
    QFile cfg(config);
    if (!cfg.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("cannot write sshd_config");
        return;
    }
    // Up to five attempts, each with a new port and a rewritten configuration.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
        const quint16 port = freePort();
        cfg.resize(0);
        // The first arg fills %1 with the port; the second call then fills %2 with the host key
        // and both %3 with the folder. StrictModes is off because sshd would otherwise reject keys
        // over the ownership and modes of the folders above them.
        cfg.write(QStringLiteral("Port %1\n"
                                 "ListenAddress 127.0.0.1\n"
                                 "HostKey %2\n"
                                 "PidFile %3/sshd.pid\n"
                                 "AuthorizedKeysFile %3/authorized_keys\n"
                                 "StrictModes no\n"
                                 "UsePAM no\n"
                                 "PasswordAuthentication yes\n"
                                 "KbdInteractiveAuthentication no\n"
                                 "PermitRootLogin yes\n"
                                 "Subsystem sftp internal-sftp\n"
                                 "LogLevel VERBOSE\n")
                      .arg(port)
                      .arg(hostKey, m_dir.path())
                      .toLocal8Bit());
        // The file stays open for the next attempt, so the text must be pushed out before sshd
        // reads it.
        cfg.flush();
        m_sshd.setProgram(QString::fromLatin1(kSshd));
        // -D keeps sshd in the foreground, so m_sshd follows the server itself and can stop it; -E
        // sends its log to the file read below on failure.
        m_sshd.setArguments({ QStringLiteral("-D"), QStringLiteral("-f"), config,
            QStringLiteral("-E"), m_dir.filePath(QStringLiteral("sshd.log")) });
        m_sshd.start();
        if (!m_sshd.waitForStarted(5000))
            break;
        // Ready once it accepts connections; it stops at once when the port was taken.
        for (int i = 0; i < 200 && m_sshd.state() == QProcess::Running; ++i) {
            if (accepts(port)) {
                m_port = port;
                break;
            }
            // 200 rounds of 25 ms allow about 5 seconds per attempt.
            QThread::msleep(25);
        }
        // A server that runs but never answered must go first, as a QProcess cannot be started
        // again while running.
        if (m_port == 0 && m_sshd.state() == QProcess::Running) {
            m_sshd.kill();
            m_sshd.waitForFinished(5000);
        }
    }
    if (m_port == 0) {
        QFile log(m_dir.filePath(QStringLiteral("sshd.log")));
        log.open(QIODevice::ReadOnly);
        m_error = QStringLiteral("sshd did not start: ") + QString::fromLocal8Bit(log.readAll())
            + QString::fromLocal8Bit(m_sshd.readAllStandardError());
    }
}

SshdFixture::~SshdFixture()
{
    if (m_sshd.state() != QProcess::NotRunning) {
        m_sshd.terminate();
        if (!m_sshd.waitForFinished(5000)) {
            m_sshd.kill();
            m_sshd.waitForFinished(5000);
        }
    }
}

// Writes the private key to `file` and the public one to `file`.pub, where publicKey() looks for
// it. A program that cannot start or takes over 30 seconds counts as failure.
bool SshdFixture::keygen(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("ssh-keygen"),
        { QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
            QStringLiteral("-N"), QString(), QStringLiteral("-C"), QStringLiteral("kuz-test"),
            QStringLiteral("-f"), file });
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Trimmed so that callers can place the key within a line; a file that cannot be read gives an
// empty key.
QByteArray SshdFixture::publicKey(const QString &file)
{
    QFile f(file + QStringLiteral(".pub"));
    f.open(QIODevice::ReadOnly);
    return f.readAll().trimmed();
}

QByteArray SshdFixture::knownHostsLine() const
{
    // A public key file holds type, key and comment; the comment is left out. The bracketed host
    // with a port is the known_hosts form for a non-standard port.
    const QList<QByteArray> parts
        = publicKey(m_dir.filePath(QStringLiteral("host_ed25519"))).split(' ');
    return "[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + parts.value(0) + ' '
        + parts.value(1);
}

// The right host and port with a key the server does not hold, so a client that checks it sees a
// mismatch.
QByteArray SshdFixture::otherKnownHostsLine() const
{
    const QList<QByteArray> parts
        = publicKey(m_dir.filePath(QStringLiteral("other_ed25519"))).split(' ');
    return "[127.0.0.1]:" + QByteArray::number(m_port) + ' ' + parts.value(0) + ' '
        + parts.value(1);
}

// Replaces an earlier file of the same name and adds the final line break itself.
QString SshdFixture::writeKnownHosts(const QByteArray &lines, const QString &name) const
{
    const QString path = m_dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines + '\n');
    return path;
}

} // namespace kuz::test
