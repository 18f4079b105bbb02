// The page bill's totals: base, tax, discounts and the total to pay, on the page for the common
// case and as text lines for room charges, invitations, club discounts and tax on top.
#include "printing/bill/PreticketNuevoEstado.h"

#include "common/Texto.h"
#include "data/cobro/DescuentoTicket.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/PreticketNuevoPiezas.h"
#include "printing/page/ImpresionPagina.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

using platform::Importe;
using platform::Status;
using namespace nuevo;

namespace {

const QByteArray kU48(48, '_');

// Loaded together before any total is written, so a size code that cannot be built fails the
// section early. s0 follows a label enlarged with s33, to set the size for the figure after it.
struct Codigos
{
    QByteArray s0, s33, s56;
};

// The tax label: its name, the rate as a plain number and "%".
QString etiqueta(double factor, bool incluido)
{
    // `incluido` tells how to read the factor: 1.10 for prices that include 10% tax, 0.10 for the
    // same tax added on top.
    return EtiquetaImpuesto(terminal::Param.cImpuesto, TasaIva(factor, incluido), false);
}

// Prices with tax: base, tax and total by the currency and the first payment's kind.
Status conIva(EstadoPreticketNuevo &e, const Codigos &c, double comida, double bebida)
{
    DispositivoPagina &d = *e.pagina;
    TrabajoTexto &t = e.texto;
    const double f = e.nFactorIva;
    const Importe neto = e.nTotalNeto;
    const Importe club = e.nDtoClub;
    // A reference into the state: the discounted total set here is the one that the payment block
    // uses for its slots, so the totals have to be worked out before it.
    Importe &total = e.nTotalBruto;
    const QString tax = etiqueta(f, true);
    const QByteArray tax10 = T(e, A(tax, "I", 10));
    const QByteArray tax8 = T(e, A(tax, "I", 8));
    const QString &captionComida = e.cobro.captionComida;
    const QString &captionBebida = e.cobro.captionBebida;
    // The total charged: the lines after their shares of the discount, whose base leaves the
    // net discount; else the discount off the net lines.
    const auto descuentoCobrado = [&] {
        // Works back from the charged total to the discount on the base. With neto 100,00, a
        // charged total of 99,00 and factor 1.10, the base is 90,00 and the discount 10,00.
        if (e.nTotalDescontado) {
            total = *e.nTotalDescontado;
            e.nImporteDto = neto - data::DesglosaIva(total, f).base;
            return;
        }
        e.nImporteDto = ImporteDescuento(neto, e.nDto);
        total = TotalConIva(neto, e.nImporteDto, f);
    };

    // These page rows show the base before the discount and what came off it. The base printed
    // further down is the one that remains.
    if (e.nDto > 0) {
        FilaVacia(d);
        Negrita(d, true);
        ImprimeTexto(d, QStringLiteral("Base Imp.:"), QString(), 0, false);
        Negrita(d, false);
        ImprimeTexto(d, F(neto), QStringLiteral("TD"), 6.4, true);
        Negrita(d, true);
        Importe descuento;
        if (!club.isZero()) {
            // Takes the percentage and the club amount together, so the row below shows both as
            // one figure.
            total = TotalCuentaDescontada(neto, e.nDto, club, f);
            // The row shows what the percentage and the club amount took off the base.
            descuento = neto - data::DesglosaIva(total, f).base;
            FilaVacia(d);
        } else {
            descuentoCobrado();
            descuento = e.nImporteDto;
        }
        Negrita(d, true);
        ImprimeTexto(d, QStringLiteral("Descuento:"), QString(), 0, false);
        Negrita(d, false);
        ImprimeTexto(d, F(descuento), QStringLiteral("TD"), 6.4, true);
        // Left bold, as the rows after it expect.
        Negrita(d, true);
    }

    // Room charges and invitations write their totals as text lines. The other kinds draw the
    // total on the page, though a club discount still puts its own lines, base and tax in the text
    // job.
    switch (e.nTipoFormaPago) {
    case data::Habitacion: {
        if (!club.isZero()) {
            t.linea(B(8) + "Base Imp. :" + T(e, A(F(EntreFactor(total, f)), "D", 32)));
            // Calculated from neto, not from the running total, so doing it again after the
            // discount rows gives the same figure instead of taking the discount twice.
            total = TotalCuentaDescontada(neto, e.nDto, club, f);
            const QString dto = A(QStringLiteral("-") + F(club), "D", 27);
            if (comida != 0)
                t.linea(B(8) + T(e, QStringLiteral("Dto ") + captionComida + " % Comida:" + dto));
            else
                t.linea(B(8) + T(e, QStringLiteral("Dto ") + captionBebida + " % Bebida:" + dto));
        } else if (e.nDto > 0) {
            // Repeats the calculation made for the discount rows; neto has not changed, so the
            // result is the same.
            descuentoCobrado();
        }
        // Splits a total that already holds the tax: 110,00 at factor 1.10 gives base 100,00 and
        // tax 10,00.
        const data::BaseCuota iva = data::DesglosaIva(total, f);
        t.linea(c.s33 + Tr(e, "Base Imp. :") + c.s0 + T(e, A(F(iva.base), "D", 31)));
        t.linea(c.s33 + tax10 + ":" + c.s0 + T(e, A(F(iva.cuota), "D", 31)));
        t.linea(kU48);
        if (e.lLeeDeTemporal)
            t.linea(c.s33 + Tr(e, "Total factura ") + A(c.s56, F(total), "D", 20) + c.s0);
        else
            t.linea(B(8) + Tr(e, "Total Euros ") + tax8 + " Inc:" + A(c.s33, F(total), "D", 18));
        break;
    }
    case data::Invitacion:
        if (!terminal::activo(terminal::Param.lInvitacionSinIva)) {
            const data::BaseCuota iva = data::DesglosaIva(total, f);
            t.linea(c.s33 + Tr(e, "Base Imp. :") + c.s0 + T(e, A(F(iva.base), "D", 31)));
            t.linea(c.s33 + tax10 + ":" + c.s0 + T(e, A(F(iva.cuota), "D", 31)));
            t.linea(kU48);
            t.linea(c.s33 + Tr(e, "Total factura ") + A(c.s56, F(total), "D", 20) + c.s0);
        } else {
            // The whole total is shown as the base and the tax as zero: 110,00 prints base 110,00,
            // tax 0,00 and total 110,00.
            t.linea(B(8) + "Base Imp. :" + T(e, A(F(total), "D", 32)));
            t.linea(B(8) + tax10 + ":" + T(e, A(F(Importe()), "D", 32)));
            t.linea(kU48);
            t.linea(B(8) + "Total Euros " + tax8
                + " Inc:" + A(e.lLeeDeTemporal ? QByteArray() : c.s33, F(total), "D", 18));
        }
        break;
    default:
        if (!club.isZero()) {
            // Starts from neto again, for the same reason as in the room case.
            total = TotalCuentaDescontada(neto, e.nDto, club, f);
            const QString menos = QStringLiteral("-") + F(club);
            // The test for both percentages has to come first, since the food test alone would
            // also match it. A drink percentage alone is named just when the lines are the
            // temporary ones; otherwise the plain label is used.
            if (comida != 0 && bebida != 0)
                t.linea(B(8)
                    + T(e,
                        QStringLiteral("Dto ") + captionComida + "% Com" + captionBebida
                            + "% Beb:" + A(menos, "D", 24)));
            else if (comida != 0)
                t.linea(B(8)
                    + T(e,
                        QStringLiteral("Dto ") + captionComida + " % Comida:" + A(menos, "D", 27)));
            else if (!e.lLeeDeTemporal)
                t.linea(B(8) + "Descuento % :" + T(e, A(menos, "D", 30)));
            else
                t.linea(B(8)
                    + T(e,
                        QStringLiteral("Dto ") + captionBebida + " % Bebida:" + A(menos, "D", 27)));
            // Split after the discount, so base and tax belong to the total printed below and not
            // to the lines.
            const data::BaseCuota iva = data::DesglosaIva(total, f);
            t.linea(Tr(e, "Base Imp. :") + T(e, A(F(iva.base), "D", 31)));
            t.linea(tax10 + ":" + T(e, A(F(iva.cuota), "D", 31)));
        } else {
            const data::BaseCuota iva = data::DesglosaIva(total, f);
            Negrita(d, true);
            ImprimeTexto(d, QStringLiteral("Base Imp.:"), QString(), 0, false);
            Negrita(d, false);
            ImprimeTexto(d, F(iva.base), QStringLiteral("TD"), 6.4, true);
            Negrita(d, true);
            ImprimeTexto(d, tax, QString(), 0, false);
            Negrita(d, false);
            ImprimeTexto(d, F(iva.cuota), QStringLiteral("TD"), 6.4, true);
        }
        Regla(d);
        FilaVacia(d);
        Negrita(d, true);
        if (e.lLeeDeTemporal) {
            ImprimeTexto(d, TrTexto("Total factura "), QString(), 0, false);
            Negrita(d, false);
            ImprimeTexto(d, F(total), QStringLiteral("TD"), 6.4, true);
        } else {
            // The size is saved because Tamano() changes the device's font for whatever is drawn
            // next. A size of 9 becomes 11 for this row and returns to 9.
            const double normal = d.fuente().tamano;
            Tamano(d, normal + 2);
            ImprimeTexto(d, TrTexto("Total factura "), QString(), 0, false);
            ImprimeTexto(d, F(total), QStringLiteral("TD"), 6.4, true);
            Tamano(d, normal);
            Negrita(d, false);
        }
    }
    return {};
}

// Tax added on top: text lines only.
void sinIva(EstadoPreticketNuevo &e, const Codigos &c, double comida, double bebida)
{
    TrabajoTexto &t = e.texto;
    // Here the factor is the bare rate, so the tax is total times f and the final amount total
    // times f + 1.
    const double f = e.nFactorIva;
    const Importe club = e.nDtoClub;
    Importe &total = e.nTotalBruto;
    const QString tax = etiqueta(f, false);
    // Kept before the club amount comes off. The percentage discount below starts from this figure
    // and subtracts the club itself; starting from the reduced total would count the club twice.
    const Importe lineas = total;

    if (!club.isZero()) {
        t.linea(B(20) + "Descuento :" + T(e, A(QStringLiteral(" -") + F(club), "D", 21)));
        total = (total - club).redondea(2);
    }
    // Pesetas are rounded to whole units, tax and total each from the same subtotal: 1000 at 0.07
    // gives 70 and 1070. This branch returns before the percentage discount and the payment kind
    // are looked at.
    if (e.cMonedaDpto == QLatin1String("PTA")) {
        t.linea(B(20) + "Subtotal  :" + T(e, A(F(total, "#,0"), "D", 21)));
        t.linea(B(20) + T(e, A(tax, "I", 14)) + ":"
            + T(e, A(F(total.multiplica(f, 0), "#,0"), "D", 21)));
        t.linea(B(20) + "Total Pts.:" + T(e, A(F(total.multiplica(f + 1, 0), "#,0"), "D", 21)));
        return;
    }
    // Another currency prints nothing further; a club discount has already been written and taken
    // off by this point.
    if (e.cMonedaDpto != QLatin1String("EUR") && e.cMonedaDpto != QLatin1String("EUI"))
        return;
    if (e.nDto > 0) {
        if (comida == 1 || bebida == 1) {
            total = (total - club).redondea(2);
        } else {
            // The percentage off the lines, then the club amount, as the charge takes them.
            const Importe pct = Importe::fromDouble(e.nDto).valueOr(Importe());
            // With lines of 200,00, 10% and a club amount of 5,00, the discount is 20,00, the
            // total before it 195,00 and the total after it 175,00. A percentage that cannot be
            // converted counts as 0.
            e.nImporteDto = data::DescuentoTicket(lineas, pct);
            e.nTotalAntesDto = total;
            total = data::NetoDescontado(lineas, pct, club).redondea(2);
            t.linea(
                B(20) + "Descuento :" + T(e, A(QStringLiteral("-") + F(e.nImporteDto), "D", 21)));
        }
    }
    // An invitation shows its total without adding tax, and the subtotal and tax lines are
    // skipped.
    if (e.nTipoFormaPago == data::Invitacion) {
        t.linea(B(20) + "Total Euros.:" + T(e, A(F(total), "D", 19)));
        return;
    }
    if (terminal::Param.lWostrin != QLatin1String("1")) {
        // When a discount brings the total down to zero, the subtotal shows the amount before the
        // discount instead of 0,00. The tax line still uses the real total.
        const Importe s = e.nDto > 0 && total.isZero() ? e.nTotalAntesDto : total;
        t.linea(B(20) + "Subtotal  :" + T(e, A(F(s), "D", 21)));
        t.linea(B(20) + T(e, A(tax, "I", 10)) + ":" + T(e, A(F(total.multiplica(f, 2)), "D", 21)));
        t.linea(kU48);
    }
    // Rounded once from the untaxed total: 175,00 at 0.10 prints 192,50. The sum is for printing
    // alone, and e.nTotalBruto stays without tax.
    const QString conIva = F(total.multiplica(f + 1, 2));
    t.linea(B(20) + "Total Euros.:" + A(e.lLeeDeTemporal ? QByteArray() : c.s33, conIva, "D", 19));
}

} // namespace

