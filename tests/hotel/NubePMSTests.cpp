// The cloud side of the rooms against a test server standing in for the cloud PMS, its second
// address and the room-list service: the addresses and credentials of every request, what a
// refusal or silence does to the cache, each source's rows, and the cloud lookups' answers.
#include "NubePMSFixture.h"

#include "hotel/CacheHabitaciones.h"
#include "hotel/EnlaceHotel.h"
#include "hotel/NubePMS.h"
#include "platform/forms/Modal.h"
#include "terminal/Globals.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

using namespace kuz;
using namespace kuz::terminal;
using hotel::kHabitacionInexistente;
using test::HttpTestServer;
using test::kAvisoSinConexion;
using test::kClave;

namespace {

// Parameterised through DbTest: the tests written on it run only through the instantiation at the
// end of the namespace. NubePMSPrueba extends it with the test mode's traces.
class NubePMS : public test::NubePMSTest
{
protected:
    // Every request as "target ¦ Content-Type ¦ Authorization".
    QStringList peticiones() const
    {
        // The requests stay in the order they are listed by the server, so one comparison checks
        // their number, order, address and headers. The pieces are joined as bytes and decoded
        // together, because the separator takes two bytes in UTF-8.
        QStringList out;
        for (const auto &r : m_servidor->requests())
            out << QString::fromUtf8(
                r.target + " ¦ " + r.header("Content-Type") + " ¦ " + r.header("Authorization"));
        return out;
    }
};

// The folio list of the examples: a stay with credit; a folio without room nor stay; a stay
// whose credit is no number; a folio without id.
const QByteArray kListaFolios = R"({"count": 1500, "list": [
  {"id": 501, "code": "F501", "name": "Folio Gil", "room": {"code": "807"},
   "reservationRoomStaySummary": {"reservationId": 4711, "guest": "Luis Gil",
     "arrival": "2026-03-14", "departure": "2026-03-31T12:00:00", "adult": 3,
     "board": {"code": "MP", "name": "Media pensión"}, "hasCredit": true,
     "creditAvailable": 2500000}},
  {"id": 502, "code": "F502", "name": "Grupo O'Neil", "room": null, "folioCode": null,
   "reservationRoomStaySummary": null},
  {"id": 503, "code": "F503", "name": "Ana", "room": {"code": "808"}, "folioCode": "808A",
   "reservationRoomStaySummary": {"reservationId": 12, "guest": "Ana Sanz",
     "arrival": "2026-03-15", "departure": "2026-03-16", "adult": 2,
     "board": {"code": "AD", "name": "Alojamiento"}, "hasCredit": null,
     "creditAvailable": "abc"}},
  {"id": 0, "code": "F504", "name": "Sin id", "room": {"code": "809"}, "folioCode": "809",
   "reservationRoomStaySummary": {"reservationId": 13, "guest": "Pau",
     "arrival": "2026-03-15", "departure": "2026-03-17", "adult": 1,
     "board": {"code": "SA", "name": "Solo"}, "hasCredit": false, "creditAvailable": 300000}}
]})";

// A readable list with nothing in it: a lookup that gets it goes on to its second request, while a
// whole-list load just ends with an empty cache.
const QByteArray kListaVacia = R"({"count": 0, "list": []})";

// Drops the answer, for the tables that look only at requests, notices and cache. The answers
// themselves are checked in the lookup tests further down.
void consultaHabitacion(const char *texto)
{
    (void)hotel::nube::ConsultaHabitacionPMSCloud(QString::fromUtf8(texto), 1);
}
void consultaFolio(const char *texto)
{
    (void)hotel::nube::ConsultaFolioPMSCloud(QString::fromUtf8(texto), 1);
}

// One call under one combination of settings: `rapida` goes to lBusquedaRapidaPMSCloud and
// `desvio` to DesvioPMS. `esperadas` holds all the requests of the call in order, so an extra
// request fails the case as a wrong one does.
struct CasoDireccion
{
    const char *nombre;
    std::function<void()> llama;
    int rapida;
    bool desvio;
    int cabecera; // lNoEsPCWindows10
    QStringList esperadas;
};

