// TicketBAI's cost. TicketBaiDocument: the document of a ticket built and written, which the
// close does for every reported ticket inside its transaction; target for 200 lines: under
// 5 ms. Close / CloseTicketBai: a 20-line cash close through the close's transaction, without
// and with TicketBAI on (test mode, sending on) against the fake signer answering at once, its
// SEND after the commit included; target: CloseTicketBai's median within the paired close's +
// 5 ms (plus_paired_close_ms) on each engine (PostgreSQL when KUZ_TEST_PG is set).
// KUZ_BENCH_DB=<file>: the SQLite site is that file, made afresh and kept.
// Three runs of 3 interleaved repetitions, 1 Jan 2027 at load 36, 15 and 18 (PostgreSQL local on a
// disk, fsync on): CloseTicketBai over Close +2.63, +2.47, +2.39 ms on SQLite (3.67, 5.06, 3.78
// ms) and +2.77, +3.63, +3.84 ms on PostgreSQL (4.63, 6.62, 6.29 ms): within + 5 ms in each.
// Three more, the two cases apart, at load 9, 8 to 39 and 27 to 45: +2.09, +6.56, +2.66 ms on
// SQLite and +2.25, +2.36, +4.23 ms on PostgreSQL; the second SQLite run missed, its load rising
// five-fold while it ran, against a close of 1.10 ms in the same run. Now paired, three
// runs of 3 interleaved repetitions at load 26 to 24, 14 to 11 and 10 to 9 (PostgreSQL local on
// a disk, fsync on): plus_paired_close_ms +2.46, +2.09, +2.39 on SQLite (paired close 1.12-1.49
// ms) and +3.11, +2.92, +2.81 on PostgreSQL (2.25-2.64 ms): within + 5 ms in each.
// Measured again, 2 Jan 2027, three runs at load 14 to 55, 6.5 and 2.5 to 3.2 (PostgreSQL local
// on a disk, fsync on): CloseTicketBai plus_paired_close_ms +2.95, +2.20, +2.41 on SQLite and
// +2.64, +2.30, +2.69 on PostgreSQL: within + 5 ms.

#include "charging/ComprobacionesCobro.h"
#include "charging/cierre/CierreMesa.h"
#include "data/tira/LineaTira.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "platform/core/Clock.h"
#include "support/BenchSitio.h"
#include "support/BenchUnaVez.h"
#include "support/FirmanteTBAIFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::fiscal::ticketbai;
using kuz::platform::Engine;
using kuz::platform::Importe;

