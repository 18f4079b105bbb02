// "Enlace Datisa" on the demo site, driven from the main menu: the window opens on the business
// date, writes the closed sales of the demo's last 30 business dates, tells the end of the run
// and a failure, and stays open for another run.
#include "app/main/MenuPrin.h"
#include "app/startup/EnlacesApp.h"
#include "app/startup/SitioDemo.h"
#include "closing/exportaciones/ExportacionDatisa.h"
#include "closing/frmDatisa.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/SideBar.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using kuz::closing::frmDatisa;
using platform::Clock;
using platform::Forms;
using platform::Modal;

namespace frm_datisa {

// Shared ground for the tests: a demo database, a fixed clock, a temporary export folder and an
// administrator terminal. The window is modal, so each test installs a Modal::script handler
// first, then opens the window. The handler drives it and gathers results in locals, which are
// checked once it has closed.
class frmDatisaTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure or skip inside the base SetUp only returns from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        // Set before fechaSitioDemo, which takes Clock::now(), and before any window opens, since
        // its date boxes are expected to show Clock::today().
        Clock::set(QDateTime(QDate(2026, 12, 29), QTime(10, 30)));
        const auto st = app::fechaSitioDemo(db(), Clock::now());
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        ASSERT_TRUE(carpeta.isValid());
        // Removes the parameter for every terminal, so the row inserted next for cIDKuz is the
        // only one and points the export at this test's folder.
        sql(QStringLiteral("DELETE FROM Parametros_KUZ WHERE Parametro = 'lGeneraTraspasoCCS'"));
        auto r = db().exec(QStringLiteral("INSERT INTO Parametros_KUZ (IDKuz, Parametro, Valor) "
                                          "VALUES (?, 'lGeneraTraspasoCCS', ?)"),
            { terminal::cIDKuz, carpeta.path() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        m_administrador = terminal::lAdministrador;
        terminal::lAdministrador = true;
        app::registraVentanasMenu();
    }
    void TearDown() override
    {
        // The handlers capture locals of the test body by reference, and those are gone by now, so
        // the script is emptied before anything else is torn down.
        Modal::script({});
        // A test that opens the window without pulsaMenu may never have loaded the menu.
        if (Forms::loaded<app::MenuPrin>())
            Forms::unload<app::MenuPrin>();
        terminal::lAdministrador = m_administrador;
        DbTest::TearDown();
    }
    // Clicks the menu's item of that caption, in whichever group holds it.
    static void pulsaMenu(const QString &item)
    {
        platform::SideBar *bar = Forms::get<app::MenuPrin>()->dxSideBar1;
        for (int g = 0; g < bar->groupCount(); ++g)
            for (int b = 0; b < bar->itemCount(g); ++b)
                if (bar->itemCaption(g, b) == item) {
                    // Returns after the first match, so a caption present in two groups is clicked
                    // once. With no match the failure recorded below is not fatal and the test
                    // goes on to its own checks.
                    bar->clickItem(g, b);
                    return;
                }
        ADD_FAILURE() << "no item " << item.toStdString();
    }
    QStringList ficheros() const
    {
        return QDir(carpeta.path()).entryList({ QStringLiteral("*99.SRC") }, QDir::Files);
    }

    // Each test has its own fixture object and so an empty folder, which is why a first run meets
    // no dates already exported.
    QTemporaryDir carpeta;
    QStringList avisos;
    bool m_administrador = false;
};
KUZ_INSTANTIATE_DB_TEST(frmDatisaTest);

TEST_P(frmDatisaTest, TheMenuItemExportsTheDemosLastThirtyBusinessDates)
{
    auto fechas = db().query(QStringLiteral("SELECT DISTINCT t.FechaHotel FROM TiraZ t INNER "
                                            "JOIN Productos p ON p.IdCategoria = t.Categoria AND "
                                            "p.IdProducto = t.Codigo ORDER BY t.FechaHotel"));
    ASSERT_TRUE(fechas.ok()) << fechas.error().toStdString();
    // Guards the index size() - 30 below. With 40 dates in ascending order, the range goes from
    // index 10 to index 39, which is 30 dates with both ends counted.
    ASSERT_GE(fechas->size(), 30);
    const QDate ultima = platform::Db::toDate(fechas->at(fechas->size() - 1).value(0));
    const QDate primera = platform::Db::toDate(fechas->at(fechas->size() - 30).value(0));

    int abiertas = 0;
    QByteArray bytes;
    QStringList trasAceptar;
    // Handles every dialog, and is entered again while it is still running: the clicks on bAceptar
    // open notices that are answered by this same handler before mouseClick returns. That nesting
    // puts avisos in the order of the runs.
    Modal::script([&](QDialog &d) {
        if (d.objectName() == u"frmPwd") {
            terminal::lPermisoConcedido = true;
            d.done(QDialog::Accepted);
            return;
        }
        auto *f = qobject_cast<frmDatisa *>(&d);
        if (!f) {
            avisos << test::textoDialogo(d);
            // The second run covers a date already exported: yes, export it again.
            if (auto *si = d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")))
                si->press();
            else
                d.accept();
            return;
        }
        // The expectations in this branch run only if the window opens, so the count is checked
        // afterwards to keep an unopened window from passing unnoticed.
        ++abiertas;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Exportar Ventas Datisa"));
        EXPECT_EQ(f->cFechaIni->date(), Clock::today());
        EXPECT_EQ(f->cFechaFin->date(), Clock::today());
        for (const QSize &tam : { QSize(1024, 768), QSize(1920, 1080) })
            EXPECT_TRUE(test::guardaEnPantalla(
                *f, QStringLiteral("frmDatisa-%1x%2").arg(tam.width()).arg(tam.height()), tam));
        f->cFechaIni->setDate(primera);
        f->cFechaFin->setDate(ultima);
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        // Listed before the last file is swapped for a folder; QDir::Files leaves folders out, so
        // a later listing would give 29.
        trasAceptar = ficheros();
        const QString ultimo = QDir(carpeta.path()).filePath(closing::NombreFicheroDatisa(ultima));
        QFile leido(ultimo);
        EXPECT_TRUE(leido.open(QIODevice::ReadOnly));
        bytes = leido.readAll();
        // Windows refuses to delete a file that is still open.
        leido.close();
        // A folder in the name of the last date's file: the run stops there and says why.
        ASSERT_TRUE(QFile::remove(ultimo));
        ASSERT_TRUE(QDir().mkdir(ultimo));
        // cFechaFin still holds ultima, so this run covers two days and its question uses the
        // plural "las fechas".
        f->cFechaIni->setDate(ultima.addDays(-1));
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->bCancelar, Qt::LeftButton);
    });
    pulsaMenu(QStringLiteral("Enlace Datisa"));
    EXPECT_EQ(abiertas, 1) << avisos.join(u'\n').toStdString();
    EXPECT_FALSE(Forms::loaded<frmDatisa>());

    ASSERT_EQ(trasAceptar.size(), 30) << avisos.join(u'\n').toStdString();
    // Finished run, repeat question and failure, in that order. Being fatal, it also protects the
    // three indexes used below.
    ASSERT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos[0],
        QStringLiteral("Generación Fichero Traspaso: Proceso Terminado.\n30 ficheros en %1, de "
                       "%2 a %3")
            .arg(QDir::toNativeSeparators(QDir(carpeta.path()).absolutePath()),
                closing::NombreFicheroDatisa(primera), closing::NombreFicheroDatisa(ultima)));
    EXPECT_TRUE(avisos[1].startsWith(QStringLiteral("Generación Fichero Traspaso: Ya se exportaron "
                                                    "las ventas de las fechas ")))
        << avisos[1].toStdString();
    EXPECT_TRUE(avisos[2].startsWith(QStringLiteral("Generación Fichero Traspaso: Exportación "
                                                    "Datisa: ")))
        << avisos[2].toStdString();
    EXPECT_EQ(bytes.count("@@@,\"MOVIMIENTOS DE CAJA\"\r\n"), 1);
    EXPECT_TRUE(bytes.endsWith(",\"R\"\r\n"));
}

