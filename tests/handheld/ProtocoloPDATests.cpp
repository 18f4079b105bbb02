// The handheld frames' command letter, head fields and charge fields.
#include "handheld/ProtocoloPDA.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::charging;
using namespace kuz::handheld;

namespace {

// Built from the character codes, which avoids a hex escape running into a letter that follows it.
const QString kStxT = QString(QChar(2));
const QString kEtxT = QString(QChar(3));

// Wraps a body as a whole frame, STX in front and ETX behind. The STX counts as the first of the
// four characters searched for the letter.
QString trama(const char *cuerpo)
{
    return kStxT + QString::fromUtf8(cuerpo) + kEtxT;
}

} // namespace

TEST(ProtocoloPDA, TheLetterOfTheFirstFourCharacters)
{
    struct Caso
    {
        const char *cuerpo;
        char letra; // 0 for none
    };
    // With the STX in front, only three characters of the body are searched: in "xyzC|5|" the C is
    // the fifth character and is not found, in "|C|5|" it is the third. T is looked for first,
    // then F, then C, wherever they stand.
    const Caso casos[] = {
        { "C|5|1|12|4|", 'C' },
        { "T|5|1|12|", 'T' },
        { "F|5|1|12|4|10|0|", 'F' },
        { "c|5|1|12|4|", 0 },
        { "Z|5|1|", 0 },
        { "M|5|1|", 0 },
        { "A|5|1|", 0 },
        { "|C|5|", 'C' },
        { "CF|1", 'F' }, // "F" before "C"
        { "FT|1", 'T' }, // "T" first
        { "xyzC|5|", 0 }, // pushed beyond the fourth character
        { "", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cuerpo);
        const QChar l = LetraComando(trama(c.cuerpo));
        // A null QChar stands for no command and is compared as 0.
        EXPECT_EQ(l.isNull() ? 0 : l.toLatin1(), c.letra);
    }
    // The text starts right after the letter and keeps the ETX, which is why the texts in the
    // other cases end in \x03.
    EXPECT_EQ(TextoComando(trama("C|5|1|12|4|"), u'C'), QStringLiteral("|5|1|12|4|") + kEtxT);
}

TEST(ProtocoloPDA, HeadFields)
{
    struct Caso
    {
        const char *texto; // the command text after the letter
        int camarero, dpto;
        const char *mesa;
        int comensales;
    };
    // A field counts only when a "|" follows it, so "|5|1" gives waiter 5 but no department.
    // Numbers that cannot be read or do not fit 16 bits become 0 without harming the other fields,
    // while a negative number and spaces around one are accepted.
    const Caso casos[] = {
        { "|5|1|12|4|\x03", 5, 1, "12", 4 },
        { "|5|1|12|\x03", 5, 1, "12", 0 }, // no covers field
        { "|5|1||4|\x03", 5, 1, "|4", 4 }, // an empty table reads "|4"
        { "|5|x|12|4|\x03", 5, 0, "12", 4 }, // a department that is no number
        { "|99999|1|12|4|\x03", 0, 1, "12", 4 }, // not a 16-bit number
        { "|5|1|12|70000|\x03", 5, 1, "12", 0 },
        { "|5|1\x03", 5, 0, "", 0 }, // fields without "|" after them are not taken
        { "|5\x03", 0, 0, "", 0 },
        { "", 0, 0, "", 0 },
        { "|-3| 2 |T4|1|", -3, 2, "T4", 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        const CabeceraPDA h = LeeCabeceraPDA(QString::fromUtf8(c.texto));
        EXPECT_EQ(h.camarero, c.camarero);
        EXPECT_EQ(h.departamento, c.dpto);
        EXPECT_EQ(h.mesa, QString::fromUtf8(c.mesa));
        EXPECT_EQ(h.comensales, c.comensales);
    }
}

TEST(ProtocoloPDA, ChargeFields)
{
    using charging::kFormaPago;
    using charging::kHabitacion;
    using charging::kImporte;
    using charging::kNombre;
    struct Caso
    {
        const char *nombre;
        const char *texto;
        const char *importe;
        // Slots as "form,amount,room,name" joined by " / ".
        const char *pagos;
    };
    // The frame gives each payment as amount, form, room and name, while the expected text puts
    // the form first: "6|1|101|Ana" reads "1,6,101,Ana". In a short frame the first slot has "0"
    // for a missing form, room or name and nothing for a missing amount; the later slots have
    // "0,0,,".
    const Caso casos[] = {
        { "five huecos", "|5|1|12|4|12.50|10|6|1|101|Ana|2|2|||0|0|||0|0|||1.5|3|7|Luis|\x03",
            "12,5000", "1,6,101,Ana / 2,2,, / 0,0,, / 0,0,, / 3,1.5,7,Luis" },
        { "six fields and one payment", "|5|1|12|4|20|0|20|1|\x03", "20,0000",
            "1,20,0,0 / 0,0,, / 0,0,, / 0,0,, / 0,0,," },
        { "a decimal comma", "|5|1|12|4|7,25|0|\x03", "7,2500",
            "0,,0,0 / 0,0,, / 0,0,, / 0,0,, / 0,0,," },
        { "fewer than four head fields", "|5|1\x03", "0,0000",
            "0,,0,0 / 0,0,, / 0,0,, / 0,0,, / 0,0,," },
        { "an amount that is no number", "|5|1|12|4|doce|0|12|1|\x03", "0,0000",
            "1,12,0,0 / 0,0,, / 0,0,, / 0,0,, / 0,0,," },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const CobroPDA f = LeeCobroPDA(QString::fromUtf8(c.texto));
        // The ticket's amount is parsed as a number, with a point or a comma, and "doce" gives 0.
        // The slots' amounts stay as the text received, such as "1.5".
        EXPECT_EQ(f.importe.toString(4), QString::fromUtf8(c.importe));
        QStringList huecos;
        for (const auto &p : f.pagos)
            huecos << QStringList { p[kFormaPago], p[kImporte], p[kHabitacion], p[kNombre] }.join(
                u',');
        EXPECT_EQ(huecos.join(QStringLiteral(" / ")), QString::fromUtf8(c.pagos));
    }
    // A frame that ends after the discount still gives its head and discount, with no payment
    // needed.
    const CobroPDA f = LeeCobroPDA(QStringLiteral("|5|1|12|4|12.50|10|\x03"));
    EXPECT_EQ(f.cabecera.mesa, QStringLiteral("12"));
    EXPECT_EQ(f.cabecera.comensales, 4);
    EXPECT_EQ(f.dto, 10);
}
