// The live floor plan and the table transfers over a busy site, on SQLite and, when KUZ_TEST_PG
// is set, PostgreSQL.
//
// The live floor plan: 200 open tables of 20 lines in the measured department
// (every seventh with its bill out on its later lines, every fifth with its first line in the
// kitchen), 30 in each of two others, and a 60-table default plan of the measured department
// whose extended-plan department is the second:
// - PlanoEstados: the plan's rows, states and kitchen markers read into the surface's model;
//   PlanoEstadosFloor: its three bare queries. Target: within 2 times the floor.
// - PlanoRefresco: a whole redraw tick of the view, offscreen, the old elements gone. Target:
//   under 30 ms on SQLite, 50 ms on PostgreSQL.
//
// The move of a whole open table onto another open table against the bare statement it cannot
// go below: a site of 200 open tables of 20 lines, and beside them the tables each iteration
// moves. Each iteration of TraspasoMesa/<engine> times the move of a 40-line table onto a
// 10-line one as the transfer dialog's accept runs it (both tables held, their states read
// again, the lines moved after the destination's last, the log row, the commit), then, on a
// second pair of the same sizes, the floor: one bare UPDATE of the 40 rows onto the other table
// and its commit, so that the ratio is read over the same minutes of a shared machine.
// TraspasoMesaFloor/<engine> times the floor alone. Target: the TraspasoMesa median within 2 x its
// paired floor on each engine.
// Medians of 3 repetitions on the shared machine (load average 8.9), local PostgreSQL:
// PlanoEstados 2.72 ms against its floor 2.52 ms on SQLite (1.08 x), 4.02 ms against 5.56 ms on
// PostgreSQL; PlanoRefresco 2.49 ms and 5.67 ms; TraspasoMesa 1.39 ms against its paired floor
// 0.81 ms on SQLite (1.72 x), 1.78 ms against 0.97 ms on PostgreSQL (1.84 x). Beyond the floor's
// BEGIN, UPDATE and COMMIT the move holds both tables (one locking read that also gives their
// states and the destination's last line); its log row goes with the commit.

#include "plans/FrmPlaV.h"
#include "plans/LecturaPlano.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "sales/transfer/TraspasoMesa.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

using namespace kuz::platform;
using namespace kuz;
using namespace kuz::terminal;

namespace plano {

constexpr int kMedido = 1;
constexpr int kAmpliado = 2;
constexpr int kMesasMedido = 200;
constexpr int kMesasPlano = 60;
const QDate kHoy(2024, 11, 4);
const QString kPlano = QStringLiteral("Salón");

bool llena(Db &db)
{
    Transaction t(db);
    bool ok = t.active() && test::insertaDepartamentos(db, 3)
        && test::insertaMesasAbiertas(db, 3, kMedido, kMesasMedido, QStringLiteral("999"), kHoy);
    ok = ok
        && db.exec(QStringLiteral("UPDATE Departamentos SET DptoPlanoAmpliado = ? WHERE "
                                  "IdDepartamento = ?"),
                 { kAmpliado, kMedido })
               .ok();
    for (int m = 7; m <= kMesasMedido && ok; m += 7)
        ok = db.exec(QStringLiteral("UPDATE TiraAbierta SET Edo = 'Pendiente' WHERE "
                                    "Departamento = ? AND Mesa = ? AND Secuencia > 10"),
                   { kMedido, QString::number(m) })
                 .ok();
    for (int m = 5; m <= kMesasMedido && ok; m += 5)
        ok = db.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE Departamento = ? "
                                    "AND Mesa = ? AND Secuencia = 1"),
                   { kMedido, QString::number(m) })
                 .ok();
    ok = ok
        && db.exec(QStringLiteral("INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, "
                                  "Descripcion) VALUES (?, 1, ?), (?, 2, 'Terraza')"),
                 { kMedido, kPlano, kMedido })
               .ok();
    test::InsercionLote plano(db,
        QStringLiteral("INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, "
                       "PosX, PosY, NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, "
                       "Descripcion, Predeterminado, DptoOrigen) VALUES "),
        15);
    // Ten tables a row; every tenth drawn table a code of the extended-plan department.
    for (int i = 1; i <= kMesasPlano && ok; ++i) {
        const double x = 300 + ((i - 1) % 10) * 1500;
        const double y = 300 + ((i - 1) / 10) * 1600;
        const int mesa = i % 10 == 0 ? 1000 + i : i * 3;
        ok = plano.fila({ kMedido, kPlano, i, QString::number(mesa), 1 + i % 7, x, y, x, y + 1100,
            x + 900, y - 300, QString(), QStringLiteral("Departamento %1").arg(kMedido), 1, 0 });
    }
    ok = ok && plano.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("plano"), llena))
        return false;
    Param.nCodDpto = kMedido; // the sales screen's department while it is not open
    return true;
}

