/*
 * Builds the numeric keypad, collects what is tapped on it and writes the result into the control
 * of the window that asked. Each tap passes through keyDown, which may first empty the display,
 * and keyAction, which edits two fields together: cPanta holds the real text, cPantaPass an
 * asterisk for each digit or minus. aceptar chooses where to write by the caller's name and does
 * so before afterClose wipes the state; reject wipes it without writing. The caller's settings
 * must be in place before the window is shown, because showEvent and onActivate read them.
 */
#include "dialogs/frmNum.h"

#include "common/EstadoVentas.h"
#include "data/lookups/Departamentos.h"
#include "dialogs/frmTeclado.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/TouchPrompt.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSqlRecord>

namespace kuz::dialogs {

using namespace platform;

namespace {

// The digit rows start one key height apart and the columns one key width apart, so neighbouring
// keys touch: 480 + 750 = 1230 and 30 + 660 = 690. A change here means moving the places in kKeys
// as well.
constexpr int kKeyWidth = 660;
constexpr int kKeyHeight = 750;

struct KeyPlace
{
    // Decides what keyAction does and the slot used in bNum and lNum. It is independent of the
    // order of the table, so rows may be rearranged as long as each keeps its index.
    int index;
    const char *caption;
    // The double-width 0 key ends at 30 + 1320 = 1350, exactly where the comma key begins.
    int left, top, width;
};

// Index, caption and place of every key inside the panel.
constexpr KeyPlace kKeys[] = {
    { 7, "7", 30, 480, kKeyWidth },
    { 8, "8", 690, 480, kKeyWidth },
    { 9, "9", 1350, 480, kKeyWidth },
    { 4, "4", 30, 1230, kKeyWidth },
    { 5, "5", 690, 1230, kKeyWidth },
    { 6, "6", 1350, 1230, kKeyWidth },
    { 1, "1", 30, 1980, kKeyWidth },
    { 2, "2", 690, 1980, kKeyWidth },
    { 3, "3", 1350, 1980, kKeyWidth },
    { 0, "0", 30, 2730, 2 * kKeyWidth },
    { 12, ",", 1350, 2730, kKeyWidth },
    { 13, "B", 2460, 1200, kKeyWidth },
    { 10, "C", 2700, 1995, 780 },
    { 11, "-", 2445, 2745, kKeyWidth },
};

const QString kFaceStyle = QStringLiteral(
    "QPushButton { border: 2px outset #8a8a8a; border-radius: 6px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #c9c9c9); }"
    "QPushButton:pressed { border: 2px inset #6a6a6a;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a9a9a9, stop:1 #dedede); }");

QFont captionFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QPixmap ivaPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x4e, 0x9a), 2));
    p.setBrush(QColor(0xe8, 0xf0, 0xfb));
    // The two-pixel pen spreads one pixel to each side of the path, so the circle is inset by two
    // to keep its edge inside the pixmap.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(size / 3);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QStringLiteral("IVA"));
    return pm;
}

// The department's VAT figure with the percentage flag off: the factor 1 + IVA/100 when
// prices include VAT, else the rate IVA/100; nullopt when it cannot be read.
// The terminal's number format: decimal comma, the point groups thousands.
QLocale terminalLocale()
{
    QLocale l(QLocale::Spanish, QLocale::Spain);
    // Keeps worked-out figures in the form the keys type: 12345.5 is written "12345,50" and not
    // "12.345,50".
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

} // namespace

QString frmNum::designedTitle()
{
    return QStringLiteral("Teclado Numérico Táctil");
}

