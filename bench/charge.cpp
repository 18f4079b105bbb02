// The charge of a table of 20 lines paid in one cash slot, from accept to commit, against what
// the database cannot go below: Floor (the counter, the copy into Tira and the delete in one
// transaction of plain SQL), FloorStaged (the same through a staging table plus one stamp
// update), Close (the close checks and the close itself) and ClosePrinted (plus the paid
// ticket spooled after the commit). Floor8 and Close8: eight terminals, each a process with its
// own connection, charging tables of one department at once; charges per second as items per
// second. Each run reads back from the database `duplicates` (a number on two tables or a table
// under two numbers), `gaps` (numbers skipped from the counter's start to its end) and `lost`
// (lines stocked that are neither closed nor open). Measured on SQLite and, when KUZ_TEST_PG
// is set, PostgreSQL; KUZ_BENCH_DB=<file> makes the SQLite runs use and keep that file, with
// every ticket they closed (tables are stocked in whole-table transactions).
// Targets: Close median within 2.5 x Floor on each engine and under 20 ms on SQLite; Close8 at
// least half Floor8's rate; the counters 0. The Close run also charges, before each close, a
// table of its own department the Floor way (paired_floor_median_ms, x_paired_floor) and one of
// another the FloorStaged way (paired_floor_staged_median_ms, x_paired_floor_staged): the same
// ratios over the same minutes, which a shared machine's load moves far less than two runs
// apart. FloorStaged, the design's own way of closing, is kept as the older floor.
// Two runs of 3 interleaved repetitions at load 51 to 66 (the machine heavily shared: ratios
// only), PostgreSQL with fsync on: Close/SQLite x_paired_floor 0.98 and 1.28 (close 6.6-8.2 ms,
// its CPU 4.4-5.5 ms), x_paired_floor_staged 1.10-1.11; Close/PostgreSQL x_paired_floor 1.90 and
// 1.93 (close 6.7-7.0 ms, floor 4.0 ms), x_paired_floor_staged 1.55-1.60.
// Earlier, with FloorStaged as the target's floor:
// Measured on the 15-core shared machine (medians per charge, PostgreSQL local with fsync on),
// at load 12 to 17: SQLite FloorStaged 1.1-1.2 ms, Close 2.0-2.2 ms (paired 1.69-1.77 x),
// Close8 0.61-0.72 x paired Floor8; PostgreSQL FloorStaged 2.2-3.1 ms, Close 3.8-4.0 ms
// (paired 1.64-1.67 x), Close8 0.64-1.06 x paired Floor8 (against separate Floor8 runs
// 0.52-0.75, once 0.37: the disk's fsync time, which sets both, swings several-fold from one
// minute to the next). Every counter 0. With eight terminals the department's counter row is the
// queue: it stays locked from the number to the commit. So after the number the close sends only
// the postings and the copy into Tira, whose select list carries the stamps as bound values,
// together with the COMMIT (Db::deferExec); the staged rows take the stamps only when a print
// reads them. When the stamps were an update of the staged rows within the copy, that update
// and its planning took 1.2 ms inside the lock, and Close8 was 0.38-0.66 x Floor8. Taking the
// number in the staging's statement made Close faster but held the counter through the reading
// of the lines, and Close8 fell to 0.36-0.39 x Floor8: the number has its own statement.
// CloseVerifactu: Close with Verifactu on against the fake middleware answering at once (no
// schema checks), the preparation's requests inside the transaction and the send after the
// commit included; before each, a plain Close of a department of its own with Verifactu off
// (paired_close_median_ms, plus_paired_close_ms). Target: its median within Close's + 5 ms.
// The requests go on the window thread itself over a connection it keeps (curl's multi
// interface), the chain's state is read while the token is on its way, and the accepted
// record and its marks are one statement on PostgreSQL. Run alternately with the code before
// (each request a thread and a new connection of its own: 0.25-0.65 ms a request, against
// 0.05-0.1 ms now), over the same runs' paired close:
// - disk quiet, load 1.5 (paired close 1.3-1.4 ms SQLite, 2.0-2.3 ms PostgreSQL): SQLite +1.3
//   to +1.4 ms (before +1.9 to +2.1), PostgreSQL +1.3 to +1.8 ms (before +2.1 to +2.2), the
//   PostgreSQL preparation 0.4-0.5 ms and send 0.7-0.9 ms;
// - disk busy, load 1.3 to 3 (paired close 3.2-3.5 ms SQLite, 5.5-8.0 ms PostgreSQL): SQLite
//   +3.6 to +4.7 ms (before +6.1 to +7.7), PostgreSQL +4.5 to +5.4 ms (before +7.6 to +9.9),
//   the PostgreSQL preparation 1.0-1.3 ms (before 2.4-3.9) and send 2.2-2.7 ms (3.2-3.9).
// On PostgreSQL the send's part is now mostly the marks' update of the ticket's 20 lines.
// Since each send takes the installation's send turn and looks for its series' records waiting
// below its number first (one lock and two reads more), three interleaved repetitions at load
// 24 to 50: SQLite +1.51 to +1.88 ms over the paired close (send 0.84-0.87 ms), PostgreSQL with
// fsync on +2.94 to +3.80 ms (send 1.47-2.20 ms, paired close 2.90-5.85 ms): within target.
// OneTouch and OneTouch200: the sales screen's one-touch cash charge from the press to the paid
// ticket spooled after the commit, on tables of 20 and of 200 lines; before each, a Close of a
// 20-line table of a department of its own (paired_close_median_ms, x_paired_close), and that
// close's paid ticket spooled as ClosePrinted does (paired_close_printed_median_ms,
// x_paired_close_printed). Target: OneTouch's median within 1.3 x Close's and under 20 ms on
// SQLite. The printer is a spool folder on /dev/shm (on the shared disk the inode allocation of
// its files, about 1 ms a job under load, was most of the print), and the site has no paper-cut
// program (lCorteManual "0", as a terminal reads an unset key). At load 1 to 1.3: SQLite
// OneTouch 2.8-3.7 ms, 1.23-1.24 x paired close; PostgreSQL 4.2-6.1 ms, 1.24-1.26 x; both
// 0.99-1.01 x the paired printed close. Before, at 1.72-1.74 x: the print's payment-method name
// and the service switches (a column name with an "ñ") were queried past the department read
// whole, its lines read as a record each, and on PostgreSQL with no closed line of the
// department in the statistics the read by number scanned the department's rows (2 ms).
// This pass (three runs, random interleaving, load 17 to 25, PostgreSQL with fsync on): the
// close still makes its department read and the checks' read of the lines before the
// transaction, then the staging read, the number, the posting and the copy with the COMMIT
// (7 round trips against the floor's 8 plain ones). Close/PostgreSQL 2.08-7.52 ms against
// FloorStaged 1.53-5.09 ms; x_paired_floor_staged 0.95-2.03 on a busy disk and 2.10-2.14 when
// the disk was quiet (floor 0.68-0.79 ms): not met there. SQLite x_paired 0.99-1.78.
// Since then the close's posting records go with its copy and COMMIT, a posting the link queues
// in the close's transaction is not noted, the accept's checks weigh the lines the window read
// (the staging reads them again, and refuses a line booked meanwhile), and on PostgreSQL the
// staging read also counts the table's posting notes, so that a table with none asks the notes'
// connection nothing: 5 round trips (the department read, BEGIN, the staging read, the number,
// the postings with the copy and the COMMIT) against the floor's 8. Three runs, random
// interleaving, load 3.7 to 1.9, on a PostgreSQL cluster made afresh (fsync on):
// Close/PostgreSQL x_paired_floor_staged 1.51-1.66, 1.41-1.54 and 1.51-1.55 (close 1.5-2.2 ms,
// floor 1.06-1.39 ms); Close/SQLite 1.30-1.43. Without the count of notes, 1.42-1.68 at load 5
// to 3. The same code but the count, in the earlier cluster (kept through many sessions'
// benchmark runs), gave 2.04-2.31 at load 0.6-1.3; what made that cluster slower was not found.
// Three runs of 3 interleaved repetitions, 1 Jan 2027 at load 31, 9 and 25 (PostgreSQL local on a
// disk, fsync on): OneTouch x_paired_close 1.28, 1.63, 1.52 on SQLite and 1.24, 1.95, 1.97 on
// PostgreSQL (the 1.3 x missed in two runs of three); x_paired_close_printed 1.03, 1.02, 1.03 and
// 1.06, 1.07, 1.10: the excess is the paid ticket's print after the commit, which Close leaves
// out. Close x_paired_floor 1.35, 1.57, 1.47 on SQLite and 2.77, 3.11, 2.33 on PostgreSQL.
// The paid ticket's layout then wrote its job to a print file in the temporary folder (on the
// disk), read it back to send it and deleted it; it now sends the bytes from memory, and so does
// the bench's receipt. Run alternately with the build before, at load 3 to 4: the print (the
// printed close over the close) 0.62 ms before, 0.55 ms after, OneTouch/PostgreSQL 1.45-1.46 x
// before, 1.38-1.41 x after. Three runs of 3 interleaved repetitions, 1 Jan 2027 at load 38 to
// 33, 39 to 31 and 34 to 30 (PostgreSQL local on a disk, fsync on): OneTouch x_paired_close 1.28,
// 1.19, 1.27 on SQLite and 1.45, 1.36, 1.39 on PostgreSQL (2.7-3.3 ms; the 1.3 x missed there in
// each); x_paired_close_printed 1.03, 1.03, 1.03 and 1.09, 1.08, 1.11. What PostgreSQL still
// pays over the close is three round trips the close does not make, each under 0.07 ms of the
// server's time (its log): the one-touch's read of the table's lines before the close (the
// window read them before the accept), the receipt's read of the ticket, and the emptying of the
// staged copy after the print; and, one charge in eight, that copy's VACUUM (0.4 ms).
// Since then the one-touch reckons its amounts inside the close, over the lines the close stages
// and locks, and reads the table before the close only where the department adds a percentage
// service line (its amount is a share of the total); a staging after the copy was emptied
// deletes nothing and leaves no dead rows, so only the emptying after the print counts towards
// the copy's VACUUM: one charge in eight, where each charge counted twice (one in four). The
// emptying (the landed tests want the copy empty after the charge) and the receipt's read of the
// ticket stay. Three runs of 3 interleaved repetitions, 1 Jan 2027, PostgreSQL local on a disk,
// fsync on: at load 53 to 84 (the whole test suite running beside it) OneTouch x_paired_close
// 1.45, 1.15, 1.59 on PostgreSQL and 1.05, 1.07, 1.01 on SQLite; at load 105 to 90 1.23, 1.16,
// 1.16 and 1.06, 1.07, 1.08; at load 60 to 38 1.27, 1.32, 1.17 and 1.28, 1.00, 1.20 (3.9-8.1 ms
// on PostgreSQL). x_paired_close_printed 1.03-1.23, 1.06-1.07 and 1.02-1.08 on PostgreSQL: what
// is left over the printed close is the emptying's round trip and the eighth charge's VACUUM.
// The staged copy now goes with the close's COMMIT where the print is known before the close
// not to read it: the one-touch key asks ImpresionLeeCopia (the printer, the profile and the
// layout as ImprimeTicket will choose them, asking and loading nothing; the profiles' reads are
// kept for the print) and, for a ticket layout, the close defers the copy's DELETE with its
// COMMIT; a department with two printers (the person picks one), a remote-desktop printer and
// the spa tickets keep the emptying after the print. The bench's receipt is a ticket layout
// (g.leeCopia false). The receipt's read of the ticket after the commit stays: the ticket
// layouts read the document from Tira themselves. Three runs of 3 interleaved repetitions,
// 1 Jan 2027 23:44-23:50 UTC, PostgreSQL local on a disk, fsync on, at load 31 to 37 (the whole
// test suite running beside the first; SQLite's first at 25), 39 to 43 and 43 to 37: OneTouch
// x_paired_close 1.18, 1.34, 1.10; 1.42, 1.44, 1.22; 1.21, 1.23, 1.20 on PostgreSQL (2.2-8.0 ms)
// and 1.13, 1.13, 1.13; 1.00, 1.07, 1.25; 1.18, 1.13, 1.17 on SQLite; x_paired_close_printed
// 1.06, 1.16, 1.03; 1.16, 1.31, 1.00; 0.92, 1.03, 1.01 on PostgreSQL and 0.95-1.14 on SQLite.
// Since then the print's first reads of the ticket go in the close's COMMIT round trip: once the
// close has its number, the one-touch key asks for the reads its print makes first
// (LecturasImpresion: the document's products, and for the paid-ticket layout the rows and
// grouped lines LeeDocumentoCerrado reads; the bench's receipt names its own read, g.lecturas),
// Db::readAfterCommit sends them after the COMMIT in the same pipeline and the print is answered
// from what came back. round_trips and paired_close_round_trips count the database's round
// trips of a one-touch charge and of its paired close: 5.25 against 5.02 on PostgreSQL (the
// quarter is the staged copy's VACUUM), 15 against 13 on SQLite. The paired printed close now
// also empties the staged copy after its print, as the charging window does: the one-touch
// charge after it used to delete the pair's 20 rows in its own staging, and counted them towards
// its VACUUM. Three runs of 3 interleaved repetitions, 2 Jan 2027 02:05-02:07 UTC, PostgreSQL
// local on a disk, fsync on, at load 12 to 16, 17 to 30 and 30 to 38: OneTouch x_paired_close
// 1.14, 1.09, 1.12; 1.11, 1.08, 1.21; 1.39, 1.20, 1.32 on PostgreSQL (2.3-7.8 ms; the close
// 2.1-7.2 ms, the disk busy in the last two runs) and 1.13, 1.13, 1.12; 1.06, 1.10, 1.13; 1.24,
// 1.04, 1.05 on SQLite; x_paired_close_printed 0.86-1.24 on PostgreSQL and 1.00-1.13 on SQLite.
// Before the pair emptied its copy, at load 49 to 25: 1.12-1.44 on PostgreSQL with
// x_paired_close_printed 0.92-1.19. What is left over the close is the print's own work (the
// layout and the spool, 0.2 ms of CPU on SQLite) and the VACUUM one charge in four.
//
// Measured again, 2 Jan 2027, two runs of 3 interleaved repetitions at load 5.4 and 4.2 to 4.6
// (PostgreSQL local on a disk, fsync on): Close x_paired_floor 1.61, 1.50, 1.47 and 1.51, 1.50,
// 1.48 on SQLite, 2.44, 2.63, 2.52 and 2.43, 2.63, 2.57 on PostgreSQL (paired floor 0.66-0.77 ms,
// the close's CPU 0.77-1.19 ms against the floor's 0.09-0.17 ms): the 2.5 x missed in four
// repetitions of six on PostgreSQL on a quiet machine, as on 1 Jan at load 9 to 31 (above);
// x_paired_floor_staged 1.51-1.73, as before. CloseVerifactu plus_paired_close_ms +1.24, +1.11,
// +1.23 on SQLite and +1.96, +1.97, +2.38 on PostgreSQL: within + 5 ms.
//
// Profiled since (perf on the client, the server's statement log): a one-touch charge spends
// 0.17 ms of client CPU more than its paired close (the receipt, 0.2 ms, against the close's
// checks); on the server, the receipt's read in the COMMIT's round trip and, every fourth
// charge here (the pair's emptyings count too), the staged copy's VACUUM, after which the next
// statements that read the copy are planned again (the copy into Tira 0.46 ms, the staging
// 0.7 ms; the pair's close pays the staging's). That VACUUM gave the copy's pages back to the
// file system and the next closes took them again; it now keeps them (VACUUM (TRUNCATE false)):
// 0.37 ms against 0.52 (medians). The read after the COMMIT, of a ticket just numbered, which
// the statistics as the site was filled (a lunch closed) have not seen, was planned afresh at
// every print (its bind 0.14-0.24 ms; the estimate with the number is below the one without,
// so PostgreSQL never took the plan it keeps): the reads after a COMMIT now take the kept plan
// (0.02 ms). Before that, the first repetition of each run missed the 1.3 x (1.31, 1.34, 1.34),
// its later ones, after the restock's ANALYZE had seen the numbers, did not. Run alternately
// with main's build, three repetitions each, 2 Jan 2027 at load 7.2 to 5.1: OneTouch/PostgreSQL
// x_paired_close 1.45, 1.33, 1.35 and 1.41, 1.35, 1.27 before; 1.22, 1.19, 1.23 and 1.29, 1.19,
// 1.28 after. Three runs of 3 repetitions, 2 Jan 2027 04:15-04:17 UTC, PostgreSQL local on a
// disk, fsync on, at load 6.2 to 5.7, 5.7 to 5.5 and 5.5 to 5.3: OneTouch x_paired_close 1.16,
// 1.21, 1.24; 1.21, 1.22, 1.23; 1.20, 1.20, 1.16 on PostgreSQL (2.3-2.6 ms, the close 1.8-2.1 ms)
// and 1.10, 1.11, 1.13; 1.12, 1.13, 1.14; 1.13, 1.11, 1.09 on SQLite; x_paired_close_printed
// 0.84-0.96 on PostgreSQL and 0.98-1.02 on SQLite; a fourth at load 21.6 to 19.2: 1.21, 1.17,
// 1.21 and 1.12, 1.12, 1.13. Close/PostgreSQL x_paired_floor 2.51, 2.50, 2.73 at load 5.3 to 5.1
// (floor 0.71-0.78 ms); with main's build, alternately with this one's before the read's change,
// at load 4.6 to 4.2, 2.51, 2.70, 2.45 against 2.46, 2.66, 2.58: the 2.5 x is not held on this
// cluster, nor was it before. Close/SQLite 1.53, 1.59, 1.54.
// The close had since asked the notes' connection for the table's cash-machine notes before each
// close (a terminal killed while charging it), one round trip more than when the 1.90-1.93 above
// were measured (at load 51-66, where the floor's fsync is slower and the ratio lower: that
// build, run alternately with this one on one cluster at load 3.0 to 2.6, gave 2.17-2.40, this
// one 2.24-2.59). On PostgreSQL the staging read now counts those notes with the posting notes,
// and a table with one, or with no line, has them settled outside the transaction and the close
// started over. The same build with the read and without it, alternately at load 26 to 20:
// x_paired_floor 2.58, 2.71, 2.66 and 2.58, 2.66, 2.54 with it; 2.29, 2.30, 2.44 and 2.24, 2.40,
// 2.42 without. Three runs of 3 repetitions, 2 Jan 2027 04:42 UTC, PostgreSQL local on a disk,
// fsync on, at load 29 to 21 (floor 0.68-0.81 ms): Close/PostgreSQL x_paired_floor 2.23, 2.34,
// 2.43; 2.29, 2.24, 2.13; 2.18, 2.30, 2.34 (close 1.5-2.0 ms); Close/SQLite 1.66, 1.55, 1.51;
// 1.52, 1.55, 1.53; 1.59, 1.53, 1.45. Minutes earlier, with the whole test suite beside it and
// the floor's commit faster (0.45-0.54 ms), 2.92-3.56 on PostgreSQL: what is left over the
// floor is its fixed part, 0.9 ms at any fsync speed (the server's log: the staging read 0.25
// ms, the copy with the lines' delete 0.25 ms, the postings 0.06 ms, the department read and the
// number 0.1 ms, against the floor's 0.2 ms of statements; the close's own client work), and a
// separate BEGIN round trip in both.
// Profiled again (perf on the client, the server's statement log and plans, the statements alone
// under pgbench on a copy of the site): the close and the floor make the same five round trips (the
// close: the department read, BEGIN, the staging read, the number, the postings with the copy and
// the COMMIT; the floor: BEGIN, the counter, the copy, the delete, the COMMIT), each 0.05-0.06 ms
// of waiting on a quiet machine. The rest is work: on the server 0.51 ms a close against 0.17 ms
// (the staging read 0.20 ms, the copy with the lines' and dishes' delete and its count 0.21 ms
// against the floor's copy and delete 0.13 ms, the postings 0.04 ms, the department read 0.04 ms,
// the number 0.03 ms, the COMMIT 0.02 ms), on the client 0.30-0.36 ms of processor time against
// 0.09-0.11 ms (cpu_median_ms and paired_floor_cpu_median_ms, the thread's own time: 36 look-ups of
// settings and methods a close, answered from the department read, 0.04 ms; the staged lines'
// reading, the total, the ticket values and the postings' shares; a third of it the kernel's side
// of the round trips). A machine loaded by other work stretches work more than waits, so there the
// ratio tends to the work's, about 3 x: the 2.92-3.56 above. Tried and not kept: the staging's copy
// deferred and its lines read from TiraTemp after it (0.03 ms less on the server, but a deferred
// write goes in a round trip of its own ahead of a read: 0.04 ms more a close); the copy returning
// only the columns the read takes (0.007 ms less). One round trip less (BEGIN with the staging,
// 0.056 ms) needs the db layer to send a read in one pipeline with the writes waiting ahead of it;
// the work needs fewer or cheaper statements and lookups.
// Three runs of 3 repetitions, 2 Jan 2027 06:16-06:18 UTC, PostgreSQL local on a disk, fsync on, at
// load 3.5 to 3.3: Close/PostgreSQL x_paired_floor 2.37, 2.18, 2.15; 2.17, 2.20, 2.17; 2.16, 2.12,
// 2.13 (close 1.28-1.53 ms, floor 0.59-0.65 ms); Close/SQLite 1.54, 1.46, 1.46; 1.56, 1.50, 1.45;
// 1.56, 1.49, 1.50. With synchronous_commit off (the commit not waiting for the disk; floor
// 0.40-0.50 ms), at load 3.2 to 3.3: 2.25, 2.30, 2.47; 2.30, 2.31, 2.33; 2.25, 2.54, 2.50.
// Since then the close's BEGIN goes to the server with the staging of the lines and their reading,
// in one round trip (a transaction may hold its BEGIN for its first statement, and a read whose
// columns the connection knows goes with the writes waiting before it): the staging's copy is a
// write of its own again and the lines are read from TiraTemp, so that the server no longer holds
// the copy's every column for the read. Four round trips against the floor's five; the BEGIN and
// the staging 0.26-0.27 ms against 0.34-0.35 ms, the client's processor time 0.28-0.30 ms against
// 0.31-0.35 ms. Run alternately with the build before (each with its own libraries), three
// repetitions each, 2 Jan 2027 06:37-06:46 UTC, PostgreSQL local on a disk: with fsync on at load
// 4.7 to 4.4, before 2.33, 2.36, 2.24; 2.30, 2.15, 2.30; 2.29, 2.30, 2.24, after 2.09, 2.18, 2.08;
// 2.05, 2.23, 1.93; 1.90, 1.96, 1.86; at load 18 to 11, before 2.08, 2.20, 2.14; 2.08, 2.12, 2.11;
// 2.17, 2.22, 2.16, after 1.86, 2.14, 1.93; 2.57, 2.07, 2.07; 2.01, 2.03, 1.99; with
// synchronous_commit off (floor 0.40-0.48 ms) at load 4.3 to 3.7, before 2.31, 2.31, 2.45; 2.29,
// 2.38, 2.32; 2.27, 2.53, 2.39, after 2.09, 2.09, 2.06; 2.13, 2.18, 2.21; 2.04, 2.13, 2.25.
// Close/SQLite, whose close is as it was, 1.17-1.72 before and 1.48-1.61 after at load 38 to 25;
// Close8/PostgreSQL 314-335 and 801-884 charges a second against Floor8's 566-678 and 1,324-1,420
// before, 862-915 against 1,017-1,278 after (one Floor8 repetition at 383 left out);
// OneTouch/PostgreSQL, which closes the same way, 4.25 round trips against its paired close's 4.03
// (5.25 and 5.02 before), x_paired_close at load 13 to 9 1.23, 1.24, 1.26; 1.28, 1.31, 1.28; 1.30,
// 1.32, 1.32 before and 1.27, 1.24, 1.21; 1.28, 1.14, 1.30; 1.29, 1.33, 1.28 after (1.37-1.83 ms
// against 1.49-1.79 ms): the paired close gains what the one-touch charge gains, and the print
// after the commit stays.
// Profiled again (perf on the client, the one-touch charge's steps timed in a build of its own):
// the print after the commit is not the excess. From the press, at load 1 to 7 on a cluster made
// afresh: the department read 0.14 ms, the close 1.19-1.55 ms, the receipt 0.08-0.09 ms (its
// client time: the spool's two files and the folder's checks 60 %, the text's code page 15 %,
// the lines' read from what came back with the COMMIT 10 %; no setting, font or layout is looked
// up or built per line), against the paired close's 1.10-1.32 ms with its department read and
// checks. The close's own excess is the staged copy's VACUUM, every eighth emptying: the pair's
// emptying after its print and the one-touch's with its COMMIT make two a charge, so the eighth
// is always the one-touch's, one charge in four, inside its close (before its print). With the
// VACUUM never run (a build of its own) x_paired_close fell from 1.24-1.30 to 1.15-1.17; what is
// left, about 0.1 ms, is the copy's DELETE with the COMMIT and the receipt's read after it, which
// the paired close makes outside its timed part. Cutting the print's syscalls (the folder's
// check as one stat and access, not mkpath and isWritable) did not move the ratio (alternately
// with main's build at load 0.8 to 0.9: 1.29-1.35 against 1.24-1.31 on PostgreSQL, 1.11-1.12 on
// SQLite in both) and was not kept. Three runs of 3 repetitions, 2 Jan 2027 07:43 UTC,
// PostgreSQL local on a disk, fsync on, at load 6.9 to 6.8: OneTouch x_paired_close 1.28, 1.29,
// 1.28; 1.31, 1.29, 1.26; 1.30, 1.29, 1.29 on PostgreSQL (1.51-1.75 ms, the close 1.17-1.34 ms)
// and 1.11, 1.12, 1.11; 1.14, 1.12, 1.11; 1.13, 1.13, 1.13 on SQLite; x_paired_close_printed
// 0.89-0.99 on PostgreSQL and 0.99-1.01 on SQLite.
// Since then a session table's VACUUM (the staged copy's, and TiraSuelo's in FloorStaged) no longer
// runs at the end of the transaction that made it due when the thread is in its event loop, as the
// terminal's window thread is: it waits for the thread's next events, below a repaint's priority,
// after the charge, its print and its repaint (a handheld's worker, a pool thread out of any event
// loop, vacuums at the commit as before). This program runs its cases inside the event loop, and
// each one-terminal case processes the thread's events at the start of every iteration, outside
// every timed part, as the terminal's loop does between taps: neither a close nor a one-touch
// charge carries the vacuum, and round_trips no longer counts it. idle_vacuums counts the
// iterations whose events ran one, idle_vacuum_median_ms is their time: what the terminal does
// between taps, one in four (the pair's emptying and the one-touch's make two a charge) or, in
// Close, one in eight, the close's copy and its FloorStaged pair's TiraSuelo together. Close8's
// terminals, processes that charge their tables back to back in one timed pass, run no event
// loop and vacuum at the commit as before. Run alternately with main's build (three runs of
// 3 repetitions each, PostgreSQL local on a disk, fsync on), 2 Jan 2027 08:50-08:52 UTC, on a
// cluster made fresh, at load 2.9 to 2.8: OneTouch/PostgreSQL x_paired_close 1.27, 1.32, 1.27;
// 1.24, 1.35, 1.30; 1.28, 1.32, 1.36 before, 1.16, 1.15, 1.14; 1.17, 1.17, 1.17; 1.15, 1.14, 1.12
// after (1.30-1.45 ms, the close 1.13-1.26 ms; round_trips 4.00 against the close's 4.03, 4.25
// before; x_paired_close_printed 0.79-0.88, 0.85-1.03 before); OneTouch/SQLite 1.10-1.13 in
// both; idle_vacuum_median_ms 0.22-0.36 ms (49 a run).
// Close/PostgreSQL x_paired_floor 2.07, 2.07, 2.02; 1.95, 1.93, 1.86; 2.05, 2.02, 1.94 before,
// 1.95, 1.98, 1.88; 1.86, 1.95, 1.85; 1.86, 1.86, 1.84 after (x_paired_floor_staged 1.22-1.33 in
// both: its floor lost its vacuum too; the two vacuums 0.44-0.62 ms, 24 a run); Close/SQLite
// 1.45-1.57 in both. The same cluster after 6,600 one-touch charges and their pairs, 08:55-08:57
// UTC at load 2.0 to 2.1: OneTouch/PostgreSQL 1.31, 1.32, 1.29; 1.32, 1.29, 1.30; 1.35, 1.38,
// 1.27 before, 1.18, 1.18, 1.15; 1.16, 1.16, 1.15; 1.15, 1.15, 1.13 after; Close/PostgreSQL
// x_paired_floor 1.89-2.33 before, 1.74-2.04 after. What is left over the close, about 0.15 x
// (0.15-0.2 ms), the paired close does outside its timed part or not at all; the server's
// statement log of one run (09:01 UTC, load 6.8 to 6.6; x_paired_close 1.16, 1.15, 1.12): the
// receipt's read after the COMMIT 0.06 ms (its bind 0.02 ms), the copy's DELETE with the COMMIT
// 0.01 ms; the rest is the print's client work (0.08-0.09 ms, above). The VACUUM between taps:
// 0.21 ms there.
// Merged with this stop's other changes, alternated with main's build (main, this, this, main,
// main, this), 2 Jan 2027 10:14-10:16 UTC at load 0.7 to 0.9, on the long-used cluster that gave
// 1.50-1.97 x before (PostgreSQL local on a disk, fsync on; the spool on /dev/shm, KUZ_BENCH_DIR
// unset): OneTouch/PostgreSQL x_paired_close 1.14, 1.15, 1.14; 1.16, 1.15, 1.14; 1.15, 1.16, 1.15
// against main's 1.36, 1.41, 1.41; 1.30, 1.30, 1.29; 1.26, 1.30, 1.27; OneTouch/SQLite 1.10-1.13
// in both; Close x_paired_floor 1.89-2.00 on PostgreSQL (main 1.88-2.08), 1.43-1.55 on SQLite.
// With the spool in a folder on the disk (KUZ_BENCH_DIR set) each ticket's two spool files cost
// 0.5-0.9 ms more on this disk, which the one-touch charge pays and its paired close does not
// (OneTouch/SQLite 1.50-1.72 x, both builds alike): a printer's stand-in on a disk measures the
// disk, hence /dev/shm.
// Every target again, 2 Jan 2027, three rounds of all the benchmark programs in turn (this one with
// KUZ_BENCH_DIR unset), 15:17-15:55 UTC at load 0.8 -> 1.2 (PostgreSQL local on a disk, fsync
// on): OneTouch x_paired_close 1.13, 1.13, 1.13 on SQLite and 1.16, 1.16, 1.15 on PostgreSQL;
// Close x_paired_floor 1.49, 1.54, 1.54 and 1.97, 2.01, 1.88; three more, 16:36-17:04 UTC at
// load 1.0 -> 1.9: 1.12-1.13 and 1.16-1.17, Close 1.48-1.75 and 1.97-2.19. The 1.35-1.49 x
// reported for OneTouch/PostgreSQL the round before came from runs with KUZ_BENCH_DIR set.

