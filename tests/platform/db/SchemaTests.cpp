/*
 * Runs Schema against a database made for each test and a temporary folder whose files the test
 * writes. A test writes files, calls install, check or upgrade, and then compares three things:
 * the state reported, the rows recorded in VersionesEsquema, and the tables and columns really
 * there. Files added or rewritten between two calls stand for a program that has moved on while
 * the database stayed behind. The refusal and failure tests also check what must not have been
 * left in the database.
 */
#include "platform/db/Schema.h"
#include "support/DbFixture.h"
#include "support/RegistroMensajes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace kuz {
namespace {

using namespace platform;

TEST(SchemaChecksum, Sha256OfTheBytesWithCrLfReadAsLf)
{
    // The well-known SHA-256 example for "abc", which pins both the algorithm and the lower-case
    // hexadecimal form of the sum.
    EXPECT_EQ(Schema::checksum("abc"),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // Were line ends counted, a file saved with the other kind would give another sum and an
    // untouched file would look changed.
    EXPECT_EQ(Schema::checksum("CREATE TABLE A (X INTEGER);\r\n-- b\r\n"),
        Schema::checksum("CREATE TABLE A (X INTEGER);\n-- b\n"));
    // Only line ends are levelled: one more space inside a statement already gives a different
    // sum.
    EXPECT_NE(Schema::checksum("CREATE TABLE A (X INTEGER);\n"),
        Schema::checksum("CREATE TABLE A (X  INTEGER);\n"));
}

// An empty database of its own and a folder of schema files written by the test.
class SchemaTest : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // The skip leaves SetUp at once, so m_database stays null and the connection is never
        // opened.
        if (GetParam() == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KUZ_TEST_PG"))
            GTEST_SKIP() << "KUZ_TEST_PG no está definido";
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        const Status st = m_database->open(m_db);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
    }
    // Runs after a skip or a failed SetUp too, when m_database may be null and reset() does
    // nothing. The connection is closed first, before the object that holds its database goes.
    void TearDown() override
    {
        m_db.close();
        m_database.reset();
    }

    // Writes the bytes as given, without text mode, so a \r\n stays as the test wrote it.
    // Truncating lets a second call replace a file, as the mended and altered cases do. The file
    // closes on return, so its text is on hand for the next Schema call. A failed ASSERT here
    // leaves only this helper, not the test.
    void file(const QString &name, const QByteArray &text)
    {
        QFile f(m_folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // A new Schema over the same folder at each call; without an argument the baseline is empty.
    Schema schema(Schema::Baseline baseline = {}) const
    {
        return Schema(m_folder.path(), std::move(baseline));
    }
    // File name to checksum. The failure is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value; the map then comes back empty and the size checks of the
    // callers fail as well.
    std::map<QString, QString> recorded()
    {
        std::map<QString, QString> out;
        auto rows
            = m_db.query(QStringLiteral("SELECT Fichero, Suma, Aplicado FROM VersionesEsquema"));
        EXPECT_TRUE(rows.ok()) << rows.error().toStdString();
        if (rows.ok()) {
            for (const QSqlRecord &r : rows.value()) {
                out[r.value(0).toString()] = r.value(1).toString();
                EXPECT_TRUE(Db::toDateTime(r.value(2)).isValid());
            }
        }
        return out;
    }
    // PostgreSQL folds unquoted names to lower case and SQLite keeps them as written, so the table
    // is asked for in lower case and the columns are lowered too. One expected list then serves
    // both engines. A table that is not there gives an empty list.
    QStringList columnsOf(const QString &table)
    {
        QStringList out;
        const QSqlRecord r = m_db.handle().record(table.toLower());
        for (int i = 0; i < r.count(); ++i)
            out << r.fieldName(i).toLower();
        return out;
    }
    // If the check itself fails, the test is marked failed and a default state is returned, so
    // that callers can go on comparing.
    SchemaState state(const Schema &s)
    {
        auto st = s.check(m_db);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return st.ok() ? st.value() : SchemaState();
    }
    bool isSQLite() const { return GetParam() == Engine::SQLite; }

    // Members are destroyed in reverse order, so m_database would go before m_db; TearDown sets
    // the order by hand.
    Db m_db;
    std::unique_ptr<test::TestDatabase> m_database;
    QTemporaryDir m_folder;
};

TEST_P(SchemaTest, InstallAppliesAndRecordsTheFilesOfItsEngineOnly)
{
    // Written with \r\n on purpose: its recorded sum is compared below with that of the same text
    // ending in \n.
    file("010_a.sql", "CREATE TABLE A (ID IDENTITY, Nombre VARCHAR(20));\r\n");
    // The two variants make the same table with different columns, so the columns of B tell which
    // one ran.
    file("020_b.sqlite.sql", "CREATE TABLE B (SoloSqlite INTEGER);\n");
    file("020_b.postgresql.sql", "CREATE TABLE B (SoloPostgres INTEGER);\n");
    file("030_c.sql", "ALTER TABLE A ADD COLUMN Precio NUMERIC(19,4);\n");
    file("leeme.txt", "no es un fichero de esquema");
    const Schema s = schema();
    ASSERT_TRUE(s.install(m_db).ok()) << m_db.lastError().describe().toStdString();

    const QString propio
        = isSQLite() ? QStringLiteral("020_b.sqlite.sql") : QStringLiteral("020_b.postgresql.sql");
    const auto filas = recorded();
    // Five files are in the folder and three count: 010_a.sql, this engine's 020_b and 030_c.sql.
    // The other engine's variant and the .txt are left out.
    ASSERT_EQ(filas.size(), 3u);
    EXPECT_EQ(filas.at(QStringLiteral("010_a.sql")),
        Schema::checksum("CREATE TABLE A (ID IDENTITY, Nombre VARCHAR(20));\n"));
    EXPECT_EQ(filas.count(propio), 1u);
    EXPECT_EQ(columnsOf(QStringLiteral("B")),
        QStringList { isSQLite() ? QStringLiteral("solosqlite") : QStringLiteral("solopostgres") });
    // The column precio comes from 030_c.sql, which can only run once 010_a.sql has made the
    // table.
    EXPECT_EQ(columnsOf(QStringLiteral("A")),
        (QStringList { QStringLiteral("id"), QStringLiteral("nombre"), QStringLiteral("precio") }));

    const SchemaState st = state(s);
    EXPECT_EQ(st.kind, SchemaState::Current);
    EXPECT_TRUE(st.missing.isEmpty() && st.unknown.isEmpty() && st.altered.isEmpty());
    EXPECT_TRUE(Schema::probeWritable(m_db).ok());
    EXPECT_EQ(recorded().size(), 3u); // the probe leaves nothing
}

TEST_P(SchemaTest, InstallIsAllOrNothing)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    // The first statement is good and the second fails, so B has been created by the time the
    // error comes.
    file("020_roto.sql", "CREATE TABLE B (X INTEGER);\nINSERT INTO NoExiste VALUES (1);\n");
    const Status st = schema().install(m_db);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("020_roto.sql"))) << st.error().toStdString();
    // A belongs to the earlier file, which had no error, and goes as well: install undoes all the
    // files together, where upgrade keeps those already applied. The version table is gone too.
    for (const char *tabla : { "A", "B", "VersionesEsquema" })
        EXPECT_FALSE(m_db.tableExists(QString::fromLatin1(tabla)).value()) << tabla;
}

