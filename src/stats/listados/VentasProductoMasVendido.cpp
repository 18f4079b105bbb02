/*
 * Ranks the products sold by units and writes them as text or as a workbook, with net amounts and
 * department blocks. ejecutaRanking drives a run: leeRanking builds and reads the statement, then
 * one of two writers receives the sorted rows. Both writers here go through recorre, which works
 * out the amounts, detects the change of department and returns the total, so the two outputs
 * carry the same figures. VAT figures and names are kept in NombresMasVendido for the length of
 * one walk. The helpers in mas_vendido_interno also serve a ranking by family, which merges a
 * product's discounts into one row.
 */
#include "stats/listados/VentasProductoMasVendido.h"

#include "common/Numeros.h"
#include "data/lookups/Catalogo.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "data/menu/MasVendidos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace mas_vendido_interno {

// A row without a discount breakdown is taken whole, a missing discount counting as 0. Otherwise
// each part takes its own discount before the sum: 100.00 at 10 per cent and 50.00 at none give
// 90.00 + 50.00 = 140.00, which could not be had from the merged 150.00.
Importe BrutoMasVendido(const FilaMasVendido &fila)
{
    if (fila.porDescuento.empty())
        return Cobrado(fila.cobrado, fila.total, fila.dto.value_or(0));
    Importe bruto;
    for (const auto &d : fila.porDescuento)
        bruto += Cobrado(d.cobrado, d.total, d.dto);
    return bruto;
}

// For one row by itself. Rows listed together take their amounts from ImportesMasVendido, since
// amounts rounded one by one need not add up to the rounded total.
Importe ImporteMasVendido(const FilaMasVendido &fila, double f)
{
    return NetoDeBruto(BrutoMasVendido(fila), f);
}

// The select list is read by position in leeRanking, so its order is fixed: the discount is column
// 6 and the charged sum column 7. The only values bound are those of the condition, so the other
// pieces of text must bring no placeholders of their own.
Result<SentenciaRanking> sentenciaRanking(const SeleccionEstadistica &sel, Ranking ranking)
{
    using C = CampoEstadistica;
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // the closed lines, by business date
    CamposEstadistica campos = C::RangoDepartamentos | C::Periodo | C::FamiliaCodigo;
    // The kind gives way to the family and code ranges.
    if (ranking == Ranking::PorDescuento && !sel.porArticuloFamilia)
        campos |= C::Tipo;
    const auto condicion = CondicionEstadistica(propia, campos);
    if (!condicion.ok())
        return Result<SentenciaRanking>::failureOf(condicion);
    // By discount in both: the family ranking joins a product's discounts once read.
    return SentenciaRanking { QStringLiteral("SELECT Categoria, Codigo, Departamento, "
                                             "SUM(Unidades), SUM(MiTotal), Descripcion, Dto, ")
            + SumaCobrada() + QStringLiteral(" FROM Base_Esta WHERE ")
            + data::CondicionProductoVendido(QStringLiteral("Base_Esta")) + condicion->y()
            + QStringLiteral(" GROUP BY Categoria, Codigo, Departamento, Descripcion, Dto"),
        condicion->valores };
}

