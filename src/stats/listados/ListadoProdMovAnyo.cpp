/*
 * Finds the catalogue products with no movement in a period by taking the set of moved products
 * away from the whole catalogue. Both reads finish before a destination is opened, so a failed
 * read leaves no half-written output. The rows then go either to a workbook or to a text, and the
 * same test on family and code picks them in both.
 */
#include "stats/listados/ListadoProdMovAnyo.h"

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <vector>

namespace kuz::stats {

using platform::Status;

namespace {

// Its own titles: the panel listing's would name a listing it is not.
const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS SIN MOVIMIENTO");
const QString kTituloLibro = QStringLiteral("LISTADO DE PRODUCTOS SIN MOVIMIENTO");

} // namespace

Status ListadoProdMovAnyo(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // One statement for the movement of every product: any line counts, whatever its sign.
    // A picker left empty leaves that end open.
    const auto vendidos = AyudasCatalogo::vendidos(contexto.db(),
        sel.fechaIni.value_or(QDate(1, 1, 1)), sel.fechaFin.value_or(QDate(9999, 12, 31)));
    if (!vendidos.ok())
        return Status::failureOf(vendidos);
    const QSet<QPair<int, int>> &movidos = *vendidos;
    auto catalogo = AyudasCatalogo::productos(contexto.db());
    if (!catalogo.ok())
        return Status::failureOf(catalogo);
    const std::vector<ProductoCatalogo> &productos = *catalogo;
    const auto sinMovimiento = [&](const ProductoCatalogo &p) {
        return !movidos.contains({ p.familia, p.codigo });
    };

    if (sel.destino.tipo == DestinoListado::Tipo::Libro) {
        auto libro = AyudasCatalogo::libroTarifas(
            contexto, kTituloLibro, { QStringLiteral("Coste"), QStringLiteral("Tipo") });
        // An ok result may still hold a null workbook; that ends the listing quietly with a plain
        // status, while a failed one passes its error on.
        if (!libro.ok() || !*libro)
            return libro.ok() ? Status() : Status::failureOf(libro);
        LibroListado *l = *libro;
        if (productos.empty())
            return AyudasCatalogo::abreLibroTerminado(contexto, *l, false);
        // Advances just for products written, so the rows stay contiguous: if the second of three
        // products moved, the first and third take rows 4 and 5.
        int fila = 4;
        for (const ProductoCatalogo &p : productos)
            if (sinMovimiento(p))
                AyudasCatalogo::filaProducto(*l, fila++, p);
        return AyudasCatalogo::abreLibroTerminado(contexto, *l);
    }

    const int total = int(productos.size());
    ListadoTexto *t
        = AyudasCatalogo::texto(contexto, kTitulo, AyudasCatalogo::encabezados(), total);
    if (!t)
        return {};
    for (int i = 0; i < total; ++i) {
        if (sinMovimiento(productos[size_t(i)]))
            t->detalle(AyudasCatalogo::lineaProducto(productos[size_t(i)]));
        // Counts the products examined, not the lines printed, so it reaches the total even when
        // many are skipped.
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

} // namespace kuz::stats
