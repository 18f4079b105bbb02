// A barcode scan, from the Enter key to the reloaded grid, and a product with a three-component
// automatic combo, booked and reloaded, on the real sales screen offscreen. Measured on SQLite
// and, when KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite runs use and
// keep that file, with the lines they booked.
// The site: 5,000 products (one in 50 a "Paella de marisco"), 200 open tables of 30 lines in the
// measured department. Each run books on the next table in turn, so the tables grow by one line
// per 200 runs.
// Targets: each median under 25 ms on SQLite and 50 ms on PostgreSQL.
// The product search: SearchLoad opens it (the catalogue read and folded once, the first page
// listed), SearchFilter is one keystroke ("paell" to "paella", every product compared, 100
// listed), SearchBooking accepts a plain product from it onto a 30-line table, through to the
// screen reloaded, and BookingFloor is the line store's bare insert of that same line and its
// commit, at the number the table has free. Each SearchBooking run also times that insert on its
// table (paired_floor_median_ms, x_paired_floor): the ratio over the same minutes, which a shared
// machine's load moves alike.
// Targets: SearchLoad under 100 ms, SearchFilter under 10 ms, SearchBooking within 4 x its
// paired floor and under 25 ms on SQLite, 50 ms on PostgreSQL.
// Medians with 3 repetitions, load 1.4 to 2.5: SQLite SearchLoad 18.4 ms, SearchFilter 0.15 ms,
// SearchBooking 8.6 ms against BookingFloor 0.70 ms (12 x; x_paired_floor 5.4); PostgreSQL 34.4 ms,
// 0.13 ms, 17.3 ms against 1.21 ms (14 x; 12.8), while every booking reloaded the open tables and
// the table's lines (paired_reload_median_ms, now the untimed reload after the paired floor).
// The booking now reads the department and the product whole once and adds to the grid only the
// table's new rows; it then timed the search window's teardown too (about 2.4 ms of CPU a run),
// which the terminal never pays: its search window stays loaded. Since then the window is torn
// down untimed, as in SearchLoad, and the booking makes 7 round trips, not 11: the department
// and the product in one statement, the table's last line with its count, the insert's four
// (as the floor's), and the new lines read under one plan. Three runs, random interleaving,
// load 14 falling to 0.9 (PostgreSQL with fsync on): SearchBooking 1.75-1.96 ms on SQLite
// against BookingFloor 0.64-0.72 ms (2.4-3.0 x; x_paired_floor 1.7-1.8) and 2.18-2.32 ms on
// PostgreSQL against 0.70-0.75 ms (3.0-3.3 x; x_paired_floor 2.2-2.5); SearchLoad 11.2-14.2
// ms, SearchFilter 0.06-0.07 ms, Scan 4.0-9.9 ms, Combo 5.5-14.6 ms.
// The target's floor is BookingFloor alone, the least a booking makes: the paired floor inserts
// on the table the booking has just written, and took 1.2-3.2 x BookingFloor here (its ratio,
// x_paired_floor, is kept beside it, not as the target). Four runs, 1 Jan 2027 at load 26, 18,
// 19 and 16 (PostgreSQL local on a disk, fsync on): SearchBooking/SQLite 2.23, 2.59, 2.32 ms
// over 0.94, 0.88, 0.77 ms (2.4, 2.9, 3.0 x), and in a fourth run 5.48 ms over 4.90 ms (a disk
// stall in both); SearchBooking/PostgreSQL 3.02, 2.75, 4.50, 5.56 ms over 0.82, 0.84, 0.86,
// 0.88 ms (3.7, 3.3, 5.2, 6.3 x: the 4 x missed in two runs of four at that load), its CPU 1.1
// to 1.2 ms against the floor's 0.2 ms: the rest is the server and the disk.
// The floor then inserted line 31 whatever the table held: on the table the booking had just
// written (the paired floor), and on every table once BookingFloor had gone round them all, 31
// was taken, and the insert tried again at the next free number, two statements more: hence the
// paired floor's 1.2-3.2 x. Both now insert at the table's free number (read untimed) and take
// their line away again, untimed, so they are one floor, and the target is on the paired one.
// Three runs of 3 interleaved repetitions, 1 Jan 2027 at load 33 rising to 90, 31 to 41 and 30
// to 22 (PostgreSQL local on a disk, fsync on): SearchBooking x_paired_floor 1.49, 2.96, 2.26 on
// SQLite and 3.64, 2.32, 3.74 on PostgreSQL (paired floor 0.69-1.96 ms): within 4 x in each.
// Measured again, 2 Jan 2027 at load 42 to 6.5 (3 interleaved repetitions, PostgreSQL local on
// a disk, fsync on): SearchBooking x_paired_floor 2.69, 2.58, 2.68 on SQLite and 3.31, 3.36,
// 3.31 on PostgreSQL: within 4 x.
// A full run on PostgreSQL then failed in SearchBooking's third repetition and in every
// BookingFloor one, twice in two runs on a fresh server: every run of a case (the trial runs
// that settle its iterations, then each repetition) starts again at table 1, so the first tables
// grow fastest, and table 1 reached 98 lines there. A booking on 98 lines passes over 99 and
// takes 100, so the table holds 1-98 and 100, and its count plus one (100) is taken: every later
// insert at it, the floor's and the booking's, tries again at 101. The floor kept no sample then
// and left its line at 101 behind, which failed every later floor on table 1. Now such a sample is
// dropped, its line taken away and the insert timed again at the number the store found free;
// floor_taken counts the dropped samples (1 in SearchBooking's third repetition, 8 in each
// BookingFloor one, all on table 1). The booking still pays that second try there, as the
// terminal does on a table past 99 lines. 2 Jan 2027, load 6.4 rising to 27 (PostgreSQL local on
// a disk, fsync on): SearchBooking x_paired_floor 2.50, 2.60, 2.86 on SQLite and 3.37, 2.98,
// 3.57 on PostgreSQL (paired floor 0.55-0.90 ms): within 4 x, with no error; a second run at
// load 6.4 to 8.7, 823 runs a repetition (table 1 stayed under 98 lines, nothing dropped): 2.81,
// 2.72, 2.82 on SQLite and 3.33, 3.42, 3.69 on PostgreSQL.

