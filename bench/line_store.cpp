// The line store's hot paths: a ticket number taken with its stamp on the table's lines, the
// sales screen's reload of a table's lines and totals, and the staging and copy of a charged
// table into the closed lines. Measured on SQLite and, when KUZ_TEST_PG is set, PostgreSQL.
// The site: 12 departments, 200 open tables of 20 lines in the measured department (and a
// table of 30 lines), and a day of 3,000 closed lines.
// Targets: a take within 1.5 times the bare UPDATE .. RETURNING and stamp; the reload of a
// 30-line table under 5 ms; staging plus copy within 2 times the bare statements.

#include "data/tira/LineaTira.h"
#include "data/tira/Numeracion.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <benchmark/benchmark.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kDepartamentoMedido = 1;
constexpr int kMesas = 200;
constexpr int kLineasCerradas = 3000;
const QString kMesaLarga = QStringLiteral("300"); // the table of 30 lines
const QDate kHoy(2024, 11, 4);

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos)
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 1, IVA = 10, Tiquet = 1"))
               .ok();
    ok = ok
        && test::insertaMesasAbiertas(
            db, kDepartamentos, kDepartamentoMedido, kMesas, kMesaLarga, kHoy);
    test::InsercionLote cerradas(db,
        QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "N_Tiquet, Albaran, Unidades, Importe, Fecha, Hora, Edo, SerieTicket) "
                       "VALUES "),
        13);
    for (int i = 0; i < kLineasCerradas && ok; ++i) {
        const int ticket = 1 + i / 10;
        ok = cerradas.fila(
            { 1 + ticket % kDepartamentos, QString::number(1 + ticket % 50), 1 + i % 10, 1 + i % 9,
                100 + i % 20, ticket, 0, 1, Importe::fromUnits(25000).toVariant(), kHoy,
                QTime(12, 0).addSecs(i * 10), QStringLiteral("Cobrado"), QStringLiteral("FS1") });
    }
    ok = ok && cerradas.vacia();
    ok = ok && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("lineas"), llena))
        return false;
    Param.lContFraAlb = QStringLiteral("0");
    Param.lActivadoSociedad = QStringLiteral("0");
    Param.lFormatoImpHestrava = QStringLiteral("0");
    Param.lBloqueoMesasAbiertas = 0;
    cIDKuz = QStringLiteral("1");
    return true;
}

QString mesa(int i)
{
    return QString::number(1 + i % kMesas);
}

// The floor of a take: the bare atomic counter statement and the stamp, in a short transaction.
void tomaTiquetSuelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    int i = 0;
    for (auto _ : state) {
        Transaction t(db);
        auto n = db.scalar(QStringLiteral("UPDATE Departamentos SET Tiquet = Tiquet + 1 WHERE "
                                          "IdDepartamento = ? RETURNING Tiquet - 1"),
            { kDepartamentoMedido });
        auto sello = db.exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = ? WHERE "
                                            "Departamento = ? AND Mesa = ?"),
            { n.ok() ? *n : QVariant(), kDepartamentoMedido, mesa(i++) });
        if (!n.ok() || !sello.ok() || !t.commit().ok()) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    db.close();
}

void tomaTiquet(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int i = 0;
    for (auto _ : state) {
        auto n = data::SiguienteTiquet(ConexionBD(), kDepartamentoMedido, true, mesa(i++));
        if (!n.ok()) {
            state.SkipWithError(qPrintable(n.error()));
            break;
        }
    }
    ConexionBD().close();
}

// The reload of a 30-line table on the sales screen: both sources, the totals and the covers.
void refrescaLineas(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = Forms::get<sales::fKUZ>();
    v->cCodDpto->setCaption(QString::number(kDepartamentoMedido));
    v->cPanta->clear();
    v->cMesa->setCaption(kMesaLarga);
    for (auto _ : state)
        v->RefrescaLineas();
    state.counters["lines"] = v->Data1->rowCount();
    if (v->Data1->rowCount() != 30)
        state.SkipWithError("the table's lines were not read");
    Forms::unloadAll();
    ConexionBD().close();
}

// A charged table's staging and copy, undone after each run so every run copies 20 lines.
void copiaSuelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    const QString columnas = data::columnasCopia(data::ListaCopia::Completa).join(u',');
    const QString inserta = QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraTemp WHERE "
                                           "Departamento = ? AND Mesa = ?")
                                .arg(columnas);
    int i = 0;
    for (auto _ : state) {
        const QString m = mesa(i++);
        const QVariantList clave = { kDepartamentoMedido, m };
        Transaction t(db);
        bool ok = db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TiraTemp AS SELECT * "
                                         "FROM TiraAbierta WHERE 1 = 0"))
                      .ok()
            && db.exec(QStringLiteral("DELETE FROM TiraTemp")).ok()
            && db.exec(QStringLiteral("INSERT INTO TiraTemp SELECT * FROM TiraAbierta WHERE "
                                      "Departamento = ? AND Mesa = ?"),
                     clave)
                   .ok()
            && db.exec(inserta, clave).ok()
            && db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID IN (SELECT ID FROM "
                                      "TiraTemp WHERE Departamento = ? AND Mesa = ?)"),
                     clave)
                   .ok();
        t.rollback();
        if (!ok) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    db.close();
}

void copia(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    int i = 0;
    for (auto _ : state) {
        const QString m = mesa(i++);
        Transaction t(db);
        Status s = data::stageTable(db, kDepartamentoMedido, m);
        if (s.ok()) {
            const auto copia = data::CopiaLineasATira(db, kDepartamentoMedido, m);
            if (!copia.ok())
                s = Status::failureOf(copia);
        }
        t.rollback();
        if (!s.ok()) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
    }
    db.close();
}

} // namespace

#define KUZ_LINEAS_BENCH(engine)                                                                   \
    BENCHMARK_CAPTURE(tomaTiquetSuelo, TomaTiquetFloor_##engine, Engine::engine)                   \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(tomaTiquet, TomaTiquet_##engine, Engine::engine)                             \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(refrescaLineas, RefrescaLineas_##engine, Engine::engine)                     \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(copiaSuelo, CopiaLineasATiraFloor_##engine, Engine::engine)                  \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(copia, CopiaLineasATira_##engine, Engine::engine)                            \
        ->Unit(benchmark::kMicrosecond);

KUZ_LINEAS_BENCH(SQLite)
KUZ_LINEAS_BENCH(PostgreSQL)

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
