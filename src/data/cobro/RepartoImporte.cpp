/*
 * Shares amounts to the cent without losing or inventing any. RepartoImporte is the base: it
 * rounds the shares down and hands out the leftover cents by largest remainder. RepartoApuntes
 * applies it first to the whole document and then posting by posting, subtracting what each one
 * takes from a running remainder, so rows and columns both add up. RestaDeApuntes works apart from
 * them and only lowers a list of amounts.
 */
#include "data/cobro/RepartoImporte.h"

#include <algorithm>

namespace kuz::data {

using platform::Importe;

namespace {

constexpr qint64 kCentimo = Importe::kEscala / 100;

} // namespace

std::vector<Importe> RepartoImporte(Importe total, const std::vector<Importe> &pesos)
{
    std::vector<Importe> out(pesos.size());
    // A negative amount is shared as its opposite: a credit note mirrors its charge.
    if (total < Importe()) {
        // The recursion goes one level deep, since the opposite of a negative total is positive.
        out = RepartoImporte(-total, pesos);
        for (Importe &p : out)
            p = -p;
        return out;
    }
    // 128 bits, because cents multiplied by units may not fit in 64.
    __int128 base = 0;
    for (Importe p : pesos)
        base += p.units();
    const __int128 centimos = total.redondea(2).units() / kCentimo;
    // Also keeps a zero sum of weights, or an empty list, away from the division below.
    if (base == 0 || centimos == 0)
        return out;
    // Moving the sign of a negative sum to the numerator keeps the divisor positive, so the
    // remainders can be compared.
    const __int128 signo = base < 0 ? -1 : 1;
    const __int128 divisor = base * signo;
    // Each share in cents, rounded down, and what the cut left over the divisor (0 to divisor).
    std::vector<__int128> parte(pesos.size()), resto(pesos.size());
    __int128 repartido = 0;
    for (size_t i = 0; i < pesos.size(); ++i) {
        const __int128 exacto = centimos * pesos[i].units() * signo;
        // C++ division truncates towards zero, so a negative inexact quotient goes one lower: -7
        // over 3 gives -2, corrected to -3 with remainder 2.
        __int128 q = exacto / divisor;
        if (exacto % divisor != 0 && exacto < 0)
            --q;
        parte[i] = q;
        resto[i] = exacto - q * divisor;
        repartido += q;
    }
    std::vector<size_t> orden(pesos.size());
    for (size_t i = 0; i < orden.size(); ++i)
        orden[i] = i;
    // The sort must be stable for equal remainders to favour the earlier share.
    std::stable_sort(
        orden.begin(), orden.end(), [&](size_t a, size_t b) { return resto[a] > resto[b]; });
    // The cuts leave fewer cents than there are shares.
    const size_t falta = size_t(centimos - repartido);
    for (size_t k = 0; k < falta && k < orden.size(); ++k)
        ++parte[orden[k]];
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = Importe::fromUnits(qint64(parte[i]) * kCentimo);
    return out;
}

std::vector<PartesDeApunte> RepartoApuntes(
    const std::vector<Importe> &importes, const PartesDeApunte &partes)
{
    std::vector<PartesDeApunte> out(importes.size());
    std::vector<Importe> pesos { partes[0], partes[1], partes[2] };
    if ((partes[0] + partes[1] + partes[2]).isZero())
        pesos = { Importe(), Importe(), Importe::fromUnits(Importe::kEscala) };
    Importe suma;
    // Zero slots at the end post nothing, so the remainder has to go to the last posting with an
    // amount.
    size_t ultimo = importes.size();
    for (size_t i = 0; i < importes.size(); ++i) {
        suma += importes[i].redondea(2);
        if (!importes[i].redondea(2).isZero())
            ultimo = i;
    }
    std::vector<Importe> resto = RepartoImporte(suma, pesos);
    for (size_t i = 0; i < importes.size(); ++i) {
        const Importe a = importes[i].redondea(2);
        if (a.isZero())
            continue;
        std::vector<Importe> p = resto;
        // `resto` adds up to the postings still to come, so the last one takes it whole. With
        // kinds 5, 3 and 2 and postings of 6.00 and 4.00, the first takes 3.00, 1.80 and 1.20, the
        // second the 2.00, 1.20 and 0.80 left. With 5.00, -3.00 and 3.00, nothing is left after
        // the first, and the second falls back to `pesos`.
        if (i != ultimo) {
            p = RepartoImporte(a, resto);
            // What is left holds nothing to share (amounts of both signs): the parts' own
            // proportions.
            if (p[0] + p[1] + p[2] != a)
                p = RepartoImporte(a, pesos);
        }
        for (size_t k = 0; k < 3; ++k) {
            out[i][k] = p[k];
            resto[k] -= p[k];
        }
    }
    return out;
}

std::vector<Importe> RestaDeApuntes(std::vector<Importe> importes, Importe hecho)
{
    for (Importe &a : importes) {
        if (hecho <= Importe() || a <= Importe())
            continue;
        // Postings of 6.00 and 4.00 less 7.00 end as 0.00 and 3.00.
        const Importe quita = hecho < a ? hecho : a;
        a -= quita;
        hecho -= quita;
    }
    return importes;
}

} // namespace kuz::data
