// The cloud PMS's service concepts and payment types copied into their local tables: the two
// requests, the replies that are stored and those that leave the old rows, a refused row, and
// another terminal reading while a copy is written.
#include "NubePMSFixture.h"

#include "hotel/CatalogosPMSNube.h"
#include "terminal/Globals.h"

#include <QElapsedTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace catalogos_pms_nube_tests {

using namespace kuz;
using data::CatalogoNube;
using test::HttpTestServer;
using test::kAvisoSinConexion;

// Ties a catalogue to the request path expected for it and to the query that reads its local table
// back. Both queries give the id first and sort by name, so expected rows stand in name order:
// "12|Amenities" comes before "7|Café d'Or".
struct Catalogo
{
    CatalogoNube catalogo;
    const char *ruta;
    const char *consulta;
};

// The position matters: the cases below take [0] as the concepts and [1] as the payment types.
const Catalogo kCatalogos[] = {
    { CatalogoNube::Conceptos, "/CAD/property/H1/service?limit=1000",
        "SELECT ID, NOMBRE FROM PMS_CONCEPTOS ORDER BY NOMBRE" },
    { CatalogoNube::TiposPago, "/CAD/property/H1/payment",
        "SELECT CODIGO, DESCRIPCION FROM PMS_TIPOS_PAGO ORDER BY DESCRIPCION" },
};

// The demo's three concepts and two payment types stand before each case.
class CatalogosPMSNube : public test::NubePMSTest
{
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it is checked
    // here before any SQL runs.
    void SetUp() override
    {
        NubePMSTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The ids deliberately do not follow the names: sorted by name the concepts read 102, 103,
        // 101, the order that later expectations use.
        sql(QStringLiteral(
            "INSERT INTO PMS_CONCEPTOS (ID, NOMBRE) VALUES ('101', 'Restaurante'), ('102', "
            "'Bar'), ('103', 'Desayunos');"
            "INSERT INTO PMS_TIPOS_PAGO (CODIGO, DESCRIPCION) VALUES (1, 'Efectivo'), (2, "
            "'Tarjeta');"));
    }

    QStringList tabla(const Catalogo &c) { return filas({ c.consulta }); }
};

TEST_P(CatalogosPMSNube, EachCatalogueIsAskedOfTheTerminalsHotelAndStoredAsReceived)
{
    // A diverted hotel plays no part: the catalogues are the terminal's hotel's.
    terminal::DesvioPMS = true;
    // Set once, this reply answers both requests. Its count of 2 is below its three items, so the
    // third must not be stored; the apostrophe must survive the write and the "extra" field must
    // do no harm.
    m_servidor->reply(HttpTestServer::answer(200,
        R"({"count": 2, "list": [{"id": 7, "name": "Café d'Or", "extra": 1},
            {"id": 12, "name": "Amenities"}, {"id": 13, "name": "not read"}]})"));
    for (const Catalogo &c : kCatalogos) {
        SCOPED_TRACE(c.ruta);
        EXPECT_TRUE(hotel::nube::ConsultaCatalogoNube(c.catalogo));
        EXPECT_EQ(tabla(c),
            (QStringList { QStringLiteral("12|Amenities"), QStringLiteral("7|Café d'Or") }));
        // The newest request is the one just made, so the same check works on both passes of the
        // loop.
        const auto pedido = m_servidor->requests().back();
        EXPECT_EQ(pedido.method, "GET");
        EXPECT_EQ(pedido.target, c.ruta);
        EXPECT_EQ(pedido.header("Authorization"), test::basicEsperado());
        EXPECT_EQ(pedido.header("Content-Type"), "text/json");
        EXPECT_TRUE(pedido.body.isEmpty());
    }
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'\n').toStdString();
}

