// The detailed sales listings over the benchmarks' year of 1,000,000 closed lines (four
// departments, 2,000 articles, one line in twenty with a combined article, three shifts), every
// department, each beside its floor.
// VentasPlatosTurno: "Ventas por Platos (Turnos)" of the year to a spool: printer;
// VentasPlatosTurnoFloor: its bound statement read whole and bare.
// VentasProductosDiarioExcel: the workbook "Ventas Productos Diario" of the year's first month
// (about 85,000 lines) saved to disk (a fake xdg-open first on PATH);
// VentasProductosDiarioExcelFloor: its two bound statements read whole and bare in one read
// transaction, and the cells of its sheet (taken from one run before the timing) written
// straight through libxlsxwriter.
// VentasArticulosDetalladoExcel: the per-line workbook of "Ventas x Articulos Detallado" over
// the same month (a row per line); VentasArticulosDetalladoExcelFloor likewise.
// Target: each listing at most 2 x its floor, on each engine. Counters: the rows the floor
// read, the cells it wrote, the workbooks saved (a run that shows a dialog other than the
// closing notice fails). SQLite always; PostgreSQL when KUZ_TEST_PG is set. KUZ_BENCH_DB keeps
// the SQLite site, KUZ_BENCH_DIR the last run's spool folder and workbooks.
//
// Medians of --benchmark_repetitions=3, the 15-core shared machine (load average 5.1 at the
// start, 4.1 at the end; PostgreSQL local):
// SQLite: VentasPlatosTurno 5,569 ms over a floor of 6,744 ms (0.83 x); VentasProductosDiario-
// Excel 3,963 ms over 2,504 ms (1.58 x); VentasArticulosDetalladoExcel 5,457 ms over 4,302 ms
// (1.27 x).
// PostgreSQL: VentasPlatosTurno 4,114 ms over 3,988 ms (1.03 x); VentasProductosDiarioExcel
// 2,114 ms over 1,213 ms (1.74 x); VentasArticulosDetalladoExcel 3,075 ms over 2,061 ms
// (1.49 x).
// Every one within 2 x its floor. The month's workbooks (89,179 rows read, 310,480 and 729,871
// cells) spend what they add over the floor on the work rows and the sheet's grid; under a
// load average above 10 the per-line workbook on PostgreSQL came to 2.3 x once.

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "stats/listado/ContextoListado.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listado/SeleccionEstadistica.h"
#include "stats/listado/SeleccionVentas.h"
#include "stats/listados/VentasArticulosDetalladoExcel.h"
#include "stats/listados/VentasPlatosTurno.h"
#include "stats/listados/VentasProductosDiarioExcel.h"
#include "support/AnoVentas.h"
#include "support/BenchListados.h"
#include "support/BenchSitio.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::stats;

