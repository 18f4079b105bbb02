/*
 * Checks the service charge of a table, first the percentage arithmetic of cuotaServicio alone and
 * then AnadeLineaServicio against a real database. The fixture pins the clock and books
 * departments that charge in different ways; each test sends requests built by peticion and reads
 * TiraAbierta back as compact strings to compare. The edge cases run as a table of steps, where a
 * later step works on the line an earlier one left. The last tests put a second connection or
 * thread beside the routine, to show that one table gets one service line and that a line changed
 * in between is reported as a conflict, not overwritten.
 */
#include "data/tira/Servicio.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Importes.h"

#include <QSqlRecord>

#include <barrier>
#include <thread>
#include <vector>

using namespace kuz;
using namespace kuz::data;
using kuz::test::eur;
using platform::Clock;
using platform::Db;
using platform::Importe;

namespace {

// ---- The percentage share ----

TEST(CuotaServicio, RoundsTheExactShareToTheCent)
{
    // Amounts and expected shares are text, turned into Importe by eur, so that a case such as
    // 0.05 does not start out as an inexact double.
    struct Caso
    {
        const char *importe;
        double pct;
        const char *cuota;
    };
    // Worked example: 7.5 % of 33.33 is 2.49975, which gives 2.50. The pairs at 0.05 and -0.05
    // both land on exactly half a cent and pin the rounding as away from zero.
    const Caso casos[] = {
        { "55.00", 10, "5.50" },
        { "65.00", 10, "6.50" },
        { "0.30", 10, "0.03" }, // 0.10 + 0.20
        { "0.05", 10, "0.01" }, // half a cent goes up
        { "-0.05", 10, "-0.01" }, // and down below zero
        { "0.0396", 12.5, "0.00" }, // 0.00495: no rounding twice (0.0050, then 0.01)
        { "33.33", 7.5, "2.50" },
        { "55.00", 0, "0.00" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(cuotaServicio(eur(c.importe), c.pct), eur(c.cuota))
            << c.importe << " at " << c.pct;
}

// ---- The line on a table ----

// Departments: 1 per cover, 2 per cover with one unit, 3 at 10 %, 4 at 0 %, 5 without service.
// The service article is 9/1 at 1.50; department 1 sells it at its ProdPrecio1 column.
class ServicioTest : public test::DbTest
{
protected:
    // The base fixture has to run first, because the inserts need its open database. The clock is
    // pinned before any test books a line, since the date and hour of a new line are compared with
    // it later.
    void SetUp() override
    {
        test::DbTest::SetUp();
        Clock::set(QDateTime(QDate(2024, 3, 31), QTime(0, 0))); // midnight, Madrid's spring night
        // Department 1 reads 1.75 from Precio1 where the others take 1.50, so an expected amount
        // shows which price column was used. Department 6 charges service but has no article,
        // which is the failure case further down.
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Precio, Precio1) "
            "VALUES (9, 1, 1.50, 1.75), (1, 7, 55.00, 0);"
            "INSERT INTO Departamentos (IdDepartamento, AñadeServicio, NoAñadeServicioPax, "
            "CargaServicioPorcentaje, ValorPorcentajeServicio, FamiliaServicio, "
            "ArticuloServicio, ProdPrecio1) VALUES "
            "(1, 1, 0, 0, 0, 9, 1, 1), (2, 1, 1, 0, 0, 9, 1, 0), (3, 1, 0, 1, 10, 9, 1, 0), "
            "(4, 1, 0, 1, 0, 9, 1, 0), (5, 0, 0, 0, 0, 9, 1, 0), (6, 1, 0, 0, 0, NULL, NULL, 0);"));
    }
    // The clock is set through static calls, so it is released here; otherwise the pinned night
    // would carry over into whatever test runs next in the process.
    void TearDown() override
    {
        Clock::reset();
        test::DbTest::TearDown();
    }

    // Builds the request of a sales screen. The current line and the service already held in the
    // total stay at their defaults, and a test that needs them sets them afterwards. The blanks
    // around the 3 are deliberate: a later test expects the stored value without them.
    static PeticionServicio peticion(
        int dpto, const QString &mesa, int comensales, const char *total)
    {
        PeticionServicio p;
        p.departamento = dpto;
        p.mesa = mesa;
        p.comensales = comensales;
        p.total = eur(total);
        p.camarero = 5;
        p.moneda = QStringLiteral("EUR");
        p.idKuz = QStringLiteral(" 3 ");
        return p;
    }

