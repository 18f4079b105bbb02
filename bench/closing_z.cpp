// The Z of a busy day: department 1 holds 2,000 tickets of 10 lines (three shifts, a third
// paid in two to five slots) beside 5,000 lines of department 2 that never move.
// ZFloor: the bare SQL of one Z in one transaction (counter, copy into TiraZ, delete).
// Z: the closing engine's run of a Z request of department 1, from the request to the commit
// (its round trips to the server counted), its full text report to a spool: printer, the slots
// posted to the hotel link's queue (lCheckFront "1"), the day records (500 articles, a third
// with a stock row holding entries only), no cloud front office; and apart its selection and
// totals (ZSelection), AcumulaCobros (ZPayments), the postings with their marks (ZPostings), the
// documents per form (ZFormCounts), its report (ZReport) and its Z transaction (ZTransaction).
// ZCharging: the Z while a second terminal keeps closing 10-line cash tickets in department 1
// on its own connection; the counters lost, twice and sharedZ are read from the database after
// each Z and must stay 0.
// With the closing's switches on (every export of the table, both summary records, the
// production row; no SFTP upload): ZSwitched, the whole Z; ZTransactionSwitched, its
// transaction; ZExports, what runs after the commit, the exports over the Z's 20,000 lines and
// their log. The benchmark is terminal 1, each export's folder parameter a folder of its own under
// <KUZ_BENCH_DIR>/bench_closing_z/exportaciones (a temporary folder without it); ZSwitched and
// ZExports fail when an export of the table is not logged "Hecha" after a Z.
// X: the X of department 1's day (the closing engine's run, its full report to a spool:
// printer; nothing moves); XDialog, the same from the closing dialog's Accept, its bar told of
// the lines read; XFloor, the reads an X must make (the day's lines once with the walk's
// columns, their result whole as the X takes it, and the documents of each payment form).
// A year of history: ZFloorHistory, ZHistory, XFloorHistory and XHistory run on a site whose
// TiraZ holds 50 earlier Zs of the day's 20,000 lines (1,000,000 lines).
// ZCamareros: the same day's tickets spread over 10 waiters and closed by waiter (one full
// report and one Z per waiter, request to the last commit).
// The Z summed over the site (its own site: the 2,000 tickets spread over four departments):
// ZTodosFloor, the bare SQL (the read of the day's lines with the walk's columns, then one
// transaction with the four counters, the copy into TiraZ and the delete); ZTodos, the run
// from the request to the commit with its full text report to a spool: printer, lCheckFront
// "1", the day records and the report's closing blocks (staff control, breakfasts, the service
// summary and the month); apart, ZTodosRead (the summed X: the read, both walks and the
// report), ZTodosPostings and ZTodosTransaction.
// SQLite always; PostgreSQL when KUZ_TEST_PG is set; KUZ_BENCH_DB=<file> makes the SQLite runs
// use and keep that file.
//
// Targets, on each engine, medians of 3, each ratio against the floor of the same run:
// - Z within 3 x ZFloor;
// - ZSwitched within 4 x ZFloor on SQLite and 5 x on PostgreSQL. It was set as "under 1 s"
//   where the code of the time took 1.28 s and 1.69 s; that code, built from its commit and run
//   here beside its own floor, took 5.2-5.7 x and 8.7-9.7 x ZFloor, so 1 s there is 4.0-4.5 x
//   and 5.1-5.8 x;
// - ZExports under 1 s; ZCamareros within 2 x Z and under 2 s;
// - ZTodos within 3 x ZTodosFloor and under 1 s;
// - X, XDialog and XHistory within 3 x their floor;
// - Z and ZHistory within 2.5 x their floor, ZSwitched within 3 x ZFloor (the new
//   targets, on both engines).
// These replace the earlier "Z under 1 s" and "the switched transaction at most 10 % over
// ZTransaction".
//
// Figures on a shared machine of 15 cores, medians of 3. This code ("now") and the code of the
// time the targets were set ("then"), back to back, in both orders, at load 9.5 -> 0.9:
//                      ZFloor          Z                        ZSwitched
//   SQLite now         365, 418 ms     750, 810 ms (2.1, 1.9 x)  1095, 1181 ms (3.0, 2.8 x)
//   SQLite then        367, 336 ms     952, 960 ms               1894, 1922 ms (5.2, 5.7 x)
//   PostgreSQL now     339, 374 ms     869, 871 ms (2.6, 2.3 x)  1422, 1318 ms (4.2, 3.5 x)
//   PostgreSQL then    280, 252 ms     1037, 1011 ms             2432, 2454 ms (8.7, 9.7 x)
// The code of the time takes 1.44-1.50 x its figures where the targets were set, on both
// engines; by that measure ZSwitched now would take 740-790 ms there on SQLite and 910-990 ms on
// PostgreSQL. Then's floor is lighter: the history (TiraZ) has since gained three indexes and the
// day's lines (Tira) three, which the floor's copy and delete pay too.
// The whole benchmark at load 2.4 -> 2.5: ZFloor 457 ms, Z 916 ms (2.0 x), ZSwitched 1367 ms
// (3.0 x), ZExports 364 ms, ZCamareros 1718 ms (1.9 x Z), ZTodosFloor 587 ms, ZTodos 1143 ms
// (1.9 x) on SQLite; 375 ms, 1009 ms (2.7 x), 1458 ms (3.9 x), 366 ms, 1194 ms (1.2 x Z),
// 514 ms, 976 ms (1.9 x) on PostgreSQL; ZCharging's counters 0.
// With every export writing its files and logged "Hecha" (before, five of the six stopped at an
// unset folder), the switched Z's posting entries read in one statement (154.6 round trips a Z on
// PostgreSQL, 165.6 before), PostgreSQL local on disk with fsync on, three interleaved runs:
//                  load          ZFloor  ZSwitched       ZExports  ZTodosFloor  ZTodos
//   PostgreSQL     27.3 -> 25.0  192 ms  790 ms (4.1 x)  173 ms    287 ms       558 ms (1.9 x)
//                  25.0 -> 13.5  185 ms  741 ms (4.0 x)  149 ms    267 ms       555 ms (2.1 x)
//                  13.5 -> 15.4  191 ms  682 ms (3.6 x)  235 ms    287 ms       692 ms (2.4 x)
//   SQLite         27.3 -> 25.0  203 ms  574 ms (2.8 x)  194 ms    258 ms       430 ms (1.7 x)
//                  25.0 -> 13.5  157 ms  537 ms (3.4 x)  123 ms    224 ms       395 ms (1.8 x)
//                  13.5 -> 15.4  167 ms  543 ms (3.3 x)  118 ms    245 ms       396 ms (1.6 x)
// Before the merged read, at load 41 to 44, the same server: ZSwitched 960 ms over 207 ms (4.6 x),
// ZTodos 607 ms over 315 ms; on a server in memory with fsync off, 757 ms over 179 ms. The misses
// of 1,019-1,451 ms went with the machine's load more than with the Z's own work.
//
// Once each posting was noted before it left (a flushed commit on the notes' connection, and
// another to clear it), Z took 1,624 ms on SQLite (12.6 x ZFloor) and ZTodos 1,918 and 1,813 ms,
// though the plain Z's postings here go to a charges file link that writes nothing and the
// switched Z's to the queue: neither leaves the database, and neither is noted now. A ticket's
// notes are looked for once, and not at all where the Z's start left its department none.
// Three interleaved runs at load 1.1 to 1.0 (PostgreSQL local, fsync on), medians of 3:
//                  ZFloor  Z               ZSwitched       ZExports  ZCamareros  ZTodos
//   SQLite         149 ms  305 ms (2.0 x)  447 ms (3.0 x)  102 ms    468 ms      372 ms (1.8 x)
//                  181 ms  316 ms (1.7 x)  446 ms (2.5 x)  110 ms    458 ms      367 ms (1.8 x)
//                  164 ms  370 ms (2.3 x)  498 ms (3.0 x)  108 ms    498 ms      433 ms (1.8 x)
//   PostgreSQL     169 ms  472 ms (2.8 x)  747 ms (4.4 x)  123 ms    545 ms      491 ms (2.1 x)
//                  172 ms  468 ms (2.7 x)  728 ms (4.2 x)  141 ms    580 ms      534 ms (2.3 x)
//                  197 ms  457 ms (2.3 x)  721 ms (3.7 x)  168 ms    520 ms      579 ms (2.0 x)
//
// With the X and the year of history, three runs of 3 interleaved repetitions at load 39, 20,
// 25 falling to 16 (PostgreSQL local on a disk, fsync on), each ratio to its floor of the run:
//              ZFloor  Z               ZSwitched       ZFloorHistory  ZHistory
//   SQLite     150 ms  304 ms (2.03 x)  471 ms (3.14 x)  302 ms         487 ms (1.61 x)
//              161 ms  360 ms (2.24 x)  574 ms (3.57 x)  345 ms         490 ms (1.42 x)
//              157 ms  341 ms (2.17 x)  447 ms (2.85 x)  312 ms         497 ms (1.59 x)
//   PostgreSQL 178 ms  465 ms (2.61 x)  706 ms (3.97 x)  200 ms         477 ms (2.38 x)
//              172 ms  482 ms (2.80 x)  812 ms (4.72 x)  198 ms         523 ms (2.64 x)
//              171 ms  467 ms (2.73 x)  712 ms (4.16 x)  186 ms         487 ms (2.62 x)
//              XFloor    X                XDialog          XFloorHistory  XHistory
//   SQLite     72.9 ms   91.6 ms (1.26 x)  97.6 ms (1.34 x)  73.1 ms        88.8 ms (1.21 x)
//              73.4 ms   109 ms (1.49 x)   131 ms (1.78 x)   73.4 ms        103 ms (1.40 x)
//              77.6 ms   94.5 ms (1.22 x)  96.2 ms (1.24 x)  73.3 ms        98.3 ms (1.34 x)
//   PostgreSQL 100 ms    95.9 ms (0.96 x)  122 ms (1.22 x)   90.7 ms        122 ms (1.35 x)
//              98.8 ms   117 ms (1.18 x)   114 ms (1.15 x)   91.8 ms        105 ms (1.14 x)
//              77.4 ms   115 ms (1.49 x)   101 ms (1.30 x)   87.9 ms        113 ms (1.29 x)
// The X meets its 3 x everywhere; before its bar was told only at each hundredth, XDialog took
// 122 ms on SQLite and 131 ms on PostgreSQL (1.89 x, 1.97 x) at load 22 to 18, where it took 88
// and 97 ms (1.36 x, 1.44 x) after, offscreen: on a real display each of the 20,000 calls also
// repainted the bar. The Z meets 2.5 x on SQLite, with and without the history; on PostgreSQL it
// stays at 2.4-2.8 x, ZSwitched at 2.9-3.6 x on SQLite and 4.0-4.7 x on PostgreSQL (targets
// missed). The server's statements of one PostgreSQL Z (statement log, one run at load 30): the
// move with its sales count in one statement 246-290 ms (the floor's copy and delete about 170
// ms), the selection of the day's 20,000 lines 87-97 ms, the posting marks of the 6,660 lines of
// tickets paid in slots, committed on their own before the Z, 64-82 ms, the counts of the
// documents per form 15 ms, the day records 20 ms.
// Where the time goes, per ZSwitched. On SQLite (perf): the move about 416 ms (the floor's own
// work), the selection about 190 ms (half the step, half making its 20,000 lines), the summary
// records about 170 ms (the read of the moved lines, a QVariant for each of 23 values a line,
// and their 1,332 writes), the postings about 135 ms (the claim's update of 6,660 lines and
// 2,339 queue rows), the exports about 130 ms. On PostgreSQL the server's statements take about
// 1.1 s (statement log): the move about 470 ms, the claim's update about 145 ms, the two reads
// of the lines about 150 ms each (bound by the client), the queue's and the records' 3,671
// writes about 170 ms; the client's own work about 500 ms on top.
// Tried and not kept, as no figure moved: the deferred inserts of one statement sent as one
// INSERT of up to 256 rows (the queue's rows wait behind a savepoint for each ticket); a lower
// fillfactor on Tira (it halved the claim's update and slowed the move and the floor by more).
//
// The exports' lines read typed (each column as its readers convert it, not a QVariant for each
// of 29 a line) and the article file that Datisa and CCS share written once a run: ZSwitched's
// CPU 396-436 ms on SQLite and 161-186 ms on PostgreSQL, where it took 398-428 and 176-184 ms.
// Before, at load 5.7 -> 8.1: ZFloor 153 ms, Z 298 ms (1.95 x), ZSwitched 411 ms (2.69 x),
// ZFloorHistory 276 ms, ZHistory 436 ms (1.58 x), ZTodosFloor 201 ms, ZTodos 339 ms (1.69 x) on
// SQLite; 151, 446 (2.95 x), 594 (3.93 x), 169, 471 (2.79 x), 214, 471 ms (2.20 x) on
// PostgreSQL. After, three runs of 3 interleaved repetitions (PostgreSQL local on a disk, fsync
// on), each ratio to its floor of the run, and a fourth on a quieter machine:
//              load        ZFloor  Z                ZSwitched
//   SQLite     21 -> 57    165 ms  350 ms (2.12 x)  545 ms (3.30 x)
//              54 -> 17    166 ms  334 ms (2.01 x)  447 ms (2.69 x)
//              16 -> 13    168 ms  363 ms (2.16 x)  529 ms (3.15 x)
//              9.6 -> 9.8  150 ms  316 ms (2.11 x)  435 ms (2.90 x)
//   PostgreSQL 21 -> 57    173 ms  464 ms (2.68 x)  741 ms (4.28 x)
//              54 -> 17    170 ms  437 ms (2.57 x)  611 ms (3.59 x)
//              16 -> 13    177 ms  481 ms (2.72 x)  729 ms (4.12 x)
//              9.6 -> 9.8  183 ms  462 ms (2.52 x)  625 ms (3.42 x)
//              ZFloorHistory  ZHistory         ZExports  ZTodosFloor  ZTodos
//   SQLite     326 ms         505 ms (1.55 x)  109 ms    226 ms       391 ms (1.73 x)
//              299 ms         536 ms (1.79 x)  126 ms    231 ms       377 ms (1.63 x)
//              339 ms         534 ms (1.58 x)  122 ms    252 ms       415 ms (1.65 x)
//              298 ms         466 ms (1.56 x)  81.4 ms   222 ms       383 ms (1.73 x)
//   PostgreSQL 189 ms         501 ms (2.65 x)  170 ms    257 ms       530 ms (2.06 x)
//              181 ms         507 ms (2.80 x)  157 ms    226 ms       518 ms (2.29 x)
//              204 ms         539 ms (2.64 x)  110 ms    236 ms       530 ms (2.25 x)
//              191 ms         498 ms (2.61 x)  105 ms    234 ms       482 ms (2.06 x)
// The Z and ZHistory meet 2.5 x on SQLite, ZTodos its 3 x on both; ZSwitched meets 3 x on SQLite
// only at the lower loads (2.69 x at 54 -> 17, 2.90 x at 10, 3.15-3.30 x above); on PostgreSQL
// the Z (2.52-2.72 x), ZHistory (2.61-2.80 x) and ZSwitched (3.42-4.28 x) miss.
// One PostgreSQL Z's statements (statement log, load 6): the move 191-199 ms against the floor's
// copy and delete of about 150 ms (its deleted lines, kept for the history, the sales count and
// the count, spill 3.3 MB to a temporary file), the selection 70 ms of which 22 ms is the
// server's (the rest waits on the client's reading of 20,000 lines), the posting marks of the
// 6,660 lines paid in slots 61-68 ms (none a HOT update: each new version goes into every index
// of Tira), the counts of the documents per form 14 ms, the day's sales records 10 ms, the lines
// left 7 ms. ZSwitched adds the summary records' read of the moved lines (53 ms, bound by the
// client), the exports' grouped read (17 ms) and the exports' writes. The grouped read is still
// the database's: served from the lines read, its sums (SQLite's of reals, PostgreSQL's exact
// numerics) and its order of texts (the units, by the database's collation) would be the
// client's, not the same figures byte for byte.
// Tried and not kept: the move with work_mem at 64 MB so that its lines stay in memory (the move
// 196 and 203 ms against 207 and 201 ms, medians of 15, alternated at load 58 -> 22).
//
// On PostgreSQL the day's lines fill their pages to 65 % (Tira's fillfactor, a schema file of its
// own), so that the marks of the lines paid in slots stay on their pages (HOT updates, nothing
// added to Tira's five indexes): a page then has room for new versions of about half its lines.
// Statement log, 45 Zs a side, alternated (before, after, after, before) at load 29 -> 61: the
// marks 23.5 and 26.4 ms (medians) where they took 61.4 and 68.9 ms; the move 214 and 229 ms
// against 216 and 234 ms: where an earlier round found a lower fillfactor slowing the move and
// the floor, these alternated runs show neither outside the machine's spread. Before
// and after, each with its own schema, three runs each alternated (before, after, after, before,
// before, after), 3 interleaved repetitions, PostgreSQL local on a disk with fsync on, each
// ratio to its floor of the same run:
//                     load      ZFloor Z                ZSwitched        ZFloorHistory ZHistory
//   PostgreSQL before 43 -> 34  179 ms 451 ms (2.52 x)  706 ms (3.94 x)  202 ms 491 ms (2.43 x)
//              after  34 -> 31  171 ms 433 ms (2.53 x)  629 ms (3.68 x)  191 ms 415 ms (2.17 x)
//              after  31 -> 51  189 ms 451 ms (2.39 x)  718 ms (3.80 x)  219 ms 452 ms (2.06 x)
//              before 51 -> 81  204 ms 529 ms (2.59 x)  787 ms (3.86 x)  231 ms 562 ms (2.43 x)
//              before 81 -> 47  175 ms 502 ms (2.87 x)  819 ms (4.68 x)  195 ms 567 ms (2.91 x)
//              after  47 -> 75  198 ms 423 ms (2.14 x)  716 ms (3.62 x)  224 ms 461 ms (2.06 x)
//   SQLite     before 43 -> 34  162 ms 334 ms (2.06 x)  516 ms (3.19 x)  311 ms 494 ms (1.59 x)
//              after  34 -> 31  164 ms 324 ms (1.98 x)  499 ms (3.04 x)  333 ms 467 ms (1.40 x)
//              after  31 -> 51  165 ms 338 ms (2.05 x)  523 ms (3.17 x)  331 ms 496 ms (1.50 x)
//              before 51 -> 81  185 ms 387 ms (2.09 x)  588 ms (3.18 x)  390 ms 640 ms (1.64 x)
//              before 81 -> 47  167 ms 392 ms (2.35 x)  569 ms (3.41 x)  318 ms 524 ms (1.65 x)
//              after  47 -> 75  163 ms 340 ms (2.09 x)  617 ms (3.79 x)  310 ms 546 ms (1.76 x)
// (SQLite runs the same code and schema both sides: its spread is the machine's.) On PostgreSQL
// ZHistory now meets 2.5 x (2.06-2.17 x), the Z at 2.14-2.53 x (2.52-2.87 x before) misses it once
// by a hair at load 34, and ZSwitched (3.62-3.80 x) still misses 3 x. Its time over the Z's, from
// the statement log: the summary records' read of the moved lines 53 ms (bound by the client),
// the exports' grouped read 17.5 ms, the 14 exports noted in the Z's transaction, and after its
// commit the files' writes and the exports' log: 22 updates to "Hecha" and 5 files logged, each
// a commit of its own, so that a failure after one export keeps what was done.
// What the larger table costs the day's readers, alternated at load 47 -> 44 (before, after,
// after, before): XFloor 88.6 and 91.7 ms before, 100 and 93.3 ms after; X 113 and 119 ms
// before, 124 and 128 ms after (1.24-1.37 x its floor either side).
// The 14 exports a switched Z notes pending now go to the server with its commit (deferred
// writes), not each in a round trip of its own: 148.8 round trips a PostgreSQL Z, 154.8 before.
// Before and after, alternated (before, after, after, before, before, after), 3 interleaved
// repetitions, PostgreSQL local on a disk with fsync on (the first "before" ran beside the test
// suite and is left out):
//                        load      ZFloor  ZSwitched        ZExports
//   PostgreSQL after     35 -> 31  169 ms  683 ms (4.04 x)  141 ms
//              after     31 -> 17  163 ms  536 ms (3.29 x)  104 ms
//              before    17 -> 32  176 ms  706 ms (4.01 x)  162 ms
//              before    32 -> 26  178 ms  698 ms (3.92 x)  157 ms
//              after     26 -> 24  160 ms  615 ms (3.84 x)  165 ms
//   SQLite     after     35 -> 31  158 ms  525 ms (3.32 x)  114 ms
//              after     31 -> 17  147 ms  432 ms (2.94 x)  85.3 ms
//              before    17 -> 32  169 ms  558 ms (3.30 x)  137 ms
//              before    32 -> 26  163 ms  519 ms (3.18 x)  146 ms
//              after     26 -> 24  148 ms  482 ms (3.26 x)  140 ms
// (SQLite writes the notes at once either side: its spread is the machine's.) ZSwitched on
// PostgreSQL, 3.29-4.04 x after and 3.92-4.01 x before, still misses 3 x; six round trips on a
// local socket are within the machine's spread at these loads.
// Tried and not kept: a done mark written as one upsert (a part without an entry, such as a
// posting found at the run, in one statement and one commit instead of an update that finds
// nothing, the pending entry and the update again): 138.8 round trips a Z, no figure outside the
// spread at load 32 -> 71 (ZSwitched 3.09-3.80 x before, 3.59-4.47 x after), and a done part
// then written by an insert, not an update, which the lost-mark retry of the file exports tests.
//
// Where a switched Z's time goes now, the same code as above. 3 interleaved repetitions, PostgreSQL
// local on a disk with fsync on, each ratio to its floor of the same run:
//                  load      ZFloor  Z                ZSwitched        ZExports  ZTransaction(Sw.)
//   PostgreSQL     3.5 -> 3.4  200 ms  474 ms (2.37 x)  648 ms (3.24 x)  136 ms    -
//                  85 -> 84    186 ms  558 ms (3.00 x)  780 ms (4.19 x)  203 ms    263 (399) ms
//   SQLite         3.5 -> 3.4  166 ms  374 ms (2.25 x)  453 ms (2.73 x)  94.7 ms   -
//                  85 -> 84    173 ms  385 ms (2.23 x)  642 ms (3.71 x)  196 ms    182 (248) ms
// One PostgreSQL ZSwitched (statement log, load 3; the log's own writes slow the server a little):
// the selection 90 ms (the server's part about 22 ms, the rest the client reading 20,000 lines of
// 55 columns), the claim's update 25 ms, the postings' 2,339 queue rows and 2,333 updates of the
// slots about 140 ms (its own transaction), the counts per form 16 ms, the move 207 ms (the floor's
// copy and delete), the stock rows 11 ms, the summary records' read 45 ms (bound by the client),
// their grouping and 1,332 writes 57 ms (their server part 17 ms), the commit, the lines left 8 ms,
// then the exports 63 ms (the grouped read 21 ms; the files' log, 27 statements each committed on
// its own, under 8 ms of it). The client (perf, whole run): the selection about 58 ms a Z, the
// postings 34 ms, the summary records 57 ms (their read 30 ms, of which about 12 ms is the
// client library making a result for each row it streams), the exports 28 ms, no one routine
// above 5 % on its own. What stands over 3 x is thus spread over reads the client must make (the
// report's, the summary records') and writes each of which is tens of milliseconds.
// The two reads whose every line is kept (the selection, and the summary records' read of the
// moved lines) now take their PostgreSQL result whole instead of a row at a time (the client
// library makes a result of each row streamed, its 33 or 55 columns' descriptions copied again);
// XFloor takes its lines whole as the X does. Before and after, alternated (before, after,
// after, before, before, after), 3 interleaved repetitions, PostgreSQL local on a disk, fsync on:
//                     load      ZFloor  Z                ZSwitched        ZSelection (its CPU)
//   PostgreSQL before 66 -> 48  157 ms  407 ms (2.59 x)  719 ms (4.58 x)  108 ms (61.3 ms)
//              after  48 -> 38  152 ms  404 ms (2.66 x)  582 ms (3.83 x)  82.8 ms (45.2 ms)
//              after  38 -> 23  139 ms  362 ms (2.60 x)  502 ms (3.61 x)  82.5 ms (46.2 ms)
//              before 23 -> 16  144 ms  363 ms (2.52 x)  514 ms (3.57 x)  88.0 ms (56.8 ms)
//              before 16 -> 11  147 ms  369 ms (2.51 x)  528 ms (3.59 x)  95.5 ms (62.1 ms)
//              after  11 -> 7   141 ms  365 ms (2.59 x)  525 ms (3.72 x)  85.8 ms (49.9 ms)
// The selection takes 11-16 ms less of the client and 2-25 ms less in all; the Z and ZSwitched
// move within their spread. The whole benchmark after, at load 11 -> 34: ZFloor 162 ms, Z 459 ms
// (2.83 x), ZSwitched 714 ms (4.41 x), ZExports 176 ms, XFloor 90.7 ms, X 124 ms (1.37 x) on
// PostgreSQL; 150 ms, 337 ms (2.25 x), 550 ms (3.67 x), 91.0 ms, 79.6 ms, 106 ms (1.33 x) on
// SQLite (which steps its rows either way). Every read made whole, listings included (some
// stream months of history, so not kept): ZSwitched's CPU 189-197 ms against 202-208 ms.
// The Z's hold on SQLite's one writer (what a handheld's bill or order waits for while a Z runs):
// the plain Z's transaction 182-184 ms at load 41 -> 84, its floor's bare move 159-173 ms under
// the same lock, the postings' own transactions 54 ms before it; with every switch on 244-248 ms
// (the summary records and the production row, 60 ms, inside it). Reads and summary work moved
// before BEGIN IMMEDIATE would leave at least the move's 150-170 ms in one hold, so a wait under
// 100 ms takes a move in pieces of a few thousand lines, each its own transaction, resumable
// after a kill; not built.
//
// The claim of the tickets paid in slots (their posted mark, by department, series and number)
// had come to test the series and the mark through COALESCE, which PostgreSQL's planner counts
// as a line or two of Tira: it then took each of the day's 20,000 lines against every claimed
// number in turn (11 million comparisons, 850-910 ms a Z in the statement log). Written as tests
// the planner counts from the columns' statistics, the claim hashes the numbers once: 13-25 ms.
// Before, at load 11 -> 8 on PostgreSQL: ZFloor 155 ms, Z 1,249 ms (8.1 x), ZSwitched 1,462 ms
// (9.4 x), ZFloorHistory 189 ms, ZHistory 1,314 ms (7.0 x). After, three runs of 3 interleaved
// repetitions (PostgreSQL local on a disk, fsync on), each ratio to its floor of the run:
//                load        ZFloor  Z                ZSwitched        ZFloorHistory  ZHistory
//   PostgreSQL   8.1 -> 11   166 ms  489 ms (2.95 x)  538 ms (3.24 x)  194 ms  438 ms (2.26 x)
//                17 -> 4.2   147 ms  398 ms (2.71 x)  572 ms (3.89 x)  157 ms  415 ms (2.64 x)
//                4.2 -> 7.8  163 ms  424 ms (2.60 x)  603 ms (3.70 x)  168 ms  440 ms (2.62 x)
//   SQLite       8.1 -> 11   158 ms  330 ms (2.09 x)  449 ms (2.84 x)  319 ms  501 ms (1.57 x)
//                17 -> 4.2   142 ms  327 ms (2.30 x)  460 ms (3.24 x)  271 ms  445 ms (1.64 x)
//                4.2 -> 7.8  156 ms  356 ms (2.28 x)  421 ms (2.70 x)  286 ms  460 ms (1.61 x)
//                ZTodosFloor  ZTodos           ZCamareros
//   PostgreSQL   239 ms       509 ms (2.13 x)  545 ms (1.11 x Z)
//                226 ms       451 ms (2.00 x)  494 ms (1.24 x Z)
//                236 ms       499 ms (2.11 x)  561 ms (1.32 x Z)
//   SQLite       233 ms       390 ms (1.67 x)  472 ms (1.43 x Z)
//                236 ms       371 ms (1.57 x)  479 ms (1.46 x Z)
//                239 ms       391 ms (1.64 x)  460 ms (1.29 x Z)
// (SQLite plans the claim the same either way, by the ticket index: its spread is the
// machine's.) The Z on PostgreSQL is back to 2.60-2.95 x (2.37-2.66 x in the rounds above; 2.5 x
// missed), ZHistory meets 2.5 x once in three, ZSwitched misses 3 x on PostgreSQL (3.24-3.89 x)
// and once in three on SQLite; the Z on SQLite and ZTodos on both meet theirs.
// One PostgreSQL Z's statements after (statement log, load 8): the move 209-228 ms, the
// selection 63-67 ms, the claim 25-30 ms, the counts per form 15-17 ms, the production row's
// read 9-12 ms, the lines left 7.6 ms (20,000 dead lines visited), the stock rows 6-8 ms;
// ZSwitched adds the summary records' read 29 ms, the exports' grouped read 19 ms and about 25 ms
// of the postings' queue rows and slot records. On a copy of the day in psql (four runs each at
// load 8 to 25): the selection's executor 23 ms, 43-45 ms with its rows sent, 50-60 ms by a
// sequential scan and a full sort; the move 191-225 ms as it is, 204-233 ms with its keys as
// "= ANY" rather than joined, 206-262 ms without its stock copy, 182-215 ms with no key test at
// all, against 150-185 ms for the floor's copy and delete: what the move spends over the floor is
// its deleted lines handed on in one statement to the history (so that no other connection
// changes them in between), not its keys or its stock copy.
//
// Each SQLite connection's page cache is now 64 MB (SQLite's own default 2 MB): the day's lines
// that the selection, the counts and the move read, and the history's pages the move writes, stay
// in it. SQLite only, one run after the other, 3 repetitions each, medians, ratios to the floor:
// (ms; ZFlH = ZFloorHistory, ZH = ZHistory, ZTF = ZTodosFloor, ZT = ZTodos)
//   cache        load        ZFloor Z          ZSwitched  ZFlH ZH         ZTF  ZT
//   2 MB         7.6 -> 5.6  140    353 (2.52) 447 (3.19) 272  487 (1.79) 220  393 (1.79)
//   64 MB        5.6 -> 5.1  134    293 (2.19) 400 (2.99) 223  391 (1.75) 202  331 (1.64)
//   mmap 256 MB  3.6 -> 6.6  155    354 (2.28) 505 (3.26) 294  511 (1.74) 257  436 (1.70)
//   16 MB        6.6 -> 10.1 146    346 (2.37) 454 (3.11) 264  433 (1.64) 227  371 (1.63)
//   32 MB        10.1 -> 6.4 145    337 (2.32) 416 (2.87) 224  411 (1.83) 220  378 (1.72)
//   2 MB         6.4 -> 6.9  143    327 (2.29) 456 (3.19) 275  478 (1.74) 218  361 (1.66)
//   64 MB        6.9 -> 10.2 141    324 (2.30) 415 (2.94) 236  452 (1.92) 215  348 (1.62)
// The Z, ZSwitched, ZHistory and ZTodos take 3-20 % less with 64 MB; their ratios move within the
// spread, their floors reading and writing the same pages through the same cache (ZFloorHistory
// 15 % less). The hold of SQLite's write lock does not shrink: the commit writes the pages a small
// cache spills into the log during the move (bench_handheld_server). This code, both engines, at a
// load of 6.6 -> 17.0 (PostgreSQL on its own cluster on a disk, fsync on):
//                ZFloor Z           ZSwitched   ZFlH ZH          ZTF  ZT
//   SQLite       149    316 (2.12)  419 (2.81)  225  460 (2.04)  224  382 (1.71)
//   PostgreSQL   152    1266 (8.33) 1443 (9.49) 170  1244 (7.32) 248  521 (2.10)
// The PostgreSQL Z, ZSwitched and ZHistory there spent about 1.1 s a run outside the client (its
// CPU 76-157 ms); the same without the cache (whose setting is SQLite's alone): Z/PostgreSQL
// 1,138 ms beside ZFloor 150 ms at load 18 -> 12, so it is not this change. The statement log
// gives the posting marks' claim (UPDATE Tira SET CargoAFront = 1 .. N_Tiquet IN (SELECT
// unnest(..))) 800-910 ms a Z, where an earlier round found 64-82 ms: the claim's plan mended
// above (these PostgreSQL figures were taken before it).
// What the cache costs: the process running ZFloorHistory and ZHistory peaks at 153 MB against
// 94 MB with SQLite's default (ZHistory 391 ms against 484, ZFloorHistory 224 against 307, at a
// load of 22 -> 12 and 11 -> 6); Load50Z's, the terminal and its four workers, at 112 MB
// against 105 MB. Each connection takes pages only as it reads them, up to 64 MB.
//
// The X measured again, 2 Jan 2027, three runs of 3 interleaved repetitions at load 5.4 to 25,
// 26 to 13 and 6.3 to 3.9 (PostgreSQL local on a disk, fsync on), medians over their floor's:
// SQLite X 1.14, 1.28, 1.24 x, XDialog 1.26, 1.34, 1.29 x, XHistory 1.22, 1.27, 1.25 x;
// PostgreSQL X 1.25, 1.30, 1.33 x, XDialog 1.35, 1.30, 1.35 x, XHistory 1.33, 1.25, 1.41 x.
//
// The Z on PostgreSQL once more, with the claim's plan mended, at load 12 -> 30 (another helper's benchmarks and a test run beside
// it), four runs of 3 repetitions: ZFloor 184, 167, 157, 155 ms; Z 452, 455, 448, 471 ms (2.46,
// 2.72, 2.85, 3.04 x). None of the statements above is one the Z can drop or answer from what it
// read: the lines left are read again after the commit on purpose (lines another terminal closes
// between the move and the commit are not among the move's keys, so its counts cannot tell);
// counting the documents per form from the selection's lines would put the report's count in a
// second routine beside the X's and the summed report's SQL; the claim marks the tickets before
// their postings; the stock rows' cost value is reckoned by the article's cost rule in its one
// routine, so it takes the costs' read and a write of its own (a round trip of under 1 ms each).
// The statement log of that round's 15 Zs (load 25): the move 215 ms, the selection 65 ms, the
// claim 25 ms, the counts per form 15 ms, the production row's read of TiraZ 11 ms, the lines
// left 7 ms, the stock rows 6 ms. The production row reads the moved lines, not the selection's
// (a closed ticket's payment forms may change until the move); grouping them in the move's own
// statement instead would save that read less the grouping (not tried: a few ms at most, under
// the runs' spread). Their plans (auto_explain, same load): the selection executes in 37 ms,
// the rest of its 65 ms is its 20,000 rows sent; the lines left, an index-only scan, reads one
// buffer for each dead line (20,050); the production row's read is planned for one line (TiraZ
// is analyzed empty before each Z here; a site's history gives it its real count) and sorts its
// 20,000 lines (5 ms of its 11).
//
// Where a switched Z's time goes by step, timed inside the closing (medians of 15 Zs, load 0.5
// to 1, PostgreSQL on its own cluster on a disk with fsync on; SQLite in brackets): the selection
// 75 ms (60), the walk 8 (7), the postings with their marks 81 (45; 43 in the plain Z, whose link
// queues nothing), the report and the counts per form 15 (15), the move 164 (113), the day records
// 6 (3), the summary records' read of the moved lines 36 (22: the server 24, of which its sort by
// ID 4.5, and 11 of the client), their tickets 7.5 (7), their 1,332 rows 15 (12, of which 2.6 the
// statement text and 2.7 its deferred send), the production row 7 on PostgreSQL (the server
// writing those 1,332 rows, flushed by its read), the commit and the lines left 8 (23), then the
// exports 44 (41): Datisa 22 (the grouped read, 17 on the server, and the article file), the
// consumption 7 (the front office's 12 postings, each committed with its mark), the transfer
// file 5, Navision 4, TSpoonLab 3, CCS 2. The two reads of the moved lines are the summary
// records' (every line, 33 columns) and the exports' grouped one; the latter served from the
// former would sum the units and amounts in another order than the engine does (SQLite's
// compensated sum of reals, PostgreSQL's in the order of its sort) and order the units by the
// client's comparison, not the database's collation: not the same bytes in every case.
// Tried and not kept, alternated with this code: the 1,332 summary rows as multi-row INSERTs of
// 500 rows (SQLite 75 ms for the step where it took 12, PostgreSQL 17 ms for their flush where
// it took 7: a statement of 10,500 values costs more to prepare than its rows cost to run), and
// on PostgreSQL as one INSERT from a JSON list (the flush still 7 ms: the server's time is the
// rows' own, the statement's share small; the list's making added 4 ms); the summary rows'
// statement text built once per set of columns with one clock reading a row, and the summary
// records' read without its ORDER BY (the lines put in ID order by the client), together 2-3 ms of
// the client: three runs each, alternated with this code (base, new, new, base, base, new):
//                 load        ZFloor  Z                ZSwitched        ZExports
//   PostgreSQL    3.2 -> 2.8  129 ms  345 ms (2.67 x)  501 ms (3.88 x)  89.5 ms   this code
//                 2.8 -> 23   141 ms  379 ms (2.69 x)  580 ms (4.11 x)  96.5 ms   tried
//                 23 -> 10    135 ms  359 ms (2.66 x)  481 ms (3.56 x)  82.8 ms   tried
//                 10 -> 6.5   132 ms  364 ms (2.76 x)  490 ms (3.71 x)  90.1 ms   this code
//                 6.5 -> 7.2  132 ms  366 ms (2.77 x)  505 ms (3.83 x)  93.4 ms   this code
//                 7.2 -> 5.7  134 ms  359 ms (2.68 x)  515 ms (3.84 x)  85.7 ms   tried
//   SQLite        3.2 -> 2.8  114 ms  265 ms (2.32 x)  350 ms (3.07 x)  65.8 ms   this code
//                 2.8 -> 23   130 ms  268 ms (2.06 x)  459 ms (3.53 x)  130 ms    tried
//                 23 -> 10    129 ms  294 ms (2.28 x)  380 ms (2.95 x)  72.5 ms   tried
//                 10 -> 6.5   119 ms  270 ms (2.27 x)  358 ms (3.01 x)  67.4 ms   this code
//                 6.5 -> 7.2  120 ms  278 ms (2.32 x)  375 ms (3.13 x)  71.1 ms   this code
//                 7.2 -> 5.7  124 ms  277 ms (2.23 x)  370 ms (2.98 x)  75.3 ms   tried
// No ratio moved outside the machine's spread, so none is kept. ZSwitched misses 3 x on
// PostgreSQL (3.71-3.88 x) and sits at it on SQLite (3.01-3.13 x); the Z on PostgreSQL misses
// 2.5 x (2.67-2.77 x). What the switches add is writes the rows need (2,339 queue rows, 2,333
// slot records and 1,332 summary rows, each its own work on the server whatever the statement)
// and reads of every moved line; no export reads again what another has read.
// The postings of a Z that posts nothing (the plain Z's link writes nothing) took 44-57 ms on
// PostgreSQL (ZPostings, load 4 to 26), of which the claim of the 666 tickets paid in slots 21 ms
// (auto_explain: all 25,000 lines of Tira scanned and hashed against the numbers, 7.5 ms, and
// the 6,660 marks), the 2,333 records of what each slot posted 15 ms (a statement each, with a
// SAVEPOINT and RELEASE for each ticket around them) and 13-16 ms of the client. Now the records
// go after the tickets as one UPDATE from a JSON list on PostgreSQL (SQLite keeps a statement a
// slot, cheaper in the process than reading a list), outside the tickets' savepoints, which then
// hold nothing and send nothing; the claim searches the ticket index by one array (= ANY: its
// scan 3.6 ms) and reads the numbers it marked by position. Alternated, 3 repetitions each:
//   ZPostings/PostgreSQL   main 44.5, 56.9, 50.8, 57.4 ms   this code 28.1, 28.7 ms
// (the CPU 13.6-16.8 ms against 8.5-8.6). The Z, alternated (this code, main, main, this code,
// this code, main) at load 5.8 -> 9.0, PostgreSQL on its own cluster on a disk with fsync on,
// each ratio to its floor of the same run:
//                  ZFloor  Z                  ZFloor  Z
//   PostgreSQL     132 ms  342 ms (2.59 x)    135 ms  352 ms (2.61 x)   this code, main
//                  130 ms  340 ms (2.62 x)    134 ms  345 ms (2.57 x)
//                  138 ms  343 ms (2.49 x)    142 ms  379 ms (2.67 x)
//   SQLite         125 ms  275 ms (2.20 x)    125 ms  284 ms (2.27 x)
//                  119 ms  278 ms (2.34 x)    125 ms  292 ms (2.34 x)
//                  126 ms  286 ms (2.27 x)    130 ms  291 ms (2.24 x)
// The PostgreSQL Z's CPU 62-67 ms against 73-75 ms, its time 10 ms less at the median: its ratio
// moves within the machine's spread, and misses 2.5 x but once. The bench's documents have no
// charge records (ApuntesCobroFront is empty): the records' update finds no row either way;
// on a copy holding 240,000 records, the one UPDATE of 2,220 of them ran in 20 ms (its JSON
// list read in 4). Alternated (main, this code, this code, main) at load 12 -> 5.0:
// ZSwitched/PostgreSQL 479 and 464 ms (3.71, 3.68 x ZFloor) with main, 451 and 449 ms (3.58,
// 3.54 x) with this code; ZPostings/SQLite 35.4 and 35.2 ms with main, 33.8 and 33.0 ms.
// Now the Z on SQLite moves a day of more than 4,000 lines in batches of whole tickets, each its
// own transaction, so that the handhelds' writes get the lock between them (bench_handheld_server):
// the keys' tickets read once, a row of ZEnCurso written and read again at each batch, five
// commits instead of one, and the day records over the history by the Z's number. PostgreSQL's
// Z stays one transaction. SQLite, 3 repetitions at a load of 5.7 -> 6.5, medians:
//   ZFloor 128 ms, Z 308 ms (2.41 x), ZSwitched 412 ms (3.22 x), ZFloorHistory 192 ms,
//   ZHistory 416 ms (2.17 x), ZTodosFloor 192 ms, ZTodos 362 ms (1.89 x).
// At 21 -> 23: ZFloor 116 ms, Z 285 ms (2.46 x), ZSwitched 364 ms (3.14 x), ZFloorHistory 203
// ms, ZHistory 444 ms (2.19 x), ZTodosFloor 183 ms, ZTodos 397 ms (2.17 x). The same code with
// every Z in one transaction, at 16 -> 22: ZFloor 137 ms, Z 318 ms (2.32 x), ZSwitched 457 ms
// (3.34 x). ZSwitched stays over its 3 x on SQLite, as before the batches (2.70-3.24 x).
// The switched Z's postings to the hotel link's queue (2,339 rows) now wait in the run and are
// written after the last ticket, on PostgreSQL in one INSERT from a JSON list read by the
// table's own row type (Db::deferInsertRows), where each was a statement of its own behind its
// ticket's savepoint; a ticket given back drops its rows. With no queue row written at all (a
// measure, not code) ZSwitched/PostgreSQL took 418 and 424 ms against 460 and 476 ms (3.19-3.22
// x against 3.51-3.58 x, load 2): the rows are about 45 ms of it, most of that the server's
// writing them (the client's making of them under 1 %). Alternated with main's build (main,
// this code, this code, main, main, this code), 3 repetitions each, PostgreSQL on its own
// cluster on a disk with fsync on, each ratio to its floor of the same run:
//                    load        ZFloor  Z                ZSwitched
//   PostgreSQL main  3.2 -> 2.8  131 ms  326 ms (2.49 x)  468 ms (3.57 x)
//              this  2.8 -> 2.4  132 ms  322 ms (2.44 x)  460 ms (3.48 x)
//              this  2.4 -> 4.2  135 ms  332 ms (2.46 x)  458 ms (3.39 x)
//              main  4.2 -> 5.1  135 ms  337 ms (2.50 x)  471 ms (3.49 x)
//              main  5.1 -> 3.9  133 ms  328 ms (2.47 x)  483 ms (3.63 x)
//              this  3.9 -> 5.4  133 ms  343 ms (2.58 x)  454 ms (3.41 x)
//   SQLite     main  3.2 -> 2.8  120 ms  292 ms (2.43 x)  388 ms (3.23 x)
//              this  2.8 -> 2.4  120 ms  298 ms (2.48 x)  387 ms (3.23 x)
//              this  2.4 -> 4.2  118 ms  294 ms (2.49 x)  391 ms (3.31 x)
//              main  4.2 -> 5.1  120 ms  292 ms (2.43 x)  392 ms (3.27 x)
//              main  5.1 -> 3.9  118 ms  294 ms (2.49 x)  393 ms (3.33 x)
//              this  3.9 -> 5.4  122 ms  306 ms (2.51 x)  405 ms (3.32 x)
// and at load 1.2 -> 2.4, four of each alternated: ZSwitched/PostgreSQL 451-456 ms (3.42-3.47 x)
// against main's 459-471 ms (3.48-3.60 x), on SQLite 378-388 ms (3.23-3.34 x) against 383-391 ms
// (3.21-3.39 x). PostgreSQL's switched Z takes 8-15 ms less, 0.1 x, and still misses 3 x; SQLite,
// whose rows each ran in the process anyway, moves within its spread.
// Tried and not kept: on PostgreSQL the summary records' lines returned by the move's own
// statement (the history insert's RETURNING, after the counts), not read again from TiraZ. The
// statement log (15 Zs a side) gives the move 194.9 ms with them against 173.5 ms and the read's
// 22.8 ms: the scan goes, but the rows are still built, sorted and sent. Alternated (main, this,
// this, main, main, this) at load 6.7 -> 3.7: ZSwitched/PostgreSQL 3.57, 3.60, 3.45 x with main,
// 3.63, 3.61, 3.70 x with it.
// The selection's client work (perf, PostgreSQL): of the line reader's time, a QVariant made for
// each of 11 columns a line (29 %), a line built and then moved into the vector and moved again
// as it grew (17 % of the row's work), the length of each number's text counted again and a
// row's Null asked through the driver. Now each line is read where it stays (the vector reserved
// from the whole result), a product's percentages read only for a mixed product, the charged
// amount's columns only where its rule takes them, the description only for a line with no
// product row, dates parsed by hand from the server's text: the reader's samples 24 % fewer.
// The server's part is unchanged (auto_explain: an incremental sort over the ticket index, 22 ms
// executing with its timing on, 31 ms with its rows sent). Alternated with main's build (main,
// this code, this code, main, main, this code), 3 repetitions, PostgreSQL on its own cluster on
// a disk with fsync on, medians, each ratio to its floor of the same run:
//                     load         ZFloor  Z                ZFloorHistory  ZHistory
//   PostgreSQL main   3.1 -> 2.8   137 ms  326 ms (2.38 x)  148 ms         338 ms (2.28 x)
//              this   2.8 -> 14    154 ms  361 ms (2.34 x)  171 ms         375 ms (2.19 x)
//              this   14 -> 4.9    140 ms  324 ms (2.31 x)  146 ms         338 ms (2.32 x)
//              main   4.9 -> 2.5   141 ms  348 ms (2.47 x)  145 ms         355 ms (2.45 x)
//              main   2.5 -> 5.6   138 ms  350 ms (2.54 x)  152 ms         364 ms (2.39 x)
//              this   5.6 -> 6.5   141 ms  341 ms (2.42 x)  150 ms         357 ms (2.38 x)
//   SQLite     main   3.1 -> 2.8   122 ms  294 ms (2.41 x)  188 ms         405 ms (2.15 x)
//              this   2.8 -> 14    140 ms  362 ms (2.59 x)  216 ms         464 ms (2.15 x)
//              this   14 -> 4.9    128 ms  316 ms (2.47 x)  199 ms         415 ms (2.09 x)
//              main   4.9 -> 2.5   126 ms  313 ms (2.48 x)  210 ms         425 ms (2.02 x)
//              main   2.5 -> 5.6   123 ms  307 ms (2.50 x)  195 ms         442 ms (2.27 x)
//              this   5.6 -> 6.5   127 ms  310 ms (2.44 x)  199 ms         427 ms (2.15 x)
//                     XFloor   X                  (the same runs)
//   PostgreSQL main   69.0 ms  94.7 ms (1.37 x), 75.3 ms 99.9 ms (1.33 x), 73.3 ms 108 ms (1.47 x)
//              this   91.4 ms  111 ms (1.21 x),  73.8 ms 96.8 ms (1.31 x), 75.1 ms 97.0 ms (1.29 x)
//   SQLite     main   69.0 ms  83.5 ms (1.21 x), 68.6 ms 88.6 ms (1.29 x), 68.9 ms 88.8 ms (1.29 x)
//              this   76.9 ms  91.1 ms (1.18 x), 66.4 ms 88.6 ms (1.33 x), 69.1 ms 85.7 ms (1.24 x)
// The PostgreSQL Z's CPU 50.5-54.2 ms against main's 57.9-64.6 ms; the Z there meets 2.5 x in
// each run (2.31-2.42 x against 2.38-2.54 x), ZHistory too (2.19-2.38 x); SQLite's Z moves within
// the spread (2.44-2.59 x, main 2.41-2.50 x, the 2.59 at load 14). The X keeps its figures.
// ZSelection alone, alternated the same way at load 19 -> 27: PostgreSQL 93.2, 92.1, 82.4 ms (its
// CPU 36.8, 37.4, 44.8 ms) against main's 96.6, 99.5, 96.2 ms (45.4, 43.9, 43.8 ms); SQLite 71.9,
// 77.7, 65.1 ms against 77.2, 81.9, 72.1 ms.
// Both together (the queue's rows written at once and the line reader), alternated with main's
// build (main, this, this, main), 2 Jan 2027 09:54-10:13 UTC, PostgreSQL local on a disk, fsync on,
// the export folders on a disk; medians of 3, ratios to ZFloor (ZHistory to ZFloorHistory):
//                     load          Z        ZSwitched  ZHistory  ZTodos (to ZTodosFloor)
//   PostgreSQL main   11.2 -> 2.9   2.54 x   3.68 x     2.40 x    -
//              this   2.9 -> 1.3    2.46 x   3.46 x     2.25 x    -
//              this   1.3 -> 1.0    2.36 x   3.25 x     2.23 x    -
//              main   1.0 -> 0.8    2.47 x   3.57 x     2.26 x    -
//              main   0.8 -> 2.7    2.42 x   3.54 x     2.35 x    1.94 x
//              this   2.7 -> 9.5    2.39 x   3.34 x     2.06 x    1.73 x
//              this   9.5 -> 3.7    2.35 x   3.35 x     2.35 x    1.58 x
//              main   3.7 -> 1.4    2.53 x   3.76 x     2.42 x    2.01 x
//   SQLite     main                 2.46 x   3.25 x     2.21 x    -
//              this                 2.45 x   3.24 x     2.11 x    -
//              this                 2.46 x   3.21 x     2.06 x    -
//              main                 2.49 x   3.25 x     2.06 x    -
//              main                 2.56 x   3.50 x     2.14 x    1.89 x
//              this                 2.44 x   3.46 x     2.21 x    1.89 x
//              this                 2.47 x   3.22 x     2.06 x    1.75 x
//              main                 2.51 x   3.30 x     2.12 x    1.99 x
// The Z and ZHistory meet 2.5 x on both engines in every run of this code; ZSwitched still misses
// 3 x on both (3.25-3.46 x on PostgreSQL, 3.21-3.46 x on SQLite).
// Where a switched Z's time went before this round, timed inside the closing (medians of 15 Zs,
// load 1 to 5, the export folders and SQLite's file on a disk, PostgreSQL on its own cluster with
// fsync on; SQLite in brackets): the selection 65 ms (57), the walk 8 (7), the postings 52 (45, of
// which the claim's UPDATE 19 and the queue's 2,339 rows 10), the report with its counts per form
// 15 (16), the move 173 (SQLite's five batches 162: the history's inserts 65, the deletes 46, the
// commits 29, the keys' tickets read again to cut the batches 12.6, the pauses for other writers
// 4.3, the stock copy over the history 6.5), the summary records' read 36 (22) and their rows 23
// (18), the production row 7, the exports 43 (41; Datisa 21, its grouped read 19 of it), what
// follows them 6 (7: the selection's lines freed). Now the batches' keys and tickets are read by
// position (no record made for each of 20,000 rows), a claim inside a transaction on SQLite reads
// the documents it marks before an UPDATE that returns nothing (SQLite made a table of the
// RETURNING's 6,660 rows: in the shell 13 ms without it, 21-26 ms with it), and a shift's or a
// table's text repeated line after line is lent by the line before. Alternated with main's build
// (main, this, this, main), three rounds of two, 2 Jan 2027 10:55-11:30 UTC at load 4.6 -> 1.0,
// PostgreSQL local on a disk, fsync on, the export folders and SQLite's file on a disk; medians of
// 3, ratios to ZFloor of the same run:
//                     Z (SQLite)                    ZSwitched (SQLite)
//   main              2.44 2.47 2.48 2.37 2.47 2.41  3.25 3.26 3.30 3.11 3.23 3.19
//                     2.47 2.36 2.45 2.48 2.45 2.55  3.29 3.24 3.19 3.26 3.19 3.29
//   this              2.40 2.39 2.39 2.39 2.40 2.37  3.18 3.12 3.05 3.20 3.15 3.10
//                     2.33 2.35 2.28 2.42 2.36 2.39  3.20 3.08 3.07 3.23 3.12 3.15
// and on PostgreSQL, whose claim and batches this does not touch, ZSwitched 3.22-3.44 x (one run
// 3.62) against main's 3.17-3.43 x, the Z 2.30-2.39 x against 2.27-2.48 x.
// Tried and not kept:
// - PostgreSQL's move as two statements, the history's INSERT .. SELECT .. FOR UPDATE OF t and then
//   the DELETE returning three columns for the stock copy: on a copy of the day in psql, four runs
//   each, 176-189 ms against 172-191 ms for the one statement. What the move spends over the
//   floor's copy is its deleted lines returned whole (a DELETE returning 1: 15 ms; t.*: 43 ms),
//   which the lock of the two statements costs as much; work_mem 64 MB changed nothing.
// - Tira at fillfactor 90, so that the claim's marks stay on their pages: the claim took 52-56 ms
//   against 21-25 ms.
// - SQLite batches of 7,000 and 5,000 lines: ZSwitched/SQLite 3.01-3.05 x and 3.06-3.14 x against
//   3.10-3.19 x in the same runs, but Load50Z's p99 54-80 ms with 7,000 against 36-48 ms (5,000: 66
//   ms against 69 ms, one run each): the handhelds' 100 ms keeps the batches at 4,000 lines.
// ZSwitched still misses 3 x on both engines.
// The marks of the exports done now commit without waiting for the disk (a mark lost with the
// machine runs its export again, which finds its appends in its files, as after a kill before the
// mark): six syncs fewer a switched Z (SQLite's log synced 424 times in a run against 514).
// Alternated with the code above (base, this, this, base), two rounds, 12:02-12:06 UTC at load
// 0.7 -> 1.0: ZSwitched/PostgreSQL 3.28, 3.26, 3.25, 3.41 x against 3.38, 3.34, 3.38, 3.45 x
// (466-491 ms against 487-503 ms), ZSwitched/SQLite 3.07, 3.16, 3.21, 3.06 x against 3.17, 3.07,
// 3.19, 3.18 x. The consumption postings that the link queues on the connection (this bench's)
// now commit with their marks the same way (lost with the machine, posting and mark go
// together): six syncs fewer again (334 in a run). Alternated the same way, 12:14-12:18 UTC at
// load 0.8 -> 1.0: ZSwitched/PostgreSQL 3.46, 3.34, 3.32, 3.38 x against 3.33, 3.39, 3.36, 3.34 x,
// ZSwitched/SQLite 3.20, 3.20, 3.13, 3.08 x against 3.16, 3.11, 3.20, 3.13 x: on this machine's
// disk a sync is well under a millisecond, and the runs' spread hides both.
// All of this round against the code it started from (that code, this, this, that code), two
// rounds, 12:34-12:40 UTC at load 10 -> 1.1, as above; ratios to ZFloor of the same run:
//                     Z/SQLite                 ZSwitched/SQLite         ZSwitched/PostgreSQL
//   before            2.56 2.50 2.45 2.50      3.44 3.33 3.20 3.24      3.33 3.28 3.42 3.40
//   after             2.32 2.33 2.34 2.30      3.06 3.05 3.10 3.04      3.27 3.34 3.46 3.28
// ZSwitched still misses 3 x, by a hair on SQLite.
// Two of the closing's reads now run on a connection of their own, on a thread of their own,
// while the terminal's goes on (platform::readApart; each falls back to the terminal's
// connection when it cannot): the report's count of the documents per form (14-16 ms of the
// server's on either engine) beside the selection of the day's lines; and the Z's grouped lines
// that Datisa, CCS, Navision and TSpoonLab share (18-25 ms) beside Consumos and Traspaso, on a
// connection opened while the Z's transaction runs (a new one takes about 10 ms on PostgreSQL)
// and told of the Z at its commit. On PostgreSQL two indexes (999_164) give the selection and the
// summary records' read of the moved lines in the order they are walked, with no sort: 33 -> 22
// ms and 15 -> 10 ms of the server's (auto_explain). The exports after the commit, timed inside
// one ZSwitched (a scratch instrument, load 1): 46-51 ms before, 32 ms after on both engines, of
// which SQLite's still waits 6 ms for the grouped lines. The X now takes its floor's time (its
// count overlaps its read). Alternated with the code it started from (that code, this, this,
// that code), one round, 13:46-13:53 UTC at load 0.7 -> 1.3; ratios to ZFloor of the same run:
//                     Z/SQLite    Z/PostgreSQL  ZSwitched/SQLite  ZSwitched/PostgreSQL
//   before            2.30 2.41   2.46 2.34     3.11 3.14         3.34 3.26
//   after             2.21 2.21   2.19 2.32     2.93 2.91         2.87 2.99
// and, in the same runs, ZHistory 2.11 and 2.30 x on PostgreSQL (2.33 and 2.38 before), 1.90
// and 1.83 x on SQLite; X 0.99 and 0.96 x XFloor on PostgreSQL (1.24 and 1.26 before), 0.98 and
// 0.96 x on SQLite; ZTodos 1.75-1.87 x. Earlier runs of the parts (alternated, load about 1):
// the grouped lines read apart alone took ZSwitched to 2.94-3.03 x on SQLite and 3.17-3.24 x on
// PostgreSQL; with the counts apart 2.83-2.92 x and 2.93-3.02 x.
// The final code against the same, alternated the same way, two rounds, 14:53-14:59 UTC at load
// 0.8 -> 1.1: ZSwitched/SQLite 3.00, 2.87, 2.82, 2.91 x (before 3.07, 3.21, 3.10, 3.03 x),
// ZSwitched/PostgreSQL 2.76, 2.90, 2.91, 2.81 x (before 3.20, 3.31, 3.13, 3.31 x), Z 2.14-2.29 x
// on SQLite and 2.05-2.16 x on PostgreSQL. Between 14:13 and 14:50 UTC the machine ran everything
// 1.6-2 times slower at load 1 (ZFloor/SQLite 173-317 ms from run to run), and every ratio moved
// with it for both builds (ZSwitched 2.0-3.7 x after, 2.2-4.6 x before).
// Every target again, 2 Jan 2027, the whole set of benchmark programs in turn, three rounds,
// 15:17-16:12 UTC at load 0.8 -> 1.6 (main at 681f3e59): Z 2.21, 2.38, 2.23 x on SQLite and 2.27,
// 2.17, 2.16 x on PostgreSQL; ZHistory 1.87-1.96 and 2.11-2.20 x; ZSwitched 2.95, 2.98, 2.94 x and
// 2.95, 2.97, 3.01 x; X, XDialog and XHistory 0.92-1.09 x; ZTodos 1.68-1.81 x (321-379 ms);
// ZExports 45-63 ms; ZCamareros 1.16-1.33 x Z (341-391 ms). A Z's front-office summaries then
// went to the server as 1,332 statements (in one round trip); they now go as one statement a run
// of rows that write the same columns, two a Z here (11 -> 6 ms of the server's a Z on
// PostgreSQL, the statement log of 15 Zs). Three rounds of the programs that change touches, on
// it, 16:46-17:18 UTC at load 1.0 -> 1.4, on a machine that ran a shell loop in 4.1 s where it
// takes 3.7: ZSwitched 2.89, 2.92, 2.79 x on SQLite and 2.97, 2.58, 2.99 x on PostgreSQL, Z
// 2.27-2.30 and 1.94-2.21 x. ZSwitched stays at its 3 x, by a few per cent.
// Every target again on 86b770ec (a SQLite read run again no longer has the driver describe its
// columns; the Z's own reads went that way already), three rounds of all the programs in turn,
// 2 Jan 2027 18:29-19:09 UTC at load 1.0 -> 1.4: ZSwitched 2.89, 2.99, 3.01 x on SQLite (345,
// 333, 338 ms over 119, 111, 112 ms) and 2.95, 3.01, 2.94 x on PostgreSQL (408, 406, 383 ms over
// 138, 135, 130 ms), one round over 3 x on each; Z 2.21-2.38 and 2.22-2.23 x, ZHistory 1.93-1.96
// and 2.13-2.23 x, X, XDialog and XHistory 0.92-1.05 x, ZTodos 1.68-1.89 x (306-378 ms),
// ZExports 44-62 ms, ZCamareros 1.23-1.42 x Z (352-400 ms). On PostgreSQL ZSwitched's client
// CPU is 113-118 ms to the Z's 50-52 ms (perf, per Z): the summaries' read of the moved lines
// and their grouping 22 ms, the summaries' batch 9 ms (6 ms of it their values made text for the
// wire), the exports 17 ms, the hotel queue's batch 7 ms; each is spread over the rows it reads
// or writes, with no one step that would give the margin.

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
#include "closing/frmX.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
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

