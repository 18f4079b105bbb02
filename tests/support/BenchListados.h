#pragma once

// For the benchmarks of the statistics listings: the terminal a listing runs on, its context as
// the window's, and the checks of a run.

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace kuz::test {

inline std::string motorBench(platform::Engine engine)
{
    return engine == platform::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// The folder of a benchmark's run: <nombre>-<engine>.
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

// A run that met a dialog fails with it.
inline bool sinAvisosListado(benchmark::State &state)
{
    if (avisosBench().isEmpty())
        return true;
    state.SkipWithError(qPrintable(avisosBench().join(QStringLiteral(" | "))));
    return false;
}

} // namespace kuz::test
