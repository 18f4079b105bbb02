/*
 * Checks that database set-up fills a new SQLite file once and that the schema upgrade brings
 * older sites up to date or refuses without changing them. The program's functions find their
 * database through an ini file written by each test and open the shared ConexionBD(), while the
 * upgrade fixture inspects the same database through a second connection, m_db. An upgrade is
 * refused while other programs are connected, so the order in which these connections are closed
 * and reopened matters. One test is the body of a child process, which plays a second terminal
 * holding the database open.
 */
#include "app/startup/Startup.h"
#include "platform/core/Clock.h"
#include "platform/core/Importe.h"
#include "platform/db/Schema.h"
#include "sales/panel/Top40.h"
#include "support/DbFixture.h"
#include "support/ProcesoHijo.h"
#include "support/TestEnvironment.h"
#include "terminal/Conexion.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;

// The database set-up creates the SQLite file, fills it once and refuses to touch it again.
TEST(InitDb, CreatesTheDemoDatabaseOnceAndRefusesAFilledOne)
{
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\nDataSource=demo.db\r\nIDKuz=1\r\n");
    // Set-up and upgrade both report through their returned text: an empty string is success,
    // anything else is the message for the operator.
    EXPECT_EQ(app::inicializaBaseDatos(true), QString());
    EXPECT_TRUE(QFile::exists(test::programFolder() + QStringLiteral("demo.db")));
    auto filas = terminal::ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = '1'"));
    ASSERT_TRUE(filas.ok());
    // At least seven parameter rows must exist for the IDKuz named in the ini file, so a schema
    // created without its data fails here.
    EXPECT_GT(filas->toInt(), 6);
    // Every schema file is recorded: the new database is current.
    auto estado = app::esquemaKuz().check(terminal::ConexionBD());
    ASSERT_TRUE(estado.ok()) << estado.error().toStdString();
    EXPECT_EQ(estado->kind, SchemaState::Current);
    // The file list is asked for per engine, and one VersionesEsquema row is expected for each
    // file in it.
    const auto ficheros = app::esquemaKuz().files(Engine::SQLite);
    ASSERT_TRUE(ficheros.ok());
    EXPECT_EQ(terminal::ConexionBD()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM VersionesEsquema"))
                  .value()
                  .toInt(),
        int(ficheros->size()));
    // Drops the shared connection used by the checks, so the second set-up starts by opening the
    // existing file afresh.
    terminal::ConexionBD().close();

    // The refusal depends on the tables already there, and its text must point the operator to the
    // upgrade command instead.
    const QString error = app::inicializaBaseDatos(false);
    EXPECT_TRUE(error.contains(QStringLiteral("ya tiene las tablas"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("kuz --upgrade-db"))) << error.toStdString();
}

TEST(InitDb, UnsupportedProviderIsNamed)
{
    // No data source is given: the provider name alone must be enough to end the set-up, and the
    // message has to repeat it.
    test::writeIni("[Orbanza]\r\nProvider=SQLOLEDB\r\n");
    EXPECT_TRUE(app::inicializaBaseDatos(false).contains(QStringLiteral("SQLOLEDB")));
}

// kuz --upgrade-db on the sites it may meet, on each engine.
class UpgradeDb : public ::testing::TestWithParam<Engine>
{
protected:
    void SetUp() override
    {
        // A skip here still leads to TearDown, which therefore has to cope with m_database being
        // null.
        if (GetParam() == Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KUZ_TEST_PG"))
            GTEST_SKIP() << "KUZ_TEST_PG no está definido";
        m_database = std::make_unique<test::TestDatabase>(GetParam());
        const ConnectionSettings s = m_database->settings();
        QByteArray ini = "[Orbanza]\r\nProvider=";
        ini += GetParam() == Engine::SQLite ? "SQLite" : "PostgreSQL";
        ini += "\r\nDataSource=" + s.dataSource.toUtf8()
            + "\r\nInitialCatalog=" + s.database.toUtf8() + "\r\nUserName=" + s.user.toUtf8()
            + "\r\nUserPassword=" + s.password.toUtf8() + "\r\nIDKuz=1\r\n";
        test::writeIni(ini);
        const QString esquema = s.schema;
        // The ini text carries no schema name, so this hook adds it to the settings of the
        // program's own connection; otherwise that connection and m_db could look at different
        // schemas. The name is captured by value because the hook outlives SetUp.
        terminal::setAjusteConexionPruebas(
            [esquema](ConnectionSettings &c) { c.schema = esquema; });
        ASSERT_TRUE(m_database->open(m_db).ok());
    }
    void TearDown() override
    {
        // The hook is global state and must not reach the next test. Both connections are closed
        // before the test database they use is destroyed.
        terminal::setAjusteConexionPruebas({});
        terminal::ConexionBD().close();
        m_db.close();
        m_database.reset();
    }
    // The files of the schema folder applied as the version before versions were kept did.
    void baseSinVersiones()
    {
        // The scripts go straight through runScript instead of Schema::install, so nothing records
        // which files were applied. That is what makes the result count as legacy. The list is in
        // ascending file number, and later scripts may build on earlier ones.
        const QDir carpeta(test::sourceDir() + QStringLiteral("/db/schema"));
        const QStringList base = { QStringLiteral("010_parametros.sql"),
            QStringLiteral("020_configuracion.sql"), QStringLiteral("100_departamentos.sql"),
            QStringLiteral("110_productos.sql"), QStringLiteral("150_tiras.sql"),
            QStringLiteral("200_formas_pago.sql"), QStringLiteral("210_personal.sql"),
            QStringLiteral("220_ofertas.sql"), QStringLiteral("230_catalogo.sql"),
            QStringLiteral("240_hoteles.sql"), QStringLiteral("300_idiomas.sql"),
            QStringLiteral("400_paneles.sql"), QStringLiteral("410_pms_hotels.sql"),
            QStringLiteral("900_vistas.sql"), QStringLiteral("910_base_esta.sql") };
        for (const QString &nombre : base) {
            QFile f(carpeta.filePath(nombre));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nombre.toStdString();
            const Status s = m_db.runScript(QString::fromUtf8(f.readAll()));
            ASSERT_TRUE(s.ok()) << nombre.toStdString() << ": " << s.error().toStdString();
        }
        // A row of site data, looked up again after the upgrade to show that it survived.
        ASSERT_TRUE(m_db.exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, "
                                             "Valor) VALUES ('1', 'lLaser', '1')"))
                        .ok());
    }
    // kuz --upgrade-db with this test's own connection closed, as every terminal of the site is.
    QString actualiza(QStringList *aplicados = nullptr)
    {
        // The upgrade refuses while other connections are open, m_db included, so it is closed
        // first and reopened afterwards for the caller's checks. The reopening uses EXPECT because
        // a fatal ASSERT cannot be used in a function that returns a value.
        m_db.close();
        const QString error = app::actualizaBaseDatos(aplicados);
        terminal::ConexionBD().close();
        EXPECT_TRUE(m_database->open(m_db).ok());
        return error;
    }
    int versiones()
    {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM VersionesEsquema")).value().toInt();
    }

    // Members are destroyed in reverse order, so m_database would go before m_db; TearDown avoids
    // that by closing m_db and then resetting m_database by hand.
    Db m_db;
    std::unique_ptr<test::TestDatabase> m_database;
};

