/*
 * Reads from Categorias and Productos what a catalogue window needs to name a family or to open on
 * one. Both lookups send a Null Descripcion through nombreDe and a failed query through falla, so
 * names and errors read alike. A missing row is not an error: it comes back as a successful result
 * holding an empty text or an empty optional.
 */
#include "data/catalogo/AyudasCategoria.h"

#include "data/catalogo/ListaCategorias.h"
#include "platform/db/Db.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Db;
using platform::Result;

namespace {

template <typename T> Result<T> falla(const char *que, const QString &error)
{
    return Result<T>::failure(
        QStringLiteral("No se pudo leer %1: %2").arg(QString::fromUtf8(que), error));
}

QString nombreDe(const QVariant &descripcion)
{
    return descripcion.isNull() ? QStringLiteral("Falta nombre...") : descripcion.toString();
}

} // namespace

Result<QString> TextoCategoria(Db &db, int idCategoria)
{
    auto r = db.first(QStringLiteral("SELECT Descripcion FROM Categorias WHERE IdCategoria = ?"),
        { idCategoria });
    if (!r.ok())
        return falla<QString>("el nombre de la categoría", r.error());
    if (!r->has_value())
        return QString();
    return nombreDe((*r)->value(0));
}

Result<std::optional<PrimeraCategoria>> CargaPrimeraCategoria(
    Db &db, const std::optional<std::vector<int>> &dptosProduccion)
{
    using Primera = std::optional<PrimeraCategoria>;
    QVariantList params;
    // params is filled along with the filter's text, so both must reach the same query. A filter
    // without a value means that no family can match, and the search ends there without a query.
    const auto filtro = FiltroDptosProduccion(dptosProduccion, params);
    if (!filtro)
        return Primera();
    auto familia = db.first(
        QStringLiteral("SELECT IdCategoria, Descripcion FROM Categorias%1 ORDER BY IdCategoria")
            .arg(*filtro),
        params);
    if (!familia.ok())
        return falla<Primera>("las categorías", familia.error());
    if (!familia->has_value())
        return Primera();

    PrimeraCategoria p;
    p.idCategoria = (*familia)->value(0).toInt();
    p.descripcion = nombreDe((*familia)->value(1));
    // A family without visible products is still returned, with an empty list.
    auto productos
        = db.query(QStringLiteral("SELECT IdProducto FROM Productos WHERE IdCategoria = ? "
                                  "AND NoVisible = 0 ORDER BY IdProducto"),
            { p.idCategoria });
    if (!productos.ok())
        return falla<Primera>("los productos de la categoría", productos.error());
    for (const auto &fila : *productos)
        p.productos.push_back(fila.value(0).toInt());
    return Primera(std::move(p));
}

} // namespace kuz::data
