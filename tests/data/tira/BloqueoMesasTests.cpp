// Lines that change table: both tables held in one statement with the values a move reads, and
// the move numbering the lines in one statement after the destination's last line.
#include "data/tira/MueveLineas.h"

#include "data/tira/LineaTira.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

#include <vector>

#include <gtest/gtest.h>

namespace bloqueo_mesas_tests {

using namespace kuz;
using namespace kuz::data;
using kuz::test::t;
using platform::Transaction;

class BloqueoMesas : public test::DbTest
{
protected:
    // Table `mesa` of department `dpto` with lines numbered `numeros`, each of code = its number.
    void mesa(int dpto, const char *mesa, const std::vector<int> &numeros, const char *edo)
    {
        for (int n : numeros)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, "
                               "Edo, Comensales) VALUES (%1, '%2', %3, %3, '%4', %3)")
                    .arg(dpto)
                    .arg(QLatin1String(mesa))
                    .arg(n)
                    .arg(QLatin1String(edo)));
    }
    QString numeros(int dpto, const char *m)
    {
        return filas({ QStringLiteral("SELECT Codigo, Secuencia, DptoOrigen FROM TiraAbierta "
                                      "WHERE Departamento = %1 AND Mesa = '%2' ORDER BY "
                                      "Secuencia")
                             .arg(dpto)
                             .arg(QLatin1String(m))
                             .toLatin1()
                             .constData() })
            .join(u' ');
    }
};

// Each table's lines in number order, whichever of the two is held first, with their state
// and covers; the same table given twice is held once.
TEST_P(BloqueoMesas, HoldsBothTablesWithTheirLines)
{
    mesa(1, "3", { 2, 1 }, "Abierta");
    mesa(2, "1", { 5 }, "Pendiente");
    Transaction tx(db());
    for (bool alReves : { false, true }) {
        const MesaDeLineas a { 2, QStringLiteral("1") }, b { 1, QStringLiteral("3") };
        auto r = alReves ? bloqueaLineasMesas(db(), b, a) : bloqueaLineasMesas(db(), a, b);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const auto &de2 = alReves ? r->second : r->first;
        const auto &de1 = alReves ? r->first : r->second;
        ASSERT_EQ(de2.size(), 1u);
        EXPECT_EQ(de2[0].secuencia, 5);
        EXPECT_EQ(t(de2[0].edo.toString()), "Pendiente");
        ASSERT_EQ(de1.size(), 2u);
        EXPECT_EQ(de1[0].secuencia, 1);
        EXPECT_EQ(de1[1].secuencia, 2);
        EXPECT_EQ(de1[1].comensales.toInt(), 2);
    }
    auto misma = bloqueaMesas(db(), { 1, QStringLiteral("3") }, { 1, QStringLiteral("3") });
    ASSERT_TRUE(misma.ok());
    EXPECT_EQ(misma->first, misma->second);
    EXPECT_EQ(misma->first.size(), 2u);
}

// The moved lines follow the destination's last line in their former order; 99 is the
// service-charge line's, kept when the destination has none, never given to another line.
TEST_P(BloqueoMesas, NumbersAfterTheDestinationsLastLine)
{
    struct Caso
    {
        const char *nombre;
        std::vector<int> origen;
        std::vector<int> destino;
        const char *movidas; // the destination's Codigo|Secuencia|DptoOrigen afterwards
        int primera;
    };
    const Caso casos[] = {
        { "a una libre", { 4, 2, 9 }, {}, "2|1|1 4|2|1 9|3|1", 1 },
        { "tras la 7", { 1, 2 }, { 1, 7 }, "1|1|Null 7|7|Null 1|8|1 2|9|1", 8 },
        { "con su servicio a una libre", { 1, 99 }, {}, "1|1|1 99|99|1", 1 },
        { "servicio a una con servicio", { 1, 99 }, { 99 }, "1|1|1 99|2|1 99|99|Null", 1 },
        { "salta el 99", { 1, 2 }, { 98 }, "98|98|Null 1|100|1 2|101|1", 100 },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        mesa(1, "3", c.origen, "Abierta");
        mesa(1, "15", c.destino, "Abierta");
        Transaction tx(db());
        auto ids = bloqueaMesas(db(), { 1, QStringLiteral("3") }, { 1, QStringLiteral("15") });
        ASSERT_TRUE(ids.ok());
        auto r = moveLines(db(), ids->first, 1, QStringLiteral("15"),
            { { QStringLiteral("DptoOrigen"), {}, QStringLiteral("Departamento") } });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(tx.commit().ok());
        EXPECT_EQ(t(numeros(1, "15")), c.movidas) << c.nombre;
        EXPECT_EQ(r->movidas, int(c.origen.size())) << c.nombre;
        EXPECT_EQ(r->primera, c.primera) << c.nombre;
        EXPECT_TRUE(numeros(1, "3").isEmpty()) << c.nombre;
    }
}

KUZ_INSTANTIATE_DB_TEST(BloqueoMesas);

} // namespace bloqueo_mesas_tests
