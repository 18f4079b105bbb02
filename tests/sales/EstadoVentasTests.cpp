// What the sales screen publishes for the dialogs below it: its labels as they read, its timers,
// the picks handed back to it, and nothing once it is gone.
#include "charging/cierre/CierreMesaCobro.h"
#include "common/EstadoVentas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "terminal/Enlaces.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QThread>

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::common;
using namespace kuz::platform;

namespace {

class SalesScreenState : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Param.nCodDpto = 2;
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES "
                           "(1, 'Restaurante'), (2, 'Bar');"
                           "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES "
                           "(12, 'Ana Pérez', 1);"
                           "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) "
                           "VALUES (12, 1);"));
        Modal::script([](QDialog &d) { d.reject(); });
    }
};

TEST_P(SalesScreenState, FollowsTheScreenWhileItIsOpenAndNothingAfter)
{
    // Not built yet: the terminal's department, nothing else, and asking builds nothing.
    EXPECT_FALSE(VentasAbiertas());
    EXPECT_EQ(DptoVentas(), QStringLiteral("2"));
    EXPECT_EQ(MesaVentas() + CamareroVentas() + TurnoVentas(), QString());
    PausaFocoVentas();
    PausaMesasVentas();
    EXPECT_FALSE(Forms::loaded<sales::fKUZ>());

    auto *v = Forms::get<sales::fKUZ>();
    EXPECT_TRUE(VentasAbiertas());
    EXPECT_EQ(DptoVentas(), QStringLiteral("2")); // as the build set it
    v->cCodDpto->setCaption(QStringLiteral(" 1"));
    v->cMesa->setCaption(QStringLiteral("5"));
    v->cTurno->setCaption(QStringLiteral("Tarde"));
    // Written the way a dialog writes its target control.
    setControlValue(v->cCamarero, QStringLiteral("12"));
    EXPECT_EQ(DptoVentas(), QStringLiteral(" 1"));
    EXPECT_EQ(MesaVentas(), QStringLiteral("5"));
    EXPECT_EQ(CamareroVentas(), QStringLiteral("12"));
    EXPECT_EQ(TurnoVentas(), QStringLiteral("Tarde"));
    EXPECT_EQ(enlacesTerminal().turnoVentas(), QStringLiteral("Tarde"));

    v->Timer1->setEnabled(true);
    v->Timer2->setEnabled(true);
    PausaFocoVentas();
    EXPECT_FALSE(v->Timer2->enabled());
    EXPECT_TRUE(v->Timer1->enabled());
    PausaMesasVentas();
    EXPECT_FALSE(v->Timer1->enabled());

    estadoVentas().eligeCamarero(QStringLiteral("0"));
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("0"));
    estadoVentas().eligeTurno(QStringLiteral("Noche"));
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Noche"));
    v->SSImp1->setValue(true);
    v->SSImp2->setValue(false);
    estadoVentas().eligeSegundaImpresora();
    EXPECT_TRUE(v->SSImp2->value());
    EXPECT_FALSE(v->SSImp1->value());
    EXPECT_FALSE(TarifaTodoIncluidoVentas());
    v->bTarifa(2)->setValue(true);
    EXPECT_TRUE(TarifaTodoIncluidoVentas());

    Forms::unload<sales::fKUZ>();
    EXPECT_FALSE(VentasAbiertas());
    EXPECT_EQ(DptoVentas(), QStringLiteral("2"));
    EXPECT_EQ(MesaVentas() + CamareroVentas() + TurnoVentas(), QString());
    EXPECT_FALSE(enlacesTerminal().turnoVentas);
    EXPECT_FALSE(estadoVentas().eligeCamarero);
    EXPECT_FALSE(estadoVentas().eligeDepartamento);
    EXPECT_FALSE(TarifaTodoIncluidoVentas());
}

// The shift a handheld's charge closes in follows the screen's shift as it changes, read on a
// thread of the handheld server's kind while the screen owns its label.
TEST_P(SalesScreenState, TheHandheldsShiftFollowsTheScreensShift)
{
    const auto turnoHandheld = [] {
        QString turno;
        std::unique_ptr<QThread> hilo(QThread::create([&] {
            auto t = charging::TurnoHandheld();
            turno = t.ok() ? *t : QStringLiteral("fallo: ") + t.error();
        }));
        hilo->start();
        hilo->wait();
        return turno;
    };
    auto *v = Forms::get<sales::fKUZ>();
    // The label belongs to the windows' thread: nothing reads it from anywhere else.
    std::atomic<int> lecturasAjenas { 0 };
    enlacesTerminal().turnoVentas = [&, leeEtiqueta = enlacesTerminal().turnoVentas] {
        if (QThread::currentThread() != qApp->thread())
            ++lecturasAjenas;
        return leeEtiqueta();
    };
    v->cTurno->setCaption(QStringLiteral("Tarde"));
    EXPECT_EQ(turnoHandheld(), QStringLiteral("Tarde"));
    estadoVentas().eligeTurno(QStringLiteral("Noche"));
    EXPECT_EQ(turnoHandheld(), QStringLiteral("Noche"));
    // Written the way the shift picker writes its target control.
    setControlValue(v->cTurno, QStringLiteral("Mañana"));
    EXPECT_EQ(turnoHandheld(), QStringLiteral("Mañana"));
    EXPECT_EQ(lecturasAjenas, 0);
    Forms::unload<sales::fKUZ>();
    EXPECT_EQ(TurnoVentasPublicado(), QString());
}

KUZ_INSTANTIATE_DB_TEST(SalesScreenState);

} // namespace
