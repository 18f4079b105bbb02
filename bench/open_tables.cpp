// The open tables of the sales screen: the list query its refresh timer runs every few
// seconds, and the hold and release of a table each time a waiter makes it current. Measured on
// SQLite and, when KUZ_TEST_PG is set, PostgreSQL. The site: 12 departments, each with open
// tables of 20 lines; the measured department has 200 of them (4,000 lines), the others 30.
// Targets for a hold and release: under 2 ms on SQLite, under 5 ms on PostgreSQL. BloqueaMesa
// is a waiter going from table to table: the next table's hold and the release of the one left
// in one commit, as the screen makes them on every path (the list, a typed number, the floor
// plan; a refused typed table lets the one left go in that commit); BloqueaMesaTwoCommits the
// hold and then the release, as it made them before. Three runs of 3 interleaved repetitions
// (means), load 35 to 18 with a whole test suite running beside them, PostgreSQL local on a disk
// with fsync on: BloqueaMesa 1.77, 1.03, 0.52 ms on SQLite and 2.78, 0.68, 0.74 ms on
// PostgreSQL; BloqueaMesaTwoCommits 2.93, 2.98, 0.84 ms and 3.27, 1.41, 0.78 ms. Three more, 1
// Jan 2027 at load 10 to 26, 24 to 14 and 11 to 10, the site under /var/tmp (a disk): BloqueaMesa
// 1.16, 0.43, 0.46 ms on SQLite and 1.28, 0.70, 0.73 ms on PostgreSQL. The sales
// screen's refresh tick (the list read into its record set and grid) must stay within 1.5
// times the bare list query and under 10 ms; the full rebuild also reloads a 20-line table.
// The grid's fit beside its scroll bar (every column narrowed only down to what its texts need)
// measured every cell's text at each tick: 5.8 x the list query on SQLite (5.3 ms) and 4.9 x on
// PostgreSQL (7.4 ms). The grid now keeps each text's width until its font or style changes and
// leaves a column's fitted heading alone when a reload leaves its width. Three runs, random
// interleaving, load 4.1 to 1.3 (PostgreSQL with fsync on): SQLite 1.08, 1.17 and 1.23 x (under
// 1.1 ms), PostgreSQL 1.08, 1.23 and 0.90 x (under 1.9 ms).
// Measured again, 2 Jan 2027 (3 interleaved repetitions, SQLite and PostgreSQL on a disk,
// fsync on): BloqueaMesa 1.82, 1.86, 2.19 ms on SQLite and 0.61, 0.61, 0.59 ms on PostgreSQL at
// load 55 to 42 (the SQLite commit's flush: its CPU 0.29-0.36 ms), and 0.41, 0.39, 0.40 ms and
// 0.64, 0.66, 0.64 ms at load 6.4 to 6.3.

#include "data/mesas/Mesas.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kDepartamentoMedido = 1;
constexpr int kMesasMedido = 200;
constexpr int kMesasOtros = 30;
constexpr int kLineasPorMesa = 20;
const QDate kHoy(2024, 11, 4);

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos);
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, "
                       "Edo, IDKuz, Moneda, nMesaOrden) VALUES "),
        16);
    for (int d = 1; d <= kDepartamentos && ok; ++d) {
        const int mesas = d == kDepartamentoMedido ? kMesasMedido : kMesasOtros;
        for (int m = 1; m <= mesas && ok; ++m) {
            // Every tenth table has its bill printed on its later lines: listed twice.
            for (int s = 1; s <= kLineasPorMesa && ok; ++s) {
                const bool pendiente = m % 10 == 0 && s > kLineasPorMesa / 2;
                ok = tira.fila({ d, QString::number(m), s, 1 + m % 8, 1 + s % 9, 100 + s,
                    pendiente ? m : 0, 1 + m % 6, 1 + s % 3,
                    Importe::fromUnits(15000 + (s * 37 % 200) * 1000).toVariant(), kHoy,
                    QTime(13, 0).addSecs(m * 60 + s * 20),
                    pendiente ? QStringLiteral("Pendiente") : QStringLiteral("Abierta"),
                    QStringLiteral("1"), QStringLiteral("EUR"), m });
            }
        }
    }
    ok = ok && tira.vacia();
    ok = ok && t.commit().ok();
    // The server's autovacuum has analysed tables this size long before a site reads them.
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("mesas"), llena))
        return false;
    Param.lBloqueoMesasAbiertas = 1;
    cIDKuz = QStringLiteral("1");
    return true;
}

