// The tables of a terminal that stops: asked to end, it lets them go itself; killed, they come
// free for the others as soon as its process is gone.
#include "app/startup/Instancia.h"
#include "data/mesas/Mesas.h"
#include "support/DbFixture.h"
#include "support/ProcesoHijo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/SesionTerminal.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace kuz {
namespace {

using namespace platform;
using namespace std::chrono_literals;
using kuz::test::t;

constexpr char kVariableHijo[] = "KUZ_MESAS_HIJO";

// Not a test of its own: terminal "2" as a child process, run by the test below. It takes its
// session as a terminal's start does, holds table 7 of department 1 and table 20 of department
// 2, installs the orderly end and waits to be ended.
TEST(MesasTerminalHijo, Entrada)
{
    if (qEnvironmentVariableIsEmpty(kVariableHijo))
        return;
    const ConnectionSettings ajustes = test::conexionDelPadre();
    const Status abre = terminal::ConexionBD().open(ajustes);
    ASSERT_TRUE(abre.ok()) << abre.error().toStdString();
    terminal::cIDKuz = QStringLiteral("2");
    terminal::Param.lBloqueoMesasAbiertas = 1;
    const Status sesion = terminal::SesionProceso().toma(ajustes, terminal::cIDKuz);
    ASSERT_TRUE(sesion.ok()) << sesion.error().toStdString();
    ASSERT_FALSE(data::BloqueaMesa(1, QStringLiteral("7")));
    ASSERT_FALSE(data::BloqueaMesa(2, QStringLiteral("20")));
    app::instalaFinOrdenado();
    test::avisaPadre('r');
    // Never left running if the parent goes away.
    QTimer::singleShot(60s, [] { QCoreApplication::exit(1); });
    QCoreApplication::exec();
    ADD_FAILURE() << "the terminal was not ended";
}

class MesasTerminalParado : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        terminal::Param.lBloqueoMesasAbiertas = 1;
        terminal::cIDKuz = QStringLiteral("1");
        sql(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Edo, Moneda, "
            "nMesaOrden, Unidades, Importe) VALUES (1, '7', 1, 2, 'Abierta', 'EUR', 7, 1, 0.10), "
            "(1, '7', 2, 2, 'Abierta', 'EUR', 7, 1, 0.20), "
            "(2, '20', 1, 4, 'Abierta', 'EUR', 20, 1, 1.50);"));
    }

    // The held lines, as "department/table/holder", in order.
    QString retenidas()
    {
        QStringList r;
        for (const QString &f : filas({ "SELECT Departamento, Mesa, BloqueadaPor FROM TiraAbierta "
                                        "WHERE Bloqueada = 1 ORDER BY Departamento, Secuencia" }))
            r << f;
        return r.join(u' ');
    }
};

