// The listings by hour and by payment method over the benchmarks' year of 1,000,000 closed
// lines (four departments, about 100,000 documents, three shifts), every department, each
// beside its floor.
// VentasFormaPago: "VENTAS POR FORMA DE PAGO" of the year to a spool: printer;
// VentasFormaPagoFloor: its two bound statements (the payment methods, the tickets) read
// whole and bare.
// VentasComensalesHorasExcel: the workbook "VENTAS X COMENSALES Y HORAS" of the year through
// the per-document view Hora, saved to disk (a fake xdg-open first on PATH);
// VentasComensalesHorasExcelFloor: its bound statement over Hora read whole and bare.
// ProductosVendidosHoras: "VENTAS PRODUCTOS x HORAS" of the year's first month to a spool:
// printer; ProductosVendidosHorasFloor: its bound statement read whole and bare.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read; the jobs and lines of the listing. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 10.9 at the
// start, 12.7 at the end; PostgreSQL local): VentasComensalesHorasExcel 5,645 ms over a floor of
// 5,424 ms on SQLite (1.04 x), 4,854 ms over 4,608 ms on PostgreSQL (1.05 x); the floor reads
// the year's 250,000 documents from Hora, which is where the time goes (grouping the lines).
// Medians of --benchmark_repetitions=3, the 15-core shared machine (PostgreSQL local):
// SQLite (load average 4.0 at the start, 2.7 at the end): VentasFormaPago 6,517 ms over a floor
// of 4,896 ms (1.33 x). PostgreSQL (load average 2.7 at the start and the end): VentasFormaPago
// 2,887 ms over 2,939 ms (0.98 x). Within 2 x its floor on both; the floor reads 250,007 rows.
// Under a load average of 11 to 21 the ratios were 1.40 x (SQLite) and 1.11 x (PostgreSQL).
// ProductosVendidosHoras, medians of 3 over the first month's 84,932 lines (load average 2.6
// at the start, 2.5 at the end): SQLite 2,122 ms over 1,577 ms (1.35 x); PostgreSQL 800 ms over
// 542 ms (1.48 x).

#include "platform/db/Db.h"
#include "stats/listado/CobrosFormaPago.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ProductosVendidosHoras.h"
#include "stats/listados/VentasComensalesHorasExcel.h"
#include "stats/listados/VentasFormaPago.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"

#include <QDir>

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
    test::corridasSuelo(state, [&](qint64 &filas) {
        Status st = ConexionBD().visit(
            QStringLiteral("SELECT IdCodFormaPago, Descripcion FROM Formas_Pago WHERE "
                           "IdDepartamento = ?")
                + formas->y(),
            valoresFormas, test::leeFilaBench(2, filas));
        if (st.ok())
            st = ConexionBD().visit(sentencia, tiquets->valores, test::leeFilaBench(23, filas));
        return st;
    });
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

// The covers workbook's floor: its one statement over the hour view, read whole and bare.
void comensalesSuelo(benchmark::State &state, Engine engine)
{
    using namespace comensales_horas_interno;
    using C = CampoEstadistica;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasComensalesHorasExcelFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("<< Excel >>"));
    const auto condicion
        = CondicionEstadistica(sel, C::RangoDepartamentos | C::Periodo | C::Habitacion);
    if (!condicion.ok()) {
        state.SkipWithError(qPrintable(condicion.error()));
        test::cierraTerminalListados();
        return;
    }
    const QString sentencia = kColumnas + condicion->donde() + kOrden;
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(sentencia, condicion->valores,
            test::leeFilaBench(test::columnasBench(kColumnas), filas));
    });
}

// The covers workbook of the year saved under listados/ of the program folder, opened by the
// fake xdg-open.
void comensales(benchmark::State &state, Engine engine)
{
    const QString nombre = QStringLiteral("VentasComensalesHorasExcel");
    const test::CarpetaBench aqui = test::carpetaListado(nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    const test::ProgramasFalsos xdg;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("<< Excel >>"));
    for (auto _ : state) {
        test::ContextoBench c(sel, nombre);
        const Status st = VentasComensalesHorasExcel(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!test::sinAvisosListado(state))
            break;
    }
    const QFileInfoList libros = QDir(ListadoExcel::carpetaListados())
                                     .entryInfoList({ QStringLiteral("*.xlsx") }, QDir::Files);
    state.counters["workbooks"] = double(libros.size());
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
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(
            sentencia->sql, sentencia->valores, test::leeFilaBench(10, filas));
    });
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
            test::registraBenchListado(nombre, engine, f);
        };
        registra("VentasFormaPagoFloor/", formaPagoSuelo);
        registra("VentasFormaPago/", formaPago);
        registra("VentasComensalesHorasExcelFloor/", comensalesSuelo);
        registra("VentasComensalesHorasExcel/", comensales);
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