TEST_P(UpgradeDb, ADatabaseMadeBeforeVersionsIsBroughtUpToDate)
{
    baseSinVersiones();
    auto antes = app::esquemaKuz().check(m_db);
    ASSERT_TRUE(antes.ok());
    EXPECT_EQ(antes->kind, SchemaState::Outdated);
    // Outdated together with legacy means the database is recognised as the program's own although
    // no file versions were recorded in it.
    EXPECT_TRUE(antes->legacy);

    QStringList aplicados;
    EXPECT_EQ(actualiza(&aplicados), QString());
    // The names reported as applied must match, in order, what the check had announced as missing.
    EXPECT_EQ(aplicados, antes->missing);
    auto despues = app::esquemaKuz().check(m_db);
    ASSERT_TRUE(despues.ok());
    EXPECT_EQ(despues->kind, SchemaState::Current);
    const auto ficheros = app::esquemaKuz().files(GetParam());
    ASSERT_TRUE(ficheros.ok());
    // The count covers the whole folder, so the files the old site already had must end up
    // recorded as well.
    EXPECT_EQ(versiones(), int(ficheros->size()));
    EXPECT_EQ(m_db.scalar(QStringLiteral("SELECT Valor FROM Parametros_KUZ")).value().toString(),
        QStringLiteral("1"));

    // Once current, nothing more to do.
    EXPECT_EQ(actualiza(&aplicados), QString());
    // The list still held the names from the first run, so finding it empty also shows that the
    // call clears it.
    EXPECT_TRUE(aplicados.isEmpty());
}