// A lookup asks twice when the first list is empty: with its own filter, then by folio code with
// another content type. The hotel and path of each request depend on the diversion and the quick
// search together, and not in the same way for both lookups, so the combinations are spelled out
// one by one.
TEST_P(NubePMS, EveryRequestGoesToItsAddressWithItsCredentials)
{
    // The same credential is expected whether lNoEsPCWindows10 is 0 or 1: the setting may change
    // how the header is made, not what the service receives.
    const QString basic = QString::fromLatin1(test::basicEsperado());
    const QString json = QStringLiteral(" ¦ application/json ¦ ") + basic;
    const QString textoJson = QStringLiteral(" ¦ text/json ¦ ") + basic;
    const QString base = QStringLiteral("/CAD/property/");
    // With diversion and quick search both on, the first request of either lookup goes to H9
    // without "/pos"; the second has "/pos" but goes to H9 for a room and to H1 for a folio. With
    // diversion alone the second goes back to H1. The second address and the room-list service
    // stay on H1 even when diverted. Codes are percent-encoded: "10 1" travels as "10%201" and
    // "F&1" as "F%261", which would otherwise split the query.
    const std::vector<CasoDireccion> casos = {
        { "room, no quick search", [] { consultaHabitacion("10 1"); }, 0, false, 0,
            { base + "H1/folio?limit=1000&onlyExtras=true&roomCode=10%201" + json,
                base + "H1/folio?limit=1000&folioCode=10%201" + textoJson } },
        { "room, ready-made header", [] { consultaHabitacion("101"); }, 0, false, 1,
            { base + "H1/folio?limit=1000&onlyExtras=true&roomCode=101" + json,
                base + "H1/folio?limit=1000&folioCode=101" + textoJson } },
        { "room, diverted", [] { consultaHabitacion("101"); }, 0, true, 0,
            { base + "H9/folio?limit=1000&onlyExtras=true&roomCode=101" + json,
                base + "H1/folio?limit=1000&folioCode=101" + textoJson } },
        { "room, quick search", [] { consultaHabitacion("101"); }, 1, false, 0,
            { base + "H1/folio/pos?limit=1000&onlyExtras=true&roomCode=101" + json,
                base + "H1/folio/pos?limit=1000&folioCode=101" + textoJson } },
        { "room, quick search diverted", [] { consultaHabitacion("101"); }, 1, true, 0,
            { base + "H9/folio?limit=1000&onlyExtras=true&roomCode=101" + json,
                base + "H9/folio/pos?limit=1000&folioCode=101" + textoJson } },
        { "folio, quick search diverted", [] { consultaFolio("F&1"); }, 1, true, 1,
            { base + "H9/folio?limit=1000&onlyExtras=true&folioCode=F%261" + json,
                base + "H1/folio/pos?limit=1000&folioCode=F%261" + textoJson } },
        { "folio, diverted", [] { consultaFolio("F1"); }, 0, true, 0,
            { base + "H9/folio?limit=1000&onlyExtras=true&folioCode=F1" + json,
                base + "H1/folio?limit=1000&folioCode=F1" + textoJson } },
        { "refresh, quick search diverted", [] { hotel::nube::ActualizaHabitacionesPMS(); }, 1,
            true, 0, { base + "H9/folio/pos?limit=1000&onlyExtras=true" + textoJson } },
        { "first loader, diverted", [] { hotel::nube::CargaFoliosPMSCloud(); }, 0, true, 0,
            { base + "H9/folio?limit=1000&onlyExtras=true" + json } },
        { "second address, diverted", [] { hotel::nube::CargaFoliosPMSCloudFijo(); }, 1, true, 0,
            { "/blanco" + base + "H1/folio?limit=1000" + textoJson } },
        { "room-list service", [] { hotel::nube::CargaHabitacionesPMSOracle(); }, 1, true, 1,
            { QStringLiteral("/habs?hotel=H1&room=0 ¦ text/json ¦ Token abc") } },
    };
    for (const CasoDireccion &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new server has no requests recorded yet, so each case sees only its own. Its address
        // is new too, which is why the three service addresses are set again below.
        m_servidor = std::make_unique<HttpTestServer>();
        // The empty list is what drives the lookups to their second request; with a folio in it
        // only the first address would be seen.
        m_servidor->reply(HttpTestServer::answer(200, kListaVacia));
        Param.lURLServidorPMS = m_servidor->url();
        Param.lURLServidorPMSBlanco = m_servidor->url() + QStringLiteral("/blanco");
        Param.lURLServicioTakhysGetHabs = m_servidor->url() + QStringLiteral("/habs");
        Param.lBusquedaRapidaPMSCloud = c.rapida;
        Param.lNoEsPCWindows10 = c.cabecera;
        DesvioPMS = c.desvio;
        c.llama();
        EXPECT_EQ(peticiones(), c.esperadas);
    }
}

// Compares the hand-made encoder with Qt's, then covers what plain ASCII cannot show. "ñ" is the
// byte F1, which gives "8Q=="; encoded as UTF-8 it would be two bytes and give "w7E=".
TEST(NubePMSBase64, ReadyMadeCredentialIsTheAnsiBytesOnOneLine)
{
    EXPECT_EQ(hotel::nube::CodificaBase64(QStringLiteral("usuario:clave-secreta")),
        QString::fromLatin1(QByteArray("usuario:clave-secreta").toBase64()));
    // "ñ" is one byte in the ANSI code page; a long text stays on one line.
    EXPECT_EQ(hotel::nube::CodificaBase64(QStringLiteral("ñ")), QStringLiteral("8Q=="));
    // 100 bytes encode to 136 characters, longer than the 76 at which MIME encoders break lines. A
    // line break inside an HTTP header value would spoil the request.
    const QString largo = hotel::nube::CodificaBase64(QString(100, u'x'));
    EXPECT_FALSE(largo.contains(u'\n'));
    // Qt's decoder skips characters outside the alphabet by default, so this round trip alone
    // would not notice a line break; the check above does.
    EXPECT_EQ(QByteArray::fromBase64(largo.toLatin1()), QByteArray(100, 'x'));
}

// Where the message handler writes; null means nothing is recorded. It is a global because Qt
// takes a plain function as handler, which cannot carry the test's own list.
QStringList *g_lineas = nullptr;
std::mutex g_lineasMutex;
// Qt calls the handler on whichever thread logs, so the list is written under the mutex.
void anotaLinea(QtMsgType, const QMessageLogContext &, const QString &m)
{
    std::lock_guard lock(g_lineasMutex);
    if (g_lineas)
        *g_lineas << m;
}

// `avisa` tells whether the call shows the no-connection notice itself when the service refuses
// it.
struct CasoRechazo
{
    const char *nombre;
    std::function<void()> llama;
    bool avisa;
};

