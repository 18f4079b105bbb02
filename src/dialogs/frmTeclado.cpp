#include "dialogs/frmTeclado.h"

#include "platform/forms/TouchPrompt.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextCursor>

namespace kuz::dialogs {

using namespace platform;

namespace {

constexpr int kKeyWidth = 660;
constexpr int kKeyHeight = 750;
constexpr int kPitch = 640;

struct Caption
{
    int index;
    const char *normal;
    const char *shifted;
};

// Every character key with its caption without and with shift.
constexpr Caption kCaptions[] = {
    { 0, "q", "Q" },
    { 1, "w", "W" },
    { 2, "e", "E" },
    { 3, "r", "R" },
    { 4, "t", "T" },
    { 5, "y", "Y" },
    { 6, "u", "U" },
    { 7, "i", "I" },
    { 8, "o", "O" },
    { 9, "p", "P" },
    { 10, "a", "A" },
    { 11, "s", "S" },
    { 12, "d", "D" },
    { 13, "f", "F" },
    { 14, "g", "G" },
    { 15, "h", "H" },
    { 16, "j", "J" },
    { 17, "k", "K" },
    { 18, "l", "L" },
    { 19, "ñ", "Ñ" },
    { 20, "z", "Z" },
    { 21, "x", "X" },
    { 22, "c", "C" },
    { 23, "v", "V" },
    { 24, "b", "B" },
    { 25, "n", "N" },
    { 26, "m", "M" },
    { 27, ",", ";" },
    { 28, ".", ":" },
    { 29, "-", "_" },
    { 30, "1", "!" },
    { 31, "2", "\"" },
    { 32, "3", "·" },
    { 33, "4", "$" },
    { 34, "5", "%" },
    { 35, "6", "&&" },
    { 36, "7", "/" },
    { 37, "8", "(" },
    { 38, "9", ")" },
    { 39, "0", "=" },
    { 40, "º", "ª" },
    { 41, "<", ">" },
    { 46, "'", "?" },
    { 47, "¡", "¿" },
    { 48, "]", "*" },
    { 49, "[", "+" },
    { 50, "´", "¨" },
    { 51, "ç", "Ç" },
};

const Caption *findCaption(int index)
{
    for (const Caption &c : kCaptions) {
        if (c.index == index)
            return &c;
    }
    return nullptr;
}

struct Row
{
    int top;
    int left;
    std::initializer_list<int> keys;
};

const Row kRows[] = {
    { 1635, 45, { 40, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 46, 47 } },
    { 2385, 400, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 49, 48 } },
    { 3135, 700, { 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 50, 51 } },
    { 3885, 960, { 41, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 } },
};

const QString kFaceStyle = QStringLiteral(
    "QPushButton { border: 2px outset #8a8a8a; border-radius: 6px; color: black;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdfdfd, stop:1 #c9c9c9); }"
    "QPushButton:pressed { border: 2px inset #6a6a6a;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a9a9a9, stop:1 #dedede); }");
const QString kPressedFaceStyle = QStringLiteral(
    "QPushButton { border: 2px inset #6a6a6a; border-radius: 6px; color: black;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #a9a9a9, stop:1 #dedede); }");

QFont captionFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

QString shown(const QString &caption)
{
    return caption == QLatin1String("&&") ? QStringLiteral("&") : caption;
}

QString combine(const QString &accent, const QString &ch)
{
    static const QString plain = QStringLiteral("aeiouAEIOU");
    static const QString acute = QStringLiteral("áéíóúÁÉÍÓÚ");
    static const QString diaeresis = QStringLiteral("äëïöüÄËÏÖÜ");
    const int at = ch.size() == 1 ? plain.indexOf(ch) : -1;
    if (at < 0)
        return ch;
    return QString(accent == QStringLiteral("´") ? acute.at(at) : diaeresis.at(at));
}

QString trimSpaces(const QString &s)
{
    int from = 0, to = int(s.size());
    while (from < to && s.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && s.at(to - 1) == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

QPixmap icon(QStyle::StandardPixmap which, int size)
{
    return QApplication::style()->standardIcon(which).pixmap(size, size);
}

} // namespace

frmTeclado::frmTeclado()
    : platform::Form(QStringLiteral("frmTeclado"))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Teclado Alfanumérico Táctil"));
    setSizeTwips(9420, 5415);
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
    setPalette(pal);

    cPanta = new QPlainTextEdit(this);
    cPanta->setObjectName(QStringLiteral("cPanta"));
    placeTwips(cPanta, 765, 60, 7410, 1545);
    cPanta->setFont(QFont(QStringLiteral("Tahoma"), 12));
    cPanta->installEventFilter(this);

    auto box = [this](const QString &name, int left, int top, int width, int height,
                   QLabel *&iconBox, const QString &iconName, int il, int it, int iw, int ih,
                   QStyle::StandardPixmap pm) {
        auto *b = new PictureBox(name, this);
        placeTwips(b, left, top, width, height);
        iconBox = new QLabel(b);
        iconBox->setObjectName(iconName);
        iconBox->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it is on the box
        placeTwips(iconBox, il, it, iw, ih);
        iconBox->setAlignment(Qt::AlignCenter);
        iconBox->setPixmap(icon(pm, qMin(iconBox->width(), iconBox->height())));
        return b;
    };
    bBorrar = box(QStringLiteral("bBorrar"), 90, 75, 645, 1515, ibBorrar,
        QStringLiteral("ibBorrar"), 105, 450, 465, 510, QStyle::SP_DialogResetButton);
    bAceptar = box(QStringLiteral("bAceptar"), 8205, 75, 1150, 750, ibAceptar,
        QStringLiteral("ibAceptar"), 390, 105, 570, 465, QStyle::SP_DialogOkButton);
    bCancelar = box(QStringLiteral("bCancelar"), 8220, 855, 1150, 750, ibCancelar,
        QStringLiteral("ibCancelar"), 390, 105, 570, 465, QStyle::SP_DialogCancelButton);
    connect(bBorrar, &PictureBox::pressed, this, [this] {
        boxDown(bBorrar, ibBorrar, 135, 480);
        cPanta->clear();
        m_accent.clear();
        focusArea();
    });
    connect(bBorrar, &PictureBox::released, this, [this] { boxUp(bBorrar, ibBorrar, 105, 450); });
    connect(bAceptar, &PictureBox::pressed, this, [this] {
        boxDown(bAceptar, ibAceptar, 420, 135);
        aceptar();
    });
    connect(
        bAceptar, &PictureBox::released, this, [this] { boxUp(bAceptar, ibAceptar, 390, 105); });
    connect(bCancelar, &PictureBox::pressed, this, [this] {
        boxDown(bCancelar, ibCancelar, 420, 135);
        reject();
    });
    connect(
        bCancelar, &PictureBox::released, this, [this] { boxUp(bCancelar, ibCancelar, 390, 105); });

    for (const Row &row : kRows) {
        int left = row.left;
        for (int index : row.keys) {
            platform::TouchButton *key
                = makeKey(QStringLiteral("bTecla"), left, row.top, kKeyWidth, kKeyHeight);
            key->setProperty("index", index);
            auto *label = new QLabel(key);
            label->setObjectName(QStringLiteral("lTecla"));
            label->setProperty("index", index);
            label->setAttribute(Qt::WA_TransparentForMouseEvents); // a press on it is on the key
            label->setFont(captionFont(9.75));
            label->move(twips(120), twips(105));
            bTecla.set(index, key);
            lTecla.set(index, label);
            connect(key, &platform::TouchButton::activated, this, [this, index] {
                QLabel *l = lTecla(index);
                l->setFont(captionFont(6 * scale()));
                l->move(twips(135), twips(125));
                l->adjustSize();
                typeCharacter(index);
                focusArea();
            });
            connect(key, &QPushButton::released, this, [this, index] {
                QLabel *l = lTecla(index);
                l->setFont(captionFont(10 * scale()));
                l->move(twips(120), twips(105));
                l->adjustSize();
            });
            left += kPitch;
        }
    }

    bShift.set(0, makeKey(QStringLiteral("bShift"), 45, 3885, 900, kKeyHeight));
    bShift(0)->setProperty("index", 0);
    bShift(0)->setText(QStringLiteral("⇧"));
    bEspaciadora = makeKey(QStringLiteral("bEspaciadora"), 2400, 4635, 4290, kKeyHeight);
    bIntro = makeKey(QStringLiteral("bIntro"), 8415, 2385, 945, 1530);
    bIntro->setText(QStringLiteral("↵"));
    bRetroceso = makeKey(QStringLiteral("bRetroceso"), 8400, 1635, 960, 765);
    bRetroceso->setText(QStringLiteral("⟵"));
    bArr = makeKey(QStringLiteral("bArr"), 8040, 3885, kKeyWidth, kKeyHeight);
    bArr->setText(QStringLiteral("▲"));
    bIzq = makeKey(QStringLiteral("bIzq"), 7380, 4635, kKeyWidth, kKeyHeight);
    bIzq->setText(QStringLiteral("◀"));
    bAba = makeKey(QStringLiteral("bAba"), 8040, 4635, kKeyWidth, kKeyHeight);
    bAba->setText(QStringLiteral("▼"));
    bDer = makeKey(QStringLiteral("bDer"), 8700, 4635, 705, kKeyHeight);
    bDer->setText(QStringLiteral("▶"));
    connect(bShift(0), &platform::TouchButton::activated, this, &frmTeclado::pressShift);
    connect(bEspaciadora, &platform::TouchButton::activated, this, &frmTeclado::pressSpace);
    connect(bIntro, &platform::TouchButton::activated, this, &frmTeclado::pressEnter);
    connect(bRetroceso, &platform::TouchButton::activated, this, &frmTeclado::pressBackspace);
    connect(bArr, &platform::TouchButton::activated, this, &frmTeclado::pressUp);
    connect(bAba, &platform::TouchButton::activated, this, &frmTeclado::pressDown);
    connect(bIzq, &platform::TouchButton::activated, this, &frmTeclado::pressLeft);
    connect(bDer, &platform::TouchButton::activated, this, &frmTeclado::pressRight);

    bMayus = new QLabel(this);
    bMayus->setObjectName(QStringLiteral("bMayus"));
    placeTwips(bMayus, 240, 3555, 255, 225);
    bMayus->setAutoFillBackground(true);

    setCaptions();
    platform::showTitleInside(*this);
    // The picture boxes are keys too.
    platform::scaleForTouch(*this, [this] {
        QList<QWidget *> teclas = platform::touchKeys(*this);
        for (PictureBox *b : { bBorrar, bAceptar, bCancelar })
            teclas << b;
        return teclas;
    });
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

platform::TouchButton *frmTeclado::makeKey(
    const QString &name, int left, int top, int width, int height)
{
    auto *key = new platform::TouchButton(name, QString(), this);
    placeTwips(key, left, top, width, height);
    key->setStyleSheet(kFaceStyle);
    key->setFont(captionFont(12));
    return key;
}

QString frmTeclado::caption(int index) const
{
    const Caption *c = findCaption(index);
    if (!c)
        return {};
    return QString::fromUtf8(m_shift ? c->shifted : c->normal);
}

void frmTeclado::setCaptions()
{
    for (const Caption &c : kCaptions) {
        QLabel *l = lTecla(c.index);
        l->setText(shown(caption(c.index)));
        l->adjustSize();
    }
    QPalette p = bMayus->palette();
    // Dark green while shift is off, green while it is on.
    p.setColor(QPalette::Window, m_shift ? QColor(0, 0xff, 0) : QColor(0, 0x40, 0));
    bMayus->setPalette(p);
    bShift(0)->setStyleSheet(m_shift ? kPressedFaceStyle : kFaceStyle);
}

QString frmTeclado::text() const
{
    QString t = cPanta->toPlainText();
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t;
}

int frmTeclado::caret() const
{
    // Characters go in at the start of a selection, never replacing it.
    const int at = cPanta->textCursor().selectionStart();
    return at + int(cPanta->toPlainText().left(at).count(QLatin1Char('\n')));
}

void frmTeclado::setText(const QString &text, int caret)
{
    QString area = text;
    area.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    cPanta->setPlainText(area);
    const int at = qBound(0, caret, int(text.size()));
    QTextCursor c = cPanta->textCursor();
    c.setPosition(at - int(text.left(at).count(QLatin1String("\r\n"))));
    cPanta->setTextCursor(c);
}

void frmTeclado::insert(const QString &s)
{
    QString t = text();
    const int at = caret();
    t.insert(at, s);
    setText(t, at + int(s.size()));
}

void frmTeclado::typeCharacter(int index)
{
    const QString cap = caption(index);
    if (cap.isEmpty())
        return;
    if (cap == QStringLiteral("´") || cap == QStringLiteral("¨")) {
        m_accent = cap;
        return;
    }
    QString ch = cap == QLatin1String("&&") ? QStringLiteral("&") : m_shift ? cap : cap.toLower();
    if (!m_accent.isEmpty()) {
        ch = combine(m_accent, ch);
        m_accent.clear();
    }
    insert(ch);
}

void frmTeclado::pressKey(int index)
{
    if (platform::TouchButton *key = bTecla(index)) {
        key->press();
        emit key->released();
    }
}

void frmTeclado::pressShift()
{
    m_shift = !m_shift;
    setCaptions();
    focusArea();
}

void frmTeclado::pressSpace()
{
    insert(QStringLiteral(" "));
    focusArea();
}

void frmTeclado::pressEnter()
{
    insert(QStringLiteral("\r\n"));
    focusArea();
}

void frmTeclado::pressBackspace()
{
    QString t = text();
    const int at = caret();
    if (at > 0) {
        const int n = at >= 2 && t.mid(at - 2, 2) == QLatin1String("\r\n") ? 2 : 1;
        t.remove(at - n, n);
        setText(t, at - n);
    }
    focusArea();
}

void frmTeclado::pressLeft()
{
    QTextCursor c = cPanta->textCursor();
    c.setPosition(qMax(0, c.position() - 1));
    cPanta->setTextCursor(c);
    focusArea();
}

void frmTeclado::pressRight()
{
    QTextCursor c = cPanta->textCursor();
    c.setPosition(qMin(int(cPanta->toPlainText().size()), c.position() + 1));
    cPanta->setTextCursor(c);
    focusArea();
}

void frmTeclado::pressUp()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(cPanta, &press);
    focusArea();
}

void frmTeclado::pressDown()
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(cPanta, &press);
    focusArea();
}