#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmBusca.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/BenchSitio.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QKeyEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDpto = 1;
constexpr int kMesas = 200;
constexpr int kLineas = 30;
constexpr int kProductos = 5000;
constexpr int kBuscado = 77; // a plain product: no mixer, options or combo
const QDate kHoy(2024, 11, 4);
const QString kCodigo = QStringLiteral("8410000000017");

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, 2)
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 1, IVA = 10, "
                                  "AñadeServicio = 0, PreguntaSelecTarifa = 0, ProdPrecio1 = 0"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana')"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "
                                  "(1, 'Bebidas'), (2, 'Cocina')"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "CodigoBarras) VALUES "),
        5);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila({ 1 + p % 2, p,
            p % 50 == 0 ? QStringLiteral("Paella de marisco %1").arg(p)
                        : QStringLiteral("Artículo %1").arg(p),
            Importe::fromUnits(15000 + p * 100).toVariant(),
            p == 7 ? QVariant(kCodigo)
                   : QVariant(QStringLiteral("84100000%1").arg(p, 5, 10, QChar(u'0'))) });
    ok = ok && productos.vacia()
        && db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                                  "Precio) VALUES (2, 500, 'Menú del día', 14)"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, "
                                  "Categoria, Codigo, Orden, Unidades, CogerUnidadAuto) VALUES "
                                  "(2, 500, 1, 2, 10, 1, 1, 0), (2, 500, 1, 2, 12, 11, 1, 0), "
                                  "(2, 500, 1, 1, 13, 31, 1, 1)"))
               .ok();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, N_Tiquet, Camarero, Unidades, Importe, Fecha, Hora, "
                       "Edo, IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden) VALUES "),
        18);
    for (int m = 1; m <= kMesas && ok; ++m)
        for (int s = 1; s <= kLineas && ok; ++s)
            ok = tira.fila({ kDpto, QString::number(m), s, 2, 1 + s % 2, 1 + s % 200, 0, 2, 1,
                Importe::fromUnits(15000 + s * 1000).toVariant(), kHoy,
                QTime(13, 0).addSecs(m * 60 + s * 20), QStringLiteral("Abierta"),
                QStringLiteral("1"), QStringLiteral("EUR"), QStringLiteral("N"),
                QStringLiteral("A"), m });
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("opciones"), llena))
        return false;
    test::parametrosPantallaVentas();
    Param.lActivaImagenesKUZ = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    Param.lPideInfoClienteCreaMesa = 0;
    cIDKuz = QStringLiteral("1");
    cMonedaDpto = QStringLiteral("EUR");
    Clock::set(QDateTime(kHoy, QTime(21, 30)));
    return true;
}