// A run that only checks the cases still run (test::benchUnaVez) closes a smaller day.
const int kTiquets = test::benchUnaVez() ? 200 : 2000;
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
        ok = test::analizaEsquema(db).ok();
    return ok;
}

// A year of history on the same site: department 1's day copied into TiraZ under 50 earlier
// dates (1,000,000 lines; 20,000 in a run once over), as Zs 1 to 50, the department's counter
// past them.
const int kDiasHistoria = test::benchUnaVez() ? 1 : 50;

bool llenaHistoria(Db &db)
{
    if (!llena(db))
        return false;
    Transaction t(db);
    bool ok = t.active()
        && db.exec(QStringLiteral("UPDATE Departamentos SET ContadorZ = 1000 WHERE "
                                  "IdDepartamento = 1"))
               .ok();
    const QString cols = columnas();
    for (int d = 1; d <= kDiasHistoria && ok; ++d)
        ok = db.exec(QStringLiteral("INSERT INTO TiraZ (%1, FechaHotel, HoraCierre, Z) SELECT %1, "
                                    "?, ?, ? FROM TiraDia")
                         .arg(cols),
                   { QDate(2026, 12, 18).addDays(-7 * d), QTime(23, 0), d })
                 .ok();
    ok = ok && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

// The day back in Tira (`dia`: department 1's in TiraDia, or the four departments' in
// TiraTodos), the history, the day records and the postings empty. On PostgreSQL the tables are
// then vacuumed, as the server keeps a site's tables through the day: the rows the reset deleted
// would otherwise be read by every scan of the Z.
bool repone(Db &db, const QString &dia = QStringLiteral("TiraDia"))
{
    Transaction t(db);
    // The history (lines of earlier dates) stays.
    const bool ok = t.active()
        && db.exec(QStringLiteral("DELETE FROM TiraZ WHERE FechaHotel IS NULL OR FechaHotel >= ?"),
                 { QDate(2026, 12, 18) })
               .ok()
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
    // The benchmark is terminal 1, whose parameters (the export folders) the Z reads.
    cIDKuz = QStringLiteral("1");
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
    // Keys match without regard to letter case: the rows the terminal's parameters were made
    // with ("lRutaTraspasoNAVISION", "0") go too.
    bool ok = db.exec(QStringLiteral("DELETE FROM Parametros_KUZ WHERE IDKuz = '1' AND "
                                     "LOWER(Parametro) IN ('lgeneratraspasoccs', "
                                     "'lrutatraspasonavision', 'lrutatraspasotspoonlab', "
                                     "'lficherotraspaso')"))
                  .ok();
    // Each export in a folder of its own, as a site sets them.
    for (const char *p : { "lGeneraTraspasoCCS", "lRutaTraspasoNavision", "lRutaTraspasoTSpoonLab",
             "lFicheroTraspaso" })
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                      "VALUES ('1', ?, ?)"),
                     { QString::fromLatin1(p), carpeta + u'/' + QString::fromLatin1(p) })
                   .ok();
    return ok;
}

