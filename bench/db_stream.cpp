// Reading 500,000 rows: whole into `Rows` against streamed through `Db::forEach`, on SQLite
// and, when KUZ_TEST_PG is set, PostgreSQL. Besides the time, each run reports how much the
// process's peak resident memory grew while it read (counter `peak_MiB`). What a previous run
// freed is handed back to the system before each read, or it would stay resident and hide what
// the next run needs (the repetitions of one program run, the benchmarks after the first).
// Measured on 8 shared cores: Rows 186 MiB (SQLite) and 338 MiB (PostgreSQL); forEach under
// 1 MiB on both.

#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "support/PicoMemoria.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace kuz::platform;
using kuz::test::resetPeak;
using kuz::test::statusKiB;

namespace {

constexpr int kRows = 500000;

class Listing
{
public:
    explicit Listing(Engine engine)
        : m_base(engine, QStringLiteral("stream"), kuz::test::BenchDatabase::Content::Empty)
    {
        m_ok = m_base.open(m_db).ok()
            && m_db.runScript(
                       QStringLiteral("CREATE TABLE Linea (ID IDENTITY, Descripcion VARCHAR(40), "
                                      "Importe NUMERIC(19,4), Momento TIMESTAMP);"
                                      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                      "FROM n WHERE x < %1) INSERT INTO Linea (Descripcion, "
                                      "Importe, Momento) SELECT 'Caña de cerveza ' || x, x * 0.01, "
                                      "'2024-02-29 12:00:00' FROM n;")
                           .arg(kRows))
                   .ok();
    }
    ~Listing() { m_db.close(); }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark database could not be prepared")
                           : m_base.problem();
    }
    Db &db() { return m_db; }

private:
    kuz::test::BenchDatabase m_base;
    Db m_db;
    bool m_ok = false;
};

const QString kSelect
    = QStringLiteral("SELECT ID, Descripcion, Importe, Momento FROM Linea ORDER BY ID");

template <typename Read> void readAll(benchmark::State &state, Engine engine, Read read)
{
    Listing listing(engine);
    if (!listing.ok()) {
        state.SkipWithError(qPrintable(listing.problem()));
        return;
    }
    qint64 grown = 0;
    qint64 rows = 0;
    for (auto _ : state) {
        resetPeak();
        const qint64 before = statusKiB("VmRSS:");
        rows = read(listing.db());
        grown = qMax(grown, statusKiB("VmHWM:") - before);
    }
    state.counters["rows"] = double(rows);
    state.counters["peak_MiB"] = double(grown) / 1024.0;
    if (rows != kRows)
        state.SkipWithError("not every row was read");
}

void wholeResult(benchmark::State &state, Engine engine)
{
    readAll(state, engine, [](Db &db) -> qint64 {
        auto rows = db.query(kSelect);
        return rows.ok() ? rows->size() : -1;
    });
}

void streamed(benchmark::State &state, Engine engine)
{
    readAll(state, engine, [](Db &db) -> qint64 {
        qint64 n = 0;
        qint64 idSum = 0;
        const Status st = db.forEach(kSelect, {}, [&](const QSqlRecord &r) {
            idSum += r.value(0).toLongLong();
            ++n;
            return true;
        });
        benchmark::DoNotOptimize(idSum);
        return st.ok() ? n : -1;
    });
}

} // namespace

BENCHMARK_CAPTURE(wholeResult, Rows_SQLite, Engine::SQLite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamed, forEach_SQLite, Engine::SQLite)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(wholeResult, Rows_PostgreSQL, Engine::PostgreSQL)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(streamed, forEach_PostgreSQL, Engine::PostgreSQL)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
