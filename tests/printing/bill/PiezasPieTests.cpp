// The closing lines the receipt bills share: copies, the client blocks of the installation,
// received and change, the thanks by switch and language.
#include "printing/bill/PiezasPie.h"

#include "printing/bill/TrabajoFixture.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::printing;
using namespace kuz::printing::bill;

namespace {

// The terminal's parameters as the test found them.
struct ParametrosGuardados
{
    decltype(Param) guardados = Param;
    ~ParametrosGuardados() { Param = guardados; }
};

// A bill always leaves paper: the method's copies, else the profile's, else one (also for a
// profile of negative copies); two for a discounted table under lImpCopiaDto.
TEST(CopiasCuenta, TheMethodThenTheProfileNeverNone)
{
    struct Caso
    {
        int formaPago, perfil;
        bool dto;
        int copias;
    };
    const Caso casos[] = { { 3, 1, false, 3 }, { -1, 2, false, 2 }, { 0, 0, false, 1 },
        { -1, 0, false, 1 }, { 2, 2, false, 2 }, { 0, 3, false, 3 }, { 3, 1, true, 2 },
        { -1, 0, true, 2 }, { -1, -1, false, 1 } };
    for (const Caso &c : casos)
        EXPECT_EQ(CopiasCuenta(c.formaPago, c.perfil, c.dto), c.copias)
            << c.formaPago << ' ' << c.perfil << ' ' << c.dto;
}

// The thanks by lGracias, lWostrin and the guest's language, on a first print and a copy, in
// the three forms the receipts use.
TEST(GraciasCuenta, BySwitchLanguageAndCopy)
{
    ParametrosGuardados guardados;
    const QByteArray s33 = "<33>";
    const QByteArray es = s33 + "    GRACIAS POR SU VISITA";
    const QByteArray en = s33 + "    THANKS FOR YOUR VISIT";
    const QByteArray ca = s33 + test::texto("    GRÀCIES PER LA SEVA VISITA");
    struct Caso
    {
        const char *gracias, *wostrin, *idioma;
        bool copia, sinTamano;
        QByteArray linea; // "-" for none
    };
    const Caso casos[] = {
        { "1", "0", "1", false, false, es },
        { "1", "0", "1", true, false, "" },
        { "1", "0", "", false, false, es },
        { "1", "0", "", true, false, "" },
        { "1", "0", "", false, true, "    GRACIAS POR SU VISITA" },
        { "1", "0", "2", true, false, en },
        { "1", "0", "3", false, false, "-" },
        { "2", "0", "3", true, false, ca },
        { "0", "0", "1", false, false, "-" },
        { "1", "1", "1", false, false, "-" },
    };
    for (const Caso &c : casos) {
        Param.lGracias = QString::fromLatin1(c.gracias);
        Param.lWostrin = QString::fromLatin1(c.wostrin);
        TrabajoTexto j;
        FormaGracias forma;
        forma.tamano = s33;
        forma.copia = c.copia;
        forma.espanolSinTamano = c.sinTamano;
        EscribeGracias(j, QString::fromLatin1(c.idioma), forma);
        EXPECT_EQ(j.bytes(), c.linea == "-" ? QByteArray() : test::lineas({ c.linea }))
            << c.gracias << ' ' << c.wostrin << " '" << c.idioma << "' " << c.copia;
    }
}

class PiezasPieTest : public test::SitioDemoImpresion
{
};

// lDrumelo chooses one of the installation's blocks: the signature form, then the block's
// texts between two rules; a value out of 1 to 4 writes nothing, and a block left empty still
// keeps its lines.
TEST_P(PiezasPieTest, ClientBlockByDrumelo)
{
    if (IsSkipped())
        return;
    sql(QStringLiteral(
        "UPDATE BloquesCliente SET NombreIzq = 'Grupo Sur', NombreDer = 'Bar Plaza', "
        "CalleIzq = 'Calle Mayor 1', CalleDer = 'Plaza Nueva 3', PoblacionIzq = '29001 "
        "Málaga', PoblacionDer = 'Ronda 29400', Telefono = '952 000 000' WHERE Bloque = 2"));
    cNIF = QStringLiteral("B12345678");
    const QByteArray s1 = "<1>";
    const QByteArray forma = test::lineas({ s1 + "   Nombre/Name:" + QByteArray(35, '_'),
        "      \xDA" + QByteArray(25, '\xC4') + "\xBF", "", QByteArray(40, ' ') + "Hab:_____", "",
        "", "      \xC0" + QByteArray(25, '\xC4') + "\xD9" });
    const QByteArray regla = s1 + QByteArray(52, '\xC4');
    struct Caso
    {
        const char *drumelo;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "2",
            forma
                + test::lineas({ regla, s1 + "      Grupo Sur      Bar Plaza",
                    s1 + "      Calle Mayor 1      Plaza Nueva 3",
                    s1 + "      29001 " + TrabajoTexto::textoCargado(QStringLiteral("Málaga"))
                        + "      Ronda 29400",
                    s1 + "      CIF B12345678      952 000 000", regla }) },
        { "3",
            forma
                + test::lineas({ regla, s1 + "  ", s1 + "            ", s1 + "            ",
                    s1 + "      CIF B12345678      ", regla }) },
        { "0", {} },
        { "5", {} },
        { "", {} },
    };
    for (const Caso &c : casos) {
        Param.lDrumelo = QString::fromLatin1(c.drumelo);
        TrabajoTexto j;
        ASSERT_TRUE(EscribeClienteDrumelo(j, s1, 52).ok());
        EXPECT_EQ(j.bytes(), c.esperado) << c.drumelo;
    }
}

// Received and change print only while a charge closes, with the switch on and an amount
// received, as the dialog shows them.
TEST_P(PiezasPieTest, ReceivedAndChangeOnlyInACloseWithAnAmount)
{
    if (IsSkipped())
        return;
    ContextoCobro cobro;
    cobro.recibido = QStringLiteral("50,00");
    cobro.cambio = QStringLiteral("12,30");
    const QByteArray linea = "<1>     Recibido: 50,00   "
        + TrabajoTexto::textoCargado(QStringLiteral("Devolución: 12,30"));
    struct Caso
    {
        const char *interruptor, *recibido;
        bool staging;
        QByteArray esperado;
    };
    const Caso casos[]
        = { { "1", "50,00", true, test::lineas({ linea, "" }) }, { "1", "50,00", false, {} },
              { "1", "0", true, {} }, { "1", "0,00", true, {} }, { "0", "50,00", true, {} } };
    for (const Caso &c : casos) {
        Param.lTextoDevolucion = QString::fromLatin1(c.interruptor);
        cobro.recibido = QString::fromLatin1(c.recibido);
        TrabajoTexto j;
        EscribeRecibidoCambio(j, cobro, c.staging, "<1>" + QByteArray(5, ' '));
        EXPECT_EQ(j.bytes(), c.esperado) << c.interruptor << ' ' << c.recibido << ' ' << c.staging;
    }
}

KUZ_INSTANTIATE_DB_TEST(PiezasPieTest);

} // namespace
