/*
 * Works out payment amounts for a bill and writes the payment-related lines of its text job:
 * invitations, all-inclusive, discount, other services and the equivalent in the other currency.
 * The amount functions only return figures, and the writing ones append to the job they are given.
 * The discount block's result is meant to travel on: its discounted payment feeds the equivalent
 * through `EquivalenteCuenta`. VAT follows one convention, a factor above 1 for prices that hold
 * it and a fraction for those that do not.
 */
#include "printing/bill/PagosCuenta.h"

#include "data/lookups/FormasPago.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CamposCuenta.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/ticket/PiezasTicket.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>

namespace kuz::printing::bill {

using namespace campos;

namespace {

// A bill without a currency also gets the two-decimal mask, so callers that must print nothing
// then have to test for `Ninguna` themselves.
const char *mascara(MonedaComprimido m)
{
    return m == MonedaComprimido::Pesetas ? "#,0" : "0.00";
}

} // namespace

// The method is read from the row in both cases; only the amount changes. Under `lInviCoste` with
// previous type 3 the lines' total replaces `Imp0`, which is then not read and cannot fail the
// bill.
Result<PrimerPago> LeePrimerPago(const Preticket &p, int tipoPrevio, Importe totalLineas)
{
    const QSqlRecord &primera = p.primera();
    PrimerPago r;
    r.formaPago = primera.value(QStringLiteral("Fp0")).toInt();
    if (terminal::activo(terminal::Param.lInviCoste) && tipoPrevio == 3) {
        r.importe = totalLineas;
    } else {
        auto imp0 = Importe::fromVariant(primera.value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Result<PrimerPago>::failureOf(imp0);
        r.importe = *imp0;
    }
    auto tipo = data::TipoFormaPago(r.formaPago, p.venta.codDpto);
    if (!tipo.ok())
        return Result<PrimerPago>::failureOf(tipo);
    r.tipo = *tipo;
    return r;
}

// Gives the figure to print and the one to add. `sumaTrasLineas` marks the cases where `suma` is
// not filled here and the net amount is returned untouched. In euros, 100 gives 110.00 with factor
// 1.10 and, for the charge types, with 0.10.
ImportePagoSlot ImporteSlotCuenta(
    Importe neto, int tipo, double factor, MonedaComprimido moneda, Importe total)
{
    ImportePagoSlot r;
    r.importe = neto;
    const bool cobro = tipo == 0 || tipo == 1 || tipo == 4;
    if (factor > 1) {
        if (tipo == 3) {
            r.sumaTrasLineas = true;
            return r;
        }
        if (moneda == MonedaComprimido::Pesetas)
            r.importe = PorFactor(neto, factor, 4);
        else if (moneda == MonedaComprimido::Euros)
            r.importe = PorFactor(neto, factor, 2);
        // The sum takes the converted amount before the cent adjustment, so that adjustment
        // reaches only the printed figure.
        r.suma = r.importe;
        r.importe = AjusteCentimo(total, r.importe);
        return r;
    }
    // Without included VAT only types 0, 1 and 4 are raised by the tax; the others keep their net
    // amount.
    if (!cobro) {
        r.sumaTrasLineas = true;
        return r;
    }
    if (moneda == MonedaComprimido::Pesetas)
        r.importe = PesetasConIva(neto, factor);
    else if (moneda == MonedaComprimido::Euros)
        r.importe = PorFactor(neto, factor + 1, 2);
    r.suma = r.importe;
    return r;
}

namespace {

ticket::SlotTiquet slotTiquet(const SlotPago &slot)
{
    ticket::SlotTiquet t;
    t.habitacion = slot.habitacion.isNull() ? QString() : slot.habitacion.toString();
    t.nombre = slot.nombre;
    return t;
}

} // namespace

QString AutorizacionInvitacion(const SlotPago &slot)
{
    return ticket::TextoAutorizacionSlot(slotTiquet(slot));
}

// The third character of the slot's name decides, in capitals only: "AXB1" gives "Bono Personal".
// A shorter name or another letter gives an empty text, and EscribeInvitacionSlot then leaves the
// line out.
QString ClaseInvitacion(const SlotPago &slot)
{
    const QChar clase = slot.nombre.size() > 2 ? slot.nombre.at(2) : QChar();
    if (clase == u'B')
        return QStringLiteral("Bono Personal");
    if (clase == u'I')
        return QStringLiteral("Invitacion");
    if (clase == u'P')
        return QStringLiteral("Pruebas Menú");
    return {};
}

void EscribeInvitacionSlot(TrabajoTexto &j, const QByteArray &s1, const SlotPago &slot)
{
    j.linea(s1 + blancos(5) + ticket::AutorizacionSlot(j, slotTiquet(slot)));
    if (const QString clase = ClaseInvitacion(slot); !clase.isEmpty())
        j.linea(s1 + blancos(5) + TrabajoTexto::textoCargado(clase));
}

void EscribeTodoIncluidoCuenta(
    TrabajoTexto &j, bool tarifaTodoIncluido, Importe importe, MonedaComprimido moneda)
{
    // The tariff counts only with `lTIncluido` at "1", whereas an all-inclusive room is enough by
    // itself.
    const bool todoIncluido = (tarifaTodoIncluido && terminal::Param.lTIncluido == u"1")
        || terminal::cHabitacionAllInc == u"S";
    if (!todoIncluido || moneda == MonedaComprimido::Ninguna)
        return;
    j.linea(blancos(5) + "Forma de Pago: All Inclusive" + R(F(importe, mascara(moneda)), 19));
}

// Writes the discount line and returns the payment less the percentage, 90 for 100 at 10. Empty
// means no discount or a bill inside a close, where the percentage line is still printed.
std::optional<Importe> EscribeDescuentoCuenta(TrabajoTexto &j, const QByteArray &s1,
    const QByteArray &s33, double dto, Importe importe,
    const std::optional<QByteArray> &descripcion, MonedaComprimido moneda, bool staging)
{
    if (!(dto > 0))
        return std::nullopt;
    std::optional<Importe> descontado;
    if (!staging) {
        // Computed even when no payment line is printed for lack of a description or currency,
        // because the equivalent needs it.
        descontado = PagoDescontado(importe, dto);
        if (descripcion && moneda != MonedaComprimido::Ninguna)
            j.linea(blancos(5) + "Forma de Pago: " + *descripcion + ":"
                + RS(s33, F(*descontado, mascara(moneda)), 21));
    }
    j.linea();
    j.linea(s1 + blancos(11)
        + "         Descuento :" + R(FormatoMascara(dto, QStringLiteral("0.00")), 21) + "%");
    j.linea();
    return descontado;
}

void EscribeOtrosServiciosCuenta(TrabajoTexto &j, const QByteArray &s1, Importe tips)
{
    if (!(tips > Importe()))
        return;
    j.linea();
    j.linea(s1 + blancos(11) + "Otros Servicios   : " + R(F(tips, "0.00"), 21));
    j.linea();
}

// Needs both the `lMuestraPta` switch and a positive rate; a bill in neither pesetas nor euros
// prints nothing.
void EscribeEquivalenteCuenta(TrabajoTexto &j, const QByteArray &s1, const EquivalenteCuenta &e)
{
    const double cambio = terminal::nCambioEuro;
    if (!terminal::activo(terminal::Param.lMuestraPta) || !(cambio > 0))
        return;
    const auto euros = [&](Importe x) {
        j.linea(s1 + blancos(20) + "Euros     : " + R(F(EnEuros(x, cambio), "0.00"), 20));
    };
    const auto ptas = [&](Importe x, int w) {
        j.linea(s1 + blancos(20) + "Ptas      : " + R(F(EnPesetas(x, cambio), "#,0"), w));
    };
    const auto ptasCorta = [&](Importe x) {
        j.linea(s1 + blancos(20) + "Ptas  : " + R(F(EnPesetas(x, cambio), "#,0"), 8));
    };
    const bool pta = e.moneda == MonedaComprimido::Pesetas;
    const bool eur = e.moneda == MonedaComprimido::Euros;
    const bool conDto = e.dto > 0;
    // Inside a close the discount block gives no discounted payment: the payment less the
    // percentage stands in for it.
    const Importe descontado = e.pagoDescontado.value_or(PagoDescontado(e.ultimoPago, e.dto));
    // With a tax number the discount plays no part: the payments' total is converted as it stands.
    if (e.nif) {
        if (pta)
            euros(e.totalPagos);
        else if (eur)
            ptas(e.totalPagos, 8);
    } else if (e.incluido) {
        // The discount is taken from the last payment here, not from the discount block's figure,
        // and only for pesetas; a euro bill converts the payments' total even with a discount.
        if (pta)
            euros(conDto ? PagoDescontado(e.ultimoPago, e.dto) : e.totalPagos);
        else if (eur)
            ptas(e.totalPagos, 20);
    } else if (pta) {
        euros(conDto ? descontado : e.totalPagos);
    } else if (eur) {
        // Without included VAT the euro case does follow the discount, and the undiscounted line
        // uses the shorter label and an 8-wide field.
        if (conDto)
            ptas(descontado, 20);
        else
            ptasCorta(e.totalPagos);
    }
}

} // namespace kuz::printing::bill
