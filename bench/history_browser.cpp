// The history window's "Ver Datos" and its invoice totals listing over the benchmarks' year of
// 1,000,000 closed lines (four departments, about 250,000 documents), every department, each
// beside its floor.
// VerDatos/<engine>/mes|anio: the work table refilled and the grid's rows loaded for the first
// month or the whole year; VerDatosFloor: the bare INSERT .. SELECT of the work table and the
// grid's statement read whole, in one read transaction.
// ImprimeTotales/<engine>/anio: the year's work table read by document and drawn on a
// recording page device; ImprimeTotalesFloor: its grouped statement read whole and bare.
// Target: each within 2 x its floor on each engine; the month's VerDatos under 1.5 s; the year's
// grid under 1,500 MB resident. Counters: filas (grid rows or rows read), documentos, rss_mb
// (the run's peak resident memory: the peak is reset, after what earlier runs freed has left
// the process, once the site is open, so neither the year's making nor a previous run's grid
// counts). SQLite always; PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB keeps the SQLite
// site; KUZ_BENCH_DIR keeps the month's totals printed once to a spool: printer (a PDF) and as
// a workbook.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (PostgreSQL local), load
// average 8 to 25 throughout. SQLite (one run, load 8 rising to 20): VerDatos/mes 1,202 ms over
// 968 ms (1.24 x); VerDatos/anio 14,761 ms over 10,750 ms (1.37 x), rss_mb 1,031;
// ImprimeTotales/anio 11,603 ms over 7,864 ms (1.48 x). PostgreSQL: VerDatos/mes 1,296 ms over
// 999 ms (1.30 x, load 7.1 to 7.7; 1,311 to 1,694 ms in three runs at load 10 to 25);
// VerDatos/anio 9,885 ms over 9,075 ms (1.09 x), rss_mb 982; ImprimeTotales/anio in five runs
// 1.54, 1.55, 1.62, 1.94 and 2.25 x its floor (8,712 ms over 5,604 ms at load 14; 11,336 ms over
// 5,035 ms when the load rose from 8 to 14): the client's 3.5 to 4.8 s of CPU (3.5 million texts
// drawn on the recording device) is what the load stretches.
// What brought PostgreSQL's totals from 2.56 x: PP analysed for the planned columns only (1.4 s
// to 0.5 s), the department and method lookups read once per run (2.6 s to 0.4 s of building
// the documents), amounts formatted and texts measured without copies. The grid's cells grow in
// blocks: a vector's doubling held the year's cells twice (rss_mb about 1,400 before).

#include "data/lookups/Lectura.h"
#include "documents/ListadoTotales.h"
#include "documents/PaginaFacturas.h"
#include "documents/SeleccionAnalisis.h"
#include "documents/TablaPP.h"
#include "documents/TablasFormaPago.h"
#include "documents/TotalesExcel.h"
#include "documents/VistasAnalisis.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "printing/page/RegistroPagina.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/PicoMemoria.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QSet>

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::documents;

namespace {

constexpr qint64 kLineas = 1000000;

bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    return test::abreAnoVentas(state, engine, QStringLiteral("history_browser"), carpeta, kLineas);
}

SeleccionAnalisis seleccion(bool anio)
{
    SeleccionAnalisis s;
    s.cFecha = test::AnoVentas::primerDia();
    s.cFechaFin = anio ? test::AnoVentas::ultimoDia() : s.cFecha.addMonths(1).addDays(-1);
    s.cCodDpto.clear();
    return s;
}

// Peak resident memory of the process since the last resetPeak, in MB.
double rssMb()
{
    return double(test::statusKiB("VmHWM:")) / 1024;
}

void verDatos(benchmark::State &state, Engine engine, bool anio)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("VerDatos"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionAnalisis sel = seleccion(anio);
    qint64 filas = 0;
    qint64 documentos = 0;
    // The peak of the window's own load: not the year's making, nor a previous run's grid.
    test::resetPeak();
    for (auto _ : state) {
        auto r = VerDatos(terminal::ConexionBD(), sel);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        filas = r->filas.rows();
        // Documents by their keys, outside the timing.
        state.PauseTiming();
        QSet<QString> claves;
        for (int i = 0; i < filas; ++i) {
            const data::ClaveDocumento c = claveFila(r->filas, i);
            claves.insert(QStringLiteral("%1|%2|%3|%4")
                              .arg(c.departamento)
                              .arg(c.serie)
                              .arg(c.nTiquet)
                              .arg(c.albaran));
        }
        documentos = claves.size();
        state.ResumeTiming();
    }
    state.counters["filas"] = double(filas);
    state.counters["documentos"] = double(documentos);
    state.counters["rss_mb"] = rssMb();
    test::cierraTerminalListados();
}

