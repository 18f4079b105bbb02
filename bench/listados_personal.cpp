// The staff and catalogue listings over the benchmarks' year of 1,000,000 closed lines (four
// departments, six waiters) with a catalogue of 5,000 products (the year sells 2,000 of them),
// each beside its floor.
// VentasxCamarero: "VENTAS POR CAMARERO" of the year to a spool: printer, the invitation
// question answered no; VentasxCamareroFloor: its bound statement read whole and bare.
// ListadoProdMovAnyo: the products without movement over the year (3,000 of the 5,000) to a
// spool: printer; ListadoProdMovAnyoFloor: its two bound statements (the catalogue, the
// products the year moved) read whole and bare.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read; the jobs and lines of the listing. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (PostgreSQL local, load
// average 8.0 at the start, 12.1 at the end): VentasxCamarero 7,958 ms over a floor of 4,534 ms
// on SQLite (1.76 x), 6,495 ms over 3,890 ms on PostgreSQL (1.67 x); 1,220,040 lines printed.
//
// ListadoProdMovAnyo, medians of --benchmark_repetitions=3 on the 15-core shared machine (load
// average 14.7 at the start, 15.5 at the end): SQLite 596 ms over a floor of 721 ms (0.83 x),
// PostgreSQL 166 ms over a floor of 154 ms (1.08 x); 3,000 products listed, 3,419 lines.

#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoPorCamarero.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ListadoProdMovAnyo.h"
#include "stats/listados/VentasxCamarero.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;
constexpr int kProductos = 5000;

// The year, then the products it never sells up to 5,000 (families 21 to 50) and its waiters.
bool llena(Db &db)
{
    Status st = test::AnoVentas(test::benchLineas(kLineas)).llena(db);
    const auto ejecuta = [&](const QString &sql, const QVariantList &valores) {
        if (!st.ok())
            return;
        const auto r = db.exec(sql, valores);
        if (!r.ok())
            st = Status::failure(r.error());
    };
    const int desde = test::AnoVentas::kArticulos;
    const int familias = kProductos / 100;
    ejecuta(
        QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion, Orden) "
            "WITH RECURSIVE s(f) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT f + 1 FROM s WHERE "
            "f < ?) SELECT f, 'Familia ' || CAST(f AS VARCHAR(10)), f FROM s"),
        { test::AnoVentas::kFamilias + 1, familias });
    ejecuta(QStringLiteral(
                "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida, "
                "Por_Bebida, Por_Otros, Precio, PrecioCoste) "
                "WITH RECURSIVE s(a) AS (SELECT CAST(? AS INTEGER) UNION ALL SELECT a + 1 FROM s "
                "WHERE a < ?) "
                "SELECT a / 100 + 1, a % 100 + 1, 'Articulo ' || CAST(a + 1 AS VARCHAR(10)), "
                "a % 3, 100, 0, 0, (100 + a % 40 * 25) / 100.0, (30 + a % 40 * 7) / 100.0 "
                "FROM s"),
        { desde, kProductos - 1 });
    for (int c = 1; c <= 6; ++c)
        ejecuta(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (?, ?)"),
            { c, QStringLiteral("Camarero %1").arg(c) });
    if (st.ok() && db.engine() == Engine::PostgreSQL)
        st = test::analizaEsquema(db);
    if (!st.ok())
        std::fprintf(stderr, "%s\n", qPrintable(st.error()));
    return st.ok();
}

bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!test::abreSitio(state, engine, QStringLiteral("listados_personal"), llena))
        return false;
    return test::terminalListados(state, carpeta);
}

// The sales by waiter's floor: its statement, read whole and bare.
void camareroSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasxCamareroFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto sentencia = por_camarero_interno::Sentencia(
        ventas_camarero_interno::Tabla(), test::seleccionAnoVentas(QStringLiteral("Listados")));
    if (!sentencia.ok()) {
        state.SkipWithError(qPrintable(sentencia.error()));
        test::cierraTerminalListados();
        return;
    }
    const int columnas
        = test::columnasBench(por_camarero_interno::Columnas(ventas_camarero_interno::Tabla()));
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(
            sentencia->sql, sentencia->valores, test::leeFilaBench(columnas, filas));
    });
}

// The listing with its question answered no, the question not counted as a notice.
Status ventasSinPregunta(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const Status st = VentasxCamarero(sel, contexto);
    if (!test::avisosBench().isEmpty()
        && test::avisosBench().front().endsWith(
            QStringLiteral("¿Desea excluir los tickets de invitación?")))
        test::avisosBench().removeFirst();
    return st;
}

// The listing of the year to the spool printer "Listados": one job a run.
void camarero(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("VentasxCamarero"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")), ventasSinPregunta);
    test::cierraTerminalListados();
}

// The products without movement's floor: the catalogue and the year's moved products.
void sinMovimientoSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadoProdMovAnyoFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados"));
    test::corridasSuelo(state, [&](qint64 &filas) {
        const Status st = ConexionBD().visit(AyudasCatalogo::kVendidos,
            { *sel.fechaIni, *sel.fechaFin }, test::leeFilaBench(2, filas));
        if (!st.ok())
            return st;
        return ConexionBD().visit(AyudasCatalogo::sentenciaProductos(), {},
            test::leeFilaBench(test::columnasBench(AyudasCatalogo::kColumnas), filas));
    });
}

// The listing of the year to the spool printer "Listados": one job a run.
void sinMovimiento(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadoProdMovAnyo"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")), ListadoProdMovAnyo);
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra = [engine](const std::string &nombre, auto f) {
            test::registraBenchListado(nombre, engine, f);
        };
        registra("VentasxCamareroFloor/", camareroSuelo);
        registra("VentasxCamarero/", camarero);
        registra("ListadoProdMovAnyoFloor/", sinMovimientoSuelo);
        registra("ListadoProdMovAnyo/", sinMovimiento);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
