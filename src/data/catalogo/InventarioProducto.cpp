/*
 * Reads and writes a product's Inventario rows, leaving the stock arithmetic to the database.
 * Booking an entry and refreshing the units sold both start with DevuelveUnidadesVendidas and
 * return its failure before they write. On a row with a previous stock, closing is opening plus
 * entries minus units sold.
 */
#include "data/catalogo/InventarioProducto.h"

namespace kuz::data {

using platform::Db;
using platform::Result;
using platform::Status;

Result<double> DevuelveUnidadesVendidas(Db &db, int producto, int familia, const QDate &hoy)
{
    // UNION ALL keeps both sums when they are equal: 3 in TiraZ and 3 in Tira give 6, where UNION
    // would merge them into 3. A table without matching lines yields NULL, which the outer SUM
    // skips; COALESCE covers both being NULL. The family binds before the product, the reverse of
    // the parameter order.
    auto r = db.scalar(
        QStringLiteral("SELECT COALESCE(SUM(u), 0) FROM (SELECT SUM(Unidades) AS u FROM TiraZ "
                       "WHERE Categoria = ? AND Codigo = ? AND FechaHotel = ? UNION ALL SELECT "
                       "SUM(Unidades) FROM Tira WHERE Categoria = ? AND Codigo = ?) t"),
        { familia, producto, hoy, familia, producto });
    if (!r.ok())
        return Result<double>::failureOf(r);
    return r->toDouble();
}

Result<std::vector<QSqlRecord>> LineasInventario(Db &db, const ProductoInventario &p)
{
    auto r = db.query(QStringLiteral("SELECT ID, Fecha, DESCPLATO, EXISTENCIA_INICIAL, ENTRADA, "
                                     "SALIDA, PRECIO_COSTE, EXISTENCIA_FINAL, HORA FROM "
                                     "Inventario WHERE IDCATEGORIA = ? AND IDPRODUCTO = ? ORDER "
                                     "BY Fecha, ID"),
        { p.categoria, p.producto });
    if (!r.ok())
        return Result<std::vector<QSqlRecord>>::failureOf(r);
    return std::vector<QSqlRecord>(r->begin(), r->end());
}

Result<bool> TieneInventario(Db &db, const ProductoInventario &p)
{
    auto r = db.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Inventario WHERE IDCATEGORIA = ? AND IDPRODUCTO = ?"),
        { p.categoria, p.producto });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return r->toInt() > 0;
}

