#include "platform/core/Codepage.h"
#include "printing/Secuencias.h"

#include <gtest/gtest.h>

using namespace kuz::printing;

namespace {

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
    EXPECT_EQ(kuz::platform::Codepage::encode(EvaluaSecuencia(t), "CP1252"),
        QByteArray("\x1b\x70\x00\x19\xfa", 5));
    // Every byte CP1252 defines comes back as itself (the euro sign 128 included).
    for (int n = 0; n < 256; ++n) {
        // Five bytes CP1252 leaves undefined; a double quote is removed after the codes.
        if (n == 0x81 || n == 0x8D || n == 0x8F || n == 0x90 || n == 0x9D || n == 34)
            continue;
        QString u = QStringLiteral("CHR(%1)").arg(n);
        EXPECT_EQ(
            kuz::platform::Codepage::encode(EvaluaSecuencia(u), "CP1252"), QByteArray(1, char(n)))
            << n;
    }
}

} // namespace
