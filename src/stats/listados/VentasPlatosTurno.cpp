/*
 * Prints the dishes sold by shift and family as text, or hands the request to the family workbook
 * when a workbook is asked for. The selection becomes a statement, lee turns its grouped rows into
 * sorted lines, NetoLineas shares out their net amounts, and ListadoFamiliaArticulo writes them in
 * the layout that formato describes. Two orders must agree: the columns of kColumnas with the
 * indexes read in lee, and the figures passed to cuerpo.fila with the numbers used in formato. In
 * the text listing, a failed read or VAT lookup ends the run before any output is begun.
 */
#include "stats/listados/VentasPlatosTurno.h"

#include "data/lookups/Departamentos.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listado/VentasTmp.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"
#include "stats/listados/VentasPlatosTarifa.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace platos_turno_interno {

// Equal lines come as one row with their count.
const QString kColumnas = QStringLiteral(
    "Turno, Orden, Familia, Descripcion, \"Desc\", Departamento, Unidades, MiTotal, "
    "PrecioCoste, Moneda, COUNT(*), Dto, MiCobrado");
// Repeats the columns of kColumnas except COUNT(*). A column added to one belongs in the other
// too, and in kColumnas it goes at the end, since lee reads by position.
const QString kGrupo = QStringLiteral(
    "GROUP BY Turno, Orden, Familia, Descripcion, \"Desc\", Departamento, Unidades, MiTotal, "
    "PrecioCoste, Moneda, Dto, MiCobrado");

// A factor of 1 or less leaves the amount whole. Above 1 it is divided and rounded to two
// decimals: 11.00 at 1.10 gives 10.00.
CifrasTurno cifras(const LineaTurno &l, double f)
{
    CifrasTurno c;
    c.unidades = Importe::fromDouble(l.unidades).valueOr(Importe());
    c.importe = f > 1 ? l.miTotal.divide(f, 2) : l.miTotal;
    c.coste = CosteLinea(l.precioCoste, l.unidades, l.moneda);
    // Only euro and peseta costs give a unit cost, pesetas converted first. In another currency,
    // or with no cost price, it stays empty and the caller keeps the one the dish already had.
    if (l.precioCoste) {
        if (l.moneda == QLatin1String("EUR"))
            c.costeUnidad = *l.precioCoste;
        else if (l.moneda == QLatin1String("PTA"))
            c.costeUnidad = l.precioCoste->divide(kPesetasEuro);
    }
    return c;
}

FormatoFamiliaArticulo formato()
{
    using C = CampoFamiliaArticulo;
    using F = C::Forma;
    FormatoFamiliaArticulo f;
    f.cifras = 4; // units, amount, cost, the dish's unit cost
    const C unidades { .encabezado = QStringLiteral("Unidades"), .forma = F::Cuenta };
    const C euros { .encabezado = QStringLiteral("Euros."), .cifra = 1 };
    // Figure 1 over figure 0, the amount by the units: 25.00 for 10 units averages 2.50.
    const C media { .encabezado = QStringLiteral("Media"), .ancho = 6, .cifra = 1, .divisor = 0 };
    const C coste { .encabezado = QStringLiteral("Coste"), .cifra = 2 };
    // The headings are wider than their fields: "Coste Uni." shows cut to nine.
    const C costeUnidad {
        .encabezado = QStringLiteral("Coste Uni."), .ancho = 6, .cifra = 3, .anchoEncabezado = 9
    };
    // Figure 2 over figure 1, the cost by the amount: 3.00 of cost on 10.00 sold is 0.30. The
    // amount can be zero, hence the condition on the division.
    const C ratio { .encabezado = QStringLiteral("Ratio"),
        .ancho = 6,
        .cifra = 2,
        .divisor = 1,
        .divide = C::Divide::NoCero,
        .omiteSinDividir = true,
        .anchoEncabezado = 9 };
    C mediaBloque = media;
    mediaBloque.formaSinDividir = F::Cuenta;
    f.campos = { unidades, euros, media, coste, costeUnidad, ratio };
    f.camposBloque = { unidades, euros, mediaBloque, coste, costeUnidad, ratio };
    // The totals share these four fields. Unit cost is left out because it is the latest value
    // seen for one dish, not a sum, and means nothing across dishes.
    f.camposUltimo = { unidades, euros, media, coste };
    f.camposUltimoBloque = f.camposUltimo;
    f.camposTotales = f.camposUltimo;
    FormatoFamiliaArticulo::Nivel turno { QStringLiteral("Turno: "), 54,
        FormatoFamiliaArticulo::Nivel::Forma::Total, 1, 50 };
    // Shift outside, family inside: the same order as the keys passed to cuerpo.fila.
    f.niveles = { turno, { QStringLiteral("Familia: "), 54 } };
    f.entera = 0;
    f.ultima = 3;
    return f;
}

} // namespace platos_turno_interno

