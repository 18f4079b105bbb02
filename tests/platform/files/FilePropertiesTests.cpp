/*
 * Checks clsFileProp, which looks a path up with FindFileInfo and then answers from what that call
 * stored. The tests make files in the test folder, look them up and compare attributes, sizes,
 * times, type and version texts. One object is often used for several lookups in a row, because
 * what a failed or partial lookup keeps and what it clears is part of the behaviour. For the
 * version texts windowsProgram builds an executable image in memory, which also feeds the
 * truncation and corruption checks on versionBlock.
 */
#include "platform/files/PropiedadesFichero.h"

#include "support/ImprimeTexto.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>

#include <sys/stat.h>
#include <sys/time.h>

#include <gtest/gtest.h>

#include <ostream>

namespace kuz::platform {
namespace {

class FileProperties : public ::testing::Test
{
protected:
    // The default locale belongs to the whole process; restoring it here works even when an ASSERT
    // ends the test early.
    void TearDown() override { QLocale::setDefault(m_locale); }

    // The QFile closes when the function returns, which flushes it, so the file is complete before
    // a test looks it up.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = test::programFolder() + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Default-constructed with the fixture, so it holds the locale in force before the test
    // changes it.
    QLocale m_locale;
};

TEST_F(FileProperties, AttributeFlags)
{
    struct Case
    {
        const char *name;
        bool readOnly, hidden, directory, normal;
    };
    // Normal is expected only where no other flag is set. The leading dot is what makes .oculto
    // hidden.
    const Case cases[] = {
        { "plain.txt", false, false, false, true },
        { ".oculto", true, true, false, false }, // made read-only below
        { "solo-lectura.txt", true, false, false, false },
        { "carpeta", false, false, true, false },
    };
    for (const Case &c : cases) {
        const QString path = test::programFolder() + QString::fromUtf8(c.name);
        if (c.directory) {
            QDir().mkpath(path);
        } else {
            write(QString::fromUtf8(c.name), "x");
            // Sets exactly these permissions, so nobody keeps the right to write and the file
            // counts as read-only.
            if (c.readOnly)
                QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
        }
        clsFileProp p;
        EXPECT_TRUE(p.FindFileInfo(path)) << c.name;
        EXPECT_EQ(p.ReadOnly(), c.readOnly) << c.name;
        EXPECT_EQ(p.Hidden(), c.hidden) << c.name;
        EXPECT_EQ(p.Directory(), c.directory) << c.name;
        EXPECT_EQ(p.Normal(), c.normal) << c.name;
        EXPECT_FALSE(p.Archive() || p.System() || p.Temporary() || p.Compress()) << c.name;
    }
}

TEST_F(FileProperties, SizeWithRegionalGrouping)
{
    const QString big = write(QStringLiteral("grande.bin"), QByteArray(1234567, 'a'));
    const QString empty = write(QStringLiteral("vacio.bin"), QByteArray());
    clsFileProp p;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    ASSERT_TRUE(p.FindFileInfo(big));
    EXPECT_EQ(p.ByteSize(), QStringLiteral("1.234.567 bytes"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Looked up again after the change of locale, so the result does not depend on whether the
    // text is formed at the lookup or when it is asked for.
    ASSERT_TRUE(p.FindFileInfo(big));
    EXPECT_EQ(p.ByteSize(), QStringLiteral("1,234,567 bytes"));
    ASSERT_TRUE(p.FindFileInfo(empty));
    // A size of zero leaves the number out altogether, and the space before the unit stays.
    EXPECT_EQ(p.ByteSize(), QStringLiteral(" bytes"));

    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    // 999 and 1000 stand on either side of the first separator. 5368709120 is beyond 32 bits, and
    // the static function can be tried with it without making a file of that size.
    const struct
    {
        qint64 size;
        const char *text;
    } sizes[] = { { 1, "1 bytes" }, { 999, "999 bytes" }, { 1000, "1.000 bytes" },
        { 5368709120LL, "5.368.709.120 bytes" } };
    for (const auto &s : sizes)
        EXPECT_EQ(clsFileProp::byteSizeText(s.size), QString::fromUtf8(s.text));
}

TEST_F(FileProperties, TimesAreUtcFieldsWithoutLeadingZeros)
{
    const QString path = write(QStringLiteral("fechas.txt"), "x");
    // 5 March 2024 09:07:00 UTC written, 6 January 2023 03:04:05 UTC read.
    const QDateTime written(QDate(2024, 3, 5), QTime(9, 7, 0), Qt::UTC);
    const QDateTime read(QDate(2023, 1, 6), QTime(3, 4, 5), Qt::UTC);
    // utimes takes the access time first and the modification time second.
    struct timeval times[2]
        = { { time_t(read.toSecsSinceEpoch()), 0 }, { time_t(written.toSecsSinceEpoch()), 0 } };
    ASSERT_EQ(utimes(QFile::encodeName(path).constData(), times), 0);
    clsFileProp p;
    ASSERT_TRUE(p.FindFileInfo(path));
    // Day before month, and no padding: 09:07:00 becomes 9:7:0. The access time below gives the
    // date alone.
    EXPECT_EQ(p.LastWriteTime(), QStringLiteral("5/3/2024 9:7:0"));
    EXPECT_EQ(p.LastAccessTime(), QStringLiteral("6/1/2023"));
    // utimes cannot set the creation time, so its value is not known here; the test checks only
    // that the text has a time with two colons.
    EXPECT_FALSE(p.CreationTime().isEmpty());
    EXPECT_EQ(p.CreationTime().count(QLatin1Char(':')), 2);

    EXPECT_EQ(
        clsFileProp::fileTimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58), Qt::UTC), true),
        QStringLiteral("31/12/2024 23:59:58"));
}

TEST_F(FileProperties, FileNameInUpperCaseAndPathLookups)
{
    const QString path = write(QStringLiteral("ticket.json"), "{}");
    clsFileProp p;
    ASSERT_TRUE(p.FindFileInfo(path));
    // FileName gives the whole path in capitals, not just the last part.
    EXPECT_EQ(p.FileName(), path.toUpper());
    EXPECT_FALSE(p.FileType().isEmpty());
    EXPECT_LE(p.FileType().size(), 80);

    // Another letter case and a pattern find the same file.
    const QString upper = test::programFolder() + QStringLiteral("TICKET.JSON");
    ASSERT_TRUE(p.FindFileInfo(upper));
    // The size shows which file was found: ticket.json holds the two bytes "{}". In the pattern
    // below, the star stands for "et" and the question mark for "o".
    EXPECT_EQ(p.ByteSize(), QStringLiteral("2 bytes"));
    ASSERT_TRUE(p.FindFileInfo(test::programFolder() + QStringLiteral("tick*.js?n")));
    EXPECT_EQ(p.ByteSize(), QStringLiteral("2 bytes"));

    // The same type gives the same icon index.
    const QString other = write(QStringLiteral("otro.json"), "[]");
    clsFileProp q;
    ASSERT_TRUE(q.FindFileInfo(other, true));
    // p last found ticket.json, so the two files have different names and contents but the same
    // extension.
    EXPECT_EQ(q.IconIndex(), p.IconIndex());
}

TEST_F(FileProperties, EmptyNameChangesNothingAndMissingFileGivesZeroRecord)
{
    const QString path = write(QStringLiteral("a.txt"), "abc");
    clsFileProp p;
    EXPECT_TRUE(p.FileName().isEmpty());
    EXPECT_FALSE(p.FindFileInfo(QString()));
    EXPECT_TRUE(p.ByteSize().isEmpty()) << "before the first call every text is empty";
    ASSERT_TRUE(p.FindFileInfo(path));
    // An empty name gives false but keeps the previous file's data, as the next line shows.
    EXPECT_FALSE(p.FindFileInfo(QString()));
    EXPECT_EQ(p.FileName(), path.toUpper());

    // A missing file also gives false, but it does clear the data: no size digits, no flags, no
    // type, and times at 1 January 1601, the zero of Windows file times.
    EXPECT_FALSE(p.FindFileInfo(test::programFolder() + QStringLiteral("no-existe.txt")));
    EXPECT_EQ(p.ByteSize(), QStringLiteral(" bytes"));
    EXPECT_EQ(p.CreationTime(), QStringLiteral("1/1/1601 0:0:0"));
    EXPECT_EQ(p.LastWriteTime(), QStringLiteral("1/1/1601 0:0:0"));
    EXPECT_EQ(p.LastAccessTime(), QStringLiteral("1/1/1601"));
    EXPECT_FALSE(p.ReadOnly() || p.Hidden() || p.Directory() || p.Normal());
    EXPECT_TRUE(p.FileType().isEmpty());
    EXPECT_EQ(p.IconIndex(), 0);
}

// A small Windows program image: headers, one section holding the resource tree with a
// version block whose strings sit where the version format puts them.
QByteArray windowsProgram(const QList<std::pair<QString, QString>> &strings)
{
    QByteArray block;
    auto utf16 = [](const QString &s) {
        QByteArray b(reinterpret_cast<const char *>(s.utf16()), s.size() * 2);
        b.append(2, '\0');
        return b;
    };
    // Pads to a multiple of 4 counted from the start of the block. The block is later placed at
    // 0x60 in its section, itself a multiple of 4, so the positions stay aligned there.
    auto align = [&block] {
        while (block.size() % 4)
            block.append('\0');
    };
    // Three little-endian 16-bit numbers: the length of the entry, the length of its value and the
    // type, 1 for text.
    auto stringHeader = [](int length, int valueLength, int type) {
        QByteArray h(6, '\0');
        qToLittleEndian<quint16>(quint16(length), h.data());
        qToLittleEndian<quint16>(quint16(valueLength), h.data() + 2);
        qToLittleEndian<quint16>(quint16(type), h.data() + 4);
        return h;
    };
    // The outer levels keep a length of 0; the string entries are the ones that get a real length,
    // below.
    block += stringHeader(0, 0, 0) + utf16(QStringLiteral("VS_VERSION_INFO"));
    align();
    block += stringHeader(0, 0, 1) + utf16(QStringLiteral("StringFileInfo"));
    align();
    block += stringHeader(0, 0, 1) + utf16(QStringLiteral("0C0A04B0"));
    for (const auto &[key, value] : strings) {
        align();
        // The value length counts characters with the closing zero, so "1.2.3" gives 6, and an
        // empty value gives 0. The entry's own length stays 0 until its padding and value are in
        // place.
        QByteArray one = stringHeader(0, int(value.size() + (value.isEmpty() ? 0 : 1)), 1);
        one += utf16(key);
        // For ProductName, 6 bytes of header and 24 of key make 30, so two zeros follow; the value
        // "X" with its terminator then brings the entry to 36.
        while ((block.size() + one.size()) % 4)
            one.append('\0');
        if (!value.isEmpty())
            one += utf16(value);
        qToLittleEndian<quint16>(quint16(one.size()), one.data());
        block += one;
    }
    align();

    // Where the section sits in memory and where it sits in the file. The two differ, so a reader
    // that mixes them up will not find the block.
    const int sectionRva = 0x1000, sectionRaw = 0x200;
    // resource tree at the start of the section
    QByteArray rsrc(0x60, '\0');
    auto put32
        = [](QByteArray &b, int at, quint32 v) { qToLittleEndian<quint32>(v, b.data() + at); };
    auto put16
        = [](QByteArray &b, int at, quint16 v) { qToLittleEndian<quint16>(v, b.data() + at); };
    // A directory is 16 bytes, with the number of id entries at offset 14, followed by entries of
    // 8 bytes. With one entry per level, the next ones begin at 0x18 and 0x30, and the data entry
    // at 0x48.
    put16(rsrc, 14, 1); // root: one id entry
    put32(rsrc, 16, 16); // type 16, version
    // The high bit says that the offset leads to another directory; the language level leaves it
    // out because its offset leads to data.
    put32(rsrc, 20, 0x80000000u | 0x18);
    put16(rsrc, 0x18 + 14, 1); // name level
    put32(rsrc, 0x18 + 16, 1);
    put32(rsrc, 0x18 + 20, 0x80000000u | 0x30);
    put16(rsrc, 0x30 + 14, 1); // language level
    put32(rsrc, 0x30 + 16, 0x0c0a);
    put32(rsrc, 0x30 + 20, 0x48); // data entry
    // This is an address in memory, not an offset in the section: 0x1060, which lies at 0x260 in
    // the file.
    put32(rsrc, 0x48, sectionRva + 0x60);
    put32(rsrc, 0x4c, quint32(block.size()));
    rsrc += block;

    QByteArray image(sectionRaw, '\0');
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 0x3c holds the position of the PE signature; the file header starts right after its
    // four bytes, at 0x84.
    put32(image, 0x3c, 0x80);
    image.replace(0x80, 4, QByteArray("PE\0\0", 4));
    const int header = 0x84;
    put16(image, header + 2, 1); // sections
    put16(image, header + 16, 224); // optional header size
    const int optional = header + 20;
    put16(image, optional, 0x10b);
    // In a 32-bit optional header (0x10b) the data directories start at byte 96. Resources are the
    // third, so two entries of 8 bytes come before.
    put32(image, optional + 96 + 16, sectionRva); // resource directory
    put32(image, optional + 96 + 20, quint32(rsrc.size()));
    // 0x84 + 20 + 224 gives 0x178. The section header takes 40 bytes and ends at 0x1a0, inside the
    // 0x200 bytes set aside for headers.
    const int section = optional + 224;
    image.replace(section, 5, ".rsrc");
    put32(image, section + 8, quint32(rsrc.size()));
    put32(image, section + 12, sectionRva);
    put32(image, section + 16, quint32(rsrc.size()));
    put32(image, section + 20, sectionRaw);
    // The image is exactly sectionRaw bytes long, so the section lands at the file offset its
    // header states.
    return image + rsrc;
}

TEST_F(FileProperties, VersionStringsOfAWindowsProgram)
{
    const QString exe = write(QStringLiteral("caja.exe"),
        windowsProgram({
            { QStringLiteral("CompanyName"), QStringLiteral("Cajas S.L.") },
            { QStringLiteral("FileDescription"), QStringLiteral("Cajón") },
            { QStringLiteral("FileVersion"), QStringLiteral("1.2.3") },
            { QStringLiteral("InternalName"), QStringLiteral("caja") },
            { QStringLiteral("LegalCopyright"), QStringLiteral("(c) 2024") },
            { QStringLiteral("OriginalFilename"), QStringLiteral("CAJA.EXE") },
            { QStringLiteral("ProductName"), QStringLiteral("Caja") },
            { QStringLiteral("ProductVersion"), QStringLiteral("1.2") },
        }));
    clsFileProp p;
    ASSERT_TRUE(p.FindFileInfo(exe));
    EXPECT_EQ(p.CompanyName(), QStringLiteral("Cajas S.L."));
    EXPECT_EQ(p.FileDescription(), QStringLiteral("Cajón"));
    EXPECT_EQ(p.FileVersion(), QStringLiteral("1.2.3"));
    EXPECT_EQ(p.InternalName(), QStringLiteral("caja"));
    EXPECT_EQ(p.LegalCopyright(), QStringLiteral("(c) 2024"));
    EXPECT_EQ(p.OriginalFileName(), QStringLiteral("CAJA.EXE"));
    EXPECT_EQ(p.ProductName(), QStringLiteral("Caja"));
    EXPECT_EQ(p.ProductVersion(), QStringLiteral("1.2"));

    // A key that is missing leaves its property as it was; a file without a block leaves all.
    const QString partial = write(QStringLiteral("otra.exe"),
        windowsProgram({ { QStringLiteral("ProductName"), QStringLiteral("Otra") },
            { QStringLiteral("FileVersion"), QString() } }));
    // p still holds the texts of caja.exe, which is what makes the difference between a missing
    // key and an empty one visible.
    ASSERT_TRUE(p.FindFileInfo(partial));
    EXPECT_EQ(p.ProductName(), QStringLiteral("Otra"));
    EXPECT_TRUE(p.FileVersion().isEmpty()) << "present with an empty value";
    EXPECT_EQ(p.CompanyName(), QStringLiteral("Cajas S.L."));

    // Starts with the two letters of a program but has no PE header behind them, so those letters
    // alone must not be enough.
    const QString text = write(QStringLiteral("nota.txt"), "MZ no es un programa");
    clsFileProp fresh;
    ASSERT_TRUE(fresh.FindFileInfo(text));
    EXPECT_TRUE(fresh.CompanyName().isEmpty() && fresh.FileVersion().isEmpty()
        && fresh.ProductName().isEmpty() && fresh.OriginalFileName().isEmpty());
}

TEST_F(FileProperties, DamagedProgramHeadersNeverReadOutside)
{
    const QByteArray good
        = windowsProgram({ { QStringLiteral("ProductName"), QStringLiteral("X") } });
    // Without this check the loops below could pass on an image that was rejected at its first
    // bytes.
    ASSERT_FALSE(clsFileProp::versionBlock(good).isEmpty());
    // Cuts the image at every length from 0 to one byte short. The results are dropped: what
    // counts is that each call returns.
    for (qsizetype n = 0; n < good.size(); ++n)
        clsFileProp::versionBlock(good.left(n));
    // 0x260 covers the 0x200 bytes of headers and the 0x60 of the resource tree, where the offsets
    // and sizes are. One byte at a time becomes 0xff, which makes those numbers point far outside
    // the image.
    for (qsizetype i = 0; i < 0x260 && i < good.size(); ++i) {
        QByteArray bad = good;
        bad[i] = char(0xff);
        clsFileProp::versionBlock(bad);
    }
}

} // namespace
} // namespace kuz::platform
