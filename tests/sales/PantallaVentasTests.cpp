#include "app/startup/SitioDemo.h"
#include "app/startup/Startup.h"
#include "dialogs/PaletaColores.h"
#include "plans/FrmPlaV.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "platform/printing/RawPrinter.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/fKUZ.h"

#include "dialogs/frmDptos.h"
#include "support/AjustePantalla.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/PuertoCerrado.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// The screen is designed small and stretched once, when it is first shown for an entry.
TEST(SalesScreenLayout, FittingStretchesTheDesignOnceAndKeepsItsGrid)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("14");
    Param.lVerTotalIva = QStringLiteral("0");
    auto *v = Forms::get<sales::fKUZ>();
    // The build leaves an entry pending; this test makes its own.
    v->lCarga = false;
    EXPECT_EQ(v->w, 636);
    EXPECT_EQ(v->h, 475);
    const QRect boton = v->bBoton(6)->geometry(); // row 1, column 1
    const QRect panel = v->cPanel->geometry();

    // Not an entry yet, or already fitted: nothing moves.
    v->show();
    v->resize(1018, 760);
    EXPECT_EQ(v->bBoton(6)->geometry(), boton);
    v->resize(v->w, v->h);

    v->lCarga = true;
    nCargasPantalla = 1;
    v->resize(qRound(v->w * 1.6), qRound(v->h * 1.6));
    EXPECT_EQ(nCargasPantalla, 2);
    EXPECT_NEAR(v->wActual, 1.6, 0.002);
    const QRect b = v->bBoton(6)->geometry();
    EXPECT_NEAR(b.x(), boton.x() * 1.6, 1);
    EXPECT_NEAR(b.y(), boton.y() * 1.6, 1);
    EXPECT_NEAR(b.width(), boton.width() * 1.6, 1);
    EXPECT_NEAR(v->cPanel->width(), panel.width() * 1.6, 1);
    // Five columns and eight rows, still inside the panel.
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(v->cPanel->rect().contains(v->bBoton(i)->geometry())) << i;
        if (i % 5) {
            EXPECT_GT(v->bBoton(i)->x(), v->bBoton(i - 1)->x()) << i;
        }
    }
    EXPECT_EQ(v->cPanta->font().pointSize(), 14);
    EXPECT_EQ(v->bNum(7)->font().pointSize(), 14);
    EXPECT_EQ(v->bCobro->font().pointSize(), 11);
    // The grids' columns stretch too: the description 130 x 1.6, the open tables' table and
    // state 34 and 51 x 1.6 (halves to even).
    EXPECT_EQ(v->dxDBGrid1->columnWidth(3), 208);
    EXPECT_EQ(v->dxDBGrid2->columnWidth(1), 54);
    EXPECT_EQ(v->dxDBGrid2->columnWidth(2), 82);

    // A second resize changes nothing.
    const QRect fijado = v->bBoton(6)->geometry();
    v->resize(800, 600);
    EXPECT_EQ(v->bBoton(6)->geometry(), fijado);
    EXPECT_EQ(nCargasPantalla, 2);
}

// The scroll keys of the lines and the open tables stop at either end.
// The random colours of the product keys: a palette colour on each key, its caption in the
// inverse, and the captions' font when the screen is fitted.
TEST(SalesScreenLayout, CambiaColorPaintsTheKeysInThePaletteWithInverseCaptions)
{
    // A uniform number times 15, halves to even: 0 and 15 come half as often.
    const std::pair<double, int> indices[]
        = { { 0.0, 0 }, { 0.03, 0 }, { 0.1, 2 }, { 0.5, 8 }, { 0.7, 10 }, { 0.9999, 15 } };
    for (const auto &[azar, indice] : indices)
        EXPECT_EQ(dialogs::indiceColorAzar(azar), indice) << azar;

    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoFuente = QStringLiteral("13");
    auto *v = Forms::get<sales::fKUZ>();
    v->CambiaColor(0);
    QList<QRgb> paleta;
    for (int i = 0; i < 16; ++i)
        paleta << dialogs::colorPaleta(i).rgb();
    const QRegularExpression color(QStringLiteral("(#[0-9A-F]{6})"));
    QSet<QRgb> vistos;
    for (int i = 0; i < 40; ++i) {
        const auto fondo = color.match(v->bBoton(i)->styleSheet());
        const auto texto = color.match(v->lBoton(i)->styleSheet());
        ASSERT_TRUE(fondo.hasMatch() && texto.hasMatch()) << i;
        const QRgb f = QColor(fondo.captured(1)).rgb();
        EXPECT_TRUE(paleta.contains(f)) << i;
        EXPECT_EQ(QColor(texto.captured(1)).rgb(), f ^ 0xFFFFFF) << i;
        EXPECT_EQ(v->lBoton(i)->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(v->lBoton(i)->font().pointSize(), 13);
        vistos << f;
    }
    // Forty draws from sixteen colours are not all one.
    EXPECT_GT(vistos.size(), 1);
}

TEST(SalesScreenLayout, ScrollKeysStopAtTheEnds)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Caso
    {
        const char *nombre;
        int filas;
        int desde; // -1: before the first row
        const char *teclas; // 'a' down, 'r' up
        int fila; // current row afterwards, -1 none
    };
    const Caso casos[] = {
        { "baja una", 3, 0, "a", 1 },
        { "en la última", 3, 2, "a", 2 },
        { "varias hasta el final", 3, 0, "aaaa", 2 },
        { "sube hasta el principio", 3, 2, "rrrr", 0 },
        { "vacía", 0, -1, "ar", -1 },
    };
    for (const Caso &c : casos) {
        std::vector<QVariantList> filas;
        for (int i = 0; i < c.filas; ++i)
            filas.push_back({ i + 1 });
        for (RecordSet *rs : { v->Data1, v->Data2 }) {
            rs->setRows({ QStringLiteral("Secuencia") }, filas);
            rs->moveTo(c.desde);
        }
        for (const char *t = c.teclas; *t; ++t) {
            (*t == 'a' ? v->bAbajo : v->bArriba)->press();
            (*t == 'a' ? v->bAbajoM : v->bArribaM)->press();
        }
        EXPECT_EQ(v->Data1->currentRow(), c.fila) << c.nombre;
        EXPECT_EQ(v->Data2->currentRow(), c.fila) << c.nombre;
    }
}

