#include "CallerForms.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/EstadoVentasPrueba.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::dialogs;
using namespace kuz::platform;
using kuz::test::CallerForm;

namespace {

// Puts the globals that the keypads read into a known state: no table planning, no fitting to the
// screen, number size 7 and no ratios. Tests that need other values change them after this and
// before they get the form.
void keypadParams()
{
    Param.lPlanningMesas = QStringLiteral("0");
    Param.lAjustarPantalla = QStringLiteral("0");
    Param.lTamañoNumeros = QStringLiteral("7");
    ProporcionAncho.reset();
    ProporcionAlto.reset();
}

// Presses a key with the finger: down and up on the key.
void tap(QWidget *key)
{
    QTest::mouseClick(key, Qt::LeftButton);
}

// Keys typed on frmNum: digits, "C", "-", ",", "B" and "V" for the VAT key.
void typeKeys(frmNum &k, const QString &keys)
{
    // The keys after the digits are 10 for "C", 11 for "-", 12 for the comma and 13 for "B". A
    // character outside this list presses nothing.
    for (QChar c : keys) {
        if (c.isDigit())
            tap(k.bNum(c.digitValue()));
        else if (c == QLatin1Char('C'))
            tap(k.bNum(10));
        else if (c == QLatin1Char('-'))
            tap(k.bNum(11));
        else if (c == QLatin1Char(','))
            tap(k.bNum(12));
        else if (c == QLatin1Char('B'))
            tap(k.bNum(13));
        else if (c == QLatin1Char('V'))
            tap(k.bNumIva);
    }
}

// The caller's way: set the members, show the keypad modally, type, then OK or Cancel.
void callNum(QWidget *frm, QWidget *target, const std::function<void(frmNum &)> &typing,
    bool ok = true, bool password = false, bool sel = false)
{
    // The kept instance: what an earlier call left in it is still there, so all four members are
    // set on each call.
    frmNum *k = Forms::get<frmNum>();
    k->frm = frm;
    k->oControl = target;
    k->lPassword = password;
    k->lSel = sel;
    Modal::script([&](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmNum"));
        auto &keypad = static_cast<frmNum &>(d);
        typing(keypad);
        // The typing may already have closed the keypad, with Enter or Escape for example. In that
        // case no button is tapped and ok has no effect.
        if (keypad.isVisible())
            tap(ok ? keypad.bAceptar : keypad.bCancelar);
    });
    Modal::run(*k);
    // The script refers to this function's arguments, so it is removed before they go.
    Modal::script({});
}

class Keypad : public ::testing::Test
{
protected:
    void SetUp() override { keypadParams(); }
};

struct KeyCase
{
    const char *keys;
    const char *display;
    // The masked text after the same keys. It can be shorter than the display, because a typed
    // comma or "B" adds no star: "1,5," gives two.
    const char *masked;
};

TEST_F(Keypad, KeysWriteDisplayAndMaskedField)
{
    const KeyCase cases[] = {
        { ",", "0,", "" }, // comma on an empty display
        { "1,5,", "1,5,", "**" }, // a second comma is accepted; commas are not masked
        { "12-3", "12-3", "****" }, // "-" is masked like a digit
        { "12C", "", "" }, // "C" clears both
        { "7B", "7B", "*" }, // without table planning "B" is a letter
        { "C,", "0,", "" },
        { "0123456789", "0123456789", "**********" },
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.keys);
        // A keypad of its own for each case, so the clearing rows do not depend on what ran
        // before.
        frmNum k;
        k.show();
        typeKeys(k, QString::fromUtf8(c.keys));
        EXPECT_EQ(k.cPanta->text(), QString::fromUtf8(c.display));
        EXPECT_EQ(k.cPantaPass->text(), QString::fromUtf8(c.masked));
    }
}

