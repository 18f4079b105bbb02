// The handheld server: Direct (the commands called in process, round robin over 50 tables of 20
// lines: a kitchen order after two of the table's lines were marked unsent through a second
// connection, as a booking terminal would, alternating with a bill), Load50 (50 loopback
// handhelds, each with its own table and socket, one command a second each with 20 % jitter for
// 20 s: p50_ms, p99_ms and errors, a missing or wrong answer), Load50Z (the same while the
// terminal puts back a day of 2,000 closed tickets of 10 lines in the bar, department 2, and runs
// its Z every 4 s, z_count and z_max_ms), Charge (one handheld charging a table of 20 lines in
// cash through the server, its close and paid ticket on a worker, paired in each iteration with
// its floor, the same charge of another table called in process on the terminal's thread:
// paired_floor_median_ms, x_paired_floor), Saturate50 (the same handhelds closed-loop) and
// FrameReader (bytes per second). A repetition with errors fails on its own (its case reports
// the error and the program ends in failure), whatever the median of the three says. The
// handhelds run on a thread of their own; run_p50_ms and run_p99_ms are the commands' own times
// at the terminal or on its server's workers, so that what is left of a latency is the wait for
// its turn. Spool routes;
// SQLite always, PostgreSQL when KUZ_TEST_PG is set.
// Targets: Load50, Load50Page (every bill on the page printer), Load50Text (every bill the text
// bill of a paged receipt printer) and Load50Z p99 under 100 ms with no errors in any repetition
// on each engine, Saturate50 at least 70 % of Direct's rate, FrameReader at least 50 MB/s, Charge
// within 1.5 x its paired floor with no errors on each engine.
// Measured on the 15-core shared machine, PostgreSQL local with fsync on, three runs at a load
// average of 1.1 to 1.8:
// Direct 2.4-3.3 ms a command on SQLite (301-412/s), 6.9-12.1 ms on PostgreSQL (83-145/s); Load50
// errors 0, run_p50 3.2-3.4 / 5.0-6.3 ms, p99 12.4, 12.9 and 13.2 ms on SQLite and 31.4, 33.4
// and 90.4 ms on PostgreSQL (three more PostgreSQL runs at load 1.6 to 3: 15.9, 18.5 and 19.3 ms,
// Direct 5.0-5.7 ms); Saturate50 at 282-305/s on SQLite and 72-133/s on PostgreSQL, 71 % to 102 %
// of Direct in the same run; FrameReader 126 to 149 MB/s. Load50Page, three runs at a load average
// of 7 to 11 beside Load50 in the same run: errors 0, p99 58.8, 29.4 and 20.9 ms on SQLite
// (Load50 28.5-34.6), 20.8, 34.8 and 21.2 ms on PostgreSQL (Load50 21.9-37.9), run_p50 4.7-5.3
// / 5.6-6.8 ms. While other processes keep the shared disk busy (builds), a write that waits for it
// holds every handheld behind it on the terminal's one thread: at a load of 7 to 11 Load50's p99
// went from 25 ms to 660 ms on either engine.
// One such write was the terminal's own: the commit that grew SQLite's log past 1,000 pages
// copied the log into the database file and flushed it there and then, on the handhelds' thread
// (ten times in a traced run of 20 s). Those checkpoints now run on a thread of their
// own (platform/db/WalCheckpoints); each commit keeps its synchronous setting and waits for its
// log alone. The program runs its repetitions interleaved. Load50 on SQLite, site and spool on
// the shared disk, three runs of three repetitions: errors 0; p99 25.0, 24.7 and 20.1 ms at load
// 15.4 -> 15.7 (run_p99 13.1-13.7 ms), 38.2, 87.3 and 38.2 ms at 15.7 -> 37.0 (run_p99
// 18.3-21.6 ms), 39.8, 32.7 and 20.9 ms at 37.0 -> 27.2 (run_p99 12.3-19.9 ms). What is left of
// a tail is the wait for the booking terminal's write lock (SQLite's own waits of 1 to 25 ms
// while its commit flushes) and for a processor.
// Now the sockets, the frames, the allowed list, the bounds and the half frame's wait run on the
// server's own thread, and each command on the terminal's, in its handheld's order, its "OK"
// written once it returns. Three interleaved repetitions, load average 59 to 72, PostgreSQL on
// its own cluster on the disk with fsync on: Load50 errors 0, p99 125.8, 76.4 and 173.7 ms on
// SQLite (run_p99 25.3-25.6 ms) and 32.8, 39.9 and 48.0 ms on PostgreSQL; Load50Page/SQLite
// 59.0, 161.4 and 61.8 ms; Load50Text 48.4, 54.0 and 59.1 ms on SQLite and 88.6, 66.3 and 31.5
// ms on PostgreSQL (the old server: Load50/SQLite 666 to 3,366 ms). Load50Z errors 0 and p99
// 833, 696 and 884 ms on SQLite, 888, 923 and 730 ms on PostgreSQL, each reset and Z taking
// 0.79-1.01 s: a command waits for the Z on the terminal's thread and its transaction, which
// only commands on connections and threads of their own would not.
// Now the kitchen orders (and their waiter checks) run on four workers of the server, each with
// a connection of its own; the bills stay on the terminal's thread. Three interleaved
// repetitions, SQLite at a load average of 39.0 -> 28.1 and PostgreSQL (its own cluster, fsync
// on) at 10.0 -> 8.3: errors 0 in every repetition. Load50Z p99 267, 346 and 541 ms on SQLite
// (commands' run_p99 181-339 ms: an order waits for the Z's write lock, the engine's one writer)
// and 290, 155 and 166 ms on PostgreSQL (run_p99 10-12 ms), each reset and Z taking 0.43-0.94 s;
// in a first run at a load of 139 -> 22, 321, 284 and 372 ms on SQLite and 651, 218 and 120 ms
// on PostgreSQL. What is left of the tail is the bills, which still wait for the Z on the
// terminal's thread. Load50 p99 23.9, 10.3 and 46.4 ms / 19.0, 11.7 and 15.0 ms; Load50Page 14.7,
// 122.5 and 53.2 / 16.9, 19.3 and 15.5 ms; Load50Text 12.8, 9.6 and 24.1 / 25.6, 11.3 and
// 10.5 ms; Direct 2.5-2.8 ms (364-397/s) / 3.0-3.8 ms (266-330/s); Saturate50 303-497/s, 83 % to
// 136 % of Direct, on SQLite and 328-397/s, 99 % to 149 %, on PostgreSQL; FrameReader 186 to 192
// MB/s.
// Now the bills run on the workers too, each with the worker thread's own document state. Before
// it, at a load of 60 -> 41: Load50Z p99 454, 406 and 476 ms on SQLite and 562, 471 and 614 ms on
// PostgreSQL (run_p99 16-28 ms there: the bills' wait for the Z on the terminal's thread). After
// it, three interleaved repetitions at a load of 17.3 -> 13.7, PostgreSQL on its own cluster with
// fsync on: errors 0 in every repetition; Load50Z p99 15.9, 12.5 and 22.6 ms on PostgreSQL
// (run_p99 11-20 ms), and 184.8, 183.9 and 380.7 ms on SQLite, where the commands' own run_p99
// is 183-231 ms: a bill's numbering and an order's marks wait for the Z's write lock, the
// engine's one writer, each reset and Z taking 0.44-0.93 s.
// Now a profile load starts from what the terminal's last load left, a bill's header detail
// lines are each thread's own and its message boxes open at the windows. Three interleaved
// repetitions at a load average of 32.7 -> 30.6 (the whole test suite running beside them for a
// part), PostgreSQL on its own cluster with fsync on: errors 0 in every repetition of every case.
// Load50Z p99 23.2, 43.0 and 63.2 ms on PostgreSQL (run_p99 17-44 ms) and 264, 311 and 334 ms on
// SQLite (run_p99 232-286 ms: the Z's write lock, as above), each Z at most 0.52-0.83 s; Load50
// p99 15.9, 294.9 and 104.5 / 67.4, 31.4 and 17.9 ms (PostgreSQL / SQLite); Load50Page 72.2,
// 154.9 and 33.7 / 25.4, 19.4 and 76.7 ms; Load50Text 11.7, 89.8 and 43.1 / 21.9, 111.4 and
// 71.7 ms.
// Now the charges run on the workers too, each waiting for its turn among the terminal's closes.
// Charge, three repetitions of 60 at a load average of 33.2 -> 30.7, PostgreSQL on its own cluster
// with fsync on: errors 0; x_paired_floor 1.05, 1.09 and 1.05 on SQLite (p50 4.2-5.2 ms, floor
// 4.0-5.0 ms) and 1.07, 1.17 and 1.01 on PostgreSQL (p50 5.1-5.3 ms, floor 4.3-5.2 ms): the rest
// is the frame's hops between the handheld, the server's thread and its worker.
// What Load50Z/SQLite waits for, from a profile of each statement of the terminal's connection
// (load 80): outside SQLite's write lock, the day's selection 252 ms and the documents per form
// 61 ms; inside it, from BEGIN IMMEDIATE to the end of the COMMIT, 318 ms: the counter under
// 1 ms, the copy into TiraZ 142 ms, the delete from Tira 115 ms, the production row's read of the
// moved lines 22 ms and the commit's flush 36 ms (290 ms at load 25: 133, 107, 24 and 26 ms). The
// benchmark's reset before each Z held the lock 385 ms more in one transaction. The copy and the
// delete alone, run by hand on the same site, took 140-250 ms at a load of 60 to 80, the keys
// bound as one value no slower than the department alone, a page cache of 64 MB no faster.
// Now the reset goes in transactions of 100 tickets, and a write that waits for the lock tries
// every millisecond: SQLite's own wait slept up to 100 ms between tries, so that a command that
// had waited long took the lock late or lost it to later ones. Load50Z/SQLite, three interleaved
// repetitions a run, runs alternated, "before" being the old wait with the new reset:
//   load        before p99 (run_p99)                   after p99 (run_p99)
//   61 -> 53    640, 713, 463 ms (430-626)              281, 292, 291 ms (205-276)
//   53 -> 39    354, 350, 534 ms (345-456)              379, 273, 233 ms (219-332)
//   39 -> 16    190, 515, 301 ms (183-435)              174, 170, 233 ms (165-187)
// errors 0 in every repetition. The old code whole (its reset in one transaction), alternated
// with this at loads of 8 to 56: 135, 139, 178 / 295, 337, 359 / 244, 294, 375 / 344, 380,
// 421 ms against 192, 200, 150 / 160, 167, 160 / 401, 352, 351 / 357, 255, 341 ms, within the
// machine's spread: one long write lock per Z or two. A last pair at 37 -> 5: 151, 166 and
// 154 ms, the old code 181, 132 and 132 ms; PostgreSQL (its own cluster, fsync on) in the same
// run: Load50Z p99 11.8, 7.6 and 7.7 ms, each reset and Z at most 542-576 ms (the old code at
// 19 -> 21: 25.5, 25.9 and 26.4 ms, 545-641 ms). Load50 at 15 -> 21: p99 17.0, 15.0 and
// 11.0 ms on SQLite and 29.8, 6.9 and 24.0 ms on PostgreSQL (the old code 16.6, 6.0 and 6.0 /
// 23.6, 25.4 and 23.5 ms). The reset's pieces go by ranges of keys: a delete of the next
// thousand of the department's lines took 2 s a piece on PostgreSQL once its plan was the
// generic one. The p99 follows the Z's one write transaction: about 15 of the 50 commands a
// second arrive in each, so the p99 is about that transaction's length, 130 ms at the quietest
// here and 300 ms at a load of 45, and under 100 ms takes a Z whose every write transaction is
// shorter than that (its copy and delete in pieces, each resumable after a kill, and the X and
// the listings kept from a half-moved day): not built.
// The Z's hold measured again, each statement of the terminal's connection timed by SQLite's own
// trace (six runs at a load of 5 to 11): from BEGIN IMMEDIATE to the end of the COMMIT 150-196 ms,
// of which the copy into TiraZ 70-92 ms, the delete from Tira 57-68 ms, the production row's read
// of the moved lines 12-15 ms and the commit 14-19 ms; the counter, the day's sales, the day
// payments and the production row's write under 1 ms each, nothing else in between. The same
// move by hand on a copy of the site (20,000 lines): TiraZ's seven indexes take 30 ms of the
// copy's 75 (the rest is making 20,000 rows of a hundred columns), Tira's indexes 43 ms of the
// delete's 55 (IX_Tira_Documento, of 42 columns, 20 ms alone). A page cache of 64 MB instead of
// SQLite's 2 MB saves the copy and the delete 5-10 ms, which the commit then spends writing to the
// log the pages the small cache had spilled there on the way (25 -> 35 ms): 160-180 ms either way.
// mmap_size (256 MB) and temp_store in memory moved nothing. The cache is now 64 MB on every
// connection, for the Z's and the listings' reads (bench_closing_z); Load50Z on this code, three
// interleaved repetitions at a load of 25.5 -> 7.2, PostgreSQL on its own cluster with fsync on:
// errors 0 in every repetition; p99 195, 184 and 205 ms on SQLite (run_p99 177-199 ms, each
// reset and Z at most 520-550 ms) and 9.0, 10.1 and 12.4 ms on PostgreSQL (run_p99 8-10 ms); main
// before it, at 2.0 -> 4.6, 264, 198 and 218 ms on SQLite. No
// setting nor any read that may leave the lock takes the hold under the move's 130-140 ms.
//
// Measured again, 2 Jan 2027 at load 6.5 to 28 (3 repetitions, PostgreSQL local on a disk,
// fsync on), no error in any repetition: p99 Load50 8.5, 7.2, 17.3 ms, Load50Page 7.7, 8.5, 11.2
// ms, Load50Text 6.8, 5.7, 18.9 ms on SQLite; Load50 12.2, 9.7, 9.5 ms, Load50Page 9.4, 8.7, 28.2
// ms, Load50Text 8.7, 9.7, 20.5 ms on PostgreSQL.
// Now the Z on SQLite moves a day larger than 4,000 lines in batches of whole tickets, each its
// own transaction (the row of ZEnCurso says where a stopped one resumes), and between two batches
// it waits while a writer of the terminal's process waits for the lock (at most 50 ms); the
// reset's transactions here pause 2 ms each, as tickets that come one after another do (back to
// back, its 60 transactions kept a waiting command out for 50-105 ms, longer than any batch).
// Each batch's hold, from BEGIN IMMEDIATE to the end of its COMMIT, at a load of 4 to 6: 26-49 ms
// for 4,000 lines, 14-28 ms for 2,000 (the first, with the number, the keys' tickets and the
// row, 28-32 ms); at a load of 20, 23-61 ms for 2,000. Load50Z/SQLite, three repetitions, errors
// 0 in each: 39.0, 36.6 and 45.3 ms at a load of 9.1 -> 6.0 with batches of 4,000; 38.1, 63.9
// and 48.8 ms at 6.0 -> 7.4 with 2,000; before the reset's pause, 95.7, 134.8 and 107.0 ms at
// 3.9 -> 2.1 (run_p99 95-107 ms). With PostgreSQL beside it (its own cluster on the disk, fsync
// on; its Z stays one transaction, the same statements) at a load of 7.0 -> 9.2: SQLite 31.7,
// 191.6 and 59.0 ms (the second at p50 5.7 ms, a loaded stretch: run_p99 106 ms, a Z 1.07 s),
// PostgreSQL 18.5, 9.4 and 7.7 ms (run_p99 7-14 ms). Again at 4.0 -> 15.4 (tests running
// beside it for a part): SQLite 45.2, 97.8 and 49.8 ms (run_p99 41-85 ms), PostgreSQL 8.2, 16.0
// and 24.2 ms, errors 0 in every repetition.
// Every target again, three rounds of all the programs in turn, 2 Jan 2027 18:20-19:06 UTC at
// load 1.0 -> 1.4 (PostgreSQL local on a disk, fsync on), errors 0 in every repetition: Load50Z
// p99 58.9-80.6, 33.9-88.8 and 39.0-57.2 ms on SQLite and 5.3-7.7 ms on PostgreSQL; Load50,
// Load50Page and Load50Text 3.8-6.4 ms on SQLite and 4.9-8.0 ms on PostgreSQL.

