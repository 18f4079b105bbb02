// The paid tickets of a closed document, against their floor: PaidTicket (the thermal ticket
// composed and sent to a spool: route), ClosedTicket (the page ticket drawn on the recording
// device), CompactTicket (the 35-column ticket of the same document, every row on its line, sent
// to the spool) and Floor (the document's two reads alone: its rows and its grouped lines, plain
// SQL). SQLite always, PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB=<file>: the SQLite site
// is that file, made afresh and kept; KUZ_BENCH_DIR=<folder> keeps the spool and the last
// CompactTicket job of each engine.
// The site: 4 departments, a business day of 300 closed tickets of 20 lines in the printed
// department, a catalogue of 400 products, and the printed ticket of 20 lines in 10 groups,
// paid in two slots (card 10,00 and cash the rest), VAT 10 % included.
// Targets: PaidTicket under 5 ms on SQLite and 15 ms on PostgreSQL; ClosedTicket under 10 and
// 20 ms; CompactTicket under 5 and 15 ms and within 1.5 x PaidTicket's median of the same run.
// Measured on the 8-core shared machine (wall time, median of 3; CPU time in brackets; PostgreSQL
// local with fsync on): SQLite Floor 0.34 ms, PaidTicket 1.83 ms (1.76; 5.4 x), ClosedTicket
// 0.78 ms (2.3 x); PostgreSQL Floor 0.58 ms, PaidTicket 3.9 ms (2.3; 6.8 x), ClosedTicket
// 2.2 ms (1.1; 3.8 x). The thermal ticket's time beyond the floor is its lookups (a payment
// method's type, name, footer flag and copies, the products of each line) and the file work of
// the spool send; the page ticket's is its lookups.
// CompactTicket, on the 15-core machine shared by five builders (load average 6.4; same
// conventions): SQLite Floor 0.69 ms, PaidTicket 3.88 ms, CompactTicket 3.62 ms (2.98; 0.93 x
// PaidTicket); PostgreSQL Floor 1.20 ms, PaidTicket 14.8 ms, CompactTicket 7.3 ms (3.0; 0.49 x).
// Its time beyond the floor is the same kind: the printer, profile, VAT and header lookups, one
// product lookup per product (not per row), the slots' methods and the spool send.
// PageTicket, PageTicketSecond and PageTicketReprint: the page paid ticket's three forms of the
// same document drawn on the recording device. Target: each within 5 x Floor on each engine. On the
// shared machine (load average 8.9-13.3; wall-time medians of 3, CPU time in brackets): SQLite
// Floor 0.82 ms, PageTicket 0.96 ms (1.2 x), PageTicketSecond 0.94 ms (1.2 x), PageTicketReprint
// 1.34 ms (1.6 x); PostgreSQL Floor 0.95 ms, PageTicket 3.85 ms (1.85; 4.1 x), PageTicketSecond
// 4.23 ms (1.99; 4.4 x), PageTicketReprint 2.40 ms (1.13; 2.5 x). The time beyond the floor is the
// header block and the lookups (each line's product, each slot's method, the footer flag).

#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/bill/CalculosPago.h"
#include "printing/page/ImpresionPagina.h"
#include "printing/page/RegistroPagina.h"
#include "printing/ticket/TicketCerrado.h"
#include "printing/ticket/TicketComidaBebida.h"
#include "printing/ticket/TicketComprimido.h"
#include "printing/ticket/TicketFinal.h"
#include "printing/ticket/TicketLaser.h"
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
constexpr int kTickets = 300;
constexpr int kPrimerTicket = 4500;
constexpr int kTicket = 4711;
constexpr int kProductos = 400;
constexpr int kLineas = 20;
constexpr int kGrupos = 10;
const QString kImpresora = QStringLiteral("Impresora Tickets");
const QDate kHoy(2026, 12, 18);
// Jobs kept in the spool folder before it is emptied (outside the timing).
constexpr int kLote = 200;

