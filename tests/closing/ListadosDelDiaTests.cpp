// One day of the restaurant charged, read by its X and then, closed by its Z, by the sales
// listings of the statistics window: the same lines give one total everywhere, to the cent.
#include "closing/DiaCierre.h"
#include "stats/listado/NetoLineas.h"
#include "support/ListadosDelDia.h"

using namespace kuz;
using namespace kuz::test::dia;
using platform::Importe;

namespace listados_del_dia {

class ListadosDelDiaTest : public SitioDia
{
protected:
    void SetUp() override
    {
        SitioDia::SetUp();
        if (IsSkipped())
            return;
        stats::registraListados();
    }
};
KUZ_INSTANTIATE_DB_TEST(ListadosDelDiaTest);

// A day of four tables, two waiters and three hours whose lines net alone give other cents than
// their sum (3 x 21,50 is 58,64 net, not 3 x 19,55; 0,10 + 0,20 of water): the X prints what was
// charged, and every sales listing over its closed lines prints the net of that total, or that
// total where it lists with VAT; where a listing splits its total in food and drink, they add
// up to it.
TEST_P(ListadosDelDiaTest, EveryListingOfTheDayTotalsWhatTheXTotals)
{
    tiquet(1, 1, { { kPlato, 3, "21.50" }, { kAgua, 2, "2.20" } }, { { 1, "68.90" } });
    tiquet(1, 2,
        { { kPlato, 1, "21.50", 1, "", 2 }, { kAgua, 1, "0.10", 1, "", 2 },
            { kAgua, 1, "0.20", 1, "", 2 } },
        { { 1, "21.80" } });
    tiquet(1, 3, { { kMenu, 2, "16.00" }, { kAgua, 3, "1.85" } }, { { 2, "37.55" } });
    tiquet(1, 4, { { kPlato, 2, "19.95", 1, "", 2 }, { kAgua, 1, "0.35", 1, "", 2 } },
        { { 1, "40.25" } });
    sql(QStringLiteral("UPDATE Tira SET Hora = '14:10:00' WHERE N_Tiquet = 3; UPDATE Tira SET "
                       "Hora = '21:30:00' WHERE N_Tiquet = 4"));
    const auto x = cierre(1);
    const Importe bruto = *Importe::fromText(dia(x, "Totales").replace(u',', u'.'));
    EXPECT_EQ(bruto, test::eur("168.50"));
    const double f = data::DevuelveIva(1, false).valueOr(0);
    const Importe neto = stats::NetoDeBruto(bruto, f);
    cierre(1, true);

    for (const test::listados::ListadoDelDia &c : test::listados::listadosDelDia()) {
        SCOPED_TRACE(std::string(c.item) + (c.libro ? " en libro" : " en texto"));
        const std::map<int, Importe> t = test::listados::totalesListado(
            db(), c.item, c.libro, test::listados::seleccionDelDia(c.libro));
        ASSERT_TRUE(t.count(c.total)) << t.size();
        EXPECT_EQ(t.at(c.total), c.conIva ? bruto : neto);
        if (c.comida >= 0) {
            EXPECT_EQ(t.at(c.comida) + t.at(c.comida + 1), t.at(c.total));
        }
    }
}

} // namespace listados_del_dia
