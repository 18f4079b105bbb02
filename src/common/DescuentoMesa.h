#pragma once

#include "data/cobro/DesgloseCobro.h"
#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <optional>
#include <vector>

// The club discount of an open table from its food and drink percentages: the bases it applies
// to, valued from the table's lines, and the amount.
namespace kuz::common {

// The food and drink bases of `lineas`. Each line counts its price times its units, net of VAT
// when the department's VAT figure `figuraIva` (DevuelveIva without the flag) is above 1 (prices
// with VAT), less the table discount `dto` per cent; a line left out of discounts counts
// nothing, and a line's share follows its product's type (FraccionComida, FraccionBebida).
// The food base adds the shares as they come (four decimals); the drink base rounds each share
// to cents before adding it. A mixed product without its percentage fails.
platform::Result<platform::Importe> BaseComidaDescuento(
    const std::vector<data::LineaCobro> &lineas, double figuraIva, double dto);
platform::Result<platform::Importe> BaseBebidaDescuento(
    const std::vector<data::LineaCobro> &lineas, double figuraIva, double dto);

// The club amount: `pctComida` per cent of the food base plus `pctBebida` per cent of the drink
// base, each part rounded to cents half away from zero; a percentage not above 0 adds no part,
// and with neither above 0 there is no amount (the one in place stays).
std::optional<platform::Importe> ImporteClub(
    double pctComida, double pctBebida, platform::Importe baseComida, platform::Importe baseBebida);

} // namespace kuz::common
