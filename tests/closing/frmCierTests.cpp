// The listing of past closings on the demo site, offscreen: its load, the waiter-card keys, the
// staff picker, the notices of Accept and a run that leaves the form open.
#include "app/main/MenuAreas.h"
#include "app/main/MenuPrin.h"
#include "app/main/frmPwd.h"
#include "app/startup/EnlacesApp.h"
#include "closing/frmCier.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmPrint.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/SideBar.h"
#include "platform/printing/RawPrinter.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QTest>

using namespace kuz;
using namespace kuz::closing;
using platform::Forms;

namespace frm_cier {

// Drives the frmCier listing form offscreen against the demo database and checks what it asks,
// prints and shows. The fixture freezes the clock, sets the department and answers modal dialogs
// with a script that stores their text in avisos; a test that must act inside particular dialogs
// installs a script of its own. Tests that list closings first insert TiraZ rows, then click the
// form's buttons or go in through the main menu. Results are read from captions, stub routines,
// the viewer's text or the spool folders.
class frmCierTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because it may skip the test. A skip raised there only
        // returns from the base method, so IsSkipped has to be asked before anything else is
        // touched.
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        // Set before a form is loaded: the date boxes are expected to open on this day, and the
        // tests choose their ranges around it.
        platform::Clock::set(QDateTime(QDate(2026, 12, 18), QTime(23, 15, 30)));
        terminal::Param.nCodDpto = 1;
        // Answering the dialog here keeps a modal call from waiting for a user. The text is stored
        // before accept, in the order the dialogs open.
        platform::Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        // The form outlives the test body, so it is unloaded here, before the base tears down;
        // otherwise captions and dates set by one test could reach the next. The check is needed
        // because the menu tests end with the form already unloaded.
        if (Forms::loaded<frmCier>())
            Forms::unload<frmCier>();
        SitioDemoImpresion::TearDown();
    }
    frmCier *abre()
    {
        // The form is shown without running it modally, so control returns to the test, which then
        // clicks for itself. The pointer is good until the form is unloaded.
        auto *f = Forms::get<frmCier>();
        f->show();
        f->activate();
        return f;
    }
    // Ticket 7 of departments 2 and 1, closed on `dia`.
    void cerradas(const QDate &dia)
    {
        // Department 2 goes in before 1 on purpose: a listing that comes out as 1, 2 cannot owe
        // its order to the order of insertion.
        for (int d : { 2, 1 }) {
            // The three placeholders are the department, Fecha and FechaHotel. Both dates get the
            // same day, so the row falls in the range whichever of the two is compared.
            auto hecho = db().exec(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, "
                                                  "Secuencia, Categoria, Codigo, Unidades, "
                                                  "Importe, Fecha, FechaHotel, Turno, "
                                                  "FormadePago) VALUES (?, 7, 1, 1, 1, 1, 2.50, "
                                                  "?, ?, 'Tarde', 1)"),
                { d, dia, dia });
            // ASSERT_TRUE needs a void function, and on failure it leaves this helper only; the
            // calling test goes on.
            ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
        }
    }
    // Grows through the whole test, so a test that checks it more than once clears it between
    // steps.
    QStringList avisos;
};
KUZ_INSTANTIATE_DB_TEST(frmCierTest);

TEST_P(frmCierTest, ItOpensOnTodayTheScreenAndAllDepartments)
{
    frmCier *f = abre();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Listado Cierre KUZ"));
    EXPECT_EQ(f->cImp->caption(), printing::kPorPantalla);
    EXPECT_EQ(f->cFecha->date(), QDate(2026, 12, 18));
    EXPECT_EQ(f->cFechaHasta->date(), QDate(2026, 12, 18));
    EXPECT_EQ(f->cDpto->caption(), QStringLiteral("Todos"));
    // isVisibleTo asks whether the box would show when its form does, so the answer speaks of the
    // box itself and not of the state of the window.
    EXPECT_FALSE(f->cCodKuz->isVisibleTo(f));
    for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
        EXPECT_TRUE(test::guardaEnPantalla(
            *f, QStringLiteral("frmCier-%1x%2").arg(tam.width()).arg(tam.height()), tam));
}

