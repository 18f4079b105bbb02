/*
 * Checks the core helpers: reading and writing INI files, code pages, mapping of Windows paths to
 * local folders, and password hashes, sealed secrets and the key file. The INI, code page and path
 * tests mostly compare exact results from small tables or literal bytes, while file tests work on
 * real files in a temporary folder or the test program folder. Paths and Crypto are used through
 * static calls and keep settings for the whole process, such as the program folder, drive roots
 * and the key in memory. A test that depends on one of those therefore sets it up itself.
 */
#include "platform/core/Codepage.h"
#include "platform/core/Crypto.h"
#include "platform/core/IniFile.h"
#include "platform/core/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>

#include "support/TestEnvironment.h"

using namespace kuz::platform;

namespace {

TEST(IniReader, ProfileFunctionSemantics)
{
    // Eleven lines with the awkward cases together: the same key in two sections and twice in one,
    // spaces around key and value, quotes, a comment and a line without an equals sign.
    const IniFile ini = IniFile::parse(
        "[Otra]\r\nIDKuz=99\r\n[ORBANZA]\r\n  idkuz = 12 \r\nIDKuz=13\r\ncPass=''\r\n"
        "Ruta=\"c:\\kuz\\\"\r\n;Comentario=1\r\nSinIgual\r\n[Impresoras]\r\nImpresora Cocina=tcp://cocina:9100\n");
    // The first of two equal keys wins, 12 and not 13, and the 99 of the other section is not
    // seen. Section and key are matched without regard to case.
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("IDKuz")), QStringLiteral("12"));
    // A key that is there with an empty value gives the empty text, not the default; the default
    // is for a missing key.
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("cPass"), QStringLiteral("x")), QString());
    // Only the surrounding quotes go; the backslash before the closing one belongs to the value
    // and does not escape it.
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Ruta")), QStringLiteral("c:\\kuz\\"));
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Comentario"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("Orbanza"), QStringLiteral("Falta"), QStringLiteral("d")),
              QStringLiteral("d"));
    EXPECT_EQ(ini.value(QStringLiteral("impresoras"), QStringLiteral("IMPRESORA COCINA")),
              QStringLiteral("tcp://cocina:9100"));
    // The two spellings of IDKuz count once, with cPass and Ruta; the comment and the line without
    // an equals sign do not count. lines() below still has them all.
    EXPECT_EQ(ini.section(QStringLiteral("Orbanza")).size(), 3u);
    EXPECT_EQ(ini.lines().size(), 11);
}

TEST(IniReader, Cp1252AndUtf8FilesBothRead)
{
    // The literal is split after \xf1 because a hexadecimal escape takes in as many hex digits as
    // follow, and the "a" would become part of it.
    const QByteArray cp1252 = "[Orbanza]\r\nNombre=Caf\xe9 Espa\xf1" "a\r\n";
    EXPECT_EQ(IniFile::parse(cp1252).value(QStringLiteral("Orbanza"), QStringLiteral("Nombre")),
              QStringLiteral("Café España"));
    // Neither file says how it is encoded, so the reader has to tell from the bytes. Here the key
    // itself has the accented letter, so a wrong guess would not find it.
    const QByteArray utf8 = "[Orbanza]\nlTama\xc3\xb1oFuente=9\n";
    EXPECT_EQ(IniFile::parse(utf8).value(QStringLiteral("Orbanza"), QStringLiteral("lTamañoFuente")),
              QStringLiteral("9"));
}

