#include "data/cobro/PartesComidaBebida.h"

#include <QSqlRecord>

namespace kuz::data {

using platform::Db;
using platform::Importe;
using platform::Result;
using platform::Rows;

namespace {

// The grouped lines as the share rule reads them, with their products' type and percentages; a
// product no longer in the catalogue shares nothing.
template <typename Filas>
platform::Result<LineasPartes> lineasDe(Db &db, const Filas &filas, const QString &unidades)
{
    LineasPartes lineas;
    for (const QSqlRecord &r : filas) {
        LineaCobro l;
        l.categoria = r.value(QStringLiteral("Categoria")).toInt();
        l.codigo = r.value(QStringLiteral("Codigo")).toInt();
        l.unidades = r.value(unidades).toDouble();
        auto importe = Importe::fromVariant(r.value(QStringLiteral("Importe")), Importe());
        if (!importe.ok())
            return platform::Result<LineasPartes>::failureOf(importe);
        l.importe = *importe;
        auto producto = db.first(QStringLiteral("SELECT Tipo, Por_Comida, Por_Bebida, Por_Otros "
                                                "FROM Productos WHERE IdCategoria = ? AND "
                                                "IdProducto = ?"),
            { l.categoria, l.codigo });
        if (!producto.ok())
            return platform::Result<LineasPartes>::failureOf(producto);
        if (producto->has_value()) {
            const QSqlRecord &p = producto->value();
            l.tipo = p.value(0).isNull() ? QVariant() : QVariant(p.value(0).toInt());
            l.porComida = p.value(1);
            l.porBebida = p.value(2);
            l.porOtros = p.value(3);
        }
        lineas.push_back(std::move(l));
    }
    return lineas;
}

using Parte = platform::Result<Importe> (*)(const LineasPartes &, int, double);

platform::Result<Importe> agrupada(Db &db, const Rows &filas, Parte parte)
{
    if (filas.isEmpty())
        return Importe();
    auto lineas = lineasDe(db, filas, QStringLiteral("SumaDeUnidades"));
    if (!lineas.ok())
        return platform::Result<Importe>::failureOf(lineas);
    // Every line of a document carries its department.
    return parte(*lineas, filas.at(0).value(QStringLiteral("Departamento")).toInt(), 0);
}

} // namespace

platform::Result<Importe> TotalComidaAgrupada(Db &db, const Rows &lineas)
{
    return agrupada(db, lineas, &ImporteComidaLineasIva);
}

platform::Result<Importe> TotalBebidaAgrupada(Db &db, const Rows &lineas)
{
    return agrupada(db, lineas, &ImporteBebidaLineasIva);
}

platform::Result<LineasPartes> LineasPartesDeFilas(Db &db, const std::vector<QSqlRecord> &filas)
{
    return lineasDe(db, filas, QStringLiteral("Unidades"));
}

platform::Result<Importe> TotalComidaPantalla(const LineasPartes &lineas, int departamento)
{
    if (lineas.empty())
        return Importe();
    return ImporteComidaLineasIva(lineas, departamento);
}

platform::Result<Importe> TotalBebidaPantalla(const LineasPartes &lineas, int departamento)
{
    if (lineas.empty())
        return Importe();
    return ImporteBebidaLineasIva(lineas, departamento);
}

} // namespace kuz::data
