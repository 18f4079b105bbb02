/*
 * Checks the VERI*FACTU client calls against a local HTTP server that gives scripted answers and
 * records the requests it receives. The tests compare three things: what a call returns, what
 * reached the server, and which rows it left in VeriFactu_LogErrores. The later tests cover how
 * logging behaves inside an open transaction, where test mode shows its notices, and how a wait is
 * reported and cancelled. The calls read their timeout and test mode from the global Param, so the
 * tests set it before calling.
 */
#include "fiscal/verifactu/ApiVerifactu.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/HttpTestServer.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::verifactu;
using S = kuz::test::HttpTestServer;

namespace {

// Sets the secret and the timeout afresh before each test, so a test that raises the timeout does
// not affect the next one of this fixture.
class ApiVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The apostrophe and the non-ASCII letter make quoting and encoding matter when an answer
        // that repeats the secret is logged.
        Param.lVeriFactu_ClientSecret = QStringLiteral("s3cr3t'ñ");
        Param.lTimeOutVerifactu = 2000;
    }
    platform::Rows log()
    {
        // Rows come in the order they were written; columns 0, 1 and 2 are the module, the
        // function and the message.
        return *db().query(QStringLiteral(
            "SELECT Modulo, Funcion, MensajeError FROM VeriFactu_LogErrores ORDER BY ID"));
    }
};

// An answer with its own reason phrase, which the client quotes in the log for statuses it has no
// special text for.
S::Reply con(int status, const QByteArray &body, const QByteArray &texto = {})
{
    S::Reply r = S::answer(status, body);
    r.statusText = texto;
    return r;
}

