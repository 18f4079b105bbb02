#pragma once

#include "closing/LecturaDeCorrida.h"
#include "closing/exportaciones/FicheroExportacion.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <utility>
#include <vector>

// What a Z hands to the hotel and the back-office systems. Each export runs after the Z's commit
// over exactly the lines that Z moved (TiraZ by Z and Departamento), and exactly once: its entry
// in ExportacionesZ is written pending inside the Z's transaction and marked done when its file
// or posting is out; an entry still pending runs again at the department's next closing.
namespace kuz::closing {

// A Z already committed.
struct ZCerrada
{
    int z = 0; // TiraZ.Z
    int departamento = 0; // TiraZ.Departamento
    QDate fecha; // the business date of the Z
};

// While one lives, this terminal's export parameters (the folders) are read once for the run:
// each export asks for its own as it writes, and a Z's exports follow one another at once.
class ParametrosExportacionLeidos : public LecturaDeCorrida<ParametrosExportacionLeidos>
{
private:
    friend platform::Result<QString> ParametroExportacion(const QString &parametro);
    std::vector<std::pair<QString, QString>> m_leidos; // by terminal and parameter
};
// The value of this terminal's export parameter, as LeeParametro gives it.
platform::Result<QString> ParametroExportacion(const QString &parametro);

// While one lives, each refusal of an export is told once: a closing run of several Zs (one a
// waiter, one a department) retries the earlier pending exports at each Z, and their refusal,
// the same each time, would be told again for every Z.
class AvisosExportacionDados : public LecturaDeCorrida<AvisosExportacionDados>
{
public:
    // Whether the run has not told this failure of export `tipo` yet; it counts as told now.
    bool nuevo(const QString &tipo, const QString &error);

private:
    std::vector<std::pair<QString, QString>> m_dados; // by export and failure
};

// While one lives, a file that an export rewrites whole from what does not change during the
// run (an article file) is written once: CCS and Datisa share one folder and one article file.
// Another kind of file written to the same path since makes it due again.
class FicherosReemplazados : public LecturaDeCorrida<FicherosReemplazados>
{
public:
    // Whether the run has written `ruta` as `clase` last.
    static bool escrito(const QString &ruta, const char *clase);
    // `ruta` now holds `clase`'s file.
    static void anota(const QString &ruta, const char *clase);

private:
    std::vector<std::pair<QString, const char *>> m_escritos; // by path, its last kind
};

// An export of a Z. `activa` reads the terminal's switch at the moment the Z runs; `ejecuta`
// reads the Z's lines and writes its file(s) or postings, and fails with a Spanish message that
// the closing shows; it is called again, with the same Z, until it succeeds.
struct ExportacionZ
{
    const char *tipo; // ExportacionesZ.Tipo
    bool (*activa)();
    platform::Status (*ejecuta)(platform::Db &db, const ZCerrada &z);
    bool (*agrupadas)() = nullptr; // it reads the Z's grouped lines (LeeVentasAgrupadasZ) now
    bool leeAgrupadas() const { return agrupadas && agrupadas(); }
};

// The exports, in the order a Z runs them.
std::span<const ExportacionZ> exportacionesZ();

// --- the export log ---------------------------------------------------------------------------
// `clave` is "" for an export as a whole, or a part of it that goes out on its own (a posting).
// Every call takes the caller's connection and joins its transaction when one is open.

// Writes the entry pending unless it exists (whatever its state).
platform::Status AnotaExportacionZ(
    platform::Db &db, const ZCerrada &z, const QString &tipo, const QString &clave = {});
// Whether the entry exists and is done.
platform::Result<bool> ExportacionZHecha(
    platform::Db &db, const ZCerrada &z, const QString &tipo, const QString &clave = {});
platform::Status MarcaExportacionZHecha(
    platform::Db &db, const ZCerrada &z, const QString &tipo, const QString &clave = {});
// Keeps the entry pending with the failure (cut to the column), so the next closing shows it.
platform::Status MarcaExportacionZFallida(platform::Db &db, const ZCerrada &z, const QString &tipo,
    const QString &clave, const QString &error);

// Appends the lines of the Z's export `tipo` to `ruta` exactly once: the append is noted
// before it is written, so a retry after a lost mark finds the lines in the file and writes
// nothing; only an append that never reached the file is written again.
platform::Status AnadeFicheroZ(platform::Db &db, const ZCerrada &z, const QString &tipo,
    const FicheroExportacion &fichero, const QString &ruta);

struct ExportacionPendiente
{
    ZCerrada z;
    QString tipo;
    QString clave;
    QString error; // the last failure, "" when it never ran
};
// The department's pending entries, oldest Z first; the business date comes from its lines,
// but for `cerrada`, the Z just closed, whose date its lines were given.
platform::Result<std::vector<ExportacionPendiente>> ExportacionesZPendientes(
    platform::Db &db, int departamento, const std::optional<ZCerrada> &cerrada = std::nullopt);

// An ORDER BY list of the columns in which Null comes first on both engines, as SQLite puts it
// and PostgreSQL does not unless told.
QString OrdenNuloPrimero(const QStringList &columnas);

} // namespace kuz::closing
