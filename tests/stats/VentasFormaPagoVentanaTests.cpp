// "Ventas Por Forma de Pago" through the statistics window on the demo site, shown in the
// viewer: the month's split tickets count under cash and under Visa, shift by shift.
#include "dialogs/VisorListado.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/listado/RegistroListados.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::stats::FrmEsta;

namespace ventas_forma_pago_ventana_tests {

// Runs the listing from the window's own action instead of calling it directly. The modal script
// set in SetUp plays the user: it sorts each dialog into `vistos` (text of a listing viewer) or
// `avisos` (any other dialog) and closes it, and the test reads both lists once the action has
// run.
class VentasFormaPagoVentana : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The base SetUp can skip or fail and still return here, so without this check the demo
        // would be loaded with no usable fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        terminal::Param.nCodDpto = 1;
        stats::registraListados();
        // Captures `this` to fill the two lists, so TearDown has to clear the script before the
        // fixture goes away.
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<dialogs::VisorListado *>(&d)) {
                vistos << v->cTexto->toPlainText();
                EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("VentasFormaPago")));
                EXPECT_TRUE(test::guardaEnPantalla(
                    *v, QStringLiteral("VentasFormaPago-1920"), QSize(1920, 1080)));
                QTest::mouseClick(v->bCerrar, Qt::LeftButton);
                return;
            }
            avisos << test::textoDialogo(d);
            d.accept();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<FrmEsta>();
        Clock::set({});
        DbTest::TearDown();
    }
    QStringList vistos;
    QStringList avisos;
};

TEST_P(VentasFormaPagoVentana, TheDemoMonthByPaymentMethodOnScreen)
{
    // MIN and MAX give a row even when no ticket matches, so it is the count of split tickets
    // below that shows there is data.
    auto rango = db().first(QStringLiteral(
        "SELECT MIN(FechaHotel), MAX(FechaHotel) FROM TiraZ WHERE Departamento = 1"));
    ASSERT_TRUE(rango.ok() && rango->has_value());
    // The demo has split tickets: each counts once under cash and once under Visa.
    auto partidos = db().scalar(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) FROM TiraZ "
                                               "WHERE Departamento = 1 AND Fp0 = 1 AND Fp1 = 2"));
    ASSERT_TRUE(partidos.ok());
    EXPECT_GT(partidos->toInt(), 0);
    // Ten in the morning after the last ticket's day, set before the window is fetched: with a
    // last day of 31 March, the clock reads 1 April, 10:00.
    Clock::set(QDateTime((**rango).value(1).toDate().addDays(1), QTime(10, 0)));
    auto *w = Forms::get<FrmEsta>();
    w->activate();
    w->cFecIni->setDate((**rango).value(0).toDate());
    w->cFecFin->setDate((**rango).value(1).toDate());
    w->cDptoFinal->setText(QStringLiteral("2"));
    w->cImp->setCaption(QStringLiteral("<< Por Pantalla >>"));
    w->show();
    QAction *item = w->findChild<QAction *>(QStringLiteral("VentasFormaPago"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    // Checked before the viewer count, so that a refused selection reports its own text.
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();
    ASSERT_EQ(vistos.size(), 1);
    const QString &v = vistos[0];
    for (const char *t : { "VENTAS POR FORMA DE PAGO", "F.Cobro:", "Efectivo", "Visa", "Mañana",
             "Noche", "Tarde", "Totales:", "Nota: Importes sin I.V.A." })
        EXPECT_TRUE(v.contains(QString::fromUtf8(t))) << t << "\n" << v.toStdString();
    // Shifts follow their text, not the time of day: Noche comes before Tarde.
    EXPECT_LT(v.indexOf(QStringLiteral("   Mañana ")), v.indexOf(QStringLiteral("   Noche ")));
    EXPECT_LT(v.indexOf(QStringLiteral("   Noche ")), v.indexOf(QStringLiteral("   Tarde ")));
    EXPECT_EQ(w->ProgressBar1->value(), 0);
}

KUZ_INSTANTIATE_DB_TEST(VentasFormaPagoVentana);

} // namespace ventas_forma_pago_ventana_tests