// Each operation against each kind of answer: its result and the one log row it leaves (or none).
TEST_P(ApiVerifactuTest, OperationsAgainstAnswers)
{
    S servidor;
    const QString base = servidor.url();
    // Nothing listens on this port, so the connection itself fails and no HTTP status comes back.
    const QString cerrado = QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort());
    using Op = std::function<QString(const QString &)>;
    // Each operation is reduced to a function from base address to text, so one table can drive
    // calls with different parameters.
    const Op token
        = [](const QString &b) { return GetAuthToken("id", Param.lVeriFactu_ClientSecret, b); };
    const Op factura = [](const QString &b) { return SendInvoice("t", "{}", b); };
    const Op borra = [](const QString &b) { return DeleteProperty("t", b, 7); };
    const Op empresa
        = [](const QString &b) { return CreateCompany("t", b, R"({"id": 0,"name": "X"})"); };
    struct Caso
    {
        const char *nombre;
        Op op;
        S::Reply respuesta;
        // When true the call goes to the closed port and respuesta plays no part.
        bool cerrado;
        QString resultado;
        // A null module means that the call must leave no log row.
        const char *modulo, *funcion;
        QString mensaje; // the start of MensajeError
    };
    // For an invoice or token, 400 and 401 log the body, while 503 logs the reason phrase.
    // Deleting succeeds only with 201, which returns the id passed in, 7; even 200 and 204 give 0
    // and a log row. Creating a company tells three outcomes apart: the id 12, 0 with a row when
    // the reply is no JSON object, and an empty text without a row when the object has no id.
    const Caso casos[] = {
        { "refused token", token, con(200, R"({"accessToken":"a","isUnauthorized":true})"), false,
            "", "modVerifactuFullFlow", "GetAuthToken",
            "Token recibido pero marcado como no autorizado." },
        { "a blank after the colon is no refusal", token,
            con(200, R"({"accessToken":"a","isUnauthorized": true})"), false,
            R"({"accessToken":"a","isUnauthorized": true})", nullptr, nullptr, {} },
        { "token 400 echoing the secret", token, con(400, "bad s3cr3t'ñ"), false, "",
            "modVerifactuAPI", "GetAuthToken", "Error 400: bad ****" },
        { "invoice 401 with an apostrophe", factura, con(401, "it's no"), false, "",
            "modVerifactuAPI", "SendInvoice", "Error 401: it's no" },
        { "invoice 503", factura, con(503, "x", "Service Unavailable"), false, "",
            "modVerifactuAPI", "SendInvoice", "Error inesperado 503: Service Unavailable" },
        { "invoice to a closed port", factura, {}, true, "", "modVerifactuAPI", "SendInvoice",
            "Error de ejecución: No se ha podido conectar" },
        { "invoice with no answer in time", factura, S::silent(), false, "", "modVerifactuAPI",
            "SendInvoice", "Error de ejecución: El servidor no ha respondido a tiempo" },
        { "HTML with 200 is a reply", factura, con(200, "<html>hola</html>"), false,
            "<html>hola</html>", nullptr, nullptr, {} },
        { "delete answered 200", borra, con(200, "{}", "OK"), false, "0", "modVerifactuAPI",
            "DeleteProperty", "Error inesperado 200: OK" },
        { "delete answered 204", borra, con(204, "", "No Content"), false, "0", "modVerifactuAPI",
            "DeleteProperty", "Error inesperado 204: No Content" },
        { "delete answered 201", borra, con(201, "{}"), false, "7", nullptr, nullptr, {} },
        { "company created", empresa, con(201, R"({"id":12,"name":"X"})"), false, "12", nullptr,
            nullptr, {} },
        { "company reply no object", empresa, con(201, "creada"), false, "0", "modVerifactuAPI",
            "CreateCompany", "Error de ejecución: " },
        { "company object without id", empresa, con(201, R"({"name":"X"})"), false, "", nullptr,
            nullptr, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Emptied for each case, so that the count below belongs to this call alone.
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM VeriFactu_LogErrores")).ok());
        servidor.reply(c.respuesta);
        EXPECT_EQ(c.op(c.cerrado ? cerrado : base), c.resultado);
        const auto filas = log();
        if (!c.modulo) {
            EXPECT_TRUE(filas.isEmpty());
            continue;
        }
        // Stops the test here when the count is wrong, since the lines below read row 0.
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].value(0).toString(), QLatin1String(c.modulo));
        EXPECT_EQ(filas[0].value(1).toString(), QLatin1String(c.funcion));
        // Only the start is compared, because some messages go on with error detail, such as the
        // one for a company reply that cannot be parsed.
        EXPECT_TRUE(filas[0].value(2).toString().startsWith(c.mensaje))
            << filas[0].value(2).toString().toStdString();
        // Checked for every logged row, though it bites in the case where the server echoes the
        // secret and the row must show **** in its place.
        EXPECT_FALSE(filas[0].value(2).toString().contains(QStringLiteral("s3cr3t")));
    }
}

TEST_P(ApiVerifactuTest, RequestsCarryTheirMethodPathAndHeaders)
{
    S servidor;
    servidor.reply(S::answer(200, "\"HASH\""));
    const QString b = servidor.url();
    // The reply is handed back as it came, with its JSON quotes still around HASH.
    EXPECT_EQ(
        GetAuthToken(QStringLiteral("id"), QStringLiteral("s\"1"), b), QStringLiteral("\"HASH\""));
    EXPECT_EQ(GetProjectHashById(QStringLiteral("tk"), b, 32767), QStringLiteral("\"HASH\""));
    QueryBilling(QStringLiteral("tk"), QStringLiteral("{\"isTest\": true}"), b);
    GetAllCompanies(QStringLiteral(""), b);
    const auto p = servidor.requests();
    ASSERT_EQ(p.size(), 4);
    EXPECT_EQ(p[0].method, "POST");
    EXPECT_EQ(p[0].target, "/authentication/get-token");
    // The quote inside the secret has to arrive escaped, or the body would not be valid JSON.
    EXPECT_EQ(p[0].body, R"({"clientId":"id","clientSecret":"s\"1"})");
    // The token request is the one that obtains the credential, so it carries no Authorization
    // header.
    EXPECT_TRUE(p[0].header("Authorization").isEmpty());
    EXPECT_EQ(p[0].header("Content-Type"), "application/json");
    EXPECT_EQ(p[1].method, "GET");
    EXPECT_EQ(p[1].target, "/projects/get-hash-by-id/32767");
    EXPECT_EQ(p[1].header("Authorization"), "Bearer tk");
    EXPECT_EQ(p[1].header("Content-Type"), "application/json");
    EXPECT_EQ(p[2].method, "GET");
    // The query is a GET with a body, and the JSON arrives exactly as passed, blank included.
    EXPECT_EQ(p[2].body, R"({"isTest": true})");
    EXPECT_EQ(p[3].target, "/companies/search");
    // An empty token still sends the header, with the bare word left in it.
    EXPECT_EQ(p[3].header("Authorization"), "Bearer");
}

