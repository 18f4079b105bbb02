#pragma once

#include "platform/core/Fraccion.h"
#include "platform/core/Importe.h"

#include <vector>

// A ticket's percentage discount, worked out once on the total it applies to and shared over
// the lines, so that the lines and the total agree to the cent.
namespace kuz::data {

// `pct` per cent of `total`, to cents, halves away from zero.
platform::Importe DescuentoTicket(platform::Importe total, platform::Importe pct);

// The lines' amounts after `descuento` is shared over the lines where `aplica` holds, in
// proportion to their amounts: each share is cut to cents and the cents left go one each to the
// lines with the largest remainders (the first of equals), so the lines add up to their sum less
// `descuento` exactly. A line outside `aplica`, and every line when those add up to 0, keeps its
// amount.
std::vector<platform::Importe> RepartoDescuento(const std::vector<platform::Importe> &lineas,
    const std::vector<bool> &aplica, platform::Importe descuento);

// The lines' amounts after `pct` per cent of the sum of those where `aplica` holds
// (DescuentoTicket, then RepartoDescuento).
std::vector<platform::Importe> LineasConDescuento(const std::vector<platform::Importe> &lineas,
    const std::vector<bool> &aplica, platform::Importe pct);

// What of a club amount `club` comes off the food and what off the drink: with a food and a
// drink percentage the food's own share `socioComida` (its percentage of the food), no more
// than the amount, and the rest off the drink; the drink alone without a food percentage; the
// food alone without a drink percentage (the club and board-plan amounts are shares of the food).
struct PartesClub
{
    platform::Importe comida, bebida;
};
PartesClub PartesDeClub(platform::Importe club, platform::Importe pctComida,
    platform::Importe pctBebida, platform::Importe socioComida);

// The base of one kind (food, drink or other) over the lines that count for it: each line's
// amount as booked `importes`, net of VAT where `factor` above 1 says prices hold it, times what
// `pct` per cent leaves and its share of the kind `fracciones` (0 to 1), to the cent; the sum to
// four places. The member discount's percentages are taken of it.
platform::Importe BaseDeParte(const std::vector<platform::Importe> &importes,
    const std::vector<double> &fracciones, platform::Importe pct, double factor);

// The lines' amounts `lineas` (after the percentage) less `quita`, what the club amount takes
// off them as the total charges it: `quita` is shared in proportion to the food and drink parts
// `partes`, then each share over the lines where `aplica` holds in proportion to what they hold
// of the kind (`comida`, `bebida`, 0 to 1), to the cent (RepartoImporte). A kind no such line
// holds comes off them by their amounts; when no line takes discounts, off every line, so that
// the lines always add up to what was charged for them.
std::vector<platform::Importe> LineasConClub(const std::vector<platform::Importe> &lineas,
    const std::vector<bool> &aplica, const std::vector<double> &comida,
    const std::vector<double> &bebida, platform::Importe quita, const PartesClub &partes);

// One line of a ticket as its discounts are shared over it: its amount as booked (price times
// units, unrounded), whether it takes discounts, and what it holds of food and of drink (0 to 1,
// FraccionDeParte).
struct LineaDescuento
{
    platform::Importe importe;
    bool aplica = true;
    double comida = 0;
    double bebida = 0;
};

// The club amount `club` parted into food and drink over `lineas` (PartesDeClub): with a food
// and a drink percentage the food part is the member's food percentage `pctComida` of the food
// base of the lines that take discounts (BaseDeParte after `pct` per cent, net of VAT where
// `factor` above 1 says prices hold it), to the cent.
PartesClub PartesClubLineas(const std::vector<LineaDescuento> &lineas, platform::Importe pct,
    platform::Importe club, platform::Importe pctComida, platform::Importe pctBebida,
    double factor);

// What a ticket's lines come to after its discounts, and the total they add up to: what the
// charge takes and stores for them and every bill prints. The percentage `pct` is shared over
// the lines that take it, each line's amount to the cent (LineasConDescuento); then the club
// amount's parts `partes` come off as the total charges them (NetoDescontadoExacto over the
// lines net of VAT, to the cent line by line where `factor` above 1 says prices hold VAT, the
// VAT put on once), shared by kind (LineasConClub).
struct CuentaDescontada
{
    std::vector<platform::Importe> lineas;
    platform::Importe total;
};
CuentaDescontada CuentaConDescuentos(const std::vector<LineaDescuento> &lineas,
    platform::Importe pct, const PartesClub &partes, double factor);

// The one reckoning of a ticket's discounts: what the lines that take them come to, net of VAT,
// after the percentage `pct` of `neto`, to the cent, and then the club amount `club` off what is
// left. The club amount (member, club or board plan) is worked out on the lines after the
// percentage, so the percentage never cuts it again. Without a percentage the club comes off
// alone and what is left is taken as `pct` says (a surcharge below 0), unrounded; the VAT goes
// on once, after. The charge and every printed bill take a ticket's discounts from here.
platform::Fraccion NetoDescontadoExacto(
    platform::Fraccion neto, platform::Importe pct, platform::Importe club);
// The same to the cent.
platform::Importe NetoDescontado(
    platform::Importe neto, platform::Importe pct, platform::Importe club);
// What a ticket charges for lines whose net of VAT is `neto` after its discounts
// (NetoDescontado), the VAT put on once with the gross-up `factor` (1.10 for 10 % included), to
// the cent: the total its bill prints and its charge takes.
platform::Importe TotalDescontado(
    platform::Importe neto, platform::Importe pct, platform::Importe club, double factor);

} // namespace kuz::data
