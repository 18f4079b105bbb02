// The sales screen starts the handheld server as it loads: listening on loopback only, or, with
// its port taken, an error row and the status bar's notice while the screen runs on.
#include "SitioPDA.h"

#include "handheld/PdaServer.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "support/ClientePDA.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QLabel>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using kuz::test::ClientePDA;
using kuz::test::tramaPDA;

namespace {

// Builds the real sales screen from the global parameters, so a test sets the port in Param first
// and then calls construye.
class ArranquePDA : public test::SitioPDA
{
protected:
    void SetUp() override
    {
        SitioPDA::SetUp();
        test::parametrosPantallaVentas();
        // Set after parametrosPantallaVentas so that these values win over the ones it fills in.
        // The handheld link is on; the other connections and the table refresh are off.
        Param.lConexionPDA = QStringLiteral("1");
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogySocket = 0;
        Param.lTimerActualizaMesas = QStringLiteral("0");
    }
    // A screen built now from the parameters as they stand (the fixture's set-up may have
    // built one already).
    sales::fKUZ *construye()
    {
        // The port is read while the screen loads, so a screen already loaded would keep its old
        // server. Pointers from an earlier call are dead after this.
        platform::Forms::unload<sales::fKUZ>();
        return platform::Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        // The screen goes before the base fixture is torn down, the reverse of the order in SetUp.
        platform::Forms::unload<sales::fKUZ>();
        SitioPDA::TearDown();
    }
};

TEST_P(ArranquePDA, TheScreenListensOnLoopbackAndTurnsStrangersAway)
{
    quint16 libre = 0;
    {
        // Listening without a port lets the system pick a free one; the socket closes at the end
        // of the block, which frees that port for the screen.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        libre = s.serverPort();
    }
    Param.lPuertoServer = QString::number(libre);
    auto *v = construye();
    ASSERT_NE(v->server, nullptr);
    EXPECT_TRUE(v->server->escuchando());
    EXPECT_EQ(v->server->puerto(), libre);
    v->server_DataArrival(1, 10); // returns at once

    ClientePDA extrano;
    ASSERT_TRUE(extrano.conecta(libre, QHostAddress(QStringLiteral("127.0.0.2"))));
    EXPECT_TRUE(extrano.cerrada(3000));
    EXPECT_TRUE(registro().contains(QStringLiteral("RECHAZADO: 127.0.0.2")));

    ClientePDA h;
    ASSERT_TRUE(h.conecta(libre));
    h.envia(tramaPDA("C|5|1|3|4|"));
    EXPECT_EQ(h.recibe(8000, 2), QByteArray("OK"));
    // The panel shows the frame without its leading command letter, and with the closing 0x03 byte
    // still on.
    EXPECT_EQ(v->StatusBar1->panel(1)->text(), QStringLiteral("|5|1|3|4|\x03"));
}

TEST_P(ArranquePDA, APortInUseIsLoggedAndTheScreenRunsOn)
{
    // Stays in scope to the end of the test, so the port is still taken while the screen loads.
    QTcpServer ocupado;
    ASSERT_TRUE(ocupado.listen(QHostAddress::LocalHost));
    Param.lPuertoServer = QString::number(ocupado.serverPort());
    // Counted before the screen is built, because the table may already hold rows; only the
    // difference matters.
    const auto antes = db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"));
    ASSERT_TRUE(antes.ok());
    auto *v = construye();
    // A null server is how the screen shows that nothing is listening, so code using it must check
    // first.
    EXPECT_EQ(v->server, nullptr);
    EXPECT_EQ(v->StatusBar1->panel(1)->text(),
        QStringLiteral("Servidor PDA no disponible: puerto %1").arg(ocupado.serverPort()));
    const auto despues = db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"));
    EXPECT_EQ(despues.valueOr({}).toInt(), antes->toInt() + 1);
}

TEST_P(ArranquePDA, APortThatIsNotAWholeNumberFrom1To65535IsRefusedAsAPortInUse)
{
    struct Caso
    {
        const char *leido;
        const char *aviso; // after "puerto "
    };
    // Several of these would pass a looser reading: 90000 cut to 16 bits is 24464, "+9000" and "9
    // 000" look like 9000, and 0 asks the system for any free port. An empty setting has its own
    // wording in the notice.
    const Caso casos[] = {
        { "9000x", "9000x" },
        { "", "sin configurar" },
        { "0", "0" },
        { "-5", "-5" },
        { "90000", "90000" },
        { "+9000", "+9000" },
        { "9 000", "9 000" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.leido);
        Param.lPuertoServer = QString::fromLatin1(c.leido);
        const auto antes = db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"));
        ASSERT_TRUE(antes.ok());
        auto *v = construye();
        // Nothing listens, not even on a port the system picked.
        EXPECT_EQ(v->server, nullptr);
        const QString aviso
            = QStringLiteral("Servidor PDA no disponible: puerto ") + QString::fromLatin1(c.aviso);
        EXPECT_EQ(v->StatusBar1->panel(1)->text().toStdString(), aviso.toStdString());
        // The highest ID is the row this turn of the loop has just added.
        const auto fila = db().scalar(QStringLiteral("SELECT Descripcion FROM OperacionesErrores "
                                                     "ORDER BY ID DESC LIMIT 1"));
        // The space after the notice makes the port end there, so "puerto 0" cannot match a longer
        // number.
        EXPECT_TRUE(fila.valueOr({}).toString().startsWith(aviso + u' '))
            << fila.valueOr({}).toString().toStdString();
        const auto despues = db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"));
        EXPECT_EQ(despues.valueOr({}).toInt(), antes->toInt() + 1);
    }
    // A port that reads is taken as it is, blanks around it aside.
    quint16 libre = 0;
    {
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost));
        libre = s.serverPort();
    }
    // Outer blanks are trimmed, unlike the inner one in "9 000", which is refused above.
    Param.lPuertoServer = QStringLiteral(" %1 ").arg(libre);
    auto *v = construye();
    ASSERT_NE(v->server, nullptr);
    EXPECT_EQ(v->server->puerto(), libre);
    ClientePDA h;
    // Connecting proves that the port is really open, beyond what the server reports.
    EXPECT_TRUE(h.conecta(libre));
}

KUZ_INSTANTIATE_DB_TEST(ArranquePDA);

} // namespace