TEST_F(Keypad, PressOnCaptionCountsAndKeyShowsItsPressedLook)
{
    frmNum k;
    k.show();
    QLabel *caption = k.lNum(5);
    QTest::mousePress(caption, Qt::LeftButton);
    // The digit is written when the key goes down, not when it is released.
    EXPECT_EQ(k.cPanta->text(), QStringLiteral("5"));
    EXPECT_TRUE(k.bNum(5)->isDown());
    // The caption's letter follows the keypad's scale on the screen.
    EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 6.0 * k.scale());
    // The pressed caption sits 20 twips further right and 30 lower than at rest, and drops from 10
    // to 6 points.
    EXPECT_EQ(caption->pos(), QPoint(k.twips(155), k.twips(135)));
    QTest::mouseRelease(k.bNum(5), Qt::LeftButton);
    EXPECT_FALSE(k.bNum(5)->isDown());
    EXPECT_DOUBLE_EQ(caption->font().pointSizeF(), 10.0 * k.scale());
    EXPECT_EQ(caption->pos(), QPoint(k.twips(135), k.twips(105)));
    // Only the left button counts.
    QTest::mouseClick(k.bNum(6), Qt::RightButton);
    EXPECT_EQ(k.cPanta->text(), QStringLiteral("5"));
}

// For frmProd the keypad opens with the field's value, selected, so the first key replaces it. For
// another window it opens empty, so a caller cannot count on seeing its old value.
TEST_F(Keypad, ActivationPrefillsForProductsAndSelectionIsReplaced)
{
    CallerForm prod(QStringLiteral("frmProd"));
    TextField *precio = prod.field(QStringLiteral("cPrecio"));
    precio->setText(QStringLiteral("12,50"));

    // lSel: the pre-filled text is selected and the first key replaces it.
    callNum(
        &prod, precio,
        [](frmNum &k) {
            EXPECT_EQ(k.cPanta->text(), QStringLiteral("12,50"));
            EXPECT_EQ(k.cPanta->selectedText(), QStringLiteral("12,50"));
            // Pre-filled text is masked one star per character, the comma included, so "12,50"
            // gives five, unlike a comma typed with the key.
            EXPECT_EQ(k.cPantaPass->text(), QStringLiteral("*****"));
            typeKeys(k, QStringLiteral("9,5"));
        },
        true, false, true);
    EXPECT_EQ(precio->text(), QStringLiteral("9,5"));

    // Without lSel too the box's value shows selected and the first key replaces it: "9,5"
    // then 7, 0 is 70, not 9,570.
    callNum(&prod, precio, [](frmNum &k) {
        EXPECT_EQ(k.cPanta->selectedText(), QStringLiteral("9,5"));
        typeKeys(k, QStringLiteral("70"));
    });
    EXPECT_EQ(precio->text(), QStringLiteral("70"));

    // Another window's field is not pre-filled.
    CallerForm otra(QStringLiteral("frmOtra"));
    TextField *campo = otra.field(QStringLiteral("cCampo"));
    campo->setText(QStringLiteral("77"));
    callNum(
        &otra, campo, [](frmNum &k) { EXPECT_EQ(k.cPanta->text(), QString()); }, false);
    EXPECT_EQ(campo->text(), QStringLiteral("77"));
}

TEST_F(Keypad, WaiterPinTargetsStartEmptyEvenWhenReactivated)
{
    // The sales screen comes from Forms as well, because the keypad treats its labels in a special
    // way.
    auto *kuz = Forms::get<sales::fKUZ>();
    frmNum *k = Forms::get<frmNum>();
    k->frm = kuz;
    k->oControl = kuz->cComensales;
    k->show();
    k->cPanta->setText(QStringLiteral("55"));
    // Replays an activation while the keypad is already showing. The 55 put in by hand must go
    // from the display, and the masked field must be empty too.
    k->activate();
    EXPECT_EQ(k->cPanta->text(), QString());
    EXPECT_EQ(k->cPantaPass->text(), QString());
    // The instance is shared, so it is not left open for the tests that follow.
    k->hide();
}

struct OkCase
{
    const char *caller;
    const char *target;
    bool targetIsLabel;
    bool password;
    const char *keys;
    const char *typedInMasked; // typed on a physical keyboard into the masked field
    const char *expected;
};

