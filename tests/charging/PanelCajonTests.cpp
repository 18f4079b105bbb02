// The cash-machine panel a window holds while it waits: the cancel of the operation in progress
// against a local CashDro web service, and the wait that turns the window's keys off.
#include "charging/PanelCajon.h"
#include "platform/forms/Form.h"
#include "support/HttpTestServer.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace panel_cajon_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using kuz::test::t;
using Reply = kuz::test::HttpTestServer::Reply;

namespace {

Reply ok(const QByteArray &data, int code = 1)
{
    return test::HttpTestServer::answer(
        200, "{\"code\":" + QByteArray::number(code) + ",\"data\":" + data + "}");
}

// askOperationExecuting's reply: "data" is itself a JSON text.
Reply enCurso(const char *id)
{
    return ok(QByteArray("\"{\\\"OperationId\\\":\\\"") + id + "\\\"}\"");
}

QString operacion(const test::HttpTestServer::Request &q)
{
    return QString::fromLatin1(q.target)
        .section(QStringLiteral("operation="), 1)
        .section(u'&', 0, 0);
}

// A window with one key of its own under the panel.
struct Ventana
{
    Ventana()
        : form(QStringLiteral("frmPrueba"))
    {
        form.setSizeTwips(15360, 11520);
        tecla = new QPushButton(QStringLiteral("Aceptar"), &form);
        apagada = new QPushButton(QStringLiteral("Baja"), &form);
        apagada->setEnabled(false);
        form.placeTwips(tecla, 240, 240, 1800, 900);
        form.placeTwips(apagada, 2160, 240, 1800, 900);
        panel = new PanelCajon(form);
        form.placeTwips(panel, 4500, 4620, 6360, 2280);
        panel->mensaje = [this](const QString &texto, const QString &titulo,
                             QMessageBox::Icon icono, QMessageBox::StandardButtons) {
            const char *marca = icono == QMessageBox::Critical ? "C "
                : icono == QMessageBox::Warning                ? "W "
                                                               : "- ";
            vistos << QString::fromLatin1(marca) + titulo + QStringLiteral(": ") + texto;
            return int(QMessageBox::Ok);
        };
    }
    platform::Form form;
    QPushButton *tecla;
    QPushButton *apagada;
    PanelCajon *panel;
    QStringList vistos;
};

} // namespace

class PanelCajonTest : public ::testing::Test
{
protected:
    void SetUp() override { guardados = Param; }
    void TearDown() override { Param = guardados; }
    TerminalParams guardados;
};

