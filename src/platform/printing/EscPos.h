#pragma once

#include <QByteArray>
#include <QString>

#include <cstring>

namespace kuz::platform {

// Whether a printer takes `b` as text (any byte from 0x20 on but DEL, and TAB, LF, CR and the
// form feed) rather than as the start of a command.
constexpr bool isEscPosText(quint8 b)
{
    return (b >= 0x20 && b != 0x7F) || b == '\t' || b == '\n' || b == '\r' || b == '\f';
}

// How many of the `n` bytes from `p` on are printable ASCII (0x20 to 0x7E), what every page
// of a printer writes as itself. Eight at a time: this reads every byte of every job.
inline qsizetype asciiRun(const char *p, qsizetype n)
{
    constexpr quint64 unos = 0x0101010101010101ULL;
    constexpr quint64 altos = 0x8080808080808080ULL;
    qsizetype k = 0;
    for (; k + 8 <= n; k += 8) {
        quint64 w;
        std::memcpy(&w, p + k, 8);
        // Whether a byte is below 0x20, and whether one is above 0x7E.
        const quint64 bajo = (w - unos * 0x20) & ~w & altos;
        const quint64 alto = ((w + unos) | w) & altos;
        if (bajo | alto)
            break;
    }
    while (k < n && quint8(p[k]) >= 0x20 && quint8(p[k]) < 0x7F)
        ++k;
    return k;
}

// How many bytes the printer command that starts at `i` takes (ESC, GS, FS or DLE with its
// parameters and data; any other control byte alone); 0 when the byte at `i` is text, CR, LF,
// TAB or the form feed. A command cut short by the end of the job takes what is left.
qsizetype escPosCommandLength(const QByteArray &bytes, qsizetype i);

// The job's text without its printer commands: what a person reads on a screen. Text bytes of
// any code page (UTF-8 too) stay as they are, with the line ends, tabs and form feeds.
QByteArray stripEscPos(const QByteArray &bytes);

// The job for a printer whose text is in `codepage`: a page the printer does not start in
// (CP858, the one with the euro) is chosen with ESC t at the start and again after every ESC @,
// which puts the printer back on its own page; any other page leaves the job as it is.
QByteArray withCodeTable(const QByteArray &job, const QString &codepage);

} // namespace kuz::platform
