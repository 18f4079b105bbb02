// The service bill's totals, payments and closing blocks.
#include "common/Numeros.h"
#include "common/Secuencias.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/FicheroPie.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/ComunPreticket.h"
#include "printing/bill/PagosCuenta.h"
#include "printing/bill/PiezasPie.h"
#include "printing/bill/PreticketServicio.h"
#include "printing/bill/PreticketServicioTexto.h"
#include "printing/bill/SeccionPagos.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QLocale>
#include <QSqlRecord>

namespace kuz::printing::bill {

using namespace servicio;

// Works out 10 % and its whole part, then lets the situation choose. For 47.30 they are 4.73 and
// 4.00, so an open table gets 4.00. For 50.00 there is no fraction, and the tip is 5.00 if the
// screen shows a total and zero if not.
PropinaServicio propina(
    Importe total, bool staging, Importe cTips, double nDto, bool totalEnPantalla)
{
    // 10 % is exact in ten-thousandths for any amount in cents.
    const Importe p = total.multiplica(0.1, 4);
    const qint64 e = Importe::kEscala;
    // Integer division drops the fraction before scaling back, so 4.73 becomes 4.00 and 4.99 would
    // as well.
    const Importe w = Importe::fromUnits(p.units() / e * e);
    const bool conFraccion = p.units() % e != 0;
    if (!staging)
        return { conFraccion ? w : (totalEnPantalla ? p : Importe()), false };
    // A positive tip from the charge is kept as it is, say 3.50. With a discount on the bill the
    // whole part of the 10 % replaces it.
    if (cTips > Importe())
        return { nDto > 0 ? w : cTips, false };
    // A negative value asks for the calculated tip, but just when there was a fraction to cut:
    // 47.30 gives 4.00, while 50.00 gives zero. A tip of exactly zero falls through to no tip.
    if (cTips < Importe())
        return { conFraccion ? w : Importe(), true };
    return { Importe(), true };
}

namespace {

// A size sequence and an amount right-aligned together in `ancho`.
QByteArray SR(const QByteArray &secuencia, const QString &importe, int ancho)
{
    // The bytes of the sequence use up part of the width. With a sequence of 2 bytes and "12.50"
    // in 18 columns, 11 blanks are left, so a longer sequence moves the printed amount.
    return TrabajoTexto::fit(
        secuencia + TrabajoTexto::textoCargado(importe.trimmed()), QStringLiteral("D"), ancho);
}

// A program text in the bill's language.
QByteArray T(const QString &texto)
{
    return traducido(texto.toUtf8().constData());
}

// Compares the caption's number and not its text, and wants exactly 1; a caption of 10 does not
// count.
bool uno(const QString &caption)
{
    return common::ConvierteNumero(caption) == 1;
}

// The table's pending slot: from the sales screen or for an all-inclusive room, the whole net
// amount on the department's cash method (none for the room); for an invitation at cost, on
// the invitation. After the numbering's commit, on the rows it read.
Status marcaPendiente(PreticketServicio &p, int tipo)
{
    // The totals functions take discounts off nTotalLineas and leave nTotalSinIva alone, so the
    // net amount set here is the one before discounts.
    p.nTotalNeto = p.nTotalSinIva;
    return GuardaPendienteCuenta(p, tipo, p.nFormaPago);
}

// VAT included in the prices.
Status totalesIncluido(PreticketServicio &p, const Tamanos &t, int tipo)
{
    // Writes total, base and tax for three cases: room, invitation and the rest. A general
    // discount adds a block in front, and a club discount adds its own lines within the room and
    // general cases.
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const QByteArray b8 = blancos(8);
    const QString et = EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(f, true), false);
    // A reference, so each discount changes the bill's own total. The helpers below read it when
    // they are called, which is why a total written before an assignment shows the old value and
    // one written after it shows the reduced one. EscribePagosServicio later works from what
    // remains here.
    Importe &T_ = p.nTotalLineas;
    const Importe S = p.nTotalSinIva;
    const Importe club = p.dtoClub;
    const QString &moneda = terminal::cMonedaDpto;