// The card reader types on bCamarero: characters 4 and 5 of the track, at "_"; a second read
// replaces the first. The picker lists every member of staff.
TEST_P(frmCierTest, TheCardReaderAndTheStaffPickerChooseTheWaiter)
{
    // The track arrives in separate calls, one key each, so the form must gather it across key
    // events. "ABC04_" gives "04", with its leading zero kept.
    frmCier *f = abre();
    for (const char *k : { "A", "B", "C", "0", "4", "_" })
        QTest::keyClicks(f->bCamarero, QString::fromLatin1(k));
    EXPECT_EQ(f->cCamarero->caption(), QStringLiteral("04"));
    // This also proves that "_" empties the gathered track: with "ABC04_" still in front,
    // characters 4 and 5 would be "04" again instead of "12".
    QTest::keyClicks(f->bCamarero, QStringLiteral("XYZ12_"));
    EXPECT_EQ(f->cCamarero->caption(), QStringLiteral("12"));

    // The expected number is read from the table, so the check holds whatever staff the demo data
    // has.
    auto personal = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Personal"));
    ASSERT_TRUE(personal.ok());
    size_t listados = 0;
    // Takes the row count while the picker is open. If some other dialog opened instead, listados
    // would stay 0 and the comparison would show it.
    platform::Modal::script([&](QDialog &d) {
        if (auto *c = qobject_cast<dialogs::frmCam2 *>(&d))
            listados = c->filas().size();
        // Leaving the picker without a choice must keep the waiter already there, which the last
        // check confirms with "12".
        d.reject();
    });
    // The script runs inside this click, so listados is already filled when the call returns.
    QTest::mouseClick(f->Label6, Qt::LeftButton);
    EXPECT_EQ(listados, size_t(personal->toInt()));
    EXPECT_EQ(f->cCamarero->caption(), QStringLiteral("12"));
}

// Accept: no waiter asks for one, a waiter without the right gets the notice, an empty range
// the notice and the form closes; a run lists each department and leaves the form open.
TEST_P(frmCierTest, AcceptRunsTheListingOrSaysWhyNot)
{
    frmCier *f = abre();
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral(
            "Listado Cierre KUZ: Seleccione el camarero que pide el listado antes de Aceptar.") }));
    EXPECT_TRUE(f->isVisible());
    avisos.clear();

    // Takes the right away from waiter 2 only; the successful run further down uses waiter 1.
    db().exec(QStringLiteral("UPDATE Personal SET BloquearX = 1 WHERE IdCodPersonal = 2"));
    f->cCamarero->setCaption(QStringLiteral("2"));
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    EXPECT_EQ(
        avisos, QStringList({ QStringLiteral("Aviso: No está autorizado a efectuar la X...") }));

    // Two departments' closed lines of the 17th.
    const QDate dia(2026, 12, 17);
    cerradas(dia);
    // Emptied so that the "2" expected after the run can only have been written by the run itself.
    f->cCodDpto->setCaption(QString());
    QStringList impresos;
    auto rutina = [&](const char *nombre) {
        return [&impresos, nombre](
                   const PeticionListadoCierre &p, const DatosDpto &d, const TotalesCierre &) {
            // An entry is the routine's letter, the department, a space and the waiter: "E2 1" is
            // routine E for department 2, asked for by waiter 1.
            impresos << QString::fromLatin1(nombre) + QString::number(d.departamento) + u' '
                    + p.camarero;
            // A default Status reports no error, so the run goes on to the next department.
            return platform::Status();
        };
    };
    // The letters tell which of the three routines the form picked. Here the first is expected for
    // both departments, and N and U not at all.
    f->rutinas = { rutina("E"), rutina("N"), rutina("U") };
    avisos.clear();
    f->cCamarero->setCaption(QStringLiteral("1"));
    f->cFecha->setDate(dia);
    f->cFechaHasta->setDate(dia);
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(impresos, QStringList({ QStringLiteral("E1 1"), QStringLiteral("E2 1") }));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ProgressBar1->value(), 0);
    EXPECT_EQ(f->cCodDpto->caption(), QStringLiteral("2")); // the department read last
    for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
        EXPECT_TRUE(test::guardaEnPantalla(
            *f, QStringLiteral("frmCier-tras-%1x%2").arg(tam.width()).arg(tam.height()), tam));

    // A day long before the inserted rows gives an empty range. avisos was found empty after the
    // previous run, so it needs no clearing before the notice is compared.
    f->cFecha->setDate(QDate(2000, 1, 1));
    f->cFechaHasta->setDate(QDate(2000, 1, 1));
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    EXPECT_EQ(avisos,
        QStringList(
            { QStringLiteral("No hay nada que listar: No se encontraron Datos para Visualizar") }));
    EXPECT_FALSE(f->isVisible());
}

