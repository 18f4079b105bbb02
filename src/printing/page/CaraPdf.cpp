/*
 * Turns a font face resolved by Qt into what a PDF needs to declare and embed it, and measures and
 * encodes texts with the same tables. CaraPdf::de looks a request up in a process-wide cache and,
 * on a miss, has leeCara read the raw font tables into metrics, widths and a descriptor. leeCara
 * also pairs CP1252 characters with their glyphs, and subconjunto rebuilds a smaller TrueType file
 * from those pairs. ancho and codifica share one walk over the text, so the width measured belongs
 * to the bytes written. One mutex guards both cache maps, and a face is const once shared.
 */
#include "printing/page/CaraPdf.h"

#include "platform/core/Codepage.h"
#include "printing/page/DispositivoPagina.h"

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

namespace kuz::printing {

namespace {

// Big-endian fields of a font table; 0 outside it, so that a short table reads as empty.
quint16 u16(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 2 > t.size())
        return 0;
    return qFromBigEndian<quint16>(t.constData() + at);
}

qint16 s16(const QByteArray &t, qsizetype at)
{
    return qint16(u16(t, at));
}

quint32 u32(const QByteArray &t, qsizetype at)
{
    if (at < 0 || at + 4 > t.size())
        return 0;
    return qFromBigEndian<quint32>(t.constData() + at);
}

// Overwrites in place, so the two bytes must already exist; anade16 is the one that grows the
// array.
void pon16(QByteArray &t, qsizetype at, quint16 v)
{
    qToBigEndian(v, t.data() + at);
}

void pon32(QByteArray &t, qsizetype at, quint32 v)
{
    qToBigEndian(v, t.data() + at);
}

void anade16(QByteArray &t, quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    t.append(b, 2);
}

void anade32(QByteArray &t, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    t.append(b, 4);
}

void rellena4(QByteArray &t)
{
    while (t.size() % 4)
        t.append('\0');
}

// The largest power of two not above n, and its exponent: the binary-search fields of a font's
// table directory and of a format 4 cmap.
struct PotenciaDeDos
{
    int potencia = 1;
    int log2 = 0;
};
// For n = 11 it stops at 8 with exponent 3, since 16 would exceed n; for n = 1 it gives 1 and 0.
PotenciaDeDos potenciaDeDos(int n)
{
    PotenciaDeDos p;
    while (p.potencia * 2 <= n) {
        p.potencia *= 2;
        ++p.log2;
    }
    return p;
}

// Adds the table up as big-endian 32-bit words, modulo 2^32. Bytes missing from the last word
// count as zero, so the sum is the same before and after rellena4.
quint32 sumaTabla(const QByteArray &t)
{
    quint32 suma = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (i + k < t.size() ? uchar(t.at(i + k)) : 0u);
        suma += v;
    }
    return suma;
}

// The Unicode character of each CP1252 code; 0 where the code page has none (controls, gaps).
const std::array<char16_t, 256> &unicodeDe()
{
    static const std::array<char16_t, 256> tabla = [] {
        std::array<char16_t, 256> t {};
        for (int c = 0x20; c < 0x7F; ++c)
            t[c] = char16_t(c);
        for (int c = 0xA0; c <= 0xFF; ++c)
            t[c] = char16_t(c);
        for (int c = 0x80; c < 0xA0; ++c) {
            const QString u = platform::Codepage::decode(QByteArray(1, char(c)), "CP1252");
            // A code that decodes below 0x100 here is a control passed through, not a printable
            // character, so its entry stays 0. Code 0x80, the euro sign, gives 0x20AC and is kept.
            if (u.size() == 1 && u.at(0).unicode() >= 0x100)
                t[c] = u.at(0).unicode();
        }
        return t;
    }();
    return tabla;
}

