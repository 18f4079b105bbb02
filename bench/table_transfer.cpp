// The move of a whole open table onto another open table against the bare statement it cannot
// go below: a site of 200 open tables of 20 lines, and beside them the tables each iteration
// moves. Each iteration of TraspasoMesa/<engine> times the move of a 40-line table onto a
// 10-line one as the transfer dialog's accept runs it (both tables held, their states read
// again, the lines moved after the destination's last, the log row, the commit), then, on a
// second pair of the same sizes, the floor: one bare UPDATE of the 40 rows onto the other table
// and its commit, so that the ratio is read over the same minutes of a shared machine.
// TraspasoMesaFloor/<engine> times the floor alone. SQLite and, when KUZ_TEST_PG is set,
// PostgreSQL. Target: the TraspasoMesa median within 2 x its paired floor on each engine.
// Medians of 3 repetitions on the shared machine, local PostgreSQL. Load 1.2: SQLite 1.37 ms
// against its paired floor 0.69 ms (1.99 x; the floor alone 0.83 ms), PostgreSQL 2.15 ms against
// 0.97 ms (2.13 x; alone 1.13 ms, 1.9 x). Load 8.5 to 9: SQLite 2.86 x, PostgreSQL 2.54 x. Beyond
// the floor's BEGIN, UPDATE and COMMIT the move holds both tables (one locking read that also
// gives their states and the destination's last line) and writes its log row.

#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "sales/transfer/TraspasoMesa.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <vector>

using namespace kuz;
using platform::Db;
using platform::Engine;
using platform::Importe;

namespace {

constexpr int kDpto = 1;
constexpr int kMesas = 200;
constexpr int kIteraciones = 100;
constexpr int kOrigen = 40;
constexpr int kDestino = 10;
const QDate kHoy(2024, 11, 4);

// The tables of iteration i: the moved pair and the floor's pair.
QString origen(int i)
{
    return QString::number(1000 + i);
}
QString destino(int i)
{
    return QString::number(2000 + i);
}
QString origenSuelo(int i)
{
    return QString::number(3000 + i);
}
QString destinoSuelo(int i)
{
    return QString::number(4000 + i);
}

bool insertaMesa(test::InsercionLote &tira, const QString &mesa, int lineas)
{
    bool ok = true;
    const int m = mesa.toInt();
    for (int s = 1; s <= lineas && ok; ++s)
        ok = tira.fila({ kDpto, mesa, s, 1 + m % 8, 1 + s % 9, 100 + s, 0, 1 + m % 6, 1 + s % 3,
            Importe::fromUnits(15000 + (s * 37 % 200) * 1000).toVariant(), kHoy,
            QTime(13, 0).addSecs(s * 20), QStringLiteral("Abierta"), QStringLiteral("1"),
            QStringLiteral("EUR"), m });
    return ok;
}

test::InsercionLote lote(Db &db)
{
    return test::InsercionLote(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, "
                       "Edo, IDKuz, Moneda, nMesaOrden) VALUES "),
        16);
}

bool llena(Db &db)
{
    platform::Transaction t(db);
    bool ok = t.active() && test::insertaDepartamentos(db, 1)
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, "
                                  "'Ana')"))
               .ok();
    auto tira = lote(db);
    for (int m = 1; m <= kMesas && ok; ++m)
        ok = insertaMesa(tira, QString::number(m), 20);
    return ok && tira.vacia() && t.commit().ok();
}

// Every run finds its pairs as made: the moved tables of an earlier run go, and come again.
bool repone(Db &db)
{
    platform::Transaction t(db);
    bool ok = t.active()
        && db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND "
                                  "nMesaOrden > ?"),
                 { kDpto, kMesas })
               .ok()
        && db.exec(QStringLiteral("DELETE FROM Operaciones_Usuarios")).ok();
    auto tira = lote(db);
    for (int i = 1; i <= kIteraciones && ok; ++i)
        ok = insertaMesa(tira, origen(i), kOrigen) && insertaMesa(tira, destino(i), kDestino)
            && insertaMesa(tira, origenSuelo(i), kOrigen)
            && insertaMesa(tira, destinoSuelo(i), kDestino);
    ok = ok && tira.vacia() && t.commit().ok();
    return ok
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, Operaciones_Usuarios")).ok());
}

