/*
 * Checks Db::forEach, which hands rows to a callback one by one, on a table whose V runs from 1 to
 * 1000. The tests cover a full read, a stop asked for by the callback, a statement issued from
 * inside it, and errors before and during the read. After a stop or a refused statement they use
 * the same connection again, to show that the read has let go of it.
 */
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <limits>

using namespace kuz;
using namespace kuz::platform;

namespace {

class DbStreaming : public test::DbTest
{
protected:
    // Must agree with the 1000 written in the SQL below.
    static constexpr int kRows = 1000;
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Serie (ID IDENTITY, V BIGINT);"
                           "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                           "WHERE x < 1000) INSERT INTO Serie (V) SELECT x FROM n;"));
    }
};

TEST_P(DbStreaming, RowsArriveInOrderOneAtATime)
{
    QList<qlonglong> seen;
    const Status st = db().forEach(QStringLiteral("SELECT V FROM Serie WHERE V > ? ORDER BY V"),
        { 10 }, [&](const QSqlRecord &r) {
            // The lower-case name finds the column on both engines, as QSqlRecord looks names up
            // without regard to case.
            seen << r.value(QStringLiteral("v")).toLongLong();
            return true;
        });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    ASSERT_EQ(seen.size(), kRows - 10);
    // V > 10 leaves 990 rows, so seen[0] is 11 and seen[989] is 1000.
    for (int i = 0; i < seen.size(); ++i)
        ASSERT_EQ(seen[i], i + 11);

    // No row: the callback never runs.
    int calls = 0;
    EXPECT_TRUE(db().forEach(QStringLiteral("SELECT V FROM Serie WHERE V < 0"), {},
                        [&](const QSqlRecord &) { return ++calls, true; })
                    .ok());
    EXPECT_EQ(calls, 0);
}

TEST_P(DbStreaming, StoppingEarlyLeavesTheConnectionReady)
{
    QList<qlonglong> seen;
    const Status st = db().forEach(
        QStringLiteral("SELECT V FROM Serie ORDER BY V"), {}, [&](const QSqlRecord &r) {
            seen << r.value(0).toLongLong();
            // False at the third row ends the read, and the status is still ok: stopping is not an
            // error.
            return seen.size() < 3;
        });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(seen, QList<qlonglong>({ 1, 2, 3 }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Serie")).value().toInt(), kRows);
    Transaction t(db());
    EXPECT_TRUE(db().exec(QStringLiteral("DELETE FROM Serie WHERE V > ?"), { 3 }).ok());
    EXPECT_TRUE(t.commit().ok());
}

TEST_P(DbStreaming, AStatementFromTheCallbackIsRefusedAndTheRowsGoOn)
{
    int seen = 0;
    // Starts as true, so the test also fails if the callback never gets to the second row.
    bool nestedRan = true;
    const Status st = db().forEach(
        QStringLiteral("SELECT V FROM Serie ORDER BY V"), {}, [&](const QSqlRecord &) {
            if (++seen == 2)
                nestedRan = db().scalar(QStringLiteral("SELECT 1")).ok();
            return true;
        });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_FALSE(nestedRan);
    EXPECT_EQ(seen, kRows);
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT 1")).ok());
}

TEST_P(DbStreaming, AnErrorMidwayIsReportedAndFailsTheTransaction)
{
    // abs() of the smallest BIGINT overflows on both engines, at that row only.
    ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Serie SET V = ? WHERE V = 500"),
                        { std::numeric_limits<qlonglong>::min() })
                    .ok());
    const QString sql = QStringLiteral("SELECT abs(V) FROM Serie ORDER BY ID");
    Transaction t(db());
    int seen = 0;
    const Status st = db().forEach(sql, {}, [&](const QSqlRecord &r) {
        EXPECT_EQ(r.value(0).toInt(), seen + 1);
        ++seen;
        return true;
    });
    EXPECT_FALSE(st.ok());
    // An upper bound, not an exact count: 499 rows come before the bad one, but an engine may hand
    // over fewer before it reports the error.
    EXPECT_LT(seen, 500);
    EXPECT_EQ(db().lastError().sql, sql);
    // The failed read spoils the transaction, so work based on half the rows cannot be committed.
    EXPECT_FALSE(t.commit().ok());

    // A whole read fails the same way instead of handing back the rows before the error.
    auto rows = db().query(sql);
    EXPECT_FALSE(rows.ok());
}

TEST_P(DbStreaming, AStatementThatCannotRunIsReported)
{
    int calls = 0;
    const Status st = db().forEach(QStringLiteral("SELECT Nada FROM NoExiste"), {},
        [&](const QSqlRecord &) { return ++calls, true; });
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(st.error().contains(QStringLiteral("NoExiste"))) << st.error().toStdString();
}

KUZ_INSTANTIATE_DB_TEST(DbStreaming);

} // namespace
