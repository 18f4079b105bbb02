// The history window's operations on one past ticket, over a day's and a year's history (the
// benchmarks' year of sales: 2,740 and 1,000,000 closed lines, four lines a ticket), each beside
// its floor.
// RehacerTicketPasado/<engine>/dia|anio: the ticket found on its hotel date, then redone as ABON
// and POSI of its department (the department's row locked, the lines read by key, the earlier
// pair deleted, two INSERT .. SELECT, the commit); RehacerTicketPasadoFloor: the same read, delete
// and two plain copies in one transaction.
// ModificarClienteTicket/<engine>/dia|anio: the ticket's lines given another customer (one
// UPDATE); ModificarClienteTicketFloor: the count of those lines.
// Targets, on each engine: every year figure within 1.5 x its day figure; the redo under 25 ms
// on SQLite and 50 ms on PostgreSQL. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the year's SQLite site with the last redo's ABON and POSI tables.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (PostgreSQL local, load
// average 14.2 at the start, 9.8 at the end): SQLite: RehacerTicketPasado/dia 0.84 ms (floor
// 0.61), /anio 0.99 ms (floor 0.60; 1.18 x the day); ModificarClienteTicket/dia 0.58 ms, /anio
// 0.52 ms. PostgreSQL: RehacerTicketPasado/dia 2.01 ms (floor 1.35), /anio 2.26 ms (floor 1.15;
// 1.12 x the day); ModificarClienteTicket/dia 0.15 ms, /anio 0.13 ms.

#include "documents/OperacionesAnalisis.h"
#include "platform/db/Db.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::documents;

namespace {

constexpr qint64 kLineasAnio = 1000000;
constexpr qint64 kLineasDia = 2740; // a year's lines over its days

struct Tiquet
{
    int departamento = 0;
    int numero = 0;
    QDate fecha;
};

// The site and the ticket halfway through its history.
bool abre(
    benchmark::State &state, Engine engine, bool anio, const test::CarpetaBench &carpeta, Tiquet &t)
{
    const qint64 lineas = anio ? kLineasAnio : kLineasDia;
    const auto llena = [lineas](Db &db) {
        const Status st = test::AnoVentas(lineas).llena(db);
        if (!st.ok())
            std::fprintf(stderr, "%s\n", qPrintable(st.error()));
        return st.ok();
    };
    const QString sitio = anio ? QStringLiteral("reissue_operaciones_anio")
                               : QStringLiteral("reissue_operaciones_dia");
    if (!test::abreSitio(state, engine, sitio, llena, anio)
        || !test::terminalListados(state, carpeta))
        return false;
    terminal::Param.lBloqueoMesasAbiertas = 0;
    Db &db = terminal::ConexionBD();
    auto fila = db.first(QStringLiteral("SELECT Departamento, N_Tiquet, FechaHotel FROM TiraZ "
                                        "WHERE N_Tiquet <> 0 ORDER BY ID LIMIT 1 OFFSET ?"),
        { lineas / 2 });
    if (!fila.ok() || !*fila) {
        state.SkipWithError("no ticket in the history");
        test::cierraTerminalListados();
        return false;
    }
    t = { (*fila)->value(0).toInt(), (*fila)->value(1).toInt(), Db::toDate((*fila)->value(2)) };
    return true;
}

test::CarpetaBench carpeta(const char *nombre, Engine engine)
{
    return test::carpetaListado(QString::fromLatin1(nombre), engine);
}

void rehacer(benchmark::State &state, Engine engine, bool anio)
{
    Tiquet t;
    if (!abre(state, engine, anio, carpeta("RehacerTicketPasado", engine), t))
        return;
    Db &db = terminal::ConexionBD();
    int lineas = 0;
    for (auto _ : state) {
        auto hay = existeDocumentoFecha(db, NumeroDocumento::Tiquet, t.numero, t.fecha);
        if (!hay.ok() || !*hay) {
            state.SkipWithError("the ticket is not on its date");
            break;
        }
        const auto r = RehaceDocumento(
            db, t.departamento, NumeroDocumento::Tiquet, t.numero, terminal::cIDKuz);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.aviso + u' ' + r.error));
            break;
        }
        lineas = r.lineas;
    }
    state.counters["lineas"] = double(lineas);
    test::cierraTerminalListados();
}

