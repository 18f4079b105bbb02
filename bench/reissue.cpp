// The history window's reprints of one closed document, through the routine table, from the
// lookup to the spool: over a history of one day (300 lines) and of a year (1,000,000 lines,
// four departments, the benchmarks' year of sales), each beside the lookup's floor.
// ReemiteTiquet/<engine>/dia|anio: the default copy of a ticket by department, number and the
// browsed dates, to a spool: printer. ReemiteTiquetSinDpto: a ticket by number and cFecha alone,
// the window on every department (the narrow copy, the one whose lookup reads so).
// ReemiteTicketEstrecho: the narrow copy by department and number. ReemiteFloor/<engine>/anio:
// the lookup's two statements (the document's rows, its grouped lines) run bare.
// Target: every year figure within 1.5 x its day figure (the history's size costs nothing: the
// lookups use indexes), under 15 ms on SQLite and 30 ms on PostgreSQL. SQLite always; PostgreSQL
// when KUZ_TEST_PG is set. KUZ_BENCH_DIR keeps the last job of each routine.
// ReemiteAlbaran/<engine>/dia|anio: the delivery-note copy by department and number (one
// document in fifty of the history is a delivery note), to the same printer.
// ReemiteTicketLaserCundro/<engine>/dia|anio: the page copy of the ticket, a PDF in the spool.
// Targets: within 1.5 x the day figure; the delivery note under 15 ms on SQLite and 30 ms on
// PostgreSQL, the page copy under 25 ms and 50 ms.
// RehacerTicketPasado/<engine>/dia|anio: another ticket of department 1 found on its hotel date,
// then redone as ABON and POSI (the department's row locked, the lines read by key, the earlier
// pair deleted, two INSERT .. SELECT, the commit); RehacerFloor: the same read, delete and two
// plain copies in one transaction. ModificarClienteTicket/<engine>/dia|anio: that ticket's lines
// given another customer (one UPDATE). Target: the year within 1.5 x the day, the redo under 25 ms
// on SQLite and 50 ms on PostgreSQL. KUZ_BENCH_DB keeps the year's SQLite site with the last
// redo's ABON and POSI tables. Medians (30 runs a repetition; load average 18.6 to 18.5):
// SQLite: RehacerFloor 2.46 ms; RehacerTicketPasado dia 2.53 ms, anio 2.43 ms (0.96 x);
// ModificarClienteTicket dia 2.13 ms, anio 1.98 ms (0.93 x). PostgreSQL: RehacerFloor 1.07 ms;
// RehacerTicketPasado dia 1.58 ms, anio 1.99 ms (1.26 x); ModificarClienteTicket dia 0.16 ms,
// anio 0.19 ms (1.14 x).
// ReemiteTiquetNuevo/<engine>/dia|anio: today's page layout of the ticket by department and
// number, to a spool: page printer (one PDF a reprint).
// ReemiteTiquetPDF/<engine>/anio: the "Imprimir Tickets a PDF" batch over one day of the year,
// every department, each document a PDF file of the tickets folder; ReemitePDFFloor/<engine>/anio:
// its bare statements (the day's document list, each document's rows and grouped lines) and one
// new file a document, its lines' text written bare (the files a batch cannot do without: an
// earlier floor wrote none, and the batch's opening of 685 new files was 43 % of its time on a
// disk).
// Counter `documentos`. Target: the batch within 4 x its floor, under 25 ms a document on SQLite
// and 50 ms on PostgreSQL. KUZ_BENCH_DIR keeps the last batch's folder. The batch reads each
// document ahead on a connection of its own while it lays out the one before; it draws, finishes
// and writes each file on other threads (cairo's drawing, subsets and compression were half its
// time); it reads the tickets folder once, the products of its dates in one reading and each
// department, method and customer once, and passes over a name a document already holds without
// reserving it. The program runs its cases' repetitions interleaved: this machine's processors
// run at twice the speed of one another from one minute to the next, and a floor measured in the
// quick minute against a batch in the slow one was off by as much. Medians over 685 documents,
// three runs at load 2.9 to 13.4: SQLite floor 227, 210 and 233 ms, batch 339, 332 and 340 ms
// (1.5, 1.6 and 1.5 x, 0.5 ms a document); PostgreSQL floor 348, 330 and 331 ms, batch 476, 485
// and 461 ms (1.4, 1.5 and 1.4 x). Before the read-ahead and the drawing off the batch's thread,
// at load 2.8 to 3.6: SQLite 3.7 to 4.1 x, PostgreSQL 2.6 to 2.8 x. Before any change, at load
// 0.4: SQLite floor 126 ms, batch 1394 ms (11 x).
// With the floor writing its files, site and folders on the shared disk (KUZ_BENCH_DIR and
// KUZ_BENCH_DB under /tmp), three runs on SQLite: floor 123, 178 and 124 ms, batch 342, 375 and
// 302 ms (2.8, 2.1 and 2.4 x) at load 27.2 -> 20.2; a first run on a site just made, at load 41.8
// -> 46.7: floor 241 ms, batch 971 ms (4.0 x).
// Each family of cases registers itself in kRegistrados: later reprints add theirs there.
//
// Medians of --benchmark_repetitions=3 (30 reprints a run), the 15-core shared machine, CI build,
// one run of both engines under a load average of 13.7 to 13.2: SQLite floor 0.34 ms;
// ReemiteTiquet dia 1.50 ms, anio 1.44 ms (0.96 x); ReemiteTiquetSinDpto dia 1.78 ms, anio
// 1.01 ms (0.57 x); ReemiteTicketEstrecho dia 0.80 ms, anio 1.03 ms (1.29 x). PostgreSQL floor
// 0.74 ms; ReemiteTiquet dia 4.34 ms, anio 4.48 ms (1.03 x); ReemiteTiquetSinDpto dia 3.36 ms,
// anio 3.62 ms (1.08 x); ReemiteTicketEstrecho dia 3.57 ms, anio 3.25 ms (0.91 x). Without the
// indexes by number and date the department-free lookup read the whole year: 361 ms on SQLite.

