/*
 * Builds HTTP requests for two QR services, one that draws a code and one that reads it, and turns
 * their answers into an image or a text. The picture and file inputs are converted to PNG and join
 * the raw bytes in one multipart upload, while a web address travels inside a GET query. Every
 * answer passes the same acceptance check before its body is used. Each public operation first
 * clears the shared error text, and the failing step fills it in, so one object should not serve
 * two calls at once.
 */
#include "fiscal/QrWeb.h"

#include "platform/core/Codepage.h"
#include "platform/core/Paths.h"
#include "platform/forms/Transparencia.h"
#include "platform/net/Http.h"
#include "terminal/ConfigFile.h"

#include <QBuffer>
#include <QPainter>
#include <QStringDecoder>

namespace kuz::fiscal {

using platform::Http;
using platform::HttpRequest;

namespace {

const QString kSeccion = QStringLiteral("QRWeb");
const QString kClaveImagen = QStringLiteral("ServicioImagen");
const QString kClaveLectura = QStringLiteral("ServicioLectura");
const QString kServicioImagen = QStringLiteral("El servicio de imágenes QR");
const QString kServicioLectura = QStringLiteral("El servicio de lectura de códigos QR");

// The form's boundary is fixed.
constexpr char kFrontera[] = "---------------------------30862264243566";

QString sinBarraFinal(QString direccion)
{
    while (direccion.endsWith(u'/'))
        direccion.chop(1);
    return direccion;
}

QString faltaDireccion(const QString &clave)
{
    return QStringLiteral("Falta la dirección del servicio: clave %1 de la sección [%2] de "
                          "Orbanza.INI")
        .arg(clave, kSeccion);
}

} // namespace

// The addresses are read once, here: a change in the INI reaches only objects created after it.
// The trailing slashes go before the scheme is looked for, and a missing key surfaces later, when
// a call finds the address empty.
ClsQrCode::ClsQrCode()
    : m_servicioImagen(sinBarraFinal(terminal::leeIniSeccion(kSeccion, kClaveImagen)))
    , m_servicioLectura(sinBarraFinal(terminal::leeIniSeccion(kSeccion, kClaveLectura)))
{
    // The decoding service is always reached over plain HTTP: a scheme written with the host
    // is not doubled.
    if (m_servicioLectura.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive))
        m_servicioLectura.remove(0, 7);
}

QImage ClsQrCode::GetPictureQrCode(const QString &sText, qint32 Width, qint32 Height,
    const QString &Encoding, const QString &ErrCorrectionLevel, quint32 ForeColor,
    quint32 BackColor, qint32 Margin)
{
    m_error.clear();
    if (m_servicioImagen.isEmpty()) {
        falla(faltaDireccion(kClaveImagen));
        return {};
    }
    // The text is percent-encoded from its UTF-8 bytes, so an "&" or "=" inside it stays part of
    // the data and cannot start another parameter.
    QString url = m_servicioImagen + QStringLiteral("/v1/create-qr-code/?data=")
        + QString::fromLatin1(UrlEncode(TextToUtf8(sText))) + QStringLiteral("&size=")
        + QString::number(Width) + u'x' + QString::number(Height);
    // A margin of zero or less is not sent, which leaves the quiet zone to the service.
    if (Margin > 0)
        url += QStringLiteral("&qzone=") + QString::number(Margin);
    if (ErrCorrectionLevel.toUpper() != QStringLiteral("L"))
        url += QStringLiteral("&ecc=") + ErrCorrectionLevel;
    if (ForeColor != 0xFFFFFFu)
        url += QStringLiteral("&color=") + ColorToHex(ForeColor);
    if (BackColor != 0u)
        url += QStringLiteral("&bgcolor=") + ColorToHex(BackColor);
    if (Encoding.toUpper() != QStringLiteral("UTF-8"))
        url += QStringLiteral("&charset-target=") + Encoding.toUpper();

    QByteArray cuerpo;
    if (!GetUrlText(url, cuerpo, kServicioImagen))
        return {};
    const QImage leida = QImage::fromData(cuerpo);
    // A 200 can still carry something other than a picture, such as an error page; those bytes do
    // not load as an image and end here.
    if (leida.isNull()) {
        falla(kServicioImagen + QStringLiteral(" no ha devuelto una imagen"));
        return {};
    }
    // An opaque bitmap: what the image leaves transparent shows black.
    QImage imagen(leida.size(), QImage::Format_RGB32);
    imagen.fill(Qt::black);
    QPainter pintor(&imagen);
    pintor.drawImage(0, 0, leida);
    // Painting has to end before the return, because the painter would otherwise still be active
    // on the image while it is handed over.
    pintor.end();
    return imagen;
}

