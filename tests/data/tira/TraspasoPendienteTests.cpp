// The copy of a billed table's lines to another table and their cancelling lines on it: the
// numbers after each table's last line (the service-charge line's 99 kept apart), the columns
// carried and those given, and a number another terminal takes meanwhile.
#include "data/tira/TraspasoPendiente.h"

#include "data/tira/LineaTira.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Textos.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace traspaso_pendiente_tests {

using namespace kuz;
using namespace kuz::data;
using kuz::test::t;
using platform::Db;
using platform::Transaction;

// Table 12 of department 1, billed as ticket 55: lines 1 and 2 with every column the copy may
// lose set to something of its own, and the service-charge line 99.
class TraspasoPendiente : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Camarero, Codigo, "
            "Unidades, Importe, Edo, N_Tiquet, nMesaOrden, Fp0, Imp0, Nombre, \"Desc\", Atributo, "
            "Albaran, Peso, TicketB, CamAbreMesa, Fecha, Hora, FechaServicio, HoraServicio, "
            "Bloqueada, lImpreso) VALUES "
            "(1, '12', 1, 3, 4, 11, 2, 3.50, 'Pendiente', 55, 12, 1, 7.50, 'Ana', 'Caña', 'fría', "
            "8, 0.25, 1, 4, '2028-02-29', '21:00:00', '2028-02-29', '21:05:00', 1, 1),"
            "(1, '12', 2, 3, 4, 12, -1, 3.50, 'Pendiente', 55, 12, 1, 7.50, 'Ana', 'Vino', '', 8, "
            "0.5, 1, 4, '2028-02-29', '21:10:00', '2028-02-29', '21:05:00', 1, 1),"
            "(1, '12', 99, 3, 4, 1, 1, 0.60, 'Pendiente', 55, 12, 1, 7.50, 'Ana', 'Servicio', '', "
            "8, 0, 1, 4, '2028-02-29', '21:20:00', '2028-02-29', '21:05:00', 1, 1);"));
    }

    std::vector<qint64> ids(const QString &mesa)
    {
        std::vector<qint64> r;
        auto q = db().query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = ? ORDER BY "
                                           "Secuencia"),
            { mesa });
        EXPECT_TRUE(q.ok());
        for (const QSqlRecord &f : q.valueOr({}))
            r.push_back(f.value(0).toLongLong());
        return r;
    }
    // Code and number of a table's lines, in number order.
    QString numeros(int dpto, const char *mesa)
    {
        return filas({ QStringLiteral("SELECT Codigo, Secuencia FROM TiraAbierta WHERE "
                                      "Departamento = %1 AND Mesa = '%2' ORDER BY Secuencia")
                             .arg(dpto)
                             .arg(QLatin1String(mesa))
                             .toLatin1()
                             .constData() })
            .join(u' ');
    }
};

// The copies follow the destination's last line, the service-charge line staying 99 when the
// destination has none and taking a number when it has; no copy takes 99 otherwise; the
// cancelling lines follow the origin's highest number, 99 included.
TEST_P(TraspasoPendiente, CopiesAndCancelsAreNumberedAfterEachTablesLastLine)
{
    struct Caso
    {
        const char *nombre;
        std::vector<int> destino; // the numbers already on table 15 of department 2
        const char *copias;
    };
    const Caso casos[] = {
        { "libre", {}, "11|1 12|2 1|99" },
        { "hasta 4", { 1, 4 }, "0|1 0|4 11|5 12|6 1|99" },
        { "con su servicio", { 1, 99 }, "0|1 11|2 12|3 1|4 0|99" },
        { "hasta 97", { 97 }, "0|97 11|98 1|99 12|100" },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '15' OR Secuencia > 99;"));
        for (int n : c.destino)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, "
                               "Edo) VALUES (2, '15', %1, 0, 'Abierta')")
                    .arg(n));
        const auto lineas = ids(QStringLiteral("12"));
        Transaction tx(db());
        CopiaPendiente copia;
        copia.departamento = 2;
        copia.mesa = QStringLiteral("15");
        copia.dptoOrigen = 1;
        copia.mismoDepartamento = false;
        auto r = copiaLineasPendientes(db(), lineas, copia);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->movidas, 3) << c.nombre;
        auto a = anulaLineasPendientes(
            db(), lineas, { 1, QStringLiteral("12") }, QTime(23, 59, 30), true);
        ASSERT_TRUE(a.ok()) << a.error().toStdString();
        ASSERT_TRUE(tx.commit().ok());
        EXPECT_EQ(t(numeros(2, "15")), c.copias) << c.nombre;
        EXPECT_EQ(t(numeros(1, "12")), "11|1 12|2 1|99 11|100 12|101 1|102") << c.nombre;
    }
}