TEST(SalesScreenLayout, TablesWaitingForTheirChargeShowInLightOrange)
{
    auto *v = Forms::get<sales::fKUZ>();
    v->Data2->setRows(
        { QStringLiteral("Mesa"), QStringLiteral("Edo"), QStringLiteral("comensales") },
        { { QStringLiteral("3"), QStringLiteral("Abierta"), 4 },
            { QStringLiteral("7"), QStringLiteral("Pendiente"), 2 } });
    auto *modelo = v->dxDBGrid2->model();
    for (int c = 0; c < 4; ++c) {
        EXPECT_FALSE(modelo->index(0, c).data(Qt::BackgroundRole).isValid()) << c;
        EXPECT_EQ(modelo->index(1, c).data(Qt::BackgroundRole).value<QBrush>().color(),
            QColor(255, 192, 128))
            << c;
    }
    EXPECT_EQ(modelo->index(1, 1).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(modelo->index(1, 2).data().toString(), QStringLiteral("Pendiente"));
}

TEST(SalesScreenLayout, CoursePanelsKeepOnePressedAtMost)
{
    auto *v = Forms::get<sales::fKUZ>();
    struct Paso
    {
        int panel;
        int pulsado; // afterwards, 0 none
    };
    // "Segundos", "Postres", "Postres" again, "Bebidas", "Postres", "Bebidas", an index out.
    const Paso pasos[] = { { 2, 2 }, { 4, 4 }, { 4, 0 }, { 5, 5 }, { 4, 4 }, { 5, 5 }, { 6, 5 } };
    for (const Paso &p : pasos) {
        if (p.panel <= 5)
            emit v->SSOrden(p.panel)->pressed();
        else
            v->SSOrden_Click(p.panel);
        EXPECT_EQ(v->ordenPulsado(), p.pulsado) << p.panel;
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(
                v->SSOrden(i)->styleSheet().contains(QStringLiteral("#0000FF")), i == p.pulsado)
                << p.panel << " " << i;
    }
}

TEST(SalesScreenLayout, SideControls)
{
    auto *v = Forms::get<sales::fKUZ>();
    // The seat-prompt switch turns orange while it is on.
    v->SSDesactivaPersona->show();
    v->SSDesactivaPersona->click();
    EXPECT_TRUE(v->SSDesactivaPersona->value());
    EXPECT_TRUE(v->SSDesactivaPersona->styleSheet().contains(QStringLiteral("#FF8000")));
    v->SSDesactivaPersona->click();
    EXPECT_FALSE(v->SSDesactivaPersona->value());
    EXPECT_TRUE(v->SSDesactivaPersona->styleSheet().contains(QStringLiteral("#F0F0F0")));

    // The printer frame closes with its own key.
    v->fImpresora2Dpto->show();
    v->Command1->press();
    EXPECT_TRUE(v->fImpresora2Dpto->isHidden());

    // The barcode field takes the focus only when the department asks for barcodes.
    v->show();
    v->frCodBarras->show();
    v->cPanta->setFocus();
    for (bool pide : { false, true }) {
        lPideCodigoBarras = pide;
        v->Timer2->tick();
        EXPECT_EQ(v->focusWidget() == v->txtCodBarra, pide) << pide;
    }

    // The key opens the floor plan; the breakfast rooms are not available yet and say so. (What
    // the plan shows is the plan's own tests'.)
    QStringList avisos;
    Modal::script([&](QDialog &d) {
        if (d.objectName() == QLatin1String("FrmPlaV")) {
            avisos << d.objectName();
            d.reject();
            return;
        }
        if (!Forms::loaded<plans::FrmPlaV>())
            avisos << d.windowTitle();
        d.accept();
    });
    Param.lPlanningMesas = QStringLiteral("1");
    Param.lDesayunos = QStringLiteral("1");
    v->Command6->press();
    EXPECT_EQ(
        avisos, (QStringList { QStringLiteral("FrmPlaV"), QStringLiteral("Control de Salas") }));
    v->TimerPlanningMesa->tick();
    EXPECT_EQ(avisos.size(), 2);
    // A click on the bar is the breakfast room's shortcut, only where breakfasts are served.
    emit v->StatusBar1->panelClick(1);
    EXPECT_EQ(avisos.size(), 3);
    EXPECT_EQ(avisos.last(), QStringLiteral("Control de Salas"));
    Param.lDesayunos = QStringLiteral("0");
    emit v->StatusBar1->panelClick(1);
    EXPECT_EQ(avisos.size(), 3);

    // Any pointer on the status bar puts the long date on the date panels.
    Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59)));
    QMouseEvent mueve(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(v->StatusBar1, &mueve);
    EXPECT_EQ(v->StatusBar1->panel(3)->toolTip(), QStringLiteral("martes, 29 feb 2028"));
    EXPECT_EQ(v->StatusBar1->panel(4)->toolTip(), v->StatusBar1->panel(3)->toolTip());
    Clock::reset();
}

TEST(SalesScreenLayout, Screenshot)
{
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("16");
    auto *v = Forms::get<sales::fKUZ>();
    v->lCarga = true;
    nCargasPantalla = 1;
    v->show();
    v->resize(1024, 768);
    v->cDpto->setCaption(QStringLiteral("Restaurante"));
    v->cCodDpto->setCaption(QStringLiteral("1"));
    for (int i = 0; i < 40; ++i)
        v->lBoton(i)->setText(QStringLiteral("Producto %1").arg(i + 1));
    for (int i = 0; i < 7; ++i)
        v->lBotonp(i)->setText(QStringLiteral("Pestaña %1").arg(i + 1));
    EXPECT_TRUE(
        v->grab().save(QDir(test::carpetaCapturas()).filePath(QStringLiteral("fKUZ-diseno.png"))));
}

} // namespace

#include "app/main/MenuPrin.h"
#include "data/lookups/Hoteles.h"
#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/frmNum.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"

#include <QMessageBox>
#include <QTest>

namespace {

class SalesScreenLock : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        Param.lCambioTarifa = QStringLiteral("0");
        Param.lSertolu = QStringLiteral("0");
        Param.lTarjetaCamareroVornisk = QStringLiteral("0");
        Param.lBloqueaBotonCobro = 0;
        Param.lBloqueoMesasAbiertas = 1;
        Param.lDesayunos = QStringLiteral("0");
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, "
                           "'Restaurante');"
                           "INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto) VALUES "
                           "(2, 'María López', 1);"));
        cIDKuz = QStringLiteral("1"); // this terminal
        v = Forms::get<sales::fKUZ>();
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cMesa->setCaption(QStringLiteral("5"));
        v->cCamarero->setCaption(QStringLiteral("2"));
        // Table 5 in use and already held by this terminal (a held table refuses to become
        // current, so its lines come after).
        sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Unidades, Importe, "
                           "Bloqueada, BloqueadaPor) VALUES (1, '5', 1, 0.10, 1, '1'), "
                           "(1, '5', 2, 0.20, 1, '1');"));
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso"))
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            else if (n == QLatin1String("MsgBox"))
                avisos << static_cast<QMessageBox &>(d).text();
            else if (n == QLatin1String("frmNum") && codigo) {
                auto &t = static_cast<dialogs::frmNum &>(d);
                for (QChar c : *codigo)
                    t.pressKey(c.digitValue());
                t.bAceptar->press();
                return;
            } else
                abiertos << n;
            d.reject();
        });
    }

    int bloqueadas()
    {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Bloqueada = 1"))
            ->toInt();
    }

    sales::fKUZ *v = nullptr;
    QStringList avisos;
    QStringList abiertos;
    std::optional<QString> codigo;
};

TEST_P(SalesScreenLock, ActionsFollowTheirParameters)
{
    struct Caso
    {
        const char *nombre;
        const char *cambioTarifa;
        int bloqueaCobro;
        const char *sertolu;
        bool mesas;
    };
    const Caso casos[] = {
        { "todo", "0", 0, "0", true },
        { "tarifas fijas", "1", 0, "0", true },
        { "cobro bloqueado", "0", 1, "0", true },
        { "factura", "0", 0, "1", true },
        { "sin mesas abiertas", "0", 0, "0", false },
    };
    for (const Caso &c : casos) {
        Param.lCambioTarifa = QString::fromLatin1(c.cambioTarifa);
        Param.lBloqueaBotonCobro = c.bloqueaCobro;
        Param.lSertolu = QString::fromLatin1(c.sertolu);
        if (c.mesas)
            v->Data2->setRows({ QStringLiteral("Mesa") }, { { QStringLiteral("5") } });
        else
            v->Data2->setRows({ QStringLiteral("Mesa") }, {});
        v->Desactiva();
        EXPECT_TRUE(v->dxDBGrid1->isHidden()) << c.nombre;
        EXPECT_FALSE(v->bNuevaMesa->isEnabled()) << c.nombre;
        EXPECT_EQ(v->lTotal->palette().color(QPalette::Text), QColor(Qt::black)) << c.nombre;
        v->Activa();
        EXPECT_FALSE(v->dxDBGrid1->isHidden()) << c.nombre;
        for (QWidget *b : { static_cast<QWidget *>(v->bCajon), static_cast<QWidget *>(v->bDivide),
                 static_cast<QWidget *>(v->bFacts), static_cast<QWidget *>(v->bTraspasoL),
                 static_cast<QWidget *>(v->bNuevaMesa) })
            EXPECT_TRUE(b->isEnabled()) << c.nombre << " " << b->objectName().toStdString();
        EXPECT_EQ(v->bTarifa(0)->isEnabled(), c.cambioTarifa == std::string("0")) << c.nombre;
        EXPECT_EQ(v->bCobro->isEnabled(), c.bloqueaCobro == 0) << c.nombre;
        EXPECT_EQ(v->bCobroEfectivo->isEnabled(), c.bloqueaCobro == 0) << c.nombre;
        // The invoice key stands in for the kitchen key, which is then left alone.
        EXPECT_TRUE((c.sertolu == std::string("1") ? v->bFactura : v->bCocina)->isEnabled())
            << c.nombre;
        EXPECT_EQ(v->bVerMesa->isEnabled(), c.mesas) << c.nombre;
        // The bill key is the waiter's business, not the enabling's.
        EXPECT_FALSE(v->bImprimir->isEnabled()) << c.nombre;
        EXPECT_EQ(v->lTotal->palette().color(QPalette::Text), QColor(0, 255, 0)) << c.nombre;
    }
}

