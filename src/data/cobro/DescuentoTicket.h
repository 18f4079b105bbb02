#pragma once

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

} // namespace kuz::data
