#pragma once

#include <QByteArray>
#include <QString>

namespace kuz::platform {

// Text in the code pages of Windows files and printers (CP1252, CP850, CP437 ...), through iconv.
class Codepage
{
public:
    // Characters that the code page lacks become "?".
    static QByteArray encode(const QString &text, const char *codepage);
    static QString decode(const QByteArray &bytes, const char *codepage);
    // A file of text: UTF-8 when the bytes are valid UTF-8, CP1252 otherwise.
    static QString decodeText(const QByteArray &bytes);
};

} // namespace kuz::platform