void verDatosSuelo(benchmark::State &state, Engine engine, bool anio)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("VerDatosFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionAnalisis sel = seleccion(anio);
    const auto [sql, valores] = vistas_analisis_interno::sentencia(VistaAnalisis::Principal, sel);
    Db &db = terminal::ConexionBD();
    test::corridasSuelo(state, [&](qint64 &filas) {
        if (auto st = creaPP(db); !st.ok())
            return st;
        ReadTransaction lectura(db);
        Status st = llenaPP(db, sel);
        if (st.ok())
            st = db.visit(sql, valores, test::leeFilaBench(19, filas));
        const Status fin = lectura.end();
        return st.ok() ? fin : st;
    });
}

// The year's work table, filled once before the runs.
bool llenaAnio(benchmark::State &state, const SeleccionAnalisis &sel)
{
    auto r = VerDatos(terminal::ConexionBD(), sel);
    if (!r.ok())
        state.SkipWithError(qPrintable(r.error()));
    return r.ok();
}

void imprimeTotales(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("ImprimeTotales"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionAnalisis sel = seleccion(true);
    if (!llenaAnio(state, sel)) {
        test::cierraTerminalListados();
        return;
    }
    Db &db = terminal::ConexionBD();
    test::resetPeak();
    qint64 documentos = 0;
    qint64 textos = 0;
    for (auto _ : state) {
        data::lectura::LecturasRepetidas ajustes(data::lectura::kTablasAjustesImpresion);
        ReadTransaction lectura(db);
        auto leidos = leeDocumentosTotales(db, sel);
        auto formas = TablasFormaPago::formasDepartamento(terminal::Param.nCodDpto);
        if (!leidos.ok() || !formas.ok()) {
            state.SkipWithError(qPrintable(leidos.ok() ? formas.error() : leidos.error()));
            break;
        }
        (void)lectura.end();
        printing::RegistroPagina hoja;
        PaginaFacturas pagina(hoja, { sel.cFecha, Clock::now(), QStringLiteral("EUR"), QString() });
        TablasFormaPago tablas;
        tablas.LlenaArrays(*formas);
        dibujaTotales(pagina, *leidos, tablas, false);
        documentos = qint64(leidos->size());
        textos = qint64(hoja.textos().size());
    }
    state.counters["documentos"] = double(documentos);
    state.counters["textos"] = double(textos);
    state.counters["rss_mb"] = rssMb();
    // The month's listing kept once, printed to the spool and as a workbook.
    if (!qEnvironmentVariableIsEmpty("KUZ_BENCH_DIR")) {
        const SeleccionAnalisis mes = seleccion(false);
        if (VerDatos(db, mes).ok()) {
            SeleccionAnalisis impresa = mes;
            impresa.cImp = QStringLiteral("Listados");
            test::ContextoBench impreso(
                stats::SeleccionEstadistica(), QStringLiteral("ImprimeTotales"));
            (void)ImprimeTotales(impresa, impreso);
            const test::ProgramasFalsos xdg;
            test::ContextoBench c(
                stats::SeleccionEstadistica(), QStringLiteral("ImprimeTotalesExcel"));
            (void)ImprimeTotalesExcel(mes, c);
        }
    }
    test::cierraTerminalListados();
}

void imprimeTotalesSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ImprimeTotalesFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionAnalisis sel = seleccion(true);
    if (!llenaAnio(state, sel)) {
        test::cierraTerminalListados();
        return;
    }
    // The statistics the listing gives PostgreSQL before its read (none otherwise).
    if (engine == Engine::PostgreSQL)
        (void)terminal::ConexionBD().exec(listado_totales_interno::analisisPP());
    const auto [sql, valores] = listado_totales_interno::sentenciaDocumentos(sel);
    test::corridasSuelo(state, [&](qint64 &filas) {
        return terminal::ConexionBD().visit(sql, valores, test::leeFilaBench(22, filas));
    });
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra
            = [engine](const std::string &nombre, const std::string &tramo, auto f) {
                  benchmark::RegisterBenchmark(
                      (nombre + test::motorBench(engine) + tramo).c_str(), f, engine)
                      ->Unit(benchmark::kMillisecond)
                      ->Iterations(1)
                      ->Repetitions(test::benchRepeticiones(3))
                      ->ReportAggregatesOnly(true);
              };
        for (bool anio : { false, true }) {
            const std::string tramo = anio ? "/anio" : "/mes";
            registra("VerDatosFloor/", tramo,
                [anio](benchmark::State &s, Engine e) { verDatosSuelo(s, e, anio); });
            registra("VerDatos/", tramo,
                [anio](benchmark::State &s, Engine e) { verDatos(s, e, anio); });
        }
        registra("ImprimeTotalesFloor/", "/anio", imprimeTotalesSuelo);
        registra("ImprimeTotales/", "/anio", imprimeTotales);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
