#include "data/lookups/Lectura.h"

#include "terminal/Globals.h"

#include <cmath>
#include <limits>

namespace kuz::data::lectura {

Result<std::optional<QSqlRecord>> fila(const QString &sql, const QVariantList &params)
{
    return ConexionBD().first(sql, params);
}

Result<bool> existe(const QString &sql, const QVariantList &params)
{
    auto r = ConexionBD().first(sql, params);
    if (!r.ok())
        return fallo<bool>(r.error());
    return r->has_value();
}

bool flag(const QVariant &v)
{
    return !v.isNull() && v.toInt() != 0;
}

QString errorVacio(const QString &columna)
{
    return QStringLiteral("El valor de %1 está vacío").arg(columna);
}

Result<bool> flagObligatorio(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<bool>(errorVacio(columna));
    return v.toInt() != 0;
}

Result<int> entero(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<int>(errorVacio(columna));
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallo<int>(
            QStringLiteral("El valor de %1 no es un número entero válido").arg(columna));
    return int(n);
}

Result<double> real(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<double>(errorVacio(columna));
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return fallo<double>(QStringLiteral("El valor de %1 no es un número").arg(columna));
    return d;
}

Result<Importe> importe(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<Importe>(errorVacio(columna));
    auto i = Importe::fromVariant(v);
    if (!i.ok())
        return fallo<Importe>(
            QStringLiteral("El valor de %1 no es un importe válido").arg(columna));
    return i;
}

Result<QString> texto(const QVariant &v, const QString &columna)
{
    if (v.isNull())
        return fallo<QString>(errorVacio(columna));
    return v.toString();
}

Result<int> codigo(const QVariant &v)
{
    bool ok = false;
    double d = 0;
    if (v.typeId() == QMetaType::QString)
        d = v.toString().trimmed().toDouble(&ok);
    else if (!v.isNull())
        d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return fallo<int>(QStringLiteral("El código \"%1\" no es un número").arg(v.toString()));
    const double redondeado = std::nearbyint(d); // the default rounding: halves to even
    if (redondeado < std::numeric_limits<int>::min()
        || redondeado > std::numeric_limits<int>::max())
        return fallo<int>(QStringLiteral("El código %1 está fuera de rango").arg(v.toString()));
    return int(redondeado);
}

} // namespace kuz::data::lectura
