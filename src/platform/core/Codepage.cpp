/*
 * Converts between Qt strings and code pages through iconv, with convert() doing the work for both
 * directions. encode() feeds it the string's UTF-16 units and decode() asks it for UTF-8; both
 * fall back to Latin-1 when iconv cannot open the conversion. decodeText() tries UTF-8 first and
 * turns to decode() only when that reports an error.
 */
#include "platform/core/Codepage.h"

#include <QStringDecoder>

#include <cerrno>
#include <iconv.h>

namespace kuz::platform {

namespace {

QByteArray convert(const QByteArray &in, const char *to, const char *from, bool *ok)
{
    *ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray out;
    // One input byte may become three in UTF-8, as the euro sign of CP1252 does, so the output
    // starts well above the input's size.
    out.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // Unmappable or broken input: write a "?" and step over one unit.
            if (dstLeft == 0)
                break;
            *dst++ = '?';
            --dstLeft;
            // UTF-16LE units take two bytes: skipping one would misalign everything after it. A
            // surrogate pair is two units and can leave two "?".
            const size_t step = (qstrcmp(from, "UTF-16LE") == 0) ? 2 : 1;
            src += std::min(step, srcLeft);
            srcLeft -= std::min(step, srcLeft);
            continue;
        }
        break;
    }
    out.resize(out.size() - int(dstLeft));
    iconv_close(cd);
    *ok = true;
    return out;
}

} // namespace

QByteArray Codepage::encode(const QString &text, const char *codepage)
{
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    bool ok = false;
    const QByteArray out = convert(utf16, codepage, "UTF-16LE", &ok);
    return ok ? out : text.toLatin1();
}

QString Codepage::decode(const QByteArray &bytes, const char *codepage)
{
    bool ok = false;
    const QByteArray utf8 = convert(bytes, "UTF-8", codepage, &ok);
    return ok ? QString::fromUtf8(utf8) : QString::fromLatin1(bytes);
}

QString Codepage::decodeText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return decode(bytes, "CP1252");
}

} // namespace kuz::platform
