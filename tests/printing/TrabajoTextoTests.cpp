/*
 * Checks print jobs as exact bytes, since escape sequences, NULs and code page characters must
 * reach the printer unchanged. The static helpers make byte strings (text padded to a width,
 * rules, evaluated CHR expressions, size codes), and anade and linea append them to a job whose
 * content bytes() shows and escribe() puts in a file. Size codes depend on the global Perfil and
 * print files on the TMPDIR variable, so each of those groups has a fixture that puts the shared
 * state back after every test. The last tests cover FormatoMascara, which turns numbers and
 * amounts into text with a decimal comma.
 */
#include "printing/TrabajoTexto.h"

#include "printing/PerfilImpresora.h"
#include "support/Impresion.h"
#include "support/LimiteTamano.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::printing;
using kuz::test::bytes;

namespace {

TEST(TrabajoTexto, FitsBytesOneColumnEach)
{
    const TrabajoTexto cp850;
    // Chr(33) is itself "!", so this is the three bytes ESC ! !. With the five of "Total" it fills
    // 8 of 10 columns, which leaves two blanks.
    const QByteArray grande
        = TrabajoTexto::codes(QStringLiteral("Chr(27) + \"!\" + Chr(33)")).value();
    const struct
    {
        QByteArray entrada;
        // "I" pads on the right, "D" on the left and "C" on both sides. An unknown code gives an
        // empty field, as a negative width does.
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
    // anade adds bytes with no line end, while linea closes them with CR LF, so the reset code
    // shares the first printed line.
    t.anade(TrabajoTexto::codes(QStringLiteral("CHR(27) & CHR(64)")).value())
        .linea(TrabajoTexto::fit(t.oem(QStringLiteral("Café")), QStringLiteral("C"), 9))
        .linea(TrabajoTexto::rule(4, char(0xc4)))
        .linea(TrabajoTexto::ansi(QStringLiteral("€ñ")))
        .linea();
    // "Café" takes five columns with its closing NUL, so centring in 9 leaves two blanks on each
    // side. The ansi text carries no NUL, and linea() without an argument gives a bare CR LF.
    EXPECT_EQ(t.bytes(),
        bytes({ 0x1b, '@', ' ', ' ', 'C', 'a', 'f', 0x82, 0, ' ', ' ', '\r', '\n', //
            0xc4, 0xc4, 0xc4, 0xc4, '\r', '\n', //
            0x80, 0xf1, '\r', '\n', '\r', '\n' }));
    EXPECT_EQ(TrabajoTexto::rule(-2, '='), QByteArray());
}

TEST(TrabajoTexto, ABadExpressionIsTheCallersFailure)
{
    // 300 does not fit in a byte. The valid CHR(27) before it does not save the expression: the
    // whole result fails, and the error quotes the call at fault.
    const auto r = TrabajoTexto::codes(QStringLiteral("CHR(27) & CHR(300)"));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("«CHR(300)»"))) << r.error().toStdString();
}

// The size sequence comes from the profile loaded now.
class TamanoTrabajo : public ::testing::Test
{
protected:
    // Perfil is global, so a template left in it would reach whichever test runs next.
    void TearDown() override { ReiniciaPerfilImpresora(); }
};

TEST_F(TamanoTrabajo, EvaluatesTheProfilesSizeTemplate)
{
    const struct
    {
        const char *plantilla;
        // Takes the place of "~" in the template: 33 gives Chr(33), the byte "!".
        int modo;
        QByteArray esperado;
    } cases[] = {
        { "Chr(27) + \"!\" + Chr(~)", 33, "\x1b!!" },
        { "Chr(27) + \"!\" + Chr(~)", 1, bytes({ 0x1b, '!', 1 }) },
        { "CHR(27) & \"!\" & CHR(~)", 0, bytes({ 0x1b, '!', 0 }) }, // the NUL is a byte too
        { "Chr(27) + \"!\" + Chr(~)", 128, bytes({ 0x1b, '!', 0x80 }) }, // not "€" in UTF-8
        { "", 33, "" }, // a profile without sizes
        { "Chr(27) + Chr(77)", 33, "\x1bM" }, // no "~": as it is
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.plantilla) + " " + std::to_string(c.modo));
        Perfil.cImpTamano = QString::fromUtf8(c.plantilla);
        const auto r = TrabajoTexto::size(c.modo);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.esperado);
    }
}

