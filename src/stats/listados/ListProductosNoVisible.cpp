/*
 * Lists the products marked as not visible, as text or as a workbook that also leaves out those
 * sold in the period. ListProductosNoVisible reads under one read transaction, which is ended
 * before the output is shown. On the text path that happens before texto; on the workbook path
 * libro ends it itself, because creating the book still reads the tariffs' names.
 */
#include "stats/listados/ListProductosNoVisible.h"

#include "common/Avisos.h"
#include "platform/db/ReadTransaction.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <vector>

namespace kuz::stats {

using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS NO VISIBLE");
const QString kItem = QStringLiteral("ListProductosNoVisible");

Status texto(ContextoListado &contexto, const std::vector<ProductoCatalogo> &productos)
{
    const int total = int(productos.size());
    ListadoTexto *t
        = AyudasCatalogo::texto(contexto, kTitulo, AyudasCatalogo::encabezados(), total);
    if (!t)
        return {};
    for (int i = 0; i < total; ++i) {
        // A copy, since the description is rewritten for printing and the list is const.
        ProductoCatalogo p = productos[size_t(i)];
        p.descripcion = AyudasCatalogo::descripcionNumero(p.descripcion);
        t->detalle(AyudasCatalogo::lineaProducto(p));
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

Status libro(ContextoListado &contexto, platform::ReadTransaction &lectura,
    const std::vector<ProductoCatalogo> &productos, const QSet<QPair<int, int>> &vendidos)
{
    auto libro = AyudasCatalogo::libroTarifas(contexto, kTitulo, {});
    if (!libro.ok())
        return Status::failureOf(libro);
    // Read all: no snapshot held while the user reads the workbook or a notice.
    const Status leido = lectura.end();
    if (!leido.ok())
        return leido;
    LibroListado *l = *libro;
    // A null book inside a successful result is not an error: nothing is written and the listing
    // ends well.
    if (!l)
        return {};
    if (productos.empty()) {
        contexto.avisoSinDatos();
        AyudasCatalogo::abreLibro(*l, kItem);
        return {};
    }
    int fila = 4;
    for (const ProductoCatalogo &p : productos) {
        // The key is family and code together, as product 5 of family 2 is not product 5 of family
        // 3. A skipped product does not move fila, so the rows stay without gaps.
        if (vendidos.contains({ p.familia, p.codigo }))
            continue;
        AyudasCatalogo::filaProducto(*l, fila, p);
        l->texto(fila, 15, AyudasCatalogo::descripcionNumero(p.descripcion));
        ++fila;
    }
    // The closing notice appears only when abreLibro returns true.
    if (AyudasCatalogo::abreLibro(*l, kItem))
        common::MuestraAviso(QStringLiteral("Listado Terminado"), QStringLiteral("KUZ"), QString());
    return {};
}

} // namespace

Status ListProductosNoVisible(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The catalogue, the tariffs' names and the period's sales as of one moment.
    platform::ReadTransaction lectura(contexto.db());
    if (!lectura.active())
        return Status::failure(lectura.error());
    auto productos = AyudasCatalogo::productos(contexto.db(), true);
    if (!productos.ok())
        return Status::failureOf(productos);
    if (sel.destino.tipo != DestinoListado::Tipo::Libro) {
        const Status st = lectura.end();
        if (!st.ok())
            return st;
        return texto(contexto, *productos);
    }
    QSet<QPair<int, int>> vendidos;
    // Both dates are needed; with either one absent the set stays empty and libro skips no
    // product.
    if (sel.fechaIni && sel.fechaFin) {
        auto v = AyudasCatalogo::vendidos(contexto.db(), *sel.fechaIni, *sel.fechaFin);
        if (!v.ok())
            return Status::failureOf(v);
        vendidos = std::move(*v);
    }
    return libro(contexto, lectura, *productos, vendidos);
}

} // namespace kuz::stats
