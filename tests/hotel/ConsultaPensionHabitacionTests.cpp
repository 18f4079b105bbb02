// The board-service window's room lookup: the boards of the front office's room table, the
// check-out question and the table's failures; against a test server standing in for the
// cloud PMS, the two requests, the cache rows they leave and what a refusal, silence or a
// reply that is no folio list does; two terminals looking one code up at once.
#include "HabitacionesFixture.h"

#include "hotel/ConsultaPensionHabitacion.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/HttpTestServer.h"
#include "terminal/Globals.h"

#include <QMessageBox>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using hotel::ConsultaPensionHabitacion;
using hotel::FilaPension;
using hotel::PensionConsultada;
using platform::Clock;
using platform::Importe;
using test::HttpTestServer;
using test::RegistroLobHabit;

namespace {

// The shift's board codes: AD and MP first, C9 and C10 only in the last two places.
const std::array<QString, 10> kConceptos { QStringLiteral("AD"), QStringLiteral("MP"),
    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
    QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("C9"), QStringLiteral("C10") };

// The labels as "name|board|persons|reservation|room type" ("=" when the type is kept).
std::string etiquetas(const PensionConsultada &p)
{
    return (QStringList { p.nombre, p.servicios, QString::number(p.pax), p.reserva,
                p.tipoHabitacion.value_or(QStringLiteral("=")) }
                .join(u'|'))
        .toStdString();
}

class ConsultaPension : public test::HabitacionesTest
{
protected:
    void SetUp() override
    {
        HabitacionesTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(8, 15)));
        usa(Fuente::DBase);
    }
    void TearDown() override
    {
        m_servidor.reset();
        lCodigoCadena = QStringLiteral("1");
        Clock::reset();
        HabitacionesTest::TearDown();
    }

    // The cloud PMS on a test server: chain "CAD", hotel "H1" (diverted: "H9").
    void nube()
    {
        usa(Fuente::Nube);
        m_servidor = std::make_unique<HttpTestServer>();
        lCodigoCadena = QStringLiteral("CAD");
        lCodigoHotel = QStringLiteral("H1");
        CodHotelDesvioPMS = QStringLiteral("H9");
        Param.lURLServidorPMS = m_servidor->url();
        Param.lAuthServicioPMSOracle = QStringLiteral("Token abc");
        Param.lUserNameAuth = QStringLiteral("usuario");
        Param.lpasswordAuth = QStringLiteral("clave-secreta");
        Param.lTimeOutPMS = 5000;
        Param.lBusquedaRapidaPMSCloud = 0;
        Param.lLimiteCredito = QStringLiteral("1");
    }

    PensionConsultada consulta(const QString &habitacion)
    {
        return ConsultaPensionHabitacion(habitacion, kConceptos, [this] { ++limpiezas; });
    }

    QStringList objetivos() const
    {
        QStringList out;
        for (const auto &r : m_servidor->requests())
            out << QString::fromUtf8(r.target);
        return out;
    }

    // "HABITACION|NOMBRE1|ID|IDFOLIO|RESERVA|SERVICIOS1|PAX1|SERVICIOS3|PAX3|Tiene_Credito|
    // Credito_disponible", in the order written.
    QStringList cacheFilas()
    {
        QStringList out;
        auto r = db().query(QStringLiteral(
            "SELECT HABITACION, NOMBRE1, ID, IDFOLIO, RESERVA, SERVICIOS1, PAX1, SERVICIOS3, PAX3, "
            "Tiene_Credito, Credito_disponible FROM PMS_LOBHABIT ORDER BY IdFila"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < 10; ++i)
                c << (f.value(i).isNull() ? QStringLiteral("Null") : f.value(i).toString());
            c << Importe::fromVariant(f.value(10), Importe()).valueOr(Importe::max()).toSqlText();
            out << c.join(u'|');
        }
        return out;
    }

    static QByteArray lista(int count, const QByteArray &folios)
    {
        return "{\"count\": " + QByteArray::number(count) + ", \"list\": [" + folios + "]}";
    }

    std::unique_ptr<HttpTestServer> m_servidor;
    int limpiezas = 0;
};

// A folio of room `codigo`: stay 9001 of reservation 4711, board AD for two adults, credit.
const QByteArray kFolio215 = R"({"id": 77, "code": "215", "name": "Folio Ruiz",
  "reservationRoomStaySummary": {"id": 9001, "reservationId": 4711, "guest": "Ana Ruiz",
    "board": {"code": "AD"}, "adult": 2, "hasCredit": true, "creditAvailable": 2500000}})";