// A refusal or no answer: one request, one notice (none from the folio lookup), the cache as
// it was, and the password in no log line.
TEST_P(NubePMS, RefusedOrUnreachableServiceLeavesTheCacheAsItWas)
{
    // The folio lookup is the one call that stays quiet on failure. The room-list service tells a
    // refusal itself, but hands a broken connection back to its caller, an exception worked out
    // inside the loop.
    const std::vector<CasoRechazo> casos = {
        { "room lookup", [] { consultaHabitacion("807"); }, true },
        { "folio lookup", [] { consultaFolio("F501"); }, false },
        { "refresh", [] { hotel::nube::ActualizaHabitacionesPMS(); }, true },
        { "first loader", [] { hotel::nube::CargaFoliosPMSCloud(); }, true },
        { "second address", [] { hotel::nube::CargaFoliosPMSCloudFijo(); }, true },
        // No answer at all comes back to the occupied-rooms dialog, which tells it.
        { "room-list service", [] { hotel::nube::CargaHabitacionesPMSOracle(); }, true },
    };
    cacheaPrevia();
    // Taken once and compared after each call, so a change made by one case would also show in
    // those that follow.
    const QStringList previa = cache();
    QStringList lineas;
    g_lineas = &lineas;
    // The previous handler is kept to be put back; from here on each message goes to `lineas`
    // instead of the usual output.
    const QtMessageHandler anterior = qInstallMessageHandler(anotaLinea);
    // The 500 carries a folio list that could be stored: an unchanged cache then proves that the
    // status is looked at before the body. The third reply closes the connection without any HTTP
    // status.
    for (const HttpTestServer::Reply &respuesta : { HttpTestServer::answer(401, "no"),
             HttpTestServer::answer(500, kListaFolios), HttpTestServer::closeWithoutAnswer() })
        for (const CasoRechazo &c : casos) {
            SCOPED_TRACE(testing::Message()
                << c.nombre << ", status " << respuesta.status << ", mode " << int(respuesta.mode));
            m_servidor = std::make_unique<HttpTestServer>();
            m_servidor->reply(respuesta);
            Param.lURLServidorPMS = m_servidor->url();
            Param.lURLServidorPMSBlanco = m_servidor->url();
            Param.lURLServicioTakhysGetHabs = m_servidor->url();
            m_avisos.clear();
            c.llama();
            // One request, even for the lookups: the second one is for an empty list, not for a
            // failure.
            EXPECT_EQ(m_servidor->requests().size(), 1);
            // A notice is expected unless the case has none or the room-list service got no answer
            // at all. The name is compared with a std::string so that the text counts and not the
            // pointer.
            const bool avisa = c.avisa
                && !(respuesta.mode != HttpTestServer::Reply::Mode::Answer
                    && c.nombre == std::string("room-list service"));
            EXPECT_EQ(m_avisos, avisa ? QStringList { kAvisoSinConexion } : QStringList {});
            EXPECT_EQ(cache(), previa);
        }
    // Nobody listening at all.
    Param.lURLServidorPMS = QStringLiteral("http://127.0.0.1:%1").arg(HttpTestServer::closedPort());
    m_avisos.clear();
    // Room 807 is in the cache at this point, yet the answer is that it does not exist: after a
    // failed request the lookup does not fall back on the old row.
    EXPECT_EQ(
        *hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1), kHabitacionInexistente);
    EXPECT_EQ(m_avisos, QStringList { kAvisoSinConexion });
    // The handler goes first and the list after it, so no line arrives for a list about to
    // disappear with the test.
    qInstallMessageHandler(anterior);
    g_lineas = nullptr;
    // Without at least one recorded line the loop below would pass while checking nothing.
    EXPECT_FALSE(lineas.isEmpty());
    for (const QString &l : lineas) {
        EXPECT_FALSE(l.contains(test::kClave)) << l.toStdString();
        // The first six characters are "Basic "; what is left is the encoded user and password, as
        // easy to read back as the plain text.
        EXPECT_FALSE(l.contains(QString::fromLatin1(test::basicEsperado().mid(6))))
            << l.toStdString();
    }
    for (const QString &a : m_avisos)
        EXPECT_FALSE(a.contains(test::kClave));
}

// A server that accepts and never answers must end like a refusal: notice shown, cache untouched.
// Both a lookup and a whole-list load are tried, since each has to apply the time-out.
TEST_P(NubePMS, SilentServiceIsNoAnswerWithinTheSiteTimeOut)
{
    m_servidor->reply(HttpTestServer::silent());
    // Milliseconds: the two calls should wait about 0.8 s in all. The limit of 10 s checked below
    // leaves room for a slow machine and is still shorter than a single wait of 15 s.
    Param.lTimeOutPMS = 400;
    cacheaPrevia();
    const QStringList previa = cache();
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(
        *hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1), kHabitacionInexistente);
    hotel::nube::CargaFoliosPMSCloud();
    // Far below the 15 s the service would be given without the setting.
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_EQ(m_avisos, (QStringList { kAvisoSinConexion, kAvisoSinConexion }));
    EXPECT_EQ(cache(), previa);
}

// One load of a whole list: the credit setting as the text stored in Param, the body answered with
// status 200, and the complete cache expected afterwards in the format of cache().
struct CasoLista
{
    const char *nombre;
    std::function<void()> carga;
    const char *limiteCredito;
    QByteArray respuesta;
    QStringList filas;
};

