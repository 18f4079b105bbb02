// The live floor plan: the default plan and the rooms, the states and kitchen markers drawn,
// the redraw, the picks it hands to each caller and the plans it cannot draw as stored.
#include "plans/FrmPlaV.h"

#include "common/EstadoVentas.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::plans::FrmPlaV;
using kuz::plans::LlamadorPlano;
using kuz::plans::MesaElegida;
using kuz::plans::SuperficiePlano;
using kuz::test::t;

namespace {

// The restaurant (1), whose extended-plan department is the bar (2), and a department without
// plans (3). The restaurant's default plan "Salón": 3 open with its first line in the kitchen,
// 7 with its bill out, 9 free, a vase, the bar's 101 (open only there), 12 open whose first line
// is not in the kitchen (a later one is), and 44, pending here and open in the bar. Its terrace
// has T12 and 12; the bar's default plan "Barra" has 101 and 20.
class PlanoVista : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lPlanningMesas = QStringLiteral("1");
        Param.lTimerActualizaMesas = QStringLiteral("1");
        Param.lTiempoRefrescoMesa = QStringLiteral("4000");
        Param.lPideCamareroIntroMesa = 0;
        Param.lTamañoBotonSala = 1000;
        Param.lPosicionBotonSala = 1000;
        ventas.departamento = QStringLiteral("1");
        common::EstadoVentas &e = common::estadoVentas();
        e.temporizadorPlano = [this](bool activo) { planoActivo = activo; };
        e.vaciaTeclado = [this] { ++tecladosVaciados; };
        e.vaciaComensales = [this] { ++comensalesVaciados; };
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, DptoPlanoAmpliado) VALUES "
            "(1, 'Restaurante', 2), (2, 'Bar', 0), (3, 'Terraza sin planos', 0);"
            "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion, CaracterMesa) "
            "VALUES (1, 1, 'Salón', NULL), (1, 2, 'Terraza', 'T'), (2, 1, 'Barra', NULL);"
            "INSERT INTO PlanningMesa (Departamento, FK_Plano, Mesa, NumMesa, Imagen, PosX, PosY, "
            "NMesaPosX, NMesaPosY, CocinaPosX, CocinaPosY, Fondo, Descripcion, Predeterminado, "
            "DptoOrigen) VALUES "
            "(1, 'Salón', 1, '3', 1, 1000, 1000, 500, 1800, 2000, 700, '', 'Restaurante', 1, 0),"
            "(1, 'Salón', 2, '7', 2, 3000, 1000, 3000, 2100, 4200, 700, '', 'Restaurante', 1, 1),"
            "(1, 'Salón', 3, '9', 6, 6000, 1000, 6000, 2300, 7000, 700, '', 'Restaurante', 1, 0),"
            "(1, 'Salón', 4, '', 3, 8000, 1000, 8000, 1700, 8000, 700, '', 'Restaurante', 1, 0),"
            "(1, 'Salón', 5, '101', 5, 9000, 1000, 9000, 2000, 9000, 700, '', 'Restaurante', 1, "
            "2),"
            "(1, 'Salón', 6, '12', 7, 1000, 4000, 1000, 5000, 1800, 3700, '', 'Restaurante', 1, "
            "0),"
            "(1, 'Salón', 7, '44', 3, 3000, 4000, 3000, 5300, 4000, 3700, '', 'Restaurante', 1, 0),"
            "(1, 'Terraza', 1, 'T12', 3, 1000, 1000, 1000, 2300, 2000, 700, '', 'Restaurante', 0, "
            "0),"
            "(1, 'Terraza', 2, '12', 1, 4000, 1000, 4000, 1800, 5000, 700, '', 'Restaurante', 0, "
            "0),"
            "(2, 'Barra', 1, '101', 3, 1000, 1000, 1000, 2300, 2000, 700, '', 'Bar', 1, 0),"
            "(2, 'Barra', 2, '20', 5, 4000, 1000, 4000, 2000, 4500, 700, '', 'Bar', 1, 0);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Unidades, Importe, Edo, "
            "lImpreso, Moneda, nMesaOrden) VALUES "
            "(1, '3', 1, 1, 2.5, 'Abierta', 1, 'EUR', 3), (1, '3', 2, 1, 2.5, 'Abierta', 0, "
            "'EUR', 3), (1, '7', 1, 1, 4, 'Pendiente', 1, 'EUR', 7), "
            "(1, '12', 1, 1, 1, 'Abierta', 0, 'EUR', 12), (1, '12', 2, 1, 1, 'Abierta', 1, "
            "'EUR', 12), (1, '44', 1, 1, 1, 'Pendiente', 0, 'EUR', 44), "
            "(2, '101', 1, 1, 3, 'Abierta', 0, 'EUR', 101), (2, '44', 1, 1, 3, 'Abierta', 0, "
            "'EUR', 44), (2, '20', 1, 1, 3, 'Abierta', 0, 'EUR', 20);"));
    }

    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<FrmPlaV>())
            Forms::unload<FrmPlaV>();
        DbTest::TearDown();
    }

    // The view shown as a caller opens it, every notice recorded and accepted.
    FrmPlaV *muestra()
    {
        Modal::script([this](QDialog &d) {
            dialogos << test::textoDialogo(d);
            d.accept();
        });
        auto *v = Forms::get<FrmPlaV>();
        v->showForm();
        return v;
    }

    static QString clave(FrmPlaV *v, int i)
    {
        const QLabel *imagen = v->Picture1->Image1(i);
        return imagen ? imagen->property("clave").toString() : QStringLiteral("(ninguna)");
    }

    static bool cocina(FrmPlaV *v, int i)
    {
        return v->Picture1->Cocina(i) && !v->Picture1->Cocina(i)->isHidden();
    }

    // Opens the view for `llamador`; the script chooses room `sala` (0: the one shown) and
    // touches element `indice`, its label when `etiqueta`. The waiter picker writes `camarero`.
    std::optional<MesaElegida> elige(LlamadorPlano llamador, int sala, int indice,
        bool etiqueta = false, const QString &camarero = QStringLiteral("3"))
    {
        Modal::script([=, this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("FrmPlaV")) {
                auto &v = static_cast<FrmPlaV &>(d);
                if (sala)
                    v.BtnSala(sala)->press();
                QWidget *w = etiqueta ? static_cast<QWidget *>(v.Picture1->nMesa(indice))
                                      : v.Picture1->Image1(indice);
                if (!w) {
                    ADD_FAILURE() << "no element " << indice;
                    d.reject();
                    return;
                }
                QTest::mouseClick(w, Qt::LeftButton);
                return;
            }
            dialogos << test::textoDialogo(d);
            if (n == QLatin1String("frmIntroCam"))
                setControlValue(static_cast<Form &>(d).oControl, camarero);
            d.accept();
        });
        return plans::EligeMesaEnPlano(nullptr, llamador);
    }

    test::EstadoVentasPrueba ventas;
    bool planoActivo = true;
    int tecladosVaciados = 0;
    int comensalesVaciados = 0;
    QStringList dialogos;
};

