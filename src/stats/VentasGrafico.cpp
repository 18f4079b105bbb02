/*
 * Turns a department's sales lines into the text rows of the daily and yearly charts. The two sp
 * functions run one query through ventasPorFecha, which adds each date's total into a weekday or
 * month bucket and returns one named column per bucket. Separately, the Prepara functions lay out
 * rows at "0" and the Llena functions copy the columns into them by name, so a grid must be
 * prepared before it is filled.
 */
#include "stats/VentasGrafico.h"

#include "platform/core/Clock.h"

#include <array>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

namespace {

// These names both label the prepared rows and serve as the key llena matches on, so a spelling
// changed elsewhere would leave its row at "0".
const std::array<const char *, 7> kDias
    = { "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado", "Domingo" };
// The labels a filled row takes.
const std::array<const char *, 7> kDiasLlenos
    = { "Lunes", "Martes", "Miercoles", "Jueves", "Viernes", "Sabado", "Domingo" };
const std::array<const char *, 12> kMeses
    = { "Ene", "Feb", "Mar", "Abr", "May", "Jun", "Jul", "Ago", "Sep", "Oct", "Nov", "Dic" };

// The department's sales of each business date in the range, added into `cubo(fecha)`.
template <size_t N, typename Cubo>
Result<std::vector<ColumnaVentas>> ventasPorFecha(platform::Db &db, int dpto, const QDate &desde,
    const QDate &hasta, const std::array<const char *, N> &nombres, Cubo cubo)
{
    // Starts at zero for every bucket, so an empty or reversed date range succeeds with N columns
    // of zero.
    std::array<Importe, N> sumas {};
    Status fallo;
    const auto st
        = db.visit(QStringLiteral("SELECT FechaHotel, SUM(Unidades * Importe) FROM TiraZ WHERE "
                                  "Departamento = ? AND FechaHotel >= ? AND FechaHotel <= ? "
                                  "GROUP BY FechaHotel"),
            { dpto, desde, hasta }, [&](const platform::RowView &r) {
                const QDate dia = platform::Db::toDate(r.value(0));
                auto v = Importe::fromVariant(r.value(1), Importe());
                // The row callback can only return a bool, so an unreadable amount is kept in
                // `fallo` and turned into the function's failure after the visit.
                if (!v.ok()) {
                    fallo = Status::failureOf(v);
                    return false;
                }
                // An invalid QDate has weekday and month 0, and the bucket index 0 - 1 would wrap
                // round to a huge size_t. Dates sharing a bucket add up: two Mondays of 100 and 50
                // give "Lunes" 150.
                if (dia.isValid())
                    sumas[cubo(dia)] += *v;
                return true;
            });
    if (!st.ok())
        return Result<std::vector<ColumnaVentas>>::failureOf(st);
    if (!fallo.ok())
        return Result<std::vector<ColumnaVentas>>::failureOf(fallo);
    std::vector<ColumnaVentas> out;
    for (size_t i = 0; i < N; ++i)
        out.push_back({ QString::fromUtf8(nombres[i]), sumas[i] });
    return out;
}

// Rows whose label is the column's name; `llenas` relabels a filled row.
template <size_t N>
void llena(GraficoFilas &g, const std::vector<ColumnaVentas> &columnas,
    const std::array<const char *, N> &nombres, const std::array<const char *, N> &llenas)
{
    // The size check drops columns that have no row, so a grid that was never prepared stays
    // empty. Zero columns are written too, so their rows are relabelled as well.
    for (const ColumnaVentas &c : columnas)
        for (size_t i = 0; i < N; ++i)
            if (c.nombre == QString::fromUtf8(nombres[i]) && qsizetype(i) < g.valores.size()) {
                g.etiquetas[qsizetype(i)] = QString::fromUtf8(llenas[i]);
                g.valores[qsizetype(i)] = c.ventas.toString();
            }
}

template <size_t N>
void prepara(GraficoFilas &g, const QString &titulo, const std::array<const char *, N> &nombres)
{
    g.leyendaVisible = false;
    g.titulo = titulo;
    g.etiquetas.clear();
    g.valores.clear();
    for (const char *n : nombres) {
        g.etiquetas << QString::fromUtf8(n);
        g.valores << QStringLiteral("0");
    }
}

} // namespace

Result<std::vector<ColumnaVentas>> spCalculaVentasDiario(
    platform::Db &db, int pCodDpto, const QDate &pFechaInicio, const QDate &pFechaFinal)
{
    // Qt numbers Monday 1 to Sunday 7, so a Wednesday gives index 2, "Miércoles".
    return ventasPorFecha(db, pCodDpto, pFechaInicio, pFechaFinal, kDias,
        [](const QDate &d) { return size_t(d.dayOfWeek() - 1); });
}

Result<std::vector<ColumnaVentas>> spCalculaVentasMensual(platform::Db &db, int pCodDpto)
{
    const int anio = platform::Clock::today().year();
    // Both ends are inclusive, so 31 December counts; a date in March goes to index 2, "Mar".
    return ventasPorFecha(db, pCodDpto, QDate(anio, 1, 1), QDate(anio, 12, 31), kMeses,
        [](const QDate &d) { return size_t(d.month() - 1); });
}

void PreparaGraficoDiario(GraficoFilas &g, const QString &nombreDpto)
{
    prepara(g, QStringLiteral("Ventas Diarias Dpto: ") + nombreDpto, kDias);
}

void PreparaGraficoAnual(GraficoFilas &g, const QString &nombreDpto)
{
    prepara(g, QStringLiteral("Ventas Mensual Dpto: ") + nombreDpto, kMeses);
}

void LlenaGraficoDiario(GraficoFilas &g, const std::vector<ColumnaVentas> &columnas)
{
    llena(g, columnas, kDias, kDiasLlenos);
    g.leyenda = QStringLiteral("Ventas Diarias");
}

void LlenaGraficoAnual(GraficoFilas &g, const std::vector<ColumnaVentas> &columnas)
{
    llena(g, columnas, kMeses, kMeses);
    g.leyenda = QStringLiteral("Ventas Total");
}

} // namespace kuz::stats
