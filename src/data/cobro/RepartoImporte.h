#pragma once

#include "platform/core/Importe.h"

#include <vector>

namespace kuz::data {

// `total` shared in proportion to `pesos`, in cents, so that the shares add up to it exactly:
// each share is cut down to the cent and the cents left go one each to the shares with the
// largest remainders (the first of equals). A negative total is shared as the opposite of its
// opposite's shares; weights of any sign; every share is 0 when the weights add up to 0.
// `total` is taken at its cents.
std::vector<platform::Importe> RepartoImporte(
    platform::Importe total, const std::vector<platform::Importe> &pesos);

} // namespace kuz::data
