// The figures of a bill's line: net base, cost of an invitation at cost and the discounted
// amount, per VAT factor (above 1: prices with VAT; 1 or below: VAT on top or none).
#include "printing/bill/CalculosPreticket.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::eur;

namespace {

// At cost, the unit cost replaces the price and is not divided by the factor: 1,25 x 3 is 3,75,
// where a normal line of 11 at 1,10 gives 10. Without a cost, prices with VAT fall back to the
// price only if it is free and VAT was not asked out; otherwise both figures are zero.
TEST(CalculosPreticket, NetBaseAndCostPerFactorCase)
{
    struct Caso
    {
        const char *nombre;
        const char *importe;
        double unidades;
        double factor;
        bool aCoste;
        bool sinIva;
        // Cost of one unit; zero stands for no cost known.
        const char *coste;
        bool libre;
        const char *neto;
        // Stays per unit whatever unidades is: 3 units at 2 give a net of 6 and a cost of 2.
        const char *costeLinea;
    };
    const Caso casos[] = {
        { "with VAT", "11", 1, 1.10, false, false, "0", false, "10", "0" },
        { "with VAT, rounded once", "0,10", 3, 1.10, false, false, "0", false, "0,27", "0" },
        { "VAT on top", "0,10", 3, 0.21, false, false, "0", false, "0,30", "0" },
        { "no VAT", "0,10", 3, 0, false, false, "0", false, "0,30", "0" },
        { "at cost, without VAT asked", "9", 3, 1.10, true, true, "2", false, "6", "2" },
        { "at cost, free price without cost", "4,50", 2, 1.10, true, false, "0", true, "9",
            "4,50" },
        { "at cost, no cost, fixed price", "4,50", 2, 1.10, true, false, "0", false, "0", "0" },
        { "at cost, without VAT asked, free price", "4,50", 2, 1.10, true, true, "0", true, "0",
            "0" },
        { "at cost, with cost, never divided", "4,50", 3, 1.10, true, false, "1,25", true, "3,75",
            "1,25" },
        { "on top, at cost, no cost: price unrounded", "0,005", 3, 0.21, true, false, "0", false,
            "0,015", "0,005" },
        { "no VAT, at cost, with cost", "4,50", 2, 0, true, false, "1,255", false, "2,51",
            "1,255" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const BaseLinea b = BaseNetaLinea(
            eur(c.importe), c.unidades, c.factor, c.aCoste, c.sinIva, { eur(c.coste), c.libre });
        EXPECT_EQ(b.neto, eur(c.neto));
        EXPECT_EQ(b.coste, eur(c.costeLinea));
    }
}

// Only the product is rounded. Passing 0,00495 through four decimals first would make it 0,0050
// and then 0,01. Negative units round by magnitude, so a return cancels its sale exactly: 2,35 and
// -2,35.
TEST(CalculosPreticket, LineAmountIsRoundedOnceToTheCent)
{
    EXPECT_EQ(ImporteLinea(eur("0,10"), 3), eur("0,30"));
    EXPECT_EQ(ImporteLinea(eur("0,0033"), 1.5), eur("0")); // 0.00495
    EXPECT_EQ(ImporteLinea(eur("2,345"), 1), eur("2,35"));
    EXPECT_EQ(ImporteLinea(eur("2,345"), -1), eur("-2,35"));
}

} // namespace
