// The Z of a busy day: department 1 holds 2,000 tickets of 10 lines (three shifts, a third
// paid in two to five slots) beside 5,000 lines of department 2 that never move.
// ZFloor: the bare SQL of one Z in one transaction (counter, copy into TiraZ, delete).
// Z: the closing engine's run of a Z request of department 1, from the request to the commit
// (its round trips to the server counted),
// its full text report to a spool: printer, the slots posted to the hotel link's queue
// (lCheckFront "1"), the day records (500 articles, a third with a stock row holding entries
// only), no cloud front office; and apart its selection and totals, AcumulaCobros, the
// postings with their marks, the documents per form, its report and its Z transaction. ZCharging:
// the Z while a second terminal keeps closing 10-line cash tickets in department 1 on its own
// connection; the counters lost, twice and sharedZ are read from the database after each Z. Target:
// Z median under 1 s on each engine, every counter 0. SQLite always; PostgreSQL when KUZ_TEST_PG is
// set; KUZ_BENCH_DB=<file> makes the SQLite runs use and keep that file.
// With the closing's switches on (every export of the table, both summary records, the
// production row; no SFTP upload): ZSwitched, the whole Z against Z; ZTransactionSwitched, its
// transaction against ZTransaction (target: at most 10 % more); ZExports, what runs after the
// commit, the exports over the Z's 20,000 lines and their log (target: under 1 s); the export
// files go to KUZ_BENCH_DIR when it is set.
// Measured at load 1.0 on a shared machine (medians of 3, three runs): ZTransaction 325 ms,
// ZTransactionSwitched 456 ms on SQLite; 339 ms and 501 ms on PostgreSQL, still over the 10 %
// target (runs swing by 50 ms either way). Timed inside the Z, the switched steps take 90-120 ms
// on SQLite and 128-158 ms on PostgreSQL (132-147 ms and 188-193 ms before the production row
// valued the lines the records read and each line's share was kept for the day). Most of it is
// the one read of the Z's 20,000 lines, 70-92 ms and 89-110 ms: the bare statement alone (22
// columns, no value read) takes 33 ms and 37 ms, the whole budget, its values 18 ms and 34 ms
// more. Then the records' shares and their 1,332 writes, 20-28 ms and 25-30 ms, and on
// PostgreSQL 14-17 ms at the production row for those writes, sent ahead of its read.
// Targets now: Z within 3 x ZFloor and ZSwitched under 1 s on each engine. Measured at load
// 31-46 on a shared machine (medians of 3): ZFloor 334 ms, Z 768 ms (2.3 x), ZSwitched 1509 ms
// on SQLite; 191 ms, 749 ms (3.9 x) and 1506 ms on PostgreSQL, after reading the settings once
// for the postings and exports (PostgreSQL's round trips per ZSwitched 5,505 -> 178). With the
// move straight into the history (no wide staging copy, no key table) and one read of the
// grouped consumptions per run, at load 3-12 (three runs): ZFloor 250-304 ms, Z 635-788 ms
// (2.2-2.7 x), ZSwitched 1129-1215 ms, ZTransaction 523 -> 278-295 ms on SQLite; 174-207 ms,
// 726-903 ms (3.7-4.9 x), 1394-2395 ms on PostgreSQL. PostgreSQL's Z is still mostly server work
// the floor has no part in: the move's delete by the 20,000 keys with their rows returned (about
// 100-170 ms over the floor's copy and delete), the read of the lines (about 190 ms, bound by
// the client's conversion of 37 values a line) and the posting marks on 6,660 lines (about
// 100-140 ms).
// With the sold units staged already summed per article (500 rows, not 20,000) and Navision,
// TSpoonLab and CCS summing the Z's lines before they join the products (the planner, with no
// figures yet for a Z just moved, looked up the product of each of the 20,000 lines), medians
// of 3: before, at load 1.7, ZFloor 238 ms, Z 539 ms (2.3 x), ZSwitched 959 ms, ZExports 331 ms
// on SQLite; 166 ms, 653 ms (3.9 x), 1374 ms, 532 ms on PostgreSQL. Before -> after, run one
// after the other at load 4-15 (three pairs; the machine's speed swung by a third within one
// pair, so only the exports stand out): ZFloor 356-425 -> 316-424 ms, Z 911-976 -> 782-997 ms,
// ZSwitched 1549-1831 -> 1485-1649 ms, ZExports 503-550 -> 507-565 ms on SQLite; 248-290 ->
// 285-336 ms, 971-1190 -> 1159-1213 ms, 1891-2469 -> 2132-2364 ms, 792-891 -> 698-748 ms on
// PostgreSQL, whose statement log at load 5-9 gives the three grouped reads 108, 108 and 119 ->
// 41, 52 and 49 ms and the move 582 -> 535 ms. Left on PostgreSQL: in the Z, the report's read
// of the lines (190-300 ms, bound by the client: the driver makes each row a result of its own),
// the posting marks (100-150 ms: 6,660 new row versions in four indexes; room left in Tira's
// pages, fillfactor 70, halved them but slowed the move and the floor by more) and the move's
// 20,000 key look-ups and returned rows; in ZSwitched besides, three reads of the Z's lines row
// by row, BCF's inside the transaction (155-190 ms), the front office consumption (120-160 ms)
// and the transfer file (60-70 ms), which one shared read of the lines per run would fold.
// Then one read of the Z's lines per run (the summary records' inside the Z, which the
// consumption and the transfer file take after the commit), the move on PostgreSQL joining its
// keys as a table (hashed against the department's lines instead of 20,000 index look-ups: in
// its plan the delete 211 -> 70 ms, in the statement log the move 530 -> 436 ms a Z) and the
// selection reading each value once (ZSelection on PostgreSQL 232-249 -> 202-227 ms, CPU 189-196
// -> 157-177 ms). Before -> after, run one after the other at load 2-13 (five pairs; the floor
// alone swung by 75 % between two runs): ZFloor 255-431 -> 255-446 ms, Z 619-929 -> 598-990 ms,
// ZSwitched 1061-1802 -> 1089-1606 ms on SQLite; ZFloor 174-305 -> 198-316 ms, Z 800-1107 ->
// 735-1014 ms, ZSwitched 1739-2119 -> 1376-1860 ms on PostgreSQL, where Z against its floor went
// from 3.6-5.6 x to 3.1-3.9 x. Left in PostgreSQL's Z: the move (still about 1.4 floors: its
// rows returned, staged and grouped for the stock), the read of the lines (bound by the driver's
// conversion of each value) and the posting marks (about 150 ms); in ZSwitched the grouped reads
// of Navision, TSpoonLab and the summary (each 40-80 ms on SQLite).
// Then the pending exports' dates read once per Z, not once per pending export (in the plan,
// PostgreSQL grouped the Z's 20,000 lines six times: 32-45 ms -> 22 ms a ZSwitched). Before ->
// after, one after the other (two pairs at load 12-14 on PostgreSQL, one at load 8-10 on
// SQLite; the floor swung by a third within a pair): ZFloor 426 -> 348, 369 -> 283 ms, Z 1173
// -> 1124, 1160 -> 905 ms, ZSwitched 2089 -> 1761, 1720 -> 1598 ms on PostgreSQL; ZFloor 385 ->
// 296 ms, Z 726 -> 674 ms, ZSwitched 1451 -> 1506 ms, ZExports 450 -> 372 ms on SQLite. The
// statement log at load 12-20 puts the rest of PostgreSQL's Z in the move (450-480 ms, most of
// it the insert into the history's eight indexes, which the floor pays as well), the selection
// (220-270 ms) and the posting marks (120-150 ms). Two earlier Zs kept and analysed in the
// history changed no plan: their values fill the statistics, so a new Z is still planned as one
// line.
// ZCamareros: the same day's tickets spread over 10 waiters and closed by waiter (one full
// report and one Z per waiter, request to the last commit). Target: within 2 x Z and under 2 s
// on each engine. At load 8-10 (medians of 3): Z 938 ms, ZCamareros 1454 ms (1.55 x) on SQLite;
// 1081 ms and 1246 ms (1.15 x) on PostgreSQL.
// The Z summed over the site (its own site: the 2,000 tickets spread over four departments):
// ZTodosFloor, the bare SQL (the read of the day's lines with the walk's columns, then one
// transaction with the four counters, the copy into TiraZ and the delete); ZTodos, the run
// from the request to the commit with its full text report to a spool: printer, lCheckFront
// "1" and the day records; apart, ZTodosRead (the summed X: the read, both walks and the
// report), ZTodosPostings and ZTodosTransaction. Target: ZTodos within 3 x ZTodosFloor and
// under 1 s on each engine. Measured at load 9-13 (medians of 3): ZTodosFloor 533 ms, ZTodos
// 865 ms (1.6 x), read 267 ms, postings 74 ms, transaction 423 ms on SQLite; 522 ms, 1029 ms
// (2.0 x), 252 ms, 101 ms, 479 ms on PostgreSQL (1135 ms at load 10 in an earlier run), whose
// transaction runs each department's move, stock, day and production steps, four times the
// statements of the floor's one copy.
// PostgreSQL's statement log then showed the move of a department at 75-90 ms in its first Zs
// and 140-180 ms from the sixth run of the statement on: the connection's prepared move fell
// back to the generic plan, which counts the bound keys as ten and looks each of them up in
// Tira's key index (the same happens to Z's move after five Zs). Every statement of a Z is now
// planned for its own values, and the day's stock values go in one statement per department
// (250 writes each before). Before -> after, one after the other on PostgreSQL, medians of 3:
// at load 9-13 (two pairs) ZTodos 1097 -> 865, 938 -> 959 ms, ZTodosFloor 447 -> 424, 442 ->
// 498 ms, Z 940 -> 779, 786 -> 931 ms, ZCamareros 1110 -> 1105, 994 -> 1194 ms; at load 11-17,
// with the machine a third slower (three pairs), ZTodosFloor 634-667 -> 658-692 ms, ZTodos
// 1252-1417 -> 1287-1344 ms. SQLite at load 13-21: ZTodos 1076 -> 1031 ms, ZTodosFloor 698 ->
// 709 ms, Z 1207 -> 944 ms. Left: ZTodos is 1.9-2.1 floors on PostgreSQL and under 1 s only
// while the floor stays under about 450 ms; above the floor it pays the posting claims (4 x
// 20-40 ms), the two walks and the report, and the moves' staging of the units for the stock.
// With the summed report's closing blocks on (staff control, breakfasts, the service summary
// and the month), at load 11-15, medians of 3: ZTodosFloor 706 ms, ZTodos 1011 ms (1.4 x) on
// SQLite; 630 ms, 1260 ms (2.0 x) on PostgreSQL. A statement log of ZSwitched then showed the
// credit notes' and the tips' views passing over the department's 20,000 lines at every X and
// Z (10-19 ms each a Z), and the exports reading back the date of the Z just closed from its
// lines (15 ms): two partial indexes hold the lines that carry credit notes or tips (under
// 1 ms each on both engines), and the closed Z's date is the one its lines were given. Before
// -> after, back to back at load 9-14 (the floor swinging by a fifth between the runs): Z 917
// -> 907 ms, ZSwitched 1448 -> 1395 ms on SQLite; Z 904 -> 918 ms, ZSwitched 1740 -> 1437 ms on
// PostgreSQL. Per ZSwitched the log puts most of the rest in the move (450-480 ms on
// PostgreSQL, about the floor), the selection of the day's lines (260-300 ms), the posting
// marks (60-170 ms), the summary records' read of the moved lines (110-145 ms), and the three
// grouped reads of the Z's lines by Navision, TSpoonLab and CCS (150-210 ms, one shared
// grouping would serve them all).
// Then one grouped read of the Z's lines per run serves TSpoonLab, Navision, CCS and Datisa
// (TSpoonLab's groups; Navision's and CCS's are the same rows while no product was sold at two line
// discounts, CCS's with each key's Null put last on PostgreSQL; a Z with such a product reads their
// own groupings as before), and the exports read each of the terminal's export parameters once per
// run (seven reads of its parameter rows a Z). The export files of 30 Zs (ZSwitched and ZExports)
// are byte for byte the old ones on both engines. Before -> after, medians of 3, two pairs back to
// back (load 9-13 -> 5-9, then after first at 4.5-2.3 and before at 2.3-1.9): ZExports 598 -> 383,
// 553 -> 350 ms, ZSwitched 1883 -> 1504, 1682 -> 1475 ms, Z 1059 -> 1012, 951 -> 998 ms, ZFloor 464
// -> 488, 443 -> 455 ms on SQLite; ZExports 584 -> 359, 540 -> 385 ms, ZSwitched 2192 -> 1847, 1836
// -> 1938 ms, Z 1243 -> 1172, 1152 -> 1151 ms, ZFloor 439 -> 368, 427 -> 467 ms on PostgreSQL
// (ZTransactionSwitched, whose code did not change, 839 -> 716 and 909 -> 771 ms with the load
// falling). Left in ZSwitched over Z (about 500 ms on SQLite, 650-800 ms on PostgreSQL): inside the
// transaction the summary records' read of the 20,000 lines (90-130 ms on SQLite, most of it the
// driver's conversion of 23 values a line) and their 1,332 writes; after the commit the shared
// grouped read (about 65 ms on SQLite) and the exports' files and log. The exports' folders here
// are the program folder's "0": the benchmark sets no terminal (cIDKuz), so their parameters read
// "0", not KUZ_BENCH_DIR.
// Then the read of the lines by position on PostgreSQL taking whole numbers, amounts and texts
// from the client library's result of the row instead of a QVariant each from the driver (and
// no text made of each line's time to tell it was there); SQLite reads as before. Before ->
// after, one after the other (two pairs, load 8.5 -> 2.0 and 1.9 -> 6.2, medians of 3; the
// floor swung by a tenth between runs): on PostgreSQL ZSelection 295 -> 182, 294 -> 192 ms (CPU
// 240 -> 134, 243 -> 140 ms), Z 1130 -> 984, 1127 -> 1013 ms (3.2 -> 2.5 and 2.8 -> 2.4 floors:
// ZFloor 356 -> 393, 400 -> 414 ms; the Z's client CPU 271 -> 176 ms), ZSwitched 2069 -> 1967
// ms, ZExports 552 -> 534 ms; on SQLite ZFloor 416 -> 447, 435 -> 435 ms, Z 1008 -> 993, 958
// -> 1009 ms, ZSwitched 1679 -> 1702 ms, ZExports 588 -> 578 ms, and ZSelection alone at load
// 1.2-1.4, two pairs, 275, 276 -> 279, 278 ms. Left in the selection: on PostgreSQL the driver's
// one result a row (about a fifth of its client time); on SQLite the driver's copy of every
// value into a QVariant at each step (about a third) and the step itself (about a third).
// Then SQLite's reads and writes stepping the driver's statement themselves (values bound as the
// driver binds them, without its name for each; rows read from the statement, without its copy
// of each), PostgreSQL's reads by position taking every whole number, real and text from the
// server's text, only the move planned for its values (the summary records' 1,332 writes were
// planned again one by one), and bound dates and times laid out by hand. Before -> after, one
// after the other, two pairs at load 0.8-1.2 (medians of 3): ZFloor 424 -> 434, 440 -> 455 ms,
// Z 984 -> 895, 999 -> 928 ms, ZSwitched 1511 -> 1282, 1516 -> 1316 ms on SQLite; ZFloor 393 ->
// 390, 394 -> 401 ms, Z 1023 -> 1004, 1034 -> 1014 ms, ZSwitched 1683 -> 1635, 1741 -> 1614 ms
// (client CPU 584 -> 509, 547 -> 498 ms) on PostgreSQL. Left on SQLite, per ZSwitched (perf): the
// move 416 ms (the floor), the selection about 190 ms (half the step, half making its lines), the
// summary records about 170 ms (the read of the moved lines, a QVariant for each of 23 values a
// line, and their writes), the postings about 135 ms (the claim's update of 6,660 lines, 2,339
// queue rows), the exports about 130 ms. On PostgreSQL the server's statements alone take about
// 1.1 s a ZSwitched: the move about 470 ms, the claim's update about 145 ms, the two reads of the
// lines about 150 ms each (bound by the client), the queue's and the records' 3,671 writes about
// 170 ms.

