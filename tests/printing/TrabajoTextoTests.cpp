#include "printing/TrabajoTexto.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::printing;

namespace {

QByteArray bytes(std::initializer_list<int> codigos)
{
    QByteArray b;
    for (int c : codigos)
        b += char(c);
    return b;
}

TEST(TrabajoTexto, FitsBytesOneColumnEach)
{
    const TrabajoTexto cp850;
    const QByteArray grande
        = TrabajoTexto::codes(QStringLiteral("Chr(27) + \"!\" + Chr(33)")).value();
    const struct
    {
        QByteArray entrada;
        const char *alineacion;
        int ancho;
        char relleno;
        QByteArray esperado;
    } cases[] = {
        { "abc", "I", 5, ' ', "abc  " },
        { "abc", "D", 5, '.', "..abc" },
        { "abc", "C", 6, '*', "**abc*" }, // the odd spare column on the left
        { "abcdef", "D", 3, ' ', "abc" }, // cut whatever the code
        { "abc", "X", 5, ' ', "" },
        { "abc", "I", -1, ' ', "" },
        // The NUL of a converted text and a size code are columns of the field.
        { cp850.oem(QStringLiteral("Caña")), "D", 8, ' ',
            bytes({ ' ', ' ', ' ', 'C', 'a', 0xa4, 'a', 0 }) },
        { grande + "Total", "I", 10, ' ', "\x1b!!Total  " },
        // Never trimmed: ESC ! 32 ends in a blank.
        { bytes({ 0x1b, '!', ' ' }), "I", 4, '-', bytes({ 0x1b, '!', ' ', '-' }) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entrada.toStdString() + " " + c.alineacion);
        EXPECT_EQ(TrabajoTexto::fit(c.entrada, QLatin1String(c.alineacion), c.ancho, c.relleno),
            c.esperado);
    }
}

TEST(TrabajoTexto, WritesLinesInThePrintersCodePage)
{
    TrabajoTexto t(QStringLiteral("CP437"));
    t.anade(TrabajoTexto::codes(QStringLiteral("CHR(27) & CHR(64)")).value())
        .linea(TrabajoTexto::fit(t.oem(QStringLiteral("Café")), QStringLiteral("C"), 9))
        .linea(TrabajoTexto::rule(4, char(0xc4)))
        .linea(TrabajoTexto::ansi(QStringLiteral("€ñ")))
        .linea();
    EXPECT_EQ(t.bytes(),
        bytes({ 0x1b, '@', ' ', ' ', 'C', 'a', 'f', 0x82, 0, ' ', ' ', '\r', '\n', //
            0xc4, 0xc4, 0xc4, 0xc4, '\r', '\n', //
            0x80, 0xf1, '\r', '\n', '\r', '\n' }));
    EXPECT_EQ(TrabajoTexto::rule(-2, '='), QByteArray());
}

TEST(TrabajoTexto, ABadExpressionIsTheCallersFailure)
{
    const auto r = TrabajoTexto::codes(QStringLiteral("CHR(27) & CHR(300)"));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("«CHR(300)»"))) << r.error().toStdString();
}

TEST(FormatoMascara, WritesTheReceiptMasks)
{
    const struct
    {
        double valor;
        const char *mascara;
        const char *esperado;
    } cases[] = {
        { 0.10 + 0.20, "0.00", "0,30" },
        { 2.345, "0.00", "2,35" }, // half away from zero
        { 2.675, "0.00", "2,68" },
        { -0.004, "0.00", "0,00" }, // no minus for a zero
        { 1234567.891, "#,###,##0.00", "1.234.567,89" },
        { -1234.5, "#,###,##0.00", "-1.234,50" },
        { 0.0, "#,###,##0.00", "0,00" },
        { 1234.5, "#,0", "1.235" },
        { 999.5, "#,0", "1.000" },
        { 0.5, "#0", "1" },
        { -0.5, "#0", "-1" },
        { 0.4, "#0", "0" },
        { 5.0, "00", "05" },
        { -5.0, "00", "-05" },
        { 123.0, "00", "123" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.mascara) + " " + std::to_string(c.valor));
        EXPECT_EQ(FormatoMascara(c.valor, QLatin1String(c.mascara)), QString::fromUtf8(c.esperado));
    }
}

TEST(FormatoMascara, WritesAnAmountExactly)
{
    const auto a = platform::Importe::fromText(QStringLiteral("0,10")).value()
        + platform::Importe::fromText(QStringLiteral("0,20")).value();
    EXPECT_EQ(FormatoMascara(a, QStringLiteral("0.00")), QStringLiteral("0,30"));
    const auto b = platform::Importe::fromText(QStringLiteral("-1234,005")).value();
    EXPECT_EQ(FormatoMascara(b, QStringLiteral("#,###,##0.00")), QStringLiteral("-1.234,01"));
    EXPECT_EQ(FormatoMascara(platform::Importe::fromUnits(-40), QStringLiteral("0.00")),
        QStringLiteral("0,00"));
    EXPECT_EQ(FormatoMascara(platform::Importe::fromUnits(70000), QStringLiteral("00")),
        QStringLiteral("07"));
}

} // namespace
