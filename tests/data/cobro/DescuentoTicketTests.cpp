// The base of a kind the member discount's percentages are taken of, as the charge and the bills
// both take it: each line net of VAT and after the percentage to the cent, then summed.
#include "data/cobro/DescuentoTicket.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

#include <vector>

using kuz::platform::Importe;
using kuz::test::eur;

namespace {

TEST(BaseDeParte, EachLineIsNetAndDiscountedToTheCentBeforeTheSum)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> importes;
        std::vector<double> fracciones;
        const char *pct;
        double factor;
        const char *base;
    };
    const Caso casos[] = {
        { "20,00 of food and 10,00 of drink at 10 % included, less 10 %", { "20", "10" }, { 1, 0 },
            "10", 1.10, "16.36" },
        { "0,10 + 0,20 at 10 % included, less 10 %: 0,08 + 0,16", { "0.10", "0.20" }, { 1, 1 },
            "10", 1.10, "0.24" },
        { "a third of 10,00 three times, VAT on top: 3,33 each", { "10", "10", "10" },
            { 1.0 / 3, 1.0 / 3, 1.0 / 3 }, "0", 0.10, "9.99" },
        { "no line", {}, {}, "10", 1.10, "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> importes;
        for (const char *i : c.importes)
            importes.push_back(eur(i));
        EXPECT_EQ(
            kuz::data::BaseDeParte(importes, c.fracciones, eur(c.pct), c.factor), eur(c.base));
    }
}

} // namespace