#include "documents/ComandosReemision.h"
#include "documents/OperacionesAnalisis.h"
#include "documents/RutinasReemision.h"
#include "platform/db/Db.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/BenchSpool.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::documents;

namespace {

const QString kImpresora = QStringLiteral("Tickets;USB01");

// The ticket the copies of department 1 print: the middle of its numbers.
int numeroCopia(Db &db)
{
    auto n = db.scalar(QStringLiteral("SELECT MAX(N_Tiquet) FROM TiraZ WHERE Departamento = 1"));
    return n.ok() ? n->toInt() / 2 : 0;
}

// The year's history, or its first 300 lines on one day; every department prints on one
// spooled receipt printer.
bool llena(Db &db, bool anio)
{
    const Status st = test::AnoVentas(anio ? test::benchLineas(1000000) : 300).llena(db);
    if (!st.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(st.error()));
        return false;
    }
    std::vector<std::pair<QString, QVariantList>> sentencias;
    if (!anio)
        sentencias.push_back({ QStringLiteral("UPDATE TiraZ SET FechaHotel = ?, Fecha = ?"),
            { test::AnoVentas::primerDia(), test::AnoVentas::primerDia() } });
    for (int d = 1; d <= test::AnoVentas::kDepartamentos; ++d) {
        sentencias.push_back({ QStringLiteral("INSERT INTO Impresoras (IdCodigoImpresora, "
                                              "Impresora, Copias, Lineas, Inicializar, Corte) "
                                              "VALUES (?, ?, 1, 0, 'CHR(27) & CHR(64)', "
                                              "'CHR(27) & \"i\"')"),
            { d, kImpresora } });
        sentencias.push_back(
            { QStringLiteral("UPDATE Departamentos SET Impresora1 = ? WHERE IdDepartamento = ?"),
                { kImpresora, d } });
    }
    for (const auto &[sql, valores] : sentencias)
        if (auto r = db.exec(sql, valores); !r.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(r.error()));
            return false;
        }
    // One document in fifty becomes a delivery note, none the ticket the copies print.
    if (auto r = db.exec(QStringLiteral("UPDATE TiraZ SET Albaran = N_Tiquet, N_Tiquet = 0 WHERE "
                                        "N_Tiquet % 50 = 7 AND N_Tiquet <> ?"),
            { numeroCopia(db) });
        !r.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(r.error()));
        return false;
    }
    if (db.engine() == Engine::PostgreSQL)
        (void)db.exec(QStringLiteral("ANALYZE TiraZ"));
    return true;
}