// What keeps the Z's exports from being done: "" when every export of the table is logged
// "Hecha", else the first failure (an export that stops at a refusal measures nothing).
QString exportacionesSinHacer(Db &db)
{
    auto filas = db.query(QStringLiteral("SELECT Tipo, Clave, Estado, Error FROM ExportacionesZ "
                                         "WHERE Estado <> 'Hecha' ORDER BY Tipo, Clave"));
    if (!filas.ok())
        return db.lastError().describe();
    if (!filas->isEmpty()) {
        const QSqlRecord &f = filas->at(0);
        return QStringLiteral("%1 exports not done; %2 %3 is %4: %5")
            .arg(filas->size())
            .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                f.value(3).toString());
    }
    auto tipos = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT Tipo) FROM ExportacionesZ"));
    if (!tipos.ok())
        return db.lastError().describe();
    if (tipos->toLongLong() != qint64(exportacionesZ().size()))
        return QStringLiteral("%1 of the %2 exports logged")
            .arg(tipos->toLongLong())
            .arg(exportacionesZ().size());
    return {};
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
    return e;
}

// KUZ_BENCH_DB: the SQLite runs use and keep that file; KUZ_BENCH_DIR keeps their reports.
bool prepara(
    benchmark::State &state, Engine engine, test::CarpetaBench &spool, bool historia = false)
{
    if (!test::abreSitio(state, engine,
            historia ? QStringLiteral("cierrezhistoria") : QStringLiteral("cierrez"),
            historia ? llenaHistoria : llena))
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

void zSueloCon(benchmark::State &state, Engine engine, bool historia)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool, historia))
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

