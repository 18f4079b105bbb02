/*
 * Calls the VERI*FACTU web service and gives its replies back as text. The JSON operations are
 * rows of constants that llama runs; llama, the token request and the certificate upload all share
 * transporta, which applies the cancel, the time limits and the test notices. Callers get a token
 * first, with TokenVerifactu or with GetAuthToken and TokenDeRespuesta, and hand it to the other
 * calls. The wait and the deadline in force are kept per thread and set by scope objects, so they
 * reach requests without being passed as arguments. Failures come back as values, and most are
 * also written to the database log.
 */
#include "fiscal/verifactu/ApiVerifactu.h"

#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/net/Http.h"
#include "platform/text/Json.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <optional>

namespace kuz::fiscal::verifactu {

using platform::Http;
using platform::HttpRequest;
using platform::HttpResponse;

namespace {

// What a JSON operation is: its log name, method, path, the status that means success and how
// a success and a failure are given back.
struct Operacion
{
    const char *nombre;
    HttpRequest::Method metodo;
    // Joined to the base as it stands, followed by the id where there is one; the paths that take
    // an id therefore end in "/", as in "/projects/get-hash-by-id/" + "12".
    const char *ruta;
    // Compared for equality: for an operation that expects 201, a reply of 200 is a failure.
    int exito;
    // Texto gives the reply's body, Id the "id" member of its JSON, and IdPedido the id that the
    // caller asked about, without reading the reply.
    enum Resultado { Texto, Id, IdPedido } resultado = Texto;
    const char *estado = kEstadoOtra; // the status panel's text while it runs
};

constexpr Operacion kInvoice { "SendInvoice", HttpRequest::Method::Post, "/invoices/invoice-entry",
    200, Operacion::Texto, kEstadoAlta };
constexpr Operacion kCancellation { "SendCancellationInvoice", HttpRequest::Method::Post,
    "/invoices/invoice-cancellation", 200, Operacion::Texto, kEstadoAnulacion };
constexpr Operacion kQuery { "QueryBilling", HttpRequest::Method::Get,
    "/invoices/query-billing-system", 200 };
constexpr Operacion kQr { "SendQR", HttpRequest::Method::Post, "/invoices/get-qr", 200,
    Operacion::Texto, kEstadoQr };
constexpr Operacion kValidate { "SendValidateQR", HttpRequest::Method::Post,
    "/invoices/get-url-validate-qr", 200, Operacion::Texto, kEstadoValidacion };
constexpr Operacion kBlockchain { "SendBlockchain", HttpRequest::Method::Post,
    "/invoices/init-invoice-block-chain", 200, Operacion::Texto, kEstadoCadena };
constexpr Operacion kProperties { "GetAllProperties", HttpRequest::Method::Post,
    "/properties/search", 200 };
constexpr Operacion kCompanies { "GetAllCompanies", HttpRequest::Method::Post, "/companies/search",
    200 };
constexpr Operacion kProjects { "GetAllProjects", HttpRequest::Method::Post, "/projects/search",
    200 };
constexpr Operacion kProjectHash { "GetProjectHashById", HttpRequest::Method::Get,
    "/projects/get-hash-by-id/", 200 };
constexpr Operacion kPropertyHash { "GetPropertiesHashById", HttpRequest::Method::Get,
    "/properties/get-hash-by-id/", 200 };
constexpr Operacion kCreateProperty { "CreateProperty", HttpRequest::Method::Post,
    "/properties/create", 201, Operacion::Id };
constexpr Operacion kDeleteProperty { "DeleteProperty", HttpRequest::Method::Delete,
    "/properties/delete-by-id/", 201, Operacion::IdPedido };
constexpr Operacion kCreateCompany { "CreateCompany", HttpRequest::Method::Post,
    "/companies/create", 201, Operacion::Id };

constexpr char kEtiquetaFallo[] = "Error de ejecución: ";

// One limit for all the requests made within a PlazoVerifactu on this thread; unset, each request
// has only its own time-out.
thread_local std::optional<QDeadlineTimer> t_plazo;
// Not owned: the object must outlive the AmbitoEsperaVerifactu that sets it.
thread_local EsperaVerifactu *t_espera = nullptr;

// "0" stands for no secret. Were it returned as one, sinSecreto would put asterisks in place of
// every 0 of a message, status codes included.
QString secreto()
{
    const QString s = terminal::Param.lVeriFactu_ClientSecret;
    return s == u"0" ? QString() : s;
}

// The window thread goes on painting during the request (the QR just shown, the hourglass,
// the status panel), on a connection kept from its last request; the user's input waits unless
// a wait with a cancel key is shown, and writers on the connection are held by the open
// transaction (Db::whenIdle). Each request is bounded by its time-outs. `mientras` runs on the
// calling thread while the request is on its way.
HttpResponse fueraDelHilo(const HttpRequest &r, const std::function<void()> &mientras)
{
    QCoreApplication *app = QCoreApplication::instance();
    const bool ventana = app && QThread::currentThread() == app->thread();
    // A worker with nothing to run alongside can simply block until the reply is there.
    if (!ventana && !mientras)
        return Http::send(r);
    // User input is let through only when a wait with a status display is in force; otherwise a
    // click could start another operation in the middle of this one.
    const auto eventos = t_espera && t_espera->alEstado ? QEventLoop::AllEvents
                                                        : QEventLoop::ExcludeUserInputEvents;
    return Http::sendWaiting(r, mientras, [&] {
        if (ventana)
            QCoreApplication::processEvents(eventos, 15);
    });
}

QString sinSecreto(QString texto)
{
    if (const QString s = secreto(); !s.isEmpty())
        texto.replace(s, QStringLiteral("****"));
    return texto;
}

// The one transport of every operation.
HttpResponse transporta(HttpRequest::Method metodo, const QString &url, const QString &token,
    const QByteArray &body, const QByteArray &contentType, const char *estado = kEstadoOtra,
    const std::function<void()> &mientras = {})
{
    // A cancel given between two requests stops the next one before it is sent. It is marked as
    // cancelled and has an error text, so callers that look only at transportOk treat it as a
    // failed request.
    if (t_espera) {
        if (t_espera->cancelada()) {
            HttpResponse h;
            h.error = QStringLiteral("Operación cancelada por el usuario");
            h.cancelled = true;
            return h;
        }
        if (t_espera->alEstado)
            t_espera->alEstado(QString::fromUtf8(estado));
    }
    // A base left at its placeholder ("0") names no host: nothing is sent.
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
        HttpResponse h;
        h.error = QStringLiteral("La dirección no es válida: ") + url;
        return h;
    }
    HttpRequest r;
    r.method = metodo;
    r.url = url;
    r.body = body;
    r.headers.append({ QByteArrayLiteral("Content-Type"), contentType });
    // Null and empty differ here. A null token, as GetAuthToken passes, leaves the header out; an
    // empty one still sends "Bearer " with nothing after it.
    if (!token.isNull())
        r.headers.append(
            { QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8() });
    r.timeoutMs = esperaVerifactuMs();
    if (t_plazo) {
        // 0 means the time is used up and a negative value that there is no limit, hence the two
        // separate tests. With a time-out of 15000 and 4000 ms left, the request gets 4000.
        const qint64 queda = t_plazo->remainingTime();
        if (queda == 0) {
            HttpResponse h;
            h.error = QStringLiteral("Se ha agotado el tiempo de espera de VERI*FACTU");
            return h;
        }
        if (queda > 0)
            r.timeoutMs = int(std::min<qint64>(r.timeoutMs, queda));
    }
    // Connecting takes its share of the same time: 5000 of 15000 ms, but only 4000 when the whole
    // request has 4000.
    r.connectTimeoutMs = std::min(5000, r.timeoutMs);
    r.maxResponseBytes = 4 * 1024 * 1024;
    if (t_espera)
        r.cancel = t_espera->bandera();
    // The test mode's notices: what is sent and what came back, with no secret, token or
    // certificate in them.
    const bool json = contentType == "application/json";
    // A body that is not JSON is shown as its size only, since the certificate's form also holds
    // its password.
    if (terminal::ModoPrueba())
        terminal::AvisoPrueba(
            sinSecreto(url + u'\n'
                + (json ? QString::fromUtf8(body) : QStringLiteral("(%1 bytes)").arg(body.size()))),
            QStringLiteral("VERI*FACTU"));
    HttpResponse h = fueraDelHilo(r, mientras);
    if (terminal::ModoPrueba()) {
        QString texto = h.transportOk
            ? QString::number(h.status) + u'\n' + QString::fromUtf8(h.body)
            : h.error;
        // The reply to a token request carries the new token, which sinSecreto does not know, so
        // it is masked here first.
        if (const QString t = TokenDeRespuesta(QString::fromUtf8(h.body)); !t.isEmpty())
            texto.replace(t, QStringLiteral("****"));
        terminal::AvisoPrueba(sinSecreto(texto), QStringLiteral("VERI*FACTU"));
    }
    return h;
}

QString textoRespuesta(const HttpResponse &h)
{
    return QString::fromUtf8(h.body);
}

// Only 400 and 401 log the reply's body; other codes log the status text. The text is filled in
// last, so a "%1" inside it is not taken for a place marker.
QString textoFallo(const HttpResponse &h)
{
    if (h.status == 400 || h.status == 401)
        return QStringLiteral("Error %1: %2").arg(h.status).arg(textoRespuesta(h));
    return QStringLiteral("Error inesperado %1: %2").arg(h.status).arg(h.statusText);
}

// Runs one operation, and logs each failure before giving back the value that stands for it: an
// empty text for Texto, "0" for the two kinds that return an id. A caller of a Texto operation
// cannot tell a failure from an empty reply.
QString llama(const Operacion &op, const QString &token, const QString &base,
    const QString &body = {}, const QString &sufijo = {})
{
    const QString fallo = op.resultado == Operacion::Texto ? QString() : QStringLiteral("0");
    // The null token becomes an empty one, so these operations send the Authorization header in
    // every case.
    const HttpResponse h = transporta(op.metodo, base + QLatin1String(op.ruta) + sufijo,
        token.isNull() ? QStringLiteral("") : token, body.toUtf8(),
        QByteArrayLiteral("application/json"), op.estado);
    const QString nombre = QLatin1String(op.nombre);
    if (!h.transportOk) {
        LogVerifactuError(
            QLatin1String(kModuloApi), nombre, QString::fromUtf8(kEtiquetaFallo) + h.error);
        return fallo;
    }
    if (h.status != op.exito) {
        LogVerifactuError(QLatin1String(kModuloApi), nombre, textoFallo(h));
        return fallo;
    }
    switch (op.resultado) {
    case Operacion::Texto:
        return textoRespuesta(h);
    case Operacion::IdPedido:
        return sufijo;
    case Operacion::Id: {
        const platform::ValorJSON v = platform::LeeJSON(textoRespuesta(h));
        // A success status is not enough for an id: a body that is no JSON object is logged and
        // gives "0".
        if (!v.isObject()) {
            LogVerifactuError(QLatin1String(kModuloApi), nombre,
                QString::fromUtf8(kEtiquetaFallo)
                    + QStringLiteral("la respuesta no es un objeto JSON"));
            return fallo;
        }
        return v["id"].toString();
    }
    }
    return fallo;
}

// Sends the certificate file as a form. It returns "False" when the file does not exist, nothing
// when it cannot be read or no reply came, and otherwise the reply's body, whether accepted or
// refused. mensaje holds the text for the user in each case.
QString certificado(const char *accion, const QString &base, qint32 propertyId, const QString &ruta,
    const QString &password, const QString &token, QString &mensaje, int &status)
{
    // Stays 0 until a reply arrives, so a missing file or a failed connection cannot pass for a
    // 200.
    status = 0;
    if (!QFileInfo(ruta).isFile()) {
        mensaje = QStringLiteral("El archivo del certificado no existe: ") + ruta;
        return QStringLiteral("False");
    }
    const auto bytes = ReadBinaryFile(ruta);
    if (!bytes.ok()) {
        mensaje = QStringLiteral("Error: %1 (%2)").arg(bytes.error(), bytes.code());
        return {};
    }
    // The boundary named in the Content-Type header below has to be the one that separates the
    // parts of this body, or the server cannot split them.
    const QByteArray body = BuildCertificateBody(*bytes, FileNameFromPath(ruta), password);
    const HttpResponse h = transporta(HttpRequest::Method::Post,
        base + QStringLiteral("/properties/%1/").arg(propertyId) + QLatin1String(accion), token,
        body,
        QByteArrayLiteral("multipart/form-data; boundary=") + QByteArray(kBoundaryCertificado));
    if (!h.transportOk) {
        mensaje = QStringLiteral("Error: %1 (%2)").arg(h.error).arg(h.errorCode);
        return {};
    }
    status = h.status;
    const QString texto = textoRespuesta(h);
    switch (h.status) {
    case 200:
        mensaje = QStringLiteral("Certificado subido exitosamente");
        return texto;
    case 400:
        mensaje = QStringLiteral("Petición incorrecta (400): ") + texto;
        break;
    case 401:
        mensaje = QStringLiteral("No autorizado (401)");
        break;
    case 404:
        mensaje = QStringLiteral("Property no encontrado (404)");
        break;
    case 500:
        mensaje = QStringLiteral("Error interno del servidor (500)");
        break;
    default:
        mensaje = QStringLiteral("Error (%1): %2").arg(h.status).arg(texto);
        break;
    }
    // Reached only with a status other than 200; both actions log under this one name. Failures
    // before a reply are told in mensaje alone.
    LogVerifactuError(QLatin1String(kModuloApi), QStringLiteral("UploadCertificate"),
        QStringLiteral("Error %1: %2").arg(h.status).arg(texto));
    return texto;
}

} // namespace

