// The standard bill of an open table, from the reads to the spool file, against its floor: the
// least SQL the bill needs run bare (the numbering transaction: lines locked and read, the
// counter taken, the lines marked by ID, one grouped read of the lines with their products,
// commit; the department's VAT, and the pending cash slot the payments section stores after the
// commit) and a plain write of a bill-sized file. FloorLookups, the older floor, reads the groups
// alone and then each group's product in three single-row lookups (36 statements for 12
// groups), as the lines section once did. A reprint (the number kept, no counter taken)
// is measured too. SQLite always, PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB=<file>: the
// SQLite site is that file, made afresh and kept; KUZ_BENCH_DIR=<folder> keeps the spool folder
// with the last jobs and page bills.
// The site: 4 departments, 200 open tables of 20 lines in the billed department, a catalogue
// of 400 products, and the billed table of 40 lines in 12 groups (12 product/price pairs, units
// summed), printed on the department's ticket printer, a spool: route in a temporary folder.
// Target: the bill within 2 times its floor on each engine.
// Against the one-read floor, two runs of 3 interleaved repetitions at load 51 to 66 (the machine
// heavily shared: ratios only), PostgreSQL with fsync on: SQLite Bill 8.7 and 12.9 ms against
// Floor 11.8 and 12.8 ms (0.74, 1.01 x; CPU 4.9-5.3 ms against 2.9-3.1 ms, 1.6-1.8 x),
// PostgreSQL 16.5 and 12.9 ms against 13.3 and 12.6 ms (1.24, 1.02 x; CPU 3.7-5.6 ms against
// 1.6 ms). FloorLookups 9.5-11.5 ms on SQLite and 12.8-14.4 ms on PostgreSQL in the same runs
// (CPU 3.0-3.3 and 1.7-2.2 ms): under that load the wall times of the two floors are within the
// noise. Earlier, against FloorLookups:
// Measured on the 8-core machine under a load of about 8 (RelWithDebInfo, wall time, median of
// 3; CPU time in brackets): SQLite floor 10.6 ms (3.0), bill 17.1 ms (5.1, 1.6x), reprint
// 19.1 ms (5.1); PostgreSQL floor 17.6 ms (5.3), bill 21.3 ms (6.5, 1.2x), reprint 18.0 ms
// (7.0). The time beyond the floor is file work rather than SQL: the spool send writes, reads
// and deletes the print file and writes the job and its readable .txt.
// The page bill of the same table (PageBill, a spool: PDF of one A4 sheet, about 20 KB) is
// measured beside the same floor. Target: within 3 times the floor on each engine. The PDF is
// cairo's, with the tests' DejaVu faces (FONTCONFIG_FILE=tests/fonts.conf): each face (two here,
// plain and bold) embedded as a subset cut by cairo for each document, the texts measured
// through FreeType and placed glyph by glyph, the file written once in its reserved spool name.
// Measured on the 15-core machine under loads of 12 to 30 (CI build, wall time, median of 3; CPU
// time in brackets), over four runs: SQLite floor 3.8-12.4 ms, page bill 1.1-2.5x (CPU 2.0-3.2x);
// PostgreSQL floor 5.2-9.5 ms, page bill 1.4-2.4x (CPU 1.8-3.4x). The PDF writer of our own
// that cairo replaced measured 1.8-2.7x and 2.3-2.6x in the same runs: under that load the two are
// within the noise, and cairo costs about 1 ms of CPU more a bill (its subsetting and deflating).
// The rest beyond the thermal bill is the drawing and the file; the numbering transaction and the
// bill model's reads are as in the thermal bill.
// The service bill of the same table (ServiceBill, its printer written "device;port") is
// measured beside the same floor. Target: within 2 times the floor on each engine.
// Measured again, 2 Jan 2027, two runs of 3 interleaved repetitions at load 5.7 to 5.4 and 3.2
// to 4.2 (PostgreSQL local on a disk, fsync on; each repetition over the floor's of the same
// rank): Bill 1.83, 2.15, 2.00 and 1.99, 1.78, 1.81 x Floor on SQLite, 2.49, 2.60, 2.90 and 3.08,
// 3.11, 2.61 x on PostgreSQL (Floor 3.0-3.3 ms): the 2 x missed on PostgreSQL. Its statement log
// showed every first bill numbering the table twice: the relaxed transaction read, numbered and
// marked the lines, found a number taken, rolled it all back and did it again in a plain one.
// The relaxed one now waits for the disk at its commit on PostgreSQL once a number is taken, and
// on SQLite stops before writing anything. After, two runs at load 21 to 14 and 14 to 19: Bill
// 1.72, 1.63, 1.38 and 1.50, 1.33, 1.44 x on SQLite, 2.31, 2.32, 1.95 and 1.69, 1.57, 1.68 x on
// PostgreSQL. Still over 2 x at the lower load on PostgreSQL: what is left over the floor is the
// lines section's three single-row product reads a group (Descripcion, NoImprimir,
// ResaltaTicket: 36 round trips for 12 groups), which the floor's one grouped read makes once.
// The bill now reads the table's products once, by its lines' keys, and answers those lookups
// from them. Three runs of 3 interleaved repetitions, each alternated with the build before it,
// at load 2.3 to 1.1 (PostgreSQL local on a disk, fsync on; each repetition over the floor's of
// the same rank): Bill 1.69, 1.70, 1.50; 1.27, 1.53, 1.57; 1.46, 1.26, 1.39 x Floor on
// PostgreSQL (4.2-5.4 ms against 2.6-3.9 ms), where the build before made 2.22, 2.17, 2.45;
// 2.08, 2.28, 2.84; 2.59, 2.32, 2.12 x (6.0-7.6 ms); on SQLite 1.41-1.73 x against 1.40-1.58 x
// (Bill 3.2-3.9 ms and 3.4-4.0 ms, Floor 2.2-2.6 ms). Reading the products as each product of
// the catalogue tested against the table had cost about 1.5 ms of CPU on SQLite. What is left
// over the floor on PostgreSQL (its statement log: 23 statements a bill against 9) is the
// printer and its profile, the products' read, the department's header and payment-method
// columns read one at a time, the translations' check of Idiomas asked three times, and the
// relaxed transactions' settings.

