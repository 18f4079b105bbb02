/*
 * Reads the families with a single query and writes them to a workbook or to a text listing, as
 * the selection's destination says. The query runs before either is asked for, so a failed read
 * returns without starting any output. Both branches take the fields by position, in the order of
 * the SELECT, and end with an ok status when they are given nothing to write on.
 */
#include "stats/listados/ListFamilias.h"

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"

namespace kuz::stats {

using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO DE FAMILIAS");

// Families without order first, as SQLite sorts them, on both engines.
const QString kSql
    = QStringLiteral("SELECT IdCategoria, Descripcion, Orden FROM Categorias "
                     "ORDER BY CASE WHEN Orden IS NULL THEN 0 ELSE 1 END, Orden, IdCategoria");

QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

Status ListFamilias(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using L = ListadoTexto;
    auto filas = contexto.db().query(kSql);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (sel.destino.tipo == DestinoListado::Tipo::Libro) {
        LibroListado *l = contexto.libro(kTitulo);
        if (!l)
            return {};
        AyudasCatalogo::tituloLibro(*l, kTitulo,
            { QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Orden") });
        l->anchoColumna(1, 18);
        l->anchoColumna(2, 35);
        // With no families the notice is given, but the workbook is still opened, with its title
        // and headings alone.
        if (filas->isEmpty())
            contexto.avisoSinDatos();
        int fila = 4;
        for (const QSqlRecord &r : *filas) {
            // Query fields count from 0 and sheet columns from 1: field 2, the order, goes to
            // column 3, written as text like the others.
            for (int c = 0; c < 3; ++c)
                l->texto(fila, c + 1, texto(r.value(c)));
            ++fila;
        }
        AyudasCatalogo::abreLibro(*l, QStringLiteral("ListFamilias"));
        return {};
    }
    const int total = filas->size();
    L *t = AyudasCatalogo::texto(contexto, kTitulo,
        L::fila(3,
            { L::fit(QStringLiteral("Código"), QStringLiteral("I"), 11),
                L::fit(QStringLiteral("Descripción"), QStringLiteral("C"), 30),
                L::fit(QStringLiteral("Orden"), QStringLiteral("D"), 10) }),
        total);
    if (!t)
        return {};
    for (int i = 0; i < total; ++i) {
        const QSqlRecord &r = filas->at(i);
        // Kept as a variant to tell a Null from a zero: toLongLong() would give 0 for both, and a
        // family without order must print blank.
        const QVariant orden = r.value(2);
        t->detalle(L::fila(5,
            { L::fit(texto(r.value(0)), QStringLiteral("I"), 10),
                L::fit(texto(r.value(1)), QStringLiteral("I"), 30),
                L::fit(orden.isNull() ? QString() : L::cuenta(orden.toLongLong()),
                    QStringLiteral("D"), 4) }));
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

} // namespace kuz::stats
