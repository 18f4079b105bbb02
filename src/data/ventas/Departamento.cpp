/*
 * Reads one department's tariff bounds and cuts them to whole seconds, passing on a failed read
 * and returning nothing when the department has no row.
 */
#include "data/ventas/Departamento.h"

#include "data/lookups/Lectura.h"
#include "platform/db/Db.h"

namespace kuz::data {

using namespace lectura;

namespace {

// The time of day of a stored bound, whole seconds; invalid when empty.
QTime horaDelDia(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QTime t = platform::Db::toTime(v);
    // A stored 13:59:59.700 becomes 13:59:59, so callers can compare bounds by the second.
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : QTime();
}

} // namespace

platform::Result<std::optional<VentanasTarifa>> LeeVentanasTarifa(int idDepartamento)
{
    auto r = fila(QStringLiteral("SELECT DesdeTurnoMañana, HastaTurnoMañana, DesdeTurnoTarde, "
                                 "HastaTurnoTarde, DesdeTurnoNoche FROM Departamentos "
                                 "WHERE IdDepartamento = ? LIMIT 1"),
        { idDepartamento });
    if (!r.ok())
        return fallo<std::optional<VentanasTarifa>>(r.error());
    if (!r->has_value())
        return std::optional<VentanasTarifa>();
    const QSqlRecord &d = **r;
    // The bounds fill the struct by position: the SELECT must list its columns in the order
    // VentanasTarifa declares its fields.
    return std::optional<VentanasTarifa>(
        VentanasTarifa { horaDelDia(d.value(0)), horaDelDia(d.value(1)), horaDelDia(d.value(2)),
            horaDelDia(d.value(3)), horaDelDia(d.value(4)) });
}

} // namespace kuz::data
