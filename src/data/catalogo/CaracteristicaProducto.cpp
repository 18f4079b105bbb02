/*
 * Reads and rewrites the columns of one Productos row that the quick change edits, and parses its
 * type box. The price columns are spelled once, in kColumnasCaracteristica; the SELECT and the
 * UPDATE both build their text from it, so the order of that array also fixes the order in which
 * prices are read and bound.
 */
#include "data/catalogo/CaracteristicaProducto.h"

#include <QSqlRecord>

namespace kuz::data {

using namespace platform;

const char *const kColumnasCaracteristica[CaracteristicaProducto::kPrecios]
    = { "Precio", "Precio1", "Precio2", "Precio3", "Precio4", "Precio5", "Precio6", "Precio7",
          "Precio8", "Precio_Chupito", "Precio_Copa", "Precio_Botella" };

namespace {

// The columns are fixed names, never data.
QString columnasPrecio(const QString &sufijo)
{
    // Each name gets a leading comma, so the text must follow another column: an empty suffix
    // gives ", Precio, Precio1..." for the SELECT, and " = ?" gives ", Precio = ?, Precio1 = ?..."
    // for the UPDATE.
    QString texto;
    for (const char *columna : kColumnasCaracteristica)
        texto += QStringLiteral(", ") + QLatin1String(columna) + sufijo;
    return texto;
}

} // namespace

Result<int> LeeTipoProducto(const QString &texto)
{
    const QString t = texto.trimmed().toUpper();
    // One character must be left after trimming, so "10" and an empty box are refused, while " b "
    // gives 1. Type 2 has a digit but no letter.
    if (t.size() == 1) {
        const QChar c = t.at(0);
        if (c >= u'0' && c <= u'3')
            return c.unicode() - u'0';
        if (c == u'C')
            return 0;
        if (c == u'B')
            return 1;
        if (c == u'O')
            return 3;
    }
    return Result<int>::failure(
        QStringLiteral("Tipo no válido: «%1». Escriba 0, 1, 2, 3, C, B u O.").arg(texto),
        QStringLiteral("Error"));
}

Result<std::optional<CaracteristicaProducto>> LeeCaracteristicaProducto(
    Db &db, int familia, int producto)
{
    using R = Result<std::optional<CaracteristicaProducto>>;
    auto fila = db.first(QStringLiteral("SELECT Descripcion, Tipo") + columnasPrecio({})
            + QStringLiteral(" FROM Productos WHERE IdProducto = ? AND IdCategoria = ?"),
        { producto, familia });
    if (!fila.ok())
        return R::failureOf(fila);
    if (!fila->has_value())
        return std::optional<CaracteristicaProducto>();
    const QSqlRecord &r = **fila;
    CaracteristicaProducto c;
    c.descripcion = r.value(0).toString();
    c.tipo = r.value(1).toInt();
    // Prices start at column 2, after Descripcion and Tipo: Precio_Chupito, at index 9, is read
    // from column 11.
    for (int i = 0; i < CaracteristicaProducto::kPrecios; ++i) {
        auto precio = Importe::fromVariant(r.value(2 + i), Importe());
        if (!precio.ok())
            return R::failureOf(precio);
        c.precios[size_t(i)] = *precio;
    }
    return std::optional<CaracteristicaProducto>(c);
}

Result<bool> GuardaCaracteristicaProducto(
    Db &db, int familia, int producto, const CaracteristicaProducto &valores)
{
    // Bound in the order of the placeholders: text, type, twelve prices, then product before
    // family.
    QVariantList params { valores.descripcion, valores.tipo };
    for (const Importe &precio : valores.precios)
        params << precio.toVariant();
    params << producto << familia;
    auto filas = db.exec(QStringLiteral("UPDATE Productos SET Descripcion = ?, Tipo = ?")
            + columnasPrecio(QStringLiteral(" = ?"))
            + QStringLiteral(" WHERE IdProducto = ? AND IdCategoria = ?"),
        params);
    if (!filas.ok())
        return Result<bool>::failureOf(filas);
    return *filas > 0;
}

} // namespace kuz::data