void zCompletaCon(benchmark::State &state, Engine engine, bool interruptores, bool historia = false)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    test::CarpetaBench ficheros(QStringLiteral("exportaciones"));
    if (!prepara(state, engine, spool, historia))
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
        if (interruptores) {
            const QString falta = exportacionesSinHacer(ConexionBD());
            if (!falta.isEmpty()) {
                state.SkipWithError(qPrintable(falta));
                break;
            }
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

void zSuelo(benchmark::State &state, Engine engine)
{
    zSueloCon(state, engine, false);
}

// The same on the site with a year of history.
void zSueloHistoria(benchmark::State &state, Engine engine)
{
    zSueloCon(state, engine, true);
}

void zCompletaHistoria(benchmark::State &state, Engine engine)
{
    zCompletaCon(state, engine, false, true);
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
        auto lineas = seleccionaLineas(ConexionBD(), f, false);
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
    auto lineas = seleccionaLineas(ConexionBD(), f, false);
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
        auto lineas = seleccionaLineas(ConexionBD(), f, false);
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
        const QString falta = exportacionesSinHacer(ConexionBD());
        if (!falta.isEmpty()) {
            state.SkipWithError(qPrintable(falta));
            break;
        }
        state.ResumeTiming();
    }
    state.counters["exports"] = double(exportacionesZ().size());
    parametros();
    ConexionBD().close();
}

