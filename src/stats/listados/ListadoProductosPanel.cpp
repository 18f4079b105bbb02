/*
 * Prints the products on each department's button tabs, with a heading where the department or the
 * tab changes. One grouped query gives the departments, tabs and product codes in print order, and
 * the product data is joined in memory from a single catalogue read. Both reads end before the
 * workbook or the text is opened. The two outputs walk the same rows with a pair of change
 * trackers, so the query's order decides where the headings fall.
 */
#include "stats/listados/ListadoProductosPanel.h"

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"

#include <QHash>
#include <QPair>

#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS POR PANEL");

// A product once per tab, whatever its buttons' pages; the tabs in their order (the tab's
// first code where two share it), their products by code.
const QString kSql = QStringLiteral(
    "SELECT Departamentos.Descripcion, Pestanas.Descripcion, Botones.IdCategoria, "
    "Botones.IdProducto FROM Departamentos INNER JOIN Pestanas ON Pestanas.IdDepartamento = "
    "Departamentos.IdDepartamento INNER JOIN Botones ON Botones.IdCodigoPestana = "
    "Pestanas.IdCodigoPestana AND Botones.IdDepartamento = Pestanas.IdDepartamento");
// Follows the condition, which belongs to the WHERE part. Tabs with a null Orden come first in
// their department: the CASE gives them 0 against 1, so their place does not hang on how the
// database sorts nulls.
const QString kGrupo = QStringLiteral(
    " GROUP BY Departamentos.IdDepartamento, Departamentos.Descripcion, Pestanas.Descripcion, "
    "Botones.IdCategoria, Botones.IdProducto, Pestanas.Orden ORDER BY "
    "Departamentos.IdDepartamento, CASE WHEN Pestanas.Orden IS NULL THEN 0 ELSE 1 END, "
    "Pestanas.Orden, MIN(Pestanas.IdCodigoPestana), Botones.IdCategoria, Botones.IdProducto");

struct FilaPanel
{
    QString dpto;
    QString pestana;
    int familia = 0;
    int producto = 0;
};

// Where the department or the tab changes: always on the first row, then by description.
class Cambio
{
public:
    // Compares with the last description and stores the new one, so it must be called once per
    // row. The optional starts without a value, which differs even from an empty string: a blank
    // description on the first row still counts as a change.
    bool nuevo(const QString &descripcion)
    {
        const bool cambia = m_anterior != descripcion;
        m_anterior = descripcion;
        return cambia;
    }

private:
    std::optional<QString> m_anterior;
};

QString texto(const platform::RowView &r, int i)
{
    return r.isNull(i) ? QString() : r.value(i).toString();
}

} // namespace

Status ListadoProductosPanel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    ColumnasCondicion columnas;
    // Qualified because the three joined tables each have an IdDepartamento, and a bare name would
    // be ambiguous.
    columnas.departamento = QStringLiteral("Departamentos.IdDepartamento");
    auto condicion = CondicionEstadistica(sel, CampoEstadistica::RangoDepartamentos, {}, columnas);
    if (!condicion.ok())
        return Status::failureOf(condicion);
    std::vector<FilaPanel> filas;
    const Status st = contexto.db().visit(
        kSql + condicion->donde() + kGrupo, condicion->valores, [&](const platform::RowView &r) {
            filas.push_back({ texto(r, 0), texto(r, 1), r.value(2).toInt(), r.value(3).toInt() });
            return true;
        });
    if (!st.ok())
        return st;
    // The lookups' answers for every product at once; one the catalogue lacks reads empty.
    auto catalogo = AyudasCatalogo::productos(contexto.db());
    if (!catalogo.ok())
        return Status::failureOf(catalogo);
    // Holds pointers into the catalogue's vector, so catalogo must stay alive and unaltered for as
    // long as the lambda below is used.
    QHash<QPair<int, int>, const ProductoCatalogo *> porCodigo;
    for (const ProductoCatalogo &p : *catalogo)
        porCodigo.insert({ p.familia, p.codigo }, &p);
    // Works on a copy and sets family and code from the button afterwards: a product missing from
    // the catalogue gets a blank record yet keeps the codes that identify it.
    const auto producto = [&](const FilaPanel &f) {
        const ProductoCatalogo *p = porCodigo.value({ f.familia, f.producto });
        ProductoCatalogo ficha = p ? *p : ProductoCatalogo();
        ficha.familia = f.familia;
        ficha.codigo = f.producto;
        return ficha;
    };

    if (sel.destino.tipo == DestinoListado::Tipo::Libro) {
        auto libro = AyudasCatalogo::libroProductos(
            contexto, { QStringLiteral("Panel"), QStringLiteral("Departamento") });
        if (!libro.ok() || !*libro)
            return libro.ok() ? Status() : Status::failureOf(libro);
        LibroListado *l = *libro;
        if (filas.empty())
            return AyudasCatalogo::abreLibroTerminado(contexto, *l, false);
        // Headings take rows of their own: the first department goes to row 4, its tab to 5 and
        // its first product to 6, and a second product of that tab follows on 7.
        int fila = 4;
        Cambio dptos, pestanas;
        for (const FilaPanel &f : filas) {
            if (dptos.nuevo(f.dpto)) {
                l->texto(fila, 1, QStringLiteral("Dpto : ") + f.dpto);
                l->fuente(fila, 1, 0, 0, true);
                ++fila;
            }
            if (pestanas.nuevo(f.pestana)) {
                l->texto(fila, 1, QStringLiteral("Panel: ") + f.pestana);
                l->fuente(fila, 1, 0, 0, true);
                ++fila;
            }
            AyudasCatalogo::filaProducto(*l, fila, producto(f));
            // Repeated on each product row, so that a row tells its tab and department without the
            // headings above it.
            l->texto(fila, 15, f.pestana);
            l->texto(fila, 16, f.dpto);
            ++fila;
        }
        return AyudasCatalogo::abreLibroTerminado(contexto, *l);
    }

    const int total = int(filas.size());
    ListadoTexto *t
        = AyudasCatalogo::texto(contexto, kTitulo, AyudasCatalogo::encabezados(), total);
    // Having no text to write to ends the listing without an error.
    if (!t)
        return {};
    Cambio dptos, pestanas;
    for (int i = 0; i < total; ++i) {
        const FilaPanel &f = filas[size_t(i)];
        t->bloque(ListadoTexto::kLimiteDetalle);
        if (dptos.nuevo(f.dpto))
            AyudasCatalogo::bloque(*t, QStringLiteral("Dpto : "), f.dpto);
        // The label's leading blanks go with the fitting's trim.
        if (pestanas.nuevo(f.pestana))
            AyudasCatalogo::bloque(*t, QStringLiteral("    Panel : "), f.pestana);
        t->linea(AyudasCatalogo::lineaProducto(producto(f)));
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

} // namespace kuz::stats
