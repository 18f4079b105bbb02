// The accounting export of a month of closed sales, on SQLite and, when KUZ_TEST_PG is set,
// PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite runs use and keep that file, KUZ_BENCH_DIR
// keeps the last run's files.
// The site: 30 business dates of 300 tickets of 8 lines in TiraZ (72,000 lines): departments 1
// and 2 number their tickets alike (1 to 150 each), every 25th document of a department is a
// delivery note (ticket 0). ExportacionDatisa is the whole run into an emptied folder: the
// snapshot, the VAT rates, the rows streamed and the 30 files written. ExportacionDatisaFloor
// streams the same selection, fetching each value of its rows and doing nothing with them. Each
// ExportacionDatisa run also times that floor right after it (x_paired_floor), the ratio over the
// same minutes. Targets: ExportacionDatisa within 2.5 x ExportacionDatisaFloor and under 3 s on
// each engine.
// Medians with 3 repetitions on a shared machine, load 7.2 to 7.5: SQLite 1,330 ms against the
// floor's 478 ms (2.78 x; x_paired_floor 2.40); PostgreSQL 1,428 ms against 860 ms (1.66 x;
// x_paired_floor 1.24). At load 15, SQLite 1,025 ms against 552 ms (1.86 x; x_paired_floor 2.83).
// After amounts, whole units, times and the file's date were written without a format parsed
// for each field, load 5.5 to 3.1: SQLite 554 ms against 288 ms (1.92 x; x_paired_floor 1.91);
// PostgreSQL 940 ms against 719 ms (1.31 x; x_paired_floor 1.47).
// The selection now holds every payment's method (one cash movement each). Before and after the
// records were built straight into the file's bytes, each binary run back to back, load 16 to
// 20 on 15 cores: before, SQLite 557 ms against 194 ms (2.87 x; x_paired_floor 3.01; at load 30,
// 1,026 ms against 180 ms, x_paired_floor 4.08), PostgreSQL 1,375 ms against 782 ms (1.76 x;
// x_paired_floor 1.87); after, SQLite 512 ms against 286 ms (1.79 x; x_paired_floor 1.95; at
// load 13, 360 ms against 197 ms, x_paired_floor 1.93), PostgreSQL 992 ms against 787 ms
// (1.26 x; x_paired_floor 1.34).

#include "closing/exportaciones/ExportacionDatisa.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"

#include <QDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace kuz;
using namespace kuz::platform;

namespace {

constexpr int kFechas = 30;
// of each of the two departments, a date; a few in a run that only checks the cases still run
const int kTiquetsDpto = test::benchUnaVez() ? 10 : 150;
constexpr int kLineas = 8;
const QDate kPrimera(2026, 11, 1);

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, 2)
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 1, IVA = 10 WHERE "
                                  "IdDepartamento = 1"))
               .ok()
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 2, IVA = 21 WHERE "
                                  "IdDepartamento = 2"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "), 3);
    for (int p = 1; p <= 40 && ok; ++p)
        ok = productos.fila({ 1, p, QStringLiteral("Producto de la carta número %1").arg(p) });
    ok = ok && productos.vacia();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraZ (Z, Departamento, Categoria, Codigo, N_Tiquet, "
                       "Albaran, Secuencia, Unidades, Importe, Dto, DtoLinea, Fecha, "
                       "FechaHotel, Hora, HoraCierreTicket, Camarero, IDKuz, Fp0, Imp0, Imp1, "
                       "Imp2, Imp3, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva) VALUES "),
        28);
    const QVariant cero = Importe().toVariant();
    for (int f = 0; f < kFechas && ok; ++f) {
        const QDate dia = kPrimera.addDays(f);
        for (int d = 1; d <= 2 && ok; ++d)
            for (int n = 1; n <= kTiquetsDpto && ok; ++n) {
                const bool albaran = n % 25 == 0;
                const Importe bruto = Importe::fromUnits(kLineas * 25000);
                const Importe neto = bruto.divide(d == 1 ? 1.1 : 1.21, 2);
                const QTime hora = QTime(12, 0).addSecs(n * 60);
                for (int s = 1; s <= kLineas && ok; ++s)
                    ok = tira.fila({ f + 1, d, 1, 1 + (n + s) % 40, albaran ? 0 : n,
                        albaran ? f * 10 + n / 25 : 0, s, 1.0,
                        Importe::fromUnits(25000).toVariant(), 0.0, cero, dia, dia,
                        hora.addSecs(s * 30), hora.addSecs(3600), 1 + n % 6, QStringLiteral("1"), 1,
                        neto.toVariant(), cero, cero, cero, cero, bruto.toVariant(), cero, cero,
                        cero, cero });
            }
    }
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = db.exec(QStringLiteral("VACUUM ANALYZE TiraZ, Productos")).ok();
    return ok;
}

