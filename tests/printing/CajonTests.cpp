// The cash drawer of a department: its three roads (serial port, ticket or diversion printer,
// page-printer department) on spool folders and a pseudo-terminal pair.
#include "printing/Cajon.h"

#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;

namespace {

// The pulse the terminal loaded at start-up, and the one the departments store.
const QString kPulsoArranque = QStringLiteral("27 112 48 55 121");
const QByteArray kBytesArranque("\x1b\x70\x30\x37\x79", 5);
const QByteArray kBytesDpto("\x1b\x70\x00\x19\xfa", 5);

const QString kSinImpresora = QStringLiteral(
    "Error en la apertura de cajón: La Impresora de tiquets para este departamento aún no está "
    "definida...");

QStringList ficherosKuz()
{
    return QDir(QDir::tempPath()).entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files);
}

// Departments for each road, two payment methods each (2 keeps the drawer shut), printers
// "Caja", "Desvio" and the default printer "Pred" spooled into a temporary folder.
class Cajon : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_TRUE(temporal.isValid());
        // Print files of this test only, so that what stays behind can be counted.
        tmpAnterior = qgetenv("TMPDIR");
        qputenv("TMPDIR", temporal.path().toLocal8Bit());
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, Impresora1, TieneImpLaser, "
            "DesvioImpCajon, ImpresoraDesvioCajon, SecuenciaCajon, PuertoCajon) VALUES "
            "(1, 'Restaurante', 'Caja;LPT1', 0, 0, 'Desvio;COM2', '27 112 0 25 250', 3), "
            "(2, 'Bar', 'Caja;LPT1', 0, 1, 'Desvio;COM2', NULL, NULL), "
            "(3, 'Salón', 'Caja;LPT1', 1, 0, 'Desvio;COM2', '27 112 0 25 250', 3), "
            "(4, 'Terraza', 'Caja;LPT1', 1, 1, NULL, '27 112 0 25 250', NULL), "
            "(5, 'Eventos', 'Caja;LPT1', 1, 1, 'Desvio', NULL, NULL), "
            "(6, 'Barra', NULL, 0, 0, NULL, NULL, NULL), "
            "(7, 'Piscina', 'Caja;LPT1', 1, 1, '', '', NULL), "
            "(8, 'Cafetería', 'Caja;LPT1', 0, 1, NULL, NULL, NULL), "
            "(9, 'Apagada', 'Apagada;LPT1', 0, 0, NULL, NULL, NULL);"));
        for (int d = 1; d <= 9; ++d)
            sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                               "Descripcion, NoAbrirCajonManual) VALUES (%1, 1, 'Efectivo', 0), "
                               "(%1, 2, 'Tarjeta', 1);")
                    .arg(d));
        RawPrinter::shared().configure({
            { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.filePath("caja") },
            { QStringLiteral("Desvio"), QStringLiteral("spool:") + carpeta.filePath("desvio") },
            { QStringLiteral("Pred"), QStringLiteral("spool:") + carpeta.filePath("pred") },
            { QStringLiteral("Predeterminada"), QStringLiteral("Pred") },
        });
        cCajon = kPulsoArranque;
        Param.lVisor = QStringLiteral("0");
        Param.lImpresoraPred = QStringLiteral("0");
        Param.lLaser = QStringLiteral("x");
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"MsgBox" || d.objectName() == u"frmAviso") {
                avisos << test::textoDialogo(d);
                d.reject();
            } else {
                avisos << QStringLiteral("¿") + d.windowTitle();
                RespuestaMensaje = respuesta ? respuesta() : 0;
                if (RespuestaMensaje == -1)
                    d.accept();
                else
                    d.reject();
            }
        });
    }
    void TearDown() override
    {
        Modal::script({});
        RawPrinter::shared().configure({});
        if (tmpAnterior.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmpAnterior);
        test::DbTest::TearDown();
    }

    // The jobs each printer took, by folder.
    QList<QByteArray> trabajos(const char *sub)
    {
        return test::trabajosEnCola(carpeta.filePath(QLatin1String(sub)));
    }

    QTemporaryDir carpeta;
    QTemporaryDir temporal;
    QByteArray tmpAnterior;
    QStringList avisos;
    std::function<int()> respuesta;
};

