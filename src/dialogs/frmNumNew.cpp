/*
 * Runs a numeric keypad whose window and controls are stretched by the ratios in
 * terminal::ProporcionAncho and terminal::ProporcionAlto. The constructor records each control's
 * designed place in m_designed; onLoad sizes the window, and showEvent and resizeEvent let
 * scaleControls work out the places from those records. The keys edit cPanta and cPantaPass side
 * by side, and aceptar writes the outcome into the caller's control before afterClose empties
 * both.
 */
#include "dialogs/frmNumNew.h"

#include "dialogs/frmNum.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/TerminalParams.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

namespace kuz::dialogs {

using namespace platform;

namespace {

constexpr int kKey = 650;

struct KeyPlace
{
    // Selects the action in keyAction and the slot in bNum. C stands beside 0 but carries 10, and
    // no key carries 11.
    int index;
    const char *caption;
    int left, top;
};

constexpr KeyPlace kKeys[] = {
    { 7, "7", 90, 645 },
    { 8, "8", 780, 645 },
    { 9, "9", 1455, 645 },
    { 4, "4", 90, 1320 },
    { 5, "5", 780, 1320 },
    { 6, "6", 1455, 1320 },
    { 1, "1", 90, 1980 },
    { 2, "2", 780, 1980 },
    { 3, "3", 1455, 1980 },
    { 10, "C", 90, 2640 },
    { 0, "0", 780, 2640 },
    { 12, ",", 1455, 2640 },
};

// Only the text "0" turns the stretch off; any other value leaves it on.
bool ajustarPantalla()
{
    return terminal::Param.lAjustarPantalla != QLatin1String("0");
}

} // namespace

frmNumNew::frmNumNew()
    : platform::Form(QStringLiteral("frmNumNew"))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(frmNum::designedTitle());
    setSizeTwips(3480, 3345);

    // Places a control and records the same rectangle. A control placed without this helper needs
    // its own entry in m_designed, or the stretch passes it by.
    auto place = [this](QWidget *w, int left, int top, int width, int height) {
        placeTwips(w, left, top, width, height);
        m_designed.push_back({ w, QRect(left, top, width, height) });
    };
    QFont arial(QStringLiteral("Arial"), 14);
    arial.setBold(true);
    cPanta = new platform::TextField(QStringLiteral("cPanta"), this);
    place(cPanta, 90, 135, 2000, 435);
    cPantaPass = new platform::TextField(QStringLiteral("cPantaPass"), this);
    place(cPantaPass, 90, 135, 2000, 435);
    cPantaPass->setEchoMode(QLineEdit::Password);
    for (platform::TextField *f : { cPanta, cPantaPass }) {
        f->setFont(arial);
        f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    cPantaPass->hide();

    bAceptar
        = new platform::TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), this);
    place(bAceptar, 2280, 0, 1150, 2235);
    bAceptar->setDefault(true);
    bCancelar
        = new platform::TouchButton(QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), this);
    place(bCancelar, 2280, 2400, 1150, 915);
    connect(bAceptar, &platform::TouchButton::activated, this, &frmNumNew::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmNumNew::reject);

    for (const KeyPlace &k : kKeys) {
        auto *key
            = new platform::TouchButton(QStringLiteral("bNum"), QString::fromUtf8(k.caption), this);
        place(key, k.left, k.top, kKey, kKey);
        key->setFont(arial);
        key->setProperty("index", k.index);
        bNum.set(k.index, key);
        const int index = k.index;
        connect(key, &platform::TouchButton::activated, this, [this, index] { keyAction(index); });
    }
    for (const Designed &d : m_designed) {
        if (d.control != cPanta && d.control != cPantaPass)
            d.control->setFont(arial);
    }
    // The question above the keys; the stretch places it with them.
    constexpr int kBanda = 480;
    QLabel *pregunta = platform::showTitleInside(*this, kBanda);
    // Only the records move here. Without the shift, scaleControls would put the display at 135,
    // inside the question's band, which reaches down to 480. The question is recorded after the
    // loop so that it stays at 0.
    for (Designed &d : m_designed)
        d.twips.translate(0, kBanda);
    m_designed.push_back({ pregunta, QRect(60, 0, 3480 - 120, kBanda) });
}

void frmNumNew::onLoad()
{
    if (!terminal::ProporcionAncho) {
        terminal::ProporcionAncho = 2.626168;
        terminal::ProporcionAlto = 2.209205;
    }
    // The window grows by the ratio less 0.2, as the controls do in scaleControls, so the two must
    // change together. A ratio of 2.626168 multiplies the width by 2.426168.
    if (ajustarPantalla())
        resize(int(width() * (*terminal::ProporcionAncho - 0.2)),
            int(height() * (*terminal::ProporcionAlto - 0.2)));
    // Fixed only after the resize, so that the stretched size is the one locked.
    setFixedSize(size());
    centreOnScreen();
}

