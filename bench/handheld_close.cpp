// The close of a table charged from a handheld terminal, from the charge frame's arguments to
// the commit: a site of 200 open tables of 20 lines, each paid in two cash slots that together
// pay the table, each slot posted to the hotel link's queue. The paid ticket is printed after
// the commit and is measured apart (print_median_ms, the spool route). Before each close a table
// of another department is charged the FloorStaged way (paired_floor_staged_median_ms,
// x_paired_floor_staged), so that the ratio is read over the same minutes of a shared machine.
// Each run reads back `duplicates`, `gaps` and `lost` as bench_charge does. SQLite and, when
// KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite run use and keep that
// file (tables of 20 lines, numbers from the counters).
// The site's terminal has no hotel channel of its own, so each posting waits in the posting log's
// queue (test::parametrosSitioCobroHandheld, shared with the test of where its postings go).
// Targets: the median within 2 x FloorStaged on each engine and under 20 ms on SQLite.
// Measured on the 15-core shared machine at load 17 (PostgreSQL local with fsync on): SQLite
// 2.5-3.3 ms, 1.75-1.88 x paired; PostgreSQL 8.0-8.3 ms, 1.33-1.43 x paired (1.90-2.13 x while
// the close still stamped its staged rows, which now wait for a print that reads them).
// Once its site queued again (it had failed at once since the dBase link's file mode wrote the
// charges file): load 9-12, SQLite 2.3-2.8 ms, 1.53-1.61 x; PostgreSQL (fsync on) 3.3-3.7 ms,
// 2.03-2.11 x, and 1.95-2.01 x with the cash method not posted, so the close's own work, not
// its queue, is what stands at 2 x there; load 20-23, SQLite 4.2-5.0 ms, 1.48-1.52 x.
// A third of that work (perf on this program) was the lookup of the terminal's settings file
// for the line identifier, which listed the whole program folder at every close when the file
// is not there (as here); the folder is now listed again only once it has changed. Medians of
// 3 at load 30-45, old and new builds run in turn: PostgreSQL (fsync on) 1.69-1.98 x before,
// 1.60-1.92 x after (4.6-8.0 ms, the close's own CPU down 27%); SQLite 1.30-1.51 x before,
// 1.18-1.39 x after. At that load the swing between runs is as large as the gain.
// The paid ticket now reads its department, its methods, its products and its labels once per
// ticket (it asked NoImprimir and ResaltaTicket of each line and whether Idiomas had rows at each
// label: about 70 statements for 20 lines). Three runs, random interleaving, load 17 to 25,
// PostgreSQL with fsync on: x_paired_floor_staged 1.59-1.98, 1.53-1.91 and 1.73-2.03 (medians
// 1.62, 1.55, 1.89); SQLite 1.15-1.52. The close itself is unchanged: its round trips are the
// department read, the staging read, the number and the postings with the copy and the COMMIT.
// Now the posting records go with the copy and the COMMIT, the queued postings are not noted,
// and on PostgreSQL the staging read counts the table's posting notes, so that a table with none
// asks the notes' connection nothing. Three runs, random interleaving, load 5.3 to 4.0, on a
// PostgreSQL cluster made afresh (fsync on): Handheld/PostgreSQL 1.81-1.91, 1.81-1.82 and
// 1.81-1.83 x paired (close 1.9-2.9 ms); SQLite 1.28-1.45. Before the count, the same cluster
// at load 2.3 to 1.6: 1.86-1.96, 2.00-2.03 and 1.86-1.91; in the earlier cluster 2.3-2.8.
// Three runs of 3 interleaved repetitions, 1 Jan 2027 at load 13, 21 and 31, PostgreSQL local on
// a disk with fsync on: Handheld/PostgreSQL x_paired_floor_staged 1.90, 1.82, 1.68 (2.7, 4.5,
// 7.2 ms); SQLite 1.43, 1.33, 1.48.
// Three more, 1 Jan 2027 at load 9 to 8, 39 to 45 and 45 to 40: Handheld/PostgreSQL 1.78, 1.73,
// 1.51 x (1.9, 8.0, 8.1 ms); SQLite 1.40, 1.19, 1.42: within 2 x in each.
// Measured again, 2 Jan 2027 at load 17 to 14 (3 interleaved repetitions, PostgreSQL local on
// a disk, fsync on): Handheld x_paired_floor_staged 1.46, 1.40, 1.35 on SQLite and 1.84, 1.83,
// 1.86 on PostgreSQL.