// Files land over time; the database made by the first version takes the rest in order, each
// in a transaction of its own, so a failure keeps what went before and is retried alone.
TEST_P(SchemaTest, UpgradeAppliesTheMissingFilesInNameOrder)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    ASSERT_TRUE(schema().install(m_db).ok());
    EXPECT_EQ(state(schema()).kind, SchemaState::Current);

    // Written out of name order: 020_a2.sql comes after 100_b.sql here, yet must come first in the
    // missing list.
    file("100_b.sql", "CREATE TABLE B (X INTEGER);\nINSERT INTO B (X) VALUES (1);\n");
    file("020_a2.sql", "ALTER TABLE A ADD COLUMN Y INTEGER;\n");
    // Its first insert works before the second statement fails, so a row with 2 left in B would
    // show a file applied by halves.
    file("110_c.sql", "INSERT INTO B (X) VALUES (2);\nINSERT INTO NoExiste VALUES (1);\n");
    file("120_d.sql", "CREATE TABLE D (X INTEGER);\n");
    SchemaState antes = state(schema());
    EXPECT_EQ(antes.kind, SchemaState::Outdated);
    EXPECT_EQ(antes.missing,
        (QStringList { QStringLiteral("020_a2.sql"), QStringLiteral("100_b.sql"),
            QStringLiteral("110_c.sql"), QStringLiteral("120_d.sql") }));

    auto fallo = schema().upgrade(m_db);
    ASSERT_FALSE(fallo.ok());
    EXPECT_TRUE(fallo.error().contains(QStringLiteral("110_c.sql"))) << fallo.error().toStdString();
    EXPECT_FALSE(m_db.inTransaction());
    // 010, 020 and 100 are recorded. B holds just the row of 100_b.sql, and D is missing because
    // the run stops at the first failure and never gets to 120_d.sql.
    EXPECT_EQ(recorded().size(), 3u);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM B")).value().toInt(), 1);
    EXPECT_FALSE(m_db.tableExists(QStringLiteral("D")).value());
    EXPECT_EQ(state(schema()).missing,
        (QStringList { QStringLiteral("110_c.sql"), QStringLiteral("120_d.sql") }));

    // Not applied yet, so it may still be mended.
    file("110_c.sql", "INSERT INTO B (X) VALUES (2);\n");
    auto aplicados = schema().upgrade(m_db);
    ASSERT_TRUE(aplicados.ok()) << aplicados.error().toStdString();
    // The value lists what this call applied, not everything the database has.
    EXPECT_EQ(aplicados.value(),
        (QStringList { QStringLiteral("110_c.sql"), QStringLiteral("120_d.sql") }));
    // One row from 100_b.sql and one from the mended 110_c.sql; a second run of the former would
    // make three.
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM B")).value().toInt(), 2);
    EXPECT_EQ(state(schema()).kind, SchemaState::Current);
    EXPECT_EQ(
        columnsOf(QStringLiteral("A")), (QStringList { QStringLiteral("x"), QStringLiteral("y") }));

    // With nothing missing, upgrade is a success with an empty list, not an error.
    auto nada = schema().upgrade(m_db);
    ASSERT_TRUE(nada.ok());
    EXPECT_TRUE(nada->isEmpty());
}

