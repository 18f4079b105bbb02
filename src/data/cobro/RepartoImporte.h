#pragma once

#include "platform/core/Importe.h"

#include <array>
#include <vector>

namespace kuz::data {

// `total` shared in proportion to `pesos`, in cents, so that the shares add up to it exactly:
// each share is cut down to the cent and the cents left go one each to the shares with the
// largest remainders (the first of equals). A negative total is shared as the opposite of its
// opposite's shares; weights of any sign; every share is 0 when the weights add up to 0.
// `total` is taken at its cents.
std::vector<platform::Importe> RepartoImporte(
    platform::Importe total, const std::vector<platform::Importe> &pesos);

// Food, drink and other of one posting.
using PartesDeApunte = std::array<platform::Importe, 3>;

// The food, drink and other of each posting of one document (`importes`, each at its cents; 0
// for a slot that posts nothing), in the proportions of the document's own `partes`: each
// posting's parts add up to its amount, and the postings' parts, kind by kind, to the document's
// parts taken at what the postings add up to (the parts themselves when both add up alike). The
// document's parts are shared first; each posting in turn takes its amount of what is left of
// them, the last one all that is left. Parts that add up to 0 put every amount into other.
std::vector<PartesDeApunte> RepartoApuntes(
    const std::vector<platform::Importe> &importes, const PartesDeApunte &partes);

// The postings' `importes` less `hecho`, what the document already posted on its own (its
// grouped lines): taken off the first posting, then each next one as far as it goes, none below
// 0, so that the postings add up to what is left of the document.
std::vector<platform::Importe> RestaDeApuntes(
    std::vector<platform::Importe> importes, platform::Importe hecho);

} // namespace kuz::data
