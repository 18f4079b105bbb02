// The demo's sales screen with rounded keys on: its product and tab keys take their rounded
// corners over the size the screen fits them to, as the panels window's keys do.
#include "sales/fKUZ.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/PantallaDemo.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QRegion>
#include <QSize>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

class BotonesRedondosDemo : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        m_redondos = Param.lRedondearBotonesKUZ;
        Param.lRedondearBotonesKUZ = 1;
    }
    void TearDown() override
    {
        Param.lRedondearBotonesKUZ = m_redondos;
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        SitioDemoImpresion::TearDown();
    }

    int m_redondos = 0;
};

// Each key's shape is its fitted rectangle less its corners: the corner pixel is outside, the
// middle of every edge inside.
TEST_P(BotonesRedondosDemo, TheProductAndTabKeysAreRoundedAtTheirFittedSize)
{
    auto *v = test::abrePantallaDemo(QStringLiteral("40"));
    ASSERT_NE(v->size(), QSize(v->w, v->h)) << "the screen was not fitted";
    const auto redondeada = [](QWidget *b) {
        const QRegion forma = b->mask();
        const int w = b->width(), h = b->height();
        return !forma.isEmpty() && !forma.contains(QPoint(0, 0))
            && !forma.contains(QPoint(w - 1, h - 1)) && forma.contains(QPoint(w / 2, 1))
            && forma.contains(QPoint(1, h / 2)) && forma.contains(QPoint(w / 2, h - 2));
    };
    for (int i = 0; i < v->bBoton.count(); ++i) {
        if (QWidget *b = v->bBoton(i)) {
            EXPECT_TRUE(redondeada(b)) << "bBoton " << i;
        }
    }
    for (int i = 0; i < v->bBotonp.count(); ++i) {
        if (QWidget *b = v->bBotonp(i)) {
            EXPECT_TRUE(redondeada(b)) << "bBotonp " << i;
        }
    }
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-redondos")));
    EXPECT_TRUE(
        test::guardaEnPantalla(*v, QStringLiteral("fKUZ-redondos-1920"), QSize(1920, 1080)));
}

KUZ_INSTANTIATE_DB_TEST(BotonesRedondosDemo);

} // namespace
