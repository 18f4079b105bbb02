// The sales screen's pre-invoice key over the demo restaurant: shown only with the PreFactura
// parameter, live while a table with lines is in use, and the dialog it opens numbering and
// printing the table.
#include "sales/fKUZ.h"

#include "charging/FrmPreFac.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

class PreFacturaVentas : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosPantallaVentas();
        Param.lTavon = QStringLiteral("0");
        Param.lCopiasPretickets = QStringLiteral("0");
        Param.lAjustarPantalla = QStringLiteral("0");
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        lEsAlbaran = false;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
    void muestra(const QString &mesa)
    {
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cMesa->setCaption(mesa);
        v->RefrescaLineas();
    }

    sales::fKUZ *v = nullptr;
};

// Off by default, so the screen stays as it was; on, it waits for a table with lines; pressed,
// the dialog numbers the table with the cash method and prints its bill.
TEST_P(PreFacturaVentas, TheKeyFollowsTheParameterAndTheTableAndOpensThePreInvoice)
{
    v->setWindowState(Qt::WindowNoState);
    v->show();
    v->resize(1024, 768);
    muestra(QStringLiteral("3"));
    EXPECT_FALSE(v->bPreFactura->isVisible());

    Param.PreFactura = QStringLiteral("1");
    muestra(QString());
    EXPECT_TRUE(v->bPreFactura->isVisible());
    EXPECT_FALSE(v->bPreFactura->isEnabled());
    muestra(QStringLiteral("3"));
    EXPECT_TRUE(v->bPreFactura->isEnabled());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-prefactura")));

    QStringList abiertos;
    Modal::script([&](QDialog &d) {
        abiertos << test::textoDialogo(d);
        auto *p = qobject_cast<charging::FrmPreFac *>(&d);
        if (!p) {
            d.reject();
            return;
        }
        p->bPago(0)->press();
        p->bAceptar->press();
    });
    const int numero
        = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
              ->toInt();
    v->bPreFactura->press();
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("FrmPreFac") });
    EXPECT_EQ(filas({ "SELECT DISTINCT N_Tiquet, Edo, Fp0 FROM TiraAbierta WHERE "
                      "Departamento = 1 AND Mesa = '3'" }),
        QStringList { QStringLiteral("%1|Pendiente|1").arg(numero) });
    EXPECT_EQ(
        test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).size(), 1);
    // The screen shows the table as the dialog left it.
    EXPECT_EQ(v->Data1->value(QStringLiteral("N_Tiquet")).toInt(), numero);
    test::guardaSitioDeLaPrueba(QStringLiteral("prefac"));
}

KUZ_INSTANTIATE_DB_TEST(PreFacturaVentas);

} // namespace