// By discount, each group of the statement is a row. By family, groups that differ only in
// discount are joined: 3 units at 0 per cent and 2 at 10 become one row of 5 units with two
// entries in porDescuento.
Result<std::vector<FilaMasVendido>> leeRanking(
    const SeleccionEstadistica &sel, ContextoListado &contexto, Ranking ranking)
{
    using R = Result<std::vector<FilaMasVendido>>;
    const auto sentencia = sentenciaRanking(sel, ranking);
    if (!sentencia.ok())
        return R::failureOf(sentencia);

    std::vector<FilaMasVendido> filas;
    // The family ranking's row of each product, by its keys.
    std::map<std::tuple<int, int, int, QString>, size_t> producto;
    // Keeps the failure of an amount that can't be read; returning its state from the callback
    // asks the visit to stop there.
    Status fallo;
    const Status st
        = contexto.db().visit(sentencia->sql, sentencia->valores, [&](const platform::RowView &r) {
              FilaMasVendido f;
              f.categoria = r.value(0).toInt();
              f.codigo = r.value(1).toInt();
              f.departamento = r.value(2).toInt();
              f.unidades = r.value(3).toDouble();
              f.total = ImporteLeido(r.value(4), fallo);
              f.descripcion = r.isNull(5) ? QString() : r.value(5).toString();
              const std::optional<double> dto
                  = r.isNull(6) ? std::nullopt : std::optional<double>(r.value(6).toDouble());
              const std::optional<Importe> cobrado = CobradoLeido(r.value(7));
              // The discount stays optional here, so a group with none is still told apart from
              // one at 0 and sorts ahead of it.
              if (ranking == Ranking::PorDescuento) {
                  f.dto = dto;
                  f.cobrado = cobrado;
                  filas.push_back(std::move(f));
                  return fallo.ok();
              }
              // The index stored for a new product is the place the push_back below is about to
              // fill, so the two must stay together. An index is kept rather than a pointer
              // because the vector may move its rows as it grows.
              const auto [it, nuevo] = producto.try_emplace(
                  { f.categoria, f.codigo, f.departamento, f.descripcion }, filas.size());
              if (nuevo)
                  filas.push_back(f);
              FilaMasVendido &fila = filas[it->second];
              // A new row already has this group's units and total from the copy; adding them
              // again would count them twice.
              if (!nuevo) {
                  fila.unidades += f.unidades;
                  fila.total += f.total;
              }
              // Done for the first group as well as later ones: once there is a breakdown,
              // BrutoMasVendido looks at nothing else.
              fila.porDescuento.push_back({ f.total, dto.value_or(0), cobrado });
              return fallo.ok();
          });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);

    // Ties by the remaining keys, so both engines list alike.
    std::sort(filas.begin(), filas.end(), [&](const FilaMasVendido &a, const FilaMasVendido &b) {
        // By family, the category outranks the units, so each family forms one run of rows with
        // its own ranking inside.
        if (ranking == Ranking::PorFamilia && a.categoria != b.categoria)
            return a.categoria < b.categoria;
        // Most units first. The keys after this one only settle ties: two products with 12 units
        // each are listed by category, then by code.
        if (a.unidades != b.unidades)
            return a.unidades > b.unidades;
        if (a.categoria != b.categoria)
            return a.categoria < b.categoria;
        if (a.codigo != b.codigo)
            return a.codigo < b.codigo;
        if (a.departamento != b.departamento)
            return a.departamento < b.departamento;
        if (const int c = VentasTmp::comparaTexto(a.descripcion, b.descripcion))
            return c < 0;
        return a.dto < b.dto; // no discount first
    });
    return filas;
}

// Units that can't be held as an Importe are shown as zero.
QString unidadesLlanas(double unidades)
{
    return common::ImporteLlano(Importe::fromDouble(unidades).valueOr(Importe()));
}

// The 3 and 70 are also those of the rules in cierreMasVendido; change them together to keep the
// rules aligned.
void columnasMasVendido(ListadoTexto &t)
{
    t.columnas(ListadoTexto::fila(3,
                   { ListadoTexto::fit(QStringLiteral("Plato"), QStringLiteral("I"), 24),
                       ListadoTexto::fit(QStringLiteral("Unidades"), QStringLiteral("D"), 11),
                       ListadoTexto::fit(QStringLiteral("Euros."), QStringLiteral("D"), 11) }),
        3, 70);
}

// None of these four lines is counted, so a page test made after the block does not see the space
// it took.
void bloqueMasVendido(ListadoTexto &t, const QByteArray &etiqueta)
{
    const QByteArray regla = QByteArray(3, ' ') + QByteArray(71, '-');
    t.lineaSinContar({});
    t.lineaSinContar(regla);
    t.lineaSinContar(etiqueta);
    t.lineaSinContar(regla);
}

QByteArray lineaMasVendido(const FilaMasVendido &fila, Importe importe)
{
    return ListadoTexto::fila(5,
        { ListadoTexto::fit(fila.descripcion, QStringLiteral("I"), 24),
            ListadoTexto::fit(unidadesLlanas(fila.unidades), QStringLiteral("D"), 11),
            ListadoTexto::fit(ListadoTexto::importe(importe), QStringLiteral("D"), 10) });
}

void cierreMasVendido(ListadoTexto &t, Importe total)
{
    t.linea(t.trazo(3, 70));
    t.linea(QByteArray(3, ' ') + "Totales:"
        + ListadoTexto::fit(ListadoTexto::importe(total), QStringLiteral("D"), 41) + ' ');
    t.linea(t.trazo(3, 70));
    // Tested after the totals and before the note, so a page break made here separates the note
    // from the totals, not the totals from their rules.
    t.bloque(ListadoTexto::kLimiteTotales);
    t.linea();
    t.linea(QByteArray(3, ' ') + "Nota: Importes sin I.V.A.");
}