const QDate kUltima = kPrimera.addDays(kFechas - 1);

Status suelo(Db &db)
{
    qint64 filas = 0;
    const Status s = db.visit(
        closing::ConsultaExportacionDatisa(), { kPrimera, kUltima }, [&](const RowView &) {
            ++filas;
            return true;
        });
    if (s.ok() && filas != kFechas * kTiquetsDpto * 2 * kLineas)
        return Status::failure(QStringLiteral("not every line was read"));
    return s;
}

double segundos(const std::function<bool()> &trabajo, bool &ok)
{
    const auto t0 = std::chrono::steady_clock::now();
    ok = trabajo();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The site open and this terminal's export folder pointed at `carpeta`.
bool prepara(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!carpeta.isValid()) {
        state.SkipWithError("no folder for the files");
        return false;
    }
    if (!test::abreSitio(state, engine, QStringLiteral("datisa"), llena))
        return false;
    Db &db = terminal::ConexionBD();
    terminal::cIDKuz = QStringLiteral("1");
    if (!db.exec(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = "
                                "'lGeneraTraspasoCCS'"))
             .ok()
        || !db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                                   "('1', 'lGeneraTraspasoCCS', ?)"),
                  { carpeta.path() })
                .ok()) {
        state.SkipWithError("the export folder could not be set");
        return false;
    }
    return true;
}

void vacia(const test::CarpetaBench &carpeta)
{
    QDir d(carpeta.path());
    for (const QString &f : d.entryList(QDir::Files))
        d.remove(f);
}

void exportacion(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench carpeta(QStringLiteral("ExportacionDatisa-")
        + QLatin1String(engine == Engine::SQLite ? "SQLite" : "PostgreSQL"));
    if (!prepara(state, engine, carpeta))
        return;
    Db &db = terminal::ConexionBD();
    std::vector<double> tiempos, suelos;
    qsizetype ficheros = 0;
    for (auto _ : state) {
        state.PauseTiming();
        vacia(carpeta);
        state.ResumeTiming();
        bool ok = false;
        QString error;
        tiempos.push_back(segundos(
            [&] {
                auto r = closing::ExportacionDatisa(db, kPrimera, kUltima);
                if (!r.ok())
                    error = r.error();
                ficheros = r.ok() ? r->size() : 0;
                return r.ok();
            },
            ok));
        if (!ok) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        state.PauseTiming();
        suelos.push_back(segundos([&] { return suelo(db).ok(); }, ok));
        state.ResumeTiming();
    }
    if (!suelos.empty() && test::mediana(suelos) > 0) {
        state.counters["paired_floor_median_ms"] = test::mediana(suelos) * 1e3;
        state.counters["x_paired_floor"] = test::mediana(tiempos) / test::mediana(suelos);
    }
    state.counters["files"] = double(ficheros);
    terminal::ConexionBD().close();
}

void exportacionSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench carpeta(QStringLiteral("ExportacionDatisaFloor"));
    if (!prepara(state, engine, carpeta))
        return;
    Db &db = terminal::ConexionBD();
    for (auto _ : state) {
        if (const Status s = suelo(db); !s.ok()) {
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
        benchmark::RegisterBenchmark((std::string("ExportacionDatisa/") + nombre).c_str(),
            [e](benchmark::State &s) { exportacion(s, e); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("ExportacionDatisaFloor/") + nombre).c_str(),
            [e](benchmark::State &s) { exportacionSuelo(s, e); })
            ->Unit(benchmark::kMillisecond);
    }
    return test::ejecutaBenchmarks(argc, argv);
}
