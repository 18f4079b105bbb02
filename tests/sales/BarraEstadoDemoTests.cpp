// The sales screen's status bar on the demo restaurant at each display size: the last charge,
// the waiter with the version and the other panels read whole.
#include "sales/fKUZ.h"

#include "dialogs/frmNum.h"
#include "dialogs/frmTurno.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/AjustePantalla.h"
#include "support/Dialogos.h"
#include "support/EnlaceHotelFalso.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QLabel>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace barra_estado_demo_tests {

// Charges a table on the demo restaurant's sales screen at two window sizes and then measures the
// status bar. Scripted dialogs answer the sign-in and the shift question; any other dialog is
// recorded and rejected, so an unexpected notice fails the test instead of blocking it. Each size
// gets a newly loaded screen and its own table, so the second pass does not depend on the table
// already charged.
class BarraEstadoDemo : public test::SitioDemoImpresion
{
protected:
    void TearDown() override
    {
        // The forms are unloaded and the hotel link and printer profile put back before the base
        // class takes its site down, so nothing set here reaches the next test.
        hotel::InstalaEnlaceHotel({});
        Forms::unloadAll();
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
};

// A waiter with a long name signs in and charges a table in one touch: the last charge, the
// waiter's line with the version and every other panel read whole inside the bar.
TEST_P(BarraEstadoDemo, TheLastChargeAndTheWaitersVersionLineReadWholeAtEachDisplay)
{
    hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
    test::parametrosPantallaVentas();
    Param.lTavon = QStringLiteral("0");
    Param.lVerUltCobro = QStringLiteral("1");
    Param.lActivaCajonCashlogy = 0;
    Param.lBtnCobroEfectivo = 1;
    Clock::set(QDateTime(QDate(2026, 12, 30), QTime(23, 59, 58)));
    sql(QStringLiteral(
        "UPDATE Personal SET Nombre = 'María del Carmen López' WHERE IdCodPersonal = 2"));
    // Runs for each modal dialog: the keypad gets 2222 one digit at a time, the shift dialog its
    // morning button. The rest ends up in avisos, which must be empty after the charge.
    Modal::script([this](QDialog &d) {
        if (auto *k = qobject_cast<dialogs::frmNum *>(&d)) {
            for (QChar c : QStringLiteral("2222"))
                k->pressKey(c.digitValue());
            k->bAceptar->press();
            return;
        }
        if (auto *turno = qobject_cast<dialogs::frmTurno *>(&d)) {
            turno->pulsa(turno->bMañana);
            return;
        }
        avisos << test::textoDialogo(d);
        d.reject();
    });
    const std::pair<QSize, const char *> casos[]
        = { { { 1024, 768 }, "3" }, { { 1920, 1080 }, "12" } };
    for (const auto &[t, mesa] : casos) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        // The load counter and both proportions outlive the form, so they are cleared before it is
        // built again; otherwise the second size would start from values left by the first.
        nCargasPantalla = 0;
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        auto *v = Forms::get<sales::fKUZ>();
        v->lCarga = true;
        v->show();
        v->activate();
        // A maximised or full-screen window does not simply take a new size, so that state is left
        // before the resize.
        v->setWindowState(Qt::WindowNoState);
        v->resize(t);
        QCoreApplication::processEvents();
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cTurno->setCaption(QStringLiteral("1"));
        v->cPanta->setText(QStringLiteral("2"));
        QTest::mouseClick(v->cCamarero, Qt::LeftButton);
        ASSERT_EQ(v->cCamarero->caption(), QStringLiteral("2"));
        v->cMesa->setCaption(QString::fromUtf8(mesa));
        v->RefrescaLineas();
        // The charge below needs lines on the table, so an empty one stops the test here.
        ASSERT_FALSE(v->Data3->isEmpty());
        QTest::mouseClick(v->bCobroEfectivo, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'|').toStdString();

        const StatusBar &barra = *v->StatusBar1;
        EXPECT_TRUE(barra.panel(1)->text().startsWith(u"ÚLTIMA FACTURA COBRADA : "))
            << barra.panel(1)->text().toStdString();
        EXPECT_TRUE(barra.panel(2)->text().startsWith(u"María del Carmen López  v."))
            << barra.panel(2)->text().toStdString();
        EXPECT_TRUE(barra.panel(2)->text().endsWith(u"/Ini BBDD/id:1"))
            << barra.panel(2)->text().toStdString();
        QStringList cortados;
        for (int n = 1; n <= barra.panelCount(); ++n) {
            const QLabel *p = barra.panel(n);
            // QRect::right() is left + width - 1, so in a bar 1024 wide a panel ending at the edge
            // gives 1023 and passes, while 1024 is already outside.
            if (!test::rotuloEntero(*p) || p->geometry().right() >= barra.width())
                cortados << QString::number(n) + u'=' + p->text();
        }
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'|').toStdString();
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-ultimo-cobro-") + tam, t));
    }
}

KUZ_INSTANTIATE_DB_TEST(BarraEstadoDemo);

} // namespace barra_estado_demo_tests
