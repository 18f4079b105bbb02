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
    std::vector<bool> exentas = {}; // the lines that take no discount (NoAplicaDto)

    bool exenta(size_t i) const { return i < exentas.size() && exentas[i]; }
};
inline const std::vector<CasoDescuento> &casosDescuento()
{
    static const std::vector<CasoDescuento> casos { { "68,50", { "68.50" } },
        { "33,33", { "33.33" } }, { "0,10 + 0,20", { "0.10", "0.20" } } };
    return casos;
}
// The cases above and one whose second line takes no discount: it keeps its amount and the
// discount comes off the first alone.
inline const std::vector<CasoDescuento> &casosDescuentoConExenta()
{
    static const std::vector<CasoDescuento> casos = [] {
        std::vector<CasoDescuento> v = casosDescuento();
        v.push_back({ "68,50 + 3,00 sin descuento", { "68.50", "3.00" }, { false, true } });
        return v;
    }();
    return casos;
}
inline const std::vector<const char *> kPorcentajesDescuento { "10", "15" };

} // namespace kuz::test
