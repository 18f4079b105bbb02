// The switches that share the total's row on the demo's sales screen ("No imp." in the Bar,
// "Pers." where the terminal shows it): every one that shows leaves the total, the search key and
// the lines readable at 1024 x 768.
#include "sales/fKUZ.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/AjustePantalla.h"
#include "support/PantallaDemo.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QSize>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class ConmutadoresTotalDemo : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosReserva();
        m_persona = Param.lMuestraBotonDesactivaAsignaPersona;
        sql(QStringLiteral(
            "DELETE FROM TiraAbierta WHERE Mesa = '45';"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, N_Tiquet, Edo, TipoCargo, Tarifa, Camarero, Dto) VALUES "
            "(1, '45', 1, 2, 11, 1101, 1, 1234.56, 0, 'Abierta', 'A', 'N', 1, 0),"
            "(2, '45', 1, 2, 11, 1101, 1, 1234.56, 0, 'Abierta', 'A', 'N', 1, 0)"));
    }
    void TearDown() override
    {
        Param.lMuestraBotonDesactivaAsignaPersona = m_persona;
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        SitioDemoImpresion::TearDown();
    }

    int m_persona = 0;
};

// Restaurante shows no switch, the Bar "No imp.", and with the person switch on both: the total
// is whole and uncovered, no switch covers another key of the panel, the lines end above them.
TEST_P(ConmutadoresTotalDemo, TheTotalAndEverySwitchStayReadable)
{
    const struct
    {
        const char *dpto;
        int persona;
        const char *visibles;
    } casos[] = {
        { "1", 0, "" },
        { "2", 0, "btnNoImpresion" },
        { "2", 1, "SSDesactivaPersona btnNoImpresion" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.dpto) + " " + std::to_string(c.persona));
        Param.lMuestraBotonDesactivaAsignaPersona = c.persona;
        auto *v = test::abrePantallaDemo(QStringLiteral("45"));
        v->cCodDpto->setCaption(QString::fromLatin1(c.dpto));
        v->activate();
        v->cMesa->setCaption(QStringLiteral("45"));
        v->LeeMesas();
        QCoreApplication::processEvents();
        ASSERT_EQ(t(v->lTotal->text()), "1.234,56");

        QStringList visibles;
        for (QWidget *s : { static_cast<QWidget *>(v->SSDptoProduc),
                 static_cast<QWidget *>(v->SSDesactivaPersona),
                 static_cast<QWidget *>(v->btnNoImpresion) })
            if (s->isVisibleTo(v))
                visibles << s->objectName();
        EXPECT_EQ(t(visibles.join(u' ')), c.visibles);
        // Every switch shown says its whole caption.
        for (QWidget *s : { static_cast<QWidget *>(v->SSDptoProduc),
                 static_cast<QWidget *>(v->SSDesactivaPersona),
                 static_cast<QWidget *>(v->btnNoImpresion) }) {
            if (s->isVisibleTo(v)) {
                EXPECT_TRUE(test::rotuloEntero(*static_cast<QAbstractButton *>(s)))
                    << t(s->objectName());
            }
        }

        // The total's figure fits its box.
        const QFontMetrics fm(v->lTotal->font());
        EXPECT_LE(fm.horizontalAdvance(v->lTotal->text()), v->lTotal->contentsRect().width());
        // No two keys of the panel's foot, the total among them, overlap.
        QList<QWidget *> piezas;
        for (QWidget *w :
            v->frMesa->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisibleTo(v) && w->y() + w->height() > v->bCajon->y() - v->bCajon->height())
                piezas << w;
        }
        for (int i = 0; i < piezas.size(); ++i) {
            for (int j = i + 1; j < piezas.size(); ++j) {
                // The first two tariffs share one place by design.
                if (piezas[i]->objectName() == u"bTarifa" && piezas[j]->objectName() == u"bTarifa")
                    continue;
                EXPECT_FALSE(piezas[i]->geometry().intersects(piezas[j]->geometry()))
                    << piezas[i]->objectName().toStdString() << " / "
                    << piezas[j]->objectName().toStdString();
            }
        }
        // The lines end above every key of the panel.
        const QRect lineas = v->dxDBGrid1->geometry();
        for (QWidget *w : piezas) {
            const QRect r(v->frMesa->mapTo(v, w->pos()), w->size());
            EXPECT_FALSE(lineas.intersects(r)) << w->objectName().toStdString();
        }
        if (QLatin1String(c.dpto) == u"2" && c.persona == 1) {
            EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-bar-noimp")));
            EXPECT_TRUE(test::guardaEnPantalla(
                *v, QStringLiteral("fKUZ-bar-noimp-1920"), QSize(1920, 1080)));
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(ConmutadoresTotalDemo);

} // namespace