// The inverse of unicodeDe: ASCII and Latin-1 characters are their own code, and the rest are
// looked up in a table built once from the 0x80 to 0x9F range. Controls, lone surrogates and
// characters beyond 0xFFFF fall through to '?'.
uchar codigoDe(char32_t u)
{
    if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF))
        return uchar(u);
    if (u >= 0x100 && u <= 0xFFFF) {
        static const QHash<char16_t, uchar> resto = [] {
            QHash<char16_t, uchar> h;
            for (int c = 0x80; c < 0xA0; ++c)
                if (unicodeDe()[c])
                    h.insert(unicodeDe()[c], uchar(c));
            return h;
        }();
        if (auto it = resto.constFind(char16_t(u)); it != resto.cend())
            return *it;
    }
    return '?';
}

// Calls f once per character, not per UTF-16 unit: a surrogate pair is joined first, so an emoji
// gives one '?' instead of two.
template <typename F> void porCodigo(QStringView texto, F &&f)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t u = texto.at(i).unicode();
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            && texto.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1));
            ++i;
        }
        f(codigoDe(u));
    }
}

// The format 4 subtable of the (3,1) cmap, or of a Unicode (0,x) one; empty when none.
QByteArray subtablaUnicode(const QByteArray &cmap)
{
    qsizetype elegida = -1;
    for (int i = 0, n = u16(cmap, 2); i < n; ++i) {
        const qsizetype r = 4 + i * 8;
        const qsizetype desde = u32(cmap, r + 4);
        if (u16(cmap, desde) != 4)
            continue;
        // A (3,1) subtable ends the search at once; a Unicode one is only remembered, the first of
        // them winning, in case no (3,1) follows.
        if (u16(cmap, r) == 3 && u16(cmap, r + 2) == 1) {
            elegida = desde;
            break;
        }
        if (u16(cmap, r) == 0 && elegida < 0)
            elegida = desde;
    }
    if (elegida < 0)
        return {};
    return cmap.mid(elegida, u16(cmap, elegida + 2));
}

// Looks a character up in a format 4 subtable; 0, the .notdef glyph, means it has none. The four
// parallel arrays follow a 14-byte header, with two padding bytes after the segment ends.
quint16 glifoDe(const QByteArray &f4, char16_t c)
{
    const int segmentos = u16(f4, 6) / 2;
    const qsizetype finales = 14;
    const qsizetype iniciales = finales + 2 * segmentos + 2;
    const qsizetype deltas = iniciales + 2 * segmentos;
    const qsizetype rangos = deltas + 2 * segmentos;
    for (int i = 0; i < segmentos; ++i) {
        // Segments are sorted by their end, so the first one that ends at or after c is the only
        // one that can hold it.
        if (u16(f4, finales + 2 * i) < c)
            continue;
        const quint16 inicio = u16(f4, iniciales + 2 * i);
        if (inicio > c)
            return 0;
        const quint16 delta = u16(f4, deltas + 2 * i);
        const quint16 rango = u16(f4, rangos + 2 * i);
        // Without a range offset the glyph is c plus delta modulo 65536: for 'A' (65) and delta
        // 65506 the sum 65571 wraps to 35.
        if (rango == 0)
            return quint16(c + delta);
        // A range offset counts bytes from its own place in the array, which is why that position
        // is added back.
        const quint16 g = u16(f4, rangos + 2 * i + rango + 2 * (c - inicio));
        return g == 0 ? 0 : quint16(g + delta);
    }
    return 0;
}

using Mapa = std::vector<std::pair<char16_t, quint16>>; // sorted by character

