/*
 * Checks the conversions that turn a printer profile's texts into bytes. EvaluaSecuencia expands
 * an expression leniently and leaves what it cannot read, while BytesDeSecuencia reads the same
 * syntax strictly and fails naming the bad piece. SecuenciaTamano fills a template that
 * BytesDeSecuencia then evaluates, DecodificaSecuencia reads plain lists of codes, and
 * ConvierteOem writes ordinary text in a printer's code page. EvaluaSecuencia, DecodificaSecuencia
 * and ConvierteOem also change the string they are given, so the tests pass copies and check those
 * as well.
 */
#include "platform/core/Codepage.h"
#include "printing/Codificacion.h"
#include "printing/Secuencias.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz::printing;
using kuz::test::bytes;

namespace {

// Codes are expanded before the functions around them, so STRING(2, CHR(42)) turns into a repeat
// of "*" and gives "**". The character after the comma is taken literally: STRING(3,)) repeats ")"
// three times, while STRING(3,) has no character left and stays as written.
TEST(EvaluaSecuencia, ExpandsCodesRemovesJoinsAndRepeats)
{
    const struct
    {
        QString entrada;
        QString esperado;
    } cases[] = {
        { QStringLiteral("CHR(27) & CHR(64)"), QStringLiteral("\x1b@") },
        { QStringLiteral("chr$(27) + \"p\" + Chr(0) + CHR$( 25 )"),
            QString::fromLatin1("\x1bp\0\x19", 4) },
        { QStringLiteral("\"Total\""), QStringLiteral("Total") },
        { QStringLiteral("Sin nada"), QStringLiteral("Sin nada") },
        { QStringLiteral("A&B+C"), QStringLiteral("A&B+C") }, // only the blank-framed joins
        { QStringLiteral("STRING(5, \"-\")"), QStringLiteral("-----") },
        { QStringLiteral("string$(3,\"=\") & \"X\""), QStringLiteral("===X") },
        { QStringLiteral("STRING(4, \" \")|"), QStringLiteral("    |") },
        { QStringLiteral("STRING(3, 45)"), QStringLiteral("---") },
        { QStringLiteral("STRING(2, CHR(42))"), QStringLiteral("**") },
        { QStringLiteral("STRING(3,))"), QStringLiteral(")))") },
        { QStringLiteral("\"A\" & SPACE(3) & \"B\""), QStringLiteral("A   B") },
        { QStringLiteral("Space$(0)x"), QStringLiteral("x") },
        // Not well formed: left as written.
        { QStringLiteral("CHR(27"), QStringLiteral("CHR(27") },
        { QStringLiteral("CHR(300)"), QStringLiteral("CHR(300)") },
        { QStringLiteral("CHR(x)"), QStringLiteral("CHR(x)") },
        { QStringLiteral("SPACE(a)"), QStringLiteral("SPACE(a)") },
        { QStringLiteral("STRING(3,)"), QStringLiteral("STRING(3,)") },
        { QStringLiteral("SPACE(99999999)"), QStringLiteral("SPACE(99999999)") },
        // A bad piece stays and the reading goes on, replacements searched again.
        { QStringLiteral("CHR(300) CHR(67)HR(65)"), QStringLiteral("CHR(300) A") },
        { QString(), QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entrada.toStdString());
        // A copy, since the call rewrites its argument and the table is const.
        QString t = c.entrada;
        // The return value and the rewritten argument must agree, because callers may use either
        // one.
        EXPECT_EQ(EvaluaSecuencia(t), c.esperado);
        EXPECT_EQ(t, c.esperado); // rewritten in place
    }
}

// A code is first turned into a character and only later encoded, so the character has to be one
// that CP1252 maps back to the same number.
TEST(EvaluaSecuencia, CodesGiveBackTheirByteInCp1252)
{
    // The cash-drawer pulse of a printer profile.
    QString t = QStringLiteral("CHR(27) & CHR(112) & CHR(0) & CHR(25) & CHR(250)");
    EXPECT_EQ(kuz::platform::Codepage::encode(EvaluaSecuencia(t), "CP1252"),
        QByteArray("\x1b\x70\x00\x19\xfa", 5));
    // Every byte CP1252 defines comes back as itself (the euro sign 128 included).
    for (int n = 0; n < 256; ++n) {
        // Five bytes CP1252 leaves undefined; a double quote is removed after the codes.
        if (n == 0x81 || n == 0x8D || n == 0x8F || n == 0x90 || n == 0x9D || n == 34)
            continue;
        // CHR(128) shows why this matters: it must expand to the euro sign, U+20AC, which CP1252
        // encodes as byte 128 again.
        QString u = QStringLiteral("CHR(%1)").arg(n);
        EXPECT_EQ(
            kuz::platform::Codepage::encode(EvaluaSecuencia(u), "CP1252"), QByteArray(1, char(n)))
            << n;
    }
}

// The order of the passes decides the result. CHR runs before CHR$, so CHR(67)HR$(65) becomes
// CHR$(65) in time and gives "A", while CHR$(67)HR(65) yields its CHR( too late and stays
// "CHR(65)". STRING comes after CHR: CHR(83)TRING(2,45) becomes STRING(2,45) and gives "--". Of a
// longer text STRING repeats just the first character, so "ab" twice is "aa".
TEST(BytesDeSecuencia, ReadsAProfileExpressionStrictly)
{
    const struct
    {
        QString expresion;
        QByteArray esperado;
    } cases[] = {
        { QStringLiteral("CHR(27) & CHR(64)"), "\x1b@" },
        { QStringLiteral("chr(27) + chr(64)"), "\x1b@" },
        { QStringLiteral("Chr(27) + \"!\" + Chr(33)"), "\x1b!!" },
        { QStringLiteral("CHR(29) & \"V\" & CHR(66) & CHR(0)"), bytes({ 0x1d, 'V', 0x42, 0 }) },
        { QStringLiteral("CHR(27"), "CHR(27" }, // no ")": kept, no failure
        { QStringLiteral("STRING(3,45)"), "---" },
        { QStringLiteral("STRING(3,\"-\")"), "---" },
        { QStringLiteral("string$( 2 , \"ab\" )"), "aa" },
        { QStringLiteral("STRING(3, \" \") & \"|\""), "   |" },
        { QStringLiteral("SPACE(4)"), "    " },
        { QStringLiteral("\"x\" & Space$(2) & \"y\""), "x  y" },
        { QStringLiteral("STRING(0,45)"), "" },
        { QStringLiteral("CHR(34)"), "" }, // the quote goes with the others
        { QStringLiteral("STRING(2,34)"), "\"\"" },
        { QStringLiteral("\"A & B\""), "AB" }, // joins go inside quotes too
        { QStringLiteral("CHR(67)HR(65)"), "A" },
        { QStringLiteral("CHR(67)HR$(65)"), "A" }, // the CHR$ pass comes later
        { QStringLiteral("CHR$(67)HR(65)"), "CHR(65)" }, // ... and the CHR pass is over
        { QStringLiteral("CHR(83)TRING(2,45)"), "--" },
        { QStringLiteral("\"Bar ñó €\""), bytes({ 'B', 'a', 'r', ' ', 0xf1, 0xf3, ' ', 0x80 }) },
        { QString(), "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expresion.toStdString());
        // The expression is passed from the const table, so unlike EvaluaSecuencia this function
        // leaves it as it was.
        const auto r = BytesDeSecuencia(c.expresion);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.esperado);
    }
}

// Codes must lie between 0 and 255 and counts must not be negative. An unclosed STRING( or SPACE(
// is an error, whereas an unclosed CHR( is kept as text. STRING(2,"") fails because there is no
// character to repeat.
TEST(BytesDeSecuencia, NamesThePieceItCannotRead)
{
    const struct
    {
        QString expresion;
        // Just the piece at fault: for CHR(27) & CHR(256) it is CHR(256), not the whole
        // expression.
        QString pieza;
    } cases[] = {
        { QStringLiteral("CHR(27) & CHR(256)"), QStringLiteral("CHR(256)") },
        { QStringLiteral("CHR(x)"), QStringLiteral("CHR(x)") },
        { QStringLiteral("CHR$(-1)"), QStringLiteral("CHR$(-1)") },
        { QStringLiteral("CHR()"), QStringLiteral("CHR()") },
        { QStringLiteral("STRING(3,45"), QStringLiteral("STRING(3,45") },
        { QStringLiteral("STRING(3)"), QStringLiteral("STRING(3)") },
        { QStringLiteral("STRING(a,45)"), QStringLiteral("STRING(a,45)") },
        { QStringLiteral("STRING(-1,45)"), QStringLiteral("STRING(-1,45)") },
        { QStringLiteral("STRING(2,\"\")"), QStringLiteral("STRING(2,\"\")") },
        { QStringLiteral("STRING(2,256)"), QStringLiteral("STRING(2,256)") },
        { QStringLiteral("STRING$(2,x)"), QStringLiteral("STRING$(2,x)") },
        { QStringLiteral("SPACE(x)"), QStringLiteral("SPACE(x)") },
        { QStringLiteral("SPACE$(-2)"), QStringLiteral("SPACE$(-2)") },
        { QStringLiteral("\"a\" & SPACE(4"), QStringLiteral("SPACE(4") },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expresion.toStdString());
        const auto r = BytesDeSecuencia(c.expresion);
        ASSERT_FALSE(r.ok());
        // The message gives the piece first and then the full expression as it was passed in,
        // before any expansion.
        EXPECT_EQ(r.error(),
            QStringLiteral("No se puede evaluar «%1» en la secuencia «%2»")
                .arg(c.pieza, c.expresion));
    }
}