namespace {

// Looks in the cache first and stores only successful reads. A failure goes back to the caller and
// is not remembered, so the next request for that code reads again.
template <typename T, typename F> Result<T> leeUnaVez(QHash<int, T> &leidos, int codigo, F lector)
{
    if (const auto it = leidos.constFind(codigo); it != leidos.constEnd())
        return *it;
    const Result<T> r = lector(codigo);
    if (r.ok())
        leidos.insert(codigo, *r);
    return r;
}

} // namespace

// Rows of the same department share one lookup, however many the ranking has.
Result<double> NombresMasVendido::iva(int dpto)
{
    return leeUnaVez(m_ivas, dpto, [](int d) { return data::DevuelveIva(d, false); });
}

// Not LeeDepartamento: it would leave the listed department's currency as the terminal's.
Result<QString> NombresMasVendido::departamento(int dpto)
{
    return leeUnaVez(m_dptos, dpto, &data::DescripcionDepartamento);
}

Result<QString> NombresMasVendido::familia(int categoria)
{
    return leeUnaVez(m_familias, categoria, &data::DescripcionCategoria);
}

// Each row enters with its index as key and its own department's VAT figure, so departments with
// different VAT can be mixed in one listing. One failed lookup fails the whole set, with no
// partial result.
Result<std::vector<Importe>> ImportesMasVendido(
    const std::vector<FilaMasVendido> &filas, NombresMasVendido &nombres)
{
    using R = Result<std::vector<Importe>>;
    NetoLineas netos;
    for (size_t i = 0; i < filas.size(); ++i) {
        const auto iva = nombres.iva(filas[i].departamento);
        if (!iva.ok())
            return R::failureOf(iva);
        netos.anade(i, BrutoMasVendido(filas[i]), *iva);
    }
    std::vector<Importe> importes = netos.netos();
    // Holds the result to one amount per row, since callers index it by row number.
    importes.resize(filas.size());
    return importes;
}

// The caller must test for null before writing. The headings take row 3, so product rows belong
// below it.
LibroListado *libroMasVendido(
    ContextoListado &contexto, const QString &titulo, const QString &primera)
{
    LibroListado *libro = contexto.libro(titulo);
    if (!libro)
        return nullptr;
    libro->texto(
        1, 1, titulo + QStringLiteral("   ") + ListadoTexto::fecha(platform::Clock::today()));
    libro->centraSeleccion({ 1, 1, 1, 5 });
    libro->fuente(1, 1, LibroListado::kRojo, 14, true);
    libro->encabezados({ primera, QStringLiteral("Unidades"), QStringLiteral("Precio") }, 6, 3);
    libro->anchoColumna(1, 35);
    return libro;
}

void filaLibroMasVendido(
    LibroListado &libro, int fila, const QString &descripcion, double unidades, Importe importe)
{
    libro.texto(fila, 1, descripcion);
    libro.numero(fila, 2, unidades);
    libro.importe(fila, 3, importe);
}