#include "closing/AmbitoCierre.h"
#include "closing/CargosCierre.h"
#include "closing/CierreTodosDptos.h"
#include "closing/CierreXZ.h"
#include "closing/FormasInforme.h"
#include "closing/InformeCierre.h"
#include "closing/ProcesoZ.h"
#include "closing/RecorridoListado.h"
#include "closing/TotalesCierre.h"
#include "closing/exportaciones/ExportacionesZ.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::closing;
using namespace kuz::platform;

namespace {

constexpr int kTiquets = 2000;
constexpr int kLineas = 10;
constexpr int kArticulos = 500;

QString columnas()
{
    return columnasZ().join(QStringLiteral(", "));
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                     "IVA, IdCodIVA, Impresora1, ContadorZ, Moneda) VALUES (1, "
                                     "'Restaurante', 10, 1, 'Caja', 0, 'EUR'), (2, 'Bar', 10, 1, "
                                     "'Barra', 0, 'EUR')"))
                  .ok();
    ok = ok
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo, Codigo_Front) VALUES (1, 1, 'Efectivo', 0, "
                                  "'EFE'), (1, 2, 'Tarjeta', 1, 'TAR'), (1, 3, 'Habitación', 2, "
                                  "NULL), (1, 4, 'Invitación', 3, NULL), (2, 1, 'Efectivo', 0, "
                                  "'EFE')"))
               .ok();
    ok = ok
        && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                  "Copias, Lineas, Tamaño) VALUES (1, 'Caja', 1, 0, 'Chr(27) + "
                                  "\"!\" + Chr(~)')"))
               .ok();
    ok = ok
        && db.exec(QStringLiteral("UPDATE Departamentos SET CodTraspaso = 'R' || IdDepartamento, "
                                  "ActivaTraspaso = 1, Codigo_FrontM = 'RM', Codigo_FrontT = "
                                  "'RT', Codigo_FrontN = 'RN'"))
               .ok();
    ok = ok
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, BloquearX, "
                                  "BloquearZ) VALUES (1, 'Jefe', 0, 0)"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                       "Por_Comida, Por_Bebida, Por_Otros) VALUES "),
        7);
    for (int p = 1; p <= kArticulos && ok; ++p)
        ok = productos.fila({ 1, p, QStringLiteral("Producto %1").arg(p), p % 4, 60, 40, 0 });
    // Some articles belong to the bar (internal consumption) and some go to the transfer file.
    ok = ok && productos.vacia()
        && db.exec(QStringLiteral("UPDATE Productos SET DptoDest = 2 WHERE IdProducto % 7 = 0"))
               .ok()
        && db.exec(QStringLiteral("UPDATE Productos SET Traspaso = 1, PrecioCoste = 0.4 WHERE "
                                  "IdProducto % 5 = 0"))
               .ok();
    // A third of the articles have a stock row of the day with its entries only; it is kept
    // aside and put back before every Z.
    test::InsercionLote existencias(db,
        QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, ENTRADA) VALUES "),
        4);
    for (int p = 3; p <= kArticulos && ok; p += 3)
        ok = existencias.fila({ 1, p, QDate(2026, 12, 18), 50 });
    ok = ok && existencias.vacia()
        && db.exec(QStringLiteral("CREATE TABLE InventarioDia AS SELECT IDCATEGORIA, IDPRODUCTO, "
                                  "Fecha, ENTRADA FROM Inventario"))
               .ok();
    static const char *const turnos[] = { "Mañana", "Tarde", "Noche" };
    const QString cabecera = QStringLiteral(
        "(Departamento, N_Tiquet, Secuencia, Categoria, Codigo, Unidades, Importe, FormadePago, "
        "Turno, Fecha, Hora, Comensales, IDKUZ, Camarero, Fp0, Imp0, Fp1, Imp1, Fp2, Imp2, Fp3, "
        "Imp3, Fp4, Imp4, \"Desc\", CargoAFront, TieneSociedad) VALUES ");
    test::InsercionLote dia(db, QStringLiteral("INSERT INTO Tira ") + cabecera, 27);
    for (int t = 1; t <= kTiquets && ok; ++t) {
        const int pagos = t % 3 == 0 ? 2 + t % 4 : 0;
        for (int s = 1; s <= kLineas && ok; ++s) {
            QVariantList v = { 1, t, s, 1, 1 + (t * kLineas + s) % kArticulos, 1 + s % 3,
                Importe::fromUnits(15000 + (s * 37 % 200) * 1000).toVariant(), 1 + t % 2,
                QString::fromUtf8(turnos[t * 3 / (kTiquets + 1)]), QDate(2026, 12, 18),
                QTime(8, 0).addSecs(t * 20), 2, QStringLiteral("1"), 1 };
            for (int k = 0; k < 5; ++k) {
                v << (k < pagos ? QVariant(1 + k % 2) : QVariant());
                v << (k < pagos ? Importe::fromUnits(50000).toVariant() : QVariant());
            }
            v << QStringLiteral("A%1-%2").arg(t).arg(s) << 0 << 0;
            ok = dia.fila(v);
        }
    }
    // The day of department 1 is kept aside, as written with its defaults, and copied into
    // Tira before every Z.
    ok = ok && dia.vacia()
        && db.exec(QStringLiteral("CREATE TABLE TiraDia AS SELECT * FROM Tira WHERE Departamento "
                                  "= 1"))
               .ok();
    test::InsercionLote bar(db, QStringLiteral("INSERT INTO Tira ") + cabecera, 27);
    for (int l = 0; l < 5000 && ok; ++l) {
        QVariantList v = { 2, 1 + l / 5, 1 + l % 5, 1, 1 + l % 100, 1,
            Importe::fromUnits(25000).toVariant(), 1, QStringLiteral("Tarde"), QDate(2026, 12, 18),
            QTime(18, 0), 1, QStringLiteral("2"), 1 };
        for (int k = 0; k < 10; ++k)
            v << QVariant();
        v << QStringLiteral("Bar%1").arg(l) << 1 << 0;
        ok = bar.fila(v);
    }
    ok = ok && bar.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = db.exec(QStringLiteral("ANALYZE")).ok();
    return ok;
}

