#pragma once

#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"

#include <array>
#include <optional>
#include <vector>

namespace kuz::data {

// The bases of a ticket's payment slots: the base of what they paid less the tips (DesglosaIva
// over `factor`, 1 + the rate, rounded once) shared over what each slot paid less the tips it
// carries, to the cent (RepartoImporte), so that the slots' bases add up to the ticket's base.
// `conIva` is each slot as paid, the tips `tips` inside slot `slotTips` (-1: none). A slot's base
// leaves its tips out: they carry no VAT, and a slot stored net of VAT holds them untaxed on top.
// A divided table's part (`parte`) charged its share has that share of the table's base
// (DesglosaIvaDocumento).
std::vector<platform::Importe> BasesDeSlots(const std::vector<platform::Importe> &conIva,
    int slotTips, platform::Importe tips, double factor,
    const std::optional<ParteCobro> &parte = std::nullopt);

// The slot of `imp` (each slot as paid) that carries a document's tip `propina`: the one the
// charge marked (`fpTips`, FpTips), as the listings, the X and the Z count it; a document stored
// without that mark, the first slot of the tip's amount, else the first slot. One slot only, so
// that each tip is counted once.
size_t SlotPropina(
    int fpTips, const std::array<platform::Importe, 5> &imp, platform::Importe propina);

} // namespace kuz::data
