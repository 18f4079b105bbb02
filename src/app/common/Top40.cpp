/*
 * Rebuilds tab 999 of a department from the previous day's forty best-selling products. The sales
 * are read first; then one transaction clears the tab, writes its header row and adds one button
 * per product, and the first failing step ends the work before the commit. The public
 * RegeneraPestanaTop40 runs this on the terminal's connection and turns a failure into a logged
 * warning, so its callers are not told of it.
 */
#include "app/common/Top40.h"

#include "terminal/Globals.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"

#include <QDebug>
#include <QLoggingCategory>

namespace kuz::app {

namespace {

Q_LOGGING_CATEGORY(lcTop40, "kuz.top40")

constexpr int kPestanaTop40 = 999;
constexpr int kBotonesTop40 = 40;

} // namespace

// The optional `afterButtonDelete` runs inside the transaction, when the old buttons are gone and
// the new ones not yet written. A failure it returns ends the rebuild like a failed statement.
platform::Status regeneraPestanaTop40(
    platform::Db &db, int dpto, const std::function<platform::Status()> &afterButtonDelete)
{
    using platform::Status;
    const QDate ayer = platform::Clock::today().addDays(-1);

    // Read before taking the write lock: with no sales the tab stays as it is.
    const auto ventas
        = db.query(QStringLiteral("SELECT categoria, codigo, Departamento, Descripcion, "
                                  "SUM(Unidades) AS Total FROM Base_Esta "
                                  "WHERE Departamento = ? AND FechaHotel = ? "
                                  "GROUP BY categoria, codigo, Departamento, Descripcion "
                                  "ORDER BY SUM(Unidades) DESC LIMIT 40"),
            { dpto, ayer });
    if (!ventas)
        return Status::failure(ventas.error());
    if (ventas->isEmpty())
        return {};

    // One transaction: a failure leaves the previous tab whole. Another terminal rebuilding
    // the same department at once waits for this one; the later rebuild then replaces it.
    platform::Transaction tx(db);
    if (!tx.active())
        return Status::failure(tx.error());

    // Turns the database result into a Status, so that each statement below can be tested and
    // returned in the same way.
    auto step = [&](const QString &sql, const QVariantList &params) -> Status {
        const auto r = db.exec(sql, params);
        return r ? Status() : Status::failure(r.error());
    };

    if (auto s = step(QStringLiteral("DELETE FROM Pestanas WHERE IdDepartamento = ? AND "
                                     "IdCodigoPestana = ?"),
            { dpto, kPestanaTop40 });
        !s)
        return s;
    // If a row with this key exists in spite of the delete, the conflict clause overwrites it with
    // the same values instead of failing.
    if (auto s = step(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, "
                                     "Orden, Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, "
                                     "Grupo) VALUES (?, ?, 0, ?, ?, 0, 15, 0, 0) "
                                     "ON CONFLICT (IdDepartamento, IdCodigoPestana) DO UPDATE SET "
                                     "Orden = 0, Descripcion = EXCLUDED.Descripcion, "
                                     "Etiqueta = EXCLUDED.Etiqueta, cFondo = 0, cTexto = 15, "
                                     "EsGrupo = 0, Grupo = 0"),
            { dpto, kPestanaTop40, QStringLiteral("TOP 40"), QStringLiteral("\nTOP 40\n") });
        !s)
        return s;
    if (auto s = step(QStringLiteral("DELETE FROM Botones WHERE IdDepartamento = ? AND "
                                     "IdCodigoPestana = ?"),
            { dpto, kPestanaTop40 });
        !s)
        return s;
    if (afterButtonDelete) {
        if (auto s = afterButtonDelete(); !s)
            return s;
    }
    int boton = 0;
    // The rows come in falling order of units, so button 0 is the best seller and the last
    // possible button is 39.
    for (const auto &fila : *ventas) {
        if (boton >= kBotonesTop40)
            break;
        if (auto s = step(QStringLiteral("INSERT INTO Botones (IdDepartamento, IdCodigoPestana, "
                                         "IdCodigoBoton, IdCategoria, IdProducto, nSubPanel, "
                                         "PosOriginal) VALUES (?, ?, ?, ?, ?, 0, 0)"),
                { dpto, kPestanaTop40, boton, fila.value(QStringLiteral("categoria")),
                    fila.value(QStringLiteral("codigo")) });
            !s)
            return s;
        ++boton;
    }
    // This is the only place where the changes are committed; a failure of the commit itself goes
    // back to the caller as well.
    return tx.commit();
}

void RegeneraPestanaTop40(int dpto)
{
    auto &db = ConexionBD();
    const auto s = regeneraPestanaTop40(db, dpto);
    // Reconnecting is limited to a lost connection with no transaction still open on it, because a
    // new session could not carry on an open transaction. The error kind has to be read before
    // reconnecting.
    if (!s && db.lastError().kind == platform::DbErrorKind::ConnectionLost && !db.inTransaction())
        db.reconnect(); // restored for the next routine; the rebuild is not retried
    if (!s)
        qCWarning(lcTop40).noquote()
            << "No se ha podido regenerar la pestaña TOP 40 del departamento" << dpto << ":"
            << s.error();
}

} // namespace kuz::app