// The dates of the demo's last business date with closed sales.
QDate ultimaFecha(platform::Db &db)
{
    auto r = db.query(QStringLiteral("SELECT MAX(t.FechaHotel) FROM TiraZ t INNER JOIN Productos "
                                     "p ON p.IdCategoria = t.Categoria AND p.IdProducto = "
                                     "t.Codigo"));
    // MAX without GROUP BY gives one row even when nothing matches. A failed query gives a null
    // date, which the caller's isValid check catches.
    return r.ok() && r->size() == 1 ? platform::Db::toDate(r->at(0).value(0)) : QDate();
}

TEST_P(frmDatisaTest, ARunOverDatesAlreadyExportedIsAskedFirstAndAnUnsetFolderRefused)
{
    const QDate dia = ultimaFecha(db());
    ASSERT_TRUE(dia.isValid());
    const QString fichero = QDir(carpeta.path()).filePath(closing::NombreFicheroDatisa(dia));
    auto bytes = [&] {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QList<bool> respuestas;
    QStringList preguntas;
    QByteArray primera, trasNo, trasSi;
    bool cero = false;
    Modal::script([&](QDialog &d) {
        auto *f = qobject_cast<frmDatisa *>(&d);
        if (!f) {
            const QString texto = test::textoDialogo(d);
            // A question is told from a plain notice by its bCancelar button.
            auto *cancelar = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
            if (!cancelar) {
                avisos << texto;
                d.accept();
                return;
            }
            preguntas << texto;
            // With no answer queued the reply is no, so an unexpected question cannot append
            // anything.
            const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
            (si ? d.findChild<platform::TouchButton *>(QStringLiteral("bAceptar")) : cancelar)
                ->press();
            return;
        }
        f->cFechaIni->setDate(dia);
        f->cFechaFin->setDate(dia);
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        primera = bytes();
        // Queued after the first run, which should ask nothing: the second run takes false and the
        // third true.
        respuestas = { false, true };
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        trasNo = bytes();
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        trasSi = bytes();

        // The parameter left as the read made it.
        sql(QStringLiteral("UPDATE Parametros_KUZ SET Valor = '0' WHERE Parametro = "
                           "'lGeneraTraspasoCCS'"));
        // The window has stayed open since before the UPDATE, so the refusal expected here depends
        // on the parameter being read again for this run.
        QTest::mouseClick(f->bAceptar, Qt::LeftButton);
        // True if the value "0" had been taken as a folder name under the program folder.
        cero = QFileInfo::exists(platform::Paths::programFolder() + QStringLiteral("0"));
        QTest::mouseClick(f->bCancelar, Qt::LeftButton);
    });
    frmDatisa::muestraModal(nullptr);

    // Fatal because two empty reads would satisfy both comparisons below.
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_EQ(trasNo, primera) << "answered no: nothing appended";
    EXPECT_EQ(trasSi, primera + primera);
    const QString pregunta = QStringLiteral("Generación Fichero Traspaso: Ya se exportaron las "
                                            "ventas de la fecha %1. Si continúa, se añadirán otra "
                                            "vez a sus ficheros. ¿Desea exportarlas de nuevo?")
                                 .arg(dia.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(preguntas, QStringList({ pregunta, pregunta }));
    const QString terminado
        = QStringLiteral("Generación Fichero Traspaso: Proceso Terminado.\nFichero: ")
        + QDir::toNativeSeparators(fichero);
    // Runs one and three finish, run two is declined without a notice, and run four is refused.
    EXPECT_EQ(avisos,
        QStringList({ terminado, terminado,
            QStringLiteral("Generación Fichero Traspaso: No se ha indicado la carpeta de los "
                           "ficheros: indíquela en el parámetro lGeneraTraspasoCCS de este "
                           "terminal.") }));
    EXPECT_FALSE(cero) << "no folder named 0";
}

} // namespace frm_datisa
