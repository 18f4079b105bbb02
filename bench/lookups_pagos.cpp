// A payment-method property is read at every payment row and every printed ticket, with no
// cache: this measures one such read on SQLite and, when KUZ_TEST_PG is set, PostgreSQL.

#include "data/lookups/FormasPago.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "terminal/Globals.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Times single reads of payment-method data, each case on a database made for that call. onSite
// builds a Site, which opens the shared ConexionBD on its database and fills it, then runs the
// given lookup once per iteration with a rising counter. The set-up happens before the timed loop,
// so it is not measured.
constexpr int kDepartamentos = 12;
constexpr int kFormasPorDpto = 40;

// A site of a dozen outlets with their payment lists, on a fresh database; ConexionBD open on it.
class Site
{
public:
    explicit Site(Engine engine)
        : m_base(engine, QStringLiteral("pagos"))
    {
        // fill needs ConexionBD already open on the new database, so it runs only when both steps
        // succeeded.
        m_ok = m_base.ok() && m_base.open(ConexionBD()).ok();
        if (m_ok)
            fill();
    }
    // The body runs before m_base is destroyed, so the shared connection is closed while the
    // database object still exists.
    ~Site() { ConexionBD().close(); }
    bool ok() const { return m_ok; }
    QString problem() const
    {
        // Meaningful only when ok() is false: a good m_base then means that the opening or the
        // fill failed.
        return m_base.ok() ? QStringLiteral("the benchmark database could not be prepared")
                           : m_base.problem();
    }

private:
    void fill()
    {
        Transaction t(ConexionBD());
        // Writes 12 * 40 = 480 rows. After a first failure m_ok short-circuits the remaining
        // inserts and the commit. Form 6, for example, gets Tipo 1, code F6, one copy and
        // NoActuFront true.
        for (int d = 1; d <= kDepartamentos; ++d)
            for (int f = 1; f <= kFormasPorDpto; ++f)
                m_ok = m_ok
                    && ConexionBD()
                           .exec(QStringLiteral(
                                     "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                                     "Descripcion, Tipo, Codigo_Front, CopiasImp, NoActuFront) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               { d, f, QStringLiteral("Forma %1").arg(f), f % 5,
                                   QStringLiteral("F%1").arg(f), 1 + f % 2, f % 3 == 0 })
                           .ok();
        m_ok = m_ok && t.commit().ok();
    }

    test::BenchDatabase m_base;
    bool m_ok = false;
};

// Runs `call(i)` for i = 0, 1, 2 ... on a fresh benchmark site of `engine`.
template <typename Call> void onSite(benchmark::State &state, Engine engine, Call call)
{
    Site site(engine);
    if (!site.ok()) {
        state.SkipWithError(qPrintable(site.problem()));
        return;
    }
    int i = 0;
    for (auto _ : state)
        call(i++);
}

void readProperty(benchmark::State &state, Engine engine)
{
    onSite(state, engine, [](int i) {
        const int dpto = 1 + i % kDepartamentos;
        // 7 shares no factor with 40, so all the forms come up; every pair asked for exists. For i
        // = 1: department 2, form 8, stored with Tipo 3.
        const int forma = 1 + (i * 7) % kFormasPorDpto;
        auto tipo = data::TipoFormaPago(forma, dpto);
        benchmark::DoNotOptimize(tipo);
    });
}

void readDefaultMethod(benchmark::State &state, Engine engine)
{
    onSite(state, engine, [](int i) {
        auto defecto = data::FormaPagoPorDefecto(1 + i % kDepartamentos);
        benchmark::DoNotOptimize(defecto);
    });
}

} // namespace

BENCHMARK_CAPTURE(readProperty, TipoFormaPago_SQLite, Engine::SQLite);
// Registered whether or not PostgreSQL is available; if its site cannot be prepared, the case is
// reported with an error.
BENCHMARK_CAPTURE(readProperty, TipoFormaPago_PostgreSQL, Engine::PostgreSQL);
BENCHMARK_CAPTURE(readDefaultMethod, FormaPagoPorDefecto_SQLite, Engine::SQLite);
BENCHMARK_CAPTURE(readDefaultMethod, FormaPagoPorDefecto_PostgreSQL, Engine::PostgreSQL);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