TEST_P(SchemaTest, NewerAndAlteredDatabasesAreRefusedAndLeftAlone)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    file("020_b.sql", "CREATE TABLE B (X INTEGER);\n");
    ASSERT_TRUE(schema().install(m_db).ok());
    // The cases share one database and run in order. The row for 500_futuro.sql is still there in
    // the second, which is therefore both newer and altered: Altered is expected, so it takes
    // precedence over Newer. Swapping the cases would change what they prove.
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        SchemaState::Kind esperado;
        const char *nombrado; // in the state's lists and the upgrade's error
        const char *queHacer; // in the upgrade's error
    } casos[] = {
        { "versión más reciente",
            [&] {
                // Records a file the folder does not have, as a later version would have done.
                ASSERT_TRUE(m_db.exec(QStringLiteral("INSERT INTO VersionesEsquema (Fichero, "
                                                     "Suma, Aplicado) VALUES ('500_futuro.sql', "
                                                     "'x', ?)"),
                                    { QDateTime(QDate(2024, 2, 29), QTime(0, 0)) })
                                .ok());
            },
            SchemaState::Newer, "500_futuro.sql",
            "Instale en este terminal la versión más reciente" },
        { "fichero cambiado",
            [&] { file("020_b.sql", "CREATE TABLE B (X INTEGER, Y INTEGER);\n"); },
            SchemaState::Altered, "020_b.sql", "el cambio va en un fichero nuevo" },
    };
    for (const Caso &c : casos) {
        c.prepara();
        // A file waiting to be applied: without it, the missing table N below would prove nothing
        // about the refusal.
        file("030_nuevo.sql", "CREATE TABLE N (X INTEGER);\n");
        const SchemaState st = state(schema());
        EXPECT_EQ(st.kind, c.esperado) << c.nombre;
        // The name is in the unknown list for the first case and in the altered list for the
        // second; joining them lets one check serve both.
        EXPECT_TRUE((st.unknown + st.altered).contains(QString::fromLatin1(c.nombrado)))
            << c.nombre;
        auto r = schema().upgrade(m_db);
        ASSERT_FALSE(r.ok()) << c.nombre;
        EXPECT_TRUE(r.error().contains(QString::fromLatin1(c.nombrado)))
            << c.nombre << ": " << r.error().toStdString();
        // Read as UTF-8 because the advice has accented letters; the file names are plain ASCII.
        EXPECT_TRUE(r.error().contains(QString::fromUtf8(c.queHacer)))
            << c.nombre << ": " << r.error().toStdString();
        EXPECT_FALSE(m_db.tableExists(QStringLiteral("N")).value()) << c.nombre;
    }
}

