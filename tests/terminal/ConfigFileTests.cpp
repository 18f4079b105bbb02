/*
 * Checks how Orbanza.INI is read value by value, how sealed values in it are opened, and how its
 * lines are imported into the Parametros_KUZ table. Most tests write the file with
 * test::writeIni() into their own program folder and then call the terminal function. The import
 * tests also set cIDKuz first, because the rows are stored under it and read back by it. Sealing
 * uses the key that the test environment sets before each test.
 */
#include "platform/core/Crypto.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/RegistroMensajes.h"
#include "support/TestEnvironment.h"
#include "terminal/ConfigFile.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QFile>
#include <QMessageBox>
#include <optional>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace kuz {
namespace {

using namespace platform;

// The reader behaves like the platform's profile functions.
TEST(LeeIniTest, ReadsSectionOrbanzaLikeTheProfileReader)
{
    // The wanted section comes second and in capitals, so both the search past another section and
    // the letter case of the section name are covered.
    test::writeIni("[Otra]\r\n"
                   "Solo=otra\r\n"
                   "[ORBANZA]\r\n"
                   "IDKuz = 12 \r\n"
                   "cPass=''\r\n"
                   "Doble=primero\r\n"
                   "doble=segundo\r\n"
                   "Comillas=\"  a b  \"\r\n"
                   "Largo="
        + QByteArray(3000, 'x') + "\r\n");
    // The expected values spell out the rules. Key names match in any letter case, and the first
    // of two equal names wins, so "doble=segundo" is never seen. Blanks around a value go, but
    // those inside double quotes stay. An empty pair of quotes is a value, so cPass gives an empty
    // text and not its default "z". A value of 3000 characters is cut to 2047. "Solo" stands in
    // another section and so counts as missing.
    struct Caso
    {
        const char *clave;
        const char *defecto;
        QString esperado;
    } casos[] = {
        { "IDKuz", "", QStringLiteral("12") },
        { "idkuz", "", QStringLiteral("12") },
        { "cPass", "z", QString() },
        { "Doble", "", QStringLiteral("primero") },
        { "Solo", "", QString() },
        { "NoEsta", "def", QStringLiteral("def") },
        { "Comillas", "", QStringLiteral("  a b  ") },
        { "Largo", "", QString(2047, u'x') },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(terminal::LeeIni(QString::fromLatin1(c.clave), QString::fromLatin1(c.defecto)),
            c.esperado)
            << c.clave;
}

// The first read happens before the file exists, so the second one also shows that its absence is
// not remembered.
TEST(LeeIniTest, MissingFileGivesTheDefaultAndAnyLetterCaseOfTheNameIsFound)
{
    EXPECT_EQ(terminal::LeeIni(QStringLiteral("IDKuz"), QStringLiteral("d")), QStringLiteral("d"));
    QFile f(test::programFolder() + QStringLiteral("orbanza.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Orbanza]\nIDKuz=7\n");
    f.close();
    EXPECT_EQ(terminal::LeeIni(QStringLiteral("IDKuz"), QString()), QStringLiteral("7"));
}

// The file is parsed again only once it has changed: its size, its change time or the time
// it was modified, which an editor may set back. One written within the last seconds is not
// kept, as a second edit in the same tick of a coarse clock would leave its times alone.
TEST(LeeIniTest, AFileEditedWhileRunningIsReadAgain)
{
    const QString ruta = test::programFolder() + QStringLiteral("Orbanza.INI");
    // Taken once, so all back-dated writes share one modification time. Going from "0" to "1" then
    // leaves both size and modification time equal, and only the change time tells the files
    // apart.
    const time_t antes = ::time(nullptr) - 60;
    const auto escribe = [&](const char *valor, bool atrasada) {
        test::writeIni(QByteArray("[Orbanza]\r\nIDKuz=") + valor + "\r\n");
        if (atrasada) {
            // One modification time of a minute ago for all; the change time stays the write's.
            timespec tiempos[2] = { { 0, UTIME_OMIT }, { antes, 0 } };
            // The second entry is the modification time; UTIME_OMIT leaves the access time alone.
            // A failed ASSERT here leaves only the lambda, not the test.
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(ruta).constData(), tiempos, 0), 0);
        }
    };
    const auto lee = [] { return terminal::LeeIni(QStringLiteral("IDKuz"), QStringLiteral("d")); };
    // Kept once its change time is past the margin: the edits below meet the kept file.
    escribe("0", true);
    // Setting the modification time back does not shorten this wait, since the change time is
    // still that of the write just made.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    EXPECT_EQ(lee(), QStringLiteral("0"));
    EXPECT_EQ(lee(), QStringLiteral("0"));
    // The order counts: each case starts from the file, and from whatever the reader kept, that
    // the case before it left behind.
    struct Caso
    {
        const char *nombre;
        const char *valor; // nullptr: the file taken away
        bool atrasada;
        const char *esperado;
    } casos[] = {
        { "same size, its time set back", "1", true, "1" },
        { "written just now", "3", false, "3" },
        { "again within the same seconds", "4", false, "4" },
        { "longer", "55", true, "55" },
        { "taken away", nullptr, false, "d" },
        { "back", "6", false, "6" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.valor)
            escribe(c.valor, c.atrasada);
        else
            ASSERT_TRUE(QFile::remove(ruta));
        // Read twice, so that a wrong or outdated value kept by the first read would show up in
        // the second.
        EXPECT_EQ(lee(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(lee(), QString::fromLatin1(c.esperado));
    }
}

TEST(LeeIniTest, ReadsAnsiText)
{
    // The bytes e9 and f1 are é and ñ in the ANSI code page and do not form valid UTF-8 here. The
    // literal is split before the "a" because a hex escape takes in every hex digit that follows,
    // and "\xf1a" would be one oversized character.
    test::writeIni("[Orbanza]\r\nNombre=Caf\xe9 Espa\xf1"
                   "a\r\n");
    EXPECT_EQ(terminal::LeeIni(QStringLiteral("Nombre"), QString()), QStringLiteral("Café España"));
}

TEST(InstalacionTest, SealedSettingsOpenAndDrivesMap)
{
    // Sealed with the environment's key, so the same process can open it again below.
    const QString sellada = Crypto::sealSecret(QStringLiteral("12345@abc"));
    test::writeIni("[Instalacion]\r\nMasterKey=" + sellada.toUtf8()
        + "\r\nPasswordDefecto=plana\r\nRoto=enc1:AAAA\r\n[Unidades]\r\nZ=/srv/gestion\r\n");
    EXPECT_EQ(terminal::leeSecretoInstalacion(QStringLiteral("MasterKey")).value(),
        QStringLiteral("12345@abc"));
    // A value that is not sealed comes back as written, while "Roto", which looks sealed but
    // cannot be opened, is an error and not a text.
    EXPECT_EQ(terminal::leeSecretoInstalacion(QStringLiteral("PasswordDefecto")).value(),
        QStringLiteral("plana"));
    EXPECT_FALSE(terminal::leeSecretoInstalacion(QStringLiteral("Roto")).ok());
    // The mapping must be loaded from [Unidades] before Paths::map can use it. The drive letter
    // matches in any case and backslashes become slashes: "z:\hotel\a.dbf" ends up under
    // /srv/gestion.
    terminal::aplicaUnidades();
    EXPECT_EQ(
        Paths::map(QStringLiteral("z:\\hotel\\a.dbf")), QStringLiteral("/srv/gestion/hotel/a.dbf"));
    // With no FicheroClave line in the file, the key file is expected in the program folder.
    EXPECT_EQ(terminal::rutaFicheroClave(), test::programFolder() + QStringLiteral("kuz.key"));
}

// A sealed value that does not open says which of the three it is: no key file where the
// settings look for it, a key that is not the one it was sealed with, or a damaged value.
TEST(InstalacionTest, ASealedValueThatDoesNotOpenSaysWhy)
{
    // The same bytes as the environment's key, so that it can be put back after each swap.
    const QByteArray clavePruebas(32, '\x2a');
    // The other key is in place only while this one value is sealed; "buena" is sealed after the
    // usual key is back.
    Crypto::setKey(QByteArray(32, '\x07'));
    const QString deOtraClave = Crypto::sealSecret(QStringLiteral("secreta"));
    Crypto::setKey(clavePruebas);
    const QString buena = Crypto::sealSecret(QStringLiteral("secreta"));
    const QString ruta = terminal::rutaFicheroClave();
    // The first case needs this: with a key file in that place, the message about its absence
    // would not appear.
    ASSERT_FALSE(QFile::exists(ruta));
    // The last case keeps the start of a good value and replaces its final seven characters, so
    // damage near the end must be recognised as well as a value that is too short.
    struct Caso
    {
        const char *nombre;
        QString valor;
        bool conClave;
        QString dice;
    } casos[] = {
        { "sin fichero de clave", buena, false,
            QStringLiteral("no hay fichero de clave en ") + ruta },
        { "otra clave", deOtraClave, true, QStringLiteral("se selló con otra clave") },
        { "dañado", QStringLiteral("enc1:AAAA"), true, QStringLiteral("está dañado") },
        { "dañado a medias", buena.left(buena.size() - 7) + QStringLiteral("*=="), true,
            QStringLiteral("está dañado") },
    };
    for (const Caso &c : casos) {
        // An empty key stands for no key loaded, which sends the opening to the key file that is
        // not there.
        Crypto::setKey(c.conClave ? clavePruebas : QByteArray());
        const auto r = terminal::abreValorIni(c.valor, QStringLiteral("UserPassword"));
        ASSERT_FALSE(r.ok()) << c.nombre;
        EXPECT_TRUE(r.error().startsWith(QStringLiteral("El valor UserPassword de Orbanza.INI ")))
            << c.nombre;
        EXPECT_TRUE(r.error().contains(c.dice)) << c.nombre << ": " << r.error().toStdString();
        // Only the case it is.
        for (const Caso &otro : casos) {
            // Compared by message and not by position, because the two damaged cases share one
            // text.
            if (otro.dice != c.dice) {
                EXPECT_FALSE(r.error().contains(otro.dice))
                    << c.nombre << ": " << r.error().toStdString();
            }
        }
    }
    Crypto::setKey(clavePruebas);
    // The value that failed without a key opens now, so the first failure came from the key and
    // not from the value.
    EXPECT_EQ(terminal::abreValorIni(buena, QStringLiteral("UserPassword")).value(),
        QStringLiteral("secreta"));
}

// Adds a reader of the imported rows to the database fixture.
class ImportaIni : public test::DbTest
{
protected:
    struct Fila
    {
        QString parametro;
        QString valor;
    };
    // Reads one terminal's rows in ID order, so the tests can check them by position. A failed
    // query is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; the empty list then stops the caller at its size check. A Null value reads as an
    // empty text.
    std::vector<Fila> filas(const QString &terminal)
    {
        std::vector<Fila> out;
        auto r = db().query(QStringLiteral("SELECT Parametro, Valor FROM Parametros_KUZ "
                                           "WHERE IDKuz = ? ORDER BY ID"),
            { terminal });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        if (r.ok()) {
            for (const QSqlRecord &rec : *r)
                out.push_back({ rec.value(0).toString(), rec.value(1).toString() });
        }
        return out;
    }
};

TEST_P(ImportaIni, CopiesTheKeyLinesOfTheFile)
{
    terminal::cIDKuz = QStringLiteral("5");
    // Seven lines after the header give four rows: the comment, the empty line and UserPassword
    // are left out. "x=" still counts, with an empty value.
    test::writeIni("[Orbanza]\r\n"
                   "; comentario\r\n"
                   "\r\n"
                   "Provider=SQLOLEDB\r\n"
                   "UserPassword=secreta\r\n"
                   "lLaser=1\r\n"
                   "  nCodDpto=3\r\n"
                   "x=\r\n");
    ASSERT_TRUE(terminal::ImportaIniParametros().ok());
    const auto f = filas(QStringLiteral("5"));
    // ASSERT and not EXPECT, because the lines below index into the list.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].parametro, QStringLiteral("Provider"));
    EXPECT_EQ(f[0].valor, QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(f[1].parametro, QStringLiteral("lLaser"));
    EXPECT_EQ(f[1].valor, QStringLiteral("1"));
    EXPECT_EQ(f[2].parametro, QStringLiteral("nCodDpto"));
    EXPECT_EQ(f[2].valor, QStringLiteral("3"));
    EXPECT_EQ(f[3].parametro, QStringLiteral("x"));
    EXPECT_EQ(f[3].valor, QString());
}

// Names are trimmed at both ends and the passwords are recognised in any letter case; the
// value stays as written.
TEST_P(ImportaIni, TrimsNamesAndKeepsPasswordsInTheFile)
{
    terminal::cIDKuz = QStringLiteral("5");
    // Six lines give three rows: the blank before "=", the capitals of CPASS and the key file's
    // path do not get those lines imported. The split is at the first "=", so "a=b=c" stays whole,
    // and "lLaser = 1" keeps the blank in front of its 1.
    test::writeIni("[Orbanza]\r\n"
                   "UserPassword = x\r\n"
                   "CPASS=9999\r\n"
                   "FicheroClave=/etc/kuz/kuz.key\r\n"
                   "lLaser = 1\r\n"
                   "lTexto=a=b=c\r\n"
                   "lComilla=l'Ametlla \r\n");
    ASSERT_TRUE(terminal::ImportaIniParametros().ok());
    const auto f = filas(QStringLiteral("5"));
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].parametro, QStringLiteral("lLaser"));
    EXPECT_EQ(f[0].valor, QStringLiteral(" 1"));
    EXPECT_EQ(f[1].parametro, QStringLiteral("lTexto"));
    EXPECT_EQ(f[1].valor, QStringLiteral("a=b=c"));
    EXPECT_EQ(f[2].valor, QStringLiteral("l'Ametlla "));
}

TEST_P(ImportaIni, SkipsOurSectionsAndSealsSecrets)
{
    terminal::cIDKuz = QStringLiteral("5");
    // The six sections from [Impresoras] to [QRWeb] are passed over, but [Otra] is imported
    // although it is not [Orbanza]. It stands last to show that skipping ends at the next header.
    // A name containing "password" in any letter case marks a secret.
    test::writeIni("[Orbanza]\r\n"
                   "lPassword=clave-del-recurso\r\n"
                   "lpasswordAuth=0\r\n"
                   "[Impresoras]\r\n"
                   "Impresora Cocina=tcp://cocina:9100\r\n"
                   "[Instalacion]\r\n"
                   "PasswordDefecto=abc\r\n"
                   "[Unidades]\r\n"
                   "Z=/srv/gestion\r\n"
                   "[Programas]\r\n"
                   "Corte=/usr/local/bin/corte\r\n"
                   "[PuertosSerie]\r\n"
                   "3=/dev/ttyUSB0\r\n"
                   "[QRWeb]\r\n"
                   "ServicioImagen=http://qr.example\r\n"
                   "[Otra]\r\n"
                   "lUser=caja\r\n");
    ASSERT_TRUE(terminal::ImportaIniParametros().ok());
    const auto f = filas(QStringLiteral("5"));
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].parametro, QStringLiteral("lPassword"));
    EXPECT_TRUE(Crypto::isSealed(f[0].valor));
    EXPECT_FALSE(f[0].valor.contains(QStringLiteral("clave")));
    EXPECT_EQ(Crypto::openSecret(f[0].valor).value(), QStringLiteral("clave-del-recurso"));
    EXPECT_EQ(f[1].valor, QStringLiteral("0")); // "0" stays plain
    EXPECT_EQ(f[2].parametro, QStringLiteral("lUser"));
}