// Makes a wait current for this thread and remembers the one before, so scopes can be nested if
// they end in reverse order. A null wait hides the outer one meanwhile.
AmbitoEsperaVerifactu::AmbitoEsperaVerifactu(EsperaVerifactu *espera)
    : m_previa(t_espera)
    , m_espera(espera)
{
    t_espera = espera;
}

AmbitoEsperaVerifactu::~AmbitoEsperaVerifactu()
{
    // Put back before the callback, so a request made from alTerminar belongs to the outer wait
    // and not to the finished one.
    t_espera = m_previa;
    if (m_espera && m_espera->alTerminar)
        m_espera->alTerminar();
}

// Starts the common limit at once. With 20000 ms, when a first request takes 12000 the next one
// gets 8000 at most; with 0 every request is refused.
PlazoVerifactu::PlazoVerifactu(int ms)
{
    t_plazo = QDeadlineTimer(ms);
}

PlazoVerifactu::~PlazoVerifactu()
{
    // Later requests on this thread are bounded by esperaVerifactuMs alone.
    t_plazo.reset();
}

int esperaVerifactuMs()
{
    const int ms = terminal::Param.lTimeOutVerifactu;
    return ms > 0 ? ms : 15000;
}

// Writes one row of the log, with the client secret masked. Its own errors are ignored and a
// closed database drops the message, so logging does not change the outcome of the operation that
// failed.
void LogVerifactuError(const QString &modulo, const QString &funcion, const QString &mensaje)
{
    const QString texto = sinSecreto(mensaje);
    platform::Db &db = terminal::ConexionBD();
    if (!db.isOpen())
        return;
    const QString sql = QStringLiteral("INSERT INTO VeriFactu_LogErrores (FechaHora, Modulo, "
                                       "Funcion, MensajeError) VALUES (?, ?, ?, ?)");
    const QVariantList valores { platform::Clock::now(), modulo, funcion, texto };
    // Within the caller's transaction the row is written under a savepoint of its own. It is still
    // part of that transaction, and goes with it if the caller rolls back.
    if (db.inTransaction()) {
        platform::Savepoint sp(db, QStringLiteral("log_verifactu"));
        (void)db.exec(sql, valores);
        (void)sp.release();
        return;
    }
    (void)db.exec(sql, valores);
}

