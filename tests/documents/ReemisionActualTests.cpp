// The history's reprint in today's layout through its routine: which document a request names,
// the PDF the spool printer writes (read back with poppler), and the failure path.
#include "documents/ReemisionActual.h"

#include "documents/FrmAnalisis.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"

#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/page/ImpresionPagina.h"
#include "support/DbFixture.h"
#include "support/ImprimeTexto.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::documents;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace reemisionactual {

// Ticket 1524 of department 2 (21 %, its own cash method "Caja dos") on 31 March, the same
// number in department 1 on 30 March, delivery note 77 of department 1; both departments print
// to one spool printer.
class ReemisionActualTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        // Saved before any early return: TearDown restores them whatever SetUp reached.
        m_param = Param;
        // The notice hook is shared by the whole process. The one set below captures this fixture,
        // so the saved one must be put back in TearDown.
        m_aviso = enlacesTerminal().aviso;
        DbTest::SetUp();
        if (IsSkipped())
            return;
        // Notices are kept as "title: text", although the hook receives the text first. The boxes
        // of the test mode don't come this way; that test collects them through Modal::script.
        enlacesTerminal().aviso = [this](const QString &m, const QString &t, const QString &) {
            avisos << t + QStringLiteral(": ") + m;
        };
        ASSERT_TRUE(m_spool.isValid());
        // The tables name the device 'Laser;LPT1', and the part before the semicolon is the name
        // configured here. Its jobs become files under the temporary folder.
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("Laser"), QStringLiteral("spool:") + m_spool.path() } });
        // Both departments have a payment method with code 1, but under different names, and their
        // rates differ. The printed name and rate therefore tell which department the routine read
        // them from.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, IdCodIVA, IVA, Moneda, Impresora1) VALUES "
            "(1, 1, 10, 'EUR', 'Laser;LPT1'), (2, 1, 21, 'EUR', 'Laser;LPT1');"
            "INSERT INTO Impresoras (IdCodigoImpresora, Impresora, Copias, Lineas) VALUES "
            "(1, 'Laser;LPT1', 1, 0), (2, 'Laser;LPT1', 1, 0);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (2, 1, 'Caja dos', 0)"));
        // The price includes the tax and the last figure is the net: 20.00 at 21 % is 24.20 here,
        // and 10.00 at 10 % is 11.00 for department 1. Each document has its own description, by
        // which the PDF is recognised.
        fila(2, 1524, 0, QDate(2026, 3, 31), QStringLiteral("Chuleton"), QStringLiteral("24.20"),
            QStringLiteral("20.00"));
        fila(1, 1524, 0, QDate(2026, 3, 30), QStringLiteral("Menu del dia"),
            QStringLiteral("11.00"), QStringLiteral("10.00"));
        fila(1, 0, 77, QStringLiteral("Bocadillo"), QStringLiteral("5.50"), QStringLiteral("5.00"));
        // Param is shared by the whole process, so what an earlier test left in it is overwritten.
        // A test then sets only what it is about, such as lAmpliaMesa or lRutaFicheroPie.
        for (QString *s : { &Param.lRutaImagenPieTicket, &Param.lRutaFicheroPie, &Param.lGracias,
                 &Param.lImpH5000, &Param.lAmpliaMesa, &Param.lImpresoraPred,
                 &Param.lImprimeLogoPieTicket, &Param.lOrdenarArticulosTicketxOrden,
                 &Param.lOrdenaArticulosxFamiliaOrden, &Param.lInviCoste, &Param.lBotonInvi,
                 &Param.lNoImprimirPrecio0, &Param.lTIncluido, &Param.lInvitacionSinIva,
                 &Param.lWostrin, &Param.lTavon, &Param.lAlemán, &Param.lFirmaPreticket,
                 &Param.lFenko, &Param.lTicketconTips, &Param.lLaser,
                 &Param.lImprimeLogoPiecomoImagen, &Param.l5000, &Param.lBandejaImpresion })
            *s = QStringLiteral("0");
        Param.nCodDpto = 1; // the sales screen's department
        Param.lTamañoLetraLaser = QStringLiteral("9");
        Param.PreFacturaTexto = QStringLiteral("0");
        Param.lActivadoConexionTicketBAI = 0;
        Param.cImpuesto = QStringLiteral("IVA ");
        lIdiomaActual = 1;
    }
    void TearDown() override
    {
        // The printer lets go of the spool folder first, since the folder is deleted with the
        // fixture. The page state and the printer profile are globals as well, and a later test
        // would otherwise start from this one's.
        platform::RawPrinter::shared().configure({});
        printing::ReiniciaImpresionPagina();
        printing::Perfil = printing::PerfilImpresora();
        enlacesTerminal().aviso = m_aviso;
        Param = m_param;
        DbTest::TearDown();
    }

    void fila(int dpto, int ticket, int albaran, const QDate &fecha, const QString &desc,
        const QString &precio, const QString &neto)
    {
        // One line of one unit at table 12, paid with Fp0 = 1, the code that is "Efectivo" in
        // department 1 and "Caja dos" in department 2. A document has either a ticket number or a
        // delivery note number, the other being 0. "Desc" is quoted because DESC is an SQL
        // keyword.
        auto r = db().exec(
            QStringLiteral(
                "INSERT INTO TiraZ (Departamento, Mesa, Secuencia, Comensales, Camarero, "
                "Categoria, Codigo, \"Desc\", Unidades, Importe, N_Tiquet, Albaran, "
                "TicketInvitacion, FechaHotel, Fp0, Imp0, DtoClub, Fk_IdCliente) VALUES (?, '12', "
                "1, 2, 7, 1, 1, ?, 1, ?, ?, ?, 0, ?, 1, ?, 0, 0)"),
            { dpto, desc, precio, ticket, albaran, fecha, neto });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    void fila(int dpto, int ticket, int albaran, const QString &desc, const QString &precio,
        const QString &neto)
    {
        // The delivery note is dated 29 March, outside the dates that peticion() asks for, so
        // finding it shows that its number and department are enough.
        fila(dpto, ticket, albaran, QDate(2026, 3, 29), desc, precio, neto);
    }

    // There are two departments in a request: dpto is the one the window shows, empty for all of
    // them, and departamento the one the request brings itself, 0 for none. The dates are 31 March
    // in every request, which matters only when neither names a department.
    static PeticionReemision peticion(int numero, const QString &dpto,
        const QString &tipo = QStringLiteral("Tickets"), int departamento = 0)
    {
        PeticionReemision p;
        p.tiquet = numero;
        p.departamento = departamento;
        p.seleccion.cFecha = QDate(2026, 3, 31);
        p.seleccion.cFechaFin = QDate(2026, 3, 31);
        p.seleccion.cCodDpto = dpto;
        p.seleccion.CmbTipo = tipo;
        return p;
    }

    QStringList pdfs() const
    {
        QStringList out;
        // The folders below are searched too, so the tests don't depend on where in the spool the
        // printer puts its files. The directory iterator promises no order, hence the sort.
        QDirIterator it(
            m_spool.path(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next();
        out.sort();
        return out;
    }
    static QString ejecuta(const QString &programa, const QStringList &args)
    {
        QProcess p;
        p.start(programa, args);
        // A program that is missing, runs over 30 seconds or ends with an error gives a text in
        // angle brackets in place of its output. The caller's comparison then fails and its
        // message shows the reason.
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<%1 falló: %2>")
                .arg(programa, QString::fromLocal8Bit(p.readAllStandardError()));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    int filasError()
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))
            .value()
            .toInt();
    }

    QStringList avisos;
    // The folder and the PDFs in it are removed when the fixture is destroyed.
    QTemporaryDir m_spool;
    TerminalParams m_param;
    std::function<void(const QString &, const QString &, const QString &)> m_aviso;
};