// The document reprinted: a ticket of department 1 in the middle of the history.
struct Documento
{
    int dpto = 0;
    int numero = 0;
    QDate fecha;
};

Documento documento(Db &db)
{
    Documento d;
    d.dpto = 1;
    d.numero = numeroCopia(db);
    auto f = db.scalar(QStringLiteral("SELECT MIN(FechaHotel) FROM TiraZ WHERE Departamento = 1 "
                                      "AND N_Tiquet = ?"),
        { d.numero });
    if (f.ok())
        d.fecha = Db::toDate(*f);
    return d;
}

// The last delivery note of department 1.
Documento albaranCopia(Db &db)
{
    Documento d = documento(db);
    auto n = db.scalar(QStringLiteral("SELECT MAX(Albaran) FROM TiraZ WHERE Departamento = 1"));
    d.numero = n.ok() ? n->toInt() : 0;
    return d;
}

// The terminal on the site, its printers spooling into `carpeta` (the case's own, kept under
// KUZ_BENCH_DIR), dialogs caught.
bool abre(benchmark::State &state, Engine engine, bool anio, test::CarpetaSpool &carpeta)
{
    return test::abreTerminalImpresion(
        state, engine, anio ? QStringLiteral("reissue_anio") : QStringLiteral("reissue_dia"),
        [anio](Db &db) { return llena(db, anio); }, carpeta,
        QDateTime(QDate(2027, 1, 11), QTime(10, 0)));
}

// The jobs spooled under `raiz`: raw jobs and the page printer's PDFs.
int trabajos(const QString &raiz)
{
    int n = 0;
    QDirIterator it(raiz, { QStringLiteral("*.prn"), QStringLiteral("*.pdf") }, QDir::Files,
        QDirIterator::Subdirectories);
    for (; it.hasNext(); it.next())
        ++n;
    return n;
}

// How a case calls its routine: with the window's selection for `d`.
using Peticion = std::function<PeticionReemision(const Documento &d)>;
// Which document a case reprints.
using Busca = Documento (*)(Db &db);

// One routine's reprints of the document; each must send one job and show nothing.
void reimprime(benchmark::State &state, Engine engine, bool anio, const QString &rutina,
    const QString &caso, const Peticion &peticion, Busca busca = &documento)
{
    // Every job stays until the end: one folder per printer would be emptied by lot.
    test::CarpetaSpool carpeta(QStringLiteral("Tickets"), 1 << 30,
        caso + u'-' + QString::fromStdString(test::motorBench(engine)));
    if (!abre(state, engine, anio, carpeta))
        return;
    registraReemision();
    if (!hayRutinaReemision(rutina)) {
        state.SkipWithError(qPrintable(rutina + QStringLiteral(" is not built")));
        test::cierraTerminalImpresion();
        return;
    }
    terminal::Param.lLaser = QStringLiteral("0");
    terminal::Param.lImpresoraPred = QStringLiteral("0");
    terminal::Param.lTest = QStringLiteral("0");
    terminal::Param.cImpuesto = QStringLiteral("IVA ");
    const Documento d = busca(terminal::ConexionBD());
    const PeticionReemision p = peticion(d);
    for (auto _ : state)
        (void)llamaRutinaReemision(rutina, nullptr, p);
    const int enviados = trabajos(carpeta.raiz());
    // The last job alone stays.
    carpeta.vacia();
    (void)llamaRutinaReemision(rutina, nullptr, p);
    if (!test::avisosBench().isEmpty())
        state.SkipWithError(qPrintable(test::avisosBench().join(u" / ")));
    else if (enviados != int(state.iterations()))
        state.SkipWithError("a reprint sent no job");
    test::cierraTerminalImpresion();
}

SeleccionAnalisis ventana(const Documento &d, bool conDpto)
{
    SeleccionAnalisis s;
    s.cFecha = d.fecha;
    s.cFechaFin = d.fecha;
    s.cCodDpto = conDpto ? QString::number(d.dpto) : QString();
    s.cDpto = conDpto ? QStringLiteral("Departamento %1").arg(d.dpto) : QStringLiteral("Todos");
    s.cImp = kImpresora;
    s.RTiquet = QString::number(d.numero);
    return s;
}

PeticionReemision conDepartamento(const Documento &d)
{
    PeticionReemision p;
    p.tiquet = d.numero;
    p.seleccion = ventana(d, true);
    return p;
}