    if (moneda == u"PTA") {
        j.linea(b8 + "Total Ptas " + L(et, 14) + " Inc:" + R(F(T_, "#,0"), 19));
    } else if (moneda == u"EUR") {
        const auto total = [&](bool traduce, bool grande) {
            j.linea(b8 + (traduce ? T(QStringLiteral("Total Euros ")) : QByteArray("Total Euros "))
                + L(et, 8) + " Inc:" + SR(grande ? t.grande : QByteArray(), F(T_, "0.00"), 18));
        };
        // The closing total is in large size from an open table and in the current size inside a
        // close.
        const auto cierre = [&](bool traduce) { total(traduce, !p.staging); };
        const auto base = [&](bool traduce, Importe v) {
            j.linea(b8 + (traduce ? T(QStringLiteral("Base Imp. :")) : QByteArray("Base Imp. :"))
                + R(F(v, "0.00"), 32));
        };
        const auto impuesto
            = [&](Importe v) { j.linea(b8 + L(et, 10) + ":" + R(F(v, "0.00"), 32)); };
        // The width includes the minus sign and is chosen to match the label, so that the amounts
        // end in the same column: 11+32 for "Descuento :", 12+31 for "Dto Com/Beb:" and 16+27 for
        // a food or drink label with a two-digit percentage.
        const auto menos = [&](const QByteArray &etiqueta, Importe v, int ancho) {
            j.linea(b8 + etiqueta + R(QStringLiteral("-") + F(v, "0.00"), ancho));
        };
        const QByteArray comida
            = "Dto " + TrabajoTexto::textoCargado(p.cobro.captionComida) + " % Comida:";
        const QByteArray bebida
            = "Dto " + TrabajoTexto::textoCargado(p.cobro.captionBebida) + " % Bebida:";
        const bool conComida = common::ConvierteNumero(p.cobro.captionComida) != 0;
        const bool conBebida = common::ConvierteNumero(p.cobro.captionBebida) != 0;
        // Starts again from the net sum and not from the current total, so running it after the
        // general discount block does not take the discount twice. 10 % of a net 20.00 gives a
        // discount of 2.00.
        const auto sinClub = [&] {
            p.nImporteDto = S.porcentaje(p.dto, 2);
            T_ = TotalConIva(S, p.nImporteDto, f);
        };

        // Total and base are written first, while they still hold the values before the discount.
        // A club discount takes the place of the percentage, and nImporteDto is then not
        // recalculated.
        if (p.dto > 0) {
            total(false, false);
            base(false, S);
            Importe d = club;
            if (club.isZero()) {
                p.nImporteDto = S.porcentaje(p.dto, 2);
                d = p.nImporteDto;
            }
            T_ = TotalConIva(S, d, f);
            menos("Descuento :", d, 32);
        }
        if (tipo == data::Habitacion) {
            if (!club.isZero()) {
                total(false, false);
                // The base has to be taken before the next assignment reduces the total.
                base(false, data::DesglosaIva(T_, f).base);
                T_ = TotalConIva(S, club, f);
                menos(conComida ? comida : bebida, club, 27);
            } else {
                sinClub();
            }
            base(true, data::DesglosaIva(T_, f).base);
            impuesto(data::DesglosaIva(T_, f).cuota);
            j.linea(raya());
            cierre(true);
        } else if (tipo == data::Invitacion) {
            // For invitations without tax the whole total is shown as the base and the tax as
            // zero. Otherwise the tax is split out of the total.
            if (terminal::activo(terminal::Param.lInvitacionSinIva)) {
                base(false, T_);
                impuesto(Importe());
            } else {
                base(false, data::DesglosaIva(T_, f).base);
                impuesto(data::DesglosaIva(T_, f).cuota);
            }
            j.linea(raya());
            cierre(false);
        } else {
            if (!club.isZero()) {
                total(false, false);
                base(false, data::DesglosaIva(T_, f).base);
                T_ = TotalConIva(S, club, f);
                // One joint label serves when both captions hold a number other than zero. With
                // just one of them, food is tested first and drink is what remains.
                if (conComida && conBebida)
                    menos("Dto Com/Beb:", club, 31);
                else
                    menos(conComida ? comida : bebida, club, 27);
            } else {
                sinClub();
            }
            // Split after the discount, so base and tax describe the total that closes the block.
            const data::BaseCuota iva = data::DesglosaIva(T_, f);
            base(true, iva.base);
            impuesto(iva.cuota);
            j.linea(raya());
            cierre(true);
        }
    }
    // Goes back to normal size, since the closing total may have left the large one on.
    j.linea(t.normal + raya());
    return {};
}

// VAT added on top: the department's rate is the service charge, with the tip.
Status totalesAnadido(PreticketServicio &p, const Tamanos &t, int tipo)
{
    // Here the factor is a rate. In euros, with lines of 50.00, a rate of 0.10 and no discount,
    // the charge is 5.00 and the total with it 55.00. From an open table with a total on screen
    // the tip adds 5.00, and TOTAL prints 60.00.
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const QByteArray b20 = blancos(20);
    Importe &T_ = p.nTotalLineas;
    const Importe club = p.dtoClub;
    const QString &moneda = terminal::cMonedaDpto;

    // The club discount comes off before the currency is looked at, so the peseta block starts
    // from the reduced total too.
    if (!club.isZero()) {
        j.linea(b20 + "Base Imp. :" + R(F(T_, "0.00"), 21));
        j.linea(b20 + "Descuento :" + R(F(club, "0.00"), 21));
        T_ = (T_ - club).redondea(2);
    }
    if (moneda == u"PTA") {
        // The rate is shown as a percentage: 0.10 becomes "10%" after the tax name, and the whole
        // label is fitted to 14 columns.
        const QString et
            = terminal::Param.cImpuesto + common::TextoDeValor(QVariant(f * 100)) + u'%';
        j.linea(b20 + "Subtotal  :" + R(F(T_, "#,0"), 21));
        j.linea(b20 + L(et, 14) + ":" + R(F(T_.multiplica(f), "#,0"), 21));
        j.linea(b20 + "Total Pts.:" + R(F(T_.multiplica(1 + f), "#,0"), 21));
        // Pesetas end here, without tip or service line.
        return {};
    }
    if (moneda != u"EUR")
        return {};

    if (p.dto > 0) {
        if (uno(p.cobro.captionComida) || uno(p.cobro.captionBebida)) {
            T_ = (T_ - club).redondea(0);
        } else {
            // The discount is rounded to whole euros, and so is the total after it: 15 % of 47.00
            // is 7.05, taken as 7, which leaves 40. The total before it is kept for a bill that
            // the discount brings down to zero.
            p.nImporteDto = T_.porcentaje(p.dto, 0);
            p.nTotalAntesDto = T_;
            T_ = (T_ - p.nImporteDto).redondea(0);
        }
    }
    const QByteArray corta = b20 + raya(33);
    const auto subtotal = [&] {
        // With a full discount the reduced subtotal would read zero, so the amount before the
        // discount is shown and the discount line is left out.
        if (p.dto > 0 && T_.isZero()) {
            j.linea(b20 + "Subtotal  :" + R(F(p.nTotalAntesDto, "0.00"), 22));
        } else {
            j.linea(b20 + T(QStringLiteral("Subtotal  :")) + R(F(T_, "#,0"), 22));
            j.linea(b20 + T(QStringLiteral("Descuento :")) + R(F(p.nImporteDto, "#,0"), 22));
        }
    };
    // Both values are fixed at this point, so the discounts above must already be applied. The
    // total is calculated from 1 + f directly and not by adding the charge.
    const Importe cargo = T_.multiplica(f);
    const Importe conCargo = T_.multiplica(1 + f);
    const auto impuestos = [&] {
        j.linea(b20 + L(QStringLiteral("I.V.A"), 10) + ":" + R(F(Importe(), "#,0"), 22));
        j.linea(b20 + L(terminal::Param.cImpuesto, 10) + ":" + R(F(cargo, "#,0"), 22));
    };
    const auto totalEuros
        = [&] { j.linea(b20 + T(QStringLiteral("Total Euros.:")) + R(F(conCargo, "#,0"), 20)); };

    bool normal = false;
    // An invitation carries no tip, so the field is set to zero for the lines below.
    if (tipo == data::Invitacion) {
        subtotal();
        impuestos();
        j.linea(corta);
        totalEuros();
        p.nPropina = Importe();
    } else {
        // With lWostrin at "1" the breakdown is dropped and the block opens with the total.
        if (terminal::Param.lWostrin != u"1") {
            subtotal();
            impuestos();
            j.linea(corta);
        }
        totalEuros();
        // The charge's own tip goes first, even when it is zero. Without one the first row's
        // column is used, and a value that cannot be read there counts as zero and does not fail
        // the bill.
        const Importe tips = p.cobro.tips
            ? *p.cobro.tips
            : Importe::fromVariant(p.primera().value(QStringLiteral("Tips")), Importe())
                  .valueOr(Importe());
        // The tip is based on the total after discounts and before the service charge, so the
        // charge itself bears no tip.
        const PropinaServicio pr = propina(T_, p.staging, tips, p.dto, !p.venta.total.isZero());
        p.nPropina = pr.importe;
        normal = pr.normal;
    }
    j.linea(corta);
    j.linea(b20 + T(QStringLiteral("Propina:"))
        + SR(normal ? t.normal : QByteArray(), F(p.nPropina, "#,0"), 25));
    j.linea(corta);
    j.linea(b20 + t.grande + T(QStringLiteral("TOTAL :  "))
        + TrabajoTexto::textoCargado(F(conCargo + p.nPropina, "#,0")));
    j.linea(raya());
    j.linea(blancos(10) + t.normal
        + T(QStringLiteral("Total SERVICIO ") + common::TextoDeValor(QVariant(f * 100))
            + QStringLiteral("%:"))
        + R(F(cargo, "#,0"), 12) + t.normal);
    j.linea();
    return {};
}

} // namespace

