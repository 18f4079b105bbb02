#include "terminal/Globals.h"
#include "app/startup/Startup.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kuz {
namespace {

// The database set-up creates the SQLite file, fills it once and refuses to touch it again.
TEST(InitDb, CreatesTheDemoDatabaseOnceAndRefusesAFilledOne)
{
    test::writeIni("[Orbanza]\r\nProvider=SQLite\r\nDataSource=demo.db\r\nIDKuz=1\r\n");
    EXPECT_EQ(app::inicializaBaseDatos(true), QString());
    EXPECT_TRUE(QFile::exists(test::programFolder() + QStringLiteral("demo.db")));
    auto filas = ConexionBD().scalar(
        QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE IDKuz = '1'"));
    ASSERT_TRUE(filas.ok());
    EXPECT_GT(filas->toInt(), 6);
    ConexionBD().close();

    const QString error = app::inicializaBaseDatos(false);
    EXPECT_TRUE(error.contains(QStringLiteral("ya tiene las tablas"))) << error.toStdString();
}

TEST(InitDb, UnsupportedProviderIsNamed)
{
    test::writeIni("[Orbanza]\r\nProvider=SQLOLEDB\r\n");
    EXPECT_TRUE(app::inicializaBaseDatos(false).contains(QStringLiteral("SQLOLEDB")));
}

} // namespace
} // namespace kuz