TEST_F(Keypad, OkWritesTheCallersControlByWindowAndControlName)
{
    // The last row is the counterpart of the frmPerso ones: cDesayunos of frmDesa is in the table,
    // so it takes the display even in password mode, and the 55 typed into the masked field is not
    // used. The result is empty.
    const OkCase cases[] = {
        { "MenuPrin", "cPass", true, true, "4321", "", "4321" },
        { "frmBusca", "cComensales", true, false, "3", "", "3" },
        { "frmImp", "nCopiasImp2", true, false, "2", "", "2" },
        { "frmDesa", "txtTotalServicios", true, false, "25", "", "25" },
        { "frmDesa", "cDesayunos", false, false, "12", "", "12" },
        { "frmAtrib", "nPosPlato", true, false, "2", "", "2" },
        { "frmAtrib", "cUnidadPlato", false, false, "1,5", "", "1,5" },
        { "frmAMenus", "cUnidadPlato", false, false, "3", "", "3" },
        { "FrmPlaV", "TMesa", false, false, "14", "", "14" },
        // Outside the table: what was typed into the visible masked field when the display
        // stayed empty; the display otherwise.
        { "frmPerso", "cClave", false, true, "", "9876", "9876" },
        { "frmPerso", "cClave", false, true, "12", "9", "12" },
        { "frmDesa", "cDesayunos", false, true, "", "55", "" },
    };
    for (const OkCase &c : cases) {
        SCOPED_TRACE(std::string(c.caller) + "." + c.target);
        CallerForm caller(QString::fromUtf8(c.caller));
        QWidget *target = c.targetIsLabel
            ? static_cast<QWidget *>(caller.label(QString::fromUtf8(c.target)))
            : caller.field(QString::fromUtf8(c.target));
        callNum(
            &caller, target,
            [&](frmNum &k) {
                // One of the two fields shows at a time. The keys still write the real digits to
                // the hidden display, which is why a password arrives as "4321" and not as stars.
                EXPECT_EQ(k.cPantaPass->isVisible(), c.password);
                EXPECT_EQ(k.cPanta->isVisible(), !c.password);
                typeKeys(k, QString::fromUtf8(c.keys));
                if (*c.typedInMasked)
                    QTest::keyClicks(k.cPantaPass, QString::fromUtf8(c.typedInMasked));
            },
            true, c.password);
        // controlValue reads labels and text fields alike, so one check serves both kinds of
        // target.
        EXPECT_EQ(controlValue(target), QString::fromUtf8(c.expected));
    }
}

// With the waiter label as target in password mode, OK fills two labels: the number on the sales
// screen's own display goes to the waiter label, and the typed PIN goes to cPass. Here 7 was on
// the display and 1234 was typed, so the waiter becomes 7 and the PIN 1234.
TEST_F(Keypad, SalesScreenPinMovesItsDisplayIntoTheWaiterLabel)
{
    auto *kuz = Forms::get<sales::fKUZ>();
    kuz->cPanta->setText(QStringLiteral("7"));
    kuz->cCamarero->setCaption(QStringLiteral("3"));
    QStringList seen;
    // Connected after the label was set to 3, so it records what the keypad does. One entry, "7",
    // proves that the PIN did not pass through the visible waiter label on its way.
    QObject::connect(
        kuz->cCamarero, &Label::changed, kuz, [&] { seen << kuz->cCamarero->caption(); });

    callNum(
        kuz, kuz->cCamarero,
        [](frmNum &k) {
            EXPECT_EQ(k.cPanta->text(), QString()); // the waiter label starts empty
            typeKeys(k, QStringLiteral("1234"));
            EXPECT_EQ(k.cPantaPass->text(), QStringLiteral("****"));
        },
        true, true);
    EXPECT_EQ(kuz->cCamarero->caption(), QStringLiteral("7"));
    EXPECT_EQ(kuz->cPass->caption(), QStringLiteral("1234"));
    EXPECT_EQ(seen, QStringList { QStringLiteral("7") });

    // The PIN label itself as target takes the typed text.
    callNum(
        kuz, kuz->cPass, [](frmNum &k) { typeKeys(k, QStringLiteral("88")); }, true, true);
    EXPECT_EQ(kuz->cPass->caption(), QStringLiteral("88"));
    EXPECT_EQ(kuz->cCamarero->caption(), QStringLiteral("7"));

    // Without password mode the covers label takes the display.
    callNum(kuz, kuz->cComensales, [](frmNum &k) { typeKeys(k, QStringLiteral("4")); });
    EXPECT_EQ(kuz->cComensales->caption(), QStringLiteral("4"));
}

