/*
 * Exercises the rebuild of tab 999, a department's best-seller buttons, against a real test
 * database. The fixture pins the clock, then helpers insert sales into TiraZ and, where a test
 * needs one, an earlier tab. Each test calls the rebuild and reads Botones and Pestanas back to
 * compare them with a ranking worked out by hand. Two tests pass a hook that runs inside the
 * rebuild's open transaction, one to make it fail and the other to start a competing terminal.
 */
#include "sales/panel/Top40.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"

#include <QThread>

#include <thread>

using namespace kuz;
using namespace kuz::platform;

namespace {

// Sales dates and the pinned clock both derive from this fixed day, so what counts as yesterday
// does not depend on when the tests run.
const QDate kHoyTop40(2026, 12, 17);
const QDate kAyer = kHoyTop40.addDays(-1);

// One button as stored: its position in the tab, then the category and product it sells. Comparing
// whole vectors of these checks ranking, numbering and count at once.
struct Boton
{
    int numero;
    int categoria;
    int producto;
    bool operator==(const Boton &o) const
    {
        return numero == o.numero && categoria == o.categoria && producto == o.producto;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Boton;
// without it a failed comparison would print raw bytes.
void PrintTo(const Boton &b, std::ostream *os)
{
    *os << "{" << b.numero << ", " << b.categoria << ", " << b.producto << "}";
}

class Top40 : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Clock::set(QDateTime(kHoyTop40, QTime(9, 30)));
    }

    // Books one sales line. With no description it gets one built from the code, so 249 becomes
    // "P249"; this matters because the ranking keeps descriptions apart. A failed ASSERT here
    // leaves only this helper, and the test carries on.
    void venta(int dpto, int categoria, int codigo, double unidades, const QDate &fecha,
        const QString &descripcion = {})
    {
        const auto r = db().exec(
            QStringLiteral("INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, "
                           "Unidades, Importe, FechaHotel) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { dpto, categoria, codigo,
                descripcion.isEmpty() ? QStringLiteral("P%1").arg(codigo) : descripcion, unidades,
                unidades * 2.5, fecha });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // A tab 999 as an earlier rebuild left it: three buttons.
    void pestanaAnterior(int dpto)
    {
        sql(QStringLiteral("INSERT INTO Pestanas (IdDepartamento, IdCodigoPestana, Orden, "
                           "Descripcion, Etiqueta, cFondo, cTexto, EsGrupo, Grupo) VALUES "
                           "(%1, 999, 0, 'TOP 40', 'anterior', 0, 15, 0, 0);\n"
                           "INSERT INTO Botones (IdDepartamento, IdCodigoPestana, IdCodigoBoton, "
                           "IdCategoria, IdProducto, nSubPanel, PosOriginal) VALUES "
                           "(%1, 999, 0, 9, 901, 0, 0), (%1, 999, 1, 9, 902, 0, 0), "
                           "(%1, 999, 2, 9, 903, 0, 0);")
                .arg(dpto));
    }

    // Reads through db(), so a call from inside the rebuild's hook sees that transaction's
    // uncommitted changes. A failed query is reported and yields an empty vector.
    std::vector<Boton> botones(int dpto)
    {
        std::vector<Boton> out;
        const auto rows = db().query(
            QStringLiteral("SELECT IdCodigoBoton, IdCategoria, IdProducto FROM Botones "
                           "WHERE IdDepartamento = ? AND IdCodigoPestana = 999 "
                           "ORDER BY IdCodigoBoton"),
            { dpto });
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        if (rows.ok()) {
            for (const auto &r : *rows)
                out.push_back({ r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt() });
        }
        return out;
    }

    // The error text matches none of the labels the tests expect, so a failed read cannot pass for
    // a good one.
    QString etiqueta(int dpto)
    {
        const auto v = db().scalar(QStringLiteral("SELECT Etiqueta FROM Pestanas WHERE "
                                                  "IdDepartamento = ? AND IdCodigoPestana = 999"),
            { dpto });
        return v.ok() ? v->toString() : QStringLiteral("<error>");
    }

    // Must mirror the three rows that pestanaAnterior inserts; change both together.
    std::vector<Boton> anteriores() { return { { 0, 9, 901 }, { 1, 9, 902 }, { 2, 9, 903 } }; }
};

TEST_P(Top40, YesterdaysBestSellersOfTheDepartmentBecomeTheTab)
{
    pestanaAnterior(5);
    // Twelve products sold yesterday in department 5: product 100+i sold i+1 units.
    for (int i = 0; i < 12; ++i)
        venta(5, 1, 100 + i, i + 1, kAyer);
    // A second line of the same product adds up.
    venta(5, 1, 100, 20, kAyer);
    // Neither another department nor the day before yesterday nor today count.
    venta(6, 1, 500, 1000, kAyer);
    // With 1000 units each, any of these sales would head the ranking if the date or department
    // filter let it in.
    venta(5, 1, 501, 1000, kAyer.addDays(-1));
    venta(5, 1, 502, 1000, kHoyTop40);

    ASSERT_TRUE(sales::panel::regeneraPestanaTop40(db(), 5).ok());

    // Product 100 leads with 21 units, followed by 111 with 12, 110 with 11 and so on down to 101
    // with 2. The vector's size before each push gives the next button number.
    std::vector<Boton> esperado = { { 0, 1, 100 } }; // 1 + 20 units
    for (int i = 11; i >= 1; --i)
        esperado.push_back({ int(esperado.size()), 1, 100 + i });
    EXPECT_EQ(botones(5), esperado);

    const auto tab = db().first(QStringLiteral("SELECT * FROM Pestanas WHERE IdDepartamento = ? "
                                               "AND IdCodigoPestana = 999"),
        { 5 });
    ASSERT_TRUE(tab.ok() && tab.value());
    const QSqlRecord &r = *tab.value();
    EXPECT_EQ(r.value(QStringLiteral("Orden")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("Descripcion")).toString(), QStringLiteral("TOP 40"));
    // The seeded tab was labelled "anterior", so this shows that the tab's own row was renewed
    // along with its buttons.
    EXPECT_EQ(r.value(QStringLiteral("Etiqueta")).toString(), QStringLiteral("\nTOP 40\n"));
    EXPECT_EQ(r.value(QStringLiteral("cFondo")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("cTexto")).toInt(), 15);
    EXPECT_EQ(r.value(QStringLiteral("EsGrupo")).toInt(), 0);
    EXPECT_EQ(r.value(QStringLiteral("Grupo")).toInt(), 0);
    const auto otros = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Botones WHERE "
                                                  "IdDepartamento <> 5"));
    EXPECT_EQ(otros->toInt(), 0);
}