#include "closing/CierreXZ.h"
#include "closing/PeticionCierre.h"
#include "closing/ProcesoZ.h"
#include "handheld/CobroRemoto.h"
#include "handheld/ComandaRemota.h"
#include "handheld/CuentaRemota.h"
#include "handheld/FrameReader.h"
#include "handheld/PdaServer.h"
#include "platform/core/Importe.h"
#include "platform/core/Paths.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "support/BenchUnaVez.h"
#include "support/ClientePDA.h"
#include "support/FilasSitioBench.h"
#include "support/ParametrosHandheld.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kMesas = 50;
constexpr int kDpto = 1;
const QDate kHoy(2026, 12, 19);

bool llena(Db &db)
{
    {
        Transaction t(db);
        const bool ok = t.active()
            && db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                      "IVA, IdCodIVA, Tiquet, Albaran, Moneda, Impresora1, "
                                      "Impresora3, ImpresoraTodo1, CopiasImpCocina, "
                                      "nCopiasCocina2, TieneImpLaser) VALUES (?, 'Comedor', 10, "
                                      "1, 1, 1, 'EUR', 'Tickets', 'Cocina', 'Pase', 1, 1, 0)"),
                     { kDpto })
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                      "Descripcion, Tipo, CopiasImp) VALUES (?, 1, 'Efectivo', "
                                      "0, 1)"),
                     { kDpto })
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                      "Copias, Lineas, Corte) VALUES (?, 'Tickets', 1, 0, "
                                      "'CHR(29) & \"V\" & CHR(66) & CHR(0)')"),
                     { kDpto })
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, "
                                      "'Begoña')"))
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Configuracion (nLineasBlancoImpComandas) "
                                      "VALUES (1)"))
                   .ok()
            && test::insertaProductosCobro(db)
            && db.exec(QStringLiteral("UPDATE Productos SET ImprimeCocina = 1, Impresora1 = "
                                      "'Cocina'"))
                   .ok()
            && t.commit().ok();
        if (!ok)
            return false;
    }
    if (!test::insertaMesasCobro(db, kDpto, kMesas, kHoy))
        return false;
    if (!db.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1")).ok())
        return false;
    if (db.engine() == Engine::PostgreSQL)
        return test::analizaEsquema(db).ok();
    return true;
}