// One key written back into a file a person may have edited: the other lines as they were.
TEST(IniWriter, SetsOneKeyKeepingTheRest)
{
    // Each case gives the bytes before and after writing cImpresora in section Orbanza, so line
    // endings, blank lines and encoding are compared too. A rewritten line takes the key as
    // spelled in the call and loses its indent and spaces: "  cimpresora = viejo" becomes
    // "cImpresora=Caja;LPT1". Files with plain \n keep it, and a new file gets \r\n.
    const struct
    {
        const char *nombre;
        QByteArray antes; // empty: no file
        const char *valor;
        QByteArray despues;
    } casos[] = {
        { "rewritten in its section only",
            "[Otra]\r\ncImpresora=x\r\n[ORBANZA]\r\nIDKuz=1\r\n  cimpresora = viejo\r\n", "Caja;LPT1",
            "[Otra]\r\ncImpresora=x\r\n[ORBANZA]\r\nIDKuz=1\r\ncImpresora=Caja;LPT1\r\n" },
        { "added after the section's last line",
            "[Orbanza]\nIDKuz=1\n\n[Impresoras]\nCaja=spool:/tmp\n", "<< Por Pantalla >>",
            "[Orbanza]\nIDKuz=1\ncImpresora=<< Por Pantalla >>\n\n[Impresoras]\nCaja=spool:/tmp\n" },
        { "section added", "[Impresoras]\r\nCaja=spool:/tmp\r\n", "",
            "[Impresoras]\r\nCaja=spool:/tmp\r\n\r\n[Orbanza]\r\ncImpresora=\r\n" },
        { "file made", QByteArray(), "Caja", "[Orbanza]\r\ncImpresora=Caja\r\n" },
        { "ANSI file stays ANSI", "[Orbanza]\r\nNombre=Caf\xe9\r\n", "Ba\xc3\xb1o",
            "[Orbanza]\r\nNombre=Caf\xe9\r\ncImpresora=Ba\xf1o\r\n" },
        { "UTF-8 file stays UTF-8", "[Orbanza]\nlTama\xc3\xb1o=9\n", "Ba\xc3\xb1o",
            "[Orbanza]\nlTama\xc3\xb1o=9\ncImpresora=Ba\xc3\xb1o\n" },
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A file name of its own for each case, so that "file made" finds nothing there from an
        // earlier one.
        const QString ruta = dir.filePath(QStringLiteral("Orbanza%1.INI").arg(++n));
        if (!c.antes.isEmpty()) {
            // The inner block closes the file, which puts its bytes on disk before IniFile::write
            // reads it.
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.antes);
        }
        // The value arrives as text, whatever the file's encoding: the ñ of "Baño" is written as
        // the single byte F1 in the ANSI file and as C3 B1 in the UTF-8 one.
        const Status st = IniFile::write(ruta, QStringLiteral("Orbanza"),
            QStringLiteral("cImpresora"), QString::fromUtf8(c.valor));
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.despues);
    }
    // A folder that cannot be written: a failure naming the file.
    const Status st = IniFile::write(QStringLiteral("/proc/kuz/Orbanza.INI"),
        QStringLiteral("Orbanza"), QStringLiteral("cImpresora"), QStringLiteral("x"));
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.error().contains(QStringLiteral("/proc/kuz/Orbanza.INI")));
}

TEST(Codepages, PrinterCodePagesRoundTrip)
{
    EXPECT_EQ(Codepage::encode(QStringLiteral("€ Ñ"), "CP1252"), QByteArray("\x80 \xd1"));
    EXPECT_EQ(Codepage::encode(QStringLiteral("Ñ"), "CP850"), QByteArray("\xa5"));
    // CP437 has no euro sign, so one question mark stands in its place and the text keeps its
    // length in bytes.
    EXPECT_EQ(Codepage::encode(QStringLiteral("a€b"), "CP437"), QByteArray("a?b"));
    EXPECT_EQ(Codepage::decode(QByteArray("\xa5"), "CP850"), QStringLiteral("Ñ"));
}

