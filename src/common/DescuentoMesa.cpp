#include "common/DescuentoMesa.h"

#include "data/lookups/Productos.h"
#include "platform/core/Fraccion.h"

namespace kuz::common {

using platform::Fraccion;
using platform::Importe;
using platform::Result;

namespace {

// Summed exactly; only the parts the rule rounds are rounded, and the sum once to four places.
platform::Result<Importe> base(const std::vector<data::LineaCobro> &lineas, double figuraIva,
    double dto, data::ParteProducto parte, bool redondeaParte)
{
    const Fraccion cien(qint64(100));
    const Fraccion k = (cien - Fraccion::deReal(dto)) / cien;
    const bool conIva = figuraIva > 1;
    Fraccion suma;
    for (const data::LineaCobro &l : lineas) {
        if (l.noAplicaDto)
            continue;
        const QVariant &por = parte == data::ParteProducto::Comida ? l.porComida : l.porBebida;
        const auto fraccion = data::FraccionDeParte(parte, l.tipo, por);
        if (!fraccion.ok())
            return platform::Result<Importe>::failureOf(fraccion);
        Fraccion a = Fraccion(l.importe) * Fraccion::deReal(l.unidades);
        if (conIva)
            a = a / Fraccion::deReal(figuraIva);
        const Fraccion p = a * k * Fraccion::deReal(*fraccion);
        suma = suma + (redondeaParte ? Fraccion(p.redondea(2)) : p);
    }
    return suma.redondea(Importe::kDecimales);
}

} // namespace

platform::Result<Importe> BaseComidaDescuento(
    const std::vector<data::LineaCobro> &lineas, double figuraIva, double dto)
{
    return base(lineas, figuraIva, dto, data::ParteProducto::Comida, false);
}

platform::Result<Importe> BaseBebidaDescuento(
    const std::vector<data::LineaCobro> &lineas, double figuraIva, double dto)
{
    return base(lineas, figuraIva, dto, data::ParteProducto::Bebida, true);
}

std::optional<Importe> ImporteClub(
    double pctComida, double pctBebida, Importe baseComida, Importe baseBebida)
{
    if (pctComida <= 0 && pctBebida <= 0)
        return std::nullopt;
    const Fraccion cien(qint64(100));
    const auto parte = [&](double pct, Importe b) {
        return pct > 0 ? (Fraccion::deReal(pct) / cien * Fraccion(b)).redondea(2) : Importe();
    };
    return parte(pctComida, baseComida) + parte(pctBebida, baseBebida);
}

} // namespace kuz::common
