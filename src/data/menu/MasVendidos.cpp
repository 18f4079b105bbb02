/*
 * Totals units and amounts sold per product in a department, for one past day out of TiraZ and for
 * the current lines out of Tira. Both statements share the filter of CondicionProductoVendido and
 * the same column order, which lets a single reader, lee, turn either result into VentaProducto
 * values. LeeMasVendidos runs the two reads one after the other and gives both lists or a failure.
 */
#include "data/menu/MasVendidos.h"

#include "platform/db/Db.h"
#include "terminal/Globals.h"

#include <QLocale>

namespace kuz::data {

using platform::Importe;
using platform::Result;

// Each %1 is replaced by the same name, which becomes part of the SQL text, so it must be a table
// or alias of the surrounding query and not a value. A Null in the configured family or article
// equals nothing, so such a row excludes no sales.
QString CondicionProductoVendido(const QString &t)
{
    return QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM Configuracion WHERE Configuracion.FamiliaEscote = %1.Categoria "
        "AND Configuracion.ArticuloEscote = %1.Codigo) AND NOT EXISTS (SELECT 1 FROM "
        "Departamentos WHERE Departamentos.IdDepartamento = %1.Departamento AND "
        "Departamentos.FamiliaServicio = %1.Categoria AND Departamentos.ArticuloServicio = "
        "%1.Codigo)")
        .arg(t);
}

namespace {

// Both queries give the columns in this order. Equal units come in the order the database
// returns them.
enum Columna { cTotal, cDepartamento, cCodigo, cCategoria, cSumaDeUnidades, cDescripcion };

// Price is not part of the grouping, so lines of one product sold at different prices merge: 2
// units at 3.00 and 1 at 2.50 give 3 units and a Total of 8.50. The inner join leaves out sales
// whose product has no row in Productos.
const QString kVentasDelDia
    = QStringLiteral(
          "SELECT SUM(TiraZ.Unidades * TiraZ.Importe) AS Total, TiraZ.Departamento, TiraZ.Codigo, "
          "TiraZ.Categoria, SUM(TiraZ.Unidades) AS SumaDeUnidades, Productos.Descripcion "
          "FROM TiraZ INNER JOIN Productos ON Productos.IdCategoria = TiraZ.Categoria "
          "AND Productos.IdProducto = TiraZ.Codigo "
          "WHERE TiraZ.Departamento = ? AND TiraZ.FechaHotel = ? AND ")
    + CondicionProductoVendido(QStringLiteral("TiraZ"))
    + QStringLiteral(
        " GROUP BY TiraZ.Departamento, TiraZ.Codigo, TiraZ.Categoria, TiraZ.FechaHotel, "
        "Productos.Descripcion "
        "ORDER BY SumaDeUnidades DESC");

// No date is compared here: every line of the department held in Tira counts. The limit applies
// after grouping and sorting, so it cuts products and not lines.
const QString kMasVendidosHoy
    = QStringLiteral(
          "SELECT SUM(Tira.Unidades * Tira.Importe) AS Total, Tira.Departamento, Tira.Codigo, "
          "Tira.Categoria, SUM(Tira.Unidades) AS SumaDeUnidades, Productos.Descripcion "
          "FROM Tira INNER JOIN Productos ON Productos.IdCategoria = Tira.Categoria "
          "AND Productos.IdProducto = Tira.Codigo "
          "WHERE Tira.Departamento = ? AND ")
    + CondicionProductoVendido(QStringLiteral("Tira"))
    + QStringLiteral(
        " GROUP BY Tira.Departamento, Tira.Codigo, Tira.Categoria, Productos.Descripcion "
        "ORDER BY SumaDeUnidades DESC LIMIT 5");

// The parameters must follow the order of the statement's placeholders. A single total that
// Importe rejects fails the whole list, so no product goes missing unnoticed.
Result<std::vector<VentaProducto>> lee(const QString &sql, const QVariantList &params)
{
    using Salida = Result<std::vector<VentaProducto>>;
    auto filas = terminal::ConexionBD().query(sql, params);
    if (!filas.ok())
        return Salida::failure(filas.error());
    std::vector<VentaProducto> out;
    out.reserve(size_t(filas->size()));
    for (const QSqlRecord &r : filas.value()) {
        // The sum goes through Importe: a real on SQLite, a real or a NUMERIC on PostgreSQL,
        // the same amount once rounded to 4 decimals.
        auto total = Importe::fromVariant(r.value(cTotal), Importe());
        if (!total.ok())
            return Salida::failure(
                QStringLiteral("El total vendido no es un importe válido: ") + total.error());
        VentaProducto v;
        v.Departamento = r.value(cDepartamento).toInt();
        v.Codigo = r.value(cCodigo).toInt();
        v.Categoria = r.value(cCategoria).toInt();
        v.Descripcion
            = r.value(cDescripcion).isNull() ? QString() : r.value(cDescripcion).toString();
        // Units stay a double because they can be fractional, such as 2.5.
        v.SumaDeUnidades = r.value(cSumaDeUnidades).toDouble();
        v.Total = total.value();
        out.push_back(std::move(v));
    }
    return out;
}

} // namespace

const QString &SqlVentasDelDia()
{
    return kVentasDelDia;
}

const QString &SqlMasVendidosHoy()
{
    return kMasVendidosHoy;
}

Result<std::vector<VentaProducto>> VentasDelDia(int departamento, const QDate &fecha)
{
    return lee(kVentasDelDia, { departamento, fecha });
}

Result<std::vector<VentaProducto>> MasVendidosHoy(int departamento)
{
    return lee(kMasVendidosHoy, { departamento });
}

QString EntradaMasVendido(const VentaProducto &v)
{
    // The terminal's number format: decimal comma, no grouping, 15 significant digits, so a
    // sum such as 0.1 + 0.2 reads "0,3".
    QLocale formato(QLocale::Spanish, QLocale::Spain);
    // Without this option 1234.5 would be written "1.234,5" instead of "1234,5".
    formato.setNumberOptions(QLocale::OmitGroupSeparator);
    return v.Descripcion + u'-' + formato.toString(v.SumaDeUnidades, 'g', 15)
        + QStringLiteral(" Uni.  ");
}

// The second query runs only if the first succeeded, and a failure of either discards both lists,
// so the window never gets a grid without its top five. The date is taken as given; nothing here
// works out which day was yesterday.
Result<RefrescoMasVendidos> LeeMasVendidos(int departamento, const QDate &ayer)
{
    auto grid = VentasDelDia(departamento, ayer);
    if (!grid.ok())
        return Result<RefrescoMasVendidos>::failure(grid.error());
    auto top = MasVendidosHoy(departamento);
    if (!top.ok())
        return Result<RefrescoMasVendidos>::failure(top.error());
    return RefrescoMasVendidos { std::move(grid.value()), std::move(top.value()) };
}

} // namespace kuz::data
