/*
 * Checks the best-seller rankings by writing sales lines straight into the tables and comparing
 * the sorted result as text. The day grid is fed from TiraZ, filtered by date, and today's top
 * five from Tira, which the tests fill without a date. Since the text carries codes, units and
 * totals in list order, one comparison covers filtering, summing and ranking together. A last test
 * needs no database and covers only the wording of a list entry.
 */
#include "data/menu/MasVendidos.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::data;
using platform::Importe;

namespace {

const QDate kAyer(2024, 3, 30);

// "Descripcion units total" of each row, in order.
QStringList vista(const std::vector<VentaProducto> &ventas)
{
    // Each string reads category/code, department, description, units, total: "1/2 1 Café 2.5
    // 3.0000" is category 1, code 2, department 1, with 2.5 units for 3.0000.
    QStringList out;
    for (const VentaProducto &v : ventas)
        out << QStringLiteral("%1/%2 %3 %4 %5 %6")
                   .arg(v.Categoria)
                   .arg(v.Codigo)
                   .arg(v.Departamento)
                   .arg(v.Descripcion)
                   .arg(v.SumaDeUnidades)
                   .arg(v.Total.toSqlText());
    return out;
}

class MasVendidosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the insert below would still run.
        if (IsSkipped())
            return;
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                           "(1, 1, 'Caña'), (1, 2, 'Café'), (2, 1, 'Tortilla'), (2, 2, 'Agua'), "
                           "(2, 3, 'Vino'), (3, 1, 'Bocadillo'), (3, 2, 'Flan');"));
    }
};

TEST_P(MasVendidosTest, DayGridSumsOneDayOfOneDepartmentMostUnitsFirst)
{
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe, FechaHotel) VALUES "
        // 3 x 0.10 + 3 x 0.20 must read 0.9 on both engines.
        "(1, 1, 1, 3, 0.10, '2024-03-30'), (1, 1, 1, 3, 0.20, '2024-03-30'),"
        "(1, 1, 2, 2.5, 1.20, '2024-03-30'),"
        "(1, 2, 1, 1, 4.50, '2024-03-30'),"
        // another department, another day, a code with no product: not shown
        "(2, 1, 2, 40, 1.20, '2024-03-30'),"
        "(1, 2, 2, 50, 1.00, '2024-03-29'), (1, 2, 2, 50, 1.00, '2024-03-31'),"
        "(1, 9, 9, 60, 1.00, '2024-03-30');"));

    auto grid = VentasDelDia(1, kAyer);
    ASSERT_TRUE(grid.ok()) << grid.error().toStdString();
    // Units fall (6, 2.5, 1) while totals rise (0.90, 3.00, 4.50), so a grid ordered by money
    // would come out reversed and fail.
    EXPECT_EQ(vista(grid.value()),
        QStringList({ "1/1 1 Caña 6 0.9000", "1/2 1 Café 2.5 3.0000", "2/1 1 Tortilla 1 4.5000" }));
    ASSERT_FALSE(grid->empty());
    // Importe counts ten-thousandths: 9000 units are 0.9000. Comparing them as integers shows that
    // no floating-point remainder of 0.30 + 0.60 is left in the total.
    EXPECT_EQ(grid->front().Total, Importe::fromUnits(9000));

    // A department without sales gives an empty list, not an error.
    auto vacio = VentasDelDia(0, kAyer);
    ASSERT_TRUE(vacio.ok());
    EXPECT_TRUE(vacio->empty());
}

TEST_P(MasVendidosTest, TopFiveOfTodayPerDepartmentAndTheActivationReadsBoth)
{
    // Flan is sold in both tables on purpose: 90 units in Tira for department 2 and one in TiraZ
    // for department 1. If either reader took the wrong table or department, Flan would appear in
    // the wrong list.
    sql(QStringLiteral(
        "INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) VALUES "
        "(1, 1, 1, 3, 0.10), (1, 1, 1, 3, 0.20)," // Caña 6
        "(1, 1, 2, 2.5, 1.20)," // Café 2.5
        "(1, 2, 1, 4, 4.50), (1, 2, 1, 3, 4.50)," // Tortilla 7
        "(1, 2, 2, 1, 1.00)," // Agua 1: sixth, left out
        "(1, 2, 3, 5, 2.00)," // Vino 5
        "(1, 3, 1, 2, 3.00)," // Bocadillo 2
        "(2, 3, 2, 90, 2.00);" // another department
        "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe, FechaHotel) "
        "VALUES (1, 3, 2, 1, 2.75, '2024-03-30');"));

    auto top = MasVendidosHoy(1);
    ASSERT_TRUE(top.ok()) << top.error().toStdString();
    // Tortilla leads with 4 + 3 = 7 units at 4.50, which is 31.5000. Café stays ahead of Bocadillo
    // on 2.5 units against 2, although its total is lower.
    const QStringList cinco { "2/1 1 Tortilla 7 31.5000", "1/1 1 Caña 6 0.9000",
        "2/3 1 Vino 5 10.0000", "1/2 1 Café 2.5 3.0000", "3/1 1 Bocadillo 2 6.0000" };
    EXPECT_EQ(vista(top.value()), cinco);

    auto otro = MasVendidosHoy(2);
    ASSERT_TRUE(otro.ok());
    EXPECT_EQ(vista(otro.value()), QStringList { "3/2 2 Flan 90 180.0000" });

    // The combined read must match the separate ones: the grid follows the date passed in, while
    // the top five is the same list as above.
    auto refresco = LeeMasVendidos(1, kAyer);
    ASSERT_TRUE(refresco.ok()) << refresco.error().toStdString();
    EXPECT_EQ(vista(refresco->grid), QStringList { "3/2 1 Flan 1 2.7500" });
    EXPECT_EQ(vista(refresco->top), cinco);
}

