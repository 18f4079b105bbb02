// The registration sheet read back from spool printers byte for byte: continuous and paged
// profiles, the printer the switches choose, the toggles that stop it, the test preview and a
// refused printer.
#include "customers/AbonadosFixture.h"

#include "customers/HojaProteccionDatos.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "support/Impresion.h"
#include "support/ProgramaAnota.h"
#include "support/PuertoCerrado.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::customers;
using kuz::test::t;
using platform::RawPrinter;

namespace {

// The six data lines in CP1252 and the empty one: what every sheet starts with.
const QByteArray kDatos = "DNI       : 00000023T\r\n"
                          "Nombre    : Jos\xe9\r\n"
                          "Apellidos : O'Neill; P\xe9rez\r\n"
                          "Email     : jose@example.com\r\n"
                          "Telf      : 699000111\r\n"
                          "Fecha Nac.: 28/02/1990\r\n"
                          "\r\n";
// The text file's two lines, each after the demo profile's size 1 (ESC ! 1).
const QByteArray kTexto = "\x1b!\x01Sus datos se tratan seg\xfan la ley.\r\n"
                          "\x1b!\x01"
                          "Firma: ____  (10 \x80)\r\n";
const QByteArray kCorte = QByteArray("\x1dVB\0", 4) + "\r\n";

class HojaAbonado : public test::AbonadosTest
{
protected:
    void SetUp() override
    {
        AbonadosTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        puerto = apagada.puerto();
        rutas();
        QFile f(carpeta.filePath(QStringLiteral("proteccion.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Sus datos se tratan seg\xfan la ley.\r\nFirma: ____  (10 \x80)\n");
        f.close();
        Param.lRutaRegistroEntrada = f.fileName();
        Param.lCorteManual = QStringLiteral("0");
        for (QString *p : { &Param.lTest, &Param.l5000, &Param.lSertolu, &Param.lImpDptoAll,
                 &Param.lImpresoraPred })
            *p = QStringLiteral("0");
        Param.lDpto2Impresoras = 0;
        Param.nCodDpto = 2;
        nPideFactura = 0;
        printing::ReiniciaPerfilImpresora();
        // The department's second printer for the sales screen's toggle is a printer of its own.
        sql(QStringLiteral("UPDATE Departamentos SET Impresora2Dpto = 'Impresora Postres' WHERE "
                           "IdDepartamento = 1;"));
    }
    void TearDown() override
    {
        RawPrinter::shared().configure({});
        nPideFactura = 0;
        printing::ReiniciaPerfilImpresora();
        AbonadosTest::TearDown();
    }
    // Every printer spools under the folder; `apagado` refuses its jobs.
    void rutas(const QString &apagado = {})
    {
        std::vector<std::pair<QString, QString>> l {
            { QStringLiteral("*"),
                QStringLiteral("spool:") + carpeta.filePath(QStringLiteral("cola")) },
            { QStringLiteral("Predeterminada"), QStringLiteral("Impresora Caja") },
        };
        if (!apagado.isEmpty())
            l.push_back({ apagado, QStringLiteral("tcp://127.0.0.1:%1").arg(puerto) });
        RawPrinter::shared().configure(l);
    }
    static HojaProteccionDatos hoja()
    {
        HojaProteccionDatos h;
        h.dni = QStringLiteral("00000023T");
        h.nombre = QStringLiteral("José");
        h.apellidos = QStringLiteral("O'Neill; Pérez");
        h.email = QStringLiteral("jose@example.com");
        h.movil = QStringLiteral("699000111");
        h.nacimiento = QDate(1990, 2, 28);
        h.departamento = 1;
        return h;
    }
    // "printer: job" for every job spooled, by printer.
    QStringList impresos()
    {
        QStringList out;
        const QDir cola(carpeta.filePath(QStringLiteral("cola")));
        for (const QString &p : cola.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            for (const QByteArray &j : test::trabajosEnCola(cola.filePath(p)))
                out << p + QStringLiteral(": ")
                        + QString::fromLatin1(j.toPercentEncoding(" :;'@_()"));
        return out;
    }
    static QString cola(const QString &impresora, const QByteArray &job)
    {
        return impresora + QStringLiteral(": ")
            + QString::fromLatin1(job.toPercentEncoding(" :;'@_()"));
    }

    QTemporaryDir carpeta;
    test::PuertoCerrado apagada;
    quint16 puerto = 0;
};

// The printer by the first switch that applies, and the footer by the profile's page length and
// l5000: continuous paper ends with an empty line and the cut; a page length alone with the last
// text line, sent page by page.
TEST_P(HojaAbonado, TheSheetGoesToThePrinterTheSwitchesChooseInItsProfilesForm)
{
    struct Caso
    {
        const char *nombre;
        std::function<void(HojaProteccionDatos &)> prepara;
        const char *impresora;
        int lineas = 0;
        bool l5000 = false;
        const char *aviso = ""; // the profile's load is asked in the sales screen's department
    };
    const std::vector<Caso> casos = {
        { "continuous", [](HojaProteccionDatos &) {}, "Impresora Tickets" },
        { "paged", [](HojaProteccionDatos &) {}, "Impresora Tickets", 40 },
        { "paged l5000", [](HojaProteccionDatos &) {}, "Impresora Tickets", 40, true },
        { "invoice under lSertolu",
            [](HojaProteccionDatos &) {
                Param.lSertolu = QStringLiteral("1");
                nPideFactura = 1;
            },
            "Impresora Sala" },
        { "charge's second printer", [](HojaProteccionDatos &h) { h.segundaImpresoraCobro = true; },
            "Impresora Sala" },
        { "terminal's department",
            [](HojaProteccionDatos &) { Param.lImpDptoAll = QStringLiteral("1"); },
            "Impresora Barra", 0, false,
            "Error: La Impresora Impresora Barra del Departamento 1 no está definida..." },
        { "default printer",
            [](HojaProteccionDatos &) { Param.lImpresoraPred = QStringLiteral("1"); },
            "Impresora Caja" },
        { "two printers, toggle up", [](HojaProteccionDatos &) { Param.lDpto2Impresoras = 1; },
            "Impresora Tickets" },
        { "two printers, toggle down",
            [](HojaProteccionDatos &h) {
                Param.lDpto2Impresoras = 1;
                h.segundaImpresoraVentas = true;
            },
            "Impresora Postres" },
        { "toggle down, one printer",
            [](HojaProteccionDatos &h) { h.segundaImpresoraVentas = true; }, "Impresora Tickets" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QDir(carpeta.filePath(QStringLiteral("cola"))).removeRecursively();
        const TerminalParams antes = Param;
        sql(QStringLiteral("UPDATE Impresoras SET Lineas = %1").arg(c.lineas));
        Param.l5000 = QLatin1String(c.l5000 ? "1" : "0");
        dialogos.clear();
        HojaProteccionDatos h = hoja();
        c.prepara(h);
        ASSERT_TRUE(ImprimeHojaProteccionDatos(h).ok());
        QByteArray fichero = kDatos + kTexto;
        if (c.lineas == 0 || c.l5000)
            fichero += "\r\n";
        if (c.lineas == 0)
            fichero += kCorte;
        const QByteArray job = c.lineas == 0
            ? fichero
            : printing::DocumentoPaginado(fichero, printing::PaginadoActual());
        EXPECT_EQ(t(impresos().join(u'\n')), t(cola(QString::fromLatin1(c.impresora), job)));
        EXPECT_EQ(t(dialogos.join(u'|')), c.aviso);
        Param = antes;
        nPideFactura = 0;
    }
}

// Nothing is sent, and nothing asked, with the no-printing toggle down, without the text file,
// or without a printer; the test mode's preview gets the sheet all the same.
TEST_P(HojaAbonado, NothingIsSentWithoutTextPrinterOrPrintingAndThePreviewSeesTheSheet)
{
    const QString anota = carpeta.filePath(QStringLiteral("editor.txt"));
    test::writeIni(
        QStringLiteral("[Programas]\r\nEditor=%1\r\n").arg(test::programaQueAnota(anota)).toUtf8());
    Param.lTest = QStringLiteral("1");
    HojaProteccionDatos h = hoja();
    h.sinImpresion = true;
    ASSERT_TRUE(ImprimeHojaProteccionDatos(h).ok());
    const QStringList visto = test::anotado(anota);
    ASSERT_GE(visto.size(), 2);
    EXPECT_EQ(t(visto[1]), "DNI       : 00000023T");

    Param.lTest = QStringLiteral("0");
    h.sinImpresion = false;
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = '' WHERE IdDepartamento = 1;"));
    ASSERT_TRUE(ImprimeHojaProteccionDatos(h).ok());
    sql(QStringLiteral("UPDATE Departamentos SET Impresora1 = 'Impresora Tickets' WHERE "
                       "IdDepartamento = 1;"));
    Param.lRutaRegistroEntrada = carpeta.filePath(QStringLiteral("no-esta.txt"));
    ASSERT_TRUE(ImprimeHojaProteccionDatos(h).ok());
    EXPECT_TRUE(impresos().isEmpty()) << t(impresos().join(u'\n'));
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'|'));

    // An empty text file prints the data and the footer.
    QFile vacio(carpeta.filePath(QStringLiteral("vacio.txt")));
    ASSERT_TRUE(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    Param.lRutaRegistroEntrada = vacio.fileName();
    ASSERT_TRUE(ImprimeHojaProteccionDatos(h).ok());
    EXPECT_EQ(t(impresos().join(u'\n')),
        t(cola(QStringLiteral("Impresora Tickets"), kDatos + "\r\n" + kCorte)));
}

// From the charging window: the new subscriber saved, Yes to the sheet, the printer refuses and
// the retry is answered Aceptar, then Cancelar: nothing printed, the subscriber saved and the
// dialog still open for the choice.
TEST_P(HojaAbonado, ARefusedSheetLeavesTheSubscriberSavedAndTheDialogOpen)
{
    rutas(QStringLiteral("Impresora Tickets"));
    respuestas = { true, true, true, false };
    bool abierto = false;
    enAbonados = [&](frmAbonados &f) {
        f.b_Alta->setValue(true);
        f.txtNombre->setText(QStringLiteral("José"));
        f.txtApellidos->setText(QStringLiteral("O'Neill; Pérez"));
        f.txtemail->setText(QStringLiteral("jose@example.com"));
        f.txtmovil->setText(QStringLiteral("699000111"));
        f.txtDni->setText(QStringLiteral("00000023T"));
        f.txtFechaNac->setDate(QDate(1990, 2, 28));
        f.bAceptar2->press();
        abierto = f.isVisible();
        f.bCancelar2->press();
    };
    charging::frmCob2 cobro;
    cobro.contexto.departamento = 1;
    abreDesdeCobro(cobro);
    EXPECT_TRUE(abierto);
    EXPECT_EQ(t(dialogos.join(u'\n')),
        "Consulta de Abonados: ¿Desea imprimir la hoja de registro(Protección de datos)?\n"
            + t(test::kNoDisponible) + "\n" + t(test::kReintentar) + "\n" + t(test::kNoDisponible)
            + "\n" + t(test::kReintentar));
    EXPECT_TRUE(impresos().isEmpty());
    EXPECT_EQ(t(filas({ "SELECT Nombre, FK_IDOFERTA FROM Abonados a JOIN TiposOferta_Abonados t "
                        "ON t.FK_IDABONADO = a.IdAbonado WHERE a.IdAbonado = 1002" })
                      .join(u',')),
        "José|1");
}

KUZ_INSTANTIATE_DB_TEST(HojaAbonado);

} // namespace
