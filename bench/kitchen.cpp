// The kitchen key's send against its floor: Send (a 20-line table to three kitchen printers and
// one all-items printer on spool: routes, as the key runs it but for its confirmation box:
// pending tickets first, the department's settings, one claim transaction queuing the four
// tickets, the sends after the commit) and Floor (the same claim and queue statements run
// bare in one transaction, the queue rows deleted, and the same four tickets' bytes written to
// files). SQLite always, PostgreSQL when KUZ_TEST_PG is set.
// SendGrouped: the grouped ticket's run of a 20-line table to nine spool printers, claims and
// queue included, against the same Floor (whose four tickets it cannot match with nine: each
// ticket is a job file made and removed, a queue row written and deleted, and a spool job).
// Per run on PostgreSQL: 7 round trips of reads (the pending tickets, the department, the
// options, the texts, the waiter), a handful in the claim (its BEGIN, the lines read, the 20 row
// claims, each its own guarded UPDATE, sent together in one pipeline, the nine queue rows as one
// INSERT .. RETURNING, the flushed commit) and one per ticket after it (its row deleted; the send
// takes the rows the claim queued instead of reading them back). It took 57 while each claim and
// each queue row went on its own and each ticket's send read its rows again.
// Medians of 3 (21 Dec 2026, 06:31 UTC), load average 3.6 to 5.0: PostgreSQL Floor 5.9 to 13.6 ms,
// SendGrouped 8.6 to 18.0 ms (1.3 to 1.45 x); SQLite Floor 6.2 to 10.1 ms, SendGrouped 4.8 to
// 5.0 ms (0.5 to 0.8 x). Under a load of 13 PostgreSQL ran 2.7 to 3.6 x. The rest, and the
// swing, is the file system: a profile puts close to half of the run's own time in creating
// files (ext4's search for a free inode past the ones deleted a moment ago), for the nine job
// files each run makes (they stay, with their bytes, when their printer does not take them) and
// the eighteen spool files (.prn and .txt) of its nine jobs; the Floor of the same minute moves
// as the disk's load comes and goes.
// The site: 4 departments, 40 open tables of 20 lines in
// the measured department, a catalogue of 400 products; the sent table's 20 lines name the three
// kitchen printers in turn. Target: Send within 2 x Floor. Measured on the 15-core shared machine
// (wall time, medians of 3; PostgreSQL local, fsync on), load average 1 to 3 with a slow disk:
// SQLite Floor 3.3 to 4.4 ms, Send 3.7 to 7.9 ms before the queue's account stopped waiting for the
// disk and 3.7 ms after (1.0 x); PostgreSQL Floor 13.5 to 15.4 ms, Send 36.5 ms before, 15.9 ms
// after (1.1 x). What Send does beyond the floor is the spool route's files (each job a .prn and
// its .txt rendering) and the queue's account of each ticket after its paper, one short commit per
// ticket that skips the disk's flush.

#include "platform/db/Db.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ColaComandas.h"
#include "printing/cocina/EnvioCocina.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 4;
constexpr int kDepartamento = 1;
constexpr int kMesas = 40;
constexpr int kLineas = 20;
constexpr int kProductos = 400;
const QString kMesa = QStringLiteral("14");
const QStringList kCocinas
    = { QStringLiteral("Cocina"), QStringLiteral("Postres"), QStringLiteral("Parrilla") };
const QString kPase = QStringLiteral("Pase");
// The grouped ticket's department: a printer on each of its nine slots.
constexpr int kDptoAgrupado = 2;
const QStringList kNueve = { QStringLiteral("Sala"), QStringLiteral("Cocina"),
    QStringLiteral("Postres"), QStringLiteral("Parrilla"), QStringLiteral("Horno"),
    QStringLiteral("Pase"), QStringLiteral("Terraza"), QStringLiteral("Barra") };
