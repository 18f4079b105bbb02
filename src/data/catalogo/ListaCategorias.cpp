/*
 * Lists the families, optionally narrowed by production department, with the condition built apart
 * from the query that uses it.
 */
#include "data/catalogo/ListaCategorias.h"

#include <QStringList>

namespace kuz::data {

using platform::Result;
using platform::Rows;

std::optional<QString> FiltroDptosProduccion(
    const std::optional<std::vector<int>> &dptosProduccion, QVariantList &params)
{
    if (!dptosProduccion)
        return QString();
    if (dptosProduccion->empty())
        return std::nullopt;
    // One placeholder per department: the text depends on how many, never on their values.
    QStringList marcas;
    // Departments 3 and 7 give "IN (?,?)" and append 3 and 7 to the parameters, in the same order
    // as their marks.
    for (int d : *dptosProduccion) {
        marcas << QStringLiteral("?");
        params << d;
    }
    return QStringLiteral(" WHERE DptoProduccion IN (%1)").arg(marcas.join(QLatin1Char(',')));
}

Result<Rows> ListaCategorias(
    platform::Db &db, const std::optional<std::vector<int>> &dptosProduccion)
{
    QVariantList params;
    const auto filtro = FiltroDptosProduccion(dptosProduccion, params);
    // No condition means an empty list was given, so the answer is zero rows without a query; an
    // empty text instead lists every family.
    if (!filtro)
        return Rows();
    auto filas = db.query(
        QStringLiteral("SELECT * FROM Categorias%1 ORDER BY IdCategoria").arg(*filtro), params);
    if (!filas.ok())
        return Result<Rows>::failure(
            QStringLiteral("No se pudo leer las categorías: %1").arg(filas.error()));
    return filas;
}

} // namespace kuz::data