// Terminal "2" holds a table in each department: while it runs, this terminal ("1") is refused
// both. A SIGTERM ends it in order, its holds released before it goes; a kill -9 leaves the
// lines marked, and they are another connection's to take all the same, with no restart.
TEST_P(MesasTerminalParado, ADeadTerminalsTablesComeFreeForTheOthers)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::VariablesHijo v = test::variablesConexion(database().settings());
    v.emplaceBack(QByteArray(kVariableHijo), QByteArray("1"));
    for (const bool sigterm : { true, false }) {
        SCOPED_TRACE(sigterm ? "SIGTERM" : "kill -9");
        sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0, BloqueadaPor = NULL;"));
        test::ProcesoHijo hijo({ QStringLiteral("--gtest_filter=MesasTerminalHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            v, carpeta.filePath(sigterm ? QStringLiteral("term") : QStringLiteral("kill")));
        ASSERT_TRUE(hijo.iniciado());
        ASSERT_EQ(hijo.esperaAviso(30000), 'r');
        EXPECT_EQ(t(retenidas()), "1|7|2 1|7|2 2|20|2");
        EXPECT_TRUE(data::BloqueaMesa(db(), 1, QStringLiteral("7"), QStringLiteral("1")));
        EXPECT_TRUE(data::BloqueaMesa(db(), 2, QStringLiteral("20"), QStringLiteral("1")));

        if (sigterm) {
            ASSERT_EQ(::kill(hijo.pid(), SIGTERM), 0);
            EXPECT_EQ(hijo.espera(), app::kSalidaOtraInstancia);
            EXPECT_EQ(t(retenidas()), "");
        } else {
            hijo.mata();
            EXPECT_EQ(t(retenidas()), "1|7|2 1|7|2 2|20|2");
        }
        // Another terminal takes both; the server may take a moment to end a killed session.
        auto otra = secondConnection();
        QDeadlineTimer plazo(15s);
        bool tomadas = false;
        while (!tomadas && !plazo.hasExpired()) {
            tomadas = !data::BloqueaMesa(*otra, 1, QStringLiteral("7"), QStringLiteral("3"))
                && !data::BloqueaMesa(*otra, 2, QStringLiteral("20"), QStringLiteral("3"));
            if (!tomadas)
                QThread::msleep(50);
        }
        EXPECT_TRUE(tomadas);
        EXPECT_EQ(t(retenidas()), "1|7|3 1|7|3 2|20|3");
    }
}

// On PostgreSQL the server ends the session that keeps terminal 1's lock, as a restart does;
// seen from `otra`, terminal 1 then looks stopped. (SQLite's file lock lives with the process.)
void cortaSesion(Db &otra)
{
    if (otra.engine() != platform::Engine::PostgreSQL)
        return;
    ASSERT_TRUE(otra.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_locks WHERE "
                                         "locktype = 'advisory' AND pid <> pg_backend_pid() AND "
                                         "database = (SELECT oid FROM pg_database WHERE datname "
                                         "= current_database())"))
                    .ok());
    QDeadlineTimer plazo(10s);
    while (terminal::TerminalEnMarcha(otra, QStringLiteral("1")) && !plazo.hasExpired())
        QThread::msleep(20);
    ASSERT_FALSE(terminal::TerminalEnMarcha(otra, QStringLiteral("1")));
}

// The server ends this terminal's session connection (a restart, an administrator): the
// terminal looks stopped to the others only until it takes its next table, which takes its
// session lock again first. On SQLite the file lock lives with the process.
TEST_P(MesasTerminalParado, ALostSessionIsTakenAgainWithTheNextTable)
{
    terminal::SesionTerminal &sesion = terminal::SesionProceso();
    ASSERT_TRUE(sesion.toma(database().settings(), QStringLiteral("1")).ok());
    const auto suelta = qScopeGuard([&] { sesion.suelta(); });
    auto otra = secondConnection();
    ASSERT_TRUE(terminal::TerminalEnMarcha(*otra, QStringLiteral("1")));
    cortaSesion(*otra);
    if (HasFatalFailure())
        return;
    ASSERT_FALSE(data::BloqueaMesa(1, QStringLiteral("7")));
    EXPECT_TRUE(terminal::TerminalEnMarcha(*otra, QStringLiteral("1")));
    EXPECT_TRUE(data::BloqueaMesa(*otra, 1, QStringLiteral("7"), QStringLiteral("3")));
    EXPECT_EQ(t(retenidas()), "1|7|1 1|7|1");
}

// The same when the terminal's next step after the loss is a booking on the table it has on
// its screen (retyping that table takes nothing): the booking takes the lock again first, so
// the table is not handed to another terminal afterwards.
TEST_P(MesasTerminalParado, ALostSessionIsTakenAgainWithTheNextBooking)
{
    terminal::SesionTerminal &sesion = terminal::SesionProceso();
    ASSERT_TRUE(sesion.toma(database().settings(), QStringLiteral("1")).ok());
    const auto suelta = qScopeGuard([&] { sesion.suelta(); });
    ASSERT_FALSE(data::BloqueaMesa(1, QStringLiteral("7")));
    auto otra = secondConnection();
    cortaSesion(*otra);
    if (HasFatalFailure())
        return;
    auto escrita = data::EscribeMesaRetenida(terminal::ConexionBD(), 1, QStringLiteral("7"),
        QStringLiteral("1"), [] { return Status(); });
    ASSERT_TRUE(escrita.ok()) << escrita.error().toStdString();
    EXPECT_TRUE(*escrita);
    EXPECT_TRUE(terminal::TerminalEnMarcha(*otra, QStringLiteral("1")));
    EXPECT_TRUE(data::BloqueaMesa(*otra, 1, QStringLiteral("7"), QStringLiteral("3")));
    EXPECT_EQ(t(retenidas()), "1|7|1 1|7|1");
}

KUZ_INSTANTIATE_DB_TEST(MesasTerminalParado);

} // namespace
} // namespace kuz