namespace {

void TicketBaiDocument(benchmark::State &state)
{
    PeticionTBAI p;
    p.emisor = { QStringLiteral("B00000000"), QStringLiteral("Restaurante de Pruebas S.L."),
        QStringLiteral("TBAIGI0000000000"), QStringLiteral("B11111111"), QStringLiteral("KUZ TPV"),
        QStringLiteral("3.0"), QStringLiteral("KUZ0001") };
    p.serie = QStringLiteral("0726");
    p.numero = 4711;
    p.expedicion = QDateTime(QDate(2026, 12, 18), QTime(21, 30, 5));
    p.factorIva = 1.10;
    p.dto = Importe::fromUnits(100000); // 10 %
    p.tips = Importe::fromUnits(20000);
    Importe total = p.tips;
    for (int i = 0; i < state.range(0); ++i) {
        const Importe precio = Importe::fromUnits(11000 + 1000 * (i % 17));
        p.lineas.push_back({ QStringLiteral("Ración de rabas & txakoli nº %1").arg(i),
            double(1 + i % 3), precio, i % 5 == 0 });
        total += precio * (1 + i % 3);
    }
    p.total = total;
    p.anterior = { p.serie, 4710, p.expedicion.date(), QString(100, u'A') };
    for (auto _ : state)
        benchmark::DoNotOptimize(DocumentoTicketBAI(p).ok());
}
BENCHMARK(TicketBaiDocument)->Arg(200)->Unit(benchmark::kMillisecond);

// A site with department 7 (10 % VAT included, cash), a product, the TicketBai row, and the
// department's lunch already closed (tickets 1 to 400), so that Tira is the size a site's is and
// the planner knows it: with an empty department it takes any index on Departamento alone and
// reads the whole department at every ticket. Both benchmarks of an engine share it.
bool llenaSitio(platform::Db &db)
{
    for (const QString &q :
        { QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, "
                         "Tiquet, Albaran) VALUES (7, 'Bar', 10, 1, 401, 1)"),
            QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                           "Descripcion, Tipo) VALUES (7, 1, 'Efectivo', 0)"),
            QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, "
                           "Por_Comida, Por_Bebida, Por_Otros, PrecioCoste, PrecioLibre) "
                           "VALUES (1, 1, 'Caña', 1, 0, 0, 0, 0, 0)"),
            QStringLiteral("INSERT INTO TicketBai (SERVIDOR, PUERTO, RAZON, NIF, "
                           "NOMBRE_SOFTWARE, VERSION_SOFTWARE, LICENCIA_TBAI, NUMERO_SERIE, "
                           "GRABA_XML, NIF_SOFTWARE, INDEX_CERTIFICADO, MODO_TEST, "
                           "ENVIA_SERIE_FACTURA, ENVIA_HACIENDA, URL_QR, URL_QR_TEST) VALUES "
                           "('127.0.0.1', '0', 'Bar S.L.', 'B00000000', 'KUZ', '3.0', "
                           "'TBAI0001', 'KUZ0001', 0, 'B11111111', '1', 1, 1, 1, "
                           "'https://tbai.egoitza.gipuzkoa.eus/qr/', "
                           "'https://tbai.prep.gipuzkoa.eus/qr/')") })
        if (!db.exec(q).ok())
            return false;
    if (!test::insertaDiaCerrado(db, 7, 400, QDate::currentDate()))
        return false;
    if (db.engine() == Engine::PostgreSQL)
        return test::analizaEsquema(db).ok();
    return true;
}

// Tables of 20 lines, stocked outside the timing.
struct SitioCierre
{
    std::unique_ptr<test::FirmanteTBAIFalso> firmante;
    inline static int mesa = 0; // table codes are never reused on the shared site

    bool prepara(benchmark::State &state, Engine engine)
    {
        if (!test::abreSitio(state, engine, QStringLiteral("fiscal"), llenaSitio))
            return false;
        firmante = std::make_unique<test::FirmanteTBAIFalso>();
        Param.PreFactura = Param.lActivadoSociedad = Param.lInviCoste = Param.lContFraAlb
            = QStringLiteral("0");
        if (!ConexionBD()
                 .exec(QStringLiteral("UPDATE TicketBai SET PUERTO = ?"),
                     { QString::number(firmante->puerto()) })
                 .ok()) {
            state.SkipWithError("the TicketBai row could not be set");
            return false;
        }
        // As the parameters dialog leaves the running settings when it saves the row.
        if (!RecargaAjustesTBAI().ok()) {
            state.SkipWithError("the TicketBai row could not be read");
            return false;
        }
        return true;
    }
    QString mesaNueva()
    {
        const QString codigo = QStringLiteral("B%1").arg(++mesa);
        for (int i = 1; i <= 20; ++i)
            (void)ConexionBD().exec(
                QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                               "Categoria, Codigo, Unidades, Importe, NoAplicaDto, Dto, DtoClub, "
                               "N_Tiquet, Albaran, SerieTicket, Edo) VALUES (7, ?, ?, 1, 1, 1, "
                               "?, 0, 0, 0, 0, 0, '', 'Abierta')"),
                { codigo, i, Importe::fromUnits(11000 + 100 * i).toVariant() });
        return codigo;
    }
};

