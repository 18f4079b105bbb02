/*
 * Tests and records what a room may still charge, against the Creditos ledger or the deposit in
 * PMS_LOBHABIT. The recording methods put their condition in the UPDATE itself and read the number
 * of changed rows as the answer, so no separate check has to come first.
 */
#include "hotel/CreditoHabitacion.h"

namespace kuz::hotel {

using platform::Db;
using platform::Importe;
using platform::Result;

namespace {

bool habitacionValida(const QString &h)
{
    // Measured after trimming, so spaces around a 20-character code do not rule it out.
    const QString t = h.trimmed();
    return !t.isEmpty() && t.size() <= kLargoHabitacionCredito;
}

} // namespace

Result<Importe> SaldoCredito(Db &db, const QString &habitacion, qint64 reserva)
{
    auto r = db.scalar(
        QStringLiteral("SELECT Saldo FROM Creditos WHERE HABITACION = ? AND Reserva = ?"),
        { habitacion.trimmed(), reserva });
    if (!r.ok())
        return Result<Importe>::failureOf(r);
    // The default value stands in when the ledger has no row.
    return Importe::fromVariant(*r, Importe());
}

Result<bool> CabeEnCredito(
    Db &db, const QString &habitacion, qint64 reserva, Importe limite, Importe importe)
{
    if (!habitacionValida(habitacion))
        return false;
    auto saldo = SaldoCredito(db, habitacion, reserva);
    if (!saldo.ok())
        return Result<bool>::failureOf(saldo);
    return *saldo + importe <= limite;
}

Result<bool> ApuntaCredito(
    Db &db, const QString &habitacion, qint64 reserva, Importe limite, Importe importe)
{
    // Past the limit on its own: no row is created for it.
    if (!habitacionValida(habitacion) || importe > limite)
        return false;
    const QString h = habitacion.trimmed();
    auto alta = db.exec(QStringLiteral("INSERT INTO Creditos (HABITACION, Reserva, Saldo) "
                                       "VALUES (?, ?, 0) ON CONFLICT (HABITACION, Reserva) "
                                       "DO NOTHING"),
        { h, reserva });
    if (!alta.ok())
        return Result<bool>::failureOf(alta);
    // Rounded as the ledger keeps it, so that 0.10 + 0.20 reaches a limit of 0.30.
    auto suma = db.exec(QStringLiteral("UPDATE Creditos SET Saldo = ROUND(Saldo + ?, 4) "
                                       "WHERE HABITACION = ? AND Reserva = ? "
                                       "AND ROUND(Saldo + ?, 4) <= ?"),
        { importe.toVariant(), h, reserva, importe.toVariant(), limite.toVariant() });
    if (!suma.ok())
        return Result<bool>::failureOf(suma);
    // With Saldo 80 and limit 100, 20 fits and 20.01 changes no row. After a refusal, a row just
    // created stays at 0.
    return *suma > 0;
}

Result<bool> GastaFianza(Db &db, qint64 idFila, Importe importe)
{
    // The deposit is a negative SALDO. From -50, spending 20 leaves -30 and raises SALDO_GASTADO
    // by 20; a further 40 changes nothing. A null SALDO fails the condition too.
    auto r = db.exec(QStringLiteral("UPDATE PMS_LOBHABIT SET SALDO = ROUND(SALDO + ?, 4), "
                                    "SALDO_GASTADO = ROUND(COALESCE(SALDO_GASTADO, 0) + ?, 4) "
                                    "WHERE IdFila = ? AND SALDO < 0 AND ROUND(-SALDO, 4) >= ?"),
        { importe.toVariant(), importe.toVariant(), idFila, importe.toVariant() });
    if (!r.ok())
        return Result<bool>::failureOf(r);
    return *r > 0;
}

} // namespace kuz::hotel
