/*
 * Keeps the two tables behind a Z's exports, along with what a closing run remembers to spare
 * repeated work. An entry in ExportacionesZ starts as Pendiente, may take an error while it stays
 * so, and ends as Hecha; no statement here takes it back. ExportacionesZFicheros holds the last
 * noted append per Z, department and type, which the file writer reads and replaces through two
 * callbacks. Parameters and written paths are remembered in the run's active object; without one,
 * parameters are read afresh and no path counts as written.
 */
#include "closing/exportaciones/ExportacionesZ.h"

#include "data/tira/Operaciones.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"

#include <QDateTime>
#include <QDir>
#include <QSqlRecord>

#include <algorithm>
#include <cstring>
#include <map>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

constexpr int kAnchoError = 255;

// The order must match the Z, Departamento, Tipo, Clave placeholders of the statements below;
// callers add their other values before or after it, as their SQL requires.
QVariantList clave(const ZCerrada &z, const QString &tipo, const QString &clave)
{
    return { z.z, z.departamento, tipo, clave };
}

} // namespace

Result<QString> ParametroExportacion(const QString &parametro)
{
    ParametrosExportacionLeidos *leidos = ParametrosExportacionLeidos::activa();
    const QString clave = terminal::cIDKuz + u'|' + parametro;
    if (leidos)
        for (const auto &[c, valor] : leidos->m_leidos)
            if (c == clave)
                return valor;
    // Only a successful read is kept, an empty value included; after a failure the next call reads
    // again.
    auto valor = terminal::LeeParametro(parametro, terminal::cIDKuz);
    if (valor.ok() && leidos)
        leidos->m_leidos.emplace_back(clave, *valor);
    return valor;
}

// Both texts must match exactly: for one export, error "x", then "y", then "x" again gives true,
// true, false.
bool AvisosExportacionDados::nuevo(const QString &tipo, const QString &error)
{
    const std::pair<QString, QString> clave { tipo, error };
    if (std::find(m_dados.begin(), m_dados.end(), clave) != m_dados.end())
        return false;
    m_dados.push_back(clave);
    return true;
}

// Paths are compared after cleanPath, so "a//b" and "a/./b" both match "a/b", but a difference in
// letter case does not.
bool FicherosReemplazados::escrito(const QString &ruta, const char *clase)
{
    const FicherosReemplazados *r = activa();
    if (!r)
        return false;
    const QString limpia = QDir::cleanPath(ruta);
    // Compares the text of the kinds, since equal literals need not share an address. The first
    // match decides, which holds because anota keeps one entry per path.
    for (const auto &[escrita, suya] : r->m_escritos)
        if (escrita == limpia)
            return std::strcmp(suya, clase) == 0;
    return false;
}

// Stores the pointer, not a copy, so `clase` must outlive the run, as a string literal does.
void FicherosReemplazados::anota(const QString &ruta, const char *clase)
{
    FicherosReemplazados *r = activa();
    if (!r)
        return;
    const QString limpia = QDir::cleanPath(ruta);
    for (auto &[escrita, suya] : r->m_escritos)
        if (escrita == limpia) {
            suya = clase;
            return;
        }
    r->m_escritos.emplace_back(limpia, clase);
}

Status AnotaExportacionZ(Db &db, const ZCerrada &z, const QString &tipo, const QString &c)
{
    QVariantList v = clave(z, tipo, c);
    v << Clock::now();
    // Inside the Z's transaction its exports' notes go to the server together, with its commit.
    const Status st = db.deferExec(
        QStringLiteral("INSERT INTO ExportacionesZ (Z, Departamento, Tipo, Clave, Estado, Creada) "
                       "VALUES (?, ?, ?, ?, 'Pendiente', ?) ON CONFLICT (Z, Departamento, Tipo, "
                       "Clave) DO NOTHING"),
        v);
    if (!st.ok())
        return data::falloLimpio<Status>(st);
    return {};
}

// A missing entry and a pending one both give false; only a failed read is an error.
Result<bool> ExportacionZHecha(Db &db, const ZCerrada &z, const QString &tipo, const QString &c)
{
    auto r = db.first(QStringLiteral("SELECT Estado FROM ExportacionesZ WHERE Z = ? AND "
                                     "Departamento = ? AND Tipo = ? AND Clave = ?"),
        clave(z, tipo, c));
    if (!r.ok())
        return data::falloLimpio<Result<bool>>(r);
    return r->has_value() && (*r)->value(0).toString() == u"Hecha";
}

Status MarcaExportacionZHecha(Db &db, const ZCerrada &z, const QString &tipo, const QString &c)
{
    // The time goes first because SET Hecha = ? precedes the key in the statement.
    QVariantList v { Clock::now() };
    v << clave(z, tipo, c);
    auto r = db.exec(QStringLiteral("UPDATE ExportacionesZ SET Estado = 'Hecha', Error = NULL, "
                                    "Hecha = ? WHERE Z = ? AND Departamento = ? AND Tipo = ? AND "
                                    "Clave = ?"),
        v);
    if (!r.ok())
        return data::falloLimpio<Status>(r);
    if (*r == 1)
        return {};
    // A part that had no entry of its own yet (a posting found at the run) is recorded done.
    if (auto st = AnotaExportacionZ(db, z, tipo, c); !st.ok())
        return st;
    // Repeats the UPDATE, which must now see the entry just noted: the recursion ends only when
    // one row is changed or a call fails.
    return MarcaExportacionZHecha(db, z, tipo, c);
}