frmNum::frmNum()
    : platform::Form(QStringLiteral("frmNum"))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(designedTitle());
    // The designed 3600 x 3840 includes the frame and the title bar.
    setSizeTwips(3540, 3540);
    setFixedSize(size());

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    placeTwips(Panel1, 0, 0, 3540, 3540);

    QFont displayFont(QStringLiteral("Arial"));
    displayFont.setPointSize(14);
    displayFont.setBold(true);
    cPanta = new platform::TextField(QStringLiteral("cPanta"), Panel1);
    placeTwips(cPanta, 15, 15, 2000, 435);
    cPanta->setFont(displayFont);
    cPanta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // eventFilter uses this to put the caret at the end when the display takes the focus.
    cPanta->installEventFilter(this);
    cPantaPass = new platform::TextField(QStringLiteral("cPantaPass"), Panel1);
    placeTwips(cPantaPass, 15, 15, 2000, 435);
    cPantaPass->setFont(displayFont);
    cPantaPass->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Text typed here on a physical keyboard is the real entry, while the keys add only asterisks.
    // aceptar tells the two cases apart by whether cPanta is empty.
    cPantaPass->setEchoMode(QLineEdit::Password);
    cPantaPass->hide();

    bAceptar
        = new platform::TouchButton(QStringLiteral("bAceptar"), QStringLiteral("Aceptar"), Panel1);
    placeTwips(bAceptar, 2070, 0, 1150, 550);
    bAceptar->setDefault(true);
    bCancelar = new platform::TouchButton(
        QStringLiteral("bCancelar"), QStringLiteral("Cancelar"), Panel1);
    placeTwips(bCancelar, 2070, 555, 1150, 550);
    for (platform::TouchButton *b : { bAceptar, bCancelar }) {
        b->setStyleSheet(kFaceStyle);
        b->setFont(captionFont(9.75));
    }
    connect(bAceptar, &platform::TouchButton::activated, this, &frmNum::aceptar);
    connect(bCancelar, &platform::TouchButton::activated, this, &frmNum::cancelar);

    for (const KeyPlace &k : kKeys) {
        auto *key = new platform::TouchButton(QStringLiteral("bNum"), QString(), Panel1);
        placeTwips(key, k.left, k.top, k.width, kKeyHeight);
        key->setStyleSheet(kFaceStyle);
        key->setProperty("index", k.index);
        auto *caption = new QLabel(QString::fromUtf8(k.caption), key);
        caption->setObjectName(QStringLiteral("lNum"));
        caption->setProperty("index", k.index);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it is on the key
        caption->setFont(captionFont(9.75));
        if (k.index == 13)
            caption->setStyleSheet(QStringLiteral("color: blue;"));
        caption->move(twips(135), twips(105));
        caption->adjustSize();
        bNum.set(k.index, key);
        lNum.set(k.index, caption);
        // Captured by value in both lambdas, which outlive this loop.
        const int index = k.index;
        connect(key, &platform::TouchButton::activated, this, [this, index] { keyDown(index); });
        // The release only restores the caption; the text has already been edited on activated.
        connect(key, &QPushButton::released, this, [this, index] { keyUp(index); });
    }

    bNumIva = new platform::TouchButton(QStringLiteral("bNumIva"), QString(), Panel1);
    placeTwips(bNumIva, 2040, 1995, kKeyWidth, kKeyHeight);
    bNumIva->setStyleSheet(kFaceStyle);
    Image1 = new QLabel(bNumIva);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A square that leaves 4 pixels at each end of the key's shorter side and is centred along the
    // longer one.
    const int side = qMin(bNumIva->width(), bNumIva->height()) - 8;
    Image1->setPixmap(ivaPicture(side));
    Image1->setGeometry((bNumIva->width() - side) / 2, (bNumIva->height() - side) / 2, side, side);
    connect(bNumIva, &platform::TouchButton::activated, this, &frmNum::pressIva);
    // The picture follows its key when the keypad scales.
    Image1->setScaledContents(true);

    platform::showTitleInside(*this);
    // Scaling waits until every control has been placed, and centring comes last because it
    // depends on the final size.
    platform::scaleForTouch(*this);
    centreOnScreen();
}

void frmNum::showEvent(QShowEvent *event)
{
    // What the load shows: the display, or the masked field for a PIN.
    cPanta->setVisible(!lPassword);
    // Decided at each showing, so a change of lPassword while the keypad is open does not swap the
    // fields.
    cPantaPass->setVisible(lPassword);
    platform::Form::showEvent(event);
}