TEST_P(SalesScreenLock, LockLetsTheTableGoAndATouchUnlocks)
{
    // Without holds the screen keeps its table, but never this terminal's hold on it.
    for (int holds : { 0, 1 }) {
        sql(QStringLiteral("UPDATE TiraAbierta SET Bloqueada = 1, BloqueadaPor = '1';"));
        Param.lBloqueoMesasAbiertas = holds;
        v->cMesa->setCaption(QStringLiteral("5"));
        v->cCamarero->setCaption(QStringLiteral("2"));
        v->Activa();
        v->show();
        v->bBloqueo->press();
        EXPECT_EQ(v->cMesa->caption(), holds ? QString() : QStringLiteral("5")) << holds;
        EXPECT_EQ(bloqueadas(), 0) << holds;
        EXPECT_TRUE(v->cCamarero->caption().isEmpty());
        EXPECT_FALSE(v->bNuevaMesa->isEnabled());
        EXPECT_TRUE(v->fBloqueo->isVisible());
        EXPECT_EQ(v->StatusBar1->panel(1)->text(), QStringLiteral("KUZ Bloqueado"));

        QTest::mousePress(v->fBloqueo, Qt::LeftButton);
        EXPECT_FALSE(v->fBloqueo->isVisible());
        EXPECT_EQ(v->StatusBar1->panel(1)->text(), QStringLiteral("KUZ Desbloqueado"));
        // Still inert until a waiter identifies.
        EXPECT_FALSE(v->bNuevaMesa->isEnabled());
        EXPECT_TRUE(abiertos.isEmpty());
    }
    // With waiter cards the unlock asks for one.
    Param.lTarjetaCamareroVornisk = QStringLiteral("1");
    v->bBloqueo->press();
    v->fBloqueo_Click();
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("FrmTarjCam") });
}

// The exit leaves the table: released, and no longer on the screen when it is opened again.
TEST_P(SalesScreenLock, ExitReleasesAndLeavesTheTableAndReturnsToTheMenu)
{
    auto *menu = Forms::get<app::MenuPrin>();
    menu->hide();
    v->show();
    for (FormTimer *t :
        { v->Timer1, v->Timer2, v->TimerTurno, v->TimerTarifas, v->TimerPlanningMesa })
        t->setEnabled(true);
    v->bSalir->press();
    EXPECT_EQ(bloqueadas(), 0);
    EXPECT_EQ(v->cMesa->caption(), QString());
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(menu->isVisible());
    for (FormTimer *t : { v->Timer1, v->Timer2, v->TimerTurno, v->TimerTarifas })
        EXPECT_FALSE(t->enabled()) << t->objectName().toStdString();
    // The floor-plan timer is the main window's to stop, as it becomes active again.
    EXPECT_FALSE(v->TimerPlanningMesa->enabled());
}

