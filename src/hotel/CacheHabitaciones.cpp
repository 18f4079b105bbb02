#include "hotel/CacheHabitaciones.h"

#include "terminal/Globals.h"

#include <QSqlRecord>

namespace kuz::hotel {

using platform::Importe;
using platform::Result;

Result<Importe> SaldoFianzaHabitacion(const QString &habitacion)
{
    auto fila = ConexionBD().first(QStringLiteral("SELECT ESTADO, SALDO FROM PMS_LOBHABIT "
                                                  "WHERE HABITACION = ? ORDER BY HABITACION"),
        { habitacion.trimmed() });
    if (!fila.ok())
        return Result<Importe>::failureOf(fila);
    if (!fila.value() || fila.value()->value(0).toString().trimmed() != QLatin1String("O"))
        return Importe();
    auto saldo = Importe::fromVariant(fila.value()->value(1), Importe());
    if (!saldo.ok())
        return saldo;
    return -*saldo;
}

} // namespace kuz::hotel
