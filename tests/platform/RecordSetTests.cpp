/*
 * Exercises a set of query rows held in memory with a cursor, on each database engine. The fixture
 * creates a small table and gives the set its query; refresh() then loads the rows and puts the
 * cursor on the first. From there the tests move and search with the cursor, watch the signals,
 * and write a field back through updateCurrent(), comparing the database with the held copy. A
 * failed refresh or update must leave the rows and cursor as they were.
 */
#include "platform/core/Importe.h"
#include "platform/forms/RecordSet.h"
#include "support/DbFixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::platform;

namespace {

class RecordSets : public test::DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the table is created. Of the four rows, 1, 2 and 4 belong to
        // Mesa 5 and match the query, while row 3 does not, so held row numbers 0, 1, 2 stand for
        // IDs 1, 2, 4.
        DbTest::SetUp();
        sql(QStringLiteral(
            "CREATE TABLE PruebaLineas (ID INTEGER PRIMARY KEY, Mesa VARCHAR(10), "
            "Producto VARCHAR(40), Importe NUMERIC(19,4), Estado VARCHAR(20), \"Desc\" "
            "VARCHAR(20));\n"
            "INSERT INTO PruebaLineas (ID, Mesa, Producto, Importe, Estado) VALUES "
            "(1, '5', 'Caña', 1.5, 'Servido'), (2, '5', 'Tortilla', 0.1, 'Pendiente'), "
            "(3, '7', 'Café', 1.2, 'Servido'), (4, '5', 'Flan', 3, 'Pendiente');\n"));
        // This sets the query and its parameter; the rows come with refresh(), which each test
        // calls before using them.
        set.setSource(
            QStringLiteral("SELECT ID, Mesa, Producto, Importe, Estado, \"Desc\" FROM PruebaLineas "
                           "WHERE Mesa = ? ORDER BY ID"),
            { QStringLiteral("5") });
    }

    // The ID of each held row.
    QList<int> ids() const
    {
        QList<int> out;
        // Reads by row number, so the cursor stays where it is and tests can check it afterwards.
        // The column is asked for as "id" although the query names it ID.
        for (int r = 0; r < set.rowCount(); ++r)
            out << set.value(r, QStringLiteral("id")).toInt();
        return out;
    }

    // Built together with the fixture object, so db() is called before SetUp() runs.
    RecordSet set { db() };
};

