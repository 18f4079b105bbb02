/*
 * Runs the real start-up, app::Main(), inside the test process and checks what it leaves behind:
 * exit code, notices, open forms, terminal globals and database contents. A case prepares or
 * damages the database, writes Orbanza.INI, builds a StartupHarness, calls app::Main() and then
 * asserts. The harness has to exist before that call, because it answers the dialogs and receives
 * the exit code. Hooks, globals and loaded forms belong to the process and not to a test, so
 * fixtures, destructors and loops put them back. Fixtures with an engine parameter run the same
 * body on SQLite or PostgreSQL and branch where the two differ.
 */
#include "app/main/MenuPrin.h"
#include "app/startup/Main.h"
#include "app/startup/frmInicio.h"
#include "app/startup/frmSplash.h"
#include "dialogs/Avisos.h"
#include "maintenance/PropiedadesEnVuelo.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "platform/db/Schema.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kuz {
namespace {

using namespace platform;

// A notice as the user would read it. The texts are taken while the dialog is on screen, so they
// can still be compared once it is gone.
struct Aviso
{
    QString titulo;
    QString mensaje;
};

// Records the notices and the end of the process; the start-up returns instead of ending.
class StartupHarness
{
public:
    // Both hooks capture this, so they must not stay installed after the object dies. The
    // destructor replaces them with empty ones.
    StartupHarness()
    {
        // Only the last code is kept if the hook runs more than once.
        common::setExitHook([this](int codigo) { salida = codigo; });
        Modal::script([this](QDialog &d) {
            // Notices are kept apart from other dialogs, so a test can compare their text and
            // still fail on an unexpected window by its object name.
            if (auto *a = qobject_cast<dialogs::frmAviso *>(&d))
                avisos.push_back({ d.windowTitle(), a->cMsg->caption() });
            else
                otros << d.objectName();
            // Answers the dialog as a user pressing the accept button would, so the start-up goes
            // on with nobody at the screen.
            d.accept();
        });
    }
    ~StartupHarness()
    {
        common::setExitHook({});
        // Tests set this probe themselves, with lambdas that refer to their own locals. Clearing
        // it here keeps such a lambda from being called after those locals are gone.
        app::setHayRedProbe({});
        Modal::script({});
    }
    // Empty means that the start-up never asked to end, which is not the same as ending with code
    // 0. Comparing it with an expected code fails when it is empty.
    std::optional<int> salida;
    std::vector<Aviso> avisos;
    // Object names of the dialogs that were not notices, in the order they appeared.
    QStringList otros;
};

// Builds the INI text for a connection. The extra text follows IDKuz, still inside [Orbanza], so
// it can add keys there first and then open another section. The schema is not written, so callers
// that need one set it through setAjusteConexionPruebas.
QByteArray iniDe(const ConnectionSettings &s, const QByteArray &extra = {})
{
    QByteArray ini = "[Orbanza]\r\n";
    ini += "Provider=" + QByteArray(s.engine == Engine::SQLite ? "SQLite" : "PostgreSQL") + "\r\n";
    ini += "DataSource=" + s.dataSource.toUtf8() + "\r\n";
    ini += "InitialCatalog=" + s.database.toUtf8() + "\r\n";
    ini += "UserName=" + s.user.toUtf8() + "\r\n";
    ini += "UserPassword=" + s.password.toUtf8() + "\r\n";
    ini += "IDKuz=1\r\n" + extra;
    return ini;
}

class Arranque : public test::DbTest
{
protected:
    void TearDown() override
    {
        // Cleared before the base fixture ends, so that a later test does not connect with the
        // schema of this one.
        terminal::setAjusteConexionPruebas({});
        test::DbTest::TearDown();
    }
    // Orbanza.INI naming the test database; the test schema is kept on PostgreSQL.
    void iniPrueba(const QByteArray &extra = {})
    {
        const ConnectionSettings s = database().settings();
        test::writeIni(iniDe(s, extra));
        // The schema is copied into the lambda because s is gone by the time app::Main() calls the
        // hook.
        const QString esquema = s.schema;
        terminal::setAjusteConexionPruebas(
            [esquema](ConnectionSettings &c) { c.schema = esquema; });
    }
};

TEST_P(Arranque, StartsOnTheDemoSiteAndOpensTheMainWindow)
{
    loadDemo();
    // lCodigoCadena lands in [Orbanza] and MasterKey in its own section. The key is written
    // sealed, and the check on the user settings below expects it opened.
    iniPrueba("lCodigoCadena=7\r\n[Instalacion]\r\nMasterKey="
        + Crypto::sealSecret(QStringLiteral("12345@abc")).toUtf8() + "\r\n");
    StartupHarness h;
    app::Main();
    EXPECT_FALSE(h.salida.has_value());
    EXPECT_TRUE(h.avisos.empty());
    EXPECT_TRUE(h.otros.isEmpty()) << h.otros.join(u',').toStdString();
    EXPECT_TRUE(terminal::ConexionBD().isOpen());
    EXPECT_EQ(terminal::cIDKuz, QStringLiteral("1"));
    EXPECT_EQ(terminal::lCodigoHotel, QStringLiteral("1"));
    EXPECT_EQ(terminal::lCodigoCadena, QStringLiteral("7"));
    EXPECT_EQ(terminal::lIdiomaActual, 1);
    EXPECT_EQ(terminal::Param.nCodDpto, 1);
    EXPECT_EQ(terminal::Param.cImpuesto, QStringLiteral("I.V.A."));
    EXPECT_EQ(terminal::Param.lQuensa, QStringLiteral("0"));
    EXPECT_EQ(terminal::cNIF, QStringLiteral("B00000000"));
    EXPECT_EQ(terminal::nPaginaBotones, -1);
    // The sales screen is loaded but stays hidden behind the main window. The ASSERT guards the
    // get() on the next line.
    ASSERT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_FALSE(Forms::get<sales::fKUZ>()->isVisible());
    ASSERT_TRUE(Forms::loaded<app::MenuPrin>());
    EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible());

