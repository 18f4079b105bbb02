/*
 * Builds the texts sent to the middleware and flattens the replies that come back. The JSON is
 * concatenated by hand: texts pass through cadena, figures through NumeroVerifactu, and miembro
 * joins each to its name. CalculaCifras supplies the tax figures that BuildInvoiceJson writes, and
 * ReadBinaryFile the bytes that BuildCertificateBody wraps. NormalizeAeatResponse goes the other
 * way, from the agency's XML to a flat JSON object. No state is kept between calls.
 */
#include "fiscal/verifactu/DocumentosVerifactu.h"

#include "common/Numeros.h"
#include "data/tira/Totales.h"
#include "platform/text/Json.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace kuz::fiscal::verifactu {

using platform::Importe;

namespace {

QString cadena(const QString &texto)
{
    return u'"' + JsonEscape(texto) + u'"';
}

// The value must already be valid JSON, since it is neither quoted nor escaped here: `id` with 7
// gives "id":7, while a text needs cadena first.
QString miembro(const char *nombre, const QString &valorJson)
{
    return u'"' + QLatin1String(nombre) + QStringLiteral("\":") + valorJson;
}

// Mode 2 alone marks a test; every other value, 0 included, goes out as a real document.
QString isTest(int mode)
{
    return mode == 2 ? QStringLiteral("\"isTest\": true") : QStringLiteral("\"isTest\": false");
}

// Has no braces and no trailing comma; the caller adds both. Invoice and cancellation share it, so
// equal arguments name the same document in both.
QString cabecera(const QString &projectHash, const QString &propertyHash, const QString &invoiceId,
    const QString &invoiceDate)
{
    return miembro("ProjectHash", cadena(projectHash)) + u','
        + miembro("PropertyHash", cadena(propertyHash)) + u','
        + miembro("InvoiceId", cadena(invoiceId)) + u','
        + miembro("InvoiceDate", cadena(invoiceDate));
}

// The agency's elements, in the order of the flattened reply.
constexpr std::pair<const char *, const char *> kElementos[] = {
    { "CSV", "tikR:CSV" },
    { "NIFPresentador", "tik:NIFPresentador" },
    { "TimestampPresentacion", "tik:TimestampPresentacion" },
    { "NombreRazon", "tik:NombreRazon" },
    { "NIF", "tik:NIF" },
    { "EstadoEnvio", "tikR:EstadoEnvio" },
    { "NumSerieFactura", "tik:NumSerieFactura" },
    { "FechaExpedicionFactura", "tik:FechaExpedicionFactura" },
    { "TipoOperacion", "tik:TipoOperacion" },
    { "RefExterna", "tikR:RefExterna" },
    { "EstadoRegistro", "tikR:EstadoRegistro" },
    { "TiempoEsperaEnvio", "tikR:TiempoEsperaEnvio" },
};

// The encoded text is pure ASCII, so reading it as Latin-1 loses nothing. A/12 becomes A%2F12.
QString codifica(const QString &valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

} // namespace

// Writes a double without binary noise or exponent. 0.1 + 0.2 is first read back as 0.3; its
// exponent is -1, so it is printed with 15 decimals and the trailing zeros are cut, leaving 0.3.
QString NumeroVerifactu(double valor)
{
    // Zero has no logarithm, and JSON has no way to write infinity or NaN.
    if (!std::isfinite(valor) || valor == 0)
        return QStringLiteral("0");
    // First the value as 15 significant digits give it, then without exponent.
    const double r = QString::number(valor, 'g', 15).toDouble();
    const int exponente = int(std::floor(std::log10(std::fabs(r))));
    // Keeps 15 significant digits: 1234.5 has exponent 3 and gets 11 decimals. From 1e15 on the
    // count would be negative, hence the lower bound of 0.
    const int decimales = std::clamp(14 - exponente, 0, 330);
    QString texto = QString::number(r, 'f', decimales);
    // Zeros are cut only behind a decimal point; in a whole number they are part of the value.
    if (texto.contains(u'.')) {
        while (texto.endsWith(u'0'))
            texto.chop(1);
        if (texto.endsWith(u'.'))
            texto.chop(1);
    }
    return texto == u"-0" ? QStringLiteral("0") : texto;
}

QString JsonEscape(const QString &texto)
{
    QString t = texto;
    // The backslash goes first, or those added by the later replacements would be doubled.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'"', QStringLiteral("\\\""));
    // The pair goes before the single characters, so a Windows line end gives one \n and not two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(u'\r', QStringLiteral("\\n"));
    t.replace(u'\n', QStringLiteral("\\n"));
    t.replace(u'\t', QStringLiteral("\\t"));
    return t;
}

double TasaVerifactu(double f)
{
    // Accepts a factor or a fraction: 1.21 and 0.21 both give 21. Rounding to a whole percentage
    // also removes the noise of the subtraction, as (1.1 - 1) * 100 is not exactly 10.
    return common::RedondeaAlejado(f > 1 ? (f - 1) * 100 : f * 100, 0);
}

// The split is given f as a factor, so 0.21 is passed as 1.21. The tax amount is rounded to cents
// here, while the base is taken as the split returns it.
CifrasVerifactu CalculaCifras(
    Importe total, Importe tips, double f, const std::optional<data::ParteCobro> &parte)
{
    // Tips carry no tax; the split is the one the ticket printed.
    const data::BaseCuota iva = data::DesglosaIvaDocumento(total - tips, f > 1 ? f : 1 + f, parte);
    CifrasVerifactu c;
    c.taxBase = iva.base.toDouble();
    c.taxAmount = iva.cuota.redondea(2).toDouble();
    c.taxRate = TasaVerifactu(f);
    return c;
}

// There is a single TaxItems entry, so one document carries one rate. The figures are written as
// JSON numbers, not quoted texts.
QString BuildInvoiceJson(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, double taxRate, double taxBase,
    double taxAmount, int mode, bool customer)
{
    Q_UNUSED(customer) // the document is the same with or without customer data
    return u'{' + cabecera(projectHash, propertyHash, invoiceId, invoiceDate) + u','
        + miembro("InvoiceType", QStringLiteral("\"F2\"")) + u',' + isTest(mode) + u','
        + miembro("Text", QStringLiteral("\"HOSTELERIA Y RESTAURACION\"")) + u','
        + miembro("TaxItems",
            QStringLiteral("[{") + miembro("TaxRate", NumeroVerifactu(taxRate)) + u','
                + miembro("TaxBase", NumeroVerifactu(taxBase)) + u','
                + miembro("TaxAmount", NumeroVerifactu(taxAmount)) + QStringLiteral("}]"))
        + u'}';
}

QString BuildInvoiceJsonNoCustomer(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, double taxRate, double taxBase,
    double taxAmount, int mode)
{
    return BuildInvoiceJson(projectHash, propertyHash, invoiceId, invoiceDate, taxRate, taxBase,
        taxAmount, mode, false);
}

QString BuildCancellationJson(const QString &projectHash, const QString &propertyHash,
    const QString &invoiceId, const QString &invoiceDate, int mode)
{
    return u'{' + cabecera(projectHash, propertyHash, invoiceId, invoiceDate) + u',' + isTest(mode)
        + u'}';
}

QString BuildTokenJson(const QString &clientId, const QString &clientSecret)
{
    return u'{' + miembro("clientId", cadena(clientId)) + u','
        + miembro("clientSecret", cadena(clientSecret)) + u'}';
}

// Only the month and year of `dia` count: any day of March 2025 asks for month 3 of 2025.
QString BuildBillingQueryJson(const QString &projectHash, const QString &propertyHash, QDate dia)
{
    return QStringLiteral("{\"isTest\": true, ") + miembro("month", QString::number(dia.month()))
        + QStringLiteral(", ") + miembro("projectHash", cadena(projectHash)) + QStringLiteral(", ")
        + miembro("propertyHash", cadena(propertyHash)) + u','
        + miembro("year", QString::number(dia.year())) + u'}';
}

QString BuildCompanyJson(const QString &nombre)
{
    return QStringLiteral("{\"id\": 0,\"name\": ") + cadena(nombre) + u'}';
}

QString BuildPropertyJson(const VerifactuProperty &p)
{
    return u'{' + miembro("businessName", cadena(p.businessName)) + u','
        + miembro("companyId", QString::number(p.companyId)) + u','
        + miembro("contactEmail", cadena(p.contactEmail)) + u',' + miembro("hash", cadena(p.hash))
        + u',' + miembro("id", QString::number(p.id)) + u','
        + miembro("isCertificateActive",
            p.isCertificateActive ? QStringLiteral("true") : QStringLiteral("false"))
        + u',' + miembro("name", cadena(p.name)) + u','
        + miembro("notificationLanguage", cadena(p.notificationLanguage)) + u','
        + miembro("taxId", cadena(p.taxId)) + u'}';
}

// One byte per UTF-16 unit, as Latin-1: ñ becomes the byte F1, and € , being above FF, becomes a
// question mark.
QByteArray StringToBytes(const QString &texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (const QChar ch : texto)
        bytes.append(ch.unicode() <= 0xFF ? char(ch.unicode()) : '?');
    return bytes;
}

// Takes whichever separator comes last, so Windows and Unix paths both work. With none, both
// searches give -1 and the text is returned whole.
QString FileNameFromPath(const QString &ruta)
{
    const qsizetype i = std::max(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/'));
    return i < 0 ? ruta : ruta.mid(i + 1);
}

platform::Result<QByteArray> ReadBinaryFile(const QString &ruta)
{
    using R = platform::Result<QByteArray>;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return R::failure(
            QStringLiteral("No se puede leer el archivo %1: %2").arg(ruta, f.errorString()),
            QString::number(int(f.error())));
    QByteArray bytes = f.readAll();
    // A read that fails after opening also yields no bytes and is reported here as an empty file.
    if (bytes.isEmpty())
        return R::failure(QStringLiteral("El archivo está vacío"), QStringLiteral("-2147221503"));
    return bytes;
}

// The boundary must be the one announced in the request's Content-Type and must not occur inside
// the file, or the receiver would split the body in the wrong place.
QByteArray BuildCertificateBody(const QByteArray &fichero, const QString &nombreFichero,
    const QString &password, const QString &boundary)
{
    const QString b = boundary;
    QByteArray body = StringToBytes(QStringLiteral("--") + b + QStringLiteral("\r\n")
        + QStringLiteral("Content-Disposition: form-data; name=\"Certificate\"; filename=\"")
        + nombreFichero + QStringLiteral("\"\r\nContent-Type: application/x-pkcs12\r\n\r\n"));
    // Appended as raw bytes; passing through a text conversion could alter the binary content.
    body += fichero;
    // The line break before the boundary belongs to the delimiter, not to the file, so the
    // certificate arrives with its exact length.
    body += StringToBytes(QStringLiteral("\r\n--") + b
        + QStringLiteral("\r\nContent-Disposition: form-data; name=\"Password\"\r\n\r\n") + password
        + QStringLiteral("\r\n"));
    // The two hyphens after the boundary mark the end of the whole body.
    body += StringToBytes(QStringLiteral("--") + b + QStringLiteral("--\r\n"));
    return body;
}

// Uses the first occurrence of each mark. For <a>x</a> they are found at 0 and 4, so one character
// is taken from position 3. A missing mark, or a closing one that comes before the opening one
// ends, gives an empty text.
QString ExtractBetween(const QString &texto, const QString &abre, const QString &cierra)
{
    const qsizetype a = texto.indexOf(abre);
    const qsizetype c = texto.indexOf(cierra);
    if (a < 0 || c < 0 || c < a + abre.size())
        return {};
    return texto.mid(a + abre.size(), c - a - abre.size());
}

// Accepts the XML bare or inside the `response` text of a JSON object. Without an XML declaration
// the reply is returned untouched, so a caller may get back something other than the flat object.
QString NormalizeAeatResponse(const QString &respuesta, bool legible)
{
    QString xml = respuesta;
    if (respuesta.trimmed().startsWith(u'{')) {
        const platform::ValorJSON v = platform::LeeJSON(respuesta);
        if (v.isObject() && v["response"].isText())
            xml = v["response"].toString();
    }
    const qsizetype inicio = xml.indexOf(QStringLiteral("<?xml"));
    if (inicio < 0)
        return respuesta;
    xml = xml.mid(inicio);
    QStringList pares;
    for (const auto &[clave, elemento] : kElementos) {
        const QString e = QLatin1String(elemento);
        // An element that is absent still gets its key, with an empty text, so the object always
        // has the same members in the same order. The tag is matched literally, prefix included.
        pares << u'"' + QLatin1String(clave) + QStringLiteral("\":")
                + cadena(ExtractBetween(xml, u'<' + e + u'>', QStringLiteral("</") + e + u'>'));
    }
    // `legible` changes only the layout, one member per line; the data is the same.
    if (legible)
        return u'{' + pares.join(QStringLiteral(",\r\n")) + QStringLiteral("\r\n}");
    return u'{' + pares.join(u',') + u'}';
}

// `base` is used as it stands, so it must already end where the first parameter can follow. The
// tax number is trimmed but the invoice number is not, and 5 March 2025 is written 05-03-2025.
QString UrlValidacionLocal(
    const QString &invoiceId, double importe, const QString &base, const QString &nif, QDate fecha)
{
    return base + QStringLiteral("nif=") + codifica(nif.trimmed()) + QStringLiteral("&numserie=")
        + codifica(invoiceId) + QStringLiteral("&fecha=")
        + codifica(fecha.toString(QStringLiteral("dd-MM-yyyy"))) + QStringLiteral("&importe=")
        + common::PuntoDecimal(common::FormatoComa(importe, 2));
}

} // namespace kuz::fiscal::verifactu