// The day back in Tira (`dia`: department 1's in TiraDia, or the four departments' in
// TiraTodos), the history, the day records and the postings empty. On PostgreSQL the tables are
// then vacuumed, as the server keeps a site's tables through the day: the rows the reset deleted
// would otherwise be read by every scan of the Z.
bool repone(Db &db, const QString &dia = QStringLiteral("TiraDia"))
{
    Transaction t(db);
    const bool ok = t.active() && db.exec(QStringLiteral("DELETE FROM TiraZ")).ok()
        && db.exec(QStringLiteral("DELETE FROM VentasDia")).ok()
        && db.exec(QStringLiteral("DELETE FROM OperacionesCargosFront")).ok()
        && db.exec(QStringLiteral("DELETE FROM OperacionesCargosBCF")).ok()
        && db.exec(QStringLiteral("DELETE FROM TotalProducciones")).ok()
        && db.exec(QStringLiteral("DELETE FROM ExportacionesZ")).ok()
        && db.exec(QStringLiteral("DELETE FROM Inventario")).ok()
        && db.exec(QStringLiteral("INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, "
                                  "ENTRADA) SELECT IDCATEGORIA, IDPRODUCTO, Fecha, ENTRADA FROM "
                                  "InventarioDia"))
               .ok()
        && db.exec(dia == u"TiraDia" ? QStringLiteral("DELETE FROM Tira WHERE Departamento = 1")
                                     : QStringLiteral("DELETE FROM Tira"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM %2").arg(columnas(), dia))
               .ok()
        && t.commit().ok();
    return ok
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE Tira, TiraZ, OperacionesCargosFront, "
                                      "Inventario, OperacionesCargosBCF, ExportacionesZ"))
                   .ok());
}