// A (3,1) cmap of format 4 for the kept characters: one segment per run of consecutive
// characters, its glyphs listed.
QByteArray cmapDe(const Mapa &mapa)
{
    struct Tramo
    {
        char16_t inicio;
        char16_t fin;
        // Index in glifos of the run's first glyph, from which its range offset is worked out.
        int indice;
    };
    std::vector<Tramo> tramos;
    std::vector<quint16> glifos;
    for (const auto &[c, g] : mapa) {
        if (!tramos.empty() && tramos.back().fin + 1 == c)
            tramos.back().fin = c;
        else
            tramos.push_back({ c, c, int(glifos.size()) });
        glifos.push_back(g);
    }
    // One segment more than the runs, for the closing 0xFFFF segment that format 4 requires.
    const int segmentos = int(tramos.size()) + 1;
    const auto [potencia, log2] = potenciaDeDos(segmentos);
    QByteArray t;
    anade16(t, 4);
    anade16(t, 0); // length, below
    anade16(t, 0);
    anade16(t, quint16(2 * segmentos));
    anade16(t, quint16(2 * potencia));
    anade16(t, quint16(log2));
    anade16(t, quint16(2 * segmentos - 2 * potencia));
    for (const Tramo &tr : tramos)
        anade16(t, tr.fin);
    anade16(t, 0xFFFF);
    anade16(t, 0);
    for (const Tramo &tr : tramos)
        anade16(t, tr.inicio);
    anade16(t, 0xFFFF);
    for (size_t i = 0; i < tramos.size(); ++i)
        anade16(t, 0);
    // Delta 1 sends 0xFFFF to glyph 0 by wrapping. The other deltas are 0 because the glyph array
    // already holds final ids.
    anade16(t, 1);
    // Each segment's glyphs lie in the array right after these offsets.
    for (size_t i = 0; i < tramos.size(); ++i)
        anade16(t, quint16(2 * (segmentos - int(i)) + 2 * tramos[i].indice));
    anade16(t, 0);
    for (quint16 g : glifos)
        anade16(t, g);
    pon16(t, 2, quint16(t.size()));

    QByteArray cmap;
    anade16(cmap, 0);
    anade16(cmap, 1);
    anade16(cmap, 3);
    anade16(cmap, 1);
    // The subtable starts at byte 12, after the 4-byte header and the single 8-byte record.
    anade32(cmap, 12);
    return cmap + t;
}

