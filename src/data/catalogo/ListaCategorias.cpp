#include "data/catalogo/ListaCategorias.h"

#include <QStringList>

namespace kuz::data {

using platform::Result;
using platform::Rows;

Result<Rows> ListaCategorias(
    platform::Db &db, const std::optional<std::vector<int>> &dptosProduccion)
{
    QString sql = QStringLiteral("SELECT * FROM Categorias");
    QVariantList params;
    if (dptosProduccion) {
        if (dptosProduccion->empty())
            return Rows();
        // One placeholder per department: the text depends on how many, never on their values.
        QStringList marcas;
        for (int d : *dptosProduccion) {
            marcas << QStringLiteral("?");
            params << d;
        }
        sql += QStringLiteral(" WHERE DptoProduccion IN (%1)").arg(marcas.join(QLatin1Char(',')));
    }
    sql += QStringLiteral(" ORDER BY IdCategoria");
    auto filas = db.query(sql, params);
    if (!filas.ok())
        return Result<Rows>::failure(
            QStringLiteral("No se pudo leer las categorías: %1").arg(filas.error()));
    return filas;
}

} // namespace kuz::data
