#include "platform/db/Db.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::platform;

namespace {

class DbBlob : public test::DbTest
{
};

// A print job is stored as raw bytes: every byte value, NUL and the high half included, comes
// back unchanged on both engines.
TEST_P(DbBlob, EveryByteValueRoundTrips)
{
    EXPECT_EQ(Db::mapDdl(QStringLiteral("Datos BLOB,"), Engine::PostgreSQL),
        QStringLiteral("Datos BYTEA,"));
    EXPECT_EQ(
        Db::mapDdl(QStringLiteral("Datos BLOB,"), Engine::SQLite), QStringLiteral("Datos BLOB,"));
    sql(QStringLiteral("CREATE TABLE Trabajo (ID IDENTITY, Datos BLOB);"));

    QByteArray bytes;
    for (int i = 0; i < 256; ++i)
        bytes.append(char(i));
    bytes.append(bytes); // a NUL in the middle, not only at the start
    auto id = db().insertReturning(
        QStringLiteral("INSERT INTO Trabajo (Datos) VALUES (?) RETURNING ID"), { bytes });
    ASSERT_TRUE(id.ok()) << id.error().toStdString();

    auto back = db().scalar(QStringLiteral("SELECT Datos FROM Trabajo WHERE ID = ?"), { *id });
    ASSERT_TRUE(back.ok()) << back.error().toStdString();
    const QByteArray leido = back->toByteArray();
    ASSERT_EQ(leido.size(), 512);
    EXPECT_EQ(leido, bytes);

    // The column holds bytes, not text: its length is counted in bytes.
    auto largo
        = db().scalar(QStringLiteral("SELECT LENGTH(Datos) FROM Trabajo WHERE ID = ?"), { *id });
    ASSERT_TRUE(largo.ok()) << largo.error().toStdString();
    EXPECT_EQ(largo->toInt(), 512);
}

KUZ_INSTANTIATE_DB_TEST(DbBlob);

} // namespace