TEST_P(SalesScreenLock, SuperUserSwitchSaysOnlyWhenItSwitchesOn)
{
    sql(QStringLiteral("DELETE FROM Configuracion;"));
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Configuracion (PwdSuperUSer) VALUES (?)"),
                        { data::ClaveSuperUsuarioParaGuardar(1234) })
                    .ok());
    struct Caso
    {
        std::optional<QString> codigo;
        bool admin;
        QStringList avisos;
    };
    const Caso casos[] = {
        { QStringLiteral("1234"), true, { QStringLiteral("Activado Super Usuario") } },
        { QStringLiteral("4321"), false, {} },
        { QStringLiteral("1234"), true, { QStringLiteral("Activado Super Usuario") } },
        { std::nullopt, false, {} },
    };
    for (const Caso &c : casos) {
        codigo = c.codigo;
        avisos.clear();
        lAdministrador = !c.admin;
        v->StatusBar1->clickPanel(3);
        EXPECT_EQ(lAdministrador, !c.admin);
        v->StatusBar1->clickPanel(5);
        EXPECT_EQ(lAdministrador, c.admin) << c.codigo.value_or("-").toStdString();
        EXPECT_EQ(avisos, c.avisos);
        EXPECT_TRUE(v->cPass->caption().isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(SalesScreenLock);

} // namespace

#include "app/main/MenuAreas.h"
#include "app/startup/EnlacesApp.h"
#include "charging/frmCob2.h"
#include "data/mesas/Mesas.h"
#include "dialogs/frmTurno.h"
#include "printing/bill/MesaFixture.h"
#include "sales/dialogs/frmDiv.h"
#include "support/Pantallazo.h"
#include "terminal/ParametrosKuz.h"

namespace {

// The demo site as a waiter meets it: the shift first, then the waiter, a table and its covers.
class SalesScreenDemo : public test::DbTest
{
protected:
    // The demo site loaded (with `preparacion` run on it), terminal 1's parameters, and the
    // screen entered at 1024 x 768: the shift picker answers `turno`, a keypad takes María
    // López's PIN, any other dialog is closed. `abiertos` lists the dialogs shown.
    sales::fKUZ *entra(const char *turno, const std::function<void()> &preparacion = {})
    {
        loadDemo();
        if (preparacion)
            preparacion();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        Modal::script([this, turno](QDialog &d) {
            abiertos << d.objectName();
            if (!contestaEntrada(d, turno))
                d.reject();
        });
        auto *v = Forms::get<sales::fKUZ>();
        v->lCarga = true;
        v->show();
        v->resize(1024, 768);
        v->activate();
        return v;
    }

    // The entry's dialogs: the shift picker answers `turno`, a keypad takes María López's PIN.
    // False for any other dialog.
    static bool contestaEntrada(QDialog &d, const char *turno = "Mañana")
    {
        if (d.objectName() == QLatin1String("frmTurno")) {
            auto &t = static_cast<dialogs::frmTurno &>(d);
            t.pulsa(QString::fromUtf8(turno) == u"Noche" ? t.bNoche : t.bMañana);
            return true;
        }
        if (d.objectName() == QLatin1String("frmNum")) {
            auto &t = static_cast<dialogs::frmNum &>(d);
            for (QChar c : QStringLiteral("2222"))
                t.pressKey(c.digitValue());
            t.bAceptar->press();
            return true;
        }
        return false;
    }

    // The screen entered afresh on a display of size `t`; the test stands for the window
    // manager: the offscreen display is smaller than the sizes tried and would hold a maximised
    // window to its own.
    static sales::fKUZ *enPantalla(const QSize &t)
    {
        if (Forms::loaded<sales::fKUZ>())
            Forms::unload<sales::fKUZ>();
        nCargasPantalla = 0;
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        auto *v = Forms::get<sales::fKUZ>();
        v->lCarga = true;
        v->show();
        v->activate();
        v->setWindowState(Qt::WindowNoState);
        v->resize(t);
        QCoreApplication::processEvents();
        return v;
    }

    // The screen as it stands, saved to KUZ_SCREENSHOT_DIR (else the program folder).
    static void captura(sales::fKUZ *v, const QString &nombre)
    {
        EXPECT_TRUE(v->grab().save(QDir(test::carpetaCapturas()).filePath(nombre)));
    }

    QStringList abiertos;
};

TEST_P(SalesScreenDemo, ShiftWaiterTableAndCoversOnTheDemoSite)
{
    auto *v = entra("Mañana");
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmTurno") });
    EXPECT_EQ(v->cTurno->caption(), QStringLiteral("Mañana"));
    EXPECT_EQ(v->cDpto->caption(), QStringLiteral("Restaurante"));
    EXPECT_FALSE(v->bNuevaMesa->isEnabled());
    EXPECT_EQ(v->lTotal->palette().color(QPalette::Text), QColor(Qt::black));
    // Table 7 waits for its charge, in light orange.
    ASSERT_TRUE(v->Data2->findFirst(
        [](const QSqlRecord &r) { return r.value(QStringLiteral("Mesa")).toString() == "7"; }));
    EXPECT_EQ(v->dxDBGrid2->model()
                  ->index(v->Data2->currentRow(), 1)
                  .data(Qt::BackgroundRole)
                  .value<QColor>(),
        QColor(255, 192, 128));

    // 2 on the keypad, a touch on the waiter, then the PIN.
    abiertos.clear();
    v->bNum(2)->press();
    v->cCamarero_Click();
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmNum") });
    EXPECT_EQ(v->cCamarero->caption(), QStringLiteral("2"));
    EXPECT_EQ(v->cCamareroNombre->caption(), QStringLiteral("María López"));
    EXPECT_TRUE(v->bNuevaMesa->isEnabled());
    EXPECT_EQ(v->lTotal->palette().color(QPalette::Text), QColor(0x00, 0xFF, 0x00));

    // 3 and the new-table key bring table 3, its lines and its covers.
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    EXPECT_EQ(v->cMesa->caption(), QStringLiteral("3"));
    EXPECT_EQ(v->Data1->rowCount(), 5);
    EXPECT_EQ(v->cComensales->caption(), QStringLiteral("4"));
    // The restaurant's prices include VAT: both totals are the lines' sum.
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("123,90"));
    EXPECT_EQ(v->lTotalIva->text(), QStringLiteral("123,90"));
    const QString importe = v->dxDBGrid1->model()->index(0, 5).data(Qt::DisplayRole).toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+,\\d\\d$")).match(importe).hasMatch())
        << importe.toStdString();
    // Every amount fits its column, whatever the font.
    EXPECT_GE(v->dxDBGrid1->columnWidth(5), v->dxDBGrid1->columnContentWidth(5));

    // 6 and "Pax": every line stores 6 covers.
    v->bNum(6)->press();
    v->cComensales_Click();
    EXPECT_EQ(v->cComensales->caption(), QStringLiteral("6"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = '3' AND Comensales <> 6"))
                  ->toInt(),
        0);

    captura(v, QStringLiteral("fKUZ.png"));
}

// The demo's product panel: the desserts tab with its pictures, a dessert and a wine from a
// sub-panel booked on a new table, the per-cover service line with them.
TEST_P(SalesScreenDemo, PanelPagesAndBookingOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        ASSERT_TRUE(app::colocaImagenesDemo(db(),
            test::sourceDir() + QStringLiteral("/db/demo/imagenes"), test::programFolder() + u'/')
                        .ok());
    });
    Param.lActivaImagenesKUZ = QStringLiteral("1");
    Param.lObliPax = QStringLiteral("0");
    v->bNum(2)->press();
    v->cCamarero_Click();
    ASSERT_EQ(v->cCamarero->caption(), QStringLiteral("2"));

    // Eleven tabs: seven on the strip, the next seven a press away.
    EXPECT_TRUE(v->bAbajoP->isEnabled());
    auto pestana = [v](const QString &nombre) {
        for (int i = 0; i < 7; ++i)
            if (v->lBotonp(i)->text() == nombre)
                return i;
        return -1;
    };
    const int vinos = pestana(QStringLiteral("Vinos"));
    const int postres = pestana(QStringLiteral("Postres"));
    ASSERT_GE(vinos, 0);
    ASSERT_GE(postres, 0);
    EXPECT_EQ(v->sPanels(vinos)->text(), QStringLiteral("1"));

    // The wines' second page, then a red bottle on the new table 15.
    v->bBotonp_Click(vinos);
    v->bBotonp_Click(vinos);
    EXPECT_EQ(v->sPanels(vinos)->text(), QStringLiteral("2"));
    ASSERT_TRUE(v->bBoton(0)->isEnabled());
    v->cPanta->setText(QStringLiteral("15"));
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("15"));
    // Four covers bring the per-cover service line.
    v->bNum(4)->press();
    v->cComensales_Click();
    v->bBoton(0)->press();

    // The desserts: pictures in place of their captions; two of the first one.
    v->bBotonp_Click(postres);
    ASSERT_TRUE(v->bBoton(0)->isEnabled());
    EXPECT_TRUE(v->lBoton(0)->isHidden());
    v->bNum(2)->press();
    v->bBoton(0)->press();

    auto lineas = db().query(QStringLiteral("SELECT Secuencia, Unidades FROM TiraAbierta WHERE "
                                            "Departamento = 1 AND Mesa = '15' ORDER BY Secuencia"));
    ASSERT_TRUE(lineas.ok());
    QStringList vistas;
    for (const QSqlRecord &r : *lineas)
        vistas << r.value(0).toString() + u'x' + QString::number(r.value(1).toDouble());
    // The count of the table's lines, the service line among them, numbers the dessert.
    EXPECT_EQ(vistas, QStringList({ "1x1", "3x2", "99x4" }));
    EXPECT_EQ(v->Data1->rowCount(), 3);
    EXPECT_NE(v->lTotal->text(), QStringLiteral("0,00"));

    captura(v, QStringLiteral("fKUZ_panel.png"));
}

// The main menu's "KUZ" item shows the screen, which asks for the shift on entry.
TEST_P(SalesScreenDemo, TheMenuItemShowsTheScreen)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    registraVentanasMenu();
    QStringList abiertos;
    Modal::script([&](QDialog &d) {
        abiertos << d.objectName();
        d.reject();
    });
    ASSERT_TRUE(app::hayVentanaArea(QStringLiteral("fKUZ")));
    auto *v = Forms::get<sales::fKUZ>();
    v->lCarga = true;
    app::abreVentanaArea(QStringLiteral("fKUZ"), {});
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("frmTurno") });
}

// The kitchen key on the demo site: table 3 goes to the kitchen (its ticket and the all-items
// ticket on "Impresora Cocina") and the screen leaves it. With the kitchen printer switched
// off the tickets are given up: the confirmation names the printer and the status bar counts
// what is pending; once it answers, the next press prints them before its own.
TEST_P(SalesScreenDemo, TheKitchenKeyOnTheDemoSite)
{
    auto *v = entra("Noche");
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("3"));
    ASSERT_TRUE(v->bCocina->isEnabled());
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bCocina->press();
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada") });
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
    const auto cocina
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Cocina")));
    // The kitchen's own ticket; the whole order goes to the pass, a printer of its own.
    ASSERT_EQ(cocina.size(), 1);
    EXPECT_TRUE(cocina[0].contains("Entrecot de ternera"));
    EXPECT_FALSE(cocina[0].contains("Rioja"));
    const auto pase
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Pase")));
    ASSERT_EQ(pase.size(), 1);
    EXPECT_TRUE(pase[0].contains("Mesa/Hab: "));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = '3' AND lImpreso = 0"))
                  ->toInt(),
        0);
    EXPECT_TRUE(v->StatusBar1->panel(6)->text().isEmpty());

    // Table 12 gets a starter; the kitchen printer is off.
    ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, "
                                         "Comensales, Categoria, Codigo, Camarero, Orden, "
                                         "Unidades, Importe, Edo, IDKuz, Moneda) VALUES (1, "
                                         "'12', 3, 3, 1, 104, 2, 1, 1, 6.50, 'Abierta', '1', "
                                         "'EUR')"))
                    .ok());
    const test::PuertoCerrado apagada;
    const quint16 puerto = apagada.puerto();
    ASSERT_NE(puerto, 0);
    RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Cocina"), QStringLiteral("tcp://127.0.0.1:%1").arg(puerto) },
            { QStringLiteral("*"), QStringLiteral("spool:") + carpeta.path() } });
    v->bNum(1)->press();
    v->bNum(2)->press();
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("12"));
    captura(v, QStringLiteral("fKUZ-mesa-12.png"));
    dialogos.clear();
    v->bCocina->press();
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_EQ(dialogos.count(
                  QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...")),
        1);
    EXPECT_EQ(dialogos.last(),
        QStringLiteral("Envio de comanda...: Comanda no enviada a: "
                       "Impresora Cocina. Queda pendiente."));
    EXPECT_EQ(v->StatusBar1->panel(6)->text(), QStringLiteral("Comandas pendientes: 1"));
    // The bar lays its panels out again once the events run; the window stays at its size.
    QCoreApplication::processEvents();
    v->resize(1024, 768);
    QCoreApplication::processEvents();
    captura(v, QStringLiteral("fKUZ-comandas-pendientes.png"));

    // Switched on: the next press sends what was pending and nothing else is left.
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    dialogos.clear();
    v->bCocina->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    const auto despues
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Cocina")));
    ASSERT_EQ(despues.size(), 2);
    EXPECT_TRUE(despues[1].contains("Pimientos de Padr"));
    EXPECT_TRUE(v->StatusBar1->panel(6)->text().isEmpty());
}