TEST_P(CatalogosPMSNube, AReplyThatCannotBeReadKeepsTheRowsAndTellsTheConnection)
{
    // One reply and its outcome. guarda is both the result expected from the call and the sign
    // that no notice is due; conceptos is the whole table afterwards, in name order.
    struct Caso
    {
        const char *nombre;
        HttpTestServer::Reply respuesta;
        bool guarda;
        QStringList conceptos;
    };
    const QStringList previos = { QStringLiteral("102|Bar"), QStringLiteral("103|Desayunos"),
        QStringLiteral("101|Restaurante") };
    // An empty list with count 0 is a valid catalogue and clears the table, while a list shorter
    // than its count is refused: count 2 with one item keeps the three old rows.
    const Caso casos[] = {
        { "count 0 empties the table", HttpTestServer::answer(200, R"({"count": 0, "list": []})"),
            true, {} },
        { "a repeated id keeps its first item",
            HttpTestServer::answer(200,
                R"({"count": 3, "list": [{"id": 5, "name": "Spa"}, {"id": 5, "name": "Otro"},
                    {"id": 6, "name": "Golf"}]})"),
            true, { QStringLiteral("6|Golf"), QStringLiteral("5|Spa") } },
        { "server error", HttpTestServer::answer(500, "{}"), false, previos },
        { "silence past the time-out", HttpTestServer::silent(), false, previos },
        { "not JSON", HttpTestServer::answer(200, "<html>mantenimiento</html>"), false, previos },
        { "an array", HttpTestServer::answer(200, R"([{"id": 1, "name": "x"}])"), false, previos },
        { "fewer items than count",
            HttpTestServer::answer(200, R"({"count": 2, "list": [{"id": 1, "name": "x"}]})"), false,
            previos },
        { "an item without id",
            HttpTestServer::answer(200, R"({"count": 1, "list": [{"name": "x"}]})"), false,
            previos },
        { "an item without name",
            HttpTestServer::answer(200, R"({"count": 1, "list": [{"id": 1}]})"), false, previos },
        { "no count", HttpTestServer::answer(200, R"({"list": [{"id": 1, "name": "x"}]})"), false,
            previos },
    };
    // Shortens the wait for the silent server; the elapsed check below fails if a call takes 10
    // seconds or more.
    terminal::Param.lTimeOutPMS = 400;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The first two cases replace the table, so the three rows are put back each time;
        // otherwise the refused replies would be compared with the leftovers of an earlier case.
        sql(QStringLiteral("DELETE FROM PMS_CONCEPTOS; INSERT INTO PMS_CONCEPTOS (ID, NOMBRE) "
                           "VALUES ('101', 'Restaurante'), ('102', 'Bar'), ('103', 'Desayunos')"));
        m_avisos.clear();
        m_servidor->reply(c.respuesta);
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(hotel::nube::ConsultaCatalogoNube(CatalogoNube::Conceptos), c.guarda);
        EXPECT_LT(reloj.elapsed(), 10000);
        EXPECT_EQ(tabla(kCatalogos[0]), c.conceptos);
        // A refused reply gives exactly one notice, and a stored one gives none, even when it
        // empties the table.
        EXPECT_EQ(m_avisos, c.guarda ? QStringList() : QStringList { kAvisoSinConexion });
    }
    // The other catalogue was never touched.
    EXPECT_EQ(tabla(kCatalogos[1]),
        (QStringList { QStringLiteral("1|Efectivo"), QStringLiteral("2|Tarjeta") }));
}

TEST_P(CatalogosPMSNube, ARowTheDatabaseRefusesLeavesTheOldRowsAndIsTold)
{
    // The refused code is the second of three, so a copy that kept the rows around it would show 8
    // or 10 beside the old ones.
    rehusa("INSERT", QStringLiteral("PMS_TIPOS_PAGO"), QStringLiteral("NEW.CODIGO = 9"));
    m_servidor->reply(HttpTestServer::answer(200,
        R"({"count": 3, "list": [{"id": 8, "name": "Bizum"}, {"id": 9, "name": "Cheque"},
            {"id": 10, "name": "Vale"}]})"));
    EXPECT_FALSE(hotel::nube::ConsultaCatalogoNube(CatalogoNube::TiposPago));
    EXPECT_EQ(tabla(kCatalogos[1]),
        (QStringList { QStringLiteral("1|Efectivo"), QStringLiteral("2|Tarjeta") }));
    // Fatal because the next lines index the first notice. That notice opens with the usual
    // connection text and also carries the database's own error.
    ASSERT_EQ(m_avisos.size(), 1);
    EXPECT_TRUE(m_avisos[0].startsWith(kAvisoSinConexion)) << m_avisos[0].toStdString();
    EXPECT_TRUE(m_avisos[0].contains(QStringLiteral("prueba de fallo")))
        << m_avisos[0].toStdString();
}

