// What the split kept on a document's lines, read once: the part its figures take and the kinds
// its postings share, with VAT and net of VAT.
#include "data/cobro/RepartoDivision.h"
#include "platform/core/Importe.h"
#include "support/DbFixture.h"
#include "support/Importes.h"

#include <optional>
#include <vector>

using namespace kuz;
using namespace kuz::data;
using kuz::test::eur;
using platform::Importe;

namespace {

class ParteDeLineasTest : public test::DbTest
{
};

// "base|food|drink|other" of a part, "" for none.
QString texto(const std::optional<ParteCobro> &p)
{
    if (!p)
        return {};
    return QStringList { p->base.toString(), p->partes[0].toString(), p->partes[1].toString(),
        p->partes[2].toString() }
        .join(u'|');
}
QString texto(const std::optional<PartesDeApunte> &p)
{
    if (!p)
        return {};
    return QStringList { (*p)[0].toString(), (*p)[1].toString(), (*p)[2].toString() }.join(u'|');
}

TEST_P(ParteDeLineasTest, ThePartItsPostingsAndItsNetKindsComeFromOneRead)
{
    // Lines of ticket 7: units, price, then what the split kept ("NULL" on a line it did not
    // make): base, food, drink, other, and the kinds net of VAT.
    const struct
    {
        const char *nombre;
        std::vector<const char *> lineas;
        const char *parte, *conIva, *netas;
    } casos[] = {
        { "no line of a split", { "1, 3.34, NULL, NULL, NULL, NULL, NULL, NULL, NULL" }, "", "",
            "" },
        { "a part over two lines, its net kinds kept",
            { "1, 2.23, 2.03, 2.23, 0, 0, 2.03, 0, 0", "1, 1.11, 1, 0, 1.11, 0, 0, 1, 0" },
            "3,03|2,23|1,11|0,00", "2,23|1,11|0,00", "2,03|1,00|0,00" },
        { "a part split before its net kinds were kept",
            { "1, 3.34, 3.03, 2.23, 1.11, 0, NULL, NULL, NULL" }, "3,03|2,23|1,11|0,00",
            "2,23|1,11|0,00", "2,23|1,11|0,00" },
        // A line booked beside it holds an amount: its postings are shared as a ticket's.
        { "a part and a line of its own",
            { "1, 3.34, 3.03, 2.23, 1.11, 0, 2.03, 1, 0",
                "2, 0.10, NULL, NULL, NULL, NULL, NULL, NULL, NULL" },
            "3,03|2,23|1,11|0,00", "", "" },
        { "a part and a line of no amount",
            { "1, 3.34, 3.03, 2.23, 1.11, 0, 2.03, 1, 0",
                "0, 0.10, NULL, NULL, NULL, NULL, NULL, NULL, NULL" },
            "3,03|2,23|1,11|0,00", "2,23|1,11|0,00", "2,03|1,00|0,00" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira"));
        for (const char *l : c.lineas)
            sql(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Albaran, "
                               "Fecha, Unidades, Importe, BaseParte, ComidaParte, BebidaParte, "
                               "OtrosParte, ComidaNetoParte, BebidaNetoParte, OtrosNetoParte) "
                               "VALUES (1, 'FS', 7, 0, '2026-03-31', %1)")
                    .arg(QLatin1String(l)));
        // Another ticket's part is not this one's.
        sql(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Albaran, Fecha, "
                           "Unidades, Importe, BaseParte, ComidaParte, BebidaParte, OtrosParte) "
                           "VALUES (1, 'FS', 8, 0, '2026-03-31', 1, 5, 4.55, 5, 0, 0)"));
        const QString desde = QStringLiteral(
            "FROM Tira WHERE Departamento = ? AND SerieTicket = ? AND N_Tiquet = ?");
        const QVariantList valores { 1, QStringLiteral("FS"), 7 };
        auto leida = LeeParteDeLineas(db(), desde, valores);
        ASSERT_TRUE(leida.ok()) << leida.error().toStdString();
        EXPECT_EQ(texto(leida->parte), QString::fromLatin1(c.parte));
        EXPECT_EQ(texto(leida->apunte(false)), QString::fromLatin1(c.conIva));
        EXPECT_EQ(texto(leida->apunte(true)), QString::fromLatin1(c.netas));
        // The part is the one the sums give every other reader.
        auto sumada = LeeParteGuardada(db(), desde, valores);
        ASSERT_TRUE(sumada.ok()) << sumada.error().toStdString();
        EXPECT_EQ(texto(leida->parte), texto(*sumada));
    }
}

KUZ_INSTANTIATE_DB_TEST(ParteDeLineasTest);

} // namespace