// The X of department 1's day as the closing dialog runs it, from the request to its full text
// report sent to a spool: printer; nothing moves, so the day is put back once.
void xCompletaCon(benchmark::State &state, Engine engine, bool historia)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool, historia) || !repone(ConexionBD()))
        return;
    PeticionCierre p = peticion();
    p.z = false;
    const EntornoCierre e = silencioso();
    qint64 idas = 0;
    for (auto _ : state) {
        const qint64 antes = ConexionBD().roundTrips();
        if (ejecutaCierre(ConexionBD(), p, e) != FinCierre::Hecho) {
            state.SkipWithError("the X did not report");
            break;
        }
        idas += ConexionBD().roundTrips() - antes;
    }
    state.counters["roundTrips"]
        = benchmark::Counter(double(idas), benchmark::Counter::kAvgIterations);
    ConexionBD().close();
}

// The X as the terminal runs it: the closing dialog's Accept, its bar told of the lines read,
// its report sent to a spool: printer; a notice fails the case.
void xDialogo(benchmark::State &state, Engine engine)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool) || !repone(ConexionBD()))
        return;
    QStringList avisos;
    Modal::script([&avisos](QDialog &d) {
        avisos << d.windowTitle();
        d.accept();
    });
    auto *x = Forms::get<frmX>();
    x->lZ = false;
    for (auto _ : state) {
        state.PauseTiming();
        x->show();
        x->cCamarero->setCaption(QStringLiteral("1"));
        state.ResumeTiming();
        x->bAceptar->press();
        if (!avisos.isEmpty() || x->isVisible()) {
            state.SkipWithError(qPrintable(
                QStringLiteral("the X did not report: ") + avisos.join(QStringLiteral(", "))));
            break;
        }
    }
    Forms::unload<frmX>();
    Modal::script({});
    ConexionBD().close();
}

