// The customer display: the message built from its sequence, and the bytes on its port.
#include "charging/Visor.h"

#include "charging/CobroFixture.h"
#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::charging;
using namespace kuz::platform;

namespace {

TEST(TextoVisor, TokensTakeTheAmountsInTheirOrder)
{
    struct Caso
    {
        const char *secuencia;
        const char *texto;
    };
    const Caso casos[] = {
        { "T @E / @P.", "T 1,00 / 166." },
        { "T @p / @e.", "T 166 / 1,00." },
        { "\"TOTAL @E", "\"TOTAL 1,00\"" }, // one token: a quote closes the text
        { "@P", "166\"" },
        { "T @E / @X", "T @E / @X" }, // a marker that is no token leaves it as it is
        { "@E @P @E", "@E @P @E" },
        { "sin marcas", "sin marcas" },
        { "fin @", "fin @" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoVisor(
                      QString::fromUtf8(c.secuencia), QStringLiteral("1,00"), QStringLiteral("166"))
                      .toStdString(),
            c.texto)
            << c.secuencia;
}

// After a charge only the first "@" counts: a later one reaches the display as text.
TEST(TextoVisor, TheExitMessageReplacesTheFirstTokenOnly)
{
    struct Caso
    {
        const char *secuencia;
        const char *texto;
    };
    const Caso casos[] = {
        { "\"TOTAL @E\"", "\"TOTAL 5,00\"" },
        { "\"@p\"", "\"1.235\"" },
        { "\"@E / @P\"", "\"5,00 / @P\"" },
        { "\"@X @E\"", "\"@X @E\"" }, // the first "@" is no token: nothing is replaced
        { "\"TOTAL\"", "\"TOTAL\"" },
        { "TOTAL @e", "TOTAL 5,00" }, // a token at the very end
        { "TOTAL @", "TOTAL @" },
        { "", "" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(TextoVisorSalida(QString::fromUtf8(c.secuencia), QStringLiteral("5,00"),
                      QStringLiteral("1.235"))
                      .toStdString(),
            c.texto)
            << c.secuencia;
}

TEST(TextoVisor, ThePortIsTheNumberEndingTheText)
{
    EXPECT_EQ(PuertoVisor(QStringLiteral("COM12")), 12);
    EXPECT_EQ(PuertoVisor(QStringLiteral("COM3 ")), 3);
    EXPECT_EQ(PuertoVisor(QStringLiteral("COM")), 0);
    EXPECT_EQ(PuertoVisor(QString()), 0);
}

class Visor : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        Modal::script([this](QDialog &d) {
            if (d.objectName() == QLatin1String("frmAviso"))
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            else
                avisos << d.objectName();
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        CobroTest::TearDown();
    }
    void configura(const char *puerto, const char *secuencia, const char *cambio = "1")
    {
        sql(QStringLiteral("DELETE FROM Configuracion;"));
        auto r = db().exec(QStringLiteral("INSERT INTO Configuracion (PtoInput, SecInput, "
                                          "CambioEuro) VALUES (?, ?, ?)"),
            { QString::fromUtf8(puerto), QString::fromUtf8(secuencia),
                QString::fromUtf8(cambio).toDouble() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The exit message's settings; an invalid QVariant is a Null column.
    void configuraSalida(const QVariant &puerto, const QVariant &secuencia, const QVariant &cambio)
    {
        sql(QStringLiteral("DELETE FROM Configuracion;"));
        auto r = db().exec(QStringLiteral("INSERT INTO Configuracion (PtoInput, SecInput, "
                                          "PtoOutput, SecOutput, CambioEuro) "
                                          "VALUES ('', '', ?, ?, ?)"),
            { puerto, secuencia, cambio });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    QStringList avisos;
};

// The amount with VAT goes out in euros and in whole units of the old currency; net prices
// get their VAT added first.
TEST_P(Visor, SendsTheTotalToTheMappedPort)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n12=" + pty.esclavo().toLocal8Bit() + "\r\n");
    struct Caso
    {
        int dpto;
        const char *total;
        const char *secuencia;
        const char *cambio;
        QByteArray bytes;
    };
    const Caso casos[] = {
        { 1, "14,00", "CHR(12) & \"TOTAL @E EUR / @P PTS\"", "1", "\x0cTOTAL 14,00 EUR / 14 PTS" },
        { 1, "1000,00", "\"@P/@E\"", "166.386", "1.000/6,01" },
        { 2, "10,00", "CHR(12) & \"A PAGAR: @E", "1",
            "\x0c"
            "A PAGAR: 11,00" },
        { 3, "0,30", "\"@e\"", "1", "0,30" },
    };
    for (const Caso &c : casos) {
        configura("COM12", c.secuencia, c.cambio);
        avisos.clear();
        EXPECT_TRUE(EnviaMensajeVisor(c.dpto, eur(c.total))) << c.secuencia;
        EXPECT_EQ(pty.lee(), c.bytes) << c.secuencia;
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
}

// An empty port or sequence sends nothing and says so; an unmapped port says which one.
TEST_P(Visor, UnconfiguredOrUnmappedDisplaysSayWhy)
{
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n");
    const char *sinCadena
        = "Error de Inicialización: No se ha podido mandar la cadena de Inicialización ...";
    struct Caso
    {
        const char *puerto;
        const char *secuencia;
        bool configurado;
        const char *aviso;
    };
    const Caso casos[] = {
        { "", "\"@E\"", false, sinCadena },
        { "COM4", "", false, sinCadena },
        { "COM4", "\"@E\"", true, "Visor: No se puede abrir el puerto del visor 4" },
    };
    for (const Caso &c : casos) {
        configura(c.puerto, c.secuencia);
        avisos.clear();
        EXPECT_EQ(EnviaMensajeVisor(1, eur("5,00")), c.configurado) << c.puerto;
        EXPECT_EQ(avisos.join(u'|').toStdString(), c.aviso) << c.puerto;
    }
    sql(QStringLiteral("DELETE FROM Configuracion;"));
    avisos.clear();
    EXPECT_FALSE(EnviaMensajeVisor(1, eur("5,00")));
    EXPECT_EQ(avisos.join(u'|').toStdString(), sinCadena);
}

QVariant texto(const char *s)
{
    return s ? QVariant(QString::fromUtf8(s)) : QVariant();
}

// After the charge the display gets the last charge: in euros at the site's rate, or in whole
// units with thousands marked; the port is the number ending its setting.
TEST_P(Visor, TheExitMessageShowsTheLastCharge)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    const QByteArray esclavo = pty.esclavo().toLocal8Bit();
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n3=" + esclavo + "\r\n12=" + esclavo + "\r\n");
    struct Caso
    {
        const char *puerto;
        const char *secuencia;
        const char *total;
        QVariant cambio;
        QByteArray bytes;
    };
    const Caso casos[] = {
        { "COM3", "CHR(12) & \"TOTAL @E\"", "832,00", 166.386, "\x0cTOTAL 5,00" },
        { "COM12", "\"@P\"", "1234,50", 166.386, "1.235" },
        { "COM3", "\"@e @E\"", "0,30", 1, "0,30 @E" },
        { "COM3", "\"@X\"", "9,99", 1, "@X" },
        { "COM3", "CHR(12) & \"ADIOS\"", "9,99", 1,
            "\x0c"
            "ADIOS" },
        // No rate: the amount as it is rather than a division by nothing.
        { "COM3", "\"@E\"", "0,30", QVariant(), "0,30" },
        { "COM3", "\"@E\"", "0,30", 0, "0,30" },
        // A Null template opens the port and writes nothing.
        { "COM3", nullptr, "1,00", 1, "" },
    };
    for (const Caso &c : casos) {
        configuraSalida(texto(c.puerto), texto(c.secuencia), c.cambio);
        avisos.clear();
        EXPECT_TRUE(EnviaMensajeVisor(MensajeVisor::Salida, eur(c.total))) << c.secuencia;
        EXPECT_EQ(pty.lee(), c.bytes) << (c.secuencia ? c.secuencia : "Null");
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    }
}

// An empty port or template stops the message with a notice; a Null one passes silently; a
// port that does not open is told and the result stays true (the charge is done by then).
TEST_P(Visor, TheExitMessageSettingsAndPortFailures)
{
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n");
    const char *sinCadena
        = "Error de Inicialización: No se ha podido mandar la cadena de Inicialización ...";
    struct Caso
    {
        const char *puerto;
        const char *secuencia;
        bool resultado;
        const char *aviso;
    };
    const Caso casos[] = {
        { "", "\"@E\"", false, sinCadena },
        { "COM4", "", false, sinCadena },
        { "", nullptr, false, sinCadena },
        { nullptr, "\"@E\"", true, "" },
        { "COM4", "\"@E\"", true, "Visor: No se puede abrir el puerto del visor 4" },
        { "VISOR", "\"@E\"", true, "Visor: No se puede abrir el puerto del visor VISOR" },
    };
    for (const Caso &c : casos) {
        configuraSalida(texto(c.puerto), texto(c.secuencia), 1);
        avisos.clear();
        EXPECT_EQ(EnviaMensajeVisor(MensajeVisor::Salida, eur("5,00")), c.resultado) << c.puerto;
        EXPECT_EQ(avisos.join(u'|').toStdString(), c.aviso) << (c.puerto ? c.puerto : "Null");
    }
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(Visor);