Importe precio(int g)
{
    return Importe::fromUnits(1000 + g * 12300); // 0.10, 1.33, 2.56 ...
}

int unidades(int s)
{
    return 1 + s % 2;
}

// Ticket `n`'s lines: product 1 + g of family 1 + g, twice each, at its group's price; its
// slots: card 10,00 and cash the rest, net of VAT and with it.
bool ticket(test::InsercionLote &tira, int n)
{
    Importe total;
    for (int s = 1; s <= kLineas; ++s)
        total += precio((s - 1) % kGrupos) * unidades(s);
    const Importe tarjeta = Importe::fromUnits(100000);
    const Importe efectivo = total - tarjeta;
    const auto neto = [](Importe x) { return printing::bill::EntreFactor(x, 1.1).toVariant(); };
    bool ok = true;
    for (int s = 1; s <= kLineas && ok; ++s) {
        const int g = (s - 1) % kGrupos;
        ok = tira.fila({ kDepartamento, QString::number(n % 97), s, 4, 1 + g, 1 + g, unidades(s),
            precio(g).toVariant(), kHoy, QTime(21, 0).addSecs(s * 30), QTime(22, 15), n, 0, 1,
            QStringLiteral("Cobrado"), QStringLiteral("1"), QStringLiteral("EUR"),
            QStringLiteral("N"), QStringLiteral("A"), 1, neto(efectivo), efectivo.toVariant(), 2,
            neto(tarjeta), tarjeta.toVariant(), QStringLiteral("FS") });
    }
    return ok;
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos)
        && db.exec(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR', IdCodIVA = 1, "
                                  "IVA = 10, Tiquet = ?, Impresora1 = ?"),
                 { kPrimerTicket + kTickets, kImpresora })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, "
                                  "'Begoña')"))
               .ok()
        // The generic ESC/POS profile of a receipt printer.
        && db.exec(QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, Impresora, "
                                  "Copias, Lineas, Inicializar, Tamaño, Corte, Cabecera1, "
                                  "Cabecera2, Cabecera3) VALUES (?, ?, 1, 0, 'CHR(27) & "
                                  "CHR(64)', 'Chr(27) + \"!\" + Chr(~)', 'CHR(29) & \"V\" & "
                                  "CHR(66) & CHR(0)', '\"Restaurante La Marisquería\"', "
                                  "'\"Calle Mayor 1, 28013 Madrid\"', '\"NIF B00000000\"')"),
                 { kDepartamento, kImpresora })
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                  "Descripcion, Tipo, CopiasImp, ImprimePieTicket) VALUES (?, 1, "
                                  "'Efectivo', 0, 1, 1), (?, 2, 'Tarjeta', 1, 1, 1)"),
                 { kDepartamento, kDepartamento })
               .ok();
    test::InsercionLote categorias(
        db, QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "), 2);
    for (int c = 1; c <= kGrupos && ok; ++c)
        ok = categorias.fila({ c, QStringLiteral("Familia %1").arg(c) });
    ok = ok && categorias.vacia();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "NoImprimir, ResaltaTicket) VALUES "),
        6);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila(
            { 1 + (p - 1) % kGrupos, p, QStringLiteral("Artículo de la carta %1").arg(p),
                Importe::fromUnits(15000 + p * 100).toVariant(), 0, 0 });
    ok = ok && productos.vacia();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Comensales, Categoria, "
                       "Codigo, Unidades, Importe, Fecha, Hora, HoraCierreTicket, N_Tiquet, "
                       "Albaran, Camarero, Edo, IDKuz, Moneda, Tarifa, TipoCargo, Fp0, Imp0, "
                       "Imp0Iva, Fp1, Imp1, Imp1Iva, SerieTicket) VALUES "),
        26);
    for (int n = kPrimerTicket; n < kPrimerTicket + kTickets && ok; ++n)
        ok = ticket(tira, n);
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