PeticionReemision sinDepartamento(const Documento &d)
{
    PeticionReemision p;
    p.tiquet = d.numero;
    p.seleccion = ventana(d, false);
    return p;
}

// The reader's two statements for the documents `donde` picks: the rows, the grouped lines.
std::pair<QString, QString> sentenciasDocumento(const QString &donde)
{
    return { QStringLiteral("SELECT t.* FROM TiraZ t WHERE %1 ORDER BY t.FechaHotel, "
                            "t.Departamento, t.Secuencia")
                 .arg(donde),
        QStringLiteral(
            "SELECT t.Departamento, MIN(t.Secuencia) AS PrimeroDeSecuencia, t.Mesa, t.\"Desc\", "
            "t.Categoria, t.Codigo, SUM(t.Unidades) AS SumaDeUnidades, t.Importe, t.Atributo, "
            "t.TipoCargo FROM TiraZ t WHERE %1 GROUP BY t.Departamento, t.Mesa, t.\"Desc\", "
            "t.Categoria, t.Codigo, t.Importe, t.N_Tiquet, t.Albaran, t.TicketInvitacion, "
            "t.Atributo, t.TipoCargo ORDER BY MIN(t.Secuencia)")
            .arg(donde) };
}

// The lookup's two statements, bare: the document's rows and its grouped lines.
void suelo(benchmark::State &state, Engine engine)
{
    test::CarpetaSpool carpeta(QStringLiteral("Tickets"), 1 << 30,
        QStringLiteral("ReemiteFloor-") + QString::fromStdString(test::motorBench(engine)));
    if (!abre(state, engine, true, carpeta))
        return;
    Db &db = terminal::ConexionBD();
    const Documento d = documento(db);
    const QVariantList valores { d.numero, d.dpto, d.fecha, d.fecha };
    const QString donde = QStringLiteral(
        "t.N_Tiquet = ? AND t.Departamento = ? AND t.FechaHotel >= ? AND t.FechaHotel <= ?");
    const auto [filas, lineas] = sentenciasDocumento(donde);
    qint64 leidas = 0;
    for (auto _ : state) {
        auto a = db.query(filas, valores);
        auto b = db.query(lineas, valores);
        if (!a.ok() || !b.ok()) {
            state.SkipWithError(qPrintable(a.ok() ? b.error() : a.error()));
            break;
        }
        leidas = a->size() + b->size();
    }
    state.counters["filas"] = double(leidas);
    if (leidas == 0)
        state.SkipWithError("the document was not found");
    test::cierraTerminalImpresion();
}

