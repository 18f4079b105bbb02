// The handheld server over real loopback sockets: frames split and joined, strangers, the
// connection bound, stalled and oversized frames, unknown waiters, and frames waiting for the
// terminal's open transaction, and a busy terminal that still reads frames.
#include "SitioPDA.h"

#include "handheld/PdaServer.h"
#include "platform/db/Db.h"
#include "support/ClientePDA.h"
#include "terminal/Globals.h"

#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::handheld;
using kuz::test::ClientePDA;
using kuz::test::tramaPDA;

namespace {

// Cases here share one recorder. The handlers run on the thread of the test, when its events are
// processed, so a case reads `anotados` directly, with no lock.
class PdaServerTest : public test::SitioPDA
{
protected:
    // Commands that only write down what they were given and answer "OK".
    ComandosPDA comandosAnotados()
    {
        ComandosPDA c;
        // A bill frame without a covers field is noted with 0, so "T|5|1|12|" becomes "T 12 0".
        c.cuenta = [this](const CabeceraPDA &h) {
            anotados << QStringLiteral("T %1 %2").arg(h.mesa).arg(h.comensales);
            return RespuestaPDA { true, {} };
        };
        c.comanda = [this](const CabeceraPDA &h) {
            anotados << QStringLiteral("C %1 %2").arg(h.mesa).arg(h.comensales);
            return RespuestaPDA { true, {} };
        };
        // The unnamed first argument plays no part in the note. The amount is written with two
        // decimals and a comma, so 12.50 in the frame is noted as "12,50".
        c.cobro = [this](const QString &, const CobroPDA &f) {
            anotados << QStringLiteral("F %1 %2").arg(f.cabecera.mesa, f.importe.toString(2));
            return RespuestaPDA { true, {} };
        };
        return c;
    }

    // Entries stand in the order the commands ran, which is what the cases compare; a frame that
    // is refused or passed over leaves no entry.
    QStringList anotados;
};

// Uses one connection throughout, so whatever a step leaves in the server's buffer would spoil the
// next one.
TEST_P(PdaServerTest, JoinedAndSplitFramesAreAnsweredOnceEachInOrder)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    // Two frames in one write, then one in three writes, then junk and a frame.
    h.envia(tramaPDA("T|5|1|12|") + tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(3000, 4), QByteArray("OKOK"));
    // The literal is cut after "\x02" because a hex escape takes every hex digit that follows:
    // "\x02C" would be read as the single character 0x2C, a comma.
    for (const char *pieza : { "\x02"
                               "C|5|1|",
             "7|2", "|\x03" }) {
        // Each piece must be logged before the next is sent. Without this wait TCP could join the
        // pieces, and the split frame would never be tested as split.
        const qsizetype antes = registro().size();
        h.envia(pieza);
        ASSERT_TRUE(QTest::qWaitFor([&] { return registro().size() > antes; }, 3000));
    }
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    // What stands before the STX is skipped even though it holds an ETX, and "cola" after the
    // frame starts nothing. Neither gets an answer or costs the connection.
    h.envia("basura\x03" + tramaPDA("F|5|1|9|2|12.50|0|") + "cola");
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(h.recibe(200, 1), QByteArray()); // nothing more
    EXPECT_EQ(anotados, QStringList({ "T 12 0", "C 3 4", "C 7 2", "F 9 12,50" }));
    EXPECT_EQ(h.socket.state(), QAbstractSocket::ConnectedState);

    // Each arrival is logged with what the connection holds of its frame at that moment.
    const QStringList log = registro();
    // The first piece leaves the buffer at STX plus "C|5|1|", the second at STX plus "C|5|1|7|2".
    // The time is the one SetUp sets on the clock.
    EXPECT_TRUE(log.contains(QStringLiteral("RECIBIDO: \x02"
                                            "C|5|1| - 21:40:05")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("RECIBIDO: \x02"
                                            "C|5|1|7|2 - 21:40:05")))
        << log.join(u'\n').toStdString();
}