TEST_P(ApiVerifactuTest, CertificateUploads)
{
    S servidor;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cert.pfx"));
    {
        // The inner scope closes the file, so its bytes are on disk before an upload reads it.
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the last byte is zero, and a plain C string would end before
        // it.
        f.write(QByteArray("\x30\x82\x00", 3));
    }
    QString mensaje;
    // A missing file: no request, no row.
    const QString falta = dir.filePath(QStringLiteral("no.pfx"));
    // The two calls report differently: UploadCertificate returns text, "False" when it sends
    // nothing, and ReplaceCertificate returns a bool. Both put their explanation in mensaje.
    EXPECT_EQ(
        UploadCertificate(servidor.url(), 5, falta, "p", "t", mensaje), QStringLiteral("False"));
    EXPECT_EQ(mensaje, QStringLiteral("El archivo del certificado no existe: ") + falta);
    EXPECT_TRUE(servidor.requests().isEmpty());
    // An empty one.
    const QString vacio = dir.filePath(QStringLiteral("vacio.pfx"));
    // Opening for writing creates the file, and the temporary object closes it at once with
    // nothing in it.
    QFile(vacio).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ReplaceCertificate(servidor.url(), 5, vacio, "p", "t", mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("Error: El archivo está vacío (-2147221503)"));
    EXPECT_TRUE(servidor.requests().isEmpty());
    // Problems with the local file reach the caller through mensaje only; the log is for answers
    // from the server.
    EXPECT_TRUE(log().isEmpty());

    struct Caso
    {
        int status;
        QString mensaje;
    };
    // 400 and 418 quote the body, "r", and the others have a fixed text. 418 takes the general
    // form for a status without a message of its own.
    const Caso casos[] = {
        { 200, QStringLiteral("Certificado subido exitosamente") },
        { 400, QStringLiteral("Petición incorrecta (400): r") },
        { 401, QStringLiteral("No autorizado (401)") },
        { 404, QStringLiteral("Property no encontrado (404)") },
        { 500, QStringLiteral("Error interno del servidor (500)") },
        { 418, QStringLiteral("Error (418): r") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM VeriFactu_LogErrores")).ok());
        servidor.reply(S::answer(c.status, "r"));
        // The body comes back for error statuses too, so the returned text alone does not tell
        // whether the upload worked; mensaje does.
        EXPECT_EQ(UploadCertificate(servidor.url(), 5, ruta, QStringLiteral("ñ€"), "t", mensaje),
            QStringLiteral("r"));
        EXPECT_EQ(mensaje, c.mensaje);
        EXPECT_EQ(ReplaceCertificate(servidor.url(), 5, ruta, QStringLiteral("ñ€"), "t", mensaje),
            c.status == 200);
        const auto filas = log();
        // One row from each of the two calls when the status is not 200. Both rows name
        // UploadCertificate, the replacement's included, and hold the plain status and body
        // instead of the text in mensaje.
        ASSERT_EQ(filas.size(), c.status == 200 ? 0 : 2);
        for (const QSqlRecord &f : filas) {
            EXPECT_EQ(f.value(1).toString(), QStringLiteral("UploadCertificate"));
            EXPECT_EQ(f.value(2).toString(), QStringLiteral("Error %1: r").arg(c.status));
        }
    }
    const auto p = servidor.requests();
    ASSERT_FALSE(p.isEmpty());
    // The first two requests are the upload and the replacement of the 200 case; the files
    // rejected earlier sent none.
    EXPECT_EQ(p[0].target, "/properties/5/upload-certificate");
    EXPECT_EQ(p[1].target, "/properties/5/replace-certificate");
    // The boundary is a constant, so the header can be compared whole.
    EXPECT_EQ(p[0].header("Content-Type"),
        "multipart/form-data; boundary=----WebKitFormBoundary7MA4YWxkTrZu0gW");
    // The password goes out as Latin-1: ñ is the single byte F1, and €, which Latin-1 lacks,
    // becomes a question mark. In UTF-8 the ñ would be two bytes and this would fail.
    EXPECT_TRUE(p[0].body.contains("\r\n\r\n\xF1?\r\n")) << "the password one byte a character";
    // The certificate must keep its zero byte, so the body cannot be built as a C string.
    EXPECT_TRUE(p[0].body.contains(QByteArray("\x30\x82\x00", 3)));
}

// Inside a transaction a failed log insert does not end it.
TEST_P(ApiVerifactuTest, TheLogJoinsTheTransactionAndNeverBreaksIt)
{
    {
        platform::Transaction t(db());
        LogVerifactuError("VERIFACTU", "x", "rolled back with the close");
        ASSERT_TRUE(db().exec(QStringLiteral("DROP TABLE VeriFactu_LogErrores")).ok());
        // This insert fails because the table was dropped just above. Some engines refuse all
        // further statements in a transaction after an error, so the CREATE TABLE that follows
        // shows that this one is still usable.
        LogVerifactuError("VERIFACTU", "y", "the table is gone");
        ASSERT_TRUE(db().exec(QStringLiteral("CREATE TABLE Marca (n INTEGER)")).ok());
        EXPECT_TRUE(t.commit().ok());
    }
    // Finding the table after the commit shows that the transaction really took effect and was not
    // silently rolled back.
    EXPECT_TRUE(db().tableExists(QStringLiteral("Marca")).value());
}

// The test mode shows what is sent and what came back, with neither the client secret nor the
// token; inside a transaction those lines go to the log instead of a box.
TEST_P(ApiVerifactuTest, TestModeNoticesAreBoxesOutsideATransactionAndLogLinesInside)
{
    S servidor;
    servidor.reply(S::answer(200, R"({"accessToken":"tok-xyz"})"));
    const QString guardado = Param.lTest;
    Param.lTest = QStringLiteral("1");
    QStringList cajas;
    // Rejects each dialog as soon as its text is noted, since a modal box would otherwise hold up
    // the test.
    platform::Modal::script([&](QDialog &d) {
        cajas << test::textoDialogo(d);
        d.reject();
    });
    // A Qt message handler is a plain function pointer, so its lambda cannot capture and needs a
    // static list. The list outlives the test, which runs once per parameter, hence the clear.
    static QStringList lineas;
    lineas.clear();
    // Only the notices' lines: the offscreen platform has its own to say.
    const QtMessageHandler previo
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
              if (m.startsWith(QLatin1String("VERI*FACTU")))
                  lineas << m;
          });

    // GetAuthToken returns the whole reply and TokenDeRespuesta takes the token out of it. The
    // caller gets the real token; only the notices mask it.
    EXPECT_EQ(TokenDeRespuesta(GetAuthToken("id", Param.lVeriFactu_ClientSecret, servidor.url())),
        QStringLiteral("tok-xyz"));
    // Kept apart before the same call is repeated inside a transaction, so that each round can be
    // checked alone.
    const QStringList fuera = cajas;
    const QStringList fueraLog = lineas;
    cajas.clear();
    lineas.clear();
    {
        platform::Transaction t(db());
        GetAuthToken("id", Param.lVeriFactu_ClientSecret, servidor.url());
        EXPECT_TRUE(t.commit().ok());
    }
    // Handler, dialog script and parameter are put back before the checks, because a failed ASSERT
    // returns at once and would leave them in place for other tests.
    qInstallMessageHandler(previo);
    platform::Modal::script({});
    Param.lTest = guardado;

    // The same two notices are expected either way: first the request with its path and the masked
    // secret, then the answer with its status.
    for (const QStringList &textos : { fuera, lineas }) {
        ASSERT_EQ(textos.size(), 2) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos[0].contains(QStringLiteral("/authentication/get-token")));
        EXPECT_TRUE(textos[0].contains(QStringLiteral("****")));
        EXPECT_TRUE(textos[1].contains(QStringLiteral("200")));
        for (const QString &t : textos) {
            EXPECT_FALSE(t.contains(QStringLiteral("s3cr3t"))) << t.toStdString();
            EXPECT_FALSE(t.contains(QStringLiteral("tok-xyz"))) << t.toStdString();
        }
    }
    EXPECT_TRUE(fueraLog.isEmpty()) << fueraLog.join(u'|').toStdString();
    EXPECT_TRUE(cajas.isEmpty()) << "no box while the transaction is open";
}