void frmNumNew::showEvent(QShowEvent *event)
{
    cPanta->setVisible(!lPassword);
    cPantaPass->setVisible(lPassword);
    platform::Form::showEvent(event);
    // resizeEvent skips a window that is still hidden, so the places are worked out here at each
    // showing.
    if (ajustarPantalla())
        scaleControls();
}

void frmNumNew::resizeEvent(QResizeEvent *event)
{
    platform::Form::resizeEvent(event);
    if (isVisible() && ajustarPantalla())
        scaleControls();
}

void frmNumNew::scaleControls()
{
    // From the designed places, so that a second resize does not scale twice.
    const double fx = terminal::ProporcionAncho.value_or(1.0) - 0.2;
    const double fy = terminal::ProporcionAlto.value_or(1.0) - 0.2;
    const int points = PuntosTamañoNumeros();
    for (const Designed &d : m_designed) {
        // Products are cut to whole twips before conversion: with a width ratio of 2.626168, the
        // display's left of 90 becomes 218 and its width of 2000 becomes 4852.
        d.control->setGeometry(twips(int(d.twips.x() * fx)), twips(int(d.twips.y() * fy)),
            twips(int(d.twips.width() * fx)), twips(int(d.twips.height() * fy)));
        // The question has its own size, never under 11 points and growing with the smaller
        // factor: 2.43 and 2.01 give about 22. Skipping the rest keeps the key lettering's points
        // off it.
        if (d.control == platform::titleInside(*this)) {
            QFont pregunta = d.control->font();
            pregunta.setPointSizeF(11 * std::max(1.0, std::min(fx, fy)));
            d.control->setFont(pregunta);
            continue;
        }
        QFont f = d.control->font();
        f.setPointSize(points);
        f.setBold(true);
        d.control->setFont(f);
    }
}

// Presses the key object instead of calling keyAction directly; a null from bNum is passed over.
void frmNumNew::pressKey(int index)
{
    if (platform::TouchButton *key = bNum(index))
        key->press();
}

// Digits go into cPanta in clear and into cPantaPass as asterisks, so after taps only cPanta holds
// the real entry.
void frmNumNew::keyAction(int index)
{
    if (index >= 0 && index <= 9) {
        cPanta->setText(cPanta->text() + QString::number(index));
        cPantaPass->setText(cPantaPass->text() + QLatin1Char('*'));
    } else if (index == 10) {
        cPanta->clear();
        cPantaPass->clear();
    } else if (index == 12) {
        cPanta->setText(
            cPanta->text().isEmpty() ? QStringLiteral("0,") : cPanta->text() + QLatin1Char(','));
    }
}

void frmNumNew::aceptar()
{
    const QString caller = callerName();
    const QString target = oControl ? oControl->objectName() : QString();
    const QString display = cPanta->text();
    if (caller == QLatin1String("fKUZ")) {
        // The caller's own cPanta supplies the target's value and the typed text goes to its
        // cPass, unless cPass is the target and takes the text directly.
        if (lPassword && target != QLatin1String("cPass")) {
            platform::setControlValue(oControl,
                platform::controlValue(frm->findChild<QWidget *>(QStringLiteral("cPanta"))));
            platform::setControlValue(frm->findChild<QWidget *>(QStringLiteral("cPass")), display);
        } else {
            platform::setControlValue(oControl, display);
        }
    } else if (caller == QLatin1String("frmDesa") || caller == QLatin1String("MenuPrin")
        || caller == QLatin1String("frmBusca") || caller == QLatin1String("FrmPlan")) {
        platform::setControlValue(oControl, display);
    } else if (!display.isEmpty()) {
        // No key types a letter, so the upper case matters only for text entered another way:
        // "12b" is written as "12B".
        platform::setControlValue(oControl, display.toUpper());
    } else {
        // With the display empty, this is either text typed straight into the masked field or an
        // empty text, which is written as well.
        platform::setControlValue(oControl, cPantaPass->text());
    }
    afterClose();
    accept();
}

void frmNumNew::reject()
{
    afterClose();
    platform::Form::reject();
}

// oControl is left set, so each caller has to give its own before opening the keypad.
void frmNumNew::afterClose()
{
    lPassword = false;
    frm = nullptr;
    cPanta->clear();
    cPantaPass->clear();
}

int PuntosTamañoNumeros()
{
    bool ok = false;
    // Spaces around the number are accepted: " 12 " gives 12, while "0", "-3" and "12pt" give 7.
    const int points = terminal::Param.lTamañoNumeros.trimmed().toInt(&ok);
    return ok && points > 0 ? points : 7;
}

} // namespace kuz::dialogs
