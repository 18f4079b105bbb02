// The hotel's JSON room-charge service against a test server standing in for it: the body byte
// for byte, its headers, and what each answer (or its absence) leaves in the result and the
// posting log.
#include "CanalNubeFixture.h"

#include "hotel/CanalServicioJSON.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using hotel::CargoFront;
using hotel::EntregaApunte;
using hotel::EstadoApunte;
using hotel::ResultadoApunte;
using test::HttpTestServer;

namespace {

// Fixture whose server accepts the charge unless a test gives it another answer or URL.
class CanalServicioJSON : public test::CanalHttpTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first and may skip or fail. Either one returns only from the base
        // function, so the state has to be asked here before m_servidor is used.
        CanalHttpTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_servidor->reply(HttpTestServer::answer(200, R"({"respuesta": "Ok"})"));
    }
    ResultadoApunte carga(const CargoFront &c) { return hotel::CargaFrontServicioJSON(db(), c); }
};

struct CasoCuerpoServicio
{
    const char *nombre;
    std::function<void(CargoFront &)> prepara;
    const char *prods;
};

TEST_P(CanalServicioJSON, BodyListsTheDocumentsProductsAndQuantities)
{
    // The quantities come from the lines of the chosen document, and the amount gives only the
    // sign: 10.5 and 0 both send 3, 0.5 and 1, while -10.5 sends -3, -0.5 and -1. Setting albaran
    // changes the list to that of the delivery note.
    const std::vector<CasoCuerpoServicio> casos = {
        // Product 12 at one price summed, product 7's half portion, product 12 of the other
        // family on its own.
        { "a ticket", [](CargoFront &) {},
            R"([{"id":"12","cant":3},{"id":"7","cant":0.5},{"id":"12","cant":1}])" },
        // A cancellation takes the products back.
        { "a reversal",
            [](CargoFront &c) {
                c.importe = -c.importe;
                c.comida = -c.comida;
            },
            R"([{"id":"12","cant":-3},{"id":"7","cant":-0.5},{"id":"12","cant":-1}])" },
        { "nothing to charge is still sent", [](CargoFront &c) { c.importe = {}; },
            R"([{"id":"12","cant":3},{"id":"7","cant":0.5},{"id":"12","cant":1}])" },
        { "a delivery note", [](CargoFront &c) { c.albaran = 15; }, R"([{"id":"7","cant":1}])" },
        { "a ticket without lines", [](CargoFront &c) { c.documento = 43; }, "[]" },
        { "a diverted payment keeps the terminal's hotel", [](CargoFront &) { DesvioPMS = true; },
            R"([{"id":"12","cant":3},{"id":"7","cant":0.5},{"id":"12","cant":1}])" },
    };
    for (const CasoCuerpoServicio &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // A new server per case keeps the count of requests at one. Its address can differ from
        // the last one's, so the URL is set again.
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(HttpTestServer::answer(200, R"({"respuesta": "Ok"})"));
        Param.lURLServicioTakhysPOSTCargoHab = m_servidor->url() + QStringLiteral("/cargo");
        // A global that the diverted case turns on; it is cleared before prepara so that the
        // case's own change survives.
        DesvioPMS = false;
        CargoFront c = cargo("10.5", "10.5");
        caso.prepara(c);
        EXPECT_EQ(carga(c).estado, EstadoApunte::Apuntado);
        const auto peticiones = m_servidor->requests();
        ASSERT_EQ(peticiones.size(), 1);
        EXPECT_EQ(peticiones[0].method, QByteArray("POST"));
        EXPECT_EQ(peticiones[0].target, QByteArray("/cargo"));
        EXPECT_EQ(peticiones[0].header("Authorization"), QByteArray("Token abc"));
        EXPECT_EQ(peticiones[0].header("Content-Type"), QByteArray("application/json"));
        // Key order, the absence of spaces and the day/month/year date are all part of the
        // comparison.
        EXPECT_EQ(QString::fromUtf8(peticiones[0].body),
            QStringLiteral(R"({"hotel":"H1","room":"807","data":"15/03/2026","prods":)")
                + QString::fromUtf8(caso.prods) + u'}');
    }
}

struct CasoRespuestaServicio
{
    const char *nombre;
    HttpTestServer::Reply respuesta;
    EstadoApunte estado;
    EntregaApunte entrega;
};

