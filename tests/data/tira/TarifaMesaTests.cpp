// The all-inclusive reset: every line of the one table back to its product's base price.
#include "data/tira/TarifaMesa.h"

#include "platform/core/Importe.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class TarifaMesaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Base prices that expose a summed double; product 12 has a tariff price only.
        sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                           "Precio1) VALUES (1, 10, 'Caña', 0.10, 3), (1, 11, 'Tinto', 0.20, 4), "
                           "(1, 12, 'Menú', 12.3456, 20);"));
    }

    void linea(int dpto, const QString &mesa, int secuencia, const QVariant &codigo,
        const char *importe)
    {
        auto r = db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                          "Categoria, Codigo, Unidades, Importe, Edo) VALUES "
                                          "(?, ?, ?, 1, ?, 1, ?, 'Abierta')"),
            { dpto, mesa, secuencia, codigo, QString::fromLatin1(importe) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // "Secuencia=Importe" of each line, the price with 4 decimals.
    QStringList precios(int dpto, const QString &mesa)
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Secuencia, Importe FROM TiraAbierta WHERE "
                                           "Departamento = ? AND Mesa = ? ORDER BY Secuencia"),
            { dpto, mesa });
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : *r)
            out << QStringLiteral("%1=%2").arg(f.value(0).toString(),
                Importe::fromVariant(f.value(1))->toString(4));
        return out;
    }
};

// Manual prices, tariff prices and a vanished product all take the base price; the same code in
// another department keeps its own.
TEST_P(TarifaMesaTest, EveryLineOfTheTableTakesItsBasePrice)
{
    const QString mesa = QStringLiteral("7");
    linea(1, mesa, 1, 10, "1.50");   // manual price
    linea(1, mesa, 2, 11, "4.00");   // tariff 1
    linea(1, mesa, 3, 12, "20.00");  // tariff 1 of a set menu
    linea(1, mesa, 4, 99, "2.75");   // the product no longer exists
    linea(2, mesa, 1, 10, "1.50");

    const Status s = data::AplicaTarifaMesa(db(), 1, mesa);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(precios(1, mesa),
        QStringList({ "1=0,1000", "2=0,2000", "3=12,3456", "4=0,0000" }));
    EXPECT_EQ(precios(2, mesa), QStringList({ "1=1,5000" }));

    // Again on a later print: nothing more changes; an empty table is a success.
    EXPECT_TRUE(data::AplicaTarifaMesa(db(), 1, mesa).ok());
    EXPECT_EQ(precios(1, mesa).value(0), QStringLiteral("1=0,1000"));
    EXPECT_TRUE(data::AplicaTarifaMesa(db(), 1, QStringLiteral("8")).ok());
}

// A line without a product code or a product without a price stops the reset there; the lines
// before it keep their new price, the ones after it their old one.
TEST_P(TarifaMesaTest, ABrokenLineStopsTheResetWhereItIs)
{
    struct Caso
    {
        const char *nombre;
        const char *mesa;
        QVariant codigo;
        const char *preparacion;
    };
    const Caso casos[] = {
        { "no product code", "20", QVariant(QMetaType(QMetaType::Int)), "" },
        { "no price", "21", 11, "UPDATE Productos SET Precio = NULL WHERE IdProducto = 11" },
    };
    for (const Caso &c : casos) {
        const QString mesa = QString::fromLatin1(c.mesa);
        linea(1, mesa, 1, 10, "1.50");
        linea(1, mesa, 2, c.codigo, "4.00");
        linea(1, mesa, 3, 12, "20.00");
        if (*c.preparacion)
            sql(QString::fromLatin1(c.preparacion));
        const Status s = data::AplicaTarifaMesa(db(), 1, mesa);
        EXPECT_FALSE(s.ok()) << c.nombre;
        EXPECT_FALSE(s.error().isEmpty()) << c.nombre;
        EXPECT_EQ(precios(1, mesa), QStringList({ "1=0,1000", "2=4,0000", "3=20,0000" }))
            << c.nombre;
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(TarifaMesaTest);
