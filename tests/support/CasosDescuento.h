#pragma once

#include <string>
#include <vector>

namespace kuz::test {

// The amounts a ticket's percentage is tried on: the lines' prices (one unit each), and the
// percentages. 68,50 at 10 % is charged 61,65 where rounding the net lines gave 61,64.
struct CasoDescuento
{
    const char *nombre;
    std::vector<const char *> precios;
};
inline const std::vector<CasoDescuento> &casosDescuento()
{
    static const std::vector<CasoDescuento> casos { { "68,50", { "68.50" } },
        { "33,33", { "33.33" } }, { "0,10 + 0,20", { "0.10", "0.20" } } };
    return casos;
}
inline const std::vector<const char *> kPorcentajesDescuento { "10", "15" };

} // namespace kuz::test