// The face's font program cut to the glyphs of `mapa`, .notdef and their components, each
// glyph keeping its id; empty when the face has no TrueType outlines.
QByteArray subconjunto(const QRawFont &raw, const Mapa &mapa)
{
    const QByteArray head = raw.fontTable("head");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray loca = raw.fontTable("loca");
    const QByteArray glyf = raw.fontTable("glyf");
    if (glyf.isEmpty() || loca.isEmpty() || head.size() < 54 || maxp.size() < 6)
        return {};
    const int glifos = u16(maxp, 4);
    // The long format stores byte offsets in 32 bits, the short one stores half of each offset in
    // 16.
    const bool locaLarga = s16(head, 50) == 1;
    auto inicio = [&](int g) -> qsizetype {
        return locaLarga ? qsizetype(u32(loca, 4 * g)) : 2 * qsizetype(u16(loca, 2 * g));
    };
    auto datos = [&](int g) {
        const qsizetype a = inicio(g);
        const qsizetype b = inicio(g + 1);
        // A glyph with no outline, such as the space, has equal offsets and gives an empty view;
        // so does one that runs past the table. The view points into glyf, which must outlive it.
        return b > a && b <= glyf.size() ? QByteArrayView(glyf).sliced(a, b - a) : QByteArrayView();
    };

    std::vector<char> guarda(size_t(glifos), 0);
    // Glyphs still to visit, starting from .notdef. Components found on the way are pushed here,
    // and the guarda test stops repeats and components that refer to each other in a circle.
    std::vector<int> pendientes { 0 };
    for (const auto &par : mapa)
        pendientes.push_back(par.second);
    while (!pendientes.empty()) {
        const int g = pendientes.back();
        pendientes.pop_back();
        if (g < 0 || g >= glifos || guarda[size_t(g)])
            continue;
        guarda[size_t(g)] = 1;
        const QByteArray d = datos(g).toByteArray();
        // A negative contour count marks a composite; a simple glyph refers to no other, so
        // nothing more is needed from it.
        if (d.size() < 10 || s16(d, 0) >= 0)
            continue;
        // A composite glyph: its components are kept too.
        qsizetype p = 10;
        quint16 banderas = 0;
        do {
            banderas = u16(d, p);
            pendientes.push_back(u16(d, p + 2));
            // A component record is its flags and glyph id, then arguments of 4 or 2 bytes, then
            // an optional scale of 2, 4 or 8 bytes. Flag 0x20 says another follows: with flags
            // 0x21 the next record starts 8 bytes on.
            p += 4 + ((banderas & 0x1) ? 4 : 2);
            if (banderas & 0x8)
                p += 2;
            else if (banderas & 0x40)
                p += 4;
            else if (banderas & 0x80)
                p += 8;
        } while ((banderas & 0x20) && p + 4 <= d.size());
    }

    QByteArray glyfNueva;
    std::vector<quint32> posiciones(size_t(glifos) + 1);
    for (int g = 0; g < glifos; ++g) {
        // A dropped glyph gets the same offset as the one after it, which reads as an empty
        // outline. As ids do not shift, composite glyphs can be copied without rewriting their
        // references.
        posiciones[size_t(g)] = quint32(glyfNueva.size());
        if (guarda[size_t(g)]) {
            glyfNueva.append(datos(g));
            rellena4(glyfNueva);
        }
    }
    posiciones[size_t(glifos)] = quint32(glyfNueva.size());
    // Short offsets are halved, so they reach 131070 bytes. Padding each glyph to 4 bytes keeps
    // the offsets even and the halving exact.
    const bool corta = glyfNueva.size() / 2 <= 0xFFFF;
    QByteArray locaNueva;
    for (quint32 p : posiciones) {
        if (corta)
            anade16(locaNueva, quint16(p / 2));
        else
            anade32(locaNueva, p);
    }

    // The metrics of the glyphs left out are never read (the PDF declares the widths): zeroed,
    // they deflate to almost nothing.
    QByteArray hmtx = raw.fontTable("hmtx");
    const int metricas = u16(raw.fontTable("hhea"), 34);
    for (int g = 0; g < glifos; ++g) {
        if (guarda[size_t(g)])
            continue;
        // The first metricas glyphs have a 4-byte advance and bearing, the rest only a 2-byte
        // bearing. With 3 metrics, glyph 5 is at 12 + 2 * 2 = 16.
        const qsizetype at = g < metricas ? 4 * g : 4 * metricas + 2 * (g - metricas);
        const qsizetype ancho = g < metricas ? 4 : 2;
        if (at + ancho <= hmtx.size())
            std::fill_n(hmtx.data() + at, ancho, '\0');
    }

    QByteArray headNueva = head;
    // The checksum adjustment has to be zero while the sums are taken; the real value goes in at
    // the very end.
    pon32(headNueva, 8, 0);
    // Must agree with the width just chosen for loca, or every glyph offset would be misread.
    pon16(headNueva, 50, corta ? 0 : 1);

    QByteArray post = raw.fontTable("post").left(32);
    while (post.size() < 32)
        post.append('\0');
    // Version 3 of post carries no glyph names, so its 32-byte header is the whole table.
    pon32(post, 0, 0x00030000);

    // Listed in ascending tag order, which the table directory requires for its binary search.
    // Tables the face lacks are left out of the count and of the directory.
    const std::pair<const char *, QByteArray> tablas[] = {
        { "cmap", cmapDe(mapa) },
        { "cvt ", raw.fontTable("cvt ") },
        { "fpgm", raw.fontTable("fpgm") },
        { "glyf", glyfNueva },
        { "head", headNueva },
        { "hhea", raw.fontTable("hhea") },
        { "hmtx", hmtx },
        { "loca", locaNueva },
        { "maxp", maxp },
        { "post", post },
        { "prep", raw.fontTable("prep") },
    };
    int n = 0;
    for (const auto &t : tablas)
        n += t.second.isEmpty() ? 0 : 1;
    const auto [potencia, log2] = potenciaDeDos(n);
    QByteArray fuente;
    anade32(fuente, 0x00010000);
    anade16(fuente, quint16(n));
    anade16(fuente, quint16(16 * potencia));
    anade16(fuente, quint16(log2));
    anade16(fuente, quint16(16 * n - 16 * potencia));
    QByteArray cuerpo;
    // Offsets count from the start of the font, past a 12-byte header and 16 bytes per table: with
    // 11 tables the body starts at 188. The directory records the length before padding.
    const qsizetype desde = 12 + 16 * n;
    qsizetype posicionHead = -1;
    for (const auto &[etiqueta, datosTabla] : tablas) {
        if (datosTabla.isEmpty())
            continue;
        fuente.append(etiqueta, 4);
        anade32(fuente, sumaTabla(datosTabla));
        anade32(fuente, quint32(desde + cuerpo.size()));
        anade32(fuente, quint32(datosTabla.size()));
        if (qstrcmp(etiqueta, "head") == 0)
            posicionHead = desde + cuerpo.size();
        cuerpo.append(datosTabla);
        rellena4(cuerpo);
    }
    fuente.append(cuerpo);
    // The adjustment makes the checksum of the whole font come out at the constant TrueType fixes,
    // so it is computed after everything else is in place.
    pon32(fuente, posicionHead + 8, 0xB1B0AFBA - sumaTabla(fuente));
    return fuente;
}