// Every answer of the machine to the two requests of the cancel, over HTTPS with its
// certificate verified: what is asked, what is said, and whether the panel stays.
TEST_F(PanelCajonTest, TheCancelAsksTheMachineAndSaysWhatItAnswered)
{
    const QString error = QStringLiteral("C Cajón CashDro: Se ha producido un error al Cancelar "
                                         "la Operacion");
    const QString ilegible = QStringLiteral("C Cajón CashDro: El Cajón CashDro ha dado una "
                                            "respuesta que no se puede leer: la operación no se "
                                            "ha cancelado.");
    struct Caso
    {
        const char *nombre;
        QList<Reply> respuestas; // in turn; afterwards every request closes unanswered
        QStringList mensajes;
        bool panelSigue;
        const char *finaliza; // the finish request's id and type, "" when none is sent
    };
    const Caso casos[] = {
        { "cancelled", { enCurso("42"), ok("\"\"") },
            { QStringLiteral("W Cajón CashDro: Cancelacion Correcta") }, false,
            "&operationId=42&type=2" },
        { "-1", { enCurso("42"), ok("\"\"", -1) },
            { error, QStringLiteral("C Cajón CashDro: Usuario/password incorrectos") }, true,
            "&operationId=42&type=2" },
        { "-2", { enCurso("42"), ok("\"\"", -2) },
            { error, QStringLiteral("C Cajón CashDro: No hay operacion ejecutandose") }, true,
            "&operationId=42&type=2" },
        { "-99", { enCurso("42"), ok("\"\"", -99) },
            { error, QStringLiteral("C Cajón CashDro: Parametro incorrectos") }, true,
            "&operationId=42&type=2" },
        { "-999", { enCurso("42"), ok("\"\"", -999) },
            { error, QStringLiteral("C Cajón CashDro: El Servicio CashDro está parado") }, true,
            "&operationId=42&type=2" },
        { "another code", { enCurso("42"), ok("\"\"", 0) }, { error }, true,
            "&operationId=42&type=2" },
        { "no operation", { enCurso("-1") }, {}, true, "" },
        { "first answered 500: finish 0", { test::HttpTestServer::answer(500), ok("\"\"", -2) },
            { error, QStringLiteral("C Cajón CashDro: No hay operacion ejecutandose") }, true,
            "&operationId=0&type=2" },
        { "finish answered 500", { enCurso("42"), test::HttpTestServer::answer(503) }, {}, true,
            "&operationId=42&type=2" },
        { "finish without reply", { enCurso("42") }, { error }, true, "&operationId=42&type=2" },
        { "first not JSON", { test::HttpTestServer::answer(200, "<html>Cashdro</html>") },
            { ilegible }, true, "" },
        { "first's data not JSON", { ok("\"OperationId=42\"") }, { ilegible }, true, "" },
        { "finish not JSON", { enCurso("42"), test::HttpTestServer::answer(200, "Error 42") },
            { ilegible }, true, "&operationId=42&type=2" },
    };
    test::HttpTestServer web { test::HttpTestServer::Tls {} };
    web.reply(test::HttpTestServer::closeWithoutAnswer());
    ServicioWebCashDro s;
    s.base = web.url() + QStringLiteral("/Cashdro3WS/index.php");
    s.usuario = QStringLiteral("caja");
    s.clave = QStringLiteral("s3cr&to");
    s.certificados = web.caFile();
    s.esperaMs = 3000;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const qsizetype antes = web.requests().size();
        for (const Reply &r : c.respuestas)
            web.enqueue(r);
        Ventana v;
        v.panel->show();
        v.panel->cancelaOperacionCashDro(s);
        EXPECT_EQ(t(v.vistos), t(c.mensajes));
        EXPECT_EQ(!v.panel->isHidden(), c.panelSigue);
        const auto q = web.requests().mid(antes);
        ASSERT_FALSE(q.isEmpty());
        EXPECT_EQ(q[0].target.toStdString(),
            "/Cashdro3WS/index.php?operation=askOperationExecuting&name=caja&password=s3cr%26to");
        EXPECT_EQ(q[0].header("Content-Type").toStdString(), "text/json");
        QStringList finales;
        for (const auto &r : q)
            if (operacion(r) == u"finishOperation")
                finales << QString::fromLatin1(r.target);
        if (*c.finaliza == 0) {
            EXPECT_TRUE(finales.isEmpty()) << t(finales);
        } else {
            ASSERT_FALSE(finales.isEmpty());
            EXPECT_EQ(t(finales.first()),
                "/Cashdro3WS/index.php?operation=finishOperation&name=caja&password=s3cr%26to"
                    + std::string(c.finaliza));
        }
    }
}

// The key itself, with the terminal's parameters: a machine nobody answers at is an error to
// tell; with the Cashlogy machine through files the key only hides the panel and asks nothing.
TEST_F(PanelCajonTest, TheKeyCancelsOnTheMachineTheTerminalDrives)
{
    {
        SCOPED_TRACE("CashDro, -2");
        test::HttpTestServer web;
        web.enqueue(enCurso("0"));
        web.enqueue(ok("\"\"", -2));
        Param.lActivaCajonCashlogy = 0;
        Param.lServidorWEBCashDro = web.url() + QStringLiteral("/Cashdro3WS/index.php");
        Param.lUserCashDro = QStringLiteral("admin");
        Param.lUserPasswordCashDro = QStringLiteral("1234");
        Ventana v;
        v.panel->show();
        v.panel->btnCancel->press();
        EXPECT_EQ(t(v.vistos),
            "C Cajón CashDro: Se ha producido un error al Cancelar la Operacion|C Cajón CashDro: "
            "No hay operacion ejecutandose");
        EXPECT_FALSE(v.panel->isHidden());
        ASSERT_EQ(web.requests().size(), 2);
        EXPECT_EQ(web.requests()[1].target.toStdString(),
            "/Cashdro3WS/index.php?operation=finishOperation&name=admin&password=1234"
            "&operationId=0&type=2");
    }
    {
        SCOPED_TRACE("CashDro not there");
        Param.lServidorWEBCashDro = QStringLiteral("http://127.0.0.1:%1/Cashdro3WS/index.php")
                                        .arg(test::HttpTestServer::closedPort());
        Ventana v;
        v.panel->show();
        v.panel->btnCancel->press();
        EXPECT_EQ(
            t(v.vistos), "C Cajón CashDro: Se ha producido un error al Cancelar la Operacion");
        EXPECT_FALSE(v.panel->isHidden());
    }
    {
        SCOPED_TRACE("Cashlogy");
        test::HttpTestServer web;
        Param.lActivaCajonCashlogy = 1;
        Param.lServidorWEBCashDro = web.url() + QStringLiteral("/Cashdro3WS/index.php");
        Ventana v;
        v.panel->show();
        v.panel->btnCancel->press();
        EXPECT_TRUE(v.panel->isHidden());
        EXPECT_TRUE(v.vistos.isEmpty()) << t(v.vistos);
        EXPECT_TRUE(web.requests().isEmpty());
    }
}

