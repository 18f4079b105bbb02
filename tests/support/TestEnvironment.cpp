/*
 * Gives each test a fresh temporary program folder and a known process-wide state through a
 * GoogleTest listener. Its start hook runs before the test's fixture is built and its end hook
 * after the fixture is gone, so fixtures can use the folder throughout. The helpers find the
 * folder through Paths::programFolder() and are meant for use between the two hooks. What a test
 * keeps for later goes through rutaArtefacto(), whose empty result turns the saving into a no-op.
 */
#include "support/TestEnvironment.h"

#include "app/startup/EnlacesApp.h"
#include "platform/core/Clock.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace kuz::test {

namespace {

// Held from OnTestStart to OnTestEnd; resetting it deletes the folder on disk with all its
// contents.
std::unique_ptr<QTemporaryDir> g_folder;
// The TMPDIR from before the test. Null means it was unset, which is not the same as set to an
// empty text.
QByteArray g_tmpdir;

class Listener : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo &) override
    {
        g_folder = std::make_unique<QTemporaryDir>();
        // The closing slash matters: file names are appended to this path directly, as writeIni()
        // does.
        const QString home = g_folder->path() + QStringLiteral("/");
        QDir().mkpath(home + QStringLiteral("config"));
        // A temporary folder of the test's own: the tests of a run go on at once, and a check of
        // what a print left in the temporary folder must not see another test's files.
        QDir().mkpath(home + QStringLiteral("tmp"));
        g_tmpdir = qgetenv("TMPDIR");
        qputenv("TMPDIR", (home + QStringLiteral("tmp")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("config")).toUtf8());
        // QSettings works out its default folders once per process, so XDG_CONFIG_HOME alone would
        // not move it for the second test.
        QSettings::setPath(
            QSettings::NativeFormat, QSettings::UserScope, home + QStringLiteral("config"));
        platform::Paths::setProgramFolder(home);
        platform::Paths::clearDriveRoots();
        terminal::resetProcessState();
        terminal::cRutaPrograma = home;
        platform::Clock::reset();
        // Set again for each test, so one that swaps or clears the key does not affect the next.
        platform::Crypto::setKey(QByteArray(32, '\x2a'));
        platform::Modal::script({});
        // ADD_FAILURE does not leave the handler, so the reject still runs and the dialog's caller
        // gets control back.
        platform::Modal::setTestMode(true, [](QDialog &d) {
            ADD_FAILURE() << "A modal dialog opened without a script: "
                          << d.objectName().toStdString() << " \"" << d.windowTitle().toStdString()
                          << "\"";
            d.reject();
        });
    }

    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // A script may hold references to locals of the finished test, so it goes before the forms
        // are unloaded.
        platform::Modal::script({});
        platform::Forms::unloadAll();
        terminal::ConexionBD().close();
        terminal::resetProcessState();
        platform::Clock::reset();
        platform::Paths::setProgramFolder({});
        if (g_tmpdir.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", g_tmpdir);
        // Last, once the connection is closed and neither the program folder nor TMPDIR points
        // into the directory being deleted.
        g_folder.reset();
    }
};

} // namespace

// GoogleTest takes ownership of the listener. This must run before RUN_ALL_TESTS().
void installTestEnvironment()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    kuz::app::instalaEnlacesTerminal();
}

void closeAll()
{
    terminal::ConexionBD().close();
    releaseTemplates();
}

QString programFolder()
{
    return platform::Paths::programFolder();
}

// The fallback folder is deleted when the test ends, so pictures outlive the test only with the
// variable set.
QString carpetaCapturas()
{
    const QString carpeta = qEnvironmentVariable("KUZ_SCREENSHOT_DIR");
    if (carpeta.isEmpty())
        return programFolder();
    QDir().mkpath(carpeta);
    return carpeta;
}

QString carpetaArtefactos()
{
    return qEnvironmentVariable("KUZ_TEST_ARTIFACTS");
}

namespace {

// Where `nombre` is kept, its folders made; empty when nothing is kept.
QString rutaArtefacto(const QString &nombre)
{
    const QString carpeta = carpetaArtefactos();
    if (carpeta.isEmpty())
        return {};
    const QString ruta = QDir(carpeta).filePath(nombre);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    return ruta;
}

} // namespace

void guardaArtefacto(const QString &nombre, const QByteArray &contenido)
{
    const QString ruta = rutaArtefacto(nombre);
    if (ruta.isEmpty())
        return;
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(contenido);
}

void copiaArtefacto(const QString &origen, const QString &nombre)
{
    const QString ruta = rutaArtefacto(nombre);
    if (ruta.isEmpty())
        return;
    // QFile::copy does not overwrite, so a file left by an earlier run has to go first.
    QFile::remove(ruta);
    QFile::copy(origen, ruta);
}

void guardaSitioArtefacto(const QString &nombre)
{
    if (terminal::ConexionBD().engine() != platform::Engine::SQLite)
        return;
    const QString ruta = rutaArtefacto(nombre + QStringLiteral(".db"));
    if (ruta.isEmpty())
        return;
    // VACUUM INTO refuses a target that already has content. It also fails inside an open
    // transaction; that ends in the warning below, not in a failed test.
    QFile::remove(ruta);
    const auto hecho = terminal::ConexionBD().exec(QStringLiteral("VACUUM INTO ?"), { ruta });
    if (!hecho.ok())
        qWarning("No se guarda el sitio %s: %s", qPrintable(ruta), qPrintable(hecho.error()));
}

void guardaSitioDeLaPrueba(const QString &prefijo, int caso)
{
    // A parameterised test is named "Name/param", and the part from the slash on is dropped. With
    // prefix "ini" and case 2, "Copies/0" becomes "ini-Copies-2".
    const auto *prueba = ::testing::UnitTest::GetInstance()->current_test_info();
    QString nombre = prefijo + u'-'
        + (prueba ? QString::fromUtf8(prueba->name()).section(u'/', 0, 0) : QString());
    if (caso >= 0)
        nombre += QStringLiteral("-%1").arg(caso);
    guardaSitioArtefacto(nombre);
}

// Replaces the whole file on each call and writes the bytes as given, so the caller chooses line
// ends and encoding.
void writeIni(const QByteArray &content)
{
    QFile f(programFolder() + QStringLiteral("Orbanza.INI"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QString sourceDir()
{
    return QStringLiteral(KUZ_SOURCE_DIR);
}

} // namespace kuz::test