// The floor: the 40 rows rewritten onto the other table, numbered after its 10, in one UPDATE,
// and the commit.
platform::Status suelo(Db &db, int i)
{
    platform::Transaction t(db);
    if (!t.active())
        return platform::Status::failure(t.error());
    auto r = db.exec(QStringLiteral("UPDATE TiraAbierta SET Mesa = ?, Secuencia = Secuencia + ? "
                                    "WHERE Departamento = ? AND Mesa = ?"),
        { destinoSuelo(i), kDestino, kDpto, origenSuelo(i) });
    if (!r.ok())
        return platform::Status::failureOf(r);
    if (*r != kOrigen)
        return platform::Status::failure(QStringLiteral("the floor moved %1 rows").arg(*r));
    return t.commit();
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("traspaso"), llena, true))
        return false;
    if (!repone(ConexionBD())) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return false;
    }
    platform::Clock::set(QDateTime(kHoy, QTime(21, 30)));
    return true;
}

void traspaso(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    std::vector<double> movidas, suelos;
    int i = 0;
    for (auto _ : state) {
        ++i;
        sales::PeticionTraspasoMesa p;
        p.origen = { kDpto, origen(i), QStringLiteral("Abierta") };
        p.destino = { kDpto, destino(i), QStringLiteral("Abierta") };
        p.camarero = 2;
        p.dptoVentas = kDpto;
        p.hora = QTime(21, 30);
        QElapsedTimer reloj;
        reloj.start();
        const auto r = sales::TraspasaMesa(db, p, sales::ViaTraspaso::Normal);
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (r.tipo != sales::ResultadoTraspasoMesa::Hecho) {
            state.SkipWithError(
                qPrintable(r.error.isEmpty() ? QStringLiteral("refused") : r.error));
            break;
        }
        state.SetIterationTime(s);
        movidas.push_back(s);

        reloj.restart();
        const auto f = suelo(db, i);
        const double fs = reloj.nsecsElapsed() * 1e-9;
        if (!f.ok()) {
            state.SkipWithError(qPrintable(f.error()));
            break;
        }
        suelos.push_back(fs);
    }
    const double a = test::mediana(movidas), b = test::mediana(suelos);
    state.counters["move_median_ms"] = a * 1e3;
    state.counters["paired_floor_median_ms"] = b * 1e3;
    state.counters["x_paired_floor"] = b > 0 ? a / b : 0;
    // Lines on the destinations and their numbers, checked once: 50 each, 1 to 50.
    auto n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ? "
                                      "AND nMesaOrden BETWEEN 2001 AND 2100 AND Secuencia "
                                      "BETWEEN 1 AND 50"),
        { kDpto });
    state.counters["moved_lines"] = n.ok() ? n->toDouble() : -1;
    db.close();
}

void soloSuelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    int i = 0;
    for (auto _ : state) {
        ++i;
        QElapsedTimer reloj;
        reloj.start();
        const auto f = suelo(db, i);
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (!f.ok()) {
            state.SkipWithError(qPrintable(f.error()));
            break;
        }
        state.SetIterationTime(s);
    }
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        benchmark::RegisterBenchmark((std::string("TraspasoMesa/") + nombre).c_str(),
            [e](benchmark::State &state) { traspaso(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kIteraciones);
        benchmark::RegisterBenchmark((std::string("TraspasoMesaFloor/") + nombre).c_str(),
            [e](benchmark::State &state) { soloSuelo(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kIteraciones);
    }
    return test::ejecutaBenchmarks(argc, argv);
}