#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/SitioCobroHandheld.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kMesas = 200;
constexpr int kLineas = 20;
constexpr int kHandheld = 1; // the department the handheld charges
constexpr int kPar = 2; // the FloorStaged tables
const QDate kHoy(2024, 11, 4);

bool llena(Db &db)
{
    if (!test::llenaSitioCobroHandheld(db, { kHandheld, kPar }, kMesas, 400, kHoy))
        return false;
    if (db.engine() == Engine::PostgreSQL)
        return test::analizaEsquema(db).ok();
    return true;
}

void mediana(benchmark::State &state, const char *nombre, std::vector<double> t)
{
    if (!t.empty())
        state.counters[nombre] = test::mediana(std::move(t)) * 1e3;
}

void handheld(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("terminal"), llena))
        return;
    test::parametrosSitioCobroHandheld();
    Db &db = ConexionBD();
    // Every repetition finds its tables open; the counts read its own tickets and postings.
    if (!test::reponeMesasCobro(db, { { kHandheld, kMesas }, { kPar, kMesas } }, kHoy)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    const int desde = test::siguienteTiquet(db, kHandheld);
    const auto enCola = [&db] {
        auto r = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront WHERE "
                                          "Dpto = ? AND ProcesarSQL = 1"),
            { kHandheld });
        return r.ok() ? r->toDouble() : -1.0;
    };
    const double colaAntes = enCola();
    test::CarpetaBench spool(QStringLiteral("spool"));
    RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + spool.path() } });
    // No window answers here: a box would be a failure of the run.
    bool caja = false;
    Modal::script([&caja](QDialog &d) {
        caja = true;
        d.reject();
    });
    hotel::ReiniciaEnlaceHotel();
    const charging::PagosHandheld pagos = test::pagosMesaCobroHandheld();
    std::vector<double> cierres, impresiones, pares;
    int m = 0;
    for (auto _ : state) {
        const QString codigo = QString::number(++m);
        QElapsedTimer par;
        par.start();
        if (const Status st = test::cargaSueloPreparada(db, kPar, codigo); !st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        pares.push_back(par.nsecsElapsed() * 1e-9);
        int comensales = 2;
        Importe total = Importe::fromUnits(1000000);
        Importe dto;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok
            = charging::CierraMesaHandheld(kHandheld, 1, codigo, comensales, total, dto, pagos);
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (!ok || caja) {
            state.SkipWithError("the handheld close did not commit");
            break;
        }
        state.SetIterationTime(s);
        cierres.push_back(s);
        QElapsedTimer papel;
        papel.start();
        charging::ImprimeCobroHandheld(kHandheld, 1, codigo);
        impresiones.push_back(papel.nsecsElapsed() * 1e-9);
    }
    mediana(state, "median_ms", cierres);
    mediana(state, "print_median_ms", impresiones);
    mediana(state, "paired_floor_staged_median_ms", pares);
    if (!cierres.empty() && !pares.empty()) {
        std::sort(cierres.begin(), cierres.end());
        std::sort(pares.begin(), pares.end());
        state.counters["x_paired_floor_staged"]
            = cierres[cierres.size() / 2] / pares[pares.size() / 2];
    }
    // A number on two tables or a table under two numbers; numbers skipped; lines neither
    // closed nor open; postings queued: of this run's tickets.
    const auto uno = [&](const char *sql) {
        auto r = db.scalar(QString::fromLatin1(sql), { kHandheld, desde });
        return r.ok() ? r->toDouble() : -1.0;
    };
    state.counters["duplicates"]
        = uno("SELECT COUNT(*) FROM (SELECT N_Tiquet FROM Tira WHERE Departamento = ? AND "
              "N_Tiquet >= ? GROUP BY N_Tiquet HAVING COUNT(DISTINCT Mesa) > 1) d");
    state.counters["gaps"] = uno("SELECT MAX(N_Tiquet) - MIN(N_Tiquet) + 1 - COUNT(DISTINCT "
                                 "N_Tiquet) FROM Tira WHERE Departamento = ? AND N_Tiquet >= ?");
    state.counters["lost"] = kMesas * kLineas
        - uno("SELECT (SELECT COUNT(*) FROM Tira WHERE Departamento = ? AND N_Tiquet >= ?) + "
              "(SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1)");
    state.counters["queued"] = enCola() - colaAntes;
    Modal::script({});
    RawPrinter::shared().configure({});
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        benchmark::RegisterBenchmark((std::string("Handheld/") + nombre).c_str(),
            [e](benchmark::State &state) { handheld(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(test::benchIteraciones(kMesas));
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
