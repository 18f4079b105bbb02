#include "fiscal/Qr.h"
#include "fiscal/QrWeb.h"
#include "platform/net/Http.h"
#include "support/HttpTestServer.h"
#include "support/LectorQr.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPalette>
#include <QScopeGuard>
#include <QUrlQuery>

using namespace kuz;
using fiscal::ClsQrCode;
using S = kuz::test::HttpTestServer;

namespace {

const QByteArray kFrontera = "---------------------------30862264243566";

QByteArray png(const QImage &imagen)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

S::Reply imagenPng(const QImage &imagen, int status = 200)
{
    return S::answer(status, png(imagen), "image/png");
}

// The QR-image service: the symbol of `data`, drawn at the asked size.
S::Reply creaQr(const S::Request &r)
{
    const QByteArray prefijo = "/v1/create-qr-code/?";
    if (r.method != "GET" || !r.target.startsWith(prefijo))
        return S::answer(404, "no such page", "text/plain");
    const QUrlQuery consulta(QString::fromLatin1(r.target.mid(prefijo.size())));
    const QString data = QString::fromUtf8(QByteArray::fromPercentEncoding(
        consulta.queryItemValue(QStringLiteral("data"), QUrl::FullyEncoded).toLatin1()));
    const QStringList lado = consulta.queryItemValue(QStringLiteral("size")).split(u'x');
    const QImage qr = fiscal::GeneraQR(data);
    if (qr.isNull() || lado.size() != 2)
        return S::answer(400, "bad request", "text/plain");
    return imagenPng(qr.scaled(lado[0].toInt(), lado[1].toInt()));
}

// The text a scanner reads from an image, or 400 when it reads none.
S::Reply leida(const QByteArray &imagen)
{
    const QStringList textos = test::leeQr(QImage::fromData(imagen));
    if (textos.isEmpty())
        return S::answer(400, "no QR", "text/plain");
    return S::answer(200, textos.first().toUtf8(), "text/plain; charset=utf-8");
}

// The QR-decoding service: a PNG sent in a form, or an image it fetches itself.
S::Reply decodifica(const S::Request &r)
{
    if (r.method == "POST" && r.target == "/w/decode?full=false") {
        const QByteArray cabeceras = "Content-Type: image/png\r\n\r\n";
        const qsizetype inicio = r.body.indexOf(cabeceras);
        const qsizetype fin = r.body.lastIndexOf("\r\n--" + kFrontera + "--\r\n");
        if (inicio < 0 || fin < inicio)
            return S::answer(400, "bad form", "text/plain");
        const qsizetype desde = inicio + cabeceras.size();
        return leida(r.body.mid(desde, fin - desde));
    }
    const QByteArray prefijo = "/w/decode?full=false&u=";
    if (r.method == "GET" && r.target.startsWith(prefijo)) {
        const auto imagen = platform::Http::get(
            QString::fromUtf8(QByteArray::fromPercentEncoding(r.target.mid(prefijo.size()))));
        return imagen.status == 200 ? leida(imagen.body) : S::answer(400, "no image");
    }
    return S::answer(404, "no such page", "text/plain");
}

class QrWebTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        imagenes.handler(creaQr);
        lectura.handler(decodifica);
        test::writeIni("[Orbanza]\r\nIDKuz=1\r\n[QRWeb]\r\nServicioImagen="
            + imagenes.url().toUtf8() + "/\r\nServicioLectura=HTTP://" + hostLectura() + "/\r\n");
    }
    QByteArray hostLectura() const
    {
        return QByteArray("127.0.0.1:") + QByteArray::number(lectura.port());
    }
    QByteArray destino(const S &s, int i = 0) const
    {
        const auto r = s.requests();
        return i < r.size() ? r.at(i).target : QByteArray("<no request>");
    }
    S imagenes;
    S lectura;
};