    // Reads the user's own settings store, where the start-up must have copied the opened
    // MasterKey.
    QSettings ajustes(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KalvianKUZ"));
    EXPECT_EQ(ajustes.value(QStringLiteral("Parametro/MasterKey")).toString(),
        QStringLiteral("12345@abc"));
    // The file now holds the key in plain text, so its owner must be able to read it while group
    // and others must not.
    const auto permisos = QFile::permissions(ajustes.fileName());
    EXPECT_TRUE(permisos.testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_P(Arranque, TheSplashMakesTheSalesScreenAndTheLoginOpensFirstWhenAskedFor)
{
    loadDemo();
    iniPrueba();
    // With '0' the main window is visible and the login is not; with '1' it is the other way
    // round. The checks below use c.login for one window and its negation for the other.
    const struct
    {
        const char *valor;
        bool login;
    } casos[] = { { "0", false }, { "1", true } };
    for (const auto &c : casos) {
        // The old row goes first, so that the value of this pass is the only one for the
        // parameter.
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lPedirUserArranque'"));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                             "Valor) VALUES ('1', 'lPedirUserArranque', ?)"),
                            { QString::fromLatin1(c.valor) })
                        .ok());
        StartupHarness h;
        app::Main();
        EXPECT_FALSE(h.salida.has_value()) << c.valor;
        EXPECT_TRUE(h.otros.isEmpty()) << h.otros.join(u',').toStdString();
        // By the time app::Main() returns the splash must be unloaded, with the sales screen it
        // made still there.
        EXPECT_FALSE(Forms::loaded<app::frmSplash>()) << c.valor;
        ASSERT_TRUE(Forms::loaded<sales::fKUZ>()) << c.valor;
        EXPECT_TRUE(Forms::get<sales::fKUZ>()->Picture1->isEnabled()) << c.valor;
        // loaded() is asked first, so a form that was never made counts as not visible and get()
        // is not reached.
        EXPECT_EQ(
            Forms::loaded<app::frmInicio>() && Forms::get<app::frmInicio>()->isVisible(), c.login)
            << c.valor;
        EXPECT_EQ(
            Forms::loaded<app::MenuPrin>() && Forms::get<app::MenuPrin>()->isVisible(), !c.login)
            << c.valor;
        // Forms outlive the harness. Without this the window opened for '0' would still be loaded
        // in the pass for '1' and spoil its checks.
        Forms::unloadAll();
    }
}

TEST_P(Arranque, EarlyParametersAndLanguage)
{
    // Zero and an empty value both fall back to language 1, and 3 is kept as it is. Text that is
    // not a number gives 0, not the fallback.
    struct Caso
    {
        const char *idioma;
        int esperado;
    } casos[] = { { "0", 1 }, { "", 1 }, { "3", 3 }, { "x", 0 } };
    iniPrueba();
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ"));
        db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                                 "('1', 'lIdiomaActual', ?), ('1', 'lBloqueaMantenimientos', '')"),
            { QString::fromLatin1(c.idioma) });
        // Reset so that an expected 1 or 3 must come from this run and cannot be left over from
        // the pass before.
        terminal::lIdiomaActual = 0;
        StartupHarness h;
        app::Main();
        EXPECT_EQ(terminal::lIdiomaActual, c.esperado) << c.idioma;
        // The row exists with an empty value, and the start-up must turn that into "0".
        EXPECT_EQ(terminal::Param.lBloqueaMantenimientos, QStringLiteral("0"));
        Forms::unloadAll();
    }
}

