// Every window and dialog of the program opened on the demo site at each display size: its frame
// inside the screen, no control cut by its parent, no English left in its texts.
#include "app/main/MenuPrin.h"
#include "app/main/frmPwd.h"
#include "app/startup/SitioDemo.h"
#include "app/startup/frmFondo.h"
#include "app/startup/frmInicio.h"
#include "app/startup/frmSplash.h"
#include "charging/FrmPreFac.h"
#include "charging/frmCob2.h"
#include "charging/frmConsulta.h"
#include "charging/frmDesa.h"
#include "charging/frmFacts.h"
#include "charging/frmHab.h"
#include "charging/frmInvi2.h"
#include "closing/frmCier.h"
#include "closing/frmDatisa.h"
#include "closing/frmRecuento.h"
#include "closing/frmX.h"
#include "closing/frmZelt.h"
#include "customers/frmAbonados.h"
#include "customers/frmCli.h"
#include "customers/frmClub.h"
#include "customers/frmDescuentos.h"
#include "customers/frmDto.h"
#include "customers/frmSelecDto.h"
#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "dialogs/VisorListado.h"
#include "dialogs/frmCam2.h"
#include "dialogs/frmCama.h"
#include "dialogs/frmDptos.h"
#include "dialogs/frmIdioma.h"
#include "dialogs/frmIntroCam.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmPrint.h"
#include "dialogs/frmPrintOption.h"
#include "dialogs/frmSerie.h"
#include "dialogs/frmTeclado.h"
#include "dialogs/frmTurno.h"
#include "documents/FrmAnalisis.h"
#include "documents/frmFec.h"
#include "documents/frmfra.h"
#include "maintenance/frmArti.h"
#include "maintenance/frmCPass.h"
#include "maintenance/frmCPre.h"
#include "maintenance/frmCashDro.h"
#include "maintenance/frmCateg.h"
#include "maintenance/frmColores.h"
#include "maintenance/frmEntSal.h"
#include "maintenance/frmFamilia.h"
#include "maintenance/frmImp.h"
#include "maintenance/frmIni.h"
#include "maintenance/frmInvi.h"
#include "maintenance/frmMTarj.h"
#include "maintenance/frmManD.h"
#include "maintenance/frmOfertas.h"
#include "maintenance/frmPagos.h"
#include "maintenance/frmPara2.h"
#include "maintenance/frmPara3.h"
#include "maintenance/frmPerso.h"
#include "maintenance/frmPrn.h"
#include "maintenance/frmProd.h"
#include "maintenance/frmTicketBai.h"
#include "maintenance/frmUsuario.h"
#include "maintenance/frmVeriConf.h"
#include "maintenance/frmVeriDet.h"
#include "maintenance/frmVerifactu.h"
#include "plans/FrmPlaV.h"
#include "plans/FrmPlan.h"
#include "plans/frmImag.h"
#include "plans/frmPlanos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "sales/dialogs/frmACombos.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAPla.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmAtribM.h"
#include "sales/dialogs/frmBorra.h"
#include "sales/dialogs/frmBusca.h"
#include "sales/dialogs/frmCalen.h"
#include "sales/dialogs/frmCombos.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/dialogs/frmDesc.h"
#include "sales/dialogs/frmDiv.h"
#include "sales/dialogs/frmGPla.h"
#include "sales/dialogs/frmGrupos.h"
#include "sales/dialogs/frmMenu.h"
#include "sales/dialogs/frmMesa.h"
#include "sales/dialogs/frmMotivo.h"
#include "sales/dialogs/frmOrden.h"
#include "sales/dialogs/frmPrecio.h"
#include "sales/dialogs/frmSegmento.h"
#include "sales/dialogs/frmSelTarifa.h"
#include "sales/dialogs/frmUnAt.h"
#include "sales/fKUZ.h"
#include "sales/panel/frmCfgPa.h"
#include "sales/panel/frmCopP.h"
#include "sales/panel/frmPanel.h"
#include "sales/panel/frmSubP.h"
#include "sales/transfer/frmTrLin.h"
#include "sales/transfer/frmTrasp.h"
#include "sales/transfer/frmTrp.h"
#include "stats/FrmEsta.h"
#include "support/AjustePantalla.h"
#include "support/DbFixture.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCalendarWidget>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

