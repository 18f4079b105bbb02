// The load of a closed document into the edit panel, as every move of the browser's current row
// runs it: the first line's payment columns, the department's VAT and payment methods, the rows
// and the tips check. The day holds 2,000 documents of 10 lines in 2 departments (one with VAT
// included, one without; every tenth document a delivery note, every ticket of series "A"),
// analysed as a site's is. Each iteration loads the next document of department 1, tickets and
// delivery notes in turn. Beside it the floor: the bare read of the document's first line by its
// key. Target: CargaDocumento under 5 ms on both engines. Measured on SQLite and, when
// KUZ_TEST_PG is set, PostgreSQL.
// Measured on the shared 15-core machine under a load of about 6.5 (wall time, median of 3):
// 0.21 ms on SQLite (floor 0.18) and 0.71 ms on PostgreSQL (floor 0.38). The target is met; the
// rest over the floor is the department's VAT and its payment methods, read once per load.
//
// The browser's lists (ConsultaEmitidos: the opening list, a room filter and the sort by Total in
// turn, limit 50) against their floor, the bare grouped list statement cut at 50, in the same
// run. Before the index that walks Tira by document, under a load of about 2.1: 47.9 ms on SQLite
// (floor 59.9), grouping by every listed column sorting the department's 10,000 lines in a
// temporary B-tree, and 6.6 ms on PostgreSQL (floor 6.0). With it, the grouping and the number
// order being the index's own, SQLite reads only the fifty documents' lines and sorts nothing
// but the fifty rows: under a load of about 7 (rising to 9.6), 1.44 ms on SQLite (floor 1.42,
// 1.01x) and 5.3 ms on PostgreSQL (floor 4.8, 1.11x); earlier under a load of about 2.5, 1.17 ms
// (floor 1.05) and 4.9 ms (floor 4.4). Both targets are met on both engines. The index is paid
// for by the SQLite Z, which deletes the day's lines: bench_closing_z's Z of 20,000 lines took
// about 80 ms more CPU under a load of 10 to 15 (935 ms against 830 to 900, below its 1 s).

#include "charging/ConsultaEmitidos.h"
#include "charging/DesgloseDocumento.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

constexpr int kDocumentos = 1000; // per department
constexpr int kLineas = 10;

// Document n of a department: every tenth a delivery note numbered n / 10.
data::ClaveDocumento clave(int dpto, int n)
{
    if (n % 10 == 0)
        return { dpto, QString(), 0, n / 10 };
    return { dpto, QStringLiteral("A"), n, 0 };
}

bool llena(Db &db)
{
    Transaction t(db);
    if (!t.active())
        return false;
    bool ok = db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, "
                                     "IVA, IdCodIVA) VALUES (1, 'Restaurante', 10, 1), "
                                     "(2, 'Bar', 10, 0)"))
                  .ok();
    for (int d = 1; d <= 2 && ok; ++d)
        ok = db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                    "Descripcion, Tipo) VALUES (?, 1, 'Efectivo', 0), "
                                    "(?, 2, 'Tarjeta', 1), (?, 3, 'Habitación', 2), "
                                    "(?, 4, 'Invitación', 3), (?, 5, 'Descuentos', 4)"),
                   { d, d, d, d, d })
                 .ok();
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "N_Tiquet, Albaran, SerieTicket, Unidades, Importe, Fecha, Hora, Edo, "
                       "Fp0, Imp0, Imp0Iva, Fp1, Imp1, Imp1Iva, Hab1, Nom1, Tips, FpTips, Dto, "
                       "DtoClub, Comensales) VALUES "),
        26);
    const QDate dia(2026, 12, 19);
    for (int d = 1; d <= 2 && ok; ++d)
        for (int n = 1; n <= kDocumentos && ok; ++n) {
            const data::ClaveDocumento c = clave(d, n);
            // 10 lines of 16 to 25 euros: 205 in all, paid 100 in cash and the rest to a room.
            const Importe total = Importe::fromUnits(2050000);
            const Importe efectivo = Importe::fromUnits(1000000);
            const Importe neto = d == 1 ? total.divide(1.1) : total;
            const Importe iva = d == 1 ? total : total.multiplica(1.1);
            const Importe netoEf = d == 1 ? efectivo.divide(1.1) : efectivo;
            const Importe ivaEf = d == 1 ? efectivo : efectivo.multiplica(1.1);
            for (int s = 1; s <= kLineas && ok; ++s)
                ok = tira.fila({ d, QString::number(n % 40), s, 1, s, c.nTiquet, c.albaran, c.serie,
                    1, Importe::fromUnits(150000 + s * 10000).toVariant(), dia,
                    QTime(13, 0).addSecs(n * 20), QStringLiteral("Cobrado"), 1,
                    netoEf.redondea().toVariant(), ivaEf.toVariant(), 3,
                    (neto - netoEf).redondea().toVariant(), (iva - ivaEf).redondea().toVariant(),
                    QStringLiteral("101"), QStringLiteral("Huésped"), Importe().toVariant(), -1,
                    0.0, Importe().toVariant(), 2 });
        }
    ok = ok && tira.vacia() && t.commit().ok();
    return ok && test::analizaEsquema(db).ok();
}