TEST_P(Arranque, NetworkDriveStatusAndLanNotice)
{
    loadDemo();
    // Makes the folder that the second case points at. The one named in the first case is never
    // created, so its drive stays unconnected.
    QDir().mkpath(test::programFolder() + QStringLiteral("recurso"));
    // red is the answer of the faked network probe, and estado is the text expected in the status
    // bar panel.
    struct Caso
    {
        const char *recurso;
        bool red;
        const char *estado;
    } casos[] = {
        { "no-existe", false, "Red NO Conectada Z:" },
        { "recurso", true, "Red Conectada Z:" },
    };
    iniPrueba();
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro IN ('lCompruebaUnidadRed', "
                           "'lUnidadRed', 'lRecursoCompartido')"));
        db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                                 "('1', 'lCompruebaUnidadRed', '1'), ('1', 'lUnidadRed', 'Z:'), "
                                 "('1', 'lRecursoCompartido', ?)"),
            { test::programFolder() + QString::fromLatin1(c.recurso) });
        StartupHarness h;
        // Replaces the real network check. The lambda refers to the loop variable, which lives
        // until the end of this pass, and the harness clears the probe before that.
        app::setHayRedProbe([&] { return c.red; });
        app::Main();
        EXPECT_EQ(
            Forms::get<sales::fKUZ>()->StatusBar1->panel(1)->text(), QString::fromLatin1(c.estado));
        // With the network down there is exactly one notice, with it up there is none. In both
        // cases the start-up goes on, as the empty salida below shows.
        ASSERT_EQ(h.avisos.size(), c.red ? 0u : 1u);
        if (!c.red) {
            EXPECT_EQ(h.avisos[0].mensaje, QStringLiteral("La red LAN no esta Activa"));
            EXPECT_EQ(h.avisos[0].titulo, QStringLiteral("Error Conexión KUZ"));
        }
        EXPECT_FALSE(h.salida.has_value());
        Forms::unloadAll();
    }
    // The mapping made by the last case outlives its forms: Z: stands for the recurso folder, so
    // Z:\a.txt becomes recurso/a.txt under the program folder. This relies on the connected case
    // running last.
    EXPECT_EQ(Paths::map(QStringLiteral("Z:\\a.txt")),
        test::programFolder() + QStringLiteral("recurso/a.txt"));
}

// loadDemo() is not called, so the configuration row is missing. The harness accepts frmPara2, and
// comparing the whole list also proves that it opens once and that no other dialog does.
TEST_P(Arranque, MissingConfigurationRowOpensTheParametersDialogAndGoesOn)
{
    iniPrueba();
    StartupHarness h;
    app::Main();
    EXPECT_EQ(h.otros, QStringList { QStringLiteral("frmPara2") });
    EXPECT_FALSE(h.salida.has_value());
    EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible());
}

KUZ_INSTANTIATE_DB_TEST(Arranque);

// Failures before the database is reached end the start-up with a notice and an exit code.
TEST(ArranqueFallido, ConfigurationAndSQLiteFailures)
{
    // mensaje is only a fragment that the notice must contain. The case "no es base de datos"
    // names Orbanza.INI itself as the data source: a file that surely exists but is no database,
    // so it fails differently from a missing one.
    struct Caso
    {
        const char *nombre;
        QByteArray ini; // empty: no file at all
        int codigo;
        const char *titulo;
        const char *mensaje;
    } casos[] = {
        { "sin fichero", {}, app::kSalidaConfiguracion, "Error de Configuración", "Orbanza.INI" },
        { "proveedor", "[Orbanza]\r\nProvider=SQLOLEDB\r\n", app::kSalidaConfiguracion,
            "Error de Configuración", "Use SQLite o PostgreSQL" },
        { "fichero que falta", "[Orbanza]\r\nProvider=SQLite\r\nDataSource=no-existe.db\r\n",
            app::kSalidaConexion, "Error Conexión de Red",
            "Error de Conexión, revise las conexiones" },
        { "no es base de datos", "[Orbanza]\r\nDataSource=Orbanza.INI\r\n", app::kSalidaConexion,
            "Error Conexión de Red", "Error de Conexión, revise las conexiones" },
        { "clave sellada rota", "[Orbanza]\r\nUserPassword=enc1:AAAA\r\n",
            app::kSalidaConfiguracion, "Error de Configuración", "UserPassword" },
    };
    for (const Caso &c : casos) {
        // Removes what the case before wrote. Otherwise "sin fichero" would find an INI left by an
        // earlier test.
        QFile::remove(test::programFolder() + QStringLiteral("Orbanza.INI"));
        if (!c.ini.isEmpty())
            test::writeIni(c.ini);
        StartupHarness h;
        app::Main();
        EXPECT_EQ(h.salida, c.codigo) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_EQ(h.avisos[0].titulo, QString::fromUtf8(c.titulo)) << c.nombre;
        EXPECT_TRUE(h.avisos[0].mensaje.contains(QString::fromUtf8(c.mensaje)))
            << c.nombre << ": " << h.avisos[0].mensaje.toStdString();
        EXPECT_FALSE(Forms::loaded<app::MenuPrin>()) << c.nombre;
    }
    // Only the database set-up creates a file.
    EXPECT_FALSE(QFile::exists(test::programFolder() + QStringLiteral("no-existe.db")));
}

