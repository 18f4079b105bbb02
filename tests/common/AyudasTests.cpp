/*
 * Pins down the results of the small shared helpers: fixed-width text, numbers in comma form,
 * rounding, quotes, paths, dates, file lookup and the default printer's name. Most tests walk a
 * table of inputs and expected results, converting its UTF-8 literals to QString before the call.
 * The file lookup tests create real files under the test's program folder, and two tests change
 * shared state, the drive roots and the raw printer's configuration.
 */
#include "common/Fechas.h"
#include "common/Numeros.h"
#include "common/Rutas.h"
#include "common/Texto.h"
#include "platform/core/Paths.h"
#include "platform/printing/RawPrinter.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kuz::common;

namespace {

// One row for AjustaTexto: the value, the alignment code, the width, the fill character and the
// expected text. The literals are UTF-8, so they must be read with fromUtf8 for "Caña" to count as
// four characters.
struct AjusteCase
{
    const char *valor;
    const char *codigo;
    int ancho;
    const char *relleno;
    const char *esperado;
};

TEST(AjustaTexto, AlignsCutsAndRejectsUnknownCodes)
{
    // The value is trimmed, then cut or filled to the width. "ABC" centred in 8 has five places to
    // fill, and the odd one goes left: three before, two after. A text longer than the width loses
    // its end under every code, even the unknown "X"; a shorter one with an unknown code gives an
    // empty result. Codes are case-sensitive, so "i" is unknown.
    const AjusteCase cases[] = {
        { "  Agua Mineral ", "I", 15, " ", "Agua Mineral   " },
        { "12,50", "D", 8, " ", "   12,50" },
        { "12,50", "D", 8, "0", "00012,50" },
        { "ABC", "C", 8, "*", "***ABC**" },
        { "ABC", "C", 7, "*", "**ABC**" },
        { "ABC", "C", 3, "*", "ABC" },
        { "TOTAL GENERAL", "I", 5, " ", "TOTAL" },
        { "TOTAL GENERAL", "D", 5, " ", "TOTAL" },
        { "TOTAL GENERAL", "C", 5, " ", "TOTAL" },
        { "TOTAL GENERAL", "X", 5, " ", "TOTAL" },
        { "x", "R", 4, " ", "" },
        { "x", "i", 4, " ", "" },
        { "x", "", 4, " ", "" },
        { "Caña", "D", 6, "-", "--Caña" },
        { "", "C", 3, ".", "..." },
        { "abc", "I", 0, " ", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.valor) + " / " + c.codigo + " / " + std::to_string(c.ancho));
        // A named variable, made afresh for each row, since AjustaTexto writes the trimmed text
        // back into its argument.
        QString v = QString::fromUtf8(c.valor);
        EXPECT_EQ(
            AjustaTexto(v, QString::fromUtf8(c.codigo), c.ancho, QString::fromUtf8(c.relleno)),
            QString::fromUtf8(c.esperado));
    }
}

TEST(AjustaTexto, TrimsTheCallersVariable)
{
    QString v = QStringLiteral("  Agua Mineral ");
    AjustaTexto(v, QStringLiteral("I"), 15, QStringLiteral(" "));
    EXPECT_EQ(v, QStringLiteral("Agua Mineral"));
    // Even when the code is unknown and the result is empty.
    QString w = QStringLiteral(" x ");
    EXPECT_EQ(AjustaTexto(w, QStringLiteral("Z"), 4, QStringLiteral(" ")), QString());
    EXPECT_EQ(w, QStringLiteral("x"));
}

