#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct _cairo_font_face;

// The faces a page font prints with, as fontconfig gives them (TrueType, OpenType/CFF, Type 1),
// measured through FreeType and drawn through cairo's face of the same file. A character the
// chosen face lacks is taken from the first face fontconfig ranks after it that has it. Faces
// are opened once per process and shared; every member is safe to call from any thread.
namespace kuz::printing {

struct FuentePagina;
class CaraPagina;

// One character as drawn: the face of the choice it comes from, its glyph and its advance.
struct GlifoPagina
{
    int cara = 0; // 0 the chosen face, then its fallbacks
    unsigned indice = 0; // 0: the face's missing-glyph box
    double avance = 0; // in ems
};

class FuenteElegida
{
public:
    // The face Qt would use for the font's name, weight and slant (the size does not choose),
    // from a process-wide cache. A weight the face lacks is made by cairo, a slant by the writer
    // (inclinada).
    static std::shared_ptr<FuenteElegida> de(const FuentePagina &fuente);

    // False when fontconfig gave no face that FreeType reads: texts then measure as half an
    // em a character and are not drawn.
    bool valida() const;
    // Above and below the baseline, the gap between lines, and the underline's centre (below
    // the baseline when negative) and thickness, in ems, as Qt measures them.
    double ascenso() const { return m_ascenso; }
    double descenso() const { return m_descenso; }
    double interlineado() const { return m_interlineado; }
    double posicionSubrayado() const { return m_posicionSubrayado; }
    double grosorSubrayado() const { return m_grosorSubrayado; }
    // An italic asked for of a face that has none: its glyphs are drawn slanted.
    bool inclinada() const { return m_inclinada; }

    // Each character of `texto` (a surrogate pair is one) with its glyph, under one lock.
    std::vector<std::pair<char32_t, GlifoPagina>> glifos(QStringView texto) const;
    // The sum of the advances of `texto`'s characters, in ems (no kerning: the layouts measure a
    // text as its characters).
    double ancho(QStringView texto) const;
    // cairo's face for a glyph's `cara`, owned by the cache.
    _cairo_font_face *caraCairo(int cara) const;

    FuenteElegida(std::shared_ptr<const CaraPagina> principal, void *orden, bool inclinada);
    ~FuenteElegida();
    FuenteElegida(const FuenteElegida &) = delete;
    FuenteElegida &operator=(const FuenteElegida &) = delete;

private:
    GlifoPagina buscaGlifo(char32_t c) const;

    // The chosen face, then the fallbacks met so far; glyphs by character. Under the cache's lock.
    mutable std::vector<std::shared_ptr<const CaraPagina>> m_caras;
    mutable QHash<char32_t, GlifoPagina> m_glifos;
    // The first 256 characters, found without a hash.
    mutable std::array<std::optional<GlifoPagina>, 256> m_latin;
    void *m_orden = nullptr; // fontconfig's ranking of the faces after the chosen one
    bool m_inclinada = false;
    double m_ascenso = 0.8;
    double m_descenso = 0.2;
    double m_interlineado = 0;
    double m_posicionSubrayado = -0.1;
    double m_grosorSubrayado = 0.05;
};

} // namespace kuz::printing
