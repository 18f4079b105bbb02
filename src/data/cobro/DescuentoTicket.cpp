#include "data/cobro/DescuentoTicket.h"

#include <algorithm>

namespace kuz::data {

using platform::Importe;

namespace {

constexpr qint64 kCentimo = Importe::kEscala / 100;

// Rounded down (towards minus infinity), whatever the signs.
__int128 suelo(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    const __int128 q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

} // namespace

Importe DescuentoTicket(Importe total, Importe pct)
{
    return total.porcentaje(pct).redondea(2);
}

std::vector<Importe> RepartoDescuento(
    const std::vector<Importe> &lineas, const std::vector<bool> &aplica, Importe descuento)
{
    std::vector<Importe> out = lineas;
    __int128 base = 0;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            base += lineas[i].units();
    const __int128 centimos = descuento.units() / kCentimo;
    if (base == 0 || centimos == 0)
        return out;
    // Each share in cents, cut down, and what the cut left, over `base`.
    std::vector<__int128> parte(lineas.size(), 0), resto(lineas.size(), 0);
    __int128 repartido = 0;
    for (size_t i = 0; i < lineas.size(); ++i) {
        if (!aplica.at(i))
            continue;
        const __int128 exacto = centimos * lineas[i].units();
        parte[i] = suelo(exacto, base);
        resto[i] = base > 0 ? exacto - parte[i] * base : parte[i] * base - exacto;
        repartido += parte[i];
    }
    std::vector<size_t> orden;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            orden.push_back(i);
    std::stable_sort(
        orden.begin(), orden.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
    // The cuts leave fewer cents than there are lines.
    const size_t falta = size_t(centimos - repartido);
    for (size_t k = 0; k < falta && k < orden.size(); ++k)
        parte[orden[k]] += 1;
    for (size_t i = 0; i < lineas.size(); ++i)
        out[i] = lineas[i] - Importe::fromUnits(qint64(parte[i]) * kCentimo);
    return out;
}

std::vector<Importe> LineasConDescuento(
    const std::vector<Importe> &lineas, const std::vector<bool> &aplica, Importe pct)
{
    Importe base;
    for (size_t i = 0; i < lineas.size(); ++i)
        if (aplica.at(i))
            base += lineas[i];
    return RepartoDescuento(lineas, aplica, DescuentoTicket(base, pct));
}

} // namespace kuz::data