// Gives the PostgreSQL settings of the test environment, or nothing when the variable is not set,
// so the caller can skip instead of fail.
std::optional<ConnectionSettings> servidorPruebas()
{
    const QString env = qEnvironmentVariable("KUZ_TEST_PG");
    if (env.isEmpty())
        return std::nullopt;
    return Db::parseTestSettings(env);
}

TEST(ArranqueFallidoPostgreSQL, UnreachableServerAndRefusedLoginEndTheProcess)
{
    const auto pg = servidorPruebas();
    if (!pg)
        GTEST_SKIP() << "KUZ_TEST_PG no está definido";
    // Port 0 makes the system choose a free port. The listener closes at the end of the block,
    // which leaves a number where nobody listens, so connecting there is refused at once and needs
    // no timeout.
    quint16 cerrado = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        cerrado = s.serverPort();
    }
    // Each copy differs from the working settings in one field, so the exit code and the hint can
    // only come from that field.
    ConnectionSettings inalcanzable = *pg;
    inalcanzable.dataSource = QStringLiteral("127.0.0.1:%1").arg(cerrado);
    ConnectionSettings malaClave = *pg;
    malaClave.password = QStringLiteral("no-es-la-clave");
    ConnectionSettings sinClave = *pg;
    sinClave.password.clear();
    ConnectionSettings otraBase = *pg;
    otraBase.database = QStringLiteral("no_existe_esta_base");
    // The notice names what to check after its own first line; the driver's English goes to
    // the log only.
    struct Caso
    {
        const char *nombre;
        ConnectionSettings ajustes;
        int codigo;
        const char *titulo;
        const char *mensaje;
        const char *queRevisar;
    } casos[] = {
        { "inalcanzable", inalcanzable, app::kSalidaConexion, "Error Conexión de Red",
            "Error de Conexión, revise las conexiones", "compruebe el servidor y el puerto" },
        { "clave", malaClave, app::kSalidaInicioSesion, "Error Inicio de Sesión",
            "Error en el Inicio de Sesión. Compruebe el Usuario y el Password",
            "compruebe UserName y UserPassword" },
        { "sin clave", sinClave, app::kSalidaInicioSesion, "Error Inicio de Sesión",
            "Error en el Inicio de Sesión. Compruebe el Usuario y el Password",
            "pide una contraseña" },
        { "base que no existe", otraBase, app::kSalidaConexion, "Error Conexión de Red",
            "Error de Conexión, revise las conexiones", "\"no_existe_esta_base\" no existe" },
    };
    // Static because the handler must convert to a plain function pointer, which a lambda with
    // captures cannot do.
    static QStringList registro;
    // While this is installed, messages go to registro only and are not passed on to the previous
    // handler.
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { registro << m; });
    for (const Caso &c : casos) {
        registro.clear();
        test::writeIni(iniDe(c.ajustes));
        StartupHarness h;
        app::Main();
        EXPECT_EQ(h.salida, c.codigo) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_EQ(h.avisos[0].titulo, QString::fromUtf8(c.titulo)) << c.nombre;
        const QString &m = h.avisos[0].mensaje;
        // The notice begins with its fixed sentence and an empty line; the hint on what to check
        // comes after them.
        EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.mensaje) + QStringLiteral("\n\n")))
            << c.nombre << ": " << m.toStdString();
        EXPECT_TRUE(m.contains(QString::fromUtf8(c.queRevisar)))
            << c.nombre << ": " << m.toStdString();
        // Words from the driver's own error text. The comparison ignores case, so "Failed" is
        // caught as well as "failed".
        for (const char *ingles : { "FATAL", "fe_sendauth", "refused", "failed", "QPSQL" })
            EXPECT_FALSE(m.contains(QLatin1String(ingles), Qt::CaseInsensitive))
                << c.nombre << ": " << m.toStdString();
        // The cause kept out of the notice must still be on record: at least one logged line
        // mentions PostgreSQL.
        EXPECT_FALSE(registro.filter(QStringLiteral("PostgreSQL")).isEmpty()) << c.nombre;
        EXPECT_FALSE(terminal::ConexionBD().isOpen());
        EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    }
    // registro and its handler serve this test only, so the later tests get the normal log back.
    qInstallMessageHandler(anterior);
}