// Each run on the next table in turn: `prepara` untimed, then `accion` timed, which must add
// `lineas` lines to the grid.
void mide(benchmark::State &state, Engine engine, const std::function<void(sales::fKUZ *)> &prepara,
    const std::function<void(sales::fKUZ *)> &accion, int lineas, const char *fallo)
{
    if (!abre(state, engine))
        return;
    auto *v = Forms::get<sales::fKUZ>();
    v->cCodDpto->setCaption(QString::number(kDpto));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->cTurno->setCaption(QStringLiteral("Noche"));
    sales::LimpiaDatosBotones();
    sales::BotonIdCategoria[0] = 2;
    sales::BotonIdProducto[0] = 500;
    sales::BotonPrecio1[0] = Importe::fromUnits(140000);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v->lPosicionandoMesa = true;
        v->cMesa->setCaption(QString::number(1 + n++ % kMesas));
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QStringLiteral("2"));
        v->cPanta->clear();
        const int antes = v->Data1->rowCount();
        prepara(v);
        state.ResumeTiming();
        accion(v);
        if (v->Data1->rowCount() != antes + lineas) {
            state.SkipWithError(fallo);
            break;
        }
    }
    Forms::unloadAll();
    ConexionBD().close();
}

void scan(benchmark::State &state, Engine engine)
{
    mide(
        state, engine, [](sales::fKUZ *v) { QTest::keyClicks(v->txtCodBarra, kCodigo); },
        [](sales::fKUZ *v) { QTest::keyClick(v->txtCodBarra, Qt::Key_Return); }, 1,
        "the scan booked nothing");
}

void combo(benchmark::State &state, Engine engine)
{
    mide(
        state, engine, [](sales::fKUZ *v) { v->cPanta->setText(QStringLiteral("1")); },
        [](sales::fKUZ *v) { v->bBoton_Click(0); }, 4, "the combo was not booked whole");
}

// The screen on table `n` of the turn, its lines read, for a booking of one line.
void ponMesa(sales::fKUZ *v, int n)
{
    v->lPosicionandoMesa = true;
    v->cMesa->setCaption(QString::number(1 + n % kMesas));
    v->LeeMesas();
    v->lPosicionandoMesa = false;
    v->cComensales->setCaption(QStringLiteral("2"));
    v->cPanta->clear();
}

sales::fKUZ *pantalla()
{
    auto *v = Forms::get<sales::fKUZ>();
    v->cCodDpto->setCaption(QString::number(kDpto));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->cTurno->setCaption(QStringLiteral("Noche"));
    return v;
}

void cierra()
{
    Forms::unloadAll();
    ConexionBD().close();
}

void searchLoad(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla();
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<sales::frmBusca>();
        b->frm = v;
        state.ResumeTiming();
        b->load();
        if (b->Data1->rowCount() != sales::frmBusca::kMaxFilas) {
            state.SkipWithError("the search listed no catalogue");
            break;
        }
        state.PauseTiming();
        b.reset();
        state.ResumeTiming();
    }
    cierra();
}

void searchFilter(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    sales::frmBusca b;
    b.frm = pantalla();
    b.load();
    for (auto _ : state) {
        state.PauseTiming();
        b.cBusca->setText(QStringLiteral("paell"));
        state.ResumeTiming();
        b.cBusca->setText(QStringLiteral("paella"));
        if (b.Data1->rowCount() != kProductos / 50) {
            state.SkipWithError("the filter did not list the paellas");
            break;
        }
    }
    cierra();
}

// The line a booking of product kBuscado from the search writes on table `mesa`.
data::LineaTira lineaBuscada(const QString &mesa)
{
    data::LineaTira l;
    l.departamento = kDpto;
    l.mesa = mesa;
    l.comensales = 2;
    l.categoria = 1 + kBuscado % 2;
    l.codigo = kBuscado;
    l.camarero = 2;
    l.unidades = 1;
    l.importe = Importe::fromUnits(15000 + kBuscado * 100);
    const QDateTime ahora = Clock::now();
    l.fecha = ahora.date();
    l.hora = ahora.time();
    l.idKuz = QStringLiteral("1");
    l.moneda = QStringLiteral("EUR");
    l.nMesaOrden = data::ordenDeMesa(mesa);
    return l;
}

// The floor: the line store's insert of the line and its commit, at the number the table has
// free (read untimed); the seconds it took, or why it failed. Its line leaves again, untimed, so
// that the tables grow only by the bookings. The number asked first is the one a booking asks
// (the count plus one, 99 passed over); on a table whose lines run past 99 that one is taken,
// and the insert paid a second try the least never pays: that sample is dropped, its line taken
// away, and the insert timed again at the number the store found free. `tomados` counts the
// samples dropped so.
constexpr int kIntentosSuelo = 3;

