#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kuz::platform {
struct HttpResponse;
}

namespace kuz::fiscal {

// QR codes through two public web services: a picture of a text from a QR-image service, and
// the text of a QR code in a picture, a file, PNG bytes or an image on the web from a
// QR-decoding service. Their addresses are the keys of section [QRWeb] of Orbanza.INI:
// `ServicioImagen`, the image service's scheme and host ("http://host"), and `ServicioLectura`,
// the decoding service's host, reached over plain HTTP ("host" or "host:port").
// The calls block until the service answers. A failure is the result only (no picture, or
// false); error() then says why, in Spanish.
class ClsQrCode
{
public:
    // Reads the two addresses of Orbanza.INI.
    ClsQrCode();

    // Colours are values as the designs give them: 0x00BBGGRR, or a system colour. The
    // foreground is left to the service only when it is white, the background only when it is
    // black; the level and the encoding only when they are "L" and "UTF-8".
    QImage GetPictureQrCode(const QString &sText, qint32 Width, qint32 Height,
        const QString &Encoding, const QString &ErrCorrectionLevel, quint32 ForeColor,
        quint32 BackColor, qint32 Margin);
    // The text of the QR code of PNG bytes; true when the service answered 200. On a failure
    // OutStrDecode keeps what it held.
    bool DecodeFromStream(const QByteArray &InBytes, QString &OutStrDecode);
    // The same for a picture (false for a null one, with no request) or an image file.
    bool DecodeFromPicture(const QImage &oPicture, QString &OutStrDecode);
    bool DecodeFromFile(const QString &sFile, QString &OutStrDecode);
    // The service fetches the image at sUrl itself. The address goes in the Windows code page
    // (CP1252) and the answer's bytes are read in it too, not as UTF-8. OutStrDecode is
    // cleared on a failure.
    bool DecodeFromUrl(const QString &sUrl, QString &OutStrDecode);

    // Why the last call failed; empty after a success.
    QString error() const { return m_error; }

private:
    static QByteArray UrlEncode(const QByteArray &codigos);
    static QByteArray TextToUtf8(const QString &texto);
    static QString Utf8ToText(const QByteArray &bytes);
    static QString ColorToHex(quint32 color);
    bool GetUrlText(const QString &url, QByteArray &cuerpo, const QString &servicio);
    bool PostImageForDecoding(const QByteArray &png, QString &texto);
    static bool ImageToPngBytes(const QImage &imagen, QByteArray &png);
    bool decodificaImagen(const QImage &imagen, QString &texto);
    QString urlLectura(const char *ruta) const;
    bool respuestaAceptada(const platform::HttpResponse &respuesta, const QString &servicio);
    bool falla(const QString &motivo);

    QString m_servicioImagen;
    QString m_servicioLectura;
    QString m_error;
};

} // namespace kuz::fiscal
