/*
 * Computes a bill's final amount and writes the discount, tax and total lines that lead to it.
 * EscribeTotalesPreticket settles the payment type and the paid amount, gets the food and drink
 * percentages and the size codes, then hands the shared Preticket to Totales. There nFactorIva
 * picks one of two paths: conIva, where the amounts already carry the VAT, and sinIva, where it is
 * still to be added. Both overwrite p.nTotalPreticket as they go and the lines read it when they
 * are written, so the order of the steps decides what is printed.
 */
#include "printing/bill/SeccionTotales.h"

#include "common/Numeros.h"
#include "common/Traduce.h"
#include "data/cobro/DescuentoTicket.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "printing/bill/CalculosPago.h"
#include "printing/bill/CalculosPreticket.h"
#include "printing/bill/ComunPreticket.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

namespace kuz::printing::bill {

namespace {

// Serves one bill through one call to escribe(). It holds the Preticket by reference, so its
// changes to the totals outlive it, while the percentages and size codes stay fixed.
class Totales
{
public:
    // A factor of 1 or more is a multiplier, such as 1.10, for prices with the VAT inside; below 1
    // it is the bare rate, such as 0.10. Code moved from one path to the other must allow for
    // this: conIva multiplies by the factor as it is, sinIva adds 1 to it for the final total.
    Totales(Preticket &p, QByteArray s1, QByteArray s33, double comida, double bebida)
        : p(p)
        , s1(std::move(s1))
        , s33(std::move(s33))
        , comida(comida)
        , bebida(bebida)
        , incluido(p.nFactorIva >= 1)
    { }

    void escribe()
    {
        if (incluido)
            conIva();
        else
            sinIva();
    }

private:
    Preticket &p;
    const QByteArray s1, s33;
    const double comida, bebida;
    const bool incluido;

    static QByteArray texto(const QString &t) { return TrabajoTexto::textoCargado(t); }
    static QByteArray importe(Importe x, int w)
    {
        return TrabajoTexto::fit(texto(FormatoMascara(x, QStringLiteral("0.00"))), "D", w);
    }
    // The sign joins the digits before the field is fitted, so it stays next to them and takes one
    // place of w.
    static QByteArray negativo(Importe x, int w)
    {
        return TrabajoTexto::fit('-' + texto(FormatoMascara(x, QStringLiteral("0.00"))), "D", w);
    }
    static QByteArray pesetas(Importe x, int w)
    {
        return TrabajoTexto::fit(texto(FormatoMascara(x, QStringLiteral("#,0"))), "D", w);
    }
    QByteArray etiqueta(int w, bool conDecimales) const
    {
        return TrabajoTexto::fit(texto(EtiquetaImpuesto(terminal::Param.cImpuesto,
                                     TasaIva(p.nFactorIva, incluido), conDecimales)),
            "I", w);
    }
    static QByteArray regla() { return raya(); }
    QByteArray caption(const QString &c) const { return texto(c); }
    void linea(const QByteArray &b) { p.trabajo.linea(b); }
    // The base and the VAT of the total as it stands, as every document of the band shows them.
    data::BaseCuota desglose() const { return data::DesglosaIva(p.nTotalPreticket, p.nFactorIva); }