// Settles the payment method, amount and type first, because the tax blocks choose their layout by
// the type. It then writes the block for the tax form and marks the pending slot.
Status EscribeTotalesServicio(PreticketServicio &p)
{
    const QSqlRecord &primera = p.primera();
    p.nFormaPago = primera.value(QStringLiteral("Fp0")).toInt();
    // An invitation at cost takes the sum of its lines as the amount paid, read before the totals
    // below apply any discount. Other bills take the first slot's amount, and one that cannot be
    // read fails the bill.
    if (p.invitacionCoste) {
        p.nImportePago = p.nTotalLineas;
    } else {
        auto imp0 = Importe::fromVariant(primera.value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Status::failureOf(imp0);
        p.nImportePago = *imp0;
    }
    auto tipo = data::TipoFormaPago(p.nFormaPago, p.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    p.nTipoPago = *tipo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    // A factor of 1.10 goes to the included layout and a rate of 0.10 to the added one.
    const Status st
        = p.nFactorIva >= 1 ? totalesIncluido(p, *t, *tipo) : totalesAnadido(p, *t, *tipo);
    if (!st.ok())
        return st;
    // Comes last, so a failure while writing the totals returns without marking the slot.
    return marcaPendiente(p, *tipo);
}

namespace {

// A table with nothing paid yet: the club discount, or the peseta summary.
Status sinPago(PreticketServicio &p, const Tamanos &t)
{
    TrabajoTexto &j = p.trabajo;
    const double f = p.nFactorIva;
    const Importe club = p.dtoClub;
    Importe &T_ = p.nTotalLineas;
    // Replaces the total left by EscribeTotalesServicio with the table's own, so the club discount
    // is taken off from there.
    T_ = p.venta.total;
    // The club amount is held net, so the factor is applied before it is printed and subtracted:
    // 5.00 with 1.10 takes 5.50 off. Without a club discount nothing is written.
    if (f > 1) {
        if (!club.isZero()) {
            j.linea(t.normal + blancos(20) + "Dto. Club :" + R(F(club.multiplica(f), "0.00"), 21)
                + " -");
            T_ = (T_ - club.multiplica(f)).redondea(2);
        }
        return {};
    }
    // With tax on top the total is net as well, so the club amount comes off as it is.
    T_ -= club;
    const QString &imp = terminal::Param.cImpuesto;
    if (terminal::cMonedaDpto == u"PTA") {
        const QByteArray b11 = blancos(11);
        j.linea(b11 + "Sub   Total        :" + R(F(T_, "#,0"), 21));
        j.linea(b11 + L(imp, 8) + " (" + R(F(f * 100, "0.00"), 5)
            + "%)  :" + R(F(T_.multiplica(f), "#,0"), 21));
        j.linea(b11 + TrabajoTexto::ansi(Perfil.cImpNegrillaON) + " Pts  " + L(imp, 5)
            + " Incl.  :" + R(F(T_.multiplica(1 + f), "#,0"), 21));
    } else if (terminal::cMonedaDpto == u"EUR" && T_ > Importe()
        && terminal::activo(terminal::Param.lInviCoste) && p.nTipoPago == data::Invitacion) {
        // The invitation's own lines are still written although the slot has no amount.
        auto slot = LeeSlotPago(p.primera(), 0);
        if (!slot.ok())
            return Status::failureOf(slot);
        EscribeInvitacionSlot(p.trabajo, t.normal, *slot);
    }
    return {};
}

} // namespace

// Goes through the payment slots of the first row when the first one has an amount or lTIncluido
// is "1", and otherwise leaves the work to sinPago. Along the way it sets nImportePago and the
// guest's name, which the closing section uses.
Status EscribePagosServicio(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &s1 = t->normal;
    const double f = p.nFactorIva;
    const bool incluido = f > 1;
    // Calls from the sales screen skip most payment lines; with tax included, the room and
    // invitation lines are still written.
    const bool ventas = p.llamador == Llamador::Ventas;
    // With lTavon on, the payment lines are held back until the table is closed.
    const bool soloCierre = terminal::activo(terminal::Param.lTavon) && !p.staging;
    const bool wostrin = terminal::Param.lWostrin == u"1";
    const QString s33 = QString::fromLatin1(t->grande);
    const Importe T_ = p.nTotalLineas;

    auto imp0 = LeeSlotPago(p.primera(), 0);
    if (!imp0.ok())
        return Status::failureOf(imp0);
    if (!imp0->importe.isZero() || terminal::Param.lTIncluido == u"1") {
        auto tips = Importe::fromVariant(p.primera().value(QStringLiteral("Tips")), Importe());
        if (!tips.ok())
            return Status::failureOf(tips);
        for (int i = 0; i < kSlotsPago; ++i) {
            auto slot = LeeSlotPago(p.primera(), i);
            if (!slot.ok())
                return Status::failureOf(slot);
            // Slots are filled from the front, so the first empty one ends the list. With
            // lTIncluido and nothing paid, that happens at once and no payment line is written.
            if (slot->importe.isZero())
                break;
            // Has to run before the reads below, because the type and the description are taken
            // from `p` after it.
            if (const Status st = TomaSlotPago(p, i, *slot); !st.ok())
                return st;
            const int tipo = p.nTipoPago;
            if (tipo < 0 || tipo > 4)
                continue;
            const Importe N = slot->importe;
            const bool efectivo = tipo == 0 || tipo == 1 || tipo == 4;
            const bool primero = i == 0;
            const QByteArray &D10 = p.cDescripcionPago;
            const QString H = slot->habitacion.toString();
            // The amount to print depends on the tax form. With tax on top it is the slot without
            // the charge. With tax included the factor is applied and the result adjusted against
            // the bill's total, except for an invitation, which keeps the stored amount.
            Importe A = N;
            if (!incluido)
                A = ImporteSlotSinIva(N, f);
            else if (tipo != data::Invitacion)
                A = AjusteCentimo(T_, PorFactor(N, f));
            // Overwritten by each slot, so after the loop it holds the last one's amount. The
            // all-inclusive line and the donation total use that value.
            p.nImportePago = A;

            if (incluido) {
                if (efectivo && !ventas && !soloCierre) {
                    j.linea(primero
                            ? s1 + blancos(5) + T(QStringLiteral("Forma de Pago: ")) + D10 + ": "
                                + SR(t->grande, F(A, "0.00"), 21)
                            : s1 + blancos(20) + D10 + ": " + SR(t->grande, F(A, "0.00"), 21));
                } else if (tipo == data::Habitacion && !soloCierre) {
                    j.linea(primero
                            ? T(QStringLiteral("Forma de Pago: "))
                                + j.oem(QStringLiteral("Hab./Sal. ") + r(H, 4)
                                    + QStringLiteral(" :") + r(s33 + F(A, "0.00"), 19))
                            : j.oem(QString(10, u' ') + QStringLiteral("Hab./Sal. ") + r(H, 4)
                                + QStringLiteral(" :") + r(s33 + F(A, "0.00"), 21)));
                } else if (tipo == data::Invitacion) {
                    if (!soloCierre) {
                        if (primero) {
                            // Shows the slot's own amount when invitations go without tax, and the
                            // bill's total when they do not.
                            const Importe x
                                = terminal::activo(terminal::Param.lInvitacionSinIva) ? N : T_;
                            j.linea(s1 + blancos(5) + "Forma de Pago: " + D10 + ":"
                                + SR(t->grande, F(x, "0.00"), 21));
                            // In the first invitation slot the room field is taken as the guest's
                            // name. EscribeCierreServicio then decides by it which signature boxes
                            // to print.
                            if (!slot->habitacion.isNull() && !H.isEmpty())
                                p.cNombreHuesped = H;
                        } else {
                            j.linea(
                                s1 + blancos(20) + D10 + ":" + SR(t->grande, F(T_, "0.00"), 21));
                        }
                    }
                    // Stands outside the soloCierre test, so these lines appear even when the
                    // payment line itself is held back.
                    EscribeInvitacionSlot(j, s1, *slot);
                }
            } else if (!ventas && !soloCierre) {
                // With tax on top, a payment of these types is written for the first slot alone;
                // later ones leave no line.
                if (efectivo && primero) {
                    const QByteArray cabeza
                        = s1 + blancos(5) + T(QStringLiteral("Forma de Pago: ")) + D10;
                    const QByteArray conImporte = cabeza + ": " + SR(t->grande, F(A, "#,0"), 19);
                    // A paged printer gets the amount in every case. Otherwise lWostrin at "1"
                    // drops the line, and lFormatoImpHestrava at "0" decides whether the amount
                    // follows the description.
                    if (Perfil.nImpLineas > 0)
                        j.linea(conImporte);
                    else if (!wostrin)
                        j.linea(terminal::Param.lFormatoImpHestrava == u"0" ? conImporte : cabeza);
                } else if (tipo == data::Habitacion) {
                    // The first room slot shows no amount. A later one does, unless it equals the
                    // tip, in which case it is left out.
                    if (primero)
                        j.linea(
                            s1 + "Forma de Pago: " + j.oem(QStringLiteral("Hab./Sal. ") + r(H, 4)));
                    else if (*tips != A)
                        j.linea(s1
                            + j.oem(QString(10, u' ') + QStringLiteral("Hab./Sal. ") + r(H, 4)
                                + QStringLiteral(" :") + r(s33 + F(A, "#,0"), 21)));
                } else if (tipo == data::Invitacion) {
                    if (primero) {
                        const QByteArray cabeza = s1 + blancos(5) + "Forma de Pago: " + D10;
                        j.linea(terminal::Param.lFormatoImpHestrava != u"0"
                                ? cabeza
                                : cabeza + ":" + SR(t->grande, F(T_, "#,0"), 21));
                        if (!slot->habitacion.isNull() && !H.isEmpty())
                            p.cNombreHuesped = H;
                    } else {
                        j.linea(s1 + blancos(20) + D10 + ":" + SR(t->grande, F(A, "0.00"), 21));
                    }
                    EscribeInvitacionSlot(j, s1, *slot);
                }
            }
        }
        if (!wostrin)
            j.linea();
    } else if (const Status st = sinPago(p, *t); !st.ok()) {
        return st;
    }

    if ((p.venta.bTarifa[2] && terminal::Param.lTIncluido == u"1")
        || terminal::cHabitacionAllInc == u"S")
        j.linea(blancos(5) + "Forma de Pago: All Inclusive" + R(F(p.nImportePago, "0.00"), 19));
    // The two blank lines are written for any discount, even when neither caption is 1 and no text
    // comes between them.
    if (p.dto > 0) {
        j.linea();
        const QString dto = F(p.dto, "0.00");
        if (uno(p.cobro.captionComida))
            j.linea(s1 + blancos(11) + "Descuento Comida :" + R(dto, 21) + "%");
        else if (uno(p.cobro.captionBebida))
            j.linea(s1 + blancos(11) + "Descuento Bebida :" + R(dto, 21) + "%");
        j.linea();
    }
    j.linea();
    return {};
}

// Writes the blocks in print order, each under its own switches, and returns at the first one that
// fails. It relies on nImportePago and cNombreHuesped from the payment section and sets
// logoPieImagen for EnviaServicio.
Status EscribeCierreServicio(PreticketServicio &p)
{
    TrabajoTexto &j = p.trabajo;
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);
    const QByteArray &N = t->normal, &Lg = t->grande;
    const bool staging = p.staging;
    const auto on = [](const QString &v) { return terminal::activo(v); };
    const QByteArray cajaArriba = BordeFirmaArriba();
    const QByteArray cajaAbajo = BordeFirmaAbajo();
    const QByteArray hab = CampoHabitacionFirma();

    // 1. The client block.
    if (const Status st
        = EscribeClienteDrumelo(j, N, terminal::Param.lDrumelo.trimmed() == u"1" ? 53 : 52);
        !st.ok())
        return st;
    // 2. Received and change, inside a close.
    EscribeRecibidoCambio(j, p.cobro, staging, N + blancos(5));
    // 3. A subscriber's free menu.
    if (terminal::lDtoAbonadoAplicado) {
        j.linea(N + blancos(5) + j.oem(QStringLiteral(" * Menú Gratis * ")));
        j.linea();
    }
    // 4. The donation.
    if (on(terminal::Param.lDonativo) && common::ConvierteNumero(p.cobro.donativo) != 0) {
        // One whole currency unit, used for an open table whatever donation was typed. With 24.50
        // paid, the open table shows 25.50, while a close with a donation of 2 shows 26.50.
        const Importe uno = Importe::fromUnits(Importe::kEscala);
        auto donativo = Importe::fromDouble(common::ConvierteNumero(p.cobro.donativo));
        if (!donativo.ok())
            return Status::failureOf(donativo);
        const QString texto = staging ? p.cobro.donativo : F(uno, "0.00");
        j.linea(N + blancos(2) + j.oem(terminal::cTextoDonativo + QStringLiteral(": ") + texto));
        j.linea(N + raya());
        const Importe total = staging ? *donativo + p.nImportePago : p.nImportePago + uno;
        j.linea(N + blancos(25) + "Importe TOTAL: " + SR(Lg, F(total, "0.00"), 9));
        j.linea(N + raya());
    }
    // 5. The outlet's signature box.
    if (on(terminal::Param.lFenko) && !staging) {
        j.linea();
        EscribeFormularioFirma(j, N, N);
    }
    // 6. German thanks.
    EscribeGraciasAleman(j, Lg);
    // 7. Signatures.
    const bool sinFirmas = terminal::Param.lFirma == u"0" && terminal::Param.lYevro == u"0";
    const auto cajaFirma = [&] {
        j.linea(N + cajaArriba).linea();
        if (sinFirmas)
            j.linea();
        j.linea().linea().linea(N + cajaAbajo);
    };
    if (on(terminal::Param.lFirmaPreticket)) {
        j.linea(N);
        // The two tests are separate and can both hold. An open table with no guest under
        // PreFactura gets two boxes when lFenko is not "1", while one with a guest gets a single
        // box.
        const bool primera = terminal::Param.lFenko != u"1"
            && (on(terminal::Param.PreFactura) || !p.cNombreHuesped.isEmpty());
        if (primera)
            cajaFirma();
        if (p.cNombreHuesped.isEmpty() && !staging)
            cajaFirma();
        j.linea();
        // The name and room fields are dropped only when lFirma and lYevro are both "0".
        if (!sinFirmas) {
            j.linea(N + blancos(3) + "Nombre/Name :" + QByteArray(35, '_')).linea();
            j.linea(N + blancos(3) + "Hab/Room    :_____").linea();
        }
        if (on(terminal::Param.lTicketconTips))
            j.linea(N + blancos(3) + "Propina/Tips:_____").linea().linea();
    } else if (!p.cNombreHuesped.isEmpty() && staging) {
        // Without the pre-ticket signature switch, a close with a guest's name still gets one box,
        // with the room field inside it unless signatures are off.
        j.linea().linea(N + cajaArriba).linea();
        j.linea(sinFirmas ? QByteArray() : hab);
        j.linea().linea().linea(N + cajaAbajo);
    }
    // 8. Thanks.
    if (terminal::Param.lWostrin != u"1" && on(terminal::Param.lGracias)) {
        // "1" and "2" choose fixed texts. Another active value prints the general thanks, and then
        // only if the guest has no language set.
        const QString &g = terminal::Param.lGracias;
        if (g == u"1")
            j.linea(Lg + j.oem(terminal::cIdioma1)).linea();
        else if (g == u"2")
            j.linea(Lg + j.oem(terminal::cIdioma2)).linea();
        else if (p.cIdiomaHuesped.isEmpty())
            j.linea(Lg
                 + (terminal::lLaserActual() == u"1" ? j.oem(Perfil.cImpTextoGracias)
                                                     : QByteArray("    GRACIAS POR SU VISITA")))
                .linea();
    }
    // 9. Foot logo.
    p.logoPieImagen = false;
    // An image logo adds nothing to the text: the flag is set and handed on at the send. The code
    // form is decoded from a copy and written here, and a sequence that cannot be decoded fails
    // the bill.
    if (on(terminal::Param.lImprimeLogoPieTicket)) {
        if (on(terminal::Param.lImprimeLogoPiecomoImagen)) {
            p.logoPieImagen = true;
        } else {
            QString codigos = Perfil.cImpLogoPieTicket;
            auto logo = common::DecodificaSecuencia(codigos);
            if (!logo.ok())
                return Status::failureOf(logo);
            j.linea(*logo);
        }
    }
    // 10. The footer file: read on every bill; a set one that cannot be read fails the bill.
    const QString pie = terminal::Param.lRutaFicheroPie.trimmed();
    if (!pie.isEmpty() && pie != u"0") {
        const auto lineas = LeeFicheroPie(pie);
        if (!lineas)
            return Status::failure(
                QStringLiteral("No se puede leer el fichero de pie «%1»").arg(pie));
        // The normal size goes before each line because the thanks above may have left the large
        // one on.
        for (const QByteArray &l : *lineas)
            j.linea(N + l);
    }
    // 11. Tips line.
    if (on(terminal::Param.lTicketconTips))
        j.linea(N + blancos(3) + "$" + QByteArray(28, '_')).linea().linea();
    // 12. Feed and cut.
    const bool l5000 = on(terminal::Param.l5000);
    // A profile with nImpLineas at 0 gets both the feed and the cut. With another value, l5000 on
    // an open table feeds four lines and leaves out the cut.
    if ((l5000 && !staging) || Perfil.nImpLineas == 0) {
        j.linea().linea().linea().linea();
        if (!l5000 || Perfil.nImpLineas == 0)
            j.linea(TrabajoTexto::ansi(Perfil.cImpCorte));
    }
    return {};
}

} // namespace kuz::printing::bill
