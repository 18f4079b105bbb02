// The history window's print commands on the demo site, driven by clicks over recording
// routines: which routine a number goes to by the terminal's flags, the bad numbers, the print
// in another language and its restore, the copy of a delivery note and the PDF batch.
#include "dialogs/VisorListado.h"
#include "dialogs/frmPrint.h"
#include "documents/ComandosReemision.h"
#include "documents/FrmAnalisis.h"
#include "documents/RutinasReemision.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::documents;

namespace comandos_reemision_tests {

// The fixture below walks this list twice, once to put a recorder behind each name and once to
// empty it again. A name left out would keep whatever routine it had during the tests.
const QString kRutinas[] = { kReemiteTiquet, kReemiteTiquetX, kReemiteTicketEstrecho,
    kReemiteTiquetNuevo, kReemiteTiquetPDF, kReemiteTicketLaserCundro, kReemiteAlbaran };

// The window on the demo site the morning after its last night; the terminal's state as it was
// comes back after each test. `dialogo` answers what the keypad does not take.
class VentanaDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // GoogleTest does not leave a derived SetUp when the base one skips or fails, so each
        // level has to look at the flags itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Copied before the tests change any flag; TearDown writes both copies back.
        guardados = terminal::Param;
        idioma = terminal::lIdiomaActual;
        terminal::cIDKuz = QStringLiteral("1");
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        // The latest business date on the tape, and the clock goes to ten in the morning of the
        // day after: a last date of 2026-03-31 gives 2026-04-01 10:00.
        ayer = Db::toDate(*ultimo);
        Clock::set(QDateTime(ayer.addDays(1), QTime(10, 0)));
        // The keypad helper sees each dialog first, and only those it turns down reach `dialogo`.
        // That call is virtual, so a derived fixture can answer its own dialogs without replacing
        // the script.
        Modal::script([this](QDialog &d) {
            if (!test::tecleaSiEsTeclado(d, tecleos))
                dialogo(d);
        });
    }
    void TearDown() override
    {
        // The script holds `this`, so it has to go before the fixture does.
        Modal::script({});
        Forms::unload<FrmAnalisis>();
        terminal::Param = guardados;
        terminal::lIdiomaActual = idioma;
        Clock::set({});
        DbTest::TearDown();
    }
    virtual void dialogo(QDialog &d)
    {
        // The text is kept before the dialog is accepted. Accepting it ends its modal loop and
        // lets the click that opened it return to the test.
        avisos << test::textoDialogo(d);
        d.accept();
    }
    // Not called by this SetUp: each derived fixture opens the window as its last step, once its
    // commands and routines are registered.
    void abre()
    {
        w = Forms::get<FrmAnalisis>();
        w->load();
        w->show();
    }
    void menu(const char *item)
    {
        QAction *a = w->findChild<QAction *>(QString::fromLatin1(item));
        // A fatal assertion leaves only this helper, so after an unknown item name the test goes
        // on and its later checks fail as well.
        ASSERT_NE(a, nullptr) << item;
        a->trigger();
    }

    // Borrowed from Forms, which unloads the window in TearDown; it must not be deleted here.
    FrmAnalisis *w = nullptr;
    terminal::TerminalParams guardados;
    int idioma = 0;
    QDate ayer;
    // `tecleos` is what the keypad will be given and must be filled before the click that opens
    // it, because the dialog is answered inside that click. `avisos` gathers the text of the
    // notices.
    QStringList tecleos, avisos;
};

class ComandosReemision : public VentanaDemo
{
protected:
    void SetUp() override
    {
        VentanaDemo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registraComandosReemision();
        // With a recorder behind each routine name the commands run for real up to the choice of
        // routine, and no copy is made.
        for (const QString &nombre : kRutinas)
            graba(nombre);
        abre();
    }
    void TearDown() override
    {
        // The recorders hold `this` too. An empty function takes the name back to having no
        // routine, the state that gives the "Opción no disponible" notice.
        for (const QString &nombre : kRutinas)
            registraRutinaReemision(nombre, {});
        VentanaDemo::TearDown();
    }

