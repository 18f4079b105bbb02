// The close of a 20-line table paid in cash, without and with a subscriber card on the charge
// (the price scheme: the offer read, the balance, the credit and its movement, the promotion on
// the staged rows). Close and CloseSubscriber alternate on one connection, so that the ratio is
// taken over the same minutes. Target: CloseSubscriber median within 1.5 x Close, per engine.
// Measured on the shared machine (medians, local PostgreSQL): SQLite Close 1.45 ms, CloseSubscriber
// 1.64 ms (1.12 x); PostgreSQL Close 5.2 ms, CloseSubscriber 6.6 ms (1.26 x).

#include "charging/Abonados.h"
#include "charging/DesgloseCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/CierreEfectivo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using platform::Db;
using platform::Engine;
using platform::Importe;
using platform::Status;

namespace {

constexpr int kLineas = 20;

bool llena(Db &db)
{
    return db
        .runScript(
            QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, "
                           "IdCodIVA, Tiquet, Albaran) VALUES (1, 'Restaurante', 10, 1, 1, 1);"
                           // No front office on this site: its cash is not posted.
                           "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                           "Descripcion, Tipo, NoActuFront) VALUES (1, 1, 'Efectivo', 0, 1);"
                           "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) VALUES "
                           "(1, 1, 'Menú', 0, 0, 0, 0, 0, 0), (1, 2, 'Caña', 1, 0, 0, 0, 0, 0);"
                           "INSERT INTO TiposOfertas (IDOFERTA, Oferta_Porcentaje) VALUES (1, 4);"
                           "INSERT INTO Abonados (IdAbonado) VALUES (555);"
                           "INSERT INTO TiposOferta_Abonados (FK_IDOFERTA, FK_IDABONADO) "
                           "VALUES (1, 555);"))
        .ok();
}

Status stockea(Db &db, const QString &mesa)
{
    test::InsercionLote tira(db,
        QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, "
                       "Unidades, Importe, NoAplicaDto, Dto, DtoClub, N_Tiquet, Albaran, Edo) "
                       "VALUES "),
        13, kLineas);
    bool ok = true;
    for (int s = 1; s <= kLineas && ok; ++s)
        ok = tira.fila(
            { 1, mesa, s, 1, 1 + s % 2, 1, Importe::fromUnits(15000 + s * 1000).toVariant(), 0, 0,
                0, 0, 0, QStringLiteral("Abierta") });
    ok = ok && tira.vacia();
    return ok ? Status() : Status::failure(db.lastError().describe());
}

void cierres(benchmark::State &state, Engine engine)
{
    if (!test::abreSitio(state, engine, QStringLiteral("abonados"), llena))
        return;
    test::parametrosCobroEfectivo();
    Param.lTarjetaAbonadoxMenu = 0;
    Param.lTarjetaAbonadoxPrecio = 1;
    Db &db = ConexionBD();
    std::vector<double> sin, con;
    int m = 0;
    for (auto _ : state) {
        for (const bool abonado : { false, true }) {
            const QString mesa = QStringLiteral("B%1").arg(++m);
            if (const Status st = stockea(db, mesa); !st.ok()) {
                state.SkipWithError(qPrintable(st.error()));
                return;
            }
            data::EntradaCierre e = test::entradaEfectivo(db, 1, mesa, QStringLiteral("B"));
            e.ganchos = charging::ganchosCobro();
            if (abonado)
                e.ganchos.valoresTiquet
                    = charging::GanchoAbonado(555, Importe(), {}, e.ganchos.valoresTiquet);
            QElapsedTimer reloj;
            reloj.start();
            const auto r = charging::CierraMesa(db, e);
            const double s = reloj.nsecsElapsed() * 1e-9;
            if (r.tipo != data::ResultadoCierre::Cerrado) {
                state.SkipWithError(qPrintable(r.error + r.aviso.mensaje));
                return;
            }
            (abonado ? con : sin).push_back(s);
            if (abonado)
                state.SetIterationTime(s);
        }
    }
    const double a = test::mediana(sin), b = test::mediana(con);
    state.counters["close_median_ms"] = a * 1e3;
    state.counters["close_subscriber_median_ms"] = b * 1e3;
    state.counters["x_close"] = a > 0 ? b / a : 0;
    db.close();
}

} // namespace

BENCHMARK_CAPTURE(cierres, CloseSubscriber_SQLite, Engine::SQLite)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(300))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cierres, CloseSubscriber_PostgreSQL, Engine::PostgreSQL)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(300))
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, true);
}
