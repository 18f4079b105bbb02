// The sales listings over the benchmarks' year of 1,000,000 closed lines (four departments,
// 2,000 articles, one line in twenty with a combined article), with the whole year and every
// department, each beside its floor: the listing's own bound statements read whole and bare,
// in one read transaction as the listing reads them.
// ListVentasTotal: "Listado Ventas Total" to a spool: printer; ListVentasTotalFloor.
// VentasPlatosFamilia: "Ventas por Platos(Familias)" to a spool: printer;
// VentasPlatosFamiliaFloor.
// VentasPlatosFamiliaExcel: the workbook "VENTAS X PLATOS FAMILIA" saved to disk (a fake
// xdg-open first on PATH); VentasPlatosFamiliaExcelFloor.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read, the lines of the last job, the workbooks saved (a run that shows a dialog fails).
// SQLite always; PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB keeps the SQLite site,
// KUZ_BENCH_DIR the last run's spool folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 4.7 at the
// start, 1.9 at the end; PostgreSQL local):
// SQLite: ListVentasTotal 5,750 ms over a floor of 5,491 ms (1.05 x); VentasPlatosFamilia
// 6,081 ms over 5,433 ms (1.12 x); VentasPlatosFamiliaExcel 6,058 ms over 6,680 ms (0.91 x).
// PostgreSQL: ListVentasTotal 1,614 ms over 1,590 ms (1.02 x); VentasPlatosFamilia 4,634 ms
// over 4,729 ms (0.98 x); VentasPlatosFamiliaExcel 1,970 ms over 1,726 ms (1.14 x).
// Every one within 2 x its floor: the grouped reads of the year (some 6,000 rows from a million
// lines) are the time; the work rows, the text and the sheet add little.

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/ListVentasTotal.h"
#include "stats/listados/ProcesaVentasPlatosFamilia.h"
#include "stats/listados/VentasPlatosFamiliaExcel.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;

// The whole year, every department, to `destino`.
SeleccionEstadistica seleccion(const QString &destino)
{
    return test::seleccionAnoVentas(destino);
}

// The terminal a listing runs on, a while after the year: the program folder (where workbooks
// go) is `carpeta`, its printers spool into its spool/ folder, dialogs are caught.
bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    return test::abreAnoVentas(state, engine, QStringLiteral("listados_ventas"), carpeta, kLineas);
}

// A text listing's floor: its two statements through the selection's reads.
void sueloTexto(benchmark::State &state, Engine engine, const QString &nombre,
    ListadoVentas listado, const QString &columnasVentas, const QString &grupoVentas,
    const QString &columnasCombinados, const QString &grupoCombinados)
{
    const test::CarpetaBench aqui = test::carpetaListado(nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    const auto s = SeleccionVentas::de(seleccion(QStringLiteral("Listados")), listado);
    if (!s.ok()) {
        state.SkipWithError(qPrintable(s.error()));
        test::cierraTerminalListados();
        return;
    }
    test::corridasSuelo(state, [&](qint64 &filas) {
        return s->lee(ConexionBD(), columnasVentas, grupoVentas,
            test::leeFilaBench(test::columnasBench(columnasVentas), filas), columnasCombinados,
            grupoCombinados, test::leeFilaBench(test::columnasBench(columnasCombinados), filas));
    });
}

void totalSuelo(benchmark::State &state, Engine engine)
{
    using namespace ventas_total_interno;
    sueloTexto(state, engine, QStringLiteral("ListVentasTotalFloor"), ListadoVentas::Total,
        kColumnasVentas, kGrupoVentas, kColumnasCombinados, kGrupoCombinados);
}

void platosSuelo(benchmark::State &state, Engine engine)
{
    using namespace platos_familia_interno;
    sueloTexto(state, engine, QStringLiteral("VentasPlatosFamiliaFloor"),
        ListadoVentas::PlatosFamilia, kColumnasVentas, kGrupoVentas, kColumnasCombinados,
        kGrupoCombinados);
}

// A text listing to the spool printer "Listados": one job a run.
void texto(benchmark::State &state, Engine engine, const QString &nombre,
    Status (*funcion)(const SeleccionEstadistica &, ContextoListado &))
{
    const test::CarpetaBench aqui = test::carpetaListado(nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, seleccion(QStringLiteral("Listados;LPT1")), funcion);
    test::cierraTerminalListados();
}

void total(benchmark::State &state, Engine engine)
{
    texto(state, engine, QStringLiteral("ListVentasTotal"), ListVentasTotal);
}

void platos(benchmark::State &state, Engine engine)
{
    texto(state, engine, QStringLiteral("VentasPlatosFamilia"), ProcesaVentasPlatosFamilia);
}

// The workbook's floor: its two statements read bare in one snapshot.
void libroSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasPlatosFamiliaExcelFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto sql
        = platos_familia_libro_interno::sentencias(seleccion(QStringLiteral("<< Excel >>")));
    if (!sql.ok()) {
        state.SkipWithError(qPrintable(sql.error()));
        test::cierraTerminalListados();
        return;
    }
    Db &db = ConexionBD();
    test::corridasSuelo(state, [&](qint64 &filas) {
        ReadTransaction lectura(db);
        Status st = db.visit(sql->ventas, sql->valoresVentas, test::leeFilaBench(12, filas));
        if (st.ok())
            st = db.visit(sql->combinados, sql->valoresCombinados, test::leeFilaBench(9, filas));
        if (st.ok())
            st = lectura.end();
        return st;
    });
}

// The workbook saved under listados/ of the program folder, opened by the fake xdg-open.
void libro(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasPlatosFamiliaExcel"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasLibro(state, seleccion(QStringLiteral("<< Excel >>")), VentasPlatosFamiliaExcel,
        QStringLiteral("VentasPlatosFamiliaExcel"));
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::pair<const char *, void (*)(benchmark::State &, Engine)> casos[] = {
            { "ListVentasTotalFloor/", totalSuelo },
            { "ListVentasTotal/", total },
            { "VentasPlatosFamiliaFloor/", platosSuelo },
            { "VentasPlatosFamilia/", platos },
            { "VentasPlatosFamiliaExcelFloor/", libroSuelo },
            { "VentasPlatosFamiliaExcel/", libro },
        };
        for (const auto &[nombre, f] : casos)
            test::registraBenchListado(nombre, engine, f);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