TEST(WindowsPaths, MapToLocalFolders)
{
    // Root of the mapped folders in the cases below. It holds for the whole process, not just for
    // this test.
    Paths::setProgramFolder(QStringLiteral("/opt/kuz"));
    // A drive becomes a folder under unidades, with its letter in lower case, and a network share
    // goes under red by server and share name. A path that is already local comes back unchanged.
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
    // A drive given its own root no longer goes under unidades. Only "f:" is replaced, so
    // "gestion" appears twice: once from the root and once from the path.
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

// Two spellings of the name and not the one asked for: the first the folder lists, on every
// look-up.
TEST(WindowsPaths, OfTwoSpellingsTheFirstListedIsFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    // Three files only where the file system tells upper from lower case; the count checked below
    // confirms it before the rest relies on it.
    for (const char *nombre : { "orbanza.ini", "ORBANZA.INI", "Otro.ini" }) {
        QFile f(folder + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QStringList listados = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(listados.size(), 3);
    // The expected name is taken from the listing itself, because which spelling comes first is
    // not assumed here. The count of three guarantees that a match exists to dereference.
    const QString primero = *std::find_if(listados.cbegin(), listados.cend(),
        [](const QString &n) { return n.compare(u"Orbanza.INI", Qt::CaseInsensitive) == 0; });
    // Asked twice, so that an answer drawn from a listing kept by the first look-up is checked as
    // well.
    for (int vez = 0; vez < 2; ++vez)
        EXPECT_EQ(Paths::findCaseInsensitive(folder, QStringLiteral("Orbanza.INI")),
            folder + primero);
}

TEST(WindowsPaths, AFolderListedOnceIsListedAgainWhenItChanges)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + u'/';
    // A folder last changed long ago keeps its listing until an entry is added, removed or
    // renamed.
    int horas = 0;
    // Sets the folder's times back by one hour more at each call: 1, 2 and then 3 hours ago. No
    // two calls give the same time, and any later change to an entry moves the folder's time to
    // the present.
    const auto envejece = [&] {
        const timespec t { std::time(nullptr) - 3600 * ++horas, 0 };
        const timespec tiempos[2] = { t, t };
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), tiempos, 0), 0);
    };
    const auto busca
        = [&] { return Paths::findCaseInsensitive(folder, QStringLiteral("Orbanza.INI")); };
    // Makes an empty file; only its name matters, and adding it updates the folder's time.
    const auto crea = [&](const char *nombre) {
        QFile f(folder + QLatin1String(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    };

    crea("ORBANZA.ini");
    // Must come after the file is made, since making it would set the folder's time to now again.
    envejece();
    EXPECT_EQ(busca(), folder + QStringLiteral("ORBANZA.ini"));
    // Only the case of the name changes and the number of entries stays the same, so the folder's
    // time is what shows that the old listing no longer holds.
    ASSERT_TRUE(QFile::rename(
        folder + QStringLiteral("ORBANZA.ini"), folder + QStringLiteral("orbanza.INI")));
    EXPECT_EQ(busca(), folder + QStringLiteral("orbanza.INI"));

    envejece();
    EXPECT_EQ(busca(), folder + QStringLiteral("orbanza.INI"));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("orbanza.INI")));
    EXPECT_EQ(busca(), folder + QStringLiteral("Orbanza.INI")); // the exact spelling, missing

    // The folder is aged while the name is missing, so that a remembered "not there" is put to the
    // test when the file appears below.
    envejece();
    EXPECT_EQ(busca(), folder + QStringLiteral("Orbanza.INI"));
    crea("ORBANZA.INI");
    EXPECT_EQ(busca(), folder + QStringLiteral("ORBANZA.INI"));
}

TEST(Secrets, PasswordsAreHashedAndOnlyChecked)
{
    const QString hash = Crypto::hashPassword(QStringLiteral("1234"));
    EXPECT_FALSE(hash.contains(QStringLiteral("1234")));
    // Tells a hash from plain text by its form, without needing the password.
    EXPECT_TRUE(Crypto::isPasswordHash(hash));
    EXPECT_TRUE(Crypto::verifyPassword(hash, QStringLiteral("1234")));
    EXPECT_FALSE(Crypto::verifyPassword(hash, QStringLiteral("1235")));
    // A value that is no hash never verifies, not even against itself.
    EXPECT_FALSE(Crypto::verifyPassword(QStringLiteral("1234"), QStringLiteral("1234")));
    // An empty stored value does not match an empty password either.
    EXPECT_FALSE(Crypto::verifyPassword(QString(), QString()));
}

