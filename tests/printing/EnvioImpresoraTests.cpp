// Print files and the three senders, on spool folders and a TCP printer of this machine.
#include "printing/EnvioImpresora.h"

#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/ComprobacionImpresora.h"
#include "printing/PerfilImpresora.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PuertoCerrado.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <thread>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using kuz::test::operator""_b;

namespace {

// Printers "Tickets" and "Cocina" spooled into a temporary folder, notices recorded.
class Envio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + carpeta.filePath("t") },
                { QStringLiteral("Cocina"), QStringLiteral("spool:") + carpeta.filePath("c") } });
        Param.lCorteManual = QStringLiteral("0");
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"MsgBox")
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<QMessageBox &>(d).text();
            else
                avisos << d.objectName();
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
    }

    static QString fichero(const QByteArray &bytes) { return test::ficheroImpresion(bytes); }
    // The jobs spooled for a printer, in order.
    QList<QByteArray> trabajos(const char *sub)
    {
        return test::trabajosEnCola(carpeta.filePath(QLatin1String(sub)));
    }
    QStringList nombres(const char *sub)
    {
        return QDir(carpeta.filePath(QLatin1String(sub)))
            .entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name);
    }

    QTemporaryDir carpeta;
    QStringList avisos;
};

TEST_F(Envio, TemporaryNamesAreNewAndNeverShared)
{
    const QString ruta = DevuelveFicheroTemporal();
    EXPECT_TRUE(QFileInfo(ruta).fileName().contains(
        QRegularExpression(QStringLiteral("^KUZ[0-9A-F]{8}\\.tmp$"))))
        << ruta.toStdString();
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    QFile::remove(ruta);

    QStringList a, b;
    auto toma = [](QStringList &l) {
        for (int i = 0; i < 300; ++i)
            l << DevuelveFicheroTemporal();
    };
    std::thread t1(toma, std::ref(a)), t2(toma, std::ref(b));
    t1.join();
    t2.join();
    QSet<QString> todos;
    for (const QString &r : a + b) {
        EXPECT_FALSE(r.isEmpty());
        todos.insert(r);
        QFile::remove(r);
    }
    EXPECT_EQ(todos.size(), 600);
}

TEST_F(Envio, WholeSendSpoolsEachCopyAndDeletesTheFile)
{
    const QByteArray datos = "\x1b@Hola\r\n\xa2\x80\x00\r\n"_b;
    const QString ruta = fichero(datos);
    EXPECT_TRUE(
        EnviaFicheroImpresora(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), ruta, 2));
    EXPECT_EQ(trabajos("t"), QList<QByteArray>({ datos, datos }));
    EXPECT_TRUE(nombres("t").at(0).endsWith(QStringLiteral("Orbanza.prn")));
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_TRUE(avisos.isEmpty());

    // No copies asked, whole or paged: one still prints before the send is reported done.
    for (int copias : { 0, -1 }) {
        const QString otra = fichero("x"_b);
        const int antes = int(trabajos("t").size());
        EXPECT_TRUE(EnviaFicheroImpresora(
            QStringLiteral("Tickets"), QStringLiteral("Orbanza"), otra, copias));
        EXPECT_EQ(trabajos("t").mid(antes), QList<QByteArray>({ "x"_b })) << copias;
        EXPECT_FALSE(QFileInfo::exists(otra));
        const QString paginada = fichero("y\r\n"_b);
        EXPECT_TRUE(EnviaFicheroPaginado(QStringLiteral("Tickets"), paginada, copias));
        EXPECT_EQ(trabajos("t").size(), antes + 2) << copias;
        EXPECT_FALSE(QFileInfo::exists(paginada));
    }
}

// A job that cannot be sent is never reported as sent, and its file stays for the retry.
TEST_F(Envio, ARefusedOrUnreadableJobKeepsItsFile)
{
    const QString ruta = fichero("ticket\r\n"_b);
    EXPECT_FALSE(
        EnviaFicheroImpresora(QStringLiteral("Apagada"), QStringLiteral("Orbanza"), ruta, 1));
    EXPECT_EQ(avisos, QStringList({ QStringLiteral("Error: Impresora no disponible...") }));
    EXPECT_TRUE(QFileInfo::exists(ruta));

    avisos.clear();
    const QString perdido = carpeta.filePath(QStringLiteral("no-existe.tmp"));
    EXPECT_FALSE(
        EnviaFicheroImpresora(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), perdido, 1));
    EXPECT_EQ(avisos,
        QStringList(
            { QStringLiteral("Error: No se puede leer el fichero de impresión ") + perdido }));
    EXPECT_TRUE(trabajos("t").isEmpty());

    // The printer comes back: the kept file is sent and goes.
    EXPECT_TRUE(
        EnviaFicheroImpresora(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), ruta, 1));
    EXPECT_EQ(trabajos("t"), QList<QByteArray>({ "ticket\r\n"_b }));
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