// The PostScript name (name 6), or the family and style without spaces.
QByteArray nombrePsDe(const QRawFont &raw)
{
    const QByteArray name = raw.fontTable("name");
    const qsizetype textos = u16(name, 4);
    QString elegido;
    // Stops at the first name that yields text. Platforms 3 and 0 store big-endian UTF-16,
    // platform 1 single bytes; records of other platforms are passed over.
    for (int i = 0, n = u16(name, 2); i < n && elegido.isEmpty(); ++i) {
        const qsizetype r = 6 + 12 * i;
        if (u16(name, r + 6) != 6)
            continue;
        const int plataforma = u16(name, r);
        const QByteArray bytes = name.mid(textos + u16(name, r + 10), u16(name, r + 8));
        if (plataforma == 3 || plataforma == 0) {
            for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
                elegido.append(QChar(u16(bytes, k)));
        } else if (plataforma == 1) {
            elegido = QString::fromLatin1(bytes);
        }
    }
    if (elegido.isEmpty())
        elegido = raw.familyName() + u'-' + raw.styleName();
    // Only ASCII letters, digits and hyphens stay, so the name can stand in the PDF without
    // escapes.
    QByteArray limpio;
    for (QChar c : std::as_const(elegido))
        if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-'))
            limpio.append(char(c.unicode()));
    return limpio.isEmpty() ? QByteArrayLiteral("KUZ") : limpio;
}

// A subset's six capital letters, the same for the same face on every run.
QByteArray etiquetaSubconjunto(const QByteArray &nombre, int glifos)
{
    // An FNV-1a hash of the name, mixed with the glyph count and written as six base-26 digits, 0
    // being 'A' and 25 'Z'.
    quint32 h = 2166136261u;
    for (char c : nombre)
        h = (h ^ uchar(c)) * 16777619u;
    h ^= quint32(glifos);
    QByteArray t;
    for (int i = 0; i < 6; ++i) {
        t.append(char('A' + h % 26));
        h /= 26;
    }
    return t;
}