// Closing the keypad clears what its caller set, since the next caller gets the same instance. The
// two ways of closing differ: after Cancel lSel is still set, while OK resets it.
TEST_F(Keypad, CancelWritesNothingAndOkForgetsTheCallersSettings)
{
    CallerForm caller(QStringLiteral("frmOtra"));
    TextField *target = caller.field(QStringLiteral("cCampo"));
    target->setText(QStringLiteral("5"));

    frmNum *k = Forms::get<frmNum>();
    k->setWindowTitle(QStringLiteral("Nº de copias"));
    k->moveTwips(3000, 3000); // where the live floor plan puts it
    // Read back in pixels, so the check inside the run does not depend on how twips are rounded.
    const QPoint puesto = k->pos();
    callNum(
        &caller, target,
        [&](frmNum &k) {
            // Where it was put, whatever size the screen gives it.
            EXPECT_EQ(k.pos(), puesto);
            typeKeys(k, QStringLiteral("99"));
        },
        false, true, true);
    // Centred again, at the size it took.
    EXPECT_EQ(k->pos(),
        QGuiApplication::primaryScreen()->availableGeometry().center() - k->rect().center());
    EXPECT_EQ(target->text(), QStringLiteral("5"));
    EXPECT_FALSE(k->lPassword);
    EXPECT_EQ(k->frm, nullptr);
    EXPECT_TRUE(k->lSel);
    EXPECT_EQ(k->cPanta->text(), QString());
    // The title is the caller's too, and the keypad's own one comes back after closing.
    EXPECT_EQ(k->windowTitle(), QStringLiteral("Teclado Numérico Táctil"));

    callNum(
        &caller, target, [](frmNum &k) { typeKeys(k, QStringLiteral("6")); }, true, false, true);
    EXPECT_EQ(target->text(), QStringLiteral("6"));
    EXPECT_FALSE(k->lSel);
    EXPECT_EQ(k->oControl, nullptr);
    EXPECT_EQ(k->cPanta->text(), QString());
}

TEST_F(Keypad, EnterAcceptsAndEscapeCancels)
{
    CallerForm caller(QStringLiteral("frmOtra"));
    TextField *target = caller.field(QStringLiteral("cCampo"));
    callNum(
        &caller, target,
        [](frmNum &k) {
            typeKeys(k, QStringLiteral("3"));
            // The key goes to the display, where the physical keyboard's input arrives, and it
            // must close the whole dialog.
            QTest::keyClick(k.cPanta, Qt::Key_Escape);
            EXPECT_FALSE(k.isVisible());
        },
        false);
    EXPECT_EQ(target->text(), QString());
    // ok is false here as well, but Enter has already closed the keypad by then. The 4 in the
    // field therefore comes from Enter and not from a button.
    callNum(
        &caller, target,
        [](frmNum &k) {
            typeKeys(k, QStringLiteral("4"));
            QTest::keyClick(k.cPanta, Qt::Key_Return);
            EXPECT_FALSE(k.isVisible());
        },
        false);
    EXPECT_EQ(target->text(), QStringLiteral("4"));
}