TEST_P(PdaServerTest, LowerCaseAndUnknownLettersGetNoAnswer)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    for (const char *t : { "c|5|1|3|4|", "Z|5|1|3|", "M|5|1|3|", "A|5|1|3|4|" })
        h.envia(tramaPDA(t));
    // Goes last on the same connection, so its single "OK" shows that the four frames before it
    // were passed over without an answer and without closing the connection.
    h.envia(tramaPDA("T|5|1|3|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(h.recibe(200, 1), QByteArray());
    EXPECT_EQ(anotados, QStringList({ "T 3 0" }));
}

TEST_P(PdaServerTest, StrangersAndUnknownWaitersAreDroppedAndLogged)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    ClientePDA extrano;
    ASSERT_TRUE(extrano.conecta(puerto(), QHostAddress(QStringLiteral("127.0.0.2"))));
    extrano.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_TRUE(extrano.cerrada(3000));
    EXPECT_EQ(extrano.recibido, QByteArray());

    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    // The waiter "x" is no number and reads as 0, hence the log line for "camarero 0". Refusing a
    // waiter drops the frame but keeps the connection, so the third frame is still answered.
    h.envia(tramaPDA("C|999|1|3|4|") + tramaPDA("T|x|1|3|") + tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(h.recibe(200, 1), QByteArray());
    EXPECT_EQ(anotados, QStringList({ "C 3 4" }));

    const QStringList log = registro();
    EXPECT_EQ(log.count(QStringLiteral("RECHAZADO: 127.0.0.2")), 1);
    EXPECT_EQ(log.count(QStringLiteral("RECHAZADO: camarero 999")), 1);
    EXPECT_EQ(log.count(QStringLiteral("RECHAZADO: camarero 0")), 1);
    // Logged once a minute at most per peer.
    ClientePDA otraVez;
    // The second visit is closed like the first, but the count in the log stays at 1.
    ASSERT_TRUE(otraVez.conecta(puerto(), QHostAddress(QStringLiteral("127.0.0.2"))));
    EXPECT_TRUE(otraVez.cerrada(3000));
    EXPECT_EQ(registro().count(QStringLiteral("RECHAZADO: 127.0.0.2")), 1);
}

TEST_P(PdaServerTest, ConnectionsAboveTheBoundCloseTheIdleLongest)
{
    AjustesPDA a = ajustes();
    a.maxConexiones = 8;
    a.maxPorDireccion = 12; // the bound of the whole server, not the one of an address
    ASSERT_TRUE(arranca(comandosAnotados(), a));
    std::vector<std::unique_ptr<ClientePDA>> clientes;
    for (int i = 0; i < 12; ++i) {
        clientes.push_back(std::make_unique<ClientePDA>());
        ASSERT_TRUE(clientes.back()->conecta(puerto()));
        // Below the bound, each connection must be counted before the next one is made, so that
        // they age in a known order. For i = 2 the count awaited is 3, and from i = 7 on it is 8.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return server->conexiones() == std::min(i + 1, 8); }, 3000));
    }
    // Twelve connections against a bound of 8 leave four too many. None has sent a frame yet, so
    // the idle longest are the first four, 0 to 3.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(clientes[size_t(i)]->cerrada(3000)) << i;
    for (int i = 4; i < 12; ++i) {
        // The index serves as the table, so client 4 sends "C|5|1|4|1|". An answer proves that the
        // connection was kept and still works.
        clientes[size_t(i)]->envia(tramaPDA(QByteArray("C|5|1|") + QByteArray::number(i) + "|1|"));
        EXPECT_EQ(clientes[size_t(i)]->recibe(3000, 2), QByteArray("OK")) << i;
    }
    EXPECT_EQ(server->conexiones(), 8);
}

TEST_P(PdaServerTest, StalledAndOversizedFramesCloseTheirConnection)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    ClientePDA lento;
    ASSERT_TRUE(lento.conecta(puerto()));
    // There is no ETX, so the server keeps the half frame and starts its wait for the rest.
    lento.envia("\x02"
                "C|5|1|3|");
    QTimer *espera = nullptr;
    // The timer appears only after the server's thread has read the bytes, so it has to be polled
    // for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            espera = test::esperaTramaActiva(*server);
            return espera != nullptr;
        },
        3000));
    // Fires the wait by hand instead of sitting it out. The timer lives on the server's thread, so
    // the call is queued there and the closing runs where it normally would.
    QMetaObject::invokeMethod(espera, "timeout");
    EXPECT_TRUE(lento.cerrada(3000));

    ClientePDA grande;
    ASSERT_TRUE(grande.conecta(puerto()));
    grande.envia(tramaPDA("C|5|1|3|4|" + QByteArray(8200, 'x')));
    EXPECT_TRUE(grande.cerrada(3000));
    EXPECT_EQ(grande.recibido, QByteArray());
    EXPECT_TRUE(anotados.isEmpty());
    // One line for the stalled connection and one for the oversized one, both from the same
    // address.
    EXPECT_EQ(registro().filter(QStringLiteral("CERRADA: 127.0.0.1")).size(), 2);

    // Beyond eight frames waiting behind a running command, the connection closes; another
    // connection's command runs meanwhile. The command's own wait drives the case, as a dialog
    // at the terminal would.
    server.reset();
    ClientePDA h;
    ClientePDA otro;
    bool otroServido = false;
    bool hCerrada = false;
    ComandosPDA lentos = comandosAnotados();
    // Runs inside the command for the "T" frame. The waits in here process events, which is how
    // the other connection's command can run before this one returns.
    lentos.cuenta = [&](const CabeceraPDA &) {
        QByteArray nueve;
        // Eight frames may wait behind the running command, and the ninth is the one that closes
        // the connection.
        for (int i = 0; i < 9; ++i)
            nueve += tramaPDA("C|5|1|3|4|");
        h.envia(nueve);
        otro.envia(tramaPDA("C|5|1|8|2|"));
        otroServido = otro.recibe(3000, 2) == QByteArray("OK");
        hCerrada = h.cerrada(3000);
        return RespuestaPDA { true, {} };
    };
    ASSERT_TRUE(arranca(lentos, ajustes()));
    ASSERT_TRUE(h.conecta(puerto()));
    ASSERT_TRUE(otro.conecta(puerto()));
    h.envia(tramaPDA("T|5|1|3|"));
    // `hCerrada` is the last thing the handler sets, so `otroServido` is already decided once it
    // is true.
    EXPECT_TRUE(QTest::qWaitFor([&] { return hCerrada; }, 5000))
        << registro().join(u'\n').toStdString();
    EXPECT_TRUE(otroServido);
    // The nine frames queued on the closed connection never ran, and the replaced bill handler
    // notes nothing, so only the other connection's order is left.
    EXPECT_EQ(anotados, QStringList({ "C 8 2" }));
}

