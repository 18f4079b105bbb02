// The cloud PMS's postings against a test server standing in for it: the bodies byte for byte,
// the address and credential of each request, what every kind of answer (or its absence)
// leaves in the posting log and in the result, and the unconfirmed postings' log and question.
#include "CanalNubeFixture.h"

#include "data/tira/LineaTira.h"
#include "hotel/CanalNube.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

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

class CanalNube : public test::CanalHttpTest
{
protected:
    // Posts on the test's own connection, so the log rows can be read back with filas().
    ResultadoApunte carga(const CargoFront &c) { return hotel::CargaFrontNube(db(), c); }
};

// Ticket 41's items: the two lines of product 12 at 2.50 summed, product 7 without a
// description, then product 12 of the other family.
const QString kItems41
    = QStringLiteral(R"([{"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":3,"price":2.5},)"
                     R"({"name":"no existe","quantity":0.5,"price":1.2},)"
                     R"({"name":"Caña","quantity":1,"price":2.5}])");

// A body with its varying members; the currency, remark and ticket number are ticket 41's.
QString cuerpo(const char *importe, const char *comida, const char *bebida, const char *otros,
    int producto, int cantidad, int pax, const QString &items)
{
    // The amounts are passed as the text expected in the body, since "12.50" and "12.5" are
    // different bytes. The first arg() fills %1 to %4 together and the later ones take the lowest
    // marker left. The items go in last, so a percent sign in them could not be taken for a
    // marker.
    return QStringLiteral(R"({"currency":{"id":1,"code":"EUR","name":"Euro"},)"
                          R"("amountAfterTax":%1,"foodAmountAfterTax":%2,)"
                          R"("beverageAmountAfterTax":%3,"othersAmountAfterTax":%4,)"
                          R"("productId":%5,"quantity":%6,"ticket":{"pax":%7,"remark":"",)"
                          R"("ticketItems":%8,"ticketNumber":"41"}})")
        .arg(QString::fromUtf8(importe), QString::fromUtf8(comida), QString::fromUtf8(bebida),
            QString::fromUtf8(otros))
        .arg(producto)
        .arg(cantidad)
        .arg(pax)
        .arg(items);
}

// Written out in full instead of through cuerpo(), so that a mistake in the helper cannot hide one
// in the body. The total carries two decimals, 12.50, while its parts drop trailing zeros: 7 and
// 5.5.
TEST_P(CanalNube, TheDoneWhenBodyByteForByte)
{
    const ResultadoApunte r = carga(cargo("12.5", "7", "5.5"));
    EXPECT_EQ(r.estado, EstadoApunte::Apuntado);
    ASSERT_EQ(cuerpos().size(), 1);
    EXPECT_EQ(cuerpos()[0],
        QStringLiteral(R"({"currency":{"id":1,"code":"EUR","name":"Euro"},"amountAfterTax":12.50,)"
                       R"("foodAmountAfterTax":7,"beverageAmountAfterTax":5.5,)"
                       R"("othersAmountAfterTax":0,"productId":120,"quantity":1,)"
                       R"("ticket":{"pax":2,"remark":"","ticketItems":)")
            + kItems41 + QStringLiteral(R"(,"ticketNumber":"41"}})"));
}

// One payment with the bodies it must send, in order, and the log rows it must leave. A payment
// with tips has two of each.
struct CasoCuerpoNube
{
    const char *nombre;
    CargoFront cargo;
    QStringList esperados;
    // The log rows: "Pax|Precio|Comida|Bebida|Otros|Tips".
    QStringList filas;
};