// Builds the whole face in one pass. The order matters: the widths and the glyph map come first,
// since the width list, the subset and the descriptor are derived from them.
std::shared_ptr<const CaraPdf> leeCara(const QRawFont &raw)
{
    auto cara = std::make_shared<CaraPdf>();
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray hmtx = raw.fontTable("hmtx");
    const QByteArray maxp = raw.fontTable("maxp");
    const QByteArray os2 = raw.fontTable("OS/2");
    const QByteArray post = raw.fontTable("post");
    const int metricas = u16(hhea, 34);
    // Without these tables the face stays invalid, with 500 for each advance on the default em of
    // 1000. The test also keeps a zero em from reaching the division that gives escala.
    if (head.size() < 54 || hhea.size() < 36 || metricas == 0 || hmtx.size() < 4 * metricas
        || u16(head, 18) == 0) {
        cara->avances.fill(500);
        return cara;
    }
    const int glifos = u16(maxp, 4);
    cara->unidadesEm = u16(head, 18);
    // Glyphs past the last full metric share its advance: with 3 metrics, glyph 5 reads entry 2.
    auto avance = [&](int g) { return u16(hmtx, 4 * std::min(g, metricas - 1)); };

    const QByteArray f4 = subtablaUnicode(raw.fontTable("cmap"));
    Mapa mapa;
    const auto &unicode = unicodeDe();
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (!unicode[c])
            continue;
        quint16 g = f4.isEmpty() ? 0 : glifoDe(f4, unicode[c]);
        // A glyph id the face does not have is treated as missing: the code takes the width of
        // .notdef and stays out of the map.
        if (g >= glifos)
            g = 0;
        cara->avances[c] = avance(g);
        if (g)
            mapa.emplace_back(unicode[c], g);
    }
    // Runs after the main loop because it copies the advance of '?', which must be known by then.
    for (int c = 0; c <= 0xFF; ++c)
        if (!unicode[c])
            cara->avances[c] = cara->avances['?'];
    // The pairs were added in code order, where 0x80 (U+20AC) comes before 0xA0 (U+00A0). cmapDe
    // needs character order to join runs and to sort its segments.
    std::sort(mapa.begin(), mapa.end());

    // The heights Qt takes: hhea's, OS/2's typographic ones when the face asks for them, the
    // Windows ones when hhea has none.
    double ascenso = s16(hhea, 4);
    // The table gives depths below the baseline as negative numbers; the sign is turned so that
    // descenso is positive.
    double descenso = -s16(hhea, 6);
    double interlineado = s16(hhea, 8);
    const quint16 seleccion = u16(os2, 62);
    if (os2.size() >= 78) {
        if (seleccion & 0x80) {
            ascenso = s16(os2, 68);
            descenso = -s16(os2, 70);
            interlineado = s16(os2, 72);
        }
        if (ascenso == 0 && descenso == 0) {
            ascenso = u16(os2, 74);
            descenso = u16(os2, 76);
            interlineado = 0;
        }
    }
    cara->ascenso = ascenso;
    cara->descenso = descenso;
    cara->interlineado = std::max(0.0, interlineado);
    if (post.size() >= 16) {
        cara->posicionSubrayado = s16(post, 8);
        cara->grosorSubrayado = std::max<int>(1, s16(post, 10));
    }
    // A signed 16.16 fixed-point number: 0xFFF40000 is -12 degrees.
    const double anguloCursiva = qint32(u32(post, 4)) / 65536.0;
    const bool fija = u32(post, 12) != 0;
    const int peso = os2.size() >= 6 ? u16(os2, 4) : 400;
    const quint16 estilo = u16(head, 44);
    cara->negrita = (estilo & 0x1) || peso >= 600;
    cara->cursiva = (estilo & 0x2) || (seleccion & 0x201) || anguloCursiva != 0;

    // Font units to thousandths of an em: with 2048 units an em, an advance of 1024 becomes 500.
    const double escala = 1000.0 / cara->unidadesEm;
    cara->anchos = "[";
    for (int c = 0x20; c <= 0xFF; ++c) {
        if (c > 0x20)
            cara->anchos += ' ';
        cara->anchos += numeroPdf(cara->avances[c] * escala);
    }
    cara->anchos += ']';

    const QByteArray programa = subconjunto(raw, mapa);
    const QByteArray nombre = nombrePsDe(raw);
    cara->nombrePs
        = programa.isEmpty() ? nombre : etiquetaSubconjunto(nombre, glifos) + '+' + nombre;
    // The capital height exists in OS/2 from version 2 on; the ascent stands in for it otherwise.
    const double altoMayusculas = u16(os2, 0) >= 2 && os2.size() >= 90 ? s16(os2, 88) : ascenso;
    // TrueType has no stem width to read, so it is estimated from the weight: 400 gives about 88
    // and 700 about 166.
    const double trazo = 50 + std::pow(peso / 65.0, 2);
    // The PDF font flags: 32 nonsymbolic, 64 italic, 1 fixed pitch.
    const int banderas = 32 | (cara->cursiva ? 64 : 0) | (fija ? 1 : 0);
    cara->descriptor = "/Flags " + QByteArray::number(banderas) + " /FontBBox ["
        + numeroPdf(s16(head, 36) * escala) + ' ' + numeroPdf(s16(head, 38) * escala) + ' '
        + numeroPdf(s16(head, 40) * escala) + ' ' + numeroPdf(s16(head, 42) * escala)
        + "] /ItalicAngle " + numeroPdf(anguloCursiva) + " /Ascent " + numeroPdf(ascenso * escala)
        + " /Descent " + numeroPdf(-descenso * escala) + " /CapHeight "
        + numeroPdf(altoMayusculas * escala) + " /StemV " + numeroPdf(std::round(trazo));
    if (!programa.isEmpty()) {
        cara->longitudPrograma = programa.size();
        cara->programa = comprimeFlate(programa, 9);
    }
    cara->valida = true;
    return cara;
}

