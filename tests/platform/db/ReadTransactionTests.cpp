#include "platform/db/ReadTransaction.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace read_transaction_tests {

class ReadTransactionTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // As a site's database is made (the test copies keep one file, without WAL).
        if (!isPostgres()) {
            ASSERT_TRUE(db().exec(QStringLiteral("PRAGMA journal_mode=WAL")).ok());
        }
        sql(QStringLiteral("CREATE TABLE Caja (ID INTEGER PRIMARY KEY, Importe NUMERIC(19,4));"
                           "INSERT INTO Caja (ID, Importe) VALUES (1, 0.10), (2, 0.20);"));
    }
    QString suma(Db &db)
    {
        const auto r = db.scalar(QStringLiteral("SELECT SUM(ROUND(Importe, 2)) FROM Caja"));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return QString::number(r.valueOr(QVariant()).toDouble(), 'f', 2);
    }
    int filas(Db &db)
    {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Caja")).valueOr(QVariant()).toInt();
    }
};

// A detail and a total read apart agree although another terminal commits between them; that
// terminal is not held up, and once the read ends its row shows.
TEST_P(ReadTransactionTest, ReadsInsideAgreeWhileAnotherTerminalCommits)
{
    auto otro = secondConnection();
    {
        ReadTransaction lectura(db());
        ASSERT_TRUE(lectura.active()) << lectura.error().toStdString();
        EXPECT_FALSE(lectura.joined());
        EXPECT_TRUE(db().inTransaction());
        EXPECT_EQ(suma(db()), QStringLiteral("0.30"));

        const auto escrito
            = otro->exec(QStringLiteral("INSERT INTO Caja (ID, Importe) VALUES (3, 5.00)"));
        ASSERT_TRUE(escrito.ok()) << escrito.error().toStdString();
        EXPECT_EQ(filas(*otro), 3);

        EXPECT_EQ(filas(db()), 2);
        EXPECT_EQ(suma(db()), QStringLiteral("0.30"));
        EXPECT_TRUE(lectura.end().ok());
        EXPECT_FALSE(lectura.active());
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(suma(db()), QStringLiteral("5.30"));
}

// Leaving the scope lets the snapshot go: the next reads are current, and a write transaction
// begins on the same connection.
TEST_P(ReadTransactionTest, TheEndOfItsScopeReleasesIt)
{
    auto otro = secondConnection();
    {
        ReadTransaction lectura(db());
        EXPECT_EQ(filas(db()), 2);
        ASSERT_TRUE(otro->exec(QStringLiteral("DELETE FROM Caja WHERE ID = 1")).ok());
        EXPECT_EQ(filas(db()), 2);
    }
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(filas(db()), 1);
    Transaction escritura(db());
    ASSERT_TRUE(escritura.active()) << escritura.error().toStdString();
    ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM Caja")).ok());
    EXPECT_TRUE(escritura.commit().ok());
    EXPECT_EQ(filas(*otro), 0);
}

// On PostgreSQL the database's tables take no write inside (its end then reports the failure
// and nothing is kept); a work table made before takes rows on both engines.
TEST_P(ReadTransactionTest, OnlyWorkTablesTakeWritesInside)
{
    const QString crea = QStringLiteral("CREATE TEMP TABLE LecturaTrabajo (n INTEGER)");
    ASSERT_TRUE(db().sessionTable(QStringLiteral("LecturaTrabajo"), crea).ok());
    {
        ReadTransaction lectura(db());
        ASSERT_TRUE(
            db().exec(QStringLiteral("INSERT INTO LecturaTrabajo (n) SELECT ID FROM Caja")).ok());
        EXPECT_TRUE(lectura.end().ok());
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT SUM(n) FROM LecturaTrabajo")).value().toInt(), 3);

    if (!isPostgres())
        return;
    ReadTransaction lectura(db());
    const auto escrito = db().exec(QStringLiteral("UPDATE Caja SET Importe = 1 WHERE ID = 1"));
    EXPECT_FALSE(escrito.ok());
    EXPECT_EQ(db().lastError().code, QStringLiteral("25006")) << escrito.error().toStdString();
    EXPECT_FALSE(lectura.end().ok());
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(suma(db()), QStringLiteral("0.30"));
}

// Inside a write transaction it joins it: it reads the owner's own writes, and its end leaves
// the owner's transaction open for the owner to commit. No write transaction begins inside one.
TEST_P(ReadTransactionTest, InsideAnotherTransactionItJoinsIt)
{
    {
        Transaction escritura(db());
        ASSERT_TRUE(escritura.active());
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Caja SET Importe = 2.5 WHERE ID = 1")).ok());
        ReadTransaction lectura(db());
        EXPECT_TRUE(lectura.active());
        EXPECT_TRUE(lectura.joined());
        EXPECT_EQ(suma(db()), QStringLiteral("2.70"));
        EXPECT_TRUE(lectura.end().ok());
        EXPECT_TRUE(db().inTransaction());
        EXPECT_TRUE(escritura.commit().ok());
    }
    EXPECT_EQ(suma(*secondConnection()), QStringLiteral("2.70"));

    ReadTransaction fuera(db());
    {
        ReadTransaction dentro(db());
        EXPECT_TRUE(dentro.joined());
    }
    EXPECT_TRUE(db().inTransaction()) << "the inner end leaves the outer snapshot";
    Transaction escritura(db());
    EXPECT_FALSE(escritura.active());
    EXPECT_FALSE(escritura.error().isEmpty());
    EXPECT_TRUE(fuera.end().ok());
    EXPECT_FALSE(db().inTransaction());
}

KUZ_INSTANTIATE_DB_TEST(ReadTransactionTest);

} // namespace read_transaction_tests