const QDate kHoy(2026, 12, 18);
constexpr int kLote = 200;

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = test::insertaDepartamentos(db, kDepartamentos)
        && db.exec(QStringLiteral("UPDATE Departamentos SET Moneda = 'EUR', Impresora2 = "
                                  "'Sala;COM1', Impresora3 = 'Cocina;COM2', Impresora4 = "
                                  "'Postres;COM3', Impresora5 = 'Parrilla;COM4', ImpresoraTodo1 "
                                  "= 'Pase;COM5', CopiasImpCocina = 1, nCopiasCocina2 = 1, "
                                  "nCopiasCocina3 = 1, nCopiasCocina4 = 1"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (1, "
                                  "'Begoña')"))
               .ok()
        && db.exec(QStringLiteral("INSERT INTO Configuracion (nLineasBlancoImpComandas, "
                                  "SecPitido) VALUES (1, '7')"))
               .ok();
    test::InsercionLote productos(db,
        QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "ImprimeCocina, EnviaPredCocina, Impresora1) VALUES "),
        7);
    for (int p = 1; p <= kProductos && ok; ++p)
        ok = productos.fila({ 1 + (p - 1) % 9, p, QStringLiteral("Plato de la carta %1").arg(p),
            Importe::fromUnits(15000 + p * 100).toVariant(), 1, 0,
            kCocinas[p % 3] + QStringLiteral(";COM") });
    // The grouped department's dishes: the five kitchen printers in turn, some to the default.
    for (int p = 1; p <= kLineas && ok; ++p)
        ok = productos.fila({ 10, 1000 + p, QStringLiteral("Plato del grupo %1").arg(p),
            Importe::fromUnits(15000).toVariant(), 1, p % 7 == 0 ? 1 : 0,
            kNueve[p % 5] + QStringLiteral(";COM") });
    ok = ok && productos.vacia()
        && db.exec(QStringLiteral("UPDATE Departamentos SET Impresora2 = 'Sala;COM1', "
                                  "Impresora3 = 'Cocina;COM2', Impresora4 = 'Postres;COM3', "
                                  "Impresora5 = 'Parrilla;COM4', Impresora6 = 'Horno;COM5', "
                                  "ImpresoraTodo1 = 'Pase;COM6', ImpresoraTodo2 = 'Terraza;COM7', "
                                  "ImpresoraTodo3 = 'Barra;COM8' WHERE IdDepartamento = ?"),
                 { kDptoAgrupado })
               .ok();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Camarero, Orden, Unidades, Importe, Fecha, Hora, Edo, "
                       "IDKuz, Moneda, lImpreso) VALUES "),
        16);
    for (int m = 1; m <= kMesas && ok; ++m)
        for (int s = 1; s <= kLineas && ok; ++s) {
            const int p = 1 + (m * kLineas + s) % kProductos;
            ok = tira.fila({ kDepartamento, QString::number(m), s, 4, 1 + (p - 1) % 9, p, 1,
                1 + s / 8, 1 + s % 2, Importe::fromUnits(150000).toVariant(), kHoy,
                QTime(21, 0).addSecs(s * 30), QStringLiteral("Abierta"), QStringLiteral("1"),
                QStringLiteral("EUR"), QString::number(m) == kMesa ? 0 : 1 });
        }
    for (int s = 1; s <= kLineas && ok; ++s)
        ok = tira.fila({ kDptoAgrupado, kMesa, s, 4, 10, 1000 + s, 1, 1 + s / 8, 1 + s % 2,
            Importe::fromUnits(150000).toVariant(), kHoy, QTime(21, 0).addSecs(s * 30),
            QStringLiteral("Abierta"), QStringLiteral("1"), QStringLiteral("EUR"), 0 });
    ok = ok && tira.vacia() && t.commit().ok();
    if (ok && db.engine() == Engine::PostgreSQL)
        ok = test::analizaEsquema(db).ok();
    return ok;
}

using Carpeta = test::CarpetaSpool;

bool abre(benchmark::State &state, Engine engine, Carpeta &carpeta)
{
    if (!test::abreTerminalImpresion(state, engine, QStringLiteral("cocina"), llena, carpeta,
            QDateTime(kHoy, QTime(21, 30))))
        return false;
    // Each printer mapped to its folder: no lookup of a CUPS queue of that name per job.
    std::vector<std::pair<QString, QString>> rutas;
    for (const QString &p : kNueve)
        rutas.push_back({ p, QStringLiteral("spool:") + QDir(carpeta.raiz()).filePath(p) });
    rutas.push_back({ QStringLiteral("*"), QStringLiteral("spool:") + carpeta.raiz() });
    RawPrinter::shared().configure(rutas);
    Param.lMulbre = QStringLiteral("1");
    Param.lPiraxe = QStringLiteral("0");
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    Param.lAgrupaComandaCocina = QStringLiteral("0");
    Param.lPitidoComandas = QStringLiteral("0");
    Param.lBloqueoMesasAbiertas = 0;
    Param.lTest = QStringLiteral("0");
    return true;
}