// The cause of a connection failure goes to the log, never the password.
TEST(ArranqueFallido, TheLogNamesTheCauseOfAConnectionFailure)
{
    // causa is what the log must name. In the garbage case the length is given because the first
    // byte is a zero, which would end a C string. The literal is cut after \x13 because the b and
    // a of "basura" are hex digits and would be read as part of the escape.
    struct Caso
    {
        const char *nombre;
        QByteArray ini;
        const char *causa;
    } casos[] = {
        { "fichero que falta",
            "[Orbanza]\r\nDataSource=falta.db\r\nUserPassword=clave-secreta-9\r\n", "falta.db" },
        { "sin DataSource", "[Orbanza]\r\nProvider=SQLite\r\nUserPassword=clave-secreta-9\r\n",
            "DataSource" },
        { "fichero basura",
            QByteArray("\x00\xff", 2)
                + "\x13"
                  "basura=\r\n\x01"
                  "UserPassword=clave-secreta-9",
            "DataSource" },
    };
    static QStringList registro;
    const QtMessageHandler anterior = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &m) { registro << m; });
    for (const Caso &c : casos) {
        registro.clear();
        test::writeIni(c.ini);
        StartupHarness h;
        app::Main();
        // A garbage INI ends the same way as one without DataSource: as a connection failure and
        // not as a configuration error.
        EXPECT_EQ(h.salida, app::kSalidaConexion) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_TRUE(h.avisos[0].mensaje.startsWith(
            QStringLiteral("Error de Conexión, revise las conexiones\n\n")));
        // Joined into one text, so that neither the cause nor the password depends on which
        // message carries it.
        const QString todo = registro.join(u'\n');
        EXPECT_TRUE(todo.contains(QString::fromLatin1(c.causa)))
            << c.nombre << ": " << todo.toStdString();
        EXPECT_FALSE(todo.contains(QStringLiteral("clave-secreta-9"))) << c.nombre;
    }
    qInstallMessageHandler(anterior);
}

// A database that is not ours is refused before anything is written to it.
class ArranqueBaseAjena : public ::testing::TestWithParam<Engine>
{
protected:
    // A skip here keeps the test body from running, but GoogleTest still calls TearDown, which
    // then finds m_database empty.
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KUZ_TEST_PG"))
            GTEST_SKIP() << "KUZ_TEST_PG no está definido";
        m_database = std::make_unique<test::TestDatabase>(GetParam());
    }
    void TearDown() override
    {
        terminal::setAjusteConexionPruebas({});
        // The program's connection is closed before the test database it points at is destroyed.
        terminal::ConexionBD().close();
        m_database.reset();
    }
    std::unique_ptr<test::TestDatabase> m_database;
};

// A file that cannot be opened gives a marker text instead of an empty array, so "missing" and
// "empty" stay different when compared.
QByteArray bytesDe(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
}

TEST_P(ArranqueBaseAjena, IsRefusedAndLeftAsItWas)
{
    const ConnectionSettings s = m_database->settings();
    // The SQL is run for SQLite only. The PostgreSQL case has an empty text because a new schema
    // without tables is already what it needs.
    struct Caso
    {
        const char *nombre;
        const char *sql; // nullptr: an empty file
    };
    std::vector<Caso> casos;
    if (GetParam() == Engine::SQLite)
        casos = { { "fichero vacío", nullptr },
            { "base de otro programa",
                "CREATE TABLE Clientes (Nombre VARCHAR(20));\n"
                "INSERT INTO Clientes VALUES ('Ana');\n" } };
    else
        casos = { { "esquema vacío", "" } };
    for (const Caso &c : casos) {
        if (GetParam() == Engine::SQLite) {
            // Removing and opening for writing leaves a file of zero bytes. The first case stops
            // there; the second one fills it.
            QFile::remove(s.dataSource);
            QFile vacio(s.dataSource);
            ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
            vacio.close();
            if (c.sql) {
                // Made as another program would: its own journal mode, not ours.
                QSqlDatabase otra = QSqlDatabase::addDatabase(
                    QStringLiteral("QSQLITE"), QStringLiteral("otro-programa"));
                otra.setDatabaseName(s.dataSource);
                ASSERT_TRUE(otra.open());
                // The SQLite driver of Qt runs one statement per exec(), so the text is cut at
                // line ends and each statement must fit on its own line.
                for (const QString &sentencia :
                    QString::fromLatin1(c.sql).split(u'\n', Qt::SkipEmptyParts))
                    ASSERT_TRUE(QSqlQuery(otra).exec(sentencia));
                otra.close();
                // removeDatabase() wants no handle left on the connection, so this one is emptied
                // first.
                otra = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("otro-programa"));
            }
        }
        // Taken after the other program's connection is closed, so that its writes are already in
        // the file.
        const QByteArray antes = bytesDe(s.dataSource);
        test::writeIni(iniDe(s));
        const QString esquema = s.schema;
        terminal::setAjusteConexionPruebas(
            [esquema](ConnectionSettings &a) { a.schema = esquema; });
        StartupHarness h;
        app::Main();
        EXPECT_EQ(h.salida, app::kSalidaBaseDatos) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_EQ(h.avisos[0].mensaje,
            QStringLiteral("La base de datos no es de KUZ. Créela con kuz --init-db."));
        EXPECT_FALSE(Forms::loaded<app::MenuPrin>()) << c.nombre;
        EXPECT_FALSE(terminal::ConexionBD().isOpen()) << c.nombre;
        if (GetParam() == Engine::SQLite) {
            EXPECT_EQ(bytesDe(s.dataSource), antes) << c.nombre;
            // In WAL mode a write can sit in the -wal file while the main file keeps its bytes, so
            // comparing the main file alone would miss it.
            const QByteArray wal = bytesDe(s.dataSource + QStringLiteral("-wal"));
            EXPECT_TRUE(wal == "<no existe>" || wal.isEmpty()) << c.nombre;
        } else {
            // There is no file to compare here. Instead a fresh connection counts the tables of
            // the schema, which must still be none.
            Db otra;
            ASSERT_TRUE(m_database->open(otra).ok());
            EXPECT_EQ(otra.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                                 "WHERE table_schema = current_schema()"))
                          .value()
                          .toInt(),
                0);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(ArranqueBaseAjena);