// The same four folios go through three loaders that read them differently, so a change in one
// must not be copied to the others without a look at this table. Common to them: an arrival or
// departure with a time keeps only its date, and "O'Neil" checks that a quote in a name reaches
// the database intact.
TEST_P(NubePMS, EachSourceStoresItsRowsAndNothingElse)
{
    // This service has its own format, an array of rooms with neither folio, board nor credit; the
    // expected rows therefore carry 0 for ID, guests and credit, and an empty board.
    const QByteArray servicio = R"([
      {"habitacion": "807", "nombre1": "Luis O'Gil", "entrada": "2026-03-14",
       "salida": "2026-03-31"},
      {"habitacion": "808", "nombre1": "Ana", "entrada": "2026-03-15T00:00:00",
       "salida": "2026-03-16"}])";
    // Takes the room's code, or the folio's own when it has no room: F502 is stored under "F502".
    // Without stay the folio's name is used and both dates are the clock's, 15 March. A folio with
    // id 0 is stored too. Board is the code, "MP".
    const auto refresco = [] { hotel::nube::ActualizaHabitacionesPMS(); };
    // Like the refresh, with two differences: the folio with id 0 is left out, and with credit
    // limits on, a folio without stay or with a null "hasCredit" counts as having credit, 1
    // instead of 0.
    const auto primera = [] { hotel::nube::CargaFoliosPMSCloud(); };
    // Stores under "folioCode", or "ERR" when that is null or absent, so folio 501 loses its room
    // 807 here. A folio without stay is "NO EXISTE" with empty dates. Board is the name, not the
    // code, and the credit is fixed: flag 0, amount 1.
    const auto fija = [] { hotel::nube::CargaFoliosPMSCloudFijo(); };
    const auto oracle = [] { hotel::nube::CargaHabitacionesPMSOracle(); };
    // The amounts sent are divided by a million: 2500000 is stored as 2.5000 and 300000 as 0.3000,
    // the latter even though its "hasCredit" is false. Text such as "abc" gives 0. With credit
    // limits off, the refresh and the first loader write 0 for both credit columns, whatever was
    // sent.
    const std::vector<CasoLista> casos = {
        { "refresh, credit limits", refresco, "1", kListaFolios,
            { "807|O|Luis Gil|501|501|0|2026-03-14|2026-03-31|MP|3|1|2.5000",
                "F502|O|Grupo O'Neil|502|502|0|2026-03-15|2026-03-15||0|0|0.0000",
                "808|O|Ana Sanz|503|503|0|2026-03-15|2026-03-16|AD|2|0|0.0000",
                "809|O|Pau|0|0|0|2026-03-15|2026-03-17|SA|1|0|0.3000" } },
        { "refresh, no credit limits", refresco, "0", kListaFolios,
            { "807|O|Luis Gil|501|501|0|2026-03-14|2026-03-31|MP|3|0|0.0000",
                "F502|O|Grupo O'Neil|502|502|0|2026-03-15|2026-03-15||0|0|0.0000",
                "808|O|Ana Sanz|503|503|0|2026-03-15|2026-03-16|AD|2|0|0.0000",
                "809|O|Pau|0|0|0|2026-03-15|2026-03-17|SA|1|0|0.0000" } },
        { "refresh, a reply that is no folio list", refresco, "1", "<html>Hola</html>", {} },
        { "first loader, credit limits", primera, "1", kListaFolios,
            { "807|O|Luis Gil|501|501|0|2026-03-14|2026-03-31|MP|3|1|2.5000",
                "F502|O|Grupo O'Neil|502|502|0|2026-03-15|2026-03-15||0|1|0.0000",
                "808|O|Ana Sanz|503|503|0|2026-03-15|2026-03-16|AD|2|1|0.0000" } },
        { "first loader, no credit limits", primera, "0", kListaFolios,
            { "807|O|Luis Gil|501|501|0|2026-03-14|2026-03-31|MP|3|0|0.0000",
                "F502|O|Grupo O'Neil|502|502|0|2026-03-15|2026-03-15||0|0|0.0000",
                "808|O|Ana Sanz|503|503|0|2026-03-15|2026-03-16|AD|2|0|0.0000" } },
        { "first loader, an empty list", primera, "1", kListaVacia, {} },
        { "second address", fija, "1", kListaFolios,
            { "ERR|O|Luis Gil|501|501|0|2026-03-14|2026-03-31|Media pensión|3|0|1.0000",
                "ERR|O|NO EXISTE|502|502|0||||0|0|1.0000",
                "808A|O|Ana Sanz|503|503|0|2026-03-15|2026-03-16|Alojamiento|2|0|1.0000",
                "809|O|Pau|0|0|0|2026-03-15|2026-03-17|Solo|1|0|1.0000" } },
        { "room-list service", oracle, "1", servicio,
            { "807|O|Luis O'Gil|0|0|0|2026-03-14|2026-03-31||0|0|0.0000",
                "808|O|Ana|0|0|0|2026-03-15|2026-03-16||0|0|0.0000" } },
    };
    for (const CasoLista &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT"));
        // The old row must be gone after each load. An empty expected list thus proves that a list
        // without folios, and even a status 200 with a page that is no list, empties the cache,
        // and without a notice.
        cacheaPrevia();
        m_servidor->reply(HttpTestServer::answer(200, c.respuesta));
        Param.lLimiteCredito = QString::fromUtf8(c.limiteCredito);
        m_avisos.clear();
        c.carga();
        EXPECT_EQ(cache(), c.filas);
        EXPECT_EQ(m_avisos, QStringList {});
    }
}

