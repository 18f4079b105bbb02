#include "printing/Codificacion.h"

#include "common/Secuencias.h"
#include "support/Impresion.h"

#include <gtest/gtest.h>

using namespace kuz::printing;
using kuz::common::CaracterDeCodigo;
using kuz::common::DecodificaSecuencia;
using kuz::common::SecuenciaTamano;
using kuz::test::bytes;

namespace {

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
        const auto r = BytesDeSecuencia(c.expresion);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(*r, c.esperado);
    }
}

TEST(BytesDeSecuencia, NamesThePieceItCannotRead)
{
    const struct
    {
        QString expresion;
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
        EXPECT_EQ(r.error(),
            QStringLiteral("No se puede evaluar «%1» en la secuencia «%2»")
                .arg(c.pieza, c.expresion));
    }
}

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
        EXPECT_EQ(CodificaCp1252(QString(CaracterDeCodigo(n))), QByteArray(1, char(n)));
        QString lista = QString::number(n);
        EXPECT_EQ(DecodificaSecuencia(lista).value(), QByteArray(1, char(n)));
        piezas << pieza;
        todos += char(n);
    }
    // A logo is one long expression.
    EXPECT_EQ(BytesDeSecuencia(piezas.join(QStringLiteral(" & "))).value(), todos);
}

TEST(CodificaCp1252, ACharacterOutsideThePageIsOneQuestionMark)
{
    // A character beyond 16 bits is one mark, not one per half; a lone half is one too.
    const struct
    {
        QString texto;
        QByteArray esperado;
    } casos[] = {
        { QString::fromUtf8("a\xF0\x9F\x98\x80\xE2\x82\xAC"), QByteArray("a?\x80") },
        { QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y"), QByteArray("x?y") },
        { QStringLiteral("x") + QChar(0xDE00), QByteArray("x?") },
        { QString(), QByteArray() },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        EXPECT_EQ(CodificaCp1252(c.texto), c.esperado);
    }
}

TEST(BytesDeSecuencia, ASizeTemplateFilledWithTheModeIsItsBytes)
{
    EXPECT_EQ(
        BytesDeSecuencia(SecuenciaTamano(QStringLiteral("Chr(27) + \"!\" + Chr(~)"), 33)).value(),
        QByteArray("\x1b\x21\x21"));
}

TEST(ConvierteOem, WritesThePrintersCodePageAndANul)
{
    const struct
    {
        QString texto;
        QString pagina;
        QByteArray esperado; // before the NUL
        QString escrito = {}; // what the argument holds then, when not the text itself
    } cases[] = {
        { QStringLiteral("Caña 1,50"), QStringLiteral("CP850"),
            bytes({ 'C', 'a', 0xa4, 'a', ' ', '1', ',', '5', '0' }) },
        { QStringLiteral("ó"), QStringLiteral("CP850"), bytes({ 0xa2 }) },
        { QStringLiteral("ó"), QStringLiteral("cp437"), bytes({ 0xa2 }) },
        { QStringLiteral("ó"), QStringLiteral("CP1252"), bytes({ 0xf3 }) },
        { QStringLiteral("Ñ"), QStringLiteral("CP437"), bytes({ 0xa5 }) },
        // A page without the euro writes "EUR", over the blanks after the sign but one.
        { QStringLiteral("€"), QStringLiteral("CP850"), "EUR", QStringLiteral("EUR") },
        { QStringLiteral("€"), QStringLiteral("CP437"), "EUR", QStringLiteral("EUR") },
        { QStringLiteral("1 €    : 2"), QStringLiteral("CP850"), "1 EUR  : 2",
            QStringLiteral("1 EUR  : 2") },
        { QStringLiteral("2 €  3 € 4"), QStringLiteral("CP850"), "2 EUR 3 EUR 4",
            QStringLiteral("2 EUR 3 EUR 4") },
        { QStringLiteral("€"), QStringLiteral("CP858"), bytes({ 0xd5 }) },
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
        EXPECT_EQ(ConvierteOem(t, c.pagina), c.esperado + '\0');
        EXPECT_EQ(t, (c.escrito.isNull() ? c.texto : c.escrito) + QChar(u'\0'));
    }
}

TEST(ConvierteOem, TenCharactersGiveElevenAndTheArgumentGrows)
{
    QString t = QStringLiteral("Café solo ");
    ASSERT_EQ(t.size(), 10);
    const QByteArray b = ConvierteOem(t, QStringLiteral("CP850"));
    EXPECT_EQ(b.size(), 11);
    EXPECT_EQ(b.back(), '\0');
    EXPECT_EQ(b.at(3), char(0x82)); // é in CP850
    EXPECT_EQ(t.size(), 11);
    EXPECT_EQ(t.back(), QChar(u'\0'));
}

// A job written in CP1252 reaches each printer's page as its text would (CodificaTexto of each
// run of text between two commands, "EUR" for a missing euro), its commands byte for byte:
// accents and the euro at every place of the eight bytes read at a time.
TEST(RecodificaTrabajo, EachRunOfTextReachesThePageAsItsTextWouldAndEachCommandAsItIs)
{
    const auto decodificado = [](const QByteArray &cp1252) {
        QString t;
        for (char c : cp1252)
            t += CaracterDeCodigo(quint8(c));
        return t;
    };
    QList<QByteArray> textos { "Listado de productos\r\n", "Total 12,50 \x80   \r\n", "\x80",
        "\r\n", QByteArray(40, 'x') + "\r\n" };
    for (int en = 0; en < 18; ++en)
        for (char c : { '\xF1', '\x80', '\xC4', '\x7F', '\x09', '\x0C' }) {
            QByteArray t(17, 'a');
            t.insert(en, c);
            if (c != '\x7F') // DEL is a command
                textos << t + "\r\n";
        }
    const QByteArray comandos[] = { "\x1b@",
        "\x1b"
        "E\x01",
        QByteArray("\x1d"
                   "V\x00",
            3),
        "\x1b!\xF1" };
    for (const char *pagina : { "CP850", "CP437", "CP858", "cp850" }) {
        SCOPED_TRACE(pagina);
        QByteArray job;
        QByteArray esperado;
        for (qsizetype k = 0; k < textos.size(); ++k) {
            job += textos[k];
            esperado += CodificaTexto(decodificado(textos[k]), QLatin1String(pagina));
            const QByteArray &comando = comandos[size_t(k) % std::size(comandos)];
            job += comando;
            esperado += comando;
        }
        EXPECT_EQ(
            RecodificaTrabajo(job, QStringLiteral("CP1252"), QLatin1String(pagina)), esperado);
    }
    const QByteArray job = textos.join("\x1b@");
    EXPECT_EQ(RecodificaTrabajo(job, QStringLiteral("CP1252"), QStringLiteral(" cp1252")), job);
}

TEST(ConvierteOem, KnowsTheCodePagesAPrinterCanUse)
{
    for (const char *p : { "CP850", "cp437", "CP1252", " CP858 " })
        EXPECT_TRUE(CodigoPaginaValido(QLatin1String(p))) << p;
    for (const char *p : { "", "CP9999", "UTF-8" })
        EXPECT_FALSE(CodigoPaginaValido(QLatin1String(p))) << p;
}

} // namespace
