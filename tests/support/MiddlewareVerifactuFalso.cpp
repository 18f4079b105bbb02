/*
 * Serves canned and computed replies to a terminal's invoice requests over HTTP, and keeps what it
 * accepted so a test can inspect it. The server passes a request to atiende, which looks for a
 * reply fixed by the test, then hands out the token, then demands that token for the remaining
 * paths. Entries and cancellations go on to registra, which builds an XML record, checks it, links
 * it to the previous one by fingerprint and returns an XML reply wrapped in JSON. The chain, the
 * chosen states and the kept documents live in the object under m_mutex, so a new object starts a
 * new chain.
 */
#include "support/MiddlewareVerifactuFalso.h"

#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

namespace kuz::test {

namespace {

// These addresses are XML namespace names, compared as text and not fetched here. They must match
// the schemas' target namespaces character for character, or validation fails. This one is used in
// both the record and the reply.
constexpr char kNsSf[] = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
                         "aplicaciones/es/aeat/tike/cont/ws/SuministroInformacion.xsd";
constexpr char kNsLr[] = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
                         "aplicaciones/es/aeat/tike/cont/ws/SuministroLR.xsd";
constexpr char kNsR[] = "https://www2.agenciatributaria.gob.es/static_files/common/internet/dep/"
                        "aplicaciones/es/aeat/tike/cont/ws/RespuestaSuministro.xsd";

// The text is hashed as UTF-8, so an accented letter counts as its encoded bytes. toHex gives
// lower case, hence the toUpper; the result has 64 characters.
QString sha(const QString &texto)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}

// QString::number ignores the locale, so the separator is a point: 12.1 gives "12.10". The same
// text goes into the fingerprint and the XML, where a comma or a dropped zero would change the
// hash.
QString dosDecimales(double v)
{
    return QString::number(v, 'f', 2);
}

// The caller must have the record element open, with its chaining block already written. The
// fields go out in array order, which has to follow the schema's sequence.
void sistemaInformatico(QXmlStreamWriter &w)
{
    w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("SistemaInformatico"));
    const std::pair<const char *, const char *> campos[] = {
        { "NombreRazon", "Middleware de pruebas" },
        { "NIF", "B11111111" },
        { "NombreSistemaInformatico", "KUZ" },
        { "IdSistemaInformatico", "01" },
        { "Version", "1.0" },
        { "NumeroInstalacion", "TPV-01" },
        { "TipoUsoPosibleSoloVerifactu", "S" },
        { "TipoUsoPosibleMultiOT", "N" },
        { "IndicadorMultiplesOT", "N" },
    };
    for (const auto &[n, v] : campos)
        w.writeTextElement(QLatin1String(kNsSf), QLatin1String(n), QLatin1String(v));
    w.writeEndElement();
}

} // namespace

void parametrosVerifactu(const QString &url)
{
    // Same value as kNif, which the middleware writes into its records without reading a tax
    // number from the request. Change the two together.
    terminal::cNIF = QStringLiteral("B00000000");
    terminal::Param.lActivadoConexionVeriFactu = 1;
    terminal::Param.lVerifactuMode = 1;
    terminal::Param.lURL_Verifactu = url;
    terminal::Param.lVeriFactu_ClientID = QStringLiteral("kuz");
    terminal::Param.lVeriFactu_ClientSecret = QStringLiteral("secreto-del-cliente");
    terminal::Param.lVeriFactu_ProjectHash = QStringLiteral("ph");
    terminal::Param.lVerifactu_PropertyHash = QStringLiteral("hh");
    terminal::Param.lURL_VerifactuValidateQR = QStringLiteral("0");
    terminal::Param.lURL_VerifactuValidateQRTest = QStringLiteral("0");
    terminal::Param.lTimeOutVerifactu = 5000;
}

