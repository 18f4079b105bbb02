// The close of a divided table against the plain close of a table of the same size: a site of
// 200 open tables of 40 lines in each of two departments. Each iteration divides a table of the
// first in two (IniciaDivision), books and charges both parts, then times the divided table's
// close (CierraDivision, its 40 lines and the offset line); then times the plain close of a
// table of the second (CierraMesa, "Close40"), so that the ratio is read over the same minutes
// of a shared machine. SQLite and, when KUZ_TEST_PG is set, PostgreSQL; KUZ_BENCH_DB=<file>
// makes the SQLite run use and keep that file, with every divided table it closed in Tira.
// Target: the SplitClose median within 2 x Close40 on each engine.

#include "charging/DivisionCuenta.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "support/CierreEfectivo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace kuz;
using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Status;

namespace {

constexpr int kMesas = 200;
constexpr int kLineas = 40;
constexpr int kDividido = 1; // the department whose tables are divided
constexpr int kSimple = 2; // the plain closes
constexpr int kPartes = 2;
const charging::ArticuloEscote kArticulo { 9, 990 };
const QDate kHoy(2024, 11, 4);

Importe importeLinea(int s)
{
    return Importe::fromUnits(15000 + (s * 37 % 200) * 1000);
}

Importe totalMesa()
{
    Importe t;
    for (int s = 1; s <= kLineas; ++s)
        t += importeLinea(s);
    return t;
}

// Tables "1" to kMesas of `dpto`, 40 lines each, ten tables to a transaction.
bool insertaMesas(Db &db, int dpto)
{
    for (int desde = 1; desde <= kMesas; desde += 10) {
        platform::Transaction t(db);
        test::InsercionLote tira(db,
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                           "Comensales, Categoria, Codigo, N_Tiquet, Camarero, Unidades, "
                           "Importe, NoAplicaDto, Dto, DtoClub, Albaran, Fecha, Hora, Edo, "
                           "IDKuz, Moneda, Tarifa, TipoCargo, nMesaOrden, Turno) VALUES "),
            23, 100);
        bool ok = t.active();
        for (int m = desde; m < desde + 10 && m <= kMesas && ok; ++m)
            for (int s = 1; s <= kLineas && ok; ++s)
                ok = tira.fila({ dpto, QString::number(m), s, 2, 1, 1 + s % 20, 0, 4, 1,
                    importeLinea(s).toVariant(), 0, 0, 0, 0, kHoy,
                    QTime(13, 0).addSecs(m * 60 + s * 10), QStringLiteral("Abierta"),
                    QStringLiteral("1"), QStringLiteral("EUR"), QStringLiteral("N"),
                    QStringLiteral("A"), m, QStringLiteral("M") });
        if (!(ok && tira.vacia() && t.commit().ok()))
            return false;
    }
    return true;
}

// Both departments in euros with a cash method, the products of a charge site and the article
// of the parts, and the day's lunch already closed in another department.
bool llena(Db &db)
{
    {
        platform::Transaction t(db);
        bool ok = t.active();
        for (int d : { kDividido, kSimple })
            ok = ok
                && db.exec(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, "
                                          "Descripcion, IVA, IdCodIVA, Tiquet, Albaran, Moneda) "
                                          "VALUES (?, ?, 10, 1, 1, 1, 'EUR')"),
                         { d, QStringLiteral("Departamento %1").arg(d) })
                       .ok()
                && db.exec(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, "
                                          "IdCodFormaPago, Descripcion, Tipo) VALUES (?, 1, "
                                          "'Efectivo', 0)"),
                         { d })
                       .ok();
        ok = ok
            && db.exec(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, "
                                      "Descripcion, Tipo) VALUES (?, ?, 'Parte de cuenta', 3)"),
                     { kArticulo.familia, kArticulo.articulo })
                   .ok()
            && db.exec(QStringLiteral("INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) "
                                      "VALUES (?, ?)"),
                     { kArticulo.familia, kArticulo.articulo })
                   .ok();
        if (!(ok && test::insertaProductosCobro(db) && t.commit().ok()))
            return false;
    }
    if (!test::insertaDiaCerrado(db, 99, 400, kHoy))
        return false;
    return true;
}