RegistroLobHabit ocupada(const char *habitacion, const char *s1, QVariant p1, const char *s2,
    QVariant p2, const char *s3, QVariant p3)
{
    RegistroLobHabit r;
    r.habitacion = QString::fromLatin1(habitacion);
    r.nombre1 = QStringLiteral("Ana Ruiz");
    r.reserva = 4711;
    r.servicios1 = QString::fromLatin1(s1);
    r.servicios2 = QString::fromLatin1(s2);
    r.servicios3 = QString::fromLatin1(s3);
    r.pax1 = p1;
    r.pax2 = p2;
    r.pax3 = p3;
    r.mensaje = QStringLiteral("Doble vista mar");
    return r;
}

TEST_P(ConsultaPension, TheRoomTableGivesTheBoardsTheShiftServes)
{
    auto libre = ocupada("218", "AD", 2, "", 0, "", 0);
    libre.estado = QStringLiteral("L");
    libre.salida = QDate(2028, 2, 28);
    fichero({ ocupada("215", "AD", 2, "PC", 5, "MP", 1), ocupada("216", "PC", 2, " MP ", 2, "", 0),
        ocupada("217", "C9", 2, "", 0, "", 0), ocupada("219", "AD", QVariant(), "", 0, "", 0),
        libre });
    const struct
    {
        const char *habitacion;
        const char *etiquetas;
    } casos[] = {
        { "215", "Ana Ruiz|AD, MP|3|4711|Doble vista mar" },
        { "215  ", "Ana Ruiz|AD, MP|3|4711|Doble vista mar" },
        // The second code alone applies, trimmed.
        { "216", "Ana Ruiz|MP|2|4711|Doble vista mar" },
        // The room table's board is checked against the first eight codes only.
        { "217", "Ana Ruiz|Habitación con Servicio No Contratado|0|4711|Doble vista mar" },
        { "219", "Ana Ruiz|AD|0|4711|Doble vista mar" },
        { "218", "Habitación Libre...||0||=" },
        { "999", "Habitación Inexistente...||0||=" },
        // Leading blanks count: the room is typed as the field holds it.
        { " 215", "Habitación Inexistente...||0||=" },
        { "", "||0||=" },
        { "  ", "||0||=" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.habitacion);
        EXPECT_EQ(etiquetas(consulta(QString::fromLatin1(c.habitacion))), c.etiquetas);
    }
    EXPECT_EQ(avisos, QStringList());
    EXPECT_EQ(limpiezas, 0);
}

// A room left today asks whether to charge it: Yes shows it as occupied, No as free.
TEST_P(ConsultaPension, ARoomLeftTodayAsksBeforeItIsCharged)
{
    auto salida = ocupada("215", "MP", 2, "", 0, "", 0);
    salida.estado = QStringLiteral("L");
    salida.salida = QDate(2028, 2, 29);
    fichero({ salida });
    for (const bool si : { true, false }) {
        SCOPED_TRACE(si);
        QStringList dialogos;
        platform::Modal::script([&](QDialog &d) {
            dialogos << test::textoDialogo(d);
            auto *box = qobject_cast<QMessageBox *>(&d);
            ASSERT_NE(box, nullptr);
            box->button(si ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))),
            si ? "Ana Ruiz|MP|2|4711|Doble vista mar" : "Habitación Libre...||0||=");
        EXPECT_EQ(dialogos,
            QStringList { QStringLiteral("Check-Out Habitación: Habitación con Salida realizada. "
                                         "¿Desea hacer el cargo?(Si/No)") });
    }
}

TEST_P(ConsultaPension, AnUnreadableRoomTableIsToldAndShowsNothing)
{
    const QString sinConexion = QStringLiteral("KUZ: No hay Conexión con Front...");
    // No table in the folder.
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "||0||=");
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("Error Conexión ADS: Compruebe la Unidad de Red, No hay "
                                      "conexión con el Servidor."),
            sinConexion }));
    // A table without one of the fields read.
    avisos.clear();
    fichero({ ocupada("215", "MP", 2, "", 0, "", 0) }, QStringLiteral("MENSAJE"));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "||0||=");
    EXPECT_EQ(avisos,
        (QStringList {
            QStringLiteral("Error Base de Datos: Falta campo en la base de datos"), sinConexion }));
    // No front-office path at all.
    avisos.clear();
    cFrontInput.clear();
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "||0||=");
    EXPECT_EQ(avisos.size(), 2);
}