// Every printer road: who asks, the payment method, the default-printer switch, and where the
// pulse went (or the notice instead). The page-printer road consults neither the default
// printer nor, without a diversion, anything at all.
TEST_P(Cajon, PrinterRoadsSendThePulseWhereTheDepartmentSays)
{
    struct Caso
    {
        const char *nombre;
        LlamadorCajon llamador;
        int dpto;
        int forma;
        const char *pred;
        const char *destino; // "" nowhere
        const char *laser;
        bool sinImpresora;
    } casos[] = {
        { "cobro, forma que no abre", LlamadorCajon::Cobro, 1, 2, "0", "", "0", false },
        { "otro llamador, forma que no abre", LlamadorCajon::Otro, 1, 2, "0", "", "0", false },
        { "cobro, efectivo", LlamadorCajon::Cobro, 1, 1, "0", "caja", "0", false },
        { "ventas nunca mira la forma", LlamadorCajon::PantallaVentas, 1, 2, "0", "caja", "0",
            false },
        { "ventas, botón del cajón", LlamadorCajon::PantallaVentas, 1, 0, "0", "caja", "0", false },
        { "desvío del cajón", LlamadorCajon::Cobro, 2, 1, "0", "desvio", "0", false },
        { "impresora predeterminada", LlamadorCajon::Cobro, 1, 1, "1", "pred", "0", false },
        { "desvío y predeterminada", LlamadorCajon::Cobro, 2, 1, "1", "pred", "0", false },
        { "láser sin desvío", LlamadorCajon::PantallaVentas, 3, 0, "0", "", "1", false },
        { "láser, secuencia sin impresora de desvío", LlamadorCajon::Cobro, 4, 1, "0", "caja", "1",
            false },
        { "láser con desvío, la predeterminada no cuenta", LlamadorCajon::Cobro, 5, 1, "1",
            "desvio", "1", false },
        { "láser con desvío, forma que no abre", LlamadorCajon::Cobro, 5, 2, "0", "", "1", false },
        { "láser, ventas con forma que no abre", LlamadorCajon::PantallaVentas, 5, 2, "0", "desvio",
            "1", false },
        { "sin impresora de tiquets", LlamadorCajon::Cobro, 6, 1, "0", "", "0", true },
        { "desvío vacío", LlamadorCajon::Cobro, 8, 1, "0", "", "0", true },
        { "láser sin secuencia ni desvío", LlamadorCajon::Cobro, 7, 1, "0", "", "1", true },
        { "departamento que no existe", LlamadorCajon::PantallaVentas, 99, 0, "0", "", "", true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta.path()).removeRecursively();
        QDir().mkpath(carpeta.path());
        avisos.clear();
        Param.lImpresoraPred = QString::fromLatin1(c.pred);
        Param.lLaser = QStringLiteral("x");
        EXPECT_TRUE(AbreCajonDpto(c.llamador, c.dpto, c.forma).ok());

        for (const char *sub : { "caja", "desvio", "pred" }) {
            const bool aqui = qstrcmp(sub, c.destino) == 0;
            EXPECT_EQ(
                trabajos(sub), aqui ? QList<QByteArray> { kBytesArranque } : QList<QByteArray>())
                << sub;
        }
        EXPECT_EQ(avisos, c.sinImpresora ? QStringList { kSinImpresora } : QStringList());
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.laser));
        EXPECT_EQ(cCajon, kPulsoArranque); // the printer roads send the start-up pulse as it is
        EXPECT_TRUE(ficherosKuz().isEmpty()); // a pulse that went leaves no file
    }
}

