// Booking a product on the sales screen, from the press to the grid showing its line with no
// dialog, against its floor (ReservaFloor: the bare insert and its commit), and the load and
// paint of a product page. Measured on SQLite and, when KUZ_TEST_PG is set, PostgreSQL.
// The site: 12 departments, 200 open tables of 20 lines in the measured department and a
// table of 30 lines, a catalogue of 400 products and two tabs of 40 buttons.
// Targets: a booking within 2 times its paired ReservaFloor (x_paired_floor: after each booking
// the same line is inserted bare on the same table and taken away, paired_floor_median_ms) and
// under 20 ms; a page under 5 ms of CPU. The
// page sets a key's or a caption's style sheet only where it changes, and a tab's frame goes in
// its one sheet in place of the one before (each tap added another): medians of 3, interleaved,
// CPU SQLite 3.04, 3.09, 2.95 ms, PostgreSQL 2.84, 2.86, 2.79 ms, at load 30 to 15; before, 6.0
// and 6.6 ms on SQLite, 6.4 ms on PostgreSQL at load 5 to 7, growing with each tap. The older
// floors are kept beside it: ReservaFloorReload adds the reload of the table's 31 lines, which
// the booking no longer makes, and ReservaFloorReloadList the open-tables list query too, which
// it ran again before.
// Against ReservaFloor, three runs of 3 interleaved repetitions at load 49 to 66 (the machine
// heavily shared: figures for the ratio only, not absolute), PostgreSQL with fsync on: SQLite
// Reserva 4.3, 8.6 and 6.3 ms against 3.3, 2.9 and 4.0 ms (1.30, 2.96, 1.57 x), PostgreSQL 2.9,
// 8.4 and 6.4 ms against 3.4, 4.0 and 3.8 ms (0.85, 2.08, 1.67 x); CPU SQLite 1.4-1.9 ms against
// 0.34-0.46 ms. ReservaFloorReload took 4.0-4.9 ms on SQLite and 4.0-5.7 ms on PostgreSQL in the
// same runs. The booking is not paired with its floor, and at that load one run in three missed
// the 2 x on both engines.
// The press now reads only the department's and the product's columns its readers ask (12 and
// 31 of 116 and 78), and the settings file is parsed again only once it has changed. Three runs
// of 3 interleaved repetitions, 1 Jan 2027 at load 31, 26 to 18 and 15 to 11, each beside the
// library before the change in the same minutes (PostgreSQL local on a disk, fsync on): Reserva
// x_paired_floor 2.66, 2.66, 2.42 on SQLite (before 2.93, 2.93, 3.31) and 3.20, 3.25, 3.10 on
// PostgreSQL (before 3.42, 3.45, 3.40); the press's CPU 0.93-1.11 ms on SQLite (before
// 1.06-1.30 ms). The 2 x is still missed on both engines: what is left is the new line's read
// back through the view and the grid's layout after it (a third of the press), and the hold's
// read of the table (4 %). This site has no settings file beside the program, so its look-up
// (a directory listing) stays in these figures. In three runs at load 31 to 75 the disk's flush
// took the floor to 2-4 ms and the ratios read 1.29-1.76 (SQLite) and 1.29-2.42 (PostgreSQL):
// not comparable.
// Paired, three runs of 3 interleaved repetitions, 1 Jan 2027 at load 90 to 39, 41 to 33 and 22
// to 10 (PostgreSQL local on a disk, fsync on): Reserva x_paired_floor 2.76, 2.68, 3.08 on SQLite
// (1.18-1.29 ms over 0.40-0.45 ms) and 3.29, 2.61, 3.39 on PostgreSQL (1.74-2.42 ms over
// 0.53-0.93 ms): the 2 x missed in each run on both engines, now that the floor meets the same
// minutes (the separate ReservaFloor took 0.43-2.32 ms and 0.49-1.51 ms in those runs). The
// press's own CPU is 1.0-1.1 ms on SQLite against the floor's 0.2 ms; perf on it: a third is the
// insert and its commit (the floor's work), a fifth the department's and product's read whole
// (PrecargaReserva), a third the new line read and shown (muestraReserva: its read, and the
// grid's cursor and column fit), 4 % the line identifier's settings file read (idKuzLinea).
// Pagina's CPU in the same runs: 3.57, 3.34, 3.45 ms on SQLite and 3.38, 3.52, 3.51 ms on
// PostgreSQL: under 5 ms.
// Since then the held step asks who holds a table that has lines once, not again after the
// insert (the lines, or SQLite's database, stay locked from that test on; only a new table is
// asked again), and it numbers the press's line from the lines that test reads, where the press
// counted them in a read of its own before. On PostgreSQL a press is now the product's read,
// BEGIN, the hold's test, the department's key lock, the insert, COMMIT and the new line's read
// through the view: 7 statements against the floor's 4 (9 before). Three runs of 3 interleaved
// repetitions, 1 Jan 2027, each beside the library before the change in the same minutes, at
// load 51 to 17 (PostgreSQL local on a disk, fsync on): Reserva x_paired_floor 1.45, 2.67, 2.23
// on SQLite (before 1.88, 2.16, 1.70) and 1.92, 3.18, 2.64 on PostgreSQL (before 3.08, 3.05,
// 2.93); where the disk's flush took a paired floor to 1.1-2.1 ms (SQLite in the first and the
// third pair, PostgreSQL in the first) the ratio is not comparable; with the floor at 0.35-0.51
// ms the press took 1.14-1.25 ms on PostgreSQL, as before (1.14-1.18 ms). The 2 x is still
// missed: the round trips the press still makes over the floor are the product's read, the
// hold's test and the new line's read, and its CPU (0.53-0.55 ms a press on PostgreSQL and
// 0.73-1.08 ms on SQLite in these runs). Building the new line from the insert's own row
// (RETURNING) was tried and dropped: the grid's row is the view's, which adds the product's
// description, units times price and the product's kitchen columns, and the insert would have
// to repeat the view's definition.
// Since then, on PostgreSQL, the grid's new lines come back in the booking's COMMIT round trip:
// the press asks for their read through the view before the booking (Db::readAfterCommit), the
// read goes after the COMMIT in the same pipeline, and the grid's rows are what the view sent, as
// the driver reads them. A press is now the product's read, BEGIN, the hold's test, the
// department's key lock, the insert and COMMIT with the read: 6 round trips against the floor's
// 4. Three runs of 3 interleaved repetitions, 2 Jan 2027 02:01-02:03 UTC, at load 44 to 25, 25 to
// 15 and 15 to 10 (PostgreSQL local on a disk, fsync on, the floor at 0.42-0.47 ms): Reserva
// x_paired_floor 2.26, 2.29, 2.29; 2.27, 2.30, 2.29; 2.42, 2.58, 2.36 on PostgreSQL (the press
// 0.95-1.18 ms; before, 1.14-1.25 ms with the floor at 0.35-0.51 ms) and 2.20, 2.17, 2.03; 2.18,
// 2.19, 2.17; 2.17, 2.23, 2.46 on SQLite (floor 0.32-0.39 ms); the press's CPU 0.40-0.52 ms on
// PostgreSQL and 0.61-0.74 ms on SQLite. The 2 x is still missed on both: left are the
// product's read and the hold's test, and the press's CPU (perf: the building and copying of
// records, the view's rows of 140 columns and the product's row, lead the profile).
// Since then, on SQLite, the press's new lines are stepped straight from the statement into
// copies of the grid's last row (Db::queryAs), without the driver describing the view's 140
// columns again on each read, each is moved into the grid rather than copied, and the map of the
// table's columns into the view's is made once per screen. Three runs of 3 interleaved
// repetitions, 2 Jan 2027 02:33-02:35 UTC, at load 25 to 15, 15 to 9 and 9 (PostgreSQL local on
// a disk, fsync on): Reserva x_paired_floor 2.35, 2.23, 2.17; 2.05, 2.01, 2.10; 2.03, 2.05, 2.06
// on SQLite (the press 0.69-0.84 ms over 0.33-0.42 ms; CPU 0.56-0.71 ms) and 2.41, 2.27, 2.41;
// 2.43, 2.36, 2.33; 2.39, 2.27, 2.29 on PostgreSQL (1.04-1.39 ms over 0.45-0.59 ms; CPU
// 0.43-0.58 ms), where the read comes back in the COMMIT's round trip and the change is only the
// column map. The 2 x is still missed on both: on PostgreSQL the press makes 6 round trips to
// the floor's 4 (the product's read and the hold's test are its own), on SQLite what is left
// over the floor is CPU: perf puts the grid's cursor move after the append at 7 % of the press,
// the product's read and its records at 9 %, the shown lines' hold marks compared and the
// totals at 6 %, and the terminal identifier's look-up of a settings file this site lacks at 5 %.
// Since then, on PostgreSQL, the press's test of the table's hold takes the department's key
// lock its line's insert needs in the same statement: 5 round trips against the floor's 4.
// Three runs of 3 repetitions, 2 Jan 2027 02:58-03:02 UTC at load 1.6 to 0.9 (PostgreSQL local
// on a disk, fsync on): Reserva x_paired_floor 2.22, 2.39, 2.36; 2.53, 2.46, 2.53; 2.40, 2.39,
// 2.39 on PostgreSQL (the press 1.04-1.57 ms over 0.44-0.62 ms; CPU 0.43-0.67 ms) and 1.95,
// 2.00, 2.24; 2.17, 2.28, 2.40; 2.08, 2.15, 2.23 on SQLite, which the change leaves as it was.
// Beside the library before it, alternated three times 03:02-03:05 UTC at load 1.1 to 0.9:
// 2.18, 2.26, 2.22; 2.34, 2.10, 2.12; 2.25, 2.21, 2.19 against before 2.33, 2.19, 2.16; 2.22,
// 2.18, 2.22; 2.08, 2.16, 2.16. A local socket's round trip (some 30 us of a 0.9-1.1 ms press)
// is below this run's spread: the gain shows only where the server is across a network. The 2 x
// is still missed on PostgreSQL: left are the product's read (before dialogs, outside the
// transaction), BEGIN, and the press's CPU (0.43-0.50 ms against the floor's).
// Since then the grid's header keeps its size while its headings, the columns shown, the font
// and the style are the ones it measured (each row appended or reload laid the grid out again
// and measured every heading's text: a twentieth of the press), a press checks the open-tables
// list's current row before the others (it went through the 200 tables' rows one by one), and
// the settings file's case-blind look-up finds the name in a map of the folder's listing (this
// site has none beside the program, and the program's folder holds hundreds of files). Three
// runs of 3 repetitions, 2 Jan 2027 04:14-04:20 UTC, each beside the library before the change
// in the same minutes, at load 10 to 26 (the machine shared with other builds; PostgreSQL
// local on a disk, fsync on): Reserva x_paired_floor 1.96, 1.88, 1.86; 1.99, 2.05, 1.88; 2.01,
// 2.01, 1.84 on SQLite (before 2.31, 2.37, 2.34; 1.94, 2.07, 2.02; 2.04, 2.40, 2.39) and 2.16,
// 2.11, 2.18; 2.19, 2.18, 2.31; 2.23, 2.29, 2.22 on PostgreSQL (before 2.93, 2.72, 2.38; 2.24,
// 2.27, 2.23; 2.78, 2.70, 2.72). SQLite is at 2 x (three of nine repetitions at 2.01-2.05);
// PostgreSQL still misses it: the press makes 5 round trips to the floor's 4 (the department's
// and product's read, before steps that may open a dialog, is its own, with some 0.07 ms of the
// server's and a sixth of the press's CPU), and a round trip costs the client some 35 us of CPU
// on this machine. Sending BEGIN with the transaction's first statement would take a round trip
// off the floor as well as off the press, and so raise the ratio.
// Since then, on PostgreSQL, the department's and product's read, the BEGIN of the booking's
// held step and the hold's test go to the server in one round trip (data::PasoReserva), and
// the line is booked in that step; a dialog or a write due before the booking undoes the step
// first and the booking makes its own, as before. A plain press is now 3 round trips (the
// first, the insert, the COMMIT with the new lines' read) against the floor's 4. Three runs of
// 3 repetitions, 2 Jan 2027 06:22-06:28 UTC, each beside the library before the change in the
// same minutes, at load 7.0 to 6.4, 6.4 to 22 and 22 to 9.3 (PostgreSQL local on a disk, fsync
// on): Reserva x_paired_floor 1.73, 1.73, 1.77; 2.38, 1.79, 1.73; 1.81, 1.81, 1.80 on
// PostgreSQL (before 2.05, 2.00, 2.08; 2.04, 2.05, 2.12; 2.14, 2.07, 2.09), the press 0.71-1.15
// ms over 0.41-0.48 ms, its CPU 0.27-0.38 ms (before 0.30-0.34 ms); the 2.38 met the load's
// jump to 22. SQLite, which the change leaves as it was: 1.77, 1.70, 1.87; 1.92, 1.86, 1.87;
// 1.95, 1.83, 1.87 (before 1.74, 1.68, 1.72; 1.88, 1.94, 1.70; 1.72, 1.73, 1.75). Three more
// runs, 06:36-06:42 UTC at load 5.5 to 4.6, 3.8 to 6.6 and 8.4 to 20: PostgreSQL 1.85, 1.77,
// 1.78; 1.78, 1.77, 1.86; 2.51, 2.26, 1.70 (before 2.05, 2.04, 2.12; 2.10, 2.06, 2.03; 2.52,
// 2.09, 2.13), SQLite 1.86, 1.78, 1.79; 1.93, 1.80, 1.80; 1.82, 2.11, 2.01. The 2 x is met in
// 14 of 18 repetitions on PostgreSQL (before in none): the four that miss met the load's jumps
// to 20 and more, two of them with the floor's commit at 0.34 ms (0.40-0.48 ms elsewhere),
// where the library before the change read 2.52 in the same minutes. perf on the
// PostgreSQL press: the insert and its commit with the read back 29 %, the new line shown 25 %
// (the grid's cursor move after the append 7 %, the totals 5 %), the first round trip 15 %, the
// terminal identifier's look-up of a settings file this site lacks 7 % (the folder's name
// matched case-blind, then the missing file opened), the product's row kept for its readers 7 %.
// Earlier, against ReservaFloorReload:
// The press reads the department and the product whole once (their lookups answered from
// them), adds to the grid the table's rows past the last one it shows and reads the open-tables
// list only when it does not list the table as the new line has it. Each run's line is deleted
// behind the screen's back, so the screen reads the table again, untimed, before the next run.
// medians of 3, random interleaving, three runs at load 17 to 37 (PostgreSQL with fsync on):
// SQLite Reserva 1.04-1.66 ms against ReservaFloorReload 0.85-3.34 ms (0.31-1.49 x); PostgreSQL
// 2.10-4.98 ms against 1.24-1.48 ms (1.52, 1.85 and, in a run whose floor met a quiet disk,
// 4.0 x); the booking's own CPU 0.9-1.3 ms against the floor's 0.55-0.9 ms. Before, 2.3-5.1 x
// (the reload alone 5-13 ms).
// Measured again, 2 Jan 2027 at load 5.9 to 5.7 (3 interleaved repetitions): Pagina's CPU
// 3.34, 3.53, 3.42 ms on SQLite and 2.89, 2.93, 3.38 ms on PostgreSQL: under 5 ms.
// Every target again, 2 Jan 2027, three rounds of all the benchmark programs in turn, 15:18-15:57
// UTC at load 0.9 -> 1.3 (PostgreSQL local on a disk, fsync on): Reserva x_paired_floor 1.96,
// 1.82, 2.02 on SQLite and 1.82, 1.87, 1.72 on PostgreSQL; Pagina's CPU 2.64-2.93 ms. With the
// settings file's check one stat() (5.6 % of a press's CPU went to it and its local dates),
// 16:36-17:06 UTC at load 0.9 -> 1.4: 1.97, 1.91, 1.90 and 1.86, 2.30, 2.52 (the machine
// slowed: a shell loop took 4.1 s where it takes 3.7); alternated with the code before, 17:20-17:27
// UTC at load 0.1 -> 1.1, two rounds each: 1.92-2.85 against 1.90-2.29 on SQLite, 1.79-2.33
// against 1.84-2.12 on PostgreSQL. The press's 0.53-0.67 ms stand against a floor of 0.26-0.37 ms
// that is mostly its commit's flush: the 2 x holds on a quiet disk and moves with its flushes.
// Since then a SQLite read run again steps its statement with the columns the driver described
// at its first run (Db::query): the department's and product's read and the hold's test no
// longer have the driver describe their columns at every press (the press's CPU on SQLite 0.56-
// 0.64 ms before, 0.50-0.53 ms after, two runs each alternated at load 1.0). Every target again,
// three rounds of all the programs in turn, 2 Jan 2027 18:14-18:53 UTC at load 0.8 -> 1.2
// (PostgreSQL local on a disk, fsync on): Reserva x_paired_floor 1.85, 1.84, 1.79; 1.75, 1.70,
// 1.80; 1.77, 1.78, 1.80 on SQLite (the press 0.49-0.60 ms over 0.28-0.32 ms) and 1.77, 1.91,
// 1.81; 1.79, 1.80, 1.80; 1.75, 1.93, 1.93 on PostgreSQL (0.66-0.77 ms over 0.37-0.41 ms);
// Pagina's CPU 2.64-2.87 ms.