bool falla(benchmark::State &state, const QString &error)
{
    state.SkipWithError(qPrintable(error));
    return false;
}

// The three reads a drawing cannot go below, fetched whole.
void estadosSuelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    for (auto _ : state) {
        auto filas = ConexionBD().query(
            QStringLiteral("SELECT Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
                           "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, DptoOrigen FROM "
                           "PlanningMesa WHERE Departamento = ? AND FK_Plano = ? ORDER BY "
                           "FK_Plano, Mesa"),
            { kMedido, kPlano });
        auto estados = ConexionBD().query(
            QStringLiteral("SELECT Mesa, Edo FROM MesasAbiertasP WHERE Departamento IN (?, ?)"),
            { kMedido, kAmpliado });
        auto cocina = ConexionBD().query(
            QStringLiteral("SELECT t.Mesa, t.lImpreso FROM TiraAbierta t JOIN (SELECT Mesa, "
                           "MIN(Secuencia) AS Primera FROM TiraAbierta WHERE Departamento = ? "
                           "GROUP BY Mesa) p ON p.Mesa = t.Mesa AND p.Primera = t.Secuencia "
                           "WHERE t.Departamento = ?"),
            { kMedido, kMedido });
        if (!filas.ok() || !estados.ok() || !cocina.ok()) {
            falla(state,
                !filas.ok()         ? filas.error()
                    : !estados.ok() ? estados.error()
                                    : cocina.error());
            break;
        }
        benchmark::DoNotOptimize(filas);
    }
    ConexionBD().close();
}

void estados(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    size_t elementos = 0;
    for (auto _ : state) {
        const auto filas = plans::LeeFilasPlano(ConexionBD(), kMedido, kPlano);
        const auto e = filas.ok() ? plans::EstadosPlano(ConexionBD(), *filas, kMedido, kAmpliado)
                                  : Result<std::vector<plans::ElementoPlano>>::failureOf(filas);
        if (!e.ok()) {
            falla(state, e.error());
            break;
        }
        elementos = e->size();
    }
    state.counters["tables"] = double(elementos);
    ConexionBD().close();
}

// The view's redraw tick: the surface cleared, the plan read and drawn again, the old
// elements deleted.
void refresco(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Param.lAjustarPantalla = QStringLiteral("0");
    Param.lPlanningMesas = QStringLiteral("1");
    Param.lTimerActualizaMesas = QStringLiteral("1");
    auto *v = Forms::get<plans::FrmPlaV>();
    v->showForm();
    if (v->Picture1->indices().size() != size_t(kMesasPlano)) {
        falla(state, QStringLiteral("the default plan was not drawn"));
    } else {
        for (auto _ : state) {
            v->TimerRefrescoMesas_Timer();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        state.counters["tables"] = double(v->Picture1->indices().size());
    }
    Forms::unloadAll();
    ConexionBD().close();
}

} // namespace plano

namespace mesa {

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
    if (!test::abreSitio(state, engine, QStringLiteral("traspaso"), llena))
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

} // namespace mesa

int main(int argc, char **argv)
{
    // Named as the figures are reported: <measure>/<engine>.
    for (const auto &[motor, nombre] :
        { std::pair(Engine::SQLite, "SQLite"), std::pair(Engine::PostgreSQL, "PostgreSQL") }) {
        const std::string n = nombre;
        const Engine e = motor;
        benchmark::RegisterBenchmark(("PlanoEstadosFloor/" + n).c_str(), plano::estadosSuelo, e)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlanoEstados/" + n).c_str(), plano::estados, e)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlanoRefresco/" + n).c_str(), plano::refresco, e)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TraspasoMesa/" + n).c_str(),
            [e](benchmark::State &state) { mesa::traspaso(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(test::benchIteraciones(mesa::kIteraciones));
        benchmark::RegisterBenchmark(("TraspasoMesaFloor/" + n).c_str(),
            [e](benchmark::State &state) { mesa::soloSuelo(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(test::benchIteraciones(mesa::kIteraciones));
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
