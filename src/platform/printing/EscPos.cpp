/*
 * Walks a byte stream of ESC/POS printer commands mixed with text, working out how many bytes each
 * command takes so that its parameters and data are not mistaken for text or for other commands.
 * One length function per prefix byte computes the nominal size, and escPosCommandLength picks
 * among them and trims the result to the bytes present. The other two public functions loop on
 * that length: one copies a job while inserting a code table selection, the other keeps only the
 * text.
 */
#include "platform/printing/EscPos.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kuz::platform {

namespace {

constexpr int kEsc = 0x1B;
constexpr int kGs = 0x1D;
constexpr int kFs = 0x1C;
constexpr int kDle = 0x10;

// Little-endian count of two parameter bytes.
qsizetype cuenta(int lo, int hi)
{
    // 44 and 1 give 44 + 256 = 300. A byte beyond the end arrives as -1 and counts as 0.
    return qsizetype(std::max(lo, 0)) + 256 * qsizetype(std::max(hi, 0));
}

// `i` is the position of the ESC and `c` the byte after it. The length counts both and may exceed
// the data, since the caller trims it. `at` gives -1 past the end.
qsizetype longitudEsc(int c, const auto &at, qsizetype i)
{
    switch (c) {
    case '@':
    case '2':
    case 'i':
    case 'm':
    case '<':
    case 'L':
    case 'S':
    case 'F':
        return 2;
    case '!':
    case '-':
    case 'E':
    case 'G':
    case 'M':
    case 'a':
    case 'd':
    case 'J':
    case 'e':
    case 'r':
    case 't':
    case 'R':
    case '3':
    case 'V':
    case '{':
    case ' ':
    case '%':
    case 'U':
    case 'T':
    case 'K':
    case 'k':
    case 'q':
    case 'u':
    case 'v':
        return 3;
    case 'c':
        return 4; // ESC c 3 n, ESC c 4 n, ESC c 5 n
    case '$':
    case '\\':
    case 'B':
        return 4;
    case 'p':
        return 5;
    case '*': {
        // Five header bytes, then the columns: one byte each in modes 0 and 1, three in the
        // others. Mode 33 with 300 columns takes 5 + 900 = 905 bytes.
        const int m = at(i + 2);
        return 5 + cuenta(at(i + 3), at(i + 4)) * ((m == 0 || m == 1) ? 1 : 3);
    }
    default:
        // A prefix that is the last byte counts alone; an unlisted command is taken as having no
        // parameters.
        return c < 0 ? 1 : 2;
    }
}

qsizetype longitudGs(int c, const auto &at, qsizetype i, qsizetype n, const QByteArray &bytes)
{
    switch (c) {
    case '!':
    case 'B':
    case 'H':
    case 'h':
    case 'w':
    case 'f':
    case 'b':
    case 'a':
    case 'r':
    case 'I':
    case '/':
    case 'E':
        return 3;
    case 'V': {
        const int m = at(i + 2);
        // Modes 65 and 66 carry a feed amount.
        return (m == 65 || m == 66) ? 4 : 3;
    }
    case 'L':
    case 'W':
    case '$':
    case '\\':
    case 'P':
        return 4;
    case 'k': {
        const int m = at(i + 2);
        if (m >= 0 && m <= 6) {
            // The data ends at a NUL.
            qsizetype j = i + 3;
            while (j < n && bytes[j] != '\0')
                ++j;
            // Counts the NUL too: 1D 6B 04 31 32 00 gives 6. If the NUL is missing this is one
            // past the end, which the caller trims.
            return j - i + 1;
        }
        // In the other modes a length byte precedes the data: a length of 10 gives 14.
        return 4 + std::max(at(i + 3), 0);
    }
    case 'v':
        // GS v 0 m xL xH yL yH and the raster's bytes.
        return 8 + cuenta(at(i + 4), at(i + 5)) * cuenta(at(i + 6), at(i + 7));
    case '*':
        // Width and height count blocks of 8 bytes: 10 by 5 gives 4 + 400 = 404.
        return 4 + qsizetype(std::max(at(i + 2), 0)) * std::max(at(i + 3), 0) * 8;
    case '(':
    case '8':
        return 5 + cuenta(at(i + 3), at(i + 4));
    default:
        return c < 0 ? 1 : 2;
    }
}

qsizetype longitudFs(int c)
{
    switch (c) {
    case 'p':
        return 4; // FS p n m: the stored logo
    case '!':
    case 'C':
    case '-':
    case 'W':
        return 3;
    default:
        return c < 0 ? 1 : 2;
    }
}

qsizetype longitudDle(int c)
{
    switch (c) {
    case 0x04:
    case 0x05:
        return 3;
    case 0x14:
        return 5;
    default:
        // Unlike the other prefixes, an unrecognised DLE takes only itself, so the byte after it
        // is examined on its own.
        return 1;
    }
}

} // namespace