void carga(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("documentos"), llena))
        return;
    charging::DesgloseCobro d;
    int n = 0;
    for (auto _ : state) {
        n = n % kDocumentos + 1;
        auto r
            = charging::CargaDocumento(ConexionBD(), clave(1, n), Importe::fromUnits(2050000), d);
        if (!r.ok() || !r->hayLineas) {
            state.SkipWithError(r.ok() ? "a document without lines" : qPrintable(r.error()));
            break;
        }
        benchmark::DoNotOptimize(d.total);
    }
    ConexionBD().close();
}

void suelo(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("documentos"), llena))
        return;
    int n = 0;
    for (auto _ : state) {
        n = n % kDocumentos + 1;
        const data::ClaveDocumento c = clave(1, n);
        auto r = ConexionBD().first(QStringLiteral("SELECT * FROM Tira WHERE ") + c.condicion()
                + QStringLiteral(" ORDER BY Secuencia, ID LIMIT 1"),
            c.valores());
        if (!r.ok() || !r->has_value()) {
            state.SkipWithError("the first line could not be read");
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    ConexionBD().close();
}

// The browser's lists of department 1 for a waiter without the right to see all tickets, limit
// 50: the opening list, a room filter and the sort by Total in turn, every row's Total read as
// the grid reads it.
void emitidos(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("documentos"), llena))
        return;
    charging::OpcionesEmitidos o;
    o.departamento = 1;
    o.figuraIva = 1.10;
    o.limite = 50;
    o.filtro = QStringLiteral("10");
    o.orden = charging::OrdenCabecera::Total;
    const charging::VarianteEmitidos variantes[] = { charging::VarianteEmitidos::Apertura,
        charging::VarianteEmitidos::FiltroHabitacion, charging::VarianteEmitidos::Cabecera };
    int i = 0;
    for (auto _ : state) {
        o.variante = variantes[i++ % 3];
        const charging::SentenciaEmitidos s = charging::ConsultaEmitidos(o);
        auto filas = ConexionBD().query(s.sql, s.valores);
        // The day's lines carry no room: the filter finds nothing within the fifty.
        const bool vaciaEsperada = o.variante == charging::VarianteEmitidos::FiltroHabitacion;
        if (!filas.ok() || (filas->isEmpty() && !vaciaEsperada)) {
            state.SkipWithError(filas.ok() ? "an empty list" : qPrintable(filas.error()));
            break;
        }
        Importe suma;
        for (int f = 0; f < filas->size(); ++f)
            suma += *Importe::fromVariant(filas->value(f, QStringLiteral("Total")), Importe());
        benchmark::DoNotOptimize(suma);
    }
    ConexionBD().close();
}

// The bare list statement: the department's grouped documents in number order, cut at 50, with
// no variant around it and no row read.
void emitidosSuelo(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("documentos"), llena))
        return;
    charging::OpcionesEmitidos o;
    o.departamento = 1;
    o.figuraIva = 1.10;
    charging::SentenciaEmitidos s = charging::ConsultaEmitidos(o);
    s.sql += QStringLiteral(" LIMIT ?");
    s.valores << 50;
    for (auto _ : state) {
        auto filas = ConexionBD().query(s.sql, s.valores);
        if (!filas.ok() || filas->isEmpty()) {
            state.SkipWithError("the bare list could not be read");
            break;
        }
        benchmark::DoNotOptimize(filas);
    }
    ConexionBD().close();
}

const bool kRegistrados = [] {
    for (Engine engine : { Engine::SQLite, Engine::PostgreSQL }) {
        const std::string motor = engine == Engine::SQLite ? "SQLite" : "PostgreSQL";
        benchmark::RegisterBenchmark(("CargaDocumento/" + motor).c_str(), carga, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("CargaDocumentoFloor/" + motor).c_str(), suelo, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("ConsultaEmitidos/" + motor).c_str(), emitidos, engine)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("ConsultaEmitidosFloor/" + motor).c_str(), emitidosSuelo, engine)
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv);
}
