// The ticket register and the catalogue listings over the benchmarks' year of 1,000,000
// closed lines (four departments: 10 % VAT included, 10 % included,
// 4 % included and 10 % added), each beside its floor.
// Registro: "REGISTRO TICKETS KUZ" of the year's documents to a spool: printer;
// RegistroFloor: ListFac read whole and bare with the register's selection and order.
// Target: each listing at most 2 x its floor on each engine, the register under 20 s, and the
// VAT figure read once per department (counter "ivaReads"). SQLite always; PostgreSQL when
// KUZ_TEST_PG is set. KUZ_BENCH_DB keeps the SQLite site, KUZ_BENCH_DIR the last run's spool
// folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 11.7 at the
// start, 7.2 at the end; PostgreSQL local; the year holds 250,000 documents, four lines each):
// SQLite: Registro 5,675 ms over a floor of 3,757 ms (1.51 x); PostgreSQL: Registro 5,820 ms
// over 4,103 ms (1.42 x). Both within 2 x their floor and under 20 s; ivaReads 4 on both.
//
// ProductosFechaAlta: "Listado Productos x Fecha Alta" of the 2,000 products, all added in the
// year, to a spool: printer; ProductosFechaAltaFloor: its statement read whole and bare.
// ProductosNoVisible: "Listado Productos desactivados(NO VISIBLE)" as a workbook of the 2,000
// products, all deactivated, against the year's sales; ProductosNoVisibleFloor: its reads (the
// tariffs' names, the deactivated products, the products sold in the year) whole and bare.
// Medians of --benchmark_repetitions=3, the same machine (load average 15.3 at the start, 17.4
// at the end): ProductosNoVisible 691 ms over 755 ms (0.92 x) on SQLite, 220 ms over 246 ms
// (0.89 x) on PostgreSQL; PostgreSQL ProductosFechaAlta 32.4 ms over 15.3 ms (2.1 x).
// SQLite ProductosFechaAlta after the in-place dates and fields (load 9 to 14, seven runs):
// 12.5 to 25.6 ms over floors of 5.2 to 9.7 ms, 1.4 x to 4.3 x. Its floor reads 2,000 short rows
// in a few milliseconds; the listing also writes 2,339 lines of 138 characters to a temporary
// file and copies it to the spool, and one iteration a repetition leaves it at the machine's
// mercy: 2 x holds only in the quieter runs.
// Now twenty runs a repetition, the listing sent from memory (no print file written and read
// back), each value of a row read once, the date taken from its stored text, the amounts laid
// straight into the line and the spool's readable copy widening ASCII in bulk. Before -> after,
// back to back at load 14 to 20 (two pairs, medians of 3): SQLite 20.8-21.0 ms over 9.8-10.1 ms
// (2.1 x) -> 17.6 ms over 9.6 ms (1.83 x); PostgreSQL 26.0-31.3 ms over 15.2-18.7 ms (1.7 x) ->
// 22.3-23.8 ms over 13.3-14.4 ms (1.66 x).
// Then the floors got faster and SQLite slipped to 2.8 x to 3.7 x. Now each column is read in
// place through the row's typed readers (the date's stored form by hand, each column's kind
// asked of SQLite once), the numbers, counts and dates laid straight into the line, the lines
// found and recoded through a byte table eight ASCII bytes at a time, and the readable copy
// rendered straight to UTF-8. Before -> after, back to back (two pairs each, medians of 3):
// SQLite at load 7 to 13: 15.1-18.1 ms over 5.3-5.6 ms (2.7 x, 3.4 x) -> 10.2 ms over 5.9 ms
// (1.72 x both); quieter, 9.1-9.2 ms over 2.8-5.2 ms at load 2 to 3 (1.8 x, 3.3 x) -> 4.8-8.8
// ms over 2.9-5.5 ms at load 6 (1.67 x, 1.62 x). PostgreSQL at load 5 to 6: 22.6 ms over
// 10.7-11.1 ms (2.1 x) -> 10.5-13.4 ms over 8.0-10.1 ms (1.31 x, 1.33 x); at load 9 to 20:
// 23.9-33.0 ms over 10.9-13.7 ms (2.4 x, 2.2 x) -> 21.1-21.8 ms over 14.7-15.5 ms (1.41 x,
// 1.44 x).
// Now the program runs its cases' repetitions interleaved, so that a floor of a few milliseconds
// and its listing meet the same minutes of the shared machine. Three runs on SQLite at load 20.2
// -> 17.8: 3.26 ms over 1.83 ms (1.78 x), 3.21 ms over 2.27 ms (1.41 x), 3.55 ms over 1.96 ms
// (1.81 x).
//
// Each family of cases registers in its own routine below.

