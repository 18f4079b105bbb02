#pragma once

#include "platform/core/Result.h"
#include "printing/bill/Preticket.h"

namespace kuz::printing::bill {

constexpr int kSlotsPago = 5;

// A payment slot of the table's first row: a Null amount is 0, a Null method 0, a Null name
// empty; the room stays Null when the row has none.
struct SlotPago
{
    platform::Importe importe;
    int formaPago = 0;
    QVariant habitacion;
    QString nombre;
};
platform::Result<SlotPago> LeeSlotPago(const QSqlRecord &fila, int i);
// Slot `i` becomes the one being printed: its number, method, amount as read, the method's
// type in the sales-screen department and its description converted in exactly 10 columns.
platform::Status TomaSlotPago(Preticket &p, int i, const SlotPago &s);

// A slot's payment method as the bills print it: its type in `departamento` and its description
// converted by `trabajo` in exactly 10 columns.
struct FormaSlotPago
{
    int tipo = 0;
    QByteArray descripcion;
};
platform::Result<FormaSlotPago> LeeFormaSlotPago(
    int formaPago, int departamento, const TrabajoTexto &trabajo);

// Stores the table's pending slot: the amount without VAT less the club discount
// (`p.nBasePago`), slots 1 to 4 emptied, the method `formaPago`, on the rows the numbering
// read (`p.lineas.ids`). One statement of its own, after the numbering's commit: the last
// terminal to write wins, and a line booked since is left as it was.
platform::Status GuardaPagoPendiente(Preticket &p, int formaPago);
// The same statement for any bill: slot 0 of the rows `ids` gets `importe` and `formaPago`,
// slots 1 to 4 the amount 0, and the rows are marked pending; `staging` writes the
// connection's staging copy of a close instead of the open table. No rows, no statement.
platform::Status GuardaPagoPendiente(
    bool staging, const std::vector<qlonglong> &ids, platform::Importe importe, int formaPago);
// The invitation at cost's write, on the rows `lineas` read: with prices net of VAT
// (`factorIva` 1 or less) each row's price becomes its product's cost for good; slot 0 gets
// `importe` on the invitation's method `formaPago`, slots 1 to 4 the amount 0. One short write
// after the numbering's commit, one update by ID per cost; the rows keep their state.
platform::Status GuardaInvitacionCoste(bool staging, const LineasPreticket &lineas,
    double factorIva, platform::Importe importe, int formaPago);
// The pending slot of a bill, on the rows the numbering read: printed from the sales screen or
// for an all-inclusive room, the lines' net amount (`p.nTotalNeto`) less the club discount on
// the department's cash method (none for the room), then the screen's table list read again
// unless the charge asks; for an invitation at cost (lInviCoste, `tipoPago` 3) the same amount
// on the invitation's method `formaInvitacion`, the prices as they are. Otherwise nothing.
platform::Status GuardaPendienteCuenta(Preticket &p, int tipoPago, int formaInvitacion);
// The method of the pending slot a bill stores when printed from the sales screen or for an
// all-inclusive room: none (0) for the room, otherwise the department's cash method.
platform::Result<int> FormaPagoPendiente(bool todoIncluido, int codDpto);

// The bill's payments. First the table's slots become one pending cash slot (printed from the
// sales screen or for an all-inclusive room) or record the invitation at cost; the update runs
// on its own on the rows the numbering read, after its commit, so the last terminal to write
// wins. Then, when a
// payment is recorded (or lTIncluido is "1"), the five slots as read at the start of the bill
// are walked up to the first empty one: each is converted to what was paid, sets the copies
// and prints its method, room or invitation lines where the caller and the VAT mode allow.
// When no payment is recorded nothing prints here (lBloquePagos stays false) and the foot
// prints the lines of a table with no payment.
platform::Status EscribePagosPreticket(Preticket &p);

} // namespace kuz::printing::bill