// A database of another version of the schema is refused with what to do, before any write.
TEST_P(Arranque, OtherSchemaVersionsAreRefusedBeforeAnyWrite)
{
    // sql makes the one difference from a current database, and nombrados lists the fragments that
    // the notice must contain.
    struct Caso
    {
        const char *nombre;
        const char *sql;
        std::vector<const char *> nombrados;
    } casos[] = {
        { "le falta un fichero",
            "DELETE FROM VersionesEsquema WHERE Fichero = '910_base_esta.sql';",
            { "kuz --upgrade-db", "versión anterior" } },
        { "hecha antes de las versiones", "DROP TABLE VersionesEsquema;",
            { "kuz --upgrade-db", "versión anterior" } },
        { "más reciente",
            "INSERT INTO VersionesEsquema (Fichero, Suma, Aplicado) VALUES ('999_futuro.sql', "
            "'x', '2024-02-29 00:00:00');",
            { "kuz --upgrade-db", "999_futuro.sql", "más reciente" } },
        { "fichero cambiado",
            "UPDATE VersionesEsquema SET Suma = 'otra' WHERE Fichero = '100_departamentos.sql';",
            { "100_departamentos.sql" } },
    };
    iniPrueba();
    for (const Caso &c : casos) {
        // Each case starts from a current database.
        sql(QStringLiteral("DROP TABLE IF EXISTS VersionesEsquema;"));
        // Reads the same schema files the program is built from, so the table below is current by
        // name and checksum whatever files there are.
        Schema s(test::sourceDir() + QStringLiteral("/db/schema"));
        auto ficheros = s.files(engine());
        ASSERT_TRUE(ficheros.ok());
        sql(QStringLiteral("CREATE TABLE VersionesEsquema (Fichero VARCHAR(200) PRIMARY KEY, Suma "
                           "VARCHAR(64) NOT NULL, Aplicado TIMESTAMP NOT NULL);"));
        // One row per file, with its real checksum. With the table complete, deleting one row
        // reads as an older version, an extra row as a newer one, and another Suma as a changed
        // file.
        for (const SchemaFile &f : ficheros.value())
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VersionesEsquema VALUES (?, ?, ?)"),
                                { f.name, f.checksum, QDateTime(QDate(2024, 2, 29), QTime(0, 0)) })
                            .ok());
        sql(QString::fromUtf8(c.sql));

        StartupHarness h;
        app::Main();
        EXPECT_EQ(h.salida, app::kSalidaBaseDatos) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_EQ(h.avisos[0].titulo, QStringLiteral("Error de Base de Datos"));
        for (const char *n : c.nombrados)
            EXPECT_TRUE(h.avisos[0].mensaje.contains(QString::fromUtf8(n)))
                << c.nombre << ": " << h.avisos[0].mensaje.toStdString();
        EXPECT_FALSE(Forms::loaded<app::MenuPrin>()) << c.nombre;
        // The fixture's connection is opened again before it is used. The count of 0 shows that
        // the refusal came before the start-up stored any default parameter; the next pass needs
        // the connection too.
        ASSERT_TRUE(database().open(db()).ok());
        EXPECT_EQ(
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ")).value().toInt(), 0)
            << c.nombre;
    }
}

