#include "common/Fechas.h"

namespace kuz::common {

namespace {
const QDate kFechaCero(1899, 12, 30);
}

QString FechaAnsi(const QDate &fecha)
{
    return fecha.isValid() ? fecha.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString FormateaFecha(const QDate &fecha)
{
    if (!fecha.isValid() || fecha == kFechaCero)
        return QStringLiteral("-");
    return fecha.toString(QStringLiteral("dd/MM/yy"));
}

QString FormateaFecha(const QDateTime &fecha)
{
    if (!fecha.isValid() || (fecha.date() == kFechaCero && fecha.time() == QTime(0, 0)))
        return QStringLiteral("-");
    return fecha.date().toString(QStringLiteral("dd/MM/yy"));
}

} // namespace kuz::common