// Gives 0 for text or a position outside the data, and otherwise from 1 to the bytes left, so a
// loop that adds it always advances and never overruns.
qsizetype escPosCommandLength(const QByteArray &bytes, qsizetype i)
{
    const qsizetype n = bytes.size();
    if (i < 0 || i >= n)
        return 0;
    // Through quint8 bytes from 0x80 up stay positive, which keeps -1 free to mean "past the end".
    const auto at = [&](qsizetype k) -> int { return k < n ? quint8(bytes[k]) : -1; };
    const int b = at(i);
    if (isEscPosText(quint8(b)))
        return 0;
    qsizetype largo = 1;
    switch (b) {
    case kEsc:
        largo = longitudEsc(at(i + 1), at, i);
        break;
    case kGs:
        largo = longitudGs(at(i + 1), at, i, n, bytes);
        break;
    case kFs:
        largo = longitudFs(at(i + 1));
        break;
    case kDle:
        largo = longitudDle(at(i + 1));
        break;
    default:
        break;
    }
    return std::min(largo, n - i);
}

QByteArray withCodeTable(const QByteArray &job, const QString &codepage)
{
    // The code table numbers of ESC t.
    static const std::pair<const char *, char> tablas[] = { { "CP858", 19 }, { "IBM858", 19 } };
    const QString pagina = codepage.trimmed().toUpper();
    const auto it = std::find_if(std::begin(tablas), std::end(tablas),
        [&](const auto &t) { return pagina == QLatin1String(t.first); });
    // A code page not in the table leaves the job untouched.
    if (it == std::end(tablas))
        return job;
    const QByteArray elige = QByteArray("\x1Bt") + it->second;
    QByteArray out = elige;
    out.reserve(job.size() + 2 * elige.size());
    const qsizetype n = job.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype largo = escPosCommandLength(job, i);
        // Commands are copied whole, so a 1B 40 pair inside image data is not taken for a reset.
        if (largo == 0) {
            out += job[i++];
            continue;
        }
        out.append(job.constData() + i, largo);
        // ESC @ resets the printer and with it the code table, so the selection is repeated: ESC @
        // "Hola" becomes ESC t 19, ESC @, ESC t 19, "Hola". A length of 2 also guarantees that
        // job[i + 1] exists.
        if (largo == 2 && job[i] == char(kEsc) && job[i + 1] == '@')
            out += elige;
        i += largo;
    }
    return out;
}

QByteArray stripEscPos(const QByteArray &bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // A run of text at once.
        qsizetype j = i;
        while (j < n && isEscPosText(quint8(bytes[j])))
            ++j;
        out.append(bytes.constData() + i, j - i);
        // The byte at `j` is not text here, so the length is at least 1 and the loop moves on. A
        // command cut off by the end of the data is dropped too.
        if (j < n)
            j += escPosCommandLength(bytes, j);
        i = j;
    }
    return out;
}

} // namespace kuz::platform