TEST_P(UpgradeDb, RefusesAForeignANewerAndAnAlteredDatabase)
{
    // Each case gives a label, a script that prepares the database and a piece of text the refusal
    // must contain. The cases share one database and run in order: the last one leaves nuestra
    // false because the case before it has already installed the schema.
    struct Caso
    {
        const char *nombre;
        bool nuestra; // our whole schema, installed first
        const char *sql;
        const char *error;
    } casos[] = {
        { "vacía", false, "", "La base de datos no es de KUZ. Créela con kuz --init-db." },
        { "de otro programa", false, "CREATE TABLE Agenda (Nombre VARCHAR(20));",
            "La base de datos no es de KUZ. Créela con kuz --init-db." },
        { "más reciente", true,
            "INSERT INTO VersionesEsquema (Fichero, Suma, Aplicado) VALUES ('999_futuro.sql', "
            "'x', '2024-02-29 00:00:00');",
            "999_futuro.sql" },
        { "fichero cambiado", false,
            "UPDATE VersionesEsquema SET Suma = 'otra' WHERE Fichero = '220_ofertas.sql';",
            "220_ofertas.sql" },
    };
    // Counts the objects in the database before and after the call. SQLite's catalogue also
    // includes indexes and views, which is fine because the two figures are compared only with
    // each other.
    const QString cuentaTablas = GetParam() == Engine::SQLite
        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master")
        : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                         "current_schema()");
    for (const Caso &c : casos) {
        if (c.nuestra) {
            const Status instala = app::esquemaKuz().install(m_db);
            ASSERT_TRUE(instala.ok()) << c.nombre << ": " << instala.error().toStdString();
        }
        ASSERT_TRUE(m_db.runScript(QString::fromLatin1(c.sql)).ok()) << c.nombre;
        const int tablas = m_db.scalar(cuentaTablas).value().toInt();
        // Called directly, with m_db still open, so these refusals must name the schema problem
        // even while another connection exists.
        const QString error = app::actualizaBaseDatos();
        terminal::ConexionBD().close();
        // The expected texts contain accents and are read as UTF-8, whereas the scripts are plain
        // ASCII and can be read as Latin-1.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error)))
            << c.nombre << ": " << error.toStdString();
        // An unchanged count shows that the refusal neither created nor dropped anything.
        EXPECT_EQ(m_db.scalar(cuentaTablas).value().toInt(), tablas) << c.nombre;
    }
}

// A site made before the statistics views had their columns gets them from the upgrade, and
// the best-seller tab still rebuilds from yesterday's closed lines over the new view.
TEST_P(UpgradeDb, ASiteWithTheLeastStatisticsViewGetsTheWholeOne)
{
    // These files are held back to build the older site. They are listed in the order in which the
    // upgrade must apply them, because the list is later compared whole with the applied names.
    const QStringList vistas { QStringLiteral("998zv_vistas_estadistica.sql"),
        QStringLiteral("998zzj_base_esta_listados.sql"), QStringLiteral("998zzk_vista_hora.sql"),
        QStringLiteral("998zzm_vista_base_invi.sql"), QStringLiteral("999_152_partes_listados.sql"),
        QStringLiteral("999_152_vistas_dto_cobrado.sql") };
    QTemporaryDir anterior;
    ASSERT_TRUE(anterior.isValid());
    const QDir carpeta(test::sourceDir() + QStringLiteral("/db/schema"));
    for (const QString &nombre : carpeta.entryList({ QStringLiteral("*.sql") }, QDir::Files))
        if (!vistas.contains(nombre)) {
            ASSERT_TRUE(QFile::copy(carpeta.filePath(nombre), anterior.filePath(nombre)));
        }
    // Installing from the reduced folder records versions for the files it holds, so the later
    // upgrade has just the held-back ones to apply.
    const Status instala = Schema(anterior.path()).install(m_db);
    ASSERT_TRUE(instala.ok()) << instala.error().toStdString();
    // Proves the starting point: Base_Esta has no MiTotal column yet, so the query must fail.
    ASSERT_FALSE(m_db.query(QStringLiteral("SELECT MiTotal FROM Base_Esta")).ok());

    QStringList aplicados;
    EXPECT_EQ(actualiza(&aplicados), QString());
    EXPECT_EQ(aplicados, vistas);

    const QDate ayer(2026, 3, 28);
    // The clock is put at nine in the morning of the day after the sales, which makes the lines
    // dated 28 March yesterday's when the tab is rebuilt.
    Clock::set(QDateTime(ayer.addDays(1), QTime(9, 0)));
    ASSERT_TRUE(m_db
                    .runScript(QStringLiteral(
                        "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (5, 'Refrescos');"
                        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
                        "(5, 501, 'Agua', 1), (5, 502, 'Cola', 1);"))
                    .ok());
    // Product 501 sells 2 units and 502 sells 5, both at 2.20. The ranking must therefore reverse
    // the order of the codes, which an unsorted result would be unlikely to do.
    for (const auto &[codigo, unidades] : { std::pair { 501, 2 }, std::pair { 502, 5 } })
        ASSERT_TRUE(m_db.exec(QStringLiteral("INSERT INTO TiraZ (Departamento, Categoria, Codigo, "
                                             "Descripcion, Unidades, Importe, FechaHotel) VALUES "
                                             "(1, 5, ?, 'x', ?, 2.20, ?)"),
                            { codigo, unidades, ayer })
                        .ok());
    ASSERT_TRUE(sales::panel::regeneraPestanaTop40(m_db, 1).ok());
    const auto botones = m_db.query(QStringLiteral(
        "SELECT IdProducto FROM Botones WHERE IdDepartamento = 1 AND IdCodigoPestana = 999 "
        "ORDER BY IdCodigoBoton"));
    ASSERT_TRUE(botones.ok()) << botones.error().toStdString();
    ASSERT_EQ(botones->size(), 2);
    EXPECT_EQ(botones->value(0, QStringLiteral("IdProducto")).toInt(), 502);
    EXPECT_EQ(botones->value(1, QStringLiteral("IdProducto")).toInt(), 501);
    const auto bebida = Importe::fromVariant(
        m_db.scalar(QStringLiteral("SELECT SUM(MiBebida) FROM Base_Esta")).value());
    ASSERT_TRUE(bebida.ok());
    // Importe is a price per unit here: 2 x 2.20 + 5 x 2.20 = 4.40 + 11.00 = 15.40, printed with a
    // decimal comma.
    EXPECT_EQ(bebida->toString(), QStringLiteral("15,40"));
}