// The default plan of the sales screen's department, each table by its state, the markers of
// the tables whose first line went to the kitchen; the screen's timers stop and its keypad and
// covers are emptied.
TEST_P(PlanoVista, DrawsTheDefaultPlanByState)
{
    FrmPlaV *v = muestra();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Restaurante - Salón"));
    EXPECT_EQ(v->cSalaActual->caption(), QStringLiteral("Salón"));
    EXPECT_EQ(v->cCodDpto->text(), QStringLiteral("1"));
    EXPECT_EQ(cModoPlano, QStringLiteral("Restaurar"));
    struct Caso
    {
        int indice;
        const char *clave;
        bool cocina;
    };
    const Caso casos[] = {
        { 1, "Mesa2Abierta", true }, { 2, "Mesa4Ocupada", true }, { 3, "Mesa2Girada", false },
        { 4, "Jarron1", false },
        { 5, "MesaBarraAbierta", false }, // open only in the extended-plan department
        { 6, "MesaSimpleAbierta", false }, // its first line is not in the kitchen
        { 7, "Mesita4Ocupada", false }, // the screen's department's state decides
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(t(clave(v, c.indice)), c.clave) << c.indice;
        EXPECT_EQ(cocina(v, c.indice), c.cocina) << c.indice;
    }
    EXPECT_EQ(v->Picture1->nMesa(1)->caption(), QStringLiteral("3"));
    EXPECT_EQ(v->Picture1->nMesa(4)->caption(), QString()); // a decoration has no code
    EXPECT_EQ(v->Picture1->Image1(3)->property("tag").toString(), QStringLiteral("6"));
    EXPECT_FALSE(ventas.focoActivo);
    EXPECT_FALSE(planoActivo);
    EXPECT_EQ(tecladosVaciados, 1);
    EXPECT_EQ(comensalesVaciados, 1);
    EXPECT_TRUE(v->TimerRefrescoMesas->enabled());
    EXPECT_EQ(v->TimerRefrescoMesas->interval(), 4000);
}