// With table planning on, "B" opens the letter keyboard on top of the keypad instead of writing a
// letter. The keyboard starts with the display's text, "1", and accepting it puts "1a" back on the
// display; OK on the keypad then writes that to the table field.
TEST_F(Keypad, BKeyOpensTheKeyboardWhenTablePlanningIsOn)
{
    Param.lPlanningMesas = QStringLiteral("1");
    CallerForm plan(QStringLiteral("FrmPlaV"));
    TextField *mesa = plan.field(QStringLiteral("TMesa"));
    frmNum *k = Forms::get<frmNum>();
    k->frm = &plan;
    k->oControl = mesa;
    QStringList opened;
    // This script runs twice, the second time inside the first: tapping "B" opens the keyboard
    // while the keypad's turn is still going on. The object name tells which dialog is being
    // answered.
    Modal::script([&](QDialog &d) {
        opened << d.objectName();
        if (d.objectName() == QLatin1String("frmTeclado")) {
            auto &t = static_cast<frmTeclado &>(d);
            EXPECT_EQ(t.text(), QStringLiteral("1"));
            t.pressKey(10); // a
            t.pressAceptar();
            return;
        }
        auto &keypad = static_cast<frmNum &>(d);
        typeKeys(keypad, QStringLiteral("1B"));
        EXPECT_EQ(keypad.cPanta->text(), QStringLiteral("1a"));
        tap(keypad.bAceptar);
    });
    Modal::run(*k);
    // The order proves that the keyboard was opened from the keypad, and that neither was opened
    // again.
    EXPECT_EQ(opened, (QStringList { QStringLiteral("frmNum"), QStringLiteral("frmTeclado") }));
    EXPECT_EQ(mesa->text(), QStringLiteral("1a"));
}

TEST_F(Keypad, Screenshot)
{
    frmNum k;
    k.lPassword = false;
    k.show();
    typeKeys(k, QStringLiteral("12,5"));
    kuz::test::screenshot(k, QStringLiteral("frmNum"));
    // Usable with a finger on a 1024 x 768 screen: keys of at least 40 pixels.
    EXPECT_LE(k.width(), 1024);
    EXPECT_LE(k.height(), 768);
    // A sample of the keys: two digits and the four special ones.
    for (int i : { 0, 5, 10, 11, 12, 13 }) {
        EXPECT_GE(k.bNum(i)->width(), 40);
        EXPECT_GE(k.bNum(i)->height(), 40);
    }
}

// --- the VAT key ---------------------------------------------------------------------------

class KeypadIva : public kuz::test::DbTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the inserts below need its database.
        DbTest::SetUp();
        keypadParams();
        // Three departments for the three ways to read a rate: IdCodIVA 1 means that VAT is
        // included, 0 that it is added, and the third has no rate at all.
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) "
                           "VALUES (1, 'Bar', 1, 10)"));
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) "
                           "VALUES (2, 'Tienda', 0, 21)"));
        sql(QStringLiteral("INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) "
                           "VALUES (3, 'Sin tipo', 1, NULL)"));
    }
    // Stands for the state of the sales screen. The VAT key takes the current department from it,
    // so a case sets departamento before it types.
    test::EstadoVentasPrueba ventas;
};

struct IvaCase
{
    const char *dpto;
    const char *keys;
    const char *display;
};

