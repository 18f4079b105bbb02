// The printer commands of a receipt job as the screen and the printers' code pages see them:
// taken out of the text a person reads, kept whole when the text is converted, and the code
// table chosen for the page with the euro.
#include "platform/printing/EscPos.h"
#include "platform/printing/RawPrinter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz::platform;

namespace {

// The bytes of a literal, NULs included.
template <size_t N> QByteArray b(const char (&s)[N])
{
    return QByteArray(s, qsizetype(N) - 1);
}

// Each command with text before and after it: only the text is left, and the commands whose
// parameters are printable bytes ("!", "V", "B") leave none of them behind.
TEST(EscPos, TheScreenReadsTheTextWithoutTheCommands)
{
    struct Caso
    {
        const char *nombre;
        QByteArray job;
        QByteArray texto;
    };
    const Caso casos[] = {
        { "initialise and size",
            b("\x1b@\x1b!\x21"
              "Departamento: Restaurante\x1b!\x00\r\n"),
            "Departamento: Restaurante\r\n" },
        { "size with a printable parameter", b("Total\x1b!\x21 2,70\r\n"), "Total 2,70\r\n" },
        { "cut with feed", b("fin\r\n\x1dV\x42\x03"), "fin\r\n" },
        { "cut without feed, then text",
            b("\x1dV\x01"
              "x"),
            "x" },
        { "drawer pulse",
            b("\x1bp\x00\x19\xfa"
              "ok"),
            "ok" },
        { "red, bold, underline, centre",
            b("\x1br\x01\x1b"
              "E\x01\x1b-\x01\x1b"
              "a\x01"
              "A"),
            "A" },
        { "code table and feed",
            b("\x1bt\x13\x1b"
              "d\x05"
              "B"),
            "B" },
        { "stored logo",
            b("\x1cp\x01\x00"
              "C"),
            "C" },
        { "reverse and GS size",
            b("\x1d"
              "B\x01\x1d!\x11"
              "D"),
            "D" },
        { "a NUL after a field, tabs kept", b("Visa\0\t2,00\0\r\n"), "Visa\t2,00\r\n" },
        { "form feed kept", b("a\x0c\r\nb"), "a\x0c\r\nb" },
        { "text of any page untouched", b("P\xe1g. \xc4\xc4 \xe2\x82\xac"),
            b("P\xe1g. \xc4\xc4 \xe2\x82\xac") },
        { "a command cut short by the end", b("z\x1b!"), "z" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(stripEscPos(c.job), c.texto) << stripEscPos(c.job).toHex(' ').toStdString();
    }
}

// The printable ASCII at the head of a job's bytes ends at the first byte of any other kind,
// wherever it stands among the eight read at a time.
TEST(EscPos, AnAsciiRunEndsAtTheFirstByteOfAnotherKind)
{
    for (int largo = 0; largo <= 20; ++largo)
        EXPECT_EQ(asciiRun(QByteArray(largo, 'a').constData(), largo), largo) << largo;
    QByteArray extremos;
    for (int c = 0x20; c < 0x7F; ++c)
        extremos += char(c);
    EXPECT_EQ(asciiRun(extremos.constData(), extremos.size()), extremos.size());
    for (int otro : { 0x00, 0x09, 0x0A, 0x0D, 0x1B, 0x1F, 0x7F, 0x80, 0xA0, 0xC4, 0xFF }) {
        for (int en = 0; en < 20; ++en) {
            QByteArray bytes(20, '~');
            bytes[en] = char(otro);
            EXPECT_EQ(asciiRun(bytes.constData(), bytes.size()), en) << otro << " at " << en;
            // Only the bytes given are read.
            EXPECT_EQ(asciiRun(bytes.constData(), en), en) << otro << " at " << en;
        }
    }
}

// A job for a CP858 printer says so at its start and after each initialise (which puts the
// printer back on its own table); other pages go as they are.
TEST(EscPos, ThePageWithTheEuroIsChosenForItsPrinter)
{
    const QByteArray job = b("\x1b@"
                             "Total \xd5\r\n\x1b@"
                             "x\x1b!\x40");
    EXPECT_EQ(withCodeTable(job, QStringLiteral("CP858")),
        b("\x1bt\x13\x1b@\x1bt\x13"
          "Total \xd5\r\n\x1b@\x1bt\x13"
          "x\x1b!\x40"));
    // An initialise byte pair inside another command's parameters is no initialise.
    EXPECT_EQ(withCodeTable(b("\x1b!\x1b@"), QStringLiteral("cp858")), b("\x1bt\x13\x1b!\x1b@"));
    for (const char *otra : { "CP850", "CP437", "CP1252", "" })
        EXPECT_EQ(withCodeTable(job, QString::fromLatin1(otra)), job) << otra;

    // Sent to a spool printer of that page: the job has the table, the readable copy the euro.
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    RawPrinter p;
    p.configure(
        { { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.path() + " CP858" } });
    ASSERT_TRUE(p.send(QStringLiteral("Caja"), QStringLiteral("t"), job).ok());
    const QStringList f = QDir(carpeta.path()).entryList({ QStringLiteral("*.prn") });
    ASSERT_EQ(f.size(), 1);
    QFile prn(carpeta.filePath(f[0]));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    EXPECT_TRUE(prn.readAll().startsWith("\x1bt\x13\x1b@\x1bt\x13Total \xd5"));
    QFile txt(carpeta.filePath(f[0].chopped(4) + QStringLiteral(".txt")));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(txt.readAll()).contains(QStringLiteral("Total €")));
}

} // namespace