// A file that fails is named with its cause in Spanish; the driver's words go to the log, and
// the files before it stay applied.
TEST_P(SchemaTest, AFailingFileIsNamedWithItsCauseAndTheDriversWordsLogged)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    ASSERT_TRUE(schema().install(m_db).ok());
    file("020_b.sql", "CREATE TABLE B (X INTEGER);\n");
    // C is created before the clash with the existing A, so its absence at the end shows the file
    // was rolled back whole.
    file("030_c.sql", "CREATE TABLE C (X INTEGER);\nCREATE TABLE A (Y INTEGER);\n");
    // Held in an optional so that it lives only around the upgrade; its lines are copied before
    // reset() destroys it.
    std::optional<test::RegistroMensajes> log(std::in_place);
    auto r = schema().upgrade(m_db);
    const QStringList registro = log->lineas;
    log.reset();
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().startsWith(QStringLiteral("El fichero de esquema 030_c.sql no se ha "
                                                    "podido aplicar: una tabla, vista o índice "
                                                    "que crea ya existe")))
        << r.error().toStdString();
    // Fragments of the engines' own messages and the Qt driver names. The Spanish "tabla" does not
    // match "table".
    for (const char *ingles : { "already", "exists", "QPSQL", "QSQLITE", "relation", "table" })
        EXPECT_FALSE(r.error().contains(QLatin1String(ingles), Qt::CaseInsensitive))
            << r.error().toStdString();
    EXPECT_TRUE(registro.join(u'\n').contains(QStringLiteral("already exists")))
        << registro.join(u'\n').toStdString();
    EXPECT_TRUE(m_db.tableExists(QStringLiteral("B")).value());
    EXPECT_FALSE(m_db.tableExists(QStringLiteral("C")).value());
}

// A file adding a column its table has already is told so, the column named; not as a table that
// exists.
TEST_P(SchemaTest, AColumnThatExistsIsToldAsAColumn)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    ASSERT_TRUE(schema().install(m_db).ok());
    file("020_b.sql", "ALTER TABLE A ADD COLUMN Importe NUMERIC(19,4);\n");
    // The same statement as 020_b.sql, which succeeds in this very upgrade; the second time the
    // column is there.
    file("030_c.sql", "ALTER TABLE A ADD COLUMN Importe NUMERIC(19,4);\n");
    std::optional<test::RegistroMensajes> log(std::in_place);
    auto r = schema().upgrade(m_db);
    log.reset();
    ASSERT_FALSE(r.ok());
    const QString esperado = QStringLiteral("El fichero de esquema 030_c.sql no se ha podido "
                                            "aplicar: la columna importe que añade ya existe en "
                                            "su tabla.");
    // Case is ignored because the column may be named as importe or Importe, depending on the
    // engine.
    EXPECT_TRUE(r.error().startsWith(esperado, Qt::CaseInsensitive)) << r.error().toStdString();
    EXPECT_FALSE(r.error().contains(QStringLiteral("duplicate"), Qt::CaseInsensitive));
    auto aplicados = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM VersionesEsquema"));
    ASSERT_TRUE(aplicados.ok());
    // 010_a.sql and 020_b.sql; the failed file leaves no row.
    EXPECT_EQ(aplicados->toInt(), 2);
}

