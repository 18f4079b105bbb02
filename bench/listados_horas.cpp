// The listings by hour and by payment method over the benchmarks' year of 1,000,000 closed
// lines (four departments, about 100,000 documents, three shifts), every department, each
// beside its floor.
// VentasFormaPago: "VENTAS POR FORMA DE PAGO" of the year to a spool: printer;
// VentasFormaPagoFloor: its two bound statements (the payment methods, the tickets) read
// whole and bare.
// ProductosVendidosHoras: "VENTAS PRODUCTOS x HORAS" of the year's first month to a spool:
// printer; ProductosVendidosHorasFloor: its bound statement read whole and bare.
// Figures (means of 3, 84,932 lines of the first month; load average 2.6 at the start, 2.5 at
// the end; PostgreSQL local): SQLite 2,122 ms over 1,577 ms (1.35 x); PostgreSQL 800 ms over
// 542 ms (1.48 x).
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read; the jobs and lines of the listing. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool folder and workbooks.

#include "platform/db/Db.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ProductosVendidosHoras.h"
#include "stats/listados/VentasFormaPago.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;

bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    return test::abreAnoVentas(state, engine, QStringLiteral("listados_horas"), carpeta, kLineas);
}

// The payment methods' listing's floor: its two statements, read whole and bare.
void formaPagoSuelo(benchmark::State &state, Engine engine)
{
    using namespace forma_pago_interno;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasFormaPagoFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados"));
    const auto formas = condicionFormas(sel);
    const auto tiquets = condicionTiquets(sel);
    if (!formas.ok() || !tiquets.ok()) {
        state.SkipWithError(qPrintable(formas.ok() ? tiquets.error() : formas.error()));
        test::cierraTerminalListados();
        return;
    }
    QVariantList valoresFormas { 1 };
    valoresFormas += formas->valores;
    const QString sentencia = cobros_interno::sentenciaTiquets(*tiquets, false);
    qint64 filas = 0;
    for (auto _ : state) {
        filas = 0;
        Status st = ConexionBD().visit(
            QStringLiteral("SELECT IdCodFormaPago, Descripcion FROM Formas_Pago WHERE "
                           "IdDepartamento = ?")
                + formas->y(),
            valoresFormas, test::leeFilaBench(2, filas));
        if (st.ok())
            st = ConexionBD().visit(sentencia, tiquets->valores, test::leeFilaBench(16, filas));
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
    }
    state.counters["rows"] = double(filas);
    test::cierraTerminalListados();
}

// The listing of the year to the spool printer "Listados": one job a run.
void formaPago(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("VentasFormaPago"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")), VentasFormaPago);
    test::cierraTerminalListados();
}

// The first month of the year: every line of it by hour and ticket.
SeleccionEstadistica primerMes(const QString &destino)
{
    return test::seleccionAnoVentas(destino, test::AnoVentas::primerDia().addMonths(1).addDays(-1));
}

// The products-by-hour listing's floor: its statement, read whole and bare.
void productosHorasSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosVendidosHorasFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto sentencia
        = productos_horas_interno::Sentencia(primerMes(QStringLiteral("Listados")), false);
    if (!sentencia.ok()) {
        state.SkipWithError(qPrintable(sentencia.error()));
        test::cierraTerminalListados();
        return;
    }
    qint64 filas = 0;
    for (auto _ : state) {
        filas = 0;
        const Status st
            = ConexionBD().visit(sentencia->sql, sentencia->valores, test::leeFilaBench(10, filas));
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
    }
    state.counters["rows"] = double(filas);
    test::cierraTerminalListados();
}

// The listing of the first month to the spool printer "Listados": one job a run.
void productosHoras(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosVendidosHoras"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, primerMes(QStringLiteral("Listados;LPT1")), ProductosVendidosHoras);
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra = [engine](const std::string &nombre, auto f) {
            benchmark::RegisterBenchmark((nombre + test::motorBench(engine)).c_str(), f, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
        };
        registra("VentasFormaPagoFloor/", formaPagoSuelo);
        registra("VentasFormaPago/", formaPago);
        registra("ProductosVendidosHorasFloor/", productosHorasSuelo);
        registra("ProductosVendidosHoras/", productosHoras);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