// Two of the table's lines booked again, unsent, by another terminal.
bool reservaEn(Db &reservas, int mesa, int vuelta)
{
    return reservas
        .exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0 WHERE Departamento = ? AND "
                             "Mesa = ? AND Secuencia IN (?, ?)"),
            { kDpto, QString::number(mesa), 1 + vuelta % 20, 1 + (vuelta + 7) % 20 })
        .ok();
}

// The terminal's Z: the bar (department 2, no open table) closed 2,000 tickets of 10 lines, kept
// aside in TiraDia and copied back before each Z.
constexpr int kDptoZ = 2;
const int kTiquetsZ = test::benchUnaVez() ? 200 : 2000;

bool quitaZ(Db &db);

QString columnasDia()
{
    return closing::columnasZ().join(QStringLiteral(", "));
}

bool llenaZ(Db &db)
{
    Transaction t(db);
    bool ok = t.active() && quitaZ(db)
        && db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                                  "IdCodIVA, Tiquet, Impresora1, ContadorZ, Moneda) VALUES (?, "
                                  "'Bar', 10, 1, 1, 'Tickets', 0, 'EUR')"),
                 { kDptoZ })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo, CopiasImp) VALUES (?, 1, 'Efectivo', 0, 1)"),
                 { kDptoZ })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, "
                                  "Lineas, Corte) VALUES (?, 'Tickets', 1, 0, '')"),
                 { kDptoZ })
               .ok();
    test::InsercionLote dia(db,
        QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe, FormadePago, Turno, Fecha, Hora, Comensales, IDKUZ, "
                       "Camarero, \"Desc\") VALUES "),
        15);
    for (int tq = 1; tq <= kTiquetsZ && ok; ++tq)
        for (int l = 1; l <= 10 && ok; ++l)
            ok = dia.fila({ kDptoZ, tq, l, 1, 1 + (tq + l) % 5, 1 + l % 3,
                Importe::fromUnits(15000 + (l * 37 % 200) * 1000).toVariant(), 1,
                QStringLiteral("Tarde"), kHoy, QTime(12, 0).addSecs(tq * 15), 2,
                QStringLiteral("1"), 1, QStringLiteral("Z%1-%2").arg(tq).arg(l) });
    ok = ok
        && dia.vacia()
        // A constant: PostgreSQL binds no value in a CREATE TABLE.
        && db.exec(QStringLiteral("CREATE TABLE TiraDia AS SELECT * FROM Tira WHERE "
                                  "Departamento = %1")
                       .arg(kDptoZ))
               .ok()
        && t.commit().ok();
    return ok && (db.engine() != Engine::PostgreSQL || test::analizaEsquema(db).ok());
}