printing::ContextoComanda mesa(int dpto = kDepartamento)
{
    printing::ContextoComanda c;
    c.dpto = dpto;
    c.departamento = QStringLiteral("Departamento 1");
    c.mesa = kMesa;
    c.camarero = QStringLiteral("1");
    c.comensales = QStringLiteral("4");
    return c;
}

bool reabre(Db &db, int dpto = kDepartamento)
{
    return db
        .exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 0 WHERE Departamento = ? "
                             "AND Mesa = ?"),
            { dpto, kMesa })
        .ok();
}

void vaciaColas(const Carpeta &carpeta)
{
    for (const QString &impresora : kNueve) {
        const QDir d(QDir(carpeta.raiz()).filePath(impresora));
        for (const QString &f : d.entryList(QDir::Files))
            QFile::remove(d.filePath(f));
    }
}

// One kitchen send of department `dpto`'s table in `variante`, which makes `tickets` tickets:
// the pending tickets first, the department's settings, the claim with the queue, the sends.
void mideEnvio(benchmark::State &state, Engine engine, int dpto, printing::VarianteComanda variante,
    int tickets)
{
    Carpeta carpeta({}, kLote);
    if (!abre(state, engine, carpeta))
        return;
    if (variante == printing::VarianteComanda::Agrupada) {
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lRestPelmok = QStringLiteral("0");
        Param.lImprimeComandaIdiomas = QStringLiteral("0");
    }
    Db &db = ConexionBD();
    int trabajos = 0;
    // Where the time goes: the reads before, the claim, the sends (cumulative, ms per send).
    double partes[3] = { 0, 0, 0 };
    int vueltas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = reabre(db, dpto);
        state.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const bool reintento = printing::ReintentaComandas();
        const auto datos = printing::LeeDatosComanda(mesa(dpto), variante);
        partes[0] += reloj.nsecsElapsed();
        const auto p = datos.ok() ? printing::PreparaComanda(db, mesa(dpto), *datos)
                                  : Result<printing::ComandaPreparada>::failureOf(datos);
        partes[1] += reloj.nsecsElapsed();
        const bool enviados = p.ok() && printing::EnviaTicketsComanda(dpto, *datos, *p).isEmpty();
        partes[2] += reloj.nsecsElapsed();
        ++vueltas;
        if (!listo || !reintento || !p.ok() || int(p->tickets.size()) != tickets || !enviados
            || !test::avisosBench().isEmpty()) {
            state.SkipWithError(qPrintable((p.ok() ? QString::number(p->tickets.size()) : p.error())
                + test::avisosBench().join(u'|')));
            break;
        }
        trabajos += tickets;
        if (trabajos >= kLote) {
            state.PauseTiming();
            vaciaColas(carpeta);
            trabajos = 0;
            state.ResumeTiming();
        }
    }
    state.counters["tickets"] = tickets;
    if (vueltas > 0) {
        state.counters["reads_ms"] = partes[0] / vueltas / 1e6;
        state.counters["claim_ms"] = (partes[1] - partes[0]) / vueltas / 1e6;
        state.counters["sends_ms"] = (partes[2] - partes[1]) / vueltas / 1e6;
    }
    test::cierraTerminalImpresion();
}

// The key's send without its confirmation box: the four tickets of the regular layout.
void envio(benchmark::State &state, Engine engine)
{
    mideEnvio(state, engine, kDepartamento, printing::VarianteComanda::Comun, 4);
}

// The grouped ticket's run, one job file per slot, claims and queue included: the 20 lines of
// the grouped department's table on its nine printers.
void envioAgrupado(benchmark::State &state, Engine engine)
{
    mideEnvio(state, engine, kDptoAgrupado, printing::VarianteComanda::Agrupada, 9);
}