// Which document a request names: the window's department, the request's (then shown in
// cCodDpto), a delivery note under "Albaranes", or with no department the ticket of the
// window's first date. A number that names nothing prints nothing and says nothing.
TEST_P(ReemisionActualTest, TheRequestNamesOneDocument)
{
    struct Caso
    {
        const char *nombre;
        PeticionReemision p;
        const char *linea; // the line printed; null: nothing printed
        // Empty when the window's department caption is to stay as it is; a value is the text to
        // show in it.
        std::optional<QString> cCodDpto;
        // The delivery note's number handed back by the routine, 0 for a ticket and also when
        // nothing was found.
        int albaran;
    };
    // Number 1524 exists in both departments, so the cases differ only in how one is chosen.
    // Department 1 gives "Menu del dia" although that ticket is of 30 March and the request says
    // 31 March; with no department the date decides, and only department 2's "Chuleton" is of that
    // day. The last case asks for 1524 as a delivery note, which it is not.
    const Caso casos[] = {
        { "the window's department", peticion(1524, "1"), "Menu del dia", {}, 0 },
        { "the request's department, shown", peticion(1524, "", "Tickets", 2), "Chuleton",
            QStringLiteral("2"), 0 },
        { "a delivery note", peticion(77, "1", "Albaranes"), "Bocadillo", {}, 77 },
        { "no department: the ticket of the first date", peticion(1524, ""), "Chuleton", {}, 0 },
        { "no such document", peticion(1599, "1"), nullptr, {}, 0 },
        { "no delivery note of that number", peticion(1524, "1", "Albaranes"), nullptr, {}, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The spool is emptied before each case, so the single PDF expected below can only be this
        // one's.
        for (const QString &f : pdfs())
            QFile::remove(f);
        const ResultadoReemision r = ReemiteTiquetNuevo(nullptr, c.p);
        // The routine doesn't touch a caption here; it hands the change back in cambios for the
        // caller to apply.
        EXPECT_EQ(r.cambios.cCodDpto, c.cCodDpto);
        EXPECT_EQ(r.albaran, c.albaran);
        const QStringList escritos = pdfs();
        if (!c.linea) {
            EXPECT_TRUE(escritos.isEmpty());
            continue;
        }
        ASSERT_EQ(escritos.size(), 1);
        // The option -layout keeps the words of a printed line together, and the final "-" sends
        // the text to standard output, which is what ejecuta() returns.
        const QString texto = ejecuta(QStringLiteral("pdftotext"),
            { QStringLiteral("-layout"), escritos[0], QStringLiteral("-") });
        EXPECT_TRUE(texto.contains(QString::fromLatin1(c.linea))) << texto.toStdString();
    }
    // Checked once after the loop, since neither list is cleared in it: one notice or error row
    // from any of the cases would be enough to fail.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(filasError(), 0);
}

// A department-2 ticket reprinted while the sales screen shows department 1: its own payment
// method and rate, on a real PDF whose page is rendered for a look.
TEST_P(ReemisionActualTest, AnotherDepartmentsDocumentPrintsItsOwnPayments)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) no está instalado";
    // With no department given, 31 March leads to department 2, while Param.nCodDpto still says 1.
    ReemiteTiquetNuevo(nullptr, peticion(1524, ""));
    const QStringList escritos = pdfs();
    ASSERT_EQ(escritos.size(), 1);
    const QString texto = ejecuta(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), escritos[0], QStringLiteral("-") });
    // Code 1 would read "Efectivo" if the method were looked up in the department of the sales
    // screen; the rate would likewise be 10 % and not 21 %.
    EXPECT_TRUE(texto.contains(QStringLiteral("Forma de Pago: Caja dos"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("IVA 21%"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TIQUET:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1524"))) << texto.toStdString();
    // The name carries the database engine, so the run on one doesn't overwrite the picture of the
    // other.
    const QString png = QStringLiteral("/tmp/tiquet_nuevo_%1")
                            .arg(isPostgres() ? QStringLiteral("pg") : QStringLiteral("sqlite"));
    // With -singlefile no page number is added, so the file is exactly png plus ".png". The tool
    // prints nothing when it succeeds, and a failure would come back from ejecuta() as text, so
    // the comparison with an empty string covers both.
    EXPECT_EQ(ejecuta(QStringLiteral("pdftoppm"),
                  { QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-png"),
                      QStringLiteral("-singlefile"), escritos[0], png }),
        QString());
    EXPECT_TRUE(QFile::exists(png + QStringLiteral(".png")));
}

// A footer file that cannot be read: no page reaches the printer, one error row names the
// reprinted number (not the terminal's last ticket), one notice names the document. The
// terminal's top lines and margin stay for the next paged receipt.
TEST_P(ReemisionActualTest, AFailureDropsThePageLogsAndTellsAndKeepsTheMargins)
{
    // The footer file is read only for a payment method that prints a footer, so the flag has to
    // be set for the missing file to matter.
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 1"));
    Param.lRutaFicheroPie = m_spool.filePath(QStringLiteral("no-existe.txt"));
    // Values unlike each other, so that a margin reset or mixed up with another on the way out
    // would be noticed.
    Param.nCabecera = 3;
    Param.nMargenIzq = 2;
    printing::nMargenSuperior = 1.5;
    printing::nMargenIzquierdo = 0.5;
    // A number that belongs to no document here, so the error row can have 1524 only from the
    // request.
    nTiquetActual = 4242;
    ReemiteTiquetNuevo(nullptr, peticion(1524, "2"));

    EXPECT_TRUE(pdfs().isEmpty()) << "the page dropped";
    ASSERT_EQ(filasError(), 1);
    auto fila
        = db().query(QStringLiteral("SELECT Ticket, Descripcion, Fecha FROM OperacionesErrores"));
    ASSERT_TRUE(fila.ok()) << fila.error().toStdString();
    EXPECT_EQ(fila->at(0).value(0).toInt(), 1524);
    EXPECT_TRUE(fila->at(0).value(1).toString().contains(QStringLiteral("no-existe.txt")));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("Tiquet 1524"))) << avisos[0].toStdString();

    // The margins live in three places: Param, the current paged output and the printing globals.
    // A reprint that ends in a failure must leave all of them as they were set above.
    EXPECT_EQ(Param.nCabecera, 3);
    EXPECT_EQ(Param.nMargenIzq, 2);
    EXPECT_EQ(printing::PaginadoActual().nCabecera, 3);
    EXPECT_EQ(printing::PaginadoActual().nMargenIzq, 2);
    EXPECT_EQ(printing::nMargenSuperior, 1.5);
    EXPECT_EQ(printing::nMargenIzquierdo, 0.5);

    // Once the file is there the same reprint prints, and the margins still stay.
    {
        // The braces close the file, and so flush it, before the reprint reads it. It lies in the
        // spool folder, but pdfs() counts only *.pdf.
        QFile f(Param.lRutaFicheroPie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Gracias\r\n");
    }
    ReemiteTiquetNuevo(nullptr, peticion(1524, "2"));
    EXPECT_EQ(pdfs().size(), 1);
    // Still the one row of the failed attempt; the reprint that worked adds none.
    EXPECT_EQ(filasError(), 1);
    EXPECT_EQ(printing::PaginadoActual().nCabecera, 3);
}

// The test mode's boxes, in their order: the device asked for and the one the job goes to, the
// logo's pair, the business date before the table line, and TicketBAI's identifier and URL; none
// for the table line or the block a document does not print, and none at all with lTest "0"; a
// failure's error before its notice.
TEST_P(ReemisionActualTest, TestModeShowsItsDiagnosticBoxes)
{
    const QString url = QStringLiteral("https://batuz.eus/qr?id=TBAI-B2-310326-12");
    // Only department 2 gets the identifier and the URL, so the delivery note of department 1 has
    // neither to show.
    auto r = db().exec(QStringLiteral("UPDATE TiraZ SET Huella_TBAI = ?, URL_QR_TBAI = ? WHERE "
                                      "Departamento = 2"),
        { QStringLiteral("TBAI-B2-310326-12"), url });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    Param.lActivadoConexionTicketBAI = 1;
    // The boxes that every printed document opens with; the cases add only what follows. The first
    // two are equal because the printer asked for is also the one used.
    const QStringList impresora { "KUZ: Laser", "KUZ: Laser", "KUZ: Voy a imprimir imagen logo",
        "KUZ: Ok imagen" };
    struct Caso
    {
        const char *nombre;
        const char *lTest;
        const char *lAmpliaMesa;
        PeticionReemision p;
        int pdfs;
        QStringList cajas;
    };
    // Both "1" and "2" turn the boxes on, and "0" still prints the PDF, only without them. The
    // date box goes with the table line: "31/03/2026" is there with lAmpliaMesa "0" and gone with
    // "1". A number that isn't found opens no box at all, not even the printer's.
    const Caso casos[] = {
        { "off", "0", "0", peticion(1524, "2"), 1, {} },
        { "a ticket", "1", "0", peticion(1524, "2"), 1,
            impresora
                + QStringList { "KUZ: 31/03/2026", "KUZ: Imprime Huella", "KUZ: TBAI-B2-310326-12",
                    "KUZ: Imprime URL_QR_TBAI", "KUZ: " + url } },
        { "no table line", "2", "1", peticion(1524, "2"), 1,
            impresora
                + QStringList { "KUZ: Imprime Huella", "KUZ: TBAI-B2-310326-12",
                    "KUZ: Imprime URL_QR_TBAI", "KUZ: " + url } },
        { "a delivery note", "1", "0", peticion(77, "1", "Albaranes"), 1,
            impresora + QStringList { "KUZ: 29/03/2026" } },
        { "no such document", "1", "0", peticion(1599, "1"), 0, {} },
    };
    QStringList cajas;
    // The script holds a reference to the local list, so it is withdrawn further down before the
    // test ends.
    Modal::script([&cajas](QDialog &d) {
        cajas << test::textoDialogo(d);
        d.accept();
    });
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTest = QString::fromLatin1(c.lTest);
        Param.lAmpliaMesa = QString::fromLatin1(c.lAmpliaMesa);
        // Boxes and PDFs of the previous case are dropped, as both are compared per case.
        cajas.clear();
        for (const QString &f : pdfs())
            QFile::remove(f);
        ReemiteTiquetNuevo(nullptr, c.p);
        EXPECT_EQ(cajas, c.cajas);
        EXPECT_EQ(pdfs().size(), c.pdfs);
    }
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(filasError(), 0);

    // A failure: its error in a box of its own before the row and the notice.
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 1"));
    Param.lRutaFicheroPie = m_spool.filePath(QStringLiteral("no-existe.txt"));
    Param.lTest = QStringLiteral("1");
    cajas.clear();
    ReemiteTiquetNuevo(nullptr, peticion(1524, "2"));
    Modal::script({});
    ASSERT_FALSE(cajas.isEmpty());
    // The error is the last box because the notice that follows goes to the hook, and so into
    // avisos. Only the start of the text is compared.
    EXPECT_TRUE(cajas.last().startsWith(QStringLiteral("KUZ: ERROR: No se puede leer el fichero")))
        << cajas.last().toStdString();
    EXPECT_EQ(filasError(), 1);
    EXPECT_EQ(avisos.size(), 1);
}

// On the demo site with ListarTiquetNuevo set: "Listado de Tickets Emitidos"'s print button
// reprints the ticket typed, of the browsed date, as a PDF under the spool.
class ReemisionActualDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        guardados = Param; // before any early return, as TearDown restores it
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        // The parameters are loaded from the demo data into Param, so whatever the test wants
        // different has to be set after this.
        CargaParametros(cIDKuz);
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        fecha = Db::toDate(*ultimo);
        // As of the day after the last closed business date, so that date is yesterday for the
        // window: 30 March gives 31 March, 10:00.
        Clock::set(QDateTime(fecha.addDays(1), QTime(10, 0)));
        ASSERT_TRUE(spool.isValid());
        // The "*" stands for any printer name, so the test needn't know those of the demo data.
        platform::RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + spool.path() } });
        // The notice hook is left alone here, so anything the terminal says arrives as a dialog
        // and is noted by this script.
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
        // The print button reaches the reprint routine through this registration; here nothing
        // calls the routine directly.
        registraReemision();
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        // The script captures this fixture and goes first; the window is unloaded while its
        // database is still open.
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        platform::RawPrinter::shared().configure({});
        printing::ReiniciaImpresionPagina();
        Param = guardados;
        Clock::set({});
        DbTest::TearDown();
    }

    FrmAnalisis *w = nullptr;
    TerminalParams guardados;
    QDate fecha;
    QTemporaryDir spool;
    QStringList avisos;
};