QString TokenDeRespuesta(const QString &respuesta)
{
    if (respuesta.isEmpty())
        return {};
    return platform::LeeJSON(respuesta)["accessToken"].toString();
}

// A failed request gives an empty text, which TokenDeRespuesta passes on, so an empty result means
// that there is no token.
QString TokenVerifactu()
{
    return TokenDeRespuesta(GetAuthToken(terminal::Param.lVeriFactu_ClientID,
        terminal::Param.lVeriFactu_ClientSecret, terminal::Param.lURL_Verifactu));
}

// Returns the whole JSON reply and not the token, which TokenDeRespuesta takes out of it.
// mientras, when given, runs on the calling thread during the request.
QString GetAuthToken(const QString &clientId, const QString &clientSecret, const QString &base,
    const std::function<void()> &mientras)
{
    const HttpResponse h
        = transporta(HttpRequest::Method::Post, base + QStringLiteral("/authentication/get-token"),
            QString(), BuildTokenJson(clientId, clientSecret).toUtf8(),
            QByteArrayLiteral("application/json"), kEstadoToken, mientras);
    const QString nombre = QStringLiteral("GetAuthToken");
    if (!h.transportOk) {
        LogVerifactuError(
            QLatin1String(kModuloApi), nombre, QString::fromUtf8(kEtiquetaFallo) + h.error);
        return {};
    }
    if (h.status != 200) {
        LogVerifactuError(QLatin1String(kModuloApi), nombre, textoFallo(h));
        return {};
    }
    const QString texto = textoRespuesta(h);
    // The service can answer 200 and still refuse the credentials within the body, so the status
    // alone does not decide.
    if (texto.contains(QStringLiteral("\"isUnauthorized\":true"))) {
        LogVerifactuError(QLatin1String(kModuloFlujo), nombre,
            QStringLiteral("Token recibido pero marcado como no autorizado."));
        return {};
    }
    return texto;
}