int numero(Db &db, const QString &sql)
{
    auto r = db.scalar(sql);
    return r.ok() ? r->toInt() : -1;
}

// A Z of department 1 as the closing dialog asks for it: the day back in Tira, the IDs of its
// lines and the number the next Z takes; none when the reset or a read failed.
struct ZPedida
{
    std::vector<qint64> ids;
    int ref = -1;
};
std::optional<ZPedida> pideZ(Db &db)
{
    if (!repone(db))
        return std::nullopt;
    auto filas = db.query(QStringLiteral("SELECT ID FROM Tira WHERE Departamento = 1"));
    if (!filas.ok())
        return std::nullopt;
    ZPedida z;
    for (const QSqlRecord &f : *filas)
        z.ids.push_back(f.value(0).toLongLong());
    z.ref = numero(
        db, QStringLiteral("SELECT ContadorZ + 1 FROM Departamentos WHERE IdDepartamento = 1"));
    return z;
}

PeticionCierre peticion()
{
    PeticionCierre p;
    p.z = true;
    p.departamento = 1;
    p.dptoCierre = 1;
    p.camarero = 1;
    p.idKuz = QStringLiteral("1");
    p.destino = QStringLiteral("Caja");
    return p;
}

void parametros()
{
    CargaParametros(QStringLiteral("1"));
    Param.nCodDpto = 1;
    Param.PreFactura = QStringLiteral("0");
    Param.PreFacturaTexto = QStringLiteral("0");
    Param.lTamañoLetraCierre = 1;
    Param.lFechaHotNo = QStringLiteral("1");
    // The Z's business date is the day of the lines and of the stock rows.
    Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 30)));
    // The slots go to the hotel link's queue, and the Z writes the day records.
    Param.lCheckFront = QStringLiteral("1");
    Param.lActualizaInventarioCierre = QStringLiteral("1");
    hotel::ReiniciaEnlaceHotel();
}

