/*
 * Incoming bytes are cut into frames by a two-state scan: idle, it skips to an STX; collecting, it
 * copies up to the next STX or ETX. A frame split between arrivals waits in the reader, so one
 * connection's bytes must go to the same reader in order. Separate table-driven functions convert
 * frame bytes to text and back.
 */
#include "handheld/FrameReader.h"

#include <cstring>

namespace kuz::handheld {

FrameReader::Lectura FrameReader::lee(const QByteArray &llegada)
{
    Lectura out;
    lee(llegada.constData(), llegada.size(), out);
    return out;
}

void FrameReader::lee(const char *datos, qsizetype n, Lectura &out)
{
    const char *p = datos;
    const char *fin = datos + n;
    while (p < fin) {
        if (!m_recogiendo) {
            const void *stx = std::memchr(p, kStx, size_t(fin - p));
            if (!stx)
                return;
            p = static_cast<const char *>(stx);
            m_trama.clear();
            m_trama.append(kStx);
            m_recogiendo = true;
            ++p;
            continue;
        }
        // Up to the next STX or ETX, whichever comes first.
        const char *q = p;
        while (q < fin && *q != kStx && *q != kEtx)
            ++q;
        // Checked before copying, so the buffer never passes the bound. STX and ETX count: with
        // 8192, 8190 bytes between them fit and 8191 do not.
        if (m_trama.size() + (q - p) + (q < fin && *q == kEtx ? 1 : 0) > m_max) {
            out.excedida = true;
            reinicia();
            return;
        }
        m_trama.append(p, q - p);
        // The unfinished frame stays collected, and the next call continues it without looking for
        // an STX.
        if (q == fin)
            return;
        if (*q == kStx) {
            // A new start: what was collected was no frame.
            m_trama.clear();
            m_trama.append(kStx);
            p = q + 1;
            continue;
        }
        m_trama.append(kEtx);
        out.tramas.push_back(m_trama);
        reinicia();
        p = q + 1;
    }
}

void FrameReader::reinicia()
{
    m_trama.clear();
    m_recogiendo = false;
}

namespace {

// CP1252's 0x80 to 0x9F; 0 where the code page has no character.
constexpr char16_t kAltos[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
    0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
    0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

} // namespace

QString decodificaCp1252(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, since a signed char from 0x80 up would widen to a wrong code.
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b < 0xA0 && kAltos[b - 0x80] != 0)
            c = kAltos[b - 0x80];
        d[i] = QChar(c);
    }
    return out;
}

QByteArray codificaCp1252(const QString &texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (QChar ch : texto) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            // A 0 entry reverses the decoder's fallback: U+0081 returns to 0x81. U+0080 matches no
            // entry and leaves as '?'.
            if (kAltos[i] == c || (kAltos[i] == 0 && c == 0x80 + i)) {
                b = char(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
    return out;
}

} // namespace kuz::handheld