#include "charging/ChequeoCierre.h"
#include "charging/CobroEfectivo.h"
#include "charging/DesgloseCobro.h"
#include "charging/ImprimeTicket.h"
#include "charging/cierre/CierreMesa.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/tira/LineaTira.h"
#include "fiscal/verifactu/CierreVerifactu.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/TrabajoTexto.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/CierreEfectivo.h"
#include "support/DbFixture.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "support/ProcesoHijo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <thread>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kLineas = 20;
// A run that only checks the cases still run (test::benchUnaVez) stocks a few tables.
const int kCargas = test::benchUnaVez() ? 4 : 200; // charges of each one-terminal run
constexpr int kTerminales = 8;
// charges of each terminal in the eight-terminal runs
const int kCargasTerminal = test::benchUnaVez() ? 2 : 60;
constexpr int kLineasLargas = 200; // the lines of each OneTouch200 table
const int kCargasLargas = test::benchUnaVez() ? 2 : 50; // charges of each OneTouch200 run
const QDate kHoy(2024, 11, 4);
constexpr int kPrimeroComida = 100001; // the first number of a lunch already closed

// One department per run, so that every run finds its own tables open.
// DPar: the tables the Close run charges as FloorStaged does, one before each close, so that the
// two are compared over the same minutes of a shared machine; DPar8 the tables the Close8 run
// charges as Floor8 does, right before its closes, for the same reason; DVerifactuPar the plain
// closes paired with CloseVerifactu's; DParFloor the tables the Close run charges as Floor does,
// one before each close too.
enum Dpto {
    DFloor = 1,
    DFloorStaged,
    DClose,
    DClosePrinted,
    DFloor8,
    DClose8,
    DPar,
    DPar8,
    DVerifactu,
    DVerifactuPar,
    DOneTouch,
    DOneTouchPar, // the closes paired with the one-touch charges
    DOneTouch200,
    DParFloor,
    DUltimo = DParFloor
};
int mesasDe(int dpto)
{
    if (dpto == DOneTouch200)
        return kCargasLargas;
    return dpto == DFloor8 || dpto == DClose8 || dpto == DPar8 ? kTerminales * kCargasTerminal
                                                               : kCargas;
}
int lineasDe(int dpto)
{
    return dpto == DOneTouch200 ? kLineasLargas : kLineas;
}

