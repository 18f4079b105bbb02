#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// A product's stock card as the products window keeps it: one Inventario row per product and
// day, opened by the day's first booking (or by the Z), its entries added by later bookings and
// its units sold recomputed from the day's sales.
namespace kuz::data {

using platform::Importe;

// The product as stored (not the texts being edited).
struct ProductoInventario
{
    int categoria = 0;
    int producto = 0;
    QString descripcion;
};

// Units of the product sold today: every Tira line of it, whatever its date, and the TiraZ
// lines whose FechaHotel is `hoy`; with their sign.
platform::Result<double> DevuelveUnidadesVendidas(
    platform::Db &db, int producto, int familia, const QDate &hoy);

// The product's stock rows in date order, for the page's grid.
platform::Result<std::vector<QSqlRecord>> LineasInventario(
    platform::Db &db, const ProductoInventario &p);

// Whether the product has any stock row: without one, the first booking is its opening stock.
platform::Result<bool> TieneInventario(platform::Db &db, const ProductoInventario &p);

// Books `cantidad` units (not 0) for the day of `ahora`, in one statement, at the unit cost
// `costeCopa`. With no row for the product at all, the quantity is the opening stock (no entry,
// no value). With rows but none today, today's row starts from the latest closing stock and
// books the quantity as entry, today's units sold as SALIDA and the value rounded to cents.
// Today's row gets the quantity added to ENTRADA, the closing stock from its stored SALIDA and
// the value unrounded. Two terminals booking at once both count: the row is one, its entries
// added in the statement.
platform::Status EntradaInventario(platform::Db &db, const ProductoInventario &p, double cantidad,
    Importe costeCopa, const QDateTime &ahora);

// Today's row, when there is one: SALIDA the units sold today, the closing stock from it, the
// value at `precioCoste` rounded to cents (0 when the product has none). No row is created.
platform::Status ActualizaSalidasInventario(platform::Db &db, const ProductoInventario &p,
    const std::optional<Importe> &precioCoste, const QDate &hoy);

// The stock row `id` deleted.
platform::Status BorraLineaInventario(platform::Db &db, const QVariant &id);

} // namespace kuz::data
