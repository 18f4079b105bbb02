/*
 * Decides from the clock and the department's row or calendar whether a promotion applies now, and
 * reads the discount of an offer. OfertaActivaDpto asks through lectura::fila, so a living
 * LecturasRepetidas can answer it again; the other readers query ConexionBD each time. "Not in
 * force" is an ordinary answer (-1 or false), whereas a failed query or an empty column that the
 * decision needs is a failure.
 */
#include "data/lookups/Ofertas.h"

#include "data/lookups/Lectura.h"

#include "platform/core/Clock.h"
#include "terminal/Globals.h"

#include <QSqlRecord>
#include <QTime>

namespace kuz::data {

using platform::Clock;
using platform::Db;

namespace {

QString emptyValue(const char *column, const char *table = "Departamentos")
{
    return QStringLiteral("El campo %1 de %2 está vacío.")
        .arg(QLatin1String(column), QLatin1String(table));
}

// The time of day to the minute, as the offer hours are used.
QTime toMinute(const QTime &t)
{
    return QTime(t.hour(), t.minute());
}

} // namespace

Result<int> OfertaActivaDpto(int dpto)
{
    auto row = lectura::fila(
        QStringLiteral(
            "SELECT ActivarOfertas, HoraInicioOferta, HoraFinOferta, FechaInicioOferta, "
            "FechaFinOferta, Pk_Oferta FROM Departamentos WHERE IdDepartamento = ? LIMIT 1"),
        { dpto });
    if (!row.ok())
        return Result<int>::failure(row.error());
    if (!row.value())
        return -1;
    const QSqlRecord &r = *row.value();
    // Tested before the other columns, so a department with its offers off may leave hours and
    // dates empty without causing a failure. A Null flag converts to 0 and counts as off.
    if (r.value(QStringLiteral("ActivarOfertas")).toInt() == 0)
        return -1;

    const QVariant horaInicio = r.value(QStringLiteral("HoraInicioOferta"));
    const QVariant horaFin = r.value(QStringLiteral("HoraFinOferta"));
    const QVariant fechaFin = r.value(QStringLiteral("FechaFinOferta"));
    if (horaInicio.isNull())
        return Result<int>::failure(emptyValue("HoraInicioOferta"));
    if (horaFin.isNull())
        return Result<int>::failure(emptyValue("HoraFinOferta"));
    if (fechaFin.isNull())
        return Result<int>::failure(emptyValue("FechaFinOferta"));
    // Seconds stored in the hours are dropped: an end of 22:30:45 becomes 22:30:00.
    const QTime inicio = toMinute(Db::toTime(horaInicio));
    const QTime fin = toMinute(Db::toTime(horaFin));
    const QDateTime hasta = Db::toDateTime(fechaFin);

    // Today at midnight: a start that carries a time of day begins the next day.
    const QDateTime hoy(Clock::today(), QTime(0, 0));
    const QVariant fechaInicio = r.value(QStringLiteral("FechaInicioOferta"));
    // Unlike the hours and the end date, an empty start date means that no offer is in force.
    if (fechaInicio.isNull())
        return -1;
    const QDateTime desde = Db::toDateTime(fechaInicio);
    // Because hoy is midnight, an end date stored at 00:00 still covers the whole of its own day.
    if (!(desde <= hoy && hoy <= hasta))
        return -1;

    const QTime ahora = Clock::time();
    // Without the milliseconds, an end of 22:30 still holds throughout the second 22:30:00 and is
    // over at 22:30:01.
    const QTime ahoraSegundos(ahora.hour(), ahora.minute(), ahora.second());
    if (!(inicio <= ahoraSegundos && ahoraSegundos <= fin))
        return -1;

    const QVariant oferta = r.value(QStringLiteral("Pk_Oferta"));
    if (oferta.isNull())
        return Result<int>::failure(emptyValue("Pk_Oferta"));
    return oferta.toInt();
}

Result<double> PorcentajeOferta(int idOferta)
{
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT Oferta_Porcentaje FROM TiposOfertas WHERE IDOFERTA = ? LIMIT 1"),
        { idOferta });
    if (!row.ok())
        return Result<double>::failure(row.error());
    // An offer without a row discounts nothing, but a row whose percentage is empty is a failure.
    if (!row.value())
        return 0.0;
    const QVariant v = row.value()->value(0);
    if (v.isNull())
        return Result<double>::failure(emptyValue("Oferta_Porcentaje", "TiposOfertas"));
    return v.toDouble();
}

Result<bool> DiaActivoCalendario(const QDate &fecha, int dpto)
{
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo "
                       "FROM Calendario WHERE Departamento = ? LIMIT 1"),
        { dpto });
    if (!row.ok())
        return Result<bool>::failure(row.error());
    // An invalid date has dayOfWeek 0, which would ask for column -1 below.
    if (!row.value() || !fecha.isValid())
        return false;
    // dayOfWeek: Monday 1 .. Sunday 7, the order of the columns selected.
    const QVariant v = row.value()->value(fecha.dayOfWeek() - 1);
    if (v.isNull())
        return false;
    // A stored 2 is therefore false for Monday and true for the other days.
    if (fecha.dayOfWeek() == Qt::Monday)
        return v.toInt() == 1; // counted only when exactly set
    return v.toInt() != 0;
}

Result<bool> EnFranjaHorariaB(int dpto)
{
    // The time is taken before the query, so the wait for the database does not shift the moment
    // that is judged.
    const QTime ahora = Clock::time();
    const QTime now(ahora.hour(), ahora.minute(), ahora.second());
    auto row = terminal::ConexionBD().first(
        QStringLiteral("SELECT FranjaInicioB, FranjaFinalB FROM Departamentos "
                       "WHERE IdDepartamento = ? LIMIT 1"),
        { dpto });
    if (!row.ok())
        return Result<bool>::failure(row.error());
    if (!row.value())
        return false;
    const QVariant a = row.value()->value(0), b = row.value()->value(1);
    // Null becomes an invalid QTime, so the isValid tests below catch it together with any invalid
    // time from the conversion. The ends are not cut to the minute as the offer hours are.
    const QTime inicio = a.isNull() ? QTime() : Db::toTime(a);
    const QTime fin = b.isNull() ? QTime() : Db::toTime(b);
    if (!inicio.isValid())
        return Result<bool>::failure(emptyValue("FranjaInicioB"));
    if (!fin.isValid())
        return Result<bool>::failure(emptyValue("FranjaFinalB"));
    return inicio <= now && now <= fin;
}

} // namespace kuz::data