void registra(const std::string &nombre, Engine engine, const std::string &tramo,
    std::function<void(benchmark::State &)> f)
{
    benchmark::RegisterBenchmark((nombre + "/" + test::motorBench(engine) + "/" + tramo).c_str(),
        [f](benchmark::State &s) { f(s); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(test::benchIteraciones(30))
        ->Repetitions(test::benchRepeticiones(3))
        ->ReportAggregatesOnly(true);
}

// The default, the department-free and the narrow copy, and the lookup's floor.
void registraCopias(Engine engine)
{
    struct Caso
    {
        const char *nombre;
        QString rutina;
        Peticion peticion;
    };
    const Caso casos[] = {
        { "ReemiteTiquet", kReemiteTiquet, conDepartamento },
        { "ReemiteTiquetSinDpto", kReemiteTicketEstrecho, sinDepartamento },
        { "ReemiteTicketEstrecho", kReemiteTicketEstrecho, conDepartamento },
    };
    registra("ReemiteFloor", engine, "anio", [engine](benchmark::State &s) { suelo(s, engine); });
    for (const Caso &c : casos)
        for (bool anio : { false, true }) {
            const QString nombre = QString::fromLatin1(c.nombre);
            registra(c.nombre, engine, anio ? "anio" : "dia", [=](benchmark::State &s) {
                reimprime(s, engine, anio, c.rutina, nombre, c.peticion);
            });
        }
}

// The delivery note's copy and the page copy.
void registraCopiasAlbaranPagina(Engine engine)
{
    for (bool anio : { false, true }) {
        const std::string tramo = anio ? "anio" : "dia";
        registra("ReemiteAlbaran", engine, tramo, [=](benchmark::State &s) {
            reimprime(s, engine, anio, kReemiteAlbaran, QStringLiteral("ReemiteAlbaran"),
                conDepartamento, &albaranCopia);
        });
        registra("ReemiteTicketLaserCundro", engine, tramo, [=](benchmark::State &s) {
            reimprime(s, engine, anio, kReemiteTicketLaserCundro,
                QStringLiteral("ReemiteTicketLaserCundro"), conDepartamento);
        });
    }
}

// The operations on a past ticket: the one after the reprinted document, so that the reprints
// never meet a changed customer.
bool abreOperaciones(
    benchmark::State &state, Engine engine, bool anio, const QString &caso, Documento &d)
{
    test::CarpetaSpool carpeta(QStringLiteral("Tickets"), 1 << 30,
        caso + u'-' + QString::fromStdString(test::motorBench(engine)));
    if (!test::abreTerminalImpresion(
            state, engine, anio ? QStringLiteral("reissue_anio") : QStringLiteral("reissue_dia"),
            [anio](Db &db) { return llena(db, anio); }, carpeta,
            QDateTime(QDate(2027, 1, 11), QTime(10, 0))))
        return false;
    terminal::Param.lBloqueoMesasAbiertas = 0;
    Db &db = terminal::ConexionBD();
    d = documento(db);
    ++d.numero;
    auto f = db.scalar(QStringLiteral("SELECT MIN(FechaHotel) FROM TiraZ WHERE Departamento = ? "
                                      "AND N_Tiquet = ?"),
        { d.dpto, d.numero });
    if (!f.ok() || f->isNull()) {
        state.SkipWithError("no ticket to work on");
        test::cierraTerminalImpresion();
        return false;
    }
    d.fecha = Db::toDate(*f);
    return true;
}

void rehacer(benchmark::State &state, Engine engine, bool anio)
{
    Documento d;
    if (!abreOperaciones(state, engine, anio, QStringLiteral("RehacerTicketPasado"), d))
        return;
    Db &db = terminal::ConexionBD();
    int lineas = 0;
    for (auto _ : state) {
        auto hay = existeDocumentoFecha(db, NumeroDocumento::Tiquet, d.numero, d.fecha);
        if (!hay.ok() || !*hay) {
            state.SkipWithError("the ticket is not on its date");
            break;
        }
        const auto r
            = RehaceDocumento(db, d.dpto, NumeroDocumento::Tiquet, d.numero, terminal::cIDKuz);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.aviso + u' ' + r.error));
            break;
        }
        lineas = r.lineas;
    }
    state.counters["lineas"] = double(lineas);
    test::cierraTerminalImpresion();
}

void rehacerSuelo(benchmark::State &state, Engine engine)
{
    Documento d;
    if (!abreOperaciones(state, engine, true, QStringLiteral("RehacerFloor"), d))
        return;
    Db &db = terminal::ConexionBD();
    static const QString copia = QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, Fecha, Hora, Edo) SELECT Departamento, ?, Secuencia, Categoria, Codigo, "
        "Unidades, Importe, Fecha, Hora, 'Abierta' FROM TiraZ WHERE ID IN (%1)");
    qint64 filas = 0;
    for (auto _ : state) {
        Transaction tr(db);
        auto ids = db.query(QStringLiteral("SELECT ID FROM TiraZ WHERE Departamento = ? AND "
                                           "N_Tiquet = ?"),
            { d.dpto, d.numero });
        std::vector<qint64> claves;
        for (const QSqlRecord &f : ids.valueOr({}))
            claves.push_back(f.value(0).toLongLong());
        filas = qint64(claves.size());
        bool ok = ids.ok()
            && db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND Mesa "
                                      "IN ('ABON', 'POSI')"),
                     { d.dpto })
                   .ok();
        for (const char *mesa : { "ABON", "POSI" })
            ok = ok
                && db.exec(copia.arg(db.keysSelect()),
                         { QString::fromLatin1(mesa), db.keysValue(claves) })
                       .ok();
        if (!ok || !tr.commit().ok()) {
            state.SkipWithError(qPrintable(db.lastError().text));
            break;
        }
    }
    state.counters["filas"] = double(filas);
    test::cierraTerminalImpresion();
}

