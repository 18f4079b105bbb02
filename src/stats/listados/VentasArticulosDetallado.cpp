/*
 * Turns the selection's sales into work rows and writes them as a text listing in article order,
 * with one VAT figure for the whole run. A workbook destination leaves at once; otherwise llena
 * fills a VentasTmp, and only a run that found a sale goes on to the VAT lookup and the text. The
 * rows keep the figures of a single line beside their count of equal lines, and the function given
 * to ListaFamiliaArticuloNeto turns each row into its charged amount and its cost.
 */
#include "stats/listados/VentasArticulosDetallado.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/ProcesaVentasPlatosFamilia.h"
#include "stats/listados/VentasArticulosDetalladoExcel.h"

#include <cmath>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace articulos_detallado_interno {

// Equal lines come as one row with their count: every figure below is one line's.
const QString kColumnasVentas = QStringLiteral(
    "categoria, codigo, Familia, Descripcion, Unidades, Importe, ImporteCombinado, Dto, "
    "PrecioCoste, COUNT(*), MiCobrado");
// Every selected column but the count has to stand here too: lines that differ only in Dto or
// MiCobrado must stay apart, since the charged amount is worked out from both.
const QString kGrupoVentas = QStringLiteral(
    "GROUP BY categoria, codigo, Familia, Descripcion, Unidades, Importe, ImporteCombinado, Dto, "
    "PrecioCoste, MiCobrado");
std::function<void()> antesDelTexto;

} // namespace articulos_detallado_interno

namespace {

using namespace articulos_detallado_interno;

const QString kTitulo = QStringLiteral("VENTAS POR ARTICULOS DETALLADO");

// The run's rows: a sold line's own article (whole units, its part without the combined
// article, its cost to the cent or none), and the combined article as it comes.
Status llena(const SeleccionVentas &s, platform::Db &db, VentasTmp &tmp, bool &hayVentas)
{
    Status fallo;
    const auto importe
        = [&](const platform::RowView &r, int i) { return ImporteLeido(r.value(i), fallo); };
    const Status st = s.lee(
        db, kColumnasVentas, kGrupoVentas,
        [&](const platform::RowView &r) {
            FilaVentasTmp v;
            v.codFamilia = r.value(0).toInt();
            v.codArticulo = r.value(1).toInt();
            v.descFamilia = r.value(2).toString();
            v.descArticulo = r.value(3).toString();
            // With the default rounding mode 2.5 units become 2 and 3.5 become 4.
            v.unidades = std::nearbyint(r.value(4).toDouble()); // a half to the even neighbour
            const Importe bruto = importe(r, 5);
            const Importe combinado = importe(r, 6);
            // With an Importe of 5.00 and an ImporteCombinado of 1.50 the article keeps 3.50. The
            // 1.50 comes back as a row of its own from the second statement, so without the
            // subtraction it would count twice.
            v.total = combinado.isZero() ? bruto : bruto - combinado;
            // The test also keeps a zero out of the division: 0.5 units have become 0 above.
            v.media = v.unidades >= 1 ? v.total.divide(v.unidades, 2) : v.total.redondea(2);
            v.dto = r.value(7).toDouble();
            const Importe coste = importe(r, 8);
            v.coste = coste > Importe() ? coste.redondea(2) : Importe();
            v.lineas = r.value(9).toLongLong();
            v.cobrado = CobradoSinCombinado(r.value(10), combinado, r.value(4).toDouble(), v.dto);
            tmp.anade(std::move(v));
            // The reader of the combined articles below leaves this flag alone, so a selection
            // that yields nothing but those ends in the no-data notice.
            hayVentas = true;
            return fallo.ok();
        },
        platos_familia_interno::kColumnasCombinados, platos_familia_interno::kGrupoCombinados,
        [&](const platform::RowView &r) {
            tmp.anade(platos_familia_interno::combinado(r, fallo));
            return fallo.ok();
        });
    // A failed statement is reported first; after a good one `fallo` still tells whether an amount
    // could not be read.
    return st.ok() ? fallo : st;
}

} // namespace

Status VentasArticulosDetallado(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasArticulosDetalladoExcel(sel, contexto);

    // The first department typed gives the VAT figure of every row.
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    // No department means no VAT figure: the run ends without a failure, before any sale is read.
    if (!dpto)
        return {};
    const auto seleccion = SeleccionVentas::de(sel, ListadoVentas::Detallado);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);
    VentasTmp tmp;
    bool hayVentas = false;
    if (const Status st = llena(*seleccion, contexto.db(), tmp, hayVentas); !st.ok())
        return st;
    if (!hayVentas) {
        contexto.avisoSinDatos();
        return {};
    }
    const auto iva = data::DevuelveIva(*dpto, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    const double f = *iva;
    if (antesDelTexto)
        antesDelTexto();

    FormatoFamiliaArticulo formato = FormatoPlatos(CampoFamiliaArticulo::Forma::Cuenta);
    formato.media = FormatoFamiliaArticulo::Media::UnaUnidadAlMenos;
    formato.entera = 0;
    // A row's cost is one unit's, so it is multiplied before VAT comes off: 2 units at 3.00 with
    // `f` 1.10 give 6.00 / 1.10 = 5.45. At 1 or below the cost is only rounded. The charged amount
    // goes over still undivided, with `f` passed beside it.
    return ListaFamiliaArticuloNeto(
        contexto, kTitulo, formato, tmp, f,
        [f](const FilaVentasTmp &v) {
            const Importe coste = v.coste.multiplica(v.unidades);
            return std::pair { Cobrado(v.cobrado, v.total.multiplica(v.unidades), v.dto),
                f > 1 ? coste.divide(f, 2) : coste.redondea(2) };
        },
        VentasTmp::Orden::Articulo);
}

} // namespace kuz::stats
