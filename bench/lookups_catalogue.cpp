// Product prices and department settings are read from the database at every call (nothing is
// cached), so each reader costs one round trip: measured on SQLite and, when KUZ_TEST_PG holds
// a connection, on PostgreSQL, over a catalogue the size of a large site.
#include "data/lookups/Departamentos.h"
#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Builds one filled database per engine and times four per-call lookups on each. main constructs
// both sites, registers the cases of those that came up ready, then runs them all. The cases reach
// the data through the shared ConexionBD, which useSite points at the engine being measured, while
// Site fills its database through a connection of its own. Arguments are derived from a running
// counter, so successive calls ask for different rows.
constexpr int kDepartamentos = 12;
constexpr int kFamilias = 40;
// Product codes are family * 100 + position, so this must not exceed 100: position 101 of family 1
// would be 201, the code of family 2's first product.
constexpr int kProductosPorFamilia = 60;

// Writes the whole catalogue in one transaction. The early returns leave before the commit, and
// the result is true only when the commit itself succeeds.
bool fill(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    for (int d = 1; d <= kDepartamentos; ++d) {
        if (!db.exec(QStringLiteral(
                         "INSERT INTO Departamentos (IdDepartamento, Descripcion, Moneda, IVA, "
                         "IdCodIVA, ProdPrecio1, CogePreciosEscandallo, TieneImpLaser) "
                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   { d, QStringLiteral("Departamento %1").arg(d), QStringLiteral("EUR"), 10.0, 1,
                       d % 3, d % 2, 0 })
                 .ok())
            return false;
    }
    const QString producto = QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Precio, Precio1, "
        "Precio2, "
        "Precio3, PrecioCoste, Coste_Copa, ImporteCombinado, ImporteCombinadoFijo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString escandallo = QStringLiteral(
        "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, Precio_Combinado, "
        "Precio_CombinadoEspecial) VALUES (?, ?, ?, ?, ?)");
    for (int f = 1; f <= kFamilias; ++f) {
        db.exec(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (?, ?)"),
            { f, QStringLiteral("Familia %1").arg(f) });
        for (int p = 1; p <= kProductosPorFamilia; ++p) {
            const int codigo = f * 100 + p;
            // Amounts as a site holds them: 4 decimals at most, bound through Importe.
            const Importe precio = Importe::fromUnits(15000 + (codigo % 97) * 2500);
            const Importe euro = Importe::fromUnits(Importe::kEscala);
            // Worked row: code 101 gives 101 % 97 = 4, so Precio is 15000 + 4 * 2500 = 25000
            // units, Precio1 27500, Precio2 30000, Precio3 20000 and PrecioCoste 7500.
            if (!db.exec(producto,
                       { f, codigo, QStringLiteral("Producto %1").arg(codigo), codigo % 3,
                           precio.toVariant(), precio.multiplica(1.1).toVariant(),
                           precio.multiplica(1.2).toVariant(), precio.multiplica(0.8).toVariant(),
                           precio.multiplica(0.3).toVariant(), Importe().toVariant(),
                           (precio + euro * 2).toVariant(), (precio + euro * 4).toVariant() })
                     .ok())
                return false;
            // Every fourth product gets tariff rows, in the even departments only: 15 products in
            // each of 40 families, times 6 departments, makes 3600 rows. precioCombinado relies on
            // this step of 4.
            if (p % 4 == 0) {
                for (int d = 2; d <= kDepartamentos; d += 2)
                    db.exec(escandallo,
                        { f, codigo, d, (precio + euro.multiplica(1.5)).toVariant(),
                            (precio + euro.multiplica(3.5)).toVariant() });
            }
        }
    }
    return t.commit().ok();
}

// A fresh database of the engine holding the catalogue; not ready when unavailable.
struct Site
{
    test::BenchDatabase base;
    ConnectionSettings settings;
    // Stays false when the database, its opening or the fill fails; registerSite then leaves the
    // engine out.
    bool ready = false;

    explicit Site(Engine engine)
        : base(engine, QStringLiteral("lookups"))
    {
        if (!base.ok())
            return;
        settings = base.settings();
        Db db;
        const Status open = base.open(db);
        if (!open.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(open.error()));
            return;
        }
        ready = fill(db);
    }
};