using Carpeta = test::CarpetaSpool;
// Any dialog is a failure of the run: the tickets open none when all is set.
QStringList &avisos()
{
    return test::avisosBench();
}

bool abre(benchmark::State &state, Engine engine, Carpeta &carpeta)
{
    if (!test::abreTerminalImpresion(state, engine, QStringLiteral("tique_pagado"), llena, carpeta,
            QDateTime(kHoy, QTime(23, 59, 30))))
        return false;
    lLeeDeTemporal = true; // as right after a charge
    return true;
}

void cierra()
{
    lLeeDeTemporal = false;
    printing::ReiniciaImpresionPagina();
    test::cierraTerminalImpresion();
}

bool falla(benchmark::State &state, const Status &st)
{
    state.SkipWithError(
        qPrintable(st.ok() ? QStringLiteral("asked: ") + avisos().join(u'|') : st.error()));
    return false;
}

bool termico(benchmark::State &state)
{
    printing::ticket::LlamadaTicketFinal l;
    l.nDpto = kDepartamento;
    l.numDocumento = kTicket;
    l.numTicket = kTicket;
    l.lRecibido = Importe::fromUnits(500000);
    const Status st = printing::ticket::ImprimeTicketFinal(l);
    if (!st.ok() || !l.enviado || l.numDocumento != kTicket || !avisos().isEmpty())
        return falla(state, st);
    return true;
}

// The thermal job composed, written and spooled.
void ticketPagado(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    for (auto _ : state) {
        if (!termico(state))
            break;
        carpeta.cuenta(state);
    }
    const QStringList jobs = QDir(carpeta.cola()).entryList({ QStringLiteral("*.prn") });
    if (!jobs.isEmpty()) {
        QFile f(QDir(carpeta.cola()).filePath(jobs.last()));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray job = f.readAll();
            state.counters["bytes"] = double(job.size());
            if (!job.contains("Tarjeta") || !job.contains("IVA incluido"))
                state.SkipWithError("the job is not the ticket");
        }
    }
    cierra();
}

// The compact ticket of the same document composed, written and spooled. With KUZ_BENCH_DIR the
// last job is kept as CompactTicket-<engine>/ticket.prn, since the next run empties the spool.
void ticketComprimido(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    for (auto _ : state) {
        printing::ticket::LlamadaTicketFinal l;
        l.nDpto = kDepartamento;
        l.numDocumento = kTicket;
        l.numTicket = kTicket;
        l.lRecibido = Importe::fromUnits(500000);
        const Status st = printing::ticket::ReimprimeTicket(l);
        if (!st.ok() || !l.enviado || l.numDocumento != kTicket || !avisos().isEmpty()) {
            falla(state, st);
            break;
        }
        carpeta.cuenta(state);
    }
    const QStringList jobs = QDir(carpeta.cola()).entryList({ QStringLiteral("*.prn") });
    if (!jobs.isEmpty()) {
        QFile f(QDir(carpeta.cola()).filePath(jobs.last()));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray job = f.readAll();
            state.counters["bytes"] = double(job.size());
            // Every row on a line of its own, and both slots.
            if (job.count(" Art\xa1"
                          "culo de la carta")
                    != kLineas
                || !job.contains("Tarjeta"))
                state.SkipWithError("the job is not the compact ticket");
            const test::CarpetaBench guarda(QStringLiteral("CompactTicket-")
                + (engine == Engine::SQLite ? QStringLiteral("SQLite")
                                            : QStringLiteral("PostgreSQL")));
            if (guarda.conservada()) {
                QFile copia(guarda.filePath(QStringLiteral("ticket.prn")));
                if (copia.open(QIODevice::WriteOnly))
                    copia.write(job);
            }
        }
    }
    cierra();
}

