// The payment block's model: a slot's amount as printed, by kind, VAT mode and currency, and
// the payments in the other currency.
#include "printing/bill/PagosCuenta.h"

#include "printing/bill/TrabajoFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace {

Importe dinero(const char *t)
{
    return *Importe::fromText(QString::fromLatin1(t));
}

// Included: times the factor, then a cent towards a total a cent away; added: times (1 +
// factor), pesetas to the even whole; an invitation, and a room under VAT added, as stored
// and summed only once printed.
TEST(ImporteSlotCuenta, ByKindModeAndCurrency)
{
    using M = MonedaComprimido;
    struct Caso
    {
        const char *nombre;
        const char *neto;
        int tipo;
        double factor;
        M moneda;
        const char *total;
        const char *importe, *suma;
        bool despues;
    };
    const Caso casos[] = {
        { "included, a cent under", "10.00", 0, 1.10, M::Euros, "11.01", "11.01", "11.00", false },
        { "included, two cents off", "10.00", 0, 1.10, M::Euros, "11.02", "11.00", "11.00", false },
        { "included, a cent over", "10.00", 1, 1.10, M::Euros, "10.99", "10.99", "11.00", false },
        { "included room", "50.00", 2, 1.10, M::Euros, "55.00", "55.00", "55.00", false },
        { "included pesetas", "1000", 0, 1.16, M::Pesetas, "1160", "1160", "1160", false },
        { "included invitation", "5.00", 3, 1.10, M::Euros, "5.50", "5.00", "0", true },
        { "added pesetas 10", "10", 0, 0.25, M::Pesetas, "0", "12", "12", false },
        { "added pesetas 14", "14", 4, 0.25, M::Pesetas, "0", "18", "18", false },
        { "added euros", "14", 0, 0.25, M::Euros, "0", "17.50", "17.50", false },
        { "added 0,10 + 0,20", "0.30", 0, 0.10, M::Euros, "0", "0.33", "0.33", false },
        { "added room", "20.00", 2, 0.10, M::Euros, "0", "20.00", "0", true },
        { "other currency", "10.00", 0, 1.10, M::Ninguna, "10.00", "10.00", "10.00", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const ImportePagoSlot r
            = ImporteSlotCuenta(dinero(c.neto), c.tipo, c.factor, c.moneda, dinero(c.total));
        EXPECT_EQ(r.importe, dinero(c.importe));
        EXPECT_EQ(r.suma, dinero(c.suma));
        EXPECT_EQ(r.sumaTrasLineas, c.despues);
    }
}

// The other currency by the tax-number flag, the VAT mode, the currency and the discount.
TEST(EquivalenteCuenta, ByFlagModeCurrencyAndDiscount)
{
    const auto guardados = Param;
    const double cambio = nCambioEuro;
    Param.lMuestraPta = QStringLiteral("1");
    nCambioEuro = 166.386;
    using M = MonedaComprimido;
    const QByteArray b20(20, ' ');
    struct Caso
    {
        const char *nombre;
        bool nif, incluido;
        M moneda;
        double dto;
        const char *total, *ultimo;
        std::optional<const char *> descontado;
        QByteArray linea;
    };
    const Caso casos[] = {
        { "peseta ticket, flag", true, true, M::Pesetas, 0, "1000", "1000", {},
            b20 + "Euros     : " + QByteArray("6,01").rightJustified(20, ' ') },
        { "euro ticket, flag", true, false, M::Euros, 0, "6.01", "6.01", {},
            b20 + "Ptas      : " + QByteArray("1.000").rightJustified(8, ' ') },
        { "included euros", false, true, M::Euros, 0, "6.01", "6.01", {},
            b20 + "Ptas      : " + QByteArray("1.000").rightJustified(20, ' ') },
        { "included pesetas less 10 %", false, true, M::Pesetas, 10, "2000", "1000", {},
            b20 + "Euros     : " + QByteArray("5,41").rightJustified(20, ' ') },
        { "added euros, no discount", false, false, M::Euros, 0, "6.01", "6.01", {},
            b20 + "Ptas  : " + QByteArray("1.000").rightJustified(8, ' ') },
        { "added euros, discounted payment", false, false, M::Euros, 10, "10", "10", "6.01",
            b20 + "Ptas      : " + QByteArray("1.000").rightJustified(20, ' ') },
        { "added euros in a close: the payment less the discount", false, false, M::Euros, 50, "10",
            "12.02", {}, b20 + "Ptas      : " + QByteArray("1.000").rightJustified(20, ' ') },
        // One conversion, rounded once: 128,86 x 166,386 is 21.440,49996 (21.441 rounded
        // through four decimals), 5.039 / 166,386 is 30,28499.
        { "euro ticket, flag: whole pesetas once", true, false, M::Euros, 0, "128.86", "128.86", {},
            b20 + "Ptas      : " + QByteArray("21.440").rightJustified(8, ' ') },
        { "peseta ticket, flag: cents once", true, true, M::Pesetas, 0, "5039", "5039", {},
            b20 + "Euros     : " + QByteArray("30,28").rightJustified(20, ' ') },
        // 10,05 less 1,01 (10 % to the cent, as the charge takes it) is 9,04: 1.504 pesetas,
        // where 9,045 gave 1.505.
        { "added euros in a close: 10,05 less 10 %", false, false, M::Euros, 10, "10.05", "10.05",
            {}, b20 + "Ptas      : " + QByteArray("1.504").rightJustified(20, ' ') },
        { "other currency", true, true, M::Ninguna, 0, "10", "10", {}, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EquivalenteCuenta e;
        e.nif = c.nif;
        e.incluido = c.incluido;
        e.moneda = c.moneda;
        e.dto = c.dto;
        e.totalPagos = dinero(c.total);
        e.ultimoPago = dinero(c.ultimo);
        if (c.descontado)
            e.pagoDescontado = dinero(*c.descontado);
        TrabajoTexto j;
        EscribeEquivalenteCuenta(j, {}, e);
        EXPECT_EQ(j.bytes(), c.linea.isNull() ? QByteArray() : test::lineas({ c.linea }));
    }
    nCambioEuro = 0;
    TrabajoTexto j;
    EscribeEquivalenteCuenta(j, {}, EquivalenteCuenta { true, true, M::Pesetas });
    EXPECT_TRUE(j.bytes().isEmpty());
    nCambioEuro = cambio;
    Param = guardados;
}

// The discounted payment is the payment less its percentage taken once to the cent, as the
// charge takes it off the lines: 0,15 less 0,02 (0,015 away from zero) is 0,13, never 0,135
// shown as 0,14.
TEST(DescuentoCuenta, ThePaymentLessItsPercentageToTheCent)
{
    struct Caso
    {
        const char *pago;
        double dto;
        const char *descontado;
    };
    const Caso casos[] = { { "0.15", 10, "0.13" }, { "0.30", 10, "0.27" }, { "10.05", 10, "9.04" },
        { "10.00", 33.33, "6.67" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pago);
        TrabajoTexto j;
        const auto d = EscribeDescuentoCuenta(
            j, {}, {}, c.dto, dinero(c.pago), QByteArray("Visa"), MonedaComprimido::Euros, false);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(*d, dinero(c.descontado));
        EXPECT_TRUE(j.bytes().contains(
            "Visa:" + QByteArray(c.descontado).replace('.', ',').rightJustified(21, ' ')))
            << j.bytes().toStdString();
    }
}

} // namespace