    // The lines of a table as "Secuencia/Orden/Codigo/Unidades/Importe/Edo/mark".
    std::vector<std::string> lineas(Db &con, int dpto, const QString &mesa)
    {
        // The ID breaks ties between lines that share a number, so a duplicated 99 would show up
        // as two entries in a stable order.
        auto r = con.query(QStringLiteral("SELECT Secuencia, Orden, Codigo, Unidades, Importe, "
                                          "Edo, ServicioYaCargado FROM TiraAbierta "
                                          "WHERE Departamento = ? AND Mesa = ? "
                                          "ORDER BY Secuencia, ID"),
            { dpto, mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        std::vector<std::string> out;
        // A failed query also yields an empty list, but the expectation above has already failed
        // the test, so it cannot pass as "no lines".
        if (!r.ok())
            return out;
        // Amounts come out with four decimals, as in "99/99/1/4/1.7500/Abierta/1": number 99,
        // order 99, article 1, 4 units at 1.75, open and marked.
        for (const QSqlRecord &f : r.value())
            out.push_back(QStringLiteral("%1/%2/%3/%4/%5/%6/%7")
                              .arg(f.value(0).toInt())
                              .arg(f.value(1).toInt())
                              .arg(f.value(2).toInt())
                              .arg(f.value(3).toDouble())
                              .arg(Importe::fromVariant(f.value(4)).value().toSqlText())
                              .arg(f.value(5).toString())
                              .arg(f.value(6).toInt())
                              .toStdString());
        return out;
    }
    std::vector<std::string> lineas(int dpto, const QString &mesa)
    {
        return lineas(db(), dpto, mesa);
    }

    // Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
    // value. On failure the test is marked as failed and the caller goes on with 0.
    qint64 idDe(int dpto, const QString &mesa, int secuencia)
    {
        auto r = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Departamento = ? "
                                            "AND Mesa = ? AND Secuencia = ?"),
            { dpto, mesa, secuencia });
        EXPECT_TRUE(r.ok() && !r.value().isNull());
        return r.ok() ? r.value().toLongLong() : 0;
    }
};

// One step on the sales screen: the call and what it reports.
struct PasoServicio
{
    int dpto;
    const char *mesa;
    int comensales;
    const char *total;
    CambioServicio esperado;
    bool sobreLineaMarcada = false; // the screen stands on the table's line 1
};

// The steps run in order on the same table and each result is checked, but the lines are compared
// only once, after the last step.
struct Caso
{
    const char *nombre;
    const char *antes; // the table's lines before (SQL), or ""
    std::vector<PasoServicio> pasos;
    int dpto;
    const char *mesa;
    std::vector<std::string> lineas; // afterwards, in number order
};

// A line already on table "12" of a department: number, article, units, amount, state, mark.
#define LINEA(dpto, sec, cat, cod, uds, importe, edo, marca)                                       \
    "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Orden, Categoria, Codigo, "           \
    "Unidades, Importe, Edo, ServicioYaCargado) VALUES (" #dpto ", '12', " #sec ", "               \
    "CASE WHEN " #sec " = 99 THEN 99 ELSE 1 END, " #cat ", " #cod ", " #uds ", " importe ", '" edo \
    "', " #marca ");"

using C = CambioServicio;

