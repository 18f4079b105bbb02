// A charge of the demo restaurant with Verifactu on, closed through the charging window's accept
// key against a fake middleware: what is asked of it, the record, the marks on the lines, the
// notices, and the QR the window shows.
#include "charging/frmCob2.h"
#include "fiscal/verifactu/ApiVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/LectorQr.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QGroupBox>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::fiscal::verifactu;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

namespace {

// The fixture drives the real sales form through a whole charge. SetUp leaves the demo, the fake
// middleware and a script for the dialogs ready; cobra() runs one close, and while it runs the
// script fills total, avisos, qrLeido and panelAlFinal, which the tests read afterwards together
// with the database and the requests the fake received.
class CierreVerifactu : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        mw = std::make_unique<M>();
        // Cleared by hand because TheCloseAgainstEachAnswer runs SetUp again on the same object
        // for its next case; otherwise the notices and QR of one case would count in the next.
        antesDeAceptar = {};
        avisos.clear();
        qrLeido.clear();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        test::parametrosVerifactu(mw->url());
        spool = std::make_unique<QTemporaryDir>();
        test::cuentasEnCarpeta(spool->path());
        // InitDone 0 means the chain has not been started, so the close is expected to ask for it
        // and to turn the mark to 1 when the start succeeds.
        sql(QStringLiteral("INSERT INTO VerifactuInit (InitDone) VALUES (0)"));
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmCob2") {
                auto &w = static_cast<charging::frmCob2 &>(d);
                total = w.lTotal->caption();
                if (antesDeAceptar)
                    antesDeAceptar(w);
                w.bAceptar->press();
                // isHidden() asks whether the panel itself was hidden; isVisible() would also be
                // false once the window around it closed, and would prove nothing here.
                panelAlFinal = !w.lEstadoCashDro->isHidden();
                const QImage pantalla = w.grab().toImage();
                qrLeido = test::leeQr(pantalla);
                if (!qrLeido.isEmpty()) {
                    QByteArray png;
                    QBuffer b(&png);
                    pantalla.save(&b, "PNG");
                    test::guardaArtefacto(QStringLiteral("cobro-verifactu.png"), png);
                }
            } else {
                avisos << test::textoDialogo(d);
            }
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        // The script captures this, so it is taken away first; the form is unloaded while the
        // database it works on is still there.
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }
    // Table 12 of the restaurant charged in cash; the ticket number it took.
    int cobra()
    {
        // Read before the close, since that is the number the ticket will take. Afterwards
        // contador() tells the outcome: with 532 here, 533 means closed and 532 means rolled back.
        const int n = contador();
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QStringLiteral("12"));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        v->cTurno->setCaption(QStringLiteral("Noche"));
        // The charging window opens inside this call and the script drives it, so on return the
        // close has finished or rolled back and the members hold what was seen.
        v->bCobro->press();
        return n;
    }
    int contador()
    {
        return db()
            .scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
            ->toInt();
    }
    int cuenta(const QString &sql) { return db().scalar(sql)->toInt(); }
    std::optional<QSqlRecord> registro(int n)
    {
        // The key is the series followed by the number, so ticket 532 of series FS1 is looked up
        // as FS1532. The outer star takes the query's result, and the optional left is empty when
        // no record exists.
        return *db().first(QStringLiteral("SELECT * FROM VERIFACTU_ENVIOS WHERE departamento = 1 "
                                          "AND Factura = ?"),
            { QStringLiteral("FS1%1").arg(n) });
    }
    QStringList rutas()
    {
        QStringList r;
        for (const auto &p : mw->peticiones())
            r << QString::fromLatin1(p.target);
        return r;
    }

public: // the cases set up the middleware and the rows through these
    void ejecuta(const QString &s) { sql(s); }
    std::unique_ptr<M> mw;

protected:
    std::unique_ptr<QTemporaryDir> spool;
    sales::fKUZ *v = nullptr;
    QString total;
    QStringList avisos;
    QStringList qrLeido;
    std::function<void(charging::frmCob2 &)> antesDeAceptar;
    bool panelAlFinal = false;
};

// The paths in the order a close asks for them: token, chain start, QR, validation address and,
// last, the entry itself.
const QString kToken = QStringLiteral("/authentication/get-token");
const QString kCadena = QStringLiteral("/invoices/init-invoice-block-chain");
const QString kQr = QStringLiteral("/invoices/get-qr");
const QString kValida = QStringLiteral("/invoices/get-url-validate-qr");
const QString kAlta = QStringLiteral("/invoices/invoice-entry");

