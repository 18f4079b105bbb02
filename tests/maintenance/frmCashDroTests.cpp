// The cash machine test window against a local HTTPS machine: each button's request and what it
// shows, the test sale's bounded wait and its cancel, and the window opened from the main menu
// on the demo site.
#include "maintenance/frmCashDro.h"

#include "app/main/MenuPrin.h"
#include "app/startup/EnlacesApp.h"
#include "app/startup/SitioDemo.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/SideBar.h"
#include "support/DbFixture.h"
#include "support/HttpTestServer.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using kuz::maintenance::frmCashDro;
using platform::Forms;
using platform::Modal;
using Respuesta = test::HttpTestServer::Reply;

namespace frm_cashdro {

// Path put after the local server's address; pedidos() cuts it off again, so the expected requests
// start at the operation's name.
const QByteArray kRuta = "/Cashdro3WS/index.php";
// A user and password that must be percent-encoded.
const QByteArray kCredenciales = "&name=ana%26co&password=p%20w";

// The body is sent as given, without a check that it is JSON. Cases below use this to send
// "<html>" or an empty text with status 503.
Respuesta json(const QByteArray &cuerpo, int estado = 200)
{
    return test::HttpTestServer::answer(estado, cuerpo);
}

// The cash machine's parameters pointed at a local machine, kept and given back.
class MaquinaCashDro
{
public:
    // The initialisers copy the current parameters before the body overwrites them, so the
    // destructor can put them back. The address includes the port of servidor, which is why the
    // server has to exist first.
    MaquinaCashDro()
        : servidor(test::HttpTestServer::Tls {})
        , m_base(terminal::Param.lServidorWEBCashDro)
        , m_usuario(terminal::Param.lUserCashDro)
        , m_clave(terminal::Param.lUserPasswordCashDro)
    {
        terminal::Param.lServidorWEBCashDro = servidor.url() + QString::fromLatin1(kRuta);
        terminal::Param.lUserCashDro = QStringLiteral("ana&co");
        terminal::Param.lUserPasswordCashDro = QStringLiteral("p w");
        // The settings are written here so that a window built after this object finds them; the
        // fixture builds its window later, in SetUp.
        ini(120);
        servidor.handler([this](const test::HttpTestServer::Request &r) {
            // Takes the text between "operation=" (10 characters) and the next "&". From
            // "/Cashdro3WS/index.php?operation=askOperation&operationId=31" it gets
            // "askOperation"; "operationId=" does not match because "Id" comes before the equals
            // sign.
            const QByteArray operacion
                = r.target.mid(r.target.indexOf("operation=") + 10).split('&')[0];
            std::lock_guard<std::mutex> l(m_mutex);
            // An operation without a reply of its own gets code 1 with empty data, so a test only
            // sets the replies that matter to it.
            return respuestas.contains(operacion) ? respuestas.value(operacion)
                                                  : json("{\"code\":1,\"data\":\"\"}");
        });
    }
    ~MaquinaCashDro()
    {
        terminal::Param.lServidorWEBCashDro = m_base;
        terminal::Param.lUserCashDro = m_usuario;
        terminal::Param.lUserPasswordCashDro = m_clave;
    }
    // `certificados` false leaves the machine's certificate unknown; `respuesta` bounds the
    // wait for each answer (the service's default when 0).
    void ini(int espera, bool certificados = true, int respuesta = 0) const
    {
        // The file is truncated and written anew on each call, so a key left out this time does
        // not survive from an earlier call. A window has to be built after the call for a test to
        // count on the new values.
        QFile f(QDir(terminal::cRutaPrograma).filePath(QStringLiteral("Orbanza.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString texto
            = QStringLiteral("[Orbanza]\r\nEsperaOperacionCashDroSegundos=%1\r\n").arg(espera);
        if (certificados)
            texto += QStringLiteral("CertificadosCashDro=%1\r\n").arg(servidor.caFile());
        if (respuesta > 0)
            texto += QStringLiteral("EsperaCashDroSegundos=%1\r\n").arg(respuesta);
        f.write(texto.toUtf8());
    }
    void responde(const QByteArray &operacion, const Respuesta &r)
    {
        std::lock_guard<std::mutex> l(m_mutex);
        respuestas[operacion] = r;
    }
    // The requests' path and query after the service's page, each with its content type.
    QList<QByteArray> pedidos() const
    {
        QList<QByteArray> p;
        // The server's list runs from its start and is not cleared between steps. Tests note its
        // size beforehand and compare only what comes after, with mid(antes).
        for (const auto &r : servidor.requests()) {
            EXPECT_EQ(r.method, "GET");
            EXPECT_EQ(r.header("Content-Type"), "text/json");
            EXPECT_TRUE(r.target.startsWith(kRuta + "?operation=")) << r.target.toStdString();
            // 11 is the length of "?operation=". What remains is, for example, "getDiagnosis" or
            // "askOperation&operationId=31&name=...".
            p << r.target.mid(kRuta.size() + 11);
        }
        return p;
    }

    test::HttpTestServer servidor;
    // Replies by operation name, looked up at each request, so a test can change one between two
    // clicks or ticks.
    QMap<QByteArray, Respuesta> respuestas;

private:
    // Held by the handler while it looks up and copies a reply.
    std::mutex m_mutex;
    QString m_base, m_usuario, m_clave;
};

// The boxes shown: text, then "!" for a warning, "X" for an error.
class frmCashDroTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Boxes are accepted at once, since a click that opens one would otherwise not return. A
        // dialog that is not a message box fails the test and is not accepted here.
        Modal::script([this](QDialog &d) {
            auto *m = qobject_cast<QMessageBox *>(&d);
            ASSERT_TRUE(m) << d.objectName().toStdString();
            const QString marca = m->icon() == QMessageBox::Warning ? QStringLiteral("! ")
                : m->icon() == QMessageBox::Critical                ? QStringLiteral("X ")
                                                                    : QString();
            cajas << marca + m->text();
            d.accept();
        });
        // Built here and not as a plain member, because the window must come after the machine has
        // set the parameters and the INI file.
        ventana = std::make_unique<frmCashDro>();
        ventana->show();
    }
    void TearDown() override
    {
        // The window goes first, while the script can still answer a box and the machine is still
        // running.
        ventana.reset();
        Modal::script({});
    }

    MaquinaCashDro maquina;
    std::unique_ptr<frmCashDro> ventana;
    QStringList cajas;
};

// One row of the button test: the click to make, the replies the machine gives, and the exact
// requests, boxes and result text expected.
struct CasoBoton
{
    const char *nombre;
    // A pointer to member, so the table can name a button before its window exists; the loop
    // applies it to a new window for each case.
    platform::TouchButton *frmCashDro::*boton;
    QMap<QByteArray, Respuesta> respuestas;
    QList<QByteArray> pedidos;
    QStringList cajas;
    const char *resultado; // txtResultado after the click
    const char *operacion = ""; // typed in nOperacion
};

TEST_F(frmCashDroTest, EachButtonSendsItsRequestAndShowsWhatItsReplySays)
{
    // The same body serves as the machine's reply and as the text expected in the box, which shows
    // that the reply is displayed unchanged.
    const QByteArray ok = "{\"code\":1,\"data\":\"77\"}";
    // Builds a reply with a code and no data: cod(-2) gives {"code":-2}.
    auto cod = [](int c) { return json(QByteArray("{\"code\":") + QByteArray::number(c) + "}"); };
    const QString error = QStringLiteral("X Se ha producido un error al Cancelar la Operacion");
    // Command4 sends "doTest" first and goes on to "askPendingOperations" only if that is answered
    // well; with 503 there is one request and no box. For Command6, code 1 is a warning box, codes
    // -1, -2, -99 and -999 add a second box with the reason to the general error, code 5 gives the
    // general error alone, and status 500 shows nothing.
    const CasoBoton casos[] = {
        { "retirada", &frmCashDro::Command2, {},
            { "startOperation" + kCredenciales + "&type=4&posid=Terminal1&posuser=Zorvik" },
            { "{\"code\":1,\"data\":\"\"}" }, "" },
        { "en ejecución", &frmCashDro::Command3, { { "askOperationExecuting", json(ok) } },
            { "askOperationExecuting" + kCredenciales }, { QString::fromLatin1(ok) }, "200" },
        { "pendientes", &frmCashDro::Command4,
            { { "doTest", json("{\"code\":1}") }, { "askPendingOperations", json(ok) } },
            { "doTest" + kCredenciales,
                "askPendingOperations" + kCredenciales
                    + "&terminal=Terminal1&importManualOperations=False" },
            { QStringLiteral("{\"code\":1}"), QString::fromLatin1(ok) }, "200" },
        { "prueba rehusada", &frmCashDro::Command4, { { "doTest", json("", 503) } },
            { "doTest" + kCredenciales }, {}, "503" },
        { "diagnóstico sin usuario", &frmCashDro::Command5, {}, { "getDiagnosis" },
            { "{\"code\":1,\"data\":\"\"}" }, "200" },
        { "respuesta que no es JSON", &frmCashDro::Command3,
            { { "askOperationExecuting", json("<html>") } },
            { "askOperationExecuting" + kCredenciales }, {},
            "200 - La respuesta del CashDro no es válida" },
        { "código 1", &frmCashDro::Command7, { { "getDiagnosis", cod(1) } }, { "getDiagnosis" },
            { QStringLiteral("{\"code\":1}"), QStringLiteral("1") }, "200" },
        { "sin conexión con el cajón", &frmCashDro::Command7, { { "getDiagnosis", cod(0) } },
            { "getDiagnosis" },
            { QStringLiteral("{\"code\":0}"), QStringLiteral("0"),
                QStringLiteral("X No hay Conexion con el Cajón, verifique la Red") },
            "200" },
        { "cancelación correcta", &frmCashDro::Command6, { { "finishOperation", cod(1) } },
            { "finishOperation" + kCredenciales + "&operationId=12&type=2" },
            { QStringLiteral("! Cancelacion Correcta") }, "", "12" },
        { "cancelación sin número", &frmCashDro::Command6, { { "finishOperation", cod(-2) } },
            { "finishOperation" + kCredenciales + "&operationId=&type=2" },
            { error, QStringLiteral("X No hay operacion ejecutandose") }, "" },
        { "cancelación -1", &frmCashDro::Command6, { { "finishOperation", cod(-1) } },
            { "finishOperation" + kCredenciales + "&operationId=9&type=2" },
            { error, QStringLiteral("X Usuario/password incorrectos") }, "", "9" },
        { "cancelación -99", &frmCashDro::Command6, { { "finishOperation", cod(-99) } },
            { "finishOperation" + kCredenciales + "&operationId=9&type=2" },
            { error, QStringLiteral("X Parametro incorrectos") }, "", "9" },
        { "cancelación -999", &frmCashDro::Command6, { { "finishOperation", cod(-999) } },
            { "finishOperation" + kCredenciales + "&operationId=9&type=2" },
            { error, QStringLiteral("X El Servicio CashDro está parado") }, "", "9" },
        { "cancelación 5", &frmCashDro::Command6, { { "finishOperation", cod(5) } },
            { "finishOperation" + kCredenciales + "&operationId=9&type=2" }, { error }, "", "9" },
        { "cancelación no 200", &frmCashDro::Command6, { { "finishOperation", json("", 500) } },
            { "finishOperation" + kCredenciales + "&operationId=9&type=2" }, {}, "", "9" },
    };
    for (const CasoBoton &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A new window for each case, so that no result text or typed operation number is left
        // from the one before.
        ventana = std::make_unique<frmCashDro>();
        ventana->show();
        // Replaces the whole map: an operation the case does not list falls back to the default
        // reply.
        maquina.respuestas = c.respuestas;
        const int antes = int(maquina.servidor.requests().size());
        cajas.clear();
        QTest::keyClicks(ventana->nOperacion, QString::fromLatin1(c.operacion));
        QTest::mouseClick(ventana.get()->*c.boton, Qt::LeftButton);
        // Read straight after the click, so the button has to have finished its requests by the
        // time the click returns.
        EXPECT_EQ(maquina.pedidos().mid(antes), c.pedidos);
        EXPECT_EQ(cajas, c.cajas);
        EXPECT_EQ(ventana->txtResultado->text(), QString::fromUtf8(c.resultado));
    }
}

TEST_F(frmCashDroTest, ARequestWithoutAnAnswerShowsWhyAndNoBox)
{
    maquina.respuestas["getDiagnosis"] = test::HttpTestServer::closeWithoutAnswer();
    QTest::mouseClick(ventana->Command7, Qt::LeftButton);
    EXPECT_TRUE(cajas.isEmpty()) << cajas.join(u'\n').toStdString();
    EXPECT_FALSE(ventana->txtResultado->text().isEmpty());
    // A lost connection has no HTTP status, and a bare "0" would tell the user nothing.
    EXPECT_NE(ventana->txtResultado->text(), QStringLiteral("0"));
    // The window's information shows no password.
    EXPECT_EQ(ventana->lUser->caption(), QStringLiteral("ana&co"));
    EXPECT_FALSE(ventana->lPassword->caption().contains(QStringLiteral("p w")));
}

TEST_F(frmCashDroTest, TheTestSaleWaitsForItsOperationOnceASecondBoundedAndCancellable)
{
    const QByteArray inicio = "startOperation" + kCredenciales
        + "&type=4&posid=Terminal1&parameters=%7B%22amount%22%3A%22020%22%7D&posuser=Zorvik";
    // The poll puts the operation number before the user and password, unlike the other requests
    // with a number, and the comparison is exact.
    const QByteArray pregunta = "askOperation&operationId=31" + kCredenciales;
    // The data field is a text that itself holds JSON, so its quotes are escaped once for C++ and
    // once more for the outer reply. The machine sends
    // {"code":1,"data":"{\"operation\":{\"state\":\"F\"}}"}.
    const auto estado = [](const char *e) {
        return json(QByteArray("{\"code\":1,\"data\":\"{\\\"operation\\\":{\\\"state\\\":\\\"") + e
            + "\\\"}}\"}");
    };

    // A start that is refused stops there, its status shown.
    maquina.respuestas["startOperation"] = json("", 503);
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    EXPECT_EQ(ventana->txtResultado->text(), QStringLiteral("503"));
    // Only the start was sent: without a number there is nothing to acknowledge, poll or cancel.
    EXPECT_EQ(maquina.pedidos(), QList<QByteArray> { inicio });
    EXPECT_FALSE(ventana->esperando());
    EXPECT_TRUE(cajas.isEmpty());

    // Started as 31: the acknowledge's reply, then a poll a tick until the state "F", then the
    // mark as imported.
    maquina.respuestas["startOperation"] = json("{\"code\":1,\"data\":\"31\"}");
    maquina.respuestas["acknowledgeOperationId"] = json("{\"code\":1,\"data\":\"ack\"}");
    maquina.respuestas["askOperation"] = estado("E");
    // The click returns with the sale still waiting; the polls come from the timer tEspera.
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    EXPECT_TRUE(ventana->esperando());
    // The one-second pace is checked as a property, and the ticks are then fired by hand, so the
    // test does not have to sit through the wait.
    EXPECT_EQ(ventana->tEspera->interval(), 1000);
    EXPECT_FALSE(ventana->Command1->isEnabled());
    // This poll gets "E", which keeps the wait going; the next one gets "F" and ends it.
    ventana->tEspera->tick();
    maquina.respuestas["askOperation"] = estado("F");
    ventana->tEspera->tick();
    EXPECT_FALSE(ventana->esperando());
    EXPECT_TRUE(ventana->Command1->isEnabled());
    // mid(1) drops the refused start. The two polls match the two ticks, and the final request
    // carries a blank before the number, encoded as %20.
    EXPECT_EQ(maquina.pedidos().mid(1),
        (QList<QByteArray> { inicio, "acknowledgeOperationId" + kCredenciales + "&operationId=31",
            pregunta, pregunta, "setoperationImported" + kCredenciales + "&operationId=%2031" }));
    // The acknowledge and the mark as imported each show their reply; the start and the polls show
    // none. The second text is the default reply of the machine.
    EXPECT_EQ(cajas,
        (QStringList { QStringLiteral("{\"code\":1,\"data\":\"ack\"}"),
            QStringLiteral("{\"code\":1,\"data\":\"\"}") }));

    // A state that never reaches "F": the bound of Orbanza.INI, then the notice.
    maquina.ini(3);
    ventana = std::make_unique<frmCashDro>();
    ventana->show();
    maquina.respuestas["askOperation"] = estado("E");
    cajas.clear();
    int antes = int(maquina.servidor.requests().size());
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    // More ticks than the bound allows: five ticks with a bound of 3 give exactly three polls, so
    // the ticks after the end send nothing.
    for (int i = 0; i < 5; ++i)
        ventana->tEspera->tick();
    EXPECT_FALSE(ventana->esperando());
    EXPECT_EQ(maquina.pedidos().mid(antes).count(pregunta), 3);
    // The time-out cancels the operation at the machine, then tells.
    const QByteArray cancela = "finishOperation" + kCredenciales + "&operationId=31&type=2";
    EXPECT_EQ(maquina.pedidos().last(), cancela);
    // Counted as well as being last, because the late ticks must not cancel the operation a second
    // time.
    EXPECT_EQ(maquina.pedidos().mid(antes).count(cancela), 1);
    EXPECT_EQ(cajas.last(),
        QStringLiteral("! La operación 31 no ha terminado tras 3 segundos de espera"));
    EXPECT_EQ(
        ventana->txtResultado->text(), QStringLiteral("Operación 31 cancelada en el CashDro"));

    // Cancel ends the wait and the operation at the machine: no more polls, the window usable
    // again.
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    ventana->tEspera->tick();
    EXPECT_TRUE(ventana->bCancelaEspera->isEnabled());
    // Noted after the start and its poll, so that the comparison holds only what the cancel button
    // sends.
    antes = int(maquina.servidor.requests().size());
    QTest::mouseClick(ventana->bCancelaEspera, Qt::LeftButton);
    EXPECT_EQ(maquina.pedidos().mid(antes), QList<QByteArray> { cancela });
    EXPECT_EQ(
        ventana->txtResultado->text(), QStringLiteral("Operación 31 cancelada en el CashDro"));
    antes = int(maquina.servidor.requests().size());
    // A tick that comes after the cancel must find no operation to poll.
    ventana->tEspera->tick();
    EXPECT_EQ(int(maquina.servidor.requests().size()), antes);
    EXPECT_FALSE(ventana->esperando());
    EXPECT_TRUE(ventana->Command1->isEnabled());
    QTest::mouseClick(ventana->Command5, Qt::LeftButton);
    // antes dates from before that late tick, so this also shows that the diagnosis is the only
    // request since.
    EXPECT_EQ(maquina.pedidos().mid(antes), QList<QByteArray> { "getDiagnosis" });

    // A machine that refuses the cancel says why.
    maquina.respuestas["finishOperation"] = json("{\"code\":-999}");
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    // Cleared after the start, whose acknowledge has already shown a box of its own.
    cajas.clear();
    QTest::mouseClick(ventana->bCancelaEspera, Qt::LeftButton);
    EXPECT_EQ(cajas,
        QStringList { QStringLiteral("X No se ha podido cancelar la operación 31 en el CashDro: "
                                     "El Servicio CashDro está parado") });
    // Back to the default reply with code 1, so the next cancel is accepted.
    maquina.respuestas.remove("finishOperation");

    // "Salir" while the sale waits leaves no operation at the machine either.
    QTest::mouseClick(ventana->Command1, Qt::LeftButton);
    ASSERT_TRUE(ventana->esperando());
    // Leaving the window has to send the same cancel as the button, once, and stop the wait.
    antes = int(maquina.servidor.requests().size());
    QTest::mouseClick(ventana->bSalir, Qt::LeftButton);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_FALSE(ventana->esperando());
    EXPECT_EQ(maquina.pedidos().mid(antes), QList<QByteArray> { cancela });
}

// Without the machine's address nothing is sent anywhere, and the window says so: "0", the
// value of a key never set, is no address either.
TEST_F(frmCashDroTest, WithoutAnAddressEveryKeySaysThereIsNoMachineAndSendsNothing)
{
    // " 0 " checks that blanks around the value do not turn it into an address.
    for (const char *direccion : { "", "0", " 0 " }) {
        SCOPED_TRACE(direccion);
        // Overwrites the address the fixture set; the machine's destructor still restores the one
        // from before the test.
        terminal::Param.lServidorWEBCashDro = QString::fromLatin1(direccion);
        ventana = std::make_unique<frmCashDro>();
        ventana->show();
        // Shown as soon as the window opens, before a key is pressed.
        EXPECT_EQ(ventana->txtResultado->text(), QStringLiteral("No hay CashDro configurado"));
        for (platform::TouchButton *b : { ventana->Command1, ventana->Command2, ventana->Command3,
                 ventana->Command4, ventana->Command5, ventana->Command6, ventana->Command7 }) {
            SCOPED_TRACE(b->text().toStdString());
            cajas.clear();
            // Emptied so that the text checked after the click was written by that click and not
            // left from the opening or from the button before.
            ventana->txtResultado->clear();
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(cajas, QStringList { QStringLiteral("! No hay CashDro configurado") });
            EXPECT_EQ(ventana->txtResultado->text(), QStringLiteral("No hay CashDro configurado"));
            EXPECT_FALSE(ventana->esperando());
        }
        ventana.reset();
    }
    // The local machine was running all along, so an attempt to reach it would have been listed
    // here.
    EXPECT_TRUE(maquina.servidor.requests().isEmpty());
}

// Each kind of failure to reach the machine shows in Spanish, without the HTTP client's text.
TEST_F(frmCashDroTest, EachConnectionFailureIsToldInSpanish)
{
    struct Caso
    {
        const char *nombre;
        QString direccion;
        bool certificados;
        Respuesta respuesta;
        const char *texto;
    };
    // Kept apart because the loop changes the address in the parameters for each case.
    const QString maquinaTls = maquina.servidor.url() + QString::fromLatin1(kRuta);
    // Each row causes its failure for real: a closed connection, a machine that stays silent, a
    // certificate left out of the INI file, a port with no listener and a misspelt scheme. The
    // last two never reach the local server, so their reply is empty.
    const Caso casos[] = {
        { "corta", maquinaTls, true, test::HttpTestServer::closeWithoutAnswer(),
            "El CashDro ha cortado la comunicación" },
        { "calla", maquinaTls, true, test::HttpTestServer::silent(),
            "El CashDro no ha respondido a tiempo" },
        { "certificado desconocido", maquinaTls, false, json("{\"code\":1}"),
            "No se ha podido establecer la conexión segura con el CashDro: revise su "
            "certificado" },
        { "nadie escucha",
            QStringLiteral("http://127.0.0.1:%1/Cashdro3WS/index.php")
                .arg(test::HttpTestServer::closedPort()),
            true, {},
            "No se ha podido conectar con el CashDro: compruebe que está encendido y en la red" },
        { "dirección mal escrita", QStringLiteral("htp:/cashdro"), true, {},
            "La dirección del CashDro no es válida" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The last argument limits the wait for an answer to 1 second, which keeps the silent case
        // short. The file is written before the window is built, so the window works with the
        // values of its own case.
        maquina.ini(120, c.certificados, 1);
        maquina.respuestas["getDiagnosis"] = c.respuesta;
        terminal::Param.lServidorWEBCashDro = c.direccion;
        ventana = std::make_unique<frmCashDro>();
        ventana->show();
        cajas.clear();
        QTest::mouseClick(ventana->Command5, Qt::LeftButton);
        // An exact comparison, so a text from the HTTP client added to the message would fail it.
        EXPECT_EQ(ventana->txtResultado->text(), QString::fromUtf8(c.texto));
        EXPECT_TRUE(cajas.isEmpty()) << cajas.join(u'\n').toStdString();
    }
}

// From the main menu's "Integraciones" on the demo site, behind the maintenance prompt.
class frmCashDroDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base may have skipped or failed the test, and the lines below need its database.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        platform::Clock::set(QDateTime(QDate(2026, 12, 29), QTime(10, 30)));
        const auto st = app::fechaSitioDemo(db(), platform::Clock::now());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // Done before the test opens the main menu, whose "CashDro" item has to find its window.
        app::registraVentanasMenu();
    }
    void TearDown() override
    {
        // The script refers to local variables of the test body, which are gone by now; it is
        // removed before unloading the menu could call it.
        Modal::script({});
        if (Forms::loaded<app::MenuPrin>())
            Forms::unload<app::MenuPrin>();
        DbTest::TearDown();
    }
};
KUZ_INSTANTIATE_DB_TEST(frmCashDroDemo);

TEST_P(frmCashDroDemo, TheMenuItemOpensTheWindowOnTheTerminalsMachine)
{
    // Created after the demo site is loaded, so its address is the one in the parameters when the
    // window opens.
    MaquinaCashDro maquina;
    QStringList areas, cajas;
    int abiertas = 0;
    // Handles three kinds of dialog: the password prompt, the window under test and any other box.
    // It is entered again while it runs, because the click on Command5 opens a box from inside the
    // window's own branch.
    Modal::script([&](QDialog &d) {
        if (d.objectName() == u"frmPwd") {
            // Notes the area the prompt was opened for, then grants the permission without typing
            // a password. The area is compared at the end with "Mantenimiento".
            areas << terminal::cOrigenLlamada;
            terminal::lPermisoConcedido = true;
            d.done(QDialog::Accepted);
        } else if (auto *v = qobject_cast<frmCashDro *>(&d)) {
            ++abiertas;
            EXPECT_EQ(v->windowTitle(), QStringLiteral("Prueba CashDro"));
            EXPECT_EQ(v->lIp->caption(), terminal::Param.lServidorWEBCashDro);
            QTest::mouseClick(v->Command5, Qt::LeftButton);
            // The diagnosis gets the default reply, and "200" is the status of that answer.
            EXPECT_EQ(v->txtResultado->text(), QStringLiteral("200"));
            for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
                EXPECT_TRUE(test::guardaEnPantalla(*v,
                    QStringLiteral("frmCashDro-%1x%2").arg(tam.width()).arg(tam.height()), tam));
            // The window has to be closed from here, or the menu click that opened it would not
            // return.
            QTest::mouseClick(v->bSalir, Qt::LeftButton);
            EXPECT_FALSE(v->isVisible());
        } else {
            cajas << d.objectName();
            d.accept();
        }
    });
    platform::SideBar *bar = Forms::get<app::MenuPrin>()->dxSideBar1;
    // Looks the item up by its caption, so moving it within the menu does not break the test. A
    // second item with that caption would be clicked too and show in abiertas.
    for (int g = 0; g < bar->groupCount(); ++g)
        for (int b = 0; b < bar->itemCount(g); ++b)
            if (bar->itemCaption(g, b) == u"CashDro")
                bar->clickItem(g, b);
    EXPECT_EQ(abiertas, 1);
    EXPECT_EQ(areas, QStringList { QStringLiteral("Mantenimiento") });
    // The one box is the reply to the diagnosis; neither opening nor leaving the window shows
    // another.
    EXPECT_EQ(cajas, QStringList { QStringLiteral("MsgBox") });
    EXPECT_FALSE(Forms::loaded<frmCashDro>());
    // A single request in all: opening the window from the menu must not contact the machine by
    // itself.
    EXPECT_EQ(maquina.pedidos(), QList<QByteArray> { "getDiagnosis" });
}

} // namespace frm_cashdro