// Moves the caret to the end of the display on focus, unless its text is due to be replaced. With
// lSel or m_reemplaza set the event passes through untouched, so the selection made in onActivate
// is not undone by this filter.
bool frmNum::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cPanta && event->type() == QEvent::FocusIn && !lSel && !m_reemplaza) {
        // Let the field take the focus, then put the caret at the end of its text.
        cPanta->removeEventFilter(this);
        // The filter is off during this call; otherwise the resent event would come back here and
        // recurse without end. Returning true afterwards keeps the original event from reaching
        // the field a second time.
        QCoreApplication::sendEvent(cPanta, event);
        cPanta->installEventFilter(this);
        cPanta->end(false);
        return true;
    }
    return platform::Form::eventFilter(watched, event);
}

void frmNum::pressKey(int index)
{
    keyDown(index);
    keyUp(index);
}

void frmNum::keyDown(int index)
{
    // A whole-text selection counts only with lSel; a partial one is ignored and the key appends.
    // With "25" due for replacement, key 7 leaves "7" and a following 3 gives "73", because the
    // flag is dropped and setting the text removes the selection.
    if (m_reemplaza
        || (lSel && cPanta->hasSelectedText() && cPanta->selectionStart() == 0
            && cPanta->selectedText() == cPanta->text()))
        cPanta->clear();
    m_reemplaza = false;
    // The smaller, shifted caption is the pressed look, which keyUp undoes. The font is set anew
    // each time, so its points have to be multiplied by scale() again.
    if (QLabel *caption = lNum(index)) {
        caption->setFont(captionFont(6 * scale()));
        caption->move(twips(155), twips(135));
        caption->adjustSize();
    }
    keyAction(index);
}

void frmNum::keyUp(int index)
{
    if (QLabel *caption = lNum(index)) {
        caption->setFont(captionFont(10 * scale()));
        caption->move(twips(135), twips(105));
        caption->adjustSize();
    }
}

// Appends at the end wherever the caret is, because the text is rebuilt as a whole.
void frmNum::keyAction(int index)
{
    if (index >= 0 && index <= 9) {
        cPanta->setText(cPanta->text() + QString::number(index));
        cPantaPass->setText(cPantaPass->text() + QLatin1Char('*'));
    } else if (index == 11) {
        cPanta->setText(cPanta->text() + QLatin1Char('-'));
        cPantaPass->setText(cPantaPass->text() + QLatin1Char('*'));
    } else if (index == 10) {
        cPanta->clear();
        cPantaPass->clear();
    } else if (index == 12) {
        // On an empty display the comma supplies its own zero, so tapping comma and 5 gives "0,5".
        cPanta->setText(
            cPanta->text().isEmpty() ? QStringLiteral("0,") : cPanta->text() + QLatin1Char(','));
    } else if (index == 13) {
        // openKeyboard returns true in every case, so the letter B itself is typed only when
        // lPlanningMesas is "0".
        if (terminal::Param.lPlanningMesas != QLatin1String("0") && openKeyboard())
            return;
        cPanta->setText(cPanta->text() + QLatin1Char('B'));
    }
}

bool frmNum::openKeyboard()
{
    // The keyboard types into this keypad's display; closing it activates the keypad again.
    frmTeclado *teclado = platform::Forms::get<frmTeclado>();
    teclado->frm = this;
    teclado->oControl = cPanta;
    platform::Modal::run(*teclado);
    return true;
}

// Multiplies the amount on display by the department's factor and shows it with two decimals: "20"
// and a factor of 1.1 give "22,00". An empty display, or one that is not a number, stays as it is.
void frmNum::pressIva()
{
    m_reemplaza = false; // the figure worked out is kept and typed on
    const QString text = cPanta->text();
    if (text.isEmpty())
        return;
    const QLocale locale = terminalLocale();
    bool isNumber = false;
    const double value = locale.toDouble(text, &isNumber);
    if (!isNumber)
        return;
    // A department text that is not a number becomes 0, and the rate is then asked for department
    // 0.
    const int dpto = common::DptoVentas().trimmed().toInt();
    const auto factor = data::DevuelveIva(dpto, false);
    if (!factor.ok())
        return; // an unreadable or empty rate leaves the display as it is
    cPanta->setText(locale.toString(value * *factor, 'f', 2));
}

