/*
 * Lists the products family by family, as text or as a workbook, from one query without
 * parameters. lee loads every row before anything is written, so a database or conversion error
 * leaves no half-made listing. texto and libro then walk the same rows in query order, and each
 * uses its own Familias object to decide where a heading goes. A Null price stays apart from a
 * price of zero all the way to the output, where it is left blank.
 */
#include "stats/listados/ListProductosFamilia.h"

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"

#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS POR FAMILIAS");
const QString kTituloLibro = QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS");
const QString kItem = QStringLiteral("ListProductosFamilia");

// Families without products and products without a family are left out; equal rows once.
const QString kSql = QStringLiteral(
    "SELECT Categorias.IdCategoria, Categorias.Descripcion, Productos.IdProducto, "
    "Productos.Descripcion, Productos.Precio, Productos.Precio1, Productos.Precio2, "
    "Productos.Precio3, Productos.Precio4, Productos.Precio5, Productos.Precio6, "
    "Productos.Precio7, Productos.Precio8, Productos.PrecioCoste, Productos.Tipo "
    "FROM Categorias INNER JOIN Productos ON Productos.IdCategoria = Categorias.IdCategoria "
    "GROUP BY Categorias.IdCategoria, Categorias.Descripcion, Productos.IdProducto, "
    "Productos.Descripcion, Productos.Precio, Productos.Precio1, Productos.Precio2, "
    "Productos.Precio3, Productos.Precio4, Productos.Precio5, Productos.Precio6, "
    "Productos.Precio7, Productos.Precio8, Productos.PrecioCoste, Productos.Tipo "
    "ORDER BY Categorias.IdCategoria, Productos.IdProducto");

constexpr int kPrecios = 10; // Precio, Precio1 to Precio8 and PrecioCoste

// producto and tipo stay as variants so that cuenta can still tell a Null, shown blank, from a 0.
struct FilaFamilia
{
    int familia = 0;
    std::optional<QString> descFamilia;
    QVariant producto;
    QString descripcion;
    std::optional<Importe> precios[kPrecios]; // nothing: a Null
    QVariant tipo;
};

platform::Result<std::vector<FilaFamilia>> lee(platform::Db &db)
{
    using R = platform::Result<std::vector<FilaFamilia>>;
    std::vector<FilaFamilia> filas;
    Status fallo;
    const Status st = db.visit(kSql, {}, [&](const platform::RowView &r) {
        FilaFamilia f;
        f.familia = r.value(0).toInt();
        if (!r.isNull(1))
            f.descFamilia = r.value(1).toString();
        f.producto = r.value(2);
        f.descripcion = r.isNull(3) ? QString() : r.value(3).toString();
        for (int i = 0; i < kPrecios; ++i) {
            // The optional stays without a value, so the output shows a blank and not 0,00.
            // Columns 4 to 13 of kSql are the ten amounts.
            if (r.isNull(4 + i))
                continue;
            auto p = Importe::fromVariant(r.value(4 + i), Importe());
            if (!p.ok()) {
                // The reason is kept outside the callback, whose false only says that the row
                // failed; lee returns it once the visit is over.
                fallo = Status::failureOf(p);
                return false;
            }
            f.precios[i] = *p;
        }
        f.tipo = r.value(14);
        filas.push_back(std::move(f));
        return true;
    });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    return filas;
}

// Shared by the product code and the type on paper; the workbook uses it for the type only.
QString cuenta(const QVariant &v)
{
    return v.isNull() ? QString() : ListadoTexto::cuenta(v.toLongLong());
}

// A family heading where the description changes: a Null one never starts one, and the
// next described family always does.
class Familias
{
public:
    bool nueva(const std::optional<QString> &desc)
    {
        // For the descriptions "Vinos", "Vinos", Null, "Vinos" the answers are true, false, false,
        // true: the Null is stored as the last family, so the description after it counts as a
        // change. True implies that desc holds a value, which is why the callers dereference it
        // without a test.
        const bool cambia = desc && desc != m_anterior;
        m_anterior = desc;
        return cambia;
    }

private:
    // Holds a value from the start, so that the first described family differs from it and gets
    // its heading.
    std::optional<QString> m_anterior = QStringLiteral("-1");
};