// The key multiplies the display by a factor from the department and writes two decimals.
// Department 1 gives 1 + 10/100, so 1,5 becomes 1,65; department 2 gives 21/100, so 100 becomes
// 21,00. Text that is not a number, or a department with an empty rate, leaves the display alone.
TEST_P(KeypadIva, VatKeyAppliesTheDepartmentsFactor)
{
    const IvaCase cases[] = {
        { "1", "10V", "11,00" }, // VAT included: the factor 1.10
        { "1", "1,5V", "1,65" }, // the decimal comma is read
        { "2", "100V", "21,00" }, // VAT added: the rate 0.21
        { "1", "V", "" }, // empty display: nothing
        { "1", "1-2V", "1-2" }, // not a number: nothing
        { "3", "10V", "10" }, // an empty rate is no figure: nothing
        { "9", "10V", "0,00" }, // no such department: the figure is 0
    };
    for (const IvaCase &c : cases) {
        SCOPED_TRACE(std::string(c.dpto) + " " + c.keys);
        ventas.departamento = QString::fromUtf8(c.dpto);
        frmNum k;
        k.show();
        typeKeys(k, QString::fromUtf8(c.keys));
        EXPECT_EQ(k.cPanta->text(), QString::fromUtf8(c.display));
        // The masked field never changes with the VAT key.
        qsizetype masked = 0;
        // Counts the stars that the typed keys should have left: digits and "-" count, the comma
        // and "V" do not. "1,5V" therefore expects 2, although the display then holds four
        // characters.
        for (QChar ch : QString::fromUtf8(c.keys))
            masked += ch.isDigit() || ch == QLatin1Char('-') ? 1 : 0;
        EXPECT_EQ(k.cPantaPass->text().size(), masked);
    }
}

// A TEST_P body runs only through an instantiation, so without this line the VAT cases would not
// run.
KUZ_INSTANTIATE_DB_TEST(KeypadIva);

// --- the second keypad ---------------------------------------------------------------------

void callNumNew(QWidget *frm, QWidget *target, const std::function<void(frmNumNew &)> &typing,
    bool ok = true, bool password = false)
{
    // The same steps as callNum, for the other keypad's own kept instance. There is no lSel to set
    // here, and the display must be empty whoever the caller is.
    frmNumNew *k = Forms::get<frmNumNew>();
    k->frm = frm;
    k->oControl = target;
    k->lPassword = password;
    Modal::script([&](QDialog &d) {
        ASSERT_EQ(d.objectName(), QStringLiteral("frmNumNew"));
        auto &keypad = static_cast<frmNumNew &>(d);
        EXPECT_EQ(keypad.cPanta->text(), QString()); // nothing pre-filled
        typing(keypad);
        // As in callNum, a keypad that the typing has closed gets no button press.
        if (keypad.isVisible())
            tap(ok ? keypad.bAceptar : keypad.bCancelar);
    });
    Modal::run(*k);
    Modal::script({});
}

struct NewCase
{
    const char *caller;
    const char *target;
    bool targetIsLabel;
    bool password;
    const char *keys; // digits, "C" and ","
    const char *typed; // typed on a physical keyboard into the visible field
    const char *expected;
};

TEST_F(Keypad, SecondKeypadWritesByCaller)
{
    // For txtHab, letters typed on a physical keyboard end up in capitals: "12b" is written as
    // "12B". In "1C10," the "C" wipes the first 1, and the rest stays with its trailing comma. The
    // frmCama row taps no keys, so the masked field supplies the value.
    const NewCase cases[] = {
        { "FrmPlan", "nMesa", true, false, "12", "", "12" },
        { "MenuPrin", "cPass", true, true, "55", "", "55" },
        { "frmBusca", "cComensales", true, false, "2", "", "2" },
        { "frmDesa", "txtTotalServicios", true, false, "3", "", "3" },
        { "frmCob2", "txtHab", false, false, "", "12b", "12B" },
        { "frmCob2", "txtHab", false, false, "1C10,", "", "10," },
        { "frmCama", "cClave", false, true, "", "4711", "4711" },
    };
    for (const NewCase &c : cases) {
        SCOPED_TRACE(std::string(c.caller) + "." + c.target);
        CallerForm caller(QString::fromUtf8(c.caller));
        QWidget *target = c.targetIsLabel
            ? static_cast<QWidget *>(caller.label(QString::fromUtf8(c.target)))
            : caller.field(QString::fromUtf8(c.target));
        callNumNew(
            &caller, target,
            [&](frmNumNew &k) {
                EXPECT_EQ(k.cPantaPass->isVisible(), c.password);
                // The key numbers match the first keypad: 10 for "C" and 12 for the comma.
                for (QChar ch : QString::fromUtf8(c.keys))
                    tap(k.bNum(ch == QLatin1Char('C') ? 10
                            : ch == QLatin1Char(',')  ? 12
                                                      : ch.digitValue()));
                // Types into the field that is visible in this mode, as a user would; the other
                // one is hidden.
                if (*c.typed)
                    QTest::keyClicks(
                        c.password ? k.cPantaPass : k.cPanta, QString::fromUtf8(c.typed));
            },
            true, c.password);
        EXPECT_EQ(controlValue(target), QString::fromUtf8(c.expected));
    }

    // The sales screen's PIN, as on the first keypad; Cancel writes nothing.
    auto *kuz = Forms::get<sales::fKUZ>();
    // The display of the sales screen, not the keypad's: its 12 goes to the waiter label while the
    // tapped 9 goes to cPass.
    kuz->cPanta->setText(QStringLiteral("12"));
    callNumNew(
        kuz, kuz->cCamarero, [](frmNumNew &k) { tap(k.bNum(9)); }, true, true);
    EXPECT_EQ(kuz->cCamarero->caption(), QStringLiteral("12"));
    EXPECT_EQ(kuz->cPass->caption(), QStringLiteral("9"));
    // Cancelled with a 6 on the display, so the covers label must stay empty.
    callNumNew(
        kuz, kuz->cComensales, [](frmNumNew &k) { tap(k.bNum(6)); }, false);
    EXPECT_EQ(kuz->cComensales->caption(), QString());
    EXPECT_FALSE(Forms::get<frmNumNew>()->lPassword);
}

