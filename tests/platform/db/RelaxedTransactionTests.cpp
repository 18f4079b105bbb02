#include "platform/db/RelaxedTransaction.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class RelaxedTransactionTest : public test::DbTest
{
protected:
    QString durabilidad()
    {
        return db()
            .scalar(GetParam() == Engine::SQLite
                    ? QStringLiteral("PRAGMA synchronous")
                    : QStringLiteral("SELECT current_setting('synchronous_commit')"))
            .value()
            .toString();
    }
    // For writeUnsynced: one account row with nothing done.
    void cuenta()
    {
        sql(QStringLiteral("CREATE TABLE Cuenta (ID INTEGER PRIMARY KEY, Hechas INTEGER);"
                           "INSERT INTO Cuenta (ID, Hechas) VALUES (1, 0);"));
    }
    int hechas()
    {
        return db()
            .scalar(QStringLiteral("SELECT Hechas FROM Cuenta WHERE ID = 1"))
            .value()
            .toInt();
    }
};

// Inside it the commit does not wait for the disk; the writes are kept as in any transaction,
// go with a roll-back, and the connection's own setting is back afterwards either way.
TEST_P(RelaxedTransactionTest, CommitsWithoutWaitingAndPutsTheSettingBack)
{
    sql(QStringLiteral("CREATE TABLE Cuenta (n INTEGER)"));
    const QString antes = durabilidad();
    {
        RelaxedTransaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(durabilidad(), GetParam() == Engine::SQLite ? "1" : "off");
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Cuenta (n) VALUES (1)")).ok());
        EXPECT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(durabilidad(), antes);
    {
        RelaxedTransaction t(db());
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Cuenta (n) VALUES (2)")).ok());
    }
    EXPECT_EQ(durabilidad(), antes);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(n) FROM Cuenta")).value().toInt(), 1);

    // Not inside another transaction.
    Transaction fuera(db());
    RelaxedTransaction dentro(db());
    EXPECT_FALSE(dentro.active());
    EXPECT_FALSE(dentro.commit().ok());
    EXPECT_TRUE(fuera.active());
}

// A write a document depends on turning up inside: from there the commit waits for the disk,
// on PostgreSQL in the same transaction; SQLite cannot change it inside one, and says so.
TEST_P(RelaxedTransactionTest, WaitForDiskMakesTheCommitWaitOrSaysItCannot)
{
    sql(QStringLiteral("CREATE TABLE Cuenta (n INTEGER)"));
    const QString antes = durabilidad();
    {
        RelaxedTransaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Cuenta (n) VALUES (1)")).ok());
        const bool espera = t.waitForDisk();
        if (GetParam() == Engine::PostgreSQL) {
            EXPECT_TRUE(espera);
            EXPECT_EQ(durabilidad(), QStringLiteral("on"));
        } else {
            EXPECT_EQ(espera, antes.toInt() <= 1);
            EXPECT_EQ(durabilidad(), QStringLiteral("1"));
        }
        EXPECT_TRUE(t.commit().ok());
        EXPECT_FALSE(t.waitForDisk()) << "nothing open to wait for";
    }
    EXPECT_EQ(durabilidad(), antes);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(n) FROM Cuenta")).value().toInt(), 1);
}

// The write commits without waiting for the disk, and only it: the connection keeps the
// durability it had for everything else, after a success as after a failure.
TEST_P(RelaxedTransactionTest, WriteUnsyncedCommitsWithoutTheWaitAndPutsTheSettingBack)
{
    cuenta();
    const QString antes = durabilidad();
    ASSERT_FALSE(antes.isEmpty());
    QString dentro;
    const Status st = writeUnsynced(db(), [&] {
        const Status w
            = db().deferExec(QStringLiteral("UPDATE Cuenta SET Hechas = ? WHERE ID = 1"), { 3 });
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
        return db().deferExec(QStringLiteral("INSERT INTO Cuenta (ID, Hechas) VALUES (1, 9)"));
    });
    EXPECT_FALSE(fallo.ok());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(hechas(), 3) << "a failed write leaves nothing";
    EXPECT_EQ(durabilidad(), antes);
}

// Inside the owner's transaction the write is the owner's: its roll-back takes it back.
TEST_P(RelaxedTransactionTest, WriteUnsyncedInsideATransactionIsTheOwners)
{
    cuenta();
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        const Status st = writeUnsynced(db(), [&] {
            return db().deferExec(QStringLiteral("UPDATE Cuenta SET Hechas = 7 WHERE ID = 1"));
        });
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(hechas(), 0);
}

// A list of writes goes all or none, outside a transaction as inside the owner's, and leaves the
// connection's durability as it was.
TEST_P(RelaxedTransactionTest, WriteUnsyncedListGoesAllOrNone)
{
    cuenta();
    sql(QStringLiteral("CREATE TABLE Marca (ID INTEGER PRIMARY KEY, Texto VARCHAR(20))"));
    const QString antes = durabilidad();
    const QString texto = QStringLiteral("o'ñ\\x");
    const Status st = writeUnsynced(db(),
        QList<UnsyncedWrite> {
            { QStringLiteral("UPDATE Cuenta SET Hechas = Hechas + ? WHERE ID = 1"), { 2 } },
            { QStringLiteral("INSERT INTO Marca (ID, Texto) VALUES (?, ?)"), { 1, texto } } });
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(hechas(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Texto FROM Marca WHERE ID = 1")).value(), texto);
    EXPECT_EQ(durabilidad(), antes);

    const Status fallo = writeUnsynced(db(),
        QList<UnsyncedWrite> { { QStringLiteral("UPDATE Cuenta SET Hechas = 9 WHERE ID = 1"), {} },
            { QStringLiteral("INSERT INTO Marca (ID, Texto) VALUES (?, ?)"), { 1, texto } } });
    EXPECT_FALSE(fallo.ok());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(hechas(), 2) << "a failed write leaves nothing";
    EXPECT_EQ(durabilidad(), antes);

    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(writeUnsynced(db(),
            QList<UnsyncedWrite> { { QStringLiteral("UPDATE Cuenta SET Hechas = 7 WHERE ID = 1"),
                {} } }).ok());
        EXPECT_TRUE(db().inTransaction());
        t.rollback();
    }
    EXPECT_EQ(hechas(), 2);
}

KUZ_INSTANTIATE_DB_TEST(RelaxedTransactionTest);

} // namespace