// The address of the picture request for each choice of options, and the picture that comes
// back: the service's, at its size, readable as the text.
TEST_F(QrWebTest, PictureRequestAddressesAndTheirPictures)
{
    const QPalette anterior = QApplication::palette();
    const auto restaura = qScopeGuard([&] { QApplication::setPalette(anterior); });
    QPalette paleta = anterior;
    paleta.setColor(QPalette::Active, QPalette::Base, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(paleta);
    struct Caso
    {
        QString texto;
        int ancho, alto;
        QString codificacion, nivel;
        quint32 frente, fondo;
        int margen;
        QByteArray consulta; // after "/v1/create-qr-code/?"
    };
    const Caso casos[] = {
        // The plain choice still names both colours: only white ink and black paper go unsaid.
        { "a b", 200, 200, "utf-8", "L", 0, 0xFFFFFF, 0,
            "data=a%20b&size=200x200&color=000000&bgcolor=FFFFFF" },
        { "ñ", 210, 180, "UTF-8", "l", 0xFFFFFF, 0, 0, "data=%C3%B1&size=210x180" },
        { "x-_.~€", 200, 200, "UTF-8", "L", 0xFFFFFF, 0, -3,
            "data=x%2D%5F%2E%7E%E2%82%AC&size=200x200" },
        // Every option, in the order the service is given them; the level is sent as written,
        // the encoding upper-cased; red first, 10 written 0A.
        { "Señor Muñoz", 300, 300, "iso-8859-1", "m", 0x0000000A, 0x0080C0FF, 4,
            "data=Se%C3%B1or%20Mu%C3%B1oz&size=300x300&qzone=4&ecc=m&color=0A0000&bgcolor=FFC080"
            "&charset-target=ISO-8859-1" },
        // A system colour is the colour it stands for now: 5 is the window background.
        { "FS4711", 200, 200, "UTF-8", "H", 0x80000005, 0, 1,
            "data=FS4711&size=200x200&qzone=1&ecc=H&color=123456" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.consulta.toStdString());
        const int antes = imagenes.requests().size();
        ClsQrCode qr;
        const QImage imagen = qr.GetPictureQrCode(
            c.texto, c.ancho, c.alto, c.codificacion, c.nivel, c.frente, c.fondo, c.margen);
        ASSERT_EQ(imagenes.requests().size(), antes + 1);
        const auto peticion = imagenes.requests().last();
        EXPECT_EQ(peticion.method, "GET");
        EXPECT_EQ(peticion.target, "/v1/create-qr-code/?" + c.consulta);
        EXPECT_EQ(peticion.header("User-Agent"), "IE");
        ASSERT_FALSE(imagen.isNull()) << qr.error().toStdString();
        EXPECT_TRUE(qr.error().isEmpty());
        EXPECT_EQ(imagen.size(), QSize(c.ancho, c.alto));
        // What a scanner reads of the service's own symbol (it guesses the code page of a
        // short text).
        const QImage servida = fiscal::GeneraQR(c.texto).scaled(c.ancho, c.alto);
        EXPECT_EQ(test::leeQr(imagen), test::leeQr(servida));
        EXPECT_FALSE(test::leeQr(imagen).isEmpty());
    }
}

// Only a 200 with a picture gives a picture; what the picture leaves transparent shows black.
TEST_F(QrWebTest, PictureOnlyFromA200WithAPicture)
{
    // White everywhere, clear but for one opaque and one half-covered pixel.
    QImage transparente(4, 4, QImage::Format_ARGB32);
    transparente.fill(QColor(255, 255, 255, 0));
    transparente.setPixelColor(1, 1, Qt::white);
    transparente.setPixelColor(2, 2, QColor(255, 255, 255, 128));
    const QImage blanca = [] {
        QImage i(8, 8, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    struct Caso
    {
        const char *nombre;
        S::Reply respuesta;
        bool imagen;
    };
    const Caso casos[] = {
        { "500 with a picture", imagenPng(blanca, 500), false },
        { "201 with a picture", imagenPng(blanca, 201), false },
        { "302 with a picture", imagenPng(blanca, 302), false },
        { "200 without a picture", S::answer(200, "<html>cuota agotada</html>", "text/html"),
            false },
        { "200 with nothing", S::answer(200, {}, "image/png"), false },
        { "no answer", S::closeWithoutAnswer(), false },
        { "200 with a transparent picture", imagenPng(transparente), true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        imagenes.enqueue(c.respuesta);
        ClsQrCode qr;
        const QImage imagen = qr.GetPictureQrCode("x", 4, 4, "UTF-8", "L", 0, 0xFFFFFF, 0);
        EXPECT_EQ(!imagen.isNull(), c.imagen);
        EXPECT_EQ(qr.error().isEmpty(), c.imagen) << qr.error().toStdString();
        if (!imagen.isNull()) {
            EXPECT_FALSE(imagen.hasAlphaChannel());
            EXPECT_EQ(imagen.pixelColor(0, 0), QColor(Qt::black));
            EXPECT_EQ(imagen.pixelColor(1, 1), QColor(Qt::white));
            EXPECT_EQ(imagen.pixelColor(2, 2), QColor(128, 128, 128));
        }
    }
    EXPECT_EQ(imagenes.requests().size(), int(std::size(casos))) << "a redirection is not followed";
    imagenes.enqueue(S::answer(503, "x"));
    ClsQrCode qr;
    qr.GetPictureQrCode("x", 4, 4, "UTF-8", "L", 0, 0xFFFFFF, 0);
    EXPECT_EQ(qr.error(),
        QStringLiteral("El servicio de imágenes QR ha respondido 503 Service "
                       "Unavailable"));
}

// The form the decoding service is sent, byte for byte, and its answer read as UTF-8.
TEST_F(QrWebTest, DecodePostBytes)
{
    // Bytes that a text would mangle: a NUL, a CR LF and a boundary-like line.
    const QByteArray imagen = QByteArray("\x89PNG\r\n\x1a\n\0\xff", 10) + "\r\n--" + kFrontera;
    lectura.enqueue(S::answer(200, "Peña €", "text/plain"));
    ClsQrCode qr;
    QString texto = QStringLiteral("antes");
    ASSERT_TRUE(qr.DecodeFromStream(imagen, texto)) << qr.error().toStdString();
    EXPECT_EQ(texto, QStringLiteral("Peña €"));
    ASSERT_EQ(lectura.requests().size(), 1);
    const auto r = lectura.requests().first();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/w/decode?full=false");
    EXPECT_EQ(r.header("Content-Type"), "multipart/form-data; boundary=" + kFrontera);
    EXPECT_EQ(r.header("User-Agent"), "IE");
    EXPECT_EQ(r.body,
        "-----------------------------30862264243566\r\n"
        "Content-Disposition: form-data; name=\"f\"; filename=\"FileName\"\r\n"
        "Content-Type: image/png\r\n"
        "\r\n"
            + imagen
            + "\r\n"
              "-----------------------------30862264243566--\r\n");
}

// A picture from the image service reads back through the decoding service from memory, from
// a file and from its address on the web.
TEST_F(QrWebTest, PictureReadsBackThroughTheDecodingService)
{
    const QString texto = QStringLiteral("https://batuz.eus/QRTBAI/?id=TBAI-B12345678&s=A — Peña");
    ClsQrCode qr;
    const QImage imagen = qr.GetPictureQrCode(texto, 300, 300, "UTF-8", "M", 0, 0xFFFFFF, 2);
    ASSERT_FALSE(imagen.isNull()) << qr.error().toStdString();

    QString leido;
    ASSERT_TRUE(qr.DecodeFromPicture(imagen, leido)) << qr.error().toStdString();
    EXPECT_EQ(leido, texto);

    for (const char *formato : { "BMP", "PNG" }) {
        SCOPED_TRACE(formato);
        const QString fichero = test::programFolder() + QStringLiteral("qr.") + formato;
        ASSERT_TRUE(imagen.save(fichero, formato));
        leido.clear();
        ASSERT_TRUE(qr.DecodeFromFile(fichero, leido)) << qr.error().toStdString();
        EXPECT_EQ(leido, texto);
    }
    // The form always carries PNG, whatever the file was.
    EXPECT_TRUE(lectura.requests().last().body.contains("\r\n\r\n\x89PNG"));

    const QString direccion
        = imagenes.url() + QStringLiteral("/v1/create-qr-code/?data=FS4711&size=200x200");
    leido = QStringLiteral("antes");
    ASSERT_TRUE(qr.DecodeFromUrl(direccion, leido)) << qr.error().toStdString();
    EXPECT_EQ(leido, QStringLiteral("FS4711"));
    EXPECT_EQ(destino(lectura, lectura.requests().size() - 1),
        "/w/decode?full=false&u=http%3A%2F%2F127%2E0%2E0%2E1%3A"
            + QByteArray::number(imagenes.port())
            + "%2Fv1%2Fcreate%2Dqr%2Dcode%2F%3Fdata%3DFS4711%26size%3D200x200");
}

// The address of an image goes in the Windows code page (what it lacks as "?"), and the answer
// comes back read in it too.
TEST_F(QrWebTest, DecodeFromUrlSpeaksTheWindowsCodePage)
{
    lectura.enqueue(S::answer(200, "Año", "text/plain"));
    ClsQrCode qr;
    QString leido;
    ASSERT_TRUE(qr.DecodeFromUrl(QStringLiteral("http://x/ñ €Ω.png"), leido));
    EXPECT_EQ(destino(lectura), "/w/decode?full=false&u=http%3A%2F%2Fx%2F%F1%20%80%3F%2Epng");
    EXPECT_EQ(leido, QStringLiteral("AÃ±o"));
}

// A refusal or a failed step is false: the form's reader keeps its text, the address's reader
// empties it; with nothing to send, nothing is asked.
TEST_F(QrWebTest, DecodingFailures)
{
    QFile noImagen(test::programFolder() + QStringLiteral("no-imagen.png"));
    ASSERT_TRUE(noImagen.open(QIODevice::WriteOnly));
    noImagen.write("texto, no una imagen");
    noImagen.close();
    const QByteArray bytes = png(fiscal::GeneraQR(QStringLiteral("x")));
    using Op = std::function<bool(ClsQrCode &, QString &)>;
    struct Caso
    {
        const char *nombre;
        Op op;
        std::optional<S::Reply> respuesta; // none: no request may be made
        bool resultado;
        QString texto;
    };
    const Op desdeBytes = [&](ClsQrCode &q, QString &t) { return q.DecodeFromStream(bytes, t); };
    const Op desdeUrl = [](ClsQrCode &q, QString &t) { return q.DecodeFromUrl("http://x/a", t); };
    const Caso casos[] = {
        { "no picture", [](ClsQrCode &q, QString &t) { return q.DecodeFromPicture(QImage(), t); },
            std::nullopt, false, "antes" },
        { "missing file",
            [](ClsQrCode &q, QString &t) {
                return q.DecodeFromFile(test::programFolder() + "no-hay.png", t);
            },
            std::nullopt, false, "antes" },
        { "file that is no image",
            [&](ClsQrCode &q, QString &t) { return q.DecodeFromFile(noImagen.fileName(), t); },
            std::nullopt, false, "antes" },
        { "form answered 500", desdeBytes, S::answer(500, "x"), false, "antes" },
        { "form answered 201", desdeBytes, S::answer(201, "x"), false, "antes" },
        { "form not answered", desdeBytes, S::closeWithoutAnswer(), false, "antes" },
        { "form answered bytes that are no UTF-8", desdeBytes, S::answer(200, "\xff\xfe"), true,
            "" },
        { "address answered 404", desdeUrl, S::answer(404, "Año"), false, "" },
        { "address not answered", desdeUrl, S::closeWithoutAnswer(), false, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int antes = lectura.requests().size();
        if (c.respuesta)
            lectura.enqueue(*c.respuesta);
        ClsQrCode qr;
        QString texto = QStringLiteral("antes");
        EXPECT_EQ(c.op(qr, texto), c.resultado);
        EXPECT_EQ(texto, c.texto);
        EXPECT_EQ(qr.error().isEmpty(), c.resultado) << qr.error().toStdString();
        EXPECT_EQ(lectura.requests().size(), antes + (c.respuesta ? 1 : 0));
    }
}

// Without the section every call fails at once and says which key is missing.
TEST(QrWebSinServicios, EveryCallNamesTheMissingKey)
{
    test::writeIni("[Orbanza]\r\nIDKuz=1\r\n");
    ClsQrCode qr;
    EXPECT_TRUE(qr.GetPictureQrCode("x", 100, 100, "UTF-8", "L", 0, 0xFFFFFF, 0).isNull());
    EXPECT_EQ(qr.error(),
        QStringLiteral(
            "Falta la dirección del servicio: clave ServicioImagen de la sección [QRWeb] de "
            "Orbanza.INI"));
    QString texto = QStringLiteral("antes");
    EXPECT_FALSE(qr.DecodeFromStream("png", texto));
    EXPECT_TRUE(qr.error().contains(QStringLiteral("clave ServicioLectura")));
    EXPECT_EQ(texto, QStringLiteral("antes"));
    EXPECT_FALSE(qr.DecodeFromUrl("http://x/a.png", texto));
    EXPECT_TRUE(qr.error().contains(QStringLiteral("clave ServicioLectura")));
    EXPECT_TRUE(texto.isEmpty());
}

} // namespace