// ConexionBD on the site being measured.
void useSite(benchmark::State &state, const ConnectionSettings &site)
{
    // The library may call a case several times while it settles the iteration count, so an open
    // connection is kept. Comparing the engine is enough because there is one site per engine.
    // After an error here the caller's timed loop runs zero times.
    Db &db = ConexionBD();
    if (db.isOpen() && db.settings().engine == site.engine)
        return;
    const Status s = db.open(site);
    if (!s.ok())
        state.SkipWithError(qPrintable(s.error()));
}

void precioProductoDpto(benchmark::State &state, const ConnectionSettings *site)
{
    useSite(state, *site);
    int i = 0;
    for (auto _ : state) {
        const int f = 1 + i % kFamilias;
        // 7 shares no factor with 60, so the position moves through the family instead of
        // following the family number. For i = 1: family 2, code 200 + 1 + 7 = 208, department 2.
        // The full set of arguments repeats after 120 calls.
        const int codigo = f * 100 + 1 + (i * 7) % kProductosPorFamilia;
        auto r = data::PrecioProductoDpto(f, codigo, 1 + i % kDepartamentos, i % 3);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            // SkipWithError does not leave a range-based loop by itself, hence the break.
            break;
        }
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void precioCombinado(benchmark::State &state, const ConnectionSettings *site)
{
    useSite(state, *site);
    int i = 0;
    for (auto _ : state) {
        const int f = 1 + i % kFamilias;
        // Picks only codes that have tariff rows: positions 4, 8 ... 60. For i = 1 this is 208 in
        // department 2, which has a row; for i = 0 it is 104 in department 1, which has none, so
        // both outcomes are timed.
        const int codigo = f * 100 + 4 * (1 + i % (kProductosPorFamilia / 4));
        auto r = data::PrecioCombinado(
            f, codigo, 1 + i % kDepartamentos, { false, i % 5 == 0, false });
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void devuelveIva(benchmark::State &state, const ConnectionSettings *site)
{
    useSite(state, *site);
    int i = 0;
    for (auto _ : state) {
        // Cycles through the 12 departments, all filled with the same IVA of 10.
        auto r = data::DevuelveIva(1 + i % kDepartamentos, false);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void comprimidoDpto(benchmark::State &state, const ConnectionSettings *site)
{
    useSite(state, *site);
    int i = 0;
    for (auto _ : state) {
        auto r = data::ComprimidoDpto(1 + i % kDepartamentos);
        benchmark::DoNotOptimize(r);
        ++i;
    }
}

void registerSite(const Site &site, const std::string &name)
{
    // An engine without a site is reported on stderr and gets no cases; the program still runs the
    // others and exits with 0.
    if (!site.ready) {
        std::fprintf(stderr, "%s: sin base de datos para medir\n", name.c_str());
        return;
    }
    // The cases keep this pointer, not a copy of the settings, so the Site must outlive
    // RunSpecifiedBenchmarks.
    const ConnectionSettings *s = &site.settings;
    benchmark::RegisterBenchmark((name + "/PrecioProductoDpto").c_str(), precioProductoDpto, s);
    benchmark::RegisterBenchmark((name + "/PrecioCombinado").c_str(), precioCombinado, s);
    benchmark::RegisterBenchmark((name + "/DevuelveIva").c_str(), devuelveIva, s);
    benchmark::RegisterBenchmark((name + "/ComprimidoDpto").c_str(), comprimidoDpto, s);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Param.lPrecioInvitacionCero = QStringLiteral("0");
    // Both sites are built before any case is selected, so a filter naming one engine still pays
    // for filling the other when it is available.
    Site sqlite(Engine::SQLite);
    Site postgres(Engine::PostgreSQL);
    registerSite(sqlite, "SQLite");
    registerSite(postgres, "PostgreSQL");
    benchmark::RunSpecifiedBenchmarks();
    // Closed while both sites still exist, since they are destroyed only when main returns.
    ConexionBD().close();
    benchmark::Shutdown();
    return 0;
}
