#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QString>

// The money of the bill's totals and payments: exact amounts times or over the VAT factor,
// rounded once where the bill rounds, never through a summed double.
namespace kuz::printing::bill {

// `x` times `factor`, rounded half away from zero to `decimales` (0 to 4) places in one step.
// The factor counts as its shortest decimal text, so 1.1 is eleven tenths exactly.
platform::Importe PorFactor(platform::Importe x, double factor, int decimales = 2);
// `x` over `factor`, rounded the same way; a factor of 0 leaves `x` as it is.
platform::Importe EntreFactor(platform::Importe x, double factor, int decimales = 2);
// `pct` per cent of `x`, rounded to 2 places.
platform::Importe ImporteDescuento(platform::Importe x, double pct);
// The total with VAT of a net amount less a discount: (neto - descuento) x factor, to 2 places.
platform::Importe TotalConIva(platform::Importe neto, platform::Importe descuento, double factor);

// Euros in pesetas at the site's rate `cambio` (pesetas per euro), whole pesetas, and pesetas
// in euros, to the cent: the one conversion of the second currency, rounded once.
platform::Importe EnPesetas(platform::Importe euros, double cambio);
platform::Importe EnEuros(platform::Importe pesetas, double cambio);
// A payment less the ticket's `dto` per cent taken to the cent once, as the charge takes it off
// the lines (data::DescuentoTicket).
platform::Importe PagoDescontado(platform::Importe pago, double dto);

// A payment slot's net amount as the bill prints it. VAT included (factor above 1): times the
// factor, then one cent up or down when that lands one cent from the bill total. VAT added on
// top: times (factor + 1). An invitation under VAT included stays net.
platform::Importe ImporteSlotConIva(platform::Importe neto, double factor, platform::Importe total);
platform::Importe ImporteSlotSinIva(platform::Importe neto, double factor);
// The one-cent adjustment: `pago` raised or lowered by a cent when the total is exactly one
// cent away from it, else as it is.
platform::Importe AjusteCentimo(platform::Importe total, platform::Importe pago);

// The tax label: the tax name, the rate and "%"; the rate as a plain number ("10", "7,5") or
// with two decimals ("10,00").
QString EtiquetaImpuesto(const QString &impuesto, double tasa, bool conDecimales);
// The VAT rate of a factor: (factor - 1) x 100 with VAT included, factor x 100 added on top.
double TasaIva(double factor, bool incluido);

// A discount percentage as the charging dialog shows it, as a number; a text that is none
// stops the bill.
platform::Result<double> PorcentajeCobro(const QString &caption);
// The food and drink discount percentages the charging dialog shows (captions `comida` and
// `bebida`), each through PorcentajeCobro.
struct PorcentajesCobro
{
    double comida = 0;
    double bebida = 0;
};
platform::Result<PorcentajesCobro> PorcentajesComidaBebida(
    const QString &comida, const QString &bebida);

} // namespace kuz::printing::bill
