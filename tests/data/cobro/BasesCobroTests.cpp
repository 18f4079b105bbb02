// The bases of a ticket's payment slots: each slot's share of the ticket's base, so that they add
// up to it to the cent, the tips left out of them untaxed.
#include "data/cobro/BasesCobro.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

#include <vector>

using kuz::platform::Importe;
using kuz::test::eur;

namespace {

// The whole vector is compared, so a slot with nothing paid still needs its zero. 10.06 / 1.10 is
// 9.15 to the cent, but each 5.03 gives 4.57 and two make 9.14; the missing cent makes the first
// 4.58.
TEST(BasesDeSlots, TheSlotsBasesAddUpToTheTicketsAndTheTipsCarryNoVat)
{
    struct Caso
    {
        const char *nombre;
        std::vector<const char *> conIva;
        // Index from zero of the slot whose amount includes the tips, or -1 when there are none.
        // They come off before the VAT does: 22 - 2 = 20, and 20 / 1.10 = 18.18.
        int slotTips;
        const char *tips;
        // The divisor that takes the VAT out of an amount, so 1 leaves it unchanged.
        double factor;
        std::vector<const char *> bases;
    };
    const Caso casos[] = {
        { "10,06 paid 5,03 + 5,03: the cent left goes to the first", { "5.03", "5.03", "0" }, -1,
            "0", 1.10, { "4.58", "4.57", "0" } },
        { "cash 30,00 and a card of 2,00 carrying the 2,00 tip", { "30", "2" }, 1, "2", 1.10,
            { "27.27", "0" } },
        { "a card of 22,00 with 2,00 of tips inside", { "22" }, 0, "2", 1.10, { "18.18" } },
        { "a credit note mirrors its charge", { "-5.03", "-5.03" }, -1, "0", 1.10,
            { "-4.58", "-4.57" } },
        { "10,00 in three at 21 %: the cent to the largest remainder", { "3.33", "3.33", "3.34" },
            -1, "0", 1.21, { "2.75", "2.75", "2.76" } },
        { "no VAT", { "7.77", "2.23" }, -1, "0", 1, { "7.77", "2.23" } },
        { "nothing paid", { "0", "0" }, -1, "0", 1.10, { "0", "0" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<Importe> conIva, esperadas;
        for (const char *i : c.conIva)
            conIva.push_back(eur(i));
        for (const char *b : c.bases)
            esperadas.push_back(eur(b));
        EXPECT_EQ(kuz::data::BasesDeSlots(conIva, c.slotTips, eur(c.tips), c.factor), esperadas);
    }
}

} // namespace
