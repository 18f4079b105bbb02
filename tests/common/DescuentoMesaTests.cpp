// The club discount's bases over a table's lines and its amount over the bases.
#include "common/DescuentoMesa.h"

#include "support/Importes.h"

#include <QVariant>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using kuz::data::LineaCobro;
using kuz::platform::Importe;
using kuz::test::eur;

// A line of `unidades` at `precio` of a product of type `tipo` (Null: no product row) with its
// food and drink percentages.
LineaCobro linea(double unidades, const char *precio, QVariant tipo, QVariant porComida = {},
    QVariant porBebida = {}, bool noAplicaDto = false)
{
    // The importe field holds the price of one unit, not the line's total: 2 units at "11.00"
    // count as 22.00 before VAT.
    LineaCobro l;
    l.unidades = unidades;
    l.importe = eur(precio);
    l.tipo = tipo;
    l.porComida = porComida;
    l.porBebida = porBebida;
    l.noAplicaDto = noAplicaDto;
    return l;
}

// The product types as the bases read them: 0 counts wholly as food, 1 wholly as drink, 2 is split
// by its two percentages, and 3 counts in neither base.
const QVariant kComida(0), kBebida(1), kMixto(2), kOtros(3);

// Each case's food and drink bases; every figure is one a binary double cannot hold.
TEST(DescuentoMesa, BasesFollowVatDiscountSharesAndTheLinesThatTakeNoDiscount)
{
    struct Caso
    {
        const char *nombre;
        std::vector<LineaCobro> lineas;
        double iva;
        double dto;
        const char *comida;
        const char *bebida;
    };
    // A VAT figure such as 1.1 divides the price, 22.00 / 1.1 = 20.00, while 0.1 or 0 leaves it
    // alone. The table discount is a percentage: 33.333 less 10 % is 29.9997, kept whole as food,
    // while 10.01 less 10 % is 9.009 and becomes 9.01 as drink. Drink is rounded line by line
    // before adding: three halves of 0.01 make 3 x 0.01 = 0.03, where the food side adds up to
    // 0.015.
    const Caso casos[] = {
        { "VAT included at 10 %: 2 x 11.00 counts 20.00", { linea(2, "11.00", kComida) }, 1.1, 0,
            "20", "0" },
        { "VAT apart (figure 0.10): the price as it stands", { linea(2, "11.00", kBebida) }, 0.1, 0,
            "0", "22" },
        { "no VAT", { linea(1, "0.10", kBebida), linea(1, "0.20", kBebida) }, 0, 0, "0", "0.30" },
        { "the table discount comes off",
            { linea(1, "33.333", kComida), linea(1, "10.01", kBebida) }, 0, 10, "29.9997", "9.01" },
        { "a mixed product splits by its shares", { linea(1, "10.00", kMixto, 70, 30) }, 0, 0, "7",
            "3" },
        { "other products and missing ones count nothing",
            { linea(1, "10.00", kOtros), linea(1, "10.00", QVariant()) }, 0, 0, "0", "0" },
        { "a line that takes no discount counts nothing",
            { linea(1, "10.00", kComida, {}, {}, true), linea(1, "10.00", kBebida, {}, {}, true),
                linea(1, "1.00", kComida) },
            0, 0, "1", "0" },
        { "a discount of 100 leaves nothing",
            { linea(1, "10.00", kComida), linea(1, "10.00", kBebida) }, 1.1, 100, "0", "0" },
        // Half a cent of food per line is kept; each drink half cent becomes a cent.
        { "food shares unrounded, drink shares to cents",
            { linea(1, "0.01", kMixto, 50, 50), linea(1, "0.01", kMixto, 50, 50),
                linea(1, "0.01", kMixto, 50, 50) },
            0, 0, "0.015", "0.03" },
        { "fractional units", { linea(1.5, "3.33", kComida), linea(0.5, "0.03", kBebida) }, 0, 0,
            "4.995", "0.02" },
    };
    for (const Caso &c : casos) {
        const auto comida = kuz::common::BaseComidaDescuento(c.lineas, c.iva, c.dto);
        const auto bebida = kuz::common::BaseBebidaDescuento(c.lineas, c.iva, c.dto);
        // Either base can fail, so both are tested before they are dereferenced.
        ASSERT_TRUE(comida.ok() && bebida.ok()) << c.nombre;
        EXPECT_EQ(*comida, eur(c.comida)) << c.nombre;
        EXPECT_EQ(*bebida, eur(c.bebida)) << c.nombre;
    }
}

TEST(DescuentoMesa, AMixedProductWithoutItsShareFails)
{
    // The food share is Null and the drink share is 30. Each base reads only its own share, so the
    // food base fails instead of taking the gap as zero, and the drink base still works.
    const std::vector<LineaCobro> lineas { linea(1, "10.00", kMixto, QVariant(), 30) };
    EXPECT_FALSE(kuz::common::BaseComidaDescuento(lineas, 0, 0).ok());
    EXPECT_TRUE(kuz::common::BaseBebidaDescuento(lineas, 0, 0).ok());
}

TEST(DescuentoMesa, ClubAmountRoundsEachPartAndNeedsAPositivePercentage)
{
    // An empty importe means that no club discount applies, which is not the same as a discount of
    // 0.00.
    struct Caso
    {
        double comida;
        double bebida;
        const char *baseComida;
        const char *baseBebida;
        std::optional<const char *> importe;
    };
    // Each part is rounded to cents before the two are added: 5 % of 0.10 and of 0.30 give 0.005
    // and 0.015, which become 0.01 and 0.02, so 0.03; rounding the sum once would give 0.02. A
    // percentage of zero or less adds nothing, and when neither is positive there is no amount at
    // all. Positive percentages over empty bases do give an amount, and it is 0.
    const Caso casos[] = {
        { 10, 5, "33.333", "10.01", "3.83" }, // 3.33 + 0.50
        { 10, 0, "33.333", "10.01", "3.33" },
        { -1, 5, "33.333", "10.01", "0.50" },
        { 0, 0, "33.333", "10.01", std::nullopt },
        { -5, -5, "33.333", "10.01", std::nullopt },
        { 5, 5, "0.10", "0.30", "0.03" }, // 0.005 and 0.015: halves away from zero
        { 12.5, 0, "0.04", "0", "0.01" }, // 0.005
        { 10, 10, "0", "0", "0" },
    };
    for (const Caso &c : casos) {
        const auto club
            = kuz::common::ImporteClub(c.comida, c.bebida, eur(c.baseComida), eur(c.baseBebida));
        // Presence is compared first and must agree, because the next step dereferences both sides
        // after testing only one.
        ASSERT_EQ(club.has_value(), c.importe.has_value()) << c.comida << " " << c.bebida;
        if (club) {
            EXPECT_EQ(*club, eur(*c.importe)) << c.comida << " " << c.bebida;
        }
    }
}

} // namespace