TEST_P(PdaServerTest, FramesWaitForTheTerminalsOpenTransaction)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    ClientePDA h;
    ASSERT_TRUE(h.conecta(puerto()));
    {
        // Opened on the terminal's own connection. A command run now would write inside this
        // transaction and share its fate, so the frame has to wait for the commit.
        platform::Transaction t(ConexionBD());
        ASSERT_TRUE(t.active());
        h.envia(tramaPDA("F|5|1|3|4|10|0|10|1|"));
        EXPECT_EQ(h.recibe(300, 2), QByteArray());
        EXPECT_TRUE(anotados.isEmpty());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(h.recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(anotados, QStringList({ "F 3 10,00" }));
}

// While the terminal's thread is busy (a Z, a listing) and runs no events, the server's own
// thread still reads and logs each frame and turns a stranger away; the commands then run in
// each handheld's order and every frame is answered once.
TEST_P(PdaServerTest, ABusyTerminalStillReadsFramesAndRefusesStrangers)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    // Read here, so that the other thread needs only a copy of the number and does not touch
    // `server`.
    const quint16 p = puerto();
    std::atomic<bool> enviadas { false };
    std::atomic<bool> extranoCerrado { false };
    std::atomic<bool> empieza { false };
    // Not atomic: the other thread alone writes them, and this one reads them only after wait()
    // has joined it.
    QByteArray respuestas[2];
    // Other machines, so on a thread of their own with blocking waits.
    std::unique_ptr<QThread> handhelds(QThread::create([&] {
        QTcpSocket h[2];
        for (QTcpSocket &s : h) {
            s.connectToHost(QHostAddress::LocalHost, p);
            if (!s.waitForConnected(3000))
                return;
        }
        // Both handhelds are connected by now but hold their frames until this thread has stopped
        // processing events.
        while (!empieza.load())
            QThread::msleep(5);
        h[0].write(tramaPDA("T|5|1|12|") + tramaPDA("C|5|1|12|3|"));
        h[1].write(tramaPDA("C|5|1|7|2|"));
        for (QTcpSocket &s : h)
            s.waitForBytesWritten(3000);
        enviadas = true;
        QTcpSocket extrano;
        extrano.bind(QHostAddress(QStringLiteral("127.0.0.2")));
        extrano.connectToHost(QHostAddress::LocalHost, p);
        // The server may close the socket before the wait begins, and waitForDisconnected()
        // returns false on a socket already unconnected, so the state is looked at first.
        if (extrano.waitForConnected(3000)
            && (extrano.state() == QAbstractSocket::UnconnectedState
                || extrano.waitForDisconnected(3000)))
            extranoCerrado = true;
        for (int i = 0; i < 2; ++i) {
            QDeadlineTimer plazo(10000);
            // The first handheld expects "OKOK", 4 bytes for two commands, and the second expects
            // 2.
            while (respuestas[i].size() < (i == 0 ? 4 : 2) && !plazo.hasExpired())
                if (h[i].waitForReadyRead(int(plazo.remainingTime())))
                    respuestas[i] += h[i].readAll();
        }
    }));
    handhelds->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->conexiones() == 2; }, 3000));

    // Busy: no event of this thread runs until the frames are logged and the stranger is out.
    empieza = true;
    QDeadlineTimer plazo(5000);
    const auto leidas = [&] {
        const QStringList log = registro();
        // Both frames went out in one write and are logged as one arrival. "\x02T" needs no cut,
        // as T is no hex digit; "\x02C" does.
        return log.contains(QStringLiteral("RECIBIDO: \x02T|5|1|12|\x03\x02"
                                           "C|5|1|12|3|\x03 - 21:40:05"))
            && log.contains(QStringLiteral("RECIBIDO: \x02"
                                           "C|5|1|7|2|\x03 - 21:40:05"))
            && log.contains(QStringLiteral("RECHAZADO: 127.0.0.2"));
    };
    // Sleeps instead of using QTest::qWaitFor, which would process events and so let the commands
    // run, undoing the busy terminal.
    while (!(enviadas && extranoCerrado && leidas()) && !plazo.hasExpired())
        QThread::msleep(10);
    EXPECT_TRUE(enviadas && extranoCerrado) << registro().join(u'\n').toStdString();
    EXPECT_TRUE(leidas()) << registro().join(u'\n').toStdString();
    // The frames are read and logged, yet no command has run, because commands need this thread's
    // event loop.
    EXPECT_TRUE(anotados.isEmpty());

    // Free again: each handheld's commands run in its order, each answered once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handhelds->isFinished(); }, 15000));
    handhelds->wait();
    EXPECT_EQ(respuestas[0], QByteArray("OKOK"));
    EXPECT_EQ(respuestas[1], QByteArray("OK"));
    ASSERT_EQ(anotados.size(), 3);
    // The order is fixed only within one handheld; "C 7 2" from the other may fall anywhere among
    // the three.
    EXPECT_LT(
        anotados.indexOf(QStringLiteral("T 12 0")), anotados.indexOf(QStringLiteral("C 12 3")));
    EXPECT_TRUE(anotados.contains(QStringLiteral("C 7 2")));
}

