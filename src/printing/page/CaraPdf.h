#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>

// One font face as a simple TrueType font of a PDF: its metrics in font units, the widths the
// document declares and the font program it embeds. A face is read and its program cut down
// and deflated once per process; every document that uses it writes the same bytes.
namespace kuz::printing {

struct FuentePagina;

struct CaraPdf
{
    // False when the face lacked the tables needed; it then measures with plain figures and
    // its texts cannot be drawn.
    bool valida = false;
    QByteArray nombrePs; // the PostScript name, with the subset tag
    int unidadesEm = 1000;
    // The advance of each WinAnsi code in font units; the codes a text never holds (controls,
    // the gaps of CP1252) measure as '?', which they print as.
    std::array<quint16, 256> avances {};
    // Above and below the baseline and the gap between lines, positive, in font units.
    double ascenso = 800;
    double descenso = 200;
    double interlineado = 0;
    double posicionSubrayado = -100; // the underline's centre, below the baseline when < 0
    double grosorSubrayado = 50;
    bool negrita = false; // the face itself is bold / italic
    bool cursiva = false;

    // What the PDF declares, scaled to 1000 units an em.
    QByteArray anchos; // "[w32 ... w255]"
    QByteArray descriptor; // the FontDescriptor's entries but its font file
    // The subset font program, FlateDecode; empty when the face is not embedded (a face
    // without TrueType outlines).
    QByteArray programa;
    qsizetype longitudPrograma = 0; // before deflating, the PDF's /Length1

    // The sum of the advances of `texto` as printed, in font units.
    double ancho(QStringView texto) const;

    // The face Qt would use for the font's name, weight and slant (the size does not choose),
    // from a process-wide cache.
    struct Eleccion
    {
        std::shared_ptr<const CaraPdf> cara;
        bool negritaSintetica = false; // asked for but not in the face: the writer makes it
        bool cursivaSintetica = false;
    };
    static Eleccion de(const FuentePagina &fuente);

    // `texto` as WinAnsi (CP1252) bytes, one a character: a character CP1252 lacks, and a
    // control, is '?'.
    static QByteArray codifica(QStringView texto);
};

// Deflated bytes as a PDF's FlateDecode filter reads them (a zlib stream).
QByteArray comprimeFlate(const QByteArray &datos, int nivel = -1);
// A number as a PDF writes it: at most three decimals, no trailing zeros.
QByteArray numeroPdf(double valor);

} // namespace kuz::printing
