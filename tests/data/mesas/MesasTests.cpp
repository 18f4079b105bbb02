#include "data/mesas/Mesas.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <algorithm>
#include <barrier>
#include <climits>
#include <limits>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using platform::Db;
using platform::Importe;

namespace {

class MesasTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        Param.lBloqueoMesasAbiertas = 1;
        cIDKuz = QStringLiteral("1");
        // Terminals "1" (this one) and "2" run.
        terminalEnMarcha(QStringLiteral("1"));
        terminalEnMarcha(QStringLiteral("2"));
    }

    // One line of an open table; the hold columns as given (an invalid `por` is Null).
    void linea(int dpto, const QString &mesa, int secuencia, int bloqueada = 0,
        const QVariant &por = {}, int comensales = 2)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                           "Edo, Moneda, nMesaOrden, Bloqueada, BloqueadaPor) "
                           "VALUES (?, ?, ?, ?, 'Abierta', 'EUR', 0, ?, ?)"),
            { dpto, mesa, secuencia, comensales, bloqueada, por });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }

    // A line already on a table of department 1: its number and its hold.
    struct LineaPuesta
    {
        int secuencia;
        int bloqueada;
        const char *por; // nullptr: Null
    };
    void ponLineas(const QString &mesa, const std::vector<LineaPuesta> &antes)
    {
        for (const LineaPuesta &l : antes)
            linea(1, mesa, l.secuencia, l.bloqueada,
                l.por ? QVariant(QString::fromLatin1(l.por)) : QVariant());
    }

    // Every line as "department|table|sequence|held|holder|covers", in a fixed order.
    QStringList lineas()
    {
        auto r = db().query(QStringLiteral(
            "SELECT Departamento, Mesa, Secuencia, Bloqueada, BloqueadaPor, Comensales "
            "FROM TiraAbierta ORDER BY Departamento, Mesa, Secuencia"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                           f.value(3).toString(),
                           f.value(4).isNull() ? QStringLiteral("-") : f.value(4).toString(),
                           f.value(5).toString());
        return out;
    }
};

