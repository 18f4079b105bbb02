// The invitation listings over the benchmarks' year of 1,000,000 closed lines (four
// departments, one ticket in twenty an invitation: its first slot the department's
// "Invitación", of kind 3 here), the whole year and every department, each beside its floor.
// VentasTicketsInvitacion: the invitation dishes by family of the year to a spool: printer;
// VentasTicketsInvitacionFloor: its bound statement (the year's invitation lines) read whole
// and bare. VentasInvitacionesFecha: the invitation sales by date of the year to the printer;
// VentasInvitacionesFechaFloor: its bound statement (the year's invitation tickets, one row
// each, grouped inside) read whole and bare.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read; the jobs and lines of the listing. SQLite always; PostgreSQL when KUZ_TEST_PG is set.
// KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool folder.
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 7.8 at the
// start, 7.4 at the end; PostgreSQL local): VentasTicketsInvitacion 1,185 ms over a floor of
// 1,019 ms on SQLite (1.16 x), 557 ms over 376 ms on PostgreSQL (1.48 x), the floor reading
// 50,000 lines; VentasInvitacionesFecha 869 ms over 818 ms on SQLite (1.06 x), 398 ms over
// 362 ms on PostgreSQL (1.10 x), the floor reading 12,500 tickets. Within 2 x on both.

#include "platform/db/Db.h"
#include "stats/listado/CondicionEstadistica.h"
#include "stats/listado/CondicionInvitacionDpto.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/VentasPorTicket.h"
#include "stats/listados/VentasInvitacionesFecha.h"
#include "stats/listados/VentasTicketsInvitacion.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;

// The year, its "Invitación" methods made invitation methods.
bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    const auto llena = [](Db &db) {
        Status st = test::AnoVentas(test::benchLineas(kLineas)).llena(db);
        if (st.ok()) {
            const auto hechas
                = db.exec(QStringLiteral("UPDATE Formas_Pago SET Tipo = 3 WHERE Descripcion = ?"),
                    { QStringLiteral("Invitación") });
            if (!hechas.ok())
                st = Status::failureOf(hechas);
        }
        if (!st.ok())
            std::fprintf(stderr, "%s\n", qPrintable(st.error()));
        return st.ok();
    };
    if (!test::abreSitio(state, engine, QStringLiteral("listados_invitaciones"), llena))
        return false;
    return test::terminalListados(state, carpeta);
}

// The condition of the year's departments and period and of department 1's first `lugares`
// invitation methods; nothing, the benchmark skipped, when it cannot be had.
std::optional<CondicionSql> condicion(
    benchmark::State &state, const SeleccionEstadistica &sel, CamposEstadistica campos, int lugares)
{
    const auto c = CondicionInvitacionDpto(sel, campos, lugares);
    if (!c.ok() || !c->has_value()) {
        state.SkipWithError("no condition");
        test::cierraTerminalListados();
        return std::nullopt;
    }
    return **c;
}

void ticketsSuelo(benchmark::State &state, Engine engine)
{
    using C = CampoEstadistica;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasTicketsInvitacionFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto c = condicion(state, test::seleccionAnoVentas(QStringLiteral("Listados")),
        C::ListaDepartamentos | C::RangoDepartamentos | C::Periodo, 3);
    if (!c)
        return;
    const QString sentencia
        = tickets_invitacion_interno::kSentencia + c->donde() + tickets_invitacion_interno::kOrden;
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(sentencia, c->valores, test::leeFilaBench(8, filas));
    });
}

void tickets(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasTicketsInvitacion"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")),
        VentasTicketsInvitacion);
    test::cierraTerminalListados();
}

void fechaSuelo(benchmark::State &state, Engine engine)
{
    using C = CampoEstadistica;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasInvitacionesFechaFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados"));
    const auto c = condicion(state, sel, C::RangoDepartamentos | C::Periodo, 2);
    if (!c)
        return;
    VentasPorTicket tickets = invitaciones_fecha_interno::documentos(sel);
    tickets.documentos(*c);
    test::corridasSuelo(state, [&](qint64 &filas) {
        return tickets.lee(ConexionBD(), test::leeFilaBench(VentasPorTicket::kClaves + 8, filas));
    });
}

void fecha(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasInvitacionesFecha"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")),
        VentasInvitacionesFecha);
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra = [engine](const std::string &nombre, auto f) {
            test::registraBenchListado(nombre, engine, f);
        };
        registra("VentasTicketsInvitacionFloor/", ticketsSuelo);
        registra("VentasTicketsInvitacion/", tickets);
        registra("VentasInvitacionesFechaFloor/", fechaSuelo);
        registra("VentasInvitacionesFecha/", fecha);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