// Runs the start-up as the program's ordinary user would: a file's mode binds even for root.
// Capabilities belong to the thread, and the start-up runs on this one.
class SinPermisosEspeciales
{
public:
    // Drops the capabilities that let root pass over file modes and keeps the old sets for the
    // destructor. If either system call fails, m_hecho stays false and nothing is restored later.
    SinPermisosEspeciales()
    {
        // Process id 0 means the calling thread. Version 3 of the interface passes the sets as two
        // 32-bit halves, which is why the arrays have two elements.
        m_header = { _LINUX_CAPABILITY_VERSION_3, 0 };
        if (::syscall(SYS_capget, &m_header, m_antes) != 0)
            return;
        __user_cap_data_struct sin[2] = { m_antes[0], m_antes[1] };
        // The three capabilities have numbers below 32, so their bits are all in the first half;
        // CAP_DAC_OVERRIDE is 1, which clears the bit of value 2. Only the effective set changes:
        // the permitted one keeps them, and without that the destructor could not take them back.
        for (int cap : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
            sin[0].effective &= ~(1u << cap);
        m_hecho = ::syscall(SYS_capset, &m_header, sin) == 0;
    }
    ~SinPermisosEspeciales()
    {
        if (m_hecho)
            ::syscall(SYS_capset, &m_header, m_antes);
    }

private:
    __user_cap_header_struct m_header {};
    __user_cap_data_struct m_antes[2] {};
    // True only once the capabilities were really dropped.
    bool m_hecho = false;
};

// A database that takes no writes costs one probe and one notice, not one per parameter key.
TEST_P(Arranque, ADatabaseThatTakesNoWritesGivesOneNotice)
{
    loadDemo();
    // With this row missing the start-up has a parameter to add, so it has a reason to write.
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lLaser';"));
    const ConnectionSettings s = database().settings();
    // Roles belong to the whole server and not to one database. The process id keeps test runs on
    // the same server from taking each other's role.
    const QString rol = QStringLiteral("kuz_lectura_%1").arg(QCoreApplication::applicationPid());
    // Held by pointer because only the SQLite branch needs it, and so that it can end right after
    // the start-up.
    std::unique_ptr<SinPermisosEspeciales> sinPermisos;
    if (isPostgres()) {
        // The role can log in and read but has no right to insert. It needs USAGE on the schema as
        // well, or even reading would fail and the test would meet another error.
        sql(QStringLiteral("DROP ROLE IF EXISTS %1;\n"
                           "CREATE ROLE %1 LOGIN PASSWORD 'lectura';\n"
                           "GRANT USAGE ON SCHEMA %2 TO %1;\n"
                           "GRANT SELECT ON ALL TABLES IN SCHEMA %2 TO %1;\n")
                .arg(rol, s.schema.isEmpty() ? QStringLiteral("public") : s.schema));
        ConnectionSettings lector = s;
        lector.user = rol;
        lector.password = QStringLiteral("lectura");
        test::writeIni(iniDe(lector));
        const QString esquema = s.schema;
        terminal::setAjusteConexionPruebas(
            [esquema](ConnectionSettings &c) { c.schema = esquema; });
    } else {
        iniPrueba();
        // Closed before the mode changes, because a file already open for writing stays writable
        // whatever its mode becomes.
        db().close();
        QFile::setPermissions(
            s.dataSource, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        sinPermisos = std::make_unique<SinPermisosEspeciales>();
    }
    StartupHarness h;
    app::Main();
    // The capabilities come back before the checks, so the clean-up at the end does not run
    // without them.
    sinPermisos.reset();
    EXPECT_EQ(h.salida, app::kSalidaBaseDatos);
    ASSERT_EQ(h.avisos.size(), 1u);
    EXPECT_TRUE(
        h.avisos[0].mensaje.startsWith(QStringLiteral("No se puede escribir en la base de datos")))
        << h.avisos[0].mensaje.toStdString();
    // The user is told that the database takes no writes, not which internal table the probe used.
    EXPECT_FALSE(
        h.avisos[0].mensaje.contains(QStringLiteral("VersionesEsquema"), Qt::CaseInsensitive));
    EXPECT_TRUE(h.otros.isEmpty());
    EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    if (isPostgres()) {
        // The clean-up needs the owner's connection, as the start-up ran with the reading role.
        // DROP OWNED BY takes back the grants first, since PostgreSQL refuses to drop a role that
        // still holds any.
        ASSERT_TRUE(database().open(db()).ok());
        sql(QStringLiteral("DROP OWNED BY %1;\nDROP ROLE %1;\n").arg(rol));
    } else {
        QFile::setPermissions(s.dataSource, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// Another terminal holds the write lock: one bounded wait and one notice.
// A new Veri*factu property a killed save left at the middleware, its note beside the
// database: the start keeps it as the CIF's row and tells it once.
TEST_P(Arranque, TheStartSettlesANewPropertyAKilledSaveLeftAtTheMiddleware)
{
    loadDemo();
    test::MiddlewareVerifactuFalso mw;
    // The fake middleware answers the search with property 77 under the same CIF as the note
    // below, so the start-up can match the two.
    mw.responde("/properties/search",
        test::HttpTestServer::answer(
            200, R"([{"id":77,"name":"Hotel Nuevo","taxId":"B12345678"}])"));
    // Both addresses point at the fake, and the old rows go first so that no other value is left
    // for them.
    for (const char *p : { "lURL_Verifactu", "lURL_Private_Verifactu" }) {
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = '%1'")
                .arg(QLatin1String(p)));
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                             "Valor) VALUES ('1', ?, ?)"),
                            { QLatin1String(p), mw.url() })
                        .ok());
    }
    terminal::cIDKuz = QStringLiteral("1");
    // Writes the note by the same function that a save uses, standing for one that was killed
    // before it could store the property.
    ASSERT_TRUE(maintenance::AnotaPropiedadEnVuelo(db(),
        { QStringLiteral("B12345678"), QStringLiteral("Hotel Nuevo"), QDate(2026, 3, 31), QString(),
            QString(), 12 })
                    .ok());
    iniPrueba();
    StartupHarness h;
    app::Main();
    EXPECT_FALSE(h.salida.has_value());
    QStringList avisos;
    // Title and message are joined into one text, so a single comparison checks the wording, the
    // order and that there is only one notice.
    for (const Aviso &a : h.avisos)
        avisos << a.titulo + u'|' + a.mensaje;
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral(
            "Alta de Property sin terminar|La Property 77 de Hotel Nuevo (CIF B12345678), que "
            "VERI*FACTU creó en un alta que no llegó a guardarse, queda guardada en la lista.") });
    auto fila = db().first(QStringLiteral("SELECT PropertyName, CompanyID FROM VerifactuInit "
                                          "WHERE PropertyCIF = 'B12345678' AND PropertyID = 77"));
    ASSERT_TRUE(fila.ok() && fila->has_value());
    EXPECT_EQ((**fila).value(0).toString(), QStringLiteral("Hotel Nuevo"));
    // Once the property has its row the note must be gone, or the next start would find it again.
    auto quedan = maintenance::HayPropiedadesEnVuelo(db());
    ASSERT_TRUE(quedan.ok());
    EXPECT_FALSE(*quedan);
}