// While this terminal rewrites the concepts again and again, another one counts them: it only
// ever finds the old catalogue or the new one whole.
TEST_P(CatalogosPMSNube, AnotherTerminalNeverReadsTheCatalogueEmptyOrHalfWritten)
{
    // Builds a reply of 400 items, with a comma before each one but the first. The size gives the
    // reader more chance to land in the middle of a write.
    QByteArray cuerpo = R"({"count": 400, "list": [)";
    for (int i = 1; i <= 400; ++i)
        cuerpo += (i > 1 ? "," : "") + QByteArray(R"({"id": )") + QByteArray::number(i)
            + R"(, "name": "Servicio )" + QByteArray::number(i) + R"("})";
    cuerpo += "]}";
    const HttpTestServer::Reply dos = HttpTestServer::answer(
        200, R"({"count": 2, "list": [{"id": 1, "name": "a"}, {"id": 2, "name": "b"}]})");
    std::atomic<bool> fin { false };
    std::atomic<int> lecturas { 0 };
    // Only the reader thread writes this list, and the test looks at it only after join(), so it
    // needs no lock.
    QList<int> vistos;
    // The reader has a connection of its own, as another terminal would. A failed ASSERT here only
    // leaves the lambda; the HasFailure() check in the wait below then stops the test from
    // spinning for ever.
    std::thread lector([&] {
        platform::Db otro;
        ASSERT_TRUE(database().open(otro).ok());
        while (!fin) {
            auto n = otro.scalar(QStringLiteral("SELECT COUNT(*) FROM PMS_CONCEPTOS"));
            if (n.ok()) {
                ++lecturas;
                // Three whole catalogues are possible: 3 rows from SetUp, 400 from the long reply
                // and 2 from the short one. Any other count, 0 included, is a partial state.
                if (n->toInt() != 2 && n->toInt() != 3 && n->toInt() != 400)
                    vistos << n->toInt();
            }
        }
    });
    // The reader is counting before the first copy, and has counted a while before the last.
    while (lecturas == 0 && !HasFailure())
        std::this_thread::yield();
    // Makes at least six copies, then goes on until the reader has 200 counts or 200 copies are
    // done. Even passes store 400 rows and odd ones 2, so each copy really changes the table.
    for (int i = 0; i < 6 || (lecturas < 200 && i < 200); ++i) {
        m_servidor->reply(i % 2 == 0 ? HttpTestServer::answer(200, cuerpo) : dos);
        if (!hotel::nube::ConsultaCatalogoNube(CatalogoNube::Conceptos)) {
            // Leaves the loop instead of the test: returning with the thread still joinable would
            // end the whole process.
            ADD_FAILURE() << "copy " << i << " failed";
            break;
        }
    }
    // The flag must be set before join(), since the reader loops until it sees it.
    fin = true;
    lector.join();
    EXPECT_GT(lecturas.load(), 0);
    EXPECT_TRUE(vistos.isEmpty()) << "counts read: " << vistos.size() << ", first "
                                  << (vistos.isEmpty() ? 0 : vistos.front());
    EXPECT_TRUE(m_avisos.isEmpty()) << m_avisos.join(u'\n').toStdString();
}

KUZ_INSTANTIATE_DB_TEST(CatalogosPMSNube);

} // namespace catalogos_pms_nube_tests