void rehacerSuelo(benchmark::State &state, Engine engine, bool anio)
{
    Tiquet t;
    if (!abre(state, engine, anio, carpeta("RehacerTicketPasadoFloor", engine), t))
        return;
    Db &db = terminal::ConexionBD();
    static const QString copia = QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, Fecha, Hora, Edo) SELECT Departamento, ?, Secuencia, Categoria, Codigo, "
        "Unidades, Importe, Fecha, Hora, 'Abierta' FROM TiraZ WHERE ID IN (%1)");
    test::corridasSuelo(state, [&](qint64 &filas) -> Status {
        Transaction tr(db);
        auto ids = db.query(QStringLiteral("SELECT ID FROM TiraZ WHERE Departamento = ? AND "
                                           "N_Tiquet = ?"),
            { t.departamento, t.numero });
        if (!ids.ok())
            return Status::failureOf(ids);
        std::vector<qint64> claves;
        for (const QSqlRecord &f : *ids)
            claves.push_back(f.value(0).toLongLong());
        filas = qint64(claves.size());
        auto borra = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = ? AND "
                                            "Mesa IN ('ABON', 'POSI')"),
            { t.departamento });
        if (!borra.ok())
            return Status::failureOf(borra);
        for (const char *mesa : { "ABON", "POSI" }) {
            auto n = db.exec(
                copia.arg(db.keysSelect()), { QString::fromLatin1(mesa), db.keysValue(claves) });
            if (!n.ok())
                return Status::failureOf(n);
        }
        return tr.commit();
    });
}

void modificarCliente(benchmark::State &state, Engine engine, bool anio)
{
    Tiquet t;
    if (!abre(state, engine, anio, carpeta("ModificarClienteTicket", engine), t))
        return;
    Db &db = terminal::ConexionBD();
    int cliente = 0;
    int lineas = 0;
    for (auto _ : state) {
        auto n = ModificaClienteTicket(db, t.departamento, t.numero, ++cliente % 500 + 1);
        if (!n.ok() || *n == 0) {
            state.SkipWithError(n.ok() ? "no line changed" : qPrintable(n.error()));
            break;
        }
        lineas = *n;
    }
    state.counters["lineas"] = double(lineas);
    test::cierraTerminalListados();
}

void modificarClienteSuelo(benchmark::State &state, Engine engine, bool anio)
{
    Tiquet t;
    if (!abre(state, engine, anio, carpeta("ModificarClienteTicketFloor", engine), t))
        return;
    test::corridasSuelo(state, [&](qint64 &filas) -> Status {
        auto n = terminal::ConexionBD().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ "
                                                              "WHERE Departamento = ? AND "
                                                              "N_Tiquet = ?"),
            { t.departamento, t.numero });
        if (!n.ok())
            return Status::failureOf(n);
        filas = n->toLongLong();
        return {};
    });
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra
            = [engine](const std::string &nombre, const std::string &tramo, auto f) {
                  benchmark::RegisterBenchmark(
                      (nombre + test::motorBench(engine) + tramo).c_str(), f, engine)
                      ->Unit(benchmark::kMillisecond)
                      ->Repetitions(3)
                      ->ReportAggregatesOnly(true);
              };
        for (bool anio : { false, true }) {
            const std::string tramo = anio ? "/anio" : "/dia";
            registra("ModificarClienteTicketFloor/", tramo,
                [anio](benchmark::State &s, Engine e) { modificarClienteSuelo(s, e, anio); });
            registra("ModificarClienteTicket/", tramo,
                [anio](benchmark::State &s, Engine e) { modificarCliente(s, e, anio); });
            registra("RehacerTicketPasadoFloor/", tramo,
                [anio](benchmark::State &s, Engine e) { rehacerSuelo(s, e, anio); });
            registra("RehacerTicketPasado/", tramo,
                [anio](benchmark::State &s, Engine e) { rehacer(s, e, anio); });
        }
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
