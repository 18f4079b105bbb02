#pragma once

#include "platform/core/Importe.h"

// The figures of one grouped line of the bill, apart from any printer or database: what the
// line adds to the total without VAT and what it costs when the table is invited at cost, and the
// total a bill prints after its discounts. Money is rounded to the cent exactly
// where the bill rounds it (a "0.00" format read back), once.
namespace kuz::printing::bill {

// Importe × quantity, rounded to the cent.
platform::Importe ImporteLinea(platform::Importe importe, double unidades);

// What the catalogue says of the line's product, for a line invited at cost.
struct ProductoCoste
{
    platform::Importe coste; // CosteCopaProducto
    bool precioLibre = false;
};

struct BaseLinea
{
    platform::Importe neto; // added to the total without VAT
    platform::Importe coste; // the unit cost shown and summed; only for a line at cost
};

// The line's net base. `factorIva` above 1 means prices include VAT. A line at cost adds its
// cost as it is (never divided by the factor); a zero cost falls back to the unit price for a
// free-price product (VAT included, without lInvitacionSinIva) or always (factor 1 or below,
// then unrounded).
BaseLinea BaseNetaLinea(platform::Importe importe, double unidades, double factorIva, bool aCoste,
    bool invitacionSinIva, const ProductoCoste &producto);

// The total a bill prints for lines whose net of VAT is `neto` less `dto` per cent and then the
// club amount `club` (net of VAT), the VAT put on once with the gross-up `factor`: what the charge
// takes (data::TotalDescontado), never the club's VAT rounded apart.
platform::Importe TotalCuentaDescontada(
    platform::Importe neto, double dto, platform::Importe club, double factor);

} // namespace kuz::printing::bill
