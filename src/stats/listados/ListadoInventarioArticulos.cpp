/*
 * Copies the stock rows of Listado_Inventario into a workbook. All rows are read before the
 * workbook is asked for, so a read error leaves none behind; then come the heading, one sheet row
 * per stock row, and saving and opening.
 */
#include "stats/listados/ListadoInventarioArticulos.h"

#include "common/Avisos.h"
#include "common/Texto.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"

#include <array>
#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO INVENTARIO ARTICULOS");
constexpr int kFilaEncabezados = 3;

// The CASE puts rows without a description first, whichever way the database itself sorts Null.
// The column order here is what the reading by index relies on.
const QString kSql = QStringLiteral(
    "SELECT FECHA, IDCATEGORIA, IDPRODUCTO, DescPlato, PRECIO_COSTE, EXISTENCIA_FINAL, ENTRADA, "
    "SALIDA FROM Listado_Inventario ORDER BY CASE WHEN DescPlato IS NULL THEN 0 ELSE 1 END, "
    "DescPlato, FECHA, IDCATEGORIA, IDPRODUCTO");

// The figures are optional so that a Null stays apart from a real 0: the first leaves its cell
// empty, the second is written.
struct Fila
{
    QDate fecha;
    QVariant familia, producto;
    QString descripcion;
    std::array<std::optional<double>, 4> cifras; // cost, closing stock, entries, exits
};

// A code as the sheet writes it: left-aligned in 15 characters, then one blank.
QString codigo(const QVariant &valor)
{
    // The leading blank counts among the 15 characters, which leaves 14 for the code itself: 42
    // becomes a blank, 42, twelve blanks of padding and the final one.
    QString texto = QStringLiteral(" ") + valor.toString();
    return common::AjustaTexto(texto, QStringLiteral("I"), 15, QStringLiteral(" "))
        + QStringLiteral(" ");
}

void cabecera(LibroListado &libro)
{
    libro.texto(1, 1,
        kTitulo + QStringLiteral("   ")
            + platform::Clock::today().toString(QStringLiteral("dd/MM/yyyy")));
    libro.centraSeleccion({ 1, 1, 1, 5 });
    libro.fuente(1, 1, LibroListado::kRojo, 14, true);
    libro.encabezados({ QStringLiteral("FECHA"), QStringLiteral("FAMILIA"),
                          QStringLiteral("ARTICULO"), QStringLiteral("DESCRIPCION"),
                          QStringLiteral("PRECIO COSTE"), QStringLiteral("EXISTENCIA FINAL"),
                          QStringLiteral("ENTRADA"), QStringLiteral("SALIDA") },
        8, kFilaEncabezados);
    // Only the description, column 4, needs the wide setting.
    for (int c = 1; c <= 8; ++c)
        libro.anchoColumna(c, c == 4 ? 50 : 10);
}

} // namespace

Status ListadoInventarioArticulos(const SeleccionEstadistica &, ContextoListado &contexto)
{
    std::vector<Fila> filas;
    Status fallo;
    const Status leido = contexto.db().visit(kSql, {}, [&](const platform::RowView &r) {
        Fila f;
        f.fecha = platform::Db::toDate(r.value(0));
        f.familia = r.value(1);
        f.producto = r.value(2);
        f.descripcion = r.value(3).toString();
        // The cost is read as an amount and can fail into `fallo`; the three stock figures are
        // plain numbers. A failure ends the visit at this row and later discards the whole list.
        if (!r.isNull(4))
            f.cifras[0] = ImporteLeido(r.value(4), fallo).toDouble();
        for (int i = 1; i < 4; ++i)
            if (!r.isNull(4 + i))
                f.cifras[size_t(i)] = r.value(4 + i).toDouble();
        filas.push_back(std::move(f));
        return fallo.ok();
    });
    if (!leido.ok())
        return leido;
    if (!fallo.ok())
        return fallo;

    // Without a workbook the listing ends quietly, with an ok status.
    LibroListado *libro = contexto.libro(kTitulo);
    if (!libro)
        return {};
    cabecera(*libro);
    // The notice does not end the run: the workbook is still saved with its headings, and only the
    // closing message is left out.
    if (filas.empty())
        contexto.avisoSinDatos();
    int fila = kFilaEncabezados;
    for (const Fila &f : filas) {
        // Raised before writing, so the first stock row lands on row 4, just under the headings.
        ++fila;
        if (f.fecha.isValid())
            libro->fecha(fila, 1, f.fecha);
        libro->texto(fila, 2, codigo(f.familia));
        libro->texto(fila, 3, codigo(f.producto));
        libro->texto(fila, 4, f.descripcion);
        // Index 0, the cost, goes to column 5 and index 3, the exits, to column 8, matching the
        // headings.
        for (int i = 0; i < 4; ++i)
            if (const auto &v = f.cifras[size_t(i)])
                libro->numero(fila, 5 + i, *v);
    }
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    if (!filas.empty())
        common::MuestraAviso(QStringLiteral("Listado Terminado"), QStringLiteral("KUZ"), QString());
    return {};
}

} // namespace kuz::stats
