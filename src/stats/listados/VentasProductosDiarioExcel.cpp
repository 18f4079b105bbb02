#include "stats/listados/VentasProductosDiarioExcel.h"

#include "data/lookups/Lectura.h"
#include "platform/core/Importe.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/VentasArticulosDetalladoExcel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

constexpr int kAnchura = 6;

// One row of the sheet: an article's rows of one day and department.
struct Grupo
{
    const FilaVentasTmp *fila = nullptr; // the first; its keys are the group's
    double unidades = 0;
    Importe importe; // as charged, less the ticket's discount, with VAT
};

bool mismoGrupo(const FilaVentasTmp &a, const FilaVentasTmp &b)
{
    return a.codFamilia == b.codFamilia && a.codArticulo == b.codArticulo
        && a.descArticulo == b.descArticulo && a.fecha == b.fecha
        && a.departamento == b.departamento;
}

// Article, day, department, then the codes, in code point order alike on both engines.
bool antes(const FilaVentasTmp &a, const FilaVentasTmp &b)
{
    if (const int c = VentasTmp::comparaTexto(a.descArticulo, b.descArticulo))
        return c < 0;
    if (a.fecha != b.fecha)
        return a.fecha < b.fecha;
    if (const int c = VentasTmp::comparaTexto(a.departamento, b.departamento))
        return c < 0;
    if (a.codFamilia != b.codFamilia)
        return a.codFamilia < b.codFamilia;
    return a.codArticulo < b.codArticulo;
}

std::vector<Grupo> agrupa(const VentasTmp &tmp)
{
    using detallado_libro_interno::CobradoDetallado;
    std::vector<const FilaVentasTmp *> filas;
    filas.reserve(size_t(tmp.size()));
    for (const FilaVentasTmp &f : tmp.filas())
        filas.push_back(&f);
    std::stable_sort(filas.begin(), filas.end(),
        [](const FilaVentasTmp *a, const FilaVentasTmp *b) { return antes(*a, *b); });
    std::vector<Grupo> grupos;
    for (const FilaVentasTmp *f : filas) {
        if (grupos.empty() || !mismoGrupo(*grupos.back().fila, *f))
            grupos.push_back({ f, 0, {} });
        Grupo &g = grupos.back();
        g.unidades += f->unidades;
        // `Total` is one unit's amount: the group's is each row's units times it, as charged,
        // with VAT by its department's prices.
        g.importe += CobradoConIva(f->conIva, CobradoDetallado(*f), f->fIva);
    }
    // Rounded once over the groups, so that they add up to the total.
    RedondeaUnaVez(grupos, &Grupo::importe);
    return grupos;
}

} // namespace

Status VentasProductosDiarioExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using namespace detallado_libro_interno;
    data::lectura::LecturasRepetidas lecturas(
        { QStringLiteral("Departamentos"), QStringLiteral("Formas_Pago") });
    VentasTmp tmp;
    LibroListado *libro = nullptr;
    if (const Status st = empieza(sel, ListadoVentas::Diario, contexto, tmp, libro);
        !st.ok() || !libro)
        return st;
    const std::vector<Grupo> grupos = agrupa(tmp);
    const int total = int(grupos.size());
    contexto.progreso(total, 1);
    libro->cabecera(cabecera(sel));
    libro->encabezados(
        { QStringLiteral("Cód.Artículo"), QStringLiteral("Nom Artículo"), QStringLiteral("Fecha"),
            QStringLiteral("Unidades"), QStringLiteral("Importe"), QStringLiteral("Departamento") },
        kAnchura);
    libro->anchoColumna(2, 25);

    int fila = LibroListado::kFilaEncabezados;
    double unidades = 0;
    Importe importe;
    for (int i = 0; i < total; ++i) {
        const Grupo &g = grupos[size_t(i)];
        ++fila;
        // Whole units, a half to the even one; the totals add these.
        const double u = std::nearbyint(g.unidades);
        libro->numero(fila, 1, g.fila->codArticulo);
        libro->texto(fila, 2, g.fila->descArticulo);
        libro->fecha(fila, 3, g.fila->fecha);
        libro->numero(fila, 4, u);
        libro->importe(fila, 5, g.importe);
        libro->texto(fila, 6, g.fila->departamento);
        unidades += u;
        importe += g.importe;
        contexto.progreso(total, i + 1);
    }
    ++fila;
    libro->filaTotales(fila, kAnchura);
    libro->numero(fila, 4, unidades);
    libro->importe(fila, 5, importe);
    libro->texto(fila + 2, 1, QStringLiteral("Nota: Importes con Iva"));
    return termina(*libro);
}

} // namespace kuz::stats