// Tables "1" to `mesas` of `dpto` of `lineas` lines each, as insertaMesasCobro makes its 20
// (the products repeat every 20 lines).
bool insertaMesasLargas(Db &db, int dpto, int mesas, int lineas)
{
    for (int m = 1; m <= mesas; ++m) {
        Transaction t(db);
        bool ok = t.active();
        for (int s = 1; s <= lineas && ok; ++s)
            ok = db.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                        "Comensales, Categoria, Codigo, N_Tiquet, Camarero, "
                                        "Unidades, Importe, Fecha, Hora, Edo, IDKuz, Moneda, "
                                        "Tarifa, TipoCargo, nMesaOrden, \"Desc\") VALUES (?, ?, ?, "
                                        "2, 1, ?, 0, 1, ?, ?, ?, ?, 'Abierta', '1', 'EUR', 'N', "
                                        "'A', ?, ?)"),
                       { dpto, QString::number(m), s, 1 + (s - 1) % 20, test::unidadesLineaCobro(s),
                           test::importeLineaCobro(s).toVariant(), kHoy,
                           QTime(13, 0).addSecs(m * 60 + s), m, QStringLiteral("Línea %1").arg(s) })
                     .ok();
        if (!(ok && t.commit().ok()))
            return false;
    }
    return true;
}