// The grouped kitchen ticket on the demo site (lMuestraAtributosGrid "0", lLiberaCamarero "1"):
// table 3's dishes go to the kitchen in the grouped layout, and the screen leaves the table
// and its waiter.
TEST_P(SalesScreenDemo, TheGroupedKitchenTicketOnTheDemoSite)
{
    auto *v = entra("Noche");
    Param.lMuestraAtributosGrid = QStringLiteral("0");
    Param.lLiberaCamarero = QStringLiteral("1");
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("3"));
    ASSERT_FALSE(v->cCamarero->caption().isEmpty());
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bCocina->press();
    EXPECT_EQ(dialogos, QStringList { QStringLiteral("Envio de comanda...: Comanda Enviada") });
    EXPECT_TRUE(v->cMesa->caption().isEmpty());
    EXPECT_TRUE(v->cCamarero->caption().isEmpty());
    EXPECT_TRUE(v->cCamareroNombre->caption().isEmpty());
    const auto cocina
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Cocina")));
    ASSERT_FALSE(cocina.isEmpty());
    bool plato = false;
    for (const QByteArray &t : cocina) {
        EXPECT_TRUE(t.contains(QByteArray("\x1b\x72\x00 Fecha: ", 11))) << t.toStdString();
        plato = plato || t.contains("Entrecot de ternera");
    }
    EXPECT_TRUE(plato);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = '3' AND lImpreso = 0"))
                  ->toInt(),
        0);
}

// The bar of the demo site turned to compressed tickets: the bill key prints table 101 as the
// 35-column pre-ticket on the bar's printer and leaves the table pending with its number.
TEST_P(SalesScreenDemo, ThePreTicketOfTheBarOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral("UPDATE Departamentos SET Comprimido = 1 WHERE IdDepartamento = 2;"));
    });
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    Modal::script([](QDialog &d) {
        if (auto *p = qobject_cast<dialogs::frmDptos *>(&d)) {
            const auto &filas = p->filas();
            for (int i = 0; i < int(filas.size()); ++i)
                if (filas[size_t(i)].IdDepartamento == 2) {
                    p->dxDBGrid1->moveTo(i);
                    p->bAceptar->press();
                    return;
                }
        }
        d.reject();
    });
    QTest::mouseClick(v->cDpto, Qt::LeftButton);
    ASSERT_EQ(v->cCodDpto->caption(), QStringLiteral("2"));
    ASSERT_EQ(Param.lTicketComp, QStringLiteral("1"));
    v->bNum(2)->press();
    v->cCamarero_Click();
    for (int n : { 1, 0, 1 })
        v->bNum(n)->press();
    v->bNuevaMesa->press();
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("101"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bImprimir->press();
    EXPECT_TRUE(dialogos.filter(QStringLiteral("Opción no disponible")).isEmpty())
        << dialogos.join(u'|').toStdString();
    const auto barra
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Barra")));
    ASSERT_EQ(barra.size(), 1) << dialogos.join(u'|').toStdString();
    EXPECT_TRUE(barra[0].contains("\r\n" + QByteArray(35, '\xC4') + "\r\n"));
    EXPECT_FALSE(barra[0].contains(QByteArray(36, '\xC4')));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 2 "
                                         "AND Mesa = '101' AND (Edo <> 'Pendiente' OR N_Tiquet "
                                         "= 0)"))
                  ->toInt(),
        0);
}

// The restaurant of the demo site with ListarTiquetNuevo set in its parameters and its ticket
// printer named as "device;port": the bill key prints table 3 as the page bill, one PDF in the
// ticket printer's spool and nothing else, and leaves the table pending with its number.
TEST_P(SalesScreenDemo, ThePageBillOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral(
            "UPDATE Parametros_KUZ SET Valor = '1' WHERE IDKUZ = '1' AND Parametro = "
            "'ListarTiquetNuevo'; INSERT INTO Parametros_KUZ (IDKUZ, Parametro, Valor) SELECT "
            "'1', 'ListarTiquetNuevo', '1' WHERE NOT EXISTS (SELECT 1 FROM Parametros_KUZ WHERE "
            "IDKUZ = '1' AND Parametro = 'ListarTiquetNuevo');"
            "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE "
            "IdDepartamento = 1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' "
            "WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"));
    });
    ASSERT_EQ(Param.ListarTiquetNuevo, 1);
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    ASSERT_EQ(v->cCodDpto->caption(), QStringLiteral("1"));
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    const QString mesa = v->cMesa->caption();
    ASSERT_EQ(mesa, QStringLiteral("3"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bImprimir->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    const QDir tickets(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    EXPECT_EQ(tickets.entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), 1);
    EXPECT_TRUE(test::trabajosEnCola(tickets.path()).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = ? AND (Edo <> 'Pendiente' OR N_Tiquet = 0)"),
                      { mesa })
                  ->toInt(),
        0);
}

// The restaurant of the demo site with lFormatoImpHestrava set in its parameters and its ticket
// printer named as "device;port": the bill key prints table 3 as the 53-column service bill,
// one job and no notice, and leaves the table pending with its number.
TEST_P(SalesScreenDemo, TheServiceBillOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral(
            "DELETE FROM Parametros_KUZ WHERE IDKUZ = '1' AND Parametro = 'lFormatoImpHestrava'; "
            "INSERT INTO Parametros_KUZ (IDKUZ, Parametro, Valor) VALUES ('1', "
            "'lFormatoImpHestrava', '1');"
            "UPDATE Departamentos SET Impresora1 = 'Impresora Tickets;LPT1' WHERE "
            "IdDepartamento = 1; UPDATE Impresoras SET Impresora = 'Impresora Tickets;LPT1' "
            "WHERE IdCodigoImpresora = 1 AND Impresora = 'Impresora Tickets';"));
    });
    ASSERT_EQ(Param.lFormatoImpHestrava, QStringLiteral("1"));
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    const QString mesa = v->cMesa->caption();
    ASSERT_EQ(mesa, QStringLiteral("3"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bImprimir->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    const auto t
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].contains("\r\n" + QByteArray(53, '\xc4') + "\r\n")) << t[0].toStdString();
    EXPECT_TRUE(t[0].contains("Tiquet    : ")) << t[0].toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = ? AND (Edo <> 'Pendiente' OR N_Tiquet = 0)"),
                      { mesa })
                  ->toInt(),
        0);
}

// The demo's restaurant with a page printer: the bill key prints table 3 as the page-printer
// bill, one PDF in the ticket printer's spool under its plain name, no "Opción no disponible",
// and the table pending with its number.
TEST_P(SalesScreenDemo, TheLaserBillOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1"));
    });
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    const QString mesa = v->cMesa->caption();
    ASSERT_EQ(mesa, QStringLiteral("3"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    v->bImprimir->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    const QDir tickets(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = tickets.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = ? AND (Edo <> 'Pendiente' OR N_Tiquet = 0)"),
                      { mesa })
                  ->toInt(),
        0);
    captura(v, QStringLiteral("cuenta-laser-1024x768.png"));
    captura(enPantalla(QSize(1920, 1080)), QStringLiteral("cuenta-laser-1920x1080.png"));
    if (const QByteArray dir = qgetenv("KUZ_SCREENSHOT_DIR"); !dir.isEmpty())
        QFile::copy(tickets.filePath(pdfs[0]),
            QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("cuenta-laser.pdf")));
}