TEST_P(CanalNube, BodiesAndRecordRowsOfEachKindOfPosting)
{
    auto conTips = cargo("20", "10", "10", "0", "2");
    // Tips alone, taken back. There is no charge before them, so their body is the one that lists
    // the ticket's items; tips that follow a charge go with an empty list.
    auto soloTips = cargo("0", "0", "0", "0", "-2");
    // The parts are made to add up to the total when they miss it by a cent: 10 + 9.99 is 19.99
    // against 20, so the drink becomes 10; 20.01 of food with no drink becomes 20. With 10, 9 and
    // 1 the sum is already 20 and nothing moves. A reversal of -12.5 is sent as 12.5 with quantity
    // -1, while its log row keeps the sign, -12,50. Tips are logged with no covers and appear
    // under both Otros and Tips.
    const std::vector<CasoCuerpoNube> casos = {
        { "reversal travels as its size with quantity -1", cargo("-12.5", "-7", "-5.5"),
            { cuerpo("12.5", "7", "5.5", "0", 120, -1, 2, kItems41) },
            { "2|-12,50|-7,00|-5,50|0,00|0,00" } },
        // The charge and then the tips, each with its own row; the charge's without tips.
        { "tips after the charge", conTips,
            { cuerpo("20.00", "10", "10", "0", 120, 1, 2, kItems41),
                cuerpo("2.00", "0", "0", "2", 130, 1, 0, QStringLiteral("[]")) },
            { "2|20,00|10,00|10,00|0,00|0,00", "0|2,00|0,00|0,00|2,00|2,00" } },
        { "tips taken back keep their sign", soloTips,
            { cuerpo("-2", "0", "0", "-2", 130, 1, 0, kItems41) },
            { "0|-2,00|0,00|0,00|-2,00|-2,00" } },
        { "a cent short goes to the drink", cargo("20", "10", "9.99"),
            { cuerpo("20.00", "10", "10", "0", 120, 1, 2, kItems41) },
            { "2|20,00|10,00|10,00|0,00|0,00" } },
        { "a cent over comes off the food without drink", cargo("20", "20.01", "0"),
            { cuerpo("20.00", "20", "0", "0", 120, 1, 2, kItems41) },
            { "2|20,00|20,00|0,00|0,00|0,00" } },
        { "a unit off changes nothing", cargo("20", "10", "9", "1"),
            { cuerpo("20.00", "10", "9", "1", 120, 1, 2, kItems41) },
            { "2|20,00|10,00|9,00|1,00|0,00" } },
        { "tenths that binary cannot hold", cargo("0.3", "0.1", "0.2"),
            { cuerpo("0.30", "0.1", "0.2", "0", 120, 1, 2, kItems41) },
            { "2|0,30|0,10|0,20|0,00|0,00" } },
    };
    for (const CasoCuerpoNube &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // The log and the server both accumulate, so each case starts with an empty table and a
        // new server, and the PMS address has to follow the new one.
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(HttpTestServer::answer(200, R"({"count": 1})"));
        Param.lURLServidorPMS = m_servidor->url();
        const ResultadoApunte r = carga(caso.cargo);
        EXPECT_EQ(r.estado, EstadoApunte::Apuntado);
        EXPECT_EQ(hotel::EntregaDe(r), EntregaApunte::Hecha);
        EXPECT_EQ(cuerpos(), caso.esperados);
        QStringList filas;
        // The local list hides the method of the same name, hence this->.
        for (const QString &f : this->filas()) {
            const QStringList c = f.split(u'|');
            // Columns 3 to 8 vary by case. The fixed ones are compared apart: department, ticket,
            // room, currency, hotel and EsContado.
            filas << QStringList { c[3], c[4], c[5], c[6], c[7], c[8] }.join(u'|');
            EXPECT_EQ(QStringList({ c[0], c[1], c[2], c[9], c[10], c[11] }).join(u'|'),
                QStringLiteral("1|41|807|EUR|H1|0"));
        }
        EXPECT_EQ(filas, caso.filas);
    }
}

// prepara changes the payment and, where the case needs it, global parameters or rows of the site.
struct CasoItemsNube
{
    const char *nombre;
    std::function<void(CargoFront &)> prepara;
    QString items;
    const char *numero;
};

TEST_P(CanalNube, ItemsOfTheDocumentWithTheirCostCentre)
{
    // The order of the cases matters, because what they change stays in place. The first two need
    // lTraspasoTrevenque at 0, as their items carry no cost centre; the third sets it to 1 for the
    // rest. The cost centre 0450 goes as the number 450, CC-1 as a text, and NULL as "<Sin
    // Asignar>". Ticket 43 has no lines in Tira and gives an empty list, and a product without a
    // description is named "no existe".
    const std::vector<CasoItemsNube> casos = {
        { "delivery note by its number", [](CargoFront &c) { c.albaran = 15; },
            QStringLiteral(R"([{"name":"no existe","quantity":1,"price":1.2}])"), "15" },
        { "ticket without lines", [](CargoFront &c) { c.documento = 43; }, QStringLiteral("[]"),
            "43" },
        { "cost centre that reads as a number",
            [](CargoFront &c) {
                Param.lTraspasoTrevenque = 1;
                c.documento = 42;
            },
            QStringLiteral(R"([{"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":1,"price":2.5,)"
                           R"("costCenter":450,"itemCode":12}])"),
            "42" },
        { "cost centre that is no number",
            [this](CargoFront &c) {
                Param.lTraspasoTrevenque = 1;
                c.documento = 42;
                sql(QStringLiteral("UPDATE Departamentos SET Concepto_Trevenque = 'CC-1' "
                                   "WHERE IdDepartamento = 1"));
            },
            QStringLiteral(R"([{"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":1,"price":2.5,)"
                           R"("costCenter":"CC-1","itemCode":12}])"),
            "42" },
        { "department without cost centre",
            [this](CargoFront &c) {
                Param.lTraspasoTrevenque = 1;
                c.documento = 42;
                sql(QStringLiteral("UPDATE Departamentos SET Concepto_Trevenque = NULL "
                                   "WHERE IdDepartamento = 1"));
            },
            QStringLiteral(R"([{"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":1,"price":2.5,)"
                           R"("costCenter":"<Sin Asignar>","itemCode":12}])"),
            "42" },
    };
    for (const CasoItemsNube &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(HttpTestServer::answer(200, "{}"));
        Param.lURLServidorPMS = m_servidor->url();
        CargoFront c = cargo("5");
        caso.prepara(c);
        EXPECT_TRUE(carga(c).ok());
        // Stops here unless there is exactly one body, since the next line takes the first.
        ASSERT_EQ(cuerpos().size(), 1);
        const QString b = cuerpos()[0];
        // Compares the end of the body alone, from the items on; the amounts before them are
        // covered by the other tests.
        EXPECT_TRUE(b.endsWith(QStringLiteral(R"("ticketItems":)") + caso.items
            + QStringLiteral(R"(,"ticketNumber":")") + QString::fromUtf8(caso.numero)
            + QStringLiteral("\"}}")))
            << b.toStdString();
    }
}

