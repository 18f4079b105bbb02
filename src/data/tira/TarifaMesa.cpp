/*
 * Resets the price of every line of a table to the Precio of its product in Productos, one line
 * after another by number. It stops at the first line that cannot be priced.
 */
#include "data/tira/TarifaMesa.h"

#include "platform/core/Importe.h"

namespace kuz::data {

using platform::Db;
using platform::Importe;
using platform::Status;

// Opens no transaction, so a caller that needs all lines repriced or none must hold one around the
// call.
Status AplicaTarifaMesa(Db &db, int idDepartamento, const QString &mesa)
{
    auto lineas = db.query(QStringLiteral("SELECT ID, Secuencia, Categoria, Codigo FROM TiraAbierta "
                                          "WHERE Departamento = ? AND Mesa = ? ORDER BY Secuencia, ID"),
        { idDepartamento, mesa });
    if (!lineas.ok())
        return Status::failureOf(lineas);

    for (const QSqlRecord &l : *lineas) {
        const QVariant categoria = l.value(QStringLiteral("Categoria"));
        const QVariant codigo = l.value(QStringLiteral("Codigo"));
        // Without both keys the product cannot be looked up, and a null read as 0 could match the
        // wrong one.
        if (categoria.isNull() || codigo.isNull())
            return Status::failure(
                QStringLiteral("La línea %1 de la mesa %2 no tiene familia o código de producto")
                    .arg(l.value(QStringLiteral("Secuencia")).toString(), mesa));

        auto fila = db.first(QStringLiteral("SELECT Precio FROM Productos WHERE IdCategoria = ? "
                                            "AND IdProducto = ? LIMIT 1"),
            { categoria.toInt(), codigo.toInt() });
        if (!fila.ok())
            return Status::failureOf(fila);
        // Stays at zero when the product no longer exists, so that line is written at price 0
        // rather than stopping the table.
        Importe precio;
        if (fila->has_value()) {
            auto p = Importe::fromVariant((*fila)->value(0));
            if (!p.ok())
                return Status::failure(
                    QStringLiteral("El producto %1/%2 no tiene precio")
                        .arg(categoria.toString(), codigo.toString()));
            precio = *p;
        }

        // Only the unit price changes; units and state are untouched.
        auto guardado = db.exec(QStringLiteral("UPDATE TiraAbierta SET Importe = ? WHERE ID = ?"),
            { precio.toVariant(), l.value(QStringLiteral("ID")) });
        if (!guardado.ok())
            return Status::failureOf(guardado);
    }
    return {};
}

} // namespace kuz::data
