/*
 * Draws a text as a black and white QR bitmap with libqrencode and enlarges that bitmap for the
 * screen. Both steps share the module size in pixels: the enlargement divides the image's width by
 * it to recover the module count, so it expects an image at the size the drawing gave it.
 */
#include "fiscal/Qr.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace kuz::fiscal {

namespace {

constexpr int kPixelesModulo = 5;
constexpr int kMargen = 3; // quiet zone, in modules

} // namespace

QImage GeneraQR(const QString &texto, NivelQr nivel)
{
    if (texto.isEmpty())
        return {};
    const QByteArray utf8 = texto.toUtf8();
    // Version 0: the smallest symbol that holds the text; 8-bit mode keeps every character.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> codigo(
        QRcode_encodeString8bit(
            utf8.constData(), 0, nivel == NivelQr::M ? QR_ECLEVEL_M : QR_ECLEVEL_L),
        &QRcode_free);
    if (!codigo)
        return {};
    // The margin counts on both sides: a symbol of 25 modules gives (25 + 6) * 5 = 155 pixels.
    const int lado = (codigo->width + 2 * kMargen) * kPixelesModulo;
    QImage imagen(lado, lado, QImage::Format_Mono);
    imagen.setColor(0, qRgb(255, 255, 255));
    imagen.setColor(1, qRgb(0, 0, 0));
    imagen.fill(0);
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x) {
            // The low bit of each byte is the module's colour (1 dark).
            if (!(codigo->data[y * codigo->width + x] & 1))
                continue;
            for (int dy = 0; dy < kPixelesModulo; ++dy)
                for (int dx = 0; dx < kPixelesModulo; ++dx)
                    imagen.setPixel((x + kMargen) * kPixelesModulo + dx,
                        (y + kMargen) * kPixelesModulo + dy, 1);
        }
    return imagen;
}

QImage QrEnPantalla(const QImage &qr, int lado)
{
    if (qr.isNull())
        return {};
    const int modulos = qr.width() / kPixelesModulo;
    // For that 155-pixel image and a box of 200, 31 modules get 200 / 31 = 6 pixels each, a
    // picture of 186. A box narrower than the module count still gets one pixel a module, so the
    // result can be larger than the box.
    const int factor = modulos > 0 ? std::max(1, lado / modulos) : 1;
    return qr.scaled(
        modulos * factor, modulos * factor, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace kuz::fiscal
