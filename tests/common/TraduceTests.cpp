/*
 * Checks the translation of texts through the Idiomas table, which has one row per text and one
 * column per language. Traduce first prepares the caller's string, cutting it after a carriage
 * return and expanding control sequences, then looks it up and falls back to the prepared text
 * when no translation is found. A text not yet in the table is added, so the tests count rows as
 * well as compare answers. TraduccionesRepetidas keeps answers for as long as it is in scope.
 */
#include "common/Traduce.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

using namespace kuz;
using namespace kuz::common;

namespace {

// Starts each test with two rows that cover a filled, an empty and a NULL translation.
class Traduccion : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, Idioma5) VALUES "
            "('Total', 'Total', 'Total EN', 'Total FR', '', NULL);\n"
            "INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, Idioma5) VALUES "
            "('Mesa', '', '', 'Table', '', '');"));
    }

    // Gives -1 on a database error, which no expected count can equal.
    int filas(const QString &texto)
    {
        auto n = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM Idiomas WHERE Texto = ?"), { texto });
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.ok() ? n->toInt() : -1;
    }
    int total()
    {
        auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Idiomas"));
        return n.ok() ? n->toInt() : -1;
    }
};

TEST_P(Traduccion, ReadsTheLanguageColumnAndFallsBackToTheText)
{
    const struct
    {
        const char *texto;
        int idioma;
        const char *esperado;
    } cases[] = {
        { "Total", 1, "Total" },
        { "Total", 2, "Total EN" },
        { "Total", 3, "Total FR" },
        { "Total", 4, "Total" }, // empty translation
        { "Total", 5, "Total" }, // NULL translation
        { "Mesa", 3, "Table" },
        { "Mesa", 2, "Mesa" },
        // A language index the table has no column for reads none.
        { "Total", 0, "Total" },
        { "Total", 6, "Total" },
        { "Total", -1, "Total" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.texto) + " " + std::to_string(c.idioma));
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(Traduce(t, c.idioma), QString::fromUtf8(c.esperado));
        EXPECT_EQ(t, QString::fromUtf8(c.texto));
    }
    // Still the two rows of the fixture: a known text is not added again, not even for a language
    // without a column.
    EXPECT_EQ(total(), 2);
}

TEST_P(Traduccion, AddsAMissingTextWithEmptyTranslations)
{
    // Languages 0 and 6 have no column, yet the text is added just as for 2. The number in the
    // text makes each pass a new row.
    for (int idioma : { 2, 0, 6 }) {
        QString t = QStringLiteral("Cuenta nº %1").arg(idioma);
        EXPECT_EQ(Traduce(t, idioma), t);
        auto row = db().first(QStringLiteral("SELECT Idioma1, Idioma2, Idioma3, Idioma4, Idioma5 "
                                             "FROM Idiomas WHERE Texto = ?"),
            { t });
        // Both parts are needed before reading the row: the query must have worked and must have
        // found one.
        ASSERT_TRUE(row.ok() && row.value()) << idioma;
        for (int i = 0; i < 5; ++i) {
            // Checked separately because a NULL also converts to an empty string and would pass
            // the next comparison.
            EXPECT_FALSE(row.value()->value(i).isNull());
            EXPECT_EQ(row.value()->value(i).toString(), QString());
        }
    }
    // Asked again, the row is found, not doubled.
    QString t = QStringLiteral("Cuenta nº 2");
    EXPECT_EQ(Traduce(t, 2), t);
    EXPECT_EQ(filas(t), 1);
    // Quotes are ordinary characters of the text.
    QString q = QStringLiteral("Rock'n'Roll; DROP TABLE Idiomas");
    EXPECT_EQ(Traduce(q, 1), q);
    // The text is stored whole, and the table is still there to be counted.
    EXPECT_EQ(filas(q), 1);
}

// The carriage return itself is kept and what follows it goes, so "Total\r\nIVA" becomes
// "Total\r". That is a different text from the "Total" already stored, so it gets a row of its
// own.
TEST_P(Traduccion, CutsAfterTheFirstCarriageReturnAndRewritesTheCallersText)
{
    QString t = QStringLiteral("Total\r\nIVA");
    EXPECT_EQ(Traduce(t, 1), QStringLiteral("Total\r"));
    EXPECT_EQ(t, QStringLiteral("Total\r"));
    EXPECT_EQ(filas(QStringLiteral("Total\r")), 1);
}

TEST_P(Traduccion, EvaluatesControlSequencesBeforeTheLookup)
{
    QString t = QStringLiteral("Precio + \"Neto\" & CHR(33)");
    // The two joins and the quotes disappear and CHR(33) becomes "!". With no translation for it
    // the prepared text is returned, and the row is stored under that form, not the one written by
    // the caller.
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("PrecioNeto!"));
    EXPECT_EQ(t, QStringLiteral("PrecioNeto!"));
    EXPECT_EQ(filas(QStringLiteral("PrecioNeto!")), 1);
    EXPECT_EQ(filas(QStringLiteral("Precio + \"Neto\" & CHR(33)")), 0);
}