#include "data/lookups/FormasPago.h"
#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/DivisionLaser.h"
#include "printing/bill/ImprimePreticket.h"
#include "printing/bill/PrefacturaLaser.h"
#include "printing/bill/PreticketComidaBebida.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/PreticketLaser.h"
#include "printing/bill/PreticketLaserCundro.h"
#include "printing/bill/PreticketNuevo.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/bill/ReciboTexto.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 4;
constexpr int kDepartamento = 1;
constexpr int kMesas = 200;
constexpr int kProductos = 400;
constexpr int kLineas = 40;
constexpr int kGrupos = 12;
constexpr int kCamarero = 4;
const QString kMesa = QStringLiteral("500");
const QString kImpresora = QStringLiteral("Impresora Tickets");
const QDate kHoy(2026, 12, 18);
// Jobs kept in the spool folder before it is emptied (outside the timing).
constexpr int kLote = 200;

// Group g: product 1 + g of family 1 + g % 10, at a price of its own.
int categoria(int g)
{
    return 1 + (1 + g) % 10;
}

Importe precio(int g)
{
    return Importe::fromUnits(1000 + g * 12300); // 0.10, 1.33, 2.56 ...
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos)
        && db.exec(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR', IdCodIVA = 1, "
                                  "IVA = 10, Tiquet = 1, Impresora1 = ?"),
                 { kImpresora })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (?, "
                                  "'Begoña')"),
                 { kCamarero })
               .ok()
        // The generic ESC/POS profile of a receipt printer.
        && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                  "Copias, Lineas, Inicializar, Tamaño, Apertura, Corte, "
                                  "Cabecera1, Cabecera2, Cabecera3, Negrilla_ON, Negrilla_OFF, "
                                  "TextoGracias) VALUES (?, ?, 1, 0, 'CHR(27) & CHR(64)', "
                                  "'Chr(27) + \"!\" + Chr(~)', 'CHR(27) & \"p\" & CHR(0) & "
                                  "CHR(25) & CHR(250)', 'CHR(29) & \"V\" & CHR(66) & CHR(0)', "
                                  "'\"Restaurante La Marisquería\"', '\"Calle Mayor 1, 28013 "
                                  "Madrid\"', '\"NIF B00000000\"', 'CHR(27) & \"E\" & CHR(1)', "
                                  "'CHR(27) & \"E\" & CHR(0)', 'Gracias por su visita')"),
                 { kDepartamento, kImpresora })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo, CopiasImp, ImprimePieTicket, "
                                  "NoAbrirCajonManual) VALUES (?, 1, 'Efectivo', 0, 1, 1, 0)"),
                 { kDepartamento })
               .ok();
    test::InsercionLote categorias(
        db, QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "), 2);
    for (int c = 1; c <= 10 && ok; ++c)
        ok = categorias.fila({ c, QStringLiteral("Familia %1").arg(c) });
    ok = ok && categorias.vacia();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "NoImprimir, ResaltaTicket) VALUES "),
        6);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila({ 1 + p % 10, p, QStringLiteral("Artículo de la carta %1").arg(p),
            Importe::fromUnits(15000 + p * 100).toVariant(), 0, 0 });
    ok = ok && productos.vacia();
    ok = ok
        && test::insertaMesasAbiertas(
            db, kDepartamentos, kDepartamento, kMesas, QStringLiteral("300"), kHoy);
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, Edo, N_Tiquet, Albaran, Camarero, "
                       "Fecha, Hora, IDKuz, Moneda, Tarifa, TipoCargo, Imp0, Fp0) VALUES "),
        20);
    for (int s = 1; s <= kLineas && ok; ++s) {
        const int g = (s - 1) % kGrupos;
        ok = tira.fila({ kDepartamento, kMesa, s, 4, categoria(g), 1 + g, 1 + s % 3,
            precio(g).toVariant(), QStringLiteral("Abierta"), 0, 0, 1, kHoy,
            QTime(21, 0).addSecs(s * 30), QStringLiteral("1"), QStringLiteral("EUR"),
            QStringLiteral("N"), QStringLiteral("A"), Importe().toVariant(), 0 });
    }
    ok = ok && tira.vacia();
    ok = ok && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