TEST_F(Envio, WrittenFileSendsItsPayload)
{
    const QString pulso = fichero("\"\x1bp\x00\x19\xfa\"\r\n"_b);
    EXPECT_TRUE(EnviaFicheroEscrito(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), pulso));
    const QString vacio = fichero("\"\"\r\n"_b);
    EXPECT_TRUE(EnviaFicheroEscrito(QStringLiteral("Tickets"), QStringLiteral("Orbanza"), vacio));
    EXPECT_EQ(trabajos("t"), QList<QByteArray>({ "\x1bp\x00\x19\xfa"_b, QByteArray() }));
    EXPECT_FALSE(QFileInfo::exists(pulso));
}

// The paged copy, byte for byte, under the switches that shape it.
TEST(Paginado, CopiesAreShapedByTheSwitches)
{
    const QByteArray T = "\x1b!\x02"_b; // the size sequence for 2
    auto lineas = [&](int n, int margen = 0) {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += QByteArray(margen, ' ') + T + "L" + QByteArray::number(i) + "\r\n";
        return b;
    };
    auto fichero = [](int n) {
        QByteArray b;
        for (int i = 1; i <= n; ++i)
            b += "L" + QByteArray::number(i) + "\r\n";
        return b;
    };
    const QByteArray inicio = "\x1b@\x1b"
                              "c0\x04"_b;
    const QByteArray salto = "\x0c"_b + QByteArray("\r\n").repeated(5);
    struct Caso
    {
        const char *nombre;
        Paginado p;
        int lineas;
        QByteArray esperado;
    };
    Paginado plano;
    plano.tamano = T;
    Paginado margen = plano;
    margen.nMargenIzq = 3;
    Paginado paginas = plano;
    paginas.nImpLineas = 10;
    paginas.nCabecera = 2;
    Paginado unaPorPagina = plano;
    unaPorPagina.nImpLineas = 2;
    unaPorPagina.nCabecera = 2;
    Paginado laser = paginas;
    laser.lLaser = true;
    laser.lCaracLaser = true;
    Paginado slip = plano;
    slip.l5000 = true;
    Paginado slipTemporal = slip;
    slipTemporal.lLeeDeTemporal = true;
    const QByteArray cab = "\r\n\r\n"_b;
    const Caso casos[] = {
        { "no roll, no page length: only the lines", plano, 3, lineas(3) },
        { "a left margin", margen, 2, lineas(2, 3) },
        { "pages of 10 with 2 header lines", paginas, 17,
            inicio + cab + lineas(8) + salto + cab + QByteArray(lineas(16)).mid(lineas(8).size())
                + salto + cab + QByteArray(lineas(17)).mid(lineas(16).size()) + "\x0c"_b },
        { "header at the page length: one line a page", unaPorPagina, 2,
            inicio + cab + lineas(1) + salto + cab + QByteArray(lineas(2)).mid(lineas(1).size())
                + "\x0c"_b },
        { "laser: no opening or closing codes", laser, 1, cab + lineas(1) },
        { "roll and slip printer, a plain ticket", slip, 1,
            "\x1b"
            "c1\x01\x1b"
            "c0\x01"_b
                + lineas(1) + "\x0c"_b },
        { "roll and slip printer, a charged ticket", slipTemporal, 1,
            inicio + lineas(1)
                + "\x1b"
                  "c0\x01"_b },
        { "an empty file: the codes alone", paginas, 0, inicio + "\x0c"_b },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(DocumentoPaginado(fichero(c.lineas), c.p).toHex(' ').toStdString(),
            c.esperado.toHex(' ').toStdString())
            << c.nombre;

    // A lone CR ends a line, and a last line without CR LF gets one.
    EXPECT_EQ(DocumentoPaginado("A\rB\r\nC"_b, plano), T + "A\r\n" + T + "B\r\n" + T + "C\r\n");
}

TEST_F(Envio, PagedSendSpoolsOneDocumentPerCopy)
{
    ReiniciaPerfilImpresora();
    Param.l5000 = QStringLiteral("0");
    Param.lLaser = QStringLiteral("0");
    Param.lCaracLaser = QStringLiteral("0");
    Param.nCabecera = 0;
    Param.nMargenIzq = 0;
    const QString ruta = fichero("uno\r\ndos\r\n"_b);
    EXPECT_TRUE(EnviaFicheroPaginado(QStringLiteral("Cocina"), ruta, 2));
    EXPECT_EQ(trabajos("c"), QList<QByteArray>({ "uno\r\ndos\r\n"_b, "uno\r\ndos\r\n"_b }));
    EXPECT_FALSE(QFileInfo::exists(ruta));
}

// A job in memory is paged and spooled as its print file would be; a printer that does not
// open gets the notice and nothing.
TEST_F(Envio, PagedSendFromMemorySpoolsWhatTheFileWould)
{
    ReiniciaPerfilImpresora();
    Param.l5000 = QStringLiteral("0");
    Param.lLaser = QStringLiteral("0");
    Param.lCaracLaser = QStringLiteral("0");
    Param.nCabecera = 1;
    Param.nMargenIzq = 2;
    Perfil.nImpLineas = 2;
    const QByteArray datos = "uno\r\ndos\r\ntres\r\n"_b;
    EXPECT_TRUE(EnviaFicheroPaginado(QStringLiteral("Cocina"), fichero(datos), 2));
    EXPECT_TRUE(EnviaDatosPaginado(QStringLiteral("Tickets"), datos, 2));
    ASSERT_EQ(trabajos("t").size(), 2);
    EXPECT_EQ(trabajos("t"), trabajos("c"));
    EXPECT_NE(trabajos("t").at(0), datos);
    EXPECT_TRUE(avisos.isEmpty());

    EXPECT_FALSE(EnviaDatosPaginado(QStringLiteral("Apagada"), datos, 1));
    EXPECT_EQ(avisos, QStringList({ QStringLiteral("Error: Impresora no disponible...") }));
    ReiniciaPerfilImpresora();
    Param.nCabecera = 0;
    Param.nMargenIzq = 0;
}

// A TCP receipt printer on this machine: the job reaches it; switched off, it is not sent.
TEST_F(Envio, ATcpPrinterTakesTheJob)
{
    QTcpServer impresora;
    ASSERT_TRUE(impresora.listen(QHostAddress::LocalHost, 0));
    RawPrinter::shared().configure({ { QStringLiteral("Barra"),
        QStringLiteral("tcp://127.0.0.1:%1").arg(impresora.serverPort()) } });
    QByteArray recibido;
    QObject::connect(&impresora, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = impresora.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [&, s] { recibido += s->readAll(); });
    });
    const QString ruta = fichero("\x1b@caf\x82\r\n"_b);
    EXPECT_TRUE(EnviaFicheroImpresora(QStringLiteral("Barra"), QStringLiteral("Orbanza"), ruta, 1));
    for (int i = 0; i < 50 && recibido.size() < 8; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(recibido, "\x1b@caf\x82\r\n"_b);

    const test::PuertoCerrado apagada;
    RawPrinter::shared().configure({ { QStringLiteral("Barra"),
        QStringLiteral("tcp://127.0.0.1:%1").arg(apagada.puerto()) } });
    const QString otra = fichero("x\r\n"_b);
    EXPECT_FALSE(
        EnviaFicheroImpresora(QStringLiteral("Barra"), QStringLiteral("Orbanza"), otra, 1));
    EXPECT_TRUE(QFileInfo::exists(otra));
}

