/*
 * Sums a table's lines, shares out a discount, splits VAT out of an amount and converts totals to
 * and from text, keeping no state between calls.
 */
#include "data/tira/Totales.h"

namespace kuz::data {

using platform::Importe;

BaseCuota DesglosaIva(Importe total, double factor)
{
    // Written as a negation so that a NaN factor also stops here instead of reaching the division.
    if (!(factor > 0))
        return { total, Importe() };
    const Importe base = total.divide(factor, 2);
    // Subtracted, never rounded on its own: 10.00 at 1.10 gives 9.09 and 0.91.
    return { base, total - base };
}

QString textoTotal(Importe importe)
{
    return importe.toString(2, true);
}

Importe totalDeTexto(const QString &texto)
{
    QString t = texto.trimmed();
    // Dots are taken as thousands marks, so decimals need the comma: "1.234,50" becomes "1234,50",
    // but "12.50" would become 1250.
    t.remove(u'.');
    return Importe::fromText(t).valueOr(Importe());
}

TotalesMesa TotalesLineas(const std::vector<LineaImporte> &lineas, double figuraIva, bool enteros)
{
    TotalesMesa t;
    for (const LineaImporte &l : lineas)
        t.total += l.importe.multiplica(l.unidades);
    t.textoTotal = textoTotal(t.total);
    if (figuraIva > 1) {
        t.totalIva = t.total;
        t.textoTotalIva = t.textoTotal;
    } else {
        t.totalIva = t.total + t.total.multiplica(figuraIva);
        t.textoTotalIva = enteros ? t.totalIva.toString(0) : textoTotal(t.totalIva);
    }
    return t;
}

Importe DescuentoDeParte(Importe descuento, Importe parte, Importe total)
{
    if (total.isZero())
        return Importe();
    return descuento.multiplica(parte.toDouble()).divide(total.toDouble(), 2);
}

} // namespace kuz::data