// A held line of table 5 of department 1 among free ones, and its neighbours: the same table
// code in department 2 and table 6 of department 1, which no answer may touch.
TEST_P(MesasTest, TestAndHoldAnswersAndMarks)
{
    struct Linea
    {
        int dpto;
        const char *mesa;
        int secuencia;
        int bloqueada;
        const char *por; // nullptr: Null
    };
    struct Caso
    {
        const char *nombre;
        int parametro; // lBloqueoMesasAbiertas
        std::vector<Linea> antes;
        bool retenida;
        QStringList despues;
    };
    const std::vector<Linea> vecinas = { { 1, "6", 1, 0, nullptr }, { 2, "5", 1, 0, nullptr } };
    auto con = [&](std::vector<Linea> propias) {
        propias.insert(propias.end(), vecinas.begin(), vecinas.end());
        return propias;
    };
    const QStringList vecinasDespues = { "1|6|1|0|-|2", "2|5|1|0|-|2" };
    auto mas = [&](QStringList propias) {
        QStringList todo = propias + vecinasDespues;
        std::sort(todo.begin(), todo.end());
        return todo;
    };
    const Caso casos[] = {
        { "no lines: free and nothing marked", 1, con({}), false, mas({}) },
        { "all lines free: every line held by this terminal", 1,
            con({ { 1, "5", 1, 0, nullptr }, { 1, "5", 2, 0, "2" }, { 1, "5", 3, 0, nullptr } }),
            false, mas({ "1|5|1|1|1|2", "1|5|2|1|1|2", "1|5|3|1|1|2" }) },
        { "one line of several held: the lines disagree and the table is held", 1,
            con({ { 1, "5", 1, 0, nullptr }, { 1, "5", 2, 1, "2" }, { 1, "5", 3, 0, nullptr } }),
            true, mas({ "1|5|1|0|-|2", "1|5|2|1|2|2", "1|5|3|0|-|2" }) },
        { "held by this same terminal: its own, had again", 1,
            con({ { 1, "5", 1, 1, "1" }, { 1, "5", 2, 1, "1" } }), false,
            mas({ "1|5|1|1|1|2", "1|5|2|1|1|2" }) },
        { "partly held by this terminal: the rest joins its hold", 1,
            con({ { 1, "5", 1, 1, "1" }, { 1, "5", 2, 0, nullptr } }), false,
            mas({ "1|5|1|1|1|2", "1|5|2|1|1|2" }) },
        { "this terminal's and another's: refused", 1,
            con({ { 1, "5", 1, 1, "1" }, { 1, "5", 2, 1, "2" } }), true,
            mas({ "1|5|1|1|1|2", "1|5|2|1|2|2" }) },
        { "holding switched off (0)", 0, con({ { 1, "5", 1, 0, nullptr } }), false,
            mas({ "1|5|1|0|-|2" }) },
        { "holding switched off (2): only 1 switches it on", 2, con({ { 1, "5", 1, 0, nullptr } }),
            false, mas({ "1|5|1|0|-|2" }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        for (const Linea &l : c.antes)
            linea(l.dpto, QString::fromLatin1(l.mesa), l.secuencia, l.bloqueada,
                l.por ? QVariant(QString::fromLatin1(l.por)) : QVariant());
        Param.lBloqueoMesasAbiertas = c.parametro;
        EXPECT_EQ(BloqueaMesa(1, QStringLiteral("5")), c.retenida);
        EXPECT_EQ(lineas(), c.despues);
        EXPECT_FALSE(db().inTransaction());
    }
}

// A waiter going from the table this terminal holds (6 of department 1, or 5 of department 2) to
// table 5 of department 1: the next one is held and the one left let go in one step, or, refused,
// nothing changes, unless the caller leaves the one left either way (a typed number): then the
// refusal lets it go in that step; a table left that another terminal holds keeps its hold.
TEST_P(MesasTest, GoingToTheNextTableLetsTheOneLeftGoInTheSameStep)
{
    struct Caso
    {
        const char *nombre;
        int parametro; // lBloqueoMesasAbiertas
        const char *porCinco; // the holder of table 5's line; nullptr: free, "" no line
        int dptoDejada;
        const char *dejada;
        const char *porDejada;
        bool retenida;
        QStringList despues;
        std::optional<QStringList> siRehusaTambien
            = std::nullopt; // with tambienSiRehusa; none: as despues
    };
    const Caso casos[] = {
        { "the next one free", 1, nullptr, 1, "6", "1", false, { "1|5|1|1|1|2", "1|6|1|0|-|2" } },
        { "the next one held by another: refused, the one left still held", 1, "2", 1, "6", "1",
            true, { "1|5|1|1|2|2", "1|6|1|1|1|2" }, QStringList { "1|5|1|1|2|2", "1|6|1|0|-|2" } },
        { "refused, the one left in another department", 1, "2", 2, "5", "1", true,
            { "1|5|1|1|2|2", "2|5|1|1|1|2" }, QStringList { "1|5|1|1|2|2", "2|5|1|0|-|2" } },
        { "refused, the one left held by another keeps its hold", 1, "2", 1, "6", "2", true,
            { "1|5|1|1|2|2", "1|6|1|1|2|2" } },
        { "the next one with no lines", 1, "", 1, "6", "1", false, { "1|6|1|0|-|2" } },
        { "the one left held by another keeps its hold", 1, nullptr, 1, "6", "2", false,
            { "1|5|1|1|1|2", "1|6|1|1|2|2" } },
        { "the one left in another department", 1, nullptr, 2, "5", "1", false,
            { "1|5|1|1|1|2", "2|5|1|0|-|2" } },
        { "the same table again stays held", 1, "1", 1, "5", "1", false, { "1|5|1|1|1|2" } },
        { "holding switched off: the one left let go", 0, nullptr, 1, "6", "1", false,
            { "1|5|1|0|-|2", "1|6|1|0|-|2" } },
    };
    for (const Caso &c : casos) {
        for (auto [enSuya, tambien] :
            { std::pair { false, false }, { true, false }, { false, true }, { true, true } }) {
            SCOPED_TRACE(std::string(c.nombre) + (enSuya ? ", in the caller's transaction" : "")
                + (tambien ? ", left either way" : ""));
            const QStringList despues
                = tambien && c.siRehusaTambien ? *c.siRehusaTambien : c.despues;
            sql(QStringLiteral("DELETE FROM TiraAbierta;"));
            Param.lBloqueoMesasAbiertas = 1;
            if (!c.porCinco || *c.porCinco)
                linea(1, QStringLiteral("5"), 1, c.porCinco ? 1 : 0,
                    c.porCinco ? QVariant(QString::fromLatin1(c.porCinco)) : QVariant());
            if (c.dptoDejada != 1 || QLatin1String(c.dejada) != u"5")
                linea(c.dptoDejada, QString::fromLatin1(c.dejada), 1, 1,
                    QString::fromLatin1(c.porDejada));
            const QStringList antes = lineas();
            Param.lBloqueoMesasAbiertas = c.parametro;
            const MesaDejada deja { c.dptoDejada, QString::fromLatin1(c.dejada), tambien };
            if (!enSuya) {
                EXPECT_EQ(BloqueaMesa(1, QStringLiteral("5"), deja), c.retenida);
                EXPECT_EQ(lineas(), despues);
                EXPECT_FALSE(db().inTransaction());
                continue;
            }
            // One step: the caller's roll-back undoes the hold and the release together.
            platform::Transaction suya(db());
            ASSERT_TRUE(suya.active()) << suya.error().toStdString();
            EXPECT_EQ(
                BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("1"), deja), c.retenida);
            EXPECT_EQ(lineas(), despues);
            suya.rollback();
            EXPECT_EQ(lineas(), antes);
        }
    }
}

// The hold of table 5 fails (the database refuses it) as this terminal leaves table 6: the table
// is refused and the step undone; a caller leaving 6 either way still has it let go.
TEST_P(MesasTest, AFailedStepLetsTheOneLeftGoOnlyWhenLeftEitherWay)
{
    Param.lBloqueoMesasAbiertas = 1;
    rehusa("UPDATE", QStringLiteral("TiraAbierta"),
        QStringLiteral("NEW.Mesa = '5' AND NEW.Bloqueada = 1"));
    for (auto [enSuya, tambien] :
        { std::pair { false, false }, { true, false }, { false, true }, { true, true } }) {
        SCOPED_TRACE(std::string(enSuya ? "in the caller's transaction" : "on its own")
            + (tambien ? ", left either way" : ""));
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(1, QStringLiteral("5"), 1, 0, QVariant());
        linea(1, QStringLiteral("6"), 1, 1, QStringLiteral("1"));
        const QStringList antes = lineas();
        const QStringList despues = tambien ? QStringList { "1|5|1|0|-|2", "1|6|1|0|-|2" } : antes;
        const MesaDejada deja { 1, QStringLiteral("6"), tambien };
        if (!enSuya) {
            EXPECT_TRUE(BloqueaMesa(1, QStringLiteral("5"), deja));
            EXPECT_EQ(lineas(), despues);
            EXPECT_FALSE(db().inTransaction());
            continue;
        }
        platform::Transaction suya(db());
        ASSERT_TRUE(suya.active()) << suya.error().toStdString();
        EXPECT_TRUE(BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("1"), deja));
        EXPECT_EQ(lineas(), despues);
        EXPECT_TRUE(suya.commit().ok());
        EXPECT_EQ(lineas(), despues);
    }
}