// Every repetition finds its 400 tables open and no split left over; earlier closes stay in Tira.
bool repone(Db &db)
{
    bool ok = db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento IN (?, ?)"),
                    { kDividido, kSimple })
                  .ok()
        && db.exec(QStringLiteral("DELETE FROM Escote WHERE Departamento = ?"), { kDividido }).ok()
        && insertaMesas(db, kDividido) && insertaMesas(db, kSimple);
    return ok
        && (db.engine() != Engine::PostgreSQL
            || db.exec(QStringLiteral("VACUUM ANALYZE TiraAbierta, Tira, Escote")).ok());
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void division(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("division"), llena, true))
        return;
    test::parametrosCobroEfectivo();
    Db &db = ConexionBD();
    if (!repone(db)) {
        state.SkipWithError(qPrintable(db.lastError().describe()));
        return;
    }
    const Importe total = totalMesa();
    std::vector<double> divididas, simples;
    int m = 0;
    for (auto _ : state) {
        const QString mesa = QString::number(++m);
        charging::EntradaDivision e;
        e.departamento = kDividido;
        e.mesa = mesa;
        e.total = total;
        e.partes = kPartes;
        e.camarero = 4;
        e.comensales = QStringLiteral("2");
        e.moneda = QStringLiteral("EUR");
        e.articulo = kArticulo;
        auto d = charging::IniciaDivision(db, e);
        if (!d.ok()) {
            state.SkipWithError(qPrintable(d.error()));
            break;
        }
        for (int i = 1; i <= kPartes; ++i) {
            auto codigo = charging::ReservaParte(db, *d, i);
            const auto r = codigo.ok()
                ? data::CierraMesa(db, test::entradaEfectivo(db, kDividido, *codigo))
                : data::ResultadoCierre {};
            if (!codigo.ok() || r.tipo != data::ResultadoCierre::Cerrado) {
                state.SkipWithError(
                    qPrintable(codigo.ok() ? r.error + r.aviso.mensaje : codigo.error()));
                return;
            }
        }
        QElapsedTimer reloj;
        reloj.start();
        const auto r
            = charging::CierraDivision(db, *d, QStringLiteral("M"), false, QStringLiteral("K"));
        const double s = reloj.nsecsElapsed() * 1e-9;
        if (r.tipo != data::ResultadoCierre::Cerrado) {
            state.SkipWithError(qPrintable(r.error + r.aviso.mensaje));
            break;
        }
        state.SetIterationTime(s);
        divididas.push_back(s);

        const data::EntradaCierre plana = test::entradaEfectivo(db, kSimple, mesa);
        reloj.restart();
        const auto c = data::CierraMesa(db, plana);
        const double p = reloj.nsecsElapsed() * 1e-9;
        if (c.tipo != data::ResultadoCierre::Cerrado) {
            state.SkipWithError(qPrintable(c.error + c.aviso.mensaje));
            break;
        }
        simples.push_back(p);
    }
    const double a = mediana(divididas), b = mediana(simples);
    state.counters["split_close_median_ms"] = a * 1e3;
    state.counters["close40_median_ms"] = b * 1e3;
    state.counters["x_close40"] = b > 0 ? a / b : 0;
    // Lines of the divided tables neither closed nor open, and splits left behind.
    const auto uno = [&db](const char *sql) {
        auto r = db.scalar(QString::fromLatin1(sql), { kDividido });
        return r.ok() ? r->toDouble() : -1.0;
    };
    state.counters["escote_left"] = uno("SELECT COUNT(*) FROM Escote WHERE Departamento = ?");
    state.counters["open_left"] = uno("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?");
    db.close();
}

} // namespace

int main(int argc, char **argv)
{
    for (const auto &[motor, nombre] : { std::pair { Engine::SQLite, "SQLite" },
             std::pair { Engine::PostgreSQL, "PostgreSQL" } }) {
        const Engine e = motor;
        benchmark::RegisterBenchmark((std::string("SplitClose/") + nombre).c_str(),
            [e](benchmark::State &state) { division(state, e); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(kMesas);
    }
    return test::ejecutaBenchmarks(argc, argv);
}