// The address, the concepts and the hotel code expected from one payment with tips, which makes
// two requests to the same address.
struct CasoDireccionNube
{
    const char *nombre;
    std::function<void(CargoFront &)> prepara;
    QString destino;
    QList<int> productos; // of the charge, then of the tips
    const char *codigoHotel;
};

// A close posts before its lines reach Tira: the items are the table's staged lines.
TEST_P(CanalNube, ACloseListsTheTablesStagedLines)
{
    // Table M9 has product 7 in two lines, 1 + 2 = 3 units at 1.2, and one unit of product 12 at
    // 2.5: 3.6 + 2.5 is the 6.1 that is paid. The line of table M8 must not appear among the
    // items.
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo, Fecha, DptoOrigen) VALUES "
        "(1, 'M9', 1, 1, 7, 1, 1.2, 0, 0, 0, 0, 0, 'Abierta', '2026-12-15', 1), "
        "(1, 'M9', 2, 1, 12, 1, 2.5, 0, 0, 0, 0, 0, 'Abierta', '2026-12-15', 1), "
        "(1, 'M9', 3, 1, 7, 2, 1.2, 0, 0, 0, 0, 0, 'Abierta', '2026-12-15', 1), "
        "(1, 'M8', 4, 1, 12, 5, 2.5, 0, 0, 0, 0, 0, 'Abierta', '2026-12-15', 1)"));
    {
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        // Staging comes before the posting and in the same open transaction, because the posting
        // reads its items from the staged lines.
        ASSERT_TRUE(data::stageTable(db(), 1, QStringLiteral("M9")).ok());
        CargoFront c = cargo("6.1");
        c.documento = 42; // the number this close gives: Tira holds another ticket 42
        c.mesa = QStringLiteral("M9");
        EXPECT_TRUE(carga(c).ok());
    }
    ASSERT_EQ(cuerpos().size(), 1);
    EXPECT_TRUE(cuerpos()[0].endsWith(
        QStringLiteral(R"("ticketItems":[{"name":"no existe","quantity":3,"price":1.2},)"
                       R"({"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":1,"price":2.5}],)"
                       R"("ticketNumber":"42"}})")))
        << cuerpos()[0].toStdString();
}

