#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "platform/forms/SideBar.h"

#include "platform/core/Clock.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kuz::platform;

namespace {

// A dialog that writes a result into its caller's control, as every picker does.
class Picker : public Form
{
public:
    Picker()
        : Form(QStringLiteral("frmPrueba"))
    {
        ok = new TouchButton(QStringLiteral("bAceptar"), QStringLiteral("OK"), this);
        connect(ok, &TouchButton::activated, this, [this] {
            setControlValue(oControl, QStringLiteral("42"));
            accept();
        });
    }
    TouchButton *ok;
};

class Caller : public Form
{
public:
    Caller()
        : Form(QStringLiteral("frmLlamador"))
    {
        target = new Label(QStringLiteral("cDestino"), this);
        field = new TextField(QStringLiteral("txtDestino"), this);
        connect(target, &Label::changed, this, [this] { changes << target->caption(); });
    }
    int loads = 0, activations = 0, unloads = 0;
    QStringList changes;
    Label *target;
    TextField *field;

protected:
    void onLoad() override { ++loads; }
    void onActivate() override { ++activations; }
    void onUnload() override { ++unloads; }
};

TEST(FormsKit, DefaultInstanceLoadsOnceAndStartsAnewAfterUnload)
{
    Caller *a = Forms::get<Caller>();
    EXPECT_EQ(Forms::get<Caller>(), a);
    EXPECT_EQ(a->loads, 1);
    EXPECT_TRUE(Forms::loaded<Caller>());
    EXPECT_EQ(Forms::byName(QStringLiteral("frmLlamador")), a);
    Forms::unload<Caller>();
    EXPECT_FALSE(Forms::loaded<Caller>());
    Caller *b = Forms::get<Caller>();
    EXPECT_EQ(b->loads, 1);
    EXPECT_TRUE(b->changes.isEmpty());
}

TEST(FormsKit, ScriptedDialogWritesTheCallersControlAndFiresItsChangeHandler)
{
    Caller *caller = Forms::get<Caller>();
    caller->showForm();
    const int activationsBefore = caller->activations;
    Modal::script([](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmPrueba"));
        QTest::mousePress(d.findChild<TouchButton *>(QStringLiteral("bAceptar")), Qt::LeftButton);
    });
    Picker picker;
    picker.frm = caller;
    picker.oControl = caller->target;
    EXPECT_EQ(Modal::run(picker), QDialog::Accepted);
    EXPECT_EQ(caller->changes, QStringList { QStringLiteral("42") });
    // The caller becomes active again when the dialog it opened closes.
    EXPECT_EQ(caller->activations, activationsBefore + 1);

    picker.oControl = caller->field;
    Modal::run(picker);
    EXPECT_EQ(caller->field->text(), QStringLiteral("42"));
}

TEST(FormsKit, CancelledDialogLeavesTheTargetUntouched)
{
    Caller *caller = Forms::get<Caller>();
    caller->target->setCaption(QStringLiteral("7"));
    caller->changes.clear();
    Modal::script([](QDialog &d) { d.reject(); });
    Picker picker;
    picker.frm = caller;
    picker.oControl = caller->target;
    EXPECT_EQ(Modal::run(picker), QDialog::Rejected);
    EXPECT_EQ(caller->target->caption(), QStringLiteral("7"));
    EXPECT_TRUE(caller->changes.isEmpty());
}

TEST(FormsKit, NestedModalDialogsRunSynchronouslyInOrder)
{
    QStringList seen;
    Modal::script([&](QDialog &d) {
        seen << d.objectName() + QStringLiteral(":") + QString::number(Modal::depth());
        if (d.objectName() == QLatin1String("frmPrueba")) {
            // The outer dialog asks a plain message box before it closes.
            const int answer = Modal::msgBox(QStringLiteral("¿Seguro?"), QStringLiteral("KUZ"),
                QMessageBox::Question, QMessageBox::Yes | QMessageBox::No);
            seen << QString::number(answer == QMessageBox::Yes);
            d.accept();
        } else {
            auto &box = static_cast<QMessageBox &>(d);
            box.button(QMessageBox::Yes)->click();
        }
    });
    Picker picker;
    Modal::run(picker);
    EXPECT_EQ(seen,
        QStringList(
            { QStringLiteral("frmPrueba:1"), QStringLiteral("MsgBox:2"), QStringLiteral("1") }));
    EXPECT_EQ(Modal::depth(), 0);
}

// A caption on a key: when the caption acts on a tap it takes the tap, so the key under it does
// not act on it too (a dialog would open twice); a caption that does not act lets the key act.
TEST(FormsKit, ACaptionThatActsTakesTheTapAndOneThatDoesNotPassesItOn)
{
    struct Caso
    {
        const char *nombre;
        bool rotuloActua;
        int rotulo, tecla;
    };
    const Caso casos[] = {
        { "the caption acts", true, 1, 0 },
        { "the caption does not act", false, 0, 1 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.resize(300, 200);
        auto *tecla = new TouchButton(QStringLiteral("bBoton"), QString(), &ventana);
        tecla->setGeometry(10, 10, 200, 100);
        auto *rotulo = new Label(QStringLiteral("lBoton"), tecla);
        rotulo->setGeometry(0, 0, 200, 100);
        int enRotulo = 0, enTecla = 0;
        QObject::connect(tecla, &TouchButton::activated, [&] { ++enTecla; });
        if (c.rotuloActua)
            QObject::connect(rotulo, &Label::clicked, [&] { ++enRotulo; });
        ventana.show();
        QTest::mouseClick(rotulo, Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(enRotulo, c.rotulo);
        EXPECT_EQ(enTecla, c.tecla);
    }
}

TEST(FormsKit, TwipsPlaceControlsAtFifteenPerPixel)
{
    Picker p;
    p.placeTwips(p.ok, 1500, 300, 1305, 615);
    EXPECT_EQ(p.ok->geometry(), QRect(100, 20, 87, 41));
    p.setScale(2.0);
    p.placeTwips(p.ok, 1500, 300, 1305, 615);
    EXPECT_EQ(p.ok->geometry(), QRect(200, 40, 174, 82));
}

TEST(FormsKit, TouchKeysActOnPressAndTimersTickOnDemand)
{
    TouchButton key(QStringLiteral("bNum"));
    int presses = 0;
    QObject::connect(&key, &TouchButton::activated, [&] { ++presses; });
    QTest::mousePress(&key, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    QTest::mouseRelease(&key, Qt::LeftButton);
    EXPECT_EQ(presses, 1);

    FormTimer t(QStringLiteral("Timer1"));
    int ticks = 0;
    QObject::connect(&t, &FormTimer::timeout, [&] { ++ticks; });
    t.tick();
    EXPECT_EQ(ticks, 1);
}

TEST(FormsKit, TouchKeyIsDrawnUpAgainOnceTheDialogItOpenedCloses)
{
    // The release of a finger on a key whose action opens a modal dialog goes to the dialog.
    for (const bool abreDialogo : { true, false }) {
        SCOPED_TRACE(abreDialogo ? "con diálogo" : "sin diálogo");
        TouchButton key(QStringLiteral("bCobrar"));
        int presses = 0, dialogs = 0;
        QObject::connect(&key, &TouchButton::activated, [&] {
            ++presses;
            if (!abreDialogo)
                return;
            Modal::script([&](QDialog &d) {
                ++dialogs;
                EXPECT_TRUE(key.isDown()); // still under the finger while the dialog is up
                QTest::mousePress(
                    d.findChild<TouchButton *>(QStringLiteral("bAceptar")), Qt::LeftButton);
            });
            Picker picker;
            Modal::run(picker);
        });
        QTest::mousePress(&key, Qt::LeftButton);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(dialogs, abreDialogo ? 1 : 0);
        // Without a dialog the key shows the finger on it until it lifts.
        EXPECT_EQ(key.isDown(), !abreDialogo);
        QTest::mouseRelease(&key, Qt::LeftButton);
        EXPECT_FALSE(key.isDown());
        EXPECT_EQ(presses, 1);
        // The next press acts and draws as the first did.
        QTest::mousePress(&key, Qt::LeftButton);
        EXPECT_EQ(presses, 2);
        EXPECT_EQ(key.isDown(), !abreDialogo);
        QTest::mouseRelease(&key, Qt::LeftButton);
        Modal::script({});
    }
}

TEST(FormsKit, ListBoxKeepsItemDataAndTheLastAddedPosition)
{
    ListBox list(QStringLiteral("List1"));
    list.addItemWithData(QStringLiteral("kuz"), 4711);
    list.addItemWithData(QStringLiteral("bash"), 12);
    EXPECT_EQ(list.newIndex(), 1);
    EXPECT_EQ(list.itemData(0), 4711);
    list.clearItems();
    EXPECT_EQ(list.listCount(), 0);
    EXPECT_EQ(list.newIndex(), -1);
}

TEST(FormsKit, SideBarKeepsGroupPositionsWhenGroupsHideAndItemsGo)
{
    SideBar bar(QStringLiteral("dxSideBar1"));
    const int a = bar.addGroup(QStringLiteral("A"));
    const int b = bar.addGroup(QStringLiteral("B"), false);
    const int c = bar.addGroup(QStringLiteral("C"));
    for (const char *i : { "uno", "dos", "tres" })
        bar.addItem(c, QString::fromLatin1(i));
    std::vector<std::pair<int, QString>> clics;
    QObject::connect(&bar, &SideBar::itemClicked, [&](int g, const QString &caption) {
        clics.push_back({ g, caption });
    });
    bar.show();

    EXPECT_EQ(bar.openGroup(), a);
    EXPECT_FALSE(bar.groupVisible(b));
    // A tap on a header opens that group; a hidden group does not open.
    QTest::mousePress(bar.groupButton(c), Qt::LeftButton);
    EXPECT_EQ(bar.openGroup(), c);
    bar.clickGroup(b);
    EXPECT_EQ(bar.openGroup(), c);
    // Hiding the open group opens the first visible one; positions stay.
    bar.setGroupVisible(c, false);
    EXPECT_EQ(bar.openGroup(), a);
    bar.setGroupVisible(a, false);
    EXPECT_EQ(bar.openGroup(), -1);
    bar.setGroupVisible(c, true);
    EXPECT_EQ(bar.openGroup(), c);

    // Items answer by their caption, also after an earlier item has gone.
    EXPECT_TRUE(bar.removeItem(c, 0));
    EXPECT_FALSE(bar.removeItem(c, 5));
    EXPECT_EQ(bar.itemCount(c), 2);
    QTest::mouseClick(bar.itemButton(c, 1), Qt::LeftButton);
    bar.setItemCaption(c, 0, QStringLiteral("two"));
    bar.clickItem(c, 0);
    EXPECT_EQ(clics,
        (std::vector<std::pair<int, QString>> {
            { c, QStringLiteral("tres") }, { c, QStringLiteral("two") } }));
}

TEST(FormsKit, StatusBarPanelsRaiseTheirNumberAndKeepDateAndTime)
{
    Clock::set(QDateTime(QDate(2028, 2, 29), QTime(23, 59, 30)));
    StatusBar barra(QStringLiteral("StatusBar1"), 4);
    barra.setContenido(3, StatusBar::Contenido::Fecha);
    barra.setContenido(4, StatusBar::Contenido::Hora);
    EXPECT_EQ(barra.panel(3)->text(), QStringLiteral("29/02/2028"));
    EXPECT_EQ(barra.panel(4)->text(), QStringLiteral("23:59"));
    Clock::advance(30 * 1000);
    barra.refrescaFechaHora();
    EXPECT_EQ(barra.panel(3)->text(), QStringLiteral("01/03/2028"));
    EXPECT_EQ(barra.panel(4)->text(), QStringLiteral("00:00"));

    std::vector<int> clics;
    QObject::connect(&barra, &StatusBar::panelClick, [&](int n) { clics.push_back(n); });
    barra.show();
    QTest::mousePress(barra.panel(2), Qt::LeftButton);
    barra.clickPanel(4);
    barra.clickPanel(7);
    EXPECT_EQ(clics, (std::vector<int> { 2, 4 }));
    Clock::reset();
}

// A form that scales its design leaves the status bar's panels to the bar: they keep their
// shares of its width, the wider message panel included.
TEST(FormsKit, StatusBarPanelsKeepTheirSharesWhenTheFormScales)
{
    Form f(QStringLiteral("frmBarra"));
    f.resize(800, 600);
    auto *barra = new StatusBar(QStringLiteral("StatusBar1"), 4, &f);
    barra->setAncho(1, 2);
    barra->setGeometry(0, 570, 800, 30);
    f.recordDesignGeometry();
    f.scaleDesign(1.28, 1.28);
    f.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(barra->width(), 1024);
    const int ancho = barra->panel(2)->width();
    EXPECT_GT(ancho, 150);
    for (int i = 3; i <= 4; ++i)
        EXPECT_NEAR(barra->panel(i)->width(), ancho, 2) << i;
    EXPECT_NEAR(barra->panel(1)->width(), 2 * ancho, 6);
}

// Panels of fixed width keep it whatever the bar's width; the shared panels take the rest, and
// a panel given a share again grows with them.
TEST(FormsKit, StatusBarFixedPanelsKeepTheirWidthAndTheSharedOneTakesTheRest)
{
    Form f(QStringLiteral("frmBarra"));
    f.resize(1024, 600);
    auto *barra = new StatusBar(QStringLiteral("StatusBar1"), 4, &f);
    barra->setGeometry(0, 570, 1024, 30);
    barra->setAnchoFijo(2, 300);
    barra->setAnchoFijo(3, 120);
    barra->setAnchoFijo(4, 80);
    f.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(barra->panel(2)->width(), 300);
    EXPECT_EQ(barra->panel(3)->width(), 120);
    EXPECT_EQ(barra->panel(4)->width(), 80);
    EXPECT_EQ(barra->anchoFijo(3), 120);
    EXPECT_EQ(barra->anchoFijo(1), 0);
    // In order and inside the bar.
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(barra->panel(i)->geometry().right(), barra->panel(i + 1)->x()) << i;
    EXPECT_LE(barra->panel(4)->geometry().right(), barra->width());
    EXPECT_GT(barra->panel(1)->width(), 1024 - 500 - 60);

    barra->setAncho(3, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(barra->anchoFijo(3), 0);
    EXPECT_NEAR(barra->panel(3)->width(), barra->panel(1)->width(), 2);
    EXPECT_EQ(barra->panel(2)->width(), 300);
}

// Scaling a design moves every control the window placed, its plain captions and frames too,
// so that none is left behind over the keys; a control that filled its frame still ends inside
// it whatever the edges round to. Both ways of scaling: the window's own design and the fit to
// the screen.
TEST(FormsKit, ScalingMovesEveryPlacedControlAndKeepsItInsideItsFrame)
{
    struct Caso
    {
        bool diseno; // recordDesignGeometry + scaleDesign, else scaleWindow
        double fx, fy;
    };
    const Caso casos[] = { { true, 1.6, 1.6 }, { true, 1.37, 1.41 }, { true, 2.43, 1.17 },
        { false, 0.66, 0.66 }, { false, 0.83, 0.79 }, { false, 1.37, 1.41 } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::to_string(c.diseno) + " " + std::to_string(c.fx) + "x" + std::to_string(c.fy));
        Form f(QStringLiteral("frmEscala"));
        f.resize(400, 300);
        auto *tecla = new QPushButton(QStringLiteral("1"), &f);
        tecla->setObjectName(QStringLiteral("bTecla"));
        tecla->setGeometry(10, 10, 100, 50);
        auto *rotulo = new QLabel(QStringLiteral("Código:"), &f);
        rotulo->setGeometry(120, 10, 80, 20);
        auto *marco = new QGroupBox(&f);
        marco->setGeometry(13, 71, 201, 101);
        auto *lleno = new QLabel(marco);
        lleno->setGeometry(0, 0, 201, 101);
        if (c.diseno) {
            f.recordDesignGeometry();
            f.scaleDesign(c.fx, c.fy);
        } else {
            scaleWindow(f, c.fx, c.fy);
        }
        EXPECT_EQ(rotulo->geometry().topLeft(), QPoint(qRound(120 * c.fx), qRound(10 * c.fy)));
        EXPECT_EQ(tecla->geometry().topLeft(), QPoint(qRound(10 * c.fx), qRound(10 * c.fy)));
        EXPECT_TRUE(marco->rect().contains(lleno->geometry()))
            << lleno->width() << "x" << lleno->height() << " in " << marco->width() << "x"
            << marco->height();
        EXPECT_GE(lleno->width(), marco->width() - 1);
        EXPECT_GE(lleno->height(), marco->height() - 1);
    }
}

// A window larger than its screen is scaled down whole and centred; one that fits but stands
// partly outside is moved inside, keeping its size.
TEST(FormsKit, AWindowOpensInsideItsScreen)
{
    struct Caso
    {
        QSize pantalla;
        QRect ventana;
        QSize tamaño; // expected
        QPoint origen; // expected
    };
    const Caso casos[] = {
        { { 1024, 768 }, { -215, 0, 1239, 935 }, { 1018, 768 }, { 3, 0 } },
        { { 1024, 768 }, { 120, 50, 904, 544 }, { 904, 544 }, { 120, 50 } },
        { { 1024, 768 }, { 300, 400, 904, 544 }, { 904, 544 }, { 120, 224 } },
        { { 1920, 1080 }, { -10, -10, 1545, 1164 }, { 1434, 1080 }, { 243, 0 } },
        { { 1920, 1080 }, { 500, 300, 640, 480 }, { 640, 480 }, { 500, 300 } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            std::to_string(c.ventana.width()) + " on " + std::to_string(c.pantalla.width()));
        setScreenAreaForTests(QRect(QPoint(), c.pantalla));
        Form f(QStringLiteral("frmGrande"));
        f.setGeometry(c.ventana);
        auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), &f);
        aceptar->setObjectName(QStringLiteral("bAceptar"));
        aceptar->setGeometry(c.ventana.width() - 110, c.ventana.height() - 60, 100, 50);
        fitToScreen(f);
        EXPECT_NEAR(f.width(), c.tamaño.width(), 1);
        EXPECT_NEAR(f.height(), c.tamaño.height(), 1);
        EXPECT_NEAR(f.x(), c.origen.x(), 1);
        EXPECT_NEAR(f.y(), c.origen.y(), 1);
        EXPECT_TRUE(f.rect().contains(aceptar->geometry()));
    }
    setScreenAreaForTests({});
}

// Maximised on a display with no window manager: the state reads maximised and nothing moves
// the window, which then takes the screen's available area itself. A window a window manager
// framed over that area, or one not meant to be maximised, is left as it is.
TEST(FormsKit, ScreenFitMaximisedWindowTakesTheScreenWithoutAWindowManager)
{
    const QScreen *pantalla = QGuiApplication::primaryScreen();
    ASSERT_NE(pantalla, nullptr);
    const QRect disponible = pantalla->availableGeometry();
    Form f(QStringLiteral("frmMaximizada"));
    f.resize(640, 480);
    f.show();
    f.maximise();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
    // Done by the platform: the check changes nothing.
    const QRect hecha = f.geometry();
    f.fillScreenUnlessMaximised();
    EXPECT_EQ(f.geometry(), hecha);

    // Left where it was, as an X display without a window manager leaves it: the state reads
    // maximised and nothing else happened.
    f.showNormal();
    f.setGeometry(80, 60, 640, 480);
    QCoreApplication::processEvents();
    f.overrideWindowState(Qt::WindowMaximized);
    f.maximise();
    f.fillScreenUnlessMaximised();
    // The frame, where the platform draws one, inside the area too.
    EXPECT_EQ(f.frameGeometry(), disponible);

    Form normal(QStringLiteral("frmNormal"));
    normal.setGeometry(10, 10, 320, 240);
    normal.show();
    normal.fillScreenUnlessMaximised();
    EXPECT_EQ(normal.geometry(), QRect(10, 10, 320, 240));
}

// A window that closes itself as soon as it is active, as the splash does.
class SeCierraSolo : public Form
{
public:
    SeCierraSolo()
        : Form(QStringLiteral("frmSolo"))
    { }
    int activaciones = 0;

protected:
    void onActivate() override
    {
        ++activaciones;
        // Whatever the activation lets run first must not leave the run waiting.
        QCoreApplication::processEvents();
        done(QDialog::Accepted);
    }
};

// The run a person sees (no test script): self-closing, closed by its keys, and hidden.
TEST(FormsKit, ARunWithoutScriptEndsHoweverTheDialogCloses)
{
    Modal::setTestMode(false);
    struct Caso
    {
        const char *nombre;
        std::function<void(Form &)> cierra; // run from the dialog's own loop
        int resultado;
    };
    const Caso casos[] = {
        { "se cierra al activarse", {}, QDialog::Accepted },
        { "rechazado", [](Form &f) { f.reject(); }, QDialog::Rejected },
        { "aceptado", [](Form &f) { f.accept(); }, QDialog::Accepted },
        { "ocultado", [](Form &f) { f.hide(); }, QDialog::Rejected },
    };
    for (const Caso &c : casos) {
        std::unique_ptr<Form> f;
        if (c.cierra) {
            f = std::make_unique<Form>(QStringLiteral("frmPrueba"));
            QTimer::singleShot(20, f.get(), [&] { c.cierra(*f); });
        } else {
            f = std::make_unique<SeCierraSolo>();
        }
        // A run that never ends fails here instead of hanging the suite.
        bool colgado = false;
        QTimer rescate;
        rescate.setSingleShot(true);
        QObject::connect(&rescate, &QTimer::timeout, [&] {
            colgado = true;
            QCoreApplication::exit(0);
            f->done(QDialog::Rejected);
        });
        rescate.start(3000);
        EXPECT_EQ(Modal::run(*f), c.resultado) << c.nombre;
        EXPECT_FALSE(colgado) << c.nombre;
        EXPECT_FALSE(f->isVisible()) << c.nombre;
        EXPECT_EQ(Modal::depth(), 0) << c.nombre;
        if (auto *solo = dynamic_cast<SeCierraSolo *>(f.get())) {
            EXPECT_EQ(solo->activaciones, 1);
        }
    }
}

} // namespace
