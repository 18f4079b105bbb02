// The listing of past closings over the benchmarks' year of 1,000,000 closed lines (four
// departments, documents of one to five slots), the whole year and every department.
// ListadoCierrePaso: the pass (departments, their data, each department's lines streamed into
// the walk) with no listing printed; ListadoCierreSumado: the listing summed over every
// department, the pass and the full report with every block on, to a spooling receipt printer;
// ListadoCierreFloor: the selection read whole and bare.
// Target: within 2 x its floor on each engine, peak resident memory (rss_mb) under 400 MB.
// Counters: rows (the lines read), rss_mb. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's folder.
//
// Medians of --benchmark_repetitions=3 on the shared machine (load average 8.9 at the start,
// 13.9 at the end), SQLite: ListadoCierrePaso 24,267 ms over a floor of 11,678 ms (2.08 x),
// rss_mb 348 (the year's fill included). PostgreSQL not measured yet.
// ListadoCierreSumado (load average 19.5 at the start, 13.8 at the end): SQLite 11,436 ms over
// a floor of 8,152 ms (1.40 x), PostgreSQL 12,273 ms over 8,324 ms (1.47 x), rss_mb 347.

#include "closing/AmbitoCierre.h"
#include "closing/ListadoSumado.h"
#include "closing/RecorridoListado.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"

#include <QFile>

#include <benchmark/benchmark.h>

using namespace kuz;
using namespace kuz::closing;
using namespace kuz::platform;

namespace {

double rssMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

PeticionListadoCierre anio()
{
    PeticionListadoCierre p;
    p.desde = test::AnoVentas::primerDia();
    p.hasta = test::AnoVentas::ultimoDia();
    p.camarero = QStringLiteral("1");
    return p;
}

bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    return test::abreAnoVentas(state, engine, QStringLiteral("closing_listing"), carpeta);
}

void suelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadoCierreFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    QVariantList valores;
    const auto donde = condicionListado(anio(), valores);
    const QString sql = columnasLinea() + QStringLiteral(", t.Tips FROM TiraZ t") + productosLinea()
        + *donde + QStringLiteral(" ORDER BY t.Departamento, t.N_Tiquet, t.Secuencia, t.ID");
    test::corridasSuelo(state, [&](qint64 &filas) {
        return terminal::ConexionBD().visit(
            sql, valores, test::leeFilaBench(kColumnasLinea + 1, filas));
    });
    state.counters["rss_mb"] = rssMb();
}

void paso(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadoCierrePaso"), engine);
    if (!abre(state, engine, aqui))
        return;
    qint64 filas = 0;
    for (auto _ : state) {
        PasoListado p;
        p.fin = [](const DatosDpto &, const TotalesCierre &t) {
            benchmark::DoNotOptimize(t.comida[3]);
            return Status();
        };
        const auto leidas = recorreListado(terminal::ConexionBD(), anio(), p);
        if (!leidas.ok()) {
            state.SkipWithError(qPrintable(leidas.error()));
            break;
        }
        filas = *leidas;
    }
    state.counters["rows"] = double(filas);
    state.counters["rss_mb"] = rssMb();
    test::cierraTerminalListados();
}

// The summed listing of the year: one pass over every department and the full report, every
// block on, to a spooling receipt printer.
void sumado(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadoCierreSumado"), engine);
    if (!abre(state, engine, aqui))
        return;
    for (QString *p :
        { &terminal::Param.lControlPresencia, &terminal::Param.lDetallaInfoCostesCierre,
            &terminal::Param.lDonativo, &terminal::Param.lPideTotalesCierre })
        *p = QStringLiteral("1");
    terminal::Param.lLaser = terminal::Param.lCierreComprimido = QStringLiteral("0");
    terminal::Param.lTest = terminal::Param.lCierreCiego = QStringLiteral("0");
    terminal::Param.lPideopcionImpresoraCierre = QStringLiteral("0");
    terminal::Param.lImpresoraPred = QStringLiteral("0");
    // Every department prints on the receipt printer, with its profile.
    for (const char *sql : { "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets'",
             "DELETE FROM Impresoras WHERE Impresora = 'Impresora Tickets'",
             "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas, Tamaño) "
             "SELECT IdDepartamento, 'Impresora Tickets', 1, 0, 'Chr(27) + \"!\" + Chr(~)' "
             "FROM Departamentos" }) {
        const auto hecho = terminal::ConexionBD().exec(QString::fromUtf8(sql));
        if (!hecho.ok()) {
            state.SkipWithError(qPrintable(hecho.error()));
            return;
        }
    }
    EntornoListadoSumado e;
    QStringList avisos;
    e.avisos.aviso = [&](const QString &m, const QString &) { avisos << m; };
    e.avisos.pregunta = [](const QString &, const QString &) { return false; };
    PeticionListadoCierre p = anio();
    p.destino = QStringLiteral("Impresora Tickets");
    qint64 filas = 0;
    for (auto _ : state) {
        const auto leidas = ImprimeListadoCierre(terminal::ConexionBD(), p, e);
        if (!leidas.ok()) {
            state.SkipWithError(qPrintable(leidas.error()));
            break;
        }
        filas = *leidas;
    }
    if (test::trabajosEnCola(aqui.filePath(QStringLiteral("spool/Impresora Tickets"))).isEmpty())
        state.SkipWithError("no job was spooled");
    state.counters["rows"] = double(filas);
    state.counters["rss_mb"] = rssMb();
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        test::registraBenchListado("ListadoCierreFloor/", engine, suelo);
        test::registraBenchListado("ListadoCierrePaso/", engine, paso);
        test::registraBenchListado("ListadoCierreSumado/", engine, sumado);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
