// The replay of 1 000 queued postings through the hotel database's procedures, against trivial
// stand-ins (a fixed date, folio and item): each row claimed, posted and marked in a transaction
// of its own. The floor: those four steps run bare for each row (begin and claim, the call, the
// mark, commit). The rows are made pending again, untimed, before each iteration.

#include "hotel/CargosPendientes.h"
#include "hotel/EnlaceHotel.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "support/HotelSql.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QCoreApplication>
#include <QSqlRecord>

#include <benchmark/benchmark.h>

#include <vector>

using namespace kuz;
using namespace kuz::platform;

namespace {

// Times the posting of the same queued rows in two ways on PostgreSQL: Replay hands the whole
// queue to hotel::CargaCargosPendientes, ReplayFloor walks it with its own statements. Each
// benchmark builds a Sitio, which opens the shared ConexionBD() on a benchmark database, installs
// the schema and procedures and fills the queue. Its destructor closes that connection, so two
// sites must not be alive at once. An iteration has to start from the full kFilas pending rows; a
// shortfall ends the run with an error rather than a time.
constexpr int kFilas = 1000;

class Sitio
{
public:
    Sitio()
        : m_base(Engine::PostgreSQL, QStringLiteral("replay"))
    {
        // The chain stops at its first failure, and its order matters: the connection must be open
        // before the schema goes in, and encola() comes last because its insert needs the table in
        // place.
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok()
            && ConexionBD().applySchema(test::sourceDir() + QStringLiteral("/db/demo")).ok()
            && test::InstalaHotelSqlMinimo(ConexionBD()).ok() && encola();
        // The same hotel code and currency that encola() writes in its rows and the floor passes
        // to the procedure.
        lCodigoHotel = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        hotel::ReiniciaEnlaceHotel();
    }
    // The body runs before the members are destroyed, so the connection closes while m_base still
    // exists.
    ~Sitio() { ConexionBD().close(); }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark site could not be prepared")
                           : m_base.problem();
    }
    // Every row pending again.
    bool pendientes()
    {
        // The folio and item are cleared along with the flag, so each iteration repeats the same
        // writes. Without the reset a second iteration would find no pending row and fail its
        // count check.
        return ConexionBD()
            .exec(QStringLiteral("UPDATE OperacionesCargosFront SET Procesado = 0, CodFolio = 0, "
                                 "Id_Folio_Item = 0"))
            .ok();
    }

private:
    // The business date's rows of 1 000 tickets, as the queue writes them.
    bool encola()
    {
        // generate_series gives one row per n, and n is the ticket: ticket 1 goes to Dpto 1 + 1 %
        // 2 = 2, ticket 2 to Dpto 1. The parts add up to the price, 15 + 10.4 + 0 = 25.4.
        // ProcesarSQL is 1 because the floor's SELECT asks for it.
        const QString sql = QStringLiteral(
            "INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Reserva, Pax, Fecha, "
            "Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, Tips, Concepto, "
            "Motivo, Cantidad, ProcesarSQL, Codigohot, DesvioServerPMS) "
            "SELECT 1 + n % 2, 'Mañana', n, '807', 0, 2, ?, ?, 25.4, 15, 10.4, 0, ?, '', 'EUR', 0, "
            "'RESM', '', 1, 1, '1', 0 FROM generate_series(1, ?) AS n");
        return ConexionBD()
            .exec(sql, { QDate(2026, 3, 14), QTime(14, 0), QDate(2026, 3, 14), kFilas })
            .ok();
    }

    test::BenchDatabase m_base;
    bool m_ok = false;
};

void Replay(benchmark::State &state)
{
    // Built ahead of the loop, so the schema and the queue's filling stay out of the timing.
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = sitio.pendientes();
        state.ResumeTiming();
        if (!listo) {
            state.SkipWithError("the rows could not be made pending");
            return;
        }
        auto r = hotel::CargaCargosPendientes(ConexionBD());
        // The count is checked too: a successful run that posted fewer rows would give a
        // flattering time.
        if (!r.ok() || r->cargados != kFilas) {
            state.SkipWithError(r.ok() ? "not every row was posted" : qPrintable(r.error()));
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFilas);
}