// The long tables stocked again where an earlier run charged them.
bool reponeMesasLargas(Db &db)
{
    const auto n
        = db.scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?"),
            { DOneTouch200 });
    if (!n.ok())
        return false;
    if (n->toInt() == kCargasLargas * kLineasLargas)
        return true;
    return db.exec(
                 QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ?"), { DOneTouch200 })
               .ok()
        && insertaMesasLargas(db, DOneTouch200, kCargasLargas, kLineasLargas)
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, Tira")).ok());
}

QString mesa(int m)
{
    return QString::number(m);
}

// Departments with cash; 20 products; each department's tables of 20 lines, ten whole tables
// to a transaction.
bool llena(Db &db)
{
    {
        Transaction t(db);
        bool ok = t.active();
        for (int d = DFloor; d <= DUltimo && ok; ++d)
            ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                        "IVA, IdCodIVA, Tiquet, Albaran) VALUES (?, ?, 10, 1, "
                                        "1, 1)"),
                       { d, QStringLiteral("Departamento %1").arg(d) })
                     .ok()
                // The site has no front office: its cash is not posted (NoActuFront), or every
                // close would be refused for want of a link.
                && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, "
                                          "IdCodFormaPago, Descripcion, Tipo, NoActuFront) "
                                          "VALUES (?, 1, 'Efectivo', 0, 1)"),
                         { d })
                       .ok();
        if (!(ok && test::insertaProductosCobro(db) && t.commit().ok()))
            return false;
    }
    for (int d = DFloor; d <= DUltimo; ++d)
        if (!(d == DOneTouch200 ? insertaMesasLargas(db, d, mesasDe(d), lineasDe(d))
                                : test::insertaMesasCobro(db, d, mesasDe(d), kHoy)))
            return false;
    if (!test::insertaDiaCerrado(db, 99, 400, kHoy))
        return false;
    // Verifactu marks its ticket's lines in Tira by department and number, and a paid ticket's
    // print reads them so: with no closed line of the department when the statistics are taken,
    // the planner would scan the department's rows for it, more at each close (on PostgreSQL the
    // one-touch's print took 2 ms so). Their lunches are on tables L…, which the counts leave out.
    if (!test::insertaDiaCerrado(db, DVerifactu, 400, kHoy, kPrimeroComida, QStringLiteral("L")))
        return false;
    for (const int d : { DClosePrinted, DOneTouch, DOneTouchPar, DOneTouch200 })
        if (!test::insertaDiaCerrado(db, d, 100, kHoy, kPrimeroComida, QStringLiteral("L")))
            return false;
    if (db.engine() == Engine::PostgreSQL)
        return test::analizaEsquema(db).ok();
    return true;
}

