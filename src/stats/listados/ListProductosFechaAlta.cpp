/*
 * Lists the products whose date added lies between two bound dates, family by family, as text or
 * as a workbook. lee turns each row into typed fields in which a Null stays distinct from a zero,
 * and both writers work from that one vector. texto builds its lines through lineaProducto in a
 * single reused buffer, while libro writes cell by cell. Each writer keeps its own Familias
 * object, and the headings depend on the rows staying in the order of the query.
 */
#include "stats/listados/ListProductosFechaAlta.h"

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace productos_alta_interno {

// The key of Productos makes every row one product: nothing to group away.
const QString kSentencia = QStringLiteral(
    "SELECT Categorias.IdCategoria, Categorias.Descripcion, Productos.IdProducto, "
    "Productos.Descripcion, Productos.Precio, Productos.Precio1, Productos.Precio2, "
    "Productos.Precio3, Productos.Precio4, Productos.Precio5, Productos.Precio6, "
    "Productos.Precio7, Productos.Precio8, Productos.PrecioCoste, Productos.Tipo, "
    "Productos.Fecha_Alta "
    "FROM Categorias INNER JOIN Productos ON Productos.IdCategoria = Categorias.IdCategoria "
    "WHERE Productos.Fecha_Alta >= ? AND Productos.Fecha_Alta <= ? "
    "ORDER BY Categorias.IdCategoria, Productos.IdProducto");

} // namespace productos_alta_interno