// The room found by the first request: its row written with the stay's board, persons and
// credit, the labels read back from the cache row (which keeps its third board code).
TEST_P(ConsultaPension, TheCloudRoomIsCachedAndShownFromTheCache)
{
    nube();
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, SERVICIOS3, PAX3) "
                       "VALUES ('215', 'L', 'Antes', 'MP', 1)"));
    m_servidor->reply(HttpTestServer::answer(200, lista(1, kFolio215)));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Ana Ruiz|AD, MP|3|9001|=");
    ASSERT_EQ(m_servidor->requests().size(), 1);
    const auto &r = m_servidor->requests().at(0);
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.target, "/CAD/property/H1/folio?limit=1000&onlyExtras=true&roomCode=215");
    EXPECT_EQ(r.header("Authorization"), "Token abc");
    EXPECT_EQ(r.header("Content-Type"), "text/json");
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(
        cacheFilas(), QStringList { QStringLiteral("215|Ana Ruiz|77|77|9001|AD|2|MP|1|1|2.5000") });
    EXPECT_EQ(limpiezas, 0);

    // Looked up again: the same row, updated.
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Ana Ruiz|AD, MP|3|9001|=");
    EXPECT_EQ(cacheFilas().size(), 1);
    EXPECT_EQ(avisos, QStringList());
}

TEST_P(ConsultaPension, CloudBoardsAreCheckedAgainstAllTenCodes)
{
    nube();
    QByteArray folio = kFolio215;
    folio.replace("\"AD\"", "\"C10\"");
    m_servidor->reply(HttpTestServer::answer(200, lista(1, folio)));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Ana Ruiz|C10|2|9001|=");
    folio.replace("\"C10\"", "\"PC\"");
    m_servidor->reply(HttpTestServer::answer(200, lista(1, folio)));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))),
        "Ana Ruiz|Habitación con Servicio No Contratado|0|9001|=");
}

// The credit a folio leaves in the cache, by the credit switch and the request that found it.
TEST_P(ConsultaPension, TheCreditOfAFolioByTheSwitchAndTheRequest)
{
    nube();
    const struct
    {
        const char *limite;
        const char *tiene;
        const char *disponible;
        bool porFolio;
        const char *fila; // Tiene_Credito|Credito_disponible
    } casos[] = {
        { "1", "true", "2500000", false, "1|2.5000" },
        { "0", "true", "2500000", false, "0|0.0000" },
        { "1", "null", "\"null\"", false, "0|0.0000" },
        { "1", "false", "null", false, "0|0.0000" },
        { "1", "null", "1000000", true, "1|1.0000" },
        { "0", "false", "2500000", true, "1|0.0000" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.limite) + " " + c.tiene + " " + c.disponible);
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT"));
        Param.lLimiteCredito = QString::fromLatin1(c.limite);
        const QByteArray folio = "{\"id\": 5, \"code\": \"F5\", \"reservationRoomStaySummary\": "
                                 "{\"id\": 8, \"guest\": \"Eva\", \"hasCredit\": "
            + QByteArray(c.tiene) + ", \"creditAvailable\": " + QByteArray(c.disponible) + "}}";
        if (c.porFolio)
            m_servidor->enqueue(HttpTestServer::answer(200, lista(0, {})));
        m_servidor->enqueue(HttpTestServer::answer(200, lista(1, folio)));
        consulta(QStringLiteral("F5"));
        const QStringList filas = cacheFilas();
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas.at(0).section(u'|', 9).toStdString(), c.fila);
    }
}

// Refused: the notice, no room and no second request.
TEST_P(ConsultaPension, ARefusedFirstRequestIsToldAndAsksNoMore)
{
    nube();
    m_servidor->reply(HttpTestServer::answer(500, "fallo"));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "|Habitación Inexistente...|0||=");
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral(
            "Error conexión: No hay conexión con PMS, los datos pueden no estar actualizados") });
    EXPECT_EQ(m_servidor->requests().size(), 1);
    EXPECT_EQ(limpiezas, 0);
    EXPECT_TRUE(cacheFilas().isEmpty());
}

