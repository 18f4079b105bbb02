#include "stats/listados/VentasPlatosTarifa.h"

#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>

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
    const Status st = contexto.db().visit(
        seleccion->sentenciaVentas(
            QStringLiteral("Familia, Descripcion, Departamento, Moneda, MiPrecio, MiPrecio1, "
                           "MiPrecio2, Unidades, MiTotal, COUNT(*)"),
            QStringLiteral("GROUP BY Familia, Descripcion, Departamento, Moneda, MiPrecio, "
                           "MiPrecio1, MiPrecio2, Unidades, MiTotal")),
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

std::vector<Importe> CifrasTarifa(const LineaTarifa &linea, double f)
{
    std::vector<Importe> c(6);
    const auto neto = [&](Importe x) {
        if (linea.moneda == QLatin1String("PTA"))
            return x.divide(kPesetasEuro, 2);
        return f > 1 ? x.divide(f, 2) : x.redondea(2);
    };
    const bool conImporte
        = linea.moneda == QLatin1String("EUR") || linea.moneda == QLatin1String("PTA");
    const bool sinPrecios = std::all_of(
        std::begin(linea.precios), std::end(linea.precios), [](Importe p) { return p.isZero(); });
    if (conImporte && sinPrecios && !linea.miTotal.isZero())
        c[1] += neto(linea.miTotal);
    const auto unidades = qint64(common::RedondeaPar(linea.unidades));
    for (int k = 0; k < 3; ++k) {
        if (linea.precios[k].isZero())
            continue;
        c[size_t(2 * k)] = Importe::fromUnits(unidades * Importe::kEscala);
        if (conImporte)
            c[size_t(2 * k + 1)] += neto(linea.precios[k].multiplica(linea.unidades));
    }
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
    ListadoTexto &texto = contexto.texto(kTitulo, true);
    ListadoFamiliaArticulo cuerpo(texto, formato());
    const int total = int(lineas->size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaTarifa &l = (*lineas)[size_t(i)];
        const auto f = data::DevuelveIva(l.departamento, false);
        if (!f.ok())
            return Status::failureOf(f);
        cuerpo.fila({ l.familia, l.descripcion }, CifrasTarifa(l, *f));
        contexto.progreso(total, i + 1);
    }
    cuerpo.cierra();
    return texto.entrega();
}

} // namespace kuz::stats
