#include "data/cobro/RepartoDivision.h"

#include <algorithm>

namespace kuz::data {

using platform::Importe;

namespace {

// `total` shared as RepartoImporte shares it, to whole units instead of cents.
std::vector<Importe> repartoEntero(Importe total, const std::vector<Importe> &pesos)
{
    std::vector<Importe> r
        = RepartoImporte(Importe::fromUnits(total.redondea(0).units() / 100), pesos);
    for (Importe &p : r)
        p = p * 100;
    return r;
}

} // namespace

std::vector<ParteDivision> RepartoDivision(Importe cobro, Importe base, Importe descuento,
    const PartesDeApunte &lineas, int partes, bool enteros)
{
    std::vector<ParteDivision> out(size_t(std::max(partes, 0)));
    if (out.empty())
        return out;
    const std::vector<Importe> iguales(out.size(), Importe::fromUnits(Importe::kEscala));
    const std::vector<Importe> totales
        = enteros ? repartoEntero(cobro, iguales) : RepartoImporte(cobro, iguales);
    const std::vector<Importe> bases = RepartoImporte(base, totales);
    const std::vector<Importe> descuentos = RepartoImporte(descuento, totales);
    const std::vector<PartesDeApunte> clases = RepartoApuntes(totales, lineas);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = { totales[i], bases[i], descuentos[i], clases[i] };
    return out;
}

BaseCuota DesglosaIvaDocumento(
    Importe gravado, double factor, const std::optional<ParteCobro> &parte)
{
    if (parte && factor > 0 && gravado.redondea(2) == parte->total())
        return { parte->base, parte->total() - parte->base };
    return DesglosaIva(gravado, factor);
}

} // namespace kuz::data