namespace {

using namespace platos_turno_interno;

const QString kTitulo = QStringLiteral("VENTAS POR PLATOS (Turnos)");

// The lines of the selection in the listing's order, by code point on both engines; equal
// keys in a fixed order of the rest, so both engines add them alike.
Result<std::vector<LineaTurno>> lee(
    const SeleccionVentas &seleccion, ContextoListado &contexto, bool porOrden)
{
    using R = Result<std::vector<LineaTurno>>;
    std::vector<LineaTurno> lineas;
    // Set by ImporteLeido when an amount can't be read. The callback returns its state, so the
    // visit is told to stop at the first bad row.
    Status fallo;
    const auto importe = [&](const QVariant &v) { return ImporteLeido(v, fallo); };
    const auto texto = [](const QVariant &v) { return v.isNull() ? QString() : v.toString(); };
    const Status st = contexto.db().visit(seleccion.sentenciaVentas(kColumnas, kGrupo),
        seleccion.valoresVentas(), [&](const platform::RowView &r) {
            LineaTurno l;
            l.turno = texto(r.value(0)).trimmed();
            if (!r.isNull(1))
                l.orden = r.value(1).toInt();
            l.familia = texto(r.value(2)).trimmed();
            l.descripcion = texto(r.value(3)).trimmed();
            // A null stays an empty optional here, distinct from an empty text: only a line with
            // its own text passes a name to the body.
            if (!r.isNull(4))
                l.desc = r.value(4).toString();
            l.departamento = r.value(5).toInt();
            l.unidades = r.value(6).toDouble();
            l.miTotal = importe(r.value(7));
            if (!r.isNull(8))
                l.precioCoste = importe(r.value(8));
            l.moneda = texto(r.value(9)).trimmed();
            l.lineas = r.value(10).toLongLong();
            l.dto = r.value(11).toDouble();
            l.cobrado = CobradoLeido(r.value(12));
            lineas.push_back(std::move(l));
            return fallo.ok();
        });
    // The statement's own failure is reported first, then that of an amount the callback could not
    // read.
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    // Shift leads, so that each shift's lines stay together. The family's display order counts
    // only when listing by article and family.
    std::stable_sort(lineas.begin(), lineas.end(), [&](const LineaTurno &a, const LineaTurno &b) {
        if (const int c = VentasTmp::comparaTexto(a.turno, b.turno))
            return c < 0;
        if (porOrden && a.orden != b.orden)
            return a.orden < b.orden; // no order first
        if (const int c = VentasTmp::comparaLineaArticulo(a, b))
            return c < 0;
        return VentasTmp::comparaTexto(a.moneda, b.moneda) < 0;
    });
    return lineas;
}

} // namespace

Status VentasPlatosTurno(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    if (sel.destino.tipo == DestinoListado::Tipo::Libro)
        return VentasPlatosFamiliaExcel(sel, contexto);
    SeleccionEstadistica propia = sel;
    propia.diaActual = false; // always the closed lines, by business date
    // Blanks count as empty, and both boxes must be so: with just one filled, the range goes on as
    // typed.
    if (propia.porArticuloFamilia && propia.codIni.trimmed().isEmpty()
        && propia.codFin.trimmed().isEmpty()) {
        propia.codIni = QStringLiteral("0");
        propia.codFin = QStringLiteral("9999999");
        contexto.devuelve(propia);
    }
    const auto seleccion = SeleccionVentas::de(propia, ListadoVentas::Turnos);
    if (!seleccion.ok())
        return Status::failureOf(seleccion);
    auto lineas = lee(*seleccion, contexto, propia.porArticuloFamilia);
    if (!lineas.ok())
        return Status::failureOf(lineas);
    // Must come before the VAT lookup, which reads the first line. No data is a notice, not a
    // failure.
    if (lineas->empty()) {
        contexto.avisoSinDatos();
        return {};
    }
    // The first line's department gives the VAT factor of every line.
    const auto iva = data::DevuelveIva(lineas->front().departamento, false);
    if (!iva.ok())
        return Status::failureOf(iva);
    const double f = *iva;

    ListadoTexto &texto = contexto.texto(kTitulo, true);
    ListadoFamiliaArticulo cuerpo(texto, formato());
    const int total = int(lineas->size());
    contexto.progreso(total, 1);
    // Each row's lines as charged net together, the rows adding up to the total.
    NetoLineas netos;
    // The row's index is its key, so the results can be read back by row. What one line was
    // charged is multiplied by the equal lines it stands for: 10.00 less 10 per cent, three times,
    // enters as 27.00 before VAT is taken off.
    for (size_t i = 0; i < lineas->size(); ++i)
        netos.anade(i,
            Cobrado((*lineas)[i].cobrado, (*lineas)[i].miTotal, (*lineas)[i].dto)
                * (*lineas)[i].lineas,
            f);
    const std::vector<Importe> importes = netos.netos();
    // Carried from line to line of a dish and cleared when a new one starts. A line at cost 2.00
    // followed by one without cost still shows 2.00, but the next dish does not inherit it.
    Importe costeUnidad;
    for (int i = 0; i < total; ++i) {
        const LineaTurno &l = (*lineas)[size_t(i)];
        const QStringList claves { l.turno, l.familia, l.descripcion };
        if (cuerpo.nuevoArticulo(claves))
            costeUnidad = Importe();
        const CifrasTurno c = cifras(l, f);
        if (c.costeUnidad)
            costeUnidad = *c.costeUnidad;
        std::optional<QString> nombre;
        if (l.desc)
            nombre = *l.desc;
        // Units, amount, cost and unit cost, as formato numbers them. The amount is the row's
        // share from NetoLineas, not the line rounded alone, so that the rows add up to the total.
        cuerpo.fila(
            claves, { c.unidades, importes[size_t(i)], c.coste, costeUnidad }, l.lineas, nombre, 1);
        contexto.progreso(total, i + 1);
    }
    // Closes the body once the last row is in, before the text is delivered.
    cuerpo.cierra();
    return texto.entrega();
}

} // namespace kuz::stats