TEST_P(CanalServicioJSON, EachAnswerGivesItsResultAndRow)
{
    HttpTestServer::Reply tarde = HttpTestServer::answer(200, R"({"respuesta": "Ok"})");
    // An accepting answer that comes after the limit of 1000 set below, so only its lateness makes
    // it fail.
    tarde.delayMs = 3000;
    // An answer that can be read and is not the accepted one means no charge, so delivery is
    // Ninguna. When the answer is unreadable, missing or late, the hotel may have charged already,
    // so the result is Fallido with SinConfirmar.
    const std::vector<CasoRespuestaServicio> casos = {
        { "Ok", HttpTestServer::answer(200, R"({"respuesta": "Ok", "count": 1})"),
            EstadoApunte::Apuntado, EntregaApunte::Hecha },
        { "OK in capitals", HttpTestServer::answer(200, R"({"respuesta": "OK"})"),
            EstadoApunte::Rechazado, EntregaApunte::Ninguna },
        { "no respuesta", HttpTestServer::answer(200, "{}"), EstadoApunte::Rechazado,
            EntregaApunte::Ninguna },
        { "refused", HttpTestServer::answer(400, R"({"respuesta": "Ok"})"), EstadoApunte::Rechazado,
            EntregaApunte::Ninguna },
        { "201 where 200 is asked", HttpTestServer::answer(201, R"({"respuesta": "Ok"})"),
            EstadoApunte::Rechazado, EntregaApunte::Ninguna },
        { "a reply that is no object", HttpTestServer::answer(200, "Ok"), EstadoApunte::Fallido,
            EntregaApunte::SinConfirmar },
        { "connection cut", HttpTestServer::closeWithoutAnswer(), EstadoApunte::Fallido,
            EntregaApunte::SinConfirmar },
        { "silent", HttpTestServer::silent(), EstadoApunte::Fallido, EntregaApunte::SinConfirmar },
        { "too late", tarde, EstadoApunte::Fallido, EntregaApunte::SinConfirmar },
    };
    Param.lTimeOutPMS = 1000;
    for (const CasoRespuestaServicio &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The cases share the database, and the row of the accepted one would show up in the empty
        // lists expected later.
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(caso.respuesta);
        Param.lURLServicioTakhysPOSTCargoHab = m_servidor->url() + QStringLiteral("/cargo");
        const ResultadoApunte r = carga(cargo("-12.5", "-7", "-5.5", "0", "1"));
        EXPECT_EQ(r.estado, caso.estado);
        EXPECT_EQ(hotel::EntregaDe(r), caso.entrega);
        EXPECT_FALSE(r.deshaceRollback);
        if (caso.entrega == EntregaApunte::SinConfirmar) {
            EXPECT_TRUE(r.avisoEnlace.endsWith(QStringLiteral("compruébelo en el Front Office")))
                << r.avisoEnlace.toStdString();
        }
        // One request even after a cut or a time-out: a repeat could charge the room twice.
        EXPECT_EQ(m_servidor->requests().size(), 1);
        // Only an accepted charge is logged, with its amounts as passed.
        EXPECT_EQ(filas(),
            caso.estado == EstadoApunte::Apuntado
                ? QStringList { "1|41|807|2|-12,50|-7,00|-5,50|0,00|1,00|EUR|H1|0|0" }
                : QStringList());
    }
}

TEST_P(CanalServicioJSON, WithoutAuthorizationOrConnectionNothingLeaves)
{
    // The server is up and would accept, so the empty request list shows that the check comes
    // before sending.
    Param.lAuthServicioPMSOracle.clear();
    ResultadoApunte r = carga(cargo("5"));
    EXPECT_EQ(r.estado, EstadoApunte::Fallido);
    EXPECT_FALSE(r.avisoEnlace.isEmpty());
    EXPECT_EQ(hotel::EntregaDe(r), EntregaApunte::Ninguna);
    EXPECT_TRUE(m_servidor->requests().isEmpty());

    // With the authorization back, the closed port is the only obstacle. Nothing reached the
    // hotel, so delivery is Ninguna, unlike a connection cut after the request.
    Param.lAuthServicioPMSOracle = QStringLiteral("Token abc");
    Param.lURLServicioTakhysPOSTCargoHab
        = QStringLiteral("http://127.0.0.1:%1/cargo").arg(HttpTestServer::closedPort());
    r = carga(cargo("5"));
    EXPECT_EQ(r.estado, EstadoApunte::Fallido);
    EXPECT_EQ(hotel::EntregaDe(r), EntregaApunte::Ninguna);
    EXPECT_TRUE(filas().isEmpty());
}

// The test mode shows the body before the request and the reply after it.
TEST_P(CanalServicioJSON, TestModeShowsTheBodyAndTheReply)
{
    QStringList cajas;
    // Accepting each dialog lets the modal call return, and the order in cajas shows which box
    // came first.
    platform::Modal::script([&](QDialog &d) {
        cajas << test::textoDialogo(d);
        d.accept();
    });
    Param.lTest = QStringLiteral("1");
    CargoFront c = cargo("5");
    // Document 43 has no lines, which keeps the expected body short: prods is [].
    c.documento = 43;
    EXPECT_TRUE(carga(c).ok());
    // The handler refers to the local cajas, so it is removed before the test ends.
    platform::Modal::script({});
    EXPECT_EQ(cajas,
        QStringList({ R"(KUZ: {"hotel":"H1","room":"807","data":"15/03/2026","prods":[]})",
            R"(KUZ: {"respuesta": "Ok"})" }));
}

// A TEST_P suite runs only once it is instantiated.
KUZ_INSTANTIATE_DB_TEST(CanalServicioJSON);

} // namespace
