// The start-up's parameter load: every key of a terminal that holds them all, on SQLite and,
// when KUZ_TEST_PG is set, on PostgreSQL.
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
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
bool preparaBase(Engine engine, QTemporaryDir &carpeta, QString &esquema, std::string &error)
{
    ConnectionSettings s;
    if (engine == Engine::SQLite) {
        s.engine = Engine::SQLite;
        s.dataSource = carpeta.path() + QStringLiteral("/bench.db");
        s.createIfMissing = true;
    } else {
        s = Db::parseTestSettings(qEnvironmentVariable("KUZ_TEST_PG"));
        Db admin;
        if (!admin.open(s).ok()) {
            error = "PostgreSQL no disponible";
            return false;
        }
        esquema = QStringLiteral("kuz_bench_%1").arg(QCoreApplication::applicationPid());
        admin.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + esquema + QStringLiteral(" CASCADE"));
        admin.exec(QStringLiteral("CREATE SCHEMA ") + esquema);
        s.schema = esquema;
    }
    // The site's schema as every site gets it: the files of the other engine left out.
    if (!ConexionBD().open(s).ok()) {
        error = ConexionBD().lastError().describe().toStdString();
        return false;
    }
    if (const Status st = test::buildSchema(ConexionBD()); !st.ok()) {
        error = st.error().toStdString();
        return false;
    }
    Transaction t(ConexionBD());
    for (const ParamDef &d : terminalParamCatalogue()) {
        if (QLatin1String(d.key) == QLatin1String("lCogePreciosEscandallo"))
            continue;
        ConexionBD().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                         "VALUES ('1', ?, '1')"),
            { QString::fromUtf8(d.key) });
    }
    return t.commit().ok();
}

void cargaParametros(benchmark::State &state, Engine engine)
{
    QTemporaryDir carpeta;
    Paths::setProgramFolder(carpeta.path());
    cRutaPrograma = Paths::programFolder();
    cIDKuz = QStringLiteral("1");
    QString esquema;
    std::string error;
    if (!preparaBase(engine, carpeta, esquema, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        CargaParametros(QStringLiteral("1"));
        benchmark::DoNotOptimize(Param.nCodDpto);
    }
    ConexionBD().close();
    if (!esquema.isEmpty()) {
        Db admin;
        if (admin.open(Db::parseTestSettings(qEnvironmentVariable("KUZ_TEST_PG"))).ok())
            admin.exec(
                QStringLiteral("DROP SCHEMA IF EXISTS ") + esquema + QStringLiteral(" CASCADE"));
    }
}

void BM_CargaParametros_SQLite(benchmark::State &state)
{
    cargaParametros(state, Engine::SQLite);
}
BENCHMARK(BM_CargaParametros_SQLite)->Unit(benchmark::kMillisecond);

void BM_CargaParametros_PostgreSQL(benchmark::State &state)
{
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the loader addresses the sales window's tariff timer
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