TEST_P(CanalNube, AddressConceptsAndHotelOfEachRequest)
{
    // Hotel H9 has its own concepts for the morning shift, 901 for food and 904 for tips. Segment
    // 3 brings a concept, 777, and segment 4 has 0, which counts as none.
    sql(QStringLiteral("INSERT INTO Conceptos_Hotel_Turno (CODIGOHOT, Turno, IdDepartamento, "
                       "Concepto_Comida, Concepto_Bebida, Concepto_Otros, Concepto_Tips) "
                       "VALUES ('H9', 'Mañana', 1, '901', '902', '903', '904');"
                       "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO, CONCEPTO_M) "
                       "VALUES (3, 'Grupos', 1, 777);"
                       "INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO, DEPARTAMENTO, CONCEPTO_M) "
                       "VALUES (4, 'Sin concepto', 1, 0)"));
    // Builds a prepara that turns the segment's concept on in the departments and gives the sale
    // that segment. The loop turns it off again before the next case.
    const auto porSegmento = [this](int segmento) {
        return [this, segmento](CargoFront &c) {
            sql(QStringLiteral("UPDATE Departamentos SET CogeConceptoSegmento = 1"));
            c.segmento = segmento;
        };
    };
    // The folio is the room's cached one, 77. Room 808 is not cached, so the payment method's 900
    // is used, and with method 4, which has none, the folio is 0. The tips' concept follows the
    // department on screen, 230 for department 2, while the charge keeps 120. With the segment's
    // concept on, charge and tips share one: 777 for segment 3, and for segment 4 the charge's own
    // 120 in both, not 130.
    const std::vector<CasoDireccionNube> casos = {
        { "room's cached folio", [](CargoFront &) {},
            QStringLiteral("/CAD/property/H1/folio/77/posting"), { 120, 130 }, "H1" },
        { "method's fixed folio", [](CargoFront &c) { c.habitacion = QStringLiteral("808"); },
            QStringLiteral("/CAD/property/H1/folio/900/posting"), { 120, 130 }, "H1" },
        { "no folio at all",
            [](CargoFront &c) {
                c.habitacion = QStringLiteral("808");
                c.formaPago = 4;
            },
            QStringLiteral("/CAD/property/H1/folio/0/posting"), { 120, 130 }, "H1" },
        { "diverted hotel", [](CargoFront &) { DesvioPMS = true; },
            QStringLiteral("/CAD/property/H9/folio/77/posting"), { 901, 904 }, "H9" },
        { "tips of the department on screen", [](CargoFront &c) { c.dptoVista = 2; },
            QStringLiteral("/CAD/property/H1/folio/77/posting"), { 120, 230 }, "H1" },
        { "the sale's segment", porSegmento(3), QStringLiteral("/CAD/property/H1/folio/77/posting"),
            { 777, 777 }, "H1" },
        { "a segment without concept", porSegmento(4),
            QStringLiteral("/CAD/property/H1/folio/77/posting"), { 120, 120 }, "H1" },
    };
    for (const CasoDireccionNube &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront;"
                           "UPDATE Departamentos SET CogeConceptoSegmento = 0"));
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(HttpTestServer::answer(200, "{}"));
        Param.lURLServidorPMS = m_servidor->url();
        // Reset before prepara, since the diverted case sets this global and the cases after it
        // expect hotel H1.
        DesvioPMS = false;
        // A tip of 1 beside the charge of 5 makes two requests, so both concepts can be seen.
        CargoFront c = cargo("5", "5", "0", "0", "1");
        caso.prepara(c);
        EXPECT_TRUE(carga(c).ok());
        QList<int> productos;
        for (const auto &p : m_servidor->requests()) {
            EXPECT_EQ(p.method, QByteArray("POST"));
            EXPECT_EQ(QString::fromUtf8(p.target), caso.destino);
            EXPECT_EQ(p.header("Content-Type"), QByteArray("application/json"));
            productos << QJsonDocument::fromJson(p.body).object().value("productId").toInt();
        }
        EXPECT_EQ(productos, caso.productos);
        const QStringList f = filas();
        ASSERT_EQ(f.size(), 2);
        // Column 10 of a log row is the hotel code. It has to be the hotel that the posting went
        // to, also when diverted.
        for (const QString &fila : f)
            EXPECT_EQ(fila.split(u'|')[10], QString::fromUtf8(caso.codigoHotel));
    }
}

TEST_P(CanalNube, TheTokenElseTheUserElseNothingIsSent)
{
    m_servidor->reply(HttpTestServer::answer(200, "{}"));
    // The token goes after "Basic " exactly as configured. Once it is cleared, the second posting
    // builds its credential from the user.
    Param.lTokenAuthPMSCloud = QStringLiteral("dG9rZW4tZGUtbGEtbnViZQ==");
    EXPECT_TRUE(carga(cargo("5")).ok());
    Param.lTokenAuthPMSCloud.clear();
    EXPECT_TRUE(carga(cargo("5")).ok());
    const auto peticiones = m_servidor->requests();
    ASSERT_EQ(peticiones.size(), 2);
    EXPECT_EQ(peticiones[0].header("Authorization"), QByteArray("Basic dG9rZW4tZGUtbGEtbnViZQ=="));
    EXPECT_EQ(peticiones[1].header("Authorization"), test::basicEsperado());

    // An installation without any credential: nothing goes, and the user is told why.
    for (const char *usuario : { "", "0" }) {
        // Both an empty user and "0" count as no user. The token is still cleared from above, so
        // nothing is left to identify with.
        SCOPED_TRACE(usuario);
        Param.lUserNameAuth = QString::fromUtf8(usuario);
        const ResultadoApunte r = carga(cargo("5"));
        EXPECT_EQ(r.estado, EstadoApunte::Fallido);
        EXPECT_TRUE(r.avisoEnlace.contains(QStringLiteral("No hay credencial")))
            << r.avisoEnlace.toStdString();
        EXPECT_EQ(hotel::EntregaDe(r), EntregaApunte::Ninguna);
    }
    // Still the two requests and two rows of the first postings: the refusal comes before anything
    // is sent or logged.
    EXPECT_EQ(m_servidor->requests().size(), 2);
    EXPECT_EQ(filas().size(), 2);
}

