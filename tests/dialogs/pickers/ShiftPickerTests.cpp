/*
 * Drives the shift picker the way its callers do, then checks which shift reached the caller's
 * label and whether the picker closed. Each test fills the sales screen's cTurno and goes through
 * abre, which hands the picker its caller, runs the test's action while the dialog is open and
 * reports whether it was still showing afterwards. Both windows come from Forms and outlive one
 * opening, so a pressed key or a caption carries over to the next abre unless the form is unloaded
 * in between.
 */
#include "PickerSupport.h"

#include "dialogs/frmTurno.h"
#include "platform/forms/Forms.h"
#include "sales/fKUZ.h"

#include "support/Pantallazo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSize>
#include <QTest>

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::frmTurno;
using kuz::test::pickers::PickerCaller;

namespace {

class ShiftPicker : public ::testing::Test
{
protected:
    sales::fKUZ *ventas() { return Forms::get<sales::fKUZ>(); }

    // Opens the picker for `caller` (null: no caller set); `accion` runs while it is open.
    bool abre(QWidget *caller, const std::function<void(frmTurno &)> &accion)
    {
        bool visible = false;
        // Set before Modal::run, because the action has to run during that call. Visibility is
        // read after accion, so true means the action left the picker open and false means it
        // closed it.
        Modal::script([&](QDialog &d) {
            auto &t = static_cast<frmTurno &>(d);
            accion(t);
            visible = t.isVisible();
        });
        frmTurno *t = Forms::get<frmTurno>();
        t->frm = caller;
        // A caller with no child of this name gives a null oControl, just as a null caller does.
        t->oControl = caller ? caller->findChild<QWidget *>(QStringLiteral("cTurno")) : nullptr;
        Modal::run(*t);
        return visible;
    }
};

// Each shift's name shows once, under the key that carries its letter, and a tap on that key
// picks it.
TEST_F(ShiftPicker, EachShiftIsNamedOnceUnderItsKey)
{
    QStringList textos;
    QString elegido;
    sales::fKUZ *v = ventas();
    // Starts without a shift, so the "Tarde" expected at the end can only come from the click.
    v->cTurno->setCaption(QString());
    abre(v, [&](frmTurno &t) {
        t.show();
        QCoreApplication::processEvents();
        for (const QLabel *l : t.findChildren<QLabel *>())
            if (l->isVisibleTo(&t))
                textos << l->text();
        for (const QAbstractButton *b : t.findChildren<QAbstractButton *>())
            if (b->isVisibleTo(&t) && !b->text().isEmpty())
                textos << b->text();
        EXPECT_TRUE(test::guardaEnPantalla(t, QStringLiteral("frmTurno")));
        EXPECT_TRUE(test::guardaEnPantalla(t, QStringLiteral("frmTurno-1920"), QSize(1920, 1080)));
        QTest::mouseClick(t.bTarde, Qt::LeftButton);
    });
    elegido = v->cTurno->caption();
    for (const char *nombre : { "Mañana", "Tarde", "Noche" })
        EXPECT_EQ(textos.count(QString::fromUtf8(nombre)), 1)
            << nombre << ": " << textos.join(u'|').toStdString();
    // count compares whole strings, so "Tarde" does not count as a "T": the letter has to be a
    // text of its own.
    EXPECT_EQ(textos.count(QStringLiteral("T")), 1) << textos.join(u'|').toStdString();
    EXPECT_EQ(elegido.toStdString(), "Tarde");
    Forms::unload<sales::fKUZ>();
}

TEST_F(ShiftPicker, KeysChooseTheShiftWhateverTheirCase)
{
    struct Caso
    {
        const char *previo;
        Qt::Key tecla;
        const char *texto;
        const char *resultado;
        bool sigueAbierto;
    };
    // A letter picks its shift and closes, even over another one: "Tarde" plus N gives "Noche". An
    // unknown letter changes nothing and leaves the picker open. Return and Escape both close it
    // with the caption as it was, Return also when no shift was set.
    const Caso casos[] = {
        { "Tarde", Qt::Key_N, "N", "Noche", false },
        { "", Qt::Key_M, "m", "Mañana", false },
        { " Noche ", Qt::Key_T, "t", "Tarde", false },
        { "Tarde", Qt::Key_X, "x", "Tarde", true },
        { "", Qt::Key_Return, "\r", "", false },
        { "Tarde", Qt::Key_Return, "\r", "Tarde", false },
        { "Noche", Qt::Key_Escape, "\x1b", "Noche", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.previo) + " " + c.texto);
        // Pre-selection happens on loading, so each case needs a fresh window. A reused one could
        // still hold the shift of the case before, and Return on an empty caption would then not
        // leave it empty.
        Forms::unload<frmTurno>();
        ventas()->cTurno->setCaption(QString::fromUtf8(c.previo));
        const bool abierto = abre(ventas(), [&](frmTurno &t) {
            QKeyEvent ev(QEvent::KeyPress, c.tecla, Qt::NoModifier, QString::fromUtf8(c.texto));
            QApplication::sendEvent(&t, &ev);
        });
        EXPECT_EQ(abierto, c.sigueAbierto);
        const QString esperado = QString::fromUtf8(c.resultado);
        EXPECT_EQ(ventas()->cTurno->caption().trimmed(), esperado.isEmpty() ? QString() : esperado);
    }
}

