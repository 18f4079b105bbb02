#include "terminal/Globals.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"

#include <QFile>

using namespace kuz;
using namespace kuz::platform;

namespace {

class DbLayer : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral("CREATE TABLE Prueba (ID IDENTITY, Texto VARCHAR(50), Fecha DATE, Hora TIME, "
                           "Momento TIMESTAMP, Importe NUMERIC(19,4), Activo SMALLINT);"));
    }
};

TEST_P(DbLayer, BindsValuesAndReadsThemBackAlikeOnBothEngines)
{
    const QDate fecha(2026, 3, 9);
    const QTime hora(7, 5, 3);
    const QDateTime momento(fecha, QTime(23, 59, 1));
    auto id = db().insertReturning(
        QStringLiteral("INSERT INTO Prueba (Texto, Fecha, Hora, Momento, Importe, Activo) VALUES (?, ?, ?, ?, ?, ?) RETURNING ID"),
        { QStringLiteral("O'Brien; DROP TABLE Prueba"), fecha, hora, momento, 12.5, true });
    ASSERT_TRUE(id.ok()) << id.error().toStdString();
    EXPECT_EQ(id->toInt(), 1);

    auto row = db().first(QStringLiteral("SELECT * FROM Prueba WHERE ID = ?"), { 1 });
    ASSERT_TRUE(row.ok() && row.value());
    const QSqlRecord &r = *row.value();
    EXPECT_EQ(r.value(QStringLiteral("Texto")).toString(), QStringLiteral("O'Brien; DROP TABLE Prueba"));
    EXPECT_EQ(Db::toDate(r.value(QStringLiteral("fecha"))), fecha);
    EXPECT_EQ(Db::toTime(r.value(QStringLiteral("HORA"))), hora);
    EXPECT_EQ(Db::toDateTime(r.value(QStringLiteral("Momento"))), momento);
    EXPECT_DOUBLE_EQ(r.value(QStringLiteral("Importe")).toDouble(), 12.5);
    EXPECT_EQ(r.value(QStringLiteral("Activo")).toInt(), 1);

    // Dates compare and order as dates, not as texts.
    db().exec(QStringLiteral("INSERT INTO Prueba (Fecha) VALUES (?)"), { QDate(2026, 12, 1) });
    auto n = db().scalar(QStringLiteral("SELECT count(*) FROM Prueba WHERE Fecha > ?"), { QDate(2026, 10, 1) });
    ASSERT_TRUE(n.ok());
    EXPECT_EQ(n->toInt(), 1);

    // No row: an invalid value, not an error.
    auto none = db().scalar(QStringLiteral("SELECT Texto FROM Prueba WHERE ID = ?"), { 99 });
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->isValid());
}

TEST_P(DbLayer, TransactionRollsBackUnlessCommitted)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("a") });
    }
    {
        Transaction t(db());
        db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("b") });
        ASSERT_TRUE(t.commit().ok());
    }
    auto rows = db().query(QStringLiteral("SELECT Texto FROM Prueba"));
    ASSERT_TRUE(rows.ok());
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->value(0, QStringLiteral("Texto")).toString(), QStringLiteral("b"));
}

TEST_P(DbLayer, SavepointKeepsTheTransactionAliveAfterAFailedStatement)
{
    Transaction t(db());
    db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("antes") });
    {
        Savepoint sp(db(), QStringLiteral("registro"));
        EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO NoExiste (x) VALUES (?)"), { 1 }).ok());
        sp.rollback();
    }
    EXPECT_TRUE(db().exec(QStringLiteral("INSERT INTO Prueba (Texto) VALUES (?)"), { QStringLiteral("despues") }).ok());
    ASSERT_TRUE(t.commit().ok());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM Prueba")).value().toInt(), 2);
}

TEST_P(DbLayer, WorkDeferredUntilTheTransactionEnds)
{
    QStringList order;
    {
        Transaction t(db());
        db().whenIdle([&] { order << QStringLiteral("diferido"); });
        order << QStringLiteral("transaccion");
        ASSERT_TRUE(t.commit().ok());
    }
    db().whenIdle([&] { order << QStringLiteral("inmediato"); });
    EXPECT_EQ(order, QStringList({ QStringLiteral("transaccion"), QStringLiteral("diferido"),
                                   QStringLiteral("inmediato") }));
}

TEST_P(DbLayer, ReconnectIsRefusedInsideATransaction)
{
    Transaction t(db());
    EXPECT_FALSE(db().reconnect().ok());
    EXPECT_TRUE(db().inTransaction());
}

TEST_P(DbLayer, ConstraintFailureIsTold)
{
    sql(QStringLiteral("CREATE TABLE Clave (A INTEGER NOT NULL, PRIMARY KEY (A));"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Clave (A) VALUES (?)"), { 1 }).ok());
    EXPECT_FALSE(db().exec(QStringLiteral("INSERT INTO Clave (A) VALUES (?)"), { 1 }).ok());
    EXPECT_EQ(db().lastError().kind, DbErrorKind::Constraint);
    EXPECT_FALSE(db().lastError().sql.isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(DbLayer);

TEST(SqliteOpening, MissingFileOrNotADatabaseIsUnreachableAndCreatesNothing)
{
    const QString missing = test::programFolder() + QStringLiteral("no-existe.db");
    Db db;
    ConnectionSettings s;
    s.dataSource = missing;
    EXPECT_FALSE(db.open(s).ok());
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Unreachable);
    EXPECT_FALSE(QFile::exists(missing));

    const QString garbage = test::programFolder() + QStringLiteral("basura.db");
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    s.dataSource = garbage;
    EXPECT_FALSE(db.open(s).ok());
    EXPECT_EQ(db.lastError().kind, DbErrorKind::Unreachable);
}

TEST(DdlMapping, IdentityBecomesEachEnginesKey)
{
    EXPECT_EQ(Db::mapDdl(QStringLiteral("ID IDENTITY,"), Engine::SQLite),
              QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT,"));
    EXPECT_EQ(Db::mapDdl(QStringLiteral("ID IDENTITY,"), Engine::PostgreSQL),
              QStringLiteral("ID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,"));
}

} // namespace
