// The XML layout for display: the lines and indentation of well-formed documents, and a text
// that is not well-formed laid out without failing.
#include "platform/text/Xml.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kuz::platform {
namespace {

TEST(FormateaXML, LaysEachTagAndTextOnItsOwnLine)
{
    struct Case
    {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        // an element holding an element with text, then an empty element
        { "<a><b>x</b><c/></a>", "<a>\r\n    <b>\r\n        x\r\n    </b>\r\n    <c/>\r\n</a>" },
        // the blanks of element text go, those inside a tag stay
        { "<a>A B</a>", "<a>\r\n    AB\r\n</a>" },
        { "<a k=\"1 2\">v</a>", "<a k=\"1 2\">\r\n    v\r\n</a>" },
        // a declaration takes no level
        { "<?xml version=\"1.0\"?><r><s>1</s></r>",
            "<?xml version=\"1.0\"?>\r\n<r>\r\n    <s>\r\n        1\r\n    </s>\r\n</r>" },
        // an indented document gives the same lines, with no empty ones between its tags
        { "<a>\r\n  <b>x y</b>\r\n  <c/>\r\n</a>",
            "<a>\r\n    <b>\r\n        xy\r\n    </b>\r\n    <c/>\r\n</a>" },
        { "<t:R><t:E>Correcto</t:E></t:R>",
            "<t:R>\r\n    <t:E>\r\n        Correcto\r\n    </t:E>\r\n</t:R>" },
        { "", "" },
        // not well-formed: a closing tag at level 0, a ">" first, a "<" last
        { "</a></b><c>", "\r\n</a>\r\n</b>\r\n<c>" },
        { ">x<y/>", ">\r\nx\r\n<y/>" },
        { "<a>x<", "<a>\r\n    x\r\n    <" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormateaXML(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// Four blanks a level over 4,096 levels would take some 67 million characters: the layout stays
// of the order of the text and loses none of it.
TEST(FormateaXML, ADeepNestingIsLaidOutInATextOfTheOrderOfItsSize)
{
    const int niveles = 4096;
    const QString casos[] = {
        QStringLiteral("<a>").repeated(niveles) + QStringLiteral("</a>").repeated(niveles),
        QStringLiteral("<a>x").repeated(niveles) + QStringLiteral("<b/></a>").repeated(niveles),
    };
    for (const QString &texto : casos) {
        const QString out = FormateaXML(texto);
        EXPECT_LT(out.size(), 100 * texto.size()) << texto.left(12).toStdString();
        EXPECT_EQ(QString(out).remove(QRegularExpression(QStringLiteral("\\s"))), texto);
    }
}

} // namespace
} // namespace kuz::platform
