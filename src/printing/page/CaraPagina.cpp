/*
 * Turns a font request into faces that can be measured and drawn, and each character into a glyph
 * of one of them. FuenteElegida::de asks fontconfig for a ranking, opens the best face through
 * caraDe and keeps the result in a process-wide cache. Measuring and drawing then go through
 * buscaGlifo, which remembers its answers and opens fallback faces from the ranking only when a
 * character needs them. One mutex guards the cache, the glyph tables and FreeType; the public
 * functions that touch these take it, and the helpers expect it held.
 */
#include "printing/page/CaraPagina.h"

#include "printing/page/DispositivoPagina.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <mutex>

namespace kuz::printing {

namespace {

// One lock for the faces, their glyph caches and FreeType's library, which is not safe to use
// from two threads at once.
std::mutex &cerrojo()
{
    // The mutex is not recursive: code that already holds it must call buscaGlifo and caraDe,
    // never `glifos`, `ancho`, `de` or caraCairo, which would lock it again and hang.
    static std::mutex m;
    return m;
}

FT_Library biblioteca()
{
    // Started once, on first use; a failure is kept as null for the whole process, and every face
    // then comes out invalid.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        return FT_Init_FreeType(&l) == 0 ? l : nullptr;
    }();
    return lib;
}

} // namespace

// One face of a font file: FreeType's, for the figures, and cairo's, which draws and embeds it.
class CaraPagina
{
public:
    CaraPagina(const QByteArray &archivo, int indice, bool negritaHecha)
    {
        if (!biblioteca() || FT_New_Face(biblioteca(), archivo.constData(), indice, &m_ft) != 0) {
            m_ft = nullptr;
            return;
        }
        // Bitmap-only faces are refused: the figures are divided by units_per_EM, which must not
        // be 0.
        if (!FT_IS_SCALABLE(m_ft) || m_ft->units_per_EM == 0) {
            FT_Done_Face(m_ft);
            m_ft = nullptr;
            return;
        }
        // cairo draws with a face of its own, which it closes with its last use.
        FT_Face dibujo = nullptr;
        if (FT_New_Face(biblioteca(), archivo.constData(), indice, &dibujo) != 0) {
            FT_Done_Face(m_ft);
            m_ft = nullptr;
            return;
        }
        m_cairo = cairo_ft_font_face_create_for_ft_face(dibujo, FT_LOAD_NO_HINTING);
        static cairo_user_data_key_t clave;
        // cairo may keep the font face alive after this class drops its reference, so the FreeType
        // face under it is closed by cairo's own callback and not in the destructor. The key is
        // static because cairo identifies the data by its address.
        cairo_font_face_set_user_data(
            m_cairo, &clave, dibujo, [](void *cara) { FT_Done_Face(static_cast<FT_Face>(cara)); });
        // Only the drawing is thickened; advances still come from m_ft, the face as it is in the
        // file.
        if (negritaHecha)
            cairo_ft_font_face_set_synthesize(m_cairo, CAIRO_FT_SYNTHESIZE_BOLD);
        leeMedidas();
    }
    ~CaraPagina()
    {
        if (m_cairo)
            cairo_font_face_destroy(m_cairo);
        if (m_ft)
            FT_Done_Face(m_ft);
    }
    CaraPagina(const CaraPagina &) = delete;
    CaraPagina &operator=(const CaraPagina &) = delete;

    bool valida() const { return m_ft && m_cairo; }
    unsigned indice(char32_t c) const { return m_ft ? FT_Get_Char_Index(m_ft, c) : 0; }
    double avance(unsigned glifo) const
    {
        // Unscaled advances are in font units, so 1139 units in a face of 2048 per em give about
        // 0.556 em. Half an em stands in when there is no face or the glyph cannot be read.
        FT_Fixed a = 0;
        if (!m_ft || FT_Get_Advance(m_ft, glifo, FT_LOAD_NO_SCALE, &a) != 0)
            return 0.5;
        return double(a) / m_ft->units_per_EM;
    }
    cairo_font_face_t *cairo() const { return m_cairo; }