// The page ticket on the recording device.
void ticketCerrado(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    size_t textos = 0;
    for (auto _ : state) {
        printing::RegistroPagina hoja;
        printing::ticket::LlamadaTicketCerrado l;
        l.nDpto = kDepartamento;
        l.numDocumento = kTicket;
        l.numTicket = kTicket;
        auto r = printing::ticket::DibujaTicketCerrado(hoja, l);
        if (!r.ok() || !hoja.finalizado() || !avisos().isEmpty()) {
            falla(state, Status::failureOf(r));
            break;
        }
        textos = hoja.textos().size();
    }
    state.counters["texts"] = double(textos);
    cierra();
}

// The page paid ticket of a form on the recording device.
void ticketLaser(benchmark::State &state, Engine engine, printing::ticket::FormaTicketLaser forma)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Param.lImpresionCundro = QStringLiteral("2");
    size_t textos = 0;
    for (auto _ : state) {
        printing::RegistroPagina hoja;
        printing::ticket::LlamadaTicketLaser l;
        l.IdDepartamento = kDepartamento;
        l.nNumTiquet = kTicket;
        l.nTiquetSeleccion = kTicket;
        const Status st = printing::ticket::DibujaTicketLaser(hoja, forma, l);
        if (!st.ok() || !hoja.finalizado() || l.nNumTiquet != kTicket || !avisos().isEmpty()) {
            falla(state, st);
            break;
        }
        textos = hoja.textos().size();
    }
    state.counters["texts"] = double(textos);
    cierra();
}
void ticketLaserDefecto(benchmark::State &state, Engine engine)
{
    ticketLaser(state, engine, printing::ticket::FormaTicketLaser::Defecto);
}
void ticketLaserSegunda(benchmark::State &state, Engine engine)
{
    ticketLaser(state, engine, printing::ticket::FormaTicketLaser::Segunda);
}
void ticketLaserReimpresion(benchmark::State &state, Engine engine)
{
    ticketLaser(state, engine, printing::ticket::FormaTicketLaser::Reimpresion);
}

// The document's two reads, plain SQL.
void suelo(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    for (auto _ : state) {
        auto filas = db.query(QStringLiteral("SELECT * FROM Tira WHERE Departamento = ? AND "
                                             "N_Tiquet = ? ORDER BY Secuencia"),
            { kDepartamento, kTicket });
        auto lineas = db.query(
            QStringLiteral("SELECT Departamento, MIN(Secuencia) AS PrimeroDeSecuencia, Mesa, "
                           "\"Desc\", Categoria, Codigo, SUM(Unidades) AS SumaDeUnidades, "
                           "Importe, Atributo, TipoCargo, DtoLinea, NoAplicaDto FROM Tira WHERE "
                           "Departamento = ? AND N_Tiquet = ? GROUP BY Departamento, Mesa, "
                           "\"Desc\", Categoria, Codigo, Importe, N_Tiquet, Albaran, "
                           "TicketInvitacion, Atributo, TipoCargo, DtoLinea, NoAplicaDto, "
                           "ImporteAbononadoPromocion ORDER BY 2"),
            { kDepartamento, kTicket });
        if (!filas.ok() || filas->size() != kLineas || !lineas.ok() || lineas->size() != kGrupos) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
    }
    cierra();
}

} // namespace