// The body must be finished JSON: it is sent as given, and the reply's text comes back unread. The
// same holds for the other calls that take a body and return text.
QString SendInvoice(const QString &token, const QString &body, const QString &base)
{
    return llama(kInvoice, token, base, body);
}

QString SendCancellationInvoice(const QString &token, const QString &body, const QString &base)
{
    return llama(kCancellation, token, base, body);
}

QString QueryBilling(const QString &token, const QString &body, const QString &base)
{
    return llama(kQuery, token, base, body);
}

QString SendQR(const QString &token, const QString &body, const QString &base)
{
    return llama(kQr, token, base, body);
}

QString SendValidateQR(const QString &token, const QString &body, const QString &base)
{
    return llama(kValidate, token, base, body);
}

QString SendBlockchain(const QString &token, const QString &body, const QString &base)
{
    return llama(kBlockchain, token, base, body);
}

// The search is sent with an empty body, so it carries no filter; the same goes for companies and
// projects.
QString GetAllProperties(const QString &token, const QString &base)
{
    return llama(kProperties, token, base);
}

QString GetAllCompanies(const QString &token, const QString &base)
{
    return llama(kCompanies, token, base);
}

QString GetAllProjects(const QString &token, const QString &base)
{
    return llama(kProjects, token, base);
}

