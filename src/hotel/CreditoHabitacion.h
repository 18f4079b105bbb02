#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QString>

// The credit ledger Creditos and the cache's prepaid deposit. The checks only test; the records
// are conditional writes made by the close inside its transaction, so that of two terminals
// charging the same room at once only what the limit or the deposit still covers goes through.
namespace kuz::hotel {

// The room of a ledger row: trimmed, and at most the ledger's 20 characters.
inline constexpr int kLargoHabitacionCredito = 20;

// What the room's source says about its credit.
struct CreditoHabitacion
{
    bool cabe = false; // the answer when the ledger does not decide
    bool libro = false; // the ledger decides, against `limite` under `reserva`
    platform::Importe limite;
    qint64 reserva = 0;
};

// Whether `importe` keeps the room's ledger row (trimmed room, reservation) within `limite`;
// a row not yet written counts 0. An amount that reaches the limit exactly fits.
platform::Result<bool> CabeEnCredito(platform::Db &db, const QString &habitacion, qint64 reserva,
    platform::Importe limite, platform::Importe importe);
// Adds `importe` to that row (created with 0 first) only while the sum stays within `limite`;
// false when nothing changed.
platform::Result<bool> ApuntaCredito(platform::Db &db, const QString &habitacion, qint64 reserva,
    platform::Importe limite, platform::Importe importe);
// The ledger's total for the room and reservation; 0 when it has no row.
platform::Result<platform::Importe> SaldoCredito(
    platform::Db &db, const QString &habitacion, qint64 reserva);

// Takes `importe` out of the deposit of cache row `idFila` (SALDO raised, SALDO_GASTADO too)
// only while the deposit (minus SALDO) covers it; false when nothing changed.
platform::Result<bool> GastaFianza(platform::Db &db, qint64 idFila, platform::Importe importe);

} // namespace kuz::hotel