// From the main menu on the demo site, through the form's own routines: "Listado Cierre Pasado"
// behind the statistics gate, the waiter's card, a range of two days and "Todos" list the
// restaurant and the bar on "Impresora Tickets", one job each, then each in the viewer.
TEST_P(frmCierTest, TheMainMenuListsEachDepartmentOnThePrinterAndOnTheScreen)
{
    // The range listed is the 16th and 17th. Department 1 has 2.50 + 0.20 = 2.70 in it and
    // department 2 has 4.10; the 99 lies on the 15th, just outside, and must not appear in a
    // listing.
    const QDate dia(2026, 12, 16);
    for (const auto &[d, fecha, importe] :
        { std::tuple { 1, dia, "2.50" }, std::tuple { 2, dia.addDays(1), "4.10" },
            std::tuple { 1, dia.addDays(1), "0.20" }, std::tuple { 2, dia.addDays(-1), "99" } }) {
        auto hecho = db().exec(QStringLiteral("INSERT INTO TiraZ (Departamento, N_Tiquet, "
                                              "Secuencia, Categoria, Codigo, Unidades, Importe, "
                                              "Fecha, FechaHotel, Turno, FormadePago) VALUES (?, "
                                              "7, 1, 1, 1, 1, ?, ?, ?, 'Tarde', 1)"),
            { d, QString::fromLatin1(importe), fecha, fecha });
        ASSERT_TRUE(hecho.ok()) << hecho.error().toStdString();
    }
    const QString tickets = carpeta.filePath(QStringLiteral("tickets"));
    // "Impresora Tickets" gets a spool folder of its own, so its jobs can be counted apart from
    // those of other printers.
    platform::RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("spool:") + tickets },
            { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    app::registraVentanasMenu();
    // This flag is global, so its value is kept and put back at the end. It is off meanwhile so
    // that the menu entry goes through the password prompt.
    const bool administrador = terminal::lAdministrador;
    terminal::lAdministrador = false;

    QString eleccion; // the picker's entry that starts so
    QList<QByteArray> vistas;
    QStringList textos; // what the viewer shows
    QStringList areas;
    // Starts at -1 so that a listing form that never opened is told apart from one that queued no
    // jobs.
    int trabajos = -1;
    // The script is re-entered: the frmCier branch clicks buttons that open the printer picker and
    // the viewer, and those dialogs come back through this same function before the outer branch
    // goes on. State shared between the levels therefore lives in the variables captured by
    // reference.
    platform::Modal::script([&](QDialog &d) {
        if (d.objectName() == u"frmPwd") {
            // The origin is read while the prompt is open, to record which area the menu asked
            // permission for.
            areas << terminal::cOrigenLlamada;
            // Takes the place of typing a password: the flag is set first, then the prompt closes
            // as accepted.
            terminal::lPermisoConcedido = true;
            d.done(QDialog::Accepted);
        } else if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
            // Selects by the beginning of the entry's text. The choice "Impresora Tickets;"
            // includes the semicolon, so a printer whose longer name merely starts the same does
            // not match.
            for (int i = 0; i < p->lstPrinters->count(); ++i)
                if (p->lstPrinters->item(i)->text().startsWith(eleccion))
                    p->lstPrinters->setListIndex(i);
            QTest::mouseClick(p->bAceptar, Qt::LeftButton);
        } else if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistas << v->bytes();
            textos << v->cTexto->toPlainText();
            if (textos.size() == 1) {
                for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
                    EXPECT_TRUE(test::guardaEnPantalla(*v,
                        QStringLiteral("frmCier-visor-%1x%2").arg(tam.width()).arg(tam.height()),
                        tam));
            }
            QTest::mouseClick(v->bCerrar, Qt::LeftButton);
        } else if (auto *f = qobject_cast<frmCier *>(&d)) {
            QTest::keyClicks(f->bCamarero, QStringLiteral("ABC01_"));
            f->cFecha->setDate(dia);
            f->cFechaHasta->setDate(dia.addDays(1));
            // Must be set before the click on Command7, because the picker opens and reads it
            // during that click.
            eleccion = QStringLiteral("Impresora Tickets;");
            QTest::mouseClick(f->Command7, Qt::LeftButton);
            for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
                EXPECT_TRUE(test::guardaEnPantalla(*f,
                    QStringLiteral("frmCier-menu-%1x%2").arg(tam.width()).arg(tam.height()), tam));
            QTest::mouseClick(f->bAceptar, Qt::LeftButton);
            // Counted between the two runs. Two jobs here and still two at the end show that the
            // run to the screen sent nothing to the printer.
            trabajos = int(test::trabajosEnCola(tickets).size());
            eleccion = printing::kPorPantalla;
            QTest::mouseClick(f->Command7, Qt::LeftButton);
            EXPECT_EQ(f->cImp->caption(), printing::kPorPantalla);
            QTest::mouseClick(f->bAceptar, Qt::LeftButton);
            EXPECT_EQ(f->cCodDpto->caption(), QStringLiteral("2"));
            // A run leaves the form open, so it has to be cancelled for the menu's click to
            // return.
            QTest::mouseClick(f->bCancelar, Qt::LeftButton);
        } else {
            // A dialog not foreseen above is closed, and its text makes the later check on avisos
            // fail with a readable message.
            avisos << test::textoDialogo(d);
            d.accept();
        }
    });
    auto *menu = Forms::get<app::MenuPrin>();
    platform::SideBar *bar = menu->dxSideBar1;
    // The entry is found by its caption, so the test does not depend on its position in the group.
    for (int b = 0; b < bar->itemCount(app::kGrupoListados); ++b)
        if (bar->itemCaption(app::kGrupoListados, b) == u"Listado Cierre Pasado")
            bar->clickItem(app::kGrupoListados, b);
    Forms::unload<app::MenuPrin>();
    terminal::lAdministrador = administrador;

    EXPECT_EQ(areas, QStringList { QStringLiteral("Estadistica") });
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_FALSE(Forms::loaded<frmCier>());
    const QList<QByteArray> enviados = test::trabajosEnCola(tickets);
    EXPECT_EQ(trabajos, 2);
    // The sizes are asserted before the loop, which indexes both lists with 0 and 1.
    ASSERT_EQ(enviados.size(), 2);
    ASSERT_EQ(vistas.size(), 2);
    const char *const dptos[] = { "Departamento: Restaurante", "Departamento: Bar" };
    const char *const totales[] = { "2,70", "4,10" };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(dptos[i]);
        for (const QByteArray &job : { enviados[i], vistas[i] }) {
            EXPECT_TRUE(job.contains("Listado Cierre KUZ\r\n")) << job.toStdString();
            EXPECT_TRUE(job.contains(dptos[i])) << job.toStdString();
            EXPECT_TRUE(job.contains("Camarero    : Administrador\r\n")) << job.toStdString();
            EXPECT_TRUE(job.contains(totales[i])) << job.toStdString();
            EXPECT_FALSE(job.contains("99,00")) << job.toStdString();
        }
        // The viewer is handed the very bytes the printer gets; only the text it displays is
        // filtered, as checked next.
        EXPECT_EQ(enviados[i], vistas[i]);
        // On screen the text only: none of the size codes, the cut or the NULs the printer
        // takes, whose bytes showed as boxes and stray letters ("!", "VB").
        ASSERT_EQ(textos.size(), 2);
        // Gathers the characters below a space, except line feeds, as readable codes: a carriage
        // return would be reported as "U+000d".
        QString controles;
        for (const QChar c : textos[i])
            if (c != u'\n' && c < u' ')
                controles += QStringLiteral("U+%1 ").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        EXPECT_TRUE(controles.isEmpty()) << controles.toStdString() << "in\n"
                                         << textos[i].toStdString();
        const QStringList lineas = textos[i].split(u'\n');
        // Compares a whole line, so stray characters beside the department's name would fail here
        // even if they were printable.
        EXPECT_TRUE(lineas.contains(QString::fromLatin1(dptos[i]))) << textos[i].toStdString();
        EXPECT_FALSE(textos[i].contains(QStringLiteral("!"))) << textos[i].toStdString();
        EXPECT_FALSE(textos[i].trimmed().endsWith(QStringLiteral("VB"))) << textos[i].toStdString();
    }
}