// The demo's restaurant with a page printer and lImpresionCundro "2" in the terminal's
// parameters: the bill key prints table 3 as the Cundro bill, one PDF and no notice, the table
// numbered once and pending.
TEST_P(SalesScreenDemo, TheCundroBillOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral(
            "UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1;"
            "DELETE FROM Parametros_KUZ WHERE IDKUZ = '1' AND Parametro = 'lImpresionCundro';"
            "INSERT INTO Parametros_KUZ (IDKUZ, Parametro, Valor) VALUES ('1', "
            "'lImpresionCundro', '2');"));
    });
    ASSERT_EQ(Param.lImpresionCundro, QStringLiteral("2"));
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    const QString mesa = v->cMesa->caption();
    ASSERT_EQ(mesa, QStringLiteral("3"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    const int antes = test::contadorDpto(db(), 1);
    v->bImprimir->press();
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'|').toStdString();
    const QDir tickets(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    const QStringList pdfs = tickets.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_EQ(test::contadorDpto(db(), 1), antes + 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = ? AND (Edo <> 'Pendiente' OR N_Tiquet <> ?)"),
                      { mesa, antes })
                  ->toInt(),
        0);
    captura(v, QStringLiteral("cuenta-cundro-1024x768.png"));
    captura(enPantalla(QSize(1920, 1080)), QStringLiteral("cuenta-cundro-1920x1080.png"));
    if (const QByteArray dir = qgetenv("KUZ_SCREENSHOT_DIR"); !dir.isEmpty())
        QFile::copy(tickets.filePath(pdfs[0]),
            QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("cuenta-cundro.pdf")));
}

// The restaurant of the demo site with ImprimeTicketDesglosado set: the bill key prints table
// 3 as the food and drink bill, one 53-column job holding both subtotals, and leaves the table
// pending with its number; a second print keeps that number.
TEST_P(SalesScreenDemo, TheFoodAndDrinkBillOnTheDemoSite)
{
    auto *v = entra("Noche", [this] {
        sql(QStringLiteral(
            "UPDATE Departamentos SET ImprimeTicketDesglosado = 1 WHERE IdDepartamento = 1"));
    });
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    test::cuentasEnCarpeta(carpeta.path());
    ASSERT_EQ(v->cCodDpto->caption(), QStringLiteral("1"));
    v->bNum(2)->press();
    v->cCamarero_Click();
    v->bNum(3)->press();
    v->bNuevaMesa->press();
    const QString mesa = v->cMesa->caption();
    ASSERT_EQ(mesa, QStringLiteral("3"));
    QStringList dialogos;
    Modal::script([&](QDialog &d) {
        dialogos << test::textoDialogo(d);
        d.reject();
    });
    const auto numeros = [&] {
        return db()
            .scalar(QStringLiteral("SELECT COUNT(DISTINCT N_Tiquet) * 1000000 + MIN(N_Tiquet) "
                                   "FROM TiraAbierta WHERE Departamento = 1 AND Mesa = ?"),
                { mesa })
            ->toInt();
    };
    for (int vez = 1; vez <= 2; ++vez) {
        v->bImprimir->press();
        EXPECT_TRUE(dialogos.filter(QStringLiteral("Opción no disponible")).isEmpty())
            << dialogos.join(u'|').toStdString();
    }
    const auto t
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(t.size(), 2) << dialogos.join(u'|').toStdString();
    for (const QByteArray &job : t) {
        EXPECT_TRUE(job.contains("\r\n" + QByteArray(53, '\xC4') + "\r\n"));
        EXPECT_TRUE(job.contains("SubTotal Comida:")) << job.toStdString();
        EXPECT_TRUE(job.contains("SubTotal Bebida:")) << job.toStdString();
    }
    EXPECT_EQ(numeros() / 1000000, 1);
    EXPECT_NE(numeros() % 1000000, 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 "
                                         "AND Mesa = ? AND Edo <> 'Pendiente'"),
                      { mesa })
                  ->toInt(),
        0);
}

// Fitted at each display size as the menu shows the screen: the entry's activation runs first
// and a window manager maximises the window after it. The controls span the window, every
// tab and product caption shows whole, the lines show their amounts and the lock covers the
// screen above the status bar.
TEST_P(SalesScreenDemo, ScreenFitSpansEachDisplayWithEveryCaptionWhole)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    ASSERT_EQ(Param.lAjustarPantalla, QStringLiteral("1"));
    Modal::script([](QDialog &d) {
        if (!contestaEntrada(d))
            d.reject();
    });
    std::map<int, std::vector<int>> anchosPanel;
    for (const QSize &t : test::tamañosPantalla()) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        auto *v = enPantalla(t);
        EXPECT_EQ(nCargasPantalla, 2);

        const QSize alcance = test::alcanceControles(*v);
        EXPECT_GE(alcance.width(), t.width() * 0.98);
        EXPECT_LE(alcance.width(), t.width());
        EXPECT_GE(alcance.height(), t.height() * 0.98);
        EXPECT_LE(alcance.height(), t.height());

        // Table 3's lines: every column as far as the amounts shows, and the amounts whole.
        v->bNum(2)->press();
        v->cCamarero_Click();
        v->bNum(3)->press();
        v->bNuevaMesa->press();
        ASSERT_EQ(v->cMesa->caption(), QStringLiteral("3"));
        QCoreApplication::processEvents();
        auto *rejilla = v->dxDBGrid1;
        EXPECT_LE(rejilla->columnViewportPosition(5) + rejilla->columnWidth(5),
            rejilla->viewport()->width());
        EXPECT_GE(rejilla->columnWidth(5), rejilla->columnContentWidth(5));

        // Every heading of both grids whole inside its grid, none drawn too small to read.
        for (const BoundGrid *g : { v->dxDBGrid1, v->dxDBGrid2 }) {
            for (int c = 0; c < g->columns(); ++c) {
                // The open tables' first column is a state stripe two pixels wide; the state
                // column beside it carries the heading.
                if (g->isColumnHidden(c) || (g == v->dxDBGrid2 && c == 0))
                    continue;
                SCOPED_TRACE(
                    g->objectName().toStdString() + " " + g->column(c).caption.toStdString());
                EXPECT_TRUE(test::encabezadoEntero(*g, c)) << g->columnWidth(c);
                const QVariant fuente = g->model()->headerData(c, Qt::Horizontal, Qt::FontRole);
                if (fuente.isValid()) {
                    EXPECT_GE(fuente.value<QFont>().pointSizeF(), 7.0);
                }
                EXPECT_LE(g->columnViewportPosition(c) + g->columnWidth(c), g->viewport()->width());
            }
        }

        // The status panels: every text whole and inside the bar, with the waiter's name and
        // the version on it.
        ASSERT_TRUE(v->StatusBar1->panel(2)->text().startsWith(QStringLiteral("María López")));
        QStringList paneles;
        for (int n = 1; n <= v->StatusBar1->panelCount(); ++n) {
            const QLabel *p = v->StatusBar1->panel(n);
            if (!test::rotuloEntero(*p) || p->geometry().right() >= v->StatusBar1->width())
                paneles << QString::number(n) + u'=' + p->text();
            anchosPanel[n].push_back(p->width());
        }
        EXPECT_TRUE(paneles.isEmpty()) << paneles.join(u'|').toStdString();

        // The keys' captions, and every tab on both strip pages with the first two pages of each.
        QStringList cortados;
        for (const QAbstractButton *b : v->findChildren<QAbstractButton *>()) {
            if (b->isVisibleTo(v) && !test::rotuloEntero(*b))
                cortados << b->objectName() + u'=' + b->text();
        }
        auto revisa = [&] {
            for (int i = 0; i < 7; ++i) {
                if (v->lBotonp(i)->text().isEmpty())
                    continue;
                if (!test::rotuloEntero(*v->lBotonp(i)))
                    cortados << v->lBotonp(i)->text();
                for (int pagina = 0; pagina < 2; ++pagina) {
                    v->bBotonp_Click(i);
                    for (int k = 0; k < 40; ++k) {
                        const QLabel *l = v->lBoton(k);
                        if (l->isVisibleTo(v) && !l->text().isEmpty() && !test::rotuloEntero(*l))
                            cortados << l->text();
                    }
                }
            }
        };
        revisa();
        if (v->bAbajoP->isEnabled()) {
            v->bAbajoP_Click();
            revisa();
        }
        cortados.removeDuplicates();
        EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'|').toStdString();
        v->bArribaP_Click();
        v->bBotonp_Click(0);
        captura(v, QStringLiteral("fKUZ-ajuste-%1.png").arg(tam));

        v->bBloqueo_Click();
        EXPECT_EQ(v->fBloqueo->geometry(), QRect(0, 0, t.width(), v->StatusBar1->y()));
        EXPECT_GE(v->StatusBar1->geometry().bottom() + 1, t.height() * 0.98);
        EXPECT_TRUE(test::rotuloEntero(*v->Label3));
        EXPECT_TRUE(test::rotuloEntero(*v->StatusBar1->panel(1)));
        captura(v, QStringLiteral("fKUZ-bloqueo-%1.png").arg(tam));
        v->fBloqueo_Click();
        EXPECT_TRUE(test::rotuloEntero(*v->StatusBar1->panel(1)));
    }

    // Panels 2, 4, 5 and 7 grow with the display's width, 3 and 6 keep theirs; the first
    // takes what they leave.
    const auto &tamaños = test::tamañosPantalla();
    for (const auto &[n, anchos] : anchosPanel) {
        ASSERT_EQ(anchos.size(), tamaños.size());
        if (n == 1)
            continue;
        for (size_t i = 1; i < anchos.size(); ++i) {
            const double esperado = n == 3 || n == 6
                ? anchos[0]
                : anchos[0] * double(tamaños[i].width()) / tamaños[0].width();
            EXPECT_NEAR(anchos[i], esperado, 2.0) << "panel " << n << " at " << i;
        }
    }
}

