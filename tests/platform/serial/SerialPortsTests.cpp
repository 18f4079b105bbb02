// Serial ports by number through [PuertosSerie], over a real pseudo-terminal pair.
#include "platform/serial/SerialPorts.h"

#include "platform/serial/PseudoTerminal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

class PuertosSerie : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(carpeta.isValid()); }

    // A configuration file with these lines under [PuertosSerie].
    QString ini(const QByteArray &lineas)
    {
        const QString ruta = carpeta.filePath(QStringLiteral("Orbanza.INI"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Orbanza]\r\nlVisor=1\r\n[PuertosSerie]\r\n" + lineas + "[Otra]\r\n4=/dev/null\r\n");
        return ruta;
    }

    QTemporaryDir carpeta;
};

// The exact bytes, a NUL and codes above 127 included, reach the device mapped to the port;
// the port is closed afterwards, so a second write opens it again.
TEST_F(PuertosSerie, WritesTheBytesToTheMappedDevice)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    const SerialPorts puertos(ini("3=" + pty.esclavo().toLocal8Bit() + "\r\n"));
    EXPECT_EQ(puertos.dispositivo(3).value(), pty.esclavo());

    const QByteArray pulso("\x1b\x70\x00\x19\xfa\n\r", 7);
    ASSERT_TRUE(puertos.escribe(3, pulso).ok());
    EXPECT_EQ(pty.lee(), pulso);
    const QByteArray otroPulso("\xff\x00", 2);
    // A pseudo-terminal keeps 8 data bits and no parity whatever it is asked; the speed it takes.
    const Status otra = puertos.escribe(3, otroPulso, QStringLiteral("19200,n,8,2"));
    ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
    EXPECT_EQ(pty.lee(), otroPulso);
}

// Nothing opens that the section does not name: other sections, ports below 1, a missing
// file, a device that is not there, settings that do not read.
TEST_F(PuertosSerie, UnmappedOrUnopenablePortsFailWithTheirReason)
{
    const QString ruta = ini("3=/dev/kuz-no-existe\r\n5=\r\n");
    const SerialPorts puertos(ruta);
    struct Caso
    {
        int puerto;
        const char *motivo;
    } casos[] = {
        { 4, "El puerto 4 no figura en la sección [PuertosSerie]" },
        { 5, "El puerto 5 no figura en la sección [PuertosSerie]" },
        { 0, "0 no es un número de puerto" },
        { -3, "-3 no es un número de puerto" },
    };
    for (const auto &c : casos) {
        const auto d = puertos.dispositivo(c.puerto);
        ASSERT_FALSE(d.ok()) << c.puerto;
        EXPECT_EQ(d.error(), QString::fromUtf8(c.motivo));
        const Status s = puertos.escribe(c.puerto, "x");
        ASSERT_FALSE(s.ok()) << c.puerto;
        EXPECT_EQ(s.error(), QString::fromUtf8(c.motivo));
    }

    const Status ausente = puertos.escribe(3, "x");
    ASSERT_FALSE(ausente.ok());
    EXPECT_TRUE(ausente.error().startsWith(QStringLiteral("No se puede abrir /dev/kuz-no-existe")))
        << ausente.error().toStdString();

    const Status ajustes = puertos.escribe(3, "x", QStringLiteral("9600,x,8,1"));
    ASSERT_FALSE(ajustes.ok());
    EXPECT_EQ(ajustes.error(), QStringLiteral("Ajustes de puerto no válidos: «9600,x,8,1»"));

    QFile::remove(ruta);
    EXPECT_FALSE(puertos.dispositivo(3).ok());
}

TEST(AjustesPuertoSerie, ReadsSpeedParityDataAndStopBits)
{
    struct Caso
    {
        const char *texto;
        bool valido;
        qint32 baudios {};
        char paridad {};
        int datos {};
        const char *parada {};
    } casos[] = {
        { "9600,n,8,1", true, 9600, 'n', 8, "1" },
        { " 19200, E ,7,2 ", true, 19200, 'e', 7, "2" },
        { "4800,o,5,1.5", true, 4800, 'o', 5, "1.5" },
        { "9600,n,8", false },
        { "9600,n,8,1,0", false },
        { "rapido,n,8,1", false },
        { "0,n,8,1", false },
        { "9600,no,8,1", false },
        { "9600,n,9,1", false },
        { "9600,n,4,1", false },
        { "9600,n,8,3", false },
        { "", false },
    };
    for (const auto &c : casos) {
        const auto a = SerialPorts::leeAjustes(QString::fromLatin1(c.texto));
        ASSERT_EQ(a.has_value(), c.valido) << c.texto;
        if (!a)
            continue;
        EXPECT_EQ(a->baudios, c.baudios) << c.texto;
        EXPECT_EQ(a->paridad, c.paridad) << c.texto;
        EXPECT_EQ(a->bitsDatos, c.datos) << c.texto;
        EXPECT_EQ(a->bitsParada, QString::fromLatin1(c.parada)) << c.texto;
    }
}

} // namespace