// The program's cases share their site: the bar goes with its case.
bool quitaZ(Db &db)
{
    for (const char *tabla : { "Tira", "TiraZ", "Departamentos", "Formas_Pago" })
        if (!db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                         .arg(QLatin1String(tabla),
                             QLatin1String(std::strncmp(tabla, "Tira", 4) == 0 ? "Departamento"
                                                                               : "IdDepartamento")),
                   { kDptoZ })
                 .ok())
            return false;
    return db.exec(QStringLiteral("DELETE FROM Impresoras WHERE IdCodigoImpresora = ?"), { kDptoZ })
               .ok()
        && db.exec(QStringLiteral("DROP TABLE IF EXISTS TiraDia")).ok();
}

// The day back in Tira and the bar's history empty, before the terminal's next Z. In pieces of
// 100 tickets, each a transaction of its own, as a day's tickets come: one transaction of 40,000
// rows would hold SQLite's one writer as long as the Z does, and the handhelds' wait would
// measure this reset as much as the Z.
// Tickets come one after another, never back to back: SQLite's waiting writers, who try for the
// lock each millisecond, get it between two of the reset's transactions.
void entreTandas(const Db &db)
{
    if (db.engine() == platform::Engine::SQLite)
        QThread::msleep(2);
}

bool reponeZ(Db &db)
{
    constexpr int kPieza = 100;
    // By ranges of keys: each piece an index range on either engine.
    for (const char *tabla : { "TiraZ", "Tira" }) {
        auto rango
            = db.first(QStringLiteral("SELECT MIN(ID), MAX(ID) FROM %1 WHERE Departamento = ?")
                           .arg(QLatin1String(tabla)),
                { kDptoZ });
        if (!rango.ok())
            return false;
        if (!*rango || rango.value()->isNull(0))
            continue;
        const qint64 hasta = rango.value()->value(1).toLongLong();
        for (qint64 desde = rango.value()->value(0).toLongLong(); desde <= hasta;
             desde += kPieza * 10) {
            Transaction t(db);
            if (!t.active()
                || !db.exec(QStringLiteral("DELETE FROM %1 WHERE Departamento = ? AND ID BETWEEN ? "
                                           "AND ?")
                                .arg(QLatin1String(tabla)),
                          { kDptoZ, desde, desde + kPieza * 10 - 1 })
                        .ok()
                || !t.commit().ok())
                return false;
            entreTandas(db);
        }
    }
    for (int desde = 1; desde <= kTiquetsZ; desde += kPieza) {
        Transaction t(db);
        if (!t.active()
            || !db.exec(QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraDia WHERE "
                                       "N_Tiquet BETWEEN ? AND ?")
                            .arg(columnasDia()),
                      { desde, desde + kPieza - 1 })
                    .ok()
            || !t.commit().ok())
            return false;
        entreTandas(db);
    }
    return true;
}

