#pragma once

// For the benchmarks only: a site per engine filled once (its rows: FilasSitioBench.h).

#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/BenchDatabase.h"
#include "support/DbFixture.h"
#include "support/FilasSitioBench.h"
#include "terminal/Globals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace kuz::test {

// The median of a benchmark's timings (the upper one of an even count), 0 for none.
inline double mediana(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t.empty() ? 0.0 : t[t.size() / 2];
}

// The charge the database cannot go below, through a staging table as a close uses one: the
// counter, the staged copy stamped with the number and 'Cobrado', the copy into Tira and the
// delete of the lines copied, in one transaction ("FloorStaged").
inline platform::Status cargaSueloPreparada(platform::Db &db, int dpto, const QString &m)
{
    static const QString copia
        = QStringLiteral("INSERT INTO Tira (%1) SELECT %1 FROM TiraSuelo")
              .arg(data::columnasCopia(data::ListaCopia::Completa).join(u','));
    platform::Transaction t(db);
    auto n = db.scalar(QStringLiteral("UPDATE Departamentos SET Tiquet = Tiquet + 1 WHERE "
                                      "IdDepartamento = ? RETURNING Tiquet - 1"),
        { dpto });
    // The staging table made once per session and kept small as the close's is, its pages kept
    // through its vacuum as the close's are.
    const bool ok = n.ok()
        && db.sessionTable(QStringLiteral("TiraSuelo"),
                 QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS TiraSuelo AS SELECT * FROM "
                                "TiraAbierta WHERE 1 = 0"))
               .ok()
        && db.exec(QStringLiteral("DELETE FROM TiraSuelo")).ok()
        && (db.sessionTableEmptied(QStringLiteral("TiraSuelo"), platform::Db::SessionPages::Keep),
            true)
        && db.exec(QStringLiteral("INSERT INTO TiraSuelo SELECT * FROM TiraAbierta WHERE "
                                  "Departamento = ? AND Mesa = ?"),
                 { dpto, m })
               .ok()
        && db.exec(QStringLiteral("UPDATE TiraSuelo SET N_Tiquet = ?, Edo = 'Cobrado', IDKuz = "
                                  "'1', HoraCierreTicket = ?"),
                 { *n, QTime::currentTime() })
               .ok()
        && db.exec(copia).ok()
        && db.exec(QStringLiteral("DELETE FROM TiraAbierta WHERE ID IN (SELECT ID FROM "
                                  "TiraSuelo)"))
               .ok();
    if (!ok)
        return platform::Status::failure(db.lastError().describe());
    return t.commit();
}

struct SitioBench
{
    std::unique_ptr<BenchDatabase> base;
    bool lleno = false;
    QString fallo; // the last database error of a filling that failed
};
inline std::map<std::pair<platform::Engine, QString>, SitioBench> &sitiosBench()
{
    static std::map<std::pair<platform::Engine, QString>, SitioBench> sitios;
    return sitios;
}

// At the end of the run: the sites go (a server schema is dropped).
inline void cierraSitios()
{
    sitiosBench().clear();
}

// ConexionBD on the benchmark's site of `engine`, built and filled by `llena` at the first
// benchmark that needs it and kept for the others; false, with the benchmark skipped, when
// the engine is not available or the site could not be filled.
// With KUZ_BENCH_DB set, the SQLite site is kept in that file (BenchDatabase).
inline bool abreSitio(benchmark::State &state, platform::Engine engine, const QString &nombre,
    const std::function<bool(platform::Db &)> &llena)
{
    SitioBench &s = sitiosBench()[{ engine, nombre }];
    if (!s.base) {
        s.base = std::make_unique<BenchDatabase>(engine, nombre);
        if (s.base->ok()) {
            platform::Db db;
            s.lleno = s.base->open(db).ok() && llena(db);
            if (!s.lleno)
                s.fallo = db.lastError().describe();
        }
    }
    if (!s.base->ok()) {
        state.SkipWithError(qPrintable(s.base->problem()));
        return false;
    }
    if (!s.lleno || !s.base->open(terminal::ConexionBD()).ok()) {
        state.SkipWithError(qPrintable(
            QStringLiteral("the benchmark database could not be prepared: ") + s.fallo));
        return false;
    }
    return true;
}

// Where a benchmark's outputs go (spool jobs, PDFs, exported files): with KUZ_BENCH_DIR set, the
// folder <KUZ_BENCH_DIR>/<program>/<nombre>, emptied when made (each run starts as a temporary
// folder would) and kept after the run, for a person to read; without it a temporary folder,
// removed at the end. (KUZ_BENCH_DB keeps the SQLite site only.) Named as QTemporaryDir's members,
// which it stands in for.
class CarpetaBench
{
public:
    // `enMemoria`: without KUZ_BENCH_DIR the temporary folder is on /dev/shm when there is one,
    // for the stand-in of a device (a printer's spool) whose file creation on a shared disk
    // would be measured instead of the program.
    explicit CarpetaBench(const QString &nombre, bool enMemoria = false)
    {
        const QString raiz = qEnvironmentVariable("KUZ_BENCH_DIR");
        if (raiz.isEmpty()) {
            const QFileInfo shm(QStringLiteral("/dev/shm"));
            m_temporal = enMemoria && shm.isDir() && shm.isWritable()
                ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/kuz-bench-XXXXXX"))
                : std::make_unique<QTemporaryDir>();
            m_ruta = m_temporal->isValid() ? m_temporal->path() : QString();
            return;
        }
        const QString programa = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString ruta = QDir(raiz).filePath(programa + u'/' + nombre);
        QDir(ruta).removeRecursively();
        if (QDir().mkpath(ruta))
            m_ruta = QDir(ruta).absolutePath();
    }
    bool isValid() const { return !m_ruta.isEmpty(); }
    QString path() const { return m_ruta; }
    QString filePath(const QString &nombre) const { return QDir(m_ruta).filePath(nombre); }
    // True when the folder stays after the run.
    bool conservada() const { return !m_temporal && isValid(); }

private:
    std::unique_ptr<QTemporaryDir> m_temporal;
    QString m_ruta;
};

// The main() of a benchmark program: runs the benchmarks, then drops its sites. `ventanas`:
// the benchmarks build windows (offscreen). `intercaladas`: the repetitions of all the cases run
// in a random order (an explicit --benchmark_enable_random_interleaving still decides), so that a
// floor and its path meet the same shared machine rather than one the quiet minute and the other
// the busy one.
inline int ejecutaBenchmarks(
    int argc, char **argv, bool ventanas = false, bool intercaladas = false)
{
    static char intercalar[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char *> argumentos(argv, argv + argc);
    if (intercaladas && argc > 0)
        argumentos.insert(argumentos.begin() + 1, intercalar);
    argumentos.push_back(nullptr);
    argc = int(argumentos.size()) - 1;
    argv = argumentos.data();
    if (ventanas)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = ventanas
        ? std::make_unique<QApplication>(argc, argv)
        : std::make_unique<QCoreApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    terminal::ConexionBD().close();
    cierraSitios();
    return 0;
}

} // namespace kuz::test