// The picture stands at PosX, PosY; its label 100 twips further right, 100 twips narrower
// than the picture; the marker at its own place.
TEST_P(PlanoVista, PlacesPictureLabelAndMarkerInTwips)
{
    FrmPlaV *v = muestra();
    const auto px = [v](double twips) { return v->Picture1->pixeles(twips); };
    const QLabel *imagen = v->Picture1->Image1(1);
    ASSERT_TRUE(imagen);
    EXPECT_EQ(imagen->geometry(), QRect(px(1000), px(1000), px(1200), px(750)));
    const QLabel *etiqueta = v->Picture1->nMesa(1);
    EXPECT_EQ(etiqueta->x(), px(600));
    EXPECT_EQ(etiqueta->y(), px(1800));
    EXPECT_EQ(etiqueta->width(), px(1100));
    EXPECT_EQ(v->Picture1->Cocina(1)->pos(), QPoint(px(2000), px(700)));
}

// With lAjustarPantalla "0" the view keeps its designed size: 1024 x 768 at 96 dpi.
TEST_P(PlanoVista, KeepsItsDesignedSizeWithoutScreenFitting)
{
    FrmPlaV *v = muestra();
    v->resize(1280, 1024);
    EXPECT_EQ(v->Picture1->size(), QSize(1024, 658));
    Param.lPlanningMesas = QStringLiteral("0");
    Forms::unload<FrmPlaV>();
    EXPECT_FALSE(muestra()->TimerRefrescoMesas->enabled());
}

// A resize scales the designed controls against the size at load; drawn tables stay put.
TEST_P(PlanoVista, ScalesAgainstTheSizeAtLoad)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    FrmPlaV *v = muestra();
    v->resize(1024, 768);
    const QRect tabla = v->Picture1->Image1(1)->geometry();
    v->resize(2048, 1536);
    EXPECT_EQ(v->Picture1->size(), QSize(2048, 1316));
    EXPECT_EQ(v->BtnSala(1)->geometry().width(), 2 * v->twips(1000));
    v->resize(1536, 768);
    // Never compounded: always the ratio to the size at load.
    EXPECT_EQ(v->Picture1->size(), QSize(1536, 658));
    EXPECT_EQ(v->Picture1->Image1(1)->geometry(), tabla);
}

// A size the window takes before it shows (a platform that maximises it as it maps it) is
// the one its controls and its plan take.
TEST_P(PlanoVista, TakesTheSizeGivenBeforeItShows)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Modal::script([this](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.accept();
    });
    auto *v = Forms::get<FrmPlaV>();
    v->setWindowState(Qt::WindowNoState);
    v->resize(1920, 1080);
    v->showForm();
    EXPECT_EQ(v->Picture1->width(), 1920);
    EXPECT_EQ(v->frmOpciones->geometry().bottom(), 1079);
    const QLabel *imagen = v->Picture1->Image1(1);
    ASSERT_TRUE(imagen);
    EXPECT_EQ(imagen->pos(), v->Picture1->enPixeles({ 1000, 1000 }).toPoint());
    EXPECT_GT(imagen->width(), 80 * 1.3);
}