// Without the installation key a secret is not stored at all rather than stored in clear.
TEST_P(ImportaIni, SecretIsNotImportedWithoutTheInstallationKey)
{
    terminal::cIDKuz = QStringLiteral("5");
    // Takes away the key that the environment set. The secret is left out, yet the import as a
    // whole still succeeds and "lPassword=0" is stored, as a "0" needs no sealing.
    Crypto::setKey(QByteArray());
    test::writeIni("[Orbanza]\r\nlUserPasswordCashDro=caja-clave\r\nlPassword=0\r\nlUser=caja\r\n");
    ASSERT_TRUE(terminal::ImportaIniParametros().ok());
    const auto f = filas(QStringLiteral("5"));
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].parametro, QStringLiteral("lPassword"));
    EXPECT_EQ(f[1].parametro, QStringLiteral("lUser"));
}

// A line without "=" may be a password written on its own: it is reported, and neither the
// table nor the log gets its text. A line of blanks is passed over like an empty one.
TEST_P(ImportaIni, LineWithoutEqualsSignIsReportedAndStoredNowhere)
{
    terminal::cIDKuz = QStringLiteral("5");
    // One line without "=" in each section makes two notices; the line of blanks makes none.
    test::writeIni("[Orbanza]\r\nclave-sin-nombre-7731\r\n   \r\nlLaser=1\r\n"
                   "[Otra]\r\notra-clave-8842\r\n");
    int avisos = 0;
    Modal::script([&](QDialog &d) {
        ++avisos;
        EXPECT_TRUE(qobject_cast<QMessageBox *>(&d) != nullptr);
        d.accept();
    });
    // Held in an optional so that the capture covers just the import and ends before the checks.
    // Its text has to be copied out before the reset.
    std::optional<test::RegistroMensajes> log(std::in_place);
    const Status importa = terminal::ImportaIniParametros();
    const QString registro = log->texto();
    log.reset();

    ASSERT_TRUE(importa.ok());
    EXPECT_EQ(avisos, 2);
    const auto f = filas(QStringLiteral("5"));
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].parametro, QStringLiteral("lLaser"));
    // Shows that something was logged; with an empty log the checks below would pass without
    // proving anything.
    EXPECT_FALSE(registro.isEmpty());
    for (const char *texto : { "7731", "8842" })
        EXPECT_FALSE(registro.contains(QString::fromLatin1(texto))) << registro.toStdString();
    // Looks through the whole table and not just terminal 5, and also for rows without a name,
    // where such a line could have ended up.
    auto todas = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Parametros_KUZ WHERE "
                                            "Parametro IS NULL OR Parametro = '' "
                                            "OR Valor LIKE '%7731%' OR Valor LIKE '%8842%'"));
    ASSERT_TRUE(todas.ok());
    EXPECT_EQ(todas->toInt(), 0);
}

// No file is written here, so the program folder has none. The import reports that, where LeeIni
// would quietly give the default.
TEST_P(ImportaIni, UnreadableFileIsAFailure)
{
    EXPECT_FALSE(terminal::ImportaIniParametros().ok());
}

KUZ_INSTANTIATE_DB_TEST(ImportaIni);

} // namespace
} // namespace kuz
