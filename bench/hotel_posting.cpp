// One payment posted to the hotel through the SQL link with its tips (CargaFront), against
// trivial stand-ins of the hotel's functions (a fixed date, folio and item), in a transaction
// rolled back per iteration; and the floor: the statements such a posting needs, run bare once
// each. Target: the posting within 2 x its floor. The posting reads its department whole but
// not the department's payment methods, which it never asks (their seven wide rows were a third
// of its time). Medians of 3, interleaved, at load 2.7 to 5.9: floor 1.35, 1.41 and 1.31 ms,
// posting 1.73, 1.77 and 1.76 ms (1.3, 1.3 and 1.3 x); before, at load 0.3 to 0.9: 1.8 to 2.0 x.

#include "hotel/CanalSQL.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "support/BenchSitio.h"
#include "support/HotelSql.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Prepares the benchmark database and the terminal's globals for one run of a benchmark function.
// It works on the shared ConexionBD(), so two of these must not be alive at once: the first one
// destroyed would close the connection under the other.
class Sitio
{
public:
    Sitio()
        : m_base(Engine::PostgreSQL, QStringLiteral("hotel"))
    {
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok()
            && ConexionBD().applySchema(test::sourceDir() + QStringLiteral("/db/demo")).ok()
            && test::InstalaHotelSqlMinimo(ConexionBD()).ok();
        lCodigoHotel = QStringLiteral("1");
        cMonedaDpto = QStringLiteral("EUR");
        lActivaConexionFrontSQL = true;
        hotel::ReiniciaEnlaceHotel();
    }
    // This body runs before m_base is destroyed, so the connection is closed while the database
    // object still exists. The link flag returns to false, but the hotel code and the currency
    // keep the values set here.
    ~Sitio()
    {
        lActivaConexionFrontSQL = false;
        ConexionBD().close();
    }
    bool ok() const { return m_ok; }
    // Meaningful only when ok() is false: a failure of the database itself gives its own text, and
    // a later step gives the general one.
    QString problem() const
    {
        return m_base.ok() ? QStringLiteral("the benchmark site could not be prepared")
                           : m_base.problem();
    }

private:
    test::BenchDatabase m_base;
    bool m_ok = false;
};

void Posting(benchmark::State &state)
{
    // Made outside the loop, so the preparation is not timed, though it is repeated each time the
    // library calls this function to settle the iteration count.
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    // The floor's row carries the same figures: 15 + 10.40 + 0 = 25.40, with tips of 2.
    const hotel::CargoFront c = test::CargoHabitacion807("25,40", "15", "10,40", "0", "2");
    for (auto _ : state) {
        Transaction t(ConexionBD());
        const hotel::ResultadoApunte r = hotel::CargaFront(ConexionBD(), c);
        if (!r.ok()) {
            state.SkipWithError(qPrintable(r.motivo));
            return;
        }
        // Undoing the posting keeps the tables from growing, so a late iteration meets the same
        // rows as the first. Begin and rollback are timed here and in the floor alike.
        t.rollback();
    }
}

// The 44 values of the charge statement, bound by position, so their order must follow its
// placeholders. Only the third changes between calls: the charge and the tips both send 25.4,
// split as 15 and 10.4.
QVariantList valores(const char *concepto)
{
    return { 500, QStringLiteral("1"), QString::fromLatin1(concepto), QString(), QString(), 1,
        QStringLiteral("25.4"), QStringLiteral("0"), 10, 0, QStringLiteral("0"), 0, 0,
        QStringLiteral("EUR"), 2, QDate(2026, 3, 14), QDate(2026, 3, 14), QDate(2026, 3, 14), 0,
        QStringLiteral("KUZ"), 1, QStringLiteral("María Lóp"), 2, 41, 0, 1, 1, QStringLiteral("C"),
        1, 1, 0, 0, 0, 0, 0, QStringLiteral("RCOM"), QStringLiteral("15"), 10,
        QStringLiteral("RBEB"), QStringLiteral("10.4"), 10, QString(), QStringLiteral("0"), 10 };
}