closing::FinCierre cierraZ()
{
    closing::PeticionCierre p;
    p.z = true;
    p.departamento = kDptoZ;
    p.dptoCierre = kDptoZ;
    p.camarero = 1;
    p.idKuz = QStringLiteral("1");
    p.destino = QStringLiteral("Tickets");
    closing::EntornoCierre e;
    e.avisos.aviso = [](const QString &, const QString &) {};
    e.avisos.pregunta = [](const QString &, const QString &) { return false; };
    e.avisos.muestra = [](const QString &) {};
    return closing::ejecutaCierre(ConexionBD(), p, e);
}

// The site open on ConexionBD, its printers spooling, and a booking terminal's connection.
struct Terminal
{
    test::CarpetaSpool carpeta;
    QTemporaryDir home;
    Db reservas;
    bool ok = false;

    Terminal(benchmark::State &state, Engine engine)
    {
        if (!test::abreTerminalImpresion(state, engine, QStringLiteral("pda"), llena, carpeta,
                QDateTime(kHoy, QTime(21, 30))))
            return;
        test::parametrosServidorHandheld();
        // The log lands in a folder of the run's own.
        Paths::setDriveRoot(u'c', home.path());
        ok = reservas.open(ConexionBD().settings()).ok();
        if (!ok)
            state.SkipWithError("no second connection");
    }
    ~Terminal()
    {
        reservas.close();
        Paths::clearDriveRoots();
        test::cierraTerminalImpresion();
    }

    bool reserva(int mesa, int vuelta) { return reservaEn(reservas, mesa, vuelta); }
};

handheld::CabeceraPDA cabecera(int mesa)
{
    handheld::CabeceraPDA c;
    c.camarero = 1;
    c.departamento = kDpto;
    c.mesa = QString::number(mesa);
    c.comensales = 2;
    return c;
}

void directo(benchmark::State &state, Engine engine)
{
    Terminal t(state, engine);
    if (!t.ok)
        return;
    bool lNif = false;
    int n = 0;
    for (auto _ : state) {
        const int mesa = 1 + (n / 2) % kMesas;
        handheld::RespuestaPDA r;
        if (n % 2 == 0) {
            state.PauseTiming();
            const bool reservado = t.reserva(mesa, n);
            state.ResumeTiming();
            r = reservado ? handheld::ComandaRemota(cabecera(mesa)) : handheld::RespuestaPDA {};
        } else {
            r = handheld::CuentaRemota(cabecera(mesa), lNif);
        }
        ++n;
        if (!r.ok || !test::avisosBench().isEmpty()) {
            state.SkipWithError(qPrintable(r.registro + test::avisosBench().join(u'|')));
            break;
        }
        t.carpeta.cuenta(state);
    }
    state.SetItemsProcessed(n);
}

// The commands as the server runs them, each timed: how long the terminal worked on it, apart
// from how long it waited its turn. The kitchen orders run on the server's workers.
struct Servicio
{
    std::mutex m;
    std::vector<double> ms;
    void anota(const QElapsedTimer &t)
    {
        std::lock_guard l(m);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
};

handheld::ComandosPDA comandos(Servicio &servicio)
{
    handheld::ComandosPDA c;
    // On the workers: each bill's tax-number flag is its own, as at the screen.
    c.cuenta = [&servicio](const handheld::CabeceraPDA &h) {
        QElapsedTimer t;
        t.start();
        bool lNif = false;
        auto r = handheld::CuentaRemota(h, lNif);
        servicio.anota(t);
        return r;
    };
    c.comanda = [&servicio](const handheld::CabeceraPDA &h) {
        QElapsedTimer t;
        t.start();
        auto r = handheld::ComandaRemota(h);
        servicio.anota(t);
        return r;
    };
    c.cobro = [&servicio](const QString &, const handheld::CobroPDA &f) {
        QElapsedTimer t;
        t.start();
        auto r = handheld::CobroRemoto(f);
        servicio.anota(t);
        return r;
    };
    c.comandaAparte = true;
    c.cuentaAparte = true;
    c.cobroAparte = true;
    return c;
}

// The booking terminal: marks two of a table's lines unsent when a handheld's next kitchen
// order needs them. It is another terminal, so its writes go through a connection of its own on
// a thread of its own, and its commits' waits for the disk never hold the server's thread; a
// handheld sends its order once they are done.
class Reservas
{
public:
    static constexpr int kPendiente = 0;
    static constexpr int kHecha = 1;
    static constexpr int kFallida = 2;