TEST_P(Arranque, ALockedDatabaseGivesOneNotice)
{
    loadDemo();
    sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lLaser';"));
    iniPrueba("EsperaBloqueo=1\r\n");
    auto otra = secondConnection();
    // Stays open until the end of the test and is never committed, so the lock is held during the
    // whole of app::Main().
    Transaction bloqueo(*otra);
    ASSERT_TRUE(bloqueo.active());
    // Another terminal in the middle of a write: readers go on, writers wait.
    ASSERT_TRUE(otra->exec(isPostgres()
                            ? QStringLiteral("LOCK TABLE VersionesEsquema IN EXCLUSIVE MODE")
                            : QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('X')"))
                    .ok());
    StartupHarness h;
    app::Main();
    EXPECT_EQ(h.salida, app::kSalidaBaseDatos);
    ASSERT_EQ(h.avisos.size(), 1u);
    EXPECT_TRUE(
        h.avisos[0].mensaje.startsWith(QStringLiteral("No se puede escribir en la base de datos")));
    EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
}

// A lost connection is not reopened under an open transaction: the owner's commit fails and
// nothing of the half-done work is kept.
class Reconexion : public test::DbTest
{
};

TEST_P(Reconexion, ReaderDoesNotReconnectUnderAnOpenTransaction)
{
    // SQLite has no server process that another connection could end.
    if (!isPostgres())
        GTEST_SKIP() << "solo PostgreSQL puede cortar la conexión de otro";
    // A reader that follows the recovery convention: its default on failure.
    auto lector = [] {
        // Uses the program's own connection, as a screen would. -1 can only mean a failure,
        // because a count is never negative.
        auto r
            = terminal::ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracion"));
        if (!r.ok()) {
            terminal::recuperaConexion();
            return -1;
        }
        return r->toInt();
    };
    auto otra = secondConnection();
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('A')")).ok());
        // The process id of this connection's server session, asked for while it still answers, so
        // the other connection can end it.
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).value();
        ASSERT_TRUE(otra->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid }).ok());
        // pg_terminate_backend() only sends a signal, so this waits until the session is gone from
        // the server's list, for at most 50 rounds of 20 ms, about one second.
        for (int i = 0; i < 50
             && otra->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                        { pid })
                     .value()
                     .toInt()
                 > 0;
             ++i)
            QThread::msleep(20);

        // The reader fails and asks for recovery, yet the transaction must still count as open.
        // With a reconnection at this point, 'B' would go in alone on a new session and stay,
        // while 'A' was lost with the old one.
        EXPECT_EQ(lector(), -1);
        EXPECT_TRUE(db().inTransaction());
        // The result is left unchecked on purpose: what matters is that the commit fails and that
        // no row is found afterwards.
        db().exec(QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('B')"));
        EXPECT_FALSE(t.commit().ok());
    }
    // Counted from the other connection, which was never cut. Zero means that neither 'A' nor 'B'
    // was kept.
    auto filas = otra->scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracion"));
    ASSERT_TRUE(filas.ok());
    EXPECT_EQ(filas->toInt(), 0);
    // Once the transaction is over the connection is back.
    EXPECT_EQ(lector(), 0);
}

KUZ_INSTANTIATE_DB_TEST(Reconexion);

} // namespace
} // namespace kuz
