#include "app/dialogs/Avisos.h"
#include "app/main/MenuPrin.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"
#include "app/startup/Main.h"
#include "terminal/TerminalParams.h"
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTcpServer>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace kuz {
namespace {

using namespace platform;

struct Aviso
{
    QString titulo;
    QString mensaje;
};

// Records the notices and the end of the process; the start-up returns instead of ending.
class StartupHarness
{
public:
    StartupHarness()
    {
        setExitHook([this](int codigo) { salida = codigo; });
        Modal::script([this](QDialog &d) {
            if (auto *a = qobject_cast<app::frmAviso *>(&d))
                avisos.push_back({ d.windowTitle(), a->cMsg->caption() });
            else
                otros << d.objectName();
            d.accept();
        });
    }
    ~StartupHarness()
    {
        setExitHook({});
        setHayRedProbe({});
        Modal::script({});
    }
    std::optional<int> salida;
    std::vector<Aviso> avisos;
    QStringList otros;
};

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
        setAjusteConexionPruebas({});
        test::DbTest::TearDown();
    }
    // Orbanza.INI naming the test database; the test schema is kept on PostgreSQL.
    void iniPrueba(const QByteArray &extra = {})
    {
        const ConnectionSettings s = database().settings();
        test::writeIni(iniDe(s, extra));
        const QString esquema = s.schema;
        setAjusteConexionPruebas([esquema](ConnectionSettings &c) { c.schema = esquema; });
    }
};

TEST_P(Arranque, StartsOnTheDemoSiteAndOpensTheMainWindow)
{
    loadDemo();
    iniPrueba("lCodigoCadena=7\r\n[Instalacion]\r\nMasterKey="
        + Crypto::sealSecret(QStringLiteral("12345@abc")).toUtf8() + "\r\n");
    StartupHarness h;
    Main();
    EXPECT_FALSE(h.salida.has_value());
    EXPECT_TRUE(h.avisos.empty());
    EXPECT_TRUE(h.otros.isEmpty()) << h.otros.join(u',').toStdString();
    EXPECT_TRUE(ConexionBD().isOpen());
    EXPECT_EQ(cIDKuz, QStringLiteral("1"));
    EXPECT_EQ(lCodigoHotel, QStringLiteral("1"));
    EXPECT_EQ(lCodigoCadena, QStringLiteral("7"));
    EXPECT_EQ(lIdiomaActual, 1);
    EXPECT_EQ(Param.nCodDpto, 1);
    EXPECT_EQ(Param.cImpuesto, QStringLiteral("I.V.A."));
    EXPECT_EQ(Param.lQuensa, QStringLiteral("0"));
    EXPECT_EQ(cNIF, QStringLiteral("B00000000"));
    EXPECT_EQ(nPaginaBotones, -1);
    ASSERT_TRUE(Forms::loaded<sales::fKUZ>());
    EXPECT_FALSE(Forms::get<sales::fKUZ>()->isVisible());
    ASSERT_TRUE(Forms::loaded<app::MenuPrin>());
    EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible());

    QSettings ajustes(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("KalvianKUZ"));
    EXPECT_EQ(ajustes.value(QStringLiteral("Parametro/MasterKey")).toString(),
        QStringLiteral("12345@abc"));
    const auto permisos = QFile::permissions(ajustes.fileName());
    EXPECT_TRUE(permisos.testFlag(QFileDevice::ReadOwner));
    EXPECT_FALSE(permisos & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
}

TEST_P(Arranque, EarlyParametersAndLanguage)
{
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
        lIdiomaActual = 0;
        StartupHarness h;
        Main();
        EXPECT_EQ(lIdiomaActual, c.esperado) << c.idioma;
        EXPECT_EQ(Param.lBloqueaMantenimientos, QStringLiteral("0"));
        Forms::unloadAll();
    }
}

TEST_P(Arranque, NetworkDriveStatusAndLanNotice)
{
    loadDemo();
    QDir().mkpath(test::programFolder() + QStringLiteral("recurso"));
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
        setHayRedProbe([&] { return c.red; });
        Main();
        EXPECT_EQ(
            Forms::get<sales::fKUZ>()->StatusBar1->panel(1)->text(), QString::fromLatin1(c.estado));
        ASSERT_EQ(h.avisos.size(), c.red ? 0u : 1u);
        if (!c.red) {
            EXPECT_EQ(h.avisos[0].mensaje, QStringLiteral("La red LAN no esta Activa"));
            EXPECT_EQ(h.avisos[0].titulo, QStringLiteral("Error Conexión KUZ"));
        }
        EXPECT_FALSE(h.salida.has_value());
        Forms::unloadAll();
    }
    EXPECT_EQ(Paths::map(QStringLiteral("Z:\\a.txt")),
        test::programFolder() + QStringLiteral("recurso/a.txt"));
}

