#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QHash>
#include <QString>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

namespace kuz::stats {

class ContextoListado;
class LibroListado;
class ListadoTexto;
struct SeleccionEstadistica;

// "Ventas Productos más Vendido": the products of the selection ranked by units sold, one row
// per department, description and ticket discount, with the amount net of VAT and of the
// discount; a department block at every change of
// department name between rows; the totals and the note. As text (paged) or as a workbook.
platform::Status VentasProductoMasVendido(
    const SeleccionEstadistica &sel, ContextoListado &contexto);

namespace mas_vendido_interno {

// A ranking row: the sums of one group of sold lines.
struct FilaMasVendido
{
    int categoria = 0;
    int codigo = 0;
    int departamento = 0;
    double unidades = 0; // SUM(Unidades)
    platform::Importe total; // SUM(Unidades * Importe)
    QString descripcion;
    std::optional<double> dto; // the ticket's discount percentage, when grouped by it
    // What the lines came to as charged, where the charge stored each one's (SumaCobrada).
    std::optional<platform::Importe> cobrado;
    // Not grouped by it: the row's lines at each ticket discount.
    struct PorDescuento
    {
        platform::Importe total; // SUM(Unidades * Importe)
        double dto = 0;
        std::optional<platform::Importe> cobrado;
    };
    std::vector<PorDescuento> porDescuento;
};

// What the row's lines were charged, whatever the department's VAT: as the charge stored them,
// or `Total` less `Dto` per cent (Cobrado; each of `porDescuento` alike, where given).
platform::Importe BrutoMasVendido(const FilaMasVendido &fila);
// A row alone at VAT figure `f`: BrutoMasVendido net of VAT, rounded once to the cent.
platform::Importe ImporteMasVendido(const FilaMasVendido &fila, double f);

// How a ranking reads the selection and groups its rows.
enum class Ranking {
    PorDescuento, // grouped by discount too; the kind unless "x Articulo y Familia"
    PorFamilia, // a product's discounts in one row, ordered by family first; no kind
};

// The ranking rows of the selection, in the ranking's order (ties by the remaining keys, text
// by code point, so both engines list alike). A box that is no number, or an end before the
// start, is refused with a Spanish reason.
platform::Result<std::vector<FilaMasVendido>> leeRanking(
    const SeleccionEstadistica &sel, ContextoListado &contexto, Ranking ranking);

// A ranking's run: its rows read (the notice when there are none), then `texto` or, for
// "<< Excel >>", `libro` writes them.
using FormaRanking = platform::Status (*)(const std::vector<FilaMasVendido> &, ContextoListado &);
platform::Status ejecutaRanking(const SeleccionEstadistica &sel, ContextoListado &contexto,
    Ranking ranking, FormaRanking texto, FormaRanking libro);

// Units as their plain text: "3", "2,5".
QString unidadesLlanas(double unidades);

// The text listing's heading line ("Plato", "Unidades", "Euros.") and rule, and its end: the
// rules around "Totales:", a new page when they pass line 50, the note.
void columnasMasVendido(ListadoTexto &t);
void cierreMasVendido(ListadoTexto &t, platform::Importe total);
// A department or family block: an empty line, a rule of "-" (also on a printer), the label
// and the rule again; not counted on the page.
void bloqueMasVendido(ListadoTexto &t, const QByteArray &etiqueta);
// A product line: five blanks, the description, units and amount.
QByteArray lineaMasVendido(const FilaMasVendido &fila, platform::Importe importe);

// The VAT figures and names a run needs, each read once.
class NombresMasVendido
{
public:
    platform::Result<double> iva(int dpto);
    platform::Result<QString> departamento(int dpto);
    platform::Result<QString> familia(int categoria);

private:
    QHash<int, double> m_ivas;
    QHash<int, QString> m_dptos;
    QHash<int, QString> m_familias;
};

// The rows' amounts: their shares of their lines' net under each department's VAT figure
// (NetoLineas), adding up to the listing's total.
platform::Result<std::vector<platform::Importe>> ImportesMasVendido(
    const std::vector<FilaMasVendido> &filas, NombresMasVendido &nombres);

// The workbook with its title row (the title, three blanks and today's date, centred over A
// to E, red 14 pt bold) and the headings `primera`, "Unidades", "Precio" in row 3 (borders over
// A to F), column A 35 wide; nullptr, after the context's notice, when none can be made.
LibroListado *libroMasVendido(
    ContextoListado &contexto, const QString &titulo, const QString &primera);
// A product row: the description in A (as given), the units in B, the amount in C.
void filaLibroMasVendido(LibroListado &libro, int fila, const QString &descripcion, double unidades,
    platform::Importe importe);
// The totals row `fila` ("Totales:" red 14 pt bold, borders over A to D, the total in C), the
// note under it when asked, then the workbook saved and opened.
platform::Status cierraLibroMasVendido(
    LibroListado &libro, int fila, platform::Importe total, bool conNota);

// The ranking's statement over the selection and its values (the benchmark's floor reads it
// bare); the reasons of leeRanking.
struct SentenciaRanking
{
    QString sql;
    QVariantList valores;
};
platform::Result<SentenciaRanking> sentenciaRanking(
    const SeleccionEstadistica &sel, Ranking ranking);

} // namespace mas_vendido_interno

} // namespace kuz::stats
