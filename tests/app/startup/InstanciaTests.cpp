#include "app/main/MenuPrin.h"
#include "app/startup/Instancia.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace kuz {
namespace {

using namespace platform;
using namespace std::chrono_literals;

// What the child terminal is told through its environment.
constexpr char kCarpeta[] = "KUZ_PRUEBA_CARPETA"; // its program folder
constexpr char kMotor[] = "KUZ_PRUEBA_MOTOR"; // "sqlite" or "postgresql": write a row
constexpr char kOrigen[] = "KUZ_PRUEBA_ORIGEN"; // the SQLite file or the PostgreSQL database
constexpr char kIgnora[] = "KUZ_PRUEBA_IGNORA_SIGTERM";
constexpr char kListo[] = "terminal listo";

// Not a test of its own: the tests below run it in a child process, a terminal that holds
// the lock of a program folder and, when told, an open transaction with a row in it.
TEST(InstanciaHijo, DISABLED_Terminal)
{
    const QString carpeta = qEnvironmentVariable(kCarpeta);
    if (carpeta.isEmpty())
        GTEST_SKIP() << "solo como proceso hijo de las pruebas de una sola instancia";
    Paths::setProgramFolder(carpeta);
    terminal::cRutaPrograma = Paths::programFolder();
    const QString motor = qEnvironmentVariable(kMotor);
    std::unique_ptr<Transaction> transaccion;
    if (!motor.isEmpty()) {
        ConnectionSettings s;
        if (motor == QLatin1String("postgresql")) {
            s = Db::parseTestSettings(qEnvironmentVariable("KUZ_TEST_PG"));
            s.database = qEnvironmentVariable(kOrigen);
        } else {
            s.dataSource = qEnvironmentVariable(kOrigen);
        }
        const Status abre = terminal::ConexionBD().open(s);
        ASSERT_TRUE(abre.ok()) << abre.error().toStdString();
        transaccion = std::make_unique<Transaction>(terminal::ConexionBD());
        ASSERT_TRUE(transaccion->active()) << transaccion->error().toStdString();
        auto fila = terminal::ConexionBD().exec(
            QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, "
                           "Parametro, Valor) VALUES ('9', 'hijo', ?)"),
            { carpeta });
        ASSERT_TRUE(fila.ok()) << fila.error().toStdString();
    }
    if (qEnvironmentVariableIsSet(kIgnora))
        std::signal(SIGTERM, SIG_IGN);
    else
        app::instalaFinOrdenado();
    ASSERT_EQ(app::UnaSolaInstancia(terminal::cRutaPrograma), 0);
    std::fputs(kListo, stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // Never left running if the parent goes away.
    QTimer::singleShot(60s, [] { QCoreApplication::exit(1); });
    QCoreApplication::exec();
    ADD_FAILURE() << "the terminal was not ended";
}

// A child terminal of `carpeta` (this test program run in its child mode).
class Terminal
{
public:
    explicit Terminal(const QString &carpeta, const QString &motor = {}, const QString &origen = {},
        bool ignoraSigterm = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kCarpeta), carpeta);
        if (!motor.isEmpty()) {
            env.insert(QString::fromLatin1(kMotor), motor);
            env.insert(QString::fromLatin1(kOrigen), origen);
        }
        if (ignoraSigterm)
            env.insert(QString::fromLatin1(kIgnora), QStringLiteral("1"));
        m_proceso.setProcessEnvironment(env);
        m_proceso.setProcessChannelMode(QProcess::MergedChannels);
        m_proceso.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--gtest_also_run_disabled_tests"),
                QStringLiteral("--gtest_filter=InstanciaHijo.DISABLED_Terminal") });
    }
    ~Terminal()
    {
        if (m_proceso.state() != QProcess::NotRunning) {
            m_proceso.kill();
            m_proceso.waitForFinished(5000);
        }
    }
    // Waits until the child holds its lock (and its row, when told).
    bool listo()
    {
        while (!m_salida.contains(kListo)) {
            if (!m_proceso.waitForReadyRead(20000)) {
                ADD_FAILURE() << "the child terminal did not start: " << m_salida.toStdString();
                return false;
            }
            m_salida += m_proceso.readAll();
        }
        return true;
    }
    qint64 pid() const { return m_proceso.processId(); }
    // Everything the child wrote, once it has ended.
    QByteArray salida()
    {
        m_salida += m_proceso.readAll();
        return m_salida;
    }
    QProcess &proceso() { return m_proceso; }

private:
    QProcess m_proceso;
    QByteArray m_salida;
};

bool listado(qint64 pid)
{
    auto *lista = Forms::get<app::MenuPrin>()->List1;
    for (int i = 0; i < lista->listCount(); ++i) {
        if (lista->itemData(i) == pid)
            return true;
    }
    return false;
}

class UnaSolaInstanciaTest : public test::DbTest
{
protected:
    QString motor() const
    {
        return isPostgres() ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
    }
    QString origen() const
    {
        const ConnectionSettings &s = database().settings();
        return isPostgres() ? s.database : s.dataSource;
    }
    int filasDelHijo()
    {
        auto n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE Parametro = 'hijo'"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.ok() ? n->toInt() : -1;
    }
};

