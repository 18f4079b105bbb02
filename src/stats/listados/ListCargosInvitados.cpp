/*
 * Lists the lines charged as invitations by family and dish. ListCargosInvitados() prepares the
 * condition, the format and the figures of a line, and ListaLineas() carries out the run with
 * them. LeeLineas() brings equal lines as one row with a count and sorts the rows in memory.
 * ListaLineas() then goes over them twice, first for the VAT figures and the euro amounts to be
 * netted together, then to write them; both passes use the same row indexes, so the vector must
 * not change order in between.
 */
#include "stats/listados/ListCargosInvitados.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace cargos_invitados_interno {

// LeeLineas() reads these columns by position, 0 to 9, so a change of order here must be made
// there too. Every column but the count must also be in kGrupo.
const QString kColumnas = QStringLiteral(
    "Familia, Descripcion, \"Desc\", Departamento, Unidades, MiTotal, Moneda, PrecioCoste, Tipo, "
    "COUNT(*)");
const QString kGrupo = QStringLiteral(
    "GROUP BY Familia, Descripcion, \"Desc\", Departamento, Unidades, MiTotal, Moneda, "
    "PrecioCoste, Tipo");

// With `f` 1.10, a euro line of 11.00 gives 10.00. The test for above 1 also keeps a figure of 0
// from being used as a divisor.
Importe ImporteLinea(const LineaCargo &l, double f)
{
    if (l.moneda == QLatin1String("PTA"))
        return l.miTotal.divide(kPesetasEuro, 0);
    if (l.moneda != QLatin1String("EUR"))
        return {};
    return f > 1 ? l.miTotal.divide(f, 2) : l.miTotal;
}