// Follows the ways the room-list load can fail. They differ in who tells the user, the load itself
// or its caller, and in whether the old rows survive; only the service's own error, the last one,
// loses them.
TEST_P(NubePMS, RoomListServiceErrorsAndMissingAuthorization)
{
    cacheaPrevia();
    const QStringList previa = cache();

    // Without its authorization nothing is asked and the list stays.
    Param.lAuthServicioPMSOracle.clear();
    hotel::nube::CargaHabitacionesPMSOracle();
    EXPECT_TRUE(m_servidor->requests().isEmpty());
    EXPECT_EQ(m_avisos, QStringList { kAvisoSinConexion });
    EXPECT_EQ(cache(), previa);

    // A room that cannot be read ends the load and comes back to the dialog, which tells it:
    // the previous list stays whole.
    Param.lAuthServicioPMSOracle = QStringLiteral("Token abc");
    // In the first body room 901 is good and 902 has a date that cannot be read: a load that wrote
    // row by row would leave 901 behind. The second is an object where an array is expected, the
    // third no JSON. The three give the same error text.
    for (const QByteArray &mala :
        { QByteArray(R"([{"habitacion": "901", "nombre1": "A", "entrada": "2026-03-15",
                         "salida": "2026-03-16"}, {"habitacion": "902", "nombre1": "B",
                         "entrada": "mañana", "salida": "2026-03-16"}])"),
            QByteArray(R"({"habitacion": "901"})"), QByteArray("no es json") }) {
        SCOPED_TRACE(mala.toStdString());
        m_avisos.clear();
        m_servidor->reply(HttpTestServer::answer(200, mala));
        const platform::Status st = hotel::nube::CargaHabitacionesPMSOracle();
        EXPECT_EQ(st.error(),
            QStringLiteral("La respuesta del servicio de habitaciones no se puede leer"));
        EXPECT_EQ(m_avisos, QStringList {});
        EXPECT_EQ(cache(), previa);
    }

    // No answer comes back too; a certificate the client refuses carries its own code, for the
    // dialog's privileges notice.
    HttpTestServer seguro { HttpTestServer::Tls {} };
    seguro.reply(HttpTestServer::answer(200, "[]"));
    for (const bool https : { false, true }) {
        SCOPED_TRACE(https ? "a certificate nobody vouches for" : "closed port");
        m_avisos.clear();
        // Put back right after the call, since the last part of the test needs the working address
        // again.
        const QString antes = Param.lURLServicioTakhysGetHabs;
        Param.lURLServicioTakhysGetHabs = https
            ? seguro.url() + QStringLiteral("/habs")
            : QStringLiteral("http://127.0.0.1:%1/habs").arg(HttpTestServer::closedPort());
        const platform::Status st = hotel::nube::CargaHabitacionesPMSOracle();
        Param.lURLServicioTakhysGetHabs = antes;
        EXPECT_FALSE(st.ok());
        // Checked both ways: the refused certificate must carry the code and the closed port must
        // not, or the dialog would speak of privileges for a plain lack of connection.
        EXPECT_EQ(st.code() == hotel::nube::kFalloSeguridadHttps, https) << st.code().toStdString();
        EXPECT_EQ(m_avisos, QStringList {});
        EXPECT_EQ(cache(), previa);
    }

    // The service's own error: told, and the cache left empty.
    m_avisos.clear();
    // The error comes inside an answer with status 200, in the first element of the array, so the
    // status alone cannot tell it from a list of rooms.
    m_servidor->reply(HttpTestServer::answer(200, R"([{"Error": true}])"));
    hotel::nube::CargaHabitacionesPMSOracle();
    EXPECT_EQ(m_avisos, QStringList { QStringLiteral("Error comunicación: Error: true") });
    EXPECT_EQ(cache(), QStringList {});
}

// One lookup. `respuestas` also fixes how many requests are expected, one for each entry, and
// `respuesta` is the text returned to the caller, the guest's name with the reservation in
// brackets.
struct CasoConsulta
{
    const char *nombre;
    bool cacheada; // room 807 cached before
    const char *limiteCredito;
    int rapida;
    bool folio; // the folio lookup
    const char *texto;
    QList<QByteArray> respuestas; // first request, then the retry
    QString respuesta;
    QStringList filas; // HABITACION|NOMBRE1|ID|RESERVA|Tiene_Credito|Credito_disponible
};

// The count stays 1 even around two folios; the cases with two still expect both to be stored, so
// the lookups must go by the list and not by the count.
QByteArray lista(const QByteArray &folios)
{
    return R"({"count": 1, "list": [)" + folios + "]}";
}
// Fills the marks one after another; "%2" occurs twice, so the folio's name follows from its code.
// A null `habitacion` gives a room that is null. `credito` is raw JSON put in last, so its text is
// not searched for marks; the values before it must not contain any.
QByteArray folio(int id, const char *codigo, const char *habitacion, const char *huesped,
    int reserva, const char *credito = R"("hasCredit": true, "creditAvailable": 2500000)")
{
    return QByteArray(R"({"id": %1, "code": "%2", "name": "Folio %2", "room": %3,
      "reservationRoomStaySummary": {"reservationId": %4, "guest": "%5", %6}})")
        .replace("%1", QByteArray::number(id))
        .replace("%2", codigo)
        .replace("%3", habitacion ? "{\"code\": \"" + QByteArray(habitacion) + "\"}" : "null")
        .replace("%4", QByteArray::number(reserva))
        .replace("%5", huesped)
        .replace("%6", credito);
}