// The amounts and dates come in as finished text, because the hash depends on their exact
// characters. For the first record the previous fingerprint is empty, but its name stays in the
// input: "...&Huella=&FechaHoraHusoGenRegistro=...".
QString huellaAlta(const QString &nif, const QString &numSerie, const QString &fecha,
    const QString &tipoFactura, const QString &cuotaTotal, const QString &importeTotal,
    const QString &huellaAnterior, const QString &fechaHora)
{
    return sha(QStringLiteral("IDEmisorFactura=") + nif + QStringLiteral("&NumSerieFactura=")
        + numSerie + QStringLiteral("&FechaExpedicionFactura=") + fecha
        + QStringLiteral("&TipoFactura=") + tipoFactura + QStringLiteral("&CuotaTotal=")
        + cuotaTotal + QStringLiteral("&ImporteTotal=") + importeTotal + QStringLiteral("&Huella=")
        + huellaAnterior + QStringLiteral("&FechaHoraHusoGenRegistro=") + fechaHora);
}

// The first three field names differ from those of an entry, and there is no invoice type or
// amount, so an entry and a cancellation of one invoice hash differently.
QString huellaAnulacion(const QString &nif, const QString &numSerie, const QString &fecha,
    const QString &huellaAnterior, const QString &fechaHora)
{
    return sha(QStringLiteral("IDEmisorFacturaAnulada=") + nif
        + QStringLiteral("&NumSerieFacturaAnulada=") + numSerie
        + QStringLiteral("&FechaExpedicionFacturaAnulada=") + fecha + QStringLiteral("&Huella=")
        + huellaAnterior + QStringLiteral("&FechaHoraHusoGenRegistro=") + fechaHora);
}

MiddlewareVerifactuFalso::MiddlewareVerifactuFalso()
{
    // The handler keeps a pointer to this object, so the object has to stay at its address while
    // the server can still call it.
    m_server.handler([this](const HttpTestServer::Request &p) { return atiende(p); });
}

// Matches the whole target, not a prefix. It reads the server's own list and so does not take
// m_mutex.
QList<HttpTestServer::Request> MiddlewareVerifactuFalso::peticiones(const QByteArray &ruta) const
{
    QList<HttpTestServer::Request> r;
    for (const auto &p : m_server.requests())
        if (p.target == ruta)
            r << p;
    return r;
}

// A second call for the same path replaces the first reply. Fixed replies are looked up before the
// token is checked, so even the token path can be made to fail.
void MiddlewareVerifactuFalso::responde(const QByteArray &ruta, const HttpTestServer::Reply &r)
{
    std::lock_guard l(m_mutex);
    m_fijas.insert(ruta, r);
}

// Applies to invoices with no state of their own; one set by number takes precedence, whichever
// call came first.
void MiddlewareVerifactuFalso::estadoEnvio(const QString &estado)
{
    std::lock_guard l(m_mutex);
    m_estado = estado;
}

void MiddlewareVerifactuFalso::estadoEnvio(const QString &estado, const QString &numSerie)
{
    std::lock_guard l(m_mutex);
    m_estadoDe.insert(numSerie, estado);
}

// Returns a copy taken under the lock, so the caller can walk it while more requests arrive. It
// can be longer than respuestas, since a record is kept before its reply is checked.
QList<QByteArray> MiddlewareVerifactuFalso::registros() const
{
    std::lock_guard l(m_mutex);
    return m_registros;
}

QList<QByteArray> MiddlewareVerifactuFalso::respuestas() const
{
    std::lock_guard l(m_mutex);
    return m_respuestas;
}

// Holds failures of records and of replies alike, in the order found. Nothing is added while
// valida is off.
QStringList MiddlewareVerifactuFalso::fallosValidacion() const
{
    std::lock_guard l(m_mutex);
    return m_fallos;
}

