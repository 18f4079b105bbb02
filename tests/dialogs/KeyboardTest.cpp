/*
 * Drives the on-screen keyboard with simulated mouse clicks and checks its text, caret, captions,
 * pressed look and layout, then checks the drawing of 3D edges and rounded buttons. Some tests
 * build a keyboard of their own and click it directly. The tests about a calling window go through
 * the shared instance that Forms keeps: they set the caller and its control, run the keyboard
 * modally, and type from a Modal script. That instance outlives a modal run, so shift and a
 * pending accent pass from one run to the next until the form is unloaded.
 */
#include "dialogs/Bordes3D.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "terminal/TerminalParams.h"

#include "CallerForms.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::dialogs;
using namespace kuz::platform;
using kuz::test::CallerForm;

namespace {

// Codes for the special keys. They are negative so that they cannot clash with the key indexes,
// which start at 0, and one list of ints can mix both.
constexpr int kShift = -1;
constexpr int kSpace = -2;
constexpr int kEnter = -3;
constexpr int kBack = -4;
constexpr int kLeft = -5;
constexpr int kRight = -6;
constexpr int kBorrar = -7;

void press(frmTeclado &t, int key)
{
    switch (key) {
    case kShift:
        QTest::mouseClick(t.bShift(0), Qt::LeftButton);
        break;
    case kSpace:
        QTest::mouseClick(t.bEspaciadora, Qt::LeftButton);
        break;
    case kEnter:
        QTest::mouseClick(t.bIntro, Qt::LeftButton);
        break;
    case kBack:
        QTest::mouseClick(t.bRetroceso, Qt::LeftButton);
        break;
    case kLeft:
        QTest::mouseClick(t.bIzq, Qt::LeftButton);
        break;
    case kRight:
        QTest::mouseClick(t.bDer, Qt::LeftButton);
        break;
    case kBorrar:
        QTest::mouseClick(t.bBorrar, Qt::LeftButton);
        break;
    default:
        // On the caption: a press on it is a press on the key.
        QTest::mouseClick(t.lTecla(key), Qt::LeftButton);
    }
}

class Keyboard : public ::testing::Test
{
protected:
    // Param is global and the underscore test changes this value, so it is put back before each
    // test.
    void SetUp() override { Param.lPradusk = QStringLiteral("0"); }
};

struct TypingCase
{
    const char *name;
    std::vector<int> keys;
    const char *text;
    // Expected caret position in characters of text(), where a line break counts as two: "a
    // z\r\ne" ends at 6.
    int caret;
};

// The accent is chosen when its key is pressed, acute without shift and diaeresis with it, and
// waits for the next letter. Releasing shift in between does not change it, so shift, accent,
// shift, i gives "ï". A letter that cannot carry the accent uses it up: accent, n, e gives "ne".
// Shift stays on until it is pressed again.
TEST_F(Keyboard, KeysTypeAccentsShiftAndLineBreaks)
{
    // Keys: 2 e, 7 i, 10 a, 20 z, 25 n, 6 u, 31 "2", 35 "6", 50 the accent key.
    const TypingCase cases[] = {
        { "acute e", { 50, 2 }, "é", 1 },
        { "acute on n drops", { 50, 25, 2 }, "ne", 2 },
        { "diaeresis U", { kShift, 50, 6 }, "Ü", 1 },
        { "diaeresis i", { kShift, 50, kShift, 7 }, "ï", 1 },
        { "accent twice is one", { 50, 50, 10 }, "á", 1 },
        { "shifted symbols", { kShift, 35, 31, 20 }, "&\"Z", 3 },
        { "unshifted digits", { 35, 31 }, "62", 2 },
        { "borrar drops the accent", { 10, 50, kBorrar, 2 }, "e", 1 },
        { "space and enter", { 10, kSpace, 20, kEnter, 2 }, "a z\r\ne", 6 },
        { "backspace after enter", { 10, kEnter, kBack }, "a", 1 },
        { "backspace at the start", { 10, kLeft, kBack, kLeft }, "a", 0 },
        { "insert at the caret", { 10, 20, kLeft, 2 }, "aez", 2 },
        { "right stops at the end", { 10, kLeft, kRight, kRight, 20 }, "az", 2 },
        { "left across a line break", { 10, kEnter, kLeft, 20 }, "az\r\n", 2 },
    };
    for (const TypingCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new keyboard for each case, so no shift, accent or text is left from the one before.
        frmTeclado t;
        t.show();
        for (int key : c.keys)
            press(t, key);
        EXPECT_EQ(t.text(), QString::fromUtf8(c.text));
        EXPECT_EQ(t.caret(), c.caret);
        // Clicking a key must leave the focus in the text box. The second half lets the check pass
        // where the test window is never made active, since no widget has the focus then.
        EXPECT_TRUE(t.cPanta->hasFocus() || !t.isActiveWindow());
    }
}

TEST_F(Keyboard, SelectionIsNeverReplaced)
{
    frmTeclado t;
    t.show();
    t.setText(QStringLiteral("hola"), 0);
    QTextCursor c = t.cPanta->textCursor();
    // Selects "ol", from 1 to 3. The letter goes in at the start of the selection and nothing is
    // removed, so "hola" becomes "hzola".
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    t.cPanta->setTextCursor(c);
    press(t, 20);
    EXPECT_EQ(t.text(), QStringLiteral("hzola"));
}

TEST_F(Keyboard, ShiftChangesCaptionsAndLight)
{
    frmTeclado t;
    t.show();
    EXPECT_EQ(t.lTecla(19)->text(), QStringLiteral("ñ"));
    EXPECT_EQ(t.bMayus->palette().color(QPalette::Window), QColor(0, 0x40, 0));
    press(t, kShift);
    EXPECT_TRUE(t.shift());
    EXPECT_EQ(t.lTecla(19)->text(), QStringLiteral("Ñ"));
    EXPECT_EQ(t.lTecla(35)->text(), QStringLiteral("&"));
    // caption() keeps the ampersand doubled, the usual way to write a literal one where a single
    // one marks a shortcut letter; the label shows one.
    EXPECT_EQ(t.caption(35), QStringLiteral("&&"));
    EXPECT_EQ(t.lTecla(47)->text(), QStringLiteral("¿"));
    EXPECT_EQ(t.bMayus->palette().color(QPalette::Window), QColor(0, 0xff, 0));
    press(t, kShift);
    EXPECT_EQ(t.lTecla(29)->text(), QStringLiteral("-"));
    EXPECT_EQ(t.bMayus->palette().color(QPalette::Window), QColor(0, 0x40, 0));
}

TEST_F(Keyboard, KeyAndButtonsShowTheirPressedLook)
{
    frmTeclado t;
    t.show();
    // While a key is down its caption shrinks from 10 to 6 points and moves 15 twips right and 20
    // down; the release puts both back.
    QTest::mousePress(t.bTecla(3), Qt::LeftButton);
    // The caption's letter follows the keyboard's scale on the screen.
    EXPECT_DOUBLE_EQ(t.lTecla(3)->font().pointSizeF(), 6.0 * t.scale());
    EXPECT_EQ(t.lTecla(3)->pos(), QPoint(t.twips(135), t.twips(125)));
    QTest::mouseRelease(t.bTecla(3), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(t.lTecla(3)->font().pointSizeF(), 10.0 * t.scale());
    EXPECT_EQ(t.lTecla(3)->pos(), QPoint(t.twips(120), t.twips(105)));

    QTest::mousePress(t.ibBorrar, Qt::LeftButton); // on the icon: a press on the button
    EXPECT_EQ(t.text(), QString());
    EXPECT_EQ(t.bBorrar->borde3D(), 2);
    // The icon moves 30 twips right and down with the sunken button, from (105, 450) to (135,
    // 480).
    EXPECT_EQ(t.ibBorrar->pos(), QPoint(t.twips(135), t.twips(480)));
    QTest::mouseRelease(t.bBorrar, Qt::LeftButton);
    EXPECT_EQ(t.bBorrar->borde3D(), 0);
    EXPECT_EQ(t.ibBorrar->pos(), QPoint(t.twips(105), t.twips(450)));
}

// The caller's way: set frm and oControl, show the keyboard modally, type, then finish.
void callTeclado(QWidget *frm, QWidget *target, const std::function<void(frmTeclado &)> &typing)
{
    // The shared instance, not a new one. Its members must be set before Modal::run, which returns
    // once the keyboard has closed.
    frmTeclado *t = Forms::get<frmTeclado>();
    t->frm = frm;
    t->oControl = target;
    Modal::script([&](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmTeclado"));
        typing(static_cast<frmTeclado &>(d));
    });
    Modal::run(*t);
    Modal::script({});
}

TEST_F(Keyboard, EditsTheCallersTextAndKeepsShiftAndAccentWhenHidden)
{
    CallerForm caller(QStringLiteral("frmProd"));
    TextField *nombre = caller.field(QStringLiteral("cDescripcion"));
    nombre->setText(QStringLiteral("Caf"));

    // The field's text is loaded with the caret at its end, so accent and e turn "Caf" into
    // "Café".
    callTeclado(&caller, nombre, [](frmTeclado &t) {
        EXPECT_EQ(t.text(), QStringLiteral("Caf"));
        press(t, 50);
        press(t, 2);
        t.pressAceptar();
    });
    EXPECT_EQ(nombre->text(), QStringLiteral("Café"));
    EXPECT_TRUE(Forms::loaded<frmTeclado>());
    // Accepting lets go of the caller's control, so the kept form does not point to a widget that
    // may be gone by its next use.
    EXPECT_EQ(Forms::get<frmTeclado>()->oControl, nullptr);

    // Cancel writes nothing; shift and the pending accent stay for the next use.
    callTeclado(&caller, nombre, [](frmTeclado &t) {
        press(t, kShift);
        press(t, 50);
        // A space does not use up the pending accent: the next run still finds the diaeresis and
        // makes "Ü" with key 6.
        press(t, kSpace);
        t.pressCancelar();
    });
    EXPECT_EQ(nombre->text(), QStringLiteral("Café"));

    TextField *otro = caller.field(QStringLiteral("cNota"));
    callTeclado(&caller, otro, [](frmTeclado &t) {
        EXPECT_EQ(t.text(), QString()); // refilled from the new caller's field
        EXPECT_TRUE(t.shift());
        EXPECT_EQ(t.pendingAccent(), QStringLiteral("¨"));
        press(t, 6);
        t.pressAceptar();
    });
    EXPECT_EQ(otro->text(), QStringLiteral("Ü"));
}

struct UnderscoreCase
{
    const char *caller;
    const char *pradusk;
    const char *typed;
    bool accepted;
    const char *text;
};

// A typed underscore accepts the text by itself when the caller is frmCob2 and lPradusk is "1".
// The leading ";" or "%", the underscore and the outer spaces are dropped, so "% 12 _" writes
// "12". With another caller or with "0" the characters stay as typed.
TEST_F(Keyboard, CardReaderUnderscoreAcceptsOnTheChargingDialog)
{
    const UnderscoreCase cases[] = {
        { "frmCob2", "1", ";1234_", true, "1234" },
        { "frmCob2", "1", "% 12 _", true, "12" },
        { "frmCob2", "0", ";1234_", false, ";1234_" },
        { "frmCobro", "1", ";1234_", false, ";1234_" },
    };
    for (const UnderscoreCase &c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " " + c.typed);
        Param.lPradusk = QString::fromUtf8(c.pradusk);
        CallerForm caller(QString::fromUtf8(c.caller));
        TextField *vale = caller.field(QStringLiteral("txtVale"));
        bool visibleAfter = true;
        callTeclado(&caller, vale, [&](frmTeclado &t) {
            QTest::keyClicks(t.cPanta, QString::fromUtf8(c.typed));
            // Read before any button is pressed: a hidden keyboard here means that the underscore
            // closed it. One that is still open has to be cancelled, or the modal run would not
            // end.
            visibleAfter = t.isVisible();
            if (visibleAfter) {
                EXPECT_EQ(t.text(), QString::fromUtf8(c.text));
                t.pressCancelar();
            }
        });
        EXPECT_EQ(!visibleAfter, c.accepted);
        EXPECT_EQ(vale->text(), c.accepted ? QString::fromUtf8(c.text) : QString());
        // The next case starts with a newly built keyboard and its own caller.
        Forms::unload<frmTeclado>();
    }
}

TEST_F(Keyboard, UpAndDownMoveOneLine)
{
    frmTeclado t;
    t.show();
    // Position 7 is 3 letters, 2 for the line break and 2 more letters. Up keeps column 2 and
    // lands on 2; down returns to 5 + 2 = 7.
    t.setText(QStringLiteral("abc\r\ndef"), 7); // after "de"
    QTest::mouseClick(t.bArr, Qt::LeftButton);
    EXPECT_EQ(t.caret(), 2);
    QTest::mouseClick(t.bAba, Qt::LeftButton);
    EXPECT_EQ(t.caret(), 7);
}

TEST_F(Keyboard, Screenshot)
{
    // On the smallest screen the terminals run on.
    platform::setScreenAreaForTests(QRect(0, 0, 1024, 768));
    // Gives the screen area back when the test ends. It is declared before the keyboard, so it is
    // destroyed after it and the area holds for the keyboard's whole life.
    struct Devuelve
    {
        ~Devuelve() { platform::setScreenAreaForTests({}); }
    } devuelve;
    frmTeclado t;
    t.show();
    t.setText(QStringLiteral("Menú del día"), 12);
    kuz::test::screenshot(t, QStringLiteral("frmTeclado"));
    EXPECT_LE(t.width(), 1024);
    EXPECT_LE(t.height(), 768);
    for (int i : { 0, 19, 29, 40, 51 }) {
        EXPECT_GE(t.bTecla(i)->width(), 40);
        EXPECT_GE(t.bTecla(i)->height(), 40);
    }
    // No two keys overlap.
    std::vector<QWidget *> keys;
    for (int i = 0; i <= 51; ++i) {
        // An index without a key gives null and is left out.
        if (t.bTecla(i))
            keys.push_back(t.bTecla(i));
    }
    for (QWidget *w : { static_cast<QWidget *>(t.bShift(0)), static_cast<QWidget *>(t.bIntro),
             static_cast<QWidget *>(t.bRetroceso), static_cast<QWidget *>(t.bEspaciadora),
             static_cast<QWidget *>(t.bArr), static_cast<QWidget *>(t.bAba),
             static_cast<QWidget *>(t.bIzq), static_cast<QWidget *>(t.bDer) })
        keys.push_back(w);
    // The design lets neighbours share 20 twips of edge, which scale with the keyboard.
    const int borde = t.twips(20);
    // Compares each pair once. Both rectangles are drawn in by borde on all sides, so neighbours
    // that share an edge do not count as overlapping.
    for (size_t i = 0; i < keys.size(); ++i) {
        for (size_t j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(
                keys[i]
                    ->geometry()
                    .adjusted(borde, borde, -borde, -borde)
                    .intersects(keys[j]->geometry().adjusted(borde, borde, -borde, -borde)))
                << keys[i]->objectName().toStdString() << " "
                << keys[j]->objectName().toStdString();
    }
}

// --- 3D edges and rounded buttons ------------------------------------------------------------

TEST(Bordes3D, SunkenAndRaisedEdgesAreDrawnAndRepaintClearsThem)
{
    PictureBox box(QStringLiteral("bAceptar"));
    box.resize(60, 40);
    // Grabs the box anew at each call, so a check sees the edge as it is after the latest
    // DibujaBorde3D.
    auto pixel = [&](int x, int y) { return box.grab().toImage().pixelColor(x, y); };
    // The plain colour, taken from the middle before any edge is drawn, to compare with once the
    // edge is removed.
    const QColor face = pixel(30, 20);

    DibujaBorde3D(&box, 2); // sunken: black on top and left, white at the bottom and right
    EXPECT_EQ(pixel(30, 0), QColor(Qt::black));
    EXPECT_EQ(pixel(0, 20), QColor(Qt::black));
    EXPECT_EQ(pixel(30, 39), QColor(Qt::white));
    EXPECT_EQ(pixel(59, 20), QColor(Qt::white));
    // The edge is two pixels wide. The inner grey line lies beside the black one: at the top when
    // sunken, and at the bottom, row 38 of 40, when raised.
    EXPECT_EQ(pixel(30, 1), QColor(128, 128, 128));

    DibujaBorde3D(&box, 1); // raised: white on top and left, black at the bottom and right
    EXPECT_EQ(pixel(30, 0), QColor(Qt::white));
    EXPECT_EQ(pixel(0, 20), QColor(Qt::white));
    EXPECT_EQ(pixel(30, 39), QColor(Qt::black));
    EXPECT_EQ(pixel(59, 20), QColor(Qt::black));
    EXPECT_EQ(pixel(30, 38), QColor(128, 128, 128));

    DibujaBorde3D(&box, 0);
    EXPECT_EQ(pixel(30, 0), face);
    EXPECT_EQ(pixel(30, 39), face);
}

TEST(Bordes3D, RoundedButtonsFollowTheParameter)
{
    for (int flag : { 0, 1 }) {
        SCOPED_TRACE(flag);
        Param.lRedondearBotonesKUZ = flag;
        CallerForm cfg(QStringLiteral("frmCfgPa"));
        QWidget *bBoton = cfg.label(QStringLiteral("bBoton"));
        QWidget *lMuestra = cfg.label(QStringLiteral("lMuestra"));
        bBoton->setGeometry(0, 0, 100, 60);
        lMuestra->setGeometry(0, 0, 80, 80);
        RedondeaBotonesKUZ({ bBoton, nullptr, lMuestra }); // a missing control is skipped
        for (QWidget *w : { bBoton, lMuestra }) {
            // A widget without a mask returns an empty region, which is how the unrounded case
            // shows. When rounded, the middle of the top and left sides stays inside the mask and
            // the corners are cut off.
            const QRegion mask = w->mask();
            if (flag == 0) {
                EXPECT_TRUE(mask.isEmpty());
                continue;
            }
            EXPECT_TRUE(mask.contains(QPoint(w->width() / 2, w->height() / 2)));
            EXPECT_TRUE(mask.contains(QPoint(w->width() / 2, 0)));
            EXPECT_TRUE(mask.contains(QPoint(0, w->height() / 2)));
            EXPECT_FALSE(mask.contains(QPoint(0, 0)));
            EXPECT_FALSE(mask.contains(QPoint(w->width() - 1, w->height() - 1)));
        }
    }
}

} // namespace
