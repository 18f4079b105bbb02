#include "platform/core/Codepage.h"
#include "platform/core/Crypto.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

using namespace kuz::platform;

namespace {

TEST(IniReader, ProfileFunctionSemantics)
{
    const IniFile ini = IniFile::parse(
        "[Otra]\r\nIDKuz=99\r\n[ORBANZA]\r\n  idkuz = 12 \r\nIDKuz=13\r\ncPass=''\r\n"
        "Ruta=\"c:\\kuz\\\"\r\n;Comentario=1\r\nSinIgual\r\n[Impresoras]\r\nImpresora Cocina=tcp://cocina:9100\n");
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("IDKuz")), QStringLiteral("12"));
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("cPass"), QStringLiteral("x")), QString());
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Ruta")), QStringLiteral("c:\\kuz\\"));
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Comentario"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Falta"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("impresoras"), QStringLiteral("IMPRESORA COCINA")),
              QStringLiteral("tcp://cocina:9100"));
    EXPECT_EQ(ini.section(QStringLiteral("Orbanza")).size(), 3u);
    EXPECT_EQ(ini.lines().size(), 11);
}

TEST(IniReader, Cp1252AndUtf8FilesBothRead)
{
    const QByteArray cp1252 = "[Orbanza]\r\nNombre=Caf\xe9 Espa\xf1" "a\r\n";
    EXPECT_EQ(IniFile::parse(cp1252).value(QStringLiteral("Orbanza"), QStringLiteral("Nombre")),
              QStringLiteral("Café España"));
    const QByteArray utf8 = "[Orbanza]\nlTama\xc3\xb1oFuente=9\n";
    EXPECT_EQ(IniFile::parse(utf8).value(QStringLiteral("Orbanza"), QStringLiteral("lTamañoFuente")),
              QStringLiteral("9"));
}

TEST(Codepages, PrinterCodePagesRoundTrip)
{
    EXPECT_EQ(Codepage::encode(QStringLiteral("€ Ñ"), "CP1252"), QByteArray("\x80 \xd1"));
    EXPECT_EQ(Codepage::encode(QStringLiteral("Ñ"), "CP850"), QByteArray("\xa5"));
    EXPECT_EQ(Codepage::encode(QStringLiteral("a€b"), "CP437"), QByteArray("a?b"));
    EXPECT_EQ(Codepage::decode(QByteArray("\xa5"), "CP850"), QStringLiteral("Ñ"));
}

TEST(WindowsPaths, MapToLocalFolders)
{
    Paths::setProgramFolder(QStringLiteral("/opt/kuz"));
    struct Case
    {
        QString in, out;
    } cases[] = {
        { QStringLiteral("c:\\"), QStringLiteral("/opt/kuz/unidades/c/") },
        { QStringLiteral("Z:\\gestion\\x.json"), QStringLiteral("/opt/kuz/unidades/z/gestion/x.json") },
        { QStringLiteral("\\\\servidor\\compartido\\a.txt"), QStringLiteral("/opt/kuz/red/servidor/compartido/a.txt") },
        { QStringLiteral("/var/kuz/a.txt"), QStringLiteral("/var/kuz/a.txt") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(Paths::map(c.in), c.out) << c.in.toStdString();
    Paths::setDriveRoot(u'f', QStringLiteral("/srv/gestion"));
    EXPECT_EQ(Paths::map(QStringLiteral("f:\\gestion\\hotels\\dbf")),
              QStringLiteral("/srv/gestion/gestion/hotels/dbf"));
}

TEST(WindowsPaths, FileNamesFoundWithoutRegardToCase)
{
    const QString folder = kuz::test::programFolder();
    QFile f(folder + QStringLiteral("Orbanza.INI"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(Paths::findCaseInsensitive(folder, QStringLiteral("orbanza.ini")),
              folder + QStringLiteral("Orbanza.INI"));
}

TEST(Secrets, PasswordsAreHashedAndOnlyChecked)
{
    const QString hash = Crypto::hashPassword(QStringLiteral("1234"));
    EXPECT_FALSE(hash.contains(QStringLiteral("1234")));
    EXPECT_TRUE(Crypto::isPasswordHash(hash));
    EXPECT_TRUE(Crypto::verifyPassword(hash, QStringLiteral("1234")));
    EXPECT_FALSE(Crypto::verifyPassword(hash, QStringLiteral("1235")));
    // A value that is no hash never verifies, not even against itself.
    EXPECT_FALSE(Crypto::verifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));
    EXPECT_FALSE(Crypto::verifyPassword(QString(), QString()));
}

TEST(Secrets, PeerSecretsSealedUnderTheInstallationKey)
{
    const QString sealed = Crypto::sealSecret(QStringLiteral("s3creto"));
    EXPECT_TRUE(Crypto::isSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("s3creto")));
    EXPECT_EQ(Crypto::openSecret(sealed).value_or(QString()), QStringLiteral("s3creto"));
    EXPECT_EQ(Crypto::sealSecret(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(Crypto::openSecret(QString()).value_or(QStringLiteral("x")), QString());
    EXPECT_FALSE(Crypto::openSecret(QStringLiteral("en claro")).has_value());

    // Another installation's key does not open it.
    Crypto::setKey(QByteArray(32, '\x01'));
    EXPECT_FALSE(Crypto::openSecret(sealed).has_value());
}

TEST(Secrets, KeyFileIsOwnerOnlyAndNeverOverwritten)
{
    const QString path = kuz::test::programFolder() + QStringLiteral("kuz.key");
    ASSERT_TRUE(Crypto::createKeyFile(path).ok());
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QString sealed = Crypto::sealSecret(QStringLiteral("x"));
    EXPECT_FALSE(Crypto::createKeyFile(path).ok());
    Crypto::setKey(QByteArray(32, '\0'));
    ASSERT_TRUE(Crypto::loadKeyFile(path).ok());
    EXPECT_EQ(Crypto::openSecret(sealed).value_or(QString()), QStringLiteral("x"));
}

} // namespace
