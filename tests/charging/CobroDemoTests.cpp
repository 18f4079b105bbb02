// The charge key on the demo site: the charging window over the table in use with the
// department's payment methods, the voucher frame of a gift cheque, a waiter's blocked methods,
// and an accept that writes nothing while the close is not there.
#include "charging/frmCob2.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::platform;
using namespace kuz::charging;

namespace {

class CobroDemo : public test::DbTest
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
            if (d.objectName() == u"frmCob2") {
                auto &v = static_cast<frmCob2 &>(d);
                titulo = v.windowTitle();
                if (cuerpo)
                    cuerpo(v);
            } else {
                avisos << test::textoDialogo(d);
            }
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

    // The table `mesa` of `dpto` in use by `camarero`, and the charge key pressed.
    void cobra(const char *dpto, const char *mesa, const char *camarero)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QString::fromLatin1(dpto));
        v->cCamarero->setCaption(QString::fromLatin1(camarero));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QString::fromLatin1(mesa));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        titulo.clear();
        v->bCobro->press();
    }
    int filas(const char *tabla)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla))->toInt();
    }

    sales::fKUZ *v = nullptr;
    std::function<void(frmCob2 &)> cuerpo;
    QString titulo;
    QStringList avisos;
};

std::string t(const QString &s)
{
    return s.toStdString();
}

TEST_P(CobroDemo, TheRestaurantsTableOpensWithItsMethodsAndTheGiftCheque)
{
    QStringList botones;
    QString fila0;
    bool cheque = false;
    cuerpo = [&](frmCob2 &w) {
        for (int k = 0; k < 12; ++k)
            botones << w.bPago(k)->text();
        fila0 = w.lTipo(0)->caption() + u'/' + w.txtImp(0)->text();
        w.bPago(8)->press();
        cheque = w.frCheque->isVisibleTo(&w);
    };
    cobra("1", "3", "2");
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 3");
    EXPECT_EQ(t(botones.join(u'|')),
        "1 - Efectivo|2 - Visa|3 - Mastercard|4 - Habitación|5 - Invitación|6 - Descuentos|"
        "7 - Ticket Restaurante|8 - Cuenta Empresa|9 - Cheque Regalo|||");
    EXPECT_EQ(t(fila0), "Efectivo/" + t(v->lTotal->text()));
    EXPECT_TRUE(cheque);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// In the bar, with methods blocked per waiter, Jorge Martín (blocked "3,4") may not charge to a
// room; cash goes on.
TEST_P(CobroDemo, ABlockedWaiterIsRefusedTheRoomMethod)
{
    Param.lVornisk = QStringLiteral("1");
    QString fila0;
    cuerpo = [&](frmCob2 &w) {
        w.bPago(2)->press();
        fila0 = w.lTipo(0)->caption();
    };
    cobra("2", "101", "3");
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 101");
    EXPECT_EQ(t(avisos.join(u'|')), "Derechos de Usuario: Acceso Denegado");
    EXPECT_EQ(t(fila0), "Efectivo");
}

// The checks pass and the accept key stops there, saying so: the table's lines stay open and
// no ticket is written.
TEST_P(CobroDemo, AcceptStopsAfterTheChecksAndWritesNoTicket)
{
    const int abiertas = filas("TiraAbierta");
    const int cerradas = filas("Tira");
    cuerpo = [&](frmCob2 &w) {
        w.entrada.sinImpresion = true;
        w.bAceptar->press();
    };
    cobra("1", "12", "1");
    EXPECT_EQ(t(avisos.join(u'|')), "Cierre del tique: Opción no disponible");
    EXPECT_EQ(filas("TiraAbierta"), abiertas);
    EXPECT_EQ(filas("Tira"), cerradas);
}

KUZ_INSTANTIATE_DB_TEST(CobroDemo);

} // namespace