// Every switch of what a Z hands on, the export folders in `carpeta`.
bool conInterruptores(Db &db, const QString &carpeta)
{
    Param.lTraspasoDpto = QStringLiteral("1");
    Param.lTraspasoSH = QStringLiteral("1");
    Param.lTraspasoDatisa = 1;
    Param.lTraspasoCCS = QStringLiteral("1");
    Param.lTraspasoNAVISION = 1;
    Param.lTraspasoTspoonLab = 1;
    Param.lEnvioSFTPTSpoonLab = QStringLiteral("0");
    Param.lTraspasoCalbrisk = 1;
    Param.lActivaconexionLobcargoBBDD = 1;
    Param.lGeneraFicheroBCFCierre = 1;
    bool ok = db.exec(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '1' AND Parametro "
                                     "IN ('lGeneraTraspasoCCS', 'lRutaTraspasoNavision', "
                                     "'lRutaTraspasoTSpoonLab', 'lFicheroTraspaso')"))
                  .ok();
    for (const char *p :
        { "lGeneraTraspasoCCS", "lRutaTraspasoNavision", "lRutaTraspasoTSpoonLab" })
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                      "VALUES ('1', ?, ?)"),
                     { QString::fromLatin1(p), carpeta })
                   .ok();
    return ok
        && db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) VALUES "
                                  "('1', 'lFicheroTraspaso', ?)"),
                 { carpeta + QStringLiteral("/Traspaso.txt") })
               .ok();
}

OpcionesZ opcionesConInterruptores()
{
    OpcionesZ o;
    o.fecha = QDate(2026, 12, 18);
    o.cargosBCFDia = true;
    o.cargosBCFCierre = true;
    o.produccion = true;
    o.exportaciones = exportacionesZ();
    return o;
}

EntornoCierre silencioso()
{
    EntornoCierre e;
    e.avisos.aviso = [](const QString &, const QString &) {};
    e.avisos.pregunta = [](const QString &, const QString &) { return false; };
    e.avisos.muestra = [](const QString &) {};
    e.noDisponible = [](const QString &) {};
    return e;
}

// KUZ_BENCH_DB: the SQLite runs use and keep that file; KUZ_BENCH_DIR keeps their reports.
bool prepara(benchmark::State &state, Engine engine, test::CarpetaBench &spool)
{
    if (!test::abreSitio(state, engine, QStringLiteral("cierrez"), llena, true))
        return false;
    parametros();
    RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + spool.path() } });
    return true;
}

bool pausaYRepone(benchmark::State &state)
{
    state.PauseTiming();
    if (!repone(ConexionBD())) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return false;
    }
    state.ResumeTiming();
    return true;
}

void zSuelo(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool))
        return;
    Db &db = ConexionBD();
    const QString cols = columnas();
    for (auto _ : state) {
        if (!pausaYRepone(state))
            break;
        Transaction t(db);
        auto z = db.scalar(QStringLiteral("UPDATE Departamentos SET ContadorZ = ContadorZ + 1 "
                                          "WHERE IdDepartamento = 1 RETURNING ContadorZ"));
        const bool ok = z.ok()
            && db.exec(QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel, HoraCierre, Z) SELECT "
                                      "%1, ?, ?, ? FROM Tira WHERE Departamento = 1")
                           .arg(cols),
                     { QDate(2026, 12, 18), QTime(23, 0), *z })
                   .ok()
            && db.exec(QStringLiteral("DELETE FROM Tira WHERE Departamento = 1")).ok()
            && t.commit().ok();
        if (!ok) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    ConexionBD().close();
}

void zCompletaCon(benchmark::State &state, Engine engine, bool interruptores)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    test::CarpetaBench ficheros(QStringLiteral("exportaciones"));
    if (!prepara(state, engine, spool))
        return;
    if (interruptores && !conInterruptores(ConexionBD(), ficheros.path())) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return;
    }
    const EntornoCierre e = silencioso();
    qint64 idas = 0;
    for (auto _ : state) {
        if (!pausaYRepone(state))
            break;
        const qint64 antes = ConexionBD().roundTrips();
        const bool hecho = ejecutaCierre(ConexionBD(), peticion(), e) == FinCierre::Hecho;
        idas += ConexionBD().roundTrips() - antes;
        // The check is the benchmark's own, not the Z's.
        state.PauseTiming();
        if (!hecho
            || numero(
                   ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1"))
                != 0) {
            state.SkipWithError("the Z did not move the day");
            break;
        }
        state.ResumeTiming();
    }
    // The round trips of a Z to the server, and what the last Z left: its postings in the
    // queue, its sales and stock rows.
    state.counters["roundTrips"]
        = benchmark::Counter(double(idas), benchmark::Counter::kAvgIterations);
    state.counters["queued"]
        = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront"));
    state.counters["stockRows"]
        = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM Inventario"));
    state.counters["salesRows"]
        = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM VentasDia"));
    if (interruptores) {
        state.counters["bcfRows"]
            = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosBCF"));
        state.counters["exportsDone"] = numero(ConexionBD(),
            QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Estado = 'Hecha'"));
    }
    parametros();
    ConexionBD().close();
}

void zCompleta(benchmark::State &state, Engine engine)
{
    zCompletaCon(state, engine, false);
}

void zConInterruptores(benchmark::State &state, Engine engine)
{
    zCompletaCon(state, engine, true);
}

// The selection and its totals, once per iteration, apart.
void zSeleccion(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool) || !repone(ConexionBD()))
        return;
    FiltroCierre f;
    f.departamento = 1;
    for (auto _ : state) {
        auto lineas = seleccionaLineas(ConexionBD(), f, false, false);
        RecorridoCierre r;
        r.datos = [](int d) { return leeDatosDpto(ConexionBD(), d); };
        r.fin = [](const DatosDpto &, const TotalesCierre &t, const auto &) {
            benchmark::DoNotOptimize(t.totalFormaPago[3][0]);
            return Status();
        };
        if (!lineas.ok() || lineas->size() != size_t(kTiquets * kLineas)
            || !recorreLineas(*lineas, r).ok()) {
            state.SkipWithError("the selection failed");
            break;
        }
    }
    ConexionBD().close();
}

// AcumulaCobros over the slots of the day's documents (each document's last line), posting
// gate included, apart.
void zCobros(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool) || !repone(ConexionBD()))
        return;
    FiltroCierre f;
    f.departamento = 1;
    auto lineas = seleccionaLineas(ConexionBD(), f, false, false);
    auto datos = leeDatosDpto(ConexionBD(), 1);
    if (!lineas.ok() || !datos.ok()) {
        state.SkipWithError("the selection failed");
        return;
    }
    std::vector<const LineaCierre *> ultimas;
    for (size_t i = 0; i < lineas->size(); ++i)
        if (i + 1 == lineas->size() || (*lineas)[i + 1].nTiquet != (*lineas)[i].nTiquet)
            ultimas.push_back(&(*lineas)[i]);
    OpcionesCobros o;
    o.cargaFront = true;
    DocumentoCierre doc;
    doc.comida = Importe::fromUnits(600000);
    doc.bebida = Importe::fromUnits(400000);
    doc.importe = Importe::fromUnits(1000000);
    for (auto _ : state) {
        TotalesCierre t;
        IniciaTotalesCierre(t, *datos);
        int turno = 0;
        for (const LineaCierre *l : ultimas) {
            turno = indiceTurno(l->turno, turno);
            AcumulaCobros(t, doc, *l, *datos, turno, o);
        }
        benchmark::DoNotOptimize(t.cargosFront.size());
    }
    ConexionBD().close();
}