// The claim and queue statements bare, and the same tickets written to files.
void suelo(benchmark::State &state, Engine engine)
{
    Carpeta carpeta({}, kLote);
    if (!abre(state, engine, carpeta))
        return;
    Db &db = ConexionBD();
    // The four tickets' bytes, as one send makes them.
    const bool listo = reabre(db);
    const auto datos = printing::LeeDatosComanda(mesa());
    const auto una = datos.ok() ? printing::PreparaComanda(db, mesa(), *datos)
                                : Result<printing::ComandaPreparada>::failure(QString());
    std::vector<QByteArray> tickets;
    std::vector<QString> impresoras;
    if (una.ok()) {
        const auto filas
            = db.query(QStringLiteral("SELECT Impresora, Datos FROM ColaComandas ORDER BY ID"));
        for (const QSqlRecord &f : filas.ok() ? *filas : Rows()) {
            impresoras.push_back(f.value(0).toString());
            tickets.push_back(f.value(1).toByteArray());
        }
    }
    (void)db.exec(QStringLiteral("DELETE FROM ColaComandas"));
    if (!listo || tickets.size() != 4) {
        state.SkipWithError(qPrintable(QStringLiteral("the send did not make four tickets: ")
            + (una.ok() ? QString::number(tickets.size()) : una.error())));
        test::cierraTerminalImpresion();
        return;
    }
    const QDir destino(carpeta.raiz());
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = reabre(db);
        state.ResumeTiming();
        bool ok = listo;
        std::vector<qlonglong> filas;
        {
            Transaction t(db);
            auto lineas = db.query(QStringLiteral("SELECT ID, lImpreso FROM cTiraAbierta WHERE "
                                                  "Departamento = ? AND Mesa = ? ORDER BY "
                                                  "Orden, Secuencia"),
                { kDepartamento, kMesa });
            ok = ok && t.active() && lineas.ok() && lineas->size() == kLineas;
            for (const QSqlRecord &l : ok ? *lineas : Rows())
                ok = ok
                    && db.exec(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE ID = ? "
                                              "AND lImpreso = 0"),
                             { l.value(0) })
                           .ok();
            for (size_t i = 0; i < tickets.size() && ok; ++i) {
                const auto id = db.insertReturning(
                    QStringLiteral("INSERT INTO ColaComandas (IDKuz, Fichero, Impresora, "
                                   "NombreDoc, Copias, CopiasHechas, Datos, Creado, Intentos) "
                                   "VALUES (?, ?, ?, 'Orbanza', 1, 0, ?, ?, 0) RETURNING ID"),
                    { cIDKuz, QStringLiteral("suelo"), impresoras[i], tickets[i],
                        QDateTime(kHoy, QTime(21, 30)) });
                ok = id.ok();
                if (ok)
                    filas.push_back(id->toLongLong());
            }
            ok = ok && t.commit().ok();
        }
        for (size_t i = 0; i < tickets.size() && ok; ++i) {
            QFile f(destino.filePath(QStringLiteral("suelo-%1.prn").arg(n++)));
            ok = f.open(QIODevice::WriteOnly) && f.write(tickets[i]) == tickets[i].size();
            f.close();
            ok = ok
                && db.exec(QStringLiteral("DELETE FROM ColaComandas WHERE ID = ?"), { filas[i] })
                       .ok();
        }
        if (!ok) {
            state.SkipWithError(qPrintable(db.lastError().describe()));
            break;
        }
        // A new file per ticket, as a spool route writes them; emptied outside the timing.
        if (n % kLote == 0) {
            state.PauseTiming();
            for (const QString &f : destino.entryList({ QStringLiteral("suelo-*") }))
                QFile::remove(destino.filePath(f));
            state.ResumeTiming();
        }
    }
    test::cierraTerminalImpresion();
}

} // namespace

#define KUZ_COCINA_BENCH(engine)                                                                   \
    BENCHMARK_CAPTURE(suelo, Floor_##engine, Engine::engine)                                       \
        ->Name("Floor/" #engine)                                                                   \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(envio, Send_##engine, Engine::engine)                                        \
        ->Name("Send/" #engine)                                                                    \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(envioAgrupado, SendGrouped_##engine, Engine::engine)                         \
        ->Name("SendGrouped/" #engine)                                                             \
        ->Unit(benchmark::kMicrosecond);

KUZ_COCINA_BENCH(SQLite)
KUZ_COCINA_BENCH(PostgreSQL)

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