    Reservas(const ConnectionSettings &ajustes, int mesas)
        : m_estado(size_t(mesas))
    {
        for (auto &e : m_estado)
            e = kFallida;
        m_hilo.start();
        m_contexto.moveToThread(&m_hilo);
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, ajustes] {
                m_abierta = m_db.open(ajustes).ok();
                for (auto &e : m_estado)
                    e = m_abierta ? kHecha : kFallida;
            },
            Qt::BlockingQueuedConnection);
    }
    ~Reservas()
    {
        QMetaObject::invokeMethod(
            &m_contexto, [this] { m_db.close(); }, Qt::BlockingQueuedConnection);
        m_hilo.quit();
        m_hilo.wait();
    }
    bool abierta() const { return m_abierta; }

    // From the handhelds' thread.
    void pide(int mesa, int vuelta)
    {
        m_estado[size_t(mesa - 1)] = kPendiente;
        QMetaObject::invokeMethod(
            &m_contexto,
            [this, mesa, vuelta] {
                m_estado[size_t(mesa - 1)] = reservaEn(m_db, mesa, vuelta) ? kHecha : kFallida;
            },
            Qt::QueuedConnection);
    }
    int estado(int mesa) const { return m_estado[size_t(mesa - 1)]; }

private:
    QThread m_hilo;
    QObject m_contexto; // lives on m_hilo
    Db m_db; // opened, used and closed on m_hilo only
    bool m_abierta = false;
    std::vector<std::atomic<int>> m_estado;
};

struct Cliente
{
    std::unique_ptr<QTcpSocket> socket;
    int mesa = 0;
    int vuelta = 0;
    qint64 proxima = 0; // ms of the run's clock
    double enviada = -1; // ms when the pending command went; -1 none
    QByteArray recibido;
};

struct ResultadoCarga
{
    std::vector<double> latencias;
    int errores = 0;
    qint64 hechos = 0;
    double segundos = 0;
};

// 50 handhelds: open loop (one command a second each, jittered) or closed loop. They are other
// machines, so they run on a thread of their own, each from an address of its own (127.0.0.11
// on): the server's thread does only what the terminal would, and its bound per address holds.
ResultadoCarga handhelds(quint16 puerto, bool cerrado, Reservas &reservas)
{
    ResultadoCarga out;
    // A run that only checks the cases still run loads the server for a second.
    const int duracion = test::benchUnaVez() ? 1000 : cerrado ? 5000 : 20000;
    std::mt19937 rng(28);
    std::uniform_int_distribution<int> jitter(800, 1200);
    std::vector<Cliente> clientes(kMesas);
    for (int i = 0; i < kMesas; ++i) {
        clientes[size_t(i)].socket = std::make_unique<QTcpSocket>();
        clientes[size_t(i)].socket->bind(QHostAddress(quint32(0x7f00000b + i)));
        clientes[size_t(i)].socket->connectToHost(QHostAddress::LocalHost, puerto);
        clientes[size_t(i)].mesa = i + 1;
        clientes[size_t(i)].proxima = cerrado ? 0 : std::uniform_int_distribution<int>(0, 999)(rng);
        reservas.pide(i + 1, 0);
    }
    const bool conectados = QTest::qWaitFor([&] {
        return std::all_of(clientes.begin(), clientes.end(), [&](const Cliente &c) {
            return c.socket->state() == QAbstractSocket::ConnectedState
                && reservas.estado(c.mesa) != Reservas::kPendiente;
        });
    });
    // A handheld that never got its table in is a failed run, not one measured on fewer.
    if (!conectados) {
        out.errores = kMesas;
        return out;
    }
    for (Cliente &c : clientes)
        c.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QElapsedTimer reloj;
    reloj.start();
    const auto ms = [&reloj] { return double(reloj.nsecsElapsed()) / 1e6; };
    while (reloj.elapsed() < duracion) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        for (Cliente &c : clientes) {
            if (c.enviada >= 0) {
                c.recibido += c.socket->readAll();
                if (c.recibido.size() >= 2) {
                    if (c.recibido != "OK")
                        ++out.errores;
                    out.latencias.push_back(ms() - c.enviada);
                    c.recibido.clear();
                    c.enviada = -1;
                    ++out.hechos;
                    // After the bill that follows a kitchen order, the booking terminal
                    // readies the next order: a waiter books between the bill and the next
                    // order, not on a table while its bill prints.
                    if (c.vuelta % 2 == 0)
                        reservas.pide(c.mesa, c.vuelta);
                } else if (ms() - c.enviada > 5000) {
                    ++out.errores;
                    c.enviada = -1;
                }
            }
            const qint64 ahora = reloj.elapsed();
            if (c.enviada < 0 && ahora >= c.proxima) {
                const bool comanda = c.vuelta % 2 == 0;
                if (comanda && reservas.estado(c.mesa) == Reservas::kPendiente)
                    continue; // its lines are not booked yet
                if (comanda && reservas.estado(c.mesa) == Reservas::kFallida)
                    ++out.errores;
                const QByteArray cuerpo = QByteArray(comanda ? "C" : "T") + "|1|1|"
                    + QByteArray::number(c.mesa) + "|2|";
                c.enviada = ms();
                c.socket->write(test::tramaPDA(cuerpo));
                c.socket->flush();
                ++c.vuelta;
                c.proxima = cerrado ? 0 : qint64(c.enviada) + jitter(rng);
            }
        }
    }
    // The answers still on the way count, as late ones; those that never come are errors below.
    (void)QTest::qWaitFor(
        [&] {
            return std::all_of(clientes.begin(), clientes.end(), [](Cliente &c) {
                c.recibido += c.socket->readAll();
                return c.enviada < 0 || c.recibido.size() >= 2;
            });
        },
        5000);
    for (Cliente &c : clientes)
        if (c.enviada >= 0 && c.recibido != "OK")
            ++out.errores;
        else if (c.enviada >= 0)
            ++out.hechos;
    out.segundos = double(reloj.nsecsElapsed()) / 1e9;
    return out;
}

