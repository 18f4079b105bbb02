// Every activation of the main window re-reads the best sellers: yesterday's grid from a year
// of closed lines (TiraZ) and today's top five (Tira). Measured on SQLite and, when KUZ_TEST_PG
// is set, PostgreSQL, against a floor: the same two queries run bare through Db, fetched whole.
// The site: 12 departments, 300 products (a third of the lines on the 30 best sellers), a year
// of 1,000 closed lines a day and 3,000 lines of the current day.

#include "data/menu/MasVendidos.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kFamilias = 15;
constexpr int kProductosPorFamilia = 20;
constexpr int kProductos = kFamilias * kProductosPorFamilia;
constexpr int kDias = 365;
// A run that only checks the cases still run (test::benchUnaVez) keeps a thinner year.
const int kLineasPorDia = test::benchUnaVez() ? 20 : 1000;
constexpr int kLineasHoy = 3000;
const QDate kHoy(2024, 11, 4);

// The product of line `n` of day `dia`: a third of the lines go to the 30 best sellers.
int producto(int n, int dia)
{
    return n % 3 == 0 ? (n * 7 + dia) % 30 : (n * 37 + dia * 11) % kProductos;
}

Importe precio(int p)
{
    return Importe::fromUnits(15000 + (p % 97) * 2500); // 1.50 to 25.50
}

double unidades(int n)
{
    return n % 17 == 0 ? 0.5 : 1 + n % 3;
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos);
    for (int f = 1; f <= kFamilias && ok; ++f) {
        ok = db.exec(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "
                                    "(?, ?)"),
                   { f, QStringLiteral("Familia %1").arg(f) })
                 .ok();
        for (int c = 1; c <= kProductosPorFamilia && ok; ++c) {
            const int p = (f - 1) * kProductosPorFamilia + c - 1;
            ok = db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                        "Descripcion, Precio) VALUES (?, ?, ?, ?)"),
                       { f, c, QStringLiteral("Producto %1 de la familia %2").arg(c).arg(f),
                           precio(p).toVariant() })
                     .ok();
        }
    }
    test::InsercionLote tiraZ(db,
        QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Categoria, Codigo, Descripcion, "
                       "N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, HoraCierre, "
                       "FechaHotel, Z, Turno, IDKuz) VALUES "),
        16);
    for (int dia = 0; dia < kDias && ok; ++dia) {
        const QDate fecha = kHoy.addDays(dia - kDias);
        for (int n = 0; n < kLineasPorDia && ok; ++n) {
            const int p = producto(n, dia);
            const QTime hora = QTime(12, 0).addSecs(n * 37);
            ok = tiraZ.fila({ 1 + (n * 5 + dia) % kDepartamentos, QString::number(1 + n % 40),
                1 + p / kProductosPorFamilia, 1 + p % kProductosPorFamilia,
                QStringLiteral("Producto %1").arg(p), dia * 200 + n / 5, 1 + n % 9, unidades(n),
                precio(p).toVariant(), fecha, hora, hora.addSecs(1800), fecha, dia + 1,
                QStringLiteral("MAÑANA"), QStringLiteral("KUZ01") });
        }
    }
    ok = ok && tiraZ.vacia();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) "
                       "VALUES "),
        5);
    for (int n = 0; n < kLineasHoy && ok; ++n) {
        const int p = producto(n, kDias);
        ok = tira.fila({ 1 + n % kDepartamentos, 1 + p / kProductosPorFamilia,
            1 + p % kProductosPorFamilia, unidades(n), precio(p).toVariant() });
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
    if (!test::abreSitio(state, engine, QStringLiteral("menu"), llena))
        return false;
    return true;
}

// The department and the day of the i-th activation: every department, days across the year.
int departamento(int i)
{
    return 1 + i % kDepartamentos;
}

QDate ayer(int i)
{
    return kHoy.addDays(-1 - (i * 7) % (kDias - 1));
}

void activacion(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int i = 0;
    qint64 filas = 0;
    for (auto _ : state) {
        auto r = data::LeeMasVendidos(departamento(i), ayer(i));
        ++i;
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        filas += qint64(r->grid.size() + r->top.size());
        benchmark::DoNotOptimize(r);
    }
    state.counters["rows"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    ConexionBD().close();
}

void suelo(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int i = 0;
    qint64 filas = 0;
    for (auto _ : state) {
        auto grid = ConexionBD().query(data::SqlVentasDelDia(), { departamento(i), ayer(i) });
        auto top = ConexionBD().query(data::SqlMasVendidosHoy(), { departamento(i) });
        ++i;
        if (!grid.ok() || !top.ok()) {
            state.SkipWithError(qPrintable(grid.ok() ? top.error() : grid.error()));
            break;
        }
        filas += grid->size() + top->size();
        benchmark::DoNotOptimize(grid);
        benchmark::DoNotOptimize(top);
    }
    state.counters["rows"] = benchmark::Counter(double(filas), benchmark::Counter::kAvgIterations);
    ConexionBD().close();
}

} // namespace

BENCHMARK_CAPTURE(activacion, Activacion_SQLite, Engine::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(suelo, ActivacionFloor_SQLite, Engine::SQLite)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(activacion, Activacion_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(suelo, ActivacionFloor_PostgreSQL, Engine::PostgreSQL)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv);
}