    double ascenso = 0.8;
    double descenso = 0.2;
    double interlineado = 0;
    double posicionSubrayado = -0.1;
    double grosorSubrayado = 0.05;

private:
    // The heights Qt takes: hhea's; then OS/2's typographic ones, gap included, when the face
    // asks for them, else its Windows ascent and descent (hhea's gap kept); a face without these
    // tables (Type 1) as FreeType gives it.
    void leeMedidas()
    {
        const double em = m_ft->units_per_EM;
        const auto *hhea
            = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(m_ft, FT_SFNT_HHEA));
        const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(m_ft, FT_SFNT_OS2));
        double a = m_ft->ascender;
        // FreeType's descender is negative below the baseline, and `descenso` is kept positive.
        // With 1900, -500 and a height of 2500, the gap is 2500 - 1900 - 500 = 100.
        double d = -m_ft->descender;
        double g = m_ft->height - a - d;
        if (hhea) {
            a = hhea->Ascender;
            d = -hhea->Descender;
            g = hhea->Line_Gap;
        }
        // FreeType marks a missing OS/2 table with version 0xFFFF.
        if (os2 && os2->version != 0xFFFF) {
            if (os2->fsSelection & 0x80) {
                a = os2->sTypoAscender;
                d = -os2->sTypoDescender;
                g = os2->sTypoLineGap;
            } else if (os2->usWinAscent != 0 || os2->usWinDescent != 0) {
                // The Windows descent is already positive below the baseline, so unlike the other
                // two it is not negated.
                a = os2->usWinAscent;
                d = os2->usWinDescent;
            }
        }
        g = std::max(0.0, g);
        ascenso = a / em;
        descenso = d / em;
        interlineado = g / em;
        posicionSubrayado = m_ft->underline_position / em;
        grosorSubrayado = std::max<double>(1, m_ft->underline_thickness) / em;
    }

    // After the constructor both pointers are set or both are null, since each failure clears m_ft
    // before cairo's face is made.
    FT_Face m_ft = nullptr;
    cairo_font_face_t *m_cairo = nullptr;
};

namespace {

struct Cache
{
    QHash<QString, std::shared_ptr<const CaraPagina>> caras; // by file, index and what is made
    QHash<QString, std::shared_ptr<FuenteElegida>> fuentes; // by name, weight and slant
};

Cache &cache()
{
    static Cache c;
    return c;
}

// The face of fontconfig's pattern `p`, opened once. Under the lock.
std::shared_ptr<const CaraPagina> caraDe(FcPattern *p, bool negritaHecha)
{
    FcChar8 *archivo = nullptr;
    int indice = 0;
    if (FcPatternGetString(p, FC_FILE, 0, &archivo) != FcResultMatch)
        return std::make_shared<const CaraPagina>(QByteArray(), 0, false);
    FcPatternGetInteger(p, FC_INDEX, 0, &indice);
    // The string belongs to the pattern; this copy no longer depends on it.
    const QByteArray ruta(reinterpret_cast<const char *>(archivo));
    const QString clave = QString::fromLocal8Bit(ruta) + u'|' + QString::number(indice) + u'|'
        + QChar(negritaHecha ? u'N' : u'-');
    // The thickened and the plain face of one file have separate entries, ending in N and -,
    // because the thickening is set on the cairo face itself. A face that failed to open is kept
    // too, and not tried again.
    std::shared_ptr<const CaraPagina> &cara = cache().caras[clave];
    if (!cara)
        cara = std::make_shared<const CaraPagina>(ruta, indice, negritaHecha);
    return cara;
}

} // namespace

FuenteElegida::FuenteElegida(
    std::shared_ptr<const CaraPagina> principal, void *orden, bool inclinada)
    : m_orden(orden)
    , m_inclinada(inclinada)
{
    if (principal->valida()) {
        m_ascenso = principal->ascenso;
        m_descenso = principal->descenso;
        m_interlineado = principal->interlineado;
        m_posicionSubrayado = principal->posicionSubrayado;
        m_grosorSubrayado = principal->grosorSubrayado;
    }
    // The chosen face is at position 0 from here on, so m_caras is never empty and front() can be
    // used unchecked, valid face or not.
    m_caras.push_back(std::move(principal));
}

FuenteElegida::~FuenteElegida()
{
    if (m_orden)
        FcFontSetDestroy(static_cast<FcFontSet *>(m_orden));
}

std::shared_ptr<FuenteElegida> FuenteElegida::de(const FuentePagina &fuente)
{
    const QString clave = fuente.nombre + u'|' + QChar(fuente.negrita ? u'N' : u'-')
        + QChar(fuente.cursiva ? u'C' : u'-');
    std::lock_guard lock(cerrojo());
    // This reference into the hash has to stay good until it is assigned below. It does because
    // caraDe inserts only into `caras`, never into `fuentes`.
    std::shared_ptr<FuenteElegida> &elegida = cache().fuentes[clave];
    if (elegida)
        return elegida;
    FcPattern *pedido = FcPatternCreate();
    const QByteArray nombre = fuente.nombre.toUtf8();
    FcPatternAddString(pedido, FC_FAMILY, reinterpret_cast<const FcChar8 *>(nombre.constData()));
    FcPatternAddInteger(pedido, FC_WEIGHT, fuente.negrita ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pedido, FC_SLANT, fuente.cursiva ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pedido, FC_SCALABLE, FcTrue);
    // The configuration's rules and then the defaults must complete the request before it is
    // sorted; fontconfig expects both.
    FcConfigSubstitute(nullptr, pedido, FcMatchPattern);
    FcDefaultSubstitute(pedido);
    FcResult r = FcResultNoMatch;
    FcFontSet *orden = FcFontSort(nullptr, pedido, FcTrue, nullptr, &r);
    FcPatternDestroy(pedido);
    if (!orden || orden->nfont == 0) {
        if (orden)
            FcFontSetDestroy(orden);
        // The failure is cached like any other choice, so the same request does not search again.
        elegida = std::make_shared<FuenteElegida>(
            std::make_shared<const CaraPagina>(QByteArray(), 0, false), nullptr, false);
        return elegida;
    }
    FcPattern *mejor = orden->fonts[0];
    int peso = FC_WEIGHT_REGULAR;
    int inclinacion = FC_SLANT_ROMAN;
    FcPatternGetInteger(mejor, FC_WEIGHT, 0, &peso);
    FcPatternGetInteger(mejor, FC_SLANT, 0, &inclinacion);
    // The weight and slant read are the found face's own. Bold asked of a regular face is made by
    // cairo, while a demibold one is left as it is; an oblique face counts as slanted already. The
    // new object takes over `orden` and frees it.
    elegida = std::make_shared<FuenteElegida>(
        caraDe(mejor, fuente.negrita && peso < FC_WEIGHT_DEMIBOLD), orden,
        fuente.cursiva && inclinacion == FC_SLANT_ROMAN);
    return elegida;
}

