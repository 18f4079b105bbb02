/*
 * Manages the temporary table PP: creaPP makes it, and llenaPP empties it before loading the
 * selected lines, so a repeated load never adds to the previous one.
 */
#include "documents/TablaPP.h"

#include "platform/db/Db.h"

namespace kuz::documents {

using platform::Status;

Status creaPP(platform::Db &db)
{
    // The condition 1 = 0 copies TiraZ's columns without any row.
    return db.sessionTable(QStringLiteral("PP"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS PP AS SELECT * FROM TiraZ WHERE 1 = 0"));
}

Status vaciaPP(platform::Db &db)
{
    auto vacia = db.exec(QStringLiteral("DELETE FROM PP"));
    if (!vacia.ok())
        return Status::failureOf(vacia);
    db.sessionTableEmptied(QStringLiteral("PP"));
    return {};
}

Status llenaPP(platform::Db &db, const SeleccionAnalisis &sel)
{
    if (auto st = vaciaPP(db); !st.ok())
        return st;
    QString sql = QStringLiteral(
        "INSERT INTO PP SELECT * FROM TiraZ WHERE FechaHotel >= ? AND FechaHotel <= ?");
    QVariantList valores { sel.cFecha, sel.cFechaFin };
    // No department adds no condition; the -1 of an invalid text is bound like any number.
    if (const auto d = sel.departamento()) {
        sql += QStringLiteral(" AND Departamento = ?");
        valores << *d;
    }
    auto llena = db.exec(sql, valores);
    if (!llena.ok())
        return Status::failureOf(llena);
    return {};
}

} // namespace kuz::documents
