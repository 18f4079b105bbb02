/*
 * Sends a file over SFTP to a server started for the test and checks that it arrives, or that the
 * right reason is reported and nothing does. The fixture fills the global parameters,
 * destinoSftpParametros turns them into a destination, and enviaSftp sends to it; EnviaFicheroSFTP
 * does both steps from the parameters alone. The server's entry in the known_hosts file decides
 * whether a send may go ahead, so each test that sends writes or removes that file first.
 */
#include "common/Sftp.h"
#include "platform/core/Paths.h"
#include "support/HttpTestServer.h"
#include "support/SshdFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// A global, because Qt's message handler is a plain function pointer and cannot carry state of its
// own.
QStringList g_log;

void captura(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    g_log << msg;
}

// Holds a running server, a remote folder to receive files and a local one that stands for drive
// C.
class Sftp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a server that did not
        // start is reported once with its own error and not as a failed send.
        if (!m_sshd.running())
            GTEST_FAIL() << m_sshd.error().toStdString();
        m_remota = m_sshd.folder() + QStringLiteral("/recibidos");
        QDir().mkpath(m_remota);
        // "C:\Export\ventas.csv" lives under the drive folder of this test.
        const QString unidad = test::programFolder() + QStringLiteral("unidadC/");
        QDir().mkpath(unidad + QStringLiteral("Export"));
        Paths::setDriveRoot(u'C', unidad);
        QFile f(unidad + QStringLiteral("Export/ventas.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(m_contenido);
        // Closing flushes the content to disk before the sender opens the same file.
        f.close();

        Param.lServidorSFTPTSPoonLab = m_sshd.host();
        Param.lPuertoSFTPTSPoonLab = QString::number(m_sshd.port());
        Param.lUsuarioSFTPTSPoonLab = m_sshd.user();
        // Not the account's password: a login with it is refused, and the tests that must get in
        // set a private key instead. Its blanks, quotes and shell characters would come apart if
        // it were passed through a shell unquoted.
        Param.lContraseñaSFTPTSPoonLab = QStringLiteral("mal & | \"clave\" con espacios");
        Param.lCarpetaSFTPTSPoonLab = m_remota + u'/';
        // "0" selects the default known_hosts file in the program folder, the one conoceServidor
        // writes.
        Param.lKnownHostsSFTPTSPoonLab = QStringLiteral("0");
    }

    // Truncates the file, so the given line is the only server known and no entry of an earlier
    // case remains.
    void conoceServidor(const QByteArray &linea)
    {
        QFile f(cRutaPrograma + QStringLiteral("known_hosts"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linea + '\n');
    }

    // A missing file gives a marker text, so it cannot be confused with one that arrived empty.
    QByteArray recibido()
    {
        QFile f(m_remota + QStringLiteral("/ventas.csv"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no recibido>");
    }

    test::SshdFixture m_sshd;
    QString m_remota;
    const QByteArray m_contenido = "Fecha;Articulo;Unidades\r\n16/12/2026;CAÑA;12\r\n";
    const QString m_fichero = QStringLiteral("C:\\Export\\ventas.csv");
};

TEST_F(Sftp, SendsTheFileIntoTheRemoteFolderOfAKnownServer)
{
    conoceServidor(m_sshd.knownHostsLine());
    platform::DestinoSftp destino = common::destinoSftpParametros();
    EXPECT_EQ(destino.knownHosts, cRutaPrograma + QStringLiteral("known_hosts"));
    // The key makes the login succeed whatever password the parameters hold.
    destino.clavePrivada = m_sshd.clientKey();

    const Status s = platform::enviaSftp(m_fichero, destino);

    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(recibido(), m_contenido);

    // A second send replaces the file; a folder without the final "/" gives the same path.
    QFile local(test::programFolder() + QStringLiteral("unidadC/Export/ventas.csv"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly | QIODevice::Truncate));
    local.write("corto");
    local.close();
    destino.carpetaRemota = m_remota;
    ASSERT_TRUE(platform::enviaSftp(m_fichero, destino).ok());
    EXPECT_EQ(recibido(), QByteArray("corto"));
}

TEST_F(Sftp, RefusesToSendWhenTheServerCannotBeTrusted)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        QString motivo;
    };
    const Caso casos[] = {
        { "no known-hosts file",
            [this] { QFile::remove(cRutaPrograma + QStringLiteral("known_hosts")); },
            QStringLiteral("El servidor SFTP no es conocido") },
        { "server missing from known hosts",
            [this] {
                // Keeps the key type and key of the line but puts another host entry before them,
                // with port 1. Entries are looked up by host and port, so the running server is
                // not found and counts as unknown. In the next case the host does match and the
                // key differs, which gives the other message.
                conoceServidor(
                    "[127.0.0.1]:1 " + m_sshd.otherKnownHostsLine().split(' ').mid(1).join(' '));
            },
            QStringLiteral("El servidor SFTP no es conocido") },
        { "changed host key", [this] { conoceServidor(m_sshd.otherKnownHostsLine()); },
            QStringLiteral("La clave del servidor SFTP ha cambiado") },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.prepara();
        platform::DestinoSftp destino = common::destinoSftpParametros();
        destino.clavePrivada = m_sshd.clientKey(); // the login itself would pass

        const Status s = platform::enviaSftp(m_fichero, destino);

        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().startsWith(caso.motivo)) << s.error().toStdString();
        // The refusal has to come before any data is written.
        EXPECT_EQ(recibido(), QByteArray("<no recibido>"));
    }
}