#include "documents/RelacionTickets.h"
#include "platform/db/Db.h"
#include "stats/listado/AyudasCatalogo.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listados/ListProductosFechaAlta.h"
#include "stats/listados/ListProductosNoVisible.h"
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
// The text listing of the catalogue takes a few milliseconds: twenty runs a repetition.
constexpr int kCorridasCatalogo = 20;

// The site of the year, its third department at 4 % VAT included.
bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!test::abreAnoVentas(state, engine, QStringLiteral("registers"), carpeta, kLineas))
        return false;
    // The hotel's name in the headers, so that no run meets its notice.
    for (const char *sql :
        { "UPDATE Departamentos SET IVA = 4, IdCodIVA = 1 WHERE IdDepartamento = 3",
            "INSERT INTO Configuracion (NomHotel) SELECT 'Hotel' WHERE NOT EXISTS "
            "(SELECT 1 FROM Configuracion)",
            "UPDATE Configuracion SET NomHotel = 'Hotel'" }) {
        const auto st = ConexionBD().exec(QString::fromLatin1(sql));
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            test::cierraTerminalListados();
            return false;
        }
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

// The site of the year with every product added on one day of it and taken off the screens.
bool abreCatalogo(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    if (!abre(state, engine, carpeta))
        return false;
    const auto st
        = ConexionBD().exec(QStringLiteral("UPDATE Productos SET Fecha_Alta = ?, NoVisible = 1"),
            { test::AnoVentas::primerDia().addDays(40) });
    if (!st.ok()) {
        state.SkipWithError(qPrintable(st.error()));
        test::cierraTerminalListados();
        return false;
    }
    return true;
}

// The products added in the year to the spool printer "Listados": one job a run.
void fechaAlta(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosFechaAlta"), engine);
    if (!abreCatalogo(state, engine, aqui))
        return;
    test::corridasTexto(state, aqui, test::seleccionAnoVentas(QStringLiteral("Listados;LPT1")),
        ListProductosFechaAlta);
    test::cierraTerminalListados();
}

void fechaAltaSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosFechaAltaFloor"), engine);
    if (!abreCatalogo(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("Listados;LPT1"));
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(productos_alta_interno::kSentencia,
            { *sel.fechaIni, *sel.fechaFin }, test::leeFilaBench(16, filas));
    });
}

// The workbook ends in "Listado Terminado" on every run: that notice is no failure.
Status noVisibles(const SeleccionEstadistica &sel, ContextoListado &contexto)
{
    const Status st = ListProductosNoVisible(sel, contexto);
    test::avisosBench().removeIf(
        [](const QString &aviso) { return aviso.endsWith(QStringLiteral("Listado Terminado")); });
    return st;
}

// The deactivated products' workbook of the year, saved under listados/ and opened.
void noVisible(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosNoVisible"), engine);
    if (!abreCatalogo(state, engine, aqui))
        return;
    test::corridasLibro(state, test::seleccionAnoVentas(QStringLiteral("<< Excel >>")), noVisibles,
        QStringLiteral("ListProductosNoVisible"));
    test::cierraTerminalListados();
}

void noVisibleSuelo(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("ProductosNoVisibleFloor"), engine);
    if (!abreCatalogo(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = test::seleccionAnoVentas(QStringLiteral("<< Excel >>"));
    test::corridasSuelo(state, [&](qint64 &filas) {
        Status st = ConexionBD().visit(
            QStringLiteral("SELECT TextoTarifa0, TextoTarifa1, TextoTarifa2, TextoTarifa3, "
                           "TextoTarifa4, TextoTarifa5, TextoTarifa6, TextoTarifa7, "
                           "TextoTarifa8 FROM Configuracion LIMIT 1"),
            {}, test::leeFilaBench(9, filas));
        if (st.ok())
            st = ConexionBD().visit(AyudasCatalogo::sentenciaProductos(true), {},
                test::leeFilaBench(test::columnasBench(AyudasCatalogo::kColumnas), filas));
        if (st.ok())
            st = ConexionBD().visit(AyudasCatalogo::kVendidos, { *sel.fechaIni, *sel.fechaFin },
                test::leeFilaBench(2, filas));
        return st;
    });
}

void registraCatalogo(Engine engine)
{
    test::registraBenchListado(
        "ProductosFechaAltaFloor/", engine, fechaAltaSuelo, kCorridasCatalogo);
    test::registraBenchListado("ProductosFechaAlta/", engine, fechaAlta, kCorridasCatalogo);
    test::registraBenchListado("ProductosNoVisibleFloor/", engine, noVisibleSuelo);
    test::registraBenchListado("ProductosNoVisible/", engine, noVisible);
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        registraRegistro(engine);
        registraCatalogo(engine);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true, true);
}