// The procedure call with a posting's values.
QString llamada()
{
    QStringList args;
    // One marker per entry, so this order is the order in which ReplayFloor must bind its 44
    // values. The casts fix each argument's type however the value is bound, and "? <> 0" makes a
    // boolean of a number, which PostgreSQL does not do implicitly for an argument.
    for (const char *p :
        { "pid_folio => CAST(? AS integer)", "pcodigohot => CAST(? AS varchar)",
            "pcodigocp => CAST(? AS varchar)", "ptextofra => CAST(? AS varchar)",
            "pregimen => CAST(? AS varchar)", "pcantidad => CAST(? AS integer)",
            "pimporte => CAST(? AS numeric(19,3))", "pfijodescuento => CAST(? AS numeric(19,3))",
            "pporctax => CAST(? AS numeric(5,2))", "pporcdesc => CAST(? AS numeric(5,2))",
            "pvaloroferta => CAST(? AS numeric(19,3))", "pporcoferta => CAST(? AS numeric(5,2))",
            "pimpincluido => (? <> 0)", "pmoneda => CAST(? AS varchar)",
            "ppax => CAST(? AS integer)", "pfecha_visual => CAST(? AS date)",
            "pfecha_cargoaut => CAST(? AS date)", "pfecha_hotel_cargo => CAST(? AS date)",
            "ptabla => CAST(? AS integer)", "porigen => CAST(? AS varchar)",
            "pid_departamento => CAST(? AS integer)", "pcodusuario => CAST(? AS varchar)",
            "pid_usuario => CAST(? AS integer)", "pnumticket => CAST(? AS integer)",
            "pmanual => (? <> 0)", "pcp_venta => (? <> 0)", "pcp_produccion => (? <> 0)",
            "ptipo_item => CAST(? AS char(1))", "pvisible => (? <> 0)", "pvisible_fra => (? <> 0)",
            "pid_folio_agrup => CAST(? AS integer)", "pid_folio_depende => CAST(? AS integer)",
            "pid_folio_elimina => CAST(? AS integer)", "pid_dreserva_detalle => CAST(? AS integer)",
            "pid_drservicio_detalle => CAST(? AS integer)",
            "pcodigocp_comida => CAST(? AS varchar)", "pimporte_comida => CAST(? AS numeric(19,3))",
            "pimpuesto_comida => CAST(? AS numeric(5,2))", "pcodigocp_bebida => CAST(? AS varchar)",
            "pimporte_bebida => CAST(? AS numeric(19,3))",
            "pimpuesto_bebida => CAST(? AS numeric(5,2))", "pcodigocp_otros => CAST(? AS varchar)",
            "pimporte_otros => CAST(? AS numeric(19,3))",
            "pimpuesto_otros => CAST(? AS numeric(5,2))" })
        args << QString::fromLatin1(p);
    return QStringLiteral("SELECT dbo.sp_folio_cargo(") + args.join(QStringLiteral(", ")) + u')';
}

void ReplayFloor(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    const QString cargo = llamada();
    // The test on Procesado lets a row be claimed once: a second run for the same ID would change
    // no row.
    const QString reclama = QStringLiteral(
        "UPDATE OperacionesCargosFront SET Procesado = 1 WHERE ID = ? AND Procesado = 0");
    const QString marca = QStringLiteral(
        "UPDATE OperacionesCargosFront SET CodFolio = ?, Id_Folio_Item = ? WHERE ID = ?");
    for (auto _ : state) {
        state.PauseTiming();
        const bool listo = sitio.pendientes();
        state.ResumeTiming();
        // Inside the timing: finding the pending rows is part of the floor's cost.
        auto ids = ConexionBD().query(
            QStringLiteral("SELECT ID FROM OperacionesCargosFront WHERE Fecha = ? AND "
                           "Procesado = 0 AND ProcesarSQL = 1 ORDER BY Ticket, ID"),
            { QDate(2026, 3, 14) });
        if (!listo || !ids.ok() || ids->size() != kFilas) {
            state.SkipWithError("the rows could not be made pending");
            return;
        }
        for (const QSqlRecord &f : *ids) {
            const qint64 id = f.value(0).toLongLong();
            Transaction t(ConexionBD());
            // In the order of llamada()'s markers; a parameter added there needs its value at the
            // same position here. Amounts travel as text, so 25.4 reaches numeric(19,3) as 25.400
            // without passing through a binary double.
            const QVariantList v { 500, QStringLiteral("1"), QStringLiteral("RESM"), QString(),
                QString(), 1, QStringLiteral("25.4"), QStringLiteral("0"), 10, 0,
                QStringLiteral("0"), 0, 0, QStringLiteral("EUR"), 2, QDate(2026, 3, 15),
                QDate(2026, 3, 15), QDate(2026, 3, 15), 0, QStringLiteral("KUZ"), 1,
                QStringLiteral("99"), 99, 1, 0, 1, 1, QStringLiteral("C"), 1, 1, 0, 0, 0, 0, 0,
                QStringLiteral("RCOM"), QStringLiteral("15"), 10, QStringLiteral("RBEB"),
                QStringLiteral("10.4"), 10, QString(), QStringLiteral("0"), 10 };
            // Each step runs only if the one before it succeeded. The mark writes the fixed folio
            // 500 and item 1001, not the call's result.
            if (!ConexionBD().exec(reclama, { id }).ok() || !ConexionBD().scalar(cargo, v).ok()
                || !ConexionBD().exec(marca, { 500, 1001, id }).ok() || !t.commit().ok()) {
                state.SkipWithError("a bare step failed");
                return;
            }
        }
    }
    // Same item count as Replay, so the two rates compare row for row.
    state.SetItemsProcessed(state.iterations() * kFilas);
}

} // namespace

BENCHMARK(Replay)->Name("Replay/PostgreSQL")->Unit(benchmark::kMillisecond);
BENCHMARK(ReplayFloor)->Name("ReplayFloor/PostgreSQL")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Created before any benchmark builds a Sitio, since Qt's database classes expect an
    // application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
