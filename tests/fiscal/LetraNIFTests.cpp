#include "fiscal/LetraNIF.h"

#include <gtest/gtest.h>

using kuz::fiscal::LetraNIF;

namespace {

TEST(LetraNIF, TheArgumentGetsItsLetterAndTheResultIsEmpty)
{
    struct Caso
    {
        QString texto;
        QString escrito;
    };
    const Caso casos[] = {
        // Numbers whose letters are known: remainder 13, 14, 1 and 17 of the alphabet.
        { QStringLiteral(" 47.615.280 "), QStringLiteral("47.615.280-J") },
        { QStringLiteral("12345678"), QStringLiteral("12345678-Z") },
        { QStringLiteral("99999999"), QStringLiteral("99999999-R") },
        { QStringLiteral("00012345"), QStringLiteral("00012345-V") },
        { QStringLiteral("12345"), QStringLiteral("12345-V") },
        { QStringLiteral("00000000"), QStringLiteral("00000000-T") },
        // Only the digits count: an NIE's X weighs as a leading 0, Y and Z are not 1 and 2.
        { QStringLiteral("X1234567"), QStringLiteral("X1234567-L") },
        { QStringLiteral("X7305819"), QStringLiteral("X7305819-F") },
        { QStringLiteral("Y7305819"), QStringLiteral("Y7305819-F") },
        { QStringLiteral("Z7305819"), QStringLiteral("Z7305819-F") },
        { QStringLiteral("39517204Z"), QStringLiteral("39517204Z-F") },
        // Inner blanks and separators stay; only outer blanks go, and only blanks.
        { QStringLiteral("47 615 280"), QStringLiteral("47 615 280-J") },
        { QStringLiteral("  47-615-280"), QStringLiteral("47-615-280-J") },
        { QStringLiteral("\t47615280"), QStringLiteral("\t47615280-J") },
        // No digits: the letter of 0. Digits of other scripts are no digits here.
        { QStringLiteral("ABC"), QStringLiteral("ABC-T") },
        { QStringLiteral("١٢٣"), QStringLiteral("١٢٣-T") },
        { QStringLiteral("ñ-7"), QStringLiteral("ñ-7-F") },
        // Longer than a double holds exactly: the letter of the number written, not of a
        // rounded one (12345678901234567890 leaves 7; rounded to a double it would leave 21).
        { QStringLiteral("12345678901234567890"), QStringLiteral("12345678901234567890-F") },
        { QString(30, u'1'), QString(30, u'1') + QStringLiteral("-H") },
        { QString(400, u'9'), QString(400, u'9') + QStringLiteral("-V") },
        // Empty and blank texts stay as they are.
        { QString(), QString() },
        { QStringLiteral(""), QStringLiteral("") },
        { QStringLiteral("   "), QStringLiteral("   ") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto.left(40).toStdString());
        QString texto = c.texto;
        const QString resultado = LetraNIF(texto);
        EXPECT_EQ(texto, c.escrito);
        EXPECT_TRUE(resultado.isEmpty());
    }
}

} // namespace