// The demo's "Menú del día" booked on a new table through the sales screen, on a display of
// 1024 x 768 and of 1920 x 1080: its picker opens inside the screen with no control and no key's
// caption cut, its three course tabs and Aceptar on it; a dish of each course and Aceptar book
// the menu with its three dishes.
TEST_P(SalesScreenDemo, ASetMenuBookedOnTheScreenOpensItsPickerWholeInsideTheScreen)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    ASSERT_EQ(Param.lAjustarPantalla, QStringLiteral("1"));
    struct Vuelve
    {
        ~Vuelve() { setScreenAreaForTests({}); }
    } vuelve;
    const std::pair<QSize, const char *> casos[]
        = { { { 1024, 768 }, "16" }, { { 1920, 1080 }, "17" } };
    for (const auto &[t, mesa] : casos) {
        const QString tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        const QRect area(QPoint(0, 0), t);
        setScreenAreaForTests(area);
        bool visto = false;
        Modal::script([&](QDialog &d) {
            if (contestaEntrada(d))
                return;
            if (auto *m = qobject_cast<sales::frmACombos *>(&d)) {
                visto = true;
                QCoreApplication::processEvents();
                EXPECT_TRUE(area.contains(m->frameGeometry()))
                    << m->frameGeometry().x() << "," << m->frameGeometry().y() << " "
                    << m->frameGeometry().width() << "x" << m->frameGeometry().height();
                const QStringList fuera = test::controlesCortados(*m);
                EXPECT_TRUE(fuera.isEmpty()) << fuera.join(u'\n').toStdString();
                const QStringList rotulos = test::rotulosCortados(*m);
                EXPECT_TRUE(rotulos.isEmpty()) << rotulos.join(u'\n').toStdString();
                for (int c = 0; c < m->dxDBGrid1->columns(); ++c) {
                    if (!m->dxDBGrid1->isColumnHidden(c)) {
                        EXPECT_TRUE(test::encabezadoEntero(*m->dxDBGrid1, c))
                            << m->dxDBGrid1->column(c).caption.toStdString() << " in "
                            << m->dxDBGrid1->columnWidth(c);
                    }
                }
                QStringList cursos;
                for (int i = 0; i < m->lBotonp.count(); ++i) {
                    if (m->bBotonp(i)->isVisibleTo(m) && !m->lBotonp(i)->text().isEmpty()) {
                        cursos << m->lBotonp(i)->text();
                        EXPECT_TRUE(area.contains(QRect(
                            m->bBotonp(i)->mapToGlobal(QPoint(0, 0)), m->bBotonp(i)->size())));
                    }
                }
                EXPECT_EQ(cursos,
                    (QStringList { QStringLiteral("Primeros"), QStringLiteral("Segundos"),
                        QStringLiteral("Postres") }));
                EXPECT_TRUE(area.contains(
                    QRect(m->bAceptar->mapToGlobal(QPoint(0, 0)), m->bAceptar->size())));
                EXPECT_TRUE(
                    test::guardaEnPantalla(*m, QStringLiteral("frmACombos-demo-%1").arg(tam), t));
                // The first dish of each course, by touch; every dish's caption whole on its
                // course's page ("Hamburguesa de la casa" among the mains).
                QStringList platos;
                for (int curso = 0; curso < 3; ++curso) {
                    QTest::mouseClick(m->bBotonp(curso), Qt::LeftButton);
                    QCoreApplication::processEvents();
                    for (int k = 0; k < m->lBoton.count(); ++k) {
                        const QLabel *l = m->lBoton(k);
                        if (l->text().isEmpty())
                            continue;
                        platos << l->text();
                        EXPECT_TRUE(test::rotuloEntero(*l)) << l->text().toStdString();
                    }
                    if (curso == 1) {
                        EXPECT_TRUE(test::guardaEnPantalla(
                            *m, QStringLiteral("frmACombos-demo-segundos-%1").arg(tam), t));
                    }
                    QTest::mousePress(m->lBoton(0), Qt::LeftButton);
                }
                EXPECT_TRUE(platos.contains(QStringLiteral("Hamburguesa de la casa")))
                    << platos.join(u'|').toStdString();
                QTest::mouseClick(m->bAceptar, Qt::LeftButton);
            } else {
                d.reject();
            }
        });
        auto *v = enPantalla(t);
        v->bNum(2)->press();
        v->cCamarero_Click();
        v->cPanta->setText(QString::fromLatin1(mesa));
        v->bNuevaMesa->press();
        ASSERT_EQ(v->cMesa->caption(), QString::fromLatin1(mesa));
        bool tocado = false;
        for (int p = 0; p < 7 && !tocado; ++p) {
            if (v->lBotonp(p)->text().isEmpty())
                continue;
            v->bBotonp_Click(p);
            for (int k = 0; k < 40 && !tocado; ++k) {
                if (v->lBoton(k)->text() == QStringLiteral("Menú del día")) {
                    QTest::mousePress(v->bBoton(k), Qt::LeftButton);
                    tocado = true;
                }
            }
        }
        ASSERT_TRUE(tocado);
        EXPECT_TRUE(visto);
        auto lineas = db().first(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE "
                                                "Departamento = 1 AND Mesa = ?"),
            { QString::fromLatin1(mesa) });
        ASSERT_TRUE(lineas.ok() && lineas->has_value());
        // The menu and its three dishes.
        EXPECT_GE((*lineas)->value(0).toInt(), 4);
    }
}