TEST_P(Top40, KeepsAtMostFortyAndCountsDescriptionsApart)
{
    for (int i = 0; i < 50; ++i)
        venta(3, 2, 200 + i, 100 + i, kAyer);
    // The same product under two descriptions makes two buttons, each with its own units.
    venta(3, 2, 249, 400, kAyer, QStringLiteral("CAÑA"));
    venta(3, 2, 249, 300, kAyer, QStringLiteral("CAÑA GRANDE"));

    ASSERT_TRUE(sales::panel::regeneraPestanaTop40(db(), 3).ok());

    const auto b = botones(3);
    // An ASSERT, because the element accesses below need a filled vector.
    ASSERT_EQ(b.size(), 40u);
    EXPECT_EQ(b.front(), (Boton { 0, 2, 249 })); // 400 units under "CAÑA"
    EXPECT_EQ(b[1], (Boton { 1, 2, 249 })); // 300 units under "CAÑA GRANDE"
    EXPECT_EQ(b[2], (Boton { 2, 2, 249 })); // 149 units under "P249"
    // Three buttons go to product 249, leaving 37 for products 248 down to 212, whose units run
    // from 148 to 112.
    EXPECT_EQ(b.back(), (Boton { 39, 2, 212 })); // 112 units, the last that fits
}

TEST_P(Top40, NoSalesYesterdayLeavesTheTabAsItWas)
{
    pestanaAnterior(5);
    venta(6, 1, 100, 5, kAyer);
    venta(5, 1, 100, 5, kAyer.addDays(-1));

    ASSERT_TRUE(sales::panel::regeneraPestanaTop40(db(), 5).ok());

    EXPECT_EQ(botones(5), anteriores());
    EXPECT_EQ(etiqueta(5), QStringLiteral("anterior"));
}

