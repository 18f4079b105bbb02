#include "stats/AyudasEsta.h"
#include "stats/MenuEsta.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace kuz;

namespace ayudas_esta_tests {

// Listings register under the items' names: one name, one item.
TEST(MenuEsta, EveryItemHasItsOwnName)
{
    QSet<QString> nombres;
    int items = 0;
    for (const stats::MenuEsta &m : stats::menuEstadisticas())
        for (const stats::ItemEsta &i : m.items) {
            ++items;
            nombres.insert(QString::fromUtf8(i.nombre));
        }
    EXPECT_EQ(nombres.size(), items);
    const stats::ItemEsta *d = stats::itemEsta("ListadoDescuentoSegmentos");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->caption, "Listado Descuentos x Segmento");
    EXPECT_EQ(stats::itemEsta("Parametros"), nullptr); // a menu of its own, not a listing
}

TEST(AyudasEsta, QuotesDoubledAndCommasBlanked)
{
    const struct
    {
        const char *texto, *comillas, *comas;
    } casos[] = {
        { "''", "''''", "''" },
        { ",,", ",,", "  " },
        { "L'Hospitalet, 3", "L''Hospitalet, 3", "L'Hospitalet  3" },
        { "", "", "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(
            stats::LimpiaCadenaComillas(QString::fromUtf8(c.texto)), QString::fromUtf8(c.comillas));
        EXPECT_EQ(stats::LimpiaCadenaComas(QString::fromUtf8(c.texto)), QString::fromUtf8(c.comas));
    }
}

class ContadorLineas : public test::DbTest
{
};

// The units of one ticket of one business day, halves to even: the same number on another day
// or another number that day are not counted.
TEST_P(ContadorLineas, UnitsOfTheTicketOfThatDayRoundedToEven)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, N_Tiquet, FechaHotel, Unidades) VALUES "
        "(1, 318, '2026-02-28', 1), (1, 318, '2026-02-28', 2), (1, 318, '2026-02-28', 0.5), "
        "(1, 318, '2026-03-01', 7), (1, 319, '2026-02-28', 9), "
        "(1, 320, '2026-02-28', 2.5);"));
    const struct
    {
        int ticket;
        QDate dia;
        int unidades;
    } casos[] = {
        { 318, QDate(2026, 2, 28), 4 }, // 3.5
        { 320, QDate(2026, 2, 28), 2 }, // 2.5
        { 318, QDate(2026, 3, 1), 7 },
        { 321, QDate(2026, 2, 28), 0 },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ticket);
        auto r = stats::ContadorLineasticket(db(), c.ticket, c.dia);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.unidades);
    }
}

KUZ_INSTANTIATE_DB_TEST(ContadorLineas);

} // namespace ayudas_esta_tests
