/*
 * Groups the closed documents by hour into tables, covers and net amounts, and writes them as a
 * workbook with a row per hour and a summary below. The text listing uses the same `documentos`
 * and `porHoras`: the first reads and gives the notice when there is nothing, the second groups
 * and hands each hour to a callback, so each form supplies only its condition fields and its way
 * of writing. The documents have to arrive ordered by hour, because the grouping looks no further
 * back than the last hour.
 */
#include "stats/listados/VentasComensalesHorasExcel.h"

#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ImporteLeido.h"
#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"
#include "stats/listado/NetoLineas.h"
#include "stats/listado/ResumenComensales.h"
#include "stats/listado/SeleccionEstadistica.h"

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace comensales_horas_interno {

const QString kColumnas = QStringLiteral(
    "SELECT Hora, Departamento, SumaDeMiTotal, SumaDeMiComida, SumaDeMiBebida, Dto, Comensales, "
    "SumaDeMiCobrado, SumaDeMiComidaCobrada, SumaDeMiBebidaCobrada FROM Hora");
// The hour must lead: in any other order porHoras would open several groups for the same hour.
const QString kOrden = QStringLiteral(" ORDER BY Hora, Departamento, N_Tiquet, Albaran");

Result<std::vector<DocumentoHora>> lee(ContextoListado &contexto, const CondicionSql &condicion)
{
    using R = Result<std::vector<DocumentoHora>>;
    std::vector<DocumentoHora> documentos;
    Status fallo;
    const Status st = contexto.db().visit(
        kColumnas + condicion.donde() + kOrden, condicion.valores, [&](const platform::RowView &r) {
            DocumentoHora d;
            d.hora = r.value(0).toInt();
            d.departamento = r.value(1).toInt();
            // The numbers are positions in `kColumnas`: the sums start at 2, the discount is at 5
            // and the charged sums start at 7. They have to change together with the column list.
            const ImportesDocumento i = ImportesCobrados(r, 2, 5, 7, fallo);
            d.total = i.total;
            d.comida = i.comida;
            d.bebida = i.bebida;
            d.dto = i.dto;
            d.comensales = r.value(6).toLongLong();
            documentos.push_back(d);
            return fallo.ok();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.ok())
        return R::failureOf(fallo);
    return documentos;
}

// The end is the next hour and does not wrap: 9 gives "09-10" and 23 gives "23-24".
QString etiquetaHora(int hora)
{
    return QStringLiteral("%1-%2")
        .arg(hora, 2, 10, QLatin1Char('0'))
        .arg(hora + 1, 2, 10, QLatin1Char('0'));
}

namespace {

// Each document's VAT divisor, by its department (1 at or below 1), asked once a department.
class DivisoresIva
{
public:
    Result<double> de(int departamento)
    {
        for (const auto &[d, f] : m_vistos)
            if (d == departamento)
                return f;
        const auto iva = data::DevuelveIva(departamento, false);
        if (!iva.ok())
            return iva;
        // A figure of 1.10 takes the VAT out of 11.00 and leaves 10.00. One at or below 1 must not
        // divide: by 0.10 the amount would grow tenfold.
        const double f = *iva > 1 ? *iva : 1;
        m_vistos.emplace_back(departamento, f);
        return f;
    }

private:
    std::vector<std::pair<int, double>> m_vistos;
};

} // namespace

Result<std::vector<DocumentoHora>> documentos(
    const SeleccionEstadistica &sel, CamposEstadistica campos, ContextoListado &contexto)
{
    using R = Result<std::vector<DocumentoHora>>;
    SeleccionEstadistica propia = sel;
    // Set on a copy, so the caller's selection keeps its own value for the headings and dates it
    // still prints.
    propia.diaActual = false; // the closed documents, by business date
    const auto condicion = CondicionEstadistica(propia, campos);
    if (!condicion.ok())
        return R::failureOf(condicion);
    auto leidos = lee(contexto, *condicion);
    if (leidos.ok() && leidos->empty())
        contexto.avisoSinDatos();
    return leidos;
}

// Works in two loops: the first counts tables and covers and collects the amounts, the second
// hands over the finished hours. A failed VAT lookup therefore returns before any callback has
// run.
Result<CifrasComensales> porHoras(const std::vector<DocumentoHora> &documentos,
    ContextoListado &contexto, const std::function<void(int, const CifrasComensales &)> &hora)
{
    using R = Result<CifrasComensales>;
    DivisoresIva divisores;
    // Each hour's food, drink and other as charged, less their discount: three rows of the net.
    std::vector<CifrasComensales> horas;
    std::vector<int> etiquetas;
    NetosComensales netos;
    const int total = int(documentos.size());
    contexto.progreso(total, 1);
    for (int i = 0; i < total; ++i) {
        const DocumentoHora &d = documentos[size_t(i)];
        const auto f = divisores.de(d.departamento);
        if (!f.ok())
            return R::failureOf(f);
        // `etiquetas` and `horas` grow together, so one index serves both. Documents at 13, 13 and
        // 14 give two groups, with 2 tables and 1. The empty test has to come first, as there is
        // no last element yet.
        if (etiquetas.empty() || etiquetas.back() != d.hora) {
            etiquetas.push_back(d.hora);
            horas.emplace_back();
        }
        CifrasComensales &grupo = horas.back();
        ++grupo.mesas;
        grupo.comensales += d.comensales;
        netos.anade(horas.size() - 1, d.total, d.comida, d.bebida, d.dto, *f);
        contexto.progreso(total, i + 1);
    }
    // The amounts reach the groups only here, once every document is in. Calling back from the
    // first loop would show hours with tables and covers but no amounts.
    netos.reparte(horas.size(), [&](size_t h) -> CifrasComensales & { return horas[h]; });
    CifrasComensales totales;
    for (size_t h = 0; h < horas.size(); ++h) {
        const CifrasComensales &grupo = horas[h];
        hora(etiquetas[h], grupo);
        // Summed from the same group figures the callback received, so the totals agree with the
        // hours as written.
        totales += grupo;
    }
    return totales;
}

} // namespace comensales_horas_interno

namespace {

using namespace comensales_horas_interno;

constexpr int kAnchura = 6;
const QString kTitulo = QStringLiteral("VENTAS X COMENSALES Y HORAS");

void filaHora(LibroListado &libro, int fila, int hora, const CifrasComensales &c)
{
    libro.texto(fila, 1, etiquetaHora(hora));
    libro.numero(fila, 2, double(c.mesas));
    libro.numero(fila, 3, double(c.comensales));
    libro.importe(fila, 4, c.total);
    libro.importe(fila, 5, c.comida);
    libro.importe(fila, 6, c.bebida);
}

} // namespace

Status VentasComensalesHorasExcel(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    using C = CampoEstadistica;
    const auto leidos
        = documentos(sel, C::RangoDepartamentos | C::Periodo | C::Habitacion, contexto);
    if (!leidos.ok())
        return Status::failureOf(leidos);
    if (leidos->empty())
        return {};
    LibroListado *libro = contexto.libro(kTitulo);
    // No workbook to write to ends the run without a failure.
    if (!libro)
        return {};
    libro->cabecera({ platform::Clock::today(), kTitulo,
        QStringLiteral("Dpto  Del: ") + sel.txtDptoIni + QStringLiteral(" al: ") + sel.txtDptoFin,
        QStringLiteral("Fecha Del: ")
            + (sel.fechaIni ? ListadoTexto::fecha(*sel.fechaIni) : QString())
            + QStringLiteral(" al: ")
            + (sel.fechaFin ? ListadoTexto::fecha(*sel.fechaFin) : QString()),
        kAnchura });
    libro->encabezados(
        { QStringLiteral("Hora"), QStringLiteral("Mesas"), QStringLiteral("Pax's"),
            QStringLiteral("Euros"), QStringLiteral("Comida"), QStringLiteral("Bebida") },
        kAnchura);
    // The callback raises this before each write, so the first hour goes right under the headings
    // and the summary can start at the row after the last hour.
    int fila = LibroListado::kFilaEncabezados;
    const auto totales = porHoras(*leidos, contexto,
        [&](int hora, const CifrasComensales &c) { filaHora(*libro, ++fila, hora, c); });
    if (!totales.ok())
        return Status::failureOf(totales);
    ResumenComensales(*totales, sel.fechaIni.value_or(QDate()), sel.fechaFin.value_or(QDate()))
        .escribe(*libro, fila + 1);
    const auto abierto = libro->guardaYAbre();
    if (!abierto.ok())
        return Status::failureOf(abierto);
    return {};
}

} // namespace kuz::stats