// Covers the 256 codes with no gaps, including the five that CP1252 leaves undefined, since a
// printer code may use any byte.
TEST(BytesDeSecuencia, EveryCodeReachesTheJobAsItsByte)
{
    QStringList piezas;
    QByteArray todos;
    for (int n = 0; n < 256; ++n) {
        SCOPED_TRACE(n);
        // The double quote is removed after the codes; STRING keeps it.
        const QString pieza
            = n == 34 ? QStringLiteral("STRING(1,34)") : QStringLiteral("CHR(%1)").arg(n);
        EXPECT_EQ(BytesDeSecuencia(pieza).value(), QByteArray(1, char(n)));
        // Checks the two halves by themselves: the character chosen for a code, and the encoder
        // that has to bring it back to the same byte.
        EXPECT_EQ(CodificaCp1252(QString(CaracterDeCodigo(n))), QByteArray(1, char(n)));
        // A named variable is needed because DecodificaSecuencia trims its argument in place.
        QString lista = QString::number(n);
        EXPECT_EQ(DecodificaSecuencia(lista).value(), QByteArray(1, char(n)));
        piezas << pieza;
        todos += char(n);
    }
    // A logo is one long expression.
    EXPECT_EQ(BytesDeSecuencia(piezas.join(QStringLiteral(" & "))).value(), todos);
}

