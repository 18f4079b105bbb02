// A payment-method property is read at every payment row and every printed ticket, with no
// cache: this measures one such read on SQLite and, when KUZ_TEST_PG is set, PostgreSQL.

#include "terminal/Globals.h"
#include "data/lookups/FormasPago.h"
#include "platform/db/Db.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kuz;
using namespace kuz::platform;

namespace {

constexpr int kDepartamentos = 12;
constexpr int kFormasPorDpto = 40;

// The schema of the source tree: __FILE__ may be relative to the build folder, where the
// benchmark executable lives.
QString schemaFolder()
{
    const QString file = QStringLiteral(__FILE__);
    for (const QString &base : { QCoreApplication::applicationDirPath(), QDir::currentPath() }) {
        const QDir dir = QFileInfo(QDir(base).absoluteFilePath(file)).absoluteDir();
        const QString schema = dir.absoluteFilePath(QStringLiteral("../db/schema"));
        if (QDir(schema).exists())
            return schema;
    }
    return QString();
}

// A site of a dozen outlets with their payment lists, on a fresh database.
class Site
{
public:
    explicit Site(Engine engine)
    {
        if (engine == Engine::SQLite) {
            m_settings.engine = Engine::SQLite;
            m_settings.dataSource = m_dir.path() + QStringLiteral("/bench.db");
            m_settings.createIfMissing = true;
        } else {
            m_settings = Db::parseTestSettings(qEnvironmentVariable("KUZ_TEST_PG"));
            m_settings.schema
                = QStringLiteral("kuz_bench_%1").arg(QCoreApplication::applicationPid());
            admin(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_settings.schema));
            admin(QStringLiteral("CREATE SCHEMA %1").arg(m_settings.schema));
        }
        const Status opened = ConexionBD().open(m_settings);
        const Status schema = opened.ok() ? ConexionBD().applySchema(schemaFolder()) : opened;
        m_ok = schema.ok();
        if (!m_ok)
            qWarning("%s", qPrintable(schema.error()));
        if (m_ok)
            fill();
    }
    ~Site()
    {
        ConexionBD().close();
        if (m_settings.engine == Engine::PostgreSQL)
            admin(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_settings.schema));
    }
    bool ok() const { return m_ok; }

private:
    void admin(const QString &statement)
    {
        Db db;
        ConnectionSettings s = m_settings;
        s.schema.clear();
        if (db.open(s).ok())
            db.exec(statement);
    }

    void fill()
    {
        Transaction t(ConexionBD());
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

    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
    bool m_ok = false;
};

// Runs `call(i)` for i = 0, 1, 2 ... on a fresh benchmark site of `engine`.
template<typename Call>
void onSite(benchmark::State &state, Engine engine, Call call)
{
    if (engine == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KUZ_TEST_PG")) {
        state.SkipWithError("KUZ_TEST_PG is not set");
        return;
    }
    Site site(engine);
    if (!site.ok()) {
        state.SkipWithError("the benchmark database could not be prepared");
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
