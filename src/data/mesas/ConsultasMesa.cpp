#include "data/mesas/ConsultasMesa.h"

namespace kuz::data {

using platform::Db;
using platform::Result;

Result<QString> EstadoMesa(Db &, const QString &, int)
{
    return Result<QString>::failure(QStringLiteral("Sin construir"));
}

Result<int> ExtraeReserva(QString &)
{
    return Result<int>::failure(QStringLiteral("Sin construir"));
}

Result<int> CuentaPlatosMenu(Db &, int, const QString &, int, int)
{
    return Result<int>::failure(QStringLiteral("Sin construir"));
}

} // namespace kuz::data