// The posting of the day's eligible slots to the hotel link's queue with their marks, apart.
void zCargos(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool))
        return;
    FiltroCierre f;
    f.departamento = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CargoFrontCierre> cargos;
        bool ok = repone(ConexionBD());
        auto lineas = seleccionaLineas(ConexionBD(), f, false, false);
        ok = ok && lineas.ok();
        RecorridoCierre r;
        r.cobros.cargaFront = true;
        r.datos = [](int d) { return leeDatosDpto(ConexionBD(), d); };
        r.fin = [&](const DatosDpto &, const TotalesCierre &t, const auto &) {
            cargos = t.cargosFront;
            return Status();
        };
        ok = ok && recorreLineas(*lineas, r).ok() && !cargos.empty();
        state.ResumeTiming();
        if (!ok || !CargaCobrosCierre(ConexionBD(), cargos).ok()) {
            state.SkipWithError("the postings failed");
            break;
        }
    }
    ConexionBD().close();
}

// The documents of each payment form, as the report counts them, apart.
void zCuentasFormas(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool) || !repone(ConexionBD()))
        return;
    auto datos = leeDatosDpto(ConexionBD(), 1);
    if (!datos.ok()) {
        state.SkipWithError("the department could not be read");
        return;
    }
    TotalesCierre t;
    IniciaTotalesCierre(t, *datos);
    std::array<int, kSlots> tiquets {};
    for (auto _ : state) {
        if (!TiquetsFormasPago(ConexionBD(), peticion(), t, 1, tiquets).ok()) {
            state.SkipWithError("the counts failed");
            break;
        }
        benchmark::DoNotOptimize(tiquets[0]);
    }
    ConexionBD().close();
}

// The text report of the department over its whole day, built and sent, apart.
void zInforme(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool) || !repone(ConexionBD()))
        return;
    auto datos = leeDatosDpto(ConexionBD(), 1);
    TotalesCierre t;
    if (datos.ok())
        IniciaTotalesCierre(t, *datos);
    DatosInforme d;
    d.departamento = 1;
    d.fecha = QDate(2026, 12, 18);
    d.refZ = 1;
    const EntornoCierre e = silencioso();
    for (auto _ : state) {
        EnvioInforme envio;
        auto r = imprimeInforme(ConexionBD(), peticion(), d, t, *datos, envio, e.avisos);
        if (!r.ok() || !*r) {
            state.SkipWithError("the report failed");
            break;
        }
    }
    ConexionBD().close();
}

// The Z transaction over the day's keys, apart; with the switches on, its summary records, its
// production row and its export entries.
void zTransaccionCon(benchmark::State &state, Engine engine, bool interruptores)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    test::CarpetaBench ficheros(QStringLiteral("exportaciones"));
    if (!prepara(state, engine, spool))
        return;
    if (interruptores && !conInterruptores(ConexionBD(), ficheros.path())) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return;
    }
    OpcionesZ o = interruptores ? opcionesConInterruptores() : OpcionesZ();
    o.fecha = QDate(2026, 12, 18);
    for (auto _ : state) {
        state.PauseTiming();
        const auto pedida = pideZ(ConexionBD());
        state.ResumeTiming();
        if (!pedida || !procesoZ(ConexionBD(), peticion(), 1, pedida->ids, pedida->ref, o).hecha) {
            state.SkipWithError("the Z transaction failed");
            break;
        }
    }
    if (interruptores)
        state.counters["bcfRows"]
            = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosBCF"));
    parametros();
    ConexionBD().close();
}

void zTransaccion(benchmark::State &state, Engine engine)
{
    zTransaccionCon(state, engine, false);
}

void zTransaccionConInterruptores(benchmark::State &state, Engine engine)
{
    zTransaccionCon(state, engine, true);
}

// What runs after the commit of a Z of the day with every switch on: the exports of the table
// over its 20,000 lines, and their log.
void zExportaciones(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    test::CarpetaBench ficheros(QStringLiteral("exportaciones"));
    if (!prepara(state, engine, spool))
        return;
    if (!conInterruptores(ConexionBD(), ficheros.path())) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return;
    }
    const EntornoCierre e = silencioso();
    int fallos = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto pedida = pideZ(ConexionBD());
        const ResultadoZ z = pedida ? procesoZ(ConexionBD(), peticion(), 1, pedida->ids,
                                 pedida->ref, opcionesConInterruptores())
                                    : ResultadoZ();
        if (!z.hecha) {
            state.SkipWithError("the Z transaction failed");
            break;
        }
        state.ResumeTiming();
        EjecutaExportacionesZ(ConexionBD(), { z.z, 1, QDate(2026, 12, 18) }, e.avisos);
        state.PauseTiming();
        fallos += numero(ConexionBD(),
            QStringLiteral("SELECT COUNT(*) FROM ExportacionesZ WHERE Estado <> 'Hecha'"));
        state.ResumeTiming();
    }
    state.counters["exports"] = double(exportacionesZ().size());
    state.counters["pending"] = fallos;
    parametros();
    ConexionBD().close();
}