// The bytes are posted as they come, without being checked or converted, and the upload labels
// them as PNG.
bool ClsQrCode::DecodeFromStream(const QByteArray &InBytes, QString &OutStrDecode)
{
    m_error.clear();
    return PostImageForDecoding(InBytes, OutStrDecode);
}

bool ClsQrCode::DecodeFromPicture(const QImage &oPicture, QString &OutStrDecode)
{
    m_error.clear();
    if (oPicture.isNull())
        return falla(QStringLiteral("No hay imagen que leer"));
    return decodificaImagen(oPicture, OutStrDecode);
}

bool ClsQrCode::DecodeFromFile(const QString &sFile, QString &OutStrDecode)
{
    m_error.clear();
    const QImage imagen(platform::Paths::map(sFile));
    // A missing file and one that Qt cannot decode both load as a null image, so they share this
    // message. It shows the path as the caller wrote it, not the mapped one.
    if (imagen.isNull())
        return falla(QStringLiteral("No se puede leer la imagen %1").arg(sFile));
    return decodificaImagen(imagen, OutStrDecode);
}

bool ClsQrCode::DecodeFromUrl(const QString &sUrl, QString &OutStrDecode)
{
    m_error.clear();
    OutStrDecode.clear();
    if (m_servicioLectura.isEmpty())
        return falla(faltaDireccion(kClaveLectura));
    // Encoding the whole address keeps its own "?" and "&" inside the u parameter instead of
    // letting them split this query.
    const QString url = urlLectura("/w/decode?full=false&u=")
        + QString::fromLatin1(UrlEncode(platform::Codepage::encode(sUrl, "CP1252")));
    QByteArray cuerpo;
    if (!GetUrlText(url, cuerpo, kServicioLectura))
        return false;
    OutStrDecode = platform::Codepage::decode(cuerpo, "CP1252");
    return true;
}

// Leaves ASCII letters and digits alone and writes each other byte as "%" and two hex digits: a
// space becomes "%20", and the UTF-8 bytes of "é" become "%C3%A9". The code page is therefore
// decided by the caller, who passes bytes already encoded.
QByteArray ClsQrCode::UrlEncode(const QByteArray &codigos)
{
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray codificado;
    codificado.reserve(codigos.size() * 3);
    for (const char c : codigos) {
        // The value must be unsigned: where char is signed, a byte such as 0xC3 would be negative
        // and its shift would index outside kHex.
        const auto b = static_cast<unsigned char>(c);
        if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
            codificado += c;
        } else {
            codificado += '%';
            codificado += kHex[b >> 4];
            codificado += kHex[b & 0x0F];
        }
    }
    return codificado;
}

QByteArray ClsQrCode::TextToUtf8(const QString &texto)
{
    return texto.toUtf8();
}

QString ClsQrCode::Utf8ToText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The decoder does its work when its result is converted to QString, so hasError() can be
    // asked only after this assignment. Invalid UTF-8 discards the whole text, yet the decoding
    // call that asked for it still returns true.
    const QString texto = utf8.decode(bytes);
    return utf8.hasError() ? QString() : texto;
}