void PostingFloor(benchmark::State &state)
{
    Sitio sitio;
    if (!sitio.ok()) {
        state.SkipWithError(qPrintable(sitio.problem()));
        return;
    }
    const QString fila = QStringLiteral(
        "INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, Hora, Precio, "
        "Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, Tips, Codigohot, CodFolio, "
        "Id_Folio_Item, Concepto, Cantidad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?)");
    // Twenty values in the order of the columns in fila. The folio 500 and item 1001 are fixed,
    // since the floor takes nothing from the answers to its statements.
    const QVariantList valoresFila { 1, QStringLiteral("Mañana"), 41, QStringLiteral("807"), 2,
        QDate(2026, 3, 14), QTime(14, 0), 25.4, 15, 10.4, 0, QDate(2026, 3, 14), QString(),
        QStringLiteral("EUR"), 2, QStringLiteral("1"), 500, 1001, QStringLiteral("RESM"), 1 };
    const QString cargoSql = test::SentenciaSpFolioCargo();
    // Nine statements for the charge, then four for the tips. Text and values are built before the
    // loop to keep that work out of the timing. The same row is inserted twice in each
    // transaction, so a unique key over these columns would stop the run.
    const std::vector<std::pair<QString, QVariantList>> sentencias {
        { QStringLiteral("SELECT dbo.fn_get_fecha_hotel(?)"), { QStringLiteral("1") } },
        { QStringLiteral("SELECT IdDepartamento FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT DESDE, IVA0 FROM TiposIva WHERE DEPARTAMENTO = ? ORDER BY DESDE"),
            { 1 } },
        { QStringLiteral("SELECT Codigo_FrontM, CogeConceptoHotelTurno, NoDesglosaCBO, "
                         "MonedaDestino, Moneda FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT Concepto_Comida, Concepto_Bebida, Concepto_Otros FROM "
                         "Conceptos_Hotel_Dpto WHERE CODIGOHOT = ? AND IdDepartamento = ? "
                         "ORDER BY IdDepartamento LIMIT 1"),
            { QStringLiteral("1"), 1 } },
        { QStringLiteral("SELECT Nombre FROM Personal WHERE IdCodPersonal = ? LIMIT 1"), { 2 } },
        { QStringLiteral("SELECT dbo.fn_get_folio_concepto(?, '0', ?, ?)"),
            { QStringLiteral("1"), QStringLiteral("807"), QStringLiteral("RESM") } },
        { cargoSql, valores("RESM") },
        { fila, valoresFila },
        { QStringLiteral("SELECT Codigo_FrontTips FROM Departamentos WHERE IdDepartamento = ? "
                         "LIMIT 1"),
            { 1 } },
        { QStringLiteral("SELECT dbo.fn_get_folio_concepto(?, '0', ?, ?)"),
            { QStringLiteral("1"), QStringLiteral("807"), QStringLiteral("PROP") } },
        { cargoSql, valores("PROP") },
        { fila, valoresFila },
    };
    for (auto _ : state) {
        Transaction t(ConexionBD());
        for (const auto &[sql, v] : sentencias) {
            // The match is case-sensitive and at the very start of the text: an insert written in
            // lower case or after a space would go through query().
            const bool inserta = sql.startsWith(QStringLiteral("INSERT"));
            const QString error
                = inserta ? ConexionBD().exec(sql, v).error() : ConexionBD().query(sql, v).error();
            if (!error.isEmpty()) {
                state.SkipWithError(qPrintable(error));
                return;
            }
        }
        t.rollback();
    }
}

} // namespace

BENCHMARK(Posting)->Name("Posting/PostgreSQL")->Unit(benchmark::kMillisecond);
BENCHMARK(PostingFloor)->Name("PostingFloor/PostgreSQL")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return test::ejecutaBenchmarks(argc, argv, false, true);
}