Result<std::vector<LineaCargo>> LeeLineas(ContextoListado &contexto, const CondicionSql &condicion)
{
    using R = Result<std::vector<LineaCargo>>;
    std::vector<LineaCargo> lineas;
    // Collects a failure to read an amount inside the callback, which then returns false to stop
    // the visit. It is checked apart from the visit's own status, so a list cut short is never
    // returned as complete.
    Status fallo;
    const auto texto = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    const Status st = contexto.db().visit(QStringLiteral("SELECT ") + kColumnas
            + QStringLiteral(" FROM Base_Esta") + condicion.donde() + QLatin1Char(' ') + kGrupo,
        condicion.valores, [&](const platform::RowView &r) {
            LineaCargo l;
            l.familia = texto(r.value(0)).trimmed();
            l.descripcion = texto(r.value(1)).trimmed();
            // A Null stays apart from an empty text or a zero: `desc`, `precioCoste` and `tipo`
            // are left without a value.
            if (!r.isNull(2))
                l.desc = r.value(2).toString();
            l.departamento = r.value(3).toInt();
            l.unidades = r.value(4).toDouble();
            l.miTotal = ImporteLeido(r.value(5), fallo);
            l.moneda = texto(r.value(6)).trimmed();
            if (!r.isNull(7))
                l.precioCoste = ImporteLeido(r.value(7), fallo);
            if (!r.isNull(8))
                l.tipo = r.value(8).toInt();
            l.lineas = r.value(9).toLongLong();
            lineas.push_back(std::move(l));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // The statement has no ORDER BY, so the engine may return the groups in any order. Kind and
    // currency come last because rows may differ in them alone; a row without a kind sorts before
    // one with it.
    std::stable_sort(lineas.begin(), lineas.end(), [&](const LineaCargo &a, const LineaCargo &b) {
        if (const int c = VentasTmp::comparaLineaArticulo(a, b))
            return c < 0;
        if (a.tipo != b.tipo)
            return a.tipo < b.tipo;
        return VentasTmp::comparaTexto(a.moneda, b.moneda) < 0;
    });
    return lineas;
}

Status ListaLineas(ContextoListado &contexto, const CondicionSql &condicion, const QString &titulo,
    const FormatoFamiliaArticulo &formato,
    const std::function<ListadoFamiliaArticulo::Cifras(const LineaCargo &, double f)> &cifras)
{
    auto lineas = LeeLineas(contexto, condicion);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // No rows is not a failure: the notice is given and the status is ok.
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // Each line's department gives its VAT figure, asked of the database once per department.
    data::lectura::LecturasRepetidas departamentos({ QStringLiteral("Departamentos") });
    const int total = int(lineas->size());
    std::vector<double> figuras(lineas->size());
    // The euro rows' amounts are their shares of the net of them all (NetoLineas), so that they
    // add up to the families and the totals.
    NetoLineas netos;
    for (int i = 0; i < total; ++i) {
        const LineaCargo &l = (*lineas)[size_t(i)];
        const auto f = data::DevuelveIva(l.departamento, false);
        if (!f.ok())
            return Status::failureOf(f);
        figuras[size_t(i)] = *f;
        // The amount goes in for all the equal lines at once: a row of 3 lines at 2.50 adds 7.50.
        // The row's index says whose share it is.
        if (l.moneda == QLatin1String("EUR"))
            netos.anade(size_t(i), l.miTotal * l.lineas, *f);
    }
    std::vector<Importe> importes = netos.netos();
    // Gives every row index a place, whatever length netos() returned. Places added here hold a
    // default amount, and rows in other currencies do not read theirs.
    importes.resize(lineas->size());
    ListadoTexto &texto = contexto.texto(titulo, true);
    ListadoFamiliaArticulo cuerpo(texto, formato);
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaCargo &l = (*lineas)[size_t(i)];
        const double f = figuras[size_t(i)];
        // For a euro row, figure 1 from `cifras` is replaced by its net share; for another
        // currency it is multiplied by the count.
        ListadoFamiliaArticulo::Cifras c = cifras(l, f);
        // The amount is the row's lines together.
        c[1] = l.moneda == QLatin1String("EUR") ? importes[size_t(i)] : c[1] * l.lineas;
        // Figure 1 already covers all the row's lines, while the others are still those of one
        // line, so the count goes along as its own argument.
        cuerpo.fila({ l.familia, l.descripcion }, c, l.lineas, l.desc, 1);
        contexto.progreso(total, i + 1);
    }
    cuerpo.cierra();
    return texto.entrega();
}

} // namespace cargos_invitados_interno

namespace {

using namespace cargos_invitados_interno;

const QString kTitulo = QStringLiteral("INVITACIONES CARGOS EN FACTURA");

} // namespace

Status ListCargosInvitados(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return {};
    using C = CampoEstadistica;
    auto leida = CondicionEstadistica(
        sel, C::RangoDepartamentos | C::Periodo | C::FamiliaCodigo | C::SoloConBase);
    if (!leida.ok())
        return Status::failureOf(leida);
    CondicionSql condicion = *leida;
    // The invitation mark is always there, with or without the window's conditions.
    condicion.sql = condicion.sql.isEmpty() ? QStringLiteral("TipoCargo = ?")
                                            : condicion.sql + QStringLiteral(" AND TipoCargo = ?");
    // The TipoCargo mark ends the condition, so its value must be the last one.
    condicion.valores << QStringLiteral("I");
    FormatoFamiliaArticulo formato = FormatoPlatos(CampoFamiliaArticulo::Forma::Cuenta);
    formato.media = FormatoFamiliaArticulo::Media::UnaUnidadAlMenos;
    formato.entera = 0;
    // The order is units, amount, cost; ListaLineas() relies on the amount being at index 1. Units
    // that cannot be converted count as a default amount instead of stopping the listing.
    return ListaLineas(contexto, condicion, kTitulo, formato, [](const LineaCargo &l, double f) {
        return ListadoFamiliaArticulo::Cifras { Importe::fromDouble(l.unidades).valueOr(Importe()),
            ImporteLinea(l, f), CosteLinea(l.precioCoste, l.unidades, l.moneda, f) };
    });
}

} // namespace kuz::stats