#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"
#include "sales/panel/ArraysBotones.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kDepartamentoMedido = 1;
constexpr int kMesas = 200;
constexpr int kProductos = 400;
constexpr int kPestana = 1;
const QString kMesaLarga = QStringLiteral("300"); // the table of 30 lines
const QDate kHoy(2024, 11, 4);

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos)
        && db.exec(QStringLiteral("UPDATE Departamentos SET IdCodIVA = 1, IVA = 10, "
                                  "AñadeServicio = 0, PreguntaSelecTarifa = 0, ProdPrecio1 = 0, "
                                  "ProdPrecio2 = 1, ProdPrecio3 = 2"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana')"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                                  "Descripcion, CFondo, cTexto, EsGrupo) VALUES (?, ?, 1, "
                                  "'Bebidas', 9, 15, 0), (?, ?, 2, 'Cocina', 4, 14, 0)"),
                 { kDepartamentoMedido, kPestana, kDepartamentoMedido, kPestana + 1 })
               .ok();
    test::InsercionLote categorias(db,
        QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion, CFondo, CTexto, "
                       "OrdenPlatoCocina) VALUES "),
        5);
    for (int c = 1; c <= 10 && ok; ++c)
        ok = categorias.fila({ c, QStringLiteral("Familia %1").arg(c), c % 16, 15, c % 4 });
    ok = ok && categorias.vacia();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "Precio1, Precio2, ObligaDescripcion, Desactivado, ActivoSelecTarifas, "
                       "DescLibre, PrecioLibre, Personalizado, CFondo, CTexto) VALUES "),
        14);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila({ 1 + p % 10, p, QStringLiteral("Artículo %1").arg(p),
            Importe::fromUnits(15000 + p * 100).toVariant(),
            Importe::fromUnits(16000 + p * 100).toVariant(),
            Importe::fromUnits(17000 + p * 100).toVariant(), 0, 0, 0, 0, 0, p % 3 == 0 ? 1 : 0,
            p % 16, 0 });
    ok = ok && productos.vacia();
    test::InsercionLote botones(db,
        QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                       "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "),
        7);
    // Two full pages of other products and colours, on two tabs.
    for (int b = 0; b < 40 && ok; ++b)
        ok = botones.fila({ kDepartamentoMedido, kPestana, b, 1 + (b + 1) % 10, b + 1, 0, b })
            && botones.fila(
                { kDepartamentoMedido, kPestana + 1, b, 1 + (b + 41) % 10, b + 41, 0, b });
    ok = ok && botones.vacia();
    ok = ok
        && test::insertaMesasAbiertas(
            db, kDepartamentos, kDepartamentoMedido, kMesas, kMesaLarga, kHoy);
    ok = ok && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool abre(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("reserva"), llena))
        return false;
    Param.lObliPax = QStringLiteral("0");
    Param.lBloqueaAperturaMesas = QStringLiteral("1");
    Param.lBloqueoMesasAbiertas = 0;
    Param.lTarjetaCamarero = QStringLiteral("0");
    Param.lVisualizaPrecio = QStringLiteral("0");
    Param.lPonOrdenPlatosdeFamilia = QStringLiteral("1");
    Param.lFormatoImpHestrava = QStringLiteral("0");
    Param.lActivaImagenesKUZ = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    cIDKuz = QStringLiteral("1");
    cMonedaDpto = QStringLiteral("EUR");
    Clock::set(QDateTime(kHoy, QTime(21, 30)));
    return true;
}

