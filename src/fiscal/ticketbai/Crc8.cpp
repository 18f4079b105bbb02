/*
 * Computes a check code bit by bit and rewrites QR addresses around it: both rewriters change the
 * address first and finish in conCrc, since the code covers all the text before it.
 */
#include "fiscal/ticketbai/Crc8.h"

#include <QRegularExpression>
#include <QUrl>

namespace kuz::fiscal::ticketbai {

int crc8(const QByteArray &bytes)
{
    quint8 crc = 0;
    for (const char c : bytes) {
        // From zero, a single byte 0x01 climbs to 0x80 in seven shifts and the eighth folds it to
        // 0x07, which crc8Texto writes as 007.
        crc ^= quint8(c);
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? quint8((crc << 1) ^ 0x07) : quint8(crc << 1);
    }
    return crc;
}

QString crc8Texto(const QString &texto)
{
    return QStringLiteral("%1").arg(crc8(texto.toUtf8()), 3, 10, QLatin1Char('0'));
}

QString conCrc(const QString &url)
{
    const QLatin1String marca("&cr=");
    const qsizetype donde = url.lastIndexOf(marca);
    if (donde < 0)
        return url;
    // Cutting at the last marker also drops whatever followed the old code.
    const QString antes = url.left(donde);
    return antes + marca + crc8Texto(antes);
}

QString qrUrlConId(const QString &url, const QString &huella)
{
    static const QRegularExpression id(QStringLiteral("[?&]id=([^&]*)"));
    const QRegularExpressionMatch m = id.match(url);
    if (huella.isEmpty() || !m.hasMatch())
        return url;
    QString sana = url;
    sana.replace(m.capturedStart(1), m.capturedLength(1),
        QString::fromLatin1(QUrl::toPercentEncoding(huella)));
    return conCrc(sana);
}

QString testModeQrUrl(const QString &url, const QString &productionBase, const QString &testBase)
{
    QString movida = url;
    if (!productionBase.isEmpty() && url.startsWith(productionBase))
        movida = testBase + url.mid(productionBase.size());
    return conCrc(movida);
}

} // namespace kuz::fiscal::ticketbai