void frmTeclado::pressBorrar()
{
    emit bBorrar->pressed();
    emit bBorrar->released();
}

void frmTeclado::pressAceptar()
{
    emit bAceptar->pressed();
    emit bAceptar->released();
}

void frmTeclado::pressCancelar()
{
    emit bCancelar->pressed();
    emit bCancelar->released();
}

void frmTeclado::boxDown(PictureBox *box, QLabel *iconBox, int left, int top)
{
    DibujaBorde3D(box, 2);
    iconBox->move(twips(left), twips(top));
}

void frmTeclado::boxUp(PictureBox *box, QLabel *iconBox, int left, int top)
{
    DibujaBorde3D(box, 0);
    iconBox->move(twips(left), twips(top));
}

void frmTeclado::showEvent(QShowEvent *event)
{
    // A button pressed when the keyboard hid never saw its release.
    boxUp(bBorrar, ibBorrar, 105, 450);
    boxUp(bAceptar, ibAceptar, 390, 105);
    boxUp(bCancelar, ibCancelar, 390, 105);
    platform::Form::showEvent(event);
}

void frmTeclado::onActivate()
{
    // A target without a text leaves the area as it was.
    if (oControl
        && (oControl->inherits("QLineEdit") || oControl->inherits("QPlainTextEdit")
            || oControl->inherits("QTextEdit") || oControl->inherits("QLabel"))) {
        const QString t = platform::controlValue(oControl);
        setText(t, int(t.size()));
    }
    focusArea();
}

void frmTeclado::focusInEvent(QFocusEvent *event)
{
    platform::Form::focusInEvent(event);
    focusArea();
}

void frmTeclado::focusArea()
{
    cPanta->setFocus(Qt::OtherFocusReason);
}

bool frmTeclado::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cPanta && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A card reader typing like a keyboard ends its code with "_": the code is the four
        // characters after the first, and the keyboard accepts at once.
        if (key->text() == QLatin1String("_") && terminal::Param.lPradusk != QLatin1String("0")
            && callerName() == QLatin1String("frmCob2")) {
            setText(trimSpaces(text().mid(1, 4)), 0);
            aceptar();
            return true;
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void frmTeclado::aceptar()
{
    platform::setControlValue(oControl, text());
    oControl = nullptr;
    accept();
}

void frmTeclado::reject()
{
    oControl = nullptr;
    platform::Form::reject();
}

} // namespace kuz::dialogs
