/*
 * Lists the invitation lines of the selection by family and article, as text or as a workbook. The
 * selection becomes an SQL condition, the lines are read and sorted, and their units, cost and net
 * amount are worked out for all of them at once before the first line is written. From there on
 * lines and figures are two vectors matched by position, so no step may reorder one without the
 * other. A selection that yields no condition, or a workbook that is not to be had, ends quietly
 * with a good status, and an empty result with a notice.
 */
#include "stats/listados/VentasTicketsInvitacion.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/CondicionInvitacionDpto.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroFamiliaArticulo.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/VentasTmp.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace tickets_invitacion_interno {

// lee reads these columns by position and puts the condition between this text and kOrden, so
// neither may carry a condition of its own.
const QString kSentencia = QStringLiteral(
    "SELECT Departamento, Familia, Descripcion, codigo, categoria, Unidades, MiTotal, "
    "PrecioCoste FROM Base_Esta");
const QString kOrden = QStringLiteral(" ORDER BY ID");

// Leaves `importe` at its default: the net amount is not worked out line by line, and cifrasNetas
// fills it in. Units that do not convert count as zero.
CifrasInvitacion cifras(const LineaInvitacion &l, double f)
{
    CifrasInvitacion c;
    c.unidades = Importe::fromDouble(l.unidades).valueOr(Importe());
    // The listing's cost has no currency of its own: the line's euros.
    c.coste = CosteLinea(l.precioCoste, l.unidades, QStringLiteral("EUR"), f);
    return c;
}

Result<std::vector<CifrasInvitacion>> cifrasNetas(const std::vector<LineaInvitacion> &lineas)
{
    using R = Result<std::vector<CifrasInvitacion>>;
    std::vector<CifrasInvitacion> c(lineas.size());
    NetoLineas netos;
    for (size_t i = 0; i < lineas.size(); ++i) {
        const auto f = data::DevuelveIva(lineas[i].departamento, false);
        if (!f.ok())
            return R::failureOf(f);
        c[i] = cifras(lineas[i], *f);
        netos.anade(i, lineas[i].miTotal, *f);
    }
    // Asked for once, after the loop has added the lines with their VAT figures. The index given
    // to anade is the line's own, so amount i belongs to line i.
    const std::vector<Importe> importes = netos.netos();
    for (size_t i = 0; i < importes.size(); ++i)
        c[i].importe = importes[i];
    return c;
}

Result<std::vector<LineaInvitacion>> lee(ContextoListado &contexto, const CondicionSql &condicion)
{
    using R = Result<std::vector<LineaInvitacion>>;
    std::vector<LineaInvitacion> lineas;
    Status fallo;
    // A null becomes an empty text, and the padding goes, so that one family or article padded in
    // two ways reads as one name.
    const auto texto
        = [](const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); };
    const Status st = contexto.db().visit(kSentencia + condicion.donde() + kOrden,
        condicion.valores, [&](const platform::RowView &r) {
            LineaInvitacion l;
            l.departamento = r.value(0).toInt();
            l.familia = texto(r.value(1));
            l.descripcion = texto(r.value(2));
            l.codigo = r.value(3).toInt();
            l.categoria = r.value(4).toInt();
            l.unidades = r.value(5).toDouble();
            // A value that cannot be read leaves its reason in `fallo`, and the visit stops after
            // this row; the rows gathered so far are then dropped, not listed in part.
            l.miTotal = ImporteLeido(r.value(6), fallo);
            // A null cost is not an error: the field keeps its default.
            if (!r.isNull(7))
                l.precioCoste = ImporteLeido(r.value(7), fallo);
            lineas.push_back(std::move(l));
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // Sorted before the figures are worked out, because cifrasNetas answers in the order it is
    // given.
    VentasTmp::ordenaFamiliaArticulo(lineas);
    return lineas;
}

FormatoFamiliaArticulo formato()
{
    using F = CampoFamiliaArticulo::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 3;
    // The last numbers point into the figures passed to cuerpo.fila: 0 the units, 1 the amount, 2
    // the cost. Media takes 1 and 0, amount by units: 12.00 over 4 units is 3.00.
    f.campos = { { QStringLiteral("Unidades"), 11, F::Cuenta, 0 },
        { QStringLiteral("Euros."), 11, F::Decimal, 1 },
        { QStringLiteral("Media"), 6, F::Decimal, 1, 0 } };
    // Only the totals show the cost, in a column no heading names.
    f.camposTotales = f.campos;
    f.camposTotales.push_back({ QStringLiteral("Coste"), 11, F::Decimal, 2 });
    f.entera = 0;
    f.largoRegla = 80;
    f.largoReglaTotales = 70;
    // Nothing in the selection names who invites: the label stands alone.
    f.lineaUltimoBloque
        = QByteArray("Invita: ") + ListadoTexto::fit(QString(), QStringLiteral("I"), 60) + ' ';
    return f;
}

} // namespace tickets_invitacion_interno

