#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kuz::test {

// A real OpenSSH server on a free loopback port, started for one test with a throwaway host
// key. Logins are by public key (a throwaway client key in the temporary folder); password
// logins are offered but, without PAM, only a system password could pass, so a test uses
// them to see a refusal.
class SshdFixture
{
public:
    SshdFixture();
    ~SshdFixture();
    SshdFixture(const SshdFixture &) = delete;
    SshdFixture &operator=(const SshdFixture &) = delete;

    // Empty when running; else why the server could not start.
    const QString &error() const { return m_error; }
    bool running() const { return m_error.isEmpty(); }

    quint16 port() const { return m_port; }
    QString host() const { return QStringLiteral("127.0.0.1"); }
    QString user() const { return m_user; } // the current user
    QString folder() const { return m_dir.path(); }
    QString clientKey() const { return m_dir.filePath(QStringLiteral("client_ed25519")); }

    // A known-hosts line that names this server's host key.
    QByteArray knownHostsLine() const;
    // A known-hosts line for this address with another (throwaway) key: a "changed" key.
    QByteArray otherKnownHostsLine() const;
    // Writes a known-hosts file with the given lines and returns its path.
    QString writeKnownHosts(
        const QByteArray &lines, const QString &name = QStringLiteral("known_hosts")) const;

private:
    bool keygen(const QString &file);
    static QByteArray publicKey(const QString &file);

    QTemporaryDir m_dir;
    QProcess m_sshd;
    quint16 m_port = 0;
    QString m_user;
    QString m_error;
};

} // namespace kuz::test
