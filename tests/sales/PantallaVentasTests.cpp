#include "sales/fKUZ.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"
#include "platform/forms/Forms.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;

namespace {

// The screen is designed small and stretched once, when it is first shown for an entry.
TEST(SalesScreenLayout, FittingStretchesTheDesignOnceAndKeepsItsGrid)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("14");
    Param.lVerTotalIva = QStringLiteral("0");
    auto *v = Forms::get<sales::fKUZ>();
    EXPECT_EQ(v->w, 636);
    EXPECT_EQ(v->h, 475);
    const QRect boton = v->bBoton(6)->geometry(); // row 1, column 1
    const QRect panel = v->cPanel->geometry();

    // Not an entry yet, or already fitted: nothing moves.
    v->show();
    v->resize(1018, 760);
    EXPECT_EQ(v->bBoton(6)->geometry(), boton);
    v->resize(v->w, v->h);

    v->lCarga = true;
    nCargasPantalla = 1;
    v->resize(qRound(v->w * 1.6), qRound(v->h * 1.6));
    EXPECT_EQ(nCargasPantalla, 2);
    EXPECT_NEAR(v->wActual, 1.6, 0.002);
    const QRect b = v->bBoton(6)->geometry();
    EXPECT_NEAR(b.x(), boton.x() * 1.6, 1);
    EXPECT_NEAR(b.y(), boton.y() * 1.6, 1);
    EXPECT_NEAR(b.width(), boton.width() * 1.6, 1);
    EXPECT_NEAR(v->cPanel->width(), panel.width() * 1.6, 1);
    // Five columns and eight rows, still inside the panel.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(v->cPanel->rect().contains(v->bBoton(i)->geometry())) << i;
        if (i % 5)
            EXPECT_GT(v->bBoton(i)->x(), v->bBoton(i - 1)->x()) << i;
    }
    EXPECT_EQ(v->cPanta->font().pointSize(), 14);
    EXPECT_EQ(v->bNum(7)->font().pointSize(), 14);
    EXPECT_EQ(v->bCobro->font().pointSize(), 11);

    // A second resize changes nothing.
    const QRect fijado = v->bBoton(6)->geometry();
    v->resize(800, 600);
    EXPECT_EQ(v->bBoton(6)->geometry(), fijado);
    EXPECT_EQ(nCargasPantalla, 2);
}

TEST(SalesScreenLayout, Screenshot)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("16");
    auto *v = Forms::get<sales::fKUZ>();
    v->lCarga = true;
    nCargasPantalla = 1;
    v->show();
    v->resize(1024, 768);
    v->cDpto->setCaption(QStringLiteral("Restaurante"));
    v->cCodDpto->setCaption(QStringLiteral("1"));
    for (int i = 0; i < 40; ++i)
        v->lBoton(i)->setText(QStringLiteral("Producto %1").arg(i + 1));
    for (int i = 0; i < 7; ++i)
        v->lBotonp(i)->setText(QStringLiteral("Pestaña %1").arg(i + 1));
    const QByteArray dir = qgetenv("KUZ_SCREENSHOT_DIR");
    const QString carpeta = dir.isEmpty() ? test::programFolder() : QString::fromLocal8Bit(dir);
    QDir().mkpath(carpeta);
    EXPECT_TRUE(v->grab().save(carpeta + QStringLiteral("/fKUZ-diseno.png")));
}

} // namespace
