/*
 * Works out what one grouped line adds to the total without VAT, and its unit cost when the table
 * is invited at cost. The discounted total of the whole bill is left to the charge's own function,
 * so both give the same figure.
 */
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
        // The product is divided before it is rounded to the cent: 3 x 1.10 over 1.1 is 3.00.
        b.neto = conIva ? importe.multiplica(unidades).divide(factorIva, 2)
                        : ImporteLinea(importe, unidades);
        return b;
    }
    if (conIva) {
        // A zero cost that misses any of these conditions stays zero, and the line adds nothing.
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

Importe TotalCuentaDescontada(Importe neto, double dto, Importe club, double factor)
{
    // A percentage that does not convert counts as 0.
    const Importe pct = Importe::fromDouble(dto).valueOr(Importe());
    return data::TotalDescontado(neto, pct, club, factor);
}

} // namespace kuz::printing::bill