// A lookup writes the folios received into the cache and then answers by searching it for the text
// typed. The answer can therefore differ from what was received, as with F88: its row is stored
// with an empty room, the search for "F88" does not find it, and the folio is reported as not
// existing.
TEST_P(NubePMS, CloudLookupsWriteTheirFoliosAndAnswerFromTheCache)
{
    // The typed " 807 " is trimmed, while the guest is stored with its blanks and trimmed only in
    // the answer. For a room not cached both folios are inserted and the first answers; for a
    // cached one each folio updates the same row, so the second is left. Folio 4455 has no room
    // and is stored under its code; coming from the second request it gets the credit flag 1
    // although "hasCredit" is false. Under quick search folio 807 keeps its own code instead of
    // its room 101.
    const std::vector<CasoConsulta> casos = {
        { "one folio", false, "1", 0, false, " 807 ",
            { lista(folio(501, "F501", "807", "  Luis Gil ", 4711)) }, "Luis Gil (4711)",
            { "807|  Luis Gil |501|4711|1|2.5000" } },
        { "two folios of a room not cached", false, "1", 0, false, "807",
            { lista(folio(601, "F601", "807", "Uno", 1) + ","
                + folio(602, "F602", "807", "Dos", 2, R"("hasCredit": null)")) },
            "Uno (1)", { "807|Uno|601|1|1|2.5000", "807|Dos|602|2|0|0.0000" } },
        { "two folios of a cached room: the later one stays", true, "1", 0, false, "807",
            { lista(
                folio(601, "F601", "807", "Uno", 1) + "," + folio(602, "F602", "807", "Dos", 2)) },
            "Dos (2)", { "807|Dos|602|2|1|2.5000" } },
        { "no credit limits", false, "0", 0, false, "807",
            { lista(folio(501, "F501", "807", "Luis Gil", 4711)) }, "Luis Gil (4711)",
            { "807|Luis Gil|501|4711|0|0.0000" } },
        { "a number that is a folio code", false, "1", 0, false, "4455",
            { kListaVacia,
                lista(folio(70, "4455", nullptr, "Eva Ruiz", 90, R"("hasCredit": false)")) },
            "Eva Ruiz (90)", { "4455|Eva Ruiz|70|90|1|0.0000" } },
        { "nothing anywhere", false, "1", 0, false, "999", { kListaVacia, kListaVacia },
            kHabitacionInexistente, {} },
        { "replies that are no folio list", false, "1", 0, false, "999",
            { "<html>Mantenimiento</html>", "" }, kHabitacionInexistente, {} },
        { "folio without room, no quick search", false, "1", 0, true, "F88",
            { lista(folio(88, "F88", nullptr, "Sin Sala", 5)) }, kHabitacionInexistente,
            { "|Sin Sala|88|5|1|2.5000" } },
        { "folio, quick search: its own code; an update takes the folio's name", true, "1", 1, true,
            "807", { lista(folio(89, "807", "101", "Huésped", 6, R"("creditAvailable": "null")")) },
            "Folio 807 (6)", { "807|Folio 807|89|6|0|0.0000" } },
        { "folio without stay", false, "1", 0, true, "F90",
            { lista(R"({"id": 90, "code": "F90", "name": "Congreso", "room": {"code": "F90"},
                        "reservationRoomStaySummary": null})") },
            " (0)", { "F90||90|0|1|0.0000" } },
    };
    for (const CasoConsulta &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM PMS_LOBHABIT"));
        if (c.cacheada)
            cacheaPrevia();
        m_servidor = std::make_unique<HttpTestServer>();
        // Queued, not set as a fixed reply: the first request and the second each take their own
        // answer.
        for (const QByteArray &r : c.respuestas)
            m_servidor->enqueue(HttpTestServer::answer(200, r));
        Param.lURLServidorPMS = m_servidor->url();
        Param.lLimiteCredito = QString::fromUtf8(c.limiteCredito);
        Param.lBusquedaRapidaPMSCloud = c.rapida;
        m_avisos.clear();
        const QString texto = QString::fromUtf8(c.texto);
        auto r = c.folio ? hotel::nube::ConsultaFolioPMSCloud(texto, 1)
                         : hotel::nube::ConsultaHabitacionPMSCloud(texto, 1);
        // The value is read on the next line, so a failed result has to end the test here.
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(*r, c.respuesta);
        EXPECT_EQ(m_servidor->requests().size(), c.respuestas.size());
        QStringList filas;
        auto q = db().query(QStringLiteral("SELECT HABITACION, NOMBRE1, ID, RESERVA, "
                                           "Tiene_Credito, Credito_disponible, ESTADO, IDFOLIO "
                                           "FROM PMS_LOBHABIT ORDER BY IdFila"));
        ASSERT_TRUE(q.ok()) << q.error().toStdString();
        for (const QSqlRecord &f : *q) {
            // Checked here and left out of the joined text, as they are the same for all rows:
            // state occupied, and IDFOLIO equal to ID. The second also holds after an update,
            // where both must move on from the 77 of the cached row.
            EXPECT_EQ(f.value(6).toString(), QStringLiteral("O"));
            EXPECT_EQ(f.value(7).toInt(), f.value(2).toInt());
            filas << QStringList { f.value(0).toString(), f.value(1).toString(),
                f.value(2).toString(), f.value(3).toString(), f.value(4).toString(),
                platform::Importe::fromVariant(f.value(5), {}).valueOr({}).toSqlText() }
                         .join(u'|');
        }
        EXPECT_EQ(filas, c.filas);
        EXPECT_EQ(m_avisos, QStringList {});
    }
}

// Two folios, the second with its credit null and an adult count that is no number.
const QByteArray kDosFolios = R"({"count": 2, "list": [
  {"id": 501, "code": "F501", "name": "Folio Gil", "room": {"code": "807"},
   "reservationRoomStaySummary": {"reservationId": 4711, "guest": "Luis Gil",
     "arrival": "2026-03-14", "departure": "2026-03-31", "adult": 3, "board": {"code": "MP"},
     "hasCredit": true, "creditAvailable": 2500000}},
  {"id": 503, "code": "F503", "name": "Ana", "room": {"code": "807"},
   "reservationRoomStaySummary": {"reservationId": 12, "guest": "Ana Sanz",
     "arrival": "2026-03-15", "departure": "2026-03-16", "adult": "dos", "board": {"code": "AD"},
     "hasCredit": null, "creditAvailable": null}}
]})";