TEST_P(CanalNube, NothingToPostAndABadConceptSendNothing)
{
    // A payment of zero is neither a success nor a failure but a state of its own, and no request
    // is made for it.
    EXPECT_EQ(carga(cargo("0")).estado, EstadoApunte::NadaQueApuntar);
    // The concept travels as a number, so a text stops the posting, and the notice quotes the
    // value so that the user can find it.
    sql(QStringLiteral("UPDATE Departamentos SET Codigo_FrontM = 'COM' WHERE IdDepartamento = 1"));
    const ResultadoApunte r = carga(cargo("5"));
    EXPECT_EQ(r.estado, EstadoApunte::Fallido);
    EXPECT_TRUE(r.avisoEnlace.contains(QStringLiteral("\"COM\""))) << r.avisoEnlace.toStdString();
    // Being made of digits is not enough for a concept: 40000 fails as well.
    sql(QStringLiteral(
        "UPDATE Departamentos SET Codigo_FrontM = '40000' WHERE IdDepartamento = 1"));
    EXPECT_EQ(carga(cargo("5")).estado, EstadoApunte::Fallido);
    // Checked once for the three attempts above: none of them reached the server or the log.
    EXPECT_TRUE(m_servidor->requests().isEmpty());
    EXPECT_TRUE(filas().isEmpty());
}

// The server's answers in the order they are given, the tips of the payment, and what must follow:
// the result, its delivery, the requests received and the rows logged.
struct CasoRespuestaNube
{
    const char *nombre;
    std::vector<HttpTestServer::Reply> respuestas;
    const char *tips;
    EstadoApunte estado;
    EntregaApunte entrega;
    int peticiones;
    int filas;
};

// An answer with an empty object, held back for ms milliseconds.
HttpTestServer::Reply tardeNube(int ms, int status = 200)
{
    HttpTestServer::Reply r = HttpTestServer::answer(status, "{}");
    r.delayMs = ms;
    return r;
}

