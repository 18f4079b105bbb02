// The statistics listings over a year of closed history: 300,000 TiraZ lines in 40,000
// documents of four departments (2026), over a third of the documents with a percentage, club or
// staff discount, every line with its sale origin and most with a segment. Each listing runs
// with the whole year and every department:
// ListadosDescuentos: "Listado de Descuentos" to a spool: printer; ListadosDescuentosFloor: its
// bound read of Base_Dtos, read whole and bare.
// LibroDescuentosSegmento: "Listado Descuentos x Segmento" as a real workbook saved to disk (a
// fake xdg-open first on PATH); LibroDescuentosSegmentoFloor: its bound read of Base_Dtos_Seg.
// Target: each listing at most 2 x its floor and under 3 s, on each engine. Counters: the lines
// and jobs the listing left, its round trips to the server (a run that shows a dialog fails).
// SQLite always; PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DIR keeps the last run's spool
// folder and workbooks.
//
// LibroOrigenSegmento: "Listado Origen/Segmento Venta" as a real workbook;
// LibroOrigenSegmentoFloor: its two statements read bare in one read transaction.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 0.6 to 1.0;
// PostgreSQL local):
// SQLite: ListadosDescuentos 541 ms over a floor of 364 ms (1.49 x); LibroDescuentosSegmento
// 686 ms over 439 ms (1.56 x); LibroOrigenSegmento 2,827 ms over 1,560 ms (1.81 x).
// PostgreSQL: ListadosDescuentos 452 ms over 349 ms (1.30 x); LibroDescuentosSegmento 677 ms
// over 339 ms (2.00 x); LibroOrigenSegmento 2,930 ms over 1,679 ms (1.75 x).
// Every one within 2 x its floor and under 3 s, the origin workbook only just: its time is the
// grouped read of the year's 300,000 lines and a workbook row per ticket. Before the staff
// discounts' names were asked once per listing (one read per document that had one: 3,636 and
// 1,812 reads of a three-row table), PostgreSQL took 4.4 x and 2.3 x. The floors read TiraZ by a
// sequential scan: the whole year is the whole table, so IX_TiraZ_Fecha cannot serve; on a site
// where few lines carry a discount a partial index over the discounted lines would.
// 1 Jan 2027, three runs of 3 interleaved at load 20, 37 and 21 (PostgreSQL local on a disk,
// fsync on): LibroOrigenSegmento 1,722, 1,752, 1,669 ms over its floor's 1,185, 1,027, 1,039 ms
// on SQLite (1.45, 1.71, 1.61 x) and 1,520, 1,606, 1,516 ms over 800, 827, 814 ms on PostgreSQL
// (1.90, 1.94, 1.86 x): under 3 s on both, with no index added.
// Three more, 1 Jan 2027 at load 8 to 7, 45 to 30 and 40 to 30 (PostgreSQL local on a disk,
// fsync on): LibroOrigenSegmento 1,520, 1,896, 1,668 ms over 871, 1,188, 984 ms on SQLite (1.75,
// 1.60, 1.70 x) and 1,253, 1,666, 1,453 ms over 636, 855, 837 ms on PostgreSQL (1.97, 1.95,
// 1.74 x): under 3 s in each.
// Measured again, 2 Jan 2027, three runs at load 28 to 17, 13 to 6.5 and 3.9 to 2.5 (PostgreSQL
// local on a disk, fsync on): LibroOrigenSegmento 1,727, 1,656, 1,605 ms on SQLite (its floor
// 984-1,008 ms) and 1,261, 1,368, 1,419 ms on PostgreSQL (its floor 642-743 ms): under 3 s.

#include "data/lookups/Catalogo.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/db/ReadTransaction.h"
#include "platform/printing/RawPrinter.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ListadoDescuentoSegmentos.h"
#include "stats/listados/ListadoDescuentos.h"
#include "stats/listados/ListadoOrigenSegmento.h"
#include "support/BenchListados.h"
#include "support/BenchUnaVez.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

// A run that only checks the cases still run (test::benchUnaVez) lists a smaller year.
const int kDocumentos = test::benchUnaVez() ? 2000 : 40000;
constexpr int kDepartamentos = 4;
constexpr int kProductos = 200;
const QDate kPrimerDia(2026, 1, 1);
constexpr int kDias = 365;