// The screen on the 30-line table, a waiter and a shift set, slot 0 holding a product.
sales::fKUZ *pantalla()
{
    auto *v = Forms::get<sales::fKUZ>();
    v->lPosicionandoMesa = true;
    v->cCodDpto->setCaption(QString::number(kDepartamentoMedido));
    v->cCamarero->setCaption(QStringLiteral("2"));
    v->cTurno->setCaption(QStringLiteral("Noche"));
    v->cMesa->setCaption(kMesaLarga);
    v->LeeMesas();
    v->lPosicionandoMesa = false;
    v->cComensales->setCaption(QStringLiteral("4"));
    sales::LimpiaDatosBotones();
    sales::BotonIdCategoria[0] = 2;
    sales::BotonIdProducto[0] = 1;
    sales::BotonPrecio1[0] = Importe::fromUnits(15100);
    return v;
}

// Each run's line leaves again, untimed, so that every run books on a table of 30 lines.
bool quita(benchmark::State &state, qint64 id)
{
    state.PauseTiming();
    const bool ok
        = ConexionBD().exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = ?"), { id }).ok();
    state.ResumeTiming();
    return ok;
}

// What a floor runs besides the insert and its commit: the bare insert alone (the floor), or
// the older floors, which also reload the table's 31 lines (the booking no longer does) and, with
// the list, the open-tables list query that the booking's close once ran again.
enum class Suelo { Insercion, Recarga, RecargaLista };

