/*
 * Drives the JSON reader through LeeJSON and checks two results: the returned tree, which dump
 * turns into a compact string, and the error text that ErroresJSON gives for the latest read. That
 * error text is shared state which the next LeeJSON call replaces, so a test has to look at it
 * before reading again. Further tests cover exact decimal parsing, the reading of text files as
 * cp1252 and the indented layout of FormateaJSON. The file tests write their own input below
 * test::programFolder() first.
 */
#include "platform/text/Json.h"

#include "platform/core/Paths.h"
#include "support/ImprimeTexto.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <ostream>

namespace kuz::platform {
namespace {

// A compact picture of a tree: {k:v,...} [a,b] "text" 12.5 true null, ~ for empty.
QString dump(const ValorJSON &v)
{
    // The picture keeps Vacio (~) apart from Nulo (null), because the reader gives the first for a
    // value it could not read or find and the second for a literal null.
    switch (v.tipo()) {
    case ValorJSON::Tipo::Vacio:
        return QStringLiteral("~");
    case ValorJSON::Tipo::Nulo:
        return QStringLiteral("null");
    case ValorJSON::Tipo::Logico:
    case ValorJSON::Tipo::Numero:
        return v.toString();
    case ValorJSON::Tipo::Texto:
        // Quotes inside the text are not escaped, so the text say "hi" shows as "say "hi"". The
        // expected strings in the tables rely on this.
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    case ValorJSON::Tipo::Objeto: {
        QStringList parts;
        // Members, like list items, are numbered from 1 to Count() inclusive; 0 is out of range.
        for (int i = 1; i <= v.Count(); ++i) {
            const auto m = v.member(i);
            parts << m.first + QLatin1Char(':') + dump(m.second);
        }
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case ValorJSON::Tipo::Lista: {
        QStringList parts;
        for (int i = 1; i <= v.Count(); ++i)
            parts << dump(v.item(i));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    }
    // Reached only if tipo() gives a value outside the cases above, since each of those returns.
    return {};
}

// One row of the table. The strings are decoded as UTF-8, so they can hold accented letters but
// not a NUL, which would end them early.
struct ReadCase
{
    const char *text;
    const char *tree;
    const char *errors; // exact error text
};

// Being parameterised, the fixture turns each table row into a test of its own, and a failing row
// does not hide the ones after it.
class JsonRead : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(JsonRead, GivesTreeAndErrorLines)
{
    const ReadCase &c = GetParam();
    const ValorJSON root = LeeJSON(QString::fromUtf8(c.text));
    EXPECT_EQ(dump(root), QString::fromUtf8(c.tree)) << c.text;
    EXPECT_EQ(ErroresJSON(), QString::fromUtf8(c.errors)) << c.text;
}

// Positions in the error lines count characters from 1. In {"a":tru} the t is the 6th, so the line
// says position 6. The bad literal then counts as false but is not skipped inside an object: tru}
// is read as the next key, takes the closing brace with it and so causes the second line, Missing
// '}'. A number cut off by the end of the text becomes empty, while a cut text keeps what was
// read.
const ReadCase kReadCases[] = {
    // what a standard reader gives
    { R"({"a":1,"b":"x","c":[true,false,null],"d":{}})", R"({a:1,b:"x",c:[true,false,null],d:{}})",
        "" },
    { "  \r\n\t[ ]", "[]", "" },
    { R"({"b":1,"a":2})", "{b:1,a:2}", "" }, // members in read order
    // lenient reading
    { "// comentario\n{\"a\":1}", "{a:1}", "" },
    { "/* bloque\n varias líneas */ {\"a\" /* y */ : 1}", "{a:1}", "" },
    { "[(1),(2)]", "[1,2]", "" },
    { "{'a':'x'}", R"({a:"x"})", "" },
    { "{a:\"x\"}", R"({a:"x"})", "" },
    { "{ a : 1 }", "{a:1}", "" },
    { R"({"first name":1})", "{firstname:1}", "" },
    { "{\"a\tb\r\nc\":1}", "{abc:1}", "" },
    { R"({"a:b":1})", "{a:b:1}", "" }, // a colon inside quotes belongs to the key
    { R"({"a":1 "b":2})", "{a:1,b:2}", "" },
    { R"(['say "hi"', "it's"])", R"(["say "hi"","it's"])", "" },
    // texts and escapes
    { R"(["\u00e9\q\/\\\"\'"])", R"(["éq/\"'"])", "" },
    { R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]", "" },
    { R"(["a\tb\nc"])", "[\"a\tb\nc\"]", "" },
    // numbers: a point whatever the locale, exact decimals
    { "[12.50, 1E3]", "[12.5,1000]", "" },
    { "[-0.5, +3, .5, 5., 1e-2, 0, -0, 2.5E+2]", "[-0.5,3,0.5,5,0.01,0,0,250]", "" },
    { "[79228162514264337593543950335]", "[79228162514264337593543950335]", "" },
    { "[0.12345678901234567890123456789]", "[0.1234567890123456789012345679]", "" },
    { "[1e-40]", "[0]", "" },
    // errors with their fixed lines
    { "hola", "~", "Invalid JSON" },
    { "", "~", "Invalid JSON" },
    { "[1,2", "[1,~]", "Missing ']': [1,2\r\n" },
    { R"({"a":1)", "{a:~}", "Missing '}': {\"a\":1\r\n" },
    { R"(["abc)", R"(["abc"])", "Missing ']': [\"abc\r\n" },
    { R"({"a" 1})", "{a:1}", "Invalid Key at position 6 : a\r\n" },
    { R"({"a":tru})", "{a:false,tru}:~}",
        "Invalid Boolean at position 6 : tru}\r\nMissing '}': {\"a\":tru}\r\n" },
    // an invalid literal in a list is passed over so that reading can go on
    { "[tru, 1]", "[false,1]", "Invalid Boolean at position 2 : tru, 1]\r\n" },
    { "[nul]", "[~]", "Invalid null value at position 2 : nul]\r\n" },
    // a trailing comma: the closing brace is read as a key, the bracket as no number
    { R"({"a":1,})", "{a:1,}:~}", "Missing '}': {\"a\":1,}\r\n" },
    { "[1, [2, nulo], 3]", "[1,[2,~],3]", "Invalid null value at position 9 : nulo], 3]\r\n" },
};

// Google Test names these tests by row index, so a row put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, JsonRead, ::testing::ValuesIn(kReadCases));

TEST(JsonReader, HexEscapeReadsAsManyDigitsAsThereAreAndMovesFour)
{
    struct Case
    {
        const char *text;
        // A QString and not a C string, because one expected value begins with a NUL character.
        QString value;
    };
    const Case cases[] = {
        { R"(["\u41zz"])", QStringLiteral("A") },
        { R"(["\uzzzzA"])", QString(QChar(0)) + QLatin1Char('A') },
        { R"(["\u00E9\u00e9"])", QStringLiteral("éé") },
    };
    for (const Case &c : cases) {
        const ValorJSON root = LeeJSON(QString::fromUtf8(c.text));
        EXPECT_EQ(root.item(1).toString(), c.value) << c.text;
        EXPECT_TRUE(ErroresJSON().isEmpty()) << c.text;
    }
}

// The wording of these errors is left open. The test fixes only how the line ends: with the key
// when a member fails, with the following text when a list item fails.
TEST(JsonReader, FailuresWithFreeWordingEndWithTheKeyOrTheNextCharacters)
{
    struct Case
    {
        const char *text;
        const char *tree;
        const char *lineEnd;
    };
    // Such an error ends its object or list on the spot: in the third row c is never read. What
    // the list rows quote shows how far reading had come: 1-2 is consumed as a whole before it is
    // refused, leaving ", 5]", while a stray colon is still unread. The number ending in 336 is
    // one above the largest value a decimal holds, 2^96 - 1.
    const Case cases[] = {
        { R"({"a":1,"a":2})", "{a:1}", ": a\r\n" }, // the first value stays
        { R"({"a":x})", "{}", ": a\r\n" },
        { R"({"b":2,"a":1-2,"c":3})", "{b:2}", ": a\r\n" },
        { R"({"a":1e30})", "{}", ": a\r\n" },
        { R"({"a":79228162514264337593543950336})", "{}", ": a\r\n" },
        { "[1-2, 5]", "[]", ": , 5]\r\n" },
        { "[1, :2]", "[1]", ": :2]\r\n" },
        { "[1,]", "[1]", ": ]\r\n" },
    };
    for (const Case &c : cases) {
        const ValorJSON root = LeeJSON(QString::fromUtf8(c.text));
        EXPECT_EQ(dump(root), QString::fromUtf8(c.tree)) << c.text;
        const QString errors = ErroresJSON();
        // Exactly one line end means that the failure is not followed by a second line about a
        // missing brace or bracket.
        EXPECT_EQ(errors.count(QStringLiteral("\r\n")), 1) << c.text << " " << errors.toStdString();
        EXPECT_TRUE(errors.endsWith(QString::fromUtf8(c.lineEnd))) << errors.toStdString();
        // Without this check a line made of the ending alone would pass.
        EXPECT_GT(errors.size(), qsizetype(strlen(c.lineEnd))) << "a description comes first";
    }
}

TEST(JsonReader, AfterAnErrorTheEnclosingLevelGoesOnFromThere)
{
    // The inner object ends at its error; its closing brace, still unread, then ends the
    // outer one.
    ValorJSON root = LeeJSON(QStringLiteral(R"({"x":{"a":1,"a":2},"y":3})"));
    EXPECT_EQ(dump(root), QStringLiteral("{x:{a:1}}"));
    EXPECT_TRUE(ErroresJSON().endsWith(QStringLiteral(": a\r\n")));
    // Here the outer level is a list. It goes on after the repeated member, takes "b" as a text
    // item and stops at the colon behind it, so neither 3 nor 4 gets in.
    root = LeeJSON(QStringLiteral(R"([{"a":1,"a":2,"b":3}, 4])"));
    EXPECT_EQ(dump(root), QStringLiteral(R"([{a:1},"b"])"));
}

// An error line quotes at most 60 characters of the text, and the error text keeps at most 100
// lines and then counts the rest, so a large malformed document costs work and memory in
// proportion to its size, not to its size times its errors.
TEST(JsonReader, ErrorTextStaysBoundedOnLargeMalformedInput)
{
    const QString larga(100, QLatin1Char('x'));
    // A cut quote keeps 60 characters and then adds three dots. The expected lines write the first
    // character themselves, so 59 are left for this string.
    const QString cita = QString(59, QLatin1Char('x')) + QStringLiteral("...");
    struct Case
    {
        QString text;
        QString errors;
    };
    // The position 105 in the key case comes from the brace and quote (2), the key (100), the
    // closing quote and the blank (2), and then the 1 found where a colon was due.
    const Case cases[] = {
        { QStringLiteral("[t") + larga + u']',
            QStringLiteral("Invalid Boolean at position 2 : t") + cita + QStringLiteral("\r\n") },
        { QStringLiteral("[n") + larga + u']',
            QStringLiteral("Invalid null value at position 2 : n") + cita
                + QStringLiteral("\r\n") },
        { QStringLiteral("{\"") + larga + QStringLiteral("\" 1}"),
            QStringLiteral("Invalid Key at position 105 : x") + cita + QStringLiteral("\r\n") },
        { QStringLiteral("{\"") + larga + QStringLiteral("\":1,\"") + larga
                + QStringLiteral("\":2}"),
            QStringLiteral("La clave ya existe: x") + cita + QStringLiteral("\r\n") },
        // Short rests are quoted whole, as before.
        { QStringLiteral("[tru, 1]"),
            QStringLiteral("Invalid Boolean at position 2 : tru, 1]\r\n") },
    };
    for (const Case &c : cases) {
        LeeJSON(c.text);
        EXPECT_EQ(ErroresJSON(), c.errors) << c.text.left(20).toStdString();
    }

    // About 1 MB of bad literals: every element is still read, the error text stays small.
    const int n = 350000;
    QString doc = QStringLiteral("[");
    // Three characters for each element, plus the opening bracket and the final 1].
    doc.reserve(3 * n + 3);
    for (int i = 0; i < n; ++i)
        doc += QStringLiteral("tx,");
    doc += QStringLiteral("1]");
    const ValorJSON root = LeeJSON(doc);
    EXPECT_EQ(root.Count(), n + 1);
    // The good element at the very end proves that reading went on after the error text had
    // stopped growing.
    EXPECT_EQ(root.item(n + 1).toInt(), 1);
    const QString errors = ErroresJSON();
    // Each kept line has at most 99 characters: 28 of wording, 3 of position (the 100th element
    // starts at 299), 3 for the colon, 63 of quote and 2 of line end. The limit of 120 leaves room
    // for the closing count.
    EXPECT_LT(errors.size(), 100 * 120);
    const QStringList lines = errors.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The 100 kept lines and the one that counts the rest, here 349,900. An ASSERT, because
    // first() and last() below need a list that is not empty.
    ASSERT_EQ(lines.size(), 101);
    EXPECT_EQ(lines.first(),
        QStringLiteral("Invalid Boolean at position 2 : ") + QStringLiteral("tx,").repeated(20)
            + QStringLiteral("..."));
    EXPECT_EQ(lines.last(), QStringLiteral("Se omiten %1 errores más").arg(n - 100));
}

TEST(JsonReader, ErrorTextIsClearedByTheNextRead)
{
    LeeJSON(QStringLiteral("[1,2"));
    // Without an error from the first read, the check after the second one would prove nothing.
    ASSERT_FALSE(ErroresJSON().isEmpty());
    LeeJSON(QStringLiteral("[1,2]"));
    EXPECT_TRUE(ErroresJSON().isEmpty());
}

TEST(JsonReader, NumbersIgnoreTheRegionalSettings)
{
    // A default-constructed QLocale is a copy of the current default, which is put back as soon as
    // the text is read. Only the reading runs under Spanish settings, and later tests are not
    // affected.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const ValorJSON root = LeeJSON(QStringLiteral("[12.50, 1E3, \"3,5\"]"));
    QLocale::setDefault(before);
    EXPECT_EQ(root.item(1).toString(), QStringLiteral("12.5"));
    EXPECT_DOUBLE_EQ(root.item(1).toDouble(), 12.5);
    EXPECT_EQ(root.item(2).toInt(), 1000);
    bool ok = true;
    root.item(3).toDouble(&ok);
    EXPECT_FALSE(ok) << "a comma is no decimal point here";
}

// Lookups can be chained without checking each step, because a miss gives an empty value that can
// itself be looked into. A caller who must tell a miss from a null has to ask isEmpty, not isNull.
TEST(JsonReader, CallersWalkNestedValues)
{
    const ValorJSON root = LeeJSON(
        QStringLiteral(R"({"count":2,"list":[{"id":7,"room":{"code":"101"},"name":"Pérez"},)"
                       R"({"id":8,"room":{"code":"102"},"name":null}]})"));
    ASSERT_TRUE(ErroresJSON().isEmpty());
    EXPECT_EQ(root[QStringLiteral("count")].toInt(), 2);
    const ValorJSON list = root["list"];
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.item(1)["room"]["code"].toString(), QStringLiteral("101"));
    EXPECT_EQ(list.item(1)["name"].toString(), QStringLiteral("Pérez"));
    // A member that is present with the value null is null but not empty; a missing key is empty.
    EXPECT_TRUE(list.item(2)["name"].isNull());
    EXPECT_FALSE(list.item(2)["name"].isEmpty());
    EXPECT_EQ(list.item(2)["id"].toLongLong(), 8);

    // Missing keys and positions give empty values; lookups on leaves too.
    EXPECT_TRUE(root["missing"].isEmpty());
    EXPECT_TRUE(root["Count"].isEmpty()) << "keys compare exactly";
    EXPECT_TRUE(root["count"]["x"].isEmpty());
    bool ok = true;
    // Positions run from 1 to 2 here, so 0 and 3 lie just outside. The flag is the way to tell
    // such a miss from an item, and a later successful call sets it back to true.
    EXPECT_TRUE(list.item(0, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(list.item(3, &ok).isEmpty());
    EXPECT_FALSE(ok);
    list.item(2, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(root.keys(), (QStringList { QStringLiteral("count"), QStringLiteral("list") }));
}

// A ValorJSON taken out of a tree refers to the same object and is not a deep copy. A member added
// through kept therefore shows up in root, even though root is const.
TEST(JsonReader, KeptSubObjectIsSharedWithTheTree)
{
    const ValorJSON root = LeeJSON(QStringLiteral(R"({"a":{"x":1}})"));
    ValorJSON kept = root["a"];
    ASSERT_TRUE(kept.add(QStringLiteral("y"), ValorJSON::texto(QStringLiteral("z"))));
    EXPECT_EQ(dump(root), QStringLiteral(R"({a:{x:1,y:"z"}})"));
}

// A conversion that cannot be done gives 0 and sets the flag to false, so a caller who leaves out
// the flag cannot tell it from a real 0. Numeric texts convert as well: "42" gives 42.
TEST(JsonReader, LeafConversions)
{
    const ValorJSON root = LeeJSON(
        QStringLiteral(R"({"n":-2.5,"big":12345678901234,"t":"42","bad":"x","f":true,"o":{}})"));
    bool ok = false;
    EXPECT_EQ(root["n"].toLongLong(&ok), -3); // half away from zero
    EXPECT_TRUE(ok);
    EXPECT_EQ(root["big"].toLongLong(), 12345678901234LL);
    EXPECT_EQ(root["big"].toInt(&ok), 0);
    EXPECT_FALSE(ok) << "beyond a 32-bit number";
    EXPECT_EQ(root["t"].toInt(), 42);
    EXPECT_EQ(root["bad"].toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(root["f"].toBool());
    EXPECT_EQ(root["f"].toString(), QStringLiteral("true"));
    // Containers have no text of their own, and leaves count no members.
    EXPECT_TRUE(root["o"].toString().isEmpty());
    EXPECT_EQ(root["o"].Count(), 0);
    EXPECT_EQ(root["n"].Count(), 0);
}

// Every truncation of a valid document, and every troublesome character put in at every
// place, reads to an end without crashing; a cut document always reports something.
TEST(JsonReader, TruncatedAndMangledDocumentsNeverCrash)
{
    const QString doc
        = QStringLiteral("// cabecera\n{\"a\": [1, -2.5e1, true, false, null, \"t\\\"x\\u00e9\"],\n"
                         " 'b': {c: 'd', \"e f\": [ (3), {} ]}, /* fin */ \"g\": \"\"}");
    // The whole document has to read without errors first; otherwise the errors of the cut
    // versions would say nothing about the cutting.
    LeeJSON(doc);
    ASSERT_TRUE(ErroresJSON().isEmpty()) << ErroresJSON().toStdString();
    // The document ends with its outer closing brace, so even the longest cut lacks it and must
    // report an error.
    for (qsizetype n = 1; n < doc.size(); ++n) {
        const QString cut = doc.left(n);
        const ValorJSON root = LeeJSON(cut);
        EXPECT_FALSE(ErroresJSON().isEmpty()) << "cut at " << n;
        // An empty result and the line Invalid JSON go together: both occur while the cut has not
        // yet reached the first brace, for example inside the leading comment.
        EXPECT_EQ(root.isEmpty(), ErroresJSON() == QStringLiteral("Invalid JSON"));
    }
    const QString troublesome = QStringLiteral("{}[]\"'\\:,/*()tfn-.e\n");
    // Each character is tried both in place of the existing one and as an addition before it.
    // Neither result is compared, since the point is that every read returns.
    for (qsizetype i = 0; i < doc.size(); ++i) {
        for (QChar c : troublesome) {
            QString mangled = doc;
            mangled[i] = c;
            LeeJSON(mangled);
            QString inserted = doc;
            inserted.insert(i, c);
            LeeJSON(inserted);
        }
    }
}

TEST(JsonReader, AbsurdNestingIsCutWithAnErrorLine)
{
    // One level of recursion for each bracket could exhaust the stack, so the reader has to give
    // up at some depth. It must also not add a Missing ']' line for each open level, hence the
    // limit of five lines below.
    const QString deep = QString(200000, QLatin1Char('['));
    const ValorJSON root = LeeJSON(deep);
    EXPECT_TRUE(root.isArray());
    EXPECT_FALSE(ErroresJSON().isEmpty());
    EXPECT_LT(ErroresJSON().count(QStringLiteral("\r\n")), 5);

    // The cut must leave plausible documents alone: 300 levels still read without an error.
    const QString fine = QString(300, QLatin1Char('[')) + QString(300, QLatin1Char(']'));
    LeeJSON(fine);
    EXPECT_TRUE(ErroresJSON().isEmpty());
}

// Parsing takes the whole text or fails: leftovers such as the second point in 1.2.3 refuse it.
// Too large a value fails, so 1E28 passes and 1e29 does not, but too small a value is rounded to 0
// and succeeds, even with a huge negative exponent.
TEST(JsonReader, DecimalParsing)
{
    struct Case
    {
        const char *text;
        bool ok;
        const char *value;
    };
    const Case cases[] = {
        { "0", true, "0" },
        { "007.100", true, "7.1" },
        { "-.25", true, "-0.25" },
        { "1.5e-3", true, "0.0015" },
        { "1E28", true, "10000000000000000000000000000" },
        { "-79228162514264337593543950335", true, "-79228162514264337593543950335" },
        { "0.00000000000000000000000000015", true, "0.0000000000000000000000000002" },
        { "9.99999999999999999999999999999", true, "10" },
        { "", false, "" },
        { ".", false, "" },
        { "-", false, "" },
        { "1e", false, "" },
        { "1e+", false, "" },
        { "1.2.3", false, "" },
        { "1-2", false, "" },
        { "--1", false, "" },
        { "1e29", false, "" },
        { "1e999999999999", false, "" },
        { "1e-999999999999", true, "0" },
    };
    for (const Case &c : cases) {
        ValorJSON::Decimal d;
        const bool ok = ValorJSON::Decimal::parse(QString::fromUtf8(c.text), d);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (ok) {
            EXPECT_EQ(d.toString(), QString::fromUtf8(c.value)) << c.text;
        }
    }
    ValorJSON::Decimal d;
    ASSERT_TRUE(ValorJSON::Decimal::parse(u"-1234.5", d));
    // Only the output takes another decimal sign; the text parsed above uses a point.
    EXPECT_EQ(d.toString(QLatin1Char(',')), QStringLiteral("-1234,5"));
}

class LeeFicheroTextoTest : public ::testing::Test
{
protected:
    // Drive roots are static state of Paths, so a mapping left behind would reach the tests that
    // follow.
    void TearDown() override { platform::Paths::clearDriveRoots(); }

    // Creates the folders on the way, writes the bytes unchanged and returns the full path. The
    // file is closed when f goes out of scope, so the content is on disk before the caller reads
    // it.
    QString write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = test::programFolder() + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
};

// In cp1252 the byte E9 is é and 80 is the euro sign. The two UTF-8 bytes of é, C3 and A9,
// therefore come out as two separate characters.
TEST_F(LeeFicheroTextoTest, ReadsBytesAsCp1252)
{
    const QString path = write(QStringLiteral("resp.json"), QByteArray("{\"m\":\"caf\xe9 \x80\"}"));
    EXPECT_EQ(LeeFicheroTexto(path), QStringLiteral("{\"m\":\"café €\"}"));
    // UTF-8 is not decoded as such.
    const QString utf8 = write(QStringLiteral("utf8.txt"), QStringLiteral("é").toUtf8());
    EXPECT_EQ(LeeFicheroTexto(utf8), QStringLiteral("Ã©"));
}

TEST_F(LeeFicheroTextoTest, WindowsStylePathFindsTheFileWhateverItsLetterCase)
{
    write(QStringLiteral("cajon/sub/respuesta.json"), QByteArray("[1]"));
    // With this root, Z:\sub\RESPUESTA.JSON leads to cajon/sub/respuesta.json. Drive letter,
    // separators and letter case all differ from the file on disk.
    platform::Paths::setDriveRoot(
        QLatin1Char('z'), test::programFolder() + QStringLiteral("cajon"));
    EXPECT_EQ(LeeFicheroTexto(QStringLiteral("Z:\\sub\\RESPUESTA.JSON")), QStringLiteral("[1]"));
}

TEST_F(LeeFicheroTextoTest, WhatIsNoOrdinaryFileGivesEmptyText)
{
    // The hidden file does have content, so an empty result shows that it was passed over and not
    // merely that it was empty.
    write(QStringLiteral(".oculto"), QByteArray("x"));
    write(QStringLiteral("vacio.txt"), QByteArray());
    QDir().mkpath(test::programFolder() + QStringLiteral("carpeta"));
    const QString cases[] = {
        QString(),
        test::programFolder() + QStringLiteral("no-existe.json"),
        test::programFolder() + QStringLiteral("carpeta"),
        test::programFolder() + QStringLiteral(".oculto"),
        test::programFolder() + QStringLiteral("vacio.txt"),
        QStringLiteral("/no/existe/ni/la/carpeta.txt"),
    };
    for (const QString &path : cases)
        EXPECT_TRUE(LeeFicheroTexto(path).isEmpty()) << path.toStdString();
}

TEST(FormateaJSON, IndentsForDisplay)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    // Blanks are not treated alike: the one before a colon goes, while the one after a comma is
    // kept behind the new indentation, which is why the 2 in [1, 2] has five blanks in front.
    // Empty braces still get an indented line of their own.
    const Case cases[] = {
        { R"({"a":[1,2]})", "{\r\n    \"a\": [\r\n        1,\r\n        2\r\n    ]\r\n}" },
        { R"({"a" :1})", "{\r\n    \"a\": 1\r\n}" },
        // line breaks of the input go; texts are copied unchanged, escaped quotes included
        { "{\"a\":\r\n\"x{,}:[\\\"]\"}", "{\r\n    \"a\": \"x{,}:[\\\"]\"\r\n}" },
        { "{}", "{\r\n    \r\n}" },
        { "[1, 2]", "[\r\n    1,\r\n     2\r\n]" },
        // a closing bracket without its opening one still gives the text back
        { "]}", "\r\n]\r\n}" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormateaJSON(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// 4,096 levels laid out at four blanks each would take some 67 million characters (2x10^10 for
// a 200 KB reply): the layout stays of the order of the text and loses none of it.
TEST(FormateaJSON, ADeepNestingIsLaidOutInATextOfTheOrderOfItsSize)
{
    const int niveles = 4096;
    const QString casos[] = {
        QString(niveles, u'[') + QString(niveles, u']'),
        QStringLiteral("{\"a\":").repeated(niveles) + u'1' + QString(niveles, u'}'),
        QStringLiteral("[1,").repeated(niveles) + QString(niveles, u']'),
    };
    for (const QString &texto : casos) {
        const QString out = FormateaJSON(texto);
        EXPECT_LT(out.size(), 100 * texto.size()) << texto.left(12).toStdString();
        // The inputs contain no white space, so taking it out of the layout must give back exactly
        // the input.
        EXPECT_EQ(QString(out).remove(QRegularExpression(QStringLiteral("\\s"))), texto);
    }
}

} // namespace
} // namespace kuz::platform