// Expects `fila` to be the first free row, as the totals are written there and the note, if asked
// for, in the next one. Saving comes last, once every cell is in place.
Status cierraLibroMasVendido(LibroListado &libro, int fila, Importe total, bool conNota)
{
    libro.bordes({ fila, 1, fila, 4 });
    libro.fuente(fila, 1, LibroListado::kRojo, 14, true);
    libro.texto(fila, 1, QStringLiteral("Totales:"));
    libro.importe(fila, 3, total);
    if (conNota)
        libro.notaSinIva(fila + 1);
    const auto abierto = libro.guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

// Both writers have the same signature, so only the destination decides which one runs. An empty
// ranking ends with a notice and success; a writer therefore receives at least one row.
Status ejecutaRanking(const SeleccionEstadistica &sel, ContextoListado &contexto, Ranking ranking,
    FormaRanking texto, FormaRanking libro)
{
    // A named local, so that it lasts through the reading and the writer's lookups of departments
    // and categories, until this function returns.
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Departamentos"), QStringLiteral("Categorias") });
    const auto filas = leeRanking(sel, contexto, ranking);
    if (!filas.ok())
        return Status::failureOf(filas);
    if (filas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    contexto.progreso(int(filas->size()), 1);
    return (sel.destino.tipo == DestinoListado::Tipo::Libro ? libro : texto)(*filas, contexto);
}

} // namespace mas_vendido_interno

namespace {

using namespace mas_vendido_interno;

const QString kTitulo = QStringLiteral("VENTAS PRODUCTOS MAS VENDIDOS");

// Walks the ranking: a row's department block falls due when its department's name differs
// from the previous row's (none at the start, so an unnamed first department gets none). The
// rows' amounts are their shares of what was sold (ImportesMasVendido), the total their sum.
Result<Importe> recorre(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto,
    const std::function<void(const FilaMasVendido &, const std::optional<QString> &, Importe)>
        &escribe)
{
    using R = Result<Importe>;
    // One cache for the whole walk: the VAT lookups for the amounts and the names for the blocks
    // go through it.
    NombresMasVendido nombres;
    // All amounts are worked out before the first row is written, because a row's share depends on
    // the others.
    const auto importes = ImportesMasVendido(filas, nombres);
    if (!importes.ok())
        return R::failureOf(importes);
    QString anterior;
    Importe total;
    const int n = int(filas.size());
    for (int i = 0; i < n; ++i) {
        const FilaMasVendido &f = filas[size_t(i)];
        const auto nombre = nombres.departamento(f.departamento);
        if (!nombre.ok())
            return R::failureOf(nombre);
        std::optional<QString> bloque;
        // Names are compared, not codes: two departments with the same name in a row share a
        // block. As rows go by units, a name can come back: rows of Bar, Terraza and Bar open
        // three blocks.
        if (*nombre != anterior)
            bloque = *nombre;
        anterior = *nombre;
        escribe(f, bloque, (*importes)[size_t(i)]);
        // Adds the amounts as written, so the total matches the column above it to the cent.
        total += (*importes)[size_t(i)];
        contexto.progreso(n, i + 1);
    }
    return total;
}

// Headings are set before cabecera writes the page head. Rows are written during the walk, the
// totals only after it has succeeded.
Status comoTexto(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    ListadoTexto &t = contexto.texto(kTitulo, true);
    columnasMasVendido(t);
    t.cabecera();
    const auto total = recorre(filas, contexto,
        [&](const FilaMasVendido &f, const std::optional<QString> &dpto, Importe importe) {
            if (dpto)
                bloqueMasVendido(t,
                    QByteArray(3, ' ')
                        + ListadoTexto::fit(
                            QStringLiteral("Dpto : ") + *dpto, QStringLiteral("I"), 24));
            // The page test comes after the department block and before the product's own lines.
            t.bloque(ListadoTexto::kLimiteDetalle);
            t.lineaSinContar({});
            t.linea(lineaMasVendido(f, importe));
        });
    // Returns before the totals and the delivery, so a walk that failed halfway is not handed over
    // as a complete listing.
    if (!total.ok())
        return Status::failureOf(total);
    cierreMasVendido(t, *total);
    return t.entrega();
}

Status comoLibro(const std::vector<FilaMasVendido> &filas, ContextoListado &contexto)
{
    LibroListado *libro = libroMasVendido(contexto, kTitulo, QStringLiteral("Plato"));
    // Ends without a failure, as the context has already given its notice.
    if (!libro)
        return {};
    // The row to write next. A department block moves it on: from 1 the name goes in row 4 and the
    // first product in row 5, below the headings. If that is the block's one product, r is then 6,
    // the next name goes in row 9 and its first product in row 10.
    int r = 1;
    const auto total = recorre(filas, contexto,
        [&](const FilaMasVendido &f, const std::optional<QString> &dpto, Importe importe) {
            // The department's cell three rows on, its first row the next.
            if (dpto) {
                libro->texto(r + 3, 1, QStringLiteral("Dpto : ") + *dpto);
                libro->fuente(r + 3, 1, 0, 0, true);
                r += 4;
            }
            filaLibroMasVendido(*libro, r, f.descripcion, f.unidades, importe);
            ++r;
        });
    if (!total.ok())
        return Status::failureOf(total);
    // After the walk r is the row just below the last product, where the totals go, with the note
    // beneath.
    return cierraLibroMasVendido(*libro, r, *total, true);
}

} // namespace

// Discounts are kept apart here: a product sold at 0 and at 10 per cent takes two rows, each
// ranked by its own units.
Status VentasProductoMasVendido(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    return ejecutaRanking(sel, contexto, Ranking::PorDescuento, &comoTexto, &comoLibro);
}

} // namespace kuz::stats