HttpTestServer::Reply MiddlewareVerifactuFalso::atiende(const HttpTestServer::Request &p)
{
    {
        // The inner block frees the mutex before the dispatch below. registra locks the same
        // non-recursive mutex, so holding it here would deadlock on each invoice.
        std::lock_guard l(m_mutex);
        if (auto it = m_fijas.constFind(p.target); it != m_fijas.constEnd())
            return *it;
    }
    // Has to come before the authorization check, as the client has no token yet.
    if (p.target == "/authentication/get-token")
        return HttpTestServer::answer(
            200, QByteArrayLiteral("{\"accessToken\":\"") + kToken + "\",\"expiresIn\":3600}");
    if (p.header("Authorization") != QByteArrayLiteral("Bearer ") + kToken)
        return HttpTestServer::answer(401, "{\"error\":\"token\"}");
    if (p.target == "/invoices/init-invoice-block-chain")
        return HttpTestServer::answer(200, "{\"success\":true}");
    if (p.target == "/invoices/get-qr")
        return HttpTestServer::answer(200, "{\"qr\":\"iVBORw0KGgo=\"}");
    // Only the first tax item counts. An InvoiceDate of "2026-03-14" with base 10 and tax 1 gives
    // fecha=14-03-2026 and importe=11.00; with no items the amount is 0.00.
    if (p.target == "/invoices/get-url-validate-qr") {
        const QJsonObject o = QJsonDocument::fromJson(p.body).object();
        const QDate d = QDate::fromString(o["InvoiceDate"].toString(), Qt::ISODate);
        const QJsonObject item = o["TaxItems"].toArray().at(0).toObject();
        // One arg call with all four values fills the markers in a single pass, so a "%3" inside
        // an invoice number is not itself replaced.
        const QString url
            = QStringLiteral("https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=%1&numserie=%2"
                             "&fecha=%3&importe=%4")
                  .arg(QLatin1String(kNif), o["InvoiceId"].toString(),
                      d.toString(QStringLiteral("dd-MM-yyyy")),
                      dosDecimales(item["TaxBase"].toDouble() + item["TaxAmount"].toDouble()));
        return HttpTestServer::answer(200,
            QJsonDocument(QJsonObject { { "urlValidate", url } }).toJson(QJsonDocument::Compact));
    }
    if (p.target == "/invoices/invoice-entry")
        return registra(p, false);
    if (p.target == "/invoices/invoice-cancellation")
        return registra(p, true);
    return HttpTestServer::answer(404, "{}");
}