    // The enlarged total: outside a close the size code shares the field with the amount.
    QByteArray campoTotal(Importe x, int w) const
    {
        const QByteArray cifra = texto(FormatoMascara(x, QStringLiteral("0.00")));
        return TrabajoTexto::fit(p.staging ? cifra : s33 + cifra, "D", w);
    }
    void totalEuros(int anchoEtiqueta, bool conDecimales, int anchoImporte)
    {
        linea(blancos(8) + traducido("Total Euros ") + etiqueta(anchoEtiqueta, conDecimales)
            + " Inc:" + campoTotal(p.nTotalPreticket, anchoImporte));
    }
    // The normal size code goes ahead of the rule because the total just written may have left the
    // printer in the enlarged size.
    void reglaCierre() { linea(s1 + regla()); }
    // The club amount after the percentage, the VAT put on once: what the charge takes.
    Importe totalConClub() const
    {
        // Starts from nTotalNeto, not from nTotalPreticket, so conIva and then habitacion or
        // estandar can both assign the result without taking the discount twice.
        return TotalCuentaDescontada(p.nTotalNeto, p.dto, p.dtoClub, p.nFactorIva);
    }
    void aplicaDescuento()
    {
        // The lines already shared the discount of their total: the bill's total is theirs.
        if (p.nTotalDescontado) {
            // The difference between the two totals includes VAT, and its base is the net
            // discount. With a gross total of 110.00, a discounted one of 99.00 and a factor of
            // 1.10, the difference is 11.00 and nImporteDto becomes 10.00.
            p.nImporteDto
                = data::DesglosaIva(p.nTotalBruto - *p.nTotalDescontado, p.nFactorIva).base;
            p.nTotalPreticket = *p.nTotalDescontado;
            return;
        }
        // Without line totals to follow, the discount is worked out on the net total and the VAT
        // goes on afterwards. Neither branch reads nTotalPreticket, so the second call made by
        // habitacion repeats the result of the one in conIva.
        p.nImporteDto = ImporteDescuento(p.nTotalNeto, p.dto);
        p.nTotalPreticket = TotalConIva(p.nTotalNeto, p.nImporteDto, p.nFactorIva);
    }

    void conIva()
    {
        const bool pta = terminal::cMonedaDpto == QLatin1String("PTA");
        // Pesetas get this single line without decimals and return before the discount and payment
        // type steps, which are for EUR and EUI alone.
        if (pta) {
            linea(blancos(8) + "Total Ptas " + etiqueta(14, false)
                + " Inc:" + pesetas(p.nTotalPreticket, 19));
            return;
        }
        // Any other currency writes no totals and leaves nTotalPreticket as it came.
        if (terminal::cMonedaDpto != QLatin1String("EUR")
            && terminal::cMonedaDpto != QLatin1String("EUI"))
            return;

        const bool club = !p.dtoClub.isZero();
        if (p.dto > 0) {
            // Must be taken before the branches below overwrite the total: it is printed as the
            // starting figure and, with a club amount, it is what the discount is measured from.
            const Importe antes = p.nTotalPreticket;
            linea(blancos(8) + "Total :" + importe(antes, 38));
            // aplicaDescuento leaves nImporteDto net, so the discount line puts the VAT back on
            // it: 10.00 at a factor of 1.10 is shown as 11.00.
            if (club)
                p.nTotalPreticket = totalConClub();
            else
                aplicaDescuento();
            // What the percentage and the club amount take off together.
            linea(blancos(8) + "Descuento :"
                + (club ? importe(antes - p.nTotalPreticket, 32)
                        : importe(p.nTotalDescontado ? p.nTotalBruto - *p.nTotalDescontado
                                                     : PorFactor(p.nImporteDto, p.nFactorIva),
                            34)));
        }
        if (p.nTipoPago == data::Habitacion)
            habitacion(club);
        else if (p.nTipoPago == data::Invitacion)
            invitacion();
        else
            estandar(club);
    }

    void habitacion(bool club)
    {
        if (club) {
            // Written before the club amount goes off, so without a percentage this is the base of
            // the undiscounted total. The breakdown is taken again below for the reduced one.
            linea(blancos(8) + "Base Imp. :" + importe(desglose().base, 32));
            p.nTotalPreticket = totalConClub();
            if (comida != 0)
                linea(blancos(8) + "Dto " + caption(p.cobro.captionComida)
                    + " % Comida:" + negativo(p.dtoClub, 27));
            else
                linea(blancos(8) + "Dto " + caption(p.cobro.captionBebida)
                    + " % Bebida:" + negativo(p.dtoClub, 27));
        } else if (p.dto > 0) {
            aplicaDescuento();
        }
        const data::BaseCuota iva = desglose();
        linea(blancos(8) + traducido("Base Imp. :") + importe(iva.base, 32));
        linea(blancos(8) + etiqueta(10, false) + ":" + importe(iva.cuota, 32));
        linea(regla());
        totalEuros(8, false, 18);
        reglaCierre();
    }

