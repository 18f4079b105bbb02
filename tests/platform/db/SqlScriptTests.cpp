/*
 * Checks how a script is cut into statements, first on text alone and then through a database. The
 * table of cases compares splitSqlScript with the exact list expected, spaces and line breaks
 * included. The database test then runs a script whose literals hold separators and comment marks,
 * and reads the rows back to see that the text arrived unchanged.
 */
#include "platform/db/Db.h"
#include "platform/db/SqlScript.h"
#include "support/DbFixture.h"

using namespace kuz;
using namespace kuz::platform;

namespace {

TEST(SqlScriptSplitting, SeparatorsAndCommentsCountOnlyOutsideQuotes)
{
    // Many cases pair a mark that must not cut with a real separator after it, so both cutting too
    // soon and missing the next statement show. The dollar case ends in $1, a parameter and not
    // the start of a quote. In the trigger case the first END closes the CASE and the second the
    // body, while a BEGIN followed at once by a semicolon opens no body.
    const struct
    {
        const char *name;
        QString script;
        QStringList expected;
    } cases[] = {
        { "semicolon in a literal",
            QStringLiteral("INSERT INTO t VALUES ('a;b');\nINSERT INTO t VALUES ('c;\n');"),
            { QStringLiteral("INSERT INTO t VALUES ('a;b')"),
                QStringLiteral("INSERT INTO t VALUES ('c;\n')") } },
        { "dashes in a literal are text", QStringLiteral("SELECT 'x -- y'; SELECT 2"),
            { QStringLiteral("SELECT 'x -- y'"), QStringLiteral("SELECT 2") } },
        { "doubled quote inside a literal", QStringLiteral("SELECT 'it''s; -- fine'; SELECT ''''"),
            { QStringLiteral("SELECT 'it''s; -- fine'"), QStringLiteral("SELECT ''''") } },
        { "quoted identifier", QStringLiteral("CREATE TABLE \"Desc;\"\"x\" (a INTEGER);"),
            { QStringLiteral("CREATE TABLE \"Desc;\"\"x\" (a INTEGER)") } },
        { "line comment holding a separator and a quote",
            QStringLiteral("SELECT 1; -- it's; not a statement\nSELECT 2"),
            { QStringLiteral("SELECT 1"), QStringLiteral("SELECT 2") } },
        { "block comments", QStringLiteral("/* a; 'b */ SELECT 1; SELECT /* c; */ 2;"),
            { QStringLiteral("SELECT 1"), QStringLiteral("SELECT   2") } },
        { "a statement over several lines keeps its lines",
            QStringLiteral("CREATE TABLE a (\n  x INTEGER, -- note\n  y INTEGER\n);"),
            { QStringLiteral("CREATE TABLE a (\n  x INTEGER, \n  y INTEGER\n)") } },
        { "empty statements and blanks", QStringLiteral(" ;;\n SELECT 1 ;\n\n;  "),
            { QStringLiteral("SELECT 1") } },
        { "only comments", QStringLiteral("-- nada\n/* tampoco */"), {} },
        { "no final separator", QStringLiteral("SELECT 1"), { QStringLiteral("SELECT 1") } },
        { "dollar-quoted function body",
            QStringLiteral("CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN x := 1; RETURN NEW; "
                           "END $$ LANGUAGE plpgsql; SELECT $q$a;b$q$, $1"),
            { QStringLiteral("CREATE FUNCTION f() RETURNS trigger AS $$ BEGIN x := 1; RETURN "
                             "NEW; END $$ LANGUAGE plpgsql"),
                QStringLiteral("SELECT $q$a;b$q$, $1") } },
        { "trigger body with a CASE",
            QStringLiteral("CREATE TEMP TRIGGER t BEFORE INSERT ON a BEGIN SELECT CASE WHEN 1 "
                           "THEN RAISE(ABORT, 'no') END; UPDATE b SET c = 1; END; SELECT 2"),
            { QStringLiteral("CREATE TEMP TRIGGER t BEFORE INSERT ON a BEGIN SELECT CASE WHEN 1 "
                             "THEN RAISE(ABORT, 'no') END; UPDATE b SET c = 1; END"),
                QStringLiteral("SELECT 2") } },
        { "a transaction is no trigger body", QStringLiteral("BEGIN; SELECT 1; END;"),
            { QStringLiteral("BEGIN"), QStringLiteral("SELECT 1"), QStringLiteral("END") } },
    };
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const auto &c : cases)
        EXPECT_EQ(splitSqlScript(c.script), c.expected) << c.name;
}

// Adds nothing to DbTest; it gives these tests a suite of their own to instantiate.
class DbScripts : public test::DbTest
{
};

TEST_P(DbScripts, LiteralsReachTheDatabaseWhole)
{
    // Three statements, with a real comment after the first. Cutting at the semicolon inside 'uno;
    // or dropping what follows the dashes would leave a broken literal.
    sql(QStringLiteral("CREATE TABLE Nota (ID IDENTITY, Texto VARCHAR(100)); -- notas\n"
                       "INSERT INTO Nota (Texto) VALUES ('uno;\ndos -- tres');\n"
                       "INSERT INTO Nota (Texto) VALUES ('/* cuatro */ O''Brien;');"));
    // Ordered by the generated ID, so the rows come in the order of the inserts.
    auto rows = db().query(QStringLiteral("SELECT Texto FROM Nota ORDER BY ID"));
    ASSERT_TRUE(rows.ok()) << rows.error().toStdString();
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(
        rows->value(0, QStringLiteral("Texto")).toString(), QStringLiteral("uno;\ndos -- tres"));
    // The splitter leaves the doubled quote alone and the database reads it as one; the comment
    // marks inside the literal are kept as text.
    EXPECT_EQ(rows->value(1, QStringLiteral("Texto")).toString(),
        QStringLiteral("/* cuatro */ O'Brien;"));
}

KUZ_INSTANTIATE_DB_TEST(DbScripts);

} // namespace