// Called inside a transaction the caller owns (a booking in progress), the step neither commits
// nor rolls it back: the caller's own write and the hold are committed together by the caller.
TEST_P(MesasTest, InsideTheCallersTransactionTheStepRidesOnIt)
{
    linea(1, QStringLiteral("5"), 1);
    linea(1, QStringLiteral("8"), 1, 1, QStringLiteral("2"));
    {
        platform::Transaction suya(db());
        ASSERT_TRUE(suya.active()) << suya.error().toStdString();
        linea(1, QStringLiteral("5"), 2);
        EXPECT_FALSE(BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("1")));
        EXPECT_TRUE(BloqueaMesa(db(), 1, QStringLiteral("8"), QStringLiteral("1")));
        EXPECT_TRUE(db().inTransaction());
        EXPECT_FALSE(db().transactionFailed());
        const auto st = suya.commit();
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    }
    EXPECT_EQ(lineas(), QStringList({ "1|5|1|1|1|2", "1|5|2|1|1|2", "1|8|1|1|2|2" }));
}

// Another terminal is writing the table's lines (an uncommitted booking) for longer than the
// lock wait: the table is refused, nothing is marked, and it is had once the other is done.
TEST_P(MesasTest, ALockKeptPastTheWaitRefusesTheTable)
{
    linea(1, QStringLiteral("5"), 1);
    auto otro = secondConnection();
    std::optional<platform::Transaction> suya;
    suya.emplace(*otro);
    ASSERT_TRUE(suya->active()) << suya->error().toStdString();
    ASSERT_TRUE(otro->exec(QStringLiteral("UPDATE TiraAbierta SET Comensales = 3 "
                                          "WHERE Departamento = 1 AND Mesa = '5'"))
                    .ok());

    platform::ConnectionSettings impaciente = database().settings();
    impaciente.lockTimeoutMs = 200;
    ASSERT_TRUE(db().open(impaciente).ok());
    EXPECT_TRUE(BloqueaMesa(1, QStringLiteral("5")));
    EXPECT_FALSE(db().inTransaction());

    suya->rollback();
    suya.reset();
    EXPECT_EQ(lineas(), QStringList { "1|5|1|0|-|2" });
    EXPECT_FALSE(BloqueaMesa(1, QStringLiteral("5")));
    EXPECT_EQ(lineas(), QStringList { "1|5|1|1|1|2" });
}

// Two terminals make the same released table current at the same moment, round after round,
// each on a connection of its own: exactly one of them gets it every time.
TEST_P(MesasTest, TwoTerminalsNeverBothGetTheSameTable)
{
    for (int s = 1; s <= 4; ++s)
        linea(1, QStringLiteral("5"), s);
    constexpr int kRondas = 200;
    const platform::ConnectionSettings ajustes = database().settings();
    std::vector<char> gana[2] = { std::vector<char>(kRondas), std::vector<char>(kRondas) };
    QStringList fallos[2];
    std::barrier salida(2);

    auto terminal = [&](int t) {
        Db suya;
        if (!suya.open(ajustes).ok())
            fallos[t].push_back(QStringLiteral("open: ") + suya.lastError().describe());
        const QString id = QString::number(t + 1);
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            gana[t][size_t(i)] = !BloqueaMesa(suya, 1, QStringLiteral("5"), id);
            salida.arrive_and_wait();
            // One terminal leaves the table before the next round; the other waits for it.
            if (t == 0 && !suya.exec(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 0")).ok())
                fallos[t].push_back(suya.lastError().describe());
            salida.arrive_and_wait();
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();

    ASSERT_TRUE(fallos[0].empty() && fallos[1].empty())
        << (fallos[0] + fallos[1]).join(u'\n').toStdString();
    int rondasMal = 0;
    for (int i = 0; i < kRondas; ++i)
        rondasMal += gana[0][size_t(i)] + gana[1][size_t(i)] != 1;
    EXPECT_EQ(rondasMal, 0);
}

// Terminal "1" (this one) holds table 5 of department 1 and table 5 of department 2; terminal
// "2", running, holds table 9. "2" starting releases its own holds only; "1" starting again
// frees its tables in both departments.
TEST_P(MesasTest, StartUpReleasesOnlyThisTerminalsHoldsInEveryDepartment)
{
    linea(1, QStringLiteral("5"), 1);
    linea(1, QStringLiteral("5"), 2);
    linea(1, QStringLiteral("9"), 1, 1, QStringLiteral("2"));
    linea(2, QStringLiteral("5"), 1, 1, QStringLiteral("1"));
    ASSERT_FALSE(BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("1")));

    ASSERT_TRUE(LiberaBloqueosTerminal(QStringLiteral("2")).ok());
    EXPECT_EQ(
        lineas(), QStringList({ "1|5|1|1|1|2", "1|5|2|1|1|2", "1|9|1|0|-|2", "2|5|1|1|1|2" }));
    EXPECT_TRUE(BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("2")));

    ASSERT_TRUE(LiberaBloqueosTerminal(QStringLiteral("1")).ok());
    EXPECT_EQ(
        lineas(), QStringList({ "1|5|1|0|-|2", "1|5|2|0|-|2", "1|9|1|0|-|2", "2|5|1|0|-|2" }));
    EXPECT_FALSE(BloqueaMesa(db(), 1, QStringLiteral("5"), QStringLiteral("2")));
    EXPECT_FALSE(BloqueaMesa(db(), 2, QStringLiteral("5"), QStringLiteral("2")));
}

TEST_P(MesasTest, ReleaseFreesTheTableWhoeverHeldIt)
{
    linea(1, QStringLiteral("5"), 1, 1, QStringLiteral("2"));
    linea(1, QStringLiteral("5"), 2, 1, QStringLiteral("2"));
    linea(1, QStringLiteral("6"), 1, 1, QStringLiteral("2"));
    linea(2, QStringLiteral("5"), 1, 1, QStringLiteral("2"));
    linea(1, QStringLiteral(""), 1, 1, QStringLiteral("2"));

    ASSERT_TRUE(LiberaMesa(1, QStringLiteral("5")).ok());
    // No table in use: nothing to release.
    ASSERT_TRUE(LiberaMesa(1, QString()).ok());
    ASSERT_TRUE(LiberaMesa(1, QStringLiteral("")).ok());
    EXPECT_EQ(lineas(),
        QStringList({ "1||1|1|2|2", "1|5|1|0|-|2", "1|5|2|0|-|2", "1|6|1|1|2|2", "2|5|1|1|2|2" }));
    EXPECT_FALSE(BloqueaMesa(1, QStringLiteral("5")));
}

TEST_P(MesasTest, CoversGoOnEveryLineOfTheTableOnly)
{
    linea(1, QStringLiteral("5"), 1, 0, {}, 2);
    linea(1, QStringLiteral("5"), 2, 0, {}, 3);
    linea(1, QStringLiteral("6"), 1, 0, {}, 2);
    linea(2, QStringLiteral("5"), 1, 0, {}, 2);

    ASSERT_TRUE(ActualizaComensales(1, QStringLiteral("5"), 4).ok());
    EXPECT_EQ(
        lineas(), QStringList({ "1|5|1|0|-|4", "1|5|2|0|-|4", "1|6|1|0|-|2", "2|5|1|0|-|2" }));
}

TEST_P(MesasTest, InstallationReadersTakeTheFirstRow)
{
    EXPECT_EQ(LeeMaxPaxMesa(), 0);
    EXPECT_FALSE(ReadCertificateExpiry().isValid());

    sql(QStringLiteral("INSERT INTO Configuracion (NIF) VALUES ('B1');"
                       "INSERT INTO VerifactuInit (certificateExpiresAt) VALUES (NULL);"));
    EXPECT_EQ(LeeMaxPaxMesa(), 0);
    EXPECT_FALSE(ReadCertificateExpiry().isValid());

    sql(QStringLiteral("DELETE FROM Configuracion; DELETE FROM VerifactuInit;"
                       "INSERT INTO Configuracion (MaxPaxMesa) VALUES (8);"
                       "INSERT INTO Configuracion (MaxPaxMesa) VALUES (30);"));
    // Midnight of the day Madrid's clocks go forward.
    for (const QDate &d : { QDate(2025, 3, 30), QDate(2026, 1, 1) })
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO VerifactuInit (certificateExpiresAt) "
                                             "VALUES (?)"),
                            { QDateTime(d, QTime(0, 0)) })
                        .ok());
    EXPECT_EQ(LeeMaxPaxMesa(), 8);
    EXPECT_EQ(ReadCertificateExpiry(), QDate(2025, 3, 30));
}