// Blanks at both ends are trimmed, but inside the list exactly one blank separates two codes: a
// double blank, a tab or a comma makes it fail. An empty or all-blank list is valid and gives no
// bytes.
TEST(DecodificaSecuencia, ReadsCodeListsAndTrimsItsArgument)
{
    const struct
    {
        QString lista;
        // What the argument holds after the call.
        QString recortada;
        // Optional because an empty result is a success and must not be confused with a failure.
        std::optional<QByteArray> esperado; // none: fails
    } cases[] = {
        { QStringLiteral(" 27 112 0 25 250 "), QStringLiteral("27 112 0 25 250"),
            bytes({ 0x1b, 0x70, 0, 0x19, 0xfa }) },
        { QStringLiteral("129 141 143 144 157"), QStringLiteral("129 141 143 144 157"),
            bytes({ 129, 141, 143, 144, 157 }) },
        { QString(), QString(), QByteArray() },
        { QStringLiteral("   "), QString(), QByteArray() },
        { QStringLiteral("27  112"), QStringLiteral("27  112"), std::nullopt },
        { QStringLiteral("27 256"), QStringLiteral("27 256"), std::nullopt },
        { QStringLiteral("27 -1"), QStringLiteral("27 -1"), std::nullopt },
        { QStringLiteral("27,112"), QStringLiteral("27,112"), std::nullopt },
        { QStringLiteral("27 x"), QStringLiteral("27 x"), std::nullopt },
        { QStringLiteral("27\t112"), QStringLiteral("27\t112"), std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lista.toStdString());
        QString t = c.lista;
        const auto r = DecodificaSecuencia(t);
        // Checked before looking at the outcome: the argument is trimmed even when the list is
        // then rejected.
        EXPECT_EQ(t, c.recortada);
        if (c.esperado) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(*r, *c.esperado);
        } else {
            ASSERT_FALSE(r.ok());
            // The message quotes the trimmed list, not the one passed in.
            EXPECT_EQ(r.error(),
                QStringLiteral("Código no válido en la secuencia «%1»").arg(c.recortada));
        }
    }
}