TEST_P(CanalNube, EachAnswerGivesItsResultRowsAndDelivery)
{
    const auto ok = HttpTestServer::answer(200, R"({"count": 3})");
    // An answer with a status other than 200 is a refusal, and the charge can be made again. With
    // no answer, or a 200 that cannot be read, the hotel may have taken the charge, so the
    // delivery stays unconfirmed. When the charge is accepted and its tips are refused there are
    // two requests but one row, and the whole is unconfirmed. Without an accepted charge the tips
    // are not sent.
    const std::vector<CasoRespuestaNube> casos = {
        { "accepted", { ok }, "0", EstadoApunte::Apuntado, EntregaApunte::Hecha, 1, 1 },
        { "late answer within the bound", { tardeNube(300) }, "0", EstadoApunte::Apuntado,
            EntregaApunte::Hecha, 1, 1 },
        { "201 where 200 is asked", { HttpTestServer::answer(201, "{}") }, "0",
            EstadoApunte::Rechazado, EntregaApunte::Ninguna, 1, 0 },
        { "server error", { HttpTestServer::answer(503, "") }, "0", EstadoApunte::Rechazado,
            EntregaApunte::Ninguna, 1, 0 },
        { "connection cut after the request", { HttpTestServer::closeWithoutAnswer() }, "0",
            EstadoApunte::Fallido, EntregaApunte::SinConfirmar, 1, 0 },
        { "silent past the bound", { HttpTestServer::silent() }, "0", EstadoApunte::Fallido,
            EntregaApunte::SinConfirmar, 1, 0 },
        { "answer after the bound", { tardeNube(3000) }, "0", EstadoApunte::Fallido,
            EntregaApunte::SinConfirmar, 1, 0 },
        { "accepted in words nobody reads", { HttpTestServer::answer(200, "<html>ok</html>") }, "0",
            EstadoApunte::Fallido, EntregaApunte::SinConfirmar, 1, 0 },
        { "count that is no number", { HttpTestServer::answer(200, R"({"count": "x"})") }, "0",
            EstadoApunte::Fallido, EntregaApunte::SinConfirmar, 1, 0 },
        // The charge is at the hotel and its tips are not: neither goes again by itself.
        { "charge taken, tips refused", { ok, HttpTestServer::answer(500, "") }, "2",
            EstadoApunte::Fallido, EntregaApunte::SinConfirmar, 2, 1 },
        { "charge refused, tips not tried", { HttpTestServer::answer(400, "") }, "2",
            EstadoApunte::Rechazado, EntregaApunte::Ninguna, 1, 0 },
    };
    // The bound is one second: the answer after 300 ms arrives in time and the one after 3000 ms
    // does not.
    Param.lTimeOutPMS = 1000;
    for (const CasoRespuestaNube &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        m_servidor = std::make_unique<HttpTestServer>();
        // The queued answers are used before this standing one. A request repeated by mistake
        // would be accepted here and show up in the count of requests.
        m_servidor->reply(ok);
        for (const auto &r : caso.respuestas)
            m_servidor->enqueue(r);
        Param.lURLServidorPMS = m_servidor->url();
        const ResultadoApunte r = carga(cargo("20", "10", "10", "0", caso.tips));
        EXPECT_EQ(r.estado, caso.estado);
        EXPECT_EQ(hotel::EntregaDe(r), caso.entrega);
        // Whatever came back, the request left our database: no roll-back undoes it.
        EXPECT_FALSE(r.deshaceRollback);
        // An unconfirmed posting must send the user to check at the front office, as nothing here
        // can tell whether the charge is there.
        if (caso.entrega == EntregaApunte::SinConfirmar) {
            EXPECT_TRUE(r.avisoEnlace.endsWith(QStringLiteral("compruébelo en el Front Office")))
                << r.avisoEnlace.toStdString();
        }
        // One request per posting: nothing is sent twice by itself.
        EXPECT_EQ(m_servidor->requests().size(), caso.peticiones);
        EXPECT_EQ(filas().size(), caso.filas);
    }
}

TEST_P(CanalNube, NoConnectionIsAFailureThatNeverLeft)
{
    // Nobody listens on this port, so the connection itself fails and no request can have arrived.
    // That is why the delivery is Ninguna, unlike a connection cut after the request, which is
    // left unconfirmed.
    Param.lURLServidorPMS = QStringLiteral("http://127.0.0.1:%1").arg(HttpTestServer::closedPort());
    const ResultadoApunte r = carga(cargo("20"));
    EXPECT_EQ(r.estado, EstadoApunte::Fallido);
    EXPECT_EQ(hotel::EntregaDe(r), EntregaApunte::Ninguna);
    EXPECT_TRUE(filas().isEmpty());
}

// A charged table's share: its units times its price, whose products name their department.
TEST_P(CanalNube, TableShareSendsUnitsTimesPrice)
{
    m_servidor->reply(HttpTestServer::answer(200, "{}"));
    hotel::CargoLineaFront l;
    l.dptoCargo = 1;
    l.turno = QStringLiteral("Mañana");
    l.documento = 42;
    l.habitacion = QStringLiteral("807");
    l.comensales = 2;
    // 3 units at 2.5 make the 7.5 that is posted, and comida has to bring the same 7.5. The body's
    // quantity is not these units but 1, or -1 for the reversal.
    l.unidades = 3;
    l.precio = platform::Importe::fromText(QStringLiteral("2.5")).value();
    l.comida = platform::Importe::fromText(QStringLiteral("7.5")).value();
    l.dpto = 1;
    l.formaPago = 3;
    l.dptoVista = 1;
    const QString items = QStringLiteral(R"([{"name":"D'Or \"Gran\" Reserva \\ ñ","quantity":1,)"
                                         R"("price":2.5,"costCenter":1,"itemCode":12}])");
    // The food amount is given apart from the total because they are written differently: 7.50
    // against 7.5.
    const auto esperado = [&](const char *importe, const char *comida, int cantidad) {
        return QStringLiteral(R"({"currency":{"id":1,"code":"EUR","name":"Euro"},)"
                              R"("amountAfterTax":%1,"foodAmountAfterTax":%2,)"
                              R"("beverageAmountAfterTax":0,"othersAmountAfterTax":0,)"
                              R"("productId":120,"quantity":%3,"ticket":{"pax":2,"remark":"",)"
                              R"("ticketItems":%4,"ticketNumber":"42"}})")
            .arg(QString::fromUtf8(importe), QString::fromUtf8(comida))
            .arg(cantidad)
            .arg(items);
    };
    EXPECT_TRUE(hotel::CargaFrontMesaNube(db(), l).ok());
    // The reversal: the units taken back.
    l.unidades = -3;
    // The price keeps its sign; units and food change theirs together, so that the total, -3 by
    // 2.5, and its food part still agree at -7.5.
    l.comida = -l.comida;
    EXPECT_TRUE(hotel::CargaFrontMesaNube(db(), l).ok());
    // Both bodies carry the amount without a sign and the quantity tells them apart. The total is
    // written 7.50 in the charge and 7.5 in the reversal.
    EXPECT_EQ(cuerpos(), QStringList({ esperado("7.50", "7.5", 1), esperado("7.5", "7.5", -1) }));
    const QStringList f = filas();
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0], QStringLiteral("1|42|807|2|7,50|7,50|0,00|0,00|0,00|EUR|H1|0|0"));
    // The log does keep the sign, so the charge and its reversal add up to zero there.
    EXPECT_EQ(f[1], QStringLiteral("1|42|807|2|-7,50|-7,50|0,00|0,00|0,00|EUR|H1|0|0"));
}