TEST_P(RecordSets, RefreshHoldsTheRowsWithTheCursorOnTheFirst)
{
    ASSERT_TRUE(set.refresh().ok());
    EXPECT_EQ(ids(), QList<int>({ 1, 2, 4 }));
    EXPECT_FALSE(set.bof());
    EXPECT_FALSE(set.eof());
    EXPECT_EQ(set.currentRow(), 0);
    // Field names in any case, on the current row and on any row.
    EXPECT_EQ(set.value(QStringLiteral("PRODUCTO")).toString(), QStringLiteral("Caña"));
    EXPECT_EQ(set.value(2, QStringLiteral("producto")).toString(), QStringLiteral("Flan"));
    EXPECT_EQ(
        set.record(1).value(QStringLiteral("Estado")).toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(set.valueAt(1, set.fieldIndex(QStringLiteral("eStAdO"))).toString(),
        QStringLiteral("Pendiente"));

    // A source with no rows: BOF and EOF at once, no current row, no values.
    set.setSource(set.sql(), { QStringLiteral("99") });
    ASSERT_TRUE(set.refresh().ok());
    EXPECT_TRUE(set.isEmpty());
    EXPECT_TRUE(set.bof());
    EXPECT_TRUE(set.eof());
    EXPECT_EQ(set.currentRow(), -1);
    EXPECT_FALSE(set.value(QStringLiteral("Producto")).isValid());
    // With no rows loaded there are no field names either, so a lookup gives -1 even for a column
    // that the query selects.
    EXPECT_EQ(set.fieldIndex(QStringLiteral("Producto")), -1);
    set.moveFirst();
    set.moveLast();
    EXPECT_TRUE(set.eof());
}

// Besides the rows, the cursor can stand before the first (BOF) or after the last (EOF).
// currentRow() is -1 in both places, so bof() and eof() are needed to tell them apart.
TEST_P(RecordSets, CursorStopsAtBothEnds)
{
    ASSERT_TRUE(set.refresh().ok());
    struct Step
    {
        const char *move;
        std::function<void(RecordSet &)> run;
        int row;
        bool bof;
        bool eof;
    };
    // The steps build on one another: each starts where the last one left the cursor, so adding or
    // reordering a step changes the rows expected after it. A target outside 0 to 2 is not an
    // error: 50 ends at EOF and -50 at BOF.
    const Step steps[] = {
        { "previous from the first", [](RecordSet &s) { s.movePrevious(); }, -1, true, false },
        { "previous at BOF", [](RecordSet &s) { s.movePrevious(); }, -1, true, false },
        { "next from BOF", [](RecordSet &s) { s.moveNext(); }, 0, false, false },
        { "last", [](RecordSet &s) { s.moveLast(); }, 2, false, false },
        { "next from the last", [](RecordSet &s) { s.moveNext(); }, -1, false, true },
        { "next at EOF", [](RecordSet &s) { s.moveNext(); }, -1, false, true },
        { "previous from EOF", [](RecordSet &s) { s.movePrevious(); }, 2, false, false },
        { "to a row", [](RecordSet &s) { s.moveTo(1); }, 1, false, false },
        { "far past the end", [](RecordSet &s) { s.moveTo(50); }, -1, false, true },
        { "far before the start", [](RecordSet &s) { s.moveTo(-50); }, -1, true, false },
        { "first", [](RecordSet &s) { s.moveFirst(); }, 0, false, false },
    };
    for (const Step &step : steps) {
        step.run(set);
        EXPECT_EQ(set.currentRow(), step.row) << step.move;
        EXPECT_EQ(set.bof(), step.bof) << step.move;
        EXPECT_EQ(set.eof(), step.eof) << step.move;
    }
}

TEST_P(RecordSets, ForwardFindStopsOnTheNextMatchOrAtEof)
{
    ASSERT_TRUE(set.refresh().ok());
    const auto pendiente = [](const QSqlRecord &r) {
        return r.value(QStringLiteral("Estado")).toString() == QLatin1String("Pendiente");
    };
    // Café is in the table but belongs to Mesa 7, so the set does not hold it and the search has
    // to fail.
    const auto cafe = [](const QSqlRecord &r) {
        return r.value(QStringLiteral("Producto")).toString() == QLatin1String("Café");
    };
    struct Case
    {
        const char *name;
        int startAt; // where the cursor stands first (-1 BOF, 3 EOF)
        bool next;
        RecordSet::Predicate match;
        bool found;
        int row;
    };
    // Rows 1 and 2 are the pending ones. findFirst() ignores where the cursor stands, so from row
    // 2 it goes back to row 1, while findNext() starts after the cursor and from row 1 gives row
    // 2.
    const Case cases[] = {
        { "first from the last row", 2, false, pendiente, true, 1 },
        { "next from a match", 1, true, pendiente, true, 2 },
        { "next from BOF starts at the first row", -1, true, pendiente, true, 1 },
        { "next past the last match", 2, true, pendiente, false, -1 },
        { "next from EOF", 3, true, pendiente, false, -1 },
        { "first with no match", 1, false, cafe, false, -1 },
    };
    for (const Case &c : cases) {
        // moveTo(-1) gives BOF and moveTo(3), one past the last of three rows, gives EOF, so one
        // number can describe any starting place.
        set.moveTo(c.startAt);
        const bool found = c.next ? set.findNext(c.match) : set.findFirst(c.match);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(set.currentRow(), c.row) << c.name;
        EXPECT_EQ(set.eof(), !c.found) << c.name;
    }
}

TEST_P(RecordSets, RowMovesAndReloadsAreSignalled)
{
    // The spies are attached before the first refresh so that its own signals are counted too.
    QSignalSpy moved(&set, &RecordSet::rowMoved);
    QSignalSpy reloaded(&set, &RecordSet::reloaded);
    ASSERT_TRUE(set.refresh().ok());
    set.moveNext();
    set.moveTo(1); // already there: no move
    set.moveLast();
    set.moveNext();
    set.moveNext(); // already at EOF
    ASSERT_TRUE(set.refresh().ok()); // back on the first row, told even when it was row 0 before
    QList<int> rows;
    for (const auto &args : moved)
        rows << args.at(0).toInt();
    // In order: the refresh, the step to row 1, the jump to the last row, the step to EOF,
    // reported as -1, and the second refresh. The two moves that changed nothing add no entry.
    EXPECT_EQ(rows, QList<int>({ 0, 1, 2, -1, 0 }));
    EXPECT_EQ(reloaded.count(), 2);
}

TEST_P(RecordSets, AFailedRefreshKeepsTheRowsAndTheCursor)
{
    ASSERT_TRUE(set.refresh().ok());
    set.moveLast();
    // Created after the moves above, so any signal counted here comes from the failed refresh.
    QSignalSpy moved(&set, &RecordSet::rowMoved);
    QSignalSpy reloaded(&set, &RecordSet::reloaded);

    set.setSource(
        QStringLiteral("SELECT * FROM TablaQueNoExiste WHERE Mesa = ?"), { QStringLiteral("5") });
    const Status st = set.refresh();
    EXPECT_FALSE(st.ok());
    EXPECT_FALSE(st.error().isEmpty());
    EXPECT_EQ(ids(), QList<int>({ 1, 2, 4 }));
    EXPECT_EQ(set.currentRow(), 2);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(reloaded.count(), 0);

    // A set with no source says so and keeps its rows too.
    RecordSet loose;
    // Rows can also be given directly, with no database. The cursor then stands on the first of
    // them, as the value read below shows.
    loose.setRows({ QStringLiteral("ID") }, { { 8 } });
    EXPECT_FALSE(loose.refresh().ok());
    EXPECT_EQ(loose.value(QStringLiteral("id")).toInt(), 8);
}

TEST_P(RecordSets, UpdateCurrentWritesTheRowAndTheHeldCopy)
{
    ASSERT_TRUE(set.refresh().ok());
    set.moveTo(1); // ID 2
    QSignalSpy changed(&set, &RecordSet::rowChanged);
    const Importe suma
        = *Importe::fromText(QStringLiteral("0.10")) + *Importe::fromText(QStringLiteral("0.20"));

    // No key value is passed: updateCurrent() gets the name of the key column, and the row to
    // write is the one under the cursor.
    const auto write = [this](const QString &column, const QVariant &value) {
        const Status st = set.updateCurrent(
            QStringLiteral("PruebaLineas"), QStringLiteral("ID"), column, value);
        EXPECT_TRUE(st.ok()) << column.toStdString() << ": " << st.error().toStdString();
    };
    write(QStringLiteral("Importe"), suma.toVariant());
    write(QStringLiteral("Estado"), QStringLiteral("Servido"));
    write(QStringLiteral("\"Desc\""), QStringLiteral("Sin sal")); // a reserved word, quoted

    // Reads straight from the table, bypassing the set, so that the two copies can be compared.
    // The column name is placed in the SQL text as it stands, which is why Desc arrives with its
    // quotes; the ID is bound.
    const auto stored = [this](int id, const char *column) {
        auto v = db().scalar(
            QStringLiteral("SELECT %1 FROM PruebaLineas WHERE ID = ?").arg(QLatin1String(column)),
            { id });
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        return v.valueOr({});
    };
    // Brings an amount to one four-decimal text whatever type the variant holds. An unreadable one
    // gives a word that matches no expected amount, so the comparison fails.
    const auto amountText = [](const QVariant &v) {
        auto i = Importe::fromVariant(v);
        return i ? i->toSqlText() : QStringLiteral("ilegible");
    };
    EXPECT_EQ(amountText(stored(2, "Importe")), QStringLiteral("0.3000"));
    EXPECT_EQ(amountText(set.value(QStringLiteral("importe"))), QStringLiteral("0.3000"));
    EXPECT_EQ(stored(2, "Estado").toString(), QStringLiteral("Servido"));
    EXPECT_EQ(set.value(QStringLiteral("Estado")).toString(), QStringLiteral("Servido"));
    EXPECT_EQ(stored(2, "\"Desc\"").toString(), QStringLiteral("Sin sal"));
    // The update named the column with its quotes, yet the held field is found under the bare
    // name.
    EXPECT_EQ(set.value(QStringLiteral("desc")).toString(), QStringLiteral("Sin sal"));
    // Only that row, and the cursor stays on it.
    EXPECT_EQ(amountText(stored(4, "Importe")), QStringLiteral("3.0000"));
    EXPECT_EQ(stored(4, "Estado").toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(set.currentRow(), 1);
    // One signal per successful write. The count is checked again after the two refused writes and
    // must still be 3.
    EXPECT_EQ(changed.count(), 3);

    // No current row, or a row another terminal removed: refused, nothing changes.
    set.moveTo(set.rowCount());
    EXPECT_FALSE(set.updateCurrent(QStringLiteral("PruebaLineas"), QStringLiteral("ID"),
                        QStringLiteral("Estado"), QStringLiteral("Anulado"))
                     .ok());
    set.moveLast(); // ID 4
    // Deletes the row behind the set's back: the set still holds ID 4, but the update no longer
    // finds it in the table. That must count as a failure, with a message, and the held copy must
    // keep Pendiente.
    sql(QStringLiteral("DELETE FROM PruebaLineas WHERE ID = 4;"));
    const Status gone = set.updateCurrent(QStringLiteral("PruebaLineas"), QStringLiteral("ID"),
        QStringLiteral("Estado"), QStringLiteral("Anulado"));
    EXPECT_FALSE(gone.ok());
    EXPECT_FALSE(gone.error().isEmpty());
    EXPECT_EQ(set.value(QStringLiteral("Estado")).toString(), QStringLiteral("Pendiente"));
    EXPECT_EQ(changed.count(), 3);
    // Counts over the whole table, so a refused write that landed on some other row would show up
    // as well.
    auto anulados
        = db().scalar(QStringLiteral("SELECT COUNT(*) FROM PruebaLineas WHERE Estado = ?"),
            { QStringLiteral("Anulado") });
    ASSERT_TRUE(anulados.ok());
    EXPECT_EQ(anulados->toInt(), 0);
}

KUZ_INSTANTIATE_DB_TEST(RecordSets);

} // namespace
