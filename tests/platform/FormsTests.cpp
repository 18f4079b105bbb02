#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/SideBar.h"

#include "platform/core/Clock.h"

#include <QGuiApplication>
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
    Picker() : Form(QStringLiteral("frmPrueba"))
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
    Caller() : Form(QStringLiteral("frmLlamador"))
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
                                             QMessageBox::Question,
                                             QMessageBox::Yes | QMessageBox::No);
            seen << QString::number(answer == QMessageBox::Yes);
            d.accept();
        } else {
            auto &box = static_cast<QMessageBox &>(d);
            box.button(QMessageBox::Yes)->click();
        }
    });
    Picker picker;
    Modal::run(picker);
    EXPECT_EQ(seen, QStringList({ QStringLiteral("frmPrueba:1"), QStringLiteral("MsgBox:2"),
                                  QStringLiteral("1") }));
    EXPECT_EQ(Modal::depth(), 0);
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
                QTest::mousePress(d.findChild<TouchButton *>(QStringLiteral("bAceptar")),
                                  Qt::LeftButton);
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
    QObject::connect(&bar, &SideBar::itemClicked,
                     [&](int g, const QString &caption) { clics.push_back({ g, caption }); });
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
    QTest::mousePress(bar.itemButton(c, 1), Qt::LeftButton);
    bar.setItemCaption(c, 0, QStringLiteral("two"));
    bar.clickItem(c, 0);
    EXPECT_EQ(clics, (std::vector<std::pair<int, QString>> { { c, QStringLiteral("tres") },
                                                             { c, QStringLiteral("two") } }));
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
    EXPECT_EQ(f.geometry(), disponible);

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
    SeCierraSolo() : Form(QStringLiteral("frmSolo")) { }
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
        if (auto *solo = dynamic_cast<SeCierraSolo *>(f.get()))
            EXPECT_EQ(solo->activaciones, 1);
    }
}

} // namespace