// The site of each engine, filled at the first run that needs it.
struct Sitio
{
    std::unique_ptr<test::BenchDatabase> base;
    ConnectionSettings ajustes;
    QString problema;
    bool listo = false;
};

std::map<Engine, Sitio> &sitios()
{
    static std::map<Engine, Sitio> todos;
    return todos;
}

Sitio &sitio(Engine engine)
{
    Sitio &s = sitios()[engine];
    if (s.listo || !s.problema.isEmpty())
        return s;
    s.base = std::make_unique<test::BenchDatabase>(engine, QStringLiteral("cargo"));
    if (!s.base->ok())
        s.problema = s.base->problem();
    s.ajustes = s.base->settings();
    if (s.problema.isEmpty()) {
        Db db;
        if (!db.open(s.ajustes).ok() || !llena(db))
            s.problema = QStringLiteral("the benchmark site could not be filled: ")
                + db.lastError().describe();
    }
    s.listo = s.problema.isEmpty();
    return s;
}

void parametros()
{
    test::parametrosCobroEfectivo();
    // A site without the paper-cut program: a terminal reads "0" when the key is unset.
    Param.lCorteManual = QStringLiteral("0");
}

bool abre(benchmark::State &state, Engine engine)
{
    const Sitio &s = sitio(engine);
    if (!s.listo) {
        state.SkipWithError(qPrintable(s.problema));
        return false;
    }
    if (!ConexionBD().open(s.ajustes).ok()) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return false;
    }
    parametros();
    return true;
}

// ---- One charge of each kind ----

QString columnas()
{
    return data::columnasCopia(data::ListaCopia::Completa).join(u',');
}

// The copy's select list with the number and the state stamped in place.
QString seleccionSellada()
{
    QStringList cols = data::columnasCopia(data::ListaCopia::Completa);
    for (QString &c : cols)
        if (c == QLatin1String("N_Tiquet"))
            c = QStringLiteral("CAST(? AS INTEGER)");
        else if (c == QLatin1String("Edo"))
            c = QStringLiteral("'Cobrado'");
    return cols.join(u',');
}

// This thread's processor time, in seconds: the client's own work, without the waits on the
// server.
double cpuHilo()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

Status falla(Db &db)
{
    return Status::failure(db.lastError().describe());
}

Status cargaSuelo(Db &db, int dpto, const QString &m)
{
    static const QString copia
        = QStringLiteral("INSERT INTO Tira (%1) SELECT %2 FROM TiraAbierta WHERE Departamento = ? "
                         "AND Mesa = ?")
              .arg(columnas(), seleccionSellada());
    Transaction t(db);
    auto n = db.scalar(QStringLiteral("UPDATE Departamentos SET Tiquet = Tiquet + 1 WHERE "
                                      "IdDepartamento = ? RETURNING Tiquet - 1"),
        { dpto });
    if (!n.ok() || !db.exec(copia, { *n, dpto, m }).ok()
        || !db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND Mesa = ?"),
                  { dpto, m })
                .ok())
        return falla(db);
    return t.commit();
}

// What the charging window holds when the waiter accepts: the table read, cash in row 0.
struct Cobro
{
    charging::ContextoVenta ctx;
    charging::DesgloseCobro desglose;
    // The window's source, holding the lines it read.
    std::shared_ptr<charging::LineasMesa> lineas;
};

Result<Cobro> abreCobro(Db &db, int dpto, const QString &m)
{
    Cobro c;
    c.ctx.departamento = dpto;
    c.ctx.mesa = m;
    c.ctx.camarero = 1;
    c.ctx.comensales = 2;
    c.ctx.turno = QStringLiteral("1");
    c.desglose.filas[0].codigo = QStringLiteral("1");
    c.desglose.filas[0].descripcion = QStringLiteral("Efectivo");
    c.desglose.filas[0].abierta = true;
    c.lineas = std::make_shared<charging::LineasMesa>(db, dpto, m);
    if (const Status st = charging::ActualizaDesglose(c.desglose, c.ctx, *c.lineas); !st.ok())
        return Result<Cobro>::failureOf(st);
    c.desglose.filas[0].importe = c.desglose.total;
    c.ctx.totalVenta = c.desglose.total; // the sale's total on the screen behind the window
    return c;
}

// The time of the checks within each accept, for the profile of the close; of the Verifactu
// preparation within the close, and of the send after it.
std::vector<double> *tiemposChequeo = nullptr;
std::vector<double> *tiemposPreparacion = nullptr;

// Accept: the close checks, then the close; with `verifactu`, its preparation as the close's
// hook.
Result<data::ResultadoCierre> acepta(
    Db &db, Cobro c, std::shared_ptr<fiscal::verifactu::DatosEnvioVerifactu> verifactu = {})
{
    QElapsedTimer reloj;
    reloj.start();
    // As the accept key does: the checks and the close read the settings once between them.
    data::lectura::LecturasRepetidas lecturas(data::lectura::kTablasAjustes);
    lecturas.precargaDepartamento(c.ctx.departamento);
    // As the accept key does, against the lines the window read.
    charging::LineasVistas lineas(*c.lineas);
    charging::EntradaCierre comprobar;
    comprobar.sinImpresion = true;
    auto chequeo = charging::ChequeaCierre(c.desglose, c.ctx, lineas, comprobar);
    if (!chequeo.ok())
        return Result<data::ResultadoCierre>::failureOf(chequeo);
    if (!*chequeo)
        return Result<data::ResultadoCierre>::failure(QStringLiteral("the checks refused"));
    if (tiemposChequeo)
        tiemposChequeo->push_back(reloj.nsecsElapsed() * 1e-9);
    data::EntradaCierre e;
    e.ctx = c.ctx;
    e.desglose = c.desglose;
    e.idKuz = QStringLiteral("1");
    e.ganchos = charging::ganchosCobro();
    if (verifactu) {
        data::Gancho prepara = fiscal::verifactu::GanchoVerifactu(verifactu);
        e.ganchos.verifactu = [prepara](data::CierreEnCurso &cierre) {
            QElapsedTimer t;
            t.start();
            data::RespuestaGancho r = prepara(cierre);
            if (tiemposPreparacion)
                tiemposPreparacion->push_back(t.nsecsElapsed() * 1e-9);
            return r;
        };
    }
    data::ResultadoCierre r = charging::CierraMesa(db, e);
    if (r.tipo != data::ResultadoCierre::Cerrado)
        return Result<data::ResultadoCierre>::failure(
            QStringLiteral("not closed (%1): %2 %3").arg(r.tipo).arg(r.error, r.aviso.mensaje));
    return r;
}

// The bench's own short receipt (number, lines and payments read back from the close's rows):
// the close's cost with a print job in it, apart from what any one layout adds.
// The job, its feed and cut, to `impresora`, sent from memory as the paid ticket is.
Status envia(printing::TrabajoTexto &t, const QString &impresora)
{
    for (int i = 0; i < 4; ++i)
        t.linea();
    if (!printing::Perfil.cImpCorte.isEmpty())
        t.anade(printing::TrabajoTexto::ansi(printing::Perfil.cImpCorte));
    if (impresora.trimmed().isEmpty())
        return Status::failure(QStringLiteral("El departamento no tiene impresora de tiquets"));
    const int copias = std::max<int>(1, printing::Perfil.nImpCopias);
    if (!printing::EnviaDatosImpresora(impresora, QStringLiteral("Orbanza"), t.bytes(), copias))
        return Status::failure(QStringLiteral("La impresora %1 no ha aceptado el tiquet")
                                   .arg(printing::DispositivoImpresora(impresora)));
    return {};
}

QString importe(const Importe &i)
{
    return printing::FormatoMascara(i, QStringLiteral("#,##0.00"));
}

// The receipt's read of what it prints: a table layout the table as the close staged it, a
// ticket layout the document the close wrote.
std::pair<QString, QVariantList> lecturaRecibo(const charging::ContextoImpresion &c, bool deMesa)
{
    const QString tabla = deMesa ? QStringLiteral("TiraTemp") : QStringLiteral("Tira");
    const QString condicion = deMesa ? QStringLiteral("t.Mesa = ?")
        : c.numTicket != 0           ? QStringLiteral("t.N_Tiquet = ?")
                                     : QStringLiteral("t.Albaran = ?");
    const QVariant clave
        = deMesa ? QVariant(c.mesa) : QVariant(c.numTicket != 0 ? c.numTicket : c.numAlbaran);
    // Both names are this function's own literals.
    return { QStringLiteral("SELECT t.Unidades, t.Importe, COALESCE(NULLIF(t.\"Desc\", ''), "
                            "p.Descripcion, ''), t.Fp0, t.Fp1, t.Fp2, t.Fp3, t.Fp4, t.Imp0Iva, "
                            "t.Imp1Iva, t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, t.SerieTicket FROM %1 t "
                            "LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND "
                            "p.IdProducto = t.Codigo WHERE t.Departamento = ? AND %2 ORDER BY "
                            "t.Secuencia, t.ID")
                 .arg(tabla, condicion),
        { c.nDpto, clave } };
}

