#pragma once

#include "platform/core/Importe.h"

#include <QString>

#include <vector>

// The two totals of a table as the sales screen shows them.
namespace kuz::data {

struct LineaImporte
{
    double unidades = 0;
    platform::Importe importe; // the price of one unit
};

struct TotalesMesa
{
    platform::Importe total;
    platform::Importe totalIva;
    QString textoTotal; // "#,###,##0.00"
    QString textoTotalIva; // the same, or "#0" with the whole-unit format
};

// The lines' units times price, summed exactly, every line counting whatever its kind. The
// department's VAT figure `figuraIva` (DevuelveIva with the flag off) decides the second total:
// above 1 the prices include VAT and it equals the first; otherwise it is the first plus that
// rate, written in whole units when `enteros` (lFormatoImpHestrava on).
TotalesMesa TotalesLineas(const std::vector<LineaImporte> &lineas, double figuraIva, bool enteros);

// A VAT-inclusive total of one VAT band as its base and its VAT: the base is the total over the
// factor (1 + rate, 1.10 for 10 %) rounded once to the cent, half away from zero, and the VAT is
// what is left, so the two always add up to the total and every document of the band shows the
// same pair, however its lines were rounded. A factor of 0 or below leaves the whole total as
// the base.
struct BaseCuota
{
    platform::Importe base;
    platform::Importe cuota;
};
BaseCuota DesglosaIva(platform::Importe total, double factor);

// An amount as the totals show it: "1.234,50".
QString textoTotal(platform::Importe importe);
// A total as the screen shows it read back ("1.234,50", or "110" in whole units); an unreadable
// text counts as 0.
platform::Importe totalDeTexto(const QString &texto);

// A part's share of a split table's discount, as its bill prints it: r2(descuento x parte /
// total), 0 when the total is 0.
platform::Importe DescuentoDeParte(
    platform::Importe descuento, platform::Importe parte, platform::Importe total);

} // namespace kuz::data
