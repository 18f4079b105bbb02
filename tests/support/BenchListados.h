#pragma once

// For the benchmarks of the statistics listings: the terminal a listing runs on, its context as
// the window's, and the checks of a run.

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "support/AnoVentas.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "support/BenchUnaVez.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace kuz::test {

inline std::string motorBench(platform::Engine engine)
{
    return engine == platform::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// The folder of a benchmark's run: <nombre>-<engine>.
// Registers `caso` as `<nombre><engine>`: `corridas` runs a repetition (one for the long
// listings; a listing of a few milliseconds takes more, so that one slow run does not make its
// figure), three repetitions, aggregates only, in milliseconds; every listing benchmark's form.
template <typename Caso>
void registraBenchListado(
    const std::string &nombre, platform::Engine engine, Caso caso, int corridas = 1)
{
    benchmark::RegisterBenchmark((nombre + motorBench(engine)).c_str(), caso, engine)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(test::benchIteraciones(corridas))
        ->Repetitions(test::benchRepeticiones(3))
        ->ReportAggregatesOnly(true);
}

inline CarpetaBench carpetaListado(const QString &nombre, platform::Engine engine)
{
    return CarpetaBench(nombre + u'-' + QString::fromStdString(motorBench(engine)));
}

// The terminal of an open site, a while after the benchmarks' years: the program folder (where
// workbooks go) is `carpeta`, its printers spool into its spool/ folder, dialogs are caught.
inline bool terminalListados(benchmark::State &state, const CarpetaBench &carpeta)
{
    if (!carpeta.isValid()) {
        state.SkipWithError("no temporary folder");
        return false;
    }
    terminal::cIDKuz = QStringLiteral("1");
    terminal::CargaParametros(terminal::cIDKuz);
    terminal::Param.lCorteManual = QStringLiteral("0");
    terminal::cRutaPrograma = carpeta.path() + u'/';
    platform::Clock::set(QDateTime(QDate(2027, 1, 11), QTime(10, 0)));
    platform::RawPrinter::shared().configure({ { QStringLiteral("*"),
        QStringLiteral("spool:") + carpeta.filePath(QStringLiteral("spool")) } });
    capturaAvisos();
    return true;
}

// The site `sitio` of the benchmarks' year of `lineas` lines, filled once a program, and the
// terminal on it (terminalListados).
inline bool abreAnoVentas(benchmark::State &state, platform::Engine engine, const QString &sitio,
    const CarpetaBench &carpeta, qint64 lineas = 1000000)
{
    const auto llena = [lineas](platform::Db &db) {
        const platform::Status st = AnoVentas(benchLineas(lineas)).llena(db);
        if (!st.ok())
            std::fprintf(stderr, "%s\n", qPrintable(st.error()));
        return st.ok();
    };
    if (!abreSitio(state, engine, sitio, llena))
        return false;
    return terminalListados(state, carpeta);
}

// Every department of the year, from its first day to `hasta` (the last), to `destino`.
inline stats::SeleccionEstadistica seleccionAnoVentas(
    const QString &destino, QDate hasta = AnoVentas::ultimoDia())
{
    stats::SeleccionEstadistica sel;
    sel.destino = stats::DestinoListado::deTexto(destino);
    sel.dptoIni = QStringLiteral("1");
    sel.dptoFin = QString::number(AnoVentas::kDepartamentos);
    sel.txtDptoIni = QStringLiteral("Departamento 1");
    sel.txtDptoFin = QStringLiteral("Departamento %1").arg(AnoVentas::kDepartamentos);
    sel.fechaIni = AnoVentas::primerDia();
    sel.fechaFin = hasta;
    return sel;
}

// A floor's read of a row: every value of its `columnas`, nothing kept; `filas` counts them.
inline std::function<bool(const platform::RowView &)> leeFilaBench(int columnas, qint64 &filas)
{
    return [columnas, &filas](const platform::RowView &f) {
        for (int i = 0; i < columnas; ++i)
            benchmark::DoNotOptimize(f.value(i));
        ++filas;
        return true;
    };
}

// The columns of a statement's column list.
inline int columnasBench(const QString &lista)
{
    return int(lista.count(u',')) + 1;
}

inline void cierraTerminalListados()
{
    sueltaAvisos();
    platform::RawPrinter::shared().configure({});
    platform::Clock::reset();
    terminal::ConexionBD().close();
}

// A listing's context as the window's, without its progress bar and busy pointer; its
// workbooks are real ones, named after `listado`.
struct ContextoBench : stats::ContextoListado
{
    ContextoBench(const stats::SeleccionEstadistica &sel, const QString &listado)
        : ContextoListado(terminal::ConexionBD(), sel)
    {
        alProgreso = [](int, int) {};
        alOcupar = [](bool) {};
        alDevolver = [](const stats::SeleccionEstadistica &) {};
        creaLibro
            = [listado](const QString &) { return std::make_unique<stats::ListadoExcel>(listado); };
    }
};

// A floor's runs: `lee` reads the listing's own statements whole and bare, counting their rows
// in `filas`; the last run's rows become the "rows" counter, and the terminal is closed.
inline void corridasSuelo(
    benchmark::State &state, const std::function<platform::Status(qint64 &filas)> &lee)
{
    qint64 filas = 0;
    for (auto _ : state) {
        filas = 0;
        const platform::Status st = lee(filas);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
    }
    state.counters["rows"] = double(filas);
    cierraTerminalListados();
}

// A run that met a dialog fails with it.
inline bool sinAvisosListado(benchmark::State &state)
{
    if (avisosBench().isEmpty())
        return true;
    state.SkipWithError(qPrintable(avisosBench().join(QStringLiteral(" | "))));
    return false;
}

// The runs of a text listing to the spool printer "Listados" of `carpeta` (one job a run),
// failing on an error or a dialog; its jobs and the last one's lines as counters. A listing
// that asks a question on every run names it in `pregunta` ("title: text"): it is answered No
// and is no failure.
inline void corridasTexto(benchmark::State &state, const CarpetaBench &carpeta,
    const stats::SeleccionEstadistica &sel,
    platform::Status (*funcion)(const stats::SeleccionEstadistica &, stats::ContextoListado &),
    const QString &pregunta = {})
{
    for (auto _ : state) {
        ContextoBench c(sel, QStringLiteral("Listado"));
        const platform::Status st = funcion(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!pregunta.isEmpty())
            avisosBench().removeAll(pregunta);
        if (!sinAvisosListado(state))
            break;
    }
    const QDir cola(carpeta.filePath(QStringLiteral("spool/Listados")));
    const QStringList trabajos
        = cola.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    state.counters["jobs"] = double(trabajos.size());
    if (!trabajos.isEmpty()) {
        QFile f(cola.filePath(trabajos.last()));
        if (f.open(QIODevice::ReadOnly))
            state.counters["lines"] = double(f.readAll().count('\n'));
    }
}

// The runs of a workbook listing, each saved under listados/ of the program folder and opened
// by a fake xdg-open, failing on an error or a dialog; the workbooks saved and the last one's
// size as counters.
inline void corridasLibro(benchmark::State &state, const stats::SeleccionEstadistica &sel,
    platform::Status (*funcion)(const stats::SeleccionEstadistica &, stats::ContextoListado &),
    const QString &listado)
{
    const ProgramasFalsos xdg;
    for (auto _ : state) {
        ContextoBench c(sel, listado);
        const platform::Status st = funcion(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!sinAvisosListado(state))
            break;
    }
    const QFileInfoList libros = QDir(stats::ListadoExcel::carpetaListados())
                                     .entryInfoList({ QStringLiteral("*.xlsx") }, QDir::Files);
    state.counters["workbooks"] = double(libros.size());
    if (!libros.isEmpty())
        state.counters["kB"] = double(libros.last().size()) / 1024;
}

} // namespace kuz::test
