// The listing of past closings over the benchmarks' year of 1,000,000 closed lines (four
// departments, documents of one to five slots), the whole year and every department.
// ListadoCierre: the form's run (the pass and each department's standard listing sent to a spool
// printer, four jobs); ListadoCierreSumado: the listing summed over every department, the pass
// and the full report with every block on, to a spooling receipt printer; ListadoCierrePaso: the pass alone (departments, their data, each
// department's lines streamed into the walk) with no listing printed; ListadoCierreFloor: the
// selection read whole and bare. Target: within 2 x its floor on each engine, peak resident
// memory (rss_mb) under 400 MB. Counters: rows (the lines read), jobs, rss_mb. SQLite always;
// PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last
// run's folder (ListadoCierre-<engine>/spool/ holds its jobs).
//
// Medians of --benchmark_repetitions=3 on the shared machine, load average 10.8 at the start and
// 11.3 at the end: SQLite ListadoCierreFloor 8,431 ms, ListadoCierrePaso 10,658 ms (1.26 x),
// ListadoCierre 11,842 ms (1.40 x); PostgreSQL (wall) 10,087 ms, 12,336 ms (1.22 x), 15,707 ms
// (1.56 x); rss_mb 348 (the year's fill included). The pass read each line into a record of its
// own before: back to back at load 10, ListadoCierre/SQLite took 22,149 ms with it and 13,327 ms
// without, the four jobs the same to the byte.
// ListadoCierreSumado (load average 19.5 at the start, 13.8 at the end): SQLite 11,436 ms over
// a floor of 8,152 ms (1.40 x), PostgreSQL 12,273 ms over 8,324 ms (1.47 x), rss_mb 347.

#include "closing/AmbitoCierre.h"
#include "closing/ListadoCierre.h"
#include "closing/ListadoSumado.h"
#include "closing/RecorridoListado.h"
#include "printing/EnvioImpresora.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/Impresion.h"
#include "terminal/Globals.h"

#include <QDir>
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

// The waiter of the runs, with the right to list (the year has no staff of its own).
bool camareroListado(benchmark::State &state)
{
    Db &db = terminal::ConexionBD();
    auto hay = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Personal WHERE IdCodPersonal = 1"));
    Status st = hay.ok() ? Status() : Status::failureOf(hay);
    if (st.ok() && hay->toInt() == 0) {
        auto hecho = db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, "
                                            "BloquearX) VALUES (1, 'Camarero', 0)"));
        if (!hecho.ok())
            st = Status::failureOf(hecho);
    }
    if (!st.ok())
        state.SkipWithError(qPrintable(st.error()));
    return st.ok();
}

// The form's whole run: the pass and each department's standard listing sent to a spool
// printer; the last run's jobs stay under KUZ_BENCH_DIR.
void listado(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("ListadoCierre"), engine);
    if (!abre(state, engine, aqui) || !camareroListado(state))
        return;
    PeticionListadoCierre p = anio();
    p.destino = QStringLiteral("Impresora Tickets");
    terminal::Param.lLaser = QStringLiteral("0");
    EntornoListado e;
    e.avisos.aviso = [](const QString &m, const QString &t) {
        test::avisosBench() << t + QStringLiteral(": ") + m;
    };
    e.rutinas = rutinasListadoCierre();
    const QDir cola(aqui.filePath(QStringLiteral("spool/Impresora Tickets")));
    for (auto _ : state) {
        state.PauseTiming();
        QDir(cola).removeRecursively();
        state.ResumeTiming();
        const FinListado fin = ejecutaListadoCierre(terminal::ConexionBD(), p, e);
        if (fin != FinListado::Hecho || !test::avisosBench().isEmpty()) {
            state.SkipWithError(qPrintable(test::avisosBench().join(u'\n')));
            break;
        }
    }
    state.counters["jobs"]
        = double(cola.entryList({ QStringLiteral("*.prn") }, QDir::Files).size());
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
        test::registraBenchListado("ListadoCierre/", engine, listado);
        test::registraBenchListado("ListadoCierreSumado/", engine, sumado);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
