// The money of the bill's totals and payments: one rounding where the bill rounds, exact
// factors, and the cent that makes a one-slot bill print its own total.
#include "printing/bill/CalculosPago.h"
#include "support/Importes.h"

#include <gtest/gtest.h>

using namespace kuz::platform;
using namespace kuz::printing::bill;
using kuz::test::eur;

namespace {

TEST(CalculosPago, ProductsAndQuotientsRoundOnceHalfAwayFromZero)
{
    struct Caso
    {
        const char *x;
        double factor;
        int decimales;
        const char *por, *entre;
    };
    const Caso casos[] = {
        { "100", 1.1, 2, "110", "90.91" }, { "9.08", 1.1, 2, "9.99", "8.25" }, // 9.988; 8.2545..
        { "104.5", 1.1, 2, "114.95", "95" },
        { "0.0045", 1.1, 2, "0", "0" }, // 0.00495: rounding to 4 first would give 0.01
        { "0.05", 1.1, 2, "0.06", "0.05" }, // 0.055 exactly: away from zero; 0.04545..
        { "-0.05", 1.1, 2, "-0.06", "-0.05" }, { "100", 1.21, 2, "121", "82.64" },
        { "1234.56", 0.16, 0, "198", "7716" }, // 197.5296; 7716.0
        { "0.3", 0.21, 4, "0.063", "1.4286" },
        { "12.34", 0, 2, "0", "12.34" }, // no VAT: nothing to divide by
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(PorFactor(eur(c.x), c.factor, c.decimales), eur(c.por))
            << c.x << " x " << c.factor;
        EXPECT_EQ(EntreFactor(eur(c.x), c.factor, c.decimales), eur(c.entre))
            << c.x << " / " << c.factor;
    }
}

TEST(CalculosPago, DiscountsAndTotalsWithVat)
{
    EXPECT_EQ(ImporteDescuento(eur("100"), 10), eur("10"));
    EXPECT_EQ(ImporteDescuento(eur("0.30"), 12.5), eur("0.04")); // 0.0375
    EXPECT_EQ(ImporteDescuento(eur("33.33"), 15), eur("5")); // 4.9995
    EXPECT_EQ(ImporteDescuento(eur("100"), 100), eur("100"));
    EXPECT_EQ(TotalConIva(eur("100"), eur("10"), 1.1), eur("99"));
    EXPECT_EQ(TotalConIva(eur("100"), eur("5"), 1.1), eur("104.5"));
    EXPECT_EQ(TotalConIva(eur("0.10") + eur("0.20"), Importe(), 1.1), eur("0.33"));
}

TEST(CalculosPago, OneSlotPrintsTheBillTotalWithinACent)
{
    struct Caso
    {
        const char *total, *neto, *impreso;
    };
    // VAT included at 10 %.
    const Caso casos[] = {
        { "10.00", "9.08", "10.00" }, // 9.99 one cent short: raised
        { "10.01", "9.08", "9.99" }, // two cents: left
        { "9.98", "9.08", "9.98" }, // one cent over: lowered
        { "9.99", "9.08", "9.99" },
        { "0", "9.08", "9.99" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(ImporteSlotConIva(eur(c.neto), 1.1, eur(c.total)), eur(c.impreso)) << c.total;
    EXPECT_EQ(ImporteSlotSinIva(eur("100"), 0.21), eur("121"));
    EXPECT_EQ(ImporteSlotSinIva(eur("100"), 0), eur("100"));
    // The difference counts at two decimals; the amount itself is not rounded again.
    EXPECT_EQ(AjusteCentimo(eur("10.004"), eur("9.99")), eur("10.00"));
    EXPECT_EQ(AjusteCentimo(eur("10.016"), eur("9.9999")), eur("9.9999"));
}

TEST(CalculosPago, TaxLabelWritesTheRateAsAPlainNumberOrWithTwoDecimals)
{
    const QString iva = QStringLiteral("I.V.A./T.A.X");
    EXPECT_EQ(EtiquetaImpuesto(iva, TasaIva(1.1, true), false), QStringLiteral("I.V.A./T.A.X10%"));
    EXPECT_EQ(
        EtiquetaImpuesto(iva, TasaIva(1.1, true), true), QStringLiteral("I.V.A./T.A.X10,00%"));
    EXPECT_EQ(
        EtiquetaImpuesto(iva, TasaIva(0.21, false), false), QStringLiteral("I.V.A./T.A.X21%"));
    EXPECT_EQ(EtiquetaImpuesto(QStringLiteral("IGIC "), TasaIva(1.075, true), false),
        QStringLiteral("IGIC 7,5%"));
    // A factor whose rate binary floating point cannot hold exactly writes the plain rate.
    EXPECT_EQ(EtiquetaImpuesto(QStringLiteral("IGIC "), TasaIva(1.07, true), false),
        QStringLiteral("IGIC 7%"));
    EXPECT_EQ(EtiquetaImpuesto(QStringLiteral("IVA "), TasaIva(1.21, true), false),
        QStringLiteral("IVA 21%"));
    EXPECT_EQ(EtiquetaImpuesto(QStringLiteral("IVA "), TasaIva(0, false), true),
        QStringLiteral("IVA 0,00%"));
}

} // namespace
