#pragma once

#include "platform/core/Importe.h"

// The figures of one grouped line of the bill, apart from any printer or database: what the
// line adds to the total without VAT, what it costs when the table is invited at cost, and the
// amount it shows after the ticket or club discount. Money is rounded to the cent exactly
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
    platform::Importe neto;  // added to the total without VAT
    platform::Importe coste; // the unit cost shown and summed; only for a line at cost
};

// The line's net base. `factorIva` above 1 means prices include VAT. A line at cost adds its
// cost as it is (never divided by the factor); a zero cost falls back to the unit price for a
// free-price product (VAT included, without lInvitacionSinIva) or always (factor 1 or below,
// then unrounded).
BaseLinea BaseNetaLinea(platform::Importe importe, double unidades, double factorIva,
    bool aCoste, bool invitacionSinIva, const ProductoCoste &producto);

// The discounts in force on the bill and the line's product shares.
struct DescuentoLinea
{
    double dto = 0;               // the ticket's percentage (first row)
    platform::Importe dtoClub;    // the club discount amount (first row)
    double pctComida = 0;         // the charge's food and drink percentages
    double pctBebida = 0;
    double fraccionComida = 0;    // the product's food and drink shares (0 to 1)
    double fraccionBebida = 0;
};

// The amount the line shows after its discount, or 0 when none was formed.
// - `dto` above 0 wins and applies to every line: net of VAT (a factor of 0 counts as 1),
//   less the percentage, VAT put back.
// - Otherwise, with a club discount and a line that takes discounts: the food share less the
//   food percentage; then, with a drink percentage, the amount less the drink discount scaled
//   with VAT (less the food discount too for a product with both shares). A drink percentage
//   on a product without a drink share leaves 0.
platform::Importe ImporteLineaDto(platform::Importe importe, double unidades, double factorIva,
    bool noAplicaDto, const DescuentoLinea &descuento);

// The total a bill prints for lines whose net of VAT is `neto` less `dto` per cent and then the
// club amount `club` (net of VAT), the VAT put on once with the gross-up `factor`: what the charge
// takes (data::TotalDescontado), never the club's VAT rounded apart.
platform::Importe TotalCuentaDescontada(
    platform::Importe neto, double dto, platform::Importe club, double factor);

} // namespace kuz::printing::bill