// The test mode's boxes ("title: text") and log lines, as one sequence of what was shown.
class NubePMSPrueba : public NubePMS
{
protected:
    // Order matters: the base comes first, since it saves the Param that is changed here, and
    // `s_vistos` is set before the two hooks that write through it.
    void SetUp() override
    {
        NubePMS::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Param.lTest = QStringLiteral("1");
        s_vistos = &m_vistos;
        // Stands in for the user: each dialog is noted and accepted at once, otherwise the test
        // would wait on an open box. A dialog that is not a message box is noted with its title
        // alone.
        platform::Modal::script([](QDialog &d) {
            auto *box = qobject_cast<QMessageBox *>(&d);
            *s_vistos << QStringLiteral("box ") + d.windowTitle() + QStringLiteral(": ")
                    + (box ? box->text() : QString());
            d.accept();
        });
        // Only lines with the test mode's prefix are kept; other messages of Qt or the program
        // would make the exact comparisons fail. The lambda captures nothing, as Qt needs a plain
        // function.
        m_previo
            = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
                  if (m.startsWith(QLatin1String("KUZ: ")))
                      *s_vistos << QStringLiteral("log ") + m;
              });
    }
    // The hooks are removed before the pointer they use is cleared, and the base goes last to
    // restore the terminal. If SetUp returned early `m_previo` is null, which makes Qt go back to
    // its default handler.
    void TearDown() override
    {
        qInstallMessageHandler(m_previo);
        platform::Modal::script({});
        s_vistos = nullptr;
        NubePMS::TearDown();
    }
    // What was shown, with the notices of the terminal among it, and never a credential.
    QStringList vistos()
    {
        // Boxes and log lines come first in the order shown, and the notices are added behind
        // them; a notice's place among the boxes is therefore not checked.
        QStringList out = m_vistos;
        for (const QString &a : m_avisos)
            out << QStringLiteral("aviso ") + a;
        for (const QString &v : out)
            EXPECT_FALSE(v.contains(kClave) || v.contains(QLatin1String("Token abc"))
                || v.contains(QLatin1String("Basic ")))
                << v.toStdString();
        // Emptied on reading, so the next call returns only what was shown since this one.
        m_vistos.clear();
        m_avisos.clear();
        return out;
    }
    // The inserts shown, by the row each writes: "<insert ID>".
    QStringList vistosSinSentencias()
    {
        QStringList out;
        for (QString v : vistos()) {
            // A line with the insert followed by " <- " and its values is cut down to the first
            // two values, room and name: "SQL: " plus statement and values becomes "SQL: <insert
            // 807, Luis Gil>". Text before the statement stays, and lines without it pass
            // unchanged.
            const QString insert = hotel::SentenciaFilaCache() + QStringLiteral(" <- ");
            const qsizetype i = v.indexOf(insert);
            if (i >= 0) {
                const QString valores = v.mid(i + insert.size());
                v = v.left(i) + QStringLiteral("<insert ") + valores.section(u',', 0, 1) + u'>';
            }
            out << v;
        }
        return out;
    }
    // Built from the server's own address, so it never has credentials in it, whatever Param
    // holds.
    QString direccion(const QString &resto) const
    {
        return m_servidor->url() + QStringLiteral("/CAD/property/H1") + resto;
    }

    QStringList m_vistos;
    // Static because the handler and the script capture nothing; it points at the list of the
    // running test and is null between tests.
    static inline QStringList *s_vistos = nullptr;
    QtMessageHandler m_previo = nullptr;
};

// Expects the exact sequence of boxes and log lines, so adding, dropping or reordering a trace in
// the lookups breaks it. The room lookup shows its address, status and count; the folio lookup
// shows just the count and the search in the cache.
TEST_P(NubePMSPrueba, TestModeShowsTheStepsOfTheLookups)
{
    // The first folio has its credit, so only the amount is logged. The second has both values
    // null: empty amount, flag 0, and the line saying that it is set to 0.
    m_servidor->enqueue(HttpTestServer::answer(200, kDosFolios));
    EXPECT_EQ(*hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1),
        QStringLiteral("Luis Gil (4711)"));
    // The folios are written inside the cache's lock: their lines go to the log.
    EXPECT_EQ(vistos(),
        QStringList({ "box KUZ: " + direccion("/folio?limit=1000&onlyExtras=true&roomCode=807"),
            "box KUZ: Respuesta:200", "box KUZ: Total registros:2",
            "log KUZ: Credito Disponible: 2500000", "log KUZ: Credito Disponible: ",
            "log KUZ: Tiene Credito: 0", "log KUZ: Lo pongo a 0" }));

    // With credit limits off the trace changes to one line for each folio, empty even for the
    // first, whose reply does carry an amount.
    Param.lLimiteCredito = QStringLiteral("0");
    m_servidor->enqueue(HttpTestServer::answer(200, kDosFolios));
    (void)hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1);
    EXPECT_EQ(vistos(),
        QStringList({ "box KUZ: " + direccion("/folio?limit=1000&onlyExtras=true&roomCode=807"),
            "box KUZ: Respuesta:200", "box KUZ: Total registros:2",
            "log KUZ: Credito: ", "log KUZ: Credito: " }));

    // A folio code: nothing as a room, then the retry finds it with its credit null.
    Param.lLimiteCredito = QStringLiteral("1");
    // The count shown, 0, is that of the first reply. The trace of the second starts with flag 1
    // although "hasCredit" is null, the same default as for folio 4455 above, and its empty amount
    // is set to 0.
    m_servidor->enqueue(HttpTestServer::answer(200, kListaVacia));
    m_servidor->enqueue(HttpTestServer::answer(200,
        lista(folio(
            70, "F70", nullptr, "Eva Ruiz", 90, R"("hasCredit": null, "creditAvailable": "")"))));
    EXPECT_EQ(*hotel::nube::ConsultaFolioPMSCloud(QStringLiteral("F70"), 1),
        QStringLiteral("Eva Ruiz (90)"));
    EXPECT_EQ(vistos(),
        QStringList({ "box KUZ: Número registros: 0", "log KUZ: Tiene Credito: 1",
            "log KUZ: Credito Disponible: ", "log KUZ: Lo pongo a 0",
            "box KUZ: Busco en PMS_LOBHABIT" }));

    // A folio without stay in the first reply; the folio lookup never shows a failure.
    m_servidor->enqueue(HttpTestServer::answer(200,
        R"({"count": 1, "list": [{"id": 90, "code": "F90", "name": "Congreso",
            "room": {"code": "F90"}, "reservationRoomStaySummary": null}]})"));
    (void)hotel::nube::ConsultaFolioPMSCloud(QStringLiteral("F90"), 1);
    EXPECT_EQ(vistos(),
        QStringList({ "box KUZ: Número registros: 1", "log KUZ: Tiene Credito: 1",
            "box KUZ: Busco en PMS_LOBHABIT" }));

    // A refusal: the address shown carries no credentials.
    m_servidor->reply(HttpTestServer::answer(401, "{}"));
    // Puts user and password inside the address itself. The box is expected to show it without
    // them, and vistos() checks the password against everything shown.
    Param.lURLServidorPMS = m_servidor->url().replace(
        QLatin1String("://"), QStringLiteral("://usuario:%1@").arg(kClave));
    EXPECT_EQ(
        *hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1), kHabitacionInexistente);
    EXPECT_EQ(vistos(),
        QStringList({ "box KUZ: " + direccion("/folio?limit=1000&onlyExtras=true&roomCode=807"),
            "box KUZ: Respuesta:401", "aviso " + kAvisoSinConexion }));

    // The same calls with the test mode off must show nothing at all. The address without
    // credentials is put back first, and the fixed reply replaces the 401, which would still give
    // a notice.
    Param.lTest = QStringLiteral("0");
    Param.lURLServidorPMS = m_servidor->url();
    m_servidor->reply(HttpTestServer::answer(200, kDosFolios));
    (void)hotel::nube::ConsultaHabitacionPMSCloud(QStringLiteral("807"), 1);
    (void)hotel::nube::ConsultaFolioPMSCloud(QStringLiteral("F70"), 1);
    EXPECT_EQ(vistos(), QStringList {});
}

