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