TEST_F(ShiftPicker, PreselectsFromTheSalesScreenWithoutAccepting)
{
    ventas()->cTurno->setCaption(QStringLiteral("Tarde"));
    // Both timers run beforehand, so finding them off inside the picker proves that opening it
    // stopped them.
    ventas()->Timer1->setEnabled(true);
    ventas()->Timer2->setEnabled(true);
    bool abierto = abre(ventas(), [&](frmTurno &t) {
        EXPECT_FALSE(t.bMañana->value());
        EXPECT_TRUE(t.bTarde->value());
        EXPECT_FALSE(t.bNoche->value());
        EXPECT_FALSE(ventas()->Timer1->enabled());
        EXPECT_FALSE(ventas()->Timer2->enabled());
        test::pickers::fotografia(t, QStringLiteral("frmTurno"));
    });
    EXPECT_TRUE(abierto); // the waiter still has to choose
    EXPECT_EQ(ventas()->cTurno->caption(), QStringLiteral("Tarde"));

    // A finger on "Noche": accepted on the press.
    abierto = abre(ventas(), [](frmTurno &t) { QTest::mousePress(t.bNoche, Qt::LeftButton); });
    EXPECT_FALSE(abierto);
    EXPECT_EQ(ventas()->cTurno->caption(), QStringLiteral("Noche"));

    // A hidden window is not loaded again: the last choice stays pressed, only Timer2 stops.
    ventas()->cTurno->setCaption(QStringLiteral("Mañana"));
    ventas()->Timer1->setEnabled(true);
    ventas()->Timer2->setEnabled(true);
    abierto = abre(ventas(), [](frmTurno &t) {
        EXPECT_TRUE(t.bNoche->value());
        EXPECT_FALSE(t.bMañana->value());
        // A press that releases the pressed button chooses nothing.
        QTest::mousePress(t.bNoche, Qt::LeftButton);
        // With no key pressed there is no choice to accept, so the picker stays open and the
        // caption keeps "Mañana", not the earlier "Noche".
        EXPECT_FALSE(t.bNoche->value());
    });
    EXPECT_TRUE(abierto);
    EXPECT_TRUE(ventas()->Timer1->enabled());
    EXPECT_FALSE(ventas()->Timer2->enabled());
    EXPECT_EQ(ventas()->cTurno->caption(), QStringLiteral("Mañana"));
}

// This caller declares txtTurno and no cTurno, the name abre looks up for oControl, so the picker
// has to reach the label through the calling window.
TEST_F(ShiftPicker, DiningRoomControlGetsTheShiftInItsOwnLabel)
{
    ventas()->cTurno->setCaption(QStringLiteral("Mañana"));
    PickerCaller desa(QStringLiteral("frmDesa"), { { "txtTurno" } });
    // Counts the label's change signals: the choice must arrive as exactly one change, not as a
    // clearing followed by a write.
    int cambios = 0;
    QObject::connect(static_cast<Label *>(desa.field(QStringLiteral("txtTurno"))), &Label::changed,
        [&] { ++cambios; });
    const bool abierto = abre(&desa, [](frmTurno &t) {
        EXPECT_TRUE(t.bMañana->value()); // pre-selected from the sales screen
        t.pulsa(t.bTarde);
    });
    EXPECT_FALSE(abierto);
    EXPECT_EQ(desa.value(QStringLiteral("txtTurno")), QStringLiteral("Tarde"));
    EXPECT_EQ(cambios, 1);
    // The sales screen only supplied the pre-selection; its own shift must not follow the choice
    // made for another caller.
    EXPECT_EQ(ventas()->cTurno->caption(), QStringLiteral("Mañana"));

    // Without a caller nothing is written anywhere.
    abre(nullptr, [](frmTurno &t) { t.pulsa(t.bNoche); });
    EXPECT_EQ(desa.value(QStringLiteral("txtTurno")), QStringLiteral("Tarde"));
    EXPECT_EQ(ventas()->cTurno->caption(), QStringLiteral("Mañana"));
}

} // namespace