TEST_P(PdaServerTest, APortInUseIsAFailureWithItsReason)
{
    ASSERT_TRUE(arranca(comandosAnotados(), ajustes()));
    PdaServer segundo(comandosAnotados());
    AjustesPDA a = ajustes();
    // ajustes() asks for port 0, so the clash needs the port that the first server really got.
    a.puerto = puerto();
    QString error;
    EXPECT_FALSE(segundo.inicia(a, &error));
    EXPECT_FALSE(error.isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(PdaServerTest);

TEST(AjustesPDA, AllowedPeersByAddressAndRange)
{
    AjustesPDA a;
    a.permitidos = LeePermitidos(QStringLiteral("127.0.0.1, ::1, 10.1.0.0/16, basura, 300.1.1.1"));
    EXPECT_EQ(a.permitidos.size(), 3);
    struct Caso
    {
        const char *peer;
        bool dentro;
    };
    for (const Caso &c : { Caso { "127.0.0.1", true }, Caso { "::ffff:127.0.0.1", true },
             Caso { "::1", true }, Caso { "10.1.200.3", true }, Caso { "10.2.0.1", false },
             Caso { "127.0.0.2", false }, Caso { "192.168.1.10", false } }) {
        EXPECT_EQ(a.permitido(QHostAddress(QString::fromLatin1(c.peer))), c.dentro) << c.peer;
    }
}

} // namespace