// A posting left by a rolled-back close, as it was registered, with the answers given to the
// question, whether the next close may take it as made, how many questions appear and what stays
// in the log.
struct CasoEntregadoNube
{
    const char *nombre;
    EntregaApunte registrado;
    QList<int> respuestas;
    bool hecho;
    int preguntas;
    QStringList quedan; // "Ticket|Entregado" of the rows left
};

// The log after a roll-back, its unconfirmed rows settled before the next close of the table,
// and that close taking one of its rows.
TEST_P(CanalNube, UnconfirmedPostingIsLoggedAndSettledBeforePostingAgain)
{
    // An answer of -1, yes, keeps the row for the next close to take; 0, no, removes it, and that
    // close has to post the charge again. A confirmed posting needs no question.
    const std::vector<CasoEntregadoNube> casos = {
        { "confirmed: taken as it stands", EntregaApunte::Hecha, {}, true, 0, { "52|0" } },
        { "unconfirmed and at the hotel", EntregaApunte::SinConfirmar, { -1 }, true, 1,
            { "52|0" } },
        { "unconfirmed and not at the hotel", EntregaApunte::SinConfirmar, { 0 }, false, 1, {} },
    };
    for (const CasoEntregadoNube &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        sql(QStringLiteral("DELETE FROM OperacionesCargosFront"));
        m_preguntas.clear();
        m_respuestas = caso.respuestas;
        CargoFront c = cargo("20");
        // Registered under ticket 41 with table M4 and row 0, which the next close of the table
        // uses to find it again.
        ASSERT_TRUE(
            hotel::RegistraApunteEntregado(db(), c, QStringLiteral("M4"), 0, caso.registrado).ok());
        auto estado = db().scalar(QStringLiteral("SELECT Entregado FROM OperacionesCargosFront"));
        ASSERT_TRUE(estado.ok());
        // Entregado is 2 while unconfirmed and 1 when the delivery is known. It becomes 0 once a
        // close has taken the row.
        EXPECT_EQ(estado->toInt(), caso.registrado == EntregaApunte::SinConfirmar ? 2 : 1);
        // Another table, row or amount is not this posting.
        CargoFront otro = c;
        // One cent more is another posting. It gives a plain false and no error, even while the
        // row of 20 is unconfirmed.
        otro.importe = platform::Importe::fromText(QStringLiteral("20.01")).value();
        EXPECT_FALSE(hotel::AsumeApunteEntregado(db(), otro, QStringLiteral("M4"), 0).value());
        EXPECT_FALSE(hotel::AsumeApunteEntregado(db(), c, QStringLiteral("M5"), 0).value());
        EXPECT_TRUE(m_preguntas.isEmpty());

        // The next close has its own ticket number. The row is found without comparing the ticket,
        // and ends up with 52 in place of 41.
        c.documento = 52;
        if (caso.registrado == EntregaApunte::SinConfirmar) {
            // Unsettled, the close refuses it rather than guess.
            auto sinDecidir = hotel::AsumeApunteEntregado(db(), c, QStringLiteral("M4"), 0);
            ASSERT_FALSE(sinDecidir.ok());
            // The same payment on its own table gives an error and not false: false would mean
            // that the charge has to be posted, perhaps for a second time.
            EXPECT_EQ(sinDecidir.error(), hotel::AvisoApunteSinConfirmar(c));
        }
        // The refusal asks nothing by itself; the question belongs to the step before the close.
        EXPECT_TRUE(m_preguntas.isEmpty());
        // Settled before the close's transaction: another table is not asked about.
        ASSERT_TRUE(hotel::ConfirmaApuntesSinConfirmar(db(), c.dpto, QStringLiteral("M5")).ok());
        EXPECT_TRUE(m_preguntas.isEmpty());
        ASSERT_TRUE(hotel::ConfirmaApuntesSinConfirmar(db(), c.dpto, QStringLiteral("M4")).ok());
        // The size is checked with an ASSERT because the text of the first question is read next.
        ASSERT_EQ(m_preguntas.size(), caso.preguntas);
        if (caso.preguntas) {
            EXPECT_EQ(m_preguntas[0],
                QStringLiteral("Error de apunte en FRONT: ¿Consta en el Front Office el cargo de "
                               "20,00 € a la habitación 807?"));
        }
        auto r = hotel::AsumeApunteEntregado(db(), c, QStringLiteral("M4"), 0);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        // True means that the charge is already at the hotel and this close must not send it.
        // After the answer no it is false, without an error.
        EXPECT_EQ(*r, caso.hecho);
        QStringList quedan;
        auto filas = db().query(
            QStringLiteral("SELECT Ticket, Entregado FROM OperacionesCargosFront ORDER BY ID"));
        ASSERT_TRUE(filas.ok());
        for (const QSqlRecord &f : *filas)
            quedan << f.value(0).toString() + u'|' + f.value(1).toString();
        EXPECT_EQ(quedan, caso.quedan);
        // Counted once: a second close finds nothing left to take.
        EXPECT_FALSE(hotel::AsumeApunteEntregado(db(), c, QStringLiteral("M4"), 0).value());
    }
}

