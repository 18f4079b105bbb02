// Whole-table moves against another terminal on its own connection: the numbers of a shared
// destination, crossing moves, billed copies side by side and a line booked during a move.
#include "sales/transfer/TraspasoMesa.h"

#include "data/mesas/ConsultasMesa.h"
#include "platform/core/Clock.h"
#include "sales/transfer/TraspasoMesaSupport.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"

#include <QSet>

#include <gtest/gtest.h>

namespace traspaso_mesa_race_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::ResultadoTraspasoMesa;
using kuz::sales::ViaTraspaso;
using kuz::test::t;

class TransferRaceTraspasoMesa : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
        sql(test::salaTraspasos());
        sql(test::lineasTraspasos());
    }

    // The move as the dialog asks it now: both states as it reads them, its way.
    static std::pair<sales::PeticionTraspasoMesa, ViaTraspaso> peticion(
        Db &db, int dptoO, const QString &o, int dptoD, const QString &d)
    {
        sales::PeticionTraspasoMesa p;
        auto primera = db.scalar(QStringLiteral("SELECT Edo FROM TiraAbierta WHERE "
                                                "Departamento = ? AND Mesa = ? ORDER BY "
                                                "Secuencia LIMIT 1"),
            { dptoO, o });
        p.origen = { dptoO, o, primera.ok() ? primera->toString() : QString() };
        auto edo = data::EstadoMesa(db, d, dptoD);
        p.destino = { dptoD, d, edo.ok() ? *edo : QString() };
        p.camarero = 2;
        p.dptoVentas = dptoO;
        p.hora = QTime(23, 59, 30);
        return { p, sales::EligeViaTraspaso(p.origen, p.destino).via };
    }
    static ResultadoTraspasoMesa mueve(
        Db &db, int dptoO, const QString &o, int dptoD, const QString &d)
    {
        auto [p, via] = peticion(db, dptoO, o, dptoD, d);
        return sales::TraspasaMesa(db, p, via);
    }

    // Terminal B runs `trabajo` held back by this terminal's hold on table `mesa` of department
    // 1, which is let go just as this terminal starts its own move `propia`: both run at once.
    void aLaVez(
        const QString &mesa, std::function<void(Db &)> trabajo, std::function<void()> propia)
    {
        {
            Transaction tx(db());
            ASSERT_TRUE(tx.active()) << tx.error().toStdString();
            if (isPostgres()) {
                auto r = db().query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE "
                                                   "Departamento = 1 AND Mesa = ? FOR UPDATE"),
                    { mesa });
                ASSERT_TRUE(r.ok()) << r.error().toStdString();
            } else {
                // SQLite's writer holds the whole database.
                auto r = db().exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = Bloqueada "
                                                  "WHERE Departamento = 1 AND Mesa = ?"),
                    { mesa });
                ASSERT_TRUE(r.ok()) << r.error().toStdString();
            }
            hilo = otroTerminal(std::move(trabajo));
        }
        propia();
        hilo.join();
    }

    // Each table's numbers, and whether any number repeats on a table.
    QStringList numeros(int dpto, const QString &mesa)
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE Departamento "
                                           "= ? AND Mesa = ? ORDER BY Secuencia"),
            { dpto, mesa });
        EXPECT_TRUE(q.ok());
        for (const QSqlRecord &f : q.valueOr({}))
            r << f.value(0).toString();
        return r;
    }
    int cuenta(const char *donde)
    {
        auto n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE ") + QLatin1String(donde));
        EXPECT_TRUE(n.ok());
        return n.ok() ? n->toInt() : -1;
    }
    int registros()
    {
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios"));
        return n.ok() ? n->toInt() : -1;
    }

    void TearDown() override
    {
        // The site each race left, on SQLite.
        if (!isPostgres()) {
            const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
            test::guardaSitioArtefacto(QStringLiteral("transfer-")
                + QString::fromLatin1(info->name()).section(u'/', 0, 0));
        }
        DbTest::TearDown();
    }

    std::thread hilo;
};

// Tables 3 and 7 moved at once onto free table 15: five lines numbered 1 to 5, none repeated,
// each table's lines in their former order.
TEST_P(TransferRaceTraspasoMesa, TwoMovesIntoOneFreeTableNeverRepeatANumber)
{
    ResultadoTraspasoMesa a, b;
    aLaVez(
        QStringLiteral("7"), [&](Db &otra) { b = mueve(otra, 1, QStringLiteral("7"), 1, "15"); },
        [&] { a = mueve(db(), 1, QStringLiteral("3"), 1, "15"); });
    EXPECT_EQ(a.tipo, ResultadoTraspasoMesa::Hecho) << a.error.toStdString();
    EXPECT_EQ(b.tipo, ResultadoTraspasoMesa::Hecho) << b.error.toStdString();
    EXPECT_EQ(t(numeros(1, QStringLiteral("15"))), "1|2|3|4|5");
    EXPECT_EQ(cuenta("Mesa IN ('3', '7')"), 0);
    // Each moved table keeps its lines together and in order (3's units are 1, 2, 1).
    const QStringList orden = filas({ "SELECT Camarero, Unidades FROM TiraAbierta WHERE Mesa = "
                                      "'15' ORDER BY Secuencia" });
    const QString juntas = orden.join(u' ');
    EXPECT_TRUE(juntas.contains(QLatin1String("2|1 2|2 2|1"))) << t(juntas);
    EXPECT_EQ(registros(), 2);
}

