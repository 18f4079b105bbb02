/*
 * Lists the dishes sold by family as text, or passes the run on when a workbook is wanted. The
 * entry function fixes one VAT divisor, then llena fills the work rows from two statements: the
 * sales first, then the mixers combined with them. Each row carries a net unit amount for the
 * listing and the gross one, from which brutoYCoste later works out what the line was charged. A
 * conversion failure travels in a shared status beside the database's own.
 */
#include "stats/listados/ProcesaVentasPlatosFamilia.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/AyudasEsta.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace platos_familia_interno {

// Equal lines come as one row with their count: every figure below is one line's.
const QString kColumnasVentas = QStringLiteral(
    "categoria, codigo, Familia, \"Desc\", Descripcion, Unidades, Importe, ImporteCombinado, "
    "Dto, PrecioCoste, COUNT(*), MiCobrado");
// Must name the same columns as the select list except COUNT(*). llena reads by position, so a
// column put in the middle shifts the count at 10 and MiCobrado at 11.
const QString kGrupoVentas = QStringLiteral(
    "GROUP BY categoria, codigo, Familia, \"Desc\", Descripcion, Unidades, Importe, "
    "ImporteCombinado, Dto, PrecioCoste, MiCobrado");
const QString kColumnasCombinados = QStringLiteral(
    "b.CatCombinado, b.CodCombinado, c.Descripcion AS DescFamilia, b.DescCombinado, "
    "b.Unidades, b.ImporteCombinado, b.Dto, p.PrecioCoste, COUNT(*)");
const QString kGrupoCombinados = QStringLiteral(
    "GROUP BY b.CatCombinado, b.CodCombinado, c.Descripcion, b.DescCombinado, b.Unidades, "
    "b.ImporteCombinado, b.Dto, p.PrecioCoste");

} // namespace platos_familia_interno

namespace {

using namespace platos_familia_interno;

} // namespace

// Only notes a bad amount in `fallo` and still returns the row; the caller has to look at `fallo`
// before going on.
FilaVentasTmp platos_familia_interno::combinado(const platform::RowView &r, Status &fallo)
{
    FilaVentasTmp c;
    c.codFamilia = r.value(0).toInt();
    c.codArticulo = r.value(1).toInt();
    c.descFamilia = r.value(2).toString();
    c.descArticulo = r.value(3).toString();
    c.unidades = r.value(4).toDouble();
    c.total = ImporteLeido(r.value(5), fallo);
    c.dto = r.value(6).toDouble();
    c.coste = ImporteLeido(r.value(7), fallo);
    c.lineas = r.value(8).toLongLong();
    return c;
}

Status platos_familia_interno::llena(
    const SeleccionVentas &s, platform::Db &db, double f, VentasTmp &tmp, bool &hayVentas)
{
    Status fallo;
    // A divisor of 1 or less leaves the amount untouched; at 1.10, 11.00 becomes 10.00.
    const auto neto = [f](Importe x) { return f > 1 ? x.divide(f, 2) : x; };
    const Status st = s.lee(
        db, kColumnasVentas, kGrupoVentas,
        [&](const platform::RowView &r) {
            FilaVentasTmp v;
            v.codFamilia = r.value(0).toInt();
            v.codArticulo = r.value(1).toInt();
            v.descFamilia = LimpiaCadenaComas(r.value(2).toString());
            v.descArticulo = VentasTmp::articulo(r.value(3), r.value(4));
            v.unidades = r.value(5).toDouble();
            const Importe bruto = ImporteLeido(r.value(6), fallo);
            const Importe combinado = ImporteLeido(r.value(7), fallo);
            // The mixer's part is taken off here because the second statement brings it as a row
            // of its own; left in, it would count twice.
            v.bruto = bruto - combinado;
            // Whole price and mixer are netted apart and then subtracted, so that this row and the
            // mixer's row add up to the net of the whole price. At 1.10, 8.00 with a 3.00 mixer
            // gives 7.27 - 2.73 = 4.54; netting the 5.00 left would give 4.55, a cent too much.
            if (combinado.isZero())
                v.total = f > 1 ? bruto.divide(f, 2) : bruto.redondea(2);
            else
                v.total = f > 1 ? bruto.divide(f, 2) - combinado.divide(f, 2) : bruto - combinado;
            // Zero or negative units cannot give an average, so the total itself stands in.
            v.media = v.unidades > 0 ? v.total.divide(v.unidades, 2) : v.total.redondea(2);
            v.dto = r.value(8).toDouble();
            const Importe coste = ImporteLeido(r.value(9), fallo);
            v.coste = coste > Importe() ? coste.redondea(2) : Importe();
            v.lineas = r.value(10).toLongLong();
            v.cobrado = CobradoSinCombinado(r.value(11), combinado, v.unidades, v.dto);
            tmp.anade(std::move(v));
            hayVentas = true;
            return fallo.ok();
        },
        kColumnasCombinados, kGrupoCombinados,
        [&](const platform::RowView &r) {
            FilaVentasTmp c = combinado(r, fallo);
            c.bruto = c.total;
            c.total = neto(c.total);
            tmp.anade(std::move(c));
            return fallo.ok();
        });
    // The read can end well although an amount failed to convert, so `fallo` is the result then; a
    // database error goes first.
    return st.ok() ? fallo : st;
}

namespace {

// What one line of a row was charged, less its discount, and its cost.
std::pair<Importe, Importe> brutoYCoste(const FilaVentasTmp &v)
{
    // `bruto` is the price of one unit with VAT still in it, hence the product here; the divisor
    // goes to ListaFamiliaArticuloNeto separately.
    return { Cobrado(v.cobrado, v.bruto.multiplica(v.unidades), v.dto),
        v.coste.multiplica(v.unidades, 2) };
}

} // namespace

Status ProcesaVentasPlatosFamilia(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasPlatosFamiliaExcel(sel, contexto);

    // The first department typed gives the divisor of the whole run.
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    // Without a department there is no divisor: the run ends with an ok status and no listing.
    if (!dpto)
        return {};
    auto seleccion = SeleccionVentas::de(sel, ListadoVentas::PlatosFamilia);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);
    auto iva = data::DevuelveIva(*dpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    const double f = *iva;

    VentasTmp tmp;
    bool hayVentas = false;
    if (const Status st
        = platos_familia_interno::llena(*seleccion, contexto.db(), f, tmp, hayVentas);
        !st.ok())
        return st;
    if (!hayVentas) {
        contexto.avisoSinDatos();
        return {};
    }

    FormatoFamiliaArticulo formato = FormatoPlatos(CampoFamiliaArticulo::Forma::Decimal);
    return ListaFamiliaArticuloNeto(
        contexto, QStringLiteral("VENTAS POR PLATOS (Familias)"), formato, tmp, f, &brutoYCoste);
}

} // namespace kuz::stats