// Document k: 6 to 9 lines (300,000 in all).
int lineasDocumento(int k)
{
    return 6 + k % 4;
}

bool catalogo(Db &db)
{
    bool ok = true;
    for (int d = 1; d <= kDepartamentos && ok; ++d)
        ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                                    "IdCodIVA, Moneda) VALUES (?, ?, 10, 1, 'EUR')"),
                   { d, QStringLiteral("Departamento %1").arg(d) })
                 .ok();
    test::InsercionLote categorias(
        db, QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "), 2);
    for (int c = 1; c <= 9 && ok; ++c)
        ok = categorias.fila({ c, QStringLiteral("Familia %1").arg(c) });
    ok = ok && categorias.vacia();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros) VALUES "),
        7);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila(
            { 1 + p % 9, p, QStringLiteral("Producto %1").arg(p), p % 4, 60, 40, 0 });
    ok = ok && productos.vacia();
    for (int i = 1; i <= 6 && ok; ++i)
        ok = db.exec(QStringLiteral("INSERT INTO Tipos_Segmento (ID, DESC_SEGMENTO) VALUES (?, ?)"),
                   { i, QStringLiteral("Segmento %1").arg(i) })
                 .ok();
    for (int i = 1; i <= 5 && ok; ++i)
        ok = db.exec(QStringLiteral("INSERT INTO Tipos_Origen (ID, DESC_ORIGEN) VALUES (?, ?)"),
                   { i, QStringLiteral("Origen %1").arg(i) })
                 .ok();
    for (int i = 1; i <= 3 && ok; ++i)
        ok = db.exec(QStringLiteral("INSERT INTO Descuentos (IdCodigoDto, Descripcion) VALUES (?, "
                                    "?)"),
                   { i, QStringLiteral("Personal %1").arg(i) })
                 .ok();
    return ok;
}

// The year: document k of department 1 + k % 4 on day k * 365 / 40,000, a delivery note one in
// fifty. Discounts: D 20 or 10 one in five, a club discount of 2,50 one in seven, a staff
// discount (D 15) one in eleven, and one in a hundred D 100 (an invitation). Every line carries
// its document's payments with tax, split in two one in three.
bool llena(Db &db)
{
    Transaction t(db);
    bool ok = t.active() && catalogo(db);
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, Categoria, "
                       "Codigo, Descripcion, N_Tiquet, Albaran, Camarero, Unidades, Importe, Dto, "
                       "DtoClub, DtoPersonal, Fecha, Hora, FechaHotel, Z, Turno, FormadePago, "
                       "IDKuz, Imp0Iva, Imp1Iva, ID_OrigenVenta, ID_SegmentoVenta) VALUES "),
        26);
    for (int k = 0; k < kDocumentos && ok; ++k) {
        const int dpto = 1 + k % kDepartamentos;
        const int dia = k * kDias / kDocumentos;
        const QDate fecha = kPrimerDia.addDays(dia);
        const bool albaran = k % 50 == 49;
        const int numero = k / kDepartamentos + 1;
        double dto = k % 5 == 0 ? (k % 10 == 0 ? 20 : 10) : 0;
        int personal = 0;
        if (k % 11 == 0) {
            dto = 15;
            personal = 1 + k % 3;
        }
        if (k % 100 == 0)
            dto = 100;
        const Importe club = k % 7 == 0 ? Importe::fromUnits(25000) : Importe();
        const int lineas = lineasDocumento(k);
        qint64 total = 0;
        for (int s = 1; s <= lineas; ++s)
            total += (1 + s % 3) * (15000 + qint64((k + s) * 37 % 200) * 1000);
        const qint64 parte = k % 3 == 0 ? total / 2 : total;
        const QVariant segmento = k % 13 == 0 ? QVariant() : QVariant(1 + k % 6);
        for (int s = 1; s <= lineas && ok; ++s) {
            const int codigo = 1 + (k * 7 + s) % kProductos;
            ok = tira.fila({ dpto, QString::number(1 + k % 30), s, 1 + k % 4, 1 + codigo % 9,
                codigo, QStringLiteral("Producto %1").arg(codigo), albaran ? 0 : numero,
                albaran ? k / 50 + 1 : 0, 1 + k % 6, 1 + s % 3,
                Importe::fromUnits(15000 + qint64((k + s) * 37 % 200) * 1000).toVariant(), dto,
                club.toVariant(), personal, fecha, QTime(12, 0).addSecs((k % 110) * 300 + s), fecha,
                dia + 1, QStringLiteral("Tarde"), 1 + k % 2, QStringLiteral("1"),
                Importe::fromUnits(parte).toVariant(),
                Importe::fromUnits(total - parte).toVariant(), 1 + k % 5, segmento });
        }
    }
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