// Where the bills go: the roll's bill, the page printer's (a PDF in the spool) or the paged
// receipt printer's text bill.
enum class Cuentas { Rollo, Pagina, Texto };

// Set by a case whose run had errors: the program then ends in failure, whatever the median.
std::atomic<bool> g_conErrores { false };

// Starts `server` for handhelds on loopback; false, the run marked skipped, when it does not
// listen.
bool escuchaLocal(handheld::PdaServer &server, benchmark::State &state)
{
    handheld::AjustesPDA a;
    a.permitidos = handheld::LeePermitidos(QStringLiteral("127.0.0.0/8"));
    if (server.inicia(a))
        return true;
    g_conErrores = true;
    state.SkipWithError("the server does not listen");
    return false;
}

void carga(benchmark::State &state, Engine engine, bool cerrado, Cuentas cuentas = Cuentas::Rollo,
    bool conZ = false)
{
    Terminal t(state, engine);
    // No server given is a skipped case, not a failed one.
    if (!t.ok)
        return;
    if (conZ && !llenaZ(ConexionBD())) {
        g_conErrores = true;
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return;
    }
    // A paged profile; the department's page-printer flag chooses between the two paged bills.
    if (cuentas != Cuentas::Rollo
        && !(ConexionBD()
                 .exec(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = ? WHERE "
                                      "IdDepartamento = ?"),
                     { cuentas == Cuentas::Pagina ? 1 : 0, kDpto })
                 .ok()
            && ConexionBD()
                   .exec(QStringLiteral("UPDATE Impresoras SET Lineas = 66 WHERE "
                                        "IdCodigoImpresora = ?"),
                       { kDpto })
                   .ok())) {
        g_conErrores = true;
        state.SkipWithError("no paged printer");
        return;
    }
    Servicio tiempos;
    handheld::PdaServer server(comandos(tiempos));
    if (!escuchaLocal(server, state))
        return;
    std::vector<double> latencias;
    std::vector<double> zetas; // each reset and Z, ms
    int errores = 0;
    qint64 hechos = 0;
    for (auto _ : state) {
        ResultadoCarga r;
        Reservas reservas(ConexionBD().settings(), kMesas);
        if (!reservas.abierta()) {
            g_conErrores = true;
            state.SkipWithError("no booking terminal");
            break;
        }
        const quint16 puerto = server.puerto();
        std::unique_ptr<QThread> hilo(QThread::create(
            [&r, &reservas, puerto, cerrado] { r = handhelds(puerto, cerrado, reservas); }));
        QEventLoop espera;
        QObject::connect(hilo.get(), &QThread::finished, &espera, &QEventLoop::quit);
        // The terminal's own work meanwhile: the day put back, then its Z, every 4 s.
        QTimer z;
        z.setInterval(conZ ? 300 : 0);
        QObject::connect(&z, &QTimer::timeout, [&] {
            z.setInterval(4000);
            QElapsedTimer reloj;
            reloj.start();
            const bool hecha = reponeZ(ConexionBD()) && cierraZ() == closing::FinCierre::Hecho;
            zetas.push_back(double(reloj.nsecsElapsed()) / 1e6);
            if (!hecha)
                ++errores;
        });
        hilo->start();
        if (conZ)
            z.start();
        espera.exec();
        z.stop();
        hilo->wait();
        latencias.insert(latencias.end(), r.latencias.begin(), r.latencias.end());
        errores += r.errores;
        hechos += r.hechos;
        state.SetIterationTime(r.segundos);
    }
    std::sort(latencias.begin(), latencias.end());
    if (!latencias.empty()) {
        state.counters["p50_ms"] = latencias[latencias.size() / 2];
        state.counters["p99_ms"] = latencias[size_t(double(latencias.size()) * 0.99)];
    }
    server.para();
    std::vector<double> &servicio = tiempos.ms;
    std::sort(servicio.begin(), servicio.end());
    if (!servicio.empty()) {
        state.counters["run_p50_ms"] = servicio[servicio.size() / 2];
        state.counters["run_p99_ms"] = servicio[size_t(double(servicio.size()) * 0.99)];
    }
    if (!zetas.empty()) {
        state.counters["z_count"] = double(zetas.size());
        state.counters["z_max_ms"] = *std::max_element(zetas.begin(), zetas.end());
    }
    qsizetype todos = errores + test::avisosBench().size();
    state.counters["errors"] = double(todos);
    state.SetItemsProcessed(hechos);
    if (conZ && !quitaZ(ConexionBD()))
        ++todos;
    // Each repetition stands on its own: one with errors fails, whatever the others say.
    if (todos > 0) {
        g_conErrores = true;
        state.SkipWithError(qPrintable(QStringLiteral("%1 errors, p99 %2 ms: %3")
                                           .arg(todos)
                                           .arg(state.counters["p99_ms"].value)
                                           .arg(test::avisosBench().join(u'|'))));
    }
}

// The tables as llena left them, stocked again where a charge closed them.
bool restauraMesas(Db &db)
{
    return test::reponeMesasCobro(db, { { kDpto, kMesas } }, kHoy)
        && db.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE Departamento = ?"),
                 { kDpto })
               .ok();
}

