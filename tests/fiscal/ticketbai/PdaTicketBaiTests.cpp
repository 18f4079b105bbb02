// Handheld charges over the loopback server with TicketBAI on, on both engines: the terminal's
// one connection to the signer serves one close's exchange at a time.
#include "SitioTicketBai.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "handheld/CobroRemoto.h"
#include "handheld/PdaServer.h"
#include "hotel/EnlaceHotel.h"
#include "support/ClientePDA.h"
#include "support/EnlaceHotelFalso.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::ticketbai;
using test::ClientePDA;
using test::tramaPDA;

namespace {

class TbaiPdaTest : public test::SitioTicketBai
{
protected:
    void SetUp() override
    {
        test::SitioTicketBai::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A loaded machine must not end a SEND before the signer's answer.
        Param.lTimeOutRespuestaTBAI = 10000;
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (3, 'Ane')"));
        handheld::ComandosPDA c;
        // The close without its paper: this site has no printers.
        c.cobro = [](const QString &, const handheld::CobroPDA &f) {
            return handheld::CobroRemoto(f,
                [](int dpto, int camarero, const QString &mesa, int &comensales,
                    platform::Importe &total, platform::Importe &dto,
                    const charging::PagosHandheld &pagos) {
                    return charging::CierraMesaHandheld(
                        dpto, camarero, mesa, comensales, total, dto, pagos);
                });
        };
        handheld::AjustesPDA a;
        a.puerto = 0;
        a.permitidos = handheld::LeePermitidos(QStringLiteral("127.0.0.1"));
        server = std::make_unique<handheld::PdaServer>(std::move(c));
        QString error;
        ASSERT_TRUE(server->inicia(a, &error)) << error.toStdString();
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    }
    void TearDown() override
    {
        server.reset();
        hotel::ReiniciaEnlaceHotel();
        servicioTerminal().alEsperar = nullptr;
        test::SitioTicketBai::TearDown();
    }

    std::unique_ptr<handheld::PdaServer> server;
};

// The second handheld's charge arrives while the first one's SEND waits for the authority: it
// waits for that SEND to end instead of running inside it, so neither exchange cuts the other.
TEST_P(TbaiPdaTest, TbaiExchangeRaceASecondHandheldsChargeWaitsForTheFirstOnesSend)
{
    linea(QStringLiteral("A"), 1, 1, "3,30");
    linea(QStringLiteral("B"), 1, 2, "4,40");
    m_firmante->retrasoMs = 300;
    ClientePDA a, b;
    ASSERT_TRUE(a.conecta(server->puerto()));
    ASSERT_TRUE(b.conecta(server->puerto()));
    ServicioTicketBAI &s = servicioTerminal();
    bool enviada = false;
    s.alEsperar = [&] {
        if (s.comando() == u"SEND" && !enviada) {
            enviada = true;
            b.envia(tramaPDA("F|3|7|B|1|4.40|0|4.40|1|"));
        }
    };
    a.envia(tramaPDA("F|3|7|A|1|3.30|0|3.30|1|"));
    EXPECT_EQ(a.recibe(30000, 2), QByteArray("OK"));
    EXPECT_EQ(b.recibe(30000, 2), QByteArray("OK"));
    ASSERT_TRUE(enviada);

    QStringList comandos;
    for (const auto &p : m_firmante->peticiones)
        comandos << p.comando;
    EXPECT_EQ(comandos, QStringList({ "SIGN", "SEND", "SIGN", "SEND" }));
    // Both documents signed and answered; the second links to the first.
    EXPECT_EQ(fila(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE ESTADO = '00' "
                                  "AND COALESCE(Huella_TBAI, '') <> ''")),
        QStringList({ "2" }));
    EXPECT_EQ(enlaceDe(2, "NumFactura"), u"121");
    EXPECT_EQ(enlaceDe(2, "NumFacturaAnterior"), u"120");
    EXPECT_EQ(cabeza().value(1), u"121");
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 0);
}

KUZ_INSTANTIATE_DB_TEST(TbaiPdaTest);

} // namespace
