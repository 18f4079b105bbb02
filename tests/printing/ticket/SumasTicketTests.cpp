#include "printing/ticket/SumasTicket.h"

#include <gtest/gtest.h>

using namespace kuz;
using platform::Importe;

namespace {

Importe eur(const char *t)
{
    return Importe::fromText(QString::fromLatin1(t)).value();
}

TEST(SumasTicket, APaymentOneCentOffTheTotalPrintsACentCloser)
{
    struct Caso
    {
        const char *total, *pago, *impreso;
    };
    const Caso casos[] = {
        { "13,30", "13,29", "13,30" },
        { "13,30", "13,31", "13,30" },
        { "13,30", "13,28", "13,28" }, // two cents: as stored
        { "13,30", "13,32", "13,32" },
        { "13,30", "13,30", "13,30" },
        { "13,30", "13,295", "13,305" }, // half a cent rounds to one: the payment moves by it
        { "13,30", "13,2951", "13,2951" }, // under half a cent is no cent
        { "0,30", "0,29", "0,30" }, // 0.10 + 0.20 as the lines add up
        { "-13,30", "-13,29", "-13,30" }, // a credit note
        { "0", "0,01", "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.total) + " / " + c.pago);
        EXPECT_EQ(printing::ticket::alineaCentimo(eur(c.total), eur(c.pago)), eur(c.impreso));
    }
    EXPECT_EQ(printing::ticket::alineaCentimo(eur("0,1") + eur("0,2"), eur("0,31")), eur("0,30"));
}

} // namespace