// The outcomes of a close, each with the middleware answering one way.
TEST_P(CierreVerifactu, TheCloseAgainstEachAnswer)
{
    const QString noEnviada = QStringLiteral("LA FACTURA NO SE HA PODIDO ENVIAR A LA AEAT.");
    // One row is a middleware behaviour and the full set of traces it must leave. prepara runs
    // after SetUp and before the charge, so it can change Param, the rows or the fake's answers.
    struct Caso
    {
        const char *nombre;
        std::function<void(CierreVerifactu &)> prepara;
        QStringList rutas;
        const char *estado; // the record's EstadoEnvio; nullptr: no record
        bool marcadas;
        QString aviso; // the notices shown, "|" between them; empty: none
        bool cadenaHecha;
        // It shows who made the address: the middleware's answer, or the local build over the
        // production or test base.
        QString baseQr; // the start of the QR's text
        int filasLog;
    };
    const QString prod = QLatin1String(kBaseValidacionProduccion);
    const QString pruebas = QLatin1String(kBaseValidacionPruebas);
    const QString delMiddleware
        = QStringLiteral("https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=");
    // Failures fall in two groups. A chain start or validation address that fails leaves the entry
    // to be sent, and the ticket can end Correcto. No token in the reply, or a refused QR, stops
    // the close before the entry, so kAlta is missing and the record waits as Pending. In both
    // groups the sale itself closes.
    const Caso casos[] = {
        { "accepted", {}, { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, true,
            delMiddleware, 0 },
        { "Verifactu off", [](CierreVerifactu &) { Param.lActivadoConexionVeriFactu = 0; }, {},
            nullptr, false, {}, false, {}, 0 },
        { "no middleware", [](CierreVerifactu &) { Param.lURL_Verifactu = QStringLiteral("0"); },
            {}, "Pending", false, noEnviada, false, prod, 1 },
        { "middleware down",
            [](CierreVerifactu &) {
                Param.lURL_Verifactu = QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort());
            },
            {}, "Pending", false, noEnviada, false, prod, 1 },
        { "validation alone failing, mode 1",
            [](CierreVerifactu &c) { c.mw->responde(kValida.toLatin1(), S::answer(500, "x")); },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, true, prod, 1 },
        { "validation alone failing, mode 2",
            [](CierreVerifactu &c) {
                Param.lVerifactuMode = 2;
                c.mw->responde(kValida.toLatin1(), S::answer(500, "x"));
            },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, true, pruebas, 1 },
        { "empty entry reply",
            [](CierreVerifactu &c) { c.mw->responde(kAlta.toLatin1(), S::answer(503, "")); },
            { kToken, kCadena, kQr, kValida, kAlta }, "Pending", false,
            QStringLiteral("Error al Enviar la Factura. CONEXION FALLIDA."), true, delMiddleware,
            1 },
        { "another state", [](CierreVerifactu &c) { c.mw->estadoEnvio("Incorrecto"); },
            { kToken, kCadena, kQr, kValida, kAlta }, "Pending", false,
            QStringLiteral("Se ha producido un error al enviar a VERI*FACTU"), true, delMiddleware,
            1 },
        { "chain already started",
            [](CierreVerifactu &c) {
                c.ejecuta(QStringLiteral("UPDATE VerifactuInit SET InitDone = 1"));
            },
            { kToken, kQr, kValida, kAlta }, "Correcto", true, {}, true, delMiddleware, 0 },
        { "chain start refused",
            [](CierreVerifactu &c) {
                // A refusal in a 200 reply is logged without a notice and leaves the mark at 0;
                // the next row, an empty 503, also shows one.
                c.mw->responde(kCadena.toLatin1(), S::answer(200, R"({"success":false})"));
            },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, false, delMiddleware,
            1 },
        { "chain start unanswered",
            [](CierreVerifactu &c) { c.mw->responde(kCadena.toLatin1(), S::answer(503, "")); },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true,
            QStringLiteral("Error al registrar en blockchain."), false, delMiddleware, 1 },
        { "a token reply without a token",
            [](CierreVerifactu &c) { c.mw->responde(kToken.toLatin1(), S::answer(200, "{}")); },
            { kToken, kCadena, kQr, kValida }, "Pending", false,
            QStringLiteral("Error al registrar en blockchain.|ERROR COMUNICACIÓN: ") + noEnviada,
            false, prod, 3 },
        { "\"success\" as the text \"true\"",
            [](CierreVerifactu &c) {
                // The text "true" is not the JSON value true, so it counts as a refusal and
                // InitDone stays 0.
                c.mw->responde(kCadena.toLatin1(), S::answer(200, R"({"success":"true"})"));
            },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, false, delMiddleware,
            1 },
        { "an empty validation address",
            [](CierreVerifactu &c) {
                // An empty address in a good reply falls back to the local one without a log row,
                // where the 500 above leaves one.
                c.mw->responde(kValida.toLatin1(), S::answer(200, R"({"urlValidate":""})"));
            },
            { kToken, kCadena, kQr, kValida, kAlta }, "Correcto", true, {}, true, prod, 0 },
        { "HTML answered with 200 to the entry",
            [](CierreVerifactu &c) {
                // A body that is not empty but holds no state gives the error of a wrong state;
                // the connection error belongs to the empty reply.
                c.mw->responde(kAlta.toLatin1(), S::answer(200, "<html>hola</html>", "text/html"));
            },
            { kToken, kCadena, kQr, kValida, kAlta }, "Pending", false,
            QStringLiteral("Se ha producido un error al enviar a VERI*FACTU"), true, delMiddleware,
            1 },
        { "QR refused",
            [](CierreVerifactu &c) { c.mw->responde(kQr.toLatin1(), S::answer(400, "no")); },
            { kToken, kCadena, kQr, kValida }, "Pending", false, noEnviada, true, delMiddleware,
            1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.prepara)
            c.prepara(*this);
        const int n = cobra();
        EXPECT_EQ(contador(), n + 1) << "the ticket is closed: " << avisos.join(u'|').toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'")), 0);
        EXPECT_EQ(
            test::trabajosEnCola(QDir(spool->path()).filePath(QStringLiteral("Impresora Tickets")))
                .size(),
            1)
            << "and printed";
        EXPECT_EQ(rutas(), c.rutas);
        const auto r = registro(n);
        // An assert because estado is nullptr in the row without a record, and the text comparison
        // below must not be reached with it.
        ASSERT_EQ(r.has_value(), c.estado != nullptr);
        // An empty aviso is contained in any text, so for the quiet rows the count that follows is
        // the real check. The row with two notices has one "|", giving 1 + 1 = 2.
        EXPECT_EQ(avisos.join(u'|').contains(c.aviso), true) << avisos.join(u'|').toStdString();
        // The notices in the order shown, "|" between them.
        EXPECT_EQ(avisos.size(), c.aviso.isEmpty() ? 0 : c.aviso.count(u'|') + 1)
            << avisos.join(u'|').toStdString();
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VeriFactu_LogErrores")), c.filasLog);
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT InitDone FROM VerifactuInit")), c.cadenaHecha ? 1 : 0);
        if (r) {
            EXPECT_EQ(r->value(QStringLiteral("EstadoEnvio")).toString(), QLatin1String(c.estado));
            const QString url = r->value(QStringLiteral("UrlValidate")).toString();
            EXPECT_TRUE(url.startsWith(c.baseQr)) << url.toStdString();
            // A list of exactly one: the window must show a single QR, and it must read as the
            // address stored in the record.
            EXPECT_EQ(qrLeido, QStringList { url }) << "the QR on the window";
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = %1 AND "
                                            "EnviadoVerifactu = 1 AND SerieTicket = 'FS1'")
                                 .arg(n))
                    > 0,
                c.marcadas);
            EXPECT_EQ(r->value(QStringLiteral("CSV")).toString().isEmpty(), !c.marcadas);
        } else {
            EXPECT_TRUE(qrLeido.isEmpty());
        }
        for (const auto &p : mw->peticiones())
            EXPECT_FALSE(p.body.contains("secreto") && p.target != "/authentication/get-token");
        EXPECT_FALSE(QDir(test::programFolder() + QStringLiteral("qa_output")).exists());
        EXPECT_TRUE(mw->fallosValidacion().isEmpty())
            << mw->fallosValidacion().join(u'\n').toStdString();

        // The next case starts from the demo's table again.
        TearDown();
        // googletest calls SetUp and TearDown once for the whole table, so the pair is run by hand
        // between rows. It also restores Param, which several rows change, and after the last row
        // leaves a fixture for googletest's own TearDown.
        SetUp();
    }
}