void modificarCliente(benchmark::State &state, Engine engine, bool anio)
{
    Documento d;
    if (!abreOperaciones(state, engine, anio, QStringLiteral("ModificarClienteTicket"), d))
        return;
    Db &db = terminal::ConexionBD();
    int cliente = 0;
    int lineas = 0;
    for (auto _ : state) {
        auto n = ModificaClienteTicket(db, d.dpto, d.numero, ++cliente % 500 + 1);
        if (!n.ok() || *n == 0) {
            state.SkipWithError(n.ok() ? "no line changed" : qPrintable(n.error()));
            break;
        }
        lineas = *n;
    }
    state.counters["lineas"] = double(lineas);
    test::cierraTerminalImpresion();
}

// The redo and the customer change of a past ticket, and the redo's floor.
void registraOperaciones(Engine engine)
{
    registra(
        "RehacerFloor", engine, "anio", [engine](benchmark::State &s) { rehacerSuelo(s, engine); });
    for (bool anio : { false, true }) {
        const char *tramo = anio ? "anio" : "dia";
        registra("ModificarClienteTicket", engine, tramo,
            [=](benchmark::State &s) { modificarCliente(s, engine, anio); });
        registra("RehacerTicketPasado", engine, tramo,
            [=](benchmark::State &s) { rehacer(s, engine, anio); });
    }
}

// Today's page layout of the same ticket.
void registraTiquetNuevo(Engine engine)
{
    for (bool anio : { false, true })
        registra("ReemiteTiquetNuevo", engine, anio ? "anio" : "dia", [=](benchmark::State &s) {
            reimprime(s, engine, anio, kReemiteTiquetNuevo, QStringLiteral("ReemiteTiquetNuevo"),
                conDepartamento);
        });
}

// The day of the PDF batch: the reprinted document's, every department.
SeleccionAnalisis diaPdf(Db &db)
{
    SeleccionAnalisis s = ventana(documento(db), false);
    s.cImp.clear();
    return s;
}

// The batch into the tickets folder that the case's Orbanza.INI names (a terminal's program
// folder holds one). Each run starts from an empty folder and must write one file a document.
void lotePdf(benchmark::State &state, Engine engine)
{
    test::CarpetaSpool carpeta(QString(), 1 << 30,
        QStringLiteral("ReemiteTiquetPDF-") + QString::fromStdString(test::motorBench(engine)));
    if (!abre(state, engine, true, carpeta))
        return;
    registraReemision();
    if (!hayRutinaReemision(kReemiteTiquetPDF)) {
        state.SkipWithError("ReemiteTiquetPDF is not built");
        test::cierraTerminalImpresion();
        return;
    }
    const QString programa = terminal::cRutaPrograma;
    terminal::cRutaPrograma = carpeta.raiz() + u'/';
    const QString tickets = carpeta.raiz() + QStringLiteral("/Tickets");
    {
        QFile ini(carpeta.raiz() + QStringLiteral("/Orbanza.INI"));
        if (!ini.open(QIODevice::WriteOnly)
            || ini.write("[Orbanza]\r\nCarpetaTicketsPDF=" + tickets.toUtf8() + "\r\n") <= 0) {
            state.SkipWithError("Orbanza.INI could not be written");
            terminal::cRutaPrograma = programa;
            test::cierraTerminalImpresion();
            return;
        }
    }
    const SeleccionAnalisis s = diaPdf(terminal::ConexionBD());
    auto n = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT Departamento, N_Tiquet, Albaran "
                       "FROM TiraZ WHERE FechaHotel = ?) d"),
        { s.cFecha });
    const int documentos = n.ok() ? n->toInt() : 0;
    int escritos = 0;
    int corrida = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The last run's folder is set aside, not deleted: files made just after hundreds were
        // deleted wait on the file system's reuse of those inodes, which a site's tickets
        // folder never meets. The folders go after the runs.
        QDir().rename(tickets, tickets + QStringLiteral("-%1").arg(corrida++));
        state.ResumeTiming();
        ImprimeTicketsPDF(nullptr, s);
        state.PauseTiming();
        escritos = int(QDir(tickets).entryList({ QStringLiteral("*.pdf") }, QDir::Files).size());
        state.ResumeTiming();
    }
    for (int i = 0; i < corrida; ++i)
        QDir(tickets + QStringLiteral("-%1").arg(i)).removeRecursively();
    state.counters["documentos"] = double(documentos);
    // The notices of the batch are only logged here: its files tell what it did.
    if (!test::avisosBench().isEmpty())
        state.SkipWithError(qPrintable(test::avisosBench().join(u" / ")));
    else if (documentos == 0 || escritos != documentos)
        state.SkipWithError("the batch did not write one file a document");
    terminal::cRutaPrograma = programa;
    test::cierraTerminalImpresion();
}

