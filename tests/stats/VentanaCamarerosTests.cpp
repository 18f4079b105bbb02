// The waiter listings through the statistics window on the demo site: "Ventas por Camarero"
// of the demo month in the viewer (the invitation question answered no), with its waiter
// blocks and totals; the cancellations and the closings from the same window.
#include "ContextoGrabado.h"
#include "dialogs/Avisos.h"
#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace ventana_camareros_tests {

// Triggers menu actions of the statistics window while a modal script answers the dialogs they
// open. Viewer texts gather in vistos and other dialogs in avisos, which the test reads once
// trigger has returned. The script has to be in place before an action is triggered, and avisos is
// cleared between two listings so that counts belong to one run.
class VentanaCamareros : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside DbTest::SetUp returns only from that function, so it is
        // checked here before the demo data is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        stats::registraListados();
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                EXPECT_TRUE(test::guardaEnPantalla(*v, captura));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *v, captura + QStringLiteral("-1920"), QSize(1920, 1080)));
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            avisos << test::textoDialogo(d);
            if (auto *b = qobject_cast<dialogs::frmMsgBox *>(&d)) {
                b->bCancelar->press(); // the invitations stay in
                return;
            }
            d.accept();
        });
    }
    void TearDown() override
    {
        // The script captures this fixture, so it is removed before the fixture goes away; the
        // window is unloaded while the database is still up.
        Modal::script({});
        Forms::unload<FrmEsta>();
        Clock::set({});
        DbTest::TearDown();
    }
    QStringList vistos;
    QStringList avisos;
    QString captura = QStringLiteral("VentasxCamarero");
};

TEST_P(VentanaCamareros, TheWaiterListingsOfTheDemoMonth)
{
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    // Two things can be missing, the result and the row in it, which is why the row is reached
    // with a double dereference.
    ASSERT_TRUE(rango.ok() && rango->has_value());
    // Sets the clock to ten in the morning after the last day with sales, so the whole period lies
    // in the past whatever the real date is.
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("VentasxCamarero"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    EXPECT_EQ(avisos,
        QStringList {
            QStringLiteral("Código de Invitacion: ¿Desea excluir los tickets de invitación?") });
    ASSERT_EQ(vistos.size(), 1);
    for (const char *t : { "VENTAS POR CAMARERO", "Unidades",
             "Camarero:", "Camarero: ", "Totales:", "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(vistos[0].contains(QString::fromUtf8(t))) << t << "\n"
                                                              << vistos[0].toStdString();
    // The bar is back at zero once the listing has ended.
    EXPECT_EQ(w->ProgressBar1->value(), 0);

    // The closings of the month, as a workbook whatever the destination, then the notice.
    avisos.clear();
    // Stands in for the external programs, so that opening the workbook is recorded as a call to
    // xdg-open; it has to exist before the action is triggered.
    test::ProgramasFalsos falsos;
    w->cImp->setCaption(QStringLiteral("Listados"));
    QAction *cierres = w->findChild<QAction *>(QStringLiteral("ListadoOperacionesCierre"));
    ASSERT_NE(cierres, nullptr);
    cierres->trigger();
    EXPECT_EQ(avisos.size(), 1);
    EXPECT_EQ(falsos.argumentos(QStringLiteral("xdg-open")).size(), 1);
}

KUZ_INSTANTIATE_DB_TEST(VentanaCamareros);

} // namespace ventana_camareros_tests
