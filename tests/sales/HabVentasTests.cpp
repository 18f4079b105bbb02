// The sales screen's room key on the demo site: the room dialog where rooms come from cards,
// the occupied rooms otherwise.
#include "charging/frmConsulta.h"
#include "charging/frmHab.h"
#include "dialogs/DialogosNombre.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// Presses the sales screen's bConHab key with lTarjetaHab on and off and notes which dialog opens,
// who called it and what it read. The fixture registers the two dialogs by name before the screen
// exists, and takes them away again when it ends. Param is shared by the whole process, so it is
// copied once loaded and put back afterwards.
class HabVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        // Copied after the site's values are in and before a test changes any.
        parametros = Param;
        charging::registraHab();
        charging::registraConsulta();
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        Modal::script({});
        // An empty entry undoes the registration made in SetUp.
        dialogs::RegistraDialogo(QStringLiteral("frmHab"), {});
        dialogs::RegistraDialogo(QStringLiteral("frmConsulta"), {});
        Forms::unload<sales::fKUZ>();
        Param = parametros;
        DbTest::TearDown();
    }

    sales::fKUZ *v = nullptr;
    TerminalParams parametros;
};

// Under lLectorHabDravikxDpto the demo's first department reads "%", "?" and three characters.
TEST_P(HabVentas, TheRoomKeyOpensTheRoomDialogOrTheOccupiedRooms)
{
    v->cCodDpto->setCaption(QStringLiteral("1"));
    Param.lAdvantage = QStringLiteral("0");
    Param.lLectorHabDravikxDpto = QStringLiteral("1");
    for (const char *tarjetaHab : { "1", "0" }) {
        SCOPED_TRACE(tarjetaHab);
        Param.lTarjetaHab = QString::fromLatin1(tarjetaHab);
        QStringList pasos;
        // Switched on again for each turn, so the "-" recorded while the dialog is open means the
        // key stopped it.
        v->Timer2->setEnabled(true);
        Modal::script([&](QDialog &d) {
            if (auto *h = qobject_cast<charging::frmHab *>(&d)) {
                // Typed as a card reader would send it: of "%104?" the room label must keep 104.
                QTest::keyClicks(h->txtHabCli, QStringLiteral("%104?"));
                pasos << QStringLiteral("frmHab %1 %2 %3")
                             .arg(h->callerName(), h->nHab->caption(),
                                 v->Timer2->enabled() ? QStringLiteral("Timer2")
                                                      : QStringLiteral("-"));
                h->bCancelar->press();
                return;
            }
            if (auto *c = qobject_cast<charging::frmConsulta *>(&d)) {
                pasos << QStringLiteral("frmConsulta ") + c->callerName();
                d.reject();
                return;
            }
            pasos << test::textoDialogo(d);
            d.reject();
        });
        v->bConHab->press();
        // The std::string makes this a comparison of text; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(t(pasos.join(u'|')),
            tarjetaHab == std::string("1") ? "frmHab fKUZ 104 -" : "frmConsulta fKUZ");
    }
}

KUZ_INSTANTIATE_DB_TEST(HabVentas);

} // namespace