Status texto(ContextoListado &contexto, const std::vector<FilaFamilia> &filas)
{
    using L = ListadoTexto;
    const QString D = QStringLiteral("D");
    const int total = int(filas.size());
    L *t = AyudasCatalogo::texto(contexto, kTitulo,
        AyudasCatalogo::encabezados() + L::fit(QStringLiteral("PrecioCoste"), D, 4) + ' ', total);
    if (!t)
        return {};
    Familias familias;
    for (int i = 0; i < total; ++i) {
        const FilaFamilia &f = filas[size_t(i)];
        t->bloque(L::kLimiteDetalle);
        // Must be called exactly once per row, since each call moves the last family on.
        // Neighbouring families with equal descriptions share one heading, which carries the code
        // of the first; the lines below still show their own code.
        if (familias.nueva(f.descFamilia))
            AyudasCatalogo::bloque(*t,
                L::texto(
                    QStringLiteral("Código: ") + QString::number(f.familia) + QStringLiteral(" - "))
                    + L::fit(*f.descFamilia, QStringLiteral("I"), 24));
        QList<QByteArray> campos { L::fit(QString::number(f.familia), D, 8),
            L::fit(cuenta(f.producto), D, 8), L::fit(f.descripcion, D, 25) };
        for (const auto &p : f.precios)
            campos << L::fit(p ? L::importe(*p) : QString(), D, 8);
        campos << L::fit(cuenta(f.tipo), D, 8);
        t->linea(L::fila(0, campos));
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

void libro(ContextoListado &contexto, const std::vector<FilaFamilia> &filas)
{
    LibroListado *l = contexto.libro(kTituloLibro);
    if (!l)
        return;
    AyudasCatalogo::tituloLibro(*l, kTituloLibro,
        { QStringLiteral("Categoria"), QStringLiteral("Código"), QStringLiteral("Descripción"),
            QStringLiteral("Precio"), QStringLiteral("Precio 1"), QStringLiteral("Precio 2"),
            QStringLiteral("Precio 3"), QStringLiteral("Precio 4"), QStringLiteral("Precio 5"),
            QStringLiteral("Precio 6"), QStringLiteral("Precio 7"), QStringLiteral("Precio 8"),
            QStringLiteral("PrecioCoste"), QStringLiteral("Tipo(C/B/O)") });
    l->anchoColumna(1, 18);
    l->anchoColumna(2, 18);
    l->anchoColumna(3, 35);
    // The workbook is opened even without products, with its headings and no type legend.
    if (filas.empty()) {
        contexto.avisoSinDatos();
        AyudasCatalogo::abreLibro(*l, kItem);
        return;
    }
    // The next free row, moved on after each heading and each product.
    int fila = 4;
    Familias familias;
    for (const FilaFamilia &f : filas) {
        // A family without description gets no row, as on paper.
        if (familias.nueva(f.descFamilia)) {
            l->texto(fila, 1, *f.descFamilia);
            l->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        l->texto(fila, 1, QString::number(f.familia));
        l->texto(fila, 2, f.producto.isNull() ? QString() : f.producto.toString());
        l->texto(fila, 3, f.descripcion);
        // Prices fill columns 4 to 13, so the cost price (i = 9) lands in 13 and the type follows
        // in 14. These numbers must keep step with the order of the titles above.
        for (int i = 0; i < kPrecios; ++i)
            if (f.precios[i])
                l->importe(fila, 4 + i, *f.precios[i]);
        l->texto(fila, 14, cuenta(f.tipo));
        ++fila;
    }
    // fila already points past the last product: after a heading on row 4 and products on 5 and 6
    // it is 7, and the legend is given 6.
    AyudasCatalogo::leyendaTipos(*l, fila - 1);
    AyudasCatalogo::abreLibro(*l, kItem);
}

} // namespace

Status ListProductosFamilia(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto filas = lee(contexto.db());
    if (!filas.ok())
        return Status::failureOf(filas);
    // libro returns no status, so this branch reports success once the rows have been read.
    if (sel.destino.tipo == DestinoListado::Tipo::Libro) {
        libro(contexto, *filas);
        return {};
    }
    return texto(contexto, *filas);
}

} // namespace kuz::stats
