// The payment-method totals of the invoice listings and the document total they print.
#include "documents/TablasFormaPago.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using platform::Importe;

namespace {

// The result of fromText is dereferenced unchecked, so the text must be a valid amount with a
// point as decimal mark, as "0.10".
Importe eur(const char *texto)
{
    return *Importe::fromText(QString::fromLatin1(texto));
}

// Flattens a table into "description=amount" texts, so one comparison covers names, sums and
// order. Amounts print with a comma: 0.10 + 0.20 under Tarjeta reads "Tarjeta=0,30", and an unused
// entry reads "=0,00".
QStringList importes(const TablasFormaPago::Tabla &t)
{
    QStringList r;
    for (const TotalFormaPago &e : t)
        r << e.Descripcion + u'=' + e.importe.toString();
    return r;
}

} // namespace

TEST(TablasFormaPago, EdgeCases)
{
    struct Caso
    {
        const char *nombre;
        QStringList formas;
        std::vector<std::pair<const char *, const char *>> sumas; // description, amount
        bool borra; // BorraSubtotales after the sums
        QStringList subtotales; // the used entries, the rest empty with 0
        QStringList totales;
    };
    QStringList doce;
    for (int i = 1; i <= 12; ++i)
        doce << QStringLiteral("F%1").arg(i);
    // In the twelve-method case the 7 for F12 must appear in neither table, while the 1 for F11
    // does, which fixes the last usable entry.
    const std::vector<Caso> casos = {
        { "sums to both tables", { "Efectivo", "Tarjeta" },
            { { "Tarjeta", "0.10" }, { "Tarjeta", "0.20" }, { "Efectivo", "5" } }, false,
            { "Efectivo=5,00", "Tarjeta=0,30" }, { "Efectivo=5,00", "Tarjeta=0,30" } },
        { "the twelfth method is never summed", doce, { { "F12", "7" }, { "F11", "1" } }, false,
            { "F1=0,00", "F2=0,00", "F3=0,00", "F4=0,00", "F5=0,00", "F6=0,00", "F7=0,00",
                "F8=0,00", "F9=0,00", "F10=0,00", "F11=1,00" },
            { "F1=0,00", "F2=0,00", "F3=0,00", "F4=0,00", "F5=0,00", "F6=0,00", "F7=0,00",
                "F8=0,00", "F9=0,00", "F10=0,00", "F11=1,00" } },
        { "no methods: nothing is summed", {}, { { "Efectivo", "3" } }, false, {}, {} },
        { "a repeated description takes the first entry only", { "Visa", "Visa" },
            { { "Visa", "2" } }, false, { "Visa=2,00", "Visa=0,00" },
            { "Visa=2,00", "Visa=0,00" } },
        { "the comparison is exact", { "Visa" }, { { "visa", "2" }, { "Visa ", "1" } }, false,
            { "Visa=0,00" }, { "Visa=0,00" } },
        { "clearing keeps the listing's sums", { "Efectivo" }, { { "Efectivo", "4.5" } }, true,
            { "Efectivo=0,00" }, { "Efectivo=4,50" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TablasFormaPago t;
        // The descriptions must be in place before any sum, because SumaSubtotal finds its entry
        // by description; with an empty list the 3 for Efectivo is dropped.
        t.LlenaArrays(c.formas);
        for (const auto &[d, imp] : c.sumas)
            t.SumaSubtotal(QString::fromLatin1(d), eur(imp));
        // Only the subtotals go back to zero, and they keep their descriptions: after 4.5 the
        // subtotal is "Efectivo=0,00" and the total still "Efectivo=4,50".
        if (c.borra)
            t.BorraSubtotales();
        // Pads the expected list to the fixed table size, so a sum that strays into a spare entry
        // fails the comparison too.
        auto completa = [](QStringList l) {
            while (l.size() < TablasFormaPago::kEntradas)
                l << QStringLiteral("=0,00");
            return l;
        };
        EXPECT_EQ(importes(t.SubtotalesFormaPago()), completa(c.subtotales));
        EXPECT_EQ(importes(t.TotalesFormaPago()), completa(c.totales));
    }
}

// The 3 for B lands in entry 1. After the second fill B sits in entry 0 and must show zero there,
// and entry 1 must have lost its old description.
TEST(TablasFormaPago, FillingAgainStartsFromZero)
{
    TablasFormaPago t;
    t.LlenaArrays({ QStringLiteral("A"), QStringLiteral("B") });
    t.SumaSubtotal(QStringLiteral("B"), eur("3"));
    t.LlenaArrays({ QStringLiteral("B") });
    EXPECT_EQ(t.TotalesFormaPago()[0].importe, Importe());
    EXPECT_EQ(t.TotalesFormaPago()[1].Descripcion, QString());
}

TEST(TotalDocumento, FigureTimesDiscount)
{
    struct Caso
    {
        const char *suma;
        double factor;
        double dto;
        const char *total;
    };
    // The 1.21 rows fix where rounding falls: the net keeps its decimals until the discount is
    // off. 33.33 / 1.21 is 27.5455, less 10% is 24.79095, rounded to 24.79, and times 1.21 gives
    // 29.9959, so 30.00. A net cut to 27.55 beforehand would give 24.795, then 24.80 with halves
    // rounded up, and end at 30.01. With factor 0 there is nothing to divide by, and the discount
    // comes straight off the sum.
    const Caso casos[] = {
        { "100", 1.10, 0, "100.00" },
        { "100", 1.10, 10, "90.00" },
        { "10.01", 1.10, 10, "9.01" }, // 9.10 net, 8.19 after the discount, 9.009 back
        { "100", 1.21, 0, "99.99" }, // the net rounds to 82.64 first
        { "33.33", 1.21, 10, "30.00" }, // 27.5455 net, 24.79, 29.9959
        { "100", 0.10, 0, "100.00" },
        { "0.30", 0.10, 10, "0.27" }, // 3 net, 2.70 after the discount
        { "100", 0, 0, "100.00" },
        { "100", 0, 10, "90.00" },
        { "0.10", 0, 10, "0.09" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 f %2 dto %3").arg(c.suma).arg(c.factor).arg(c.dto).toStdString());
        EXPECT_EQ(TotalDocumento(eur(c.suma), c.factor, c.dto), eur(c.total));
    }
}

class FormasDepartamentoTest : public test::DbTest
{
};

TEST_P(FormasDepartamentoTest, LowestCodeFirstAndOnlyTheDepartments)
{
    // The codes go in as 3, 1, 2 so that insertion order cannot pass for code order, and the bar's
    // method shares code 2 with Tarjeta to show that the department filters.
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Restaurante'), "
        "(2, 'Bar');\n"
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion) VALUES "
        "(1, 3, 'Habitacion'), (1, 1, 'Efectivo'), (2, 2, 'Bar Visa'), (1, 2, 'Tarjeta');\n"));
    auto formas = TablasFormaPago::formasDepartamento(1);
    ASSERT_TRUE(formas.ok()) << formas.error().toStdString();
    EXPECT_EQ(*formas, (QStringList { "Efectivo", "Tarjeta", "Habitacion" }));
    // A department without methods is a success with an empty list, not an error.
    auto ninguna = TablasFormaPago::formasDepartamento(9);
    ASSERT_TRUE(ninguna.ok());
    EXPECT_TRUE(ninguna->isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(FormasDepartamentoTest);
