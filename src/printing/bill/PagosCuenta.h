#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "printing/TrabajoTexto.h"
#include "printing/bill/PreticketComprimido.h"
#include "printing/bill/SeccionPagos.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The payment block of the receipt bills as a model: what a stored slot amounts to as paid,
// and the lines after the slots (invitation, all-inclusive, discount, other services, the other
// currency). The layouts pass their size sequences; the lines are the same at every width.
namespace kuz::printing::bill {

// The table's first slot as the totals read it: its method, its kind in the sales screen's
// department and its amount, or the lines' total `totalLineas` for an invitation at cost
// (lInviCoste, with `tipoPrevio` the kind the lines found).
struct PrimerPago
{
    int formaPago = 0;
    int tipo = 0;
    platform::Importe importe;
};
platform::Result<PrimerPago> LeePrimerPago(
    const Preticket &p, int tipoPrevio, platform::Importe totalLineas);

// A slot's amount as the bill prints it, and what it adds to the payments' total.
struct ImportePagoSlot
{
    platform::Importe importe; // as printed (after the cent adjustment, VAT included)
    platform::Importe suma; // added to the payments' total at once
    bool sumaTrasLineas = false; // room or invitation: added only once its lines are printed
};
// Slot of kind `tipo` (0 cash, 1 card, 2 room, 3 invitation, 4 discount) of net amount `neto`
// at the VAT figure `factor` (above 1 included) in `moneda`, on a bill of total `total`.
// Included: cash, card, discount and room times the factor (to the cent in euros), then one
// cent up or down when that lands a cent from the total. Added: cash, card and discount times
// (1 + factor), whole pesetas halves to even, cents in euros. An invitation, or a room under
// VAT added, stays as stored.
ImportePagoSlot ImporteSlotCuenta(platform::Importe neto, int tipo, double factor,
    MonedaComprimido moneda, platform::Importe total);

// The invitation's lines: "Aut ", who authorised it and the name as the charge stored them,
// then the kind by the name's third character ("Bono Personal", "Invitacion", "Pruebas Menú").
// As texts (no kind: empty) for the page layouts, written for the receipts.
QString AutorizacionInvitacion(const SlotPago &slot);
QString ClaseInvitacion(const SlotPago &slot);
void EscribeInvitacionSlot(TrabajoTexto &j, const QByteArray &s1, const SlotPago &slot);

// "Forma de Pago: All Inclusive" with `importe`, for an all-inclusive room or the third
// tariff key under lTIncluido "1"; only in pesetas and euros.
void EscribeTodoIncluidoCuenta(
    TrabajoTexto &j, bool tarifaTodoIncluido, platform::Importe importe, MonedaComprimido moneda);

// The table's discount percentage `dto` (above 0): outside a close the payment `importe` less
// it on the method `descripcion` (none when no slot was read), then the percentage between two
// empty lines. Gives the discounted payment (nothing inside a close).
std::optional<platform::Importe> EscribeDescuentoCuenta(TrabajoTexto &j, const QByteArray &s1,
    const QByteArray &s33, double dto, platform::Importe importe,
    const std::optional<QByteArray> &descripcion, MonedaComprimido moneda, bool staging);

// Other services (tips) above 0, between two empty lines.
void EscribeOtrosServiciosCuenta(TrabajoTexto &j, const QByteArray &s1, platform::Importe tips);

// What the payments come to in the other currency, under lMuestraPta with an exchange rate.
struct EquivalenteCuenta
{
    bool nif = false; // the tax-number flag of the bill
    bool incluido = false; // VAT included
    MonedaComprimido moneda = MonedaComprimido::Ninguna;
    double dto = 0;
    platform::Importe totalPagos {}; // the slots' sum
    platform::Importe ultimoPago {}; // the last slot's amount as printed
    std::optional<platform::Importe> pagoDescontado {}; // set by the discount block
};
void EscribeEquivalenteCuenta(TrabajoTexto &j, const QByteArray &s1, const EquivalenteCuenta &e);

} // namespace kuz::printing::bill
