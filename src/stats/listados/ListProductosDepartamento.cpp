/*
 * Reads the products on the departments' buttons, sorts them in memory and writes them as a text
 * listing or as a workbook. ListProductosDepartamento runs lee first and hands the same sorted
 * rows to texto or libro, so a failed read ends the listing before any output is begun. Both
 * writers open a heading when the department's description differs from that of the row before,
 * which relies on lee returning the rows ordered by that description. The text shows the first
 * three prices, the workbook all ten amounts.
 */
#include "stats/listados/ListProductosDepartamento.h"

#include "data/lookups/Productos.h"
#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>
#include <array>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS POR DPTO.");

// A product once per button that carries it; the buttons' order under equal descriptions.
const QString kSql = QStringLiteral(
    "SELECT Departamentos.Descripcion, Productos.Descripcion, Productos.Precio, "
    "Productos.Precio1, Productos.Precio2, Productos.Precio3, Productos.Precio4, "
    "Productos.Precio5, Productos.Precio6, Productos.Precio7, Productos.Precio8, "
    "Productos.PrecioCoste, Productos.Tipo, Botones.IdDepartamento "
    "FROM Botones INNER JOIN Departamentos ON Departamentos.IdDepartamento = "
    "Botones.IdDepartamento INNER JOIN Productos ON Productos.IdCategoria = Botones.IdCategoria "
    "AND Productos.IdProducto = Botones.IdProducto");
// Kept apart from kSql because the condition built in lee goes between the two.
const QString kOrden = QStringLiteral(
    " ORDER BY Botones.IdDepartamento, Botones.IdCodigoPestana, Botones.IdCodigoBoton");

// One button with its product. departamento is not printed; it only orders the rows of departments
// that share a description.
struct FilaDpto
{
    QString dpto;
    QString descripcion;
    std::array<Importe, 10> precios {}; // the nine prices and the cost price, a Null as 0
    QString tipo;
    int departamento = 0;
};

platform::Result<std::vector<FilaDpto>> lee(const SeleccionEstadistica &sel, platform::Db &db)
{
    using R = platform::Result<std::vector<FilaDpto>>;
    ColumnasCondicion columnas;
    // Botones and Departamentos both have an IdDepartamento, so the condition must name the column
    // with its table.
    columnas.departamento = QStringLiteral("Departamentos.IdDepartamento");
    auto condicion = CondicionEstadistica(sel, CampoEstadistica::RangoDepartamentos, {}, columnas);
    if (!condicion.ok())
        return R::failureOf(condicion);
    std::vector<FilaDpto> filas;
    Status fallo;
    const Status st = db.visit(
        kSql + condicion->donde() + kOrden, condicion->valores, [&](const platform::RowView &r) {
            FilaDpto f;
            f.dpto = r.isNull(0) ? QString() : r.value(0).toString();
            f.descripcion = r.isNull(1) ? QString() : r.value(1).toString();
            // Columns 2 to 11 follow the order of kSql: i = 0 is Precio, i = 8 is Precio8 and i =
            // 9 is PrecioCoste. A column added to kSql ahead of them shifts these indexes and the
            // two below.
            for (int i = 0; i < 10; ++i)
                f.precios[size_t(i)] = ImporteLeido(r.value(2 + i), fallo);
            f.tipo = data::TextoTipoProducto(r.value(12));
            f.departamento = r.value(13).toInt();
            filas.push_back(std::move(f));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    // An amount that cannot be read is recorded in fallo, not in st, so both are tested before the
    // rows are used.
    if (!fallo.ok())
        return R::failureOf(fallo);
    // By department and product description, by code point on both engines, then code.
    std::stable_sort(filas.begin(), filas.end(), [](const FilaDpto &a, const FilaDpto &b) {
        if (const int c = VentasTmp::comparaTexto(a.dpto, b.dpto))
            return c < 0;
        if (const int c = VentasTmp::comparaTexto(a.descripcion, b.descripcion))
            return c < 0;
        // With departments 1 and 2 both called "Bar", the rows come as Agua (1), Agua (2), Café
        // (1), under a single heading. Rows equal in all three keys keep the button order of
        // kOrden, which std::sort would not guarantee.
        return a.departamento < b.departamento;
    });
    return filas;
}

Status texto(ContextoListado &contexto, const std::vector<FilaDpto> &filas)
{
    using L = ListadoTexto;
    const QString D = QStringLiteral("D");
    const int total = int(filas.size());
    L *t = AyudasCatalogo::texto(contexto, kTitulo,
        AyudasCatalogo::encabezados(
            QStringLiteral("PVP"), QStringLiteral("PVP Mesa."), QStringLiteral("PVP Terraza.")),
        total);
    if (!t)
        return {};
    // A null QString equals an empty one, so rows without a department description at the top of
    // the list print with no heading.
    QString anterior;
    for (int i = 0; i < total; ++i) {
        const FilaDpto &f = filas[size_t(i)];
        t->bloque(L::kLimiteDetalle);
        if (f.dpto != anterior)
            AyudasCatalogo::bloque(*t, QStringLiteral("Dpto : "), f.dpto);
        t->linea(L::fila(4,
            { L::fit(f.descripcion, QStringLiteral("I"), 25),
                L::fit(L::importe(f.precios[0]), D, 10), L::fit(L::importe(f.precios[1]), D, 10),
                L::fit(L::importe(f.precios[2]), D, 10), L::fit(f.tipo, D, 10) }));
        anterior = f.dpto;
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

Status libro(ContextoListado &contexto, const std::vector<FilaDpto> &filas)
{
    LibroListado *l = contexto.libro(kTitulo);
    if (!l)
        return {};
    AyudasCatalogo::tituloLibro(*l, kTitulo,
        { QStringLiteral("Descripción"), QStringLiteral("Precio"), QStringLiteral("Precio 1"),
            QStringLiteral("Precio 2"), QStringLiteral("Precio 3"), QStringLiteral("Precio 4"),
            QStringLiteral("Precio 5"), QStringLiteral("Precio 6"), QStringLiteral("Precio 7"),
            QStringLiteral("Precio 8"), QStringLiteral("PrecioCoste"),
            QStringLiteral("Tipo(C/B/O)") });
    l->anchoColumna(1, 35);
    // No return here: with no rows the notice is given and the workbook is still saved and opened
    // with its headings alone.
    if (filas.empty())
        contexto.avisoSinDatos();
    const int total = int(filas.size());
    if (total)
        contexto.progreso(total, 1);
    // The next free row. A department with two products takes row 4 for its heading and rows 5 and
    // 6 for the products, and the next heading falls on row 7.
    int fila = 4;
    QString anterior;
    for (int i = 0; i < total; ++i) {
        const FilaDpto &f = filas[size_t(i)];
        if (f.dpto != anterior) {
            l->texto(fila, 1, QStringLiteral("Dpto : ") + f.dpto);
            l->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        l->texto(fila, 1, f.descripcion);
        // The nine prices, then the cost price in K and the type in L, under their headings.
        for (int c = 0; c < 10; ++c)
            l->importe(fila, 2 + c, f.precios[size_t(c)]);
        l->texto(fila, 12, f.tipo);
        anterior = f.dpto;
        ++fila;
        contexto.progreso(total, i + 1);
    }
    const auto abierto = l->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Status ListProductosDepartamento(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto filas = lee(sel, contexto.db());
    if (!filas.ok())
        return Status::failureOf(filas);
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return libro(contexto, *filas);
    return texto(contexto, *filas);
}

} // namespace kuz::stats
