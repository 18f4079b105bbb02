#pragma once

#include "platform/core/Result.h"
#include "platform/db/Db.h"
#include "printing/bill/MaquetaCuenta.h"

#include <QString>

#include <optional>

// The pre-invoice of an open table: a document number of the kind its payment method calls
// for, and the hand-back of the numbers for a later pre-invoice to reuse.
namespace kuz::charging {

// The three numbers a table carries (0 where none).
struct NumerosMesa
{
    int nTiquet = 0;
    int albaran = 0;
    int invitacion = 0;

    bool operator==(const NumerosMesa &) const = default;
};

// Whether a payment method of kind `tipo` (Formas_Pago.Tipo) numbers the table: 0 and 1 with a
// ticket, 2 with a delivery note, 3 with an invitation ticket; any other kind does not.
bool NumeraTipo(int tipo);

// Numbers the table `mesa` of `dpto` for a method of kind `tipo` and code `codFormaPago`, in one
// transaction that holds the table's lines: the table's own number of that kind as its lines
// carry it, else the lowest number of the kind released in the department, else a new one
// from the department's counter. A number of another kind the table carried is handed back as
// a released row, so no number is lost. Every line of the table gets the number, 0 in the
// other two, Edo 'Pendiente' and the method in Fp0. The numbers written; nullopt for a kind
// that takes none, or a table without lines (nothing written).
platform::Result<std::optional<NumerosMesa>> NumeraPreFactura(
    platform::Db &db, int dpto, const QString &mesa, int tipo, int codFormaPago);

// Hands the table's numbers, as its lines carry them, back as a released row and reopens it:
// its lines 'Abierta' with no numbers; Fp0 and the copy count stay. One transaction holding
// the table's lines; a table whose lines went releases nothing.
platform::Status AnulaPreFactura(platform::Db &db, int dpto, const QString &mesa);

// The pre-invoice's layout by the terminal's switches, the page-printer flag `lLaser`, the
// department's food-and-drink breakdown and whether the loaded profile is paged.
printing::bill::EleccionCuenta EligeMaquetaPreFactura(
    const QString &lLaser, bool desglosado, bool paginado);

} // namespace kuz::charging
