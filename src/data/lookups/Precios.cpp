/*
 * Reads the amounts of a product, each from one row of Productos or of the department's drinks
 * tariff. A failed query reaches the caller as a failure, while a missing row gives 0. The
 * department's selling price has two routes: separate readings inside an active LecturasRepetidas
 * scope that covers both tables, or a single join otherwise; both end in precioDeFila, so they
 * pick the column by the same rule. The mixed-drink prices first ask CogePreciosEscandalloDpto
 * which of the two sources the department uses.
 */
#include "data/lookups/Precios.h"

#include "data/lookups/Departamentos.h"
#include "data/lookups/Lectura.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::data {

using namespace lectura;

namespace {

// The price columns by tariff; a tariff picks its column from this list only.
const char *const kColumnasPrecio[] = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4",
    "Precio5", "Precio6", "Precio7", "Precio8" };
// The position in the list is the tariff number, so tariff 3 reads Precio3, and this count (9) is
// the upper bound of the tariff checks below. The text in errorTarifa spells out its range by hand
// and has to follow any change to the list.
constexpr int kTarifas = int(std::size(kColumnasPrecio));

QString errorTarifa(int tarifa)
{
    return QStringLiteral("La tarifa %1 no existe (0 a 8)").arg(tarifa);
}

// One amount column of the product's row: 0 without a row; an empty value is an error, or
// `siVacio` when one is given.
Result<Importe> importeProducto(
    int idCategoria, int idProducto, const char *col, std::optional<Importe> siVacio = std::nullopt)
{
    auto r = fila(
        QStringLiteral("SELECT %1 FROM Productos WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1")
            .arg(QLatin1String(col)),
        { idCategoria, idProducto });
    if (!r.ok())
        return fallo<Importe>(r.error());
    // siVacio plays no part here: it stands in for a Null column of an existing row, not for a
    // missing row.
    if (!r->has_value())
        return Importe();
    const QVariant v = r.value()->value(0);
    if (v.isNull() && siVacio)
        return *siVacio;
    return importe(v, QLatin1String(col));
}

// One column of the department's drinks-tariff row for the product.
Result<std::optional<QVariant>> tarifaEscandallo(
    int idCategoria, int idProducto, int idDepartamento, const char *col)
{
    auto r = fila(
        QStringLiteral("SELECT %1 FROM Tarifas_Escandallo WHERE Categoria = ? AND Producto = ? "
                       "AND FK_IDDepartamento = ? LIMIT 1")
            .arg(QLatin1String(col)),
        { idCategoria, idProducto, idDepartamento });
    if (!r.ok())
        return fallo<std::optional<QVariant>>(r.error());
    // Absence has two levels: an empty optional means no tariff row, while an optional holding a
    // Null QVariant means the row exists with that column empty. Callers test the outer level
    // before they dereference twice.
    if (!r->has_value())
        return std::optional<QVariant>();
    return std::optional<QVariant>(r.value()->value(0));
}

// Turns the drinks-tariff column into an amount, passing the column name along so that a failed
// conversion can say which column it was.
Result<Importe> importeEscandallo(
    int idCategoria, int idProducto, int idDepartamento, const char *col)
{
    auto v = tarifaEscandallo(idCategoria, idProducto, idDepartamento, col);
    if (!v.ok())
        return fallo<Importe>(v.error());
    if (!v->has_value())
        return Importe();
    return importe(**v, QLatin1String(col));
}

} // namespace

// No default is passed, so a Null Precio is a failure here, while PrecioProductoTarifa with tariff
// 0 reads the same column and gives 0.
Result<Importe> PrecioProducto(int idCategoria, int idProducto)
{
    return importeProducto(idCategoria, idProducto, "Precio");
}

Result<Importe> PrecioProductoTarifa(int idCategoria, int idProducto, int tarifa)
{
    // Must come before the array access below, where the tariff is used directly as the index.
    if (tarifa < 0 || tarifa >= kTarifas)
        return fallo<Importe>(errorTarifa(tarifa));
    return importeProducto(idCategoria, idProducto, kColumnasPrecio[tarifa], Importe());
}