    // A routine that notes its call as "Name(number,delivery note,department)", with the
    // language in use and the selection it was handed.
    void graba(const QString &nombre)
    {
        registraRutinaReemision(
            nombre, [this, nombre](QWidget *ventana, const PeticionReemision &p) {
                EXPECT_EQ(ventana, w);
                // A delivery note 3 of department 1 sent to the PDF routine is noted as
                // "ReemiteTiquetPDF(0,3,1)": the ticket number is 0 when the document is a
                // delivery note.
                llamadas << QStringLiteral("%1(%2,%3,%4)")
                                .arg(nombre)
                                .arg(p.tiquet)
                                .arg(p.albaran)
                                .arg(p.departamento);
                // Read during the call because the command puts the stored language back before
                // the click returns; a look afterwards would miss the one used to print.
                idiomas << terminal::lIdiomaActual;
                vistas.push_back(p.seleccion);
                ResultadoReemision r;
                r.albaran = p.albaran;
                // Plays a routine that fills in the department when the window has none. The
                // change goes back in the result and the window takes it, so the next call of a
                // batch already finds it in its selection.
                if (escribeDpto && p.seleccion.cCodDpto.isEmpty())
                    r.cambios.cCodDpto = QString::number(p.departamento);
                return r;
            });
    }
    // Joins the calls and then the notices, whatever order they happened in, and empties all four
    // lists so that the next case starts from nothing. Anything wanted from `idiomas` or `vistas`
    // must be read before this call.
    std::string vistos()
    {
        const std::string r = (llamadas + avisos).join(u" / ").toStdString();
        llamadas.clear();
        avisos.clear();
        idiomas.clear();
        vistas.clear();
        return r;
    }

    QStringList llamadas;
    QList<int> idiomas;
    // Grows in step with `llamadas` and `idiomas`: the same index in the three lists is the same
    // call.
    std::vector<SeleccionAnalisis> vistas;
    bool escribeDpto = false;
};

