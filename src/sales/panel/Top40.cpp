/*
 * Turns yesterday's sales of a department into the product list of its best-seller tab and has the
 * stored tab rebuilt from it. The inner function does the work on a given connection and reports a
 * status. The outer one runs it on the terminal's own connection, logs a failure and returns
 * nothing, so its caller cannot tell whether the tab changed.
 */
#include "sales/panel/Top40.h"

#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "sales/panel/PanelStore.h"
#include "terminal/Globals.h"

#include <QDebug>
#include <QLoggingCategory>

namespace kuz::sales::panel {

namespace {

Q_LOGGING_CATEGORY(lcTop40, "kuz.top40")

} // namespace

platform::Status regeneraPestanaTop40(
    platform::Db &db, int dpto, const std::function<platform::Status()> &afterButtonDelete)
{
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
        return platform::Status::failure(ventas.error());
    // No sales counts as success: the function returns before rebuildTop40, so afterButtonDelete
    // is not run either.
    if (ventas->isEmpty())
        return {};

    // Keeps the query's order, highest total first and at most 40 entries.
    std::vector<ProductoBoton> productos;
    productos.reserve(size_t(ventas->size()));
    for (const auto &fila : *ventas)
        productos.push_back({ fila.value(QStringLiteral("categoria")).toInt(),
            fila.value(QStringLiteral("codigo")).toInt() });
    return rebuildTop40(db, dpto, productos, afterButtonDelete);
}

void RegeneraPestanaTop40(int dpto)
{
    auto &db = terminal::ConexionBD();
    const auto s = regeneraPestanaTop40(db, dpto);
    // Reconnecting waits for a lost connection with no transaction open; after any other error the
    // connection is kept.
    if (!s && db.lastError().kind == platform::DbErrorKind::ConnectionLost && !db.inTransaction())
        db.reconnect(); // restored for the next routine; the rebuild is not retried
    if (!s)
        qCWarning(lcTop40).noquote()
            << "No se ha podido regenerar la pestaña TOP 40 del departamento" << dpto << ":"
            << s.error();
}

} // namespace kuz::sales::panel