// Room buttons in room order, 1000 twips wide and 1000 apart from 100 twips in; a department
// without plans says so and keeps none.
TEST_P(PlanoVista, BuildsTheRoomButtonsInRoomOrder)
{
    sql(QStringLiteral(
        "INSERT INTO PlanosDepartamentos (IdDepartamento, IdSala, Descripcion) VALUES "
        "(4, 2, 'Salón'), (4, 1, 'Terraza'), (4, 3, 'Barra');"));
    FrmPlaV *v = muestra();
    EXPECT_TRUE(v->BtnSala(0)->isHidden());
    EXPECT_TRUE(v->Command7->isHidden());
    v->CargaSalasDpto(4);
    QStringList salas;
    for (int i = 1; i <= v->BtnSala.ubound(); ++i) {
        TouchButton *b = v->BtnSala(i);
        ASSERT_TRUE(b);
        salas << b->text();
        EXPECT_EQ(b->x(), v->twips(100 + 1000 * (i - 1))) << i;
        EXPECT_EQ(b->width(), v->twips(1000)) << i;
        EXPECT_EQ(b->y(), v->Command7->y()) << i;
    }
    EXPECT_EQ(salas, (QStringList { "Terraza", "Salón", "Barra" })) << t(salas);
    EXPECT_EQ(v->cmbAuto->currentText(), QStringLiteral("Terraza"));
    EXPECT_EQ(v->dptoListado(), 4);

    v->CargaSalasDpto(3);
    EXPECT_EQ(v->BtnSala.ubound(), 0);
    EXPECT_EQ(v->cmbAuto->count(), 0);
    EXPECT_EQ(dialogos, QStringList { "Error: No existen Planos creados..." }) << t(dialogos);
}

// A room button draws that plan of the listed department; the room label then names it.
TEST_P(PlanoVista, RoomButtonDrawsItsPlan)
{
    FrmPlaV *v = muestra();
    v->BtnSala(2)->press();
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Restaurante - Terraza"));
    EXPECT_EQ(v->cSalaActual->caption(), QStringLiteral("Terraza"));
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 2 }));
    EXPECT_EQ(t(clave(v, 2)), "Mesa2Abierta"); // the restaurant's 12
}

// The room label opens the department picker on the view's department box and lists and draws
// the rooms of the department left there; later activations leave the plan alone.
TEST_P(PlanoVista, RoomLabelChangesTheDepartment)
{
    FrmPlaV *v = muestra();
    Modal::script([&](QDialog &d) {
        dialogos << d.objectName();
        auto &picker = static_cast<Form &>(d);
        EXPECT_EQ(picker.oControl, v->cCodDpto);
        setControlValue(picker.oControl, QStringLiteral("2"));
        d.accept();
    });
    v->cSala->clicked();
    EXPECT_EQ(dialogos, QStringList { "frmDptos" }) << t(dialogos);
    EXPECT_FALSE(v->lPrimeraVez);
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Bar - Barra"));
    EXPECT_EQ(v->cSalaActual->caption(), QStringLiteral("Barra"));
    EXPECT_EQ(v->dptoListado(), 2);
    EXPECT_EQ(t(clave(v, 1)), "Mesita4Abierta");
    v->activate();
    EXPECT_EQ(v->cSalaActual->caption(), QStringLiteral("Barra"));

    // Cancelled: the department already in the box is listed and drawn again.
    Modal::script([&](QDialog &d) { d.reject(); });
    v->BtnSala(1)->press();
    v->cSala->clicked();
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Bar - Barra"));
    EXPECT_EQ(v->Picture1->indices(), (std::vector<int> { 1, 2 }));
}

// A tick redraws the plan named by the room label with the states of now, only while
// lTimerActualizaMesas is on; a label without "-" names no plan.
TEST_P(PlanoVista, RedrawTick)
{
    FrmPlaV *v = muestra();
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Edo, lImpreso) "
        "VALUES (1, '9', 1, 'Abierta', 1); DELETE FROM TiraAbierta WHERE Mesa = '3';"));
    Param.lTimerActualizaMesas = QStringLiteral("0");
    QLabel *antes = v->Picture1->Image1(3);
    v->TimerRefrescoMesas->tick();
    EXPECT_EQ(v->Picture1->Image1(3), antes);
    EXPECT_EQ(t(clave(v, 3)), "Mesa2Girada");
    EXPECT_EQ(t(clave(v, 1)), "Mesa2Abierta");

    Param.lTimerActualizaMesas = QStringLiteral("1");
    v->TimerRefrescoMesas->tick();
    EXPECT_EQ(t(clave(v, 3)), "Mesa2GiradaAbierta");
    EXPECT_TRUE(cocina(v, 3));
    EXPECT_EQ(t(clave(v, 1)), "Mesa2pax");
    EXPECT_FALSE(cocina(v, 1));

    v->cCodDpto->clear();
    v->cSala->setCaption(QStringLiteral("Restaurante"));
    v->TimerRefrescoMesas->tick();
    EXPECT_TRUE(v->Picture1->indices().empty());
    EXPECT_EQ(v->cCodDpto->text(), QStringLiteral("1"));
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
}