// The handheld's charge frame of table `mesa`, in cash, for what its lines add up to.
QByteArray tramaCobro(int mesa)
{
    Importe total;
    for (int s = 1; s <= 20; ++s)
        total += test::importeLineaCobro(s).multiplica(test::unidadesLineaCobro(s));
    const QByteArray i = total.toString(2).replace(u',', u'.').toLatin1();
    return "F|1|1|" + QByteArray::number(mesa) + "|2|" + i + "|0|" + i + "|1|0|0|";
}

// Charge: one handheld charges a table through the server (the frame over loopback, the close
// and its paid ticket on a worker with its own connection, the "OK" back), paired in each
// iteration with its floor, the same charge of another table called in process on the
// terminal's thread and connection (paired_floor_median_ms, x_paired_floor: the server's
// medians over the floor's). The tables are stocked again, untimed, when they run out.
void cobroMano(benchmark::State &state, Engine engine)
{
    Terminal t(state, engine);
    if (!t.ok)
        return;
    Servicio tiempos;
    handheld::PdaServer server(comandos(tiempos));
    if (!escuchaLocal(server, state))
        return;
    test::ClientePDA h;
    if (!h.conecta(server.puerto())) {
        g_conErrores = true;
        state.SkipWithError("the handheld does not connect");
        return;
    }
    std::vector<double> mano, suelo;
    int errores = 0;
    int mesa = 0;
    for (auto _ : state) {
        if (mesa + 2 > kMesas) {
            state.PauseTiming();
            const bool repuestas = restauraMesas(ConexionBD());
            state.ResumeTiming();
            if (!repuestas) {
                ++errores;
                break;
            }
            mesa = 0;
        }
        QElapsedTimer reloj;
        reloj.start();
        h.envia(test::tramaPDA(tramaCobro(++mesa)));
        // Woken by the answer itself: the charge needs nothing of this thread's events.
        QByteArray respuesta;
        QDeadlineTimer plazo(10000);
        while (respuesta.size() < 2 && h.socket.waitForReadyRead(int(plazo.remainingTime())))
            respuesta += h.socket.readAll();
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        if (respuesta != "OK")
            ++errores;
        mano.push_back(ms);
        state.SetIterationTime(ms / 1000);
        // What the charge told the screen (its status bar), untimed.
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        reloj.restart();
        const handheld::RespuestaPDA r = handheld::CobroRemoto(handheld::LeeCobroPDA(
            handheld::TextoComando(QString::fromLatin1(tramaCobro(++mesa)), u'F')));
        suelo.push_back(double(reloj.nsecsElapsed()) / 1e6);
        if (!r.ok)
            ++errores;
        t.carpeta.cuenta(state);
    }
    server.para();
    // The cases share their site: the tables go back as the others expect them.
    if (!restauraMesas(ConexionBD()))
        ++errores;
    std::sort(mano.begin(), mano.end());
    std::sort(suelo.begin(), suelo.end());
    if (!mano.empty() && !suelo.empty()) {
        state.counters["p50_ms"] = mano[mano.size() / 2];
        state.counters["paired_floor_median_ms"] = suelo[suelo.size() / 2];
        state.counters["x_paired_floor"] = mano[mano.size() / 2] / suelo[suelo.size() / 2];
    }
    const qsizetype todos = errores + test::avisosBench().size();
    state.counters["errors"] = double(todos);
    if (todos > 0) {
        g_conErrores = true;
        state.SkipWithError(qPrintable(
            QStringLiteral("%1 errors: %2").arg(todos).arg(test::avisosBench().join(u'|'))));
    }
}

void lector(benchmark::State &state)
{
    QByteArray datos;
    while (datos.size() < 4 << 20)
        datos += test::tramaPDA("C|5|1|12|4|") + "ruido" + test::tramaPDA("T|5|1|12|");
    qint64 tramas = 0;
    for (auto _ : state) {
        handheld::FrameReader r;
        handheld::FrameReader::Lectura l;
        for (qsizetype i = 0; i < datos.size(); i += 1460)
            r.lee(datos.constData() + i, std::min<qsizetype>(1460, datos.size() - i), l);
        tramas += qint64(l.tramas.size());
        benchmark::DoNotOptimize(l);
    }
    state.SetBytesProcessed(state.iterations() * datos.size());
    state.counters["frames"] = double(tramas) / double(state.iterations());
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        benchmark::RegisterBenchmark((std::string("Direct/") + nombre).c_str(),
            [e](benchmark::State &state) { directo(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(test::benchTiempoMinimo(3));
        benchmark::RegisterBenchmark((std::string("Load50/") + nombre).c_str(),
            [e](benchmark::State &state) { carga(state, e, false); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("Load50Page/") + nombre).c_str(),
            [e](benchmark::State &state) { carga(state, e, false, Cuentas::Pagina); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("Load50Text/") + nombre).c_str(),
            [e](benchmark::State &state) { carga(state, e, false, Cuentas::Texto); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("Load50Z/") + nombre).c_str(),
            [e](benchmark::State &state) { carga(state, e, false, Cuentas::Rollo, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
        benchmark::RegisterBenchmark((std::string("Charge/") + nombre).c_str(),
            [e](benchmark::State &state) { cobroMano(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(test::benchUnaVez() ? 4 : 60);
        benchmark::RegisterBenchmark((std::string("Saturate50/") + nombre).c_str(),
            [e](benchmark::State &state) { carga(state, e, true); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    benchmark::RegisterBenchmark("FrameReader", lector);
    const int fin = test::ejecutaBenchmarks(argc, argv, true, true);
    return fin != 0 ? fin : g_conErrores ? 1 : 0;
}
