/*
 * Compares, dish by dish, the units and the net amount sold at each of three prices. The rows are
 * read grouped and sorted, and six figures are worked out for each row on its own; the euro
 * amounts are then replaced by shares of one net per price. The text is opened only when all
 * figures are final, so a failed read or VAT lookup leaves before any output. The figures stay
 * parallel to the rows by index throughout, and their order is the one the column format expects.
 */
#include "stats/listados/VentasPlatosTarifa.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>
#include <array>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("VENTAS POR PLATOS (Comparativa de Precios)");

// The lines of the selection, equal ones counted together, in family and dish order.
Result<std::vector<LineaTarifa>> lee(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using R = Result<std::vector<LineaTarifa>>;
    const auto seleccion = SeleccionVentas::de(sel, ListadoVentas::Tarifas);
    if (!seleccion.ok())
        return R::failureOf(seleccion);
    std::vector<LineaTarifa> lineas;
    Status fallo;
    const auto importe = [&](const QVariant &v) { return ImporteLeido(v, fallo); };
    // Unidades and MiTotal are grouped, not summed, so they are the values of one line: three
    // equal lines of 2 units come as one row with unidades 2 and lineas 3. Whoever uses them must
    // multiply by lineas.
    const Status st = contexto.db().visit(
        seleccion->sentenciaVentas(
            QStringLiteral("Familia, Descripcion, Departamento, Moneda, MiPrecio, MiPrecio1, "
                           "MiPrecio2, Unidades, MiTotal, COUNT(*), Dto"),
            QStringLiteral("GROUP BY Familia, Descripcion, Departamento, Moneda, MiPrecio, "
                           "MiPrecio1, MiPrecio2, Unidades, MiTotal, Dto")),
        seleccion->valoresVentas(), [&](const platform::RowView &r) {
            LineaTarifa l;
            l.familia = r.value(0).toString().trimmed();
            l.descripcion = r.value(1).toString().trimmed();
            l.departamento = r.value(2).toInt();
            l.moneda = r.value(3).toString().trimmed();
            for (int k = 0; k < 3; ++k)
                l.precios[k] = importe(r.value(4 + k));
            l.unidades = r.value(7).toDouble();
            l.miTotal = importe(r.value(8));
            l.lineas = r.value(9).toLongLong();
            l.dto = r.value(10).toDouble();
            lineas.push_back(std::move(l));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // By code point, whatever the engine's collation.
    VentasTmp::ordenaFamiliaArticulo(lineas);
    return lineas;
}

// The last value of each field is its index in the vector from CifrasTarifa: units at 2k and
// amount at 2k + 1, so the third price uses 4 and 5.
FormatoFamiliaArticulo formato()
{
    using F = CampoFamiliaArticulo::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 6;
    for (int k = 0; k < 3; ++k) {
        f.campos.push_back({ QStringLiteral("Ud.%1").arg(k + 1), 6, F::Cuenta, 2 * k });
        f.campos.push_back({ QStringLiteral("Precio %1").arg(k + 1), 11, F::Decimal, 2 * k + 1 });
    }
    // The family's line is its name alone.
    f.niveles = { { QString(), 55 } };
    f.margen = 0;
    f.anchoEtiqueta = 23;
    f.margenRegla = 0;
    f.largoRegla = 80;
    return f;
}

} // namespace

// Gross amounts of a single line at each price, with its discount taken. Prices 10, 0 and 12 with
// 2 units give 20, 0 and 24 before the discount.
std::array<Importe, 3> BrutosTarifa(const LineaTarifa &linea)
{
    std::array<Importe, 3> b {};
    // A line without any price still has to be counted, so its stored total goes into the first
    // slot; the loop below then adds nothing to it but does apply the discount.
    const bool sinPrecios = std::all_of(
        std::begin(linea.precios), std::end(linea.precios), [](Importe p) { return p.isZero(); });
    if (sinPrecios)
        b[0] = linea.miTotal;
    for (size_t k = 0; k < 3; ++k) {
        if (!linea.precios[k].isZero())
            b[k] += linea.precios[k].multiplica(linea.unidades);
        b[k] = ConDescuento(b[k], linea.dto);
    }
    return b;
}

std::vector<Importe> CifrasTarifa(const LineaTarifa &linea, double f)
{
    std::vector<Importe> c(6);
    // Peseta amounts are only converted to euros, to two decimals; the VAT figure f is not applied
    // to them.
    const auto neto = [&](Importe x) {
        if (linea.moneda == QLatin1String("PTA"))
            return x.divide(kPesetasEuro, 2);
        return NetoDeBruto(x, f);
    };
    // With any other currency code the units are still counted but the amounts stay at zero.
    const bool conImporte
        = linea.moneda == QLatin1String("EUR") || linea.moneda == QLatin1String("PTA");
    // Only the count shown is made whole; BrutosTarifa multiplies the price by the unrounded
    // units.
    const auto unidades = qint64(common::RedondeaPar(linea.unidades));
    const std::array<Importe, 3> brutos = BrutosTarifa(linea);
    for (size_t k = 0; k < 3; ++k) {
        // Units depend on the price and amounts on the gross, so a line without prices shows an
        // amount in the first pair and no units.
        if (!linea.precios[k].isZero())
            c[2 * k] = Importe::fromUnits(unidades * Importe::kEscala);
        if (conImporte && !brutos[k].isZero())
            c[2 * k + 1] = neto(brutos[k]);
    }
    // The figures so far are those of one line, already rounded where converted; the repeated
    // lines are multiplied in last.
    for (Importe &x : c)
        x = x * linea.lineas;
    return c;
}

Status VentasPlatosTarifa(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    auto lineas = lee(sel, contexto);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // Each line's department gives its VAT figure, asked of the database once per department.
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    const int total = int(lineas->size());
    std::vector<std::vector<Importe>> cifras(lineas->size());
    // Each price's euro amounts are the rows' shares of the net of them all (NetoLineas), so
    // that the dishes add up to the families and the totals.
    std::array<NetoLineas, 3> netos;
    std::vector<size_t> euros;
    for (int i = 0; i < total; ++i) {
        const LineaTarifa &l = (*lineas)[size_t(i)];
        const auto f = data::DevuelveIva(l.departamento, false);
        if (!f.ok())
            return Status::failureOf(f);
        cifras[size_t(i)] = CifrasTarifa(l, *f);
        // Rows in other currencies keep the amounts from CifrasTarifa and take no part in the
        // shared net.
        if (l.moneda != QLatin1String("EUR"))
            continue;
        euros.push_back(size_t(i));
        const std::array<Importe, 3> brutos = BrutosTarifa(l);
        // Here the repeated lines are multiplied in before the net is taken, and the row's index
        // identifies its share afterwards.
        for (size_t k = 0; k < 3; ++k)
            netos[k].anade(size_t(i), brutos[k] * l.lineas, *f);
    }
    for (size_t k = 0; k < 3; ++k) {
        std::vector<Importe> importes = netos[k].netos();
        // Gives every row an entry, so that indexing by row stays in range whatever rows were left
        // out above.
        importes.resize(lineas->size());
        // Replaces the amounts alone, at 1, 3 and 5; the units at 0, 2 and 4 remain.
        for (const size_t i : euros)
            cifras[i][2 * k + 1] = importes[i];
    }
    ListadoTexto &texto = contexto.texto(kTitulo, true);
    ListadoFamiliaArticulo cuerpo(texto, formato());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaTarifa &l = (*lineas)[size_t(i)];
        // Rows go out in the order lee sorted them, which keeps the dishes of a family together
        // under its name.
        cuerpo.fila({ l.familia, l.descripcion }, cifras[size_t(i)]);
        contexto.progreso(total, i + 1);
    }
    // Closes the body before the text is delivered, while lines can still be added to it.
    cuerpo.cierra();
    return texto.entrega();
}

} // namespace kuz::stats