// What a touch hands back, by caller: the sales screen switches to the table's own department
// (the origin department, 0 being its own); the transfer windows take the view's department,
// and a sub-table of the very table being moved.
TEST_P(PlanoVista, PicksByCaller)
{
    struct Caso
    {
        const char *nombre;
        LlamadorPlano llamador;
        int sala;
        int indice;
        bool etiqueta;
        const char *mesaVentas;
        const char *abiertas; // more open tables of the restaurant
        const char *mesa;
        int departamento;
        int cambia;
    };
    const Caso casos[] = {
        { "origen 0", LlamadorPlano::Ventas, 0, 1, false, "", "", "3", 1, 0 },
        { "origen el propio", LlamadorPlano::Ventas, 0, 2, false, "", "", "7", 1, 0 },
        { "origen otro", LlamadorPlano::Ventas, 0, 5, false, "", "", "101", 1, 2 },
        { "por la etiqueta", LlamadorPlano::Ventas, 0, 5, true, "", "", "101", 1, 2 },
        { "decoración", LlamadorPlano::Ventas, 0, 4, false, "", "", "", 1, 0 },
        { "traspaso, origen otro", LlamadorPlano::Traspaso, 0, 5, false, "3", "", "101", 1, 0 },
        { "traspaso, otra mesa", LlamadorPlano::TraspasoPlatos, 2, 1, false, "12", "", "T12", 1,
            0 },
        { "traspaso, la misma", LlamadorPlano::Traspaso, 2, 2, false, "12", "", "121", 1, 0 },
        { "traspaso, la misma y dos subtablas", LlamadorPlano::TraspasoPlatos, 2, 2, true, "12",
            "('121'), ('122'), ('124')", "123", 1, 0 },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa LIKE '12_';"));
        if (*c.abiertas)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Mesa) VALUES ") + QLatin1String(c.abiertas)
                + QStringLiteral("; UPDATE TiraAbierta SET Departamento = 1 WHERE Departamento "
                                 "IS NULL;"));
        ventas.mesa = QString::fromUtf8(c.mesaVentas);
        dialogos.clear();
        const auto e = elige(c.llamador, c.sala, c.indice, c.etiqueta);
        ASSERT_TRUE(e) << c.nombre;
        EXPECT_EQ(t(e->mesa), c.mesa) << c.nombre;
        EXPECT_EQ(e->departamento, c.departamento) << c.nombre;
        EXPECT_EQ(e->cambiaDepartamento, c.cambia) << c.nombre;
        EXPECT_FALSE(e->camarero) << c.nombre;
        EXPECT_EQ(dialogos, QStringList()) << c.nombre << " " << t(dialogos);
        EXPECT_FALSE(Forms::loaded<FrmPlaV>()) << c.nombre;
    }
}

// With lPideCamareroIntroMesa on, every sales-screen pick ends with the waiter picker, a waiter
// already chosen or not; never a transfer window's.
TEST_P(PlanoVista, WaiterPickerAfterASalesPick)
{
    Param.lPideCamareroIntroMesa = 1;
    ventas.camarero = QStringLiteral("2");
    auto e = elige(LlamadorPlano::Ventas, 0, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(dialogos, QStringList { "frmIntroCam" }) << t(dialogos);
    EXPECT_EQ(e->camarero.value_or(QStringLiteral("(ninguno)")), QStringLiteral("3"));

    dialogos.clear();
    e = elige(LlamadorPlano::Traspaso, 0, 1);
    ASSERT_TRUE(e);
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    EXPECT_FALSE(e->camarero);
}

// After the department picker a sales-screen pick is a table of the view's department.
TEST_P(PlanoVista, SalesPickAfterTheDepartmentPicker)
{
    Modal::script([&](QDialog &d) {
        const QString n = d.objectName();
        if (n == QLatin1String("frmDptos")) {
            setControlValue(static_cast<Form &>(d).oControl, QStringLiteral("2"));
            d.accept();
        } else if (n == QLatin1String("FrmPlaV")) {
            auto &v = static_cast<FrmPlaV &>(d);
            v.cSala->clicked();
            QTest::mouseClick(v.Picture1->Image1(2), Qt::LeftButton);
        } else {
            dialogos << test::textoDialogo(d);
            d.accept();
        }
    });
    const auto e = plans::EligeMesaEnPlano(nullptr, LlamadorPlano::Ventas);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mesa, QStringLiteral("20"));
    EXPECT_EQ(e->departamento, 2);
    EXPECT_EQ(e->cambiaDepartamento, 2);
}