// Another terminal of the site, in a process of its own, with the database open until killed.
TEST(UpgradeDbTerminalHijo, Entrada)
{
    // In an ordinary run the variable is not set and this passes at once; the parent test sets it
    // for the child.
    if (qEnvironmentVariableIsEmpty("KUZ_UPGRADE_HIJO"))
        return;
    Db db;
    ASSERT_TRUE(db.open(test::conexionDelPadre()).ok());
    // A real read before reporting, since SQLite may put off touching the file until the first
    // statement.
    ASSERT_TRUE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ")).ok());
    test::avisaPadre('a');
    // pause() returns after a handled signal, so the loop keeps the connection open until the
    // process is killed.
    for (;;)
        pause();
}

// With another terminal connected the upgrade applies nothing and says why; once that terminal
// has stopped (killed here), it goes through.
TEST_P(UpgradeDb, RefusesWhileAnotherTerminalIsConnected)
{
    baseSinVersiones();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    ConnectionSettings s = m_database->settings();
    test::VariablesHijo v = test::variablesConexion(s);
    v.emplaceBack(QByteArray("KUZ_UPGRADE_HIJO"), QByteArray("1"));
    {
        test::ProcesoHijo otro({ QStringLiteral("--gtest_filter=UpgradeDbTerminalHijo.Entrada"),
                                   QStringLiteral("--gtest_brief=1") },
            v, carpeta.filePath(QStringLiteral("hijo")));
        ASSERT_TRUE(otro.iniciado());
        // The parent goes no further until the child reports its open connection, or the upgrade
        // could run before there is anyone to refuse for.
        ASSERT_EQ(otro.esperaAviso(30000), 'a');
        QStringList aplicados;
        const QString error = actualiza(&aplicados);
        EXPECT_TRUE(error.startsWith(QStringLiteral("La base de datos no se ha modificado: hay "
                                                    "terminales u otros programas conectados")))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Detenga todos los terminales")))
            << error.toStdString();
        EXPECT_TRUE(aplicados.isEmpty());
        // The state must still be outdated and legacy, so the refusal left no version records
        // behind.
        auto estado = app::esquemaKuz().check(m_db);
        ASSERT_TRUE(estado.ok());
        EXPECT_EQ(estado->kind, SchemaState::Outdated);
        EXPECT_TRUE(estado->legacy);
        otro.mata();
    }
    // The server notices a killed client's connection at once; give it a moment all the same.
    QString error;
    // Up to 50 attempts with 100 ms between them, about five seconds of waiting besides the
    // upgrades themselves. The loop stops at the first success; otherwise the last message is
    // shown by the check below.
    for (int i = 0; i < 50; ++i) {
        error = actualiza();
        if (error.isEmpty())
            break;
        QThread::msleep(100);
    }
    EXPECT_EQ(error, QString());
    auto despues = app::esquemaKuz().check(m_db);
    ASSERT_TRUE(despues.ok());
    EXPECT_EQ(despues->kind, SchemaState::Current);
}

// Runs the UpgradeDb cases per engine; those for PostgreSQL are skipped in SetUp when no test
// server is configured.
KUZ_INSTANTIATE_DB_TEST(UpgradeDb);

} // namespace
} // namespace kuz
