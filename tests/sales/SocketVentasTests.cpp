// The sales screen's socket to the Cashlogy connector (the busy machine's question, the bounded
// reconnects), the CashDro operation finish over HTTPS, and the screen's cash-machine frame with
// its cancel key.
#include "sales/fKUZ.h"

#include "charging/CajonCashDro.h"
#include "charging/ConectorCashlogy.h"
#include "charging/PanelCajon.h"
#include "data/cierre/CierreMesa.h"
#include "data/lookups/FormasPago.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/ConectorCashlogyFalso.h"
#include "support/DbFixture.h"
#include "support/HttpTestServer.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"
#include "support/RegistroMensajes.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace socket_ventas_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using kuz::platform::Clock;
using kuz::platform::Forms;
using kuz::platform::Modal;
using kuz::test::eur;
using kuz::test::t;

// Must match peticion() byte for byte: ticket 1532, table 12 and 14,50 euros as 1450. The fake
// answers a sale only on these exact bytes, so a value changed there has to change here too.
const QByteArray kVenta = "#C#1532#12#1450#0#0#0#0#1#1#0#0#";

// The one sale the socket tests ask for. Waiter 3 has no field of that value in kVenta, so a
// change to it alone would go unnoticed there.
PeticionCajon peticion()
{
    PeticionCajon p;
    p.efectivo = eur("14,50");
    p.ticket = 1532;
    p.departamento = 1;
    p.camarero = 3;
    p.mesa = QStringLiteral("12");
    return p;
}

// Every message box as "title: text", with its icon and buttons, answered `respuesta`; any
// other dialog is closed.
struct Cajas
{
    // The three lists grow together, one entry per message box, so the same index describes the
    // same box in each.
    QStringList vistas;
    QList<QMessageBox::Icon> iconos;
    QList<QMessageBox::StandardButtons> botones;
    // Read when a box opens, not when the script is installed, so a test can change its answer
    // between two boxes.
    int respuesta = QMessageBox::Ok;

    void instala()
    {
        // The script keeps a pointer to this object, which therefore has to stay alive and in
        // place while dialogs can still open.
        Modal::script([this](QDialog &d) {
            // The object name is what makes the cast below valid: other dialogs need not be a
            // QMessageBox. They leave no entry in the lists either.
            if (d.objectName() == u"MsgBox") {
                auto &m = static_cast<QMessageBox &>(d);
                vistas << m.windowTitle() + QStringLiteral(": ") + m.text();
                iconos << m.icon();
                botones << m.standardButtons();
                d.done(respuesta);
                return;
            }
            d.reject();
        });
    }
};

// Title first, then text, joined with ": " as instala() records them; here the question is the
// title and the reason is the text.
const QString kPregunta = QStringLiteral(
    "DESEA ESPERAR A QUE TERMINE LA OPERACION?: EL CAJÓN ESTA OCUPADO CON OTRA OPERACION");