// Closed with its close key: no pick; a touch on the plan outside the tables does nothing.
TEST_P(PlanoVista, ClosedWithoutAPick)
{
    Modal::script([&](QDialog &d) {
        auto &v = static_cast<FrmPlaV &>(d);
        QTest::mouseClick(v.Picture1, Qt::LeftButton, {}, QPoint(1000, 600));
        EXPECT_TRUE(v.isVisible());
        v.Command8->press();
    });
    EXPECT_FALSE(plans::EligeMesaEnPlano(nullptr, LlamadorPlano::Ventas));
    EXPECT_FALSE(Forms::loaded<FrmPlaV>());
}

// A department without plans or default plan: the message, the department's name alone, an
// empty surface, "Cambio Sala" and the template button left to press.
TEST_P(PlanoVista, DepartmentWithoutPlans)
{
    ventas.departamento = QStringLiteral("3");
    FrmPlaV *v = muestra();
    EXPECT_EQ(dialogos, QStringList { "Error: No existen Planos creados..." }) << t(dialogos);
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Terraza sin planos"));
    EXPECT_TRUE(v->Picture1->indices().empty());
    EXPECT_FALSE(v->Command7->isHidden());
    EXPECT_FALSE(v->BtnSala(0)->isHidden());
    EXPECT_EQ(v->cCodDpto->text(), QStringLiteral("3"));
}

// Plans as they may be stored: a background file that is not there, a shape that names no
// picture, two default plans with one index. A notice says what is wrong, once a view; what
// can be drawn is drawn and can be picked.
TEST_P(PlanoVista, PlansThatCannotBeDrawnAsStored)
{
    sql(QStringLiteral("UPDATE PlanningMesa SET Fondo = '/no/existe/salon.bmp' WHERE FK_Plano "
                       "= 'Salón'; UPDATE PlanningMesa SET Imagen = 30 WHERE NumMesa = '9';"));
    FrmPlaV *v = muestra();
    EXPECT_EQ(dialogos,
        (QStringList { "Plano de mesas: No se encuentra el fondo del plano: /no/existe/salon.bmp",
            "Plano de mesas: La mesa 9 del plano \"Salón\" tiene la forma 30, que no existe." }))
        << t(dialogos);
    EXPECT_FALSE(v->Picture1->tieneFondo());
    EXPECT_EQ(v->Picture1->indices().size(), 7u);
    EXPECT_EQ(v->Picture1->nMesa(3)->caption(), QStringLiteral("9"));
    dialogos.clear();
    v->TimerRefrescoMesas->tick();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    Forms::unload<FrmPlaV>();

    const auto e = elige(LlamadorPlano::Ventas, 0, 3, true);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->mesa, QStringLiteral("9"));

    // A background that is there.
    QTemporaryDir carpeta;
    const QString fondo = QDir(carpeta.path()).filePath(QStringLiteral("salon.png"));
    QImage imagen(64, 48, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    ASSERT_TRUE(imagen.save(fondo));
    db().exec(
        QStringLiteral("UPDATE PlanningMesa SET Fondo = ? WHERE FK_Plano = 'Salón'"), { fondo });
    dialogos.clear();
    EXPECT_TRUE(muestra()->Picture1->tieneFondo());
    Forms::unload<FrmPlaV>();

    // Two default plans: drawn together until an index repeats.
    sql(QStringLiteral("UPDATE PlanningMesa SET Predeterminado = 1 WHERE FK_Plano = 'Terraza';"));
    dialogos.clear();
    v = muestra();
    EXPECT_EQ(dialogos.value(0), QStringLiteral("Error: El elemento 1 ya está en el plano."))
        << t(dialogos);
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Restaurante - Salón"));
    EXPECT_EQ(t(v->Picture1->nMesa(1)->caption()), "3");
}