// The menu's gate asks who lists and their password, on the real prompt, picker and keypad: the
// listing then opens with that waiter in its "Camarero" box, and Accept lists at once, with no
// second pick and no second password.
TEST_P(frmCierTest, TheWaiterWhoPassedTheMenusGateIsTheListingsWaiter)
{
    // Closed today because the script leaves the date boxes alone, and the form opens with today
    // at both ends of its range.
    cerradas(platform::Clock::today());
    app::registraVentanasMenu();
    const bool administrador = terminal::lAdministrador;
    terminal::lAdministrador = false;
    QStringList abiertos;
    QString camarero;
    QStringList vistas;
    platform::Modal::script([&](QDialog &d) {
        abiertos << d.objectName();
        if (auto *pwd = qobject_cast<app::frmPwd *>(&d)) {
            pwd->show();
            // The staff picker and the keypad open within this click. The prompt may be closed by
            // the time it returns, hence the visibility test before the close button is used.
            QTest::mouseClick(pwd->bCamarero, Qt::LeftButton);
            if (pwd->isVisible())
                QTest::mouseClick(pwd->bCerrar2, Qt::LeftButton);
        } else if (auto *picker = qobject_cast<dialogs::frmCam2 *>(&d)) {
            picker->show();
            picker->dxDBGrid1->moveTo(0); // Administrador, password 1111
            QTest::mouseClick(picker->bAceptar, Qt::LeftButton);
            if (picker->isVisible())
                picker->reject();
        } else if (auto *teclado = qobject_cast<dialogs::frmNum *>(&d)) {
            for (int i = 0; i < 4; ++i)
                teclado->pressKey(1);
            QTest::mouseClick(teclado->bAceptar, Qt::LeftButton);
        } else if (auto *f = qobject_cast<frmCier *>(&d)) {
            f->show();
            // Read before Accept, so it shows what the form opened with and not something a run
            // filled in.
            camarero = f->cCamarero->caption();
            QTest::mouseClick(f->bAceptar, Qt::LeftButton);
            QTest::mouseClick(f->bCancelar, Qt::LeftButton);
        } else if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            vistas << v->cTexto->toPlainText();
            QTest::mouseClick(v->bCerrar, Qt::LeftButton);
        } else {
            avisos << test::textoDialogo(d);
            d.accept();
        }
    });
    auto *menu = Forms::get<app::MenuPrin>();
    platform::SideBar *bar = menu->dxSideBar1;
    for (int b = 0; b < bar->itemCount(app::kGrupoListados); ++b)
        if (bar->itemCaption(app::kGrupoListados, b) == u"Listado Cierre Pasado")
            bar->clickItem(app::kGrupoListados, b);
    Forms::unload<app::MenuPrin>();
    terminal::lAdministrador = administrador;

    // The gate hands over the waiter's number as "1", without the leading zero that a card track
    // leaves in this box.
    EXPECT_EQ(camarero, QStringLiteral("1"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // One pick and one password, at the gate; then the listing and its viewer for each
    // department.
    EXPECT_EQ(abiertos.join(u' '),
        QStringLiteral("frmPwd frmCam2 frmNum frmCier VisorListado VisorListado"));
    ASSERT_EQ(vistas.size(), 2);
    EXPECT_TRUE(vistas[0].contains(QStringLiteral("Camarero    : Administrador")))
        << vistas[0].toStdString();
}

// With lCierreZAcumuladoTodosDptos, Accept over "Todos" prints one listing of both departments:
// on the screen in the viewer, then the end notice, the form still open; to "Impresora
// Tickets" one job on the last department's printer.
TEST_P(frmCierTest, AcceptOverAllDepartmentsPrintsOneSummedListing)
{
    // These settings are fixed here, before the form is loaded, so the result does not rest on the
    // demo site's own values.
    terminal::Param.lCierreZAcumuladoTodosDptos = 1;
    terminal::Param.lNoAcumularZenListadoCierre = 0;
    terminal::Param.lLaser = QStringLiteral("0");
    terminal::Param.lCierreComprimido = QStringLiteral("0");
    terminal::Param.lPideopcionImpresoraCierre = QStringLiteral("0");
    const QDate dia(2026, 12, 17);
    cerradas(dia);
    QString visto;
    platform::Modal::script([&](QDialog &d) {
        if (d.objectName() == u"VisorListado") {
            // The cast is unchecked and relies on the object name tested just above.
            visto = static_cast<dialogs::VisorListado &>(d).cTexto->toPlainText();
            for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
                EXPECT_TRUE(test::guardaEnPantalla(d,
                    QStringLiteral("frmCier-sumado-%1x%2").arg(tam.width()).arg(tam.height()),
                    tam));
        } else {
            // The end notice is recorded here, while the viewer's text goes to visto, so avisos
            // should hold that single notice after the run.
            avisos << test::textoDialogo(d);
        }
        d.accept();
    });
    frmCier *f = abre();
    f->cCamarero->setCaption(QStringLiteral("1"));
    f->cFecha->setDate(dia);
    f->cFechaHasta->setDate(dia);
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    EXPECT_EQ(avisos,
        QStringList({ QStringLiteral("Listado Cierre: Listado Finalizado, Pulse a Aceptar") }));
    EXPECT_TRUE(visto.contains(QStringLiteral("Departamento: TODOS"))) << visto.toStdString();
    EXPECT_TRUE(visto.contains(QStringLiteral("Camarero    : Administrador")))
        << visto.toStdString();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->ProgressBar1->value(), 0);

    avisos.clear();
    f->cImp->setCaption(QStringLiteral("Impresora Tickets"));
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    // The end notice belongs to the run on the screen; a run to a printer is expected to finish
    // without one.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // The caption says "Impresora Tickets", yet the job is looked for in the folder of "Impresora
    // Barra", the printer of department 2, the last one read.
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Barra"));
    ASSERT_EQ(trabajos.size(), 1);
    EXPECT_TRUE(trabajos[0].contains("Dpto: TODOS")) << trabajos[0].toStdString();

    // Nothing in the range: nothing printed, nothing said, the form stays.
    f->cFecha->setDate(QDate(2000, 1, 1));
    f->cFechaHasta->setDate(QDate(2000, 1, 1));
    QTest::mouseClick(f->bAceptar, Qt::LeftButton);
    // The summed run differs from the run by department, where an empty range brings a notice and
    // closes the form.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(f->isVisible());
    // The one job is that of the previous run; a second would mean that the empty range had
    // printed.
    EXPECT_EQ(test::trabajosEnCola(carpeta.path() + QStringLiteral("/Impresora Barra")).size(), 1);
}

} // namespace frm_cier
