#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/VentasTmp.h"

#include <QString>

#include <functional>
#include <optional>

namespace kuz::stats {

class ContextoListado;

// What one work row adds to its article row of the sheet.
struct AporteLibro
{
    double unidades = 0;
    platform::Importe importe;
    platform::Importe coste; // the row's cost total: its units times its unit cost
    platform::Importe costeUnitario;
    int codArticulo = 0;
    int codFamilia = 0;
};

// The sheet of dish sales by family: work rows ordered by family and article go in one by one;
// consecutive rows of one family and article text (compared exactly) make one article row,
// each family closes with its subtotal row, the sheet with the totals and the note. The shift
// level is the sheet's own (agrega with a shift); another outer level closes the current family
// with cierra(), writes its own rows at fila() and adds up the article rows through
// alEscribirArticulo.
class LibroFamiliaArticulo
{
public:
    static constexpr int kColumnas = 9; // A to I
    static constexpr int kAnchuraGrupo = 6; // subtotal and totals rows are bordered A to F

    // The running figures of an article, a family or the sheet.
    struct Sumas
    {
        double unidades = 0;
        platform::Importe importe;
        platform::Importe coste;
    };

    // The sheet's form: the dish sales' nine columns with the totals and the note; or seven
    // (the codes, the dish, units, amount, average and cost) with the dish's codes those of its
    // first row, the family row's label in A and its name in B, and no totals or note.
    enum class Forma { Completa, SinTotales };
    static constexpr int kColumnasSinTotales = 7; // A to G

    explicit LibroFamiliaArticulo(LibroListado &libro, Forma forma = Forma::Completa);

    // The header block, the headings of row 8 and the description column's width.
    void encabeza(const CabeceraLibro &cabecera);

    // A work row's share by the workbook's rule, `f` the sheet's VAT figure (it divides only
    // above 1): with a discount the net unit price is taken off its discount and put back
    // through `f`; the cost is never divided.
    static AporteLibro aporte(double unidades, platform::Importe total, double dto,
        platform::Importe coste, double f, int codArticulo, int codFamilia);
    // The same by the shift workbook's rule: the amount is divided by `f` (above 1), with or
    // without a discount, and never put back through it.
    static AporteLibro aporteNeto(double unidades, platform::Importe total, double dto,
        platform::Importe coste, double f, int codArticulo, int codFamilia);

    void agrega(const QString &familia, const QString &articulo, const AporteLibro &aporte);
    // The shift level, outermost: rows come ordered by shift first. A new shift closes the
    // open family and writes the shift's subtotal row (blue "TURNO: ", after an empty row, with
    // its average); within a shift a new family leaves an empty row after the last one's
    // subtotal. termina() writes the last shift's row without its average and an empty row
    // before the totals.
    void agrega(const QString &turno, const QString &familia, const QString &articulo,
        const AporteLibro &aporte);
    // A work row standing for its equal lines, its share by aporte() (aporteNeto() when
    // `neto`) at figure `f`, under its shift when `porTurno`. With whole units a row of units
    // not whole goes in line by line, each rounding the article's units.
    // A row that carries its gross (`fNeto`) adds `importe`, its lines' net together (with its
    // VAT by `fIva`), instead.
    void agregaFila(const FilaVentasTmp &fila, double f, bool neto, bool porTurno,
        std::optional<platform::Importe> importe = std::nullopt);
    // The run's work rows in family (shift first when `porTurno`), article and units order
    // through agregaFila(), the progress bar following them; then termina() and the workbook
    // saved and opened.
    platform::Status vuelca(
        VentasTmp &tmp, double f, bool neto, bool porTurno, ContextoListado &contexto);
    // The pending article row and the family subtotal row under it; nothing when none is open.
    void cierra();
    // The totals row and the note under it.
    void totales();
    // The note's text, when not "Nota: Importes sin I.V.A.".
    void nota(const QString &texto) { m_nota = texto; }
    // cierra() and, in the complete form, totales().
    void termina();

    // The next row to be written, and an empty row left before it.
    int fila() const { return m_fila; }
    void saltaFila() { ++m_fila; }
    const Sumas &sumasTotales() const { return m_total; }

    // Each article row as written, with its figures.
    std::function<void(const Sumas &articulo)> alEscribirArticulo;
    // Whole units: each row added rounds its article's units, a half to the even neighbour.
    bool unidadesEnteras = false;

    // An average: the amount over the units when `conUnidades`, else the amount.
    static platform::Importe media(const Sumas &s, bool conUnidades);

private:
    void escribeArticulo();
    void escribeFamilia();
    void escribeTurno(bool conMedia);

    LibroListado &m_libro;
    Forma m_forma;
    int m_fila = LibroListado::kFilaEncabezados + 1;
    bool m_abierto = false;
    QString m_familia;
    QString m_articulo;
    std::optional<QString> m_turno; // with the shift level
    QString m_nota;
    Sumas m_art, m_fam, m_turnoSumas, m_total;
    platform::Importe m_costeUnitario;
    int m_codArticulo = 0;
    int m_codFamilia = 0;
};

} // namespace kuz::stats