// The list of one department or all, as "table|state|department|currency|order|covers".
QStringList lista(const platform::Rows &filas, bool &ordenada)
{
    QStringList out;
    ordenada = true;
    int anterior = INT_MIN;
    for (const QSqlRecord &f : filas) {
        const int orden = f.value(QStringLiteral("nMesaOrden")).toInt();
        ordenada = ordenada && orden >= anterior;
        anterior = orden;
        out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                   .arg(f.value(QStringLiteral("Mesa")).toString(),
                       f.value(QStringLiteral("Edo")).toString(),
                       f.value(QStringLiteral("Departamento")).toString(),
                       f.value(QStringLiteral("Moneda")).toString())
                   .arg(orden)
                   .arg(f.value(QStringLiteral("Comensales")).toInt());
    }
    return out;
}

TEST_P(MesasTest, OpenTablesListOneRowPerStateOrderedByTableOrder)
{
    const struct
    {
        int dpto;
        const char *mesa;
        const char *edo;
        int orden;
        int comensales;
    } filas[] = {
        { 1, "12", "Abierta", 12, 2 },
        { 1, "12", "Abierta", 12, 5 },
        { 1, "3", "Abierta", 3, 4 },
        { 1, "3", "Pendiente", 3, 4 },
        { 1, "B1", "Abierta", 0, 1 },
        { 2, "101", "Abierta", 101, 2 },
        { 2, "2", "Pendiente", 2, 6 },
    };
    for (const auto &f : filas)
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Edo, "
                                             "Moneda, nMesaOrden, Comensales) "
                                             "VALUES (?, ?, ?, 'EUR', ?, ?)"),
                            { f.dpto, QString::fromLatin1(f.mesa), QString::fromLatin1(f.edo),
                                f.orden, f.comensales })
                        .ok());

    const struct
    {
        const char *nombre;
        std::optional<int> dpto;
        QStringList esperada; // rows of equal order in any order
    } casos[] = {
        { "department 1", 1,
            { "B1|Abierta|1|EUR|0|1", "3|Abierta|1|EUR|3|4", "3|Pendiente|1|EUR|3|4",
                "12|Abierta|1|EUR|12|5" } },
        { "every department", std::nullopt,
            { "B1|Abierta|1|EUR|0|1", "2|Pendiente|2|EUR|2|6", "3|Abierta|1|EUR|3|4",
                "3|Pendiente|1|EUR|3|4", "12|Abierta|1|EUR|12|5", "101|Abierta|2|EUR|101|2" } },
        { "a department without tables", 7, {} },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = MesasAbiertas(c.dpto);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        bool ordenada = false;
        QStringList vista = lista(*r, ordenada);
        EXPECT_TRUE(ordenada) << vista.join(u' ').toStdString();
        QStringList esperada = c.esperada;
        std::sort(vista.begin(), vista.end());
        std::sort(esperada.begin(), esperada.end());
        EXPECT_EQ(vista, esperada);
    }
}

