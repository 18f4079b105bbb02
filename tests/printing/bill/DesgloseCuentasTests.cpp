// The bills' base and tax with prices including VAT: every text layout prints the total split
// as the fiscal records declare it, so base + tax is the total to the cent.
#include "platform/core/Clock.h"
#include "printing/bill/PreticketComidaBebida.h"
#include "printing/bill/PreticketSoloPago.h"
#include "printing/bill/SeccionFixture.h"
#include "support/DesgloseImpreso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing::bill;

namespace desglose_cuentas {
namespace {

class DesgloseCuentasTest : public test::SeccionPreticketTest
{
protected:
    void SetUp() override
    {
        SeccionPreticketTest::SetUp();
        if (IsSkipped())
            return;
        Clock::set(QDateTime(QDate(2026, 12, 31), QTime(23, 59)));
        Param.cImpuesto = QStringLiteral("IVA");
        lLeeDeTemporal = false;
        mesa({});
    }
    void TearDown() override
    {
        Clock::reset();
        SeccionPreticketTest::TearDown();
    }
    // The bill of table 7 before its totals: the lines' total and their base to 4 places, as
    // the line reading leaves them.
    PreticketSoloPago cuenta(const test::CasoDesglose &c)
    {
        PreticketSoloPago p;
        static_cast<Preticket &>(p) = preticket(c.factor, "0", "0");
        p.moneda = MonedaDepartamento(QStringLiteral("EUR"));
        p.nCodCamarero = 12;
        p.comensales = 4;
        p.nTiquet = 815;
        p.llamador = Llamador::Otro;
        p.nTotalLineas = test::TotalDe(c);
        p.nBaseLineas = test::BaseLineas(c, 4);
        return p;
    }
};

// 10,40 at 21 % is 8,60 + 1,80 (not 1,81), 0,72 is 0,60 + 0,12 and 10,93 at 7 % is 10,21 +
// 0,72, in every layout and whatever the payment's kind.
TEST_P(DesgloseCuentasTest, EveryBillPrintsTheFiscalSplitOfItsTotal)
{
    struct Formato
    {
        const char *nombre;
        int fp0; // cash, room or invitation
        std::function<Status(PreticketSoloPago &)> totales;
    };
    const Formato formatos[] = {
        { "food and drink, cash", 1, EscribeTotalesComidaBebida },
        { "food and drink, room", 3, EscribeTotalesComidaBebida },
        { "food and drink, invitation", 6, EscribeTotalesComidaBebida },
        { "payment only, cash", 1, EscribeTotalesSoloPago },
        { "payment only, room", 3, EscribeTotalesSoloPago },
        { "payment only, invitation", 6, EscribeTotalesSoloPago },
    };
    for (const Formato &f : formatos) {
        sql(QStringLiteral("UPDATE TiraAbierta SET Fp0 = %1 WHERE Mesa = '7'").arg(f.fp0));
        for (const test::CasoDesglose &c : test::kCasosDesglose) {
            SCOPED_TRACE(
                std::string(f.nombre) + ", " + c.total + " at " + std::to_string(c.tasa) + " %");
            auto p = cuenta(c);
            ASSERT_TRUE(f.totales(p).ok());
            test::EsperaDesgloseFiscal(p.trabajo.bytes(), c.total, c.factor);
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(DesgloseCuentasTest);

} // namespace
} // namespace desglose_cuentas
