/*
 * Checks that a key file readable by others is refused, both by the start-up run inside the test
 * process and by the kuz program run as a child. Each test writes a real key file in the program
 * folder and sets its mode, and refusal() builds the exact text expected. The first test gathers
 * results through the exit hook and the dialog script, the second through the child's exit code
 * and output.
 */
#include "app/startup/Main.h"
#include "dialogs/Avisos.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Modal.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kuz {
namespace {

using namespace platform;

QString fichero()
{
    return test::programFolder() + QStringLiteral("kuz.key");
}

// The mode is set by chmod after creation, so the umask has no say in it. ASSERT macros need a
// function that returns void.
void creaClave(mode_t modo)
{
    ASSERT_TRUE(Crypto::createKeyFile(fichero()).ok());
    ASSERT_EQ(::chmod(QFile::encodeName(fichero()).constData(), modo), 0);
}

QString refusal(const char *modo)
{
    // Both values go in one arg() call, which fills the two %1 places and never rereads the path
    // for markers.
    return QStringLiteral("Los permisos de %1 son demasiado abiertos (%2). Ejecute: chmod 600 %1")
        .arg(fichero(), QString::fromLatin1(modo));
}

// A key file that others may read stops the start-up before the database is opened, with a
// notice that says how to mend it.
TEST(ClaveInstalacion, StartUpRefusesAKeyFileOpenToOthers)
{
    creaClave(0644);
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\nDataSource=kuz.db\r\nIDKuz=1\r\n");
    std::optional<int> salida;
    QStringList avisos;
    common::setExitHook([&](int codigo) { salida = codigo; });
    Modal::script([&](QDialog &d) {
        if (auto *a = qobject_cast<dialogs::frmAviso *>(&d))
            avisos << a->cMsg->caption();
        d.accept();
    });
    app::Main();
    // The hook and the script capture locals by reference, so both are cleared before those go out
    // of scope.
    common::setExitHook({});
    Modal::script({});

    EXPECT_EQ(salida, app::kSalidaConfiguracion);
    EXPECT_EQ(avisos, QStringList { refusal("0644") });
    EXPECT_FALSE(terminal::ConexionBD().isOpen());
}

// kuz --seal-secret: the sealed text for a secret; a clear refusal for empty input and for a
// key file open to others.
TEST(ClaveInstalacion, SealSecretRefusesEmptyInputAndAnOpenKeyFile)
{
    const QString kuz = QCoreApplication::applicationDirPath() + QStringLiteral("/kuz");
    if (!QFileInfo(kuz).isExecutable())
        GTEST_SKIP() << "no se encuentra el programa kuz junto a las pruebas";
    creaClave(0600);
    const struct
    {
        mode_t modo;
        QByteArray entrada;
        int codigo;
        // The last case has a valid secret, so only the mode can cause its refusal.
        QString error; // empty: the output is the sealed secret
    } casos[] = {
        { 0600, "s3creto\n", 0, {} },
        { 0600, "\n", 1, QStringLiteral("El secreto está vacío.") },
        { 0600, "", 1, QStringLiteral("El secreto está vacío.") },
        { 0640, "s3creto\n", 1, refusal("0640") },
    };
    for (const auto &c : casos) {
        // The mode prints in decimal: 0600 shows as 384.
        SCOPED_TRACE(c.entrada.toStdString() + " " + std::to_string(c.modo));
        ASSERT_EQ(::chmod(QFile::encodeName(fichero()).constData(), c.modo), 0);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child must use the same key file, or the test could not open what it sealed.
        env.insert(QStringLiteral("KUZ_HOME"), test::programFolder());
        p.setProcessEnvironment(env);
        p.start(kuz, { QStringLiteral("--seal-secret") });
        ASSERT_TRUE(p.waitForStarted());
        p.write(c.entrada);
        // Closing the channel gives the child its end of input, the only thing the "" case sends.
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), c.codigo);
        const QString salida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        const QString error = QString::fromUtf8(p.readAllStandardError()).trimmed();
        if (c.error.isEmpty()) {
            ASSERT_TRUE(Crypto::loadKeyFile(fichero()).ok());
            EXPECT_EQ(Crypto::openSecret(salida).value_or(QString()), QStringLiteral("s3creto"));
        } else {
            EXPECT_TRUE(salida.isEmpty()) << salida.toStdString();
            EXPECT_TRUE(error.endsWith(c.error)) << error.toStdString();
        }
    }
}

} // namespace
} // namespace kuz