// Two terminals of the demo's restaurant, at 1024 x 768 and at 1920 x 1080. Terminal 2 (a
// connection of its own) books table 20 and holds it; this terminal taps 20 and the new-table
// key: "Mesa Bloqueada por otro Usuario" in red, and a product key then says "Seleccione una
// mesa." and books nothing, on 20 or on a bar tab. Then this terminal alone splits table 3 in
// two: no part and no return to table 3 is refused by its own hold, and table 3 closes.
TEST_P(SalesScreenDemo, ARefusedTableBooksNothingAndTheSplitNeverRefusesItself)
{
    entra("Noche");
    const auto pulsa = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
    terminalEnMarcha(QStringLiteral("2"));
    auto terminal2 = secondConnection();
    ASSERT_TRUE(terminal2);
    ASSERT_TRUE(terminal2
                    ->exec(QStringLiteral(
                        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                        "Categoria, Codigo, Camarero, Unidades, Importe, Edo, IDKuz, Moneda, "
                        "Tarifa, nMesaOrden) VALUES (1, '20', 1, 2, 1, 101, 1, 1, 8.50, "
                        "'Abierta', '2', 'EUR', 'N', 20)"))
                    .ok());
    ASSERT_FALSE(data::BloqueaMesa(*terminal2, 1, QStringLiteral("20"), QStringLiteral("2")));

    sales::fKUZ *v = nullptr;
    QString tam;
    QStringList vistos;
    bool rojo = false;
    Modal::script([&](QDialog &d) {
        const QString n = d.objectName();
        if (n == u"frmTurno") {
            auto &t = static_cast<dialogs::frmTurno &>(d);
            t.pulsa(t.bNoche);
            return;
        }
        if (n == u"frmNum") {
            auto &t = static_cast<dialogs::frmNum &>(d);
            for (QChar c : QStringLiteral("2222"))
                t.pressKey(c.digitValue());
            t.bAceptar->press();
            return;
        }
        const QString texto = test::textoDialogo(d);
        // The ticket's footer file is not on this site: the charge goes on without it.
        if (!texto.contains(u"pie.txt"))
            vistos << texto;
        if (auto *m = qobject_cast<QMessageBox *>(&d)) {
            rojo = m->icon() == QMessageBox::Critical;
            EXPECT_TRUE(test::guardaEnPantalla(
                d, QStringLiteral("fKUZ-mesa-rehusada-") + tam, QSize(v->width(), v->height())));
        }
        if (n == u"frmDiv") {
            auto &f = static_cast<sales::frmDiv &>(d);
            pulsa(f.bCuenta);
            f.cCódigo->setText(QStringLiteral("2"));
            pulsa(f.bAceptar);
            return;
        }
        if (n == u"frmCob2") {
            auto &w = static_cast<charging::frmCob2 &>(d);
            vistos.last() += u' ' + v->cMesa->caption();
            w.desglose.filas[0].codigo = QStringLiteral("1");
            w.desglose.filas[0].importe = w.desglose.total;
            pulsa(w.bAceptar);
            return;
        }
        d.reject();
    });
    const auto cuenta
        = [this](const char *q) { return db().scalar(QString::fromLatin1(q))->toInt(); };
    const int lineas = cuenta("SELECT COUNT(*) FROM TiraAbierta");
    const int barra = cuenta("SELECT MesaBarra FROM Departamentos WHERE IdDepartamento = 1");

    for (const QSize t : { QSize(1024, 768), QSize(1920, 1080) }) {
        tam = QStringLiteral("%1x%2").arg(t.width()).arg(t.height());
        SCOPED_TRACE(tam.toStdString());
        v = enPantalla(t);
        ASSERT_EQ(v->size(), t);
        v->btnNoImpresion->setValue(true); // nothing to print on
        pulsa(v->bNum(2));
        v->cCamarero_Click();
        ASSERT_EQ(v->cCamarero->caption(), QStringLiteral("2"));

        vistos.clear();
        rojo = false;
        pulsa(v->bNum(2));
        pulsa(v->bNum(0));
        pulsa(v->bNuevaMesa);
        EXPECT_EQ(vistos, QStringList { QStringLiteral("KUZ: Mesa Bloqueada por otro Usuario") });
        EXPECT_TRUE(rojo);
        EXPECT_TRUE(v->cMesa->caption().isEmpty());

        vistos.clear();
        ASSERT_TRUE(v->bBoton(0)->isEnabled());
        pulsa(v->bBoton(0));
        // The barcode reader's road too.
        v->InsertaCodigoBarras(QStringLiteral("8410128000012"));
        EXPECT_EQ(vistos, QStringList(2, QStringLiteral("KUZ: Seleccione una mesa.")));
        EXPECT_TRUE(v->cMesa->caption().isEmpty());
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiraAbierta"), lineas);
        EXPECT_EQ(cuenta("SELECT MesaBarra FROM Departamentos WHERE IdDepartamento = 1"), barra);
        captura(v, QStringLiteral("fKUZ-sin-mesa-%1.png").arg(tam));
    }

    // Table 3 (123,90) split in two on this terminal alone.
    vistos.clear();
    pulsa(v->bNum(3));
    pulsa(v->bNuevaMesa);
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("3"));
    pulsa(v->bDivide);
    EXPECT_EQ(vistos.join(u'|').toStdString(), "frmDiv|frmCob2 301|frmCob2 302");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa IN ('3', "
                     "'301', '302')"),
        0);
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM Tira WHERE Departamento = 1 AND Mesa IN ('301', '302')"), 2);
    // Table 3 is closed: no table is on screen.
    EXPECT_EQ(v->cMesa->caption(), QString());
    // Table 20 stays terminal 2's.
    EXPECT_EQ(
        cuenta("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '20' AND BloqueadaPor = '2'"), 1);
}

// The demo's table 7, its bill printed, charged through the screen's keys and the real charging
// window on the demo as the start-up makes it: the ticket takes the number its printed bill
// carries, past every ticket the department's history and its day already hold.
TEST_P(SalesScreenDemo, TheDemosTable7ChargesUnderANumberPastItsHistory)
{
    sales::fKUZ *v = entra(
        "Noche", [] { ASSERT_TRUE(app::contadoresSitioDemo(terminal::ConexionBD()).ok()); });
    const auto pulsa = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); };
    const auto cuenta
        = [this](const char *q) { return db().scalar(QString::fromLatin1(q))->toInt(); };
    const int historia = cuenta("SELECT MAX(N_Tiquet) FROM TiraZ WHERE Departamento = 1");
    const int dia = cuenta("SELECT MAX(N_Tiquet) FROM Tira WHERE Departamento = 1");
    const int factura
        = cuenta("SELECT MAX(N_Tiquet) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '7'");
    ASSERT_GT(historia, 0);
    EXPECT_GT(factura, std::max(historia, dia));

    QStringList vistos;
    Modal::script([&](QDialog &d) {
        vistos << d.objectName() + u' ' + test::textoDialogo(d);
        if (d.objectName() == u"frmNum") {
            auto &t = static_cast<dialogs::frmNum &>(d);
            for (QChar c : QStringLiteral("2222"))
                t.pressKey(c.digitValue());
            t.bAceptar->press();
            return;
        }
        if (d.objectName() == u"frmCob2") {
            auto &w = static_cast<charging::frmCob2 &>(d);
            w.desglose.filas[0].codigo = QStringLiteral("1");
            w.desglose.filas[0].importe = w.desglose.total;
            pulsa(w.bAceptar);
            return;
        }
        if (auto *m = qobject_cast<QMessageBox *>(&d); m && m->button(QMessageBox::Yes)) {
            pulsa(m->button(QMessageBox::Yes));
            return;
        }
        d.reject();
    });
    v->btnNoImpresion->setValue(true); // nothing to print on
    pulsa(v->bNum(2));
    v->cCamarero_Click();
    pulsa(v->bNum(7));
    pulsa(v->bNuevaMesa);
    ASSERT_EQ(v->cMesa->caption(), QStringLiteral("7")) << vistos.join(u'|').toStdString();
    pulsa(v->bCobro);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1 AND Mesa = '7'"), 0)
        << vistos.join(u'|').toStdString();
    const int cobrado
        = cuenta("SELECT MAX(N_Tiquet) FROM Tira WHERE Departamento = 1 AND Mesa = '7'");
    EXPECT_GT(cobrado, std::max(historia, dia));
    EXPECT_EQ(cobrado, factura);
}

KUZ_INSTANTIATE_DB_TEST(SalesScreenDemo);

} // namespace