// The reads an X must make: the day's lines of the department once, with the columns its totals
// and the walk take, and the report's count of the documents of each payment form.
void xSueloCon(benchmark::State &state, Engine engine, bool historia)
{
    test::CarpetaBench spool(QStringLiteral("spool"));
    if (!prepara(state, engine, spool, historia) || !repone(ConexionBD()))
        return;
    Db &db = ConexionBD();
    auto datos = leeDatosDpto(db, 1);
    if (!datos.ok()) {
        state.SkipWithError("the department could not be read");
        return;
    }
    TotalesCierre t;
    IniciaTotalesCierre(t, *datos);
    std::array<int, kSlots> tiquets {};
    PeticionCierre p = peticion();
    p.z = false;
    const QString lineas = columnasLinea() + QStringLiteral(" FROM Tira t") + productosLinea()
        + QStringLiteral(" WHERE t.Departamento = ? ORDER BY t.Departamento, t.N_Tiquet, "
                         "t.Albaran, t.Secuencia, t.ID");
    for (auto _ : state) {
        int leidas = 0;
        const auto linea = [&](const RowView &r) {
            for (int c = 0; c < kColumnasLinea; ++c)
                benchmark::DoNotOptimize(r.value(c));
            ++leidas;
            return true;
        };
        const bool ok = db.visit(lineas, { 1 }, linea, Db::Fetch::Whole).ok()
            && TiquetsFormasPago(db, p, t, 1, tiquets).ok();
        if (!ok || leidas != kTiquets * kLineas) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    ConexionBD().close();
}

void xCompleta(benchmark::State &state, Engine engine)
{
    xCompletaCon(state, engine, false);
}

void xSuelo(benchmark::State &state, Engine engine)
{
    xSueloCon(state, engine, false);
}

void xCompletaHistoria(benchmark::State &state, Engine engine)
{
    xCompletaCon(state, engine, true);
}

void xSueloHistoria(benchmark::State &state, Engine engine)
{
    xSueloCon(state, engine, true);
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
            = { { "ZFloor/", zSuelo }, { "Z/", zCompleta }, { "XFloor/", xSuelo },
                  { "X/", xCompleta }, { "XDialog/", xDialogo },
                  { "ZFloorHistory/", zSueloHistoria }, { "ZHistory/", zCompletaHistoria },
                  { "XFloorHistory/", xSueloHistoria }, { "XHistory/", xCompletaHistoria },
                  { "ZCamareros/", zCamareros }, { "ZSwitched/", zConInterruptores },
                  { "ZExports/", zExportaciones }, { "ZSelection/", zSeleccion },
                  { "ZReport/", zInforme }, { "ZTransaction/", zTransaccion },
                  { "ZTransactionSwitched/", zTransaccionConInterruptores },
                  { "ZPayments/", zCobros }, { "ZPostings/", zCargos },
                  { "ZFormCounts/", zCuentasFormas }, { "ZCharging/", zCobrando } };
        for (const auto &[nombre, f] : casos)
            benchmark::RegisterBenchmark((nombre + motor).c_str(), f, engine)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(test::benchIteraciones(5))
                ->Repetitions(test::benchRepeticiones(3))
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
        ok = test::analizaEsquema(db).ok();
    return ok;
}

bool preparaTodos(benchmark::State &state, Engine engine, test::CarpetaBench &spool)
{
    if (!test::abreSitio(state, engine, QStringLiteral("cierreztodos"), llenaTodos))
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
        auto lineas
            = seleccionaLineas(ConexionBD(), *filtroTodosDptos(peticionTodos(true)), false, true);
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
                ->Iterations(test::benchIteraciones(5))
                ->Repetitions(test::benchRepeticiones(3))
                ->ReportAggregatesOnly(true);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true, true);
}