Status EntradaInventario(
    Db &db, const ProductoInventario &p, double cantidad, Importe costeCopa, const QDateTime &ahora)
{
    const QDate hoy = ahora.date();
    auto vendidas = DevuelveUnidadesVendidas(db, p.producto, p.categoria, hoy);
    if (!vendidas.ok())
        return Status::failureOf(vendidas);
    const double q = cantidad;
    const double s = *vendidas;
    const double coste = costeCopa.toDouble();
    // The product's rows as they stand when the statement runs, not as a grid last showed them:
    // whether it has any, and its latest closing stock. Today's row, when another booking made
    // it meanwhile, takes this one as an entry.
    // Every number goes in as a double: PostgreSQL would take a parameter beside a whole
    // literal for a whole number.
    const QString n = QStringLiteral("CAST(? AS DOUBLE PRECISION)");
    // WHERE 1 = 1 keeps SQLite from reading ON CONFLICT as a join's ON. The upsert needs a unique
    // key on its three conflict columns. Its expressions see the row before the update, so each
    // adds the quantity itself: opening 10, entries 5, sold 3 and a booking of 4 at cost 2 give
    // entries 9, closing 16 and value 32.
    const QString sql = QStringLiteral(
        "INSERT INTO Inventario (IDCATEGORIA, IDPRODUCTO, Fecha, HORA, DESCPLATO, "
        "EXISTENCIA_INICIAL, ENTRADA, SALIDA, EXISTENCIA_FINAL, PRECIO_COSTE) SELECT ?, ?, "
        "?, ?, ?, CASE WHEN v.Hay = 0 THEN %1 ELSE v.Previa END, CASE WHEN v.Hay = 0 THEN 0 "
        "ELSE %1 END, CASE WHEN v.Hay = 0 THEN 0 ELSE %1 END, CASE WHEN v.Hay = 0 THEN %1 "
        "ELSE v.Previa + %1 - %1 END, CASE WHEN v.Hay = 0 THEN 0 ELSE ROUND(CAST(%1 * "
        "(v.Previa + %1 - %1) AS NUMERIC), 2) END FROM (SELECT (SELECT COUNT(*) FROM "
        "Inventario WHERE IDCATEGORIA = ? AND IDPRODUCTO = ?) AS Hay, COALESCE((SELECT "
        "i.EXISTENCIA_FINAL FROM Inventario i WHERE i.IDCATEGORIA = ? AND i.IDPRODUCTO = ? "
        "ORDER BY i.Fecha DESC, i.ID DESC LIMIT 1), 0) AS Previa) v WHERE 1 = 1 ON CONFLICT "
        "(IDCATEGORIA, IDPRODUCTO, Fecha) DO UPDATE SET ENTRADA = "
        "COALESCE(Inventario.ENTRADA, 0) + %1, EXISTENCIA_FINAL = "
        "COALESCE(Inventario.EXISTENCIA_INICIAL, 0) + COALESCE(Inventario.ENTRADA, 0) + %1 - "
        "COALESCE(Inventario.SALIDA, 0), PRECIO_COSTE = %1 * "
        "(COALESCE(Inventario.EXISTENCIA_INICIAL, 0) + COALESCE(Inventario.ENTRADA, 0) + %1 "
        "- COALESCE(Inventario.SALIDA, 0))")
                            .arg(n);
    // Placeholders are positional, so a value is repeated for each %1 in the order of the SQL
    // text. With a previous closing of 10, q 5, s 3 and cost 2, a new row closes at 12 with value
    // 24.00.
    auto r = db.exec(sql,
        { p.categoria, p.producto, hoy, ahora.time(), p.descripcion, q, q, s, q, q, s, coste, q, s,
            p.categoria, p.producto, p.categoria, p.producto, q, q, coste, q });
    return r.ok() ? Status() : Status::failureOf(r);
}

Status ActualizaSalidasInventario(Db &db, const ProductoInventario &p,
    const std::optional<Importe> &precioCoste, const QDate &hoy)
{
    auto vendidas = DevuelveUnidadesVendidas(db, p.producto, p.categoria, hoy);
    if (!vendidas.ok())
        return Status::failureOf(vendidas);
    const double s = *vendidas;
    const double coste = precioCoste.value_or(Importe()).toDouble();
    // SALIDA is replaced, not added to, so repeating the call with unchanged sales gives the same
    // figures. Opening 10, entries 5, 4 sold and cost 2.5 give closing 11 and value 27.50. The
    // cast to NUMERIC is there because PostgreSQL rounds to a number of decimals only in that
    // type.
    auto r = db.exec(QStringLiteral("UPDATE Inventario SET SALIDA = %1, EXISTENCIA_FINAL = "
                                    "COALESCE(EXISTENCIA_INICIAL, 0) + COALESCE(ENTRADA, 0) - %1, "
                                    "PRECIO_COSTE = ROUND(CAST(%1 * (COALESCE(EXISTENCIA_INICIAL, "
                                    "0) + COALESCE(ENTRADA, 0) - %1) AS NUMERIC), 2) WHERE "
                                    "IDCATEGORIA = ? AND IDPRODUCTO = ? AND Fecha = ?")
                         .arg(QStringLiteral("CAST(? AS DOUBLE PRECISION)")),
        { s, s, coste, s, p.categoria, p.producto, hoy });
    return r.ok() ? Status() : Status::failureOf(r);
}

// Other days' rows are not recomputed. Once a product's only row is deleted, its next booking
// counts as opening stock again.
Status BorraLineaInventario(Db &db, const QVariant &id)
{
    auto r = db.exec(QStringLiteral("DELETE FROM Inventario WHERE ID = ?"), { id });
    return r.ok() ? Status() : Status::failureOf(r);
}

} // namespace kuz::data