// An unconfirmed row is no posting of the ticket number its close gave back.
TEST_P(CanalNube, UnconfirmedRowIsNoPostingOfItsTicket)
{
    // The row is in the log with ticket 41, so a search by ticket that ignored its unconfirmed
    // state would find it.
    ASSERT_TRUE(hotel::RegistraApunteEntregado(
        db(), cargo("20"), QStringLiteral("M4"), 0, EntregaApunte::SinConfirmar)
                    .ok());
    EXPECT_FALSE(hotel::ExisteCargoFront(db(), QStringLiteral("1"), 41).value());
}

// The test mode shows each step of a posting in a box of its own, the credential in none.
TEST_P(CanalNube, TestModeShowsTheStepsOfAPosting)
{
    QStringList cajas;
    // Notes the text of each box and accepts it, so the posting goes on without anyone at the
    // screen.
    platform::Modal::script([&](QDialog &d) {
        cajas << test::textoDialogo(d);
        d.accept();
    });
    Param.lTest = QStringLiteral("1");
    m_servidor->reply(HttpTestServer::answer(200, "{}"));
    CargoFront c = cargo("5", "5");
    // Ticket 43 has no lines, so the item list is empty and the bodies stay short.
    c.documento = 43;
    EXPECT_TRUE(carga(c).ok());
    m_servidor->reply(HttpTestServer::answer(500, ""));
    EXPECT_FALSE(carga(c).ok());
    // The script holds a reference to a local list, so it is removed before the test ends.
    platform::Modal::script({});
    // Left open at the item list on purpose: the first box shows the body up to that point and the
    // second one the whole of it.
    const QString cuerpo = QStringLiteral(
        R"({"currency":{"id":1,"code":"EUR","name":"Euro"},"amountAfterTax":5.00,)"
        R"("foodAmountAfterTax":5,"beverageAmountAfterTax":0,"othersAmountAfterTax":0,)"
        R"("productId":120,"quantity":1,"ticket":{"pax":2,"remark":"","ticketItems":[)");
    const QString folio = QStringLiteral("KUZ: id Folio: 77 - ") + m_servidor->url()
        + QStringLiteral("/CAD/property/H1/folio/77/posting");
    const QString entero
        = QStringLiteral("KUZ: ") + cuerpo + QStringLiteral(R"(],"ticketNumber":"43"}})");
    // Five boxes per posting, in this order: the body as far as the items, the complete body, the
    // folio with the address, the status of the answer and the outcome. The second posting differs
    // in the last two alone, 500 and False.
    EXPECT_EQ(cajas,
        QStringList({ "KUZ: " + cuerpo, entero, folio, "KUZ: 200", "KUZ: True", "KUZ: " + cuerpo,
            entero, folio, "KUZ: 500", "KUZ: False" }));
    // The password must not be readable in the boxes, which show the address and the body but no
    // header.
    for (const QString &caja : cajas)
        EXPECT_FALSE(caja.contains(test::kClave)) << caja.toStdString();
}

KUZ_INSTANTIATE_DB_TEST(CanalNube);

} // namespace