    void invitacion()
    {
        const bool sinIvaInvitacion = terminal::Param.lInvitacionSinIva != QLatin1String("0");
        // Any value but "0", an empty one included, puts the whole total in the base and leaves
        // the tax at zero. With "0", a total of 11.00 at a factor of 1.10 splits into 10.00 and
        // 1.00. The final total is the same either way.
        const data::BaseCuota iva
            = sinIvaInvitacion ? data::BaseCuota { p.nTotalPreticket, Importe() } : desglose();
        linea(blancos(8) + "Base Imp. :" + importe(iva.base, 32));
        linea(blancos(8) + etiqueta(10, false) + ":" + importe(iva.cuota, 32));
        linea(regla());
        totalEuros(8, false, 18);
        reglaCierre();
    }

    // With a club amount or a percentage the total comes first and lineaBase puts base and VAT
    // together under it. With neither, base and VAT have a line each above the total.
    void estandar(bool club)
    {
        if (club) {
            linea(blancos(8) + "Total :" + importe(p.nTotalPreticket, 38));
            p.nTotalPreticket = totalConClub();
            if (comida != 0 && bebida != 0)
                linea(blancos(8) + "Dto " + caption(p.cobro.captionComida) + "% Com"
                    + caption(p.cobro.captionBebida) + "% Beb:" + negativo(p.dtoClub, 24));
            else if (comida != 0)
                linea(blancos(8) + "Dto " + caption(p.cobro.captionComida)
                    + " % Comida:" + negativo(PorFactor(p.dtoClub, p.nFactorIva), 29));
            else if (p.staging)
                linea(blancos(8) + "Dto " + caption(p.cobro.captionBebida)
                    + " % Bebida:" + negativo(p.dtoClub, 27));
            else
                linea(blancos(8) + "Descuento % :" + negativo(p.dtoClub, 30));
            linea(regla());
            totalEuros(12, true, 16);
            reglaCierre();
            lineaBase();
        } else if (p.dto > 0) {
            linea(regla());
            totalEuros(10, true, 18);
            reglaCierre();
            lineaBase();
        } else {
            const data::BaseCuota iva = desglose();
            linea(blancos(8) + s1 + traducido("Base Imp. :") + importe(iva.base, 34));
            linea(blancos(8) + etiqueta(10, true) + ":" + importe(iva.cuota, 34));
            linea(regla());
            totalEuros(10, true, 18);
        }
    }

    // Base and VAT on one line, after a discount.
    void lineaBase()
    {
        const data::BaseCuota iva = desglose();
        linea(blancos(8) + traducido("Base Imp. :") + importe(iva.base, 8) + blancos(5)
            + etiqueta(10, false) + ":" + importe(iva.cuota, 8));
    }

