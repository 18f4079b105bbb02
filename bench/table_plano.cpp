// The live floor plan over a busy site: 200 open tables of 20 lines in the measured department
// (every seventh with its bill out on its later lines, every fifth with its first line in the
// kitchen), 30 in each of two others, and a 60-table default plan of the measured department
// whose extended-plan department is the second. Measured on SQLite and, when KUZ_TEST_PG is set,
// PostgreSQL:
// - PlanoEstados: the plan's rows, states and kitchen markers read into the surface's model;
//   PlanoEstadosFloor: its three bare queries. Target: within 2 times the floor.
// - PlanoRefresco: a whole redraw tick of the view, offscreen, the old elements gone. Target:
//   under 30 ms on SQLite, 50 ms on PostgreSQL.

#include "plans/FrmPlaV.h"
#include "plans/LecturaPlano.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QEvent>

#include <benchmark/benchmark.h>

#include <string>
#include <utility>

using namespace kuz;
using namespace kuz::platform;

namespace {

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
        ok = db.exec(QStringLiteral("ANALYZE")).ok();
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

} // namespace

int main(int argc, char **argv)
{
    // Named as the figures are reported: <measure>/<engine>.
    for (const auto &[motor, nombre] :
        { std::pair(Engine::SQLite, "SQLite"), std::pair(Engine::PostgreSQL, "PostgreSQL") }) {
        const std::string n = nombre;
        benchmark::RegisterBenchmark(("PlanoEstadosFloor/" + n).c_str(), estadosSuelo, motor)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlanoEstados/" + n).c_str(), estados, motor)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("PlanoRefresco/" + n).c_str(), refresco, motor)
            ->Unit(benchmark::kMillisecond);
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