TEST_P(ReemisionActualDemo, ThePrintButtonReprintsTheTicketAsAPdf)
{
    // A ticket without a percentage: its lines are on the page (a discounted line goes only to
    // the job's text lines).
    auto n = db().scalar(QStringLiteral("SELECT MIN(N_Tiquet) FROM TiraZ WHERE FechaHotel = ? "
                                        "AND N_Tiquet > 0 AND COALESCE(Dto, 0) = 0"),
        { fecha });
    ASSERT_TRUE(n.ok()) << n.error().toStdString();
    const int numero = n->toInt();
    ASSERT_GT(numero, 0);
    // Switches the print button to the new layout. The options after it replace what the demo data
    // loaded, so that no footer file or image of the site is needed.
    Param.ListarTiquetNuevo = 1;
    Param.lTicketComp = QStringLiteral("0");
    Param.lImpresionCundro = QStringLiteral("0");
    Param.lRutaFicheroPie = QStringLiteral("0");
    Param.lRutaImagenPieTicket = QStringLiteral("0");
    sql(QStringLiteral("UPDATE Formas_Pago SET ImprimePieTicket = 0"));
    w->RTiquet->setText(QString::number(numero));
    // Unchecked, the number typed is a ticket's and not a delivery note's. With the department
    // empty, the ticket is found by the browsed date.
    w->cAlbaran->setChecked(false);
    w->cCodDpto->setCaption(QString());
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    QStringList pdfs;
    QDirIterator it(
        spool.path(), { QStringLiteral("*.pdf") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pdfs << it.next();
    // One click gives one PDF, however many copies or printers the demo data might name.
    ASSERT_EQ(pdfs.size(), 1);
    QProcess p;
    p.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdfs[0], QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Fixed headings of the layout are checked along with the number, as the demo's articles and
    // amounts aren't known to the test.
    EXPECT_TRUE(texto.contains(QStringLiteral("TIQUET:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QString::number(numero))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total factura"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Forma de Pago:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Concepto"))) << texto.toStdString();
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-TiquetNuevo")));
    EXPECT_TRUE(test::guardaEnPantalla(
        *w, QStringLiteral("FrmAnalisis-TiquetNuevo-1920"), QSize(1920, 1080)));
    // One engine is enough for the copy to look at, and the other doesn't compete for the same
    // file name.
    if (!isPostgres())
        QFile::copy(pdfs[0], QStringLiteral("/tmp/tiquet_nuevo_demo.pdf"));
}

KUZ_INSTANTIATE_DB_TEST(ReemisionActualDemo);

// Both suites are instantiated apart, as each has its own fixture.
KUZ_INSTANTIATE_DB_TEST(ReemisionActualTest);

} // namespace reemisionactual
