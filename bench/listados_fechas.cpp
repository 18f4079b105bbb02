// The listings by date and by customer over the benchmarks' year of 1,000,000 closed lines
// (four departments, about 100,000 tickets, one in five with a customer), the whole year and
// every department, each beside its floor.
// ListVentasFechas: "VENTAS POR FECHA" of the year to a spool: printer, the invitation
// question answered No; ListVentasFechasFloor: its bound statement (the year's tickets, one
// row each, grouped inside) read whole and bare.
// ListVentasClientes: "VENTAS POR CLIENTES" of the year as a saved workbook (a fake xdg-open
// first on PATH); ListVentasClientesFloor: its bound statement read whole and bare.
// VentasProductoMasVendido: "VENTAS PRODUCTOS MAS VENDIDOS" of the year to a spool: printer;
// VentasProductoMasVendidoFloor: its ranking statement read whole and bare. Medians of
// --benchmark_repetitions=3 on the 15-core shared machine (load average 11.0 at the start,
// 10.9 at the end; PostgreSQL local): SQLite 3,015 ms over a floor of 3,268 ms (0.92 x),
// PostgreSQL 1,110 ms over 1,008 ms (1.10 x); the grouped read of the year (some 2,000
// ranking rows from a million lines) is the time, the 7,000 lines of text add little.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read; the jobs and lines of the listing. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (PostgreSQL local), over the
// year's 250,000 tickets: SQLite (load average 5.9 at the start, 8.0 at the end)
// ListVentasFechas 7,388 ms over a floor of 6,219 ms (1.19 x); PostgreSQL (load average 11.2 at
// the start, 11.0 at the end) 4,534 ms over 4,890 ms (0.93 x). The floor's grouping of the
// year's lines is where the time goes.
//
// ListVentasClientes, medians of --benchmark_repetitions=3 on the shared machine (load average
// 7.8 at the start, 7.5 at the end; PostgreSQL local), 50,000 customer tickets, a workbook of
// 1 MB: SQLite 2,313 ms over a floor of 1,738 ms (1.33 x); PostgreSQL 1,112 ms over 609 ms
// (1.83 x). The rest is the sheet: 250,000 cells compressed into the .xlsx.

#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/VentasPorTicket.h"
#include "stats/listados/ListVentasClientes.h"
#include "stats/listados/ListVentasFechas.h"
#include "stats/listados/VentasProductoMasVendido.h"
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
    return test::abreAnoVentas(state, engine, QStringLiteral("listados_fechas"), carpeta, kLineas);
}

// The sales by date's floor: its statement over the year's tickets, read whole and bare.
void fechasSuelo(benchmark::State &state, Engine engine)
{
    using C = CampoEstadistica;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListVentasFechasFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados"));
    const auto condicion
        = CondicionEstadistica(sel, C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo);
    if (!condicion.ok()) {
        state.SkipWithError(qPrintable(condicion.error()));
        test::cierraTerminalListados();
        return;
    }
    const auto columnas = ventas_fechas_interno::columnas(false);
    VentasPorTicket tickets(*sel.fechaIni, *sel.fechaFin, columnas);
    tickets.documentos(*condicion);
    test::corridasSuelo(state, [&](qint64 &filas) {
        return tickets.lee(ConexionBD(),
            test::leeFilaBench(VentasPorTicket::kClaves + int(columnas.size()), filas));
    });
}

// The listing of the year to the spool printer "Listados": one job a run.
void fechas(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListVentasFechas"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")),
        ListVentasFechas,
        QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de Invitación?"));
    test::cierraTerminalListados();
}

// The sales by customer's floor: its statement over the year, read whole and bare.
void clientesSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListVentasClientesFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("<< Excel >>"));
    const auto condicion = CondicionEstadistica(sel,
        CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo, QStringLiteral("TiraZ."));
    if (!condicion.ok()) {
        state.SkipWithError(qPrintable(condicion.error()));
        test::cierraTerminalListados();
        return;
    }
    const QString sql = ventas_clientes_interno::sentencia(*condicion);
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(sql, condicion->valores, test::leeFilaBench(16, filas));
    });
}

// The year's workbook saved under listados/ of the program folder, opened by the fake xdg-open.
void clientes(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListVentasClientes"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasLibro(state, test::seleccionAnoVentas(QStringLiteral("<< Excel >>")),
        ListVentasClientes, QStringLiteral("ListVentasClientes"));
    test::cierraTerminalListados();
}

// The best sellers' floor: the ranking's statement read whole and bare.
void masVendidoSuelo(benchmark::State &state, Engine engine)
{
    using namespace mas_vendido_interno;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasProductoMasVendidoFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto sql = sentenciaRanking(
        test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")), Ranking::PorDescuento);
    if (!sql.ok()) {
        state.SkipWithError(qPrintable(sql.error()));
        test::cierraTerminalListados();
        return;
    }
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(sql->sql, sql->valores, test::leeFilaBench(7, filas));
    });
}

// The best sellers of the year to the spool printer "Listados": one job a run.
void masVendido(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasProductoMasVendido"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")),
        VentasProductoMasVendido);
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra = [engine](const std::string &nombre, auto f) {
            test::registraBenchListado(nombre, engine, f);
        };
        registra("ListVentasFechasFloor/", fechasSuelo);
        registra("ListVentasFechas/", fechas);
        registra("ListVentasClientesFloor/", clientesSuelo);
        registra("ListVentasClientes/", clientes);
        registra("VentasProductoMasVendidoFloor/", masVendidoSuelo);
        registra("VentasProductoMasVendido/", masVendido);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