// 3 to 7 against 7 to 3: neither waits for ever or fails; each move takes the lines it held,
// so every line ends on one of the two with the lines it came with, numbered without a repeat,
// and each move that ran wrote its log row.
TEST_P(TransferRaceTraspasoMesa, CrossingMovesNeitherDeadlockNorLoseALine)
{
    ResultadoTraspasoMesa a, b;
    aLaVez(
        QStringLiteral("7"), [&](Db &otra) { b = mueve(otra, 1, QStringLiteral("7"), 1, "3"); },
        [&] { a = mueve(db(), 1, QStringLiteral("3"), 1, "7"); });
    EXPECT_NE(a.tipo, ResultadoTraspasoMesa::Fallo) << a.error.toStdString();
    EXPECT_NE(b.tipo, ResultadoTraspasoMesa::Fallo) << b.error.toStdString();
    const QStringList en3 = numeros(1, QStringLiteral("3"));
    const QStringList en7 = numeros(1, QStringLiteral("7"));
    EXPECT_EQ(en3.size() + en7.size(), 5) << t(en3) << " / " << t(en7);
    EXPECT_EQ(QSet<QString>(en3.begin(), en3.end()).size(), en3.size()) << t(en3);
    EXPECT_EQ(QSet<QString>(en7.begin(), en7.end()).size(), en7.size()) << t(en7);
    // Table 3's lines (waiter 2) and table 7's (waiter 5) each stay together.
    EXPECT_EQ(t(filas({ "SELECT Camarero, COUNT(DISTINCT Mesa), COUNT(*) FROM TiraAbierta "
                        "WHERE Mesa IN ('3', '7') GROUP BY Camarero ORDER BY Camarero" })),
        "2|1|3|5|1|2");
    const int hechos
        = int(a.tipo == ResultadoTraspasoMesa::Hecho) + int(b.tipo == ResultadoTraspasoMesa::Hecho);
    EXPECT_GE(hechos, 1);
    EXPECT_EQ(registros(), hechos);
}

// Two billed tables of one department copied at once to two free tables: each destination holds
// the copies of its own origin only, and both origins add up to zero.
TEST_P(TransferRaceTraspasoMesa, TwoBilledCopiesInOneDepartmentStayApart)
{
    ResultadoTraspasoMesa a, b;
    aLaVez(
        QStringLiteral("14"), [&](Db &otra) { b = mueve(otra, 1, QStringLiteral("14"), 1, "16"); },
        [&] { a = mueve(db(), 1, QStringLiteral("12"), 1, "15"); });
    ASSERT_EQ(a.tipo, ResultadoTraspasoMesa::Hecho) << a.error.toStdString();
    ASSERT_EQ(b.tipo, ResultadoTraspasoMesa::Hecho) << b.error.toStdString();
    EXPECT_EQ(
        t(filas(
            { "SELECT Mesa, Secuencia, Unidades, CAST(Importe * 100 AS INTEGER) FROM TiraAbierta "
              "WHERE Mesa IN ('15', '16') ORDER BY Mesa, Secuencia" })),
        t(QStringList { "15|1|2|350", "15|2|-1|350", "16|1|1|200" }));
    EXPECT_EQ(t(test::totalMesa(db(), 1, QStringLiteral("12"))), "0,00");
    EXPECT_EQ(t(test::totalMesa(db(), 1, QStringLiteral("14"))), "0,00");
    EXPECT_EQ(t(numeros(1, QStringLiteral("12"))), "1|2|3|4");
    EXPECT_EQ(t(numeros(1, QStringLiteral("14"))), "1|2");
}

// A line terminal B books on table 3 while 3 moves to 15 ends on exactly one of the two.
TEST_P(TransferRaceTraspasoMesa, ALineBookedDuringTheMoveEndsOnOneTable)
{
    ResultadoTraspasoMesa a;
    Status reserva;
    aLaVez(
        QStringLiteral("3"),
        [&](Db &otra) {
            auto r = otra.exec(QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Codigo, Unidades, "
                "Importe, Edo, Comensales) SELECT 1, '3', COALESCE(MAX(Secuencia), 0) + 1, 999, 1, "
                "1, 'Abierta', 2 FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '3'"));
            reserva = r.ok() ? Status {} : Status::failure(r.error());
        },
        [&] { a = mueve(db(), 1, QStringLiteral("3"), 1, "15"); });
    ASSERT_TRUE(reserva.ok()) << reserva.error().toStdString();
    ASSERT_EQ(a.tipo, ResultadoTraspasoMesa::Hecho) << a.error.toStdString();
    EXPECT_EQ(cuenta("Codigo = 999"), 1);
    EXPECT_EQ(cuenta("Codigo = 999 AND Mesa IN ('3', '15')"), 1);
    EXPECT_EQ(cuenta("Mesa IN ('3', '15')"), 4);
    const QStringList en15 = numeros(1, QStringLiteral("15"));
    EXPECT_EQ(QSet<QString>(en15.begin(), en15.end()).size(), en15.size()) << t(en15);
}

KUZ_INSTANTIATE_DB_TEST(TransferRaceTraspasoMesa);

} // namespace traspaso_mesa_race_tests