using Carpeta = test::CarpetaSpool;
// Any dialog is a failure of the run: the bill opens none when all is set.
QStringList &avisos()
{
    return test::avisosBench();
}

// The department's ticket printer as the site was made: the cases that rename it or give it a
// page length leave it so, and the cases run in any order.
bool impresoraInicial(Db &db)
{
    return db.exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                  "IdDepartamento = ?"),
                 { kImpresora, kDepartamento })
               .ok()
        && db.exec(QStringLiteral("UPDATE Impresoras SET Impresora = ?, Lineas = 0 WHERE "
                                  "IdCodigoImpresora = ?"),
                 { kImpresora, kDepartamento })
               .ok();
}

bool abre(benchmark::State &state, Engine engine, Carpeta &carpeta)
{
    if (!test::abreTerminalImpresion(state, engine, QStringLiteral("cuenta"), llena, carpeta,
            QDateTime(kHoy, QTime(23, 59, 30))))
        return false;
    if (!impresoraInicial(ConexionBD())) {
        state.SkipWithError("the site's printer could not be set back");
        return false;
    }
    return true;
}

void cierra()
{
    test::cierraTerminalImpresion();
}

// The table open and unnumbered again, as before its first bill.
bool reabre(Db &db)
{
    return db
        .exec(QStringLiteral("UPDATE TiraAbierta SET N_Tiquet = 0, Albaran = 0, Edo = 'Abierta', "
                             "Camarero = 1, Imp0 = ?, Fp0 = 0 WHERE Departamento = ? AND Mesa = ?"),
            { Importe().toVariant(), kDepartamento, kMesa })
        .ok();
}

printing::bill::Preticket cuenta()
{
    printing::bill::Preticket p;
    p.nDpto = kDepartamento;
    p.cCodMesa = kMesa;
    p.nCodCamarero = kCamarero;
    p.venta.codDpto = kDepartamento;
    return p;
}

// One bill; false, with the run skipped, when it failed or asked anything.
bool imprime(benchmark::State &state)
{
    printing::bill::Preticket p = cuenta();
    const Status st = printing::bill::ImprimePreticketEstandar(p);
    if (!st.ok() || p.nNumeroTiquet <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(qPrintable(
            st.ok() ? QStringLiteral("the bill asked: ") + avisos().join(u'|') : st.error()));
        return false;
    }
    return true;
}

// The bill printed and its job checked: 12 grouped lines, the footer.
bool compruebaTrabajo(benchmark::State &state, const Carpeta &carpeta, QByteArray *bytes = nullptr)
{
    const QDir d(carpeta.cola());
    const QStringList jobs = d.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    if (jobs.isEmpty()) {
        state.SkipWithError("no job in the spool folder");
        return false;
    }
    QFile f(d.filePath(jobs.last()));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the job could not be read");
        return false;
    }
    const QByteArray job = f.readAll();
    // "Artículo" in CP850: 0xA1 for the accent.
    if (job.count("Art\xa1"
                  "culo de la carta")
            != kGrupos
        || !job.contains("IVA incluido")) {
        state.SkipWithError("the job is not the table's bill");
        return false;
    }
    state.counters["bytes"] = double(job.size());
    if (bytes)
        *bytes = job;
    return true;
}

// The first bill of the table: numbered, marked pending, written and spooled.
void cuentaPrimera(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    bool ok = reabre(db);
    for (auto _ : state) {
        if (!ok || !imprime(state))
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (ok && imprime(state))
        compruebaTrabajo(state, carpeta);
    cierra();
}

// A second bill of the same table: its number kept, no counter taken.
void cuentaReimpresion(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    if (!reabre(db) || !imprime(state))
        return cierra();
    const QVariant antes = db.scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                    "IdDepartamento = ?"),
                                 { kDepartamento })
                               .value();
    for (auto _ : state) {
        if (!imprime(state))
            break;
        carpeta.cuenta(state);
    }
    const QVariant despues = db.scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE "
                                                      "IdDepartamento = ?"),
                                   { kDepartamento })
                                 .value();
    if (antes != despues)
        state.SkipWithError("a reprint took a number");
    else
        compruebaTrabajo(state, carpeta);
    cierra();
}

// The first print of the table by `una`, each time from the table reopened, in a euro
// department with the default switches; `comprueba` looks at the last job.
void primeras(benchmark::State &state, Engine engine, bool (*una)(benchmark::State &),
    void (*comprueba)(benchmark::State &, const Carpeta &), bool (*prepara)(Db &) = nullptr)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    cMonedaDpto = QStringLiteral("EUR");
    Db &db = ConexionBD();
    bool ok = (!prepara || prepara(db)) && reabre(db);
    for (auto _ : state) {
        if (!ok || !una(state))
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (ok && una(state))
        comprueba(state, carpeta);
    cierra();
}

// The department's ticket printer and its profile named as "device;port".
bool impresoraConPuerto(Db &db)
{
    const QString cadena = kImpresora + QStringLiteral(";LPT1");
    return db.exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE "
                                  "IdDepartamento = ?"),
                 { cadena, kDepartamento })
               .ok()
        && db.exec(
                 QStringLiteral("UPDATE Impresoras SET Impresora = ? WHERE IdCodigoImpresora = ?"),
                 { cadena, kDepartamento })
               .ok();
}