// The lines view of the sales screen: the line's own description or else the product's, and
// units times price without binary rounding (3 x 0.10 is 0.30).
TEST_P(MesasTest, LinesViewDescribesAndMultiplies)
{
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
        "(1, 101, 'Ensalada mixta'), (2, 101, 'Entrecot');"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, \"Desc\", "
        "Unidades, Importe, BloqueadaPor) VALUES "
        "(1, '5', 1, 1, 101, 'Media ración', 3, 0.10, '1'),"
        "(1, '5', 2, 1, 101, '', 0.5, 7.90, NULL),"
        "(1, '5', 3, 2, 101, NULL, 2, 21.50, NULL),"
        "(1, '5', 4, 9, 999, NULL, 1, 0.20, NULL);"));
    auto r = db().query(QStringLiteral("SELECT * FROM cTiraAbierta WHERE Departamento = ? AND "
                                       "Mesa = ? ORDER BY Secuencia"),
        { 1, QStringLiteral("5") });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->size(), 4);
    const struct
    {
        QVariant desc2;
        int idCategoria;
        qint64 suma; // ten-thousandths
    } esperado[] = {
        { QStringLiteral("Media ración"), 1, 3000 },
        { QStringLiteral("Ensalada mixta"), 1, 39500 },
        { QStringLiteral("Entrecot"), 2, 430000 },
        { QVariant(), 9, 2000 },
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QSqlRecord &f = r->at(i);
        EXPECT_EQ(f.value(QStringLiteral("Desc2")).isNull(), esperado[i].desc2.isNull());
        if (!esperado[i].desc2.isNull()) {
            EXPECT_EQ(f.value(QStringLiteral("Desc2")).toString(), esperado[i].desc2.toString());
        }
        EXPECT_EQ(f.value(QStringLiteral("IdCategoria")).toInt(), esperado[i].idCategoria);
        auto suma = Importe::fromVariant(f.value(QStringLiteral("SumaUnidadesImporte")));
        ASSERT_TRUE(suma.ok()) << suma.error().toStdString();
        EXPECT_EQ(suma.value(), Importe::fromUnits(esperado[i].suma));
        // Every column of the line comes through, the hold's owner included.
        EXPECT_TRUE(f.contains(QStringLiteral("BloqueadaPor")));
        EXPECT_TRUE(f.contains(QStringLiteral("nCopiaPreticket")));
    }
    EXPECT_EQ(r->value(0, QStringLiteral("BloqueadaPor")).toString(), QStringLiteral("1"));
}

// A line booked from the sales screen on `mesa` of department 1.
LineaTira lineaReserva(const QString &mesa, int codigo)
{
    LineaTira l;
    l.departamento = 1;
    l.mesa = mesa;
    l.comensales = 2;
    l.categoria = 3;
    l.codigo = codigo;
    l.camarero = 5;
    l.unidades = 1;
    l.importe = Importe::fromText(QStringLiteral("0,10")).value();
    l.fecha = QDate(2024, 3, 31);
    l.hora = QTime(0, 0);
    l.moneda = QStringLiteral("EUR");
    return l;
}