// The windows live in their areas' namespaces; named plainly here, they are found wherever an
// area keeps them.
namespace kuz::app { }
namespace kuz::charging { }
namespace kuz::closing { }
namespace kuz::customers { }
namespace kuz::dialogs { }
namespace kuz::fiscal::verifactu { }
namespace kuz::maintenance { }
namespace kuz::plans { }
namespace kuz::sales { }
namespace kuz::stats { }

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::app;
using namespace kuz::charging;
using namespace kuz::closing;
using namespace kuz::customers;
using namespace kuz::dialogs;
using namespace kuz::fiscal::verifactu;
using namespace kuz::maintenance;
using namespace kuz::plans;
using namespace kuz::platform;
using namespace kuz::sales;
using namespace kuz::stats;

namespace {

// One 4:3 display and one 16:9, so windows are stretched by different factors across and down.
const QSize kPantallasPrueba[] = { { 1024, 768 }, { 1920, 1080 } };

// How the program shows a window: modally, maximised, or shown as it is. A window that closes
// itself at once without what its caller gives it (the splash, a picker with nothing to offer)
// is shown as it is, and the rule it follows as it opens is applied.
enum class Apertura { Modal, Maximizada, Mostrada };

// One window of the program: how it is made and unmade, and how it opens.
struct VentanaCaso
{
    // The same string is compared with the class names found in the headers, and it begins the
    // file name of the window's picture.
    QString nombre; // its object name
    // Makes and loads the window. The pointer is good until destruye runs, and the caller must not
    // delete it.
    std::function<Form *()> crea;
    std::function<void()> destruye;
    Apertura apertura = Apertura::Modal;
};

// For windows kept by Forms as one instance per type. The lambdas capture nothing, as T alone says
// which window to get and which to unload.
template <typename T>
VentanaCaso porDefecto(const char *nombre, Apertura apertura = Apertura::Modal)
{
    return { QLatin1String(nombre), [] { return static_cast<Form *>(Forms::get<T>()); },
        [] { Forms::unload<T>(); }, apertura };
}

// A window made by its caller with what it needs.
template <typename T> VentanaCaso propia(const char *nombre, std::function<std::unique_ptr<T>()> f)
{
    // A slot shared by both lambdas: crea fills it and destruye empties it. It is a shared_ptr
    // because std::function needs a copyable callable and a unique_ptr is not. The maker f sets
    // the window's fields first and load() runs after it, so the fields are in place when the
    // window loads.
    auto guarda = std::make_shared<std::unique_ptr<T>>();
    return { QLatin1String(nombre),
        [guarda, f] {
            *guarda = f();
            (*guarda)->load();
            return static_cast<Form *>(guarda->get());
        },
        [guarda] { guarda->reset(); } };
}

// The order matters. fKUZ comes first and is kept open while the others are checked, since they
// take their proportions from it. The list is built once and serves both display sizes, with each
// window made and destroyed again in each pass.
const std::vector<VentanaCaso> &ventanasDelPrograma()
{
    // Static because the list outlives this call and the FrmPreFac entry builds its window on this
    // object each time it is made. A static also needs no capture in the lambda.
    static VentaPreFac venta;
    static const std::vector<VentanaCaso> lista {
        porDefecto<fKUZ>("fKUZ", Apertura::Maximizada),
        porDefecto<MenuPrin>("MenuPrin", Apertura::Maximizada),
        porDefecto<frmPwd>("frmPwd"),
        porDefecto<frmFondo>("frmFondo", Apertura::Mostrada),
        porDefecto<frmInicio>("frmInicio"),
        porDefecto<frmSplash>("frmSplash", Apertura::Mostrada),
        propia<FrmPreFac>("FrmPreFac", [] { return std::make_unique<FrmPreFac>(venta); }),
        // Table 7 of the dining room, its bill printed, as the sales screen opens the charge.
        propia<frmCob2>("frmCob2",
            [] {
                // The whole context is set here because propia calls load() as soon as this lambda
                // returns.
                auto v = std::make_unique<frmCob2>();
                v->contexto.departamento = 1;
                v->contexto.mesa = QStringLiteral("7");
                v->contexto.camarero = 2;
                v->contexto.comensales = 2;
                v->contexto.turno = QStringLiteral("1");
                v->contexto.moneda = QStringLiteral("EUR");
                return v;
            }),
        porDefecto<frmConsulta>("frmConsulta"),
        porDefecto<frmDesa>("frmDesa"),
        porDefecto<frmFacts>("frmFacts"),
        porDefecto<frmHab>("frmHab"),
        porDefecto<frmInvi2>("frmInvi2"),
        porDefecto<frmX>("frmX"),
        porDefecto<frmCier>("frmCier"),
        porDefecto<frmAbonados>("frmAbonados"),
        porDefecto<frmCli>("frmCli"),
        porDefecto<frmClub>("frmClub"),
        porDefecto<frmDescuentos>("frmDescuentos"),
        porDefecto<frmDto>("frmDto"),
        porDefecto<frmSelecDto>("frmSelecDto"),
        porDefecto<frmAviso>("frmAviso"),
        porDefecto<frmMsgBox>("frmMsgBox"),
        porDefecto<FrmTarjCam>("FrmTarjCam"),
        porDefecto<VisorListado>("VisorListado"),
        porDefecto<frmCam2>("frmCam2"),
        porDefecto<frmCama>("frmCama"),
        porDefecto<frmDptos>("frmDptos"),
        porDefecto<frmIdioma>("frmIdioma"),
        porDefecto<frmIntroCam>("frmIntroCam"),
        porDefecto<frmNum>("frmNum"),
        porDefecto<frmNumNew>("frmNumNew"),
        porDefecto<frmPrint>("frmPrint"),
        porDefecto<frmPrintOption>("frmPrintOption"),
        porDefecto<frmSerie>("frmSerie"),
        porDefecto<frmTeclado>("frmTeclado"),
        porDefecto<frmTurno>("frmTurno"),
        porDefecto<frmCateg>("frmCateg"),
        porDefecto<frmManD>("frmManD"),
        porDefecto<frmPagos>("frmPagos"),
        porDefecto<frmPerso>("frmPerso"),
        porDefecto<frmUsuario>("frmUsuario"),
        porDefecto<frmIni>("frmIni"),
        porDefecto<frmPara3>("frmPara3"),
        porDefecto<frmCPass>("frmCPass"),
        porDefecto<frmImp>("frmImp"),
        // Opened by the printer picker on a printer that has a profile.
        propia<maintenance::frmPrn>("frmPrn",
            [] {
                // Department and printer likewise have to be set before load() runs.
                auto f = std::make_unique<maintenance::frmPrn>();
                f->nDpto = 1;
                f->cImpresora = QStringLiteral("Impresora Tickets");
                return f;
            }),
        porDefecto<frmColores>("frmColores"),
        porDefecto<frmCPre>("frmCPre"),
        porDefecto<frmInvi>("frmInvi"),
        porDefecto<frmPara2>("frmPara2"),
        porDefecto<frmProd>("frmProd"),
        porDefecto<frmTicketBai>("frmTicketBai"),
        porDefecto<frmVeriConf>("frmVeriConf"),
        porDefecto<frmVeriDet>("frmVeriDet"),
        porDefecto<frmVerifactu>("frmVerifactu"),
        porDefecto<frmFamilia>("frmFamilia"),
        porDefecto<frmArti>("frmArti"),
        porDefecto<frmEntSal>("frmEntSal"),
        porDefecto<FrmPlaV>("FrmPlaV"),
        porDefecto<FrmPlan>("FrmPlan"),
        porDefecto<frmImag>("frmImag"),
        porDefecto<frmPlanos>("frmPlanos"),
        porDefecto<frmACombos>("frmACombos"),
        porDefecto<frmAMenus>("frmAMenus"),
        propia<frmAPla>(
            "frmAPla", [] { return std::make_unique<frmAPla>(*Forms::get<frmMenu>()); }),
        porDefecto<frmAtrib>("frmAtrib"),
        porDefecto<frmCfgPa>("frmCfgPa"),
        porDefecto<frmCombos>("frmCombos"),
        porDefecto<frmGrupos>("frmGrupos"),
        porDefecto<frmCopP>("frmCopP"),
        porDefecto<frmPanel>("frmPanel"),
        porDefecto<frmSubP>("frmSubP"),
        porDefecto<frmAtribM>("frmAtribM"),
        porDefecto<frmBorra>("frmBorra"),
        porDefecto<frmBusca>("frmBusca"),
        porDefecto<frmCalen>("frmCalen"),
        porDefecto<frmCompras>("frmCompras", Apertura::Mostrada),
        porDefecto<frmDesc>("frmDesc"),
        porDefecto<frmDiv>("frmDiv"),
        propia<frmGPla>(
            "frmGPla", [] { return std::make_unique<frmGPla>(*Forms::get<frmMenu>()); }),
        porDefecto<frmMenu>("frmMenu"),
        porDefecto<frmMesa>("frmMesa"),
        porDefecto<frmMotivo>("frmMotivo"),
        porDefecto<frmOrden>("frmOrden"),
        porDefecto<frmPrecio>("frmPrecio"),
        porDefecto<frmSegmento>("frmSegmento"),
        porDefecto<frmSelTarifa>("frmSelTarifa"),
        porDefecto<frmUnAt>("frmUnAt"),
        porDefecto<frmTrLin>("frmTrLin"),
        porDefecto<frmTrasp>("frmTrasp"),
        porDefecto<frmTrp>("frmTrp"),
        porDefecto<FrmEsta>("FrmEsta"),
        porDefecto<documents::FrmAnalisis>("FrmAnalisis"),
        porDefecto<documents::frmFec>("frmFec"),
        porDefecto<documents::frmfra>("frmfra"),
        porDefecto<frmRecuento>("frmRecuento"),
        porDefecto<frmOfertas>("frmOfertas"),
        porDefecto<frmMTarj>("frmMTarj"),
        propia<frmZelt>("frmZelt",
            [] {
                // Set before load(), as for the other windows made through propia.
                auto z = std::make_unique<frmZelt>();
                z->cCodDpto = QStringLiteral("1");
                return z;
            }),
        porDefecto<closing::frmDatisa>("frmDatisa"),
        porDefecto<maintenance::frmCashDro>("frmCashDro"),
    };
    return lista;
}

// Every caption the window shows: labels, buttons, frames, tabs, grid headings, its title.
QStringList textosVentana(const QWidget &ventana)
{
    QStringList t { ventana.windowTitle() };
    // findChildren goes down the whole tree and returns hidden widgets too, so texts on a tab that
    // is not in front are also read.
    for (const QWidget *c : ventana.findChildren<QWidget *>()) {
        // Leaves out the caption of a child that is a window of its own. Widgets inside such a
        // child still come through the loop.
        if (c->isWindow())
            continue;
        if (auto *l = qobject_cast<const QLabel *>(c))
            t << l->text();
        else if (auto *b = qobject_cast<const QAbstractButton *>(c))
            t << b->text();
        else if (auto *g = qobject_cast<const QGroupBox *>(c))
            t << g->title();
        // Not part of the chain above, because a tab widget is none of those three types and holds
        // one text per tab.
        if (auto *w = qobject_cast<const QTabWidget *>(c)) {
            for (int i = 0; i < w->count(); ++i)
                t << w->tabText(i);
        }
        // A view may have no model yet, so this is tested before its columns are counted. Only the
        // column headings are read, not the cells, which hold data and not captions.
        if (auto *v = qobject_cast<const QTableView *>(c); v && v->model()) {
            for (int i = 0; i < v->model()->columnCount(); ++i)
                t << v->model()->headerData(i, Qt::Horizontal).toString();
        }
    }
    return t;
}

// English words a Spanish screen never shows (a Qt text left untranslated, or our own).
bool esIngles(const QString &texto)
{
    // Static, so the expression is compiled once for all the texts. It matches whole words and
    // minds letter case: "Table 7" is caught, while "Tablet" and "table" are not.
    static const QRegularExpression palabras(QStringLiteral(
        "\\b(Yes|Cancel|Close|Save|Apply|Open|Pending|Monday|December|January|Settings|"
        "Search|Delete|Print|Date|Amount|Price|Table|Waiter)\\b"));
    // Qt marks the shortcut letter with an ampersand. Without removing it, "Ca&ncel" would not
    // match "Cancel".
    return palabras.match(QString(texto).remove(u'&')).hasMatch();
}

// The window on an empty desktop of the display's size, where it stands.
void capturaVentana(QWidget &ventana, const QRect &area, const QString &nombre)
{
    QImage pantalla(area.size(), QImage::Format_RGB32);
    QPainter p(&pantalla);
    QLinearGradient g(0, 0, 0, pantalla.height());
    g.setColorAt(0, QColor(0x26, 0x31, 0x3D));
    g.setColorAt(1, QColor(0x3B, 0x4A, 0x5A));
    // A new QImage has undefined pixels, so the background has to be filled before the window is
    // drawn over part of it.
    p.fillRect(pantalla.rect(), g);
    // The window's position is in screen coordinates; taking away the area's corner turns it into
    // a position inside the picture.
    p.drawPixmap(ventana.pos() - area.topLeft(), ventana.grab());
    // Painting has to be finished before the image is saved.
    p.end();
    EXPECT_TRUE(
        pantalla.save(QDir(test::carpetaCapturas()).filePath(nombre + QStringLiteral(".png"))));
}

class EveryWindow : public test::DbTest
{
protected:
    void TearDown() override
    {
        // The screen area and the script belong to the whole process and would reach the next
        // test. The windows are unloaded before the base TearDown, so none is left open when the
        // database fixture clears up.
        setScreenAreaForTests({});
        Modal::script({});
        Forms::unloadAll();
        test::DbTest::TearDown();
    }
};

// The screen the sales screen fits, opened by a waiter of the morning shift.
void contestaEntrada(QDialog &d)
{
    // The name check is what makes the static_cast valid, since the script receives a plain
    // QDialog.
    if (d.objectName() == QLatin1String("frmTurno")) {
        auto &t = static_cast<frmTurno &>(d);
        t.pulsa(t.bMañana);
    } else if (d.objectName() == QLatin1String("frmNum")) {
        auto &t = static_cast<frmNum &>(d);
        // The waiter's code is typed key by key: digitValue() turns the character '2' into the
        // number 2 that pressKey takes.
        for (QChar c : QStringLiteral("2222"))
            t.pressKey(c.digitValue());
        t.bAceptar->press();
    } else {
        // Any other dialog is turned down, so that a window which opens one while it loads does
        // not wait for an answer.
        d.reject();
    }
}

TEST_P(EveryWindow, FitsEachScreenWithNoControlCutAndNoEnglishText)
{
    loadDemo();
    // The demo as scripts/run makes it, dated the day it starts: the pictures show what the
    // guide says (yesterday's best sellers, yesterday's Verifactu submission).
    Clock::set(QDateTime(QDate(2026, 12, 31), QTime(22, 0)));
    // Uses the clock fixed just above, so the dated rows, and with them the pictures, come out the
    // same on any day the test runs.
    ASSERT_TRUE(fechaSitioDemo(db(), Clock::now()).ok());
    ASSERT_TRUE(contadoresSitioDemo(db()).ok());
    cIDKuz = QStringLiteral("1");
    // Comes after loadDemo(), which supplies the data the terminal's parameters are read from.
    CargaParametros(cIDKuz);
    // The size checks below rest on the terminal being set to fit its windows to the screen, so
    // the test stops here if the demo is not.
    ASSERT_EQ(Param.lAjustarPantalla, QStringLiteral("1"));
    // The windows the user's guide shows (scripts/docs-images copies them into docs/images).
    const std::set<QString> conCaptura { QStringLiteral("MenuPrin"), QStringLiteral("fKUZ"),
        QStringLiteral("frmTurno"), QStringLiteral("frmMenu"), QStringLiteral("frmAtrib"),
        QStringLiteral("frmBorra"), QStringLiteral("frmDiv"), QStringLiteral("frmMesa"),
        QStringLiteral("frmCob2"), QStringLiteral("frmCli"), QStringLiteral("frmFacts"),
        QStringLiteral("frmCateg"), QStringLiteral("frmProd"), QStringLiteral("FrmEsta"),
        QStringLiteral("frmX"), QStringLiteral("frmVerifactu"), QStringLiteral("frmTicketBai"),
        QStringLiteral("FrmPlaV"), QStringLiteral("FrmPlan"), QStringLiteral("frmDesa") };
    for (const QSize &tamaño : kPantallasPrueba) {
        const QRect area(QPoint(0, 0), tamaño);
        const QString tam = QStringLiteral("%1x%2").arg(tamaño.width()).arg(tamaño.height());
        SCOPED_TRACE(tam.toStdString());
        // Set before any window of this pass is made, so each one opens against the simulated
        // display and not the real one.
        setScreenAreaForTests(area);
        // Each display starts from a terminal just started: no window loaded yet.
        Forms::unloadAll();
        // The proportions are globals that outlive the windows. Left as they were, those of the
        // 1024x768 pass would be used at 1920x1080.
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        nCargasPantalla = 0;
        // Names of the windows whose checks did not run. They are reported together after the
        // loop, so one run shows them all.
        QStringList sinAbrir;
        for (const VentanaCaso &caso : ventanasDelPrograma()) {
            SCOPED_TRACE(caso.nombre.toStdString());
            // Set by revisa. A window that closed itself before the script saw it would otherwise
            // pass with nothing checked.
            bool vista = false;
            // The same checks for the three ways of opening. It has to be called while the window
            // is open, which for a modal one means from inside the script. It uses EXPECT
            // throughout, so one failure does not hide the others.
            auto revisa = [&](QWidget &v) {
                vista = true;
                // The frame takes in the title bar and borders, so a window whose inside fits but
                // whose title bar lies off the screen fails.
                const QRect marco = v.frameGeometry();
                EXPECT_TRUE(area.contains(marco)) << marco.x() << "," << marco.y() << " "
                                                  << marco.width() << "x" << marco.height();
                const QStringList fuera = test::controlesCortados(v);
                EXPECT_TRUE(fuera.isEmpty()) << fuera.join(u'\n').toStdString();
                const QStringList rotulos = test::rotulosCortados(v);
                EXPECT_TRUE(rotulos.isEmpty()) << rotulos.join(u'\n').toStdString();
                QStringList englis;
                for (const QString &t : textosVentana(v)) {
                    if (esIngles(t))
                        englis << t;
                }
                EXPECT_TRUE(englis.isEmpty()) << englis.join(u'|').toStdString();
                // This window and the two below must also show the demo's data, because an empty
                // grid or list would pass all the size checks.
                if (auto *m = qobject_cast<MenuPrin *>(&v)) {
                    EXPECT_EQ(m->DBGridVentas->rowCount(), 18);
                }
                if (auto *f = qobject_cast<frmVerifactu *>(&v)) {
                    EXPECT_EQ(f->grdEnvios->model()->rowCount(), 1);
                }
                // The list is visible here because the script presses Command1 before it calls
                // revisa.
                if (auto *p = qobject_cast<FrmPlan *>(&v)) {
                    EXPECT_TRUE(p->ListaSalones->isVisible());
                    EXPECT_GT(p->cmbAuto->count(), 0);
                }
                // The name carries the display size, as in "frmCob2-1024x768", so the second pass
                // does not overwrite the pictures of the first.
                if (conCaptura.count(caso.nombre))
                    capturaVentana(v, area, caso.nombre + u'-' + tam);
            };
            // Stays null until crea() returns. Dialogs that open while the window loads therefore
            // match neither of the first two branches of the script and go to contestaEntrada. The
            // script holds this variable by reference, so it sees the new value afterwards.
            Form *objetivo = nullptr;
            Modal::script([&](QDialog &d) {
                if (&d == objetivo) {
                    // A window maximised as it opens takes the screen once the window manager's
                    // wait is over.
                    if (d.windowState() & Qt::WindowMaximized)
                        objetivo->fillScreenUnlessMaximised();
                    // The designer as the guide shows it: "Restaurar" on Restaurante opens
                    // "Cambio de Sala", the list of its plans.
                    if (auto *plan = qobject_cast<FrmPlan *>(objetivo))
                        plan->Command1->press();
                    // The checks run while Modal::run still has the window open; reject() then
                    // ends that call.
                    revisa(d);
                    d.reject();
                } else if (qobject_cast<FrmPlan *>(objetivo)
                    && d.objectName() == QLatin1String("frmDptos")) {
                    // Reached when the plan designer opens the department picker on top of itself,
                    // while the script is still busy with the designer. The picker is answered
                    // with department 1.
                    auto &p = static_cast<frmDptos &>(d);
                    // The index into filas() is also the grid's row number. If no row has
                    // department 1, the grid stays on its current row and that one is accepted.
                    for (int i = 0; i < int(p.filas().size()); ++i) {
                        if (p.filas()[size_t(i)].IdDepartamento == 1)
                            p.dxDBGrid1->moveTo(i);
                    }
                    p.bAceptar->press();
                } else {
                    contestaEntrada(d);
                }
            });
            // Loads the window, which may already open dialogs of its own, so the script has to be
            // installed before this.
            objetivo = caso.crea();
            switch (caso.apertura) {
            case Apertura::Maximizada:
                if (auto *ventas = qobject_cast<fKUZ *>(objetivo))
                    ventas->lCarga = true;
                if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
                    // The test stands for the window manager, as the sales screen's own test
                    // does: the offscreen display would hold a maximised window to its size.
                    objetivo->show();
                    objetivo->activate();
                    // Drops the maximised state so that the size set below takes effect.
                    objetivo->setWindowState(Qt::WindowNoState);
                    // Lets the window settle after the change of state, so the frame and inner
                    // rectangles read next belong together.
                    QCoreApplication::processEvents();
                    const QRect f = objetivo->frameGeometry();
                    const QRect g = objetivo->geometry();
                    // setGeometry() places the inside of a window, so the frame's thickness is
                    // taken off each side to make the frame itself fill the area. With borders of
                    // 2 and a title bar of 24, the 1024x768 area leaves 1020x742 inside. Without a
                    // frame the differences are 0 and the inside gets the full area.
                    objetivo->setGeometry(area.adjusted(g.left() - f.left(), g.top() - f.top(),
                        g.right() - f.right(), g.bottom() - f.bottom()));
                    // The controls are laid out again when the resize is handled, which has to
                    // happen before revisa measures them.
                    QCoreApplication::processEvents();
                } else {
                    // A window manager maximises it, or the window fills the screen itself.
                    objetivo->showMaximisedForm();
                    // Waits 300 ms longer than the form itself waits for a window manager, so by
                    // then it has been maximised or has filled the screen.
                    QTest::qWait(Form::kWindowManagerWaitMs + 300);
                }
                // A window that is not run modally does not reach the script, so it is checked
                // directly, here and in the next case.
                revisa(*objetivo);
                if (caso.nombre != u"fKUZ")
                    objetivo->hide();
                break;
            case Apertura::Mostrada:
                objetivo->show();
                // The window is shown with a plain show(), so the fitting is applied by hand
                // before the checks.
                fitToScreen(*objetivo);
                revisa(*objetivo);
                objetivo->hide();
                break;
            case Apertura::Modal:
                // Returns once the script has checked the window and rejected it. If the window
                // closes by itself first, vista stays false.
                Modal::run(*objetivo);
                break;
            }
            if (!vista)
                sinAbrir << caso.nombre;
            // The previous script refers to objetivo, vista and revisa, which end with this turn
            // of the loop. It is replaced before the window is destroyed, so a dialog opened from
            // then on does not use them.
            Modal::script(contestaEntrada);
            // The sales screen stays: the dialogs take its proportions.
            if (caso.nombre != u"fKUZ")
                caso.destruye();
        }
        EXPECT_TRUE(sinAbrir.isEmpty()) << sinAbrir.join(u' ').toStdString();
        // Takes down the sales screen, which the loop left loaded for the other windows.
        Forms::unloadAll();
    }
}