// The floor of the periodic refresh: the department's list query run bare, fetched whole.
void listaSuelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    qint64 filas = 0;
    for (auto _ : state) {
        auto r = ConexionBD().query(data::SqlMesasAbiertasDepartamento(), { kDepartamentoMedido });
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        filas += r->size();
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    ConexionBD().close();
}

// A waiter goes from table to table of the measured department: the test-and-hold of the next
// one's 20 lines and the release of the one before, in one commit.
void pasaDeMesa(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int i = 0;
    QString antes;
    for (auto _ : state) {
        const QString mesa = QString::number(1 + i++ % kMesasMedido);
        if (data::BloqueaMesa(kDepartamentoMedido, mesa, { kDepartamentoMedido, antes })) {
            state.SkipWithError("the table was refused: a hold was left behind");
            break;
        }
        antes = mesa;
    }
    if (auto r = data::LiberaMesa(kDepartamentoMedido, antes); !r.ok())
        state.SkipWithError(qPrintable(r.error()));
    ConexionBD().close();
}

// The same as two commits, the hold and then the release, as the screen made it before.
void bloqueaYLibera(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int i = 0;
    for (auto _ : state) {
        const QString mesa = QString::number(1 + i++ % kMesasMedido);
        if (data::BloqueaMesa(kDepartamentoMedido, mesa)) {
            state.SkipWithError("the table was refused: a hold was left behind");
            break;
        }
        if (auto r = data::LiberaMesa(kDepartamentoMedido, mesa); !r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
    }
    ConexionBD().close();
}

// The sales screen of the measured department, built once on the site's connection. Tables
// are not held here: the rebuild is measured, not the hold.
sales::fKUZ *pantalla(const QString &mesa)
{
    Param.lBloqueoMesasAbiertas = 0;
    Param.nCodDpto = kDepartamentoMedido;
    auto *v = Forms::get<sales::fKUZ>();
    v->cCodDpto->setCaption(QString::number(kDepartamentoMedido));
    v->cPanta->clear();
    v->cMesa->setCaption(mesa);
    return v;
}

// The refresh tick while no table is in use: the list query, the snapshot and the grid model.
void actualizaMesas(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla(QString());
    for (auto _ : state)
        v->ActualizaMesas();
    state.counters["rows"] = v->Data2->rowCount();
    Forms::unloadAll();
    ConexionBD().close();
}

// The rebuild the dialogs ask for: the list, the 20 lines of the table in use and its totals.
void leeMesas(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla(QStringLiteral("7"));
    for (auto _ : state)
        v->LeeMesas();
    state.counters["lines"] = v->Data1->rowCount();
    Forms::unloadAll();
    ConexionBD().close();
}

} // namespace

BENCHMARK_CAPTURE(listaSuelo, ActualizaMesasFloor_SQLite, Engine::SQLite)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(actualizaMesas, ActualizaMesas_SQLite, Engine::SQLite)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(leeMesas, LeeMesas_SQLite, Engine::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pasaDeMesa, BloqueaMesa_SQLite, Engine::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bloqueaYLibera, BloqueaMesaTwoCommits_SQLite, Engine::SQLite)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(listaSuelo, ActualizaMesasFloor_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(actualizaMesas, ActualizaMesas_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(leeMesas, LeeMesas_PostgreSQL, Engine::PostgreSQL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(pasaDeMesa, BloqueaMesa_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(bloqueaYLibera, BloqueaMesaTwoCommits_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