// The whole year, every department, to `destino`.
SeleccionEstadistica seleccion(const QString &destino)
{
    SeleccionEstadistica sel;
    sel.destino = DestinoListado::deTexto(destino);
    sel.dptoIni = QStringLiteral("1");
    sel.dptoFin = QString::number(kDepartamentos);
    sel.txtDptoIni = QStringLiteral("Departamento 1");
    sel.txtDptoFin = QStringLiteral("Departamento %1").arg(kDepartamentos);
    sel.fechaIni = kPrimerDia;
    sel.fechaFin = kPrimerDia.addDays(kDias - 1);
    return sel;
}

// The terminal a listing runs on, a while after the year: the program folder (where workbooks
// go) is `carpeta`, its printers spool into its spool/ folder, dialogs are caught.
bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!test::abreSitio(state, engine, QStringLiteral("estadistica"), llena))
        return false;
    return test::terminalListados(state, carpeta);
}

// Every value of every row of `sql`, nothing kept; `filas` counts the rows.
Status leeEntera(
    Db &db, const QString &sql, const QVariantList &valores, int columnas, qint64 &filas)
{
    return db.visit(sql, valores, [&](const RowView &f) {
        for (int i = 0; i < columnas; ++i)
            benchmark::DoNotOptimize(f.value(i));
        ++filas;
        return true;
    });
}

// The floor: a listing's bound read over `vista` with the listing's own condition, every
// value of every row read, nothing kept.
void suelo(benchmark::State &state, Engine engine, const QString &columnas, const QString &vista,
    const QString &orden, const QString &nombre)
{
    const test::CarpetaBench aqui = test::carpetaListado(nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("Listados"));
    auto condicion = CondicionEstadistica(
        sel, CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo);
    if (!condicion.ok()) {
        state.SkipWithError(qPrintable(condicion.error()));
        test::cierraTerminalListados();
        return;
    }
    const QString sql = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + vista
        + condicion->donde() + QStringLiteral(" ORDER BY ") + orden;
    const int ncol = int(columnas.count(u',')) + 1;
    Db &db = ConexionBD();
    test::corridasSuelo(
        state, [&](qint64 &filas) { return leeEntera(db, sql, condicion->valores, ncol, filas); });
}

void descuentosSuelo(benchmark::State &state, Engine engine)
{
    suelo(state, engine,
        QStringLiteral("Departamento, FechaHotel, N_Tiquet, Albaran, DtoPersonal, Unidades, "
                       "Importe, Dto, DtoClub"),
        QStringLiteral("Base_Dtos"), QStringLiteral("N_Tiquet, Albaran, Departamento, DtoPersonal"),
        QStringLiteral("ListadosDescuentosFloor"));
}

void segmentoSuelo(benchmark::State &state, Engine engine)
{
    suelo(state, engine,
        QStringLiteral("Departamento, FechaHotel, N_Tiquet, Albaran, DtoPersonal, Imp0Iva, "
                       "Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Dto, DtoClub, Descripcion"),
        QStringLiteral("Base_Dtos_Seg"),
        QStringLiteral("N_Tiquet, Albaran, Departamento, Descripcion"),
        QStringLiteral("LibroDescuentosSegmentoFloor"));
}