// The Z while terminal B keeps closing cash tickets in department 1.
void zCobrando(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool))
        return;
    const ConnectionSettings ajustes = ConexionBD().settings();
    std::atomic<bool> parar = false, pausa = false, parado = false;
    std::atomic<int> escritas = 0;
    std::thread b([&] {
        Db suya;
        if (!suya.open(ajustes).ok())
            return;
        for (int t = 100000; !parar; ++t) {
            if (pausa) {
                parado = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            parado = false;
            Transaction tr(suya);
            if (!tr.active())
                continue;
            bool ok = true;
            for (int s = 1; s <= kLineas && ok; ++s)
                ok = suya.exec(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, "
                                              "Secuencia, Categoria, Codigo, Unidades, Importe, "
                                              "FormadePago, Turno, IDKUZ, \"Desc\") VALUES (1, ?, "
                                              "?, 1, 1, 1, 2.5, 1, 'Noche', '2', ?)"),
                             { t, s, QStringLiteral("T2-%1-%2").arg(t).arg(s) })
                         .ok();
            if (ok && tr.commit().ok())
                escritas += kLineas;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        suya.close();
    });
    // B stops between two tickets while the day is counted and restored.
    auto detenB = [&] {
        pausa = true;
        while (!parado)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    const EntornoCierre e = silencioso();
    int perdidas = 0, dobles = 0, compartidas = 0;
    Db &db = ConexionBD();
    for (auto _ : state) {
        state.PauseTiming();
        detenB();
        if (!repone(db)) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        escritas = 0;
        pausa = false;
        state.ResumeTiming();
        ejecutaCierre(db, peticion(), e);
        state.PauseTiming();
        detenB();
        const int enTira
            = numero(db, QStringLiteral("SELECT COUNT(*) FROM Tira WHERE \"Desc\" LIKE 'T2-%'"));
        const int enZ
            = numero(db, QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE \"Desc\" LIKE 'T2-%'"));
        const int distintasZ = numero(db,
            QStringLiteral(
                "SELECT COUNT(DISTINCT \"Desc\") FROM TiraZ WHERE \"Desc\" LIKE 'T2-%'"));
        perdidas += escritas - enTira - distintasZ;
        dobles += enZ - distintasZ
            + numero(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT \"Desc\") FROM TiraZ"));
        compartidas
            += std::max(0, numero(db, QStringLiteral("SELECT COUNT(DISTINCT Z) FROM TiraZ")) - 1);
        state.ResumeTiming();
    }
    parar = true;
    pausa = false;
    b.join();
    state.counters["lost"] = perdidas;
    state.counters["twice"] = dobles;
    state.counters["sharedZ"] = compartidas;
    ConexionBD().close();
}

// The same day closed by waiter: its tickets spread over 10 waiters (9 more staff rows), one
// full report and one Z per waiter, from the request to the last commit.
void zCamareros(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool))
        return;
    Db &db = ConexionBD();
    bool ok = db.exec(QStringLiteral("DELETE FROM Personal WHERE IdCodPersonal > 1")).ok();
    for (int c = 2; c <= 10 && ok; ++c)
        ok = db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, BloquearX, "
                                    "BloquearZ) VALUES (?, ?, 0, 0)"),
                   { c, QStringLiteral("Camarero %1").arg(c) })
                 .ok();
    if (!ok) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    Param.lCierrexCamarero = QStringLiteral("1");
    PeticionCierre p = peticion();
    p.porCamarero = true;
    const EntornoCierre e = silencioso();
    int zs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int antes = numero(
            db, QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1"));
        if (!repone(db)
            || !db.exec(QStringLiteral("UPDATE Tira SET Camarero = 1 + N_Tiquet % 10 WHERE "
                                       "Departamento = 1"))
                    .ok()
            || (db.engine() == Engine::PostgreSQL
                && !db.exec(QStringLiteral("VACUUM ANALYZE Tira")).ok())) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        state.ResumeTiming();
        const bool hecho = ejecutaCierre(db, p, e) == FinCierre::Hecho;
        state.PauseTiming();
        zs = numero(
                 db, QStringLiteral("SELECT ContadorZ FROM Departamentos WHERE IdDepartamento = 1"))
            - antes;
        if (!hecho
            || numero(db, QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 1"))
                != 0) {
            state.SkipWithError("the waiters' Zs did not move the day");
            break;
        }
        state.ResumeTiming();
    }
    // The Zs of the last run (one per waiter) and its postings in the queue.
    state.counters["zs"] = zs;
    state.counters["queued"]
        = numero(db, QStringLiteral("SELECT COUNT(*) FROM OperacionesCargosFront"));
    parametros();
    Param.lCierrexCamarero = QStringLiteral("0");
    db.close();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::string motor = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        const std::pair<const char *, void (*)(benchmark::State &, Engine)> casos[]
            = { { "ZFloor/", zSuelo }, { "Z/", zCompleta }, { "ZCamareros/", zCamareros },
                  { "ZSwitched/", zConInterruptores }, { "ZExports/", zExportaciones },
                  { "ZSelection/", zSeleccion }, { "ZReport/", zInforme },
                  { "ZTransaction/", zTransaccion },
                  { "ZTransactionSwitched/", zTransaccionConInterruptores },
                  { "ZPayments/", zCobros }, { "ZPostings/", zCargos },
                  { "ZFormCounts/", zCuentasFormas }, { "ZCharging/", zCobrando } };
        for (const auto &[nombre, f] : casos)
            benchmark::RegisterBenchmark((nombre + motor).c_str(), f, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
    }
    return true;
}();

// The day of four departments for the Z summed over the site: 2,000 ten-line tickets, each
// ticket's department by its number, a third paid in two to five slots, over the 500 articles;
// kept aside in TiraTodos and copied back before every Z.
bool llenaTodos(Db &db)
{
    if (!llena(db))
        return false;
    Transaction t(db);
    bool ok = t.active()
        && db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                                  "IdCodIVA, Impresora1, ContadorZ, Moneda) VALUES (3, 'Terraza', "
                                  "10, 1, 'Caja', 0, 'EUR'), (4, 'Salones', 10, 1, 'Caja', 0, "
                                  "'EUR')"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo, Codigo_Front) SELECT d.IdDepartamento, "
                                  "f.IdCodFormaPago, f.Descripcion, f.Tipo, f.Codigo_Front FROM "
                                  "Formas_Pago f, Departamentos d WHERE f.IdDepartamento = 1 AND "
                                  "d.IdDepartamento > 1 AND NOT (d.IdDepartamento = 2 AND "
                                  "f.IdCodFormaPago = 1)"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, "
                                  "Lineas, Tamaño) SELECT d.IdDepartamento, i.Impresora, "
                                  "i.Copias, i.Lineas, i.Tamaño FROM Impresoras i, Departamentos "
                                  "d WHERE i.IdCodigoImpresora = 1 AND d.IdDepartamento > 1"))
               .ok()
        && db.exec(QStringLiteral("DELETE FROM Tira WHERE Departamento = 2")).ok()
        && db.exec(QStringLiteral("UPDATE Tira SET Departamento = 1 + N_Tiquet % 4")).ok()
        && db.exec(QStringLiteral("CREATE TABLE TiraTodos AS SELECT * FROM Tira")).ok()
        && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = db.exec(QStringLiteral("ANALYZE")).ok();
    return ok;
}