// The line the press books on the 30-line table, as the floor inserts it.
data::LineaTira lineaSuelo()
{
    data::LineaTira l;
    l.departamento = kDepartamentoMedido;
    l.mesa = kMesaLarga;
    l.comensales = 4;
    l.categoria = 2;
    l.codigo = 1;
    l.camarero = 2;
    l.unidades = 1;
    l.importe = Importe::fromUnits(15100);
    l.idKuz = QStringLiteral("1");
    l.moneda = QStringLiteral("EUR");
    l.fecha = Clock::now().date();
    l.hora = Clock::now().time();
    return l;
}

void suelo(benchmark::State &state, Engine engine, Suelo tipo)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    for (auto _ : state) {
        // Outside a transaction the insert commits on its own, as the press's does.
        auto r = data::insertOpenLine(db, lineaSuelo(), 31, data::ListaReserva::Boton);
        bool leido = true;
        if (tipo != Suelo::Insercion) {
            auto lineas = db.query(QStringLiteral("SELECT * FROM cTiraAbierta WHERE "
                                                  "Departamento = ? AND Mesa = ? ORDER BY "
                                                  "Secuencia"),
                { kDepartamentoMedido, kMesaLarga });
            leido = lineas.ok() && lineas->size() == 31;
        }
        if (tipo == Suelo::RecargaLista)
            leido = leido
                && db.query(data::SqlMesasAbiertasDepartamento(), { kDepartamentoMedido }).ok();
        if (!r.ok() || !leido || !quita(state, r->id)) {
            state.SkipWithError(r.ok() ? "the table's lines were not read" : qPrintable(r.error()));
            break;
        }
    }
    db.close();
}

