#include "platform/text/Xml.h"

#include "platform/text/Sangria.h"

#include <algorithm>

namespace kuz::platform {

QString FormateaXML(const QString &texto)
{
    static const QString crLf = QStringLiteral("\r\n");
    QString out;
    out.reserve(texto.size() * 2);
    int nivel = 0;
    bool enEtiqueta = false;
    // A new line at `n` levels. The blanks between two tags of an indented text leave a line
    // holding only its indentation: that line is used again instead of staying empty.
    const auto nuevaLinea = [&out](int n) {
        qsizetype fin = out.size();
        while (fin > 0 && out[fin - 1] == u' ')
            --fin;
        if (fin < out.size() && fin >= 2 && QStringView(out).sliced(fin - 2, 2) == crLf)
            out.truncate(fin);
        else if (!out.endsWith(crLf))
            out += crLf;
        out += Sangria(n);
    };
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        const QChar siguiente = i + 1 < n ? texto[i + 1] : QChar();
        if (c == u'<' && siguiente != u'/') {
            if (i > 0 && !out.endsWith(crLf))
                nuevaLinea(nivel);
            if (siguiente != u'?')
                ++nivel;
            out += c;
            enEtiqueta = true;
        } else if (c == u'<') {
            nuevaLinea(nivel - 1);
            nivel = std::max(nivel - 1, 0);
            out += c;
            enEtiqueta = true;
        } else if (c == u'>') {
            out += c;
            if (i + 1 < n && siguiente != u'<') {
                out += crLf;
                out += Sangria(nivel);
            }
            enEtiqueta = false;
            if (i > 0 && texto[i - 1] == u'/')
                nivel = std::max(nivel - 1, 0);
        } else if (enEtiqueta || (c != u'\r' && c != u'\n' && c != u' ')) {
            out += c;
        }
    }
    return out;
}

} // namespace kuz::platform