// The pending record cannot be written: the close rolls back whole and says so; the Verifactu log
// keeps the close's own row, written after the roll-back.
TEST_P(CierreVerifactu, AFailingPendingWriteRollsTheCloseBack)
{
    sql(QStringLiteral("DROP TABLE VERIFACTU_ENVIOS"));
    const int n = cobra();
    EXPECT_EQ(contador(), n);
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12'")), 0);
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("No se ha podido cerrar la mesa 12")))
        << avisos[0].toStdString();
    auto f = db().first(QStringLiteral("SELECT Modulo, Funcion FROM VeriFactu_LogErrores"));
    ASSERT_TRUE(f.ok() && f->has_value());
    EXPECT_EQ((*f)->value(0).toString(), QStringLiteral("VERIFACTU"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT InitDone FROM VerifactuInit")), 0)
        << "the chain mark went with the roll-back";
}

// While a preparation request is slow the dialog shows the wait on its status panel, with only
// the cancel key; the cancel ends the close cancelled and rolled back once: no number, no
// record, no chain mark, nothing more asked of the middleware.
TEST_P(CierreVerifactu, CancelDuringASlowPreparationRequestRollsTheCloseBack)
{
    S::Reply lenta = S::answer(200, "{\"qr\":\"iVBORw0KGgo=\"}");
    // The reply takes 60 s and the timeout is set above it, so neither can end the wait before the
    // click does. A cancel that did not work would get its answer after that minute and fail the
    // checks.
    lenta.delayMs = 60000;
    mw->responde(kQr.toLatin1(), lenta);
    Param.lTimeOutVerifactu = 120000;
    // The flags start at the opposite of what is expected, so a watcher that never fires fails the
    // test.
    struct Visto
    {
        QString titulo, estado;
        bool aceptar = true, cobrar = true, cancelar = false, pagos = true;
    } visto;
    antesDeAceptar = [&](charging::frmCob2 &w) {
        // The press of accept does not return during the wait, so a timer running in the window's
        // event loop has to look and click. The window owns it.
        auto *vigia = new QTimer(&w);
        QObject::connect(vigia, &QTimer::timeout, &w, [&w, &visto, vigia] {
            // Earlier ticks are ignored until the QR text is up: a click during the token or chain
            // request would cancel sooner and give a shorter list of paths.
            if (!w.enEspera() || w.txtEstado->caption() != QString::fromUtf8(kEstadoQr))
                return;
            // Stopped before the picture and the click, as either may run events and let a second
            // tick in.
            vigia->stop();
            // Filled by position: cobrar takes the state of bCancelar, and cancelar that of
            // btnCancel, the key clicked below.
            visto = { w.lEstadoCashDro->title(), w.txtEstado->caption(), w.bAceptar->isEnabled(),
                w.bCancelar->isEnabled(), w.btnCancel->isEnabled(), w.frPagos->isEnabled() };
            test::guardaEnPantalla(w, QStringLiteral("frmCob2_EsperaVerifactu"));
            QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        });
        vigia->start(50);
    };
    const int n = cobra();
    EXPECT_EQ(visto.titulo, QStringLiteral("Estado VERI*FACTU"));
    EXPECT_EQ(visto.estado, QString::fromUtf8(kEstadoQr));
    EXPECT_TRUE(visto.cancelar);
    EXPECT_FALSE(visto.aceptar || visto.cobrar || visto.pagos) << "only the cancel key is live";
    EXPECT_FALSE(panelAlFinal) << "the panel goes with the wait";
    EXPECT_EQ(avisos, QStringList({ QStringLiteral("VERI*FACTU: OPERACION CANCELADA") }));
    EXPECT_EQ(contador(), n) << "the number went with the roll-back";
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '12'")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Mesa = '12'")), 0);
    // The demo's waiting sample aside.
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS WHERE Factura <> 'FS9001'")),
        0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VeriFactu_LogErrores")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT InitDone FROM VerifactuInit")), 0);
    EXPECT_EQ(rutas(), QStringList({ kToken, kCadena, kQr }));
}

KUZ_INSTANTIATE_DB_TEST(CierreVerifactu);

} // namespace
