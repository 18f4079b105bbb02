/*
 * Exercises fixed-point money arithmetic: an amount is a signed 64-bit count of ten-thousandths,
 * read from text, database values or doubles, calculated with, rounded half away from zero and
 * written back out. The plain tests are mostly tables of rows run through one loop, with de()
 * turning literals into amounts on both sides of a comparison. The database tests bind amounts
 * into a NUMERIC(19,4) column through inserta() and read them back through lee(), once per engine.
 * The last test covers exact fractions, which stay unrounded along a chain of operations until
 * redondea() turns them into an amount.
 */
#include "platform/core/Fraccion.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>

using namespace kuz;
using namespace kuz::platform;

namespace {

// As an amount this is 922337203685477.5807. The accepted range is symmetric, from -kMax to kMax,
// so the one further negative value that a qint64 can hold is refused when read as text.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// A text that does not parse marks the test as failed but does not stop it: the helper goes on
// with a zero amount. Read the first reported failure before any mismatch that follows from that
// zero.
Importe de(const char *texto)
{
    auto r = Importe::fromText(QString::fromUtf8(texto));
    EXPECT_TRUE(r.ok()) << texto << ": " << r.error().toStdString();
    return r.valueOr(Importe());
}

// A reading and what it gives: a count of ten-thousandths, or nullopt for a refusal.
struct Lectura
{
    const char *texto;
    std::optional<qint64> units;
};

// The accepted rows come first, then the refused ones. A single comma or point is taken as the
// decimal mark, so "1.234" is a little over one and not a thousand, and a text with two marks is
// refused instead of being guessed at.
TEST(ImporteTexto, ReadsCommaOrPointAndRoundsHalfAwayFromZero)
{
    // Rounding looks at all the digits, not just the fifth decimal: 1.23455 is 12345.5 units and
    // goes to 12346, while 1.234549999 is 12345.49999 units and stays at 12345. The range is
    // checked after rounding: 922337203685477.58074 comes down to kMax and is accepted, but
    // 922337203685477.58075 would go up to kMax + 1.
    const Lectura casos[] = {
        { "1,5", 15000 }, { "1.5", 15000 }, { "-0,0001", -1 }, { " 12 ", 120000 }, { "+3", 30000 },
        { ",5", 5000 }, { "5,", 50000 }, { "007,10", 71000 }, { "-2.5", -25000 },
        { "1.234", 12340 }, // one mark is the decimal one
        { "1.23456", 12346 }, { "1.23455", 12346 }, { "1.234549999", 12345 },
        { "-1.23455", -12346 }, { "0.00005", 1 }, { "-0.00005", -1 }, { "0.000049999", 0 },
        { "-0.00004", 0 }, { "2.675", 26750 }, { "922337203685477.5807", kMax },
        { "-922337203685477.5807", -kMax }, { "922337203685477.58074", kMax },
        // refused
        { "922337203685477.58075", std::nullopt }, // rounds past the range
        { "922337203685477.5808", std::nullopt }, { "-922337203685477.5808", std::nullopt },
        { "123456789012345678901234567890", std::nullopt }, { "", std::nullopt },
        { "   ", std::nullopt }, { "-", std::nullopt }, { ",", std::nullopt },
        { "1.2.3", std::nullopt }, { "1,2,3", std::nullopt }, { "1.234,50", std::nullopt },
        { "1 234", std::nullopt }, { "abc", std::nullopt }, { "12a", std::nullopt },
        { "1,5e3", std::nullopt }, { "1e3", std::nullopt }, { "--1", std::nullopt },
        { "- 1", std::nullopt }, { "0x10", std::nullopt }, { "inf", std::nullopt },
        { "NaN", std::nullopt }, { "\xd9\xa1\xd9\xa2", std::nullopt }, // Arabic-Indic digits
    };
    for (const Lectura &c : casos) {
        SCOPED_TRACE(c.texto);
        auto r = Importe::fromText(QString::fromUtf8(c.texto));
        // This has to be a fatal check, because the value is dereferenced just below and exists
        // only when the reading succeeded. A mismatch ends the whole test, so later rows are not
        // tried.
        ASSERT_EQ(r.ok(), c.units.has_value()) << r.error().toStdString();
        if (c.units) {
            EXPECT_EQ(r->units(), *c.units);
        } else {
            EXPECT_FALSE(r.error().isEmpty());
        }
    }
    // Blank, malformed and out-of-range texts have separate messages, compared here word for word.
    // The last two repeat the text that was read, so changing the wording in the class means
    // changing it here too.
    EXPECT_EQ(
        Importe::fromText(QStringLiteral(" ")).error(), QStringLiteral("El importe está vacío."));
    EXPECT_EQ(Importe::fromText(QStringLiteral("1,5e3")).error(),
        QStringLiteral("\"1,5e3\" no es un importe válido."));
    EXPECT_EQ(Importe::fromText(QStringLiteral("922337203685477.5808")).error(),
        QStringLiteral("El importe 922337203685477.5808 está fuera de rango."));
}

// The type held by the variant decides how it is read: reals by their shortest decimal text,
// integers as whole units of currency, strings and bytes by the text rules. A bool or a date is
// refused even though QVariant could convert a bool to a number.
TEST(ImporteTexto, ReadsEveryValueTheEnginesGiveBack)
{
    struct Caso
    {
        const char *nombre;
        QVariant valor;
        std::optional<qint64> units;
    };
    // Integers are multiplied by 10000, which sets their limit: 922337203685477 gives
    // 9223372036854770000 and fits in a qint64, while 922337203685478 would give
    // 9223372036854780000, above kMax. The noise in 100.00000000001425 lies far below one
    // ten-thousandth and rounds away to 1000000 units.
    const Caso casos[] = {
        { "sum of reals", 0.1 + 0.2, 3000 },
        { "ten thousand cents", 100.00000000001425, 1000000 },
        { "2.675 held below", 2.675, 26750 },
        { "1.00005 shortest", 1.00005, 10001 },
        { "-0.00005", -0.00005, -1 },
        { "five decimals", 1.23456, 12346 },
        { "tiny", 1e-300, 0 },
        { "float", QVariant(0.1f), 1000 },
        { "int", 12, 120000 },
        { "longlong", qlonglong(-922337203685477), -9223372036854770000 },
        { "ulonglong", qulonglong(7), 70000 },
        { "NUMERIC text", QStringLiteral("12.3400"), 123400 },
        { "negative NUMERIC text", QStringLiteral("-0.5000"), -5000 },
        { "bytes", QByteArray("3.25"), 32500 },
        { "an Importe", QVariant::fromValue(Importe::fromUnits(5)), 5 },
        // refused
        { "Null", QVariant(), std::nullopt },
        { "Null text", QVariant(QMetaType(QMetaType::QString)), std::nullopt },
        { "Null double", QVariant(QMetaType(QMetaType::Double)), std::nullopt },
        { "whole beyond range", qlonglong(922337203685478), std::nullopt },
        { "unsigned beyond range", qulonglong(922337203685478), std::nullopt },
        { "real beyond range", 1e300, std::nullopt },
        { "NaN", std::nan(""), std::nullopt },
        { "infinity", std::numeric_limits<double>::infinity(), std::nullopt },
        { "PostgreSQL NaN", QStringLiteral("NaN"), std::nullopt },
        { "empty text", QStringLiteral(""), std::nullopt },
        { "bool", true, std::nullopt },
        { "date", QDate(2024, 2, 29), std::nullopt },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = Importe::fromVariant(c.valor);
        ASSERT_EQ(r.ok(), c.units.has_value()) << r.error().toStdString();
        if (c.units) {
            EXPECT_EQ(r->units(), *c.units);
        }
    }
    EXPECT_EQ(Importe::fromVariant(QVariant()).error(), QStringLiteral("El importe está vacío."));
    // The second argument stands in for null only, whether the variant is invalid or a typed null
    // such as a null string. A readable value wins over it, and an unreadable one such as "x" is
    // still an error, so the fallback cannot hide bad data.
    const Importe siNulo = Importe::fromUnits(-7);
    EXPECT_EQ(Importe::fromVariant(QVariant(), siNulo).value(), siNulo);
    EXPECT_EQ(
        Importe::fromVariant(QVariant(QMetaType(QMetaType::QString)), siNulo).value(), siNulo);
    EXPECT_EQ(Importe::fromVariant(0.5, siNulo).value(), de("0,5"));
    EXPECT_FALSE(Importe::fromVariant(QStringLiteral("x"), siNulo).ok());
}

// A double reads as the shortest decimal text that reads back as it, whatever its size: the
// amounts of four decimals the engines give back, and any other double.
TEST(ImporteTexto, ADoubleReadsAsItsShortestText)
{
    // The seed is fixed so that a failing value turns up again when the same build is run again.
    std::mt19937_64 azar(20261218);
    // The reference reading. Without a precision, std::to_chars writes the fewest digits that read
    // back as the same double, and the fixed format avoids exponents, which fromText() refuses.
    // The buffer has room for the longest cases: 309 digits for the largest doubles and about 330
    // characters for the smallest ones.
    const auto comoTexto = [](double v) {
        char texto[400];
        const auto r = std::to_chars(texto, texto + sizeof texto, v, std::chars_format::fixed);
        // The length comes from r.ptr because to_chars writes no terminating zero.
        return Importe::fromText(QString::fromLatin1(texto, r.ptr - texto));
    };
    // Hand-picked values: both zeros, sums with binary noise, amounts just below, at and just
    // above 1e11, and 5e-5 next to 4.9999e-5, which fall on either side of the half unit.
    std::vector<double> valores = { 0.0, -0.0, 0.1 + 0.2, 2.675, 1.00005, 99999999999.9999,
        -99999999999.9999, 100000000000.0, 1e11 + 0.0001, 123456789.1234, 5e-5, 4.9999e-5 };
    for (int i = 0; i < 20000; ++i) {
        // A random power of two from 1 to 2^49 caps the amount, so small and large magnitudes both
        // turn up. Drawing straight from the full range would give almost nothing but huge
        // amounts.
        const qint64 escala = qint64(1) << (azar() % 50);
        const qint64 units = qint64(azar() % quint64(escala)) * (azar() % 2 ? 1 : -1);
        valores.push_back(double(units) / 10000);
        // Dividing by 7919 gives values that mostly have long decimal expansions, unlike the
        // four-decimal amounts of the line above.
        valores.push_back(double(units) / 7919);
        // Random bits can form any double, including NaN and the infinities. Those are dropped,
        // along with magnitudes of 1e12 and over, which leaves values of very different exponents.
        const double cualquiera = std::bit_cast<double>(azar());
        if (std::isfinite(cualquiera) && std::abs(cualquiera) < 1e12)
            valores.push_back(cualquiera);
    }
    for (const double v : valores) {
        // Seventeen significant digits are enough to identify a double exactly, so the trace can
        // be pasted back as a failing case.
        SCOPED_TRACE(QByteArray::number(v, 'g', 17).toStdString());
        const auto leido = Importe::fromDouble(v);
        const auto esperado = comoTexto(v);
        // Both readings must agree on success before either is dereferenced.
        ASSERT_EQ(leido.ok(), esperado.ok());
        if (esperado.ok()) {
            ASSERT_EQ(leido->units(), esperado->units());
        }
    }
}

TEST(ImporteCalculo, SumsAndProductsAreExact)
{
    EXPECT_EQ(de("0.10") + de("0.20"), de("0.30"));
    EXPECT_NE(0.10 + 0.20, 0.30); // what a double would have given

    // A default amount is zero, so the loop adds 10,000 times one cent, which is 100 units each,
    // and must reach exactly 1,000,000 units. Repeated addition would expose any drift that a
    // single sum hides.
    Importe total;
    for (int i = 0; i < 10000; ++i)
        total += de("0,01");
    EXPECT_EQ(total, de("100"));
    EXPECT_EQ(de("0,01") * 10000, de("100"));
    EXPECT_EQ(3 * de("0,10"), de("0,30"));
    EXPECT_EQ(de("0,30") - de("0,10") - de("0,20"), Importe());
    EXPECT_TRUE((de("0,30") - de("0,10") - de("0,20")).isZero());
    EXPECT_EQ(-de("1,5"), de("-1,5"));
    EXPECT_EQ(de("-1,5").abs(), de("1,5"));
    // The lowest qint64 is brought up to min(), which is the exact opposite of max(). That
    // symmetry is what lets unary minus and abs() work on any amount without overflowing.
    EXPECT_EQ(Importe::fromUnits(std::numeric_limits<qint64>::min()), Importe::min());
    EXPECT_EQ(-Importe::min(), Importe::max());

    EXPECT_LT(de("-0,0001"), Importe());
    EXPECT_LT(de("0,0001"), de("0,0002"));
    EXPECT_GT(de("10"), de("9,9999"));
    EXPECT_LE(de("1"), de("1,0000"));
    EXPECT_EQ(de("1"), de("1,0000"));
}

// Quantities and rates arrive as doubles but count as the decimal they print as: 2.50 by 0.1 is
// exactly 0.25. The result is rounded to four decimals, with ties going away from zero on both
// sides.
TEST(ImporteCalculo, FractionalQuantitiesAndPercentagesRoundHalfAwayFromZero)
{
    struct Caso
    {
        const char *importe;
        double cantidad;
        const char *esperado;
    };
    // Ties in units: 0.0001 by 0.5 is half a unit and becomes 1, and 0.0003 by 0.5 is 1.5 units
    // and becomes 2. The last two rows use very small and very large factors, where the result
    // still has to fit: 0.0001 by 1e10 is 1,000,000.
    const Caso productos[] = {
        { "12,3456", 0.5, "6,1728" },
        { "0,0001", 0.5, "0,0001" },
        { "-0,0001", 0.5, "-0,0001" },
        { "0,0003", 0.5, "0,0002" },
        { "2,50", 0.1, "0,25" }, // a tenth exactly, though 0.1 is not
        { "1", 1.0 / 3.0, "0,3333" },
        { "2", 2.0 / 3.0, "1,3333" },
        { "19,99", 3, "59,97" },
        { "4,10", 1.005, "4,1205" },
        { "4,10", -2, "-8,20" },
        { "4,10", 0, "0" },
        { "1000000", 1e-12, "0" },
        { "0,0001", 1e10, "1000000" },
    };
    for (const Caso &c : productos) {
        SCOPED_TRACE(std::string(c.importe) + " x " + std::to_string(c.cantidad));
        EXPECT_EQ(de(c.importe).multiplica(c.cantidad), de(c.esperado));
    }
    // The rate is divided by 100 within the same single rounding: 33.33 at 4.1 % is 1.36653, so
    // 1.3665, and -0.0005 at 10 % is minus half a unit, so -0.0001.
    const Caso porcentajes[] = {
        { "12,3456", 10, "1,2346" }, // 1.23456
        { "12,3455", 10, "1,2346" }, // 1.23455: half away
        { "-12,3455", 10, "-1,2346" },
        { "-0,0005", 10, "-0,0001" },
        { "0,10", 21, "0,021" },
        { "10", 7.5, "0,75" },
        { "33,33", 4.1, "1,3665" }, // 1.36653
        { "100", 0.01, "0,01" },
        { "100", -10, "-10" },
        { "0,35", 50, "0,175" },
    };
    for (const Caso &c : porcentajes) {
        SCOPED_TRACE(std::string(c.importe) + " at " + std::to_string(c.cantidad) + "%");
        EXPECT_EQ(de(c.importe).porcentaje(c.cantidad), de(c.esperado));
    }
    // The rate may also be an amount, read as a percentage with up to four decimals.
    EXPECT_EQ(de("100").porcentaje(de("10,5")), de("10,5"));
    EXPECT_EQ(de("0,0001").porcentaje(de("50")), de("0,0001"));
    EXPECT_EQ(de("-0,0001").porcentaje(de("50")), de("-0,0001"));
    // The product by 100 is far beyond the range before the division by 100 brings it back.
    // Saturating at the intermediate step would give about a hundredth of the right answer.
    EXPECT_EQ(Importe::max().porcentaje(de("100")), Importe::max());
}

// A VAT factor divides an amount, and a product is rounded to the cent once: rounding first to
// the ten-thousandth and then to the cent would lift 0.00495 to 0.01.
TEST(ImporteCalculo, DivisionsAndProductsRoundOnceToThePlacesAsked)
{
    struct Caso
    {
        const char *importe;
        double factor;
        int decimales;
        const char *esperado;
    };
    // Rounding twice would show in the fourth row: 0.0109 / 2.2 is 0.00495..., which is 0.0050 at
    // four places and would then become 0.01 at two. Rounded once, it is 0. The row after it is
    // exactly 0.005 and does go up.
    const Caso divisiones[] = {
        { "11", 1.1, 2, "10" },
        { "0,10", 1.1, 2, "0,09" },
        { "10,01", 1.1, 2, "9,10" },
        { "0,0109", 2.2, 2, "0" }, // 0.0049545...
        { "0,011", 2.2, 2, "0,01" }, // 0.005: half away
        { "-0,011", 2.2, 2, "-0,01" },
        { "100", 0.21, 2, "476,19" },
        { "1", 3, 4, "0,3333" },
        { "2", 3, 4, "0,6667" },
        { "1", 1.0 / 3.0, 2, "3" },
        { "0,0001", 1e15, 4, "0" },
    };
    for (const Caso &c : divisiones) {
        SCOPED_TRACE(std::string(c.importe) + " / " + std::to_string(c.factor));
        EXPECT_EQ(de(c.importe).divide(c.factor, c.decimales), de(c.esperado));
    }
    const Caso productos[] = {
        { "0,0033", 1.5, 2, "0" }, // 0.00495
        { "0,0034", 1.5, 2, "0,01" }, // 0.0051
        { "-0,0034", 1.5, 2, "-0,01" },
        { "0,10", 3, 2, "0,30" },
        { "2,675", 1, 2, "2,68" },
        { "1000000", 1.005, 0, "1005000" },
    };
    for (const Caso &c : productos) {
        SCOPED_TRACE(std::string(c.importe) + " x " + std::to_string(c.factor));
        EXPECT_EQ(de(c.importe).multiplica(c.factor, c.decimales), de(c.esperado));
    }
    // Percentages take the same places argument: 0.35 at 50 % is 0.175, a tie at two places, which
    // gives 0.18, or -0.18 for the negative amount.
    EXPECT_EQ(de("0,35").porcentaje(50, 2), de("0,18"));
    EXPECT_EQ(de("-0,35").porcentaje(50, 2), de("-0,18"));
    EXPECT_EQ(de("0,0099").porcentaje(50, 2), de("0")); // 0.00495
}

TEST(ImporteCalculo, RoundsToPlacesHalfAwayFromZero)
{
    struct Caso
    {
        const char *importe;
        int decimales;
        const char *esperado;
    };
    // Zero places gives whole units of currency, so 12.5 becomes 13 and -12.5 becomes -13. A
    // negative amount that rounds to nothing, such as -0.0049, must equal plain zero.
    const Caso casos[] = {
        { "2,456", 2, "2,46" },
        { "2,455", 2, "2,46" },
        { "-2,455", 2, "-2,46" },
        { "2,4549", 2, "2,45" },
        { "0,005", 2, "0,01" },
        { "-0,0049", 2, "0" },
        { "12,3456", 4, "12,3456" },
        { "12,5", 0, "13" },
        { "-12,5", 0, "-13" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(de(c.importe).redondea(c.decimales), de(c.esperado)) << c.importe;
    // Four places is the full resolution, so nothing changes even at the limit. At zero places the
    // nearest whole number would be 922337203685478, beyond the range, and the result may not
    // exceed max().
    EXPECT_EQ(Importe::max().redondea(4), Importe::max());
    EXPECT_LE(Importe::max().redondea(0), Importe::max());
}

// The two kinds of build behave differently and each is tested on its own terms. With QT_NO_DEBUG
// the result stays at the nearer end of the range; otherwise an assertion stops the program.
TEST(ImporteCalculo, OverflowIsAProgrammerError)
{
#ifdef QT_NO_DEBUG
    // Asserts are off: the result saturates instead of wrapping round.
    EXPECT_EQ(Importe::max() + Importe::fromUnits(1), Importe::max());
    EXPECT_EQ(Importe::min() - Importe::fromUnits(1), Importe::min());
    EXPECT_EQ(Importe::max() * 2, Importe::max());
    // The sign of the true result picks the end: a positive amount by a negative factor saturates
    // at min().
    EXPECT_EQ(Importe::max() * -2, Importe::min());
    EXPECT_EQ(de("1000000").multiplica(1e12), Importe::max());
    EXPECT_EQ(de("-1000000").porcentaje(1e12), Importe::min());
#else
    // EXPECT_DEATH runs the expression in a child process and needs "rango" in its error output,
    // so the assertion message has to keep that word.
    EXPECT_DEATH(Importe::max() + Importe::fromUnits(1), "rango");
    EXPECT_DEATH(Importe::max() * 2, "rango");
#endif
    // Holds in both builds: the two ends are exact opposites, so the sum is zero and never leaves
    // the range.
    EXPECT_EQ(Importe::max() + Importe::min(), Importe());
}

TEST(ImporteTexto, WritesTheDecimalComma)
{
    struct Caso
    {
        qint64 units;
        int decimales;
        bool miles;
        const char *esperado;
    };
    // Each row gives the units, the decimals shown, whether thousands are grouped with points, and
    // the text. Rounding comes before the digits are laid out, so 99.995 carries into 100,00, and
    // -0.004 becomes zero and loses its minus sign.
    const Caso casos[] = {
        { 12345000, 2, false, "1234,50" },
        { 12345000, 2, true, "1.234,50" },
        { 12345678900, 2, true, "1.234.567,89" },
        { 1234567890, 0, true, "123.457" },
        { 1000, 2, true, "0,10" },
        { 12345, 2, false, "1,23" },
        { 12350, 2, false, "1,24" }, // 1.235: half away from zero
        { -12350, 2, false, "-1,24" },
        { 25000, 0, false, "3" },
        { -25000, 0, false, "-3" },
        { -40, 2, false, "0,00" }, // no "-0,00"
        { -50, 2, false, "-0,01" },
        { 0, 4, false, "0,0000" },
        { 12346, 4, false, "1,2346" },
        { 12346, 3, false, "1,235" },
        { 999950, 2, false, "100,00" },
        { kMax, 4, false, "922337203685477,5807" },
        { -kMax, 2, true, "-922.337.203.685.477,58" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.units) + "/" + std::to_string(c.decimales));
        EXPECT_EQ(Importe::fromUnits(c.units).toString(c.decimales, c.miles),
            QString::fromUtf8(c.esperado));
    }
    // Without arguments the text has two decimals and no grouping.
    EXPECT_EQ(de("1234,5").toString(), QStringLiteral("1234,50"));
    // The SQL form uses a point and keeps all four decimals, whatever the amount. Streaming,
    // checked below with 3.5000, writes the same form.
    EXPECT_EQ(de("-1,2345").toSqlText(), QStringLiteral("-1.2345"));
    EXPECT_EQ(de("0,0005").toSqlText(), QStringLiteral("0.0005"));
    EXPECT_EQ(Importe::min().toSqlText(), QStringLiteral("-922337203685477.5807"));
    EXPECT_DOUBLE_EQ(de("-12,5").toDouble(), -12.5);
    std::ostringstream os;
    os << de("3,5");
    EXPECT_EQ(os.str(), "3.5000");
}

// Amounts through a real NUMERIC(19,4) column: both engines give back the same amounts.
class ImporteEnBase : public test::DbTest
{
protected:
    // The ASSERT here leaves only this helper, not the test that called it, so a failed insert is
    // reported and the test then goes on without the row.
    void inserta(Importe importe, const QString &mesa = QStringLiteral("1"))
    {
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Importe) VALUES (1, ?, ?)"),
            { mesa, importe.toVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // A query error turns into an invalid variant, which fromVariant() refuses as empty, so both
    // steps are reported. The value returned in that case is max(), which does not match the
    // ordinary amounts the tests expect.
    Importe lee(const QString &sql, const QVariantList &params = {})
    {
        auto v = db().scalar(sql, params);
        EXPECT_TRUE(v.ok()) << v.error().toStdString();
        auto i = Importe::fromVariant(v.valueOr(QVariant()));
        EXPECT_TRUE(i.ok()) << i.error().toStdString();
        return i.valueOr(Importe::max());
    }
    // Adds up the whole table with no filter, so tests that use it count on finding no rows but
    // their own.
    Importe suma() { return lee(QStringLiteral("SELECT SUM(Importe) FROM TiraAbierta")); }
};

TEST_P(ImporteEnBase, TenthPlusTwoTenthsSumsToThreeTenths)
{
    inserta(de("0,1"));
    inserta(de("0.2"));
    EXPECT_EQ(suma(), de("0,3"));
    EXPECT_EQ(suma().toString(), QStringLiteral("0,30"));
    // The bound amount compares as a number against an SQL expression.
    auto n = db().scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SUM(Importe) AS s "
                                        "FROM TiraAbierta) t WHERE ROUND(s, 4) = ?"),
        { de("0,3").toVariant() });
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    EXPECT_EQ(n->toInt(), 1);
}

TEST_P(ImporteEnBase, TenThousandCentsSumToOneHundred)
{
    {
        // One transaction holds the 10,000 inserts, so there is a single commit instead of one per
        // row. The block closes before the sum is read.
        Transaction t(db());
        ASSERT_TRUE(t.active()) << t.error().toStdString();
        for (int i = 0; i < 10000; ++i)
            inserta(de("0,01"));
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(suma(), de("100"));
    EXPECT_EQ(suma().toString(4), QStringLiteral("100,0000"));
}

TEST_P(ImporteEnBase, StoresWhatItReadsBackOnBothEngines)
{
    // Each amount is bound, stored, then read both as the column and as the engine's own
    // text of it, so that what is stored is compared too, not only the rounding on reading.
    const char *const importes[]
        = { "1.23456", "0,1", "-0,0001", "19,99", "12345678901,2345", "99999999999,9999", "0" };
    // The first amount is already 1.2346 when it is bound, since de() rounds to four decimals on
    // reading. The others must come back unchanged.
    const char *const esperados[]
        = { "1.2346", "0.1", "-0.0001", "19.99", "12345678901.2345", "99999999999.9999", "0" };
    for (size_t i = 0; i < std::size(importes); ++i) {
        SCOPED_TRACE(importes[i]);
        // The index serves as the key, so each query below finds exactly the row just inserted.
        const QString mesa = QString::number(i);
        inserta(de(importes[i]), mesa);
        const QString where = QStringLiteral(" FROM TiraAbierta WHERE Mesa = ?");
        EXPECT_EQ(lee(QStringLiteral("SELECT Importe") + where, { mesa }), de(esperados[i]));
        auto texto
            = db().scalar(QStringLiteral("SELECT CAST(Importe AS VARCHAR(40))") + where, { mesa });
        ASSERT_TRUE(texto.ok()) << texto.error().toStdString();
        // The text is parsed instead of compared as a string, because trailing zeros such as 19.99
        // and 19.9900 do not change the amount.
        EXPECT_EQ(Importe::fromVariant(*texto).value(), de(esperados[i]));
        // The stored value itself holds no more than 4 decimals.
        auto exacto = db().scalar(QStringLiteral("SELECT COUNT(*)") + where
                + QStringLiteral(" AND Importe = ROUND(Importe, 4)"),
            { mesa });
        ASSERT_TRUE(exacto.ok()) << exacto.error().toStdString();
        EXPECT_EQ(exacto->toInt(), 1);
    }
    if (isPostgres()) {
        // Beyond a double's exact range the amount is bound as its exact text.
        inserta(Importe::max(), QStringLiteral("max"));
        auto texto = db().scalar(
            QStringLiteral("SELECT CAST(Importe AS VARCHAR(40)) FROM TiraAbierta WHERE Mesa = ?"),
            { QStringLiteral("max") });
        ASSERT_TRUE(texto.ok()) << texto.error().toStdString();
        // Compared as a string, with no parsing on the way: sixteen integer and decimal digits
        // plus three more have to survive to the last ten-thousandth.
        EXPECT_EQ(texto->toString(), QStringLiteral("922337203685477.5807"));
    }
}

KUZ_INSTANTIATE_DB_TEST(ImporteEnBase);

// A chain of amounts, VAT figures and percentages computed exactly and rounded once: what a
// double would get wrong comes out right.
TEST(Fraccion, ChainsAreExactAndRoundOnceHalfAwayFromZero)
{
    // Whole numbers are passed as qint64, amounts directly and doubles through deReal(), which
    // takes 1.1 as eleven tenths and not as its binary neighbour.
    const Fraccion cien(qint64(100));
    struct Caso
    {
        const char *nombre;
        Fraccion valor;
        int decimales;
        const char *esperado;
    };
    // Rounding happens where redondea() is called. The fourth row calls it midway: 10.00 / 1.10 to
    // the cent is 9.09, by 1.10 it is 9.999, and the last rounding gives 10.00. The discount row
    // is 19.99 x 85 / 100 = 16.9915, so 16.99.
    const Caso casos[] = {
        { "0,10 + 0,20", Fraccion(de("0.10")) + Fraccion(de("0.20")), 2, "0,3000" },
        { "1,1 leído de un real", Fraccion::deReal(1.1) * Fraccion(de("10.00")), 2, "11,0000" },
        { "10,00 / 1,10 a 4 decimales", Fraccion(de("10.00")) / Fraccion::deReal(1.1), 4,
            "9,0909" },
        { "10,00 / 1,10 a céntimos y por 1,10",
            Fraccion((Fraccion(de("10.00")) / Fraccion::deReal(1.1)).redondea())
                * Fraccion::deReal(1.1),
            2, "10,0000" },
        { "mitad hacia arriba", Fraccion(de("2.675")) * Fraccion(qint64(1)), 2, "2,6800" },
        { "mitad negativa", Fraccion(qint64(0)) - Fraccion(de("2.675")), 2, "-2,6800" },
        { "descuento del 15 %", Fraccion(de("19.99")) * (cien - Fraccion(qint64(15))) / cien, 2,
            "16,9900" },
        { "exponente de un real", Fraccion::deReal(1e-5) * Fraccion(qint64(100000)), 4, "1,0000" },
        { "a la unidad", Fraccion(de("4.5")), 0, "5,0000" },
    };
    // The text always shows four decimals, so digits left over after rounding to two places would
    // be seen.
    for (const Caso &c : casos)
        EXPECT_EQ(c.valor.redondea(c.decimales).toString(4, false).toStdString(), c.esperado)
            << c.nombre;
    // Compared with no rounding on either side, so the sum itself has to be exact.
    EXPECT_EQ(Fraccion(de("0.30")), Fraccion(de("0.10")) + Fraccion(de("0.20")));
    EXPECT_DOUBLE_EQ((Fraccion(qint64(1)) / Fraccion(qint64(4))).toDouble(), 0.25);
}

} // namespace