// Two levels: porFuente answers a repeated request without touching Qt's fonts, and porCara lets
// different requests that resolve to the same face share it.
struct CacheCaras
{
    std::mutex mutex;
    QHash<QString, CaraPdf::Eleccion> porFuente;
    QHash<QString, std::shared_ptr<const CaraPdf>> porCara;
};

CacheCaras &cacheCaras()
{
    static CacheCaras cache;
    return cache;
}

} // namespace

double CaraPdf::ancho(QStringView texto) const
{
    double suma = 0;
    porCodigo(texto, [&](uchar c) { suma += avances[c]; });
    return suma;
}

QByteArray CaraPdf::codifica(QStringView texto)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    porCodigo(texto, [&](uchar c) { bytes.append(char(c)); });
    return bytes;
}

CaraPdf::Eleccion CaraPdf::de(const FuentePagina &fuente)
{
    const QString clave = fuente.nombre + u'|' + QChar(fuente.negrita ? u'N' : u'-')
        + QChar(fuente.cursiva ? u'C' : u'-');
    CacheCaras &cache = cacheCaras();
    // Held while the face is read too, so that two threads asking for the same face do not both
    // build it.
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.porFuente.constFind(clave); it != cache.porFuente.cend())
        return *it;
    QFont font(fuente.nombre);
    // Any size would do, since the tables read are in font units; the size is not in the key
    // either.
    font.setPointSizeF(12);
    font.setBold(fuente.negrita);
    font.setItalic(fuente.cursiva);
    const QRawFont raw = QRawFont::fromFont(font);
    // Two names that fontconfig sends to one face share its program.
    const QString cara = raw.familyName() + u'|' + raw.styleName() + u'|'
        + QString::number(u32(raw.fontTable("head"), 8));
    // A reference into the map, filled in place on a miss. It stays good because nothing else is
    // inserted in porCara before its last use.
    std::shared_ptr<const CaraPdf> &compartida = cache.porCara[cara];
    if (!compartida)
        compartida = leeCara(raw);
    // Synthesis is needed only when the style was asked for and the face lacks it: bold asked of a
    // regular face sets the flag, while a bold face does not.
    const Eleccion eleccion { compartida, fuente.negrita && !compartida->negrita,
        fuente.cursiva && !compartida->cursiva };
    cache.porFuente.insert(clave, eleccion);
    return eleccion;
}

QByteArray comprimeFlate(const QByteArray &datos, int nivel)
{
    // qCompress puts the length before the zlib stream.
    return qCompress(datos, nivel).sliced(4);
}

QByteArray numeroPdf(double valor)
{
    const double redondeado = std::round(valor * 1000) / 1000;
    // Tested after rounding, so that -0.0004 is written as 0 and not as a negative zero.
    if (redondeado == 0)
        return QByteArrayLiteral("0");
    QByteArray t = QByteArray::number(redondeado, 'f', 3);
    // The text always has three decimals here, so the trimming stops at the point: 100.000 becomes
    // 100 and 12.500 becomes 12.5.
    while (t.endsWith('0'))
        t.chop(1);
    if (t.endsWith('.'))
        t.chop(1);
    return t;
}

} // namespace kuz::printing