TEST_P(Arranque, MissingConfigurationRowOpensTheParametersDialogAndGoesOn)
{
    iniPrueba();
    StartupHarness h;
    Main();
    EXPECT_EQ(h.otros, QStringList { QStringLiteral("frmPara2") });
    EXPECT_FALSE(h.salida.has_value());
    EXPECT_TRUE(Forms::get<app::MenuPrin>()->isVisible());
}

KUZ_INSTANTIATE_DB_TEST(Arranque);

// Failures before the database is reached end the start-up with a notice and an exit code.
TEST(ArranqueFallido, ConfigurationAndSQLiteFailures)
{
    struct Caso
    {
        const char *nombre;
        QByteArray ini; // empty: no file at all
        int codigo;
        const char *titulo;
        const char *mensaje;
    } casos[] = {
        { "sin fichero", {}, kSalidaConfiguracion, "Error de Configuración", "Orbanza.INI" },
        { "proveedor", "[Orbanza]\r\nProvider=SQLOLEDB\r\n", kSalidaConfiguracion,
            "Error de Configuración", "Use SQLite o PostgreSQL" },
        { "fichero que falta", "[Orbanza]\r\nProvider=SQLite\r\nDataSource=no-existe.db\r\n",
            kSalidaConexion, "Error Conexión de Red", "Error de Conexión, revise las conexiones" },
        { "no es base de datos", "[Orbanza]\r\nDataSource=Orbanza.INI\r\n", kSalidaConexion,
            "Error Conexión de Red", "Error de Conexión, revise las conexiones" },
        { "clave sellada rota", "[Orbanza]\r\nUserPassword=enc1:AAAA\r\n", kSalidaConfiguracion,
            "Error de Configuración", "UserPassword" },
    };
    for (const Caso &c : casos) {
        QFile::remove(test::programFolder() + QStringLiteral("Orbanza.INI"));
        if (!c.ini.isEmpty())
            test::writeIni(c.ini);
        StartupHarness h;
        Main();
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
    quint16 cerrado = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        cerrado = s.serverPort();
    }
    ConnectionSettings inalcanzable = *pg;
    inalcanzable.dataSource = QStringLiteral("127.0.0.1:%1").arg(cerrado);
    ConnectionSettings malaClave = *pg;
    malaClave.password = QStringLiteral("no-es-la-clave");
    struct Caso
    {
        const char *nombre;
        ConnectionSettings ajustes;
        int codigo;
        const char *titulo;
        const char *mensaje;
    } casos[] = {
        { "inalcanzable", inalcanzable, kSalidaConexion, "Error Conexión de Red",
            "Error de Conexión, revise las conexiones" },
        { "clave", malaClave, kSalidaInicioSesion, "Error Inicio de Sesión",
            "Error en el Inicio de Sesión. Compruebe el Usuario y el Password" },
    };
    for (const Caso &c : casos) {
        test::writeIni(iniDe(c.ajustes));
        StartupHarness h;
        Main();
        EXPECT_EQ(h.salida, c.codigo) << c.nombre;
        ASSERT_EQ(h.avisos.size(), 1u) << c.nombre;
        EXPECT_EQ(h.avisos[0].titulo, QString::fromUtf8(c.titulo)) << c.nombre;
        EXPECT_EQ(h.avisos[0].mensaje, QString::fromUtf8(c.mensaje)) << c.nombre;
        EXPECT_FALSE(ConexionBD().isOpen());
        EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    }
}

// A lost connection is not reopened under an open transaction: the owner's commit fails and
// nothing of the half-done work is kept.
class Reconexion : public test::DbTest
{
};

TEST_P(Reconexion, ReaderDoesNotReconnectUnderAnOpenTransaction)
{
    if (!isPostgres())
        GTEST_SKIP() << "solo PostgreSQL puede cortar la conexión de otro";
    // A reader that follows the recovery convention: its default on failure.
    auto lector = [] {
        auto r = ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracion"));
        if (!r.ok()) {
            recuperaConexion();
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
        const QVariant pid = db().scalar(QStringLiteral("SELECT pg_backend_pid()")).value();
        ASSERT_TRUE(otra->exec(QStringLiteral("SELECT pg_terminate_backend(?)"), { pid }).ok());
        for (int i = 0; i < 50
             && otra->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                        { pid })
                     .value()
                     .toInt()
                 > 0;
             ++i)
            QThread::msleep(20);

        EXPECT_EQ(lector(), -1);
        EXPECT_TRUE(db().inTransaction());
        db().exec(QStringLiteral("INSERT INTO Configuracion (NomHotel) VALUES ('B')"));
        EXPECT_FALSE(t.commit().ok());
    }
    auto filas = otra->scalar(QStringLiteral("SELECT COUNT(*) FROM Configuracion"));
    ASSERT_TRUE(filas.ok());
    EXPECT_EQ(filas->toInt(), 0);
    // Once the transaction is over the connection is back.
    EXPECT_EQ(lector(), 0);
}

KUZ_INSTANTIATE_DB_TEST(Reconexion);

} // namespace
} // namespace kuz
