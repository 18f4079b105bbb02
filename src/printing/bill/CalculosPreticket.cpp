#include "printing/bill/CalculosPreticket.h"

#include "data/cobro/DescuentoTicket.h"

namespace kuz::printing::bill {

using platform::Importe;

Importe ImporteLinea(Importe importe, double unidades)
{
    return importe.multiplica(unidades, 2);
}

BaseLinea BaseNetaLinea(Importe importe, double unidades, double factorIva, bool aCoste,
    bool invitacionSinIva, const ProductoCoste &producto)
{
    BaseLinea b;
    const bool conIva = factorIva > 1;
    if (!aCoste) {
        b.neto = conIva ? importe.multiplica(unidades).divide(factorIva, 2)
                        : ImporteLinea(importe, unidades);
        return b;
    }
    if (conIva) {
        const bool precioDeVenta
            = !invitacionSinIva && producto.coste.isZero() && producto.precioLibre;
        b.coste = precioDeVenta ? importe : producto.coste;
        b.neto = ImporteLinea(b.coste, unidades);
        return b;
    }
    if (producto.coste.isZero()) {
        b.coste = importe;
        b.neto = importe.multiplica(unidades); // left unrounded, as the totals always had it
        return b;
    }
    b.coste = producto.coste;
    b.neto = ImporteLinea(b.coste, unidades);
    return b;
}

Importe ImporteLineaDto(Importe importe, double unidades, double factorIva, bool noAplicaDto,
    const DescuentoLinea &d)
{
    if (!(d.dto > 0) && d.dtoClub.isZero())
        return {};
    const bool conIva = factorIva > 1;
    if (d.dto > 0) {
        // Without VAT the factor 0 would divide by zero; 1 leaves the amount as it is.
        const double f = factorIva == 0 ? 1 : factorIva;
        const Importe neto = importe.multiplica(unidades).divide(f, 2);
        const Importe descuento = neto.porcentaje(d.dto, 2);
        return (neto - descuento).multiplica(f, 2);
    }
    if (noAplicaDto)
        return {};

    const Importe total = ImporteLinea(importe, unidades);
    Importe resultado;
    Importe descuentoComida;
    if (d.pctComida > 0) {
        const Importe neto = total.multiplica(d.fraccionComida, 2);
        if (!neto.isZero()) {
            descuentoComida = neto.porcentaje(d.pctComida, 2);
            resultado = neto - descuentoComida;
        }
    }
    if (d.pctBebida > 0) {
        const Importe base = conIva ? importe.multiplica(unidades).divide(factorIva, 2) : total;
        const Importe neto = base.multiplica(d.fraccionBebida, 2);
        if (neto.isZero())
            return {};
        const Importe descuento = neto.porcentaje(d.pctBebida, 2);
        const Importe conImpuesto = conIva ? descuento.multiplica(factorIva, 2)
                                           : descuento.multiplica(factorIva + 1, 2);
        // The drink figure is a discount; the line shows its amount after it (and after the
        // food discount when the product has both shares).
        return total - descuentoComida - conImpuesto;
    }
    return resultado;
}

Importe TotalCuentaDescontada(Importe neto, double dto, Importe club, double factor)
{
    const Importe pct = Importe::fromDouble(dto).valueOr(Importe());
    return data::TotalDescontado(neto, pct, club, factor);
}

} // namespace kuz::printing::bill
