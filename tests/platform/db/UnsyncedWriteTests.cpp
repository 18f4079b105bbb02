/*
 * Runs writeUnsynced on the engine each test parameter names and checks the row, the transaction
 * state and the durability setting around it. The fixture makes a one-row table; its two readers
 * use the same connection as the write, so a setting left changed would show. One test lets the
 * call end its own transaction, first in success and then in failure, while the other wraps it in
 * a Transaction that is rolled back.
 */
#include "platform/db/Db.h"
#include "platform/db/RelaxedTransaction.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class UnsyncedWrite : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Cuenta (ID INTEGER PRIMARY KEY, Hechas INTEGER);"
                           "INSERT INTO Cuenta (ID, Hechas) VALUES (1, 0);"));
    }
    // SQLite answers with a number and PostgreSQL with a word, so the text is good for comparing
    // before with after, not one engine with another.
    QString durabilidad()
    {
        return db()
            .scalar(GetParam() == Engine::SQLite
                    ? QStringLiteral("PRAGMA synchronous")
                    : QStringLiteral("SELECT current_setting('synchronous_commit')"))
            .value()
            .toString();
    }
    int hechas()
    {
        return db()
            .scalar(QStringLiteral("SELECT Hechas FROM Cuenta WHERE ID = 1"))
            .value()
            .toInt();
    }
};

// The write commits without waiting for the disk, and only it: the connection keeps the
// durability it had for everything else, after a success as after a failure.
TEST_P(UnsyncedWrite, CommitsWithoutTheWaitAndPutsTheSettingBack)
{
    const QString antes = durabilidad();
    ASSERT_FALSE(antes.isEmpty());
    QString dentro;
    const Status st = writeUnsynced(db(), [&] {
        const Status w
            = db().deferExec(QStringLiteral("UPDATE Cuenta SET Hechas = ? WHERE ID = 1"), { 3 });
        // Read inside the callback, because by the time writeUnsynced returns the old setting is
        // back.
        dentro = durabilidad();
        return w;
    });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(hechas(), 3);
    if (GetParam() == Engine::PostgreSQL)
        EXPECT_EQ(dentro, QStringLiteral("off"));
    else
        EXPECT_LE(dentro.toInt(), 1);
    EXPECT_EQ(durabilidad(), antes);

    const Status fallo = writeUnsynced(db(), [&] {
        if (const Status w
            = db().deferExec(QStringLiteral("UPDATE Cuenta SET Hechas = ? WHERE ID = 1"), { 4 });
            !w.ok())
            return w;
        // ID 1 is already taken, so this fails after the UPDATE to 4 has run; Hechas still at 3
        // proves that the earlier statement was undone too.
        return db().deferExec(QStringLiteral("INSERT INTO Cuenta (ID, Hechas) VALUES (1, 9)"));
    });
    EXPECT_FALSE(fallo.ok());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(hechas(), 3) << "a failed write leaves nothing";
    EXPECT_EQ(durabilidad(), antes);
}

// Inside the owner's transaction the write is the owner's: its roll-back takes it back.
TEST_P(UnsyncedWrite, InsideATransactionIsTheOwners)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        const Status st = writeUnsynced(db(), [&] {
            return db().deferExec(QStringLiteral("UPDATE Cuenta SET Hechas = 7 WHERE ID = 1"));
        });
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // Still open: the inner call must not commit a transaction it did not begin.
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(hechas(), 0);
}

KUZ_INSTANTIATE_DB_TEST(UnsyncedWrite);

} // namespace