TEST_F(Sftp, AWrongPasswordIsRefusedAndTheOutcomeLoggedWithoutIt)
{
    conoceServidor(m_sshd.knownHostsLine());
    g_log.clear();
    // The handler is installed just for this call and put back before the first assertion, since a
    // failing ASSERT would return and leave it in place.
    const QtMessageHandler anterior = qInstallMessageHandler(captura);
    const Status s = common::EnviaFicheroSFTP(m_fichero);
    qInstallMessageHandler(anterior);

    EXPECT_FALSE(s.ok());
    EXPECT_EQ(
        s.error(), QStringLiteral("El servidor SFTP ha rechazado el usuario o la contraseña"));
    EXPECT_EQ(recibido(), QByteArray("<no recibido>"));
    // An empty log would pass the check that the password is absent, so it must be ruled out
    // first.
    ASSERT_FALSE(g_log.isEmpty());
    const QString log = g_log.join(u'\n');
    EXPECT_TRUE(log.contains(s.error())) << log.toStdString();
    EXPECT_FALSE(log.contains(Param.lContraseñaSFTPTSPoonLab)) << log.toStdString();
}

TEST_F(Sftp, ReportsWhyTheFileWasNotSent)
{
    conoceServidor(m_sshd.knownHostsLine());
    struct Caso
    {
        const char *nombre;
        QString fichero;
        // Spoils one field of an otherwise valid destination, so the reason reported belongs to
        // that field.
        std::function<void(platform::DestinoSftp &)> cambia;
        QString motivo;
    };
    const Caso casos[] = {
        { "missing local file", QStringLiteral("C:\\Export\\no_existe.csv"),
            [](platform::DestinoSftp &) {},
            QStringLiteral("No se puede leer el fichero a enviar: C:\\Export\\no_existe.csv") },
        { "missing remote folder", m_fichero,
            [this](platform::DestinoSftp &d) {
                d.carpetaRemota = m_remota + QStringLiteral("/falta");
            },
            QStringLiteral("No se puede crear") },
        { "nobody listening", m_fichero,
            [](platform::DestinoSftp &d) { d.puerto = test::HttpTestServer::closedPort(); },
            QStringLiteral("No se ha podido conectar con el servidor SFTP") },
        { "no server set", m_fichero, [](platform::DestinoSftp &d) { d.servidor.clear(); },
            QStringLiteral("No se ha indicado el servidor SFTP") },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        platform::DestinoSftp destino = common::destinoSftpParametros();
        destino.clavePrivada = m_sshd.clientKey();
        caso.cambia(destino);

        const Status s = platform::enviaSftp(caso.fichero, destino);

        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().startsWith(caso.motivo)) << s.error().toStdString();
    }
    // Nothing removes the remote file between cases, so one look at the end covers the whole loop.
    EXPECT_EQ(recibido(), QByteArray("<no recibido>"));
}

// Needs no server. Port "0" means the standard SSH port 22, and an empty known-hosts parameter
// selects the default file, as "0" does in the fixture.
TEST(SftpParametros, TheKnownHostsFileAndPortFollowTheParameters)
{
    Param.lPuertoSFTPTSPoonLab = QStringLiteral("0");
    Param.lKnownHostsSFTPTSPoonLab = QString();
    EXPECT_EQ(common::destinoSftpParametros().puerto, 22);
    EXPECT_EQ(
        common::destinoSftpParametros().knownHosts, cRutaPrograma + QStringLiteral("known_hosts"));

    Paths::setDriveRoot(u'D', QStringLiteral("/srv/d"));
    Param.lKnownHostsSFTPTSPoonLab = QStringLiteral("D:\\ssh\\conocidos");
    Param.lPuertoSFTPTSPoonLab = QStringLiteral("2222");
    // The drive letter gives way to its root and the backslashes become slashes, turning
    // "D:\ssh\conocidos" into "/srv/d/ssh/conocidos".
    EXPECT_EQ(common::destinoSftpParametros().knownHosts, QStringLiteral("/srv/d/ssh/conocidos"));
    EXPECT_EQ(common::destinoSftpParametros().puerto, 2222);

    // A port that is no number stops the send before any connection.
    Param.lPuertoSFTPTSPoonLab = QStringLiteral("veintidós");
    Param.lServidorSFTPTSPoonLab = QStringLiteral("sftp.example");
    // The file really exists, so the error cannot be about reading it and has to come from the
    // port.
    QFile f(test::programFolder() + QStringLiteral("x.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const Status s = platform::enviaSftp(f.fileName(), common::destinoSftpParametros());
    EXPECT_EQ(s.error(), QStringLiteral("El puerto SFTP no es válido"));
}

} // namespace