// A booking under the hold takes the table with the line, or is refused with nothing booked
// when another terminal holds it; with the hold off it holds nothing, and is still refused on a
// table another terminal holds.
TEST_P(MesasTest, ABookingHoldsTheTableOrIsRefused)
{
    struct Caso
    {
        const char *nombre;
        int parametro; // lBloqueoMesasAbiertas
        std::vector<LineaPuesta> antes; // table 30 of department 1
        bool reservada;
        QStringList despues;
    };
    const Caso casos[] = {
        { "a new table: its first line is number 1, held", 1, {}, true, { "1|30|1|1|1|2" } },
        { "lines left free: every line held with the new one", 1,
            { { 1, 0, nullptr }, { 2, 0, "2" } }, true,
            { "1|30|1|1|1|2", "1|30|2|1|1|2", "1|30|3|1|1|2" } },
        { "held by this terminal: booked", 1, { { 1, 1, "1" } }, true,
            { "1|30|1|1|1|2", "1|30|2|1|1|2" } },
        { "held by another terminal: refused", 1, { { 1, 1, "2" } }, false, { "1|30|1|1|2|2" } },
        { "one line held by another among free ones: refused", 1,
            { { 1, 0, nullptr }, { 2, 1, "2" } }, false, { "1|30|1|0|-|2", "1|30|2|1|2|2" } },
        { "held with no holder recorded: no terminal keeps it, booked", 1, { { 1, 1, nullptr } },
            true, { "1|30|1|1|1|2", "1|30|2|1|1|2" } },
        { "hold switched off, another terminal's hold: refused all the same", 0, { { 1, 1, "2" } },
            false, { "1|30|1|1|2|2" } },
        { "hold switched off, lines free: booked, nothing held", 0, { { 1, 0, nullptr } }, true,
            { "1|30|1|0|-|2", "1|30|2|0|-|2" } },
        { "hold switched off, a new table: booked as asked, unheld", 0, {}, true,
            { "1|30|3|0|-|2" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        ponLineas(QStringLiteral("30"), c.antes);
        Param.lBloqueoMesasAbiertas = c.parametro;
        // The screen counted 3 lines: a new table's first line is 1 all the same.
        const int pedida = c.antes.empty() ? 3 : int(c.antes.size()) + 1;
        auto r = ReservaLineaRetenida(db(), lineaReserva(QStringLiteral("30"), 14), pedida,
            ListaReserva::Base, QStringLiteral("1"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(r->has_value(), c.reservada);
        EXPECT_EQ(lineas(), c.despues);
        EXPECT_FALSE(db().inTransaction());
    }
}

// Asked to number the line itself, the booking's step numbers it from the table's lines it reads
// for the hold, as the button's count would: the lines plus one, the service line's 99 passed
// over, 1 when the service line is alone, and 1 on a new table.
TEST_P(MesasTest, ABookingNumbersItsLineFromTheLinesItHolds)
{
    struct Caso
    {
        const char *nombre;
        std::vector<int> antes; // the numbers of table 30's lines
        int numero;
    };
    std::vector<int> noventaYOcho(98);
    std::iota(noventaYOcho.begin(), noventaYOcho.end(), 1);
    const Caso casos[] = {
        { "a new table", {}, 1 },
        { "two lines", { 1, 2 }, 3 },
        { "numbers with gaps: counted", { 5, 9 }, 3 },
        { "the service line alone", { 99 }, 1 },
        { "the next would be the service line's", noventaYOcho, 100 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        for (const int n : c.antes)
            linea(1, QStringLiteral("30"), n);
        auto r = ReservaLineaRetenida(db(), lineaReserva(QStringLiteral("30"), 14),
            kSecuenciaDeLaMesa, ListaReserva::Base, QStringLiteral("1"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(r->has_value());
        EXPECT_EQ((*r)->secuencia, c.numero);
    }
}

// A held step asks once who holds a table that has lines: those lines (PostgreSQL) or the
// database (SQLite) stay locked from that test to the commit. A new table, which has no row to
// lock, is asked again after the writes, past the lock it waits on with PostgreSQL.
TEST_P(MesasTest, AHeldStepAsksWhoHoldsATableWithLinesOnce)
{
    for (const int bloqueo : { 0, 1 }) {
        SCOPED_TRACE(bloqueo);
        Param.lBloqueoMesasAbiertas = bloqueo;
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(1, QStringLiteral("40"), 1);
        linea(1, QStringLiteral("40"), 2);
        const auto idas = [&](const QString &mesa) {
            const qint64 antes = db().roundTrips();
            auto r = EscribeMesaRetenida(
                db(), 1, mesa, QStringLiteral("1"), [] { return platform::Status(); });
            EXPECT_TRUE(r.ok() && *r) << r.error().toStdString();
            return db().roundTrips() - antes;
        };
        // The first steps of the session also make sure of its lock and prepare their reads.
        idas(QStringLiteral("40"));
        idas(QStringLiteral("41"));
        const qint64 conLineas = idas(QStringLiteral("40"));
        const qint64 nueva = idas(QStringLiteral("41"));
        EXPECT_EQ(nueva - conLineas, db().engine() == platform::Engine::PostgreSQL ? 2 : 1);
    }
}

// A press's held step sends its insert past what a held step with no writes sends, nothing
// more: on PostgreSQL the department's lock the insert needs goes with the hold's test.
TEST_P(MesasTest, APressAddsOnlyItsInsertToTheHeldStep)
{
    for (const int bloqueo : { 0, 1 }) {
        SCOPED_TRACE(bloqueo);
        Param.lBloqueoMesasAbiertas = bloqueo;
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        linea(1, QStringLiteral("40"), 1);
        const auto vacio = [&] {
            const qint64 antes = db().roundTrips();
            auto r = EscribeMesaRetenida(
                db(), 1, QStringLiteral("40"), QStringLiteral("1"), [] { return platform::Status(); });
            EXPECT_TRUE(r.ok() && *r) << r.error().toStdString();
            return db().roundTrips() - antes;
        };
        const auto pulsa = [&] {
            const qint64 antes = db().roundTrips();
            auto r = ReservaLineaRetenida(db(), lineaReserva(QStringLiteral("40"), 14),
                kSecuenciaDeLaMesa, ListaReserva::Base, QStringLiteral("1"));
            EXPECT_TRUE(r.ok() && r->has_value()) << r.error().toStdString();
            return db().roundTrips() - antes;
        };
        // The first steps of the session also make sure of its lock and prepare their reads.
        vacio();
        pulsa();
        const qint64 sinEscritura = vacio();
        EXPECT_EQ(pulsa() - sinEscritura, 1);
        const auto lineas = db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta"));
        ASSERT_TRUE(lineas.ok());
        EXPECT_EQ(lineas->toInt(), 3);
    }
}

// A booking in the step a press opened with its first read books, holds and refuses as in a
// step of its own, and on PostgreSQL that read, the BEGIN and the hold's test go in one round
// trip: two fewer than the read and the booking's own step.
TEST_P(MesasTest, ABookingInAStepOpenedAheadBooksAsInItsOwnStep)
{
    struct Caso
    {
        const char *nombre;
        int bloqueo;
        std::vector<LineaPuesta> antes; // table 40's lines
        int numero; // 0: refused
    };
    const Caso casos[] = {
        { "lines, the hold off", 0, { { 1, 0, nullptr }, { 2, 0, nullptr } }, 3 },
        { "lines, the hold on", 1, { { 1, 0, nullptr }, { 2, 1, "1" } }, 3 },
        { "held by another terminal", 1, { { 1, 1, "2" } }, 0 },
        { "held by another, the hold off", 0, { { 1, 1, "2" } }, 0 },
        { "a new table", 1, {}, 1 },
    };
    const bool pg = db().engine() == platform::Engine::PostgreSQL;
    const Db::Read lectura { QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento "
                                            "= ? AND Mesa = ?"),
        { 1, QStringLiteral("40") } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lBloqueoMesasAbiertas = c.bloqueo;
        // Not through a script, which would drop the statements the session prepared.
        const auto pon = [&] {
            ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM TiraAbierta")).ok());
            ponLineas(QStringLiteral("40"), c.antes);
        };
        // Each way twice: the second run is measured, once the session has prepared its reads.
        const auto reserva = [&](bool adelantado, qint64 &idas) {
            std::optional<LineaInsertada> hecha;
            for (int vuelta = 0; vuelta < 2; ++vuelta) {
                pon();
                const qint64 antes = db().roundTrips();
                std::optional<PasoReserva> paso;
                if (adelantado)
                    paso.emplace(db(), 1, QStringLiteral("40"), QStringLiteral("1"),
                        std::vector<Db::Read> { lectura });
                int leidas = -1;
                if (paso && paso->abierto()) {
                    leidas = paso->filas(0).at(0).value(0).toInt();
                } else {
                    auto r = db().scalar(lectura.sql, lectura.params);
                    EXPECT_TRUE(r.ok()) << r.error().toStdString();
                    leidas = r.ok() ? r->toInt() : -1;
                }
                EXPECT_EQ(leidas, int(c.antes.size()));
                auto r = ReservaLineaRetenida(db(), lineaReserva(QStringLiteral("40"), 14),
                    kSecuenciaDeLaMesa, ListaReserva::Base, QStringLiteral("1"),
                    paso ? &*paso : nullptr);
                idas = db().roundTrips() - antes;
                EXPECT_TRUE(r.ok()) << r.error().toStdString();
                EXPECT_FALSE(db().inTransaction());
                if (r.ok())
                    hecha = *r;
            }
            return std::pair(hecha ? hecha->secuencia : 0, lineas());
        };
        qint64 propias = 0;
        qint64 adelantadas = 0;
        const auto suyo = reserva(false, propias);
        const auto adelantado = reserva(true, adelantadas);
        EXPECT_EQ(suyo.first, c.numero);
        EXPECT_EQ(adelantado, suyo);
        if (!c.antes.empty() && c.numero != 0) {
            EXPECT_EQ(adelantadas, propias - (pg ? 2 : 0));
        }
    }
}

// A step whose first reads fail opens nothing: no transaction is left open and the booking
// makes a step of its own.
TEST_P(MesasTest, AStepOpenedAheadWhoseReadFailsLeavesTheBookingItsOwn)
{
    Param.lBloqueoMesasAbiertas = 1;
    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    linea(1, QStringLiteral("40"), 1);
    // The smallest BIGINT has no absolute value: the read fails as it runs, having run before.
    const QString absoluto = QStringLiteral("SELECT ABS(CAST(? AS BIGINT))");
    ASSERT_TRUE(db().query(absoluto, { 1 }).ok());
    PasoReserva paso(db(), 1, QStringLiteral("40"), QStringLiteral("1"),
        { { absoluto, { std::numeric_limits<qint64>::min() } } });
    EXPECT_FALSE(paso.abierto());
    EXPECT_FALSE(db().inTransaction());
    auto r = ReservaLineaRetenida(db(), lineaReserva(QStringLiteral("40"), 14), kSecuenciaDeLaMesa,
        ListaReserva::Base, QStringLiteral("1"), &paso);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_TRUE(r->has_value());
    EXPECT_EQ((*r)->secuencia, 2);
    EXPECT_EQ(lineas(), QStringList({ QStringLiteral("1|40|1|1|1|2"), QStringLiteral("1|40|2|1|1|2") }));
}

// Two terminals open one new table at once with first lines that never meet on a number: terminal 1
// writes the covers' service line (number 99) through the held step while terminal 2 books its dish
// (number 1). Still one of them gets the table, every line of it held by that terminal, and the
// other writes nothing.
TEST_P(MesasTest, TwoFirstLinesOfAnyKindOnOneNewTableNeverShareIt)
{
    constexpr int kRondas = 60;
    const platform::ConnectionSettings ajustes = database().settings();
    std::vector<char> escrita[2] = { std::vector<char>(kRondas), std::vector<char>(kRondas) };
    QStringList fallos[2];
    QStringList malas;
    std::barrier salida(2);

    auto terminal = [&](int t) {
        Db suya;
        if (!suya.open(ajustes).ok())
            fallos[t].push_back(QStringLiteral("open: ") + suya.lastError().describe());
        const QString id = QString::number(t + 1);
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            bool hecha = false;
            if (t == 0) {
                auto r = EscribeMesaRetenida(suya, 1, QStringLiteral("31"), id, [&] {
                    auto n = insertOpenLine(suya, lineaReserva(QStringLiteral("31"), 9), 99);
                    return n.ok() ? platform::Status() : platform::Status::failureOf(n);
                });
                if (!r.ok())
                    fallos[t].push_back(r.error());
                hecha = r.ok() && *r;
            } else {
                auto r = ReservaLineaRetenida(
                    suya, lineaReserva(QStringLiteral("31"), 11), 1, ListaReserva::Boton, id);
                if (!r.ok())
                    fallos[t].push_back(r.error());
                hecha = r.ok() && r->has_value();
            }
            escrita[t][size_t(i)] = hecha;
            salida.arrive_and_wait();
            if (t == 0) {
                auto filas = suya.query(QStringLiteral(
                    "SELECT Codigo, Bloqueada, BloqueadaPor FROM TiraAbierta WHERE Mesa = '31'"));
                QStringList vista;
                if (filas.ok())
                    for (const QSqlRecord &f : *filas)
                        vista << QStringLiteral("%1|%2|%3")
                                     .arg(f.value(0).toString(), f.value(1).toString(),
                                         f.value(2).toString());
                const int gana = escrita[0][size_t(i)] ? 0 : 1;
                const QString esperada
                    = QStringLiteral("%1|1|%2").arg(gana == 0 ? 9 : 11).arg(gana + 1);
                if (vista != QStringList { esperada })
                    malas << QStringLiteral("ronda %1: %2").arg(i).arg(vista.join(u','));
                if (!suya.exec(QStringLiteral("DELETE FROM TiraAbierta")).ok())
                    fallos[t].push_back(suya.lastError().describe());
            }
            salida.arrive_and_wait();
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();

    ASSERT_TRUE(fallos[0].empty() && fallos[1].empty())
        << (fallos[0] + fallos[1]).join(u'\n').toStdString();
    int rondasMal = 0;
    for (int i = 0; i < kRondas; ++i)
        rondasMal += escrita[0][size_t(i)] + escrita[1][size_t(i)] != 1;
    EXPECT_EQ(rondasMal, 0);
    EXPECT_TRUE(malas.isEmpty()) << malas.join(u'\n').toStdString();
}

// Two terminals typed 30 and "Nueva Mesa" on a table nobody has, and book their first dish at
// the same moment, each on a connection of its own, round after round: one of them gets the
// table with its dish, held, and the other is refused with nothing booked.
TEST_P(MesasTest, TwoTerminalsOpeningOneNewTableNeverBothBookOnIt)
{
    constexpr int kRondas = 100;
    const platform::ConnectionSettings ajustes = database().settings();
    std::vector<char> reserva[2] = { std::vector<char>(kRondas), std::vector<char>(kRondas) };
    QStringList fallos[2];
    QStringList malas;
    std::barrier salida(2);

    auto terminal = [&](int t) {
        Db suya;
        if (!suya.open(ajustes).ok())
            fallos[t].push_back(QStringLiteral("open: ") + suya.lastError().describe());
        const QString id = QString::number(t + 1);
        for (int i = 0; i < kRondas; ++i) {
            salida.arrive_and_wait();
            auto r = ReservaLineaRetenida(
                suya, lineaReserva(QStringLiteral("30"), 10 + t), 1, ListaReserva::Boton, id);
            if (!r.ok())
                fallos[t].push_back(r.error());
            reserva[t][size_t(i)] = r.ok() && r->has_value();
            salida.arrive_and_wait();
            if (t == 0) {
                // What the table holds: the winner's dish alone, held by the winner.
                auto filas = suya.query(QStringLiteral(
                    "SELECT Codigo, Bloqueada, BloqueadaPor FROM TiraAbierta WHERE Mesa = '30'"));
                QStringList vista;
                if (filas.ok())
                    for (const QSqlRecord &f : *filas)
                        vista << QStringLiteral("%1|%2|%3")
                                     .arg(f.value(0).toString(), f.value(1).toString(),
                                         f.value(2).toString());
                const int gana = reserva[0][size_t(i)] ? 0 : 1;
                const QString esperada = QStringLiteral("%1|1|%2").arg(10 + gana).arg(gana + 1);
                if (vista != QStringList { esperada })
                    malas << QStringLiteral("ronda %1: %2").arg(i).arg(vista.join(u','));
                if (!suya.exec(QStringLiteral("DELETE FROM TiraAbierta")).ok())
                    fallos[t].push_back(suya.lastError().describe());
            }
            salida.arrive_and_wait();
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();

    ASSERT_TRUE(fallos[0].empty() && fallos[1].empty())
        << (fallos[0] + fallos[1]).join(u'\n').toStdString();
    int rondasMal = 0;
    for (int i = 0; i < kRondas; ++i)
        rondasMal += reserva[0][size_t(i)] + reserva[1][size_t(i)] != 1;
    EXPECT_EQ(rondasMal, 0);
    EXPECT_TRUE(malas.isEmpty()) << malas.join(u'\n').toStdString();
}

// A hold counts only while its terminal runs, on every reader of the hold: the pick, the
// booking's held step and the documents' refusal. Terminal "2" runs, "3" ran and stopped (its
// lock taken and dropped), "4" never ran here, and one hold names no terminal.
TEST_P(MesasTest, AHoldWhoseTerminalIsNotRunningIsNoHold)
{
    {
        terminal::SesionTerminal tres;
        ASSERT_TRUE(tres.toma(database().settings(), QStringLiteral("3")).ok());
    }
    struct Caso
    {
        const char *mesa;
        QVariant por;
        bool retenida;
    };
    const Caso casos[] = {
        { "20", QStringLiteral("2"), true },
        { "30", QStringLiteral("3"), false },
        { "40", QStringLiteral("4"), false },
        { "50", QVariant(), false },
    };
    auto otra = secondConnection();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mesa);
        const QString mesa = QString::fromLatin1(c.mesa);
        linea(1, mesa, 1, 1, c.por);
        linea(1, mesa, 2, 1, c.por);
        auto otro = RetenidaPorOtro(*otra, 1, mesa, QStringLiteral("1"));
        ASSERT_TRUE(otro.ok()) << otro.error().toStdString();
        EXPECT_EQ(*otro, c.retenida);
        auto r = ReservaLineaRetenida(
            *otra, lineaReserva(mesa, 14), 3, ListaReserva::Base, QStringLiteral("1"));
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(!r->has_value(), c.retenida);
        EXPECT_EQ(BloqueaMesa(*otra, 1, mesa, QStringLiteral("1")), c.retenida);
        const QString holder = c.retenida ? QStringLiteral("2") : QStringLiteral("1");
        for (const QString &l : lineas())
            if (l.startsWith(QStringLiteral("1|%1|").arg(mesa))) {
                EXPECT_TRUE(l.contains(QStringLiteral("|1|%1|").arg(holder))) << l.toStdString();
            }
    }
}

KUZ_INSTANTIATE_DB_TEST(MesasTest);

} // namespace