// The serial road writes the department's pulse over the port its row names, whatever the
// payment method, and that pulse stays the terminal's: a later printer opening sends it.
TEST_P(Cajon, SerialRoadWritesTheDepartmentPulseToItsPort)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n3=" + pty.esclavo().toLocal8Bit() + "\r\n");
    Param.lVisor = QStringLiteral("1");

    const Status s = AbreCajonDpto(LlamadorCajon::Cobro, 1, 2);
    ASSERT_TRUE(s.ok()) << s.error().toStdString();
    EXPECT_EQ(pty.lee(), kBytesDpto);
    EXPECT_EQ(cCajon, QStringLiteral("27 112 0 25 250"));
    EXPECT_EQ(Param.lLaser, QStringLiteral("0"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // A page-printer department takes the serial road too: the flag only chooses among printers.
    EXPECT_TRUE(AbreCajonDpto(LlamadorCajon::PantallaVentas, 3, 0).ok());
    EXPECT_EQ(pty.lee(), kBytesDpto);
    EXPECT_EQ(Param.lLaser, QStringLiteral("1"));

    Param.lVisor = QStringLiteral("0");
    EXPECT_TRUE(AbreCajonDpto(LlamadorCajon::PantallaVentas, 1, 0).ok());
    EXPECT_EQ(trabajos("caja"), QList<QByteArray> { kBytesDpto });
    EXPECT_TRUE(pty.lee().isEmpty());
}

// What keeps the serial drawer shut: no pulse (quietly), a port that is Null, no number, not
// mapped or not there, and a pulse that does not decode. The person is told, the caller gets
// the failure, nothing reaches the port and the sale goes on.
TEST_P(Cajon, SerialRoadFailuresLeaveTheDrawerShutWithANotice)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n3=" + pty.esclavo().toLocal8Bit()
        + "\r\n5=/dev/kuz-no-existe\r\n");
    Param.lVisor = QStringLiteral("1");
    const QString puerto
        = QStringLiteral("Error en la apertura de cajón: No se puede abrir el puerto del cajón ");
    struct Caso
    {
        const char *secuencia; // nullptr: Null
        const char *puerto; // nullptr: Null
        bool ok;
        QString aviso;
        const char *cajon; // cCajon afterwards
    } casos[] = {
        { nullptr, "3", true, QString(), "27 112 48 55 121" },
        { "27 112 0 25 250", nullptr, false, puerto, "27 112 0 25 250" },
        { "27 112 0 25 250", "0", false, puerto + QStringLiteral("0"), "27 112 0 25 250" },
        { "27 112 0 25 250", "-1", false, puerto + QStringLiteral("-1"), "27 112 0 25 250" },
        { "27 112 0 25 250", "4", false, puerto + QStringLiteral("4"), "27 112 0 25 250" },
        { "27 112 0 25 250", "5", false, puerto + QStringLiteral("5"), "27 112 0 25 250" },
        { "27  112 0", "3", false,
            QStringLiteral(
                "Error en la apertura de cajón: Código no válido en la secuencia «27  112 0»"),
            "27  112 0" },
        { "27 112 256", "3", false,
            QStringLiteral(
                "Error en la apertura de cajón: Código no válido en la secuencia «27 112 256»"),
            "27 112 256" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.secuencia ? c.secuencia : "Null");
        SCOPED_TRACE(c.puerto ? c.puerto : "Null");
        avisos.clear();
        cCajon = kPulsoArranque;
        auto valor = [](const char *v, bool texto) {
            return !v   ? QStringLiteral("NULL")
                : texto ? QStringLiteral("'%1'").arg(QString::fromUtf8(v))
                        : QString::fromUtf8(v);
        };
        sql(QStringLiteral("UPDATE Departamentos SET SecuenciaCajon = %1, PuertoCajon = %2 "
                           "WHERE IdDepartamento = 1;")
                .arg(valor(c.secuencia, true), valor(c.puerto, false)));

        const Status s = AbreCajonDpto(LlamadorCajon::PantallaVentas, 1, 0);
        EXPECT_EQ(s.ok(), c.ok) << s.error().toStdString();
        EXPECT_EQ(avisos, c.aviso.isEmpty() ? QStringList() : QStringList { c.aviso });
        EXPECT_EQ(cCajon, QString::fromUtf8(c.cajon));
        EXPECT_TRUE(pty.lee(100).isEmpty());
    }
    EXPECT_TRUE(trabajos("caja").isEmpty());
}

// A printer-road pulse that does not decode is told the same way and nothing is sent.
TEST_P(Cajon, UndecodablePulseOnThePrinterRoadSendsNothing)
{
    cCajon = QStringLiteral("27 p 0");
    EXPECT_FALSE(AbreCajonDpto(LlamadorCajon::PantallaVentas, 1, 0).ok());
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral(
            "Error en la apertura de cajón: Código no válido en la secuencia «27 p 0»") });
    EXPECT_TRUE(trabajos("caja").isEmpty());
}

// A printer that is not there: the sender's notice, then the retry question. A retry that
// finds the printer back sends the pulse and the file goes; Cancelar leaves the file, holding
// the quoted pulse, in the temporary folder.
TEST_P(Cajon, RetryQuestionSendsAgainOrLeavesThePulseFile)
{
    const QString noDisponible = QStringLiteral("Error: Impresora no disponible...");
    const QString pregunta = QStringLiteral("¿Error de apertura de cajón");

    respuesta = [this] {
        RawPrinter::shared().configure({ { QStringLiteral("Apagada"),
            QStringLiteral("spool:") + carpeta.filePath("apagada") } });
        return -1;
    };
    EXPECT_TRUE(AbreCajonDpto(LlamadorCajon::Cobro, 9, 1).ok());
    EXPECT_EQ(avisos, QStringList({ noDisponible, pregunta }));
    EXPECT_EQ(trabajos("apagada"), QList<QByteArray> { kBytesArranque });
    EXPECT_TRUE(ficherosKuz().isEmpty());

    RawPrinter::shared().configure({});
    avisos.clear();
    int preguntas = 0;
    respuesta = [&] { return ++preguntas == 1 ? -1 : 0; };
    EXPECT_TRUE(AbreCajonDpto(LlamadorCajon::Cobro, 9, 1).ok());
    EXPECT_EQ(avisos, QStringList({ noDisponible, pregunta, noDisponible, pregunta }));
    const QStringList quedan = ficherosKuz();
    ASSERT_EQ(quedan.size(), 1) << quedan.join(u' ').toStdString();
    QFile f(temporal.filePath(quedan.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), '"' + kBytesArranque + "\"\r\n");
}

KUZ_INSTANTIATE_DB_TEST(Cajon);

} // namespace