// The flags × the command × the number box × "Tipos de Pago" × the department: the routine
// called and its numbers, or the notice, or nothing.
TEST_P(ComandosReemision, TheFlagsChooseTheRoutineAndBadNumbersPrintNothing)
{
    struct Caso
    {
        const char *nombre;
        // These two flags are text in the terminal's parameters, while the next one is a number.
        // Both "1" and "2" in `comp` choose the narrow ticket.
        const char *comp, *cundro;
        int nuevo;
        const char *comando; // "Command1", or a menu item
        const char *tiquet;
        bool tiposPago;
        const char *dpto;
        // The whole of what vistos() must return, so an extra call or an extra notice fails the
        // case; "" means neither happened.
        const char *visto;
    };
    // The narrow ticket wins over the page layout, and the page layout over the current one. The
    // department number in the call stays 0 even with "2" in the window, since these commands hand
    // it over inside the selection. Zero and negative ticket numbers are dropped without a notice,
    // whereas text that is no whole number gets one; 99999999999 is above 2147483647 and counts as
    // such. The delivery note command lets -4 through.
    const Caso casos[] = {
        { "default copy", "0", "0", 0, "Command1", "12", false, "", "ReemiteTiquet(12,0,0)" },
        { "current layout", "0", "0", 1, "Command1", "12", false, "",
            "ReemiteTiquetNuevo(12,0,0)" },
        { "narrow before all", "1", "1", 1, "Command1", "12", false, "",
            "ReemiteTicketEstrecho(12,0,0)" },
        { "page layout before the current one", "0", "1", 1, "Command1", "12", false, "2",
            "ReemiteTicketLaserCundro(12,0,0)" },
        { "page layout with every department", "0", "1", 0, "Command1", "12", false, "",
            "KUZ: Debes seleccionar un Departamento" },
        { "typed with blanks", "0", "0", 0, "Command1", " 7 ", false, "", "ReemiteTiquet(7,0,0)" },
        { "no whole number", "0", "0", 0, "Command1", "12,5", false, "",
            "KUZ: El número de ticket no es válido" },
        { "no number at all", "0", "0", 0, "Command1", "abc", false, "",
            "KUZ: El número de ticket no es válido" },
        { "beyond a whole number's range", "0", "0", 0, "Command1", "99999999999", false, "",
            "KUZ: El número de ticket no es válido" },
        { "zero", "0", "0", 0, "Command1", "0", false, "", "" },
        { "below zero", "0", "0", 0, "Command1", "-3", false, "", "" },
        { "payment types ticked", "0", "0", 0, "Command1", "12", true, "", "" },
        { "empty box", "0", "0", 0, "Command1", "", false, "",
            "Aviso: No Existen registros a listar..." },
        { "today's copy", "0", "0", 1, "ImpticketDetalle", "12", false, "",
            "ReemiteTiquetX(12,0,0)" },
        { "today's copy, narrow", "2", "0", 0, "ImpticketDetalle", "12", false, "",
            "ReemiteTicketEstrecho(12,0,0)" },
        { "today's copy, page layout", "0", "1", 0, "ImpticketDetalle", "12", false, "1",
            "ReemiteTicketLaserCundro(12,0,0)" },
        { "today's copy, payment types ticked", "0", "0", 0, "ImpticketDetalle", "12", true, "",
            "" },
        { "today's copy, bad number", "0", "0", 0, "ImpticketDetalle", "x", false, "",
            "KUZ: El número de ticket no es válido" },
        { "delivery note copy, whatever the box and flags", "1", "1", 1, "ImprimirAlbaran", "4",
            true, "", "ReemiteAlbaran(4,0,0)" },
        { "delivery note copy below zero", "0", "0", 0, "ImprimirAlbaran", "-4", false, "",
            "ReemiteAlbaran(-4,0,0)" },
        { "delivery note copy, empty box", "0", "0", 0, "ImprimirAlbaran", "", false, "", "" },
        { "delivery note copy, bad number", "0", "0", 0, "ImprimirAlbaran", "4a", false, "",
            "KUZ: El número de ticket no es válido" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Changed with the window already open: the commands read the flags at each click, not
        // when the window loads.
        terminal::Param.lTicketComp = QString::fromLatin1(c.comp);
        terminal::Param.lImpresionCundro = QString::fromLatin1(c.cundro);
        terminal::Param.ListarTiquetNuevo = c.nuevo;
        w->RTiquet->setText(QString::fromLatin1(c.tiquet));
        w->cAlbaran->setChecked(c.tiposPago);
        w->cCodDpto->setCaption(QString::fromLatin1(c.dpto));
        if (QLatin1String(c.comando) == QLatin1String("Command1"))
            QTest::mouseClick(w->Command1, Qt::LeftButton);
        else
            menu(c.comando);
        const int nLlamadas = int(llamadas.size());
        // Copied now because vistos() empties the list.
        const std::vector<SeleccionAnalisis> recibidas = vistas;
        EXPECT_EQ(vistos(), c.visto);
        // A routine reads the window as it was at the click.
        if (nLlamadas == 1) {
            // The selection carries the box as typed: for " 7 " the routine is given the number 7,
            // but the text keeps its blanks.
            EXPECT_EQ(recibidas.at(0).RTiquet, QString::fromLatin1(c.tiquet));
            EXPECT_EQ(recibidas.at(0).cCodDpto, QString::fromLatin1(c.dpto));
        }
    }

    // A routine's name with nothing behind it says so and prints nothing.
    terminal::Param.lTicketComp = QStringLiteral("0");
    terminal::Param.lImpresionCundro = QStringLiteral("0");
    terminal::Param.ListarTiquetNuevo = 1;
    // Only this test loses the routine, as SetUp registers the recorders again for the next one.
    // The notice is titled with the routine's name, which also shows that the flags were followed
    // before the gap was found.
    registraRutinaReemision(kReemiteTiquetNuevo, {});
    w->RTiquet->setText(QStringLiteral("12"));
    w->cAlbaran->setChecked(false);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(vistos(), "ReemiteTiquetNuevo: Opción no disponible");

    // The number typed on the keypad.
    tecleos << QStringLiteral("345");
    QTest::mouseClick(w->RTiquet, Qt::LeftButton);
    EXPECT_EQ(w->RTiquet->text(), QStringLiteral("345"));
    // The keypad was answered by the helper, so it leaves no notice, and typing a number prints
    // nothing by itself.
    EXPECT_EQ(vistos(), "");
}

// The chosen language while the copy prints, then the stored one, whatever was in use before.
TEST_P(ComandosReemision, AnotherLanguagePrintsOnceAndTheStoredOneComesBack)
{
    ASSERT_TRUE(terminal::LeeParametro(QStringLiteral("lIdiomaActual"), terminal::cIDKuz).ok());
    // The stored language is 1 while each pass starts in 4, so the final check can tell a return
    // to the stored language from a return to the previous one.
    ASSERT_TRUE(terminal::GrabaParametro(
        QStringLiteral("lIdiomaActual"), terminal::cIDKuz, QStringLiteral("1"))
                    .ok());
    terminal::Param.lTicketComp = QStringLiteral("0");
    terminal::Param.lImpresionCundro = QStringLiteral("0");
    terminal::Param.ListarTiquetNuevo = 0;
    struct Caso
    {
        const char *texto;
        const char *tiquet;
        int alImprimir; // -1: nothing printed
    };
    // The "Klingon" case needs the box to keep a text outside its list: had it stayed on
    // "Español", the copy would come out in 1 instead of 4.
    const Caso casos[] = {
        { "Inglés", "12", 2 }, { "Frances", "12", 3 }, { "Italiano", "12", 4 },
        { "Catalán", "12", 5 }, { "Español", "12", 1 },
        { "Klingon", "12", 4 }, // a text not in the list: the language in use
        { "Inglés", "0", -1 }, // the print's own checks hold
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        terminal::lIdiomaActual = 4;
        w->RTiquet->setText(QString::fromLatin1(c.tiquet));
        menu("ImprimeTicketIdioma");
        ASSERT_TRUE(w->fIdioma->isVisible());
        // The panel opens on "Español" each time, whatever the language in use (4 here) and
        // whatever the pass before had chosen.
        EXPECT_EQ(w->ComboIdioma->currentText(), QStringLiteral("Español"));
        w->ComboIdioma->setCurrentText(QString::fromUtf8(c.texto));
        QTest::mouseClick(w->Command3, Qt::LeftButton);
        EXPECT_FALSE(w->fIdioma->isVisible());
        if (c.alImprimir < 0)
            EXPECT_TRUE(llamadas.isEmpty());
        else
            EXPECT_EQ(idiomas, QList<int> { c.alImprimir });
        // This holds for the ticket number 0 as well: nothing is printed, yet the language goes
        // from 4 to the stored 1.
        EXPECT_EQ(terminal::lIdiomaActual, 1);
        // Called only to empty the lists; otherwise the second pass would find the languages 2 and
        // 3 together.
        vistos();
    }

    // Cancelled: nothing printed, the language untouched.
    terminal::lIdiomaActual = 4;
    w->RTiquet->setText(QStringLiteral("12"));
    menu("ImprimeTicketIdioma");
    w->ComboIdioma->setCurrentText(QStringLiteral("Inglés"));
    // The pictures are taken while the language panel is open, so they have to come before the
    // click that cancels it.
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-Idioma")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*w, QStringLiteral("FrmAnalisis-Idioma-1920"), QSize(1920, 1080)));
    QTest::mouseClick(w->Command2, Qt::LeftButton);
    EXPECT_FALSE(w->fIdioma->isVisible());
    EXPECT_EQ(vistos(), "");
    EXPECT_EQ(terminal::lIdiomaActual, 4);
}

// One PDF copy per document of the dates (and department), in department and number order, a
// document with two hotel dates once per date; then "Proceso Finalizado".
TEST_P(ComandosReemision, ThePdfBatchCopiesEveryDocumentOfTheSelection)
{
    // Two days long before the demo's month.
    sql(QStringLiteral(
        "INSERT INTO TiraZ (Departamento, Secuencia, N_Tiquet, Albaran, FechaHotel, Unidades, "
        "Importe) VALUES "
        "(2, 1, 7, 0, '2020-01-01', 1, 1), (2, 2, 7, 0, '2020-01-01', 1, 1), "
        "(1, 1, 5, 0, '2020-01-02', 1, 1), (1, 1, 5, 0, '2020-01-01', 1, 1), "
        "(1, 1, 0, 3, '2020-01-02', 1, 1), (1, 1, 9, 0, '2020-01-03', 1, 1);"));
    // Starts at "0" so that the "1" the batch leaves behind can be seen.
    terminal::Param.lLaser = QStringLiteral("0");
    escribeDpto = true;
    struct Caso
    {
        const char *nombre;
        QDate desde, hasta;
        const char *dpto;
        const char *visto;
        const char *tiquet, *tipo; // RTiquet and CmbTipo after the batch
    };
    // For 1 to 2 January without a department: note 3 once, ticket 5 twice because its lines carry
    // two dates, and ticket 7 once although it has two lines, both of one date. Ticket 9 is of the
    // 3rd and appears only in the second case, where department 1 leaves ticket 7 out.
    const Caso casos[] = {
        { "every department", QDate(2020, 1, 1), QDate(2020, 1, 2), "",
            "ReemiteTiquetPDF(0,3,1) / ReemiteTiquetPDF(5,0,1) / ReemiteTiquetPDF(5,0,1) / "
            "ReemiteTiquetPDF(7,0,2) / Terminado: Proceso Finalizado",
            "7", "Tickets" },
        { "one department", QDate(2020, 1, 1), QDate(2020, 1, 3), "1",
            "ReemiteTiquetPDF(0,3,1) / ReemiteTiquetPDF(5,0,1) / ReemiteTiquetPDF(5,0,1) / "
            "ReemiteTiquetPDF(9,0,1) / Terminado: Proceso Finalizado",
            "9", "Tickets" },
        { "a delivery note and a ticket of one day", QDate(2020, 1, 2), QDate(2020, 1, 2), "1",
            "ReemiteTiquetPDF(0,3,1) / ReemiteTiquetPDF(5,0,1) / Terminado: Proceso Finalizado",
            "5", "Tickets" },
        { "nothing in the range", QDate(2019, 1, 1), QDate(2019, 1, 2), "",
            "Terminado: Proceso Finalizado", "", "Tickets" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        w->cFecha->setDate(c.desde);
        w->cFechaFin->setDate(c.hasta);
        w->cCodDpto->setCaption(QString::fromLatin1(c.dpto));
        // Emptied so that the number found after the batch is the one it wrote, that of its last
        // document, and not a leftover of the previous pass. With nothing in the range the box
        // stays empty.
        w->RTiquet->clear();
        w->CmbTipo->setCurrentText(QStringLiteral("Tickets"));
        menu("ImprimirTicketPDF");
        const std::vector<SeleccionAnalisis> recibidas = vistas;
        EXPECT_EQ(vistos(), c.visto);
        EXPECT_EQ(w->RTiquet->text(), QString::fromLatin1(c.tiquet));
        EXPECT_EQ(w->CmbTipo->currentText(), QString::fromLatin1(c.tipo));
        // Also true of the case that selects nothing, which is why the flag is set back to "0" at
        // the end of each pass.
        EXPECT_EQ(terminal::Param.lLaser, QStringLiteral("1"));
        // Each routine reads its document in the window: a delivery note as "0" and
        // "Albaranes", and the department the first one wrote.
        if (!recibidas.empty()) {
            // Note 3 comes first in each case that selects anything, so the first selection is the
            // delivery note's.
            EXPECT_EQ(recibidas.front().RTiquet, QStringLiteral("0"));
            EXPECT_EQ(recibidas.front().CmbTipo, QStringLiteral("Albaranes"));
            // In the first case the window starts without a department and the first call writes
            // "1". The last call, for ticket 7 of department 2, still finds "1" in the selection
            // while its request says 2.
            EXPECT_EQ(recibidas.back().cCodDpto, QStringLiteral("1"));
            EXPECT_EQ(w->cCodDpto->caption(), QStringLiteral("1"));
        }
        terminal::Param.lLaser = QStringLiteral("0");
    }

    // Without its routine the batch says so once, and leaves the terminal as it was.
    registraRutinaReemision(kReemiteTiquetPDF, {});
    w->cFecha->setDate(QDate(2020, 1, 1));
    w->cFechaFin->setDate(QDate(2020, 1, 3));
    menu("ImprimirTicketPDF");
    // The range holds several documents, so a single notice shows that the routine is looked for
    // once and not per document.
    EXPECT_EQ(vistos(), "ReemiteTiquetPDF: Opción no disponible");
    EXPECT_EQ(terminal::Param.lLaser, QStringLiteral("0"));
}

// TEST_P only defines the tests; they run through this instantiation, which each fixture needs for
// itself.
KUZ_INSTANTIATE_DB_TEST(ComandosReemision);

// The demo's company ticket of the last night reprinted from the window as a person does it:
// the number on the keypad, the print button, the same in English, and on the screen.
class CopiaDemo : public VentanaDemo
{
protected:
    void SetUp() override
    {
        VentanaDemo::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(carpeta.isValid());
        // Replaces the terminal's parameters with the stored ones. The base SetUp has already
        // copied the earlier values, so TearDown can bring them back.
        terminal::CargaParametros(terminal::cIDKuz);
        terminal::lIdiomaActual = 1;
        // Sends the jobs to files under the temporary folder, where nuevos() picks them up.
        RawPrinter::shared().configure(
            { { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
        auto n = db().scalar(
            QStringLiteral(
                "SELECT MAX(N_Tiquet) FROM TiraZ WHERE Departamento = 1 AND Fk_IdCliente = 1 AND "
                "FechaHotel = ?"),
            { ayer });
        ASSERT_TRUE(n.ok());
        // MAX over no rows is NULL, which toInt() turns into 0, so the next check stops the test
        // when the demo has no such ticket.
        numero = n->toInt();
        ASSERT_GT(numero, 0);
        registraReemision();
        abre();
    }
    void TearDown() override
    {
        RawPrinter::shared().configure({});
        VentanaDemo::TearDown();
    }
    void dialogo(QDialog &d) override
    {
        // The printer picker closes through its own button, as a person would do it, hence the
        // return before the accept() below.
        if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
            p->lstPrinters->setListIndex(0); // "<< Por Pantalla >>"
            p->bAceptar->press();
            return;
        }
        // The viewer's text goes to its own list, so a copy shown on the screen does not count as
        // a notice in the checks that expect none.
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d))
            visto << v->cTexto->toPlainText();
        else
            avisos << test::textoDialogo(d);
        d.accept();
    }
    // The jobs spooled since the last call.
    QList<QByteArray> nuevos()
    {
        QList<QByteArray> r;
        QDirIterator it(
            carpeta.path(), { QStringLiteral("*.prn") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                r << f.readAll();
            // Removing each file after reading it is what makes the next call return only newer
            // jobs. The iterator promises no order, so callers should expect a single job or not
            // rely on positions.
            f.remove();
        }
        return r;
    }

    QTemporaryDir carpeta;
    int numero = 0;
    QStringList visto;
};

TEST_P(CopiaDemo, AClosedTicketOfTheLastNightPrintsAgain)
{
    const QByteArray copia = "   ====COPIA====";
    const QByteArray cliente = "Emp/Nom.: Eventos del Norte S.L.";
    w->cCodDpto->setCaption(QStringLiteral("1"));
    // The number reaches the box through the keypad that the click on it opens, not by setting the
    // text.
    tecleos << QString::number(numero);
    QTest::mouseClick(w->RTiquet, Qt::LeftButton);
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    QList<QByteArray> jobs = nuevos();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].contains(copia)) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[0].contains(cliente)) << jobs[0].toStdString();
    EXPECT_TRUE(jobs[0].contains(QByteArray("Camarero  : ")));

    // In English, then the terminal's own language again.
    ASSERT_TRUE(terminal::GrabaParametro(
        QStringLiteral("lIdiomaActual"), terminal::cIDKuz, QStringLiteral("1"))
                    .ok());
    // The stored language was set to 1 just above, so the check after the print does not depend on
    // what the demo has stored.
    menu("ImprimeTicketIdioma");
    w->ComboIdioma->setCurrentText(QStringLiteral("Inglés"));
    QTest::mouseClick(w->Command3, Qt::LeftButton);
    jobs = nuevos();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0].contains(QByteArray("Waiter    : "))) << jobs[0].toStdString();
    EXPECT_FALSE(jobs[0].contains(QByteArray("Camarero  : ")));
    EXPECT_EQ(terminal::lIdiomaActual, 1);

    // On the screen: the program's viewer, and no printer.
    QTest::mouseClick(w->Command6, Qt::LeftButton);
    EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_TRUE(nuevos().isEmpty());
    ASSERT_EQ(visto.size(), 1);
    EXPECT_TRUE(visto[0].contains(QString::fromLatin1(copia))) << visto[0].toStdString();
    EXPECT_TRUE(visto[0].contains(QStringLiteral("Eventos del Norte S.L.")))
        << visto[0].toStdString();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();

    // Every department: no department to look the number up in, nothing printed.
    w->cCodDpto->setCaption(QString());
    // The destination is cleared along with the department. Left on the screen, the spool would be
    // empty anyway and the last check would prove nothing.
    w->cImp->setCaption(QString());
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("KUZ: Debes seleccionar un Departamento") });
    EXPECT_TRUE(nuevos().isEmpty());
}

KUZ_INSTANTIATE_DB_TEST(CopiaDemo);

} // namespace comandos_reemision_tests