// Gives the red, green, blue order that the service's query uses: 0x000000FF, red in the designs'
// order, becomes "FF0000". Each part is padded to two digits, without which the six-digit value
// would shift.
QString ClsQrCode::ColorToHex(quint32 color)
{
    // An unknown system colour has no colour of its own: black, as a failed translation gives.
    const QColor c = platform::ColorDesdeVB(color);
    const QColor rgb = c.isValid() ? c : QColor(Qt::black);
    return QStringLiteral("%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

bool ClsQrCode::GetUrlText(const QString &url, QByteArray &cuerpo, const QString &servicio)
{
    // Emptied first, so that a refused or failed request cannot leave an earlier body in the
    // caller's hands.
    cuerpo.clear();
    HttpRequest peticion;
    peticion.url = url;
    // Fetched anew every time, never from a cache on the way.
    peticion.headers = { { "User-Agent", "IE" }, { "Cache-Control", "no-cache" } };
    const auto respuesta = Http::send(peticion);
    if (!respuestaAceptada(respuesta, servicio))
        return false;
    cuerpo = respuesta.body;
    return true;
}

bool ClsQrCode::PostImageForDecoding(const QByteArray &png, QString &texto)
{
    if (m_servicioLectura.isEmpty())
        return falla(faltaDireccion(kClaveLectura));
    const QByteArray frontera(kFrontera);
    QByteArray cuerpo = "--" + frontera + "\r\n"
        + "Content-Disposition: form-data; name=\"f\"; filename=\"FileName\"\r\n"
        + "Content-Type: image/png\r\n\r\n";
    cuerpo += png;
    // In multipart framing each delimiter is the boundary preceded by "--", and the last one also
    // ends in "--". The header names the boundary without those extra dashes; if the two differ,
    // the service cannot find the part.
    cuerpo += "\r\n--" + frontera + "--\r\n";
    HttpRequest peticion;
    peticion.method = HttpRequest::Method::Post;
    peticion.url = urlLectura("/w/decode?full=false");
    peticion.headers = { { "User-Agent", "IE" },
        { "Content-Type", "multipart/form-data; boundary=" + frontera } };
    peticion.body = cuerpo;
    const auto respuesta = Http::send(peticion);
    if (!respuestaAceptada(respuesta, kServicioLectura))
        return false;
    // Assigned only once the answer is accepted, which is how the caller's text survives a
    // failure.
    texto = Utf8ToText(respuesta.body);
    return true;
}

bool ClsQrCode::ImageToPngBytes(const QImage &imagen, QByteArray &png)
{
    QByteArray bytes;
    QBuffer flujo(&bytes);
    // The result is copied out only after a complete save, so a failed conversion leaves the
    // caller's array as it was.
    if (!flujo.open(QIODevice::WriteOnly) || !imagen.save(&flujo, "PNG") || bytes.isEmpty())
        return false;
    png = bytes;
    return true;
}

bool ClsQrCode::decodificaImagen(const QImage &imagen, QString &texto)
{
    QByteArray png;
    if (!ImageToPngBytes(imagen, png))
        return falla(QStringLiteral("No se ha podido convertir la imagen a PNG"));
    return PostImageForDecoding(png, texto);
}

QString ClsQrCode::urlLectura(const char *ruta) const
{
    return QStringLiteral("http://") + m_servicioLectura + QLatin1String(ruta);
}

// Only a 200 carries what was asked: any other status, a redirection included, is a refusal.
bool ClsQrCode::respuestaAceptada(const platform::HttpResponse &respuesta, const QString &servicio)
{
    // The transport comes first: without a completed exchange there is no status worth reporting.
    if (!respuesta.transportOk)
        return falla(servicio + QStringLiteral(" no responde: ") + respuesta.error);
    // The status text is substituted last, so a "%" in it is not taken for a placeholder. Trimming
    // removes the blank left when the server sends no status text.
    if (respuesta.status != 200)
        return falla((servicio + QStringLiteral(" ha respondido %1 %2"))
                         .arg(respuesta.status)
                         .arg(respuesta.statusText)
                         .trimmed());
    return true;
}

// Returns false so that a failing step can record its reason and leave in a single return
// statement.
bool ClsQrCode::falla(const QString &motivo)
{
    m_error = motivo;
    return false;
}

} // namespace kuz::fiscal
