// The closing items as the page forms draw them: letterheads, signatures, received and change,
// the thanks, the other currency, and the sequences a line may carry left out of the drawing.
#include "printing/bill/PiezasPiePagina.h"

#include "printing/PerfilImpresora.h"
#include "printing/page/RegistroPagina.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace piezas_pie_pagina {

struct ParametrosGuardados
{
    decltype(Param) guardados = Param;
    QString gracias = Perfil.cImpTextoGracias;
    ~ParametrosGuardados()
    {
        Param = guardados;
        Perfil.cImpTextoGracias = gracias;
    }
};

QString b(int n)
{
    return QString(n, u' ');
}

// What the page got, one text per line.
QStringList dibujadas(const RegistroPagina &p)
{
    QStringList out;
    for (const auto &t : p.textos())
        out << t.texto;
    return out;
}

class PiezasPiePaginaTest : public test::SitioDemoImpresion
{
};

// Each letterhead spaces its columns its own way; the box and rules are drawn as box
// characters and the size sequence in front of the lines is not drawn.
TEST_P(PiezasPiePaginaTest, LetterheadsByDrumelo)
{
    if (IsSkipped())
        return;
    ParametrosGuardados guardados;
    sql(QStringLiteral("UPDATE BloquesCliente SET NombreIzq = 'Grupo Sur', NombreDer = 'Bar "
                       "Plaza', CalleIzq = 'Mayor 1', CalleDer = 'Nueva 3', PoblacionIzq = "
                       "'29001 Málaga', PoblacionDer = 'Ronda', Telefono = '952 000 000'"));
    cNIF = QStringLiteral("B12345678");
    const QString raya = QString(52, QChar(0x2500));
    const QStringList forma = { b(3) + "Nombre/Name:" + QString(35, u'_'),
        b(6) + u'┌' + QString(25, QChar(0x2500)) + u'┐', "", b(40) + "Hab:_____", "", "",
        b(6) + u'└' + QString(25, QChar(0x2500)) + u'┘' };
    struct Caso
    {
        const char *drumelo;
        QStringList bloque; // after the form; empty: nothing at all
    };
    const Caso casos[] = {
        { "1",
            { raya, "Grupo SurBar Plaza", b(6) + "Mayor 1" + b(6) + "Nueva 3",
                b(6) + "29001 Málaga" + b(13) + "Ronda",
                b(6) + "CIF B12345678" + b(15) + "952 000 000", raya } },
        { "2",
            { raya, b(6) + "Grupo Sur" + b(13) + "Bar Plaza", b(6) + "Mayor 1" + b(1) + "Nueva 3",
                b(6) + "29001 Málaga" + b(8) + "Ronda",
                b(6) + "CIF B12345678" + b(10) + "952 000 000", raya } },
        { "4",
            { raya, b(6) + "Grupo Sur" + b(6) + "Bar Plaza", b(6) + "Mayor 1" + b(1) + "Nueva 3",
                b(6) + "29001 Málaga" + b(8) + "Ronda",
                b(6) + "CIF B12345678" + b(11) + "952 000 000", raya } },
        { "0", {} },
        { "5", {} },
    };
    SecuenciasPagina s;
    s.normal = QStringLiteral("\x1b!A");
    for (const Caso &c : casos) {
        Param.lDrumelo = QString::fromLatin1(c.drumelo);
        auto l = MembreteDrumeloPagina(s.normal);
        ASSERT_TRUE(l.ok()) << l.error().toStdString();
        RegistroPagina p;
        HojaCuenta h { &p };
        ASSERT_TRUE(DibujaLineasPie(h, *l, s).ok());
        EXPECT_EQ(dibujadas(p), c.bloque.isEmpty() ? QStringList() : forma + c.bloque) << c.drumelo;
        if (!c.bloque.isEmpty()) {
            EXPECT_TRUE(l->front().startsWith(s.normal)) << "the sequence counts in the line";
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(PiezasPiePaginaTest);

// The thanks by lGracias, lWostrin, the guest's language and, for a guest without one, by
// lRestPelmok and lLaser; the fixed form ignores the language.
TEST(GraciasPagina, BySwitchLanguageAndPageFlag)
{
    ParametrosGuardados guardados;
    struct Caso
    {
        const char *gracias, *wostrin, *idioma, *pelmok, *laser;
        bool porIdioma;
        const char *linea; // nullptr: none
    };
    const Caso casos[] = {
        { "1", "0", "1", "0", "1", true, "    GRACIAS POR SU VISITA" },
        { "1", "0", "2", "0", "1", true, "    THANKS FOR YOUR VISIT" },
        { "1", "0", "3", "0", "1", true, nullptr },
        { "2", "0", "3", "0", "1", true, "    GRÀCIES PER LA SEVA VISITA" },
        { "1", "0", "", "1", "1", true, "    Gracias por su visita" },
        { "1", "0", "", "0", "2", true, "GRACIAS POR SU VISITA" },
        { "1", "0", "", "0", "1", true, nullptr },
        { "0", "0", "1", "0", "1", true, nullptr },
        { "1", "1", "1", "0", "1", true, nullptr },
        { "1", "0", "3", "0", "1", false, "    GRACIAS POR SU VISITA" },
    };
    for (const Caso &c : casos) {
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        Param.lRestPelmok = QString::fromLatin1(c.pelmok);
        Param.lLaser = QString::fromLatin1(c.laser);
        ReglasGracias r;
        r.porIdioma = c.porIdioma;
        EXPECT_EQ(GraciasPagina(QString::fromLatin1(c.idioma), r),
            c.linea ? QStringList { QString::fromUtf8(c.linea) } : QStringList())
            << c.gracias << c.wostrin << " '" << c.idioma << "' " << c.pelmok << c.laser;
    }
    // A guest without a language on the page flag leaves the profile's empty thanks filled,
    // and a filled one as it was.
    Param.lGracias = QStringLiteral("1");
    Param.lWostrin = Param.lRestPelmok = QStringLiteral("0");
    Param.lLaser = QStringLiteral("1");
    Perfil.cImpTextoGracias.clear();
    GraciasPagina(QString());
    EXPECT_EQ(Perfil.cImpTextoGracias, QStringLiteral("      Gracias por su visita"));
    Perfil.cImpTextoGracias = QStringLiteral("Hasta pronto");
    GraciasPagina(QString());
    EXPECT_EQ(Perfil.cImpTextoGracias, QStringLiteral("Hasta pronto"));
}

// The short items: received and change only in a close with an amount, the signature box and
// lines, the German thanks and the other currency's fields.
TEST(PiezasPiePagina, SignaturesReceivedGermanAndOtherCurrency)
{
    ParametrosGuardados guardados;
    Param.lTextoDevolucion = QStringLiteral("1");
    ContextoCobro cobro;
    cobro.recibido = QStringLiteral("50,00");
    cobro.cambio = QStringLiteral("12,30");
    EXPECT_EQ(RecibidoCambioPagina(cobro, true),
        (QStringList { b(5) + "Recibido: 50,00   Devolución: 12,30", "" }));
    EXPECT_TRUE(RecibidoCambioPagina(cobro, false).isEmpty());
    cobro.recibido = QStringLiteral("0,00");
    EXPECT_TRUE(RecibidoCambioPagina(cobro, true).isEmpty());

    EXPECT_EQ(CajaFirmaPagina().size(), 8);
    EXPECT_EQ(CajaFirmaPagina().front(), QString());
    const QString raya = b(6) + QString(18, u'_');
    EXPECT_EQ(LineasFirmaPagina(b(5) + "Hab: 12 - Ana"),
        (QStringList { b(5) + "Hab: 12 - Ana", raya, "", b(45) + "Hab:_____", "", raya }));
    EXPECT_EQ(LineasFirmaPagina(QString()).size(), 5);
    EXPECT_EQ(
        LineasFirmaPagina(b(5) + "Hab: 12 - Ana", true), QStringList { b(5) + "Hab: 12 - Ana" });

    Param.lAlemán = QStringLiteral("0");
    EXPECT_TRUE(GraciasAlemanPagina().isEmpty());
    Param.lAlemán = QStringLiteral("1");
    EXPECT_EQ(GraciasAlemanPagina(), QStringList { "    DANKE FÜR IHREN BESUCH" });

    EXPECT_EQ(OtraMonedaPagina(QStringLiteral("Ptas      : "), QStringLiteral("1.664"), 20),
        b(20) + "Ptas      : " + b(15) + "1.664");
    EXPECT_EQ(OtraMonedaPagina(QStringLiteral("Ptas  : "), QStringLiteral("123456789"), 8, "<1>"),
        "<1>" + b(20) + "Ptas  : 12345678");
}

// The lines are counted on the sheet: the profile's page length breaks them onto the next
// sheet; the sequences and control characters are not drawn.
TEST(PiezasPiePagina, DrawnCountedAndClean)
{
    RegistroPagina p;
    HojaCuenta h { &p, 0, 2 };
    SecuenciasPagina s { QStringLiteral("<1>"), QStringLiteral("<33>"), QStringLiteral("<B>") };
    ASSERT_TRUE(DibujaLineasPie(h, { "<33>uno<1>", "<B>dos\x1b", "tres" }, s).ok());
    EXPECT_EQ(dibujadas(p), (QStringList { "uno", "dos", "tres" }));
    EXPECT_EQ(p.saltos(), 1);
    EXPECT_EQ(p.textos().back().pagina, 2);
}

} // namespace piezas_pie_pagina