TEST_F(TamanoTrabajo, ASizeIsColumnsOfItsFieldAndABadModeFails)
{
    Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    TrabajoTexto t;
    // Three bytes of size code and five letters make 8 columns. The two blanks that fill the 10 go
    // before the escape sequence, not between it and the text.
    t.linea(TrabajoTexto::fit(TrabajoTexto::size(33).value() + "TOTAL", QStringLiteral("D"), 10))
        .linea(TrabajoTexto::size(1).value());
    EXPECT_EQ(t.bytes(), QByteArray("  \x1b!!TOTAL\r\n") + bytes({ 0x1b, '!', 1, '\r', '\n' }));

    // 256 is the first value past a byte. The search ignores case because the template spells the
    // function "Chr".
    const auto r = TrabajoTexto::size(256);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("CHR(256)"), Qt::CaseInsensitive))
        << r.error().toStdString();
}

// Print files made in a temporary folder of the test's own.
class FicheroTrabajo : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        // Must be read before the next line overwrites it, as TearDown restores from it.
        previo = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(carpeta.path()));
    }
    void TearDown() override
    {
        // qgetenv gives an empty array for an unset variable, so empty here means removing it
        // rather than setting it to nothing.
        if (previo.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previo);
    }
    // Hidden files are listed too, so a leftover with a dotted name would also be noticed.
    QStringList ficheros() const
    {
        return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir carpeta;
    QByteArray previo;
};

TEST_F(FicheroTrabajo, WritesTheJobIntoANewPrintFile)
{
    TrabajoTexto t;
    t.anade(bytes({ 0x1b, '@' })).linea(t.oem(QStringLiteral("Caña"))).linea(bytes({ 0, 0xff }));
    // Writing does not use up the job: the same object can be written again, and the second call
    // makes another file.
    const auto a = t.escribe();
    const auto b = t.escribe();
    ASSERT_TRUE(a.ok()) << a.error().toStdString();
    ASSERT_TRUE(b.ok()) << b.error().toStdString();
    EXPECT_NE(*a, *b); // each job its own file
    EXPECT_EQ(QFileInfo(*a).absolutePath(), QFileInfo(carpeta.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(*a).fileName().startsWith(QStringLiteral("KUZ")));
    QFile f(*a);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        f.readAll(), bytes({ 0x1b, '@', 'C', 'a', 0xa4, 'a', 0, '\r', '\n', 0, 0xff, '\r', '\n' }));

    // An empty job is an empty file, not a failure.
    const auto vacio = TrabajoTexto().escribe();
    ASSERT_TRUE(vacio.ok());
    EXPECT_EQ(QFileInfo(*vacio).size(), 0);
}

TEST_F(FicheroTrabajo, NoTemporaryFolderIsASpanishFailure)
{
    // The folder named here is never created, so opening the file fails. TearDown still restores
    // the variable from previo.
    qputenv("TMPDIR", QFile::encodeName(carpeta.filePath(QStringLiteral("no-existe"))));
    TrabajoTexto t;
    t.linea("x");
    const auto r = t.escribe();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), QStringLiteral("No se puede crear el fichero de impresión"));
    EXPECT_TRUE(ficheros().isEmpty());
}

TEST_F(FicheroTrabajo, AShortWriteLeavesNoHalfFile)
{
    TrabajoTexto t;
    // 40 lines of 53 dashes plus CR LF are 2200 bytes, well over the limit of 100 set below.
    for (int i = 0; i < 40; ++i)
        t.linea(TrabajoTexto::rule(53, '-'));
    // Declared outside the block so that the result outlives limite, and the checks run once the
    // limit object is gone.
    platform::Result<QString> r = QString();
    {
        test::LimiteTamano limite(100);
        ASSERT_TRUE(limite.ok());
        r = t.escribe();
    }
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(
        r.error().startsWith(QStringLiteral("No se puede escribir el fichero de impresión ")))
        << r.error().toStdString();
    EXPECT_TRUE(ficheros().isEmpty()) << ficheros().join(u' ').toStdString();
}

// Masks are written with "," for thousands and "." for decimals, and the output swaps them.
// Rounding follows the decimal number as written: 2.675 is held in binary slightly below that
// value, yet gives 2,68. Zeros in the mask set the least number of digits, the sign not counted,
// so -5 with "00" is -05.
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
    // Units are ten-thousandths: -40 is -0,0040, which rounds to zero and loses its minus, and
    // 70000 is 7.
    EXPECT_EQ(FormatoMascara(platform::Importe::fromUnits(-40), QStringLiteral("0.00")),
        QStringLiteral("0,00"));
    EXPECT_EQ(FormatoMascara(platform::Importe::fromUnits(70000), QStringLiteral("00")),
        QStringLiteral("07"));
}

} // namespace