TEST(AjustaTexto, NullAndNumbers)
{
    // A null value counts as empty text and yields the full width in fill characters.
    EXPECT_EQ(AjustaTexto(QVariant(), QStringLiteral("D"), 4, QStringLiteral(" ")),
        QStringLiteral("    "));
    // The number is written with a comma before it is aligned: 12.5 becomes "12,5", four
    // characters, and two zeros fill the width of 6.
    EXPECT_EQ(AjustaTexto(QVariant(12.5), QStringLiteral("D"), 6, QStringLiteral("0")),
        QStringLiteral("0012,5"));
    EXPECT_EQ(AjustaTexto(QVariant(7), QStringLiteral("I"), 3, QStringLiteral(" ")),
        QStringLiteral("7  "));
    // A whole double carries no decimals: 3.0 becomes "3", with one blank on each side.
    EXPECT_EQ(AjustaTexto(QVariant(3.0), QStringLiteral("C"), 3, QStringLiteral(" ")),
        QStringLiteral(" 3 "));
}

TEST(ConvierteNumero, ReadsTheCommaForm)
{
    // Points are dropped wherever they stand and the comma marks the decimals, so "12.5" reads as
    // 125 and "0,1.5" as 0.15. A second comma, a letter, an inner blank or an exponent makes the
    // whole text 0 instead of keeping the part that could be read. A caller cannot tell such a 0
    // from a real one.
    const struct
    {
        const char *texto;
        double valor;
    } cases[] = {
        { "2.345,67", 2345.67 },
        { " 7,5 ", 7.5 },
        { "-3,25", -3.25 },
        { "", 0 },
        { "abc", 0 },
        { "12.5", 125 },
        { "1,2,3", 0 },
        { "5.678", 5678 },
        { "12.50", 1250 },
        { ",5", 0.5 },
        { "-,5", -0.5 },
        { "12,", 12 },
        { "1.234.567,891", 1234567.891 },
        { "+4", 4 },
        { ".", 0 },
        { ",", 0 },
        { "1e3", 0 },
        { "12,5x", 0 },
        { "1 000", 0 },
        { "0,1.5", 0.15 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.texto);
        EXPECT_DOUBLE_EQ(ConvierteNumero(QString::fromUtf8(c.texto)), c.valor);
    }
}