// A terminal's socket on the fake connector, read by the connector as the screen's handler
// reads it, and greeted.
struct Enlace
{
    // The connector member already exists when this body runs, so the address set here counts only
    // because conecta() reads Param at the time of the call.
    Enlace()
    {
        Param.lIpCajonCashlogy = QStringLiteral("127.0.0.1");
        Param.lPuertoCajonCashlogy = QString::number(falso.puerto());
        // With the connector as context object the connection ends when it is destroyed, so data
        // arriving later cannot reach a dead connector.
        QObject::connect(&socket, &QTcpSocket::readyRead, &conector,
            [this] { conector.llegada(socket.readAll()); });
    }
    // Waits for both ends, the greeting at the fake and the connected state here, and gives up at
    // once if conecta() refuses. The "#I#" it causes opens each later comparison of the received
    // bytes.
    bool saluda()
    {
        return conector.conecta() && falso.esperaRecibido("#I#")
            && QTest::qWaitFor(
                [&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    // The order matters: the connector takes the socket's address, so it comes after it and is
    // destroyed before it, and the fake outlives both.
    test::ConectorCashlogyFalso falso;
    QTcpSocket socket;
    ConectorCashlogy conector { &socket };
};

// ---- the busy machine ----

TEST(SocketVentas, ABusyMachineIsWaitedForWithinTheBoundOrLeftWithE)
{
    struct Caso
    {
        const char *nombre;
        int respuesta;
        QList<QByteArray> respuestas; // the connector's, once the sale is asked
        int limite;
        FinCajon::Tipo tipo;
        QByteArray enviado; // after the greeting
    };
    // The two ways out without payment differ on the wire: running into the bound sends "#!#",
    // while the user's Cancelar sends "#E#". A bound of 1 keeps the silent case short, and 10
    // leaves room for the answers in the others.
    const Caso casos[] = {
        { "Aceptar, then the result", QMessageBox::Ok, { "#ER:BUSY#", "#0#1450#0#" }, 10,
            FinCajon::Pagado, kVenta },
        { "Aceptar, then silence to the bound", QMessageBox::Ok, { "#ER:BUSY#" }, 1,
            FinCajon::Rehusado, kVenta + "#!#" },
        // The machine's late result finds the sale over.
        { "Cancelar", QMessageBox::Cancel, { "#ER:BUSY#", "#0#1450#0#" }, 10, FinCajon::Cancelado,
            kVenta + "#E#" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Cajas cajas;
        cajas.respuesta = c.respuesta;
        cajas.instala();
        Enlace e;
        ASSERT_TRUE(e.saluda());
        // Set up before the sale starts, because EsperaCajon sends the request and waits for its
        // outcome within a single call.
        e.falso.alRecibir(kVenta, c.respuestas);
        CajonCashlogySocket cajon(e.conector);
        const FinCajon fin = EsperaCajon(cajon, peticion(), c.limite);
        EXPECT_EQ(fin.tipo, c.tipo);
        // Stays false in all three cases, the paid one included.
        EXPECT_FALSE(fin.dineroMovido);
        // Bytes travel asynchronously, so the last three have to arrive before the whole is
        // compared: "#E#" after Cancelar, "#!#" at the bound, and for the paid sale the "#0#" that
        // closes kVenta itself.
        EXPECT_TRUE(e.falso.esperaRecibido(c.enviado.right(3)));
        EXPECT_EQ(e.falso.recibido(), "#I#" + c.enviado);
        EXPECT_EQ(cajas.vistas, QStringList { kPregunta });
        EXPECT_EQ(cajas.iconos, QList { QMessageBox::NoIcon });
        EXPECT_EQ(cajas.botones,
            QList<QMessageBox::StandardButtons> { QMessageBox::Ok | QMessageBox::Cancel });
        if (c.tipo != FinCajon::Pagado) {
            EXPECT_FALSE(cajon.visible);
        }
    }
}

// With no sale waiting, the answer only decides "#E#"; the reply moves no flag.
TEST(SocketVentas, ABusyReplyOutsideASaleChangesNoFlag)
{
    for (const int respuesta : { int(QMessageBox::Ok), int(QMessageBox::Cancel) }) {
        Cajas cajas;
        cajas.respuesta = respuesta;
        cajas.instala();
        Enlace e;
        ASSERT_TRUE(e.saluda());
        // Starts as true so that a reply which cleared the flag would show; starting from false,
        // the check below could not tell.
        e.conector.lCobroCashlogyOK = true;
        int abandonos = 0;
        QObject::connect(&e.conector, &ConectorCashlogy::abandonado, [&] { ++abandonos; });
        // Handed straight to the connector, without passing through the fake. The box is answered
        // inside this call, so the flag and the signal count can be checked right after it.
        e.conector.llegada("#ER:BUSY#");
        EXPECT_TRUE(e.conector.lCobroCashlogyOK);
        EXPECT_EQ(abandonos, respuesta == QMessageBox::Cancel ? 1 : 0);
        if (respuesta == QMessageBox::Cancel) {
            EXPECT_TRUE(e.falso.esperaRecibido("#E#"));
        }
        // Flushing and waiting a little gives an unwanted "#E#" time to arrive; without it, the
        // Aceptar case would pass merely by looking too early.
        e.socket.flush();
        QTest::qWait(50);
        EXPECT_EQ(e.falso.recibido(),
            respuesta == QMessageBox::Cancel ? QByteArray("#I##E#") : QByteArray("#I#"));
    }
}

// ---- reconnects ----

// "0", the value of a key never set, names no connector: connecting to it would reach this very
// machine (0.0.0.0).
TEST(SocketVentas, AnUnsetAddressIsNoConnectorToCall)
{
    // The blanks around the last value show that the address is trimmed before it is compared with
    // "0".
    for (const char *ip : { "", "0", " 0 " }) {
        SCOPED_TRACE(ip);
        Enlace e;
        // Has to follow the construction of Enlace, which writes a valid address. The port remains
        // the fake's, so a connection made by mistake could show up there.
        Param.lIpCajonCashlogy = QString::fromLatin1(ip);
        EXPECT_FALSE(e.conector.conecta());
        EXPECT_EQ(e.socket.state(), QAbstractSocket::UnconnectedState);
        // An attempt would need a moment to reach the fake, so nothing received means something
        // only after a wait.
        QTest::qWait(200);
        EXPECT_TRUE(e.falso.recibido().isEmpty());
    }
}

TEST(SocketVentas, ReconnectsOneInFlightAndAtMostOneAnInterval)
{
    Enlace e;
    int intentos = 0;
    // Counts attempts at the moment they start, whether or not they end in a connection.
    QObject::connect(&e.socket, &QAbstractSocket::stateChanged, [&](auto estado) {
        if (estado == QAbstractSocket::ConnectingState)
            ++intentos;
    });
    // Just before the spring change in Madrid: five seconds on, the wall clock reads 03:00:03.
    const QDateTime t0(QDate(2026, 3, 29), QTime(1, 59, 58));
    Clock::set(t0);
    // Waits until this end has noticed the close. While the socket still reads as connected, a
    // reply starts no attempt and the counts below would be wrong.
    auto desconectado = [&] {
        e.falso.cierra();
        return QTest::qWaitFor(
            [&] { return e.socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    };

    // With no interval, only the attempt in flight holds a second one back.
    e.conector.intervaloReconexion = 0;
    // Either reply calls for a reconnect. No wait runs between them, so the second finds the first
    // attempt still in flight and the count stays at 1.
    e.conector.llegada("#XX#");
    e.conector.llegada("#ER:GENERIC#2.01#");
    EXPECT_EQ(intentos, 1);
    ASSERT_TRUE(e.falso.esperaRecibido("#I#"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e.socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    // An open connection is the connector there: no new one.
    e.conector.llegada("#XX#");
    EXPECT_EQ(intentos, 1);

    e.conector.intervaloReconexion = 5;
    Clock::set(t0);
    e.conector.llegada("#XX#"); // connected: nothing, and the last attempt stays t0's
    ASSERT_TRUE(desconectado());
    struct Paso
    {
        const char *nombre;
        QDateTime cuando;
        int intentos;
    };
    // The counts are running totals. The bound is inclusive: 4999 ms is too soon and 5000 ms is
    // enough. The last step is 25 s after the second attempt, well past the interval, but no wait
    // has run since, so that attempt is still in flight and holds it back.
    const Paso pasos[] = {
        { "4.999 s after", t0.addMSecs(4999), 1 },
        { "5 s after, across the change", t0.addSecs(5), 2 },
        { "again, in flight", t0.addSecs(30), 2 },
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nombre);
        Clock::set(p.cuando);
        e.conector.llegada("#XX#");
        EXPECT_EQ(intentos, p.intentos);
    }
    // Proves the tests run in Madrid time; elsewhere the steps would not cross the change. It is
    // the 4.999 s step that needs it: the clock then reads 03:00:02.999, and subtracting wall
    // times would give over an hour and reconnect too early.
    EXPECT_EQ(t0.addSecs(5).time(), QTime(3, 0, 3));
    ASSERT_TRUE(e.falso.esperaRecibido("#I##I#"));
    EXPECT_TRUE(e.falso.esperaConexiones(2));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e.socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    ASSERT_TRUE(desconectado());
    // Within the interval of the last attempt nothing; a clock set back counts as it gone.
    Clock::set(t0.addSecs(6));
    // Six seconds after t0 but only one after the last attempt, which was made at t0 plus 5: the
    // interval runs from the latest attempt, not from the first.
    e.conector.llegada("#XX#");
    EXPECT_EQ(intentos, 2);
    Clock::set(t0.addSecs(-3600));
    // The last attempt now lies 3605 s in the future. If a negative wait counted as within the
    // interval, no reconnect would be made for over an hour.
    e.conector.llegada("#XX#");
    EXPECT_EQ(intentos, 3);
    EXPECT_TRUE(e.falso.esperaRecibido("#I##I##I#"));
}

// A sale that finds the socket down is refused, and reaches out so that the next one goes
// through; within the interval it does not.
TEST(SocketVentas, ASaleWithTheSocketDownReachesOutForTheNext)
{
    // Not greeted on purpose: the first sale has to find the socket down.
    Enlace e;
    const QDateTime t0(QDate(2026, 12, 31), QTime(23, 59, 59));
    Clock::set(t0);
    {
        CajonCashlogySocket cajon(e.conector);
        const FinCajon fin = EsperaCajon(cajon, peticion(), 10);
        EXPECT_EQ(fin.tipo, FinCajon::Rehusado);
        EXPECT_FALSE(fin.dineroMovido);
    }
    ASSERT_TRUE(e.falso.esperaRecibido("#I#"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return e.socket.state() == QAbstractSocket::ConnectedState; }, 5000));
    // The clock still stands at t0, yet this sale goes through: the interval limits new attempts,
    // not the use of an open connection.
    e.falso.alRecibir(kVenta, { "#0#1450#0#" });
    {
        CajonCashlogySocket cajon(e.conector);
        EXPECT_EQ(EsperaCajon(cajon, peticion(), 10).tipo, FinCajon::Pagado);
    }
    e.falso.cierra();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return e.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    // Four seconds is inside the default interval of 5. The clock now reads 00:00:03 of the next
    // year, so comparing times of day alone would take it for a clock set back and reconnect.
    Clock::set(t0.addSecs(4));
    CajonCashlogySocket cajon(e.conector);
    EXPECT_EQ(EsperaCajon(cajon, peticion(), 10).tipo, FinCajon::Rehusado);
    EXPECT_EQ(e.socket.state(), QAbstractSocket::UnconnectedState);
    // The single connection is the one the first sale opened; the last sale neither connects nor
    // sends its request.
    EXPECT_EQ(e.falso.conexiones(), 1);
    EXPECT_EQ(e.falso.recibido(), "#I#" + kVenta);
}

TEST(SocketVentas, TheReconnectIntervalIsASetting)
{
    // Zero is a valid setting and removes the interval, whereas an absent, non-numeric or negative
    // value falls back to 5.
    const std::pair<const char *, int> casos[] = {
        { "", 5 },
        { "[Orbanza]\r\nReconexionConectorSegundos=12\r\n", 12 },
        { "[Orbanza]\r\nReconexionConectorSegundos=0\r\n", 0 },
        { "[Orbanza]\r\nReconexionConectorSegundos=cinco\r\n", 5 },
        { "[Orbanza]\r\nReconexionConectorSegundos=-2\r\n", 5 },
    };
    for (const auto &[ini, segundos] : casos) {
        test::writeIni(ini);
        EXPECT_EQ(IntervaloReconexionConector(), segundos) << ini;
        // The connector takes the setting when it is built, so it is created after the INI is
        // written. A test that sets intervaloReconexion afterwards overrides it.
        QTcpSocket s;
        EXPECT_EQ(ConectorCashlogy(&s).intervaloReconexion, segundos) << ini;
    }
}

// ---- the CashDro operation finish ----

TEST(SocketVentas, FinishingACashDroOperationOverHttps)
{
    // Collects the log from before the first request, for the search for the password at the end.
    test::RegistroMensajes registro;
    test::HttpTestServer web { test::HttpTestServer::Tls {} };
    ServicioWebCashDro s;
    s.base = web.url() + QStringLiteral("/Cashdro3WS/index.php");
    s.usuario = QStringLiteral("caja 1");
    // Holds "&", a blank, "#" and "?", which would each break or cut the query string if sent as
    // they are.
    s.clave = QStringLiteral("s3cr&to #1?");
    s.certificados = web.caFile();
    s.esperaMs = 5000;
    const char *sinConexion = "No hay Conexion con el Cajón, verifique la Red";
    struct Caso
    {
        const char *nombre;
        qint64 id;
        std::optional<test::HttpTestServer::Reply> respuesta; // none: no request
        bool resultado;
        const char *mensaje;
    };
    // Three outcomes: code 1 in a 200 reply is success, any other 200 reply here fails with the
    // message, and an HTTP error fails silently, even when its body says code 1. Only -1 means
    // that there is no operation; -7 is sent like any other number.
    const Caso casos[] = {
        { "no operation", -1, std::nullopt, false, "" },
        { "404", 5, test::HttpTestServer::answer(404, "{\"code\":1}"), false, "" },
        { "500", 5, test::HttpTestServer::answer(500), false, "" },
        { "code 1", 5, test::HttpTestServer::answer(200, "{\"code\":1,\"data\":\"\"}"), true, "" },
        { "code 0", 5, test::HttpTestServer::answer(200, "{\"code\":0,\"data\":\"\"}"), false,
            sinConexion },
        { "a negative code", 5, test::HttpTestServer::answer(200, "{\"code\":-3}"), false,
            sinConexion },
        { "no code", 5, test::HttpTestServer::answer(200, "{\"data\":\"1\"}"), false, sinConexion },
        { "not JSON", 5, test::HttpTestServer::answer(200, "<html>1</html>"), false, sinConexion },
        { "a negative operation", -7, test::HttpTestServer::answer(200, "{\"code\":1}"), true, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The server keeps the requests of earlier cases, so each case checks how many were added.
        const qsizetype antes = web.requests().size();
        if (c.respuesta)
            web.enqueue(*c.respuesta);
        QStringList mensajes;
        EXPECT_EQ(FinalizaOperacionCashDro(s, c.id, [&](const QString &m) { mensajes << m; }),
            c.resultado);
        EXPECT_EQ(t(mensajes.join(u'|')), c.mensaje);
        const auto q = web.requests();
        // Fatal, because with a request missing the checks below would read an earlier case's
        // request, or the last element of an empty list.
        ASSERT_EQ(q.size(), antes + (c.respuesta ? 1 : 0));
        if (!c.respuesta)
            continue;
        // Values percent-encoded, so "&", "#", "?" and blanks of the password stay in it.
        EXPECT_EQ(q.last().target.toStdString(),
            "/Cashdro3WS/index.php?operation=finishOperation&name=caja%201&password=s3cr%26to%20%"
            "231%3F&operationId="
                + std::to_string(c.id) + "&type=2");
        EXPECT_EQ(q.last().method.toStdString(), "GET");
        EXPECT_TRUE(q.last().body.isEmpty());
        EXPECT_EQ(q.last().header("Content-Type").toStdString(), "text/json");
    }
    // The part before the "&" reads the same plain and percent-encoded, so one search finds the
    // password in either form.
    for (const QString &l : registro.lineas)
        EXPECT_FALSE(l.contains(QStringLiteral("s3cr"))) << t(l);
}

// The bounds of the machine's requests come from Orbanza.INI; a silent machine gives false at
// its bound, with no message.
TEST(SocketVentas, TheCashDroBoundsAreSettings)
{
    struct Caso
    {
        const char *ini;
        int conexionMs;
        int esperaMs;
    };
    // The INI holds seconds and the fields milliseconds: 2 becomes 2000. Unlike the reconnect
    // interval, a wait of 0 is not accepted and gives the default, as text does.
    const Caso casos[] = {
        { "", 5000, 15000 },
        { "[Orbanza]\r\nConexionCashDroSegundos=2\r\nEsperaCashDroSegundos=1\r\n", 2000, 1000 },
        { "[Orbanza]\r\nConexionCashDroSegundos=x\r\nEsperaCashDroSegundos=0\r\n", 5000, 15000 },
    };
    for (const Caso &c : casos) {
        test::writeIni(c.ini);
        const ServicioWebCashDro s = ServicioWebCashDro::deParametros();
        EXPECT_EQ(s.conexionMs, c.conexionMs) << c.ini;
        EXPECT_EQ(s.esperaMs, c.esperaMs) << c.ini;
    }
    // The one-second wait of this case keeps the silent request short.
    test::writeIni(casos[1].ini);
    test::HttpTestServer web;
    web.reply(test::HttpTestServer::silent());
    // deParametros() takes the address from Param and the bounds from the INI, so both have to be
    // in place before it is called.
    Param.lServidorWEBCashDro = web.url() + QStringLiteral("/Cashdro3WS/index.php");
    ServicioWebCashDro s = ServicioWebCashDro::deParametros();
    ASSERT_EQ(s.esperaMs, 1000);
    QStringList mensajes;
    EXPECT_FALSE(FinalizaOperacionCashDro(s, 5, [&](const QString &m) { mensajes << m; }));
    EXPECT_TRUE(mensajes.isEmpty());
    // Exactly one request: the call did reach the server, and running into the bound does not
    // repeat it.
    EXPECT_EQ(web.requests().size(), 1);
}

// ---- the sales screen ----

// The demo site with terminal 1's parameters; the screen is built by each case.
class SocketVentasPantalla : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        // Loads Param for the terminal, so the switches below have to be set after it or they
        // would be overwritten. They start with the cash machines off, and each test turns on what
        // it needs.
        CargaParametros(cIDKuz);
        Param.lActivaCajonCashlogy = 0;
        Param.lActivaCajonCashDro = 0;
        Param.lActivaCajonCashlogySocket = 0;
        Param.lActivadoConexionTicketBAI = 0;
        lCashlogySocketOK = false;
        cajas.instala();
    }
    void TearDown() override
    {
        // The screen goes before the base fixture is torn down, and so does not outlive what that
        // fixture set up.
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }
    // Built afresh from the parameters as they stand, as the terminal's first screen (which
    // alone is fitted to the monitor).
    sales::fKUZ *construye()
    {
        // Forms::get would return a screen that is already loaded, built from the earlier
        // parameters.
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        nCargasPantalla = 0;
        return Forms::get<sales::fKUZ>();
    }
    // The screen's socket on `falso`, greeted.
    sales::fKUZ *conectada(test::ConectorCashlogyFalso &falso)
    {
        // The screen connects as it is built, so the switch, address and port have to be set
        // before construye().
        Param.lActivaCajonCashlogySocket = 1;
        Param.lIpCajonCashlogy = QStringLiteral("127.0.0.1");
        Param.lPuertoCajonCashlogy = QString::number(falso.puerto());
        sales::fKUZ *v = construye();
        // Only the non-fatal checks can be used in a function that returns a value, so a failure
        // here does not stop the test that called it.
        EXPECT_TRUE(falso.esperaRecibido("#I#"));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return v->Winsock1->state() == QAbstractSocket::ConnectedState; }, 5000));
        return v;
    }

    Cajas cajas;
};

TEST_P(SocketVentasPantalla, TheScreenAsksAboutABusyMachine)
{
    test::ConectorCashlogyFalso falso;
    sales::fKUZ *v = conectada(falso);
    ASSERT_EQ(v->Winsock1->state(), QAbstractSocket::ConnectedState);
    cajas.respuesta = QMessageBox::Cancel;
    falso.envia("#ER:BUSY#");
    EXPECT_TRUE(falso.esperaRecibido("#I##E#"));
    cajas.respuesta = QMessageBox::Ok;
    falso.envia("#ER:BUSY#");
    // The Aceptar answer sends nothing that could be waited for, so the second box itself is the
    // sign that the reply was handled. The short wait after it leaves time for an unwanted "#E#".
    EXPECT_TRUE(QTest::qWaitFor([&] { return cajas.vistas.size() == 2; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(falso.recibido(), QByteArray("#I##E#"));
    EXPECT_EQ(cajas.vistas, QStringList({ kPregunta, kPregunta }));
}

// With no sale in hand the key hides the request-file machine's frame and tells the connector
// "#E#"; with both off it does nothing.
TEST_P(SocketVentasPantalla, TheCancelKeyWithNoSaleInHand)
{
    struct Caso
    {
        int ficheros;
        int socket;
        bool oculta;
    };
    // Hiding the frame depends only on the files switch and sending "#E#" only on the socket
    // switch; the four combinations show that neither affects the other.
    const Caso casos[] = { { 1, 0, true }, { 0, 1, false }, { 1, 1, true }, { 0, 0, false } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << "files " << c.ficheros << ", socket " << c.socket);
        test::ConectorCashlogyFalso falso;
        Param.lActivaCajonCashlogy = c.ficheros;
        Param.lActivaCajonCashlogySocket = c.socket;
        sales::fKUZ *v = c.socket ? conectada(falso) : construye();
        EXPECT_EQ(t(v->lEstadoCashDro->title()), "Pantalla estado Cobro CashDro");
        EXPECT_EQ(t(v->btnCancel->text()), "Cancelar Operación");
        EXPECT_TRUE(v->lEstadoCashDro->isHidden());
        // The frame starts hidden, so it has to be shown first for the key's effect to be seen.
        // isHidden() reads the frame's own state, while isVisible() would also depend on the
        // screen being on view.
        v->lEstadoCashDro->show();
        v->btnCancel->press();
        EXPECT_EQ(v->lEstadoCashDro->isHidden(), c.oculta);
        if (c.socket) {
            EXPECT_TRUE(falso.esperaRecibido("#E#"));
            EXPECT_EQ(falso.recibido(), QByteArray("#I##E#"));
        } else {
            EXPECT_EQ(v->Winsock1->state(), QAbstractSocket::UnconnectedState);
            EXPECT_EQ(falso.conexiones(), 0);
        }
        EXPECT_TRUE(cajas.vistas.isEmpty());
    }
}

// A charge of the screen through the request-file machine shows its wait on the screen's
// frame, every other key off; the cancel key ends it cancelled and gives the keys back.
TEST_P(SocketVentasPantalla, TheCancelKeyEndsAFileMachinesSale)
{
    QTemporaryDir carpeta;
    Param.lActivaCajonCashlogy = 1;
    // Requests and replies share one empty folder and nothing answers there, so the cancel key is
    // what ends the wait.
    cRutaPeticionCashlogy = cRutaGuardadoCashlogy = carpeta.path();
    sales::fKUZ *v = construye();
    // Fitted to the terminal's 1024 x 768; the offscreen screen is smaller, so not maximised.
    v->setWindowState(Qt::WindowNoState);
    v->lCarga = true;
    v->show();
    v->resize(1024, 768);
    v->activate();
    // Without this, finding the key disabled during the charge would prove nothing.
    ASSERT_TRUE(v->bSalir->isEnabled());

    data::GanchosCierre g;
    v->ponGanchosCajon(g);
    ASSERT_TRUE(bool(g.cajonCashlogy));
    // Only the machine switched on in Param gets its hook; the other two stay empty.
    EXPECT_FALSE(bool(g.cajonCashDro) || bool(g.cajonSocket));
    const auto efectivo = data::FormaPagoPorDefecto(1);
    ASSERT_TRUE(efectivo.ok()) << t(efectivo.error());
    data::ContextoVenta ctx;
    ctx.departamento = 1;
    ctx.mesa = QStringLiteral("7");
    ctx.camarero = 1;
    data::DesgloseCobro desglose;
    desglose.filas[0].codigo = QString::number(efectivo->idCodFormaPago);
    desglose.filas[0].importe = eur("20,30");
    data::CierreEnCurso c { .db = db(), .ctx = ctx, .desglose = desglose };
    // The ticket number names the request file: 640 gives the C640.azk looked for below.
    c.estado.nTiquetActual = 640;

    bool visto = false;
    // Has to be started before the hook is called: the hook blocks until the sale ends, and its
    // wait runs the event loop in which this fires.
    QTimer::singleShot(300, v, [&] {
        visto = true;
        EXPECT_TRUE(v->lEstadoCashDro->isVisible());
        EXPECT_EQ(t(v->lEstadoCashDro->txtEstado->caption()), "Conectando con Cajón...");
        EXPECT_FALSE(v->bSalir->isEnabled());
        EXPECT_TRUE(v->btnCancel->isEnabled());
        EXPECT_TRUE(QFile::exists(QDir(carpeta.path()).filePath(QStringLiteral("C640.azk"))));
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-efectivo")));
        v->btnCancel->press();
    });
    const data::RespuestaGancho fin = g.cajonCashlogy(c);
    // If the hook came back before the timer fired, the checks inside the lambda would never have
    // run, and nothing else would say so.
    EXPECT_TRUE(visto);
    EXPECT_EQ(fin.tipo, data::RespuestaGancho::Cancelado) << t(fin.aviso.mensaje);
    EXPECT_TRUE(v->lEstadoCashDro->isHidden());
    EXPECT_TRUE(v->bSalir->isEnabled());
    // The frame lets go of the machine once its sale is over, so a later press of the key finds no
    // sale in hand.
    EXPECT_EQ(v->lEstadoCashDro->cajonEnCurso(), nullptr);
}

// Parameterised cases run only once they are instantiated.
KUZ_INSTANTIATE_DB_TEST(SocketVentasPantalla);

} // namespace socket_ventas_tests