#define KUZ_TIQUE_BENCH(engine)                                                                    \
    BENCHMARK_CAPTURE(suelo, Floor_##engine, Engine::engine)                                       \
        ->Name("Floor/" #engine)                                                                   \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketPagado, PaidTicket_##engine, Engine::engine)                           \
        ->Name("PaidTicket/" #engine)                                                              \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketCerrado, ClosedTicket_##engine, Engine::engine)                        \
        ->Name("ClosedTicket/" #engine)                                                            \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketComprimido, CompactTicket_##engine, Engine::engine)                    \
        ->Name("CompactTicket/" #engine)                                                           \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketLaserDefecto, PageTicket_##engine, Engine::engine)                     \
        ->Name("PageTicket/" #engine)                                                              \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketLaserSegunda, PageTicketSecond_##engine, Engine::engine)               \
        ->Name("PageTicketSecond/" #engine)                                                        \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(ticketLaserReimpresion, PageTicketReprint_##engine, Engine::engine)          \
        ->Name("PageTicketReprint/" #engine)                                                       \
        ->Unit(benchmark::kMicrosecond);

KUZ_TIQUE_BENCH(SQLite)
KUZ_TIQUE_BENCH(PostgreSQL)

namespace {

// FoodDrinkTicket: the food and drink ticket of the same document composed, written and spooled,
// its families 6 to 10 drinks for the run. Target: under 5 ms on SQLite and 15 ms on PostgreSQL,
// and within 1.5 x PaidTicket's median of the same run. With KUZ_BENCH_DIR the last job is kept
// as FoodDrinkTicket-<engine>/ticket.prn. On the 15-core machine shared by eight builders (load
// average 12.4; wall time, median of 3; CPU time in brackets): SQLite Floor 0.80 ms, PaidTicket
// 3.68 ms, FoodDrinkTicket 2.20 ms (2.19; 0.60 x PaidTicket); PostgreSQL Floor 1.01 ms,
// PaidTicket 10.0 ms, FoodDrinkTicket 8.90 ms (5.31; 0.89 x). Beyond the floor: the printer,
// profile, VAT and header lookups, the food and drink shares' product read, a not-to-print
// flag per line, the slots' methods and the spool send.
void ticketComidaBebida(benchmark::State &state, Engine engine)
{
    Carpeta carpeta(kImpresora, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    if (!db.exec(QStringLiteral("UPDATE Productos SET Tipo = 1 WHERE IdCategoria > 5")).ok()) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        cierra();
        return;
    }
    for (auto _ : state) {
        printing::ticket::LlamadaTicketFinal l;
        l.nDpto = kDepartamento;
        l.numDocumento = kTicket;
        l.numTicket = kTicket;
        const Status st = printing::ticket::ImprimeTicketComidaBebida(l);
        if (!st.ok() || !l.enviado || l.numDocumento != kTicket || !avisos().isEmpty()) {
            falla(state, st);
            break;
        }
        carpeta.cuenta(state);
    }
    const QStringList jobs = QDir(carpeta.cola()).entryList({ QStringLiteral("*.prn") });
    if (!jobs.isEmpty()) {
        QFile f(QDir(carpeta.cola()).filePath(jobs.last()));
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray job = f.readAll();
            state.counters["bytes"] = double(job.size());
            if (!job.contains("SubTotal Comida:") || !job.contains("SubTotal Bebida:")
                || !job.contains("Tarjeta"))
                state.SkipWithError("the job is not the food and drink ticket");
            const test::CarpetaBench guarda(QStringLiteral("FoodDrinkTicket-")
                + (engine == Engine::SQLite ? QStringLiteral("SQLite")
                                            : QStringLiteral("PostgreSQL")));
            if (guarda.conservada()) {
                QFile copia(guarda.filePath(QStringLiteral("ticket.prn")));
                if (copia.open(QIODevice::WriteOnly))
                    copia.write(job);
            }
        }
    }
    // The site as the other runs expect it.
    (void)db.exec(QStringLiteral("UPDATE Productos SET Tipo = 0"));
    cierra();
}

} // namespace

#define KUZ_COMIDA_BEBIDA_BENCH(engine)                                                            \
    BENCHMARK_CAPTURE(ticketComidaBebida, FoodDrinkTicket_##engine, Engine::engine)                \
        ->Name("FoodDrinkTicket/" #engine)                                                         \
        ->Unit(benchmark::kMicrosecond);

KUZ_COMIDA_BEBIDA_BENCH(SQLite)
KUZ_COMIDA_BEBIDA_BENCH(PostgreSQL)

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
