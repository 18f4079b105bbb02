// The figures of a bill's line: net base, cost of an invitation at cost and the discounted
// amount, per VAT factor (above 1: prices with VAT; 1 or below: VAT on top or none).
#include "printing/bill/CalculosPreticket.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::eur;

namespace {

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
        const char *coste;
        bool libre;
        const char *neto;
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

TEST(CalculosPreticket, DiscountedAmountPerDiscountAndFactor)
{
    struct Caso
    {
        const char *nombre;
        const char *importe;
        double unidades;
        double factor;
        bool noAplicaDto;
        DescuentoLinea d;
        const char *esperado;
    };
    const auto ticket = [](double dto) {
        DescuentoLinea d;
        d.dto = dto;
        d.dtoClub = eur("5"); // the ticket's percentage wins over it
        d.pctComida = 50;
        return d;
    };
    const auto club = [](double pctC, double pctB, double fc, double fb) {
        DescuentoLinea d;
        d.dtoClub = eur("5");
        d.pctComida = pctC;
        d.pctBebida = pctB;
        d.fraccionComida = fc;
        d.fraccionBebida = fb;
        return d;
    };
    DescuentoLinea soloPorcentajes;
    soloPorcentajes.pctComida = 10;
    soloPorcentajes.fraccionComida = 1;
    const Caso casos[] = {
        { "no discount on the bill", "11", 1, 1.10, false, soloPorcentajes, "0" },
        { "ticket, VAT included", "11", 1, 1.10, false, ticket(10), "9,90" },
        { "ticket, line without discounts too", "11", 1, 1.10, true, ticket(10), "9,90" },
        { "ticket, factor 0 counts as 1", "11", 1, 0, false, ticket(10), "9,90" },
        { "ticket, VAT on top", "1", 1, 0.21, false, ticket(10), "0,90" }, // 4.76 - 0.48
        { "ticket, cents", "0,10", 3, 1, false, ticket(12.5), "0,26" }, // 0.30 - 0.0375
        { "club, line without discounts", "10", 1, 1.10, true, club(10, 0, 1, 0), "0" },
        { "club, food", "10", 1, 1.10, false, club(10, 0, 1, 0), "9" },
        { "club, food share", "10", 1, 1.10, false, club(10, 0, 0.6, 0), "5,40" },
        { "club, no food share", "10", 1, 1.10, false, club(10, 0, 0, 0), "0" },
        { "club, drink, VAT included", "11", 1, 1.10, false, club(0, 10, 0, 1), "9,90" },
        { "club, drink, VAT on top", "10", 1, 0.21, false, club(0, 10, 0, 1), "8,79" },
        { "club, drink, no VAT", "10", 1, 0, false, club(0, 10, 0, 1), "9" },
        { "club, drink asked of food", "10", 1, 1.10, false, club(10, 10, 1, 0), "0" },
        { "club, both shares", "11", 1, 1.10, false, club(10, 20, 0.5, 0.5), "9,35" },
        { "club, no percentages", "10", 1, 1.10, false, club(0, 0, 1, 1), "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(ImporteLineaDto(eur(c.importe), c.unidades, c.factor, c.noAplicaDto, c.d),
            eur(c.esperado));
    }
}

TEST(CalculosPreticket, LineAmountIsRoundedOnceToTheCent)
{
    EXPECT_EQ(ImporteLinea(eur("0,10"), 3), eur("0,30"));
    EXPECT_EQ(ImporteLinea(eur("0,0033"), 1.5), eur("0")); // 0.00495
    EXPECT_EQ(ImporteLinea(eur("2,345"), 1), eur("2,35"));
    EXPECT_EQ(ImporteLinea(eur("2,345"), -1), eur("-2,35"));
}

} // namespace
