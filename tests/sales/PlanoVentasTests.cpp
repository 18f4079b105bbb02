// The sales screen's floor-plan key and idle display, and a table picked on the plan made the
// screen's table.
#include "sales/fKUZ.h"

#include "plans/FrmPlaV.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// The restaurant (1) and the bar (2), both on floor plans. The restaurant's default plan draws
// its 5, the bar's 20 (origin department 2) and its own 7 (origin 1, not open); both
// departments have a table 20 open. Waiter 2 serves; the screen stands on the restaurant's 3.
class PlanoVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        Param.lPideCamareroIntroMesa = 0;
        Param.lTimerActualizaMesas = QStringLiteral("0");
        cIDKuz = QStringLiteral("B");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, ActivaPlanoMesas, "
            "DptoPlanoAmpliado) VALUES (1, 'Restaurante', 1, 2), (2, 'Bar', 1, 0);"
            "INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (2, 'Ana'), (4, 'Eva');"
            "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion) VALUES "
            "(1, 1, 'Salón');"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
            "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Descripcion, Predeterminado, "
            "DptoOrigen) VALUES "
            "(1, 'Salón', 1, '5', 1, 1000, 1000, 1000, 1800, 2000, 700, 'Restaurante', 1, 0),"
            "(1, 'Salón', 2, '20', 3, 3000, 1000, 3000, 2300, 4000, 700, 'Restaurante', 1, 2),"
            "(1, 'Salón', 3, '7', 2, 6000, 1000, 6000, 2100, 7000, 700, 'Restaurante', 1, 1);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Unidades, "
            "Importe, Edo, Moneda, nMesaOrden) VALUES "
            "(1, '3', 1, 2, 1, 0.10, 'Abierta', 'EUR', 3), (1, '5', 1, 4, 1, 0.20, 'Abierta', "
            "'EUR', 5), (1, '20', 1, 2, 1, 1, 'Abierta', 'EUR', 20), "
            "(2, '20', 1, 3, 1, 2.50, 'Abierta', 'EUR', 20), (2, '20', 2, 3, 2, 1.25, "
            "'Abierta', 'EUR', 20), (2, '9', 1, 1, 1, 1, 'Abierta', 'EUR', 9);"));
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            dialogos << test::textoDialogo(d);
            if (n == QLatin1String("FrmPlaV")) {
                if (indice == 0) {
                    d.reject();
                    return;
                }
                QTest::mouseClick(
                    static_cast<plans::FrmPlaV &>(d).Picture1->Image1(indice), Qt::LeftButton);
                return;
            }
            if (n == QLatin1String("frmIntroCam"))
                setControlValue(static_cast<Form &>(d).oControl, QStringLiteral("4"));
            d.accept();
        });
        test::enMesaVentas(*v, QStringLiteral("3"), 1);
        Param.lPlanningMesas = QStringLiteral("1");
        dialogos.clear();
    }

    void TearDown() override
    {
        Modal::script({});
        Forms::unloadAll();
        DbTest::TearDown();
    }

    QStringList bloqueos()
    {
        return filas({ "SELECT Departamento, Mesa, Bloqueada, COALESCE(BloqueadaPor, '') FROM "
                       "TiraAbierta WHERE Bloqueada <> 0 ORDER BY Departamento, Mesa, "
                       "Secuencia" });
    }

    sales::fKUZ *v = nullptr;
    int indice = 0;
    QStringList dialogos;
};

// The plan key's pick becomes the screen's table, in the table's own department: the list of
// that department and its row, the table's lines read.
TEST_P(PlanoVentas, PlanKeyPickBecomesTheTable)
{
    struct Caso
    {
        const char *nombre;
        int indice;
        const char *dpto;
        const char *mesa;
        const char *fila; // the list's row: "department|table", "" when it stands past the end
        int lineas;
    };
    const Caso casos[] = {
        { "origen 0", 1, "1", "5", "1|5", 1 },
        { "origen el propio, mesa libre", 3, "1", "7", "", 0 },
        { "origen otro", 2, "2", "20", "2|20", 2 },
    };
    for (const Caso &c : casos) {
        test::enMesaVentas(*v, QStringLiteral("3"), 1);
        Param.lPlanningMesas = QStringLiteral("1");
        dialogos.clear();
        indice = c.indice;
        v->Command6->press();
        EXPECT_EQ(dialogos, QStringList { "FrmPlaV" }) << c.nombre << " " << t(dialogos);
        EXPECT_EQ(t(v->cCodDpto->caption()), c.dpto) << c.nombre;
        EXPECT_EQ(t(v->cMesa->caption()), c.mesa) << c.nombre;
        const QString fila = v->Data2->eof()
            ? QString()
            : v->Data2->value(QStringLiteral("Departamento")).toString() + QLatin1Char('|')
                + v->Data2->value(QStringLiteral("Mesa")).toString();
        EXPECT_EQ(t(fila), c.fila) << c.nombre;
        EXPECT_EQ(v->Data1->rowCount(), c.lineas) << c.nombre;
        EXPECT_TRUE(v->cPanta->text().isEmpty()) << c.nombre;
    }
}

// A table of another department is held there, not the table of the same code of the screen's
// department (held by another terminal here): the list and the department change before the
// code is written. The table in use is released in its own department first.
TEST_P(PlanoVentas, OtherDepartmentsTableIsHeldInItsDepartment)
{
    Param.lBloqueoMesasAbiertas = 1;
    Param.lBloqueaAperturaMesas = QStringLiteral("1");
    sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = 'X' WHERE "
                       "Departamento = 1 AND Mesa = '20';"
                       "UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = 'B' WHERE "
                       "Departamento = 1 AND Mesa = '3';"));
    indice = 2;
    v->Command6->press();
    EXPECT_EQ(dialogos, QStringList { "FrmPlaV" }) << t(dialogos);
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("2"));
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("20"));
    EXPECT_EQ(bloqueos(), (QStringList { "1|20|1|X", "2|20|1|B", "2|20|1|B" })) << t(bloqueos());
}

// With lPideCamareroIntroMesa on the waiter chosen after the pick serves the table.
TEST_P(PlanoVentas, WaiterChosenAfterThePick)
{
    Param.lPideCamareroIntroMesa = 1;
    indice = 1;
    v->Command6->press();
    EXPECT_EQ(dialogos, (QStringList { "FrmPlaV", "frmIntroCam" })) << t(dialogos);
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("5"));
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("4"));
}

// The idle display opens the plan only over the screen itself with no table in use; the key
// only while floor plans are on. Closing the plan changes nothing.
TEST_P(PlanoVentas, WhenThePlanOpens)
{
    v->TimerPlanningMesa->tick();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    v->cMesa->setCaption(QString());
    v->frm = nullptr;
    v->TimerPlanningMesa->tick();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    v->frm = v;
    v->TimerPlanningMesa->tick();
    EXPECT_EQ(dialogos, QStringList { "FrmPlaV" }) << t(dialogos);
    EXPECT_EQ(v->cMesa->caption(), QString());
    EXPECT_EQ(v->cCodDpto->caption(), QStringLiteral("1"));

    dialogos.clear();
    Param.lPlanningMesas = QStringLiteral("0");
    v->TimerPlanningMesa->tick();
    v->Command6->press();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
}

KUZ_INSTANTIATE_DB_TEST(PlanoVentas);

} // namespace