// Works in a fixed order: parse, build the record, validate it, advance the chain, then build and
// validate the reply. The invoice state set by the test only changes the reply's text; a record
// answered with a refusal still joins the chain.
HttpTestServer::Reply MiddlewareVerifactuFalso::registra(
    const HttpTestServer::Request &p, bool anulacion)
{
    QJsonParseError e;
    const QJsonObject o = QJsonDocument::fromJson(p.body, &e).object();
    // Catches malformed JSON only. Valid JSON that is not an object goes on as an empty one, with
    // empty fields.
    if (e.error != QJsonParseError::NoError)
        return HttpTestServer::answer(400, "{\"error\":\"json\"}");
    const QString num = o["InvoiceId"].toString();
    const QString fecha = QDate::fromString(o["InvoiceDate"].toString(), Qt::ISODate)
                              .toString(QStringLiteral("dd-MM-yyyy"));
    // A fixed time makes fingerprints repeatable between runs. It is hashed and written to the XML
    // as the same text.
    const QString ahora = QStringLiteral("2026-03-14T19:20:30+01:00");
    // Held until the return, so two simultaneous invoices cannot both link to the same previous
    // record.
    std::lock_guard l(m_mutex);

    QByteArray registro;
    QXmlStreamWriter w(&registro);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Declared before the root element so that both prefixes land on it; otherwise the writer
    // would make up its own.
    w.writeNamespace(QLatin1String(kNsLr), QStringLiteral("sfLR"));
    w.writeNamespace(QLatin1String(kNsSf), QStringLiteral("sf"));
    w.writeStartElement(QLatin1String(kNsLr), QStringLiteral("RegFactuSistemaFacturacion"));
    w.writeStartElement(QLatin1String(kNsLr), QStringLiteral("Cabecera"));
    w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("ObligadoEmision"));
    w.writeTextElement(QLatin1String(kNsSf), QStringLiteral("NombreRazon"),
        QStringLiteral("Restaurante Demo KUZ"));
    w.writeTextElement(QLatin1String(kNsSf), QStringLiteral("NIF"), QLatin1String(kNif));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QLatin1String(kNsLr), QStringLiteral("RegistroFactura"));
    const auto sf = [&](const char *n, const QString &v) {
        w.writeTextElement(QLatin1String(kNsSf), QLatin1String(n), v);
    };
    // Uses the previous record's data, which is replaced only after validation. If A-1 is entered
    // and then cancelled, the cancellation's RegistroAnterior names A-1 with the fingerprint of
    // its entry.
    const auto encadenamiento = [&] {
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("Encadenamiento"));
        if (m_huellaAnterior.isEmpty()) {
            sf("PrimerRegistro", QStringLiteral("S"));
        } else {
            w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("RegistroAnterior"));
            sf("IDEmisorFactura", QLatin1String(kNif));
            sf("NumSerieFactura", m_numAnterior);
            sf("FechaExpedicionFactura", m_fechaAnterior);
            sf("Huella", m_huellaAnterior);
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    QString huella;
    if (anulacion) {
        // The invoice number is that of the invoice being cancelled; whether it was entered before
        // is not checked.
        huella = huellaAnulacion(QLatin1String(kNif), num, fecha, m_huellaAnterior, ahora);
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("RegistroAnulacion"));
        sf("IDVersion", QStringLiteral("1.0"));
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("IDFactura"));
        sf("IDEmisorFacturaAnulada", QLatin1String(kNif));
        sf("NumSerieFacturaAnulada", num);
        sf("FechaExpedicionFacturaAnulada", fecha);
        w.writeEndElement();
        encadenamiento();
    } else {
        const QJsonObject item = o["TaxItems"].toArray().at(0).toObject();
        const double base = item["TaxBase"].toDouble(), cuota = item["TaxAmount"].toDouble();
        // The total is added before rounding. Base 10 and tax 1 give "1.00" and "11.00", and these
        // same strings feed both the fingerprint and the XML.
        const QString cuotaTotal = dosDecimales(cuota), importeTotal = dosDecimales(base + cuota);
        huella = huellaAlta(QLatin1String(kNif), num, fecha, QStringLiteral("F2"), cuotaTotal,
            importeTotal, m_huellaAnterior, ahora);
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("RegistroAlta"));
        sf("IDVersion", QStringLiteral("1.0"));
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("IDFactura"));
        sf("IDEmisorFactura", QLatin1String(kNif));
        sf("NumSerieFactura", num);
        sf("FechaExpedicionFactura", fecha);
        w.writeEndElement();
        sf("NombreRazonEmisor", QStringLiteral("Restaurante Demo KUZ"));
        sf("TipoFactura", o["InvoiceType"].toString());
        sf("DescripcionOperacion", o["Text"].toString());
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("Desglose"));
        w.writeStartElement(QLatin1String(kNsSf), QStringLiteral("DetalleDesglose"));
        sf("Impuesto", QStringLiteral("01"));
        sf("ClaveRegimen", QStringLiteral("01"));
        sf("CalificacionOperacion", QStringLiteral("S1"));
        sf("TipoImpositivo", dosDecimales(item["TaxRate"].toDouble()));
        sf("BaseImponibleOimporteNoSujeto", dosDecimales(base));
        sf("CuotaRepercutida", cuotaTotal);
        w.writeEndElement();
        w.writeEndElement();
        sf("CuotaTotal", cuotaTotal);
        sf("ImporteTotal", importeTotal);
        encadenamiento();
    }
    // The closing fields are common to both kinds of record and are written while its element is
    // still open. The three end calls after them close the record, RegistroFactura and the root.
    sistemaInformatico(w);
    sf("FechaHoraHusoGenRegistro", ahora);
    sf("TipoHuella", QStringLiteral("01"));
    sf("Huella", huella);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();

    // An empty text from validaXml means the document is valid. With valida off the check is
    // skipped and counts as passed.
    if (const QString fallo
        = valida ? validaXml(registro, QStringLiteral("verifactu/SuministroLR.xsd")) : QString();
        !fallo.isEmpty()) {
        m_fallos << fallo;
        // Returns before the chain fields change, so the next record links to the last accepted
        // one.
        return HttpTestServer::answer(400, "{\"error\":\"registro\"}");
    }
    // These three describe one record and must change together, since encadenamiento writes them
    // side by side.
    m_huellaAnterior = huella;
    m_numAnterior = num;
    m_fechaAnterior = fecha;
    m_registros << registro;
    // Numbered after the append, so the first file is 1-registro.xml.
    test::guardaArtefacto(QStringLiteral("%1-registro.xml").arg(m_registros.size()), registro);

    QByteArray respuesta;
    QXmlStreamWriter r(&respuesta);
    r.writeStartDocument();
    r.writeNamespace(QLatin1String(kNsR), QStringLiteral("tikR"));
    r.writeNamespace(QLatin1String(kNsSf), QStringLiteral("tik"));
    const auto tikR = [&](const char *n, const QString &v) {
        r.writeTextElement(QLatin1String(kNsR), QLatin1String(n), v);
    };
    const auto tik = [&](const char *n, const QString &v) {
        r.writeTextElement(QLatin1String(kNsSf), QLatin1String(n), v);
    };
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("RespuestaRegFactuSistemaFacturacion"));
    // Padded to six digits: the first reply carries A-CSV000001. The counter also advances when
    // the reply then fails its check.
    tikR("CSV", QStringLiteral("A-CSV%1").arg(++m_csv, 6, 10, QLatin1Char('0')));
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("DatosPresentacion"));
    tik("NIFPresentador", QLatin1String(kNif));
    tik("TimestampPresentacion", ahora);
    r.writeEndElement();
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("Cabecera"));
    r.writeStartElement(QLatin1String(kNsSf), QStringLiteral("ObligadoEmision"));
    tik("NombreRazon", QStringLiteral("Restaurante Demo KUZ"));
    tik("NIF", QLatin1String(kNif));
    r.writeEndElement();
    r.writeEndElement();
    tikR("TiempoEsperaEnvio", QStringLiteral("60"));
    // The invoice's own state if one was set, else the general one. It is written twice below, for
    // the whole submission and for its single line.
    const QString estado = m_estadoDe.value(num, m_estado);
    tikR("EstadoEnvio", estado);
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("RespuestaLinea"));
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("IDFactura"));
    tik("IDEmisorFactura", QLatin1String(kNif));
    tik("NumSerieFactura", num);
    tik("FechaExpedicionFactura", fecha);
    r.writeEndElement();
    r.writeStartElement(QLatin1String(kNsR), QStringLiteral("Operacion"));
    tik("TipoOperacion", anulacion ? QStringLiteral("Anulacion") : QStringLiteral("Alta"));
    r.writeEndElement();
    tikR("EstadoRegistro", estado);
    r.writeEndElement();
    r.writeEndElement();
    r.writeEndDocument();
    if (const QString fallo = valida
            ? validaXml(respuesta, QStringLiteral("verifactu/RespuestaSuministro.xsd"))
            : QString();
        !fallo.isEmpty()) {
        m_fallos << fallo;
        // The record has already been kept and chained by now; only the reply is dropped.
        return HttpTestServer::answer(500, "{\"error\":\"respuesta\"}");
    }
    m_respuestas << respuesta;
    test::guardaArtefacto(QStringLiteral("%1-respuesta.xml").arg(m_respuestas.size()), respuesta);
    // A middleware may write "/" as "\/" in its JSON strings.
    QByteArray cuerpo = QJsonDocument(
        QJsonObject { { "response", QString::fromUtf8(respuesta) },
            { "success",
                true } }).toJson(QJsonDocument::Compact);
    // Done on the finished JSON, because a backslash added earlier would itself be escaped.
    // "</tikR:CSV>" travels as "<\/tikR:CSV>", and a JSON parser restores it.
    cuerpo.replace("</", "<\\/");
    return HttpTestServer::answer(200, cuerpo);
}

} // namespace kuz::test
