// The nets of a listing's rows: rounded once over the lines, the rows adding up to the total.
#include "stats/listado/NetoLineas.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;
using platform::Importe;
using test::eur;

namespace neto_lineas_tests {

// Each case feeds its lines to a fresh NetoLineas, then checks the net of each row and the total;
// the last two checks cover the discount and net helpers by themselves.
TEST(NetoLineas, EachFiguresNetRoundedOnceAndSharedOverTheRows)
{
    struct Fila
    {
        size_t fila;
        const char *bruto;
        // Divides the gross when VAT is inside it, as 1.10 does; the cases with 0.10 and 0 leave
        // the gross undivided. Lines with different factors are rounded as separate figures: 2.10
        // / 1.10 gives 1.91, shared 0.96 and 0.95, and 1.05 / 1.21 gives 0.87, so row 0 gets 1.83.
        double f;
    };
    const struct
    {
        const char *caso;
        std::vector<Fila> filas;
        // Indexed by `fila`, so a skipped row still needs its "0.00".
        std::vector<const char *> netos;
    } casos[] = {
        { "64.50 at 1.10 is 58.64, not 3 x 19.55", { { 0, "64.50", 1.10 } }, { "58.64" } },
        { "three of 1.05: 2.86, the first of equal remainders takes the cent",
            { { 0, "1.05", 1.10 }, { 1, "1.05", 1.10 }, { 2, "1.05", 1.10 } },
            { "0.96", "0.95", "0.95" } },
        { "0.10 + 0.20 without VAT in the price: as they are",
            { { 0, "0.10", 0.10 }, { 1, "0.20", 0.10 } }, { "0.10", "0.20" } },
        { "0.105 twice is 0.21", { { 0, "0.105", 0 }, { 1, "0.105", 0 } }, { "0.11", "0.10" } },
        { "a sale and its return keep theirs", { { 0, "2.20", 1.10 }, { 1, "-2.20", 1.10 } },
            { "2.00", "-2.00" } },
        { "two figures, each net alone, one row over both",
            { { 0, "1.05", 1.10 }, { 0, "1.05", 1.21 }, { 1, "1.05", 1.10 } }, { "1.83", "0.95" } },
        { "a row given nothing is 0", { { 1, "1.10", 1.10 } }, { "0.00", "1.00" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        NetoLineas n;
        for (const Fila &f : c.filas)
            n.anade(f.fila, eur(f.bruto), f.f);
        std::vector<Importe> esperados;
        Importe total;
        // Summing the expected rows ties total() to them, to the cent.
        for (const char *e : c.netos) {
            esperados.push_back(eur(e));
            total += eur(e);
        }
        EXPECT_EQ(n.netos(), esperados);
        EXPECT_EQ(n.total(), total);
    }
    // The discount keeps four decimals; 8.5085 / 1.10 is exactly 7.735, which rounds up.
    EXPECT_EQ(ConDescuento(eur("10.01"), 15), eur("8.5085"));
    EXPECT_EQ(NetoDeBruto(eur("8.5085"), 1.10), eur("7.74"));
}

} // namespace neto_lineas_tests