TEST_P(SchemaTest, ADatabaseWithoutOurTablesIsForeign)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    // The baseline pairs the files taken as applied with the tables that must be there to believe
    // it. Neither case below has A, so the baseline must not be assumed.
    const Schema s = schema({ { QStringLiteral("010_a.sql") }, { QStringLiteral("A") } });
    struct Caso
    {
        const char *nombre;
        const char *sql;
    } casos[] = {
        { "vacía", "" },
        { "de otro programa", "CREATE TABLE Clientes (Nombre VARCHAR(20));\n" },
    };
    for (const Caso &c : casos) {
        // The first case runs an empty script and leaves the database bare, so even that is
        // refused by upgrade: a new database is for install.
        ASSERT_TRUE(m_db.runScript(QString::fromLatin1(c.sql)).ok()) << c.nombre;
        EXPECT_EQ(state(s).kind, SchemaState::Foreign) << c.nombre;
        EXPECT_FALSE(s.upgrade(m_db).ok()) << c.nombre;
        EXPECT_FALSE(m_db.tableExists(QStringLiteral("A")).value()) << c.nombre;
        // The refusal comes before the version table is made, so another program's database gains
        // nothing.
        EXPECT_FALSE(m_db.tableExists(Schema::versionTable()).value()) << c.nombre;
    }
}

// A database made before versions were kept: its files are taken as applied, the later ones run.
TEST_P(SchemaTest, ADatabaseMadeBeforeVersionsTakesItsBaselineAndTheRest)
{
    file("010_a.sql", "CREATE TABLE A (X INTEGER);\n");
    file("020_b.sql", "CREATE TABLE B (X INTEGER);\n");
    // Runs the files straight through runScript, which makes the tables but records no versions.
    for (const char *nombre : { "010_a.sql", "020_b.sql" }) {
        QFile f(m_folder.filePath(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(m_db.runScript(QString::fromUtf8(f.readAll())).ok());
    }
    // A row to find again at the end: the upgrade must not remake the table.
    ASSERT_TRUE(m_db.exec(QStringLiteral("INSERT INTO A (X) VALUES (7)")).ok());
    file("030_c.sql", "ALTER TABLE A ADD COLUMN Y INTEGER;\n");
    const Schema s = schema({ { QStringLiteral("010_a.sql"), QStringLiteral("020_b.sql") },
        { QStringLiteral("A"), QStringLiteral("B") } });

    const SchemaState antes = state(s);
    EXPECT_EQ(antes.kind, SchemaState::Outdated);
    EXPECT_TRUE(antes.legacy);
    // The two baseline files are not listed as missing although nothing has recorded them yet.
    EXPECT_EQ(antes.missing, QStringList { QStringLiteral("030_c.sql") });

    auto r = s.upgrade(m_db);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    // Only 030_c.sql is run, but three rows are recorded: the baseline files get theirs without
    // running, since a second CREATE TABLE A would fail.
    EXPECT_EQ(r.value(), QStringList { QStringLiteral("030_c.sql") });
    EXPECT_EQ(recorded().size(), 3u);
    EXPECT_EQ(state(s).kind, SchemaState::Current);
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT X FROM A")).value().toInt(), 7);
}

KUZ_INSTANTIATE_DB_TEST(SchemaTest);

} // namespace
} // namespace kuz