namespace {

constexpr qint64 kLineas = 1000000;
const QString kFinalizado = QStringLiteral("Listado generado: Listado Finalizado");

// Every department, to `destino`, over the year or its first month.
SeleccionEstadistica seleccion(const QString &destino, bool mes)
{
    return test::seleccionAnoVentas(destino,
        mes ? test::AnoVentas::primerDia().addMonths(1).addDays(-1) : test::AnoVentas::ultimoDia());
}

bool abre(benchmark::State &state, Engine engine, const test::CarpetaBench &carpeta)
{
    return test::abreAnoVentas(state, engine, QStringLiteral("listados_detalle"), carpeta, kLineas);
}

// A run that met no dialog but the closing notice; the notices are cleared for the next.
bool soloFinalizado(benchmark::State &state)
{
    QStringList &avisos = test::avisosBench();
    avisos.removeAll(kFinalizado);
    const bool ok = test::sinAvisosListado(state);
    avisos.clear();
    return ok;
}

// The dish sales by shift's floor: its one statement, read whole and bare.
void turnoSuelo(benchmark::State &state, Engine engine)
{
    using namespace platos_turno_interno;
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasPlatosTurnoFloor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const auto s
        = SeleccionVentas::de(seleccion(QStringLiteral("Listados"), false), ListadoVentas::Turnos);
    if (!s.ok()) {
        state.SkipWithError(qPrintable(s.error()));
        test::cierraTerminalListados();
        return;
    }
    test::corridasSuelo(state, [&](qint64 &filas) {
        return ConexionBD().visit(s->sentenciaVentas(kColumnas, kGrupo), s->valoresVentas(),
            test::leeFilaBench(test::columnasBench(kColumnas), filas));
    });
}

// The listing of the year to the spool printer "Listados": one job a run.
void turno(benchmark::State &state, Engine engine)
{
    const test::CarpetaBench aqui
        = test::carpetaListado(QStringLiteral("VentasPlatosTurno"), engine);
    if (!abre(state, engine, aqui))
        return;
    test::corridasTexto(
        state, aqui, seleccion(QStringLiteral("Listados;LPT1"), false), VentasPlatosTurno);
    test::cierraTerminalListados();
}

using Listado = Status (*)(const SeleccionEstadistica &, ContextoListado &);

struct Libro
{
    QString nombre; // the menu item, the workbook's file name
    ListadoVentas lectura;
    Listado listado;
};

// A cell of a sheet as libxlsxwriter takes it.
struct Celda
{
    lxw_row_t fila;
    lxw_col_t columna;
    TipoCelda tipo;
    QByteArray texto;
    double numero;
};

// The cells of one run's sheet, in the order the file holds them.
std::vector<Celda> celdasDe(const ListadoExcel &libro)
{
    std::vector<Celda> celdas;
    for (const auto &[pos, c] : libro.celdas())
        if (c.tipo == TipoCelda::Texto || c.tipo == TipoCelda::Numero
            || c.tipo == TipoCelda::Importe)
            celdas.push_back({ lxw_row_t(pos.first - 1), lxw_col_t(pos.second - 1), c.tipo,
                c.texto.toUtf8(), c.numero });
    return celdas;
}

// The workbook's floor: the listing's two statements read bare in one snapshot, then its cells
// (one run's, taken before the timing) written straight through libxlsxwriter.
void libroSuelo(benchmark::State &state, Engine engine, Libro l)
{
    using namespace detallado_libro_interno;
    const test::CarpetaBench aqui
        = test::carpetaListado(l.nombre + QStringLiteral("Floor"), engine);
    if (!abre(state, engine, aqui))
        return;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("<< Excel >>"), true);
    const auto s = SeleccionVentas::de(sel, l.lectura);
    if (!s.ok()) {
        state.SkipWithError(qPrintable(s.error()));
        test::cierraTerminalListados();
        return;
    }
    std::vector<Celda> celdas;
    {
        const test::ProgramasFalsos xdg;
        test::ContextoBench c(sel, l.nombre);
        ListadoExcel *hoja = nullptr;
        c.creaLibro = [&](const QString &) {
            auto x = std::make_unique<ListadoExcel>(l.nombre);
            hoja = x.get();
            return x;
        };
        const Status st = l.listado(sel, c);
        if (!st.ok() || !hoja || !soloFinalizado(state)) {
            if (!state.error_occurred())
                state.SkipWithError(st.ok() ? "no workbook" : qPrintable(st.error()));
            test::cierraTerminalListados();
            return;
        }
        celdas = celdasDe(*hoja);
    }
    const QByteArray ruta = QFile::encodeName(aqui.filePath(l.nombre + QStringLiteral(".xlsx")));
    qint64 filas = 0;
    for (auto _ : state) {
        filas = 0;
        const Status st = s->lee(ConexionBD(), kColumnasVentas, kOrdenVentas,
            test::leeFilaBench(test::columnasBench(kColumnasVentas), filas), kColumnasCombinados,
            kOrdenCombinados, test::leeFilaBench(test::columnasBench(kColumnasCombinados), filas));
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        lxw_workbook *libro = workbook_new(ruta.constData());
        lxw_worksheet *hoja = workbook_add_worksheet(libro, "Hoja1");
        lxw_format *importe = workbook_add_format(libro);
        format_set_num_format(importe, "0.00");
        for (const Celda &c : celdas)
            if (c.tipo == TipoCelda::Texto)
                worksheet_write_string(hoja, c.fila, c.columna, c.texto.constData(), nullptr);
            else
                worksheet_write_number(hoja, c.fila, c.columna, c.numero,
                    c.tipo == TipoCelda::Importe ? importe : nullptr);
        if (workbook_close(libro) != LXW_NO_ERROR) {
            state.SkipWithError("the workbook could not be written");
            break;
        }
    }
    state.counters["rows"] = double(filas);
    state.counters["cells"] = double(celdas.size());
    test::cierraTerminalListados();
}

// The workbook saved under listados/ of the program folder, opened by the fake xdg-open.
void libro(benchmark::State &state, Engine engine, Libro l)
{
    const test::CarpetaBench aqui = test::carpetaListado(l.nombre, engine);
    if (!abre(state, engine, aqui))
        return;
    const test::ProgramasFalsos xdg;
    const SeleccionEstadistica sel = seleccion(QStringLiteral("<< Excel >>"), true);
    for (auto _ : state) {
        test::ContextoBench c(sel, l.nombre);
        const Status st = l.listado(sel, c);
        if (!st.ok()) {
            state.SkipWithError(qPrintable(st.error()));
            break;
        }
        if (!soloFinalizado(state))
            break;
    }
    const QFileInfoList libros = QDir(ListadoExcel::carpetaListados())
                                     .entryInfoList({ QStringLiteral("*.xlsx") }, QDir::Files);
    state.counters["workbooks"] = double(libros.size());
    if (!libros.isEmpty())
        state.counters["kB"] = double(libros.last().size()) / 1024;
    test::cierraTerminalListados();
}

const bool kRegistrados = [] {
    const Libro libros[] = {
        { QStringLiteral("VentasProductosDiarioExcel"), ListadoVentas::Diario,
            VentasProductosDiarioExcel },
        { QStringLiteral("VentasArticulosDetalladoExcel"), ListadoVentas::DetalladoLibro,
            VentasArticulosDetalladoExcel },
    };
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const auto registra = [engine](const std::string &nombre, auto f) {
            test::registraBenchListado(nombre, engine, f);
        };
        registra("VentasPlatosTurnoFloor/", turnoSuelo);
        registra("VentasPlatosTurno/", turno);
        for (const Libro &l : libros) {
            const std::string nombre = l.nombre.toStdString();
            registra(nombre + "Floor/",
                [l](benchmark::State &state, Engine e) { libroSuelo(state, e, l); });
            registra(nombre + "/", [l](benchmark::State &state, Engine e) { libro(state, e, l); });
        }
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