TEST_P(Traduccion, EmptyTextOrEmptyTableAddNothing)
{
    QString vacio;
    // Not even read: a closed connection stays closed.
    db().close();
    EXPECT_EQ(Traduce(vacio, 2), QString());
    // A lookup on a closed connection would have opened it again, as the dropped-connection test
    // shows, so this proves that an empty text does not reach the database.
    EXPECT_FALSE(db().isOpen());
    ASSERT_TRUE(db().reconnect().ok());

    sql(QStringLiteral("DELETE FROM Idiomas;"));
    QString t = QStringLiteral("Propina + \r\nextra");
    // With no rows in the table the text is cut but its control sequences are not evaluated: the "
    // + " would otherwise be gone. It is not added either.
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("Propina + \r"));
    EXPECT_EQ(t, QStringLiteral("Propina + \r"));
    EXPECT_EQ(total(), 0);
}

// The call that meets the closed connection does not fail: it returns the text already cut and
// evaluated, "Total!\r", and leaves the connection open.
TEST_P(Traduccion, ADroppedConnectionGivesThePreparedTextAndIsRebuilt)
{
    db().close();
    QString t = QStringLiteral("Total + CHR(33)\r\nx");
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("Total!\r"));
    EXPECT_EQ(t, QStringLiteral("Total!\r"));
    // Rebuilt for the next call, which translates again.
    EXPECT_TRUE(db().isOpen());
    QString u = QStringLiteral("Total");
    // "Total EN" can only come from the table; the fallback would be "Total".
    EXPECT_EQ(Traduce(u, 2), QStringLiteral("Total EN"));
}

TEST_P(Traduccion, AServerThatKillsTheSessionIsSurvived)
{
    if (!isPostgres())
        GTEST_SKIP() << "only a server can end the session from outside";
    // The session is opened again before the first lookup goes: it translates already.
    cutConnection();
    QString t = QStringLiteral("Total");
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("Total EN"));
    QString u = QStringLiteral("Total");
    EXPECT_EQ(Traduce(u, 2), QStringLiteral("Total EN"));
}

// Inside a run's scope a text is looked up once per language, a text added by the first lookup
// included; outside it, and in the next scope, every call reads the table afresh.
TEST_P(Traduccion, ARunScopeKeepsTheFirstAnswersAndNoneOutlivesIt)
{
    const struct
    {
        const char *texto;
        int idioma;
        const char *primera; // the answer read in the scope
        const char *cambio; // the translation written meanwhile
    } cases[] = {
        { "Total", 2, "Total EN", "UPDATE Idiomas SET Idioma2 = 'Sum' WHERE Texto = 'Total'" },
        { "Nuevo", 2, "Nuevo", "UPDATE Idiomas SET Idioma2 = 'Sum' WHERE Texto = 'Nuevo'" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromUtf8(c.texto);
        {
            // The answers are kept while this object lives, so the closing brace of the block is
            // what ends their use.
            TraduccionesRepetidas ambito;
            QString t = texto;
            EXPECT_EQ(Traduce(t, c.idioma), QString::fromUtf8(c.primera));
            // Writes straight to the table behind the kept answer, so the second call can tell a
            // remembered value from a fresh one.
            sql(QString::fromUtf8(c.cambio));
            // Traduce may rewrite its argument, so the text is set again before asking.
            t = texto;
            EXPECT_EQ(Traduce(t, c.idioma), QString::fromUtf8(c.primera));
            EXPECT_EQ(filas(texto), 1);
        }
        QString t = texto;
        EXPECT_EQ(Traduce(t, c.idioma), QStringLiteral("Sum"));
        // A new scope starts with nothing kept, so its first call reads the table.
        TraduccionesRepetidas siguiente;
        t = texto;
        EXPECT_EQ(Traduce(t, c.idioma), QStringLiteral("Sum"));
    }
    // An empty table is asked again once the scope is gone.
    sql(QStringLiteral("DELETE FROM Idiomas"));
    {
        TraduccionesRepetidas ambito;
        QString t = QStringLiteral("Total");
        EXPECT_EQ(Traduce(t, 2), QStringLiteral("Total"));
        sql(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma1, Idioma2, Idioma3, Idioma4, "
                           "Idioma5) VALUES ('Total', '', 'Sum', '', '', '')"));
        t = QStringLiteral("Total");
        // That the table was empty is remembered too: the row inserted meanwhile goes unseen until
        // the scope ends.
        EXPECT_EQ(Traduce(t, 2), QStringLiteral("Total"));
    }
    QString t = QStringLiteral("Total");
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("Sum"));
}

TEST_P(Traduccion, DemoTranslatesCommonTicketTexts)
{
    // Removes the fixture's rows first, so the answers below come from the demo data alone.
    sql(QStringLiteral("DELETE FROM Idiomas;"));
    loadDemo();
    QString t = QStringLiteral("Gracias por su visita");
    EXPECT_EQ(Traduce(t, 2), QStringLiteral("Thank you for your visit"));
    QString c = QStringLiteral("Camarero");
    EXPECT_EQ(Traduce(c, 5), QStringLiteral("Cambrer"));
}

// Runs each TEST_P above once for every database engine the macro lists.
KUZ_INSTANTIATE_DB_TEST(Traduccion);

} // namespace