// One close of a new table, TicketBAI on or off; the seconds from the close to its send, or
// nothing (after the skip) when it did not close or sign.
std::optional<double> cierraMesa(benchmark::State &state, SitioCierre &sitio,
    ServicioTicketBAI &servicio, bool tbai)
{
    Param.lActivadoConexionTicketBAI = tbai ? 1 : 0;
    data::EntradaCierre e;
    e.ctx.departamento = 7;
    e.ctx.mesa = sitio.mesaNueva();
    e.ctx.turno = QStringLiteral("1");
    e.desglose.filas[0].codigo = QStringLiteral("1");
    e.desglose.filas[0].abierta = true;
    charging::LineasMesa lineas(ConexionBD(), 7, e.ctx.mesa);
    (void)charging::ActualizaDesglose(e.desglose, e.ctx, lineas);
    e.desglose.filas[0].importe = e.desglose.total;
    e.idKuz = QStringLiteral("B");
    PasoTicketBAI paso;
    paso.servicio = &servicio;
    const auto t0 = std::chrono::steady_clock::now();
    ConectaTicketBAI(e.ganchos, paso);
    const data::ResultadoCierre r = charging::CierraMesa(ConexionBD(), e);
    if (r.tipo != data::ResultadoCierre::Cerrado) {
        state.SkipWithError(qPrintable(r.error));
        return std::nullopt;
    }
    EnviaTrasCierre(ConexionBD(), paso);
    const auto t1 = std::chrono::steady_clock::now();
    if (tbai && !paso.firmado) {
        state.SkipWithError("not signed");
        return std::nullopt;
    }
    (void)data::vaciaStaging(ConexionBD());
    return std::chrono::duration<double>(t1 - t0).count();
}

// CloseTicketBai also closes, before each of its closes, a table with TicketBAI off
// (paired_close_median_ms, plus_paired_close_ms): the same difference over the same minutes,
// which a shared machine's load moves far less than two runs apart.
void cierres(benchmark::State &state, Engine engine, bool tbai)
{
    SitioCierre sitio;
    if (!sitio.prepara(state, engine))
        return;
    QTcpSocket socket;
    ServicioTicketBAI servicio(&socket, true);
    std::vector<double> tiempos, pares;
    for (auto _ : state) {
        if (tbai) {
            const auto par = cierraMesa(state, sitio, servicio, false);
            if (!par)
                break;
            pares.push_back(*par);
        }
        const auto s = cierraMesa(state, sitio, servicio, tbai);
        if (!s)
            break;
        state.SetIterationTime(*s);
        tiempos.push_back(*s);
    }
    Param.lActivadoConexionTicketBAI = 0;
    if (!tiempos.empty())
        state.counters["median_ms"] = test::mediana(tiempos) * 1e3;
    if (!pares.empty() && pares.size() == tiempos.size()) {
        state.counters["paired_close_median_ms"] = test::mediana(pares) * 1e3;
        state.counters["plus_paired_close_ms"]
            = (test::mediana(tiempos) - test::mediana(pares)) * 1e3;
    }
}

void Close_SQLite(benchmark::State &s)
{
    cierres(s, Engine::SQLite, false);
}
void CloseTicketBai_SQLite(benchmark::State &s)
{
    cierres(s, Engine::SQLite, true);
}
void Close_PostgreSQL(benchmark::State &s)
{
    cierres(s, Engine::PostgreSQL, false);
}
void CloseTicketBai_PostgreSQL(benchmark::State &s)
{
    cierres(s, Engine::PostgreSQL, true);
}
BENCHMARK(Close_SQLite)
    ->Name("Close/SQLite")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(200))
    ->Repetitions(test::benchRepeticiones(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(CloseTicketBai_SQLite)
    ->Name("CloseTicketBai/SQLite")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(200))
    ->Repetitions(test::benchRepeticiones(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(Close_PostgreSQL)
    ->Name("Close/PostgreSQL")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(200))
    ->Repetitions(test::benchRepeticiones(3))
    ->ReportAggregatesOnly(true);
BENCHMARK(CloseTicketBai_PostgreSQL)
    ->Name("CloseTicketBai/PostgreSQL")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(test::benchIteraciones(200))
    ->Repetitions(test::benchRepeticiones(3))
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv);
}