namespace {

// The price of tariff `tarifa` of a row of the nine price columns; tariff 0 is the department's
// column `prodPrecio`, Precio for a department without a row.
Result<Importe> precioDeFila(
    const QSqlRecord &precios, const std::optional<QVariant> &prodPrecio, int tarifa)
{
    int indice = tarifa;
    // Only tariff 0 is redirected. With ProdPrecio1 = 3, tariff 0 sells at Precio3, while tariff 2
    // stays at Precio2 whatever the department says.
    if (tarifa == 0 && prodPrecio) {
        auto columna = entero(*prodPrecio, QStringLiteral("ProdPrecio1"));
        if (!columna.ok())
            return fallo<Importe>(columna.error());
        indice = *columna;
    }
    // Checked again after the redirection, because the index may now come from the database: a
    // ProdPrecio1 of 12 fails with 12 in the message, not with the 0 the caller asked for.
    if (indice < 0 || indice >= kTarifas)
        return fallo<Importe>(errorTarifa(indice));
    return importe(precios.value(indice), QLatin1String(kColumnasPrecio[indice]));
}

} // namespace

Result<Importe> PrecioProductoDpto(int idCategoria, int idProducto, int idDepartamento, int tarifa)
{
    const LecturasRepetidas *lecturas = LecturasRepetidas::activa();
    // Both tables must be covered, otherwise splitting the reading in two would cost an extra
    // query compared with the join.
    if (!lecturas
        || !lecturas->cubre({ QStringLiteral("Productos"), QStringLiteral("Departamentos") }))
        return PrecioProductoDpto(
            terminal::ConexionBD(), idCategoria, idProducto, idDepartamento, tarifa);
    if (tarifa < 0 || tarifa >= kTarifas)
        return fallo<Importe>(errorTarifa(tarifa));
    // Inside a scope of readings the product and the department are asked apart, each in the
    // form the rows it read whole answer with no round trip.
    auto p = fila(QStringLiteral("SELECT Precio, Precio1, Precio2, Precio3, Precio4, Precio5, "
                                 "Precio6, Precio7, Precio8 FROM Productos WHERE IdCategoria = ? "
                                 "AND IdProducto = ? LIMIT 1"),
        { idCategoria, idProducto });
    if (!p.ok())
        return fallo<Importe>(p.error());
    if (!p->has_value())
        return Importe();
    std::optional<QVariant> prodPrecio;
    // Other tariffs ignore the department's column, so its row is not asked for and a failure
    // there cannot affect them.
    if (tarifa == 0) {
        auto d = fila(
            QStringLiteral("SELECT ProdPrecio1 FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
            { idDepartamento });
        if (!d.ok())
            return fallo<Importe>(d.error());
        if (d->has_value())
            prodPrecio = d.value()->value(0);
    }
    return precioDeFila(**p, prodPrecio, tarifa);
}

Result<Importe> PrecioProductoDpto(
    platform::Db &db, int idCategoria, int idProducto, int idDepartamento, int tarifa)
{
    if (tarifa < 0 || tarifa >= kTarifas)
        return fallo<Importe>(errorTarifa(tarifa));
    // One round trip: the nine prices of the product and the department's price column.
    auto r = db.first(
        QStringLiteral("SELECT Productos.Precio, Productos.Precio1, Productos.Precio2, "
                       "Productos.Precio3, Productos.Precio4, Productos.Precio5, "
                       "Productos.Precio6, Productos.Precio7, Productos.Precio8, "
                       "Departamentos.IdDepartamento, Departamentos.ProdPrecio1 "
                       "FROM Productos LEFT JOIN Departamentos ON Departamentos.IdDepartamento = ? "
                       "WHERE Productos.IdCategoria = ? AND Productos.IdProducto = ? LIMIT 1"),
        { idDepartamento, idCategoria, idProducto });
    if (!r.ok())
        return fallo<Importe>(r.error());
    if (!r->has_value())
        return Importe();
    // The select list fixes these positions: 0 to 8 follow kColumnasPrecio, 9 is the department's
    // key and 10 its ProdPrecio1. The key, not ProdPrecio1, tells whether the join found a
    // department, since ProdPrecio1 may be Null in a row that exists.
    const QSqlRecord &p = **r;
    // A department without a row sells at Precio.
    return precioDeFila(
        p, p.value(9).isNull() ? std::nullopt : std::optional<QVariant>(p.value(10)), tarifa);
}

Result<Importe> CosteCopaProducto(int idCategoria, int idProducto)
{
    auto r = fila(QStringLiteral("SELECT PrecioCoste, Coste_Copa FROM Productos "
                                 "WHERE IdCategoria = ? AND IdProducto = ? LIMIT 1"),
        { idCategoria, idProducto });
    if (!r.ok())
        return fallo<Importe>(r.error());
    if (!r->has_value())
        return Importe();
    return CosteCopa(true, r.value()->value(0), r.value()->value(1));
}

// Takes values already read, so a caller holding the product's row needs no further query. A Null
// PrecioCoste gives 0 even when Coste_Copa has an amount, because that test comes first.
Result<Importe> CosteCopa(bool hayFila, const QVariant &precioCoste, const QVariant &costeCopa)
{
    if (!hayFila || precioCoste.isNull())
        return Importe();
    if (terminal::Param.lPrecioInvitacionCero != QLatin1String("0"))
        return Importe();
    if (!costeCopa.isNull()) {
        auto c = importe(costeCopa, QStringLiteral("Coste_Copa"));
        // A zero Coste_Copa counts as not set and falls through to PrecioCoste: 0 and 4.50 give
        // 4.50, 1.20 and 4.50 give 1.20. A conversion failure is returned as it is, not replaced
        // by PrecioCoste.
        if (!c.ok() || !c->isZero())
            return c;
    }
    return importe(precioCoste, QStringLiteral("PrecioCoste"));
}

Result<Importe> PrecioCosteProducto(int idCategoria, int idProducto)
{
    return importeProducto(idCategoria, idProducto, "PrecioCoste", Importe());
}

Result<Importe> SuplementoMenuProducto(int idCategoria, int idProducto)
{
    return importeProducto(idCategoria, idProducto, "SuplementoMenu", Importe());
}

Result<bool> SumaRefrescoCombinado(int idCategoria, int idProducto, int idDepartamento)
{
    auto v
        = tarifaEscandallo(idCategoria, idProducto, idDepartamento, "SumaPrecioRefrescoCombinado");
    if (!v.ok())
        return fallo<bool>(v.error());
    // The row test must stay on the left: without a row there is nothing to dereference, and the
    // answer is false.
    return v->has_value() && flag(**v);
}

Result<Importe> PrecioCombinado(
    int idCategoria, int idProducto, int idDepartamento, const EstadoTarifas &bTarifa)
{
    auto escandallo = CogePreciosEscandalloDpto(idDepartamento);
    if (!escandallo.ok())
        return fallo<Importe>(escandallo.error());
    // With prices taken from the product, the tariff buttons have no effect.
    if (!*escandallo)
        return importeProducto(idCategoria, idProducto, "ImporteCombinado");
    int tarifa = 0;
    // The lowest pressed button wins: buttons 1 and 2 together give tariff 1, and button 0 with
    // any other gives 0.
    if (bTarifa[0])
        tarifa = 0;
    else if (bTarifa[1])
        tarifa = 1;
    else if (bTarifa[2])
        tarifa = 2;
    // Tariffs 1 and 2 read the product's ordinary price columns; tariff 0 does not go to Precio
    // but to the drinks tariff's own column.
    if (tarifa != 0)
        return PrecioProductoDpto(idCategoria, idProducto, idDepartamento, tarifa);
    return importeEscandallo(idCategoria, idProducto, idDepartamento, "Precio_Combinado");
}

Result<std::array<Importe, 3>> PreciosUnidadesEscandallo(
    int idCategoria, int idProducto, int idDepartamento)
{
    std::array<Importe, 3> out {};
    const char *const columnas[] = { "Precio_Chupito", "Precio_Copa", "Precio_Botella" };
    // Each unit is a separate reading, and the first failure discards the amounts already read.
    // The order of columnas is the order of the result, which callers index by position.
    for (size_t i = 0; i < out.size(); ++i) {
        auto r = importeEscandallo(idCategoria, idProducto, idDepartamento, columnas[i]);
        if (!r.ok())
            return fallo<std::array<Importe, 3>>(r.error());
        out[i] = *r;
    }
    return out;
}

// Follows the same choice of source as PrecioCombinado but takes no buttons, so the tariff row's
// special price applies whatever is pressed.
Result<Importe> PrecioCombinadoEspecial(int idCategoria, int idProducto, int idDepartamento)
{
    auto escandallo = CogePreciosEscandalloDpto(idDepartamento);
    if (!escandallo.ok())
        return fallo<Importe>(escandallo.error());
    if (*escandallo)
        return importeEscandallo(
            idCategoria, idProducto, idDepartamento, "Precio_CombinadoEspecial");
    return importeProducto(idCategoria, idProducto, "ImporteCombinadoFijo");
}

} // namespace kuz::data
