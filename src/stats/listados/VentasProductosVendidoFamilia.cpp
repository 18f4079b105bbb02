/*
 * Writes the ranking of products by family, as paged text or as a workbook. One walk over the
 * ranked rows works out the amounts, the running total and where a department or family heading
 * falls due, and calls back a writer for the form in use. The two writers hence differ in layout
 * alone and show the same figures. Both close with the total the walk returns, so an error on the
 * way stops them before the closing step.
 */
#include "stats/listados/VentasProductosVendidoFamilia.h"

#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listados/VentasProductoMasVendido.h"

#include <functional>
#include <map>
#include <optional>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

using namespace mas_vendido_interno;

const QString kTitulo = QStringLiteral("VENTAS PRODUCTOS MAS VENDIDOS x FAMILIA");
const QString kTituloLibro = QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS");

// One row's changes and amount: what both forms need before they write it.
struct Paso
{
    // Empty means no heading on this row; a name that is itself blank still gets its heading, as
    // the writers test the optional and not the text.
    std::optional<QString> departamento; // a new department's heading
    std::optional<QString> familia; // a new family's heading
    Importe importe;
};

// Walks the rows, the previous department and family (none and 0 at the start) telling where
// a heading is due. The rows' amounts are their shares of what was sold
// (ImportesMasVendido), the total their sum.
Result<Importe> recorre(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto,
    const std::function<void(const FilaMasVendido &, const Paso &)> &escribe)
{
    using R = Result<Importe>;
    NombresMasVendido nombres;
    const auto importes = ImportesMasVendido(filas, nombres);
    if (!importes.ok())
        return R::failureOf(importes);
    // Without a value at the start, so that the first row gets a department heading whatever its
    // code, 0 included.
    std::optional<int> dptoAnterior;
    int familiaAnterior = 0;
    Importe total;
    const int n = int(filas.size());
    for (int i = 0; i < n; ++i) {
        const FilaMasVendido &f = filas[size_t(i)];
        Paso p;
        // ImportesMasVendido answers in the order of `filas`, so row i takes amount i.
        p.importe = (*importes)[size_t(i)];
        total += p.importe;
        // Names are looked up on a change of code, not for each row, and a failed lookup ends the
        // walk before this row is written.
        if (dptoAnterior != f.departamento) {
            const auto nombre = nombres.departamento(f.departamento);
            if (!nombre.ok())
                return R::failureOf(nombre);
            p.departamento = *nombre;
        }
        if (familiaAnterior != f.categoria) {
            const auto nombre = nombres.familia(f.categoria);
            if (!nombre.ok())
                return R::failureOf(nombre);
            p.familia = *nombre;
        }
        escribe(f, p);
        dptoAnterior = f.departamento;
        familiaAnterior = f.categoria;
        contexto.progreso(n, i + 1);
    }
    return total;
}

Status comoTexto(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    ListadoTexto &t = contexto.texto(kTitulo, true);
    columnasMasVendido(t);
    t.cabecera();
    const auto total = recorre(filas, contexto, [&](const FilaMasVendido &f, const Paso &p) {
        if (p.departamento)
            bloqueMasVendido(t,
                QByteArray(3, ' ')
                    + ListadoTexto::fit(
                        QStringLiteral("Dpto : ") + *p.departamento, QStringLiteral("I"), 24));
        t.bloque(ListadoTexto::kLimiteDetalle);
        t.lineaSinContar({});
        if (p.familia)
            bloqueMasVendido(t,
                QByteArray(5, ' ')
                    + ListadoTexto::fit(
                        QStringLiteral("Familia : ") + *p.familia, QStringLiteral("I"), 24)
                    + ' ');
        t.linea(lineaMasVendido(f, p.importe));
    });
    if (!total.ok())
        return Status::failureOf(total);
    cierreMasVendido(t, *total);
    return t.entrega();
}

Status comoLibro(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    LibroListado *libro = libroMasVendido(contexto, kTituloLibro, QStringLiteral("Descripción"));
    if (!libro)
        return {};
    libro->anchoColumna(2, 15);
    libro->anchoColumna(3, 15);
    // The next free row, moved on by the callback. Starting at 4, a first product with both
    // headings puts the department in 4, leaves 5 empty, the family in 6 and the product in 7; 8
    // is then free, and cierraLibroMasVendido gets the row after the last product.
    int fila = 4;
    const auto total = recorre(filas, contexto, [&](const FilaMasVendido &f, const Paso &p) {
        if (p.departamento) {
            libro->texto(fila, 1, QStringLiteral("Dpto : ") + *p.departamento);
            libro->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        if (p.familia) {
            ++fila; // a row left empty above the family
            libro->texto(fila, 1, QStringLiteral("Familia : ") + *p.familia);
            libro->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        filaLibroMasVendido(*libro, fila, QString(10, u' ') + f.descripcion, f.unidades, p.importe);
        ++fila;
    });
    if (!total.ok())
        return Status::failureOf(total);
    return cierraLibroMasVendido(*libro, fila, *total, false);
}

} // namespace

Status VentasProductosVendidoFamilia(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // Both writers have the same signature, so the compiler would accept them swapped: text first,
    // then workbook.
    return ejecutaRanking(sel, contexto, Ranking::PorFamilia, &comoTexto, &comoLibro);
}

} // namespace kuz::stats
