// Where a past closing's listing goes, through the form's own routines on the demo site: shown
// in the program's viewer, drawn as a page on a printer, or sent raw to one, by the routine, the
// destination, lLaser, EsPredeterminada and lTest; and the page's set-up.
#include "closing/ListadoCierre.h"
#include "closing/ListadoUTF8.h"
#include "closing/SitioCierre.h"
#include "dialogs/VisorListado.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/page/ImpresionPagina.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>

using namespace kuz;
using namespace kuz::closing;
using terminal::Param;

namespace salida_listado {

// The two printer names differ so that a result shows whether the output followed the requested
// destination or fell back to the current printer.
const QString kTickets = QStringLiteral("Impresora Tickets");
const QString kActual = QStringLiteral("Laser Oficina"); // the program's current printer

// Fixture for both tests. SetUp books one line and catches the dialogs, impresorasVacias gives
// clean spool folders before a run, and conFicheros tells afterwards which printers received
// something.
class SalidaListadoTest : public test::SitioCierre
{
protected:
    void SetUp() override
    {
        // The base may skip the test, and then the insert below must not run.
        SitioCierre::SetUp();
        if (IsSkipped())
            return;
        // The same day as desde and hasta in the request below, so the listing finds this one line
        // of department 1.
        const QDate dia(2025, 3, 7);
        auto hecho = db().exec(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, "
                                              "Secuencia, Categoria, Codigo, Unidades, Importe, "
                                              "Fecha, FechaHotel, Turno, FormadePago) VALUES (1, "
                                              "7, 1, 1, 1, 1, 2.50, ?, ?, 'Tarde', 1)"),
            { dia, dia });
        ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
        // Every dialog is accepted at once, so no run waits for a user. The viewer's bytes go to
        // vistas and anything else to avisos, which the table test requires to stay empty.
        platform::Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d))
                vistas << v->bytes();
            else
                avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        // Param is global: without this, the lLaser, lTest or margins of the last case would reach
        // the next test.
        Param = guardado;
        QFile::remove(rutaListadoUTF8());
        SitioCierre::TearDown();
    }
    // Every printer spools into a folder of its own, emptied; kActual is the current one.
    void impresorasVacias()
    {
        // The old folders go first, then the printers are set up again and the current one is
        // chosen, so a file found later can only come from the run in between.
        for (const QString &n : QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(carpeta.filePath(n)).removeRecursively();
        test::cuentasEnCarpeta(carpeta.path());
        ASSERT_TRUE(platform::RawPrinter::shared().setDefault(kActual));
    }
    // The printers whose folder holds a file of `patron`.
    QStringList conFicheros(const QString &patron) const
    {
        // Sorted by name, and a printer appears once however many files match, so the result
        // compares directly with an expected list.
        QStringList l;
        for (const QString &n :
            QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (!QDir(carpeta.filePath(n)).entryList({ patron }, QDir::Files).isEmpty())
                l << n;
        return l;
    }

    // Copied when the fixture is constructed, before SetUp changes any parameter, so TearDown
    // restores the values from before the test.
    const terminal::TerminalParams guardado = Param;
    QList<QByteArray> vistas;
};
KUZ_INSTANTIATE_DB_TEST(SalidaListadoTest);

// The outcome of each routine by destination, as a table. "T" is the standard listing's text
// shown, "U" the UTF-8 listing shown; the pages are the printers a PDF went to, the raw jobs
// the printers a job was sent to.
TEST_P(SalidaListadoTest, EachRoutineGoesWhereItsDestinationSays)
{
    // Nuevo is chosen by ListarTiquetNuevoCierre and UTF8 by lImprimeCierreUTF8; Estandar is what
    // runs with both at 0.
    enum Rutina { Estandar, Nuevo, UTF8 };
    struct Caso
    {
        const char *nombre;
        Rutina rutina;
        bool pantalla;
        // Paired with laserDespues: a run to the screen leaves lLaser as it was, while a run to a
        // printer replaces it with the department's TieneImpLaser.
        const char *laser; // lLaser before the run
        bool laserDpto; // the department's TieneImpLaser
        // Matters for the ticket count on screen, where it turns the shown text into a page on the
        // current printer; the UTF-8 listing is shown regardless.
        bool predeterminada; // EsPredeterminada
        bool test; // lTest
        // The two page-printer rows differ in this flag alone and expect the same page on the same
        // printer.
        bool impresoraPred; // lImpresoraPred
        // One letter per viewer opened, in order. Empty means nothing was shown, and a listing
        // shown twice would read "TT" and fail.
        const char *mostrado;
        QStringList paginas, enviados;
        const char *laserDespues;
    };
    const QStringList ninguna;
    const QStringList actual { kActual };
    const QStringList tickets { kTickets };
    // Third row as an example: lLaser starts at "1", but the destination is a printer and the
    // department's flag is 0, so lLaser becomes "0" and the listing goes raw to the tickets
    // printer instead of being drawn as a page.
    const Caso casos[] = {
        { "standard, screen, text: shown", Estandar, true, "0", true, false, false, false, "T",
            ninguna, ninguna, "0" },
        { "standard, screen, page: on the current printer, lLaser kept", Estandar, true, "1", false,
            false, false, false, "", actual, ninguna, "1" },
        { "standard to a printer without a page flag: sent", Estandar, false, "1", false, false,
            false, false, "", ninguna, tickets, "0" },
        { "the same with lTest: sent and shown", Estandar, false, "1", false, false, true, false,
            "T", ninguna, tickets, "0" },
        { "standard to a page printer with lImpresoraPred: on it", Estandar, false, "0", true,
            false, false, true, "", tickets, ninguna, "1" },
        { "the same without lImpresoraPred: on it too", Estandar, false, "0", true, false, false,
            false, "", tickets, ninguna, "1" },
        { "ticket count, screen, EsPredeterminada: on the current printer", Nuevo, true, "0", false,
            true, false, true, "", actual, ninguna, "0" },
        { "ticket count, screen: the standard text shown", Nuevo, true, "0", false, false, false,
            false, "T", ninguna, ninguna, "0" },
        { "ticket count, screen, lLaser 1: the standard page on the current printer", Nuevo, true,
            "1", false, false, false, false, "", actual, ninguna, "1" },
        { "ticket count to a printer: a page on it whatever its flag", Nuevo, false, "1", false,
            false, true, true, "", tickets, ninguna, "0" },
        { "UTF-8, screen: shown", UTF8, true, "0", false, false, false, false, "U", ninguna,
            ninguna, "0" },
        { "UTF-8, screen, lLaser 1: still the text", UTF8, true, "1", false, true, false, true, "U",
            ninguna, ninguna, "1" },
        { "UTF-8 to a printer: sent", UTF8, false, "0", true, false, false, false, "", ninguna,
            tickets, "1" },
        { "UTF-8 to a printer with lTest: sent and shown", UTF8, false, "0", false, false, true,
            false, "U", ninguna, tickets, "0" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Folders, views and notices are cleared for each row, or the files and texts of the row
        // before would count for this one.
        impresorasVacias();
        vistas.clear();
        avisos.clear();
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = %1 WHERE IdDepartamento = 1")
                .arg(c.laserDpto ? 1 : 0));
        // Both selectors and the three text flags are written on every pass, since Param keeps
        // what the previous row, or the run itself, left in it.
        Param.ListarTiquetNuevoCierre = c.rutina == Nuevo ? 1 : 0;
        Param.lImprimeCierreUTF8 = c.rutina == UTF8 ? 1 : 0;
        Param.lLaser = QString::fromLatin1(c.laser);
        Param.lTest = c.test ? QStringLiteral("1") : QStringLiteral("0");
        Param.lImpresoraPred = c.impresoraPred ? QStringLiteral("1") : QStringLiteral("0");
        PeticionListadoCierre p;
        p.desde = p.hasta = QDate(2025, 3, 7);
        p.departamento = 1;
        p.camarero = QStringLiteral("1");
        // The destination carries a ";spool:" suffix, yet the output is looked up under the bare
        // printer name, so the part before the semicolon must pick the printer.
        p.destino = c.pantalla ? printing::kPorPantalla : kTickets + QStringLiteral(";spool:");
        p.esPredeterminada = c.predeterminada;
        EntornoListado e;
        // The run's own notices join those caught from dialogs, so the single check on avisos
        // covers both ways of reporting a problem.
        e.avisos.aviso = [this](const QString &m, const QString &t) {
            avisos << t + QStringLiteral(": ") + m;
        };
        e.rutinas = rutinasListadoCierre();

        EXPECT_EQ(ejecutaListadoCierre(db(), p, e), FinListado::Hecho);
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
        // The byte order mark is what tells the two texts apart: the UTF-8 listing starts with it
        // and the standard one must not. The heading has to be in both.
        const QByteArray bom("\xEF\xBB\xBF");
        QString mostrado;
        for (const QByteArray &v : vistas) {
            EXPECT_TRUE(v.contains("Listado Cierre KUZ\r\n")) << v.toStdString();
            mostrado += v.startsWith(bom) ? u'U' : u'T';
        }
        EXPECT_EQ(mostrado, QString::fromLatin1(c.mostrado));
        EXPECT_EQ(conFicheros(QStringLiteral("*.pdf")), c.paginas);
        EXPECT_EQ(conFicheros(QStringLiteral("*.prn")), c.enviados);
        // With no raw job the loop does nothing; the check on enviados just above is what proves
        // that a job exists where one is expected.
        for (const QByteArray &job : test::trabajosEnCola(carpeta.filePath(kTickets)))
            EXPECT_EQ(job.startsWith(bom), c.rutina == UTF8);
        EXPECT_EQ(Param.lLaser, QString::fromLatin1(c.laserDespues));
    }
}

// The page's set-up: lTamañoLetraLaser (9 when it is no size), the top and left margins of
// nCabecera and nMargenIzq, the first line at the top margin; the sheet is ended, or dropped
// when its drawing fails.
TEST_P(SalidaListadoTest, ThePageTakesTheTerminalsFontSizeAndMargins)
{
    // The size text as the terminal stores it, and the font size the page must end up with.
    struct Caso
    {
        const char *letra;
        double tamano;
    };
    // An empty text and one that is no number both give 9; "12" is taken as it stands.
    for (const Caso c : { Caso { "", 9 }, Caso { "x", 9 }, Caso { "12", 12 } }) {
        SCOPED_TRACE(c.letra);
        impresorasVacias();
        Param.lTamañoLetraLaser = QString::fromLatin1(c.letra);
        // Two different values, so that margins taken from the wrong parameter would show.
        Param.nCabecera = 2;
        Param.nMargenIzq = 1;
        // Zero matches none of the expected values, so the checks also fail if the drawing
        // function is not called.
        double tamano = 0, superior = 0, izquierdo = 0, y = 0;
        // Font, margins and position are copied inside the drawing function, while the page's
        // set-up is in force, and compared once the sheet has ended. With the screen as
        // destination the page still goes to the current printer, as the PDF check below confirms.
        const platform::Status st
            = imprimeHojaListado(printing::kPorPantalla, [&](printing::DispositivoPagina &h) {
                  tamano = h.fuente().tamano;
                  superior = printing::nMargenSuperior;
                  izquierdo = printing::nMargenIzquierdo;
                  y = h.currentY();
                  return platform::Status();
              });
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(tamano, c.tamano);
        EXPECT_EQ(superior, 2);
        EXPECT_EQ(izquierdo, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(conFicheros(QStringLiteral("*.pdf")), QStringList { kActual });
    }
    impresorasVacias();
    // A drawing that fails must hand its own error text back to the caller unchanged.
    const platform::Status st = imprimeHojaListado(kTickets, [](printing::DispositivoPagina &) {
        return platform::Status::failure(QStringLiteral("sin papel"));
    });
    EXPECT_EQ(st.error(), QStringLiteral("sin papel"));
}

} // namespace salida_listado
