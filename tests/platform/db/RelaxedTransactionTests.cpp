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

KUZ_INSTANTIATE_DB_TEST(RelaxedTransactionTest);

} // namespace
