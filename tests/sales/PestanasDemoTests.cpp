// The demo restaurant's product tabs as a waiter taps them: the tab last tapped is the one
// marked (framed, its colours inverted); every other shows its own colours, unframed.
#include "sales/fKUZ.h"
#include "sales/panel/PanelStore.h"
#include "sales/panel/PanelVentana.h"

#include "support/PantallaDemo.h"
#include "support/PantallaDemoMesa.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"

#include <QRegularExpression>
#include <QSize>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace kuz;
using namespace kuz::terminal;
namespace panel = kuz::sales::panel;
using kuz::test::t;

namespace {

class PestanasDemo : public test::PantallaDemoMesa
{
protected:
    void SetUp() override
    {
        PantallaDemoMesa::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        v = test::abrePantallaDemo(QStringLiteral("40"));
    }

    // A tap on the tab captioned `pestana`, on the page of the strip that holds it.
    bool tocaPestana(const QString &pestana)
    {
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            for (int p = 0; p < v->lBotonp.count(); ++p) {
                if (v->lBotonp(p)->text() == pestana) {
                    toca(v->lBotonp(p));
                    return true;
                }
            }
            pasaPagina();
        }
        return false;
    }

    // A tap on the product key captioned `producto`, on whichever tab holds it.
    bool tocaProducto(const QString &producto)
    {
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            for (int p = 0; p < v->lBotonp.count(); ++p) {
                if (v->lBotonp(p)->text().isEmpty())
                    continue;
                toca(v->lBotonp(p));
                for (int i = 0; i < v->lBoton.count(); ++i) {
                    if (v->lBoton(i)->text() == producto) {
                        toca(v->lBoton(i));
                        return true;
                    }
                }
            }
            pasaPagina();
        }
        return false;
    }

    // The strip's other page of tabs.
    void pasaPagina()
    {
        QWidget *flecha = v->bArribaP->isEnabled() ? v->bArribaP : v->bAbajoP;
        QTest::mousePress(flecha, Qt::LeftButton);
        QTest::mouseRelease(flecha, Qt::LeftButton);
    }

    // "caption:marked|wrong colours" of each tab that shows something unlike its own state: a
    // tab other than `marcada` framed or in inverted colours, or `marcada` not marked.
    QStringList pestanasMal(const QString &marcada)
    {
        std::map<QString, std::pair<int, int>> colores;
        const auto tabs = panel::mainTabs(db(), 1);
        EXPECT_TRUE(tabs.ok());
        if (tabs.ok()) {
            for (const panel::PanelTab &p : *tabs)
                colores[p.caption] = { p.background, p.text };
        }
        static const QRegularExpression bordes(QStringLiteral("border:\\s*([^;]*);"));
        QStringList mal;
        for (int i = 0; i < v->bBotonp.count(); ++i) {
            const QString rotulo = v->lBotonp(i)->text();
            if (rotulo.isEmpty() || !colores.count(rotulo))
                continue;
            QString borde;
            for (const auto &m : bordes.globalMatch(v->bBotonp(i)->styleSheet()))
                borde = m.captured(1).trimmed();
            const bool enmarcada = borde.startsWith(QLatin1String("1px"));
            const bool debe = rotulo == marcada;
            auto [fondo, texto] = colores[rotulo];
            if (debe)
                std::swap(fondo, texto);
            const bool propios = panel::fondoPintado(v->bBotonp(i)) == fondo
                && panel::textoPintado(v->lBotonp(i)) == texto;
            if (enmarcada != debe || !propios)
                mal << QStringLiteral("%1:%2%3").arg(
                    rotulo, enmarcada ? u"enmarcada" : u"", propios ? u"" : u" colores");
        }
        return mal;
    }
};

// Taps in any order leave one tab marked: "Carnes", "Refrescos", "Entrantes" mark "Entrantes"
// only, and "Pescados", never tapped, keeps its own colours; so do the tabs of the strip's second
// page, and a second tap on a tab of one page leaves it marked.
TEST_P(PestanasDemo, OnlyTheLastTappedTabIsMarked)
{
    const QStringList toques[] = {
        { QStringLiteral("Carnes"), QStringLiteral("Refrescos"), QStringLiteral("Entrantes") },
        { QStringLiteral("Licores"), QStringLiteral("Pescados"), QStringLiteral("Cervezas"),
            QStringLiteral("Cervezas") },
        { QStringLiteral("Carnes"), QStringLiteral("Carnes"), QStringLiteral("Postres") },
        // A menu's own window, opened from its key and closed, leaves the marks as they were.
        { QStringLiteral("Carnes"), QStringLiteral("+Menú ejecutivo"), QStringLiteral("Refrescos"),
            QStringLiteral("Entrantes") },
        { QStringLiteral("Carnes"), QStringLiteral("+Menú del día"), QStringLiteral("Refrescos"),
            QStringLiteral("Entrantes") },
    };
    platform::Modal::script([](QDialog &d) { d.reject(); });
    for (const QStringList &serie : toques) {
        SCOPED_TRACE(t(serie.join(u',')));
        for (const QString &p : serie) {
            if (p.startsWith(u'+'))
                ASSERT_TRUE(tocaProducto(p.mid(1))) << t(p);
            else
                ASSERT_TRUE(tocaPestana(p)) << t(p);
        }
        EXPECT_EQ(t(pestanasMal(serie.last()).join(u'|')), "");
    }
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("pestanas-fKUZ")));
}

KUZ_INSTANTIATE_DB_TEST(PestanasDemo);

} // namespace