TEST(Secrets, PeerSecretsSealedUnderTheInstallationKey)
{
    const QString sealed = Crypto::sealSecret(QStringLiteral("s3creto"));
    EXPECT_TRUE(Crypto::isSealed(sealed));
    EXPECT_FALSE(sealed.contains(QStringLiteral("s3creto")));
    // openSecret returns an optional; value_or turns a failure into an empty text, so the
    // comparison fails instead of reading a missing value.
    EXPECT_EQ(Crypto::openSecret(sealed).value_or(QString()), QStringLiteral("s3creto"));
    // sealSecret takes "0" as meaning that no secret is set and returns it as it is, unlike
    // sealAlways below.
    EXPECT_EQ(Crypto::sealSecret(QStringLiteral("0")), QStringLiteral("0"));
    // A typed password has no "unset" value: "0" and "" are sealed too.
    for (const QString &typed : { QStringLiteral("0"), QString() }) {
        const auto always = Crypto::sealAlways(typed);
        ASSERT_TRUE(always && Crypto::isSealed(*always));
        // Compared with the optional itself: a failed opening would not equal even the empty text.
        EXPECT_EQ(Crypto::openSecret(*always), typed);
    }
    // An empty stored value opens as an empty secret; the "x" would show up if it were treated as
    // a failure. Text that is not sealed, on the next line, is a failure and is not handed back.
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
    // Sealed with the key that createKeyFile has just put in use, the same one that the file
    // holds.
    const QString sealed = Crypto::sealSecret(QStringLiteral("x"));
    // The file exists already, so creating it again must fail and leave its contents alone;
    // opening the secret further down proves that it did.
    EXPECT_FALSE(Crypto::createKeyFile(path).ok());
    // Puts another key in memory, so that the secret can be opened only if loadKeyFile really
    // brings back the one in the file.
    Crypto::setKey(QByteArray(32, '\0'));
    ASSERT_TRUE(Crypto::loadKeyFile(path).ok());
    EXPECT_EQ(Crypto::openSecret(sealed).value_or(QString()), QStringLiteral("x"));

    // Whatever the umask, the new file is the owner's alone and the owner can read it.
    for (const mode_t mascara : { mode_t(0), mode_t(0277) }) {
        // The mask is printed in decimal, so 0277 gives umask-191.key; each mask needs a new name
        // because an existing file is refused.
        const QString otra = kuz::test::programFolder() + QStringLiteral("umask-%1.key").arg(mascara);
        // The umask belongs to the whole process. It is put back before the ASSERT, which would
        // leave the test early with the changed mask still in force.
        const mode_t antes = ::umask(mascara);
        const bool creada = Crypto::createKeyFile(otra).ok();
        ::umask(antes);
        ASSERT_TRUE(creada);
        struct stat st = {};
        ASSERT_EQ(::stat(QFile::encodeName(otra).constData(), &st), 0);
        // The mode must be exactly 0600. Under 0277 a file simply opened with 0600 would end up as
        // 0400, and under 0 nothing would be taken from a wider mode.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "umask " << mascara;
    }
}

// A key file that the group or others may read is refused, as ssh refuses a private key,
// with the mode found and the command that mends it; the key in memory stays as it was.
TEST(Secrets, KeyFileOpenToOthersIsRefusedWithTheMend)
{
    const QString path = kuz::test::programFolder() + QStringLiteral("kuz.key");
    // Needs a folder without a kuz.key, as createKeyFile refuses to replace one.
    ASSERT_TRUE(Crypto::createKeyFile(path).ok());
    const QByteArray anterior(32, '\x07');
    // Modes with bits for the owner alone are accepted, even read-only 0400. Any bit for group or
    // others is refused, including 0620, where the group may write but not read.
    const struct
    {
        mode_t modo;
        const char *texto; // empty when the file is accepted
    } casos[] = {
        { 0600, "" },
        { 0400, "" },
        { 0640, "(0640)" },
        { 0644, "(0644)" },
        { 0604, "(0604)" },
        { 0620, "(0620)" },
        { 0660, "(0660)" },
    };
    for (const auto &c : casos) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), c.modo), 0);
        // Set again for each case, because an accepted file replaces the key in memory with its
        // own.
        Crypto::setKey(anterior);
        const Status st = Crypto::loadKeyFile(path);
        const QString texto = QString::fromLatin1(c.texto);
        if (texto.isEmpty()) {
            EXPECT_TRUE(st.ok()) << c.modo << st.error().toStdString();
            continue;
        }
        ASSERT_FALSE(st.ok()) << c.modo;
        // The whole message is compared, with the path in both places, so the command it gives can
        // be run as it stands.
        EXPECT_EQ(st.error(),
            QStringLiteral("Los permisos de %1 son demasiado abiertos %2. Ejecute: chmod 600 %1")
                .arg(path, texto));
        // Still the previous key: nothing was read from the refused file.
        const QString sellado = Crypto::sealSecret(QStringLiteral("x"));
        // The text was sealed with whatever key the refusal left in memory. Setting the previous
        // key again and opening it works only if that was the same key.
        Crypto::setKey(anterior);
        EXPECT_EQ(Crypto::openSecret(sellado).value_or(QString()), QStringLiteral("x"));
    }
}

} // namespace
