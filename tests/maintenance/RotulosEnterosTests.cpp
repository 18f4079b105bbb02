// The back office's captions on the demo site, the window opened as the menu opens it at each
// display size on a terminal whose font is two points larger than the tests' own: the product
// list's headings and the department card's counters read whole.
#include "maintenance/frmManD.h"
#include "maintenance/frmProd.h"

#include "dialogs/frmTurno.h"
#include "platform/forms/BoundGrid.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "support/AjustePantalla.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::maintenance::frmManD;
using kuz::maintenance::frmProd;

namespace rotulos_enteros_tests {

class RotulosEnteros : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        // A terminal whose own font is two points larger than the tests' one: a caption that
        // only just fits the tests' font is cut on it.
        m_fuente = QApplication::font();
        QFont mayor = m_fuente;
        mayor.setPointSizeF(m_fuente.pointSizeF() + 2);
        QApplication::setFont(mayor);
    }

    void TearDown() override
    {
        setScreenAreaForTests({});
        Modal::script({});
        Forms::unloadAll();
        QApplication::setFont(m_fuente);
        DbTest::TearDown();
    }

    QFont m_fuente;

    // The window opened modally on a display of `tamaño`, `revisa` run on it as it shows.
    template <typename T> void abre(const QSize &tamaño, const std::function<void(T &)> &revisa)
    {
        setScreenAreaForTests(QRect(QPoint(0, 0), tamaño));
        Forms::unloadAll();
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        T *w = Forms::get<T>();
        bool visto = false;
        QStringList otros;
        Modal::script([&](QDialog &d) {
            if (&d == w) {
                visto = true;
                revisa(*w);
                d.reject();
                return;
            }
            otros << test::textoDialogo(d);
            d.reject();
        });
        Modal::run(*w);
        EXPECT_TRUE(visto);
        EXPECT_TRUE(otros.isEmpty()) << otros.join(u'|').toStdString();
    }
};

const QSize kPantallas[] = { { 1024, 768 }, { 1920, 1080 } };

// "Código" and "Descripción" with their sort mark, as the list opens and after a tap on each
// heading.
TEST_P(RotulosEnteros, TheProductListsHeadingsReadWhole)
{
    for (const QSize &t : kPantallas) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        abre<frmProd>(t, [&](frmProd &w) {
            const BoundGrid &g = *w.dxDBGrid2;
            QStringList vistos, cortados;
            const auto revisa = [&] {
                for (int c = 0; c < 2; ++c) {
                    const QString titulo = g.model()->headerData(c, Qt::Horizontal).toString();
                    vistos << titulo;
                    if (!test::encabezadoEntero(g, c))
                        cortados << titulo + u'/' + QString::number(g.columnWidth(c));
                }
            };
            revisa();
            QHeaderView *cabecera = g.horizontalHeader();
            for (int c : { 0, 1, 0 }) {
                const QPoint centro(
                    cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) / 2,
                    cabecera->height() / 2);
                QTest::mouseClick(cabecera->viewport(), Qt::LeftButton, {}, centro);
                revisa();
            }
            EXPECT_EQ(vistos.join(u'|').toStdString(),
                QStringLiteral("Código ▲|Descripción|Código ▼|Descripción|Código ▼|Descripción ▲|"
                               "Código ▲|Descripción ▲")
                    .toStdString());
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u' ').toStdString();
            EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmProd-lista-") + tam, t));
        });
    }
}

// The counters of "Configuración Factura", the credit note's " Fra.Abono/Rectificati" among
// them, beside their boxes.
TEST_P(RotulosEnteros, TheDepartmentCardsCounterCaptionsReadWhole)
{
    for (const QSize &t : kPantallas) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        abre<frmManD>(t, [&](frmManD &w) {
            QStringList cortados;
            for (const char *nombre : { "Label6", "Label39", "Label40", "Label41", "Label12" }) {
                const auto *l = w.findChild<QLabel *>(QLatin1String(nombre));
                ASSERT_TRUE(l) << nombre;
                if (!test::rotuloEntero(*l))
                    cortados << l->text();
            }
            EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label40"))->text(),
                QStringLiteral(" Fra.Abono/Rectificati"));
            EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'|').toStdString();
            const QStringList solapados = test::controlesSolapados(w);
            EXPECT_TRUE(solapados.filter(QStringLiteral("Label4")).isEmpty())
                << solapados.join(u' ').toStdString();
            EXPECT_TRUE(test::guardaEnPantalla(w, QStringLiteral("frmManD-contadores-") + tam, t));
        });
    }
}

KUZ_INSTANTIATE_DB_TEST(RotulosEnteros);

} // namespace rotulos_enteros_tests