// Only the first "~" is replaced, so CHR(~) & CHR(~) with mode 1 keeps its second one. The mode is
// written as a plain number with no range check, as -5 shows, and a template without "~" comes
// back unchanged. A blank template gives an empty string.
TEST(SecuenciaTamano, FillsTheFirstTildeWithTheMode)
{
    const struct
    {
        QString plantilla;
        int modo;
        QString esperado;
    } cases[] = {
        { QStringLiteral("Chr(27) + \"!\" + Chr(~)"), 33,
            QStringLiteral("Chr(27) + \"!\" + Chr(33)") },
        { QStringLiteral("CHR(~) & CHR(~)"), 1, QStringLiteral("CHR(1) & CHR(~)") },
        { QStringLiteral("CHR(27) & CHR(64)"), 2, QStringLiteral("CHR(27) & CHR(64)") },
        { QStringLiteral("~"), -5, QStringLiteral("-5") },
        { QStringLiteral("   "), 33, QString() },
        { QString(), 33, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.plantilla.toStdString());
        EXPECT_EQ(SecuenciaTamano(c.plantilla, c.modo), c.esperado);
    }
    // The path a print mode takes: the template becomes Chr(27) + "!" + Chr(33), whose bytes are
    // 1b 21 21, since "!" is itself character 33.
    EXPECT_EQ(
        BytesDeSecuencia(SecuenciaTamano(QStringLiteral("Chr(27) + \"!\" + Chr(~)"), 33)).value(),
        QByteArray("\x1b\x21\x21"));
}

// Page names ignore case, and an unknown or empty name falls back to CP850. A character the page
// lacks becomes one "?", even an emoji, which takes two UTF-16 units in a QString, so the columns
// stay aligned.
TEST(ConvierteOem, WritesThePrintersCodePageAndANul)
{
    const struct
    {
        QString texto;
        QString pagina;
        QByteArray esperado; // before the NUL
    } cases[] = {
        { QStringLiteral("Caña 1,50"), QStringLiteral("CP850"),
            bytes({ 'C', 'a', 0xa4, 'a', ' ', '1', ',', '5', '0' }) },
        { QStringLiteral("ó"), QStringLiteral("CP850"), bytes({ 0xa2 }) },
        { QStringLiteral("ó"), QStringLiteral("cp437"), bytes({ 0xa2 }) },
        { QStringLiteral("ó"), QStringLiteral("CP1252"), bytes({ 0xf3 }) },
        { QStringLiteral("Ñ"), QStringLiteral("CP437"), bytes({ 0xa5 }) },
        { QStringLiteral("€"), QStringLiteral("CP850"), "?" },
        { QStringLiteral("€"), QStringLiteral("CP437"), "?" },
        { QStringLiteral("€"), QStringLiteral("CP1252"), bytes({ 0x80 }) },
        { QStringLiteral("─═"), QStringLiteral("CP437"), bytes({ 0xc4, 0xcd }) }, // rules
        { QStringLiteral("─═"), QStringLiteral("CP850"), bytes({ 0xc4, 0xcd }) },
        { QStringLiteral("1 😀 2"), QStringLiteral("CP850"), "1 ? 2" }, // one column, one "?"
        { QStringLiteral("ñ"), QStringLiteral("CP9999"), bytes({ 0xa4 }) }, // unknown: CP850
        { QStringLiteral("ñ"), QString(), bytes({ 0xa4 }) },
        { QString(), QStringLiteral("CP850"), "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.texto + u' ' + c.pagina).toStdString());
        QString t = c.texto;
        // The NUL is part of the returned bytes, so even an empty text gives one byte.
        EXPECT_EQ(ConvierteOem(t, c.pagina), c.esperado + '\0');
        // The argument receives the NUL too, but keeps its Unicode characters: the replacement by
        // "?" shows only in the bytes.
        EXPECT_EQ(t, c.texto + QChar(u'\0'));
    }
}

TEST(ConvierteOem, TenCharactersGiveElevenAndTheArgumentGrows)
{
    QString t = QStringLiteral("Café solo ");
    // Makes sure that é counts as one character before the sizes below are compared.
    ASSERT_EQ(t.size(), 10);
    const QByteArray b = ConvierteOem(t, QStringLiteral("CP850"));
    EXPECT_EQ(b.size(), 11);
    EXPECT_EQ(b.back(), '\0');
    // The cast matters because at() returns char: where char is signed, 0x82 is negative and would
    // not equal the int.
    EXPECT_EQ(b.at(3), char(0x82)); // é in CP850
    EXPECT_EQ(t.size(), 11);
    EXPECT_EQ(t.back(), QChar(u'\0'));
}

// Case and surrounding blanks are accepted, as in " CP858 ". An empty name is not valid here,
// although ConvierteOem takes it and uses CP850.
TEST(ConvierteOem, KnowsTheCodePagesAPrinterCanUse)
{
    for (const char *p : { "CP850", "cp437", "CP1252", " CP858 " })
        EXPECT_TRUE(CodigoPaginaValido(QLatin1String(p))) << p;
    for (const char *p : { "", "CP9999", "UTF-8" })
        EXPECT_FALSE(CodigoPaginaValido(QLatin1String(p))) << p;
}

} // namespace
