// The sales screen's "Tickets" key on the demo site: the closed-documents window for an
// administrator, the notice for anyone else.
#include "charging/frmFacts.h"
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

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class FactsVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        Modal::script([this](QDialog &d) {
            if (auto *f = qobject_cast<charging::frmFacts *>(&d)) {
                QStringList filas;
                for (int i = 0; i < f->Data1->rowCount(); ++i)
                    filas << f->Data1->value(i, QStringLiteral("N_Tiquet")).toString() + u'/'
                            + f->Data1->value(i, QStringLiteral("Habitacion")).toString();
                pasos << f->windowTitle() + QStringLiteral(": ") + filas.join(u' ');
                f->bCerrar->press();
                return;
            }
            pasos << test::textoDialogo(d);
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    sales::fKUZ *v = nullptr;
    QStringList pasos;
};

TEST_P(FactsVentas, TicketsOpensTheDaysDocumentsForAnAdministratorOnly)
{
    struct Caso
    {
        const char *camarero;
        const char *pasos;
    };
    const Caso casos[] = {
        { "1", "Facturas/Tiquets emitidos: 3/ 2/ 0/101" },
        { "2", "Tickets cobrados: Opción no disponible" },
        { "", "Tickets cobrados: Opción no disponible" },
    };
    for (const Caso &c : casos) {
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QString::fromLatin1(c.camarero));
        pasos.clear();
        v->bFacts->press();
        EXPECT_EQ(t(pasos), c.pasos) << c.camarero;
    }
    EXPECT_EQ(v->bFacts->text(), QStringLiteral("Tickets"));
}

KUZ_INSTANTIATE_DB_TEST(FactsVentas);

} // namespace