Status MarcaExportacionZFallida(
    Db &db, const ZCerrada &z, const QString &tipo, const QString &c, const QString &error)
{
    // Makes sure there is a row to hold the error. One already done is left alone here, and the
    // Estado condition of the UPDATE below keeps the error off it too; changing no row is still
    // success.
    if (auto st = AnotaExportacionZ(db, z, tipo, c); !st.ok())
        return st;
    QVariantList v { error.left(kAnchoError) };
    v << clave(z, tipo, c);
    auto r = db.exec(QStringLiteral("UPDATE ExportacionesZ SET Error = ? WHERE Z = ? AND "
                                    "Departamento = ? AND Tipo = ? AND Clave = ? AND Estado = "
                                    "'Pendiente'"),
        v);
    if (!r.ok())
        return data::falloLimpio<Status>(r);
    return {};
}

// The key has no Clave, so an export has a single noted append per Z and department, and noting
// another replaces it whole. The order of reading, noting and writing is left to `anade`.
Status AnadeFicheroZ(Db &db, const ZCerrada &z, const QString &tipo,
    const FicheroExportacion &fichero, const QString &ruta)
{
    using Tramo = FicheroExportacion::Tramo;
    const QVariantList clave { z.z, z.departamento, tipo };
    auto previo = [&]() -> Result<std::optional<Tramo>> {
        auto r = db.first(QStringLiteral("SELECT Fichero, Desde, Bytes, Huella FROM "
                                         "ExportacionesZFicheros WHERE Z = ? AND Departamento = "
                                         "? AND Tipo = ?"),
            clave);
        if (!r.ok())
            return data::falloLimpio<Result<std::optional<Tramo>>>(r);
        // An empty optional means nothing was noted before, which the writer can tell apart from a
        // failed read.
        if (!r->has_value())
            return std::optional<Tramo>();
        return std::optional<Tramo>(Tramo { (*r)->value(0).toString(), (*r)->value(1).toLongLong(),
            (*r)->value(2).toLongLong(), (*r)->value(3).toString().toLatin1() });
    };
    auto anota = [&](const Tramo &t) -> Status {
        QVariantList v = clave;
        v << t.fichero << t.desde << t.bytes << QString::fromLatin1(t.huella);
        auto r = db.exec(QStringLiteral("INSERT INTO ExportacionesZFicheros (Z, Departamento, "
                                        "Tipo, Fichero, Desde, Bytes, Huella) VALUES (?, ?, ?, "
                                        "?, ?, ?, ?) ON CONFLICT (Z, Departamento, Tipo) DO "
                                        "UPDATE SET Fichero = excluded.Fichero, Desde = "
                                        "excluded.Desde, Bytes = excluded.Bytes, Huella = "
                                        "excluded.Huella"),
            v);
        if (!r.ok())
            return data::falloLimpio<Status>(r);
        return {};
    };
    return fichero.anade(ruta, previo, anota);
}

Result<std::vector<ExportacionPendiente>> ExportacionesZPendientes(
    Db &db, int departamento, const std::optional<ZCerrada> &cerrada)
{
    using R = Result<std::vector<ExportacionPendiente>>;
    auto r = db.query(QStringLiteral("SELECT Z, Tipo, Clave, Error FROM ExportacionesZ WHERE "
                                     "Departamento = ? AND Estado = 'Pendiente' ORDER BY Z, ID"),
        { departamento });
    if (!r.ok())
        return data::falloLimpio<R>(r);
    std::vector<ExportacionPendiente> pendientes;
    std::vector<qint64> zetas;
    for (const QSqlRecord &fila : *r) {
        ExportacionPendiente p;
        p.z = { fila.value(0).toInt(), departamento, QDate() };
        p.tipo = fila.value(1).toString();
        p.clave = fila.value(2).toString();
        p.error = fila.value(3).toString();
        // The rows come ordered by Z, so comparing with the last element is enough to avoid
        // duplicates. With entries of Z 7, 7 and 9, and 9 just closed with a valid date, `zetas`
        // ends as {7} and 9 takes its date from `cerrada`. If that date is invalid, 9 is looked up
        // like the others.
        if (cerrada && cerrada->fecha.isValid() && cerrada->departamento == departamento
            && p.z.z == cerrada->z)
            p.z.fecha = cerrada->fecha;
        else if (zetas.empty() || zetas.back() != p.z.z)
            zetas.push_back(p.z.z);
        pendientes.push_back(std::move(p));
    }
    if (zetas.empty())
        return pendientes;
    // Each pending Z's date is read once, however many of its exports are pending: joined to
    // them, the grouping of a Z's lines ran again for each of its exports.
    auto fechas = db.query(QStringLiteral("SELECT Z, MIN(FechaHotel) FROM TiraZ WHERE "
                                          "Departamento = ? AND Z IN (")
            + db.keysSelect() + QStringLiteral(") GROUP BY Z"),
        { departamento, db.keysValue(zetas) });
    if (!fechas.ok())
        return data::falloLimpio<R>(fechas);
    std::map<int, QDate> fechaDe;
    for (const QSqlRecord &fila : *fechas)
        fechaDe[fila.value(0).toInt()] = Db::toDate(fila.value(1));
    // A Z without lines in TiraZ keeps an invalid date, and the one dated from `cerrada` is not in
    // the map, so its date stays.
    for (ExportacionPendiente &p : pendientes)
        if (const auto f = fechaDe.find(p.z.z); f != fechaDe.end())
            p.z.fecha = f->second;
    return pendientes;
}

// For A and B it gives "(A IS NOT NULL), A, (B IS NOT NULL), B": the test is false for Null, and
// false sorts before true. The names go into the SQL as they are, and an empty list gives an empty
// string, which cannot follow ORDER BY.
QString OrdenNuloPrimero(const QStringList &columnas)
{
    QStringList orden;
    for (const QString &c : columnas)
        orden << QStringLiteral("(%1 IS NOT NULL), %1").arg(c);
    return orden.join(QStringLiteral(", "));
}

} // namespace kuz::closing