TEST(PuntoDecimal, TurnsTheFirstCommaIntoAPoint)
{
    // Only the first comma changes, so "1,2,3" keeps its second one and is still no number. Empty
    // text becomes "0", which leaves the caller with a figure in any case.
    const struct
    {
        const char *texto;
        const char *esperado;
    } cases[] = {
        { "0,21", "0.21" },
        { "15", "15" },
        { "", "0" },
        { "12,5", "12.5" },
        { "1,2,3", "1.2,3" },
        { "-0,5", "-0.5" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(PuntoDecimal(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado))
            << c.texto;
}

TEST(Redondeo, HalfToEvenAndHalfAwayFromZero)
{
    // par sends a half to the even neighbour, alejado away from zero; they differ only on exact
    // halves. The half is judged on the decimal figure as written: 2.675 is stored slightly below
    // that value in binary, yet gives 2.68 both ways. Negative decimals round to the left of the
    // point: 1225 at -1 is 122.5 tens, so 1220 to even and 1230 away from zero.
    const struct
    {
        double valor;
        int decimales;
        double par;
        double alejado;
    } cases[] = {
        { 0.5, 0, 0, 1 },
        { 1.5, 0, 2, 2 },
        { 2.5, 0, 2, 3 },
        { -0.5, 0, 0, -1 },
        { -1.5, 0, -2, -2 },
        { -2.5, 0, -2, -3 },
        { 2.675, 2, 2.68, 2.68 },
        { 2.665, 2, 2.66, 2.67 },
        { 1.005, 2, 1.0, 1.01 },
        { 0.125, 2, 0.12, 0.13 },
        { -0.125, 2, -0.12, -0.13 },
        { 10.0 / 3, 2, 3.33, 3.33 },
        { 0.004, 2, 0, 0 },
        { 0.0049, 2, 0, 0 },
        { 0.005, 2, 0, 0.01 },
        { 123456.785, 2, 123456.78, 123456.79 },
        { 7, 2, 7, 7 },
        { 1234.5, -1, 1230, 1230 },
        { 1235, -1, 1240, 1240 },
        { 1225, -1, 1220, 1230 },
        { 0, 2, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.valor) + " @" + std::to_string(c.decimales));
        EXPECT_DOUBLE_EQ(RedondeaPar(c.valor, c.decimales), c.par);
        EXPECT_DOUBLE_EQ(RedondeaAlejado(c.valor, c.decimales), c.alejado);
    }
}

TEST(FormatoComa, WritesTheTerminalsForm)
{
    // Halves go away from zero here: 0.5 without decimals gives "1". Rounding comes before the
    // grouping, so 999.995 carries over and gains its thousands point, "1.000,00". A negative
    // value that rounds to zero loses its sign, as -0.001 shows.
    const struct
    {
        double valor;
        int decimales;
        bool miles;
        const char *esperado;
    } cases[] = {
        { 2345.5, 2, true, "2.345,50" },
        { 2345.5, 2, false, "2345,50" },
        { 2.675, 2, false, "2,68" },
        { -1234567.891, 2, true, "-1.234.567,89" },
        { 0.5, 0, false, "1" },
        { -0.001, 2, false, "0,00" },
        { 999.995, 2, true, "1.000,00" },
        { 12, 0, true, "12" },
        { 123, 1, true, "123,0" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatoComa(c.valor, c.decimales, c.miles), QString::fromUtf8(c.esperado))
            << c.valor;
    // It reads back as the rounded value.
    EXPECT_DOUBLE_EQ(ConvierteNumero(FormatoComa(-1234567.891, 2, true)), -1234567.89);
}

// A price reads as money: two decimals at least, none of the stored ones lost.
TEST(ImportePrecio, TwoDecimalsAtLeastAndEveryStoredOne)
{
    using kuz::platform::Importe;
    // The decimals are filled up to two and never cut: 18 gains two zeros, while 1234.5678 keeps
    // its four. No thousands point is written.
    const struct
    {
        const char *importe;
        const char *esperado;
    } cases[] = {
        { "18", "18,00" },
        { "19.8", "19,80" },
        { "0", "0,00" },
        { "1234.5678", "1234,5678" },
        { "0.125", "0,125" },
        { "-2.5", "-2,50" },
    };
    for (const auto &c : cases) {
        // fromText takes the point form and can fail, so the result is tested before it is
        // dereferenced.
        const auto i = Importe::fromText(QString::fromLatin1(c.importe));
        ASSERT_TRUE(i.ok()) << c.importe;
        EXPECT_EQ(ImportePrecio(*i), QString::fromUtf8(c.esperado)) << c.importe;
    }
    // The sum has to be exact: 0.10 + 0.20 in binary doubles leaves a tail beyond the second
    // decimal, and ImportePrecio would print every decimal it was given.
    const Importe suma
        = *Importe::fromText(QStringLiteral("0.10")) + *Importe::fromText(QStringLiteral("0.20"));
    EXPECT_EQ(ImportePrecio(suma), QStringLiteral("0,30"));
}

TEST(Apostrofes, QuitaComillasRemovesOnlyTwo)
{
    // Four apostrophes go in. The first call trims the ends and removes the two around the n; the
    // second call, on that result, takes the two around bar.
    const QString una = QuitaComillas(QStringLiteral(" Rock'n'Roll 'bar' "));
    EXPECT_EQ(una, QStringLiteral("RocknRoll 'bar'"));
    EXPECT_EQ(QuitaComillas(una), QStringLiteral("RocknRoll bar"));
    EXPECT_EQ(QuitaComillas(QStringLiteral("   ")), QString());
    EXPECT_EQ(QuitaComillas(QStringLiteral(" sin ")), QStringLiteral("sin"));
    // What is left after the removals is not trimmed again.
    EXPECT_EQ(QuitaComillas(QStringLiteral("' a '")), QStringLiteral(" a "));
}

// Only a CR LF pair ends the first line; a lone CR or LF stays in it.
TEST(PrimeraLinea, CutsAtTheFirstCrLfOnly)
{
    // In "uno\n\r\ndos" the first CR LF pair starts at the fifth character, so the LF before it
    // remains in the result. A text that opens with the pair has an empty first line.
    const struct
    {
        const char *texto;
        const char *primera;
    } casos[] = {
        { "", "" },
        { "GIN TONIC", "GIN TONIC" },
        { "PATATAS\r\ncon alioli\r\nal gusto", "PATATAS" },
        { "\r\nvacía la primera", "" },
        { "uno\rdos\ntres", "uno\rdos\ntres" },
        { "uno\n\r\ndos", "uno\n" },
    };
    for (const auto &c : casos)
        EXPECT_EQ(PrimeraLineaTexto(QString::fromUtf8(c.texto)), QString::fromUtf8(c.primera))
            << c.texto;
}

TEST(Apostrofes, DoubledOrSlashed)
{
    EXPECT_EQ(DobleComilla(QStringLiteral("Rock'n'Roll")), QStringLiteral("Rock''n''Roll"));
    EXPECT_EQ(QuitaApostrofes(QStringLiteral("Rock'n'Roll")), QStringLiteral("Rock/n/Roll"));
    // Each apostrophe is doubled by itself: a pair already doubled becomes four, so applying the
    // function twice to the same text changes it again.
    EXPECT_EQ(DobleComilla(QStringLiteral("''")), QStringLiteral("''''"));
}

TEST(Rutas, SplitOnBackslashOnly)
{
    // The folder keeps its last backslash, so folder plus name gives the path back. A slash does
    // not separate, which makes all of "/var/kuz/x.txt" the name. The extension starts at the
    // first point of the name, not the last: "informe.final.txt" leaves "informe".
    const struct
    {
        const char *ruta, *carpeta, *nombre, *sinExtension;
    } cases[] = {
        { "C:\\Datos\\copia.mdb", "C:\\Datos\\", "copia.mdb", "copia" },
        { "informe.final.txt", "", "informe.final.txt", "informe" },
        { "C:\\Datos\\", "C:\\Datos\\", "", "" },
        { "/var/kuz/x.txt", "", "/var/kuz/x.txt", "/var/kuz/x" },
        { "\\\\srv\\share\\LEEME", "\\\\srv\\share\\", "LEEME", "LEEME" },
        { "", "", "", "" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ruta);
        const QString r = QString::fromUtf8(c.ruta);
        EXPECT_EQ(ExtraeCarpeta(r), QString::fromUtf8(c.carpeta));
        EXPECT_EQ(ExtraeNombreFichero(r), QString::fromUtf8(c.nombre));
        EXPECT_EQ(ExtraeNombreSinExtension(r), QString::fromUtf8(c.sinExtension));
    }
}

TEST(Fechas, IsoAndShortForms)
{
    EXPECT_EQ(FechaAnsi(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(FormateaFecha(QDate(2026, 3, 5)), QStringLiteral("05/03/26"));
    EXPECT_EQ(
        FormateaFecha(QDateTime(QDate(2026, 3, 5), QTime(23, 59))), QStringLiteral("05/03/26"));
    EXPECT_EQ(FormateaFecha(QDate()), QStringLiteral("-"));
    EXPECT_EQ(FormateaFecha(QDateTime()), QStringLiteral("-"));
    // Midnight of 30 December 1899 is day zero of Automation dates, the value an empty date field
    // turns into; it is shown as "-" just like an invalid date.
    EXPECT_EQ(FormateaFecha(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), QStringLiteral("-"));
    EXPECT_EQ(FormateaFecha(QDate(1999, 12, 31)), QStringLiteral("31/12/99"));
}

// Creates an empty file, or empties an existing one. It returns void because ASSERT_TRUE needs
// that; a failure ends this helper only, and the calling test goes on.
void toca(const QString &fichero)
{
    QFile f(fichero);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(DirFichero, FindsOrdinaryFilesByWildcard)
{
    const QString base = kuz::test::programFolder() + QStringLiteral("datos/");
    // Makes a folder whose name looks like a text file, to show that "*.txt" passes over it.
    QDir().mkpath(base + QStringLiteral("sub.txt"));
    toca(base + QStringLiteral("b.json"));
    toca(base + QStringLiteral("a.json"));
    // The leading point hides the file on Linux. It would match "*.json" and sort before a.json,
    // so the first row also proves that hidden files are left out.
    toca(base + QStringLiteral(".oculto.json"));
    toca(base + QStringLiteral("LEEME"));

    // The result is one bare name, the first match in name order rather than in order of creation:
    // b.json is made first, yet a.json is returned. Letter case is ignored when matching
    // ("?.JSON") but not when sorting, where the capitals of LEEME come before a.json. No match,
    // an empty path and a folder that does not exist all give empty text.
    const struct
    {
        QString ruta;
        const char *esperado;
    } cases[] = {
        { base + QStringLiteral("*.json"), "a.json" },
        { base + QStringLiteral("b.json"), "b.json" },
        { base + QStringLiteral("?.JSON"), "a.json" },
        { base + QStringLiteral("*.txt"), "" }, // a folder does not match
        { base + QStringLiteral("*.*"), "LEEME" }, // names without a point count
        { base + QStringLiteral("nada.*"), "" },
        { QString(), "" },
        { base + QStringLiteral("no/existe/*.json"), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(DirFichero(c.ruta), QString::fromUtf8(c.esperado)) << c.ruta.toStdString();
}

TEST(DirFichero, MapsWindowsPaths)
{
    const QString raiz = kuz::test::programFolder() + QStringLiteral("z/");
    QDir().mkpath(raiz + QStringLiteral("gestion"));
    toca(raiz + QStringLiteral("gestion/x.json"));
    // Must come before the lookup: it ties the letter z to this folder, and DirFichero then
    // resolves "z:\gestion\" to the gestion folder inside it.
    kuz::platform::Paths::setDriveRoot(u'z', raiz);
    EXPECT_EQ(DirFichero(QStringLiteral("z:\\gestion\\*.json")), QStringLiteral("x.json"));
}

TEST(ImpresoraPred, NameBeforeTheFirstCommaInUpperCase)
{
    EXPECT_EQ(NombreImpresoraPred(QStringLiteral("Ticket Barra,winspool,USB001")),
        QStringLiteral("TICKET BARRA"));
    EXPECT_EQ(NombreImpresoraPred(QStringLiteral("cocina_1")), QStringLiteral("COCINA_1"));
    EXPECT_EQ(NombreImpresoraPred(QString()), QString());

    // The default printer as the raw printer knows it, and the one this run chose.
    auto &impresoras = kuz::platform::RawPrinter::shared();
    // The Predeterminada entry is no printer of its own here: its value names another entry,
    // Caja_Barra, and that is the name reported.
    impresoras.configure({ { QStringLiteral("Caja_Barra"), QStringLiteral("spool:") },
        { QStringLiteral("Cocina"), QStringLiteral("spool:") },
        { QStringLiteral("Predeterminada"), QStringLiteral("Caja_Barra") } });
    EXPECT_EQ(DevuelveImpresoraPred(), QStringLiteral("CAJA_BARRA"));
    // A printer chosen during the run takes precedence over the configured default.
    ASSERT_TRUE(impresoras.setDefault(QStringLiteral("Cocina")));
    EXPECT_EQ(DevuelveImpresoraPred(), QStringLiteral("COCINA"));
    // shared() is one object for the whole process, so the printers set up here are cleared for
    // the tests that follow.
    impresoras.configure({});
}

} // namespace