// Within one department the copies take the destination's covers, waiter and order number,
// leave the first payment slot and the service day empty; to another department they keep
// them. Both are new open lines without a ticket or a hold, and every other column is the
// line's own. The cancelling lines are the lines themselves, negated and stamped.
TEST_P(TraspasoPendiente, CopiesAndCancelsCarryTheirColumns)
{
    const char *columnas = "SELECT Departamento, Mesa, Secuencia, Edo, N_Tiquet, Comensales, "
                           "Camarero, nMesaOrden, COALESCE(Fp0, -1), CAST(Imp0 * 100 AS INTEGER), "
                           "DptoOrigen, Bloqueada, Unidades, Hora, FechaServicio, HoraServicio, "
                           "Codigo, Nombre, \"Desc\", Atributo, Albaran, Peso, TicketB, "
                           "CamAbreMesa, Fecha, lImpreso FROM TiraAbierta WHERE Secuencia <> 99 "
                           "AND (Mesa <> '12' OR Secuencia > 99) ORDER BY Mesa, Secuencia";
    struct Caso
    {
        const char *nombre;
        bool mismo;
        QStringList filas;
    };
    const Caso casos[] = {
        { "mismo departamento", true,
            { "1|12|100|Pendiente|55|3|4|12|1|750|Null|0|-2|23:59:30|Null|Null|11|Ana|Caña|fría|8|"
              "0.25|1|4|2028-02-29|1",
                "1|12|101|Pendiente|55|3|4|12|1|750|Null|0|1|23:59:30|Null|Null|12|Ana|Vino||8|"
                "0.5|1|4|2028-02-29|1",
                "1|15|1|Abierta|0|6|9|15|0|0|1|0|2|21:00:00|Null|Null|11|Ana|Caña|fría|8|0.25|1|"
                "4|2028-02-29|1",
                "1|15|2|Abierta|0|6|9|15|0|0|1|0|-1|21:10:00|Null|Null|12|Ana|Vino||8|0.5|1|4|"
                "2028-02-29|1" } },
        { "otro departamento", false,
            { "1|12|100|Pendiente|55|3|4|12|1|750|Null|0|-2|23:59:30|2028-02-29|21:05:00|11|Ana|"
              "Caña|fría|8|0.25|1|4|2028-02-29|1",
                "1|12|101|Pendiente|55|3|4|12|1|750|Null|0|1|23:59:30|2028-02-29|21:05:00|12|Ana|"
                "Vino||8|0.5|1|4|2028-02-29|1",
                "2|15|1|Abierta|0|3|4|12|1|750|1|0|2|21:00:00|2028-02-29|21:05:00|11|Ana|Caña|"
                "fría|8|0.25|1|4|2028-02-29|1",
                "2|15|2|Abierta|0|3|4|12|1|750|1|0|-1|21:10:00|2028-02-29|21:05:00|12|Ana|Vino||"
                "8|0.5|1|4|2028-02-29|1" } },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '15' OR Secuencia > 99;"));
        auto lineas = ids(QStringLiteral("12"));
        lineas.pop_back(); // the service-charge line stays
        Transaction tx(db());
        CopiaPendiente copia;
        copia.departamento = c.mismo ? 1 : 2;
        copia.mesa = QStringLiteral("15");
        copia.dptoOrigen = 1;
        copia.mismoDepartamento = c.mismo;
        copia.nMesaOrden = 15;
        copia.comensales = 6;
        copia.camarero = 9;
        ASSERT_TRUE(copiaLineasPendientes(db(), lineas, copia).ok());
        ASSERT_TRUE(anulaLineasPendientes(
            db(), lineas, { 1, QStringLiteral("12") }, QTime(23, 59, 30), !c.mismo)
                        .ok());
        ASSERT_TRUE(tx.commit().ok());
        QStringList obtenidas = filas({ columnas });
        for (QString &f : obtenidas) // the engines write the times and days their own way
            f.replace(QLatin1String("T00:00:00"), QString())
                .replace(QLatin1String(".000"), QString());
        EXPECT_EQ(test::lista(obtenidas), test::lista(c.filas)) << c.nombre;
    }
}

// Outside a transaction nothing is copied.
TEST_P(TraspasoPendiente, RefusesToRunOutsideATransaction)
{
    auto r = copiaLineasPendientes(db(), ids(QStringLiteral("12")), { 2, QStringLiteral("15") });
    EXPECT_FALSE(r.ok());
    auto a = anulaLineasPendientes(
        db(), ids(QStringLiteral("12")), { 1, QStringLiteral("12") }, QTime(12, 0), false);
    EXPECT_FALSE(a.ok());
    EXPECT_EQ(t(numeros(1, "12")), "11|1 12|2 1|99");
}

// Another terminal opens the free destination while the copy is on its way: the copies are
// numbered after its line instead of failing or sharing its number.
TEST_P(TraspasoPendiente, TransferRaceAFreeDestinationOpenedMeanwhile)
{
    std::atomic<bool> reservada { false };
    std::thread otro([&] {
        Db segunda;
        ASSERT_TRUE(database().open(segunda).ok());
        Transaction tx(segunda);
        ASSERT_TRUE(tx.active());
        auto r = segunda.exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, "
                                             "Secuencia, Codigo, Edo) VALUES (2, '15', 1, 0, "
                                             "'Abierta')"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        reservada = true;
        // The copy meets this line's number still uncommitted and waits for it.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        ASSERT_TRUE(tx.commit().ok());
    });
    while (!reservada)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    {
        Transaction tx(db());
        ASSERT_TRUE(tx.active()) << tx.error().toStdString();
        auto r
            = copiaLineasPendientes(db(), ids(QStringLiteral("12")), { 2, QStringLiteral("15") });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(tx.commit().ok());
    }
    otro.join();
    EXPECT_EQ(t(numeros(2, "15")), "0|1 11|2 12|3 1|99");
}

KUZ_INSTANTIATE_DB_TEST(TraspasoPendiente);

} // namespace traspaso_pendiente_tests
