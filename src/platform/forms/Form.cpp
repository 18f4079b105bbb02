#include "platform/forms/Form.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

namespace kuz::platform {

namespace {
QPointer<Form> g_lastShown;
}

Form::Form(const QString &name, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

Form::~Form()
{
    if (!m_unloaded && m_loaded)
        onUnload();
}

int Form::twips(int value) const
{
    return int(value * m_scale / kTwipsPerPixel + (value >= 0 ? 0.5 : -0.5));
}

void Form::placeTwips(QWidget *widget, int left, int top, int width, int height) const
{
    widget->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

void Form::setSizeTwips(int width, int height)
{
    resize(twips(width), twips(height));
}

void Form::moveTwips(int left, int top)
{
    move(twips(left), twips(top));
}

void Form::centreOnScreen()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

int Form::leftTwips() const
{
    return int(x() * kTwipsPerPixel / m_scale);
}

int Form::topTwips() const
{
    return int(y() * kTwipsPerPixel / m_scale);
}

void Form::recordDesignGeometry()
{
    m_design.clear();
    // A window stretched from its design names its subject in its own controls: no band is
    // added over them (see drawTitleInside).
    setProperty("kuzDisenoGrabado", true);
    // Every control the window placed, its plain captions and frames too, so that none stays
    // behind over the others; not the pieces Qt builds inside them, nor what a layout places
    // (a status bar's panels), which a fixed geometry would squeeze.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (placedByWindow(*w))
            m_design.insert(w, w->geometry());
    }
}

void Form::scaleDesign(double fx, double fy, const std::function<void(QWidget *)> &perControl)
{
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        const QRect &r = it.value();
        const int left = qRound(r.x() * fx);
        const int top = qRound(r.y() * fy);
        // Right and bottom edges scale too, so that neighbours stay flush.
        it.key()->setGeometry(left, top, qRound((r.x() + r.width()) * fx) - left,
            qRound((r.y() + r.height()) * fy) - top);
        if (perControl)
            perControl(it.key());
    }
    for (auto it = m_design.cbegin(); it != m_design.cend(); ++it) {
        const auto padre = m_design.constFind(it.key()->parentWidget());
        if (padre != m_design.cend() && QRect(QPoint(), padre->size()).contains(it.value()))
            keepInsideParent(*it.key());
    }
}

void Form::maximise()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    // The state alone is a request: a window manager acts on it later, and without one nothing
    // does (the state still reads maximised). A geometry set now would undo a window manager's
    // maximising, so it waits (a hidden window is checked when it shows).
    if (isVisible())
        QTimer::singleShot(kWindowManagerWaitMs, this, &Form::fillScreenUnlessMaximised);
}

void Form::fillScreenUnlessMaximised()
{
    if (!isVisible() || !(windowState() & Qt::WindowMaximized)
        || (windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    const QRect disponible = screenArea(*this);
    if (disponible.isEmpty())
        return;
    // A window manager frames a maximised window over the whole available area; a few pixels
    // off still counts as done.
    const QRect marco = frameGeometry();
    auto cerca = [](int a, int b) { return std::abs(a - b) <= 8; };
    if (cerca(marco.left(), disponible.left()) && cerca(marco.top(), disponible.top())
        && cerca(marco.right(), disponible.right()) && cerca(marco.bottom(), disponible.bottom()))
        return;
    // The frame, where there is one, within the area too.
    const QRect cliente = geometry();
    setGeometry(disponible.adjusted(cliente.left() - marco.left(), cliente.top() - marco.top(),
        cliente.right() - marco.right(), cliente.bottom() - marco.bottom()));
}

void Form::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if ((windowState() & Qt::WindowMaximized) && !(windowState() & Qt::WindowMinimized))
        QTimer::singleShot(kWindowManagerWaitMs, this, &Form::fillScreenUnlessMaximised);
}

void Form::showMaximisedForm()
{
    load();
    show();
    maximise();
    g_lastShown = this;
    activate();
}

QString Form::callerName() const
{
    return frm ? frm->objectName() : QString();
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    onLoad();
}

void Form::activate()
{
    onActivate();
    emit activated();
}

void Form::showForm()
{
    load();
    show();
    g_lastShown = this;
    activate();
    if (isVisible())
        fitToScreen(*this);
}

void Form::unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_loaded)
        onUnload();
}

Form *Form::activeForm()
{
    if (auto *top = qobject_cast<Form *>(Modal::current()))
        return top;
    return g_lastShown.data();
}

void setControlValue(QWidget *control, const QString &value)
{
    if (!control)
        return;
    if (auto *label = qobject_cast<Label *>(control))
        label->setCaption(value);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
    else if (auto *text = qobject_cast<QPlainTextEdit *>(control))
        text->setPlainText(value);
    else if (auto *plain = qobject_cast<QLabel *>(control))
        plain->setText(value);
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(value);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(value);
}

QString controlValue(const QWidget *control)
{
    if (!control)
        return {};
    if (auto *label = qobject_cast<const Label *>(control))
        return label->caption();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    if (auto *plain = qobject_cast<const QLabel *>(control))
        return plain->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    return {};
}

} // namespace kuz::platform