// A start asks only the terminal of its own program folder to end. That terminal rolls back
// its open transaction (its row is not stored), closes the connection and ends with 99; the
// terminal of another folder goes on; the new start then holds the lock.
TEST_P(UnaSolaInstanciaTest, OnlyTheTerminalOfTheSameFolderEndsAndRollsBack)
{
    const QString carpeta = test::programFolder();
    QTemporaryDir otraCarpeta;
    ASSERT_TRUE(otraCarpeta.isValid());
    Terminal mismo(carpeta, motor(), origen());
    ASSERT_TRUE(mismo.listo());
    Terminal otro(otraCarpeta.path() + u'/');
    ASSERT_TRUE(otro.listo());

    const qint64 pid = mismo.pid(); // gone from QProcess once it has ended
    EXPECT_EQ(app::UnaSolaInstancia(carpeta), pid);
    ASSERT_TRUE(mismo.proceso().waitForFinished(15000));
    EXPECT_EQ(mismo.proceso().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mismo.proceso().exitCode(), app::kSalidaOtraInstancia);
    EXPECT_EQ(otro.proceso().state(), QProcess::Running);
    // Every process was listed, the ended terminal and this one among them.
    EXPECT_TRUE(listado(pid));
    EXPECT_TRUE(listado(QCoreApplication::applicationPid()));

    // It logs that another start asked, naming it.
    EXPECT_TRUE(mismo.salida().contains(
        "Otro arranque en esta carpeta pide el cierre del terminal (proceso "
        + QByteArray::number(QCoreApplication::applicationPid()) + ")"))
        << mismo.salida().data();
    EXPECT_EQ(filasDelHijo(), 0);
    EXPECT_EQ(app::UnaSolaInstancia(carpeta), 0); // the lock is ours now

    // The other folder's terminal ends the same orderly way when the system asks (a service
    // stop), and says so: no other start asked it.
    otro.proceso().terminate();
    ASSERT_TRUE(otro.proceso().waitForFinished(15000));
    EXPECT_EQ(otro.proceso().exitCode(), app::kSalidaOtraInstancia);
    EXPECT_TRUE(otro.salida().contains("El sistema pide el cierre del terminal (SIGTERM del "
                                       "proceso "
        + QByteArray::number(QCoreApplication::applicationPid()) + ")"))
        << otro.salida().data();
    EXPECT_FALSE(otro.salida().contains("Otro arranque")) << otro.salida().data();
}

KUZ_INSTANTIATE_DB_TEST(UnaSolaInstanciaTest);

// Nothing else holds the folder: nothing is listed and no one is asked to end, however many
// processes of this program run.
TEST(UnaSolaInstancia, AloneTakesTheLockAndTouchesNoOne)
{
    QDir().mkpath(test::programFolder() + QStringLiteral("otra"));
    Terminal otro(test::programFolder() + QStringLiteral("otra/"));
    ASSERT_TRUE(otro.listo());
    EXPECT_EQ(app::UnaSolaInstancia(test::programFolder()), 0);
    EXPECT_FALSE(Forms::loaded<app::MenuPrin>());
    EXPECT_EQ(otro.proceso().state(), QProcess::Running);
}

// A terminal that does not end within the bound is left as it is and the start goes on.
TEST(UnaSolaInstancia, TerminalThatDoesNotEndIsAwaitedOnlyForTheBound)
{
    Terminal terco(test::programFolder(), {}, {}, true);
    ASSERT_TRUE(terco.listo());
    EXPECT_EQ(app::UnaSolaInstancia(test::programFolder(), 300ms), terco.pid());
    EXPECT_EQ(terco.proceso().state(), QProcess::Running);
}

// The command-line tools neither take the lock nor are asked to end: an operator's
// `kuz --hash-password` waiting for its input in the program folder is left alone.
TEST(UnaSolaInstancia, CommandLineToolIsNeverAskedToEnd)
{
    const QString kuz = QCoreApplication::applicationDirPath() + QStringLiteral("/kuz");
    if (!QFileInfo(kuz).isExecutable())
        GTEST_SKIP() << "no se encuentra el programa kuz junto a las pruebas";
    QProcess herramienta;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KUZ_HOME"), test::programFolder());
    herramienta.setProcessEnvironment(env);
    herramienta.start(kuz, { QStringLiteral("--hash-password") });
    ASSERT_TRUE(herramienta.waitForStarted());

    EXPECT_EQ(app::UnaSolaInstancia(test::programFolder()), 0);
    EXPECT_EQ(herramienta.state(), QProcess::Running);

    herramienta.write("una-clave\n");
    herramienta.closeWriteChannel();
    ASSERT_TRUE(herramienta.waitForFinished(30000));
    EXPECT_EQ(herramienta.exitCode(), 0);
    EXPECT_TRUE(herramienta.readAllStandardOutput().startsWith("$argon2"));
}

} // namespace
} // namespace kuz
