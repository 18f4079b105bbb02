// The recomputation behind one key press of the charging window: the breakdown and the rows'
// total, plus the food and drink bases a discount press reads, on a table of 20 and one of 200
// lines. Beside it the floor: the bare read of the table's lines joined with their products.
// Targets for a key press: under 2 ms on SQLite and 5 ms on PostgreSQL with 20 lines, under
// 20 ms on both with 200. Measured on SQLite and, when KUZ_TEST_PG is set, PostgreSQL.
// Measured on the 8-core machine under a load of about 3 (wall time, median of 3): 20 lines
// 0.59 ms on SQLite (floor 0.06) and 2.6 ms on PostgreSQL (floor 0.31); 200 lines 4.0 ms on
// SQLite (floor 0.45) and 10.3 ms on PostgreSQL (floor 1.5). Every target is met; a press reads
// the lines once for each of its steps, as the window's keys ask them one by one.

#include "charging/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kProductos = 300;

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                     "IVA, IdCodIVA) VALUES (1, 'Restaurante', 10, 1)"))
                  .ok();
    ok = ok
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo) VALUES (1, 1, 'Efectivo', 0), "
                                  "(1, 2, 'Tarjeta', 1), (1, 3, 'Habitación', 2), "
                                  "(1, 4, 'Invitación', 3), (1, 5, 'Descuentos', 4)"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste) VALUES "),
        8);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila({ 1 + p % 8, p, QStringLiteral("Producto %1").arg(p), p % 4, 60, 40, 0,
            Importe::fromUnits(10000 + p * 100).toVariant() });
    ok = ok && productos.vacia();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                       "Codigo, Unidades, Importe, NoAplicaDto) VALUES "),
        8);
    for (int lineas : { 20, 200 })
        for (int s = 1; s <= lineas && ok; ++s) {
            const int p = 1 + (s * 37) % kProductos;
            ok = tira.fila({ 1, QString::number(lineas), s, 1 + p % 8, p, 1 + s % 3,
                Importe::fromUnits(15000 + (s * 37 % 200) * 1000).toVariant(), s % 9 == 0 });
        }
    ok = ok && tira.vacia();
    ok = ok && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

void teclaCobro(benchmark::State &state, Engine engine, int lineas)
{
    if (!test::abreSitio(state, engine, QStringLiteral("cobro"), llena))
        return;
    charging::ContextoVenta ctx;
    ctx.departamento = 1;
    ctx.mesa = QString::number(lineas);
    charging::LineasMesa fuente(ConexionBD(), 1, ctx.mesa);
    charging::DesgloseCobro d;
    d.filas[0].codigo = QStringLiteral("1");
    d.filas[0].importe = Importe::fromUnits(100000);
    d.dto = Importe::fromUnits(50000);
    for (auto _ : state) {
        Status st = charging::ActualizaDesglose(d, ctx, fuente);
        st = st.ok() ? charging::CalculaTotal(d, ctx, fuente) : st;
        auto comida = charging::BaseComidaMesa(d, ctx, fuente);
        auto bebida = charging::BaseBebidaMesa(d, ctx, fuente);
        if (!st.ok() || !comida.ok() || !bebida.ok()) {
            state.SkipWithError("the recomputation failed");
            break;
        }
        benchmark::DoNotOptimize(d.total);
        d.filas[0].importe = Importe::fromUnits(100000);
    }
    ConexionBD().close();
}

void suelo(benchmark::State &state, Engine engine, int lineas)
{
    if (!test::abreSitio(state, engine, QStringLiteral("cobro"), llena))
        return;
    const QString sql = QStringLiteral(
        "SELECT t.Categoria, t.Codigo, t.Unidades, t.Importe, t.NoAplicaDto, t.Dto, t.DtoClub, "
        "p.Tipo, p.Por_Comida, p.Por_Bebida, p.Por_Otros, p.PrecioCoste, p.PrecioLibre, "
        "p.IdProducto FROM TiraAbierta t LEFT JOIN Productos p ON p.IdCategoria = t.Categoria "
        "AND p.IdProducto = t.Codigo WHERE t.Departamento = ? AND t.Mesa = ? "
        "ORDER BY t.Secuencia, t.ID");
    for (auto _ : state) {
        auto r = ConexionBD().query(sql, { 1, QString::number(lineas) });
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    ConexionBD().close();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::string motor = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        for (int lineas : { 20, 200 }) {
            const std::string n = std::to_string(lineas);
            benchmark::RegisterBenchmark(
                ("KeyPress/" + n + "/" + motor).c_str(), teclaCobro, engine, lineas)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(
                ("Floor/" + n + "/" + motor).c_str(), suelo, engine, lineas)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