Status imprimeRecibo(const charging::LlamadaMaqueta &l)
{
    const charging::ContextoImpresion &c = *l.ctx;
    // A closed document asked for by no number is none (Albaran 0 would be every ticket).
    if (!l.deMesa && c.numTicket == 0 && c.numAlbaran == 0)
        return {};
    Db &db = terminal::ConexionBD();
    if (l.deMesa)
        if (const Status st = data::AplicaSellosStaged(db); !st.ok())
            return st;
    const auto [sql, valores] = lecturaRecibo(c, l.deMesa);
    // The lines, and the payments and series of the first, read by position (a record for each
    // line costs more than the rest of the print on PostgreSQL).
    struct Linea
    {
        double unidades = 0;
        QVariant importe;
        QString descripcion;
    };
    std::vector<Linea> lineas;
    QVariantList pagos; // Fp0..Fp4, then Imp0Iva..Imp4Iva
    QString serie;
    const Status leidas = db.visit(sql, valores, [&](const platform::RowView &r) {
        if (lineas.empty()) {
            for (int i = 3; i < 13; ++i)
                pagos << r.value(i);
            serie = r.value(13).toString();
        }
        lineas.push_back({ r.value(0).toDouble(), r.value(1), r.value(2).toString() });
        return true;
    });
    if (!leidas.ok())
        return leidas;
    if (lineas.empty())
        return Status::failure(QStringLiteral("El documento %1 no tiene líneas que imprimir")
                                   .arg(c.numTicket != 0 ? c.numTicket : c.numAlbaran));

    printing::TrabajoTexto t(printing::CodigoPaginaCargada());
    constexpr int ancho = 42;
    const QString numero = c.numTicket != 0
        ? QStringLiteral("TIQUET Nº %1%2").arg(serie).arg(c.numTicket)
        : QStringLiteral("ALBARÁN Nº %1").arg(c.numAlbaran);
    t.linea(printing::TrabajoTexto::fit(t.oem(numero), QStringLiteral("C"), ancho));
    if (l.cModo == u"A" || l.cModo == u"M") {
        const bool anula = l.cModo == u"A";
        const QString que = c.numTicket != 0 ? QStringLiteral("Ticket") : QStringLiteral("Albaran");
        t.linea(printing::TrabajoTexto::fit(
            t.oem((anula ? QStringLiteral("Anula ") : QStringLiteral("Refr. ")) + que
                + QStringLiteral(": ") + QString::number(l.numOriginal)),
            QStringLiteral("C"), ancho));
    }
    t.linea(printing::TrabajoTexto::fit(
        t.oem(QStringLiteral("Mesa: %1  Camarero: %2  %3")
                  .arg(c.mesa.trimmed())
                  .arg(c.camarero)
                  .arg(Clock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm")))),
        QStringLiteral("I"), ancho));
    t.linea(printing::TrabajoTexto::rule(ancho, '-'));
    Importe total;
    for (const Linea &r : lineas) {
        auto imp = Importe::fromVariant(r.importe, Importe());
        if (!imp.ok())
            return Status::failureOf(imp);
        const Importe linea = imp->multiplica(r.unidades, 2);
        total += linea;
        t.anade(printing::TrabajoTexto::fit(
            t.oem(printing::FormatoMascara(r.unidades, QStringLiteral("#0"))), QStringLiteral("D"),
            4));
        t.anade(" ");
        t.anade(printing::TrabajoTexto::fit(t.oem(r.descripcion), QStringLiteral("I"), 25));
        t.linea(printing::TrabajoTexto::fit(t.oem(importe(linea)), QStringLiteral("D"), 12));
    }
    t.linea(printing::TrabajoTexto::rule(ancho, '-'));
    t.anade(printing::TrabajoTexto::fit(t.oem(QStringLiteral("TOTAL")), QStringLiteral("I"), 30));
    t.linea(printing::TrabajoTexto::fit(t.oem(importe(total)), QStringLiteral("D"), 12));
    for (int i = 0; i < 5; ++i) {
        auto pago = Importe::fromVariant(pagos.at(5 + i), Importe());
        if (!pago.ok())
            return Status::failureOf(pago);
        const int fp = pagos.at(i).toInt();
        if (pago->isZero() || fp == 0)
            continue;
        // The method's name as the charge read it, or its number.
        auto nombre = data::DescripcionFormaPago(fp, c.nDpto);
        const QString texto = nombre.ok() && !nombre->isEmpty() ? *nombre : QString::number(fp);
        t.anade(printing::TrabajoTexto::fit(t.oem(texto), QStringLiteral("I"), 30));
        t.linea(printing::TrabajoTexto::fit(t.oem(importe(*pago)), QStringLiteral("D"), 12));
    }
    if (l.conCobro && !c.lRecibido.isZero()) {
        t.anade(printing::TrabajoTexto::fit(
            t.oem(QStringLiteral("Entregado")), QStringLiteral("I"), 30));
        t.linea(printing::TrabajoTexto::fit(t.oem(importe(c.lRecibido)), QStringLiteral("D"), 12));
        if (c.lCambio) {
            t.anade(printing::TrabajoTexto::fit(
                t.oem(QStringLiteral("Cambio")), QStringLiteral("I"), 30));
            t.linea(
                printing::TrabajoTexto::fit(t.oem(importe(*c.lCambio)), QStringLiteral("D"), 12));
        }
    }

    return envia(t, l.impresora);
}

// The paid ticket to the spooled ticket printer.
Status imprime(Db &, int dpto, int numero, const Cobro &c)
{
    charging::ContextoImpresion ctx;
    ctx.nDpto = dpto;
    ctx.numTicket = numero;
    ctx.mesa = c.ctx.mesa;
    ctx.camarero = c.ctx.camarero;
    charging::LlamadaMaqueta l;
    l.ctx = &ctx;
    l.conCobro = true;
    l.impresora = QStringLiteral("Tickets");
    return imprimeRecibo(l);
}

// ---- What the database says afterwards ----

struct Cuentas
{
    int duplicados = 0, huecos = 0, perdidas = 0;
};

// The run's own tickets: from `desde`, the department's next number when the run began, up to
// a lunch already closed.
Cuentas cuenta(Db &db, int dpto, int desde)
{
    auto entero = [&](const QString &q, const QVariantList &valores) {
        auto r = db.scalar(q, valores);
        return r.ok() ? r->toInt() : 1000000;
    };
    const QString deLaPasada
        = QStringLiteral("Departamento = ? AND N_Tiquet >= ? AND N_Tiquet < %1")
              .arg(kPrimeroComida);
    const QVariantList pasada { dpto, desde };
    Cuentas c;
    c.duplicados = entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT N_Tiquet FROM Tira WHERE "
                                         "%1 GROUP BY N_Tiquet HAVING COUNT(DISTINCT Mesa) > 1) v")
                              .arg(deLaPasada),
                       pasada)
        + entero(QStringLiteral("SELECT COUNT(*) FROM (SELECT Mesa FROM Tira WHERE %1 GROUP BY "
                                "Mesa HAVING COUNT(DISTINCT N_Tiquet) > 1) v")
                     .arg(deLaPasada),
            pasada);
    // Every number the run took from the counter is in Tira.
    const int tomados
        = entero(QStringLiteral("SELECT Tiquet - ? FROM Departamentos WHERE IdDepartamento = ?"),
            { desde, dpto });
    c.huecos = tomados
        - entero(
            QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM Tira WHERE %1").arg(deLaPasada),
            pasada);
    c.perdidas = mesasDe(dpto) * lineasDe(dpto)
        - entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE %1").arg(deLaPasada), pasada)
        - entero(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?"), { dpto });
    return c;
}

void informa(benchmark::State &state, Db &db, int dpto, int desde)
{
    const Cuentas c = cuenta(db, dpto, desde);
    state.counters["duplicates"] = c.duplicados;
    state.counters["gaps"] = c.huecos;
    state.counters["lost"] = c.perdidas;
}

void mediana(benchmark::State &state, std::vector<double> &tiempos)
{
    if (tiempos.empty())
        return;
    std::sort(tiempos.begin(), tiempos.end());
    state.counters["median_ms"] = tiempos[tiempos.size() / 2] * 1e3;
    state.counters["p90_ms"] = tiempos[tiempos.size() * 9 / 10] * 1e3;
}

// ---- One terminal ----

enum class Tipo { Floor, FloorStaged, Close, ClosePrinted, CloseVerifactu, OneTouch, OneTouch200 };

// The one-touch charge of table `m` of `dpto` as the sales screen's key runs it, the paid ticket
// spooled to the ticket printer after the commit.
Status unToque(Db &db, int dpto, const QString &m)
{
    charging::PeticionEfectivo p;
    p.ctx.departamento = dpto;
    p.ctx.mesa = m;
    p.ctx.camarero = 1;
    p.ctx.comensales = 2;
    p.ctx.turno = QStringLiteral("1");
    p.idKuz = QStringLiteral("1");
    p.sinImpresion = true; // no printer check: the spooled printer is the bench's own
    charging::GanchosEfectivo g;
    g.imprime = [](const charging::ContextoImpresion &ctx) {
        charging::LlamadaMaqueta l;
        l.ctx = &ctx;
        l.conCobro = true;
        l.impresora = QStringLiteral("Tickets");
        const Status st = imprimeRecibo(l);
        return st.ok() ? QStringList() : QStringList { st.error() };
    };
    // A ticket layout: it reads the document from Tira, as ImprimeTicket's TicketFinal does,
    // and tells its read to go with the close's commit, as LecturasImpresion does of it.
    g.leeCopia = [](const charging::ContextoImpresion &) { return std::optional<bool>(false); };
    g.lecturas = [](const charging::ContextoImpresion &ctx) {
        return std::vector { lecturaRecibo(ctx, false) };
    };
    const charging::ResultadoEfectivo r = charging::CobraEfectivo(db, p, g);
    if (r.tipo != charging::ResultadoEfectivo::Cobrado || !r.aviso.mensaje.isEmpty())
        return Status::failure(
            QStringLiteral("not charged (%1): %2").arg(r.tipo).arg(r.aviso.mensaje));
    return {};
}

// Verifactu on for the CloseVerifactu run, against a fake middleware that answers at once; the
// chain starts at the run's first close.
struct VerifactuEncendido
{
    test::MiddlewareVerifactuFalso middleware;
    explicit VerifactuEncendido(Db &db)
    {
        middleware.valida = false;
        test::parametrosVerifactu(middleware.url());
        (void)db.exec(QStringLiteral("DELETE FROM VerifactuInit"));
        (void)db.exec(QStringLiteral("INSERT INTO VerifactuInit (InitDone) VALUES (0)"));
    }
    ~VerifactuEncendido() { Param.lActivadoConexionVeriFactu = 0; }
};

void unaTerminal(benchmark::State &state, Engine engine, Tipo tipo)
{
    if (!abre(state, engine))
        return;
    Db &db = ConexionBD();
    const int dpto = tipo == Tipo::Floor ? DFloor
        : tipo == Tipo::FloorStaged      ? DFloorStaged
        : tipo == Tipo::Close            ? DClose
        : tipo == Tipo::ClosePrinted     ? DClosePrinted
        : tipo == Tipo::OneTouch         ? DOneTouch
        : tipo == Tipo::OneTouch200      ? DOneTouch200
                                         : DVerifactu;
    const bool unToqueRun = tipo == Tipo::OneTouch || tipo == Tipo::OneTouch200;
    // The 20-line tables restocked with the others; the long ones on their own.
    const int dptoCorto = dpto == DOneTouch200 ? DOneTouch : dpto;
    const bool verifactu = tipo == Tipo::CloseVerifactu;
    // Every repetition finds its tables open; the counts read its own tickets.
    if (!test::reponeMesasCobro(db,
            { { dptoCorto, mesasDe(dptoCorto) }, { DPar, mesasDe(DPar) },
                { DVerifactuPar, mesasDe(DVerifactuPar) }, { DOneTouchPar, mesasDe(DOneTouchPar) },
                { DParFloor, mesasDe(DParFloor) } },
            kHoy)
        || !reponeMesasLargas(db)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    const int desde = test::siguienteTiquet(db, dpto);
    std::unique_ptr<VerifactuEncendido> encendido
        = verifactu ? std::make_unique<VerifactuEncendido>(db) : nullptr;
    std::vector<double> cierresPar, impresosPar, preparaciones, envios;
    tiemposPreparacion = &preparaciones;
    test::CarpetaBench spool(QStringLiteral("spool"), true);
    RawPrinter::shared().configure(
        { { QStringLiteral("Tickets"), QStringLiteral("spool:") + spool.path() } });
    std::vector<double> tiempos, chequeos, pares, paresSuelo;
    std::vector<double> cpu, cpuSuelo; // the client's processor time of the close and of its floor
    qint64 viajes = 0, viajesPar = 0; // the database's round trips of the timed work and its pair
    tiemposChequeo = &chequeos;
    std::vector<double> limpiezas; // the thread's events that ran a vacuum, between charges
    int m = 0;
    for (auto _ : state) {
        const QString codigo = mesa(++m);
        // The thread's events between taps, as the terminal's loop processes them once a charge,
        // its print and its repaint are done: the housekeeping a charge made due (the staged
        // copy's vacuum) runs here, outside every timed part.
        {
            const qint64 antes = db.roundTrips();
            QElapsedTimer limpieza;
            limpieza.start();
            QCoreApplication::processEvents();
            if (db.roundTrips() != antes)
                limpiezas.push_back(limpieza.nsecsElapsed() * 1e-9);
        }
        if (tipo == Tipo::Close) {
            QElapsedTimer par;
            par.start();
            if (const Status st = test::cargaSueloPreparada(db, DPar, codigo); !st.ok()) {
                state.SkipWithError(qPrintable(st.error()));
                break;
            }
            pares.push_back(par.nsecsElapsed() * 1e-9);
            par.restart();
            const double cpu0 = cpuHilo();
            if (const Status st = cargaSuelo(db, DParFloor, codigo); !st.ok()) {
                state.SkipWithError(qPrintable(st.error()));
                break;
            }
            paresSuelo.push_back(par.nsecsElapsed() * 1e-9);
            cpuSuelo.push_back(cpuHilo() - cpu0);
        }
        if (unToqueRun) {
            // The close it is compared with, over the same minutes.
            auto abierto = abreCobro(db, DOneTouchPar, codigo);
            QElapsedTimer par;
            par.start();
            const qint64 viajesAntes = db.roundTrips();
            auto r = abierto.ok() ? acepta(db, *abierto)
                                  : Result<data::ResultadoCierre>::failureOf(abierto);
            cierresPar.push_back(par.nsecsElapsed() * 1e-9);
            viajesPar += db.roundTrips() - viajesAntes;
            // And its paid ticket, as ClosePrinted spools it.
            Status impreso = r.ok() ? imprime(db, DOneTouchPar, r->estado.nTiquetActual, *abierto)
                                    : Status::failureOf(r);
            // And the staged copy emptied after the print, as the charging window does: the
            // one-touch charge after it does not find the pair's rows there to delete.
            if (impreso.ok())
                impreso = data::vaciaStaging(db);
            impresosPar.push_back(par.nsecsElapsed() * 1e-9);
            if (!impreso.ok()) {
                state.SkipWithError(qPrintable(impreso.error()));
                break;
            }
        }
        if (verifactu) {
            // The plain close it is compared with, over the same minutes.
            auto abierto = abreCobro(db, DVerifactuPar, codigo);
            Param.lActivadoConexionVeriFactu = 0;
            QElapsedTimer par;
            par.start();
            auto r = abierto.ok() ? acepta(db, *abierto)
                                  : Result<data::ResultadoCierre>::failureOf(abierto);
            cierresPar.push_back(par.nsecsElapsed() * 1e-9);
            Param.lActivadoConexionVeriFactu = 1;
            if (!r.ok()) {
                state.SkipWithError(qPrintable(r.error()));
                break;
            }
        }
        Cobro c;
        if (tipo == Tipo::Close || tipo == Tipo::ClosePrinted || verifactu) {
            // The window read the table when it opened, before the accept.
            auto abierto = abreCobro(db, dpto, codigo);
            if (!abierto.ok()) {
                state.SkipWithError(qPrintable(abierto.error()));
                break;
            }
            c = *abierto;
        }
        QElapsedTimer reloj;
        reloj.start();
        const qint64 viajesAntes = db.roundTrips();
        Status st;
        switch (tipo) {
        case Tipo::Floor:
            st = cargaSuelo(db, dpto, codigo);
            break;
        case Tipo::FloorStaged:
            st = test::cargaSueloPreparada(db, dpto, codigo);
            break;
        case Tipo::Close:
        case Tipo::ClosePrinted: {
            const double cpu0 = cpuHilo();
            auto r = acepta(db, c);
            if (tipo == Tipo::Close)
                cpu.push_back(cpuHilo() - cpu0);
            if (!r.ok())
                st = Status::failureOf(r);
            else if (tipo == Tipo::ClosePrinted)
                st = imprime(db, dpto, r->estado.nTiquetActual, c);
        } break;
        case Tipo::OneTouch:
        case Tipo::OneTouch200:
            st = unToque(db, dpto, codigo);
            break;
        case Tipo::CloseVerifactu: {
            auto envio = std::make_shared<fiscal::verifactu::DatosEnvioVerifactu>();
            auto r = acepta(db, c, envio);
            if (!r.ok()) {
                st = Status::failureOf(r);
                break;
            }
            QElapsedTimer envia;
            envia.start();
            fiscal::verifactu::EnviaCierreVerifactu(db, *envio);
            envios.push_back(envia.nsecsElapsed() * 1e-9);
            if (envio->csv.isEmpty())
                st = Status::failure(QStringLiteral("not accepted: ")
                    + (envio->avisos.empty() ? QString() : envio->avisos.front().mensaje));
        } break;
        }
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        state.SetIterationTime(s);
        tiempos.push_back(s);
        viajes += db.roundTrips() - viajesAntes;
    }
    tiemposChequeo = nullptr;
    tiemposPreparacion = nullptr;
    state.counters["idle_vacuums"] = double(limpiezas.size());
    if (!limpiezas.empty())
        state.counters["idle_vacuum_median_ms"] = test::mediana(limpiezas) * 1e3;
    if (!preparaciones.empty())
        state.counters["preparation_median_ms"] = test::mediana(preparaciones) * 1e3;
    if (!envios.empty())
        state.counters["send_median_ms"] = test::mediana(envios) * 1e3;
    if (!pares.empty() && pares.size() == tiempos.size()) {
        const double suelo = test::mediana(pares);
        state.counters["paired_floor_staged_median_ms"] = suelo * 1e3;
        state.counters["x_paired_floor_staged"] = test::mediana(tiempos) / suelo;
    }
    if (!paresSuelo.empty() && paresSuelo.size() == tiempos.size()) {
        const double suelo = test::mediana(paresSuelo);
        state.counters["paired_floor_median_ms"] = suelo * 1e3;
        state.counters["x_paired_floor"] = test::mediana(tiempos) / suelo;
    }
    if (!cpu.empty() && cpu.size() == tiempos.size() && cpuSuelo.size() == tiempos.size()) {
        state.counters["cpu_median_ms"] = test::mediana(cpu) * 1e3;
        state.counters["paired_floor_cpu_median_ms"] = test::mediana(cpuSuelo) * 1e3;
    }
    if (!cierresPar.empty() && cierresPar.size() == tiempos.size()) {
        const double par = test::mediana(cierresPar);
        state.counters["paired_close_median_ms"] = par * 1e3;
        state.counters["plus_paired_close_ms"] = (test::mediana(tiempos) - par) * 1e3;
        if (unToqueRun) {
            state.counters["x_paired_close"] = test::mediana(tiempos) / par;
            state.counters["round_trips"] = double(viajes) / double(tiempos.size());
            state.counters["paired_close_round_trips"]
                = double(viajesPar) / double(cierresPar.size());
        }
    }
    if (!impresosPar.empty() && impresosPar.size() == tiempos.size()) {
        const double par = test::mediana(impresosPar);
        state.counters["paired_close_printed_median_ms"] = par * 1e3;
        state.counters["x_paired_close_printed"] = test::mediana(tiempos) / par;
    }
    mediana(state, tiempos);
    if (!chequeos.empty()) {
        std::sort(chequeos.begin(), chequeos.end());
        state.counters["checks_median_ms"] = chequeos[chequeos.size() / 2] * 1e3;
    }
    informa(state, db, dpto, desde);
    if (tipo == Tipo::ClosePrinted || unToqueRun)
        state.counters["spooled"]
            = QDir(spool.path()).entryList({ QStringLiteral("*.prn") }, QDir::Files).size();
    RawPrinter::shared().configure({});
    db.close();
}

// ---- Eight terminals ----

// A terminal of the eight: charges its share of the department's tables (every eighth), once
// the parent says go. It tells the parent when it is ready and when it is done; 'x' on a
// failure, after the reason on its error output.
int terminalHija()
{
    parametros();
    if (!ConexionBD().open(test::conexionDelPadre()).ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(ConexionBD().lastError().describe()));
        test::avisaPadre('x');
        return 1;
    }
    const bool cierra = qgetenv("KUZ_CARGO_PAPEL") == "close";
    const int dpto = qEnvironmentVariableIntValue("KUZ_CARGO_DPTO");
    const int k = qEnvironmentVariableIntValue("KUZ_CARGO_TERMINAL");
    std::vector<std::pair<QString, Cobro>> mesas;
    for (int m = 1 + k; m <= mesasDe(dpto); m += kTerminales) {
        Cobro c;
        if (cierra) {
            auto abierto = abreCobro(ConexionBD(), dpto, mesa(m));
            if (!abierto.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(abierto.error()));
                test::avisaPadre('x');
                return 1;
            }
            c = *abierto;
        }
        mesas.emplace_back(mesa(m), c);
    }
    test::avisaPadre('r');
    const QString ya = qEnvironmentVariable("KUZ_CARGO_YA");
    while (!QFile::exists(ya))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    for (const auto &[codigo, c] : mesas) {
        Status st;
        if (cierra) {
            auto r = acepta(ConexionBD(), c);
            if (!r.ok())
                st = Status::failureOf(r);
        } else {
            st = cargaSuelo(ConexionBD(), dpto, codigo);
        }
        if (!st.ok()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(codigo), qPrintable(st.error()));
            test::avisaPadre('x');
            return 1;
        }
    }
    test::avisaPadre('f');
    ConexionBD().close();
    return 0;
}