// The last job of the spool, or nothing.
QByteArray ultimoTrabajo(const Carpeta &carpeta)
{
    const QDir d(carpeta.cola());
    const QStringList jobs = d.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    QFile f(jobs.isEmpty() ? QString() : d.filePath(jobs.last()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One compact bill of the table: numbered, marked pending, written and spooled.
bool preticketUno(benchmark::State &state)
{
    printing::bill::PreticketComprimido p;
    p.nDpto = kDepartamento;
    p.cCodMesa = kMesa;
    p.nCodCamarero = kCamarero;
    p.venta.codDpto = kDepartamento;
    p.llamador = printing::bill::Llamador::Otro;
    const Status st = printing::bill::ImprimePreTicket(p);
    if (!st.ok() || p.nTiquetPreticket <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(qPrintable(
            st.ok() ? QStringLiteral("the bill asked: ") + avisos().join(u'|') : st.error()));
        return false;
    }
    return true;
}

void compruebaPreticket(benchmark::State &state, const Carpeta &carpeta)
{
    const QByteArray job = ultimoTrabajo(carpeta);
    if (job.count("Art\xa1"
                  "culo de la carta")
            != kGrupos
        || !job.contains(QByteArray(35, '\xC4')))
        state.SkipWithError("the job is not the table's compact bill");
    else
        state.counters["bytes"] = double(job.size());
}

// The first compact bill of the table.
void preticket(benchmark::State &state, Engine engine)
{
    primeras(state, engine, preticketUno, compruebaPreticket);
}

// One print of the table by `imprime` over the payment-only ticket's state; false, with the
// run skipped, when it failed or asked.
bool soloPagoCon(benchmark::State &state, Status (*imprime)(printing::bill::PreticketSoloPago &))
{
    printing::bill::PreticketSoloPago p;
    p.nDpto = kDepartamento;
    p.cCodMesa = kMesa;
    p.nCodCamarero = kCamarero;
    p.venta.codDpto = kDepartamento;
    p.llamador = printing::bill::Llamador::Otro;
    const Status st = imprime(p);
    if (!st.ok() || p.nTiquet <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(qPrintable(
            st.ok() ? QStringLiteral("the ticket asked: ") + avisos().join(u'|') : st.error()));
        return false;
    }
    return true;
}

// One payment-only ticket of the table.
bool soloPagoUna(benchmark::State &state)
{
    return soloPagoCon(state, &printing::bill::ImprimeTicketSoloPago);
}

// The last job of the spool: the 52-column ticket, with its grouped lines on a first print
// and none on a copy.
void compruebaSoloPago(benchmark::State &state, const Carpeta &carpeta, bool copia)
{
    const QByteArray job = ultimoTrabajo(carpeta);
    if (job.count("Art\xa1"
                  "culo de la carta")
            != (copia ? 0 : kGrupos)
        || !job.contains(QByteArray(52, '\xC4')))
        state.SkipWithError("the job is not the table's payment-only ticket");
    else
        state.counters["bytes"] = double(job.size());
}

void compruebaPrimerSoloPago(benchmark::State &state, const Carpeta &carpeta)
{
    compruebaSoloPago(state, carpeta, false);
}

// The first payment-only ticket of the table: numbered, marked pending, written and spooled.
void soloPago(benchmark::State &state, Engine engine)
{
    primeras(state, engine, soloPagoUna, compruebaPrimerSoloPago);
}

// One food and drink bill of the table.
bool comidaBebidaUna(benchmark::State &state)
{
    return soloPagoCon(state, &printing::bill::ImprimePreticketComidaBebida);
}

// Half the catalogue food, half drink: the table's groups fall in both types.
bool comidaYBebida(Db &db)
{
    return db.exec(QStringLiteral("UPDATE Productos SET Tipo = MOD(IdProducto, 2)")).ok();
}

// The last job: the 53-column bill, its grouped lines and both subtotals.
void compruebaComidaBebida(benchmark::State &state, const Carpeta &carpeta)
{
    const QByteArray job = ultimoTrabajo(carpeta);
    if (job.count("Art\xa1"
                  "culo de la carta")
            != kGrupos
        || !job.contains(QByteArray(53, '\xC4')) || !job.contains("SubTotal Comida:")
        || !job.contains("SubTotal Bebida:"))
        state.SkipWithError("the job is not the table's food and drink bill");
    else
        state.counters["bytes"] = double(job.size());
}

// The first food and drink bill of the table: numbered, marked pending, written and spooled.
void comidaBebida(benchmark::State &state, Engine engine)
{
    primeras(state, engine, comidaBebidaUna, compruebaComidaBebida, comidaYBebida);
}

// Its copy while a charge closes the billed table: read from the close's staging copy, its
// number kept, the payment lines in full among empty lines.
void soloPagoCopia(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    cMonedaDpto = QStringLiteral("EUR");
    Db &db = ConexionBD();
    if (!reabre(db) || !soloPagoUna(state))
        return cierra();
    if (!data::stageTable(db, kDepartamento, kMesa).ok()) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return cierra();
    }
    lLeeDeTemporal = true;
    lCopiaPreticket = true;
    for (auto _ : state) {
        if (!soloPagoUna(state))
            break;
        carpeta.cuenta(state);
    }
    compruebaSoloPago(state, carpeta, true);
    lLeeDeTemporal = false;
    lCopiaPreticket = false;
    (void)data::vaciaStaging(db);
    cierra();
}

// The last job of the spool: one of the receipt skeleton's, with the table's grouped lines
// and `marca`.
void compruebaRecibo(benchmark::State &state, const Carpeta &carpeta, const QByteArray &marca)
{
    const QDir d(carpeta.cola());
    const QStringList jobs = d.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    QFile f(jobs.isEmpty() ? QString() : d.filePath(jobs.last()));
    const QByteArray job = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (job.count("Art\xa1"
                  "culo de la carta")
            != kGrupos
        || !job.contains(marca))
        state.SkipWithError("the job is not the table's receipt");
    else
        state.counters["bytes"] = double(job.size());
}

// A receipt of the skeleton run `veces` times over the table (each a print of its own);
// false, with the run skipped, when one failed or asked.
template <typename Imprime> bool recibos(benchmark::State &state, int veces, Imprime imprime)
{
    for (int i = 0; i < veces; ++i) {
        printing::bill::ReciboTexto p;
        p.nDpto = kDepartamento;
        p.cCodMesa = kMesa;
        p.nCodCamarero = kCamarero;
        p.venta.codDpto = kDepartamento;
        p.llamador = printing::bill::Llamador::Otro;
        const Status st = imprime(p);
        if (!st.ok() || p.nNumeroTiquet <= 0 || !avisos().isEmpty()) {
            state.SkipWithError(
                qPrintable(st.ok() ? QStringLiteral("the receipt asked: ") + avisos().join(u'|')
                                   : st.error()));
            return false;
        }
    }
    return true;
}

// `veces` receipts per iteration from a fresh table: numbered and marked pending by the first,
// written and spooled; the last job checked for `marca`.
template <typename Imprime>
void recibo(
    benchmark::State &state, Engine engine, int veces, const QByteArray &marca, Imprime imprime)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    cMonedaDpto = QStringLiteral("EUR");
    Db &db = ConexionBD();
    bool ok = reabre(db);
    for (auto _ : state) {
        if (!ok || !recibos(state, veces, imprime))
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (ok && recibos(state, veces, imprime))
        compruebaRecibo(state, carpeta, marca);
    cierra();
}

// One press of the split dialog's print key for three parts.
void division(benchmark::State &state, Engine engine)
{
    recibo(state, engine, 3, "Particion Factura", [](printing::bill::ReciboTexto &p) {
        return printing::bill::ImprimeDivision(p, Importe::fromUnits(100 * Importe::kEscala));
    });
}

// The first narrow payment-only ticket of the table.
void soloPagoMicros(benchmark::State &state, Engine engine)
{
    recibo(state, engine, 1, "\r\n" + QByteArray(33, '_') + "\r\n",
        [](printing::bill::ReciboTexto &p) {
            return printing::bill::ImprimeTicketSoloPagoMicros(p);
        });
}

// The first page bill of the table, the department's ticket printer named as "device;port":
// numbered, marked pending, drawn and ended as a spool: PDF (kept under KUZ_BENCH_DIR).
void paginaCuenta(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    cMonedaDpto = QStringLiteral("EUR");
    Db &db = ConexionBD();
    bool ok = impresoraConPuerto(db);
    const auto una = [&] {
        printing::bill::LlamadaPreticketNuevo ll;
        ll.IdDepartamento = kDepartamento;
        ll.Mesa = kMesa;
        ll.Camarero = kCamarero;
        ll.origen = printing::bill::Llamador::Otro;
        ll.venta.codDpto = kDepartamento;
        const Status st = printing::bill::ImprimePreTicketNuevo(ll);
        if (!st.ok() || nTiquetActual <= 0 || !avisos().isEmpty()) {
            state.SkipWithError(qPrintable(
                st.ok() ? QStringLiteral("the bill asked: ") + avisos().join(u'|') : st.error()));
            return false;
        }
        return true;
    };
    ok = ok && reabre(db);
    for (auto _ : state) {
        if (!ok || !una())
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (ok && una()) {
        const QDir d(carpeta.cola());
        const QFileInfoList pdfs
            = d.entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
        if (pdfs.isEmpty() || pdfs.last().size() == 0)
            state.SkipWithError("no page bill in the spool folder");
        else
            state.counters["bytes"] = double(pdfs.last().size());
    }
    cierra();
}

// The service bill of the same table on its printer written "device;port" (ServiceBill).
void cuentaServicio(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    cMonedaDpto = QStringLiteral("EUR");
    Db &db = ConexionBD();
    bool ok = impresoraConPuerto(db);
    const auto una = [&] {
        printing::bill::PreticketServicio p;
        p.nDpto = kDepartamento;
        p.cCodMesa = kMesa;
        p.nCodCamarero = kCamarero;
        p.venta.codDpto = kDepartamento;
        p.llamador = printing::bill::Llamador::Otro;
        const Status st = printing::bill::ImprimePreticketServicio(p);
        if (!st.ok() || p.nNumeroTiquet <= 0 || !avisos().isEmpty()) {
            state.SkipWithError(qPrintable(
                st.ok() ? QStringLiteral("the bill asked: ") + avisos().join(u'|') : st.error()));
            return false;
        }
        return true;
    };
    ok = ok && reabre(db);
    for (auto _ : state) {
        if (!ok || !una())
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (ok && una()) {
        const QByteArray job = ultimoTrabajo(carpeta);
        if (job.count("Art\xa1"
                      "culo de la carta")
                != kGrupos
            || !job.contains("\r\n" + QByteArray(53, '\xC4') + "\r\n"))
            state.SkipWithError("the job is not the table's service bill");
        else
            state.counters["bytes"] = double(job.size());
    }
    cierra();
}

BENCHMARK_CAPTURE(cuentaServicio, ServiceBill_40x12_SQLite, Engine::SQLite)
    ->Name("ServiceBill/40x12/SQLite")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(cuentaServicio, ServiceBill_40x12_PostgreSQL, Engine::PostgreSQL)
    ->Name("ServiceBill/40x12/PostgreSQL")
    ->Unit(benchmark::kMicrosecond);
// One page-printer bill of the table on the department's ticket printer (plain name), in the
// layout `imprime`.
template <Status (*imprime)(printing::bill::LlamadaPreticketLaser &)
    = &printing::bill::ImprimePreticketLaser>
bool laserUna(benchmark::State &state)
{
    printing::bill::LlamadaPreticketLaser ll;
    ll.IdDepartamento = kDepartamento;
    ll.Mesa = kMesa;
    ll.Camarero = kCamarero;
    ll.origen = printing::bill::Llamador::Otro;
    ll.venta.codDpto = kDepartamento;
    const Status st = imprime(ll);
    if (!st.ok() || nTiquetActual <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(qPrintable(
            st.ok() ? QStringLiteral("the bill asked: ") + avisos().join(u'|') : st.error()));
        return false;
    }
    return true;
}

// The last PDF of the spool, not empty.
void compruebaPdf(benchmark::State &state, const Carpeta &carpeta)
{
    const QFileInfoList pdfs
        = QDir(carpeta.cola()).entryInfoList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    if (pdfs.isEmpty() || pdfs.last().size() == 0)
        state.SkipWithError("no page-printer bill in the spool folder");
    else
        state.counters["bytes"] = double(pdfs.last().size());
}

// The first page-printer bill of the table: numbered once, marked pending, drawn and ended as
// a spool: PDF (kept under KUZ_BENCH_DIR).
void laserCuenta(benchmark::State &state, Engine engine)
{
    primeras(state, engine, laserUna<>, compruebaPdf);
}

// The same first bill on pre-printed stationery, in each of its two styles.
void cundroCuenta(benchmark::State &state, Engine engine)
{
    primeras(state, engine, laserUna<&printing::bill::ImprimePreticketLaserCundro>, compruebaPdf);
}

void voskelCuenta(benchmark::State &state, Engine engine)
{
    primeras(state, engine, laserUna<&printing::bill::ImprimePreticketLaserVoskel>, compruebaPdf);
}

QString marcadores(qsizetype n)
{
    return QStringLiteral("?") + QStringLiteral(", ?").repeated(n - 1);
}

// The bill's SQL bare, then a plain write of the bill's bytes to a new file. The floor reads the
// groups with their products in the grouped read itself; with `porLinea` (the older floor) the
// grouped read is the path's and each group's product is looked up as the lines section once
// did, three statements a group.
void suelo(benchmark::State &state, Engine engine, bool porLinea)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    // A bill's bytes, for the write.
    QByteArray job;
    if (!reabre(db) || !imprime(state) || !compruebaTrabajo(state, carpeta, &job))
        return cierra();
    carpeta.vacia();
    bool ok = reabre(db);
    const QString bloqueo
        = engine == Engine::PostgreSQL ? QStringLiteral(" FOR UPDATE") : QString();
    const QString claves = QStringLiteral("Departamento, Mesa, \"Desc\", Categoria, Codigo, "
                                          "Importe, TipoCargo, NoImprimir, NoAplicaDto, "
                                          "MotivoInvitacion");
    const QString gruposSolos
        = QStringLiteral("SELECT MIN(Secuencia) AS PrimeroDeSecuencia, Departamento, Mesa, "
                         "\"Desc\", Categoria, Codigo, SUM(Unidades) AS SumaDeUnidades, Importe, "
                         "TipoCargo, NoImprimir, NoAplicaDto, MotivoInvitacion FROM TiraAbierta "
                         "WHERE Departamento = ? AND Mesa = ? AND ID IN (%1) GROUP BY ")
        + claves + QStringLiteral(" ORDER BY 1, MIN(Secuencia)");
    // One product a group: its columns as aggregates of the group.
    const QString gruposConProductos = QStringLiteral(
        "SELECT MIN(t.Secuencia) AS PrimeroDeSecuencia, t.Departamento, t.Mesa, t.\"Desc\", "
        "t.Categoria, t.Codigo, SUM(t.Unidades) AS SumaDeUnidades, t.Importe, t.TipoCargo, "
        "t.NoImprimir, t.NoAplicaDto, t.MotivoInvitacion, MIN(p.Descripcion) AS Descripcion, "
        "MIN(p.NoImprimir) AS ProductoNoImprimir, MIN(p.ResaltaTicket) AS ResaltaTicket FROM "
        "TiraAbierta t LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = "
        "t.Codigo WHERE t.Departamento = ? AND t.Mesa = ? AND t.ID IN (%1) GROUP BY "
        "t.Departamento, "
        "t.Mesa, t.\"Desc\", t.Categoria, t.Codigo, t.Importe, t.TipoCargo, t.NoImprimir, "
        "t.NoAplicaDto, t.MotivoInvitacion ORDER BY 1, MIN(t.Secuencia)");
    const QString base = carpeta.cola() + u'/';
    QDir().mkpath(carpeta.cola());
    int n = 0;
    for (auto _ : state) {
        if (!ok)
            break;
        ok = [&] {
            Transaction t(db);
            if (!t.active())
                return false;
            auto filas = db.query(QStringLiteral("SELECT * FROM TiraAbierta WHERE "
                                                 "Departamento = ? AND Mesa = ? ORDER BY "
                                                 "Secuencia, ID")
                    + bloqueo,
                { kDepartamento, kMesa });
            if (!filas.ok() || filas->size() != kLineas)
                return false;
            auto numero = db.scalar(
                QStringLiteral("UPDATE Departamentos SET Tiquet = CASE WHEN COALESCE(Tiquet, 0) "
                               "< 1 THEN 2 ELSE Tiquet + 1 END WHERE IdDepartamento = ? "
                               "RETURNING Tiquet - 1"),
                { kDepartamento });
            if (!numero.ok())
                return false;
            QVariantList marca = { kCamarero, 0, *numero };
            QVariantList ids;
            for (const QSqlRecord &f : *filas)
                ids << f.value(QStringLiteral("ID"));
            marca += ids;
            if (!db.exec(QStringLiteral("UPDATE TiraAbierta SET Camarero = ?, Edo = "
                                        "'Pendiente', Albaran = ?, N_Tiquet = ? WHERE ID IN (%1)")
                             .arg(marcadores(ids.size())),
                       marca)
                     .ok())
                return false;
            auto grupos = db.query(porLinea ? gruposSolos.arg(marcadores(ids.size()))
                                            : gruposConProductos.arg(marcadores(ids.size())),
                QVariantList { kDepartamento, kMesa } + ids);
            if (!grupos.ok() || grupos->size() != kGrupos || !t.commit().ok())
                return false;
            if (!db.first(QStringLiteral("SELECT IdCodIVA, IVA FROM Departamentos WHERE "
                                         "IdDepartamento = ? LIMIT 1"),
                       { kDepartamento })
                     .ok())
                return false;
            for (const QSqlRecord &g : *grupos) {
                if (!porLinea)
                    break;
                const QVariantList clave = { g.value(4), g.value(5) };
                for (const char *col : { "Descripcion", "NoImprimir", "ResaltaTicket" })
                    if (!db.first(QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? "
                                                 "AND IdProducto = ? LIMIT 1")
                                      .arg(QLatin1String(col)),
                               clave)
                             .ok())
                        return false;
            }
            // The table's pending cash slot, which the bill stores after the numbering commits.
            auto efectivo = data::FormaPagoEfectivo(kDepartamento);
            if (!efectivo.ok()
                || !db.exec(QStringLiteral("UPDATE TiraAbierta SET Imp0 = ?, Imp1 = ?, Imp2 = ?, "
                                           "Imp3 = ?, Imp4 = ?, Fp0 = ?, Edo = ? WHERE "
                                           "Departamento = ? AND Mesa = ?"),
                          { Importe::fromUnits(1).toVariant(), Importe().toVariant(),
                              Importe().toVariant(), Importe().toVariant(), Importe().toVariant(),
                              *efectivo, QStringLiteral("Pendiente"), kDepartamento, kMesa })
                        .ok())
                return false;
            QFile f(base + QStringLiteral("%1-Orbanza.prn").arg(++n, 6, 10, QLatin1Char('0')));
            return f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(job) == job.size();
        }();
        if (!ok)
            break;
        carpeta.cuenta(state);
        state.PauseTiming();
        ok = reabre(db);
        state.ResumeTiming();
    }
    if (!ok)
        state.SkipWithError(qPrintable(db.lastError().describe()));
    cierra();
}

void sueloUnaLectura(benchmark::State &state, Engine engine)
{
    suelo(state, engine, false);
}

void sueloPorLinea(benchmark::State &state, Engine engine)
{
    suelo(state, engine, true);
}

} // namespace

#define KUZ_CUENTA_BENCH(engine)                                                                   \
    BENCHMARK_CAPTURE(sueloUnaLectura, Floor_40x12_##engine, Engine::engine)                       \
        ->Name("Floor/40x12/" #engine)                                                             \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(sueloPorLinea, FloorLookups_40x12_##engine, Engine::engine)                  \
        ->Name("FloorLookups/40x12/" #engine)                                                      \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(cuentaPrimera, Bill_40x12_##engine, Engine::engine)                          \
        ->Name("Bill/40x12/" #engine)                                                              \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(cuentaReimpresion, Reprint_40x12_##engine, Engine::engine)                   \
        ->Name("Reprint/40x12/" #engine)                                                           \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(preticket, PreTicket_40x12_##engine, Engine::engine)                         \
        ->Name("PreTicket/40x12/" #engine)                                                         \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(paginaCuenta, PageBill_40x12_##engine, Engine::engine)                       \
        ->Name("PageBill/40x12/" #engine)                                                          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(laserCuenta, LaserBill_40x12_##engine, Engine::engine)                       \
        ->Name("LaserBill/40x12/" #engine)                                                         \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(cundroCuenta, CundroBill_40x12_##engine, Engine::engine)                     \
        ->Name("CundroBill/40x12/" #engine)                                                        \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(voskelCuenta, VoskelBill_40x12_##engine, Engine::engine)                     \
        ->Name("VoskelBill/40x12/" #engine)                                                        \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(soloPago, SoloPago_40x12_##engine, Engine::engine)                           \
        ->Name("SoloPago/40x12/" #engine)                                                          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(soloPagoCopia, SoloPagoCopia_40x12_##engine, Engine::engine)                 \
        ->Name("SoloPagoCopia/40x12/" #engine)                                                     \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(division, Division_40x12_##engine, Engine::engine)                           \
        ->Name("Division/40x12/" #engine)                                                          \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(soloPagoMicros, SoloPagoMicros_40x12_##engine, Engine::engine)               \
        ->Name("SoloPagoMicros/40x12/" #engine)                                                    \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(comidaBebida, FoodDrinkBill_40x12_##engine, Engine::engine)                  \
        ->Name("FoodDrinkBill/40x12/" #engine)                                                     \
        ->Unit(benchmark::kMicrosecond);

KUZ_CUENTA_BENCH(SQLite)
KUZ_CUENTA_BENCH(PostgreSQL)

// The split bill of one part on the page printer, once per print key: numbered and marked
// pending by the first print of the fresh table, drawn and ended as a spool: PDF (kept under
// KUZ_BENCH_DIR), beside the floor of the same run.
namespace {

bool divisionLaserUna(benchmark::State &state)
{
    printing::bill::ReciboLaser p;
    p.nDpto = kDepartamento;
    p.cCodMesa = kMesa;
    p.nCodCamarero = kCamarero;
    p.venta.codDpto = kDepartamento;
    p.llamador = printing::bill::Llamador::Otro;
    const Status st
        = printing::bill::ImprimeDivisionLaser(p, Importe::fromUnits(100 * Importe::kEscala));
    if (!st.ok() || p.nNumeroTiquet <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(qPrintable(
            st.ok() ? QStringLiteral("the split bill asked: ") + avisos().join(u'|') : st.error()));
        return false;
    }
    return true;
}

// One page pre-invoice of the table, as the pre-invoice dialog prints it.
bool prefacturaUna(benchmark::State &state)
{
    printing::bill::LlamadaPrefacturaLaser ll;
    ll.IdDepartamento = kDepartamento;
    ll.Mesa = kMesa;
    ll.Camarero = kCamarero;
    ll.origen = printing::bill::Llamador::Otro;
    ll.venta.codDpto = kDepartamento;
    const Status st = printing::bill::ImprimePrefacturaLaser(ll);
    if (!st.ok() || nTiquetActual <= 0 || !avisos().isEmpty()) {
        state.SkipWithError(
            qPrintable(st.ok() ? QStringLiteral("the pre-invoice asked: ") + avisos().join(u'|')
                               : st.error()));
        return false;
    }
    return true;
}

// The profile gets a page length, as a page printer's has.
bool conLongitud(Db &db)
{
    return db
        .exec(QStringLiteral("UPDATE Impresoras SET Lineas = 60 WHERE IdCodigoImpresora = ?"),
            { kDepartamento })
        .ok();
}

void divisionLaser(benchmark::State &state, Engine engine)
{
    primeras(state, engine, divisionLaserUna, compruebaPdf, conLongitud);
}

// The first page pre-invoice of the table: numbered once, marked pending, drawn and ended as a
// spool: PDF (kept under KUZ_BENCH_DIR).
void prefacturaLaser(benchmark::State &state, Engine engine)
{
    primeras(state, engine, prefacturaUna, compruebaPdf);
}

} // namespace

BENCHMARK_CAPTURE(divisionLaser, LaserSplit_40x12_SQLite, Engine::SQLite)
    ->Name("LaserSplit/40x12/SQLite")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(divisionLaser, LaserSplit_40x12_PostgreSQL, Engine::PostgreSQL)
    ->Name("LaserSplit/40x12/PostgreSQL")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(prefacturaLaser, LaserPreInvoice_40x12_SQLite, Engine::SQLite)
    ->Name("LaserPreInvoice/40x12/SQLite")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(prefacturaLaser, LaserPreInvoice_40x12_PostgreSQL, Engine::PostgreSQL)
    ->Name("LaserPreInvoice/40x12/PostgreSQL")
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true, true);
}