// The split's parts and the divided table's offset (the split article) and the department's
// service charge sell no product: neither today's five nor the day's grid ranks them, however
// many their units; the same service article in a department that charges another is a product.
TEST_P(MasVendidosTest, NeitherRankTheSplitsArticleNorTheServiceCharge)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
        "(9, 990, 'Parte de cuenta'), (10, 1001, 'Servicio');"
        "INSERT INTO Configuracion (FamiliaEscote, ArticuloEscote) VALUES (9, 990);"
        "INSERT INTO Departamentos (IdDepartamento, Descripcion, FamiliaServicio, "
        "ArticuloServicio) VALUES (1, 'Restaurante', 10, 1001), (2, 'Bar', 10, 1002);"));
    // In department 1 the split article adds up to 3 units and the service charge to 4, both above
    // Tortilla's 2, so either would rank first if it were not left out. The split lines cancel in
    // money (9.96 + 9.96 - 19.92 = 0), but their units do not.
    const QString lineas
        = QStringLiteral("(1, 9, 990, 1, 9.96), (1, 9, 990, 1, 9.96), (1, 9, 990, 1, -19.92), "
                         "(1, 10, 1001, 4, 1.80), (1, 2, 1, 2, 4.50), (1, 1, 2, 1, 1.20), "
                         "(2, 10, 1001, 3, 1.80), (2, 9, 990, 5, 2.00)");
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Categoria, Codigo, Unidades, Importe) "
                       "VALUES %1;")
            .arg(lineas));
    // The shared lines carry no date, so the UPDATE stamps each TiraZ row afterwards; without it
    // the grid for that day would find nothing.
    sql(QStringLiteral("INSERT INTO TiraZ (Departamento, Categoria, Codigo, Unidades, Importe) "
                       "VALUES %1; UPDATE TiraZ SET FechaHotel = '2024-03-30';")
            .arg(lineas));

    const QStringList vendidos { "2/1 1 Tortilla 2 9.0000", "1/2 1 Café 1 1.2000" };
    auto top = MasVendidosHoy(1);
    ASSERT_TRUE(top.ok()) << top.error().toStdString();
    EXPECT_EQ(vista(top.value()), vendidos);
    auto grid = VentasDelDia(1, kAyer);
    ASSERT_TRUE(grid.ok()) << grid.error().toStdString();
    EXPECT_EQ(vista(grid.value()), vendidos);
    auto bar = MasVendidosHoy(2);
    ASSERT_TRUE(bar.ok()) << bar.error().toStdString();
    // Department 2 charges article 1002, so 1001 ranks here as a product: 3 x 1.80 = 5.4000. The
    // split article is set in Configuracion, for the whole site, and its 5 units stay out here
    // too.
    EXPECT_EQ(vista(bar.value()), QStringList { "10/1001 2 Servicio 3 5.4000" });
}

TEST(EntradaMasVendido, UnitsInTheTerminalsNumberFormat)
{
    // The format uses a decimal comma and no thousands separator, and hides binary noise: 0.1 +
    // 0.2 is slightly above 0.3 as a double but must read 0,3. The two trailing blanks are part of
    // the entry, and a negative count puts its minus sign right after the dash.
    const struct
    {
        double unidades;
        const char *entrada;
    } casos[] = {
        { 3, "Caña-3 Uni.  " },
        { 2.5, "Caña-2,5 Uni.  " },
        { 0.1 + 0.2, "Caña-0,3 Uni.  " },
        { 1234, "Caña-1234 Uni.  " },
        { -1, "Caña--1 Uni.  " },
    };
    for (const auto &c : casos) {
        VentaProducto v;
        v.Descripcion = QStringLiteral("Caña");
        v.SumaDeUnidades = c.unidades;
        EXPECT_EQ(EntradaMasVendido(v), QString::fromUtf8(c.entrada));
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(MasVendidosTest);