// A wait on the panel turns every other key of its window off and gives back only those it
// turned off; the cancel key runs the wait's cancel once, and is off for a wait without one.
TEST_F(PanelCajonTest, AWaitHoldsTheWindowUntilItEnds)
{
    Ventana v;
    int cancelados = 0;
    v.panel->muestraEspera(QStringLiteral("Estado VERI*FACTU"),
        QStringLiteral("Esperando respuesta..."), [&] { ++cancelados; });
    EXPECT_TRUE(v.panel->enEspera());
    EXPECT_FALSE(v.panel->isHidden());
    EXPECT_EQ(t(v.panel->title()), "Estado VERI*FACTU");
    EXPECT_FALSE(v.tecla->isEnabled());
    EXPECT_TRUE(v.panel->btnCancel->isEnabled());
    v.panel->btnCancel->press();
    v.panel->btnCancel->press();
    EXPECT_EQ(cancelados, 1);
    EXPECT_EQ(t(v.panel->txtEstado->caption()), "Cancelando...");
    EXPECT_FALSE(v.panel->btnCancel->isEnabled());
    // A second state of the same wait keeps the keys off.
    v.panel->muestraEspera(QStringLiteral("Estado VERI*FACTU"), QStringLiteral("Enviando..."));
    EXPECT_FALSE(v.panel->btnCancel->isEnabled());
    EXPECT_FALSE(v.tecla->isEnabled());
    v.panel->terminaEspera();
    EXPECT_FALSE(v.panel->enEspera());
    EXPECT_TRUE(v.panel->isHidden());
    EXPECT_EQ(t(v.panel->title()), "Pantalla estado Cobro CashDro");
    EXPECT_TRUE(v.tecla->isEnabled());
    EXPECT_FALSE(v.apagada->isEnabled());
    EXPECT_TRUE(v.panel->btnCancel->isEnabled());
    EXPECT_TRUE(v.vistos.isEmpty()) << t(v.vistos);
}

// The bar of an operation waiting for the machine counts its looks and starts again at the
// maximum (5000 for a modification, 8000 for a cancellation).
TEST_F(PanelCajonTest, AnOperationsBarCountsTheLooksAndStartsAgain)
{
    struct Caso
    {
        int maximo;
        int miradas;
        int valor;
    };
    const Caso casos[] = { { 5000, 0, 0 }, { 5000, 1, 1 }, { 5000, 4999, 4999 }, { 5000, 5000, 0 },
        { 8000, 8001, 1 }, { 8000, 16000, 0 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.maximo << " " << c.miradas);
        Ventana v;
        // After a fiscal wait, whose bar has no measure.
        v.panel->muestraEspera(QStringLiteral("Estado TicketBAI"), QStringLiteral("Firmando..."));
        v.panel->terminaEspera();
        v.panel->empiezaOperacion(c.maximo);
        for (int i = 0; i < c.miradas; ++i)
            v.panel->miraOperacion();
        EXPECT_EQ(v.panel->ProgressBar1->value(), c.valor);
        EXPECT_EQ(v.panel->ProgressBar1->maximum(), c.maximo);
        EXPECT_EQ(t(v.panel->txtEstado->caption()), "Conectando con Cajón...");
        EXPECT_EQ(t(v.panel->title()), "Pantalla estado Cobro CashDro");
        EXPECT_FALSE(v.panel->isHidden());
        EXPECT_TRUE(v.panel->lOperacion->caption().isEmpty());
    }
}

// The panel as a waiting operation shows it over its window.
TEST_F(PanelCajonTest, Screenshot)
{
    Ventana v;
    v.form.setWindowTitle(QStringLiteral("Facturas/Tiquets emitidos"));
    v.panel->empiezaOperacion(5000);
    for (int i = 0; i < 1800; ++i)
        v.panel->miraOperacion();
    v.form.show();
    EXPECT_EQ(t(v.panel->objectName()), "lEstadoCashDro");
    EXPECT_EQ(t(v.panel->Label14->caption()), "Estado Operación: ");
    EXPECT_EQ(t(v.panel->btnCancel->text()), "Cancelar Operación");
    EXPECT_TRUE(v.panel->lOperacion->caption().isEmpty());
    EXPECT_TRUE(test::guardaEnPantalla(v.form, QStringLiteral("PanelCajon")));
}

} // namespace panel_cajon_tests