// The check before a bill: a department without a ticket printer, and a printer that comes up
// after three retries.
class Comprobacion : public test::DbTest
{
};

TEST_P(Comprobacion, TicketPrinterDefinedAndReady)
{
    QTemporaryDir carpeta;
    sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1) "
                       "VALUES (1, 'Restaurante', NULL), (2, 'Bar', 'Caja;LPT1');"));
    QStringList vistos;
    int preguntas = 0;
    Modal::script([&](QDialog &d) {
        if (d.objectName() == u"MsgBox" || d.objectName() == u"frmAviso") {
            vistos << test::textoDialogo(d);
            d.reject();
            return;
        }
        vistos << d.windowTitle();
        // The third answer comes with the printer switched on.
        if (++preguntas == 3)
            RawPrinter::shared().configure(
                { { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.path() } });
        RespuestaMensaje = -1;
        d.accept();
    });
    RawPrinter::shared().configure({});
    EXPECT_FALSE(printing::CompruebaImpresora(1));
    EXPECT_EQ(vistos,
        QStringList(
            { QStringLiteral("Error de Impresión: Impresora no Definida en el Departamento") }));

    vistos.clear();
    EXPECT_TRUE(printing::CompruebaImpresora(2));
    EXPECT_EQ(preguntas, 3);
    EXPECT_EQ(vistos.count(QStringLiteral("Error: Impresora no disponible...")), 3);
    EXPECT_EQ(vistos.count(QStringLiteral("Error de impresión")), 3);
    Modal::script({});
    RawPrinter::shared().configure({});
}

KUZ_INSTANTIATE_DB_TEST(Comprobacion);

} // namespace
