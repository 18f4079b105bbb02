// The handheld server's bound per address: one peer that opens frames and never ends them
// cannot take every slot, a refusal is logged once a minute, and a started frame waits a short
// while only.
#include "SitioPDA.h"

#include "handheld/PdaServer.h"
#include "platform/core/Clock.h"
#include "support/ClientePDA.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kuz;
using namespace kuz::handheld;
using kuz::test::ClientePDA;
using kuz::test::tramaPDA;

namespace {

class PdaAddressLimit : public test::SitioPDA
{
protected:
    // Every command answers "OK" and writes down its table.
    ComandosPDA comandosAnotados()
    {
        ComandosPDA c;
        c.comanda = [this](const CabeceraPDA &h) {
            anotados << h.mesa;
            return RespuestaPDA { true, {} };
        };
        return c;
    }

    // Peers anywhere on loopback, so two addresses can be tried from one machine.
    AjustesPDA ajustesLoopback() const
    {
        AjustesPDA a = ajustes();
        a.permitidos = LeePermitidos(QStringLiteral("127.0.0.0/8"));
        return a;
    }

    // A client from `origen` that the server has taken in (its count reaches `abiertas`).
    std::unique_ptr<ClientePDA> entra(const char *origen, int abiertas)
    {
        auto c = std::make_unique<ClientePDA>();
        EXPECT_TRUE(c->conecta(puerto(), QHostAddress(QString::fromLatin1(origen))));
        EXPECT_TRUE(QTest::qWaitFor([&] { return server->conexiones() == abiertas; }, 3000))
            << origen << " " << server->conexiones();
        return c;
    }

    // A client from `origen` that the server closes at once.
    bool rechazado(const char *origen)
    {
        ClientePDA c;
        return c.conecta(puerto(), QHostAddress(QString::fromLatin1(origen))) && c.cerrada(3000);
    }

    int lineasRechazo(const char *peer, const QString &motivo)
    {
        return int(registro().count(QStringLiteral("RECHAZADO: ") + QLatin1String(peer) + motivo));
    }

    QStringList anotados;
};

const QString kPorDireccion = QStringLiteral(" (demasiadas conexiones desde la dirección)");

TEST_P(PdaAddressLimit, OnePeerHoldingHalfFramesLeavesRoomForTheOthers)
{
    AjustesPDA a = ajustesLoopback();
    a.maxConexiones = 4;
    a.maxPorDireccion = 2;
    ASSERT_TRUE(arranca(comandosAnotados(), a));

    // STX and one byte on each connection: never evicted, as a frame is under way.
    std::vector<std::unique_ptr<ClientePDA>> acaparador;
    for (int i = 0; i < 2; ++i) {
        acaparador.push_back(entra("127.0.0.1", i + 1));
        acaparador.back()->envia("\x02"
                                 "C");
    }
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(rechazado("127.0.0.1")) << i;
    EXPECT_EQ(server->conexiones(), 2);

    // Another handheld still gets both of its places and is served on each.
    std::vector<std::unique_ptr<ClientePDA>> otro;
    for (int i = 0; i < 2; ++i) {
        otro.push_back(entra("127.0.0.2", 3 + i));
        otro.back()->envia(tramaPDA(QByteArray("C|5|1|") + QByteArray::number(20 + i) + "|2|"));
        EXPECT_EQ(otro.back()->recibe(3000, 2), QByteArray("OK")) << i;
    }
    EXPECT_TRUE(rechazado("127.0.0.2"));
    EXPECT_EQ(anotados, QStringList({ "20", "21" }));
    // What was refused closed nothing that was open.
    for (const auto &c : acaparador)
        EXPECT_EQ(c->socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(server->conexiones(), 4);

    // One log line per address and minute, however many were refused.
    EXPECT_EQ(lineasRechazo("127.0.0.1", kPorDireccion), 1) << registro().join(u'\n').toStdString();
    EXPECT_EQ(lineasRechazo("127.0.0.2", kPorDireccion), 1);
    platform::Clock::advance(59'000);
    EXPECT_TRUE(rechazado("127.0.0.1"));
    EXPECT_EQ(lineasRechazo("127.0.0.1", kPorDireccion), 1);
    platform::Clock::advance(1'000);
    EXPECT_TRUE(rechazado("127.0.0.1"));
    EXPECT_EQ(lineasRechazo("127.0.0.1", kPorDireccion), 2);
    EXPECT_EQ(lineasRechazo("127.0.0.2", kPorDireccion), 1);
}

TEST_P(PdaAddressLimit, AStalledFrameEndsAtItsShortWaitAndFreesItsPlace)
{
    AjustesPDA a = ajustesLoopback();
    a.maxPorDireccion = 1;
    ASSERT_TRUE(arranca(comandosAnotados(), a));
    auto lento = entra("127.0.0.1", 1);
    lento->envia("\x02"
                 "C|5|");
    QTimer *espera = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            espera = test::esperaTramaActiva(*server);
            return espera != nullptr;
        },
        3000));
    EXPECT_EQ(espera->interval(), 5000);
    EXPECT_TRUE(rechazado("127.0.0.1"));

    // The wait runs out: the connection closes and the address may connect again.
    QMetaObject::invokeMethod(espera, "timeout");
    EXPECT_TRUE(lento->cerrada(3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->conexiones() == 0; }, 3000));
    auto despues = entra("127.0.0.1", 1);
    despues->envia(tramaPDA("C|5|1|7|2|"));
    EXPECT_EQ(despues->recibe(3000, 2), QByteArray("OK"));
    EXPECT_EQ(anotados, QStringList({ "7" }));
}

KUZ_INSTANTIATE_DB_TEST(PdaAddressLimit);

// Values too large for what the server makes of them (a wait in milliseconds, a read buffer of
// frames) are bounded: a half frame still times out, and the buffer has a size.
TEST(PdaAddressLimitSettings, ReadFromThePdaSectionWithTheirDefaults)
{
    struct Caso
    {
        const char *ini;
        int porDireccion;
        int esperaMs;
        int pendientes = 8;
        qsizetype trama = 8192;
    };
    for (const Caso &c : {
             Caso { "[PDA]\r\n", 8, 5000 },
             Caso { "[PDA]\r\nMaxPorDireccion=3\r\nEsperaTrama=2\r\n", 3, 2000 },
             Caso { "[PDA]\r\nMaxPorDireccion=0\r\nEsperaTrama=x\r\n", 8, 5000 },
             Caso { "[PDA]\r\nEsperaTrama=2147484\r\nMaxPendientes=2147483647\r\n"
                    "MaxTrama=99999999999\r\nMaxPorDireccion=4294967296\r\n",
                 65535, 3600 * 1000, 1024, 1 << 20 },
             Caso { "[PDA]\r\nEsperaTrama=3600\r\nMaxPendientes=1024\r\n", 8, 3600 * 1000, 1024 },
         }) {
        test::writeIni(c.ini);
        const AjustesPDA a = AjustesPDA::actuales();
        EXPECT_EQ(a.maxPorDireccion, c.porDireccion) << c.ini;
        EXPECT_EQ(a.esperaTramaMs, c.esperaMs) << c.ini;
        EXPECT_EQ(a.maxPendientes, c.pendientes) << c.ini;
        EXPECT_EQ(a.maxTrama, c.trama) << c.ini;
    }
}

} // namespace
