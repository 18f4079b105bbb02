/*
 * Checks the helpers that prepare printer control sequences: one expands CHR, STRING and SPACE
 * calls written in a text, one turns a list of decimal codes into bytes, and one puts a number
 * into a template. The first two rewrite the string they are given, so the tests pass a copy and
 * check both the result and the copy. The tables pair well-formed input with malformed input,
 * which the expansion leaves as written and the code list rejects with an error.
 */
#include "common/Secuencias.h"

#include "platform/core/Codepage.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kuz::common;
using kuz::test::bytes;

namespace {

// Names match in any case and with or without "$". After a replacement the text is searched again
// from there: in "CHR(67)HR(65)" the first call becomes "C", which joins the rest into "CHR(65)"
// and ends as "A".
TEST(EvaluaSecuencia, ExpandsCodesRemovesJoinsAndRepeats)
{
    // The fill of STRING is whatever character follows the comma, even a parenthesis:
    // "STRING(3,))" gives ")))", while "STRING(3,)" has no closing parenthesis left after its fill
    // and stays. An oversized count such as 99999999 is also left as text. Results holding a zero
    // byte need an explicit length, or the literal would end there.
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
        QString t = c.entrada;
        EXPECT_EQ(EvaluaSecuencia(t), c.esperado);
        EXPECT_EQ(t, c.esperado); // rewritten in place
    }
}

TEST(EvaluaSecuencia, CodesGiveBackTheirByteInCp1252)
{
    // The cash-drawer pulse of a printer profile.
    QString t = QStringLiteral("CHR(27) & CHR(112) & CHR(0) & CHR(25) & CHR(250)");
    // The pulse contains a zero byte, so the expected array states its length of 5.
    EXPECT_EQ(kuz::platform::Codepage::encode(EvaluaSecuencia(t), "CP1252"),
        QByteArray("\x1b\x70\x00\x19\xfa", 5));
    // Every byte CP1252 defines comes back as itself (the euro sign 128 included).
    for (int n = 0; n < 256; ++n) {
        // Five bytes CP1252 leaves undefined; a double quote is removed after the codes.
        if (n == 0x81 || n == 0x8D || n == 0x8F || n == 0x90 || n == 0x9D || n == 34)
            continue;
        QString u = QStringLiteral("CHR(%1)").arg(n);
        // The expected value is built by count, which also holds for n = 0, where a C string would
        // be empty.
        EXPECT_EQ(
            kuz::platform::Codepage::encode(EvaluaSecuencia(u), "CP1252"), QByteArray(1, char(n)))
            << n;
    }
}

// Codes run from 0 to 255 and are separated by exactly one space, so a double space, a tab or a
// comma fails. Blanks at both ends are trimmed first. No code page takes part, so 129 or 141,
// which CP1252 leaves undefined, are accepted.
TEST(DecodificaSecuencia, ReadsCodeListsAndTrimsItsArgument)
{
    const struct
    {
        QString lista;
        QString recortada;
        // An empty array is a success with nothing to send, which is different from no value.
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
        // The argument comes back trimmed even when the list is rejected, and the error below
        // quotes that trimmed form.
        EXPECT_EQ(t, c.recortada);
        if (c.esperado) {
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            EXPECT_EQ(*r, *c.esperado);
        } else {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error(),
                QStringLiteral("Código no válido en la secuencia «%1»").arg(c.recortada));
        }
    }
}

// Only the first "~" is replaced, and the result is still a text to be evaluated: "Chr(~)" with 33
// gives "Chr(33)", not "!". The mode is written as it comes, negative values included. A template
// without a tilde is returned unchanged, and a blank one gives an empty string.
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
}

} // namespace