// A wait hears each request's state as it starts; its cancel ends the request in flight and the
// next one is never sent.
TEST_P(ApiVerifactuTest, AWaitReportsEachRequestAndItsCancelEndsTheRest)
{
    S servidor;
    // The token is answered at once, but the QR request is held for a minute, which leaves it in
    // flight when the cancel comes.
    servidor.handler([](const S::Request &p) {
        S::Reply r = S::answer(200, R"({"accessToken":"t"})");
        if (p.target == "/invoices/get-qr")
            r.delayMs = 60000;
        return r;
    });
    // Longer than the server's delay, so neither a timeout nor the answer is meant to end the QR
    // request, only the cancel.
    Param.lTimeOutVerifactu = 120000;
    EsperaVerifactu espera;
    QStringList estados;
    bool terminada = false;
    espera.alEstado = [&](const QString &e) {
        estados << e;
        // The state is announced as the request starts. Cancelling 200 ms later, from the event
        // loop, lets the request reach the server first, which the count of two requests below
        // relies on.
        if (e == QString::fromUtf8(kEstadoQr))
            QTimer::singleShot(200, [&] { espera.cancela(); });
    };
    espera.alTerminar = [&] { terminada = true; };
    QString token, qr, valida;
    {
        // Calls made while this object lives report to espera. The end of its scope is what fires
        // alTerminar, so terminada is still false on the last line inside and true just after.
        const AmbitoEsperaVerifactu ambito(&espera);
        token = GetAuthToken("id", "x", servidor.url());
        qr = SendQR("t", "{}", servidor.url());
        // Comes after the cancel, so it returns empty without announcing a state or reaching the
        // server.
        valida = SendValidateQR("t", "{}", servidor.url());
        EXPECT_FALSE(terminada);
    }
    EXPECT_TRUE(terminada);
    EXPECT_FALSE(token.isEmpty());
    EXPECT_TRUE(qr.isEmpty());
    EXPECT_TRUE(valida.isEmpty());
    EXPECT_EQ(estados, QStringList({ kEstadoToken, kEstadoQr }));
    ASSERT_EQ(servidor.requests().size(), 2);
    EXPECT_EQ(servidor.requests()[1].target, "/invoices/get-qr");
}

// TEST_P only defines the tests; this line gives them the database parameters they run with.
KUZ_INSTANTIATE_DB_TEST(ApiVerifactuTest);

} // namespace