TEST_F(Keypad, SecondKeypadScalesWithTheScreen)
{
    // Left unscaled: the ratios are still set.
    {
        frmNumNew *k = Forms::get<frmNumNew>();
        // keypadParams cleared both ratios, so having values here proves that building the keypad
        // sets them even when nothing is scaled.
        ASSERT_TRUE(ProporcionAncho && ProporcionAlto);
        EXPECT_DOUBLE_EQ(*ProporcionAncho, 2.626168);
        EXPECT_DOUBLE_EQ(*ProporcionAlto, 2.209205);
        // The question's band above the keys.
        EXPECT_EQ(k->size(), QSize(k->twips(3480), k->twips(3345 + 480)));
        k->show();
        EXPECT_EQ(k->bNum(5)->geometry(),
            QRect(k->twips(780), k->twips(1320 + 480), k->twips(650), k->twips(650)));
        // The size is worked out when the form is built. Without unloading it, the next Forms::get
        // would return this one and the new parameters would not show.
        Forms::unload<frmNumNew>();
    }
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("16");
    // Given before the form is built, so it works from these values. With 1.7 and 1.2 the keypad
    // comes out 1.5 times as wide and 1.0 times as high.
    ProporcionAncho = 1.7;
    ProporcionAlto = 1.2;
    frmNumNew *k = Forms::get<frmNumNew>();
    EXPECT_EQ(k->width(), int(k->twips(3480) * 1.5));
    EXPECT_EQ(k->height(), int(k->twips(3345 + 480) * 1.0));
    k->show();
    // Left and width grow by 1.5, from 780 to 1170 and from 650 to 975 twips, while top and height
    // keep their values at 1.0.
    EXPECT_EQ(k->bNum(5)->geometry(),
        QRect(k->twips(1170), k->twips(1320 + 480), k->twips(975), k->twips(650)));
    // With fitting on, the size of the digits comes from lTamañoNumeros.
    EXPECT_EQ(k->bNum(5)->font().pointSize(), 16);
    EXPECT_TRUE(k->bNum(5)->font().bold());
    // A second resize does not scale twice.
    k->resize(k->size());
    // Scaled again, the left edge would move to 1170 x 1.5 = 1755 twips.
    EXPECT_EQ(k->bNum(5)->geometry().left(), k->twips(1170));
    kuz::test::screenshot(*k, QStringLiteral("frmNumNew"));
    EXPECT_LE(k->width(), 1024);
    EXPECT_LE(k->height(), 768);
}

} // namespace
