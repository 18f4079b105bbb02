#pragma once

// For test programs that link zbar.
#include <QImage>
#include <QStringList>

#include <zbar.h>

namespace kuz::test {

// What a scanner reads from the image: the texts of the QR symbols found, as UTF-8.
inline QStringList leeQr(const QImage &imagen)
{
    const QImage gris = imagen.convertToFormat(QImage::Format_Grayscale8);
    zbar::ImageScanner lector;
    lector.set_config(zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    lector.set_config(zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    QByteArray pixeles;
    for (int y = 0; y < gris.height(); ++y)
        pixeles.append(reinterpret_cast<const char *>(gris.constScanLine(y)), gris.width());
    zbar::Image z(unsigned(gris.width()), unsigned(gris.height()), "Y800", pixeles.constData(),
        unsigned(pixeles.size()));
    lector.scan(z);
    QStringList textos;
    for (auto s = z.symbol_begin(); s != z.symbol_end(); ++s)
        textos << QString::fromStdString(s->get_data());
    return textos;
}

} // namespace kuz::test
