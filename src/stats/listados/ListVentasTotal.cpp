#include "stats/listados/ListVentasTotal.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"

#include <cmath>
#include <optional>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace ventas_total_interno {

// Equal lines come as one row with their count: every figure below is one line's.
const QString kColumnasVentas = QStringLiteral(
    "Departamento, Orden, categoria, codigo, Familia, \"Desc\", Descripcion, Unidades, MiTotal, "
    "Dto, PrecioCoste, COUNT(*), MiCobrado, MiCobradoIva");
const QString kGrupoVentas = QStringLiteral(
    "GROUP BY Departamento, Orden, categoria, codigo, Familia, \"Desc\", Descripcion, "
    "Unidades, MiTotal, Dto, PrecioCoste, MiCobrado, MiCobradoIva");
// The combined articles are listed with nothing of their own: the sold line's family and the
// text of the mixer's family.
const QString kColumnasCombinados
    = QStringLiteral("b.CatCombinado, b.CodCombinado, b.Familia, c.Descripcion AS DescFamilia");
const QString kGrupoCombinados
    = QStringLiteral("GROUP BY b.CatCombinado, b.CodCombinado, b.Familia, c.Descripcion");

} // namespace ventas_total_interno

namespace {

using namespace ventas_total_interno;

// A sold line as it decides the run's VAT figure: the first in the sales order (the family's
// display order first with "x Articulo y Familia"), ties by department.
struct Primera
{
    std::optional<int> orden;
    QString familia;
    QString descripcion;
    int departamento = 0;
};

bool antes(const Primera &a, const Primera &b, bool porOrden)
{
    if (porOrden && a.orden != b.orden)
        return a.orden < b.orden; // no order sorts first
    if (const int c = VentasTmp::comparaTexto(a.familia, b.familia); c != 0)
        return c < 0;
    if (const int c = VentasTmp::comparaTexto(a.descripcion, b.descripcion); c != 0)
        return c < 0;
    return a.departamento < b.departamento;
}

struct Venta
{
    FilaVentasTmp fila;
    Importe miTotal;
    std::optional<Importe> cobrado;
    std::optional<Importe> conIva;
    int departamento = 0;
};

} // namespace

Status ListVentasTotal(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasPlatosFamiliaExcelConIva(sel, contexto, true);
    auto seleccion = SeleccionVentas::de(sel, ListadoVentas::Total);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);

    // The line amounts need the VAT figure of the first line: the sales wait for it.
    std::vector<Venta> ventas;
    VentasTmp tmp;
    std::optional<Primera> primera;
    Status fallo;
    const bool porOrden = sel.porArticuloFamilia;
    const Status leido = seleccion->lee(
        contexto.db(), kColumnasVentas, kGrupoVentas,
        [&](const platform::RowView &r) {
            const Primera p { r.isNull(1) ? std::nullopt : std::optional<int>(r.value(1).toInt()),
                r.value(4).toString(), r.value(6).toString(), r.value(0).toInt() };
            if (!primera || antes(p, *primera, porOrden))
                primera = p;
            Venta v;
            v.fila.codFamilia = r.value(2).toInt();
            v.fila.codArticulo = r.value(3).toInt();
            v.fila.descFamilia = r.value(4).toString();
            v.fila.descArticulo = VentasTmp::articulo(r.value(5), r.value(6));
            // Whole units, a half to the even neighbour.
            v.fila.unidades = std::nearbyint(r.value(7).toDouble());
            auto total = Importe::fromVariant(r.value(8), Importe());
            auto coste = Importe::fromVariant(r.value(10), Importe());
            if (!total.ok() || !coste.ok()) {
                fallo = Status::failureOf(!total.ok() ? total : coste);
                return false;
            }
            v.miTotal = *total;
            v.fila.dto = r.value(9).toDouble();
            v.fila.coste = coste->redondea(2);
            v.fila.lineas = r.value(11).toLongLong();
            v.cobrado = CobradoLeido(r.value(12));
            v.conIva = CobradoLeido(r.value(13));
            v.departamento = p.departamento;
            ventas.push_back(std::move(v));
            return true;
        },
        kColumnasCombinados, kGrupoCombinados,
        [&](const platform::RowView &r) {
            FilaVentasTmp c;
            c.codFamilia = r.value(0).toInt();
            c.codArticulo = r.value(1).toInt();
            c.descFamilia = r.value(2).toString();
            c.descArticulo = r.value(3).toString();
            c.lineas = 1; // zeros: once stands for all
            tmp.anade(std::move(c));
            return true;
        });
    if (!leido.ok())
        return leido;
    if (!fallo.ok())
        return fallo;
    if (ventas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    auto iva = data::DevuelveIva(primera->departamento, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    const double v = *iva;
    tmp.reserva(tmp.filas().size() + ventas.size());
    FigurasIva figuras;
    for (Venta &venta : ventas) {
        FilaVentasTmp &fila = venta.fila;
        const auto f = figuras.de(venta.departamento);
        if (!f.ok())
            return Status::failureOf(f);
        // The amount as charged, less its discount, with VAT by its own department's prices:
        // rounded once, over the rows.
        fila.bruto
            = CobradoConIva(venta.conIva, Cobrado(venta.cobrado, venta.miTotal, fila.dto), *f);
        tmp.anade(std::move(fila));
    }
    ventas.clear();

    FormatoFamiliaArticulo formato = FormatoPlatos(CampoFamiliaArticulo::Forma::Cuenta);
    formato.media = FormatoFamiliaArticulo::Media::UnaUnidadAlMenos;
    formato.nota = QStringLiteral("Importes con I.V.A.");
    // Listed with VAT: the rows' amounts are their shares of the sum of them all, to the cent.
    return ListaFamiliaArticuloNeto(contexto, QStringLiteral("VENTAS POR PLATOS TOTAL (Familias)"),
        formato, tmp, 1, [v](const FilaVentasTmp &f) {
            const Importe coste = f.coste.multiplica(f.unidades);
            return std::pair { f.bruto, v > 1 ? coste.divide(v, 2) : coste.redondea(2) };
        });
}

} // namespace kuz::stats