TEST_P(ServicioTest, EdgeCasesOfTheServiceLine)
{
    // In the three-step percentage case the service line's own amount comes off the total before
    // the share is taken: 60.50 - 5.50 = 55.00 gives 5.50 again, and 70.50 - 5.50 = 65.00 gives
    // 6.50. The middle step still reports Actualizada although the amount is the same. After the
    // bill the two kinds differ: a line per cover keeps its units, while a percentage line is
    // recomputed.
    const std::vector<Caso> casos = {
        { "no table code", "", { { 1, "", 4, "0", C::Ninguno } }, 1, "", {} },
        { "department without service", "", { { 5, "12", 4, "0", C::Ninguno } }, 5, "12", {} },
        { "per cover, new table, 4 covers: department price", "",
            { { 1, "12", 4, "0", C::Anadida } }, 1, "12", { "99/99/1/4/1.7500/Abierta/1" } },
        { "per cover with one unit", "", { { 2, "12", 4, "0", C::Anadida } }, 2, "12",
            { "99/99/1/1/1.5000/Abierta/1" } },
        { "covers 4 to 6 while open", LINEA(1, 99, 9, 1, 4, "1.75", "Abierta", 1),
            { { 1, "12", 6, "0", C::Actualizada } }, 1, "12", { "99/99/1/6/1.7500/Abierta/1" } },
        { "covers 4 to 6 after the bill", LINEA(1, 99, 9, 1, 4, "1.75", "Pendiente", 1),
            { { 1, "12", 6, "0", C::Ninguno } }, 1, "12", { "99/99/1/4/1.7500/Pendiente/1" } },
        { "covers changed with one unit", LINEA(2, 99, 9, 1, 1, "1.50", "Abierta", 1),
            { { 2, "12", 6, "0", C::Ninguno } }, 2, "12", { "99/99/1/1/1.5000/Abierta/1" } },
        { "10 %, total 55.00: every line marked", LINEA(3, 1, 1, 7, 1, "55.00", "Abierta", 0),
            { { 3, "12", 2, "55.00", C::Anadida } }, 3, "12",
            { "1/1/7/1/55.0000/Abierta/1", "99/99/1/1/5.5000/Abierta/1" } },
        { "10 %: 60.50 keeps 5.50, then 70.50 gives 6.50",
            LINEA(3, 1, 1, 7, 1, "55.00", "Abierta", 0),
            { { 3, "12", 2, "55.00", C::Anadida }, { 3, "12", 2, "60.50", C::Actualizada },
                { 3, "12", 2, "70.50", C::Actualizada } },
            3, "12", { "1/1/7/1/55.0000/Abierta/1", "99/99/1/1/6.5000/Abierta/1" } },
        { "percentage recomputed after the bill", LINEA(3, 99, 9, 1, 1, "5.50", "Pendiente", 1),
            { { 3, "12", 2, "70.50", C::Actualizada } }, 3, "12",
            { "99/99/1/1/6.5000/Pendiente/1" } },
        { "percentage 0", "", { { 4, "12", 2, "55.00", C::Anadida } }, 4, "12",
            { "99/99/1/1/0.0000/Abierta/1" } },
        { "two lines of the article: the first by number",
            LINEA(1, 5, 9, 1, 4, "1.75", "Abierta", 1) LINEA(1, 99, 9, 1, 4, "1.75", "Abierta", 1),
            { { 1, "12", 6, "0", C::Actualizada } }, 1, "12",
            { "5/1/1/6/1.7500/Abierta/1", "99/99/1/4/1.7500/Abierta/1" } },
        { "deleted, the screen on a marked line: not again",
            LINEA(1, 1, 1, 7, 1, "55.00", "Abierta", 1), { { 1, "12", 4, "0", C::Ninguno, true } },
            1, "12", { "1/1/7/1/55.0000/Abierta/1" } },
        { "deleted, the screen past the last line: added again",
            LINEA(1, 1, 1, 7, 1, "55.00", "Abierta", 1), { { 1, "12", 4, "0", C::Anadida } }, 1,
            "12", { "1/1/7/1/55.0000/Abierta/1", "99/99/1/4/1.7500/Abierta/1" } },
        { "the screen on an unmarked line", LINEA(1, 1, 1, 7, 1, "55.00", "Abierta", 0),
            { { 1, "12", 4, "0", C::Anadida, true } }, 1, "12",
            { "1/1/7/1/55.0000/Abierta/1", "99/99/1/4/1.7500/Abierta/1" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All cases share one database and mostly the same table "12", so lines left by the
        // previous case would change the outcome of the next.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        // An empty text means the table starts without lines, and no statement is sent.
        if (*c.antes)
            sql(QString::fromUtf8(c.antes));
        for (const PasoServicio &paso : c.pasos) {
            PeticionServicio p
                = peticion(paso.dpto, QString::fromLatin1(paso.mesa), paso.comensales, paso.total);
            // The ID is looked up at each step because the database assigns it on insertion; the
            // case itself can only name the line by its number.
            if (paso.sobreLineaMarcada)
                p.idLineaActual = idDe(paso.dpto, p.mesa, 1);
            auto r = AnadeLineaServicio(db(), p);
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            // Compared as integers so that a mismatch prints readable numbers instead of the raw
            // bytes of the enum.
            EXPECT_EQ(int(r.value()), int(paso.esperado)) << paso.total;
        }
        EXPECT_EQ(lineas(c.dpto, QString::fromLatin1(c.mesa)), c.lineas);
        // The routine must leave no transaction open on the connection, or the next case would run
        // inside it.
        EXPECT_FALSE(db().inTransaction());
    }
}

TEST_P(ServicioTest, NewLineCarriesTheValuesOfABookedLine)
{
    struct Caso
    {
        const char *mesa;
        QVariant nMesaOrden;
    };
    // A numeric table code is also stored as a number in nMesaOrden, 12 for "12"; a code such as
    // "T4" leaves that column null.
    for (const Caso &c : { Caso { "12", 12 }, Caso { "T4", QVariant() } }) {
        SCOPED_TRACE(c.mesa);
        auto r = AnadeLineaServicio(db(), peticion(1, QString::fromLatin1(c.mesa), 4, "0"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        auto f = db().first(
            QStringLiteral("SELECT Comensales, Categoria, N_Tiquet, Camarero, Atributo, "
                           "compuesto, \"Desc\", Fecha, Hora, Habitacion, FormadePago, Reserva, "
                           "IDKuz, Moneda, Tarifa, nMesaOrden, CodCombinado, CatCombinado, "
                           "ImporteCombinado, DescCombinado, TipoCargo, FK_CODUNIDAD "
                           "FROM TiraAbierta WHERE Mesa = ?"),
            { QString::fromLatin1(c.mesa) });
        ASSERT_TRUE(f.ok() && f->has_value());
        const QSqlRecord &l = **f;
        EXPECT_EQ(l.value("Comensales").toInt(), 4);
        EXPECT_EQ(l.value("Categoria").toInt(), 9);
        EXPECT_EQ(l.value("N_Tiquet").toInt(), 0);
        EXPECT_EQ(l.value("Camarero").toInt(), 5);
        // An empty and a null QString compare equal, so this accepts either in the column. Where
        // null itself matters, as for Desc or Habitacion, isNull is checked instead.
        EXPECT_EQ(l.value("Atributo").toString(), QString());
        EXPECT_EQ(l.value("compuesto").toInt(), 0);
        EXPECT_TRUE(l.value("Desc").isNull());
        EXPECT_EQ(Db::toDate(l.value("Fecha")), QDate(2024, 3, 31));
        // Midnight is a valid QTime and differs from a default-constructed one, so an invalid time
        // would not pass here.
        EXPECT_EQ(Db::toTime(l.value("Hora")), QTime(0, 0));
        EXPECT_TRUE(l.value("Habitacion").isNull());
        EXPECT_EQ(l.value("FormadePago").toInt(), 0);
        EXPECT_EQ(l.value("Reserva").toString(), QStringLiteral("0"));
        EXPECT_EQ(l.value("IDKuz").toString(), QStringLiteral("3"));
        EXPECT_EQ(l.value("Moneda").toString(), QStringLiteral("EUR"));
        EXPECT_EQ(l.value("Tarifa").toString(), QStringLiteral("N"));
        EXPECT_EQ(l.value("nMesaOrden").isNull(), c.nMesaOrden.isNull());
        // A null would read as 0 through toInt, so the value is compared only where a number is
        // expected; the line above has already checked whether it is null.
        if (!c.nMesaOrden.isNull()) {
            EXPECT_EQ(l.value("nMesaOrden").toInt(), c.nMesaOrden.toInt());
        }
        EXPECT_EQ(l.value("CodCombinado").toInt(), 0);
        EXPECT_EQ(l.value("CatCombinado").toInt(), 0);
        EXPECT_EQ(Importe::fromVariant(l.value("ImporteCombinado")).value(), Importe());
        EXPECT_EQ(l.value("DescCombinado").toString(), QString());
        EXPECT_EQ(l.value("TipoCargo").toString(), QStringLiteral("A"));
        EXPECT_TRUE(l.value("FK_CODUNIDAD").isNull());
    }
}

TEST_P(ServicioTest, FailuresAreReportedAndWriteNothing)
{
    // A department charging service without a service article.
    auto r = AnadeLineaServicio(db(), peticion(6, QStringLiteral("12"), 4, "0"));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("artículo de servicio")))
        << r.error().toStdString();
    EXPECT_TRUE(lineas(6, QStringLiteral("12")).empty());

    // Number 99 held by a line that is not the service article: no second number is taken.
    sql(QStringLiteral(LINEA(1, 99, 1, 7, 1, "55.00", "Abierta", 0)));
    r = AnadeLineaServicio(db(), peticion(1, QStringLiteral("12"), 4, "0"));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("99"))) << r.error().toStdString();
    // The foreign line must come through untouched, still unmarked, which shows that the failure
    // did not leave the marking of the table's lines behind.
    EXPECT_EQ(lineas(1, QStringLiteral("12")),
        std::vector<std::string> { "99/99/7/1/55.0000/Abierta/0" });
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(ServicioTest, RunsInTheCallersTransaction)
{
    {
        // The inner block ends without a commit, so the destructor rolls the transaction back
        // before the table is read again.
        platform::Transaction t(db());
        ASSERT_TRUE(t.active());
        auto r = AnadeLineaServicio(db(), peticion(1, QStringLiteral("12"), 4, "0"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r.value(), CambioServicio::Anadida);
        // The call must leave the caller's transaction open. Had it committed on its own, the new
        // line would survive the rollback and the final check would find it.
        EXPECT_TRUE(db().inTransaction());
        // Rolled back with the caller's work.
    }
    EXPECT_TRUE(lineas(1, QStringLiteral("12")).empty());
}

// ---- Two terminals ----

TEST_P(ServicioTest, TwoTerminalsAddOneServiceLine)
{
    constexpr int kRondas = 30;
    std::barrier salida(2);
    // Each thread writes only the slot of its own index, and the slots are read after both joins,
    // so no lock is needed.
    QStringList fallos[2];
    int anadidas[2] = { 0, 0 };
    auto terminal = [&](int t) {
        Db suya;
        // A failed open is recorded but the thread does not return: the barrier counts two
        // arrivals in every round, and a missing one would leave the other terminal waiting
        // forever.
        if (!database().open(suya).ok()) {
            fallos[t] << QStringLiteral("open: ") + suya.lastError().describe();
        }
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            // A new table each round, its bill pressed on both terminals at once; both screens
            // showed it without a service line.
            auto p = peticion(3, QString::number(100 + i), 2, "55.00");
            // Says that the total of 55.00 holds no service yet. If the later terminal took the
            // line's 5.50 off it, the share would become 10 % of 49.50, that is 4.95.
            p.servicioEnTotal = Importe();
            auto r = AnadeLineaServicio(suya, p);
            if (!r.ok())
                fallos[t] << r.error();
            else if (r.value() == CambioServicio::Anadida)
                ++anadidas[t];
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();
    EXPECT_TRUE(fallos[0].isEmpty()) << fallos[0].join(QStringLiteral("\n")).toStdString();
    EXPECT_TRUE(fallos[1].isEmpty()) << fallos[1].join(QStringLiteral("\n")).toStdString();
    // Exactly one terminal adds the line in each round. How the 30 additions split between the two
    // depends on timing, so only the sum is fixed.
    EXPECT_EQ(anadidas[0] + anadidas[1], kRondas);
    // The later terminal found the line and recomputed it from the total its screen showed,
    // which did not hold that line: the share stays 10 % of 55.00.
    for (int i = 0; i < kRondas; ++i) {
        const auto tabla = lineas(3, QString::number(100 + i));
        // Fatal, because the next line reads the first element and an empty list has none.
        ASSERT_EQ(tabla.size(), 1u) << i;
        EXPECT_EQ(tabla[0], "99/99/1/1/5.5000/Abierta/1") << i;
    }
}

TEST_P(ServicioTest, ALineChangedAfterItWasReadIsAConflict)
{
    sql(QStringLiteral(LINEA(1, 99, 9, 1, 4, "1.75", "Abierta", 1)));
    // This terminal reads the line as it stood; then another terminal sets 5 covers on it.
    sql(QStringLiteral("CREATE TABLE Leida AS SELECT * FROM TiraAbierta;"
                       "DROP VIEW IF EXISTS cTiraAbiertaAgrupado; DROP VIEW IF EXISTS "
                       "cTiraAbiertaGrupo; DROP VIEW cTiraAbierta;"
                       "CREATE VIEW cTiraAbierta AS SELECT Leida.*, Categoria AS IdCategoria "
                       "FROM Leida;"));
    auto otro = secondConnection();
    // No condition is needed, since the table holds a single line. The copy behind the view still
    // says 4 units, so the routine works from a stale reading.
    ASSERT_TRUE(otro->exec(QStringLiteral("UPDATE TiraAbierta SET Unidades = 5")).ok());

    auto r = AnadeLineaServicio(db(), peticion(1, QStringLiteral("12"), 6, "0"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.code(), kConflictoServicio);
    EXPECT_TRUE(r.error().contains(QStringLiteral("Otro terminal"))) << r.error().toStdString();
    // The helper reads TiraAbierta itself and not the view, so it sees the other terminal's 5
    // units, neither the 4 of the copy nor the 6 requested here.
    EXPECT_EQ(
        lineas(1, QStringLiteral("12")), std::vector<std::string> { "99/99/1/5/1.7500/Abierta/1" });
    EXPECT_FALSE(db().inTransaction());

    // The same for the percentage: the amount read is no longer the line's.
    ASSERT_TRUE(
        otro->exec(QStringLiteral("UPDATE TiraAbierta SET Unidades = 4, Importe = 2.00")).ok());
    // The units are back at the 4 that the copy shows, so only the amount, 1.75 as read against
    // 2.00 as stored, can bring out the conflict.
    r = AnadeLineaServicio(db(), peticion(1, QStringLiteral("12"), 6, "70.50"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.code(), kConflictoServicio);
    EXPECT_EQ(
        lineas(1, QStringLiteral("12")), std::vector<std::string> { "99/99/1/4/2.0000/Abierta/1" });
}

TEST_P(ServicioTest, ALineChangedWhileTheWriteWaitsIsAConflict)
{
    if (!isPostgres())
        GTEST_SKIP() << "SQLite runs the whole routine under its one writer's lock";
    sql(QStringLiteral(LINEA(1, 99, 9, 1, 4, "1.75", "Abierta", 1)));
    // Another terminal has changed the line and not committed yet: this terminal reads the
    // line as committed, and its write waits for the other terminal's.
    auto vigia = secondConnection();
    // The fixture's connection plays the other terminal and holds the row lock until its commit.
    // The watcher is a separate connection outside any transaction, because PostgreSQL may keep
    // repeating the same activity snapshot within one.
    platform::Transaction otra(db());
    ASSERT_TRUE(otra.active());
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Unidades = 5")).ok());
    // Starts as a success, so if the thread cannot open its connection the later check for a
    // failure still fails the test. The thread writes it, and it is read only after the join.
    platform::Result<CambioServicio> r = CambioServicio::Ninguno;
    std::thread terminal([&] {
        Db suya;
        if (!database().open(suya).ok())
            return;
        r = AnadeLineaServicio(suya, peticion(1, QStringLiteral("12"), 6, "0"));
        suya.close();
    });
    bool espera = false;
    // Polls up to 2000 times with 5 ms between tries, about ten seconds, until some session of
    // this database waits for a lock. Committing earlier could let the routine read the new units
    // and meet no conflict.
    for (int i = 0; i < 2000 && !espera; ++i) {
        auto n = vigia->scalar(
            QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = "
                           "'Lock' AND datname = current_database()"));
        espera = n.ok() && n.value().toInt() > 0;
        if (!espera)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Not fatal on purpose: returning here would destroy a thread that is still joinable, which
    // ends the whole process.
    EXPECT_TRUE(espera);
    // The commit must come before the join, since the thread may be waiting for the very lock this
    // transaction holds.
    EXPECT_TRUE(otra.commit().ok());
    terminal.join();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.code(), kConflictoServicio);
    EXPECT_EQ(
        lineas(1, QStringLiteral("12")), std::vector<std::string> { "99/99/1/5/1.7500/Abierta/1" });
}

} // namespace

// The TEST_P bodies run only once they are instantiated; the plain test of the percentage share
// does not depend on this.
KUZ_INSTANTIATE_DB_TEST(ServicioTest);