// No room by that code: the room fields are emptied and the code is asked for as a folio,
// whose stay the labels then show.
TEST_P(ConsultaPension, NoRoomByThatCodeAsksForTheFolio)
{
    nube();
    m_servidor->enqueue(HttpTestServer::answer(200, lista(0, {})));
    m_servidor->enqueue(HttpTestServer::answer(200,
        lista(1,
            R"({"id": 78, "code": "F-78", "reservationRoomStaySummary": {"id": 9002,
                "reservationId": 4712, "guest": "Luis Gil", "board": {"code": "MP"},
                "adult": 3, "hasCredit": false, "creditAvailable": 10}})")));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("F-78"))),
        "Luis Gil|Habitación con Servicio No "
        "Contratado|0|4712|=");
    EXPECT_EQ(limpiezas, 1);
    EXPECT_EQ(objetivos(),
        (QStringList { QStringLiteral("/CAD/property/H1/folio?limit=1000&onlyExtras=true&"
                                      "roomCode=F-78"),
            QStringLiteral("/CAD/property/H1/folio?limit=1000&folioCode=F-78") }));
    // The folio request writes neither board nor persons.
    EXPECT_EQ(cacheFilas(),
        QStringList { QStringLiteral("F-78|Luis Gil|78|78|4712|Null|0|Null|0|1|0.0000") });
    EXPECT_EQ(avisos, QStringList());
}

// The second request finding nothing, refused, or either of them silent, sent nowhere or
// answered with what is no folio list: the room fields emptied, no room, no notice.
TEST_P(ConsultaPension, NothingFoundByEitherRequestShowsNoRoom)
{
    nube();
    Param.lTimeOutPMS = 300;
    const struct
    {
        const char *caso;
        std::vector<HttpTestServer::Reply> respuestas;
        int peticiones;
    } casos[] = {
        { "ninguna",
            { HttpTestServer::answer(200, lista(0, {})),
                HttpTestServer::answer(200, lista(0, {})) },
            2 },
        { "rehusada", { HttpTestServer::answer(200, lista(0, {})), HttpTestServer::answer(500) },
            2 },
        { "silencio", { HttpTestServer::silent(), HttpTestServer::silent() }, 2 },
        { "cerrada", { HttpTestServer::closeWithoutAnswer(), HttpTestServer::closeWithoutAnswer() },
            2 },
        { "xml",
            { HttpTestServer::answer(200, "<folios/>", "text/xml"),
                HttpTestServer::answer(200, "{\"list\": []}") },
            2 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        m_servidor = std::make_unique<HttpTestServer>();
        Param.lURLServidorPMS = m_servidor->url();
        for (const auto &r : c.respuestas)
            m_servidor->enqueue(r);
        limpiezas = 0;
        EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "|Habitación Inexistente...|0||=");
        EXPECT_GE(limpiezas, 1);
        EXPECT_EQ(m_servidor->requests().size(), c.peticiones);
        EXPECT_EQ(avisos, QStringList());
    }
    EXPECT_TRUE(cacheFilas().isEmpty());
}

TEST_P(ConsultaPension, AnEmptyRoomAsksNothing)
{
    nube();
    EXPECT_EQ(etiquetas(consulta(QString())), "|Habitación Inexistente...|0||=");
    EXPECT_TRUE(m_servidor->requests().isEmpty());
    EXPECT_EQ(limpiezas, 0);
}

// Two folios with one code leave one row with the later one's values; a count without a list
// writes nothing and shows what the cache already held.
TEST_P(ConsultaPension, OneRowPerCodeAndTheCacheAnswersAnEmptyList)
{
    nube();
    QByteArray despues = kFolio215;
    despues.replace("Ana Ruiz", "Eva Sanz").replace("\"id\": 77", "\"id\": 79");
    m_servidor->enqueue(
        HttpTestServer::answer(200, lista(2, kFolio215 + QByteArray(", ") + despues)));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Eva Sanz|AD|2|9001|=");
    EXPECT_EQ(cacheFilas(),
        QStringList { QStringLiteral("215|Eva Sanz|79|79|9001|AD|2|Null|0|1|2.5000") });

    m_servidor->enqueue(HttpTestServer::answer(200, "{\"count\": 3, \"list\": []}"));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Eva Sanz|AD|2|9001|=");
    EXPECT_EQ(m_servidor->requests().size(), 2);
    EXPECT_EQ(cacheFilas().size(), 1);
    m_servidor->enqueue(HttpTestServer::answer(200, "{\"count\": 3, \"list\": []}"));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("216"))), "||0||=");
}