// The refresh and the first loader trace each folio alike, field by field, and differ in the
// credit lines and in the wording of the count. The shared parts are kept once and joined in the
// order expected.
TEST_P(NubePMSPrueba, TestModeShowsEachFolioOfTheRefresh)
{
    const QStringList primero = { "log KUZ: regitro: 1", "log KUZ: 501", "log KUZ: room: 807",
        "log KUZ: name: Folio Gil", "log KUZ: arrival: 2026-03-14",
        "log KUZ: departure: 2026-03-31", "log KUZ: adults: 3", "log KUZ: board: MP" };
    // The adult count "dos" is shown as received and then reported as unreadable, but the folio
    // goes on: its credit lines and its insert follow.
    const QStringList segundo = { "log KUZ: regitro: 2", "log KUZ: 503", "log KUZ: room: 807",
        "log KUZ: name: Ana", "log KUZ: arrival: 2026-03-15", "log KUZ: departure: 2026-03-16",
        "log KUZ: adults: dos", "log KUZ: board: AD", "log KUZ: 13 - No se puede leer \"adult\"" };
    // The "SQL:" line shows the insert of the folio before, then comes the folio's own. That is
    // why it names Luis Gil while Ana Sanz is written, and why it is empty for the first folio.
    const QStringList sentencias = { "log KUZ: SQL: <insert 807, Luis Gil>",
        "log KUZ: <insert 807, Ana Sanz>", "log KUZ: OK" };
    // A fixed reply, not a queued one, since several loads below read the same list.
    m_servidor->reply(HttpTestServer::answer(200, kDosFolios));

    hotel::nube::ActualizaHabitacionesPMS();
    EXPECT_EQ(vistosSinSentencias(),
        QStringList({ "box KUZ: " + direccion("/folio?limit=1000&onlyExtras=true"), "box KUZ: 200",
            "box KUZ: 2" })
            + primero
            + QStringList({ "log KUZ: Credito Disponible: 2500000",
                "log KUZ: SQL: ", "log KUZ: <insert 807, Luis Gil>", "log KUZ: OK" })
            + segundo
            + QStringList({ "log KUZ: Tiene Credito: 0", "log KUZ: Credito Disponible: " })
            + sentencias);

    // Without credit limits a single empty "Credito: " line takes the place of the amount and flag
    // lines.
    Param.lLimiteCredito = QStringLiteral("0");
    hotel::nube::CargaFoliosPMSCloud();
    EXPECT_EQ(vistosSinSentencias(),
        QStringList({ "box KUZ: " + direccion("/folio?limit=1000&onlyExtras=true"), "box KUZ: 200",
            "box KUZ: Total registros: 2" })
            + primero
            + QStringList({ "log KUZ: Credito: ", "log KUZ: SQL: ",
                "log KUZ: <insert 807, Luis Gil>", "log KUZ: OK" })
            + segundo + QStringList({ "log KUZ: Credito: " }) + sentencias);
    // Two rows: the folio with the unreadable adult count is kept, and this load replaced the two
    // rows of the refresh instead of adding to them.
    EXPECT_EQ(cache().size(), 2);

    Param.lTest = QStringLiteral("0");
    hotel::nube::ActualizaHabitacionesPMS();
    hotel::nube::CargaFoliosPMSCloud();
    EXPECT_EQ(vistos(), QStringList {});
}

// These two loads show their HTTP status and nothing of addresses, counts or rows. The notice for
// the 404 does not depend on the test mode: with it off the boxes go and the notice remains.
TEST_P(NubePMSPrueba, TestModeShowsOnlyTheStatusOfTheOtherLists)
{
    for (const int prueba : { 1, 0 }) {
        SCOPED_TRACE(prueba);
        Param.lTest = QString::number(prueba);
        // One queued answer for each load, so the first gets the 200 and the second the 404.
        m_servidor->enqueue(HttpTestServer::answer(200, kListaVacia));
        hotel::nube::CargaFoliosPMSCloudFijo();
        m_servidor->enqueue(HttpTestServer::answer(404, "[]"));
        hotel::nube::CargaHabitacionesPMSOracle();
        EXPECT_EQ(vistos(),
            prueba ? QStringList({ "box KUZ: 200", "box KUZ: 404", "aviso " + kAvisoSinConexion })
                   : QStringList({ "aviso " + kAvisoSinConexion }));
    }
}

// A TEST_P belongs to the class it names, so each of the two needs its own instantiation; the
// tests of NubePMS are not run again here through inheritance.
KUZ_INSTANTIATE_DB_TEST(NubePMSPrueba);

KUZ_INSTANTIATE_DB_TEST(NubePMS);

} // namespace