bool FuenteElegida::valida() const
{
    return m_caras.front()->valida();
}

GlifoPagina FuenteElegida::buscaGlifo(char32_t c) const
{
    if (c < m_latin.size() && m_latin[c])
        return *m_latin[c];
    if (auto it = m_glifos.constFind(c); it != m_glifos.cend())
        return *it;
    GlifoPagina g;
    const CaraPagina &principal = *m_caras.front();
    // The answer when no face has the character: glyph 0 of the chosen face, with that box's
    // advance.
    g.avance = principal.valida() ? principal.avance(0) : 0.5;
    bool hallado = false;
    for (size_t i = 0; i < m_caras.size() && !hallado; ++i) {
        if (const unsigned n = m_caras[i]->indice(c)) {
            g = { int(i), n, m_caras[i]->avance(n) };
            hallado = true;
        }
    }
    // The first face after the chosen one that has the character.
    const auto *orden = static_cast<const FcFontSet *>(m_orden);
    // Starts at 1 because entry 0 is the chosen face, tried above. The pattern's character set is
    // asked first, so files that lack the character are not opened.
    for (int k = 1; !hallado && orden && k < orden->nfont; ++k) {
        FcCharSet *juego = nullptr;
        if (FcPatternGetCharSet(orden->fonts[k], FC_CHARSET, 0, &juego) != FcResultMatch
            || !FcCharSetHasChar(juego, c))
            continue;
        auto cara = caraDe(orden->fonts[k], false);
        const unsigned n = cara->valida() ? cara->indice(c) : 0;
        if (!n)
            continue;
        auto ya = std::find(m_caras.begin(), m_caras.end(), cara);
        if (ya == m_caras.end())
            ya = m_caras.insert(m_caras.end(), cara);
        // Faces are only ever added at the end, so the positions stored in remembered glyphs stay
        // right.
        g = { int(ya - m_caras.begin()), n, cara->avance(n) };
        hallado = true;
    }
    if (c < m_latin.size())
        m_latin[c] = g;
    else
        m_glifos.insert(c, g);
    return g;
}

namespace {

// Calls `f` with each character of `texto`, a surrogate pair as one.
template <typename F> void caracteres(QStringView texto, F f)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // The units D83D DE00 make one call with 1F600; a surrogate without its partner is passed
        // on as it stands.
        char32_t c = texto.at(i).unicode();
        if (texto.at(i).isHighSurrogate() && i + 1 < texto.size()
            && texto.at(i + 1).isLowSurrogate())
            c = QChar::surrogateToUcs4(texto.at(i), texto.at(i + 1)), ++i;
        f(c);
    }
}

} // namespace

std::vector<std::pair<char32_t, GlifoPagina>> FuenteElegida::glifos(QStringView texto) const
{
    std::vector<std::pair<char32_t, GlifoPagina>> glifos;
    glifos.reserve(size_t(texto.size()));
    std::lock_guard lock(cerrojo());
    caracteres(texto, [&](char32_t c) { glifos.emplace_back(c, buscaGlifo(c)); });
    return glifos;
}

double FuenteElegida::ancho(QStringView texto) const
{
    std::lock_guard lock(cerrojo());
    double suma = 0;
    caracteres(texto, [&](char32_t c) { suma += buscaGlifo(c).avance; });
    return suma;
}

cairo_font_face_t *FuenteElegida::caraCairo(int cara) const
{
    std::lock_guard lock(cerrojo());
    // Null for a position out of range and for a face that did not open. No reference is added for
    // the caller. The lock matters because a glyph search on another thread may be growing
    // m_caras.
    return cara >= 0 && size_t(cara) < m_caras.size() ? m_caras[size_t(cara)]->cairo() : nullptr;
}

} // namespace kuz::printing
