// The sales panels rebuilt from the catalogue for every department, on SQLite and, when
// KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite runs use and keep that
// file, with the panels the last run left.
// The site: 12 departments and 60 families of 0 to 90 articles (2,700 in all, their
// descriptions in no order of their codes), so the every-department run writes 1,224 panels
// (codes 0 to 1,224, passing over the top-40 code 999), 504 sub-panel rows and 32,400 buttons.
// GeneraPaneles is the whole run: the deletes, the catalogue read, the rows built and written,
// in one transaction. GeneraPanelesFloor is the same deletes and the same rows' bound inserts,
// prepared, in one transaction. Each GeneraPaneles run also times that floor right after it
// (x_paired_floor): the ratio over the same minutes, which a shared machine's load moves alike.
// Targets: GeneraPaneles within 1.5 x GeneraPanelesFloor and under 5 s on each engine.
// Medians with 3 repetitions, load 10.6 to 14.5 (a shared machine): SQLite 223 ms against the
// floor's 184 ms (1.21 x; x_paired_floor 1.03); PostgreSQL 565 ms against 666 ms (0.85 x;
// x_paired_floor 1.08). Again at load 12.5 to 13.9: SQLite 171 ms against 157 ms (1.09 x;
// 1.05); PostgreSQL 615 ms against 418 ms (1.47 x; x_paired_floor 1.07).

#include "platform/db/Db.h"
#include "sales/panel/PanelStoreSub.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace kuz;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kFamilias = 60;

int articulosDe(int familia)
{
    return ((familia - 1) * 37) % 91; // 0 to 90
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos);
    test::InsercionLote familias(
        db, QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "), 2);
    for (int f = 1; f <= kFamilias && ok; ++f)
        ok = familias.fila({ f, QStringLiteral("Familia %1").arg(f) });
    ok = ok && familias.vacia();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio) "
                       "VALUES "),
        4);
    for (int f = 1; f <= kFamilias && ok; ++f)
        for (int a = 0; a < articulosDe(f) && ok; ++a)
            ok = productos.fila({ f, f * 100 + a,
                QStringLiteral("Artículo %1").arg((a * 7919 + f * 31) % 1000, 3, 10, QChar(u'0')),
                2.5 });
    ok = ok && productos.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

// What a run leaves, read back once: the rows the floor inserts.
struct Filas
{
    std::vector<QVariantList> pestanas, subPestanas, botones;
};

const char *const kInsertaPestana = "INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                                    "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kInsertaSub = "INSERT INTO SubPestanas (IdDepartamento, IdCodigoPestana, "
                                "IdCodigoSubPestana, Orden, Descripcion, Etiqueta, CFondo, "
                                "CTexto, EsGrupo, Grupo, IdCodigoPestanaPadre) VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char *const kInsertaBoton = "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, "
                                  "IdCodigoBoton, IdCategoria, IdProducto, nSubPanel, "
                                  "PosOriginal) VALUES (?, ?, ?, ?, ?, ?, ?)";

bool lee(Db &db, const QString &sql, std::vector<QVariantList> &destino)
{
    destino.clear();
    auto r = db.query(sql);
    if (!r.ok())
        return false;
    for (const QSqlRecord &f : *r) {
        QVariantList v;
        for (int i = 0; i < f.count(); ++i)
            v << f.value(i);
        destino.push_back(std::move(v));
    }
    return true;
}

bool leeFilas(Db &db, Filas &filas)
{
    return lee(db,
               QStringLiteral("SELECT IdDepartamento, IdCodigoPestana, Orden, Descripcion, "
                              "Etiqueta, cFondo, cTexto, EsGrupo, Grupo FROM Pestanas"),
               filas.pestanas)
        && lee(db,
            QStringLiteral("SELECT IdDepartamento, IdCodigoPestana, IdCodigoSubPestana, Orden, "
                           "Descripcion, Etiqueta, CFondo, CTexto, EsGrupo, Grupo, "
                           "IdCodigoPestanaPadre FROM SubPestanas"),
            filas.subPestanas)
        && lee(db,
            QStringLiteral("SELECT IdDepartamento, IdCodigoPestana, IdCodigoBoton, IdCategoria, "
                           "IdProducto, nSubPanel, PosOriginal FROM Botones"),
            filas.botones);
}

Status suelo(Db &db, const Filas &filas)
{
    Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    for (const char *tabla :
        { "DELETE FROM Botones", "DELETE FROM Pestanas", "DELETE FROM SubPestanas" })
        if (auto r = db.exec(QString::fromLatin1(tabla)); !r.ok())
            return Status::failureOf(r);
    const std::pair<const char *, const std::vector<QVariantList> *> lotes[] = {
        { kInsertaPestana, &filas.pestanas },
        { kInsertaSub, &filas.subPestanas },
        { kInsertaBoton, &filas.botones },
    };
    for (const auto &[sql, valores] : lotes)
        if (auto r = db.execEach(QString::fromLatin1(sql), *valores); !r.ok())
            return Status::failureOf(r);
    return t.commit();
}

double segundos(const std::function<bool()> &trabajo, bool &ok)
{
    const auto t0 = std::chrono::steady_clock::now();
    ok = trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool prepara(benchmark::State &state, Engine engine, Filas &filas)
{
    if (!test::abreSitio(state, engine, QStringLiteral("paneles"), llena))
        return false;
    Db &db = terminal::ConexionBD();
    if (!sales::panel::generaPaneles(db, std::nullopt).ok() || !leeFilas(db, filas)) {
        state.SkipWithError("the first generation failed");
        return false;
    }
    return true;
}

void generaPaneles(benchmark::State &state, Engine engine)
{
    Filas filas;
    if (!prepara(state, engine, filas))
        return;
    Db &db = terminal::ConexionBD();
    std::vector<double> tiempos, suelos;
    for (auto _ : state) {
        bool ok = false;
        tiempos.push_back(
            segundos([&] { return sales::panel::generaPaneles(db, std::nullopt).ok(); }, ok));
        if (!ok) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        state.PauseTiming();
        suelos.push_back(segundos([&] { return suelo(db, filas).ok(); }, ok));
        state.ResumeTiming();
    }
    if (!suelos.empty() && test::mediana(suelos) > 0) {
        state.counters["paired_floor_median_ms"] = test::mediana(suelos) * 1e3;
        state.counters["x_paired_floor"] = test::mediana(tiempos) / test::mediana(suelos);
    }
    state.counters["buttons"] = double(filas.botones.size());
    state.counters["panels"] = double(filas.pestanas.size());
    terminal::ConexionBD().close();
}

void generaPanelesFloor(benchmark::State &state, Engine engine)
{
    Filas filas;
    if (!prepara(state, engine, filas))
        return;
    Db &db = terminal::ConexionBD();
    for (auto _ : state) {
        if (const Status s = suelo(db, filas); !s.ok()) {
            state.SkipWithError(qPrintable(s.error()));
            break;
        }
    }
    terminal::ConexionBD().close();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[nombre, engine] : { std::pair { "SQLite", Engine::SQLite },
             std::pair { "PostgreSQL", Engine::PostgreSQL } }) {
        const Engine e = engine;
        benchmark::RegisterBenchmark((std::string("GeneraPaneles/") + nombre).c_str(),
            [e](benchmark::State &s) { generaPaneles(s, e); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("GeneraPanelesFloor/") + nombre).c_str(),
            [e](benchmark::State &s) { generaPanelesFloor(s, e); })
            ->Unit(benchmark::kMillisecond);
    }
    return test::ejecutaBenchmarks(argc, argv);
}
