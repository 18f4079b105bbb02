// The special parameters window on the demo site: a department's band B and promotion days
// (no row yet, Null band, Alta keeping stored days, a band that is not a time, the department
// the grid moved to), the sales file's command (question, notices, "Finalizado.") and the
// screenshots.
#include "maintenance/frmPara3.h"
#include "platform/core/Paths.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/CupsPrivado.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace frm_para3_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::maintenance::frmPara3;

// Works the promotions window on the demo site and compares what it shows with what Departamentos
// and Calendario then hold. The Modal script answers the dialogs from two fields the tests set
// beforehand: acepta for message boxes and elegido for the file chooser. Helpers turn the tick
// boxes and the stored calendar row into the same seven-digit text, so both can be compared with
// one literal. The window comes from Forms and is unloaded after each test, and terminal::Param is
// saved and restored around it. The printer list is tested apart from the fixture, over a private
// CUPS server.
class FrmPara3 : public test::DbTest
{
protected:
    void SetUp() override
    {
        guardados = terminal::Param;
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // The restaurant has no calendar row; the bar no band.
        sql(QStringLiteral("DELETE FROM Calendario WHERE Departamento = 1;"
                           "UPDATE Departamentos SET FranjaInicioB = NULL, FranjaFinalB = NULL "
                           "WHERE IdDepartamento = 2"));
        Modal::script([this](QDialog &d) {
            // The file chooser is recognised first because it is answered by choosing a path and
            // not by a button. An empty elegido cancels it.
            if (auto *f = qobject_cast<QFileDialog *>(&d)) {
                dialogos << f->windowTitle();
                if (elegido.isEmpty()) {
                    d.reject();
                    return;
                }
                f->selectFile(elegido);
                d.accept();
                return;
            }
            dialogos << test::textoDialogo(d);
            if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                // One answer serves each message box of a step, notices included; done() closes
                // the box with that result without pressing a button.
                m->done(acepta ? QMessageBox::Ok : QMessageBox::Cancel);
                return;
            }
            d.accept();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        // The window belongs to Forms, not to the test. Unloading it keeps its typed text and edit
        // mode from reaching the next test, and the check covers a set-up that ended before
        // abre().
        if (Forms::loaded<frmPara3>())
            Forms::unload<frmPara3>();
        terminal::Param = guardados;
        DbTest::TearDown();
    }
    frmPara3 *abre()
    {
        auto *w = Forms::get<frmPara3>();
        w->activate();
        return w;
    }
    // Moves the grid as a click on the department would, and may be called in the middle of a
    // change; one test relies on that.
    static void muestraDpto(frmPara3 *w, int dpto)
    {
        w->Data1->findFirst([dpto](const QSqlRecord &r) {
            return r.value(QStringLiteral("IdDepartamento")).toInt() == dpto;
        });
    }
    // One digit per box from Monday to Sunday, so "0000111" means Friday, Saturday and Sunday
    // ticked.
    static QString marcados(const frmPara3 *w)
    {
        QString s;
        for (const QCheckBox *c : w->dias)
            s += c->isChecked() ? u'1' : u'0';
        return s;
    }
    // Gives the stored days in the same form as marcados(), by taking out the bars that filas()
    // puts between columns. No row gives an empty string, and a second row for the department
    // would add a line and fail the comparison.
    QString calendario(int dpto)
    {
        const std::string q = "SELECT Lunes, Martes, Miercoles, Jueves, Viernes, Sabado, Domingo "
                              "FROM Calendario WHERE Departamento = "
            + std::to_string(dpto);
        return filas({ q.c_str() }).join(u'\n').remove(u'|');
    }
    QString franja(int dpto)
    {
        auto r = db().first(QStringLiteral("SELECT FranjaInicioB, FranjaFinalB FROM Departamentos "
                                           "WHERE IdDepartamento = ?"),
            { dpto });
        if (!r.ok() || !*r)
            return QStringLiteral("<none>");
        return (*r)->value(0).toTime().toString(QStringLiteral("HH:mm")) + u'-'
            + (*r)->value(1).toTime().toString(QStringLiteral("HH:mm"));
    }

    terminal::TerminalParams guardados;
    QStringList dialogos;
    bool acepta = true;
    QString elegido; // the file the chooser picks; empty cancels it
};

TEST_P(FrmPara3, EachDepartmentShowsItsBandAndDaysAndSavesThem)
{
    frmPara3 *w = abre();
    EXPECT_EQ(w->windowTitle(), "Parámetros Configuración Promociones Menus");
    EXPECT_EQ(w->cDptoTrasp->caption(), "Todos");
    EXPECT_EQ(w->cFechaIni->date(), QDate::currentDate());
    // The days are locked while browsing; the state of fDias is how these tests tell browsing from
    // editing.
    EXPECT_FALSE(w->fDias->isEnabled());
    muestraDpto(w, 1);
    EXPECT_EQ(w->txtIniFranja->text(), "13:00:00");
    EXPECT_EQ(w->txtFinFranja->text(), "16:00:00");
    EXPECT_EQ(marcados(w), "0000000");
    muestraDpto(w, 2);
    EXPECT_EQ(w->txtIniFranja->text(), "0:00");
    EXPECT_EQ(marcados(w), "0000111");

    // Modificar creates the missing row with the days ticked.
    muestraDpto(w, 1);
    w->bModificar->press();
    EXPECT_TRUE(w->fDias->isEnabled());
    EXPECT_FALSE(w->bCerrar->isVisible() && w->isVisible());
    w->dias[0]->setChecked(true);
    w->dias[4]->setChecked(true);
    // A one-digit hour without seconds is accepted, and so is the full form below; franja() gives
    // both back as two-digit hours and minutes.
    w->txtIniFranja->setText(QStringLiteral("9:30"));
    w->txtFinFranja->setText(QStringLiteral("23:59:59"));
    w->bAceptar->press();
    // A good save is silent, so the log must still be empty since the start of the test.
    EXPECT_EQ(dialogos, QStringList());
    EXPECT_EQ(calendario(1), "1000100");
    EXPECT_EQ(franja(1), "09:30-23:59");
    EXPECT_FALSE(w->fDias->isEnabled());

    // Alta on a department with a row saves the band and keeps its days.
    muestraDpto(w, 2);
    w->bAlta->press();
    // This tick is meant to be lost: department 2 already has a row, so its days stay "0000111"
    // and do not become "1000111", while the band typed next is saved.
    w->dias[0]->setChecked(true);
    w->txtIniFranja->setText(QStringLiteral("00:00"));
    w->txtFinFranja->setText(QStringLiteral("0:30"));
    w->bAceptar->press();
    EXPECT_EQ(calendario(2), "0000111");
    EXPECT_EQ(franja(2), "00:00-00:30");

    // Modificar, another department clicked, Aceptar: that department's band and days.
    muestraDpto(w, 1);
    w->bModificar->press();
    // Moving the grid while editing loads the other department's days into the boxes. Tuesday is
    // added to its "0000111", which gives "0100111", and department 1 keeps the "1000100" saved
    // earlier.
    muestraDpto(w, 2);
    w->dias[1]->setChecked(true);
    w->bAceptar->press();
    EXPECT_EQ(calendario(2), "0100111");
    EXPECT_EQ(calendario(1), "1000100");

    // Cancelar writes nothing.
    muestraDpto(w, 2);
    w->bModificar->press();
    w->dias[6]->setChecked(false);
    w->bCancelar->press();
    EXPECT_EQ(calendario(2), "0100111");
}

TEST_P(FrmPara3, ABandThatIsNotATimeIsToldAndNothingWritten)
{
    frmPara3 *w = abre();
    // An hour past 23, text that is not a time, an empty box and a minute past 59.
    const char *const malas[] = { "25:00", "9h", "", "12:60" };
    for (const char *mala : malas) {
        SCOPED_TRACE(mala);
        muestraDpto(w, 1);
        w->bModificar->press();
        // The tick would create the missing calendar row if the days were written before the band
        // was checked. The empty calendario(1) below shows that neither table is touched.
        w->dias[3]->setChecked(true);
        w->txtFinFranja->setText(QString::fromUtf8(mala));
        dialogos.clear();
        w->bAceptar->press();
        EXPECT_EQ(dialogos, QStringList({ QStringLiteral("Error: Hora no válida: ") + mala }));
        EXPECT_TRUE(w->fDias->isEnabled());
        EXPECT_EQ(w->txtFinFranja->text(), mala);
        EXPECT_EQ(calendario(1), "");
        EXPECT_EQ(franja(1), "13:00-16:00");
        // The refusal leaves the window in edit mode, so each case has to cancel before the next
        // one can start from browsing.
        w->bCancelar->press();
    }
}

TEST_P(FrmPara3, TheSalesFileCommandAsksTellsAndEnds)
{
    const QString unidad = test::programFolder() + QStringLiteral("unidades/f");
    // Emptied first, so a file written by an earlier run cannot change the outcome.
    QDir(unidad).removeRecursively();
    QDir().mkpath(unidad + QStringLiteral("/Tspoon"));
    Paths::setDriveRoot(u'f', unidad);
    // Set before abre(), because the window fills its path box from this parameter when it opens.
    terminal::Param.lRutaTraspasoTspoonLab = QStringLiteral("f:\\Tspoon");
    frmPara3 *w = abre();
    EXPECT_EQ(w->txtRutaTspoonlab->text(), "f:\\Tspoon");
    struct Caso
    {
        const char *nombre;
        bool acepta;
        bool envia;
        QStringList dialogos;
    };
    // The text before the colon is the dialog's title, which is empty for the question and for
    // "Finalizado.". Declining the export does not stop the upload: in the third case the path is
    // still sent as a file and refused, because it names a folder.
    const Caso casos[] = {
        { "declined, no upload", false, false,
            { ": ¿Deseas generar el fichreo de ventas(Si/No)?", ": Finalizado." } },
        { "export", true, false,
            { ": ¿Deseas generar el fichreo de ventas(Si/No)?",
                "Traspaso TsPoonLab: Traspaso generado", ": Finalizado." } },
        { "declined, upload of a folder", false, true,
            { ": ¿Deseas generar el fichreo de ventas(Si/No)?",
                "Traspaso TsPoonLab: No se ha enviado el fichero f:\\Tspoon: no existe el fichero",
                ": Finalizado." } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        acepta = c.acepta;
        w->SSEnvioSFTP->setChecked(c.envia);
        dialogos.clear();
        w->Command33->press();
        EXPECT_EQ(dialogos, c.dialogos);
    }
}

// A path left unset ("0", as the read makes a missing key, or empty) is neither a folder to
// write in nor a file to send: the run is refused naming the parameter, and says nothing more.
TEST_P(FrmPara3, AnUnsetPathRefusesTheSalesFileCommandNamingItsParameter)
{
    const QString pregunta = QStringLiteral(": ¿Deseas generar el fichreo de ventas(Si/No)?");
    const QString rehusado = QStringLiteral(
        "Traspaso TsPoonLab: No se ha indicado la carpeta de los ficheros: indíquela en el "
        "parámetro lRutaTraspasoTspoonLab de este terminal.");
    frmPara3 *w = abre();
    struct Caso
    {
        const char *ruta;
        bool acepta;
        bool envia;
    };
    const Caso casos[] = {
        { "0", true, false },
        { "0", false, true },
        { "0", true, true },
        { " ", true, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::string(c.ruta) + (c.acepta ? " export" : "") + (c.envia ? " upload" : ""));
        // The path is typed into the box and the parameter is left alone, so the refusal shows
        // that the command works from the box.
        w->txtRutaTspoonlab->setText(QString::fromLatin1(c.ruta));
        acepta = c.acepta;
        w->SSEnvioSFTP->setChecked(c.envia);
        dialogos.clear();
        w->Command33->press();
        // The question still comes first, then a single refusal even with export and upload both
        // asked for, and no "Finalizado.".
        EXPECT_EQ(dialogos, QStringList({ pregunta, rehusado }))
            << dialogos.join(u'\n').toStdString();
    }
}

TEST_P(FrmPara3, TheFileChosenIsTheOneTheCommandSends)
{
    const QString unidad = test::programFolder() + QStringLiteral("unidades/g");
    QDir(unidad).removeRecursively();
    QDir().mkpath(unidad);
    // An empty file is enough, since it only has to exist; the blank in its name checks that the
    // path is carried whole.
    QFile f(unidad + QStringLiteral("/a mano.csv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmPara3 *w = abre();
    // A cancelled chooser keeps the box; a chosen file replaces it.
    w->txtRutaTspoonlab->setText(QStringLiteral("c:\\"));
    dialogos.clear();
    w->Command32->press();
    EXPECT_EQ(dialogos, QStringList({ "Selecciona ruta de destino" }));
    EXPECT_EQ(w->txtRutaTspoonlab->text(), "c:\\");
    elegido = unidad + QStringLiteral("/a mano.csv");
    w->Command32->press();
    EXPECT_EQ(w->txtRutaTspoonlab->text(), elegido);
    // Declined export, upload ticked: the chosen file is the one sent (no server here).
    terminal::Param.lServidorSFTPTSPoonLab = QString();
    acepta = false;
    w->SSEnvioSFTP->setChecked(true);
    dialogos.clear();
    w->Command33->press();
    // Fatal, because the next checks index into the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(dialogos.size(), 3) << dialogos.join(u'\n').toStdString();
    // Only the start is compared; the reason given after the colon is left open.
    EXPECT_TRUE(dialogos[1].startsWith(
        QStringLiteral("Traspaso TsPoonLab: No se ha enviado el fichero ") + elegido + u':'))
        << dialogos[1].toStdString();
    EXPECT_EQ(dialogos[2], ": Finalizado.");
}

TEST_P(FrmPara3, Screenshot)
{
    frmPara3 *w = abre();
    w->show();
    muestraDpto(w, 2);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmPara3")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmPara3_1920"), QSize(1920, 1080)));
}

KUZ_INSTANTIATE_DB_TEST(FrmPara3);

// "mostrar impresoras" over a private print system: each queue with its driver and device.
TEST(FrmPara3Impresoras, TheListNamesEachQueueWithItsDriverAndPort)
{
    // Without the cupsd program there is nothing to start, so the test is skipped instead of
    // failing on such a machine.
    if (test::CupsPrivado::programa().isEmpty())
        GTEST_SKIP() << "cupsd no está instalado (paquete cups-daemon)";
    test::CupsPrivado cups;
    QString motivo;
    ASSERT_TRUE(cups.arranca(&motivo)) << motivo.toStdString();
    RawPrinter::shared().configure({});
    QString texto;
    // The text is handed out by reference and read straight after, so enHilo() has to finish the
    // lambda before it returns.
    test::CupsPrivado::enHilo([&] { texto = frmPara3::textoImpresoras(); });
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Printers installed: 3\n\n")))
        << texto.toStdString();
    const qsizetype raw = texto.indexOf(QStringLiteral("Device name: kuzraw\nDriver name: "));
    ASSERT_GE(raw, 0) << texto.toStdString();
    // Cuts the text at the next blank line, so the port and driver checked below belong to this
    // queue and not to one of the other two.
    const QString bloque = texto.mid(raw).section(QStringLiteral("\n\n"), 0, 0);
    EXPECT_TRUE(bloque.endsWith(QStringLiteral("\nPort: ") + cups.uri())) << bloque.toStdString();
    // The second line of the block must hold something after its label; which driver name it is
    // does not matter.
    EXPECT_FALSE(bloque.section(u'\n', 1, 1).remove(QStringLiteral("Driver name: ")).isEmpty())
        << bloque.toStdString();
}

TEST_P(FrmPara3, SettingTheDefaultWithNoPrinterChosenDoesNothing)
{
    frmPara3 *w = abre();
    // Clears any selection, so the result does not depend on the printers installed on the machine
    // running the test.
    w->List1->clearSelection();
    w->Command1->press();
    EXPECT_EQ(dialogos, QStringList());
}

} // namespace frm_para3_tests