// "Listado de Descuentos" to the spool printer "Listados": one job a run.
void descuentos(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ListadosDescuentos"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("Listados;LPT1"));
    const qint64 idas = ConexionBD().roundTrips();
    for (auto _ : state) {
        test::ContextoBench c(sel, QStringLiteral("ListadosDescuentos"));
        const Status st = ListadosDescuentos(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!test::sinAvisosListado(state))
            break;
    }
    const QDir cola(aqui.filePath(QStringLiteral("spool/Listados")));
    state.counters["roundTrips"] = benchmark::Counter(
        double(ConexionBD().roundTrips() - idas), benchmark::Counter::kAvgIterations);
    const QStringList trabajos
        = cola.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    state.counters["jobs"] = double(trabajos.size());
    if (!trabajos.isEmpty()) {
        QFile f(cola.filePath(trabajos.last()));
        if (f.open(QIODevice::ReadOnly))
            state.counters["lines"] = double(f.readAll().count('\n'));
    }
    test::cierraTerminalListados();
}

// A workbook listing saved under listados/ of the program folder, opened by the fake xdg-open.
void libro(benchmark::State &state, Engine engine, const QString &nombre, const QString &listado,
    Status (*funcion)(const SeleccionEstadistica &, ContextoListado &))
{
    const test::CarpetaBench aqui = test::carpetaListado(nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    const test::ProgramasFalsos xdg;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("<< Excel >>"));
    const qint64 idas = ConexionBD().roundTrips();
    for (auto _ : state) {
        test::ContextoBench c(sel, listado);
        const Status st = funcion(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!test::sinAvisosListado(state))
            break;
    }
    state.counters["roundTrips"] = benchmark::Counter(
        double(ConexionBD().roundTrips() - idas), benchmark::Counter::kAvgIterations);
    const QDir carpeta(ListadoExcel::carpetaListados());
    const QFileInfoList libros = carpeta.entryInfoList({ QStringLiteral("*.xlsx") }, QDir::Files);
    state.counters["workbooks"] = double(libros.size());
    if (!libros.isEmpty())
        state.counters["kB"] = double(libros.last().size()) / 1024;
    test::cierraTerminalListados();
}

void descuentosSegmento(benchmark::State &state, Engine engine)
{
    libro(state, engine, QStringLiteral("LibroDescuentosSegmento"),
        QStringLiteral("ListadoDescuentoSegmentos"), DescuentoSegmentosExcel);
}

// The origin and segment workbook and its floor: its two statements read bare in one snapshot.
void origenSegmento(benchmark::State &state, Engine engine)
{
    libro(state, engine, QStringLiteral("LibroOrigenSegmento"),
        QStringLiteral("ListadoOrigenSegmentoVenta"), ListadoOrigenSegmentoVenta);
}

void origenSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("LibroOrigenSegmentoFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("<< Excel >>"));
    auto condicion = CondicionEstadistica(sel,
        CampoEstadistica::RangoDepartamentos | CampoEstadistica::Periodo,
        QStringLiteral("Base_Esta."));
    if (!condicion.ok()) {
        state.SkipWithError(qPrintable(condicion.error()));
        test::cierraTerminalListados();
        return;
    }
    const auto sql = origen_segmento_interno::sentencias(*condicion);
    Db &db = ConexionBD();
    test::corridasSuelo(state, [&](qint64 &filas) {
        ReadTransaction lectura(db);
        // The summary's three columns, the detail's sixteen.
        Status st = leeEntera(db, sql.resumen, condicion->valores, 3, filas);
        if (st.ok())
            st = leeEntera(db, sql.detalle, condicion->valores, 16, filas);
        (void)lectura.end();
        return st;
    });
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::pair<const char *, void (*)(benchmark::State &, Engine)> casos[] = {
            { "ListadosDescuentosFloor/", descuentosSuelo },
            { "ListadosDescuentos/", descuentos },
            { "LibroDescuentosSegmentoFloor/", segmentoSuelo },
            { "LibroDescuentosSegmento/", descuentosSegmento },
            { "LibroOrigenSegmentoFloor/", origenSuelo },
            { "LibroOrigenSegmento/", origenSegmento },
        };
        for (const auto &[nombre, f] : casos)
            benchmark::RegisterBenchmark((nombre + test::motorBench(engine)).c_str(), f, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(test::benchIteraciones(3))
                ->Repetitions(test::benchRepeticiones(3))
                ->ReportAggregatesOnly(true);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
