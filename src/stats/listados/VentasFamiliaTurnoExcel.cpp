#include "stats/listados/VentasFamiliaTurnoExcel.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/AyudasEsta.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroFamiliaArticulo.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kuz::stats {

using platform::Importe;
using platform::Status;

namespace {

const QString kTitulo = QStringLiteral("VENTAS X PLATOS FAMILIA");

// Equal lines come as one row with their count.
const QString kColumnasVentas = QStringLiteral(
    "Departamento, Familia, categoria, codigo, Descripcion, \"Desc\", Unidades, Importe, "
    "ImporteCombinado, PrecioCoste, Dto, Turno, COUNT(*), MiCobrado");
const QString kGrupoVentas = QStringLiteral(
    "GROUP BY Departamento, Familia, categoria, codigo, Descripcion, \"Desc\", Unidades, "
    "Importe, ImporteCombinado, PrecioCoste, Dto, Turno, MiCobrado");
const QString kColumnasCombinados = QStringLiteral(
    "b.CatCombinado, b.CodCombinado, c.Descripcion AS DescFamilia, b.DescCombinado, "
    "b.Unidades, b.ImporteCombinado, p.PrecioCoste, b.Turno, COUNT(*)");
const QString kGrupoCombinados
    = QStringLiteral("GROUP BY b.CatCombinado, b.CodCombinado, c.Descripcion, b.DescCombinado, "
                     "b.Unidades, b.ImporteCombinado, p.PrecioCoste, b.Turno");

// A sold line as the first stage reads it.
struct Linea
{
    int departamento = 0;
    QString familia;
    QString descripcion;
    QString desc; // null: none
    FilaVentasTmp fila;
    Importe importe;
    Importe combinado;
    std::optional<Importe> precioCoste;
};

// The first line in the order of the lines' statement (family, description, own text): its
// department gives the first stage's VAT figure.
int departamentoPrimera(const std::vector<Linea> &lineas)
{
    const auto antes = [](const Linea &a, const Linea &b) {
        for (const auto &[x, y] : { std::pair { &a.familia, &b.familia },
                 std::pair { &a.descripcion, &b.descripcion }, std::pair { &a.desc, &b.desc } })
            if (const int c = VentasTmp::comparaTexto(x->trimmed(), y->trimmed()))
                return c < 0;
        return a.departamento < b.departamento;
    };
    return std::min_element(lineas.begin(), lineas.end(), antes)->departamento;
}

// The first stage's unit price: the combined part taken off the price, which `f1` (above 1)
// only rounds first; never divided here.
Importe precioUnidad(const Linea &l, double f1)
{
    if (!l.combinado.isZero())
        return f1 > 1 ? l.importe.redondea(2) - l.combinado : l.importe - l.combinado;
    return l.importe.redondea(2);
}

// The second stage: the work rows in shift, family, article and units order, onto the sheet.
Status escribe(const SeleccionEstadistica &sel, VentasTmp &tmp, double f2, LibroListado &libro,
    ContextoListado &contexto)
{
    const auto fecha = [](const std::optional<QDate> &d) {
        return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };
    LibroFamiliaArticulo hoja(libro);
    hoja.unidadesEnteras = true;
    hoja.nota(QStringLiteral("Nota: Importes sin IVA."));
    hoja.encabeza({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + fecha(sel.fechaIni) + QStringLiteral(" al: ")
            + fecha(sel.fechaFin),
        8 });
    return hoja.vuelca(tmp, f2, true, true, contexto);
}

} // namespace

Status VentasFamiliaTurnoExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    // The sheet's VAT figure is the first department box's, whichever departments are listed.
    const std::optional<int> dpto = DepartamentoDelIva(sel);
    if (!dpto)
        return {};
    const auto seleccion = SeleccionVentas::de(sel, ListadoVentas::FamiliaTurno);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);

    std::vector<Linea> lineas;
    VentasTmp tmp;
    Status fallo;
    const auto importe = [&](const QVariant &v) { return ImporteLeido(v, fallo); };
    const Status leido = seleccion->lee(
        contexto.db(), kColumnasVentas, kGrupoVentas,
        [&](const platform::RowView &r) {
            Linea l;
            l.departamento = r.value(0).toInt();
            l.familia = r.value(1).toString();
            l.descripcion = r.value(4).toString();
            l.desc = r.value(5).toString();
            l.importe = importe(r.value(7));
            l.combinado = importe(r.value(8));
            if (!r.isNull(9))
                l.precioCoste = importe(r.value(9));
            FilaVentasTmp &f = l.fila;
            f.codFamilia = r.value(2).toInt();
            f.codArticulo = r.value(3).toInt();
            f.descFamilia = LimpiaCadenaComas(l.familia);
            // The line's own text whenever it has one, empty or not.
            f.descArticulo = r.isNull(5) ? l.descripcion : l.desc;
            // Whole units, a half to the even neighbour.
            f.unidades = std::nearbyint(r.value(6).toDouble());
            f.dto = r.value(10).toDouble();
            f.turno = r.value(11).toString();
            f.lineas = r.value(12).toLongLong();
            // Per line, as sold: the units above are rounded for the sheet.
            f.cobrado = CobradoSinCombinado(r.value(13), l.combinado, r.value(6).toDouble(), f.dto);
            lineas.push_back(std::move(l));
            return fallo.ok();
        },
        kColumnasCombinados, kGrupoCombinados,
        [&](const platform::RowView &r) {
            FilaVentasTmp f;
            f.codFamilia = r.value(0).toInt();
            f.codArticulo = r.value(1).toInt();
            f.descFamilia = r.value(2).toString();
            f.descArticulo = r.value(3).toString();
            f.unidades = r.value(4).toDouble();
            f.total = importe(r.value(5));
            // A mixer without a cost costs 0.
            f.coste = importe(r.value(6));
            f.turno = r.value(7).toString();
            f.lineas = r.value(8).toLongLong();
            tmp.anade(std::move(f));
            return fallo.ok();
        });
    if (!leido.ok())
        return leido;
    if (!fallo.ok())
        return fallo;
    if (lineas.empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    const auto f1 = data::DevuelveIva(departamentoPrimera(lineas), false);
    if (!f1.ok())
        return Status::failureOf(f1);
    const auto f2 = data::DevuelveIva(*dpto, false);
    if (!f2.ok())
        return Status::failureOf(f2);

    const int total = int(lineas.size());
    contexto.progreso(total, 1);
    tmp.reserva(tmp.filas().size() + lineas.size());
    for (int i = 0; i < total; ++i) {
        Linea &l = lineas[size_t(i)];
        FilaVentasTmp &f = l.fila;
        f.total = precioUnidad(l, *f1);
        f.media = f.unidades < 1 ? f.total.redondea(2) : f.total.divide(f.unidades, 2);
        // The amount the sheet shows: the rows' lines at that price net once over them all by
        // the sheet's figure.
        f.bruto = f.total;
        f.fNeto = *f2 > 1 ? *f2 : 1;
        f.coste
            = l.precioCoste && *l.precioCoste > Importe() ? l.precioCoste->redondea(2) : Importe();
        tmp.anade(std::move(f));
        contexto.progreso(total, i + 1);
    }
    lineas.clear();

    LibroListado *libro = contexto.libro(kTitulo);
    return libro ? escribe(sel, tmp, *f2, *libro, contexto) : Status();
}

} // namespace kuz::stats