TEST_P(Top40, AFailureAfterTheButtonDeleteRollsBackTheWholeRebuild)
{
    pestanaAnterior(5);
    venta(5, 1, 100, 5, kAyer);

    // The hook's failing Status has to abort the rebuild and come back as its result.
    const auto s = sales::panel::regeneraPestanaTop40(db(), 5, [this]() -> Status {
        // The old buttons are gone inside the transaction when the failure strikes.
        EXPECT_TRUE(botones(5).empty());
        const auto r = db().exec(QStringLiteral("UPDATE TablaQueNoExiste SET x = 1"));
        return r.ok() ? Status() : Status::failure(r.error());
    });

    EXPECT_FALSE(s.ok());
    // A transaction left open would keep the half-done state visible on this connection and get in
    // the way of the rebuild below.
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(botones(5), anteriores());
    EXPECT_EQ(etiqueta(5), QStringLiteral("anterior"));

    // A later rebuild through the start-up's entry point works.
    sales::panel::RegeneraPestanaTop40(5);
    EXPECT_EQ(botones(5), (std::vector<Boton> { { 0, 1, 100 } }));
}

TEST_P(Top40, TwoTerminalsRebuildingTheSameDepartmentLeaveOneWholeTab)
{
    // The second round uses department 7, which has no tab 999 yet, so the two rebuilds compete
    // without any earlier rows to replace.
    for (bool conPestanaAnterior : { true, false }) {
        SCOPED_TRACE(conPestanaAnterior ? "over an earlier tab" : "first rebuild");
        const int dpto = conPestanaAnterior ? 5 : 7;
        if (conPestanaAnterior)
            pestanaAnterior(dpto);
        for (int i = 0; i < 15; ++i)
            venta(dpto, 1, 100 + i, 50 - i, kAyer);

        // Polling needs a connection outside the first terminal's transaction, where PostgreSQL
        // would keep serving the first snapshot of pg_stat_activity.
        auto observador = secondConnection();
        const int pidPrimera
            = isPostgres() ? db().scalar(QStringLiteral("SELECT pg_backend_pid()"))->toInt() : 0;
        // Written by the second thread and read only after the join, so it needs no lock.
        Status otra;
        bool esperando = false;
        std::thread terminal2;
        const auto primera = sales::panel::regeneraPestanaTop40(db(), dpto, [&]() -> Status {
            // The other terminal starts while this one holds its half-done rebuild.
            terminal2 = std::thread([&] {
                // The thread opens a connection of its own, since Qt ties an SQL connection to the
                // thread that created it.
                Db segunda;
                if (!database().open(segunda)) {
                    otra = Status::failure(QStringLiteral("no abre"));
                    return;
                }
                otra = sales::panel::regeneraPestanaTop40(segunda, dpto);
                segunda.close();
            });
            // Polls up to 400 times with 25 ms pauses, about 10 seconds, so a second terminal that
            // never blocks fails the check below instead of hanging the test. On SQLite the hook
            // returns at once and the overlap is left to timing.
            if (isPostgres()) {
                // Go on once the other terminal is waiting for this one's locks.
                for (int i = 0; i < 400 && !esperando; ++i) {
                    const auto n = observador->scalar(
                        QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE "
                                       "CAST(? AS INTEGER) = ANY(pg_blocking_pids(pid))"),
                        { pidPrimera });
                    esperando = n.ok() && n->toInt() > 0;
                    if (!esperando)
                        QThread::msleep(25);
                }
            }
            return Status();
        });
        // Joining inside the hook would deadlock on PostgreSQL: the second terminal waits for
        // locks that the first releases only once its hook has returned.
        terminal2.join();

        EXPECT_TRUE(primera.ok()) << primera.error().toStdString();
        EXPECT_TRUE(otra.ok()) << otra.error().toStdString();
        if (isPostgres()) {
            EXPECT_TRUE(esperando) << "the second terminal never waited for the first";
        }
        // Units fall from 50 to 36 as the code rises, so button i holds product 100 + i. Both
        // terminals rank the same sales, so doubled or missing buttons would show up as a
        // difference here.
        std::vector<Boton> esperado;
        for (int i = 0; i < 15; ++i)
            esperado.push_back({ i, 1, 100 + i });
        EXPECT_EQ(botones(dpto), esperado);
        EXPECT_EQ(etiqueta(dpto), QStringLiteral("\nTOP 40\n"));
    }
}

// TEST_P only defines the test bodies; they run through this instantiation.
KUZ_INSTANTIATE_DB_TEST(Top40);

} // namespace