// The id goes at the end of the path and there is no body. As a qint16 it reaches 32767 at most.
QString GetProjectHashById(const QString &token, const QString &base, qint16 id)
{
    return llama(kProjectHash, token, base, {}, QString::number(id));
}

QString GetPropertiesHashById(const QString &token, const QString &base, qint16 id)
{
    return llama(kPropertyHash, token, base, {}, QString::number(id));
}

// Gives the id of the new record, or "0" when it was not created.
QString CreateProperty(const QString &token, const QString &base, const QString &body)
{
    return llama(kCreateProperty, token, base, body);
}

// On success the result is the id passed in, as text: 12 gives "12", and a failure gives "0".
QString DeleteProperty(const QString &token, const QString &base, qint32 id)
{
    return llama(kDeleteProperty, token, base, {}, QString::number(id));
}

QString CreateCompany(const QString &token, const QString &base, const QString &body)
{
    return llama(kCreateCompany, token, base, body);
}

// The status is not handed on, so a caller has only the returned text and mensaje to go by.
QString UploadCertificate(const QString &base, qint32 propertyId, const QString &ruta,
    const QString &password, const QString &token, QString &mensaje)
{
    int status = 0;
    return certificado(
        "upload-certificate", base, propertyId, ruta, password, token, mensaje, status);
}

// True only for a reply of 200. The reply's text is dropped, and mensaje tells the reason for a
// false.
bool ReplaceCertificate(const QString &base, qint32 propertyId, const QString &ruta,
    const QString &password, const QString &token, QString &mensaje)
{
    int status = 0;
    (void)certificado(
        "replace-certificate", base, propertyId, ruta, password, token, mensaje, status);
    return status == 200;
}

} // namespace kuz::fiscal::verifactu