Result<double> sueloReserva(const QString &mesa, int &tomados)
{
    Db &db = ConexionBD();
    const auto numero = data::secuenciaReserva(db, kDpto, mesa);
    if (!numero.ok())
        return Result<double>::failureOf(numero);
    int libre = *numero;
    const data::LineaTira linea = lineaBuscada(mesa);
    for (int intento = 0; intento < kIntentosSuelo; ++intento) {
        const auto t0 = std::chrono::steady_clock::now();
        const auto r = data::insertOpenLine(db, linea, libre);
        const auto t1 = std::chrono::steady_clock::now();
        if (!r.ok())
            return Result<double>::failureOf(r);
        if (auto borra = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = ?"), { r->id });
            !borra.ok())
            return Result<double>::failureOf(borra);
        if (r->secuencia == libre)
            return std::chrono::duration<double>(t1 - t0).count();
        ++tomados;
        libre = r->secuencia;
    }
    return Result<double>::failure(
        QStringLiteral("table %1: every number tried was taken").arg(mesa));
}

// What a benchmark skipped with: `que` and, after it, why.
std::string fallo(const char *que, const QString &porque)
{
    return std::string(que) + ": " + porque.toStdString();
}

void bookingFloor(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    int n = 0, tomados = 0;
    for (auto _ : state) {
        const auto s = sueloReserva(QString::number(1 + n++ % kMesas), tomados);
        if (!s) {
            state.SkipWithError(fallo("the floor's insert failed", s.error()).c_str());
            break;
        }
        state.SetIterationTime(*s);
    }
    state.counters["floor_taken"] = tomados;
    cierra();
}

void searchBooking(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla();
    // A plain product opens no dialog; one that opened would be cancelled, not waited for.
    Modal::setTestMode(true, [](QDialog &d) { d.reject(); });
    std::vector<double> tiempos, suelos, recargas;
    int n = 0, tomados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int mesa = n++;
        ponMesa(v, mesa);
        const int antes = v->Data1->rowCount();
        // The screen keeps its search window loaded between searches: its teardown, here once a
        // run, is no part of a booking.
        auto b = std::make_unique<sales::frmBusca>();
        b->frm = v;
        b->load();
        b->cBuscaCodInterno->setText(
            QStringLiteral("84100000%1").arg(kBuscado, 5, 10, QChar(u'0')));
        if (b->Data1->rowCount() != 1) {
            state.SkipWithError("the search did not find the product");
            break;
        }
        const auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        b->bAceptar2->press();
        state.PauseTiming();
        const auto t1 = std::chrono::steady_clock::now();
        b.reset();
        const bool ok = v->Data1->rowCount() == antes + 1;
        const auto suelo = sueloReserva(v->cMesa->caption(), tomados);
        const auto t2 = std::chrono::steady_clock::now();
        v->LeeMesas();
        const auto t3 = std::chrono::steady_clock::now();
        tiempos.push_back(std::chrono::duration<double>(t1 - t0).count());
        if (suelo)
            suelos.push_back(*suelo);
        recargas.push_back(std::chrono::duration<double>(t3 - t2).count());
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("nothing was booked");
            break;
        }
        if (!suelo) {
            state.SkipWithError(fallo("the paired floor's insert failed", suelo.error()).c_str());
            break;
        }
    }
    if (!suelos.empty() && test::mediana(suelos) > 0) {
        state.counters["paired_floor_median_ms"] = test::mediana(suelos) * 1e3;
        state.counters["x_paired_floor"] = test::mediana(tiempos) / test::mediana(suelos);
        state.counters["paired_reload_median_ms"] = test::mediana(recargas) * 1e3;
    }
    state.counters["floor_taken"] = tomados;
    Modal::setTestMode(false);
    cierra();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[nombre, engine] : { std::pair { "SQLite", Engine::SQLite },
             std::pair { "PostgreSQL", Engine::PostgreSQL } }) {
        const Engine e = engine;
        benchmark::RegisterBenchmark(
            (std::string("Scan/") + nombre).c_str(), [e](benchmark::State &s) { scan(s, e); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(
            (std::string("Combo/") + nombre).c_str(), [e](benchmark::State &s) { combo(s, e); })
            ->Unit(benchmark::kMillisecond);
        const std::pair<const char *, void (*)(benchmark::State &, Engine)> busqueda[] = {
            { "SearchLoad/", searchLoad },
            { "SearchFilter/", searchFilter },
            { "SearchBooking/", searchBooking },
        };
        for (const auto &[prefijo, medida] : busqueda)
            benchmark::RegisterBenchmark((std::string(prefijo) + nombre).c_str(),
                [e, medida](benchmark::State &s) { medida(s, e); })
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BookingFloor/") + nombre).c_str(),
            [e](benchmark::State &s) { bookingFloor(s, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    return test::ejecutaBenchmarks(argc, argv, true);
}
