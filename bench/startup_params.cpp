// The start-up's parameter load: every key of a terminal that holds them all, on SQLite and,
// when KUZ_TEST_PG is set, on PostgreSQL.
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Opens ConexionBD on a fresh database holding a terminal with every key.
bool preparaBase(const test::BenchDatabase &base, std::string &error)
{
    if (!base.ok()) {
        error = base.problem().toStdString();
        return false;
    }
    if (const Status st = base.open(ConexionBD()); !st.ok()) {
        error = st.error().toStdString();
        return false;
    }
    // One transaction around the whole catalogue: on SQLite each INSERT outside it would commit on
    // its own, making the untimed setup far slower.
    Transaction t(ConexionBD());
    for (const ParamDef &d : terminalParamCatalogue()) {
        // No row is inserted for this key; the other catalogue keys each get the value '1'.
        if (QLatin1String(d.key) == QLatin1String("lCogePreciosEscandallo"))
            continue;
        // IDKuz '1' has to match the id that cargaParametros puts in cIDKuz and passes to
        // CargaParametros.
        ConexionBD().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                         "VALUES ('1', ?, '1')"),
            { QString::fromUtf8(d.key) });
    }
    return t.commit().ok();
}

void cargaParametros(benchmark::State &state, Engine engine)
{
    // Declared before base, so it is destroyed after it: the folder outlives the database object.
    QTemporaryDir carpeta;
    Paths::setProgramFolder(carpeta.path());
    cRutaPrograma = Paths::programFolder();
    cIDKuz = QStringLiteral("1");
    const test::BenchDatabase base(engine, QStringLiteral("parametros"));
    std::string error;
    if (!preparaBase(base, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Only the loop body is timed; creating and filling the database stays out of the figure.
    for (auto _ : state) {
        CargaParametros(QStringLiteral("1"));
        benchmark::DoNotOptimize(Param.nCodDpto);
    }
    // Closed while base and carpeta still exist, since both are destroyed on return.
    ConexionBD().close();
}

void BM_CargaParametros_SQLite(benchmark::State &state)
{
    cargaParametros(state, Engine::SQLite);
}
BENCHMARK(BM_CargaParametros_SQLite)->Unit(benchmark::kMillisecond);

void BM_CargaParametros_PostgreSQL(benchmark::State &state)
{
    // An unset variable and an empty one both read as empty, so either skips the case.
    if (qEnvironmentVariable("KUZ_TEST_PG").isEmpty()) {
        state.SkipWithError("KUZ_TEST_PG no está definido");
        return;
    }
    cargaParametros(state, Engine::PostgreSQL);
}
BENCHMARK(BM_CargaParametros_PostgreSQL)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, which is when Qt picks its platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the loader addresses the sales window's tariff timer
    // QApplication has already removed Qt's own options from argv; this takes the benchmark flags
    // from what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