bool preparaTodos(benchmark::State &state, Engine engine, test::CarpetaBench &spool)
{
    if (!test::abreSitio(state, engine, QStringLiteral("cierreztodos"), llenaTodos, true))
        return false;
    parametros();
    Param.lCierreZAcumuladoTodosDptos = 1;
    Param.lCierreXAcumuladoTodosDptos = 1;
    // Every block of the report on: the breakfasts, the staff cost, the summary and the month.
    Param.lControlPresencia = Param.lDesayunos = Param.lImprimeResumenBeneficio
        = Param.lDetallaInfoCostesCierre = QStringLiteral("1");
    RawPrinter::shared().configure(
        { { QStringLiteral("*"), QStringLiteral("spool:") + spool.path() } });
    return true;
}

bool pausaYReponeTodos(benchmark::State &state)
{
    state.PauseTiming();
    if (!repone(ConexionBD(), QStringLiteral("TiraTodos"))) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return false;
    }
    state.ResumeTiming();
    return true;
}

PeticionCierre peticionTodos(bool z)
{
    PeticionCierre p = peticion();
    p.z = z;
    p.todos = true;
    return p;
}

// The bare SQL of the summed Z: the day's lines read with the walk's columns, then one
// transaction with the four counters, the copy into the history and the delete.
void zTodosSuelo(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!preparaTodos(state, engine, spool))
        return;
    Db &db = ConexionBD();
    const QString cols = columnas();
    for (auto _ : state) {
        if (!pausaYReponeTodos(state))
            break;
        int leidas = 0;
        bool ok = db.visit(columnasLinea() + QStringLiteral(" FROM Tira t") + productosLinea()
                            + QStringLiteral(" WHERE t.Departamento <> ? ORDER BY t.Departamento, "
                                             "t.N_Tiquet, t.Secuencia, t.ID"),
                        { 6 },
                        [&](const RowView &r) {
                            for (int c = 0; c < kColumnasLinea; ++c)
                                benchmark::DoNotOptimize(r.value(c));
                            ++leidas;
                            return true;
                        })
                      .ok();
        Transaction t(db);
        for (int d = 1; d <= 4 && ok; ++d)
            ok = db.scalar(QStringLiteral("UPDATE Departamentos SET ContadorZ = ContadorZ + 1 "
                                          "WHERE IdDepartamento = ? RETURNING ContadorZ"),
                       { d })
                     .ok();
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel, HoraCierre, Z) SELECT "
                                      "%1, ?, ?, 1 FROM Tira WHERE Departamento <> 6")
                           .arg(cols),
                     { QDate(2026, 12, 18), QTime(23, 0) })
                   .ok()
            && db.exec(QStringLiteral("DELETE FROM Tira WHERE Departamento <> 6")).ok()
            && t.commit().ok();
        if (!ok || leidas != kTiquets * kLineas) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    ConexionBD().close();
}

// The summed X or Z as the closing dialog runs it, from the request to the commit, its full
// text report to a spool: printer.
void zTodosCon(benchmark::State &state, Engine engine, bool z)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!preparaTodos(state, engine, spool))
        return;
    EntornoCierre e = silencioso();
    e.avisos.pregunta = [](const QString &, const QString &t) { return t == u"TODOS"; };
    for (auto _ : state) {
        if (!pausaYReponeTodos(state))
            break;
        const bool hecho = ejecutaCierre(ConexionBD(), peticionTodos(z), e) == FinCierre::Hecho;
        state.PauseTiming();
        const int quedan = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM Tira"));
        if (!hecho || quedan != (z ? 0 : kTiquets * kLineas)) {
            state.SkipWithError("the summed closing did not report or move the day");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["salesRows"]
        = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM VentasDia"));
    state.counters["postedLines"]
        = numero(ConexionBD(), QStringLiteral("SELECT COUNT(*) FROM TiraZ WHERE CargoAFront = 1"));
    parametros();
    ConexionBD().close();
}

void zTodos(benchmark::State &state, Engine engine)
{
    zTodosCon(state, engine, true);
}

// Apart: the read, the walks and the report with no posting and no Z (the summed X).
void zTodosLectura(benchmark::State &state, Engine engine)
{
    zTodosCon(state, engine, false);
}

// Apart: the postings of the day's slots with their marks.
void zTodosCargos(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!preparaTodos(state, engine, spool))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<CargoFrontCierre> cargos;
        bool ok = repone(ConexionBD(), QStringLiteral("TiraTodos"));
        auto lineas = seleccionaLineas(
            ConexionBD(), *filtroTodosDptos(peticionTodos(true)), false, false, true);
        RecorridoCierre r = recorridoSumado();
        r.cobros.sumado = false;
        r.cobros.cargaFront = true;
        r.datos = [](int d) { return leeDatosDpto(ConexionBD(), d); };
        r.fin = [&](const DatosDpto &, const TotalesCierre &t, const auto &) {
            cargos.insert(cargos.end(), t.cargosFront.begin(), t.cargosFront.end());
            return Status();
        };
        ok = ok && lineas.ok() && recorreLineas(*lineas, r).ok();
        state.ResumeTiming();
        if (!ok || !CargaCobrosCierre(ConexionBD(), cargos).ok()) {
            state.SkipWithError("the postings failed");
            break;
        }
    }
    ConexionBD().close();
}

// Apart: the Z transaction over the four departments' keys.
void zTodosTransaccion(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!preparaTodos(state, engine, spool))
        return;
    OpcionesZ o;
    o.inventario = true;
    o.produccion = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<ZDepartamento> zs;
        bool ok = repone(ConexionBD(), QStringLiteral("TiraTodos"));
        for (int d = 1; d <= 4 && ok; ++d) {
            ZDepartamento z;
            z.departamento = d;
            z.fecha = QDate(2026, 12, 18);
            z.cobrado[3] = Importe::fromUnits(10000);
            auto ids = ConexionBD().query(
                QStringLiteral("SELECT ID FROM Tira WHERE Departamento = ?"), { d });
            ok = ids.ok();
            for (const QSqlRecord &f : ids.valueOr({}))
                z.lineas.push_back(f.value(0).toLongLong());
            zs.push_back(std::move(z));
        }
        state.ResumeTiming();
        if (!ok || !procesoZ(ConexionBD(), peticionTodos(true), zs, o).hecha) {
            state.SkipWithError("the Z transaction failed");
            break;
        }
    }
    ConexionBD().close();
}

const bool kRegistradosTodos = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::string motor = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        const std::pair<const char *, void (*)(benchmark::State &, Engine)> casos[]
            = { { "ZTodosFloor/", zTodosSuelo }, { "ZTodos/", zTodos },
                  { "ZTodosRead/", zTodosLectura }, { "ZTodosPostings/", zTodosCargos },
                  { "ZTodosTransaction/", zTodosTransaccion } };
        for (const auto &[nombre, f] : casos)
            benchmark::RegisterBenchmark((nombre + motor).c_str(), f, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(5)
                ->Repetitions(3)
                ->ReportAggregatesOnly(true);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv);
}