// A row the cache refuses is skipped and the next folio still written.
TEST_P(ConsultaPension, ARefusedCacheRowIsSkipped)
{
    nube();
    rehusa("INSERT", QStringLiteral("PMS_LOBHABIT"), QStringLiteral("NEW.HABITACION = '214'"));
    QByteArray otro = kFolio215;
    otro.replace("\"code\": \"215\"", "\"code\": \"214\"");
    m_servidor->reply(HttpTestServer::answer(200, lista(2, otro + QByteArray(", ") + kFolio215)));
    EXPECT_EQ(etiquetas(consulta(QStringLiteral("215"))), "Ana Ruiz|AD|2|9001|=");
    EXPECT_EQ(cacheFilas().size(), 1);
}

// The addresses of both requests by the quick search and the diversion.
TEST_P(ConsultaPension, TheAddressesByQuickSearchAndDiversion)
{
    nube();
    m_servidor->reply(HttpTestServer::answer(200, lista(0, {})));
    const struct
    {
        int rapida;
        bool desvio;
        const char *primera;
        const char *segunda;
    } casos[] = {
        { 1, true, "/CAD/property/H9/folio?limit=1000&roomCode=2%2015",
            "/CAD/property/H1/folio/pos?limit=1000&folioCode=2%2015" },
        { 1, false, "/CAD/property/H1/folio/pos?limit=1000&onlyExtras=true&folioCode=2%2015",
            "/CAD/property/H1/folio/pos?limit=1000&folioCode=2%2015" },
        { 0, true, "/CAD/property/H9/folio?limit=1000&onlyExtras=true&roomCode=2%2015",
            "/CAD/property/H1/folio?limit=1000&folioCode=2%2015" },
        { 0, false, "/CAD/property/H1/folio?limit=1000&onlyExtras=true&roomCode=2%2015",
            "/CAD/property/H1/folio?limit=1000&folioCode=2%2015" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.primera);
        m_servidor = std::make_unique<HttpTestServer>();
        m_servidor->reply(HttpTestServer::answer(200, lista(0, {})));
        Param.lURLServidorPMS = m_servidor->url();
        Param.lBusquedaRapidaPMSCloud = c.rapida;
        DesvioPMS = c.desvio;
        consulta(QStringLiteral("2 15"));
        EXPECT_EQ(objetivos(),
            (QStringList { QString::fromLatin1(c.primera), QString::fromLatin1(c.segunda) }));
    }
}

// The test mode tells each folio's credit as it is written.
TEST_P(ConsultaPension, TheTestModeTellsTheCredit)
{
    nube();
    Param.lTest = QStringLiteral("1");
    m_servidor->reply(HttpTestServer::answer(200,
        lista(1,
            R"({"id": 5, "code": "215", "reservationRoomStaySummary": {"id": 8,
                "hasCredit": null, "creditAvailable": "null"}})")));
    consulta(QStringLiteral("215"));
    EXPECT_EQ(avisos,
        (QStringList { QStringLiteral("KUZ: Tiene Credito: 0"),
            QStringLiteral("KUZ: Credito Disponible: null"),
            QStringLiteral("KUZ: Lo pongo a 0") }));
    avisos.clear();
    Param.lLimiteCredito = QStringLiteral("0");
    consulta(QStringLiteral("215"));
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Credito: ") });
}

KUZ_INSTANTIATE_DB_TEST(ConsultaPension);

// Two terminals writing the same code at once: the second waits behind the first's lock row and
// updates its row instead of adding one.
class ConsultaPensionRace : public test::DbTest
{
};

TEST_P(ConsultaPensionRace, TwoTerminalsLookingOneCodeUpLeaveOneRow)
{
    FilaPension f;
    f.habitacion = QStringLiteral("215");
    f.nombre = QStringLiteral("Ana Ruiz");
    f.id = 77;
    f.reserva = 9001;
    f.servicios = QStringLiteral("AD");
    f.pax = 2;
    FilaPension otra = f;
    otra.nombre = QStringLiteral("Eva Sanz");
    platform::Status otro = platform::Status::failure(QStringLiteral("no ha corrido"));
    std::thread hilo;
    {
        platform::Transaction tx(db());
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        const platform::Status st = hotel::EscribeFilaPension(db(), f);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        hilo
            = otroTerminal([&](platform::Db &db2) { otro = hotel::EscribeFilaPension(db2, otra); });
        ASSERT_TRUE(tx.commit().ok());
    }
    hilo.join();
    ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
    EXPECT_EQ(filas({ "SELECT COUNT(*), MAX(NOMBRE1) FROM PMS_LOBHABIT" }),
        QStringList { QStringLiteral("1|Eva Sanz") });
}

KUZ_INSTANTIATE_DB_TEST(ConsultaPensionRace);

} // namespace
