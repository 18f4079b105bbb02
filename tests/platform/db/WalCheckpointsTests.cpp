#include "platform/db/WalCheckpoints.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class WalCheckpoints : public test::DbTest
{
};

// A commit that fills SQLite's log leaves the copy into the database file to the checkpoints'
// thread; the commit is kept whole (another connection reads it), the connection's durability is
// as it was, and the file closed afterwards holds everything with no log beside it. The server
// checkpoints by itself: nothing is asked for on PostgreSQL.
TEST_P(WalCheckpoints, ACommitThatFillsTheLogLeavesItsCheckpointToTheirThread)
{
    const QString sincronia = isPostgres()
        ? QString()
        : db().scalar(QStringLiteral("PRAGMA synchronous")).value().toString();
    // A site's file is made in WAL mode; the tests' copies are not.
    if (!isPostgres()) {
        ASSERT_EQ(
            db().scalar(QStringLiteral("PRAGMA journal_mode=WAL")).value().toString(), "wal");
    }
    sql(QStringLiteral("CREATE TABLE Relleno (n INTEGER, b VARCHAR(2000))"));
    wal::waitForCheckpoints();
    const long long antes = wal::checkpointsRun();
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        std::vector<QVariantList> filas;
        for (int n = 0; n < 3000; ++n)
            filas.push_back({ n, QString(1500, QChar(u'a' + n % 26)) });
        ASSERT_TRUE(db()
                .execEach(QStringLiteral("INSERT INTO Relleno (n, b) VALUES (?, ?)"), filas)
                .ok());
        ASSERT_TRUE(t.commit().ok());
    }
    wal::waitForCheckpoints();
    EXPECT_EQ(wal::checkpointsRun() - antes, isPostgres() ? 0 : 1);
    auto otra = secondConnection();
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT COUNT(*) FROM Relleno")).value().toInt(), 3000);
    if (isPostgres())
        return;
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA synchronous")).value().toString(), sincronia);
    otra->close();
    const QString fichero = database().settings().dataSource;
    db().close();
    EXPECT_FALSE(QFileInfo::exists(fichero + QStringLiteral("-wal")));
    Db sola;
    ASSERT_TRUE(database().open(sola).ok());
    EXPECT_EQ(sola.scalar(QStringLiteral("SELECT SUM(n) FROM Relleno")).value().toLongLong(),
        2999LL * 3000 / 2);
    sola.close();
}

KUZ_INSTANTIATE_DB_TEST(WalCheckpoints);

} // namespace