void reservaSuelo(benchmark::State &state, Engine engine)
{
    suelo(state, engine, Suelo::Insercion);
}

void reservaSueloRecarga(benchmark::State &state, Engine engine)
{
    suelo(state, engine, Suelo::Recarga);
}

void reservaSueloLista(benchmark::State &state, Engine engine)
{
    suelo(state, engine, Suelo::RecargaLista);
}

void reserva(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla();
    Db &db = ConexionBD();
    std::vector<double> tiempos, suelos;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        v->bBoton_Click(0);
        const auto t1 = std::chrono::steady_clock::now();
        if (v->Data1->rowCount() != 31 || !quita(state, v->nID_Menu)) {
            state.SkipWithError("the press booked nothing");
            break;
        }
        state.PauseTiming();
        // Its floor over the same minutes: the same line on the same table, inserted bare.
        const auto t2 = std::chrono::steady_clock::now();
        auto r = data::insertOpenLine(db, lineaSuelo(), 31, data::ListaReserva::Boton);
        const auto t3 = std::chrono::steady_clock::now();
        if (!r.ok() || r->secuencia != 31
            || !db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID = ?"), { r->id }).ok()) {
            state.SkipWithError(r.ok() ? "the paired floor's line did not leave"
                                       : qPrintable(r.error()));
            break;
        }
        tiempos.push_back(std::chrono::duration<double>(t1 - t0).count());
        suelos.push_back(std::chrono::duration<double>(t3 - t2).count());
        // The screen shows the table as it is again, 30 lines, as after a waiter's own delete.
        v->LeeMesas();
        state.ResumeTiming();
    }
    if (!suelos.empty() && test::mediana(suelos) > 0) {
        state.counters["median_ms"] = test::mediana(tiempos) * 1e3;
        state.counters["paired_floor_median_ms"] = test::mediana(suelos) * 1e3;
        state.counters["x_paired_floor"] = test::mediana(tiempos) / test::mediana(suelos);
    }
    Forms::unloadAll();
    ConexionBD().close();
}

