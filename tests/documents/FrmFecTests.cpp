// "Relación Tickets KUZ" on the demo site, driven by clicks: how it opens, the department
// boxes, the destination switch, the register on screen and as a workbook.
#include "dialogs/VisorListado.h"
#include "dialogs/frmDptos.h"
#include "documents/frmFec.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::documents::frmFec;

namespace frm_fec_tests {

// Runs the window against the demo database with the clock pinned, and checks it through its own
// controls, the dialogs it raises and the program it launches. SetUp installs a script that hands
// each modal dialog to responde, which answers it while the click that opened it is still running.
// A test therefore sets elegido before pressing a department button, and reads visor and avisos
// after the press. Every test starts on a freshly loaded window, and TearDown clears the script,
// the window and the clock so that nothing carries over to the next one.
class VentanaRegistro : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that call, so without this
        // check the demo load would go ahead with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
        ASSERT_TRUE(ultimo.ok());
        ayer = Db::toDate(*ultimo);
        // The day after the last business date: if TiraZ ends on 14 March, the window believes it
        // is 10:00 on the 15th and has to propose the 14th.
        Clock::set(QDateTime(ayer.addDays(1), QTime(10, 0)));
        terminal::Param.nCodDpto = 1;
        terminal::Param.lAccesoDptos = QStringLiteral("0"); // every department in the picker
        // Set before load() so that a dialog raised while loading is answered too, instead of
        // waiting for a user.
        Modal::script([this](QDialog &d) { responde(d); });
        w = Forms::get<frmFec>();
        w->load();
        w->show();
    }
    void TearDown() override
    {
        // The script captures this fixture, so it must not outlive it.
        Modal::script({});
        Forms::unload<frmFec>();
        Clock::set({});
        DbTest::TearDown();
    }

    // The department picker takes `elegido` (cancels without one); the viewer's text is kept.
    void responde(QDialog &d)
    {
        // The two expected dialogs are recognised by class; whatever else appears lands in avisos,
        // which is how an unexpected message makes a test fail.
        if (auto *p = qobject_cast<dialogs::frmDptos *>(&d)) {
            const auto &filas = p->filas();
            // The row is looked up by id because a department's position in the grid need not
            // match its number. With elegido at 0 the tests count on no row matching, which leads
            // to the reject below.
            for (int i = 0; i < int(filas.size()); ++i)
                if (filas[size_t(i)].IdDepartamento == elegido) {
                    p->dxDBGrid1->moveTo(i);
                    p->bAceptar->press();
                    return;
                }
            d.reject();
            return;
        }
        if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
            visor << v->cTexto->toPlainText();
            d.accept();
            return;
        }
        avisos << test::textoDialogo(d);
        d.accept();
    }

    QString nombre(int dpto)
    {
        // EXPECT is used because ASSERT cannot return from a function that yields a value; a
        // failed query gives an empty name.
        auto n = db().scalar(
            QStringLiteral("SELECT Descripcion FROM Departamentos WHERE IdDepartamento = ?"),
            { dpto });
        EXPECT_TRUE(n.ok());
        return n.valueOr(QVariant()).toString();
    }

    frmFec *w = nullptr;
    QDate ayer;
    int elegido = 0;
    QStringList visor;
    QStringList avisos;
};

TEST_P(VentanaRegistro, OpensOnYesterdayTheTerminalsDepartmentAndTheWorkbook)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Relación Tickets KUZ"));
    EXPECT_EQ(w->cFecIni->date(), ayer);
    EXPECT_EQ(w->cFecFin->date(), ayer);
    EXPECT_EQ(w->cCodDpto->caption(), QStringLiteral("1"));
    EXPECT_EQ(w->cCodDpto2->caption(), QStringLiteral("1"));
    EXPECT_EQ(w->cDpto->caption(), nombre(1));
    EXPECT_EQ(w->cDpto2->caption(), nombre(1));
    // Guards the name checks above, which would also pass if both the captions and the looked-up
    // name were blank.
    EXPECT_FALSE(nombre(1).isEmpty());
    EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Excel >>"));
    EXPECT_EQ(w->lMoneda->currentText(), QStringLiteral("EUR"));
    EXPECT_EQ(w->lMoneda->count(), 2);
    EXPECT_EQ(w->lPagos->currentText(), QStringLiteral("<< Todos >>"));
    EXPECT_GT(w->lPagos->count(), 1);
    EXPECT_EQ(w->lPagos->itemText(0), QStringLiteral("<< Todos >>"));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmFec-1024")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmFec-1920"), QSize(1920, 1080)));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
}

// The lower bound cleared to "Todos", the upper one picked; "Por Pantalla" ticked and
// unticked leaves a blank destination, which lists to the viewer and reads "<< Por Pantalla >>"
// afterwards.
TEST_P(VentanaRegistro, ABlankDestinationListsToTheViewer)
{
    QTest::mouseClick(w->cCodDpto, Qt::LeftButton);
    EXPECT_TRUE(w->cCodDpto->caption().isEmpty());
    EXPECT_EQ(w->cDpto->caption(), QStringLiteral("Todos"));
    elegido = 2;
    w->bDpto2->press();
    EXPECT_EQ(w->cCodDpto2->caption(), QStringLiteral("2"));
    EXPECT_EQ(w->cDpto2->caption(), nombre(2));
    elegido = 0;
    w->bDpto2->press(); // cancelled: nothing changes
    EXPECT_EQ(w->cCodDpto2->caption(), QStringLiteral("2"));
    QTest::mouseClick(w->VPant, Qt::LeftButton);
    EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
    QTest::mouseClick(w->VPant, Qt::LeftButton);
    EXPECT_TRUE(w->cImp->caption().isEmpty());
    w->ListOK->press();
    EXPECT_EQ(w->cImp->caption(), QStringLiteral("<< Por Pantalla >>"));
    // Stops here when there is no listing, since visor[0] is read next; the notices are printed
    // because they may tell why.
    ASSERT_EQ(visor.size(), 1) << avisos.join(u'\n').toStdString();
    EXPECT_TRUE(visor[0].contains(QStringLiteral("REGISTRO TICKETS KUZ")));
    EXPECT_TRUE(visor[0].contains(QStringLiteral("* * * RESUMEN * * *")));
    EXPECT_TRUE(visor[0].contains(nombre(2)));
    EXPECT_FALSE(visor[0].contains(QChar(0x2500)));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

// "<< Excel >>" saves the workbook under listados/ and opens it; no viewer.
TEST_P(VentanaRegistro, TheWorkbookDestinationSavesAndOpensIt)
{
    // Has to exist before the press, as the arguments given to xdg-open are read back from it.
    test::ProgramasFalsos falsos;
    // The destination is left alone: the window already opens on "<< Excel >>".
    w->ListOK->press();
    EXPECT_TRUE(visor.isEmpty());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    const QStringList abiertos = falsos.argumentos(QStringLiteral("xdg-open"));
    ASSERT_EQ(abiertos.size(), 1);
    EXPECT_TRUE(abiertos[0].endsWith(QStringLiteral(".xlsx")));
}

KUZ_INSTANTIATE_DB_TEST(VentanaRegistro);

} // namespace frm_fec_tests