namespace {

const QString kTitulo = QStringLiteral("LISTADO PRODUCTOS POR FAMILIAS");
const QString kTituloLibro = QStringLiteral("LISTADO DE PRODUCTOS X FAMILIAS(Fecha Alta)");
const QString kItem = QStringLiteral("ListProductosFechaAlta");

// A picker without a date compares with the database's zero date: an open start, and an end
// that nothing reaches.
const QDate kFechaCero(1899, 12, 30);

constexpr int kPrecios = 10; // Precio, Precio1 to Precio8 and PrecioCoste

// A row with its Nulls kept for the amounts and the type, which print as blanks. At most one of
// diaAlta and fechaAlta is filled: a valid date leaves the text empty, and a Null leaves both
// unset.
struct FilaAlta
{
    int familia = 0;
    std::optional<QString> descFamilia;
    int producto = 0;
    QString descripcion;
    std::optional<Importe> precios[kPrecios]; // nothing: a Null
    std::optional<qint64> tipo; // nothing: a Null
    QDate diaAlta; // the date added; invalid when none
    QString fechaAlta; // its stored text when it is no date
};

platform::Result<std::vector<FilaAlta>> lee(platform::Db &db, const SeleccionEstadistica &sel)
{
    using R = platform::Result<std::vector<FilaAlta>>;
    std::vector<FilaAlta> filas;
    Status fallo;
    // The two values bind to the placeholders in order, start before end. A start later than the
    // end matches no product.
    const Status st = db.visit(productos_alta_interno::kSentencia,
        { sel.fechaIni.value_or(kFechaCero), sel.fechaFin.value_or(kFechaCero) },
        [&](const platform::RowView &r) {
            FilaAlta f;
            // Each column read once, in place: its Null is the column's own.
            f.familia = r.toInt(0);
            if (!r.isNull(1))
                f.descFamilia = r.toString(1);
            f.producto = r.toInt(2);
            if (!r.isNull(3))
                f.descripcion = r.toString(3);
            // ImporteLeido reports through fallo and the loop goes on, so the row is finished
            // before the return below tests it. Index 4 is Precio and 13 is PrecioCoste.
            for (int i = 0; i < kPrecios; ++i)
                if (!r.isNull(4 + i))
                    f.precios[i] = ImporteLeido(r, 4 + i, fallo);
            if (!r.isNull(14))
                f.tipo = r.toLongLong(14);
            if (!r.isNull(15)) {
                const QVariant alta = r.value(15);
                // A stored value that does not convert to a date is kept as its text, so the
                // listing still shows what the column holds.
                f.diaAlta = platform::Db::toDate(alta);
                if (!f.diaAlta.isValid())
                    f.fechaAlta = alta.toString();
            }
            filas.push_back(std::move(f));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    // Tested apart from st, because a bad amount is noted in fallo by the callback and not by the
    // database call.
    if (!fallo.ok())
        return R::failureOf(fallo);
    return filas;
}

QString cuenta(const std::optional<qint64> &tipo)
{
    return tipo ? ListadoTexto::cuenta(*tipo) : QString();
}

// A block where the family's description changes; a family without description never
// changes it, and leaves "<< Sin Asignar >>" as the last family.
class Familias
{
public:
    bool nueva(const std::optional<QString> &desc)
    {
        // For "Vinos", Null, "Vinos" the answers are true, false, true: the Null row replaces the
        // last family, so the second "Vinos" opens a block again. True implies that desc has a
        // value, and the callers dereference it on that ground.
        const bool cambia = desc && *desc != m_anterior;
        m_anterior = desc.value_or(QStringLiteral("<< Sin Asignar >>"));
        return cambia;
    }

private:
    // A starting text meant to differ from the first description, so that the first family opens a
    // block.
    QString m_anterior = QStringLiteral("-1");
};

QByteArray encabezados()
{
    using L = ListadoTexto;
    const QString D = QStringLiteral("D");
    QList<QByteArray> campos { L::fit(QStringLiteral("Código"), QStringLiteral("I"), 11),
        L::fit(QStringLiteral("Descripción"), QStringLiteral("C"), 15),
        L::fit(QStringLiteral("Precio"), D, 9) };
    // The headings follow the field order of lineaProducto: code, description, base price, the
    // eight tariffs, cost, type and date.
    for (int t = 1; t <= 8; ++t)
        campos << L::fit(QStringLiteral("Precio %1").arg(t), D, 9);
    campos << L::fit(QStringLiteral("Coste"), D, 5) << L::fit(QStringLiteral("Tipo"), D, 4)
           << L::fit(QStringLiteral("Fecha Alta"), D, 12);
    return L::fila(3, campos);
}

// The line of a product in `l`, emptied first: one buffer serves every line.
void lineaProducto(QByteArray &l, const FilaAlta &f)
{
    // Fields appended in place: the listing writes one line per product.
    l.truncate(0);
    // The widths here add up to 124: 6 for the code, 20 for the description, ten amounts of 8, 8
    // for the type and 10 for the date. A field without a value is still appended, empty, or the
    // ones after it would move left under the wrong headings.
    ListadoTexto::anadeEntero(l, f.producto, 'D', 6);
    ListadoTexto::anadeCampo(l, AyudasCatalogo::descripcionNumero(f.descripcion), 'D', 20);
    for (const auto &p : f.precios)
        if (p)
            ListadoTexto::anadeImporte(l, *p, 'D', 8);
        else
            ListadoTexto::anadeCampo(l, QStringView(), 'D', 8);
    if (f.tipo)
        ListadoTexto::anadeCuenta(l, *f.tipo, 'D', 8);
    else
        ListadoTexto::anadeCampo(l, QStringView(), 'D', 8);
    if (f.diaAlta.isValid())
        ListadoTexto::anadeFecha(l, f.diaAlta, 'D', 10);
    else
        ListadoTexto::anadeCampo(l, f.fechaAlta, 'D', 10);
}

Status texto(ContextoListado &contexto, const std::vector<FilaAlta> &filas)
{
    using L = ListadoTexto;
    const int total = int(filas.size());
    L *t = AyudasCatalogo::texto(contexto, kTitulo, encabezados(), total);
    if (!t)
        return {};
    Familias familias;
    QByteArray linea;
    // Room for a whole line up front; lineaProducto empties the buffer without giving up the
    // storage, so later lines do not allocate again.
    linea.reserve(160);
    for (int i = 0; i < total; ++i) {
        const FilaAlta &f = filas[size_t(i)];
        t->bloque(L::kLimiteDetalle);
        // One call per row, as nueva remembers the row it was given. The product lines carry no
        // family code, so the heading is the only place it appears; neighbouring families with
        // equal descriptions share the heading of the first.
        if (familias.nueva(f.descFamilia))
            AyudasCatalogo::bloque(*t,
                L::texto(
                    QStringLiteral("Código: ") + QString::number(f.familia) + QStringLiteral(" - "))
                    + L::fit(*f.descFamilia, QStringLiteral("I"), 24));
        lineaProducto(linea, f);
        t->linea(linea);
        contexto.progreso(total, i + 1);
    }
    return t->entrega();
}

void libro(ContextoListado &contexto, const std::vector<FilaAlta> &filas)
{
    LibroListado *l = contexto.libro(kTituloLibro);
    if (!l)
        return;
    QStringList titulos { QStringLiteral("Código"), QStringLiteral("Descripción"),
        QStringLiteral("Precio") };
    for (int t = 1; t <= 8; ++t)
        titulos << QStringLiteral("Precio %1").arg(t);
    titulos << QStringLiteral("PrecioCoste") << QStringLiteral("Tipo(C/B/O)")
            << QStringLiteral("Fecha Alta");
    // The titles come to 14: three before the loop, eight tariffs and three after it. The cells
    // below use the same positions, so a new title means renumbering them.
    AyudasCatalogo::tituloLibro(*l, kTituloLibro, titulos, 14, 14);
    l->anchoColumna(1, 18);
    l->anchoColumna(2, 35);
    // With no products the notice comes first and the workbook is then opened with its headings
    // only.
    if (filas.empty()) {
        contexto.avisoSinDatos();
        AyudasCatalogo::abreLibro(*l, kItem);
        return;
    }
    int fila = 4;
    Familias familias;
    for (const FilaAlta &f : filas) {
        if (familias.nueva(f.descFamilia)) {
            l->texto(fila, 1, *f.descFamilia);
            l->fuente(fila, 1, 0, 0, true);
            ++fila;
        }
        l->texto(fila, 1, QString::number(f.producto));
        l->texto(fila, 2, AyudasCatalogo::descripcionNumero(f.descripcion));
        // The ten amounts take columns 3 to 12, the cost price being i = 9 in column 12. A Null
        // writes no cell, which keeps it distinct from a price of 0.
        for (int i = 0; i < kPrecios; ++i)
            if (f.precios[i])
                l->importe(fila, 3 + i, *f.precios[i]);
        l->texto(fila, 13, cuenta(f.tipo));
        // A real date goes in as a date cell, anything else as text; a Null ends up as an empty
        // text.
        if (f.diaAlta.isValid())
            l->fecha(fila, 14, f.diaAlta);
        else
            l->texto(fila, 14, f.fechaAlta);
        ++fila;
    }
    // fila is the next free row, so the last one written is fila - 1: a heading on 4 and products
    // on 5 and 6 leave fila at 7 and pass 6.
    AyudasCatalogo::leyendaTipos(*l, fila - 1);
    AyudasCatalogo::abreLibro(*l, kItem);
}

} // namespace

Status ListProductosFechaAlta(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto filas = lee(contexto.db(), sel);
    if (!filas.ok())
        return Status::failureOf(filas);
    // The workbook branch returns success whatever happens in libro, which has no status to hand
    // back.
    if (sel.destino.tipo == DestinoListado::Tipo::Libro) {
        libro(contexto, *filas);
        return {};
    }
    return texto(contexto, *filas);
}

} // namespace kuz::stats