    void sinIva()
    {
        // Keeps the total before the club amount goes off, because the percentage further down is
        // taken on the lines and not on what the club discount leaves.
        const Importe lineas = p.nTotalPreticket;
        if (!p.dtoClub.isZero()) {
            linea(blancos(20) + "Descuento :" + importe(p.dtoClub, 21));
            p.nTotalPreticket = (p.nTotalPreticket - p.dtoClub).redondea(2);
        }
        if (terminal::cMonedaDpto == QLatin1String("PTA")) {
            linea(blancos(20) + "Subtotal  :" + pesetas(p.nTotalPreticket, 21));
            linea(blancos(20) + etiqueta(14, false) + ":"
                + pesetas(PorFactor(p.nTotalPreticket, p.nFactorIva, 0), 21));
            linea(blancos(20)
                + "Total Pts.:" + pesetas(PorFactor(p.nTotalPreticket, p.nFactorIva + 1, 0), 21));
            return;
        }
        if (terminal::cMonedaDpto != QLatin1String("EUR")
            && terminal::cMonedaDpto != QLatin1String("EUI"))
            return;

        if (p.dto > 0) {
            if (comida == 1 || bebida == 1) {
                // The club discount goes off again, even when it already went above.
                p.nTotalPreticket = (p.nTotalPreticket - p.dtoClub).redondea(2);
            } else {
                // The percentage off the lines, then the club amount, as the charge takes them.
                const Importe pct = Importe::fromDouble(p.dto).valueOr(Importe());
                // For lines of 100.00, a 10 % discount and a club amount of 5.00, the total
                // arrives here as 95.00. That figure is kept in nSubtotalPrevio, the discount is
                // 10.00 and the new total is 85.00. A percentage that cannot be converted counts
                // as zero.
                p.nImporteDto = data::DescuentoTicket(lineas, pct);
                p.nSubtotalPrevio = p.nTotalPreticket;
                p.nTotalPreticket = data::NetoDescontado(lineas, pct, p.dtoClub).redondea(2);
                linea(blancos(20) + "Descuento :" + importe(p.nImporteDto, 21));
            }
        }
        // An invitation ends with its net total: no subtotal, no tax line, and no VAT added to the
        // figure.
        if (p.nTipoPago == data::Invitacion) {
            linea(blancos(20) + traducido("Total Euros.:") + importe(p.nTotalPreticket, 19));
            return;
        }
        if (terminal::Param.lWostrin != QLatin1String("1")) {
            // When the percentage takes everything off, the subtotal shows the amount from before
            // it instead of zero. A 40.00 bill at 100 % prints a subtotal of 40.00, then tax and
            // total of 0.00.
            const Importe subtotal
                = p.dto > 0 && p.nTotalPreticket.isZero() ? p.nSubtotalPrevio : p.nTotalPreticket;
            linea(blancos(20) + "Subtotal  :" + importe(subtotal, 21));
            linea(blancos(20) + etiqueta(10, false) + ":"
                + importe(PorFactor(p.nTotalPreticket, p.nFactorIva), 21));
            linea(blancos(20) + TrabajoTexto::rule(32, '\xC4'));
        }
        // The factor is a bare rate here, hence the 1 added: 50.00 at 0.10 prints 55.00. The
        // product goes straight to the line and nTotalPreticket stays net.
        linea(blancos(20) + traducido("Total Euros.:")
            + campoTotal(PorFactor(p.nTotalPreticket, p.nFactorIva + 1), 19));
    }
};

} // namespace

Status EscribeTotalesPreticket(Preticket &p)
{
    // The first row is read next, so a bill without rows has to fail here, before any field of p
    // changes.
    if (p.lineas.filas.empty())
        return Status::failure(QStringLiteral("La mesa no tiene líneas"));
    const QSqlRecord &f = p.primera();

    // Cleared because only some paths set them; a value left from an earlier run could otherwise
    // reach the subtotal line.
    p.nImporteDto = Importe();
    p.nSubtotalPrevio = Importe();
    p.nFormaPago = f.value(QStringLiteral("Fp0")).toInt();
    auto tipo = data::TipoFormaPago(p.nFormaPago, p.venta.codDpto);
    if (!tipo.ok())
        return Status::failureOf(tipo);
    p.nTipoPago = *tipo;
    // Totales has not run yet, so the amount taken for an invitation is the total before the
    // discounts of this section.
    if (terminal::Param.lInviCoste != QLatin1String("0") && p.nTipoPago == data::Invitacion) {
        p.nImportePago = p.nTotalPreticket;
    } else {
        auto imp0 = Importe::fromVariant(f.value(QStringLiteral("Imp0")), Importe());
        if (!imp0.ok())
            return Status::failureOf(imp0);
        p.nImportePago = *imp0;
    }

    // Percentages and sizes are both obtained before the first line is written, so a failure in
    // either leaves no half-written totals in the job.
    const auto pct = PorcentajesComidaBebida(p.cobro.captionComida, p.cobro.captionBebida);
    if (!pct.ok())
        return Status::failureOf(pct);
    auto t = tamanos();
    if (!t.ok())
        return Status::failureOf(t);

    Totales(p, t->normal, t->grande, pct->comida, pct->bebida).escribe();
    return {};
}

} // namespace kuz::printing::bill
