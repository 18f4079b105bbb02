// The ticket register and the catalogue listings over the benchmarks' year of 1,000,000
// closed lines in 100,000 documents (four departments: 10 % VAT included, 10 % included,
// 4 % included and 10 % added), each beside its floor.
// Registro: "REGISTRO TICKETS KUZ" of the year's documents to a spool: printer;
// RegistroFloor: ListFac read whole and bare with the register's selection and order.
// Target: each listing at most 2 x its floor on each engine, the register under 20 s, and the
// VAT figure read once per department (counter "ivaReads"). SQLite always; PostgreSQL when
// KUZ_TEST_PG is set. KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool
// folder and workbooks.
//
// Each family of cases registers in its own routine below.

#include "documents/RelacionTickets.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;

// The site of the year, its third department at 4 % VAT included.
bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!test::abreAnoVentas(state, engine, QStringLiteral("registers"), carpeta, kLineas))
        return false;
    const auto st = ConexionBD().exec(
        QStringLiteral("UPDATE Departamentos SET IVA = 4, IdCodIVA = 1 WHERE IdDepartamento = 3"));
    if (!st.ok()) {
        state.SkipWithError(qPrintable(st.error()));
        test::cierraTerminalListados();
        return false;
    }
    return true;
}

int lecturasIva = 0;

Status registro(const SeleccionEstadistica &, ContextoListado &contexto)
{
    lecturasIva = 0;
    return documents::ImprimeRegistro(contexto, &lecturasIva);
}

// The register of the year to the spool printer "Listados": one job a run.
void registroTexto(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("Registro"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")), registro);
    state.counters["ivaReads"] = double(lecturasIva);
    test::cierraTerminalListados();
}

// Its floor: the view's documents of the selection, read whole and bare.
void registroSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui = test::carpetaListado(QStringLiteral("RegistroFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados;LPT1"));
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(
            QStringLiteral("SELECT * FROM ListFac WHERE Departamento >= ? AND Departamento <= ? "
                           "AND FechaHotel >= ? AND FechaHotel <= ? "
                           "ORDER BY FechaHotel, Departamento, N_Tiquet, Albaran"),
            { sel.dptoIni.toInt(), sel.dptoFin.toInt(), *sel.fechaIni, *sel.fechaFin },
            test::leeFilaBench(25, filas));
    });
}

void registraRegistro(Engine engine)
{
    test::registraBenchListado("RegistroFloor/", engine, registroSuelo);
    test::registraBenchListado("Registro/", engine, registroTexto);
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL })
        registraRegistro(engine);
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