// The eight terminals charging the tables of `dpto` at once, each its share; the seconds from the
// go to the last one's end, or nothing when a terminal failed.
std::optional<double> pasada(Engine engine, bool cierra, int dpto)
{
    QTemporaryDir dir;
    const QString ya = dir.filePath(QStringLiteral("ya"));
    std::vector<std::unique_ptr<test::ProcesoHijo>> hijos;
    for (int k = 0; k < kTerminales; ++k) {
        test::VariablesHijo v = test::variablesConexion(sitio(engine).ajustes);
        v.emplaceBack(QByteArray("KUZ_CARGO_PAPEL"), QByteArray(cierra ? "close" : "floor"));
        v.emplaceBack(QByteArray("KUZ_CARGO_DPTO"), QByteArray::number(dpto));
        v.emplaceBack(QByteArray("KUZ_CARGO_TERMINAL"), QByteArray(QByteArray::number(k)));
        v.emplaceBack(QByteArray("KUZ_CARGO_YA"), QByteArray(ya.toUtf8()));
        hijos.push_back(std::make_unique<test::ProcesoHijo>(QStringList(), v));
    }
    bool ok = true;
    for (auto &h : hijos)
        ok = ok && h->esperaAviso(120000) == 'r';
    QElapsedTimer reloj;
    reloj.start();
    QFile(ya).open(QIODevice::WriteOnly);
    for (auto &h : hijos)
        ok = h->esperaAviso(600000) == 'f' && ok;
    const double s = reloj.nsecsElapsed() * 1e-9;
    for (auto &h : hijos)
        ok = h->espera() == 0 && ok;
    return ok ? std::optional(s) : std::nullopt;
}