void frmNum::onActivate()
{
    const QString target = oControl ? oControl->objectName() : QString();
    static const QStringList kEmptyFor
        = { QStringLiteral("cCamarero"), QStringLiteral("cPass"), QStringLiteral("cComensales") };
    // The three listed targets start from an empty display. For the others the display keeps its
    // text, except that frmProd loads the target's current value.
    if (!kEmptyFor.contains(target)) {
        if (callerName() == QLatin1String("frmProd") && oControl) {
            // The box's value shows selected: the first key replaces it, as on an empty pad.
            cPanta->setText(platform::controlValue(oControl));
            m_reemplaza = !cPanta->text().isEmpty();
        }
        // Select first, then focus: eventFilter respects the selection under these same two flags.
        // A masked entry gets no focus here, since cPanta is hidden then.
        if (lSel || m_reemplaza)
            cPanta->selectAll();
        if (!lPassword)
            cPanta->setFocus(Qt::OtherFocusReason);
    } else {
        cPanta->clear();
    }
    // The masked field starts as long as the display: "125" gives three asterisks.
    cPantaPass->setText(QString(cPanta->text().size(), QLatin1Char('*')));
}

void frmNum::aceptar()
{
    // Caller, target and text are read up front, and afterClose runs only after the writes,
    // because it forgets frm and oControl and empties both fields.
    const QString caller = callerName();
    const QString target = oControl ? oControl->objectName() : QString();
    const QString display = cPanta->text();
    auto is = [&](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            if (caller == QLatin1String(n))
                return true;
        }
        return false;
    };

    if (is({ "fKUZ" })) {
        // Two controls are written here: the target takes what the caller's own cPanta shows, a
        // different field from this keypad's, and the caller's cPass takes the typed text. When
        // the target is cPass itself, the typed text goes straight into it.
        if (lPassword && target != QLatin1String("cPass")) {
            platform::setControlValue(oControl,
                platform::controlValue(frm->findChild<QWidget *>(QStringLiteral("cPanta"))));
            platform::setControlValue(frm->findChild<QWidget *>(QStringLiteral("cPass")), display);
        } else {
            platform::setControlValue(oControl, display);
        }
    } else if (is({ "MenuPrin", "frmBusca", "frmImp", "frmDesa", "frmAtrib", "frmAMenus" })) {
        // These write the caption of a label target and the text of a field alike.
        platform::setControlValue(oControl, display);
    } else if (display.isEmpty() && !cPantaPass->text().isEmpty()) {
        // Typed on a physical keyboard into the visible masked field.
        platform::setControlValue(oControl, cPantaPass->text());
    } else {
        // Also reached with both fields empty, so OK on an empty pad writes an empty text.
        platform::setControlValue(oControl, display);
    }
    afterClose(true);
    accept();
}

void frmNum::cancelar()
{
    reject();
}

// Overridden so that a rejection by any route, not just the bCancelar key, resets the keypad. The
// target is not written.
void frmNum::reject()
{
    afterClose(false);
    platform::Form::reject();
}

void frmNum::afterClose(bool discardAll)
{
    // Closing unloads the window: the display, the masked field, the title and the place
    // start anew; OK also forgets every setting of the caller.
    lPassword = false;
    m_reemplaza = false;
    frm = nullptr;
    // After a cancel, lSel and oControl keep the values the caller gave them.
    if (discardAll) {
        lSel = false;
        oControl = nullptr;
    }
    cPanta->clear();
    cPantaPass->clear();
    setWindowTitle(designedTitle());
    centreOnScreen();
}

int PreguntaNumero(QWidget *llamador, QWidget *destino, const QString &pregunta, bool clave)
{
    auto *teclado = platform::Forms::get<frmNum>();
    teclado->frm = llamador;
    teclado->oControl = destino;
    teclado->lPassword = clave;
    // Lasts for this opening only; afterClose puts the designed title back.
    teclado->setWindowTitle(pregunta);
    return platform::Modal::run(*teclado);
}

QString PideClaveEn(platform::Form *llamador, platform::Label *destino, const QString &pregunta)
{
    // A cancel writes nothing, so emptying the holder first is what makes it come back as "". OK
    // on an empty pad gives "" too, and the caller cannot tell the two apart.
    destino->setCaption(QString());
    PreguntaNumero(llamador, destino, pregunta, true);
    const QString texto = destino->caption();
    destino->setCaption(QString());
    return texto;
}

} // namespace kuz::dialogs
