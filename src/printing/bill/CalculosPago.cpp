/*
 * Does the bill's money arithmetic in whole numbers: a double factor becomes an exact fraction,
 * the amount's units are multiplied by it in 128-bit integers, and one division rounds the result.
 * PorFactor and EntreFactor carry that path; VAT totals, peseta conversions and payment slots are
 * short calls on them. Nothing is kept between calls. The last functions write the tax label and
 * read the percentages typed in the charging dialog.
 */
#include "printing/bill/CalculosPago.h"

#include "common/Numeros.h"
#include "data/cobro/DescuentoTicket.h"
#include "printing/TrabajoTexto.h"

#include <QLocale>

namespace kuz::printing::bill {

using platform::Importe;
using platform::Result;

namespace {

// A factor as the fraction its shortest decimal text writes: numerador / 10^decimales.
struct Fraccion
{
    __int128 numerador = 0;
    __int128 denominador = 1;
};

Fraccion fraccion(double valor)
{
    // The 'f' format never writes an exponent, whose letter and sign the digit loop below would
    // take for digits.
    QString t = QString::number(valor, 'f', QLocale::FloatingPointShortest);
    Fraccion f;
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    for (QChar c : t) {
        if (c == u'.')
            continue;
        f.numerador = f.numerador * 10 + (c.unicode() - u'0');
    }
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0)
        for (qsizetype i = punto + 1; i < t.size(); ++i)
            f.denominador *= 10;
    if (negativo)
        f.numerador = -f.numerador;
    return f;
}

__int128 potencia10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// a / b rounded half away from zero (b > 0).
__int128 divideRedondeando(__int128 a, __int128 b)
{
    // Integer division cuts towards zero, so half of b is added to the absolute value first.
    // Doubling both sides keeps that half exact for an odd b: 25 / 10 is (50 + 10) / 20 = 3, and
    // -25 / 10 gives -3.
    const __int128 absA = a < 0 ? -a : a;
    const __int128 q = (absA * 2 + b) / (b * 2);
    return a < 0 ? -q : q;
}

// Takes a count of steps of the last place kept: at 2 decimals, 1106 steps are 110600 units, that
// is 11.06.
Importe deUnidades(__int128 unidadesRedondeadas, int decimales)
{
    return Importe::fromUnits(
        qint64(unidadesRedondeadas * potencia10(Importe::kDecimales - decimales)));
}

} // namespace

// 10.05 x 1.1 to 2 places: 100500 x 11 = 1105500 over 10 x 100 gives 1105.5, rounded to 1106, so
// 11.06.
Importe PorFactor(Importe x, double factor, int decimales)
{
    decimales = qBound(0, decimales, Importe::kDecimales);
    const Fraccion f = fraccion(factor);
    // units x factor, in steps of 10^(4 - decimales) units.
    const __int128 num = __int128(x.units()) * f.numerador;
    const __int128 den = f.denominador * potencia10(Importe::kDecimales - decimales);
    return deUnidades(divideRedondeando(num, den), decimales);
}

Importe EntreFactor(Importe x, double factor, int decimales)
{
    decimales = qBound(0, decimales, Importe::kDecimales);
    Fraccion f = fraccion(factor);
    // Nothing to divide by: the amount goes back unrounded, whatever `decimales` asks.
    if (f.numerador == 0)
        return x;
    // divideRedondeando needs a positive divisor, so the sign moves to the amount.
    if (f.numerador < 0) {
        f.numerador = -f.numerador;
        x = -x;
    }
    const __int128 num = __int128(x.units()) * f.denominador;
    const __int128 den = f.numerador * potencia10(Importe::kDecimales - decimales);
    return deUnidades(divideRedondeando(num, den), decimales);
}

Importe ImporteDescuento(Importe x, double pct)
{
    // pct / 100 keeps its decimal text: 12.5 gives 0.125.
    const Fraccion f = fraccion(pct);
    const __int128 num = __int128(x.units()) * f.numerador;
    const __int128 den = f.denominador * 100 * potencia10(Importe::kDecimales - 2);
    return deUnidades(divideRedondeando(num, den), 2);
}

Importe TotalConIva(Importe neto, Importe descuento, double factor)
{
    return PorFactor(neto - descuento, factor);
}

Importe EnPesetas(Importe euros, double cambio)
{
    return PorFactor(euros, cambio, 0);
}

// Whole pesetas do not always lead back to the same cents. A rate of 0 returns the peseta figure
// itself, through EntreFactor.
Importe EnEuros(Importe pesetas, double cambio)
{
    return EntreFactor(pesetas, cambio, 2);
}

Importe PagoDescontado(Importe pago, double dto)
{
    return pago - data::DescuentoTicket(pago, Importe::fromDouble(dto).valueOr(Importe()));
}

Importe AjusteCentimo(Importe total, Importe pago)
{
    const Importe centimo = Importe::fromUnits(Importe::kEscala / 100);
    // Rounded before comparing, so decimals below the cent do not hide a one-cent gap. Total 20.00
    // against 19.99 gives 20.00; against 19.98 the payment stays.
    const Importe diferencia = (total - pago).redondea(2);
    if (diferencia == centimo)
        return pago + centimo;
    if (diferencia == -centimo)
        return pago - centimo;
    return pago;
}

// With 18.17 net, factor 1.1 and a total of 20.00, the product 19.987 rounds to 19.99 and the
// adjustment lifts it to 20.00.
Importe ImporteSlotConIva(Importe neto, double factor, Importe total)
{
    return AjusteCentimo(total, PorFactor(neto, factor));
}

// `factor` is the bare rate here: 0.1 multiplies by 1.1.
Importe ImporteSlotSinIva(Importe neto, double factor)
{
    return PorFactor(neto, factor + 1);
}

double TasaIva(double factor, bool incluido)
{
    return incluido ? (factor - 1) * 100 : factor * 100;
}

QString EtiquetaImpuesto(const QString &impuesto, double tasa, bool conDecimales)
{
    // A general number: at most 12 significant digits, so (1.07 - 1) x 100 writes 7, not
    // 7,00000000000001.
    QString t = conDecimales ? FormatoMascara(tasa, QStringLiteral("0.00"))
                             : QString::number(tasa, 'g', 12).replace(u'.', u',');
    return impuesto + t + u'%';
}

Result<double> PorcentajeCobro(const QString &caption)
{
    const auto n = common::NumeroTecleado(caption.trimmed());
    if (!n)
        return Result<double>::failure(
            QStringLiteral("El descuento «%1» del cobro no es un número").arg(caption));
    return *n;
}

Result<PorcentajesCobro> PorcentajesComidaBebida(const QString &comida, const QString &bebida)
{
    using R = Result<PorcentajesCobro>;
    const auto c = PorcentajeCobro(comida);
    if (!c.ok())
        return R::failureOf(c);
    const auto b = PorcentajeCobro(bebida);
    if (!b.ok())
        return R::failureOf(b);
    return PorcentajesCobro { *c, *b };
}

} // namespace kuz::printing::bill