// The batch's statements run bare: the day's list, then each document's rows and grouped lines
// by its number and department, and one new file a document in a folder beside the batch's (the
// files a batch cannot do without, written bare: the lines' text, no layout).
void sueloPdf(benchmark::State &state, Engine engine)
{
    test::CarpetaSpool carpeta(QString(), 1 << 30,
        QStringLiteral("ReemitePDFFloor-") + QString::fromStdString(test::motorBench(engine)));
    if (!abre(state, engine, true, carpeta))
        return;
    Db &db = terminal::ConexionBD();
    const SeleccionAnalisis s = diaPdf(db);
    const QString lista = QStringLiteral(
        "SELECT Departamento, N_Tiquet, Albaran, FechaHotel FROM TiraZ WHERE FechaHotel >= ? AND "
        "FechaHotel <= ? GROUP BY Departamento, N_Tiquet, Albaran, FechaHotel ORDER BY "
        "Departamento, N_Tiquet, Albaran, FechaHotel");
    const QString donde
        = QStringLiteral("t.N_Tiquet = ? AND t.Departamento = ? AND t.FechaHotel >= ? AND "
                         "t.FechaHotel <= ?");
    const auto [filas, lineas] = sentenciasDocumento(donde);
    const QString ficheros = carpeta.raiz() + QStringLiteral("/Tickets");
    int documentos = 0;
    int corrida = 0;
    for (auto _ : state) {
        // Set aside as the batch's folder is, and made again as the batch makes its own.
        state.PauseTiming();
        QDir().rename(ficheros, ficheros + QStringLiteral("-%1").arg(corrida++));
        state.ResumeTiming();
        auto l = db.query(lista, { s.cFecha, s.cFechaFin });
        if (!l.ok() || !QDir().mkpath(ficheros)) {
            state.SkipWithError(l.ok() ? "the files' folder could not be made"
                                       : qPrintable(l.error()));
            break;
        }
        documentos = l->size();
        for (const QSqlRecord &r : *l) {
            const QDate dia = Db::toDate(r.value(QStringLiteral("FechaHotel")));
            const QVariantList valores { r.value(QStringLiteral("N_Tiquet")),
                r.value(QStringLiteral("Departamento")), dia, dia };
            auto a = db.query(filas, valores);
            auto b = db.query(lineas, valores);
            if (!a.ok() || !b.ok() || a->isEmpty()) {
                state.SkipWithError(a.ok() && b.ok() ? "a document was not found"
                                                     : qPrintable(a.ok() ? b.error() : a.error()));
                break;
            }
            QByteArray texto;
            for (const QSqlRecord &linea : *b) {
                for (int c = 0; c < linea.count(); ++c)
                    texto += linea.value(c).toString().toUtf8() + ' ';
                texto += '\n';
            }
            QFile f(ficheros
                + QStringLiteral("/%1-%2.pdf")
                      .arg(valores[1].toString(), valores[0].toString()));
            if (!f.open(QIODevice::WriteOnly) || f.write(texto) != texto.size()) {
                state.SkipWithError("a document's file could not be written");
                break;
            }
        }
    }
    for (int i = 0; i < corrida; ++i)
        QDir(ficheros + QStringLiteral("-%1").arg(i)).removeRecursively();
    state.counters["documentos"] = double(documentos);
    test::cierraTerminalImpresion();
}

void registraPdf(Engine engine)
{
    const auto una = [engine](const char *nombre, void (*f)(benchmark::State &, Engine)) {
        benchmark::RegisterBenchmark(
            (std::string(nombre) + "/" + test::motorBench(engine) + "/anio").c_str(),
            [f, engine](benchmark::State &s) { f(s, engine); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1)
            ->Repetitions(test::benchRepeticiones(3))
            ->ReportAggregatesOnly(true);
    };
    una("ReemitePDFFloor", sueloPdf);
    una("ReemiteTiquetPDF", lotePdf);
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        registraCopias(engine);
        registraCopiasAlbaranPagina(engine);
        registraOperaciones(engine);
        registraTiquetNuevo(engine);
        registraPdf(engine);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true, true);
}