// The demo's dining room with free, open and pending tables and a kitchen marker, as a terminal
// shows it.
TEST_P(PlanoVista, Screenshot)
{
    sql(QStringLiteral("DELETE FROM PlanningMesa; DELETE FROM PlanosDepartamentos; "
                       "DELETE FROM TiraAbierta; DELETE FROM Departamentos;"));
    loadDemo();
    sql(QStringLiteral("UPDATE TiraAbierta SET lImpreso = 1 WHERE Departamento = 1 AND Mesa = "
                       "'3' AND Secuencia = 1;"));
    FrmPlaV *v = muestra();
    EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
    EXPECT_EQ(v->cSala->caption(), QStringLiteral("Restaurante - Salón"));
    EXPECT_EQ(t(clave(v, 3)), "Mesa4Abierta");
    EXPECT_EQ(t(clave(v, 5)), "Mesa6Ocupada");
    EXPECT_EQ(t(clave(v, 7)), "Mesa2GiradaAbierta");
    EXPECT_TRUE(cocina(v, 3));
    if (!isPostgres()) {
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmPlaV")));
        EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("FrmPlaV-1920"), QSize(1920, 1080)));
    }
}

// The demo's dining room on the terminal's screen, the window maximised as the demo asks
// (lAjustarPantalla): the plan scales with the window, so every table and decoration lies inside
// the surface and the plan fills it; only the table whose first dish went to the kitchen (3)
// shows the printer, not the one whose later dish did (7), nor a decoration.
TEST_P(PlanoVista, FitsTheDemoPlanToTheWindow)
{
    sql(QStringLiteral("DELETE FROM PlanningMesa; DELETE FROM PlanosDepartamentos; "
                       "DELETE FROM TiraAbierta; DELETE FROM Departamentos;"));
    loadDemo();
    sql(QStringLiteral(
        "UPDATE TiraAbierta SET lImpreso = 0; UPDATE TiraAbierta SET lImpreso = 1 WHERE "
        "Departamento = 1 AND ((Mesa = '3' AND Secuencia = (SELECT MIN(Secuencia) FROM "
        "TiraAbierta WHERE Departamento = 1 AND Mesa = '3')) OR (Mesa = '7' AND Secuencia > "
        "(SELECT MIN(Secuencia) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '7')));"));
    ASSERT_EQ(t(filas({ "SELECT COUNT(DISTINCT Mesa) FROM TiraAbierta WHERE Departamento = 1 AND "
                        "Mesa IN ('3', '7') AND lImpreso <> 0" })),
        "2");
    Param.lAjustarPantalla = QStringLiteral("1");
    for (const QSize pantalla : { QSize(1024, 768), QSize(1920, 1080) }) {
        SCOPED_TRACE(pantalla.width());
        FrmPlaV *v = muestra();
        // As a maximised window on that screen.
        v->setGeometry(QRect(QPoint(0, 0), pantalla));
        EXPECT_EQ(dialogos, QStringList()) << t(dialogos);
        const SuperficiePlano *s = v->Picture1;
        EXPECT_EQ(s->width(), pantalla.width());
        ASSERT_EQ(s->indices().size(), 15u);
        QRect plano;
        QStringList conImpresora;
        for (const int i : s->indices()) {
            const QRect r = s->Image1(i)->geometry();
            EXPECT_TRUE(s->rect().contains(r))
                << i << " " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
            EXPECT_TRUE(s->rect().contains(s->nMesa(i)->geometry())) << i;
            plano |= r;
            if (!s->Cocina(i)->isHidden())
                conImpresora << s->nMesa(i)->caption();
        }
        EXPECT_EQ(conImpresora, QStringList { "3" }) << t(conImpresora);
        // The plan reaches across the surface in one direction at least.
        EXPECT_GT(
            std::max(double(plano.right()) / s->width(), double(plano.bottom()) / s->height()),
            0.85)
            << plano.right() << "," << plano.bottom();
        if (!isPostgres()) {
            EXPECT_TRUE(test::guardaEnPantalla(*v,
                QStringLiteral("FrmPlaV-demo-%1x%2").arg(pantalla.width()).arg(pantalla.height()),
                pantalla));
        }
        Forms::unload<FrmPlaV>();
    }
}

KUZ_INSTANTIATE_DB_TEST(PlanoVista);

} // namespace