// Close8 also charges DPar8's tables the Floor8 way right before its closes
// (paired_floor8_per_second, x_paired_floor8): the disk's speed, which sets both rates, moves
// far less over those seconds than between two runs.
void ochoTerminales(benchmark::State &state, Engine engine, bool cierra)
{
    if (!abre(state, engine))
        return;
    const int dpto = cierra ? DClose8 : DFloor8;
    if (!test::reponeMesasCobro(
            ConexionBD(), { { dpto, mesasDe(dpto) }, { DPar8, mesasDe(DPar8) } }, kHoy)) {
        state.SkipWithError(qPrintable(ConexionBD().lastError().describe()));
        return;
    }
    const int desde = test::siguienteTiquet(ConexionBD(), dpto);
    std::optional<double> suelo;
    for (auto _ : state) {
        if (cierra) {
            suelo = pasada(engine, false, DPar8);
            if (!suelo) {
                state.SkipWithError("a terminal failed (its error output says why)");
                break;
            }
        }
        const auto s = pasada(engine, cierra, dpto);
        if (!s) {
            state.SkipWithError("a terminal failed (its error output says why)");
            break;
        }
        state.SetIterationTime(*s);
        if (suelo) {
            const double porSegundo = mesasDe(DPar8) / *suelo;
            state.counters["paired_floor8_per_second"] = porSegundo;
            state.counters["x_paired_floor8"] = (mesasDe(dpto) / *s) / porSegundo;
        }
    }
    state.SetItemsProcessed(int64_t(mesasDe(dpto)));
    informa(state, ConexionBD(), dpto, desde);
    ConexionBD().close();
}

} // namespace

// Registered by hand for the names "Close/SQLite" and the like.
void registra()
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        for (const auto &[tipo, titulo] : { std::pair { Tipo::Floor, "Floor" },
                 std::pair { Tipo::FloorStaged, "FloorStaged" }, std::pair { Tipo::Close, "Close" },
                 std::pair { Tipo::ClosePrinted, "ClosePrinted" },
                 std::pair { Tipo::CloseVerifactu, "CloseVerifactu" },
                 std::pair { Tipo::OneTouch, "OneTouch" },
                 std::pair { Tipo::OneTouch200, "OneTouch200" } }) {
            const Tipo t = tipo;
            benchmark::RegisterBenchmark((std::string(titulo) + '/' + nombre).c_str(),
                [e, t](benchmark::State &state) { unaTerminal(state, e, t); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(
                    test::benchIteraciones(t == Tipo::OneTouch200 ? kCargasLargas : kCargas));
        }
        for (const bool cierra : { false, true })
            benchmark::RegisterBenchmark(
                (std::string(cierra ? "Close8" : "Floor8") + '/' + nombre).c_str(),
                [e, cierra](benchmark::State &state) { ochoTerminales(state, e, cierra); })
                ->Unit(benchmark::kMillisecond)
                ->UseManualTime()
                ->Iterations(1);
    }
}

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("KUZ_CARGO_PAPEL")) {
        QCoreApplication app(argc, argv);
        return terminalHija();
    }
    registra();
    // As test::ejecutaBenchmarks, with this program's own sites dropped while Qt is still up.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Inside the event loop, as a terminal's taps run: what a charge leaves to the thread's next
    // events waits for them, and each case processes them between its charges.
    QMetaObject::invokeMethod(
        &app,
        [] {
            benchmark::RunSpecifiedBenchmarks();
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    app.exec();
    benchmark::Shutdown();
    ConexionBD().close();
    sitios().clear();
    return 0;
}