namespace {

using namespace tickets_invitacion_interno;

const QString kTitulo = QStringLiteral("VENTAS POR PLATOS (Familias) (Solo Invitaciones)");

QString fechaCorta(const std::optional<QDate> &d)
{
    return d ? ListadoTexto::fecha(*d) : QString();
}

Status libro(const SeleccionEstadistica &sel, ContextoListado &contexto,
    const std::vector<LineaInvitacion> &lineas)
{
    LibroListado *l = contexto.libro(kTitulo);
    if (!l)
        return {};
    LibroFamiliaArticulo hoja(*l, LibroFamiliaArticulo::Forma::SinTotales);
    hoja.unidadesEnteras = true;
    CabeceraLibro cabecera { platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ") + fechaCorta(sel.fechaIni) + QStringLiteral(" al: ")
            + fechaCorta(sel.fechaFin),
        6 };
    cabecera.columnaMarca = LibroFamiliaArticulo::kColumnasSinTotales;
    hoja.encabeza(cabecera);
    const auto netas = cifrasNetas(lineas);
    if (!netas.ok())
        return Status::failureOf(netas);
    const int total = int(lineas.size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaInvitacion &x = lineas[size_t(i)];
        const CifrasInvitacion &c = (*netas)[size_t(i)];
        AporteLibro a;
        // The sheet takes the units as read, while the text form takes them converted to Importe.
        a.unidades = x.unidades;
        a.importe = c.importe;
        a.coste = c.coste;
        a.codArticulo = x.codigo;
        a.codFamilia = x.categoria;
        hoja.agrega(x.familia, x.descripcion, a);
        contexto.progreso(total, i + 1);
    }
    hoja.termina();
    const auto abierto = l->guardaYAbre();
    return abierto.ok() ? Status() : Status::failureOf(abierto);
}

} // namespace

Status VentasTicketsInvitacion(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using C = CampoEstadistica;
    const auto todo = CondicionInvitacionDpto(sel,
        C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo | C::FamiliaCodigo
            | C::SoloConBase,
        3);
    if (!todo.ok())
        return Status::failureOf(todo);
    // Two levels: a failed result carries an error, while a good one without a condition means
    // there is nothing to list.
    if (!todo->has_value())
        return {};
    // Every line asks for its department's VAT figure: read once.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    const auto lineas = lee(contexto, **todo);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // Any destination other than a workbook goes on below as text.
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return libro(sel, contexto, *lineas);

    ListadoTexto &texto = contexto.texto(kTitulo, true);
    ListadoFamiliaArticulo cuerpo(texto, formato());
    const auto netas = cifrasNetas(*lineas);
    if (!netas.ok())
        return Status::failureOf(netas);
    const int total = int(lineas->size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const LineaInvitacion &l = (*lineas)[size_t(i)];
        const CifrasInvitacion &c = (*netas)[size_t(i)];
        cuerpo.fila({ l.familia, l.descripcion }, { c.unidades, c.importe, c.coste });
        contexto.progreso(total, i + 1);
    }
    // The closing part belongs to the same text, so it has to come before entrega.
    cuerpo.cierra();
    return texto.entrega();
}

} // namespace kuz::stats