// A tab's page loaded and painted on the 40 buttons, the two tabs in turn so that every
// button changes.
void pagina(benchmark::State &state, Engine engine)
{
    if (!abre(state, engine))
        return;
    auto *v = pantalla();
    v->CargaPestanas(0);
    int i = 0;
    for (auto _ : state)
        v->bBotonp_Click(i++ % 2);
    if (sales::BotonIdProducto[0] != (i % 2 == 1 ? 1 : 41))
        state.SkipWithError("the page was not loaded");
    Forms::unloadAll();
    ConexionBD().close();
}

} // namespace

#define KUZ_RESERVA_BENCH(engine)                                                                  \
    BENCHMARK_CAPTURE(reservaSuelo, ReservaFloor_##engine, Engine::engine)                         \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(reservaSueloRecarga, ReservaFloorReload_##engine, Engine::engine)            \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(reservaSueloLista, ReservaFloorReloadList_##engine, Engine::engine)          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(reserva, Reserva_##engine, Engine::engine)->Unit(benchmark::kMicrosecond);   \
    BENCHMARK_CAPTURE(pagina, Pagina_##engine, Engine::engine)->Unit(benchmark::kMicrosecond);

KUZ_RESERVA_BENCH(SQLite)
KUZ_RESERVA_BENCH(PostgreSQL)

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