// On entry e.nTotalBruto must hold the total of the lines. Both branches start from it and leave
// the discounted value there for the sections that follow.
Status TotalesPreticketNuevo(EstadoPreticketNuevo &e)
{
    DispositivoPagina &d = *e.pagina;
    // Cleared first, so a bill without a discount does not keep an earlier amount.
    e.nImporteDto = Importe();
    FilaVacia(d);
    Regla(d);

    Codigos c;
    // Pairs each code number with the field that receives it, so one loop loads all three and
    // stops at the first failure.
    for (auto [n, destino] : { std::pair { 0, &c.s0 }, { 33, &c.s33 }, { 56, &c.s56 } }) {
        auto s = CodigoTamano(n);
        if (!s.ok())
            return Status::failureOf(s);
        *destino = *s;
    }
    // Read before either branch writes its lines, so captions that cannot be read fail the section
    // before any figure is printed.
    const auto pct = PorcentajesComidaBebida(e.cobro.captionComida, e.cobro.captionBebida);
    if (!pct.ok())
        return Status::failureOf(pct);

    // The factor itself tells the two price forms apart: from 1 up the tax is included, and
    // exactly 1 means a rate of 0%. Below 1 it is a rate to add.
    if (e.nFactorIva >= 1) {
        // With another currency no totals are printed for prices with tax, just the rules, and
        // e.nTotalBruto keeps its value.
        if (e.cMonedaDpto == QLatin1String("EUR") || e.cMonedaDpto == QLatin1String("EUI"))
            if (const Status st = conIva(e, c, pct->comida, pct->bebida); !st.ok())
                return st;
        Regla(d);
    } else {
        sinIva(e, c, pct->comida, pct->bebida);
    }
    // Drawing errors stay on the device until asked for, so this is where a failed row turns into
    // a failed section.
    return EstadoPagina(d);
}

} // namespace kuz::printing::bill