// What a user meets in Spanish: a question's buttons say "Sí" and "No" and are as large as the
// sales screen's keys at each display size; the calendar names its months and days in Spanish.
TEST_P(EveryWindow, MessageBoxesAndTheCalendarSpeakSpanishAtAKeysSize)
{
    loadDemo();
    cIDKuz = QStringLiteral("1");
    CargaParametros(cIDKuz);
    for (const QSize &tamaño : kPantallasPrueba) {
        SCOPED_TRACE(std::to_string(tamaño.width()));
        // The sales screen of the previous size is unloaded, so that it loads again with the
        // proportions cleared below.
        if (Forms::loaded<fKUZ>())
            Forms::unload<fKUZ>();
        nCargasPantalla = 0;
        ProporcionAncho.reset();
        ProporcionAlto.reset();
        // Needed before Forms::get, because loading the sales screen may ask for the shift and the
        // waiter's code.
        Modal::script(contestaEntrada);
        auto *ventas = Forms::get<fKUZ>();
        ventas->lCarga = true;
        ventas->show();
        ventas->activate();
        ventas->setWindowState(Qt::WindowNoState);
        ventas->resize(tamaño);
        // The keys take their new size when the resize is handled, so this comes before one of
        // them is measured.
        QCoreApplication::processEvents();
        const QSize tecla = ventas->bBoton(0)->size();
        // Guards the comparison below: with keys still tiny from a missing layout, buttons of any
        // size would pass.
        ASSERT_GT(tecla.width(), 60);

        QStringList botones;
        // The message box is the only dialog opened while this script is in place, which the
        // static_cast relies on.
        Modal::script([&](QDialog &d) {
            for (const QAbstractButton *b : static_cast<QMessageBox &>(d).buttons()) {
                botones << QString(b->text()).remove(u'&');
                EXPECT_GE(b->width(), tecla.width()) << b->text().toStdString();
                EXPECT_GE(b->height(), tecla.height()) << b->text().toStdString();
            }
            d.reject();
        });
        Modal::msgBox(QStringLiteral("¿Desea continuar?"), QStringLiteral("KUZ"),
            QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
        // The order of the buttons depends on the platform's style, so the texts are sorted before
        // they are compared.
        botones.sort();
        EXPECT_EQ(botones, (QStringList { QStringLiteral("No"), QStringLiteral("Sí") }));
    }

    auto *calendario = Forms::get<frmCalen>();
    auto *c = calendario->findChild<QCalendarWidget *>();
    ASSERT_TRUE(c);
    c->setSelectedDate(QDate(2026, 12, 29));
    c->setCurrentPage(2026, 12);
    // The names used here and below are the ones Qt gives to the inner parts of its own calendar
    // widget.
    auto *mes = c->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_TRUE(mes);
    EXPECT_EQ(mes->text(), QStringLiteral("diciembre"));
    auto *dias = c->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(dias);
    // Cell (0, 0) of this view holds the name of the first weekday, so the line also checks that
    // the week starts on Monday and that no column of week numbers comes before it.
    EXPECT_EQ(dias->model()->data(dias->model()->index(0, 0)).toString(), QStringLiteral("lun"));
}

// Every window the sources declare is in the table above, so a new one cannot be left out.
TEST(EveryWindowList, HoldsEveryWindowTheSourcesDeclare)
{
    std::set<QString> enLista;
    // Reads only the names. No window is made, so the test needs no database.
    for (const VentanaCaso &v : ventanasDelPrograma())
        enLista.insert(v.nombre);
    // Bases that are never shown as they are.
    const std::set<QString> bases { QStringLiteral("Form"), QStringLiteral("DialogoOpciones"),
        QStringLiteral("DialogoPlantillas"), QStringLiteral("SelectorPersonal") };
    // Captures the name of a class whose first base is one of the five listed, with or without a
    // namespace: "class frmX : public platform::Form" gives "frmX". frmAtrib is listed because a
    // window can derive from it as well. Windows built on some other shared base are not found
    // until that base is added here and, if it is not shown itself, to bases.
    const QRegularExpression clase(QStringLiteral(
        "class\\s+(\\w+)\\s*(?:final\\s*)?:\\s*public\\s+(?:\\w+::)*(Form|DialogoOpciones|"
        "DialogoPlantillas|frmAtrib|SelectorPersonal)\\b"));
    QStringList faltan;
    // Looks through the headers under src at any depth. A window declared in a .cpp file is not
    // seen.
    QDirIterator it(test::sourceDir() + QStringLiteral("/src"), { QStringLiteral("*.h") },
        QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        for (auto m = clase.globalMatch(texto); m.hasNext();) {
            const QString nombre = m.next().captured(1);
            // Collects the names instead of stopping at the first, so the failure lists every
            // window to add to ventanasDelPrograma().
            if (!bases.count(nombre) && !enLista.count(nombre))
                faltan << nombre;
        }
    }
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(u' ').toStdString();
}

// Gives the TEST_P tests of EveryWindow their parameters, without which they do not run.
// EveryWindowList is a plain TEST and needs none.
KUZ_INSTANTIATE_DB_TEST(EveryWindow);

} // namespace
